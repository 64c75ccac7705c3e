/*
 * Checks fixed lookup lists (CTCSS and DCS tones, tone codes, system types, talkgroup statuses),
 * the defdata settings file and NameList's autocomplete rules. Each defdata test takes a state
 * from TestEnv and may write a file at defdata_path. It then presets the use and value arrays and
 * calls load_defdata, so the results show which entries the file overwrote.
 */
#include "core/appstate.h"
#include "core/namelist.h"
#include "core/numtext.h"
#include "core/values.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

class TestValues : public QObject
{
    Q_OBJECT
private slots:
    void tone_tables();
    void tonecode_edges_data();
    void tonecode_edges();
    void tonecode_find_data();
    void tonecode_find();
    void name_tables();

    void defdata_missing_file();
    void defdata_round_trip();
    void defdata_load_data();
    void defdata_load();
    void defdata_unwritable();

    void autocomplete_rules();
    void namelist_sorted();
};

void TestValues::tone_tables()
{
    // 52 entries with "0" at both ends and 50 tones strictly rising in between.
    const QStringList &c = ctcss_table();
    QCOMPARE(c.size(), 52);
    QCOMPARE(c.at(0), QStringLiteral("0"));
    QCOMPARE(c.at(1), QStringLiteral("67.0"));
    QCOMPARE(c.at(50), QStringLiteral("254.1"));
    QCOMPARE(c.at(51), QStringLiteral("0"));
    // A slip in the lists shows as a tone out of order.
    for (int i = 2; i <= 50; ++i)
        QVERIFY2(num::val(c.at(i)) > num::val(c.at(i - 1)), qPrintable(c.at(i)));

    // 104 three-digit octal-style codes with no 8 or 9, rising, followed by one empty entry.
    const QStringList &d = dcs_table();
    QCOMPARE(d.size(), 105);
    QCOMPARE(d.at(0), QStringLiteral("023"));
    QCOMPARE(d.at(103), QStringLiteral("754"));
    QCOMPARE(d.at(104), QString());
    for (int i = 0; i <= 103; ++i) {
        const QString &code = d.at(i);
        QVERIFY2(code.size() == 3 && !code.contains(QLatin1Char('8')) && !code.contains(QLatin1Char('9')),
                 qPrintable(code));
        if (i > 0)
            QVERIFY2(code.toInt() > d.at(i - 1).toInt(), qPrintable(code));
    }
}

// Codes 64..113 map to CTCSS entries 1..50, so 113 is entry 50, "254.1". Codes 128..231 map to DCS
// entries 0..103, so 231 gives "754". Every other code, in range or not, gives empty text.
void TestValues::tonecode_edges_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("63") << 63 << "";
    QTest::newRow("64") << 64 << "67.0";
    QTest::newRow("65") << 65 << "69.3";
    QTest::newRow("113") << 113 << "254.1";
    QTest::newRow("114") << 114 << "";
    QTest::newRow("127 search") << 127 << "";
    QTest::newRow("128") << 128 << "023";
    QTest::newRow("231") << 231 << "754";
    QTest::newRow("232") << 232 << "";
    QTest::newRow("255") << 255 << "";
    QTest::newRow("out of range") << 256 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestValues::tonecode_edges()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(tonecode_text(code), text);
    // tonecode_table is checked to agree with tonecode_text across 0..255.
    if (code >= 0 && code <= 255)
        QCOMPARE(tonecode_table().at(code), text);
}

// Matching is exact: DCS needs its leading zero and CTCSS its decimal. The filler "0" and "Search"
// match no code and give -1.
void TestValues::tonecode_find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("first CTCSS") << "67.0" << 64;
    QTest::newRow("last CTCSS") << "254.1" << 113;
    QTest::newRow("first DCS") << "023" << 128;
    QTest::newRow("last DCS") << "754" << 231;
    QTest::newRow("DCS without zero") << "23" << -1;
    QTest::newRow("CTCSS without decimal") << "67" << -1;
    QTest::newRow("ctcss filler entry") << "0" << -1;
    QTest::newRow("search") << "Search" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestValues::tonecode_find()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(::tonecode_find(text), code);
}

void TestValues::name_tables()
{
    const QStringList &s = systype_names();
    QCOMPARE(s.size(), 14);
    QCOMPARE(s.at(0), QStringLiteral("Conventional"));
    QCOMPARE(s.at(12), QStringLiteral("Race"));
    QCOMPARE(s.at(13), QStringLiteral("Mot. Apco 25"));
    const QStringList &t = tgstatus_names();
    QCOMPARE(t.size(), 16);
    QCOMPARE(t.at(1), QStringLiteral("All TalkGroup"));
    QCOMPARE(t.at(5), QStringLiteral("Emergency multi-group"));
    QCOMPARE(t.at(15), QStringLiteral("Multi-select DES TG"));
}

// Without a file, load_defdata resets all eight entries to use 1 and value 0, whatever was preset.
void TestValues::defdata_missing_file()
{
    TestEnv env;
    auto st = env.make_state();
    st->defdata.use.fill(0);
    st->defdata.value.fill(3);
    load_defdata(*st);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(st->defdata.use[i], 1);
        QCOMPARE(st->defdata.value[i], 0);
    }
}

// The file holds 16 lines: the eight use flags, then the eight values, as the load rows below
// show.
void TestValues::defdata_round_trip()
{
    TestEnv env;
    auto st = env.make_state();
    st->defdata.use = {1, 0, 1, 0, 1, 1, 0, 1};
    st->defdata.value = {1, 0, 1, 7, 0, 15, 3, 12};
    QVERIFY(save_defdata(*st));

    bool ok = false;
    const QStringList lines = read_text_lines(defdata_path(*st), &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 16);

    auto back = env.make_state();
    load_defdata(*back);
    QCOMPARE(back->defdata.use, st->defdata.use);
    QCOMPARE(back->defdata.value, st->defdata.value);
}

// Flags other than exactly 0 or 1 read as 0. Each value has its own top: entries 0, 1, 2 and 4
// allow 1, entry 3 allows 7 and entries 5..7 allow 15, and anything beyond reads as 0. A short
// file overwrites only the entries it reaches, and an empty file keeps all presets, unlike a
// missing one.
void TestValues::defdata_load_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("use");
    QTest::addColumn<QList<int>>("value");
    // Entries the file leaves alone keep use 1 and value 2 set before loading.
    QTest::newRow("blanks around numbers")
        << QStringList{" 1", "0 ", "  1  ", "0", "1", "0", "1", "0", " 1 ", "0", "1", " 7", "1", "15 ", "0", "  9"}
        << QList<int>{1, 0, 1, 0, 1, 0, 1, 0} << QList<int>{1, 0, 1, 7, 1, 15, 0, 9};
    QTest::newRow("bad flags read as 0")
        << QStringList{"5", "-1", "2", "x", "", "1.5", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0"}
        << QList<int>{0, 0, 0, 0, 0, 0, 1, 1} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("value beyond its list reads as 0")
        << QStringList{"1", "1", "1", "1", "1", "1", "1", "1", "12", "2", "-1", "8", "2", "16", "16", "x"}
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("values at the ends of their lists")
        << QStringList{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "7", "1", "15", "15", "15"}
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{1, 1, 1, 7, 1, 15, 15, 15};
    QTest::newRow("short file keeps the rest")
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "1", "0"}
        << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{1, 0, 2, 2, 2, 2, 2, 2};
    QTest::newRow("empty file keeps everything")
        << QStringList{} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{2, 2, 2, 2, 2, 2, 2, 2};
}

void TestValues::defdata_load()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, use);
    QFETCH(QList<int>, value);
    TestEnv env;
    auto st = env.make_state();
    // Opening with WriteOnly creates a zero-length file, so this row loads from a present but
    // empty file rather than from no file.
    if (lines.isEmpty()) {
        QFile f(defdata_path(*st));
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(write_text_lines(defdata_path(*st), lines));
    }
    st->defdata.use.fill(1);
    st->defdata.value.fill(2);
    load_defdata(*st);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(st->defdata.use[i], use.at(i));
        QCOMPARE(st->defdata.value[i], value.at(i));
    }
}

void TestValues::defdata_unwritable()
{
    TestEnv env;
    auto st = env.make_state();
    // With settings_dir pointing to a directory that doesn't exist under the test root,
    // save_defdata returns false.
    st->dirs.settings_dir = env.root() + QStringLiteral("/missing/settings");
    QVERIFY(!save_defdata(*st));
}

// add_autocomplete trims before storing and before comparing, and comparison keeps case, so "FIRE
// DISPATCH" is added. An untrimmed entry from add_item still blocks its trimmed form.
void TestValues::autocomplete_rules()
{
    NameList list;
    QVERIFY(list.add_autocomplete(QStringLiteral("  Fire Dispatch ")));
    QCOMPARE(list.names(), QStringList{QStringLiteral("Fire Dispatch")});
    QVERIFY(!list.add_autocomplete(QStringLiteral("Fire Dispatch")));
    QVERIFY(!list.add_autocomplete(QStringLiteral("Fire Dispatch   ")));
    QVERIFY(list.add_autocomplete(QStringLiteral("FIRE DISPATCH")));
    QCOMPARE(list.size(), 2);

    // Entries loaded from the history file untrimmed still count as equal.
    list.add_item(QStringLiteral(" Police "));
    QVERIFY(!list.add_autocomplete(QStringLiteral("Police")));
    QCOMPARE(list.size(), 3);
}

void TestValues::namelist_sorted()
{
    NameList list;
    for (const char *n : {"delta", "Bravo", "alpha", "Charlie", "bravo"})
        list.add_autocomplete(QString::fromLatin1(n));
    // names() comes back ordered without regard to case; add_item adds without a duplicate check.
    QCOMPARE(list.names(), (QStringList{"alpha", "Bravo", "bravo", "Charlie", "delta"}));
    // History lines go in as they are, doubles included.
    list.add_item(QStringLiteral("alpha"));
    QCOMPARE(list.names().count(QStringLiteral("alpha")), 2);
}

QTEST_GUILESS_MAIN(TestValues)
#include "test_values.moc"
