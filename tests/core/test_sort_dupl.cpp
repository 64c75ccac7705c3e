/*
 * Tests of the gridsort functions on Grid groups: which sort code each system class and type
 * takes, ascending and descending sorts of the frequency column that move empty lines, sorting of
 * a selected block and the sort_up toggle, name sorts, and finding or removing duplicate
 * frequencies in one group or across all groups. Duplicate searches read from a DuplSnapshot of
 * grid pointers, show each finding through ui::ScriptedPrompts, whose answers the test sets, and
 * write the lines to a text file. The helpers in the anonymous namespace build numbered groups,
 * fill columns 1 and 2 and join a column into one text for comparison.
 */
#include "core/grid.h"
#include "core/grid_sort.h"
#include "platform/textfile.h"
#include "platform/prompts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace gridsort;

namespace {

// Row 0 sits above the data rows, so a group of n lines has n + 1 rows; the number_rows call gives
// column 0 the line numbers 1 to n.
Grid group(int lines, int cols = 13)
{
    Grid g(lines + 1, cols);
    g.number_rows();
    return g;
}

// Column 1 (and 2 when given) of the rows from `row` on: "freq" or "freq=name".
void put(Grid &g, int row, const QStringList &lines)
{
    // Text before the first '=' goes to column 1. Column 2 is set only when an '=' is present and
    // takes everything after the first one, so "=   Bravo" leaves the frequency empty and keeps
    // the blanks in the name.
    for (const QString &l : lines) {
        g.set_text(row, 1, l.section(QLatin1Char('='), 0, 0));
        if (l.contains(QLatin1Char('=')))
            g.set_text(row, 2, l.section(QLatin1Char('='), 1));
        ++row;
    }
}

QString column(const Grid &g, int c, int first = 1, int last = -1)
{
    // A negative last means the group's last row; first defaults to 1, so row 0 is left out.
    if (last < 0)
        last = g.rows() - 1;
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << g.text(r, c);
    return out.join(QLatin1Char('|'));
}

// Every code differs from the others, so a returned code tells which field was chosen.
SortCodes distinct_codes()
{
    SortCodes c;
    c.freq_asc = 1;
    c.freq_des = 2;
    c.mot_asc = 3;
    c.mot_des = 4;
    c.eda_asc = 5;
    c.eda_des = 6;
    c.ltr_asc = 7;
    c.ltr_des = 8;
    return c;
}

} // namespace

class TestSortDupl : public QObject
{
    Q_OBJECT
private slots:
    void codes_per_family_data();
    void codes_per_family();
    void ascending_puts_empty_lines_last();
    void descending_and_case_codes_keep_empty_lines_in_front();
    void trunk_families_sort_by_their_codes();
    void toggle_sorts_the_selected_block_only();
    void block_sort_compacts_inside_the_block();
    void name_sort_and_toggle();
    void find_in_group();
    void find_cancel_and_none();
    void find_in_all_groups();
    void remove_in_group();
    void remove_in_all_groups_in_use_only();
};

// Class 0 and class 2 use the frequency codes. In class 1, types 1 to 7, 13 and 14 use mot, types
// 8 to 10 use eda, and type 11 uses ltr.
void TestSortDupl::codes_per_family_data()
{
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("asc");
    QTest::addColumn<int>("des");
    QTest::newRow("conventional") << 0 << 0 << 1 << 2;
    QTest::newRow("race") << 2 << 12 << 1 << 2;
    QTest::newRow("Motorola type 1") << 1 << 1 << 3 << 4;
    QTest::newRow("Motorola type 7") << 1 << 7 << 3 << 4;
    QTest::newRow("APCO 25") << 1 << 13 << 3 << 4;
    QTest::newRow("Motorola custom plan") << 1 << 14 << 3 << 4;
    QTest::newRow("EDACS narrow") << 1 << 8 << 5 << 6;
    QTest::newRow("EDACS wide") << 1 << 9 << 5 << 6;
    QTest::newRow("EDACS SCAT") << 1 << 10 << 5 << 6;
    QTest::newRow("LTR") << 1 << 11 << 7 << 8;
}

void TestSortDupl::codes_per_family()
{
    QFETCH(int, syst_class);
    QFETCH(int, type);
    QFETCH(int, asc);
    QFETCH(int, des);
    QCOMPARE(ascending_code(distinct_codes(), syst_class, type), asc);
    QCOMPARE(descending_code(distinct_codes(), syst_class, type), des);
}

// Only rows 2 and 5 have frequencies. The ascending sort moves them to the top with their names
// and cell colour, leaves column 0's numbering alone and sets sort_up to 1. The name on row 3,
// which has no frequency, does not survive. A one-cell selection does not limit the sort to that
// cell.
void TestSortDupl::ascending_puts_empty_lines_last()
{
    Grid g = group(6);
    g.set_text(2, 1, QStringLiteral("462.1"));
    g.set_text(2, 2, QStringLiteral("B"));
    g.set_text(5, 1, QStringLiteral("146.52"));
    g.set_text(5, 2, QStringLiteral("A"));
    g.set_text(3, 2, QStringLiteral("name without frequency"));
    g.set_cell_color(5, 1, 0xFFFFC0);
    g.select(4, 1, 4, 1);
    int sort_up = 0;
    sort_nu_a(g, SortCodes{}, 0, 0, sort_up);
    QCOMPARE(sort_up, 1);
    QCOMPARE(column(g, 1), QStringLiteral("146.52|462.1||||"));
    QCOMPARE(column(g, 2), QStringLiteral("A|B||||"));
    QCOMPARE(column(g, 0), QStringLiteral("1|2|3|4|5|6"));
    QCOMPARE(g.cell_color(1, 1), 0xFFFFC0);

    // Descending sets sort_up to 0 and still leaves the empty lines at the end.
    sort_nu_d(g, SortCodes{}, 0, 0, sort_up);
    QCOMPARE(sort_up, 0);
    QCOMPARE(column(g, 1), QStringLiteral("462.1|146.52||||"));
}

// With freq_asc set to 7, the empty rows 1 and 2 stay in front and only rows 3 and 4 are ordered.
void TestSortDupl::descending_and_case_codes_keep_empty_lines_in_front()
{
    SortCodes codes;
    codes.freq_asc = 7;
    Grid g = group(4);
    put(g, 3, {"b", "A"});
    int sort_up = 0;
    sort_nu_a(g, codes, 0, 0, sort_up);
    QCOMPARE(column(g, 1), QStringLiteral("||A|b"));

    // Numeric value 0 counts as empty for the compaction.
    Grid z = group(3);
    // "0" and "0.000" are cleared and sent to the end with the other empty lines.
    put(z, 1, {"155.5", "0", "0.000"});
    sort_column(z, 1, Grid::NumericAscending, 0);
    QCOMPARE(column(z, 1), QStringLiteral("155.5||"));
}

void TestSortDupl::trunk_families_sort_by_their_codes()
{
    // Motorola: numeric; EDACS and LTR: text.
    Grid m = group(4, 8);
    // Class 1 type 13 sorts numerically, giving 30, 200, 1000; type 9 sorts as text, giving "1000"
    // < "200" < "30", and descending reverses that order.
    put(m, 1, {"1000", "200", "30"});
    int sort_up = 0;
    sort_nu_a(m, SortCodes{}, 1, 13, sort_up);
    QCOMPARE(column(m, 1), QStringLiteral("30|200|1000|"));

    Grid e = group(4, 8);
    put(e, 1, {"1000", "200", "30"});
    sort_nu_a(e, SortCodes{}, 1, 9, sort_up);
    QCOMPARE(column(e, 1), QStringLiteral("1000|200|30|"));
    sort_nu_d(e, SortCodes{}, 1, 9, sort_up);
    QCOMPARE(column(e, 1), QStringLiteral("30|200|1000|"));
}

// Rows 10 to 20 get 400 + (r*7)%11, for example 404.5 on row 10; because 7 and 11 share no factor,
// each value from 400 to 410 appears once. Rows outside the block hold 999.5 and 100.5, which
// would land inside the block if they were sorted with it.
void TestSortDupl::toggle_sorts_the_selected_block_only()
{
    Grid g = group(25);
    g.set_text(1, 1, QStringLiteral("999.5"));
    for (int r = 10; r <= 20; ++r)
        g.set_text(r, 1, QString::number(400 + (r * 7) % 11) + QStringLiteral(".5"));
    g.set_text(21, 1, QStringLiteral("100.5"));
    const QString before_block = column(g, 1, 1, 9), after_block = column(g, 1, 21, 25);
    // A selection dragged from row 20 up to row 10 is treated as rows 10 to 20.
    g.select(20, 1, 10, 1); // dragged upward
    int sort_up = 0;
    // Each call flips the order of the block: the first sorts up and sets sort_up to 1, the second
    // sorts down and sets it to 0.
    QVERIFY(sort_nu(g, SortCodes{}, 0, 0, sort_up));
    QCOMPARE(sort_up, 1);
    QCOMPARE(column(g, 1, 10, 20),
             QStringLiteral("400.5|401.5|402.5|403.5|404.5|405.5|406.5|407.5|408.5|409.5|410.5"));
    QVERIFY(sort_nu(g, SortCodes{}, 0, 0, sort_up));
    QCOMPARE(sort_up, 0);
    QCOMPARE(column(g, 1, 10, 20),
             QStringLiteral("410.5|409.5|408.5|407.5|406.5|405.5|404.5|403.5|402.5|401.5|400.5"));
    QCOMPARE(column(g, 1, 1, 9), before_block);
    QCOMPARE(column(g, 1, 21, 25), after_block);

    // One row, or two columns: no toggle.
    g.select(10, 1, 10, 1);
    // A one-row or two-column selection makes sort_nu return false and leaves sort_up unchanged.
    QVERIFY(!sort_nu(g, SortCodes{}, 0, 0, sort_up));
    g.select(10, 1, 12, 2);
    QVERIFY(!sort_nu(g, SortCodes{}, 0, 0, sort_up));
    QCOMPARE(sort_up, 0);
}

void TestSortDupl::block_sort_compacts_inside_the_block()
{
    // Rows above the block are empty: the empty lines of the block go to the
    // block's end, and nothing outside the block moves.
    Grid g = group(12);
    // Rows 7 and 9 inside the block are empty, and row 3 above the block has only a name; row 12
    // below the block has a frequency that must not join the sort.
    put(g, 6, {"462.1=C", "", "146.52=A", "", "155.5=B"});
    g.set_text(12, 1, QStringLiteral("851.5"));
    g.set_text(3, 2, QStringLiteral("above"));
    g.select(6, 1, 10, 1);
    int sort_up = 0;
    QVERIFY(sort_nu(g, SortCodes{}, 0, 0, sort_up));
    QCOMPARE(column(g, 1), QStringLiteral("|||||146.52|155.5|462.1||||851.5"));
    QCOMPARE(column(g, 2, 1, 5), QStringLiteral("||above||"));
    QCOMPARE(column(g, 2, 6, 10), QStringLiteral("A|B|C||"));
}

void TestSortDupl::name_sort_and_toggle()
{
    Grid g = group(5);
    put(g, 1, {"146.52=      Zulu", "", "147.52=", "148.52=Charlie 1234567890", "=   Bravo"});
    // The one-cell selection in column 2 does not limit sort_column to that cell.
    g.select(1, 2, 1, 2);
    sort_column(g, 2, Grid::StringNoCaseAscending, 0);
    // Names left-justified and cut; only the leading line without frequency
    // moved to the end: a line with a frequency but no name stays in front.
    QCOMPARE(column(g, 2), QStringLiteral("|Bravo|Charlie 12345678|Zulu|"));
    QCOMPARE(column(g, 1), QStringLiteral("147.52||148.52|146.52|"));

    // The name toggle over rows 1 to 3 starts from sort_up 1, so the first call sorts that block
    // down, setting sort_up to 0, and the second sorts it back up.
    int sort_up = 1;
    g.select(1, 2, 3, 2);
    QVERIFY(sort_name_toggle(g, 0, sort_up));
    QCOMPARE(sort_up, 0);
    QCOMPARE(column(g, 2), QStringLiteral("Charlie 12345678|Bravo||Zulu|"));
    QVERIFY(sort_name_toggle(g, 0, sort_up));
    QCOMPARE(sort_up, 1);
    QCOMPARE(column(g, 2), QStringLiteral("|Bravo|Charlie 12345678|Zulu|"));
}

// " 155.34 " on row 8 matches 155.34 once its blanks are dropped, while "155.340" on row 5 does
// not, so values are compared as text. Every pair is reported in row order, each as an OK/Cancel
// information prompt and as a line in the file.
void TestSortDupl::find_in_group()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dupl.txt"));
    Grid g = group(15);
    g.set_text(3, 1, QStringLiteral("155.34"));
    g.set_text(8, 1, QStringLiteral(" 155.34 "));
    g.set_text(12, 1, QStringLiteral("155.34"));
    g.set_text(5, 1, QStringLiteral("155.340"));
    // Only group 2 is set; the other nineteen pointers stay null and are not searched.
    std::vector<const Grid *> grids(20, nullptr);
    grids[2] = &g;
    const DuplSnapshot snap(grids);
    ui::ScriptedPrompts svc;
    const QStringList expected = {QStringLiteral("Duplicate Channel Found: 3 and 8 / Data: 155.34"),
                                  QStringLiteral("Duplicate Channel Found: 3 and 12 / Data: 155.34"),
                                  QStringLiteral("Duplicate Channel Found: 8 and 12 / Data: 155.34")};
    QCOMPARE(find_duplicate(snap, 2, path, svc), expected);
    QCOMPARE(svc.texts(), expected);
    QCOMPARE(svc.shown.first().buttons, ui::Buttons::OkCancel);
    QCOMPARE(svc.shown.first().icon, ui::Icon::Information);
    QCOMPARE(read_text_lines(path), expected);
}

void TestSortDupl::find_cancel_and_none()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dupl.txt"));
    Grid g = group(15);
    for (int r : {3, 8, 12})
        g.set_text(r, 1, QStringLiteral("155.34"));
    std::vector<const Grid *> grids(20, &g);
    ui::ScriptedPrompts svc;
    // Cancel on the first prompt stops the search after one finding, and only that finding is
    // returned and written.
    svc.answers = {ui::Answer::Cancel};
    QCOMPARE(find_duplicate(DuplSnapshot(grids), 0, path, svc).size(), 1);
    QCOMPARE(svc.shown.size(), 1);
    QCOMPARE(read_text_lines(path), QStringList{QStringLiteral("Duplicate Channel Found: 3 and 8 / Data: 155.34")});

    // Trunk IDs are compared as texts: 1234 and 01234 differ.
    Grid t = group(4, 8);
    put(t, 1, {"1234", "01234"});
    svc.clear();
    // An 8-column group holds trunk IDs. No finding gives one OK-only "No duplicates found."
    // prompt and leaves an empty file, which still exists.
    QVERIFY(find_duplicate(DuplSnapshot({&t}), 0, path, svc).isEmpty());
    QCOMPARE(svc.texts(), QStringList{QStringLiteral("No duplicates found.")});
    QCOMPARE(svc.shown.first().buttons, ui::Buttons::Ok);
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

// The search runs across groups. Each finding gives the line and name of both groups, with the
// earlier group first, and the findings come in group order.
void TestSortDupl::find_in_all_groups()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dupl.txt"));
    std::vector<Grid> grids(20, group(6));
    grids[0].set_text(5, 1, QStringLiteral("462.1"));
    grids[3].set_text(2, 1, QStringLiteral("462.1"));
    grids[3].set_text(4, 1, QStringLiteral("155.5"));
    grids[19].set_text(6, 1, QStringLiteral("155.5"));
    std::vector<const Grid *> ptrs;
    for (const Grid &g : grids)
        ptrs.push_back(&g);
    QStringList names;
    for (int q = 0; q < 20; ++q)
        names << QStringLiteral("Grp%1").arg(q + 1);
    ui::ScriptedPrompts svc;
    const QStringList expected = {
        QStringLiteral("Duplicate Channel Found Line: 5 / Grp1 and 2 / Grp4 / Frequency: 462.1"),
        QStringLiteral("Duplicate Channel Found Line: 4 / Grp4 and 6 / Grp20 / Frequency: 155.5")};
    QCOMPARE(find_duplicate_all(DuplSnapshot(ptrs), names, path, svc), expected);
    QCOMPARE(svc.texts(), expected);
    QCOMPARE(read_text_lines(path), expected);
}

void TestSortDupl::remove_in_group()
{
    Grid g = group(13);
    for (int r : {3, 8, 12})
        g.set_text(r, 1, QStringLiteral("155.34"));
    g.set_text(8, 2, QStringLiteral("second"));
    g.set_text(6, 1, QStringLiteral("155.34 ")); // not the same text
    QCOMPARE(remove_duplicate(g), 2);
    QCOMPARE(g.text(3, 1), QStringLiteral("155.34"));
    QCOMPARE(g.text(8, 1), QString());
    QCOMPARE(g.text(8, 2), QString());
    QCOMPARE(g.text(12, 1), QString());
    QCOMPARE(g.text(6, 1), QStringLiteral("155.34 "));
    QCOMPARE(g.rows(), 14);
}

void TestSortDupl::remove_in_all_groups_in_use_only()
{
    std::vector<Grid> grids(20, group(6));
    grids[0].set_text(5, 1, QStringLiteral("462.1"));
    grids[3].set_text(2, 1, QStringLiteral("462.1"));
    grids[3].set_text(2, 2, QStringLiteral("copy"));
    std::vector<const Grid *> cptrs;
    std::vector<Grid *> ptrs;
    for (Grid &g : grids) {
        cptrs.push_back(&g);
        ptrs.push_back(&g);
    }
    std::vector<bool> in_use(20, true);
    {
        // Edits land in a copy of the groups while the snapshot reads the originals, so the second
        // part starts from unchanged groups.
        std::vector<Grid> copy = grids;
        std::vector<Grid *> cp;
        for (Grid &g : copy)
            cp.push_back(&g);
        QCOMPARE(remove_duplicate_all(DuplSnapshot(cptrs), cp, in_use), 1);
        QCOMPARE(copy[0].text(5, 1), QStringLiteral("462.1"));
        QCOMPARE(copy[3].text(2, 1), QString());
        QCOMPARE(copy[3].text(2, 2), QString());
    }

    // Group 1 is not in use: its line is dropped at the next commit, so the
    // copy in group 4 stays.
    grids[7].set_text(1, 1, QStringLiteral("462.1"));
    // With group 1 out of use, group 4's 462.1 counts as the first one, and group 8's line is the
    // one cleared.
    in_use[0] = false;
    QCOMPARE(remove_duplicate_all(DuplSnapshot(cptrs), ptrs, in_use), 1);
    QCOMPARE(grids[0].text(5, 1), QStringLiteral("462.1"));
    QCOMPARE(grids[3].text(2, 1), QStringLiteral("462.1"));
    QCOMPARE(grids[7].text(1, 1), QString());
}

QTEST_GUILESS_MAIN(TestSortDupl)
#include "test_sort_dupl.moc"
