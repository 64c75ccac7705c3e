/*
 * Data-driven Qt Test cases pin down several behaviours. They cover how verid normalizes a
 * talkgroup ID text for each system type number and reports that type's trunk family, and how
 * versub snaps a tone text to a listed DCS code or CTCSS tone. They also cover when status_comment
 * names the status bits of an ID, and the fixed format hints and column help texts, including
 * show_column_help reading a Grid's headings and selection. Each _data slot declares columns and
 * rows, and QtTest then runs the paired slot once per row. QFETCH names and types in that slot
 * must match the declared columns exactly.
 */
#include "core/grid.h"
#include "core/talkgroup_id.h"
#include "core/values.h"

#include <QTest>

class TestTgidVerid : public QObject
{
    Q_OBJECT
private slots:
    void verid_by_type_data();
    void verid_by_type();
    void family_of_each_type();
    void versub_data();
    void versub();
    void status_comment_data();
    void status_comment();
    void hints_and_help();
};

void TestTgidVerid::verid_by_type_data()
{
    // Column names are looked up by QFETCH in verid_by_type, so renaming one here without the
    // other fails the run.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("out");
    // Motorola Type 1 (1, 2)
    QTest::newRow("t1 65536 passes") << 1 << "65536" << "65536";
    // The row runs type 2 although named t1; both types share family 1, so 65536 passes and 65537
    // is rejected as "0".
    QTest::newRow("t1 65537") << 2 << "65537" << "0";
    QTest::newRow("t1 I5") << 1 << "I5" << "i00005";
    QTest::newRow("t1 fleet form passes") << 1 << "12-345" << "12-345";
    // An i-prefixed unit call is lower-cased and zero-padded to five digits ("I5" gives "i00005"),
    // and an out-of-range unit becomes "i00000"; a six-character form with the letter is left as
    // typed.
    QTest::newRow("t1 i70000 unit clamped") << 1 << "i70000" << "i00000";
    QTest::newRow("t1 6 chars keep letter") << 1 << "I12345" << "I12345";
    // Motorola Type 2 and APCO 25 (3..7, 13, 14)
    QTest::newRow("t2 65535") << 3 << "65535" << "65535";
    QTest::newRow("t2 65536") << 4 << "65536" << "0";
    QTest::newRow("t2 700000") << 5 << "700000" << "700000";
    QTest::newRow("t2 765535") << 6 << "765535" << "765535";
    QTest::newRow("t2 765536") << 7 << "765536" << "0";
    QTest::newRow("t2 7 plain") << 13 << "7" << "7";
    QTest::newRow("t2 7500 plain") << 14 << "7500" << "7500";
    // For these types an individual call maps into the 700000 block, "I1" giving 700001 and
    // "i65535" giving 765535, which is why plain values from 700000 to 765535 also pass while
    // 765536 fails.
    QTest::newRow("t2 I1") << 3 << "I1" << "700001";
    QTest::newRow("t2 i65535") << 3 << "i65535" << "765535";
    QTest::newRow("t2 i70000") << 3 << "i70000" << "700000";
    QTest::newRow("t2 blanks trimmed") << 3 << " 1234 " << "1234";
    // Input longer than six characters keeps only the last six: "0012345" gives "012345".
    QTest::newRow("t2 long keeps last 6") << 3 << "0012345" << "012345";
    // EDACS (8, 9, 10)
    QTest::newRow("ed 2047") << 8 << "2047" << "2047";
    QTest::newRow("ed 2048") << 9 << "2048" << "0";
    QTest::newRow("ed 0") << 10 << "0" << "0";
    QTest::newRow("ed 1-52") << 8 << "1-52" << "01-15";
    QTest::newRow("ed 16-158") << 8 << "16-158" << "15-157";
    QTest::newRow("ed 001-052") << 8 << "001-052" << "01-052";
    QTest::newRow("ed 01-5") << 8 << "01-5" << "01-05";
    // An empty result marks input that cannot be read as an EDACS ID at all.
    QTest::newRow("ed dash at 5") << 8 << "0001-5" << "";
    QTest::newRow("ed i20000") << 8 << "i20000" << "i00000";
    QTest::newRow("ed I7") << 8 << "I7" << "i00007";
    QTest::newRow("ed dashes only") << 8 << "----" << "";
    // LTR (11)
    QTest::newRow("ltr dashes pass") << 11 << "1-2-3" << "1-2-3";
    // Plain LTR numbers are padded to six digits, with a home of 00 raised to 01. Values past the
    // range in the type 11 hint at the bottom of this file are clamped to "120254".
    QTest::newRow("ltr 1") << 11 << "1" << "001001";
    QTest::newRow("ltr 5") << 11 << "5" << "001005";
    QTest::newRow("ltr 20254") << 11 << "20254" << "020254";
    QTest::newRow("ltr 999999") << 11 << "999999" << "120254";
    QTest::newRow("ltr home 21, user 255, area 3") << 11 << "321255" << "120254";
    QTest::newRow("ltr home 00") << 11 << "000005" << "001005";
    QTest::newRow("ltr empty") << 11 << "" << "";
    // No trunk family
    QTest::newRow("conventional") << 0 << "1234" << "";
    QTest::newRow("race") << 12 << "1234" << "";
}

void TestTgidVerid::verid_by_type()
{
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, out);
    QCOMPARE(verid(id, type), out);
}

void TestTgidVerid::family_of_each_type()
{
    // Expected family for each type number 0 to 14; family starts at -1 so each comparison also
    // proves verid wrote through the pointer.
    const int expected[15] = {0, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 0, 2, 2};
    for (int t = 0; t <= 14; ++t) {
        int family = -1;
        verid(QStringLiteral("1"), t, &family);
        QCOMPARE(family, expected[t]);
    }
    // A type number outside the table falls back to family 0.
    QCOMPARE(trunk_family(99), 0);
}

void TestTgidVerid::versub_data()
{
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("out");
    // Texts without a decimal point go to the nearest DCS code, clamped to 023 at the low end and
    // 754 at the high end. Texts with a point go to the nearest CTCSS tone between 67.0 and 254.1.
    QTest::newRow("dcs below") << "22" << "023";
    QTest::newRow("dcs 5") << "5" << "023";
    QTest::newRow("dcs above") << "800" << "754";
    QTest::newRow("dcs exact unpadded") << "23" << "023";
    QTest::newRow("dcs 67 no point") << "67" << "065";
    QTest::newRow("dcs 88") << "88" << "074";
    QTest::newRow("dcs 100") << "100" << "074";
    QTest::newRow("dcs 754") << "754" << "754";
    QTest::newRow("ctcss exact") << "88.5" << "88.5";
    QTest::newRow("ctcss 88.6") << "88.6" << "88.5";
    QTest::newRow("ctcss 69.0") << "69.0" << "69.3";
    QTest::newRow("ctcss above") << "300.0" << "254.1";
    QTest::newRow("ctcss 254.2") << "254.2" << "254.1";
    QTest::newRow("ctcss below") << "50.5" << "67.0";
    QTest::newRow("ctcss unpadded") << "100." << "100.0";
    QTest::newRow("ctcss nearer lower") << "68.1" << "67.0";
    // Per the row name, an input equally far from two tones resolves to the lower one.
    QTest::newRow("ctcss tie goes lower") << "205.0" << "203.5";
}

void TestTgidVerid::versub()
{
    QFETCH(QString, tone);
    QFETCH(QString, out);
    // The leading :: is needed because, inside this member, the plain name versub would find the
    // slot itself.
    QCOMPARE(::versub(tone), out);
}

void TestTgidVerid::status_comment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("out");
    // 4101 is 4096 + 5, so status entry 5 is named; only rows with types 3 and 7 name one, while
    // types 1, 13 and 14, a bare 4096 and an i-call give an empty text.
    QTest::newRow("4101 on type 3") << "4101" << 3 << QStringLiteral("4096+5=") + tgstatus_names().at(5);
    QTest::newRow("4111 on type 7") << "4111" << 7 << QStringLiteral("4096+15=") + tgstatus_names().at(15);
    QTest::newRow("no status bits") << "4096" << 3 << "";
    QTest::newRow("type 13 gets none") << "4101" << 13 << "";
    QTest::newRow("type 14 gets none") << "4101" << 14 << "";
    QTest::newRow("type 1 gets none") << "4101" << 1 << "";
    QTest::newRow("i-call reads 0") << "i00005" << 3 << "";
}

void TestTgidVerid::status_comment()
{
    QFETCH(QString, id);
    QFETCH(int, type);
    QFETCH(QString, out);
    QCOMPARE(::status_comment(id, type), out);
}

void TestTgidVerid::hints_and_help()
{
    QCOMPARE(id_format_hint(2), QStringLiteral("MOT Type 1 Format: xx-nnn"));
    QCOMPARE(id_format_hint(5), QStringLiteral("Format: nnnnn (00000-65536) or innnnn (icall)"));
    QCOMPARE(id_format_hint(9), QStringLiteral("Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)"));
    QCOMPARE(id_format_hint(11), QStringLiteral("Format: AHHUU: A=AREA (0-1) HH=HOME (01-20) UUU=User ID (000-254)"));
    // Types without a hint return a null QString.
    for (int t : {0, 10, 12, 13, 14})
        QCOMPARE(id_format_hint(t), QString());

    QCOMPARE(column_help_text(ColKind::Name, 0),
             QStringLiteral("Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 !#$%&'()*+-./_:;<=>?@{|}~"));
    QCOMPARE(column_help_text(ColKind::Priority, 0), QStringLiteral("Use double click to set priority"));
    QCOMPARE(column_help_text(ColKind::Priority, 1), QString());
    QCOMPARE(column_help_text(ColKind::AlertLevel, 0), QString());
    QCOMPARE(column_help_text(ColKind::Mode, 2),
             QStringLiteral("Use double click/spacebar to change mode or select from list in top frame. Shortcuts: "
                            "W=WFM N=NFM A=AM F=FM"));

    // Row 0 holds headings. The "Trunk ID" heading in column 1 selects the frequency help, and the
    // selection of rows 2 to 4 comes back as row and row_sel. The six-row grid reports 5 rows.
    Grid g(6, 8);
    g.set_text(0, 1, QStringLiteral("Trunk ID"));
    g.select(2, 1, 4, 1);
    const ColumnHelp h = show_column_help(g, 1);
    QCOMPARE(h.help, QStringLiteral("Enter frequency or trunk id. Use <ENTER> to jump to next channel."));
    QCOMPARE(h.rows, QStringLiteral("5"));
    QCOMPARE(h.row, QStringLiteral("2"));
    QCOMPARE(h.row_sel, QStringLiteral("4"));
}

QTEST_GUILESS_MAIN(TestTgidVerid)
#include "test_tgid_verid.moc"
