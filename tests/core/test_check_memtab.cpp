/*
 * Tests the table checks that normalise grid cells: check_memtab over a whole table for a system
 * class, check_bandplan on one row, and check_table_bandplan over a table. make_grid builds a grid
 * with the class's heading row and numbered rows, then fills each line starting at column 1. Tests
 * can therefore name cells by the heading column they sit under. conv gives a complete valid
 * conventional line, so each case varies one cell and sees what the check makes of it.
 */
#include "core/column_kind.h"
#include "core/grid.h"
#include "core/soft_bandplan.h"
#include "core/table_check.h"

#include <QTest>

namespace {

// Entry 0 is empty for the row-number column, so the 13 and 8 entries match the grid widths used
// in make_grid.
const char *const kConvHead[] = {"", "Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT",
                                 "Alert", "Alert Level", "Step", "Mode", "Priority", "Comments:"};
const char *const kTrunkHead[] = {"", "Trunk ID", "Name", "L/Out", "Alert", "Alert Level", "Priority", "Comments:"};

// A grid of the layout of a system class with the given lines (cells from column 1).
Grid make_grid(int syst_class, const QList<QStringList> &lines)
{
    const int cols = syst_class == 1 ? 8 : 13;
    // One extra row for the heading.
    Grid g(static_cast<int>(lines.size()) + 1, cols);
    for (int c = 1; c < cols; ++c)
        g.set_text(0, c, QLatin1String(syst_class == 1 ? kTrunkHead[c] : kConvHead[c]));
    g.number_rows();
    // Cells past the last column are dropped, so a long list cannot write outside the grid.
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size() && c + 1 < cols; ++c)
            g.set_text(r + 1, c + 1, lines[r][c]);
    return g;
}

// Skips column 0, so the list matches the cells as given to make_grid.
QStringList row_of(const Grid &g, int r)
{
    QStringList out;
    for (int c = 1; c < g.cols(); ++c)
        out << g.text(r, c);
    return out;
}

QStringList conv(const QString &freq, const QString &name = QStringLiteral("Tag"))
{
    // In heading order: Frequency, Name, L/Out, CTCSS/DCS, Tone L/Out, ATT, Alert, Alert Level,
    // Step, Mode, Priority and Comments.
    return {freq, name, "Off", "", "Off", "Off", "Off", "Auto", "Auto", "NFM", "", "note"};
}

} // namespace

class TestCheckMemtab : public QObject
{
    Q_OBJECT
private slots:
    // Among the rules: frequencies get four decimals, with "-5" raised to 25.0000. Commas become
    // semicolons, names stop at 16 characters and comments at 32. Alert accepts up to 9 and level
    // up to 15. Values off their lists fall back to Off, Auto or empty.
    void conventional_rules_data();
    void conventional_rules();
    void empty_lines_are_blanked();
    void trunk_rules();
    void race_name_from_frequency();
    void no_quote_or_comma_survives();
    void bandplan_rules();
    void bandplan_menu_conventional_only();
};

// One line per rule: the cell that is set, and what the check makes of it.
void TestCheckMemtab::conventional_rules_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("negative frequency clamped") << 1 << "-5" << "25.0000";
    QTest::newRow("frequency rounded") << 1 << "146.52" << "146.5200";
    QTest::newRow("name blank kept, comma") << 2 << " a,b" << " a;b";
    QTest::newRow("name cut to 16") << 2 << "12345678901234567890" << "1234567890123456";
    QTest::newRow("name quotes dropped") << 2 << "say \"hi\"" << "say hi";
    QTest::newRow("lout lower case") << 3 << "on" << "Off";
    QTest::newRow("lout On") << 3 << "On" << "On";
    QTest::newRow("ctcss 67.0") << 4 << "67.0" << "67.0";
    QTest::newRow("ctcss 023") << 4 << "023" << "023";
    QTest::newRow("ctcss Search") << 4 << "Search" << "Search";
    QTest::newRow("ctcss 67") << 4 << "67" << "";
    QTest::newRow("ctcss D023") << 4 << "D023" << "";
    QTest::newRow("att junk") << 6 << "x" << "Off";
    QTest::newRow("alert 9") << 7 << "9" << "9";
    QTest::newRow("alert 10") << 7 << "10" << "Off";
    QTest::newRow("alert with comma") << 7 << "5,3" << "5;3";
    QTest::newRow("level 15") << 8 << "15" << "15";
    QTest::newRow("level 16") << 8 << "16" << "Auto";
    QTest::newRow("level 0") << 8 << "0" << "Auto";
    QTest::newRow("step 0") << 9 << "0" << "Auto";
    QTest::newRow("step 12.5") << 9 << "12.5" << "12.5";
    QTest::newRow("mode nfm") << 10 << "nfm" << "nfm";
    QTest::newRow("mode USB") << 10 << "USB" << "Auto";
    QTest::newRow("mode empty") << 10 << "" << "Auto";
    QTest::newRow("priority pasted quote") << 11 << "P\"RI" << "PRI";
    QTest::newRow("comment cut to 32") << 12 << QString(40, QLatin1Char('c')) << QString(32, QLatin1Char('c'));
}

void TestCheckMemtab::conventional_rules()
{
    QFETCH(int, col);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QStringList line = conv(QStringLiteral("155.5"));
    // The list starts at column 1, hence col - 1.
    line[col - 1] = in;
    Grid g = make_grid(0, {line});
    check_memtab(g, 0, 0);
    QCOMPARE(g.text(1, col), out);
}

// Lines whose frequency is not a number, is 0 or is empty are emptied in every cell. A line with a
// valid frequency is kept and checked.
void TestCheckMemtab::empty_lines_are_blanked()
{
    Grid g = make_grid(0, {conv("abc"), conv("0"), conv(""), conv("155.5"), conv("0")});
    g.set_text(4, 4, QStringLiteral("67"));
    g.set_text(4, 5, QStringLiteral("On"));
    check_memtab(g, 0, 0);
    // Twelve empty strings, one per cell after the row number.
    for (int r : {1, 2, 3, 5})
        QCOMPARE(row_of(g, r), QStringList(QList<QString>(12)));
    QCOMPARE(g.text(4, 1), QStringLiteral("155.5000"));
    // A tone that isn't on the tables also switches its tone lockout off.
    QCOMPARE(g.text(4, 4), QString());
    QCOMPARE(g.text(4, 5), QStringLiteral("Off"));
    QCOMPARE(g.text(4, 0), QStringLiteral("4")); // channel numbers untouched
}

// Lines with an ID that is empty, blank or has a decimal point are emptied. With 3 as the last
// argument, "012345" loses its leading zero, while the 4- and 7-digit IDs keep theirs.
void TestCheckMemtab::trunk_rules()
{
    const QString long_name = QStringLiteral("Name,with \"quote\" and more");
    Grid g = make_grid(1, {
                              {"123.5", "gone", "On"},
                              {"", "gone too"},
                              {"i123", long_name, "bad", "12", "20", "x", "c,d"},
                              {"700001", "icall", "On", "3", "7", "", ""},
                              {"012345", "lead zero", "Off"},
                              {"0123", "short", "Off"},
                              {"0012345", "long", "Off"},
                              {"  ", "blanks only", "On"},
                          });
    check_memtab(g, 1, 3);
    QCOMPARE(row_of(g, 1), QStringList(QList<QString>(7)));
    QCOMPARE(row_of(g, 2), QStringList(QList<QString>(7)));
    // Lines whose ID reads 0 are checked like any other.
    QCOMPARE(row_of(g, 3), (QStringList{"i123", "Name;with quote ", "Off", "Off", "Auto", "x", "c;d"}));
    QCOMPARE(row_of(g, 4), (QStringList{"700001", "icall", "On", "3", "7", "", ""}));
    QCOMPARE(g.text(5, 1), QStringLiteral("12345"));
    QCOMPARE(g.text(6, 1), QStringLiteral("0123"));
    QCOMPARE(g.text(7, 1), QStringLiteral("0012345"));
    QCOMPARE(row_of(g, 8), QStringList(QList<QString>(7)));

    // With 8 as the last argument, an ID with a dash is kept as written; only the comma in the
    // name changes.
    Grid edacs = make_grid(1, {{"00-012", "AFS,x", "On", "3", "7", "", ""}});
    check_memtab(edacs, 1, 8);
    QCOMPARE(row_of(edacs, 1), (QStringList{"00-012", "AFS;x", "On", "3", "7", "", ""}));

    // With 14 the leading zero stays, unlike the same ID checked with 3.
    Grid g14 = make_grid(1, {{"012345", "custom plan"}});
    check_memtab(g14, 1, 14);
    QCOMPARE(g14.text(1, 1), QStringLiteral("012345"));
}

// For class 2 the name is replaced by the frequency, with four decimals and "MHz".
void TestCheckMemtab::race_name_from_frequency()
{
    Grid g = make_grid(2, {conv("155.5", "Driver")});
    check_memtab(g, 2, 12);
    QCOMPARE(g.text(1, 2), QStringLiteral("155.5000MHz"));
}

void TestCheckMemtab::no_quote_or_comma_survives()
{
    // Whatever a paste left in a line, nothing that reaches a file keeps a
    // double quote or a comma.
    QStringList dirty;
    // Every cell gets a quote and a comma, whatever its column.
    for (int c = 0; c < 12; ++c)
        dirty << QStringLiteral("1\",2");
    // Index 9 is the Mode column.
    dirty[9] = QStringLiteral("fm\",x");
    Grid g = make_grid(0, {dirty});
    check_memtab(g, 0, 0);
    for (int c = 1; c < g.cols(); ++c) {
        QVERIFY2(!g.text(1, c).contains(QLatin1Char('"')), qPrintable(g.text(1, c)));
        QVERIFY2(!g.text(1, c).contains(QLatin1Char(',')), qPrintable(g.text(1, c)));
    }
}

void TestCheckMemtab::bandplan_rules()
{
    // Each rule is five text cells. The expected Mode and Step texts below follow from the list
    // indexes in the last two cells.
    SoftBandplan plan;
    plan.rules[0] = {"1", "150", "160", "1", "2"};
    plan.rules[3] = {"1", "155", "156", "3", "4"};
    plan.rules[5] = {"0", "100", "200", "2", "5"};
    plan.rules[6] = {"1", "300", "400", "9", "11"};
    Grid g = make_grid(0, {conv("155.5"), conv("160"), conv("170"), conv("350")});
    for (int r = 1; r <= 4; ++r)
        check_bandplan(g, r, g.text(r, 1), plan);
    QCOMPARE(g.text(1, 10), QStringLiteral("AM"));
    QCOMPARE(g.text(1, 9), QStringLiteral("10.0"));
    QCOMPARE(g.text(2, 10), QStringLiteral("FM"));
    QCOMPARE(g.text(2, 9), QStringLiteral("6.25"));
    // Disabled rule never applies; indexes off the lists leave the cells.
    QCOMPARE(g.text(3, 10), QStringLiteral("NFM"));
    QCOMPARE(g.text(4, 10), QStringLiteral("NFM"));
    QCOMPARE(g.text(4, 9), QStringLiteral("Auto"));
    // A frequency reading 0 is left alone.
    check_bandplan(g, 3, QStringLiteral("abc"), plan);
    QCOMPARE(g.text(3, 10), QStringLiteral("NFM"));
}

// For class 2 the table check changes nothing; for class 0 it applies the plan to every line.
void TestCheckMemtab::bandplan_menu_conventional_only()
{
    SoftBandplan plan;
    plan.rules[0] = {"1", "150", "160", "3", "0"};
    Grid g = make_grid(0, {conv("155.5"), conv("151")});
    // An exact copy, so both calls see the same lines.
    Grid race = g;
    check_table_bandplan(race, 2, plan);
    QCOMPARE(race.text(1, 10), QStringLiteral("NFM"));
    check_table_bandplan(g, 0, plan);
    QCOMPARE(g.text(1, 10), QStringLiteral("AM"));
    QCOMPARE(g.text(2, 10), QStringLiteral("AM"));
    // With a step index of 0, the step reads Auto.
    QCOMPARE(g.text(1, 9), QStringLiteral("Auto"));
    // The grid's current row reads 2, the last line checked.
    QCOMPARE(g.row(), 2);
}

QTEST_GUILESS_MAIN(TestCheckMemtab)
#include "test_check_memtab.moc"
