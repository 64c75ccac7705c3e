/*
 * Tests find and replace over channel grids, and copying, moving and swapping single channel lines
 * or whole groups. Groups builds one numbered grid per group. Stage takes a tableops::GridCopy of
 * those grids along with the row counts, visibility flags and captions that cms::Staging holds.
 * The cms calls work on that staging copy and on the name records of an Image, and put writes the
 * cells back. Checks then read cell texts, hit colours, cursor positions and name records.
 */
#include "core/copy_move_swap.h"
#include "core/find_replace.h"
#include "core/grid.h"
#include "core/image.h"
#include "core/table_ops.h"

#include <QTest>
#include <array>

namespace {

// Group grids of a layout with `lines[g]` channel lines each.
struct Groups
{
    // One grid per group, each with heading row 0 above its lines; number_rows writes the line
    // numbers into column 0.
    std::vector<Grid> grids;
    explicit Groups(const std::vector<int> &lines, int cols = 13)
    {
        for (int n : lines) {
            grids.emplace_back(n + 1, cols);
            grids.back().number_rows();
        }
    }
    std::vector<Grid *> ptrs()
    {
        std::vector<Grid *> out;
        for (Grid &g : grids)
            out.push_back(&g);
        return out;
    }
    // Cells go in from column 1 on, so column 0 keeps its row number.
    void line(int g, int row, const QStringList &cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            grids[size_t(g)].set_text(row, 1 + i, cells.at(i));
    }
};

// The staging copy of a set of grids and what goes with it.
struct Stage
{
    // copy and rows are declared before s, so both are constructed by the time s is initialized
    // from them.
    tableops::GridCopy copy;
    std::vector<int> rows;
    cms::Staging s;
    // Captions come out as G1, G2, ... because each is made after its row count is pushed;
    // group_rows is the current group's line count, its row count minus the heading row.
    Stage(Groups &gr, int syst_class, int cur_group = 0)
        : s{copy, rows, {}, {}, syst_class, cur_group, 0}
    {
        std::vector<const Grid *> c;
        for (Grid &g : gr.grids) {
            c.push_back(&g);
            rows.push_back(g.rows());
            s.visible.push_back(true);
            s.captions.push_back(QStringLiteral("G%1").arg(rows.size()));
        }
        copy.take(c, gr.grids.front().cols());
        s.group_rows = rows[size_t(cur_group)] - 1;
    }
    // Back into the grids, as the editor does after the dialog.
    void put(Groups &gr, int syst_class)
    {
        // Each grid takes its staged row count before copy.put writes the cells back.
        for (size_t i = 0; i < gr.grids.size(); ++i)
            gr.grids[i].set_rows(rows[i]);
        copy.put(gr.ptrs(), syst_class);
    }
    QStringList texts(bool all) const
    {
        QStringList out;
        for (const auto &e : cms::channel_list(s, all))
            out << e.text;
        return out;
    }
};

// Cells 0..last of one row joined with '|', so a whole line, row number included, compares as one
// string.
QString row_text(const Grid &g, int r, int last)
{
    QStringList out;
    for (int c = 0; c <= last; ++c)
        out << g.text(r, c);
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestFindCopyMove : public QObject
{
    Q_OBJECT
private slots:
    void find_marks_every_group();
    void find_nothing_clears_marks();
    void find_next_wraps();
    void replace_in_one_group();
    void channel_lists();
    void channel_operations_data();
    void channel_operations();
    void trunk_line_keeps_priority_and_comments();
    void group_move_keeps_source_numbers();
    void group_swap_with_names();
    void group_list_skips_hidden_groups();
};

void TestFindCopyMove::find_marks_every_group()
{
    Groups gr({3, 2, 0, 4});
    gr.line(0, 1, {"155.505", "A"});
    gr.line(0, 3, {"146.155", "B"});
    gr.line(1, 2, {"462.1", "C"});
    gr.line(3, 4, {"155.16", "D"});
    gr.grids[0].set_cell_color(2, 1, 0xFFFFC0); // a leftover mark goes
    // Three column-1 cells hold 155: 155.505 and 146.155 in the first group, 155.16 in the fourth;
    // 462.1 does not match. The third group has no lines and adds nothing.
    QCOMPARE(findrep::find_all(gr.ptrs(), 1, QStringLiteral("155")), 3);
    QCOMPARE(gr.grids[0].cell_color(1, 1), findrep::kHitColor);
    QCOMPARE(gr.grids[0].cell_color(3, 1), findrep::kHitColor);
    QCOMPARE(gr.grids[0].cell_color(2, 1), findrep::kPlainColor);
    QCOMPARE(gr.grids[0].row(), 3); // resting on its last hit
    QCOMPARE(gr.grids[1].row(), 1); // no hit: the cursor went to row 1
    QCOMPARE(gr.grids[3].row(), 4);
    QCOMPARE(findrep::find_all(gr.ptrs(), 2, QStringLiteral("b")), 0); // case counts
}

void TestFindCopyMove::find_nothing_clears_marks()
{
    Groups gr({2});
    gr.line(0, 2, {"155.5", "Fire"});
    findrep::find_all(gr.ptrs(), 2, QStringLiteral("Fire"));
    // A search with no hit still removes the earlier marks and parks the cursor at row 1, column
    // 1.
    QCOMPARE(findrep::find_all(gr.ptrs(), 2, QStringLiteral("Police")), 0);
    QCOMPARE(gr.grids[0].cell_color(2, 2), findrep::kPlainColor);
    QCOMPARE(gr.grids[0].row(), 1);
    QCOMPARE(gr.grids[0].col(), 1);
}

void TestFindCopyMove::find_next_wraps()
{
    Groups gr({3});
    for (int r = 1; r <= 3; ++r)
        gr.line(0, r, {QStringLiteral("155.%1").arg(r)});
    Grid &g = gr.grids[0];
    findrep::FindNext next;
    QVERIFY(!next.step(g, 1, QString())); // empty text: the pointer stays
    QCOMPARE(next.row(), 0);
    // Three hits in turn, then one step past the last gives no hit with row 0, and the next press
    // starts again at row 1.
    const QList<int> rows{1, 2, 3, 0, 1};
    for (int press = 0; press < rows.size(); ++press) {
        const bool hit = next.step(g, 1, QStringLiteral("155"));
        QCOMPARE(next.row(), rows.at(press));
        QCOMPARE(hit, rows.at(press) != 0);
        if (hit)
            QCOMPARE(g.row(), rows.at(press));
    }
}

void TestFindCopyMove::replace_in_one_group()
{
    Groups gr({3, 1});
    gr.line(0, 1, {"1", "Police Dispatch"});
    gr.line(0, 2, {"2", "police"});
    gr.line(0, 3, {"3", "Police Police"});
    gr.line(1, 1, {"4", "Police"});
    // The count is of cells changed, not of matches: rows 1 and 3 hold three matches between them
    // but give 2; 'police' in row 2 differs in case, and the second group is not touched.
    QCOMPARE(findrep::replace_all(gr.grids[0], 2, QStringLiteral("Police"), QStringLiteral("PD")), 2);
    QCOMPARE(gr.grids[0].text(1, 2), QStringLiteral("PD Dispatch"));
    QCOMPARE(gr.grids[0].text(2, 2), QStringLiteral("police"));
    QCOMPARE(gr.grids[0].text(3, 2), QStringLiteral("PD PD"));
    QCOMPARE(gr.grids[1].text(1, 2), QStringLiteral("Police"));
    QCOMPARE(findrep::replace_all(gr.grids[0], 2, QString(), QStringLiteral("x")), 0);
}

void TestFindCopyMove::channel_lists()
{
    Groups gr({3, 2});
    gr.line(0, 3, {"155.5", "Fire"});
    gr.line(0, 2, {"abc", "Text"});
    gr.line(1, 1, {"462.1", "Ops"});
    Stage st(gr, 0);
    QCOMPARE(st.texts(false), (QStringList{"1 : Empty", "2 : Empty", "3 : 155.5 - Fire"}));
    QCOMPARE(st.texts(true).size(), 5);
    QCOMPARE(st.texts(true).at(3), QStringLiteral("Group 2 - 1 - 462.1 - Ops"));
    QCOMPARE(cms::channel_list(st.s, true).at(3).at, (cms::Entry{1, 1}));

    // A trunk line is empty when its ID is: "i12345" is an ID.
    Groups tr({1}, 8);
    tr.line(0, 1, {"i12345", "Unit"});
    Stage ts(tr, 1);
    QCOMPARE(ts.texts(false), QStringList{"1 : i12345 - Unit"});
}

void TestFindCopyMove::channel_operations_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("to_row");
    QTest::addColumn<QString>("row2");
    QTest::addColumn<QString>("row5");
    QTest::addColumn<QString>("row9");
    const QString line2 = "2|155.5|Fire|Off|100.0|Off|Off|Off|Auto||AM|p2|c2";
    const QString line5 = "5|462.1|Ops|On|023|On|On|On|3||FM|p5|c5";
    // Columns 1 to 10 travel between lines while columns 11 and 12 stay with their line, so row 5
    // always ends with p5|c5; row 9 shows an untouched line stays empty.
    QTest::newRow("copy") << int(cms::Op::Copy) << 5 << line2 << "5|155.5|Fire|Off|100.0|Off|Off|Off|Auto||AM|p5|c5"
                          << "9||||||||||||";
    QTest::newRow("move") << int(cms::Op::Move) << 5 << "2|||||||||||p2|c2"
                          << "5|155.5|Fire|Off|100.0|Off|Off|Off|Auto||AM|p5|c5" << "9||||||||||||";
    QTest::newRow("swap") << int(cms::Op::Swap) << 5 << "2|462.1|Ops|On|023|On|On|On|3||FM|p2|c2"
                          << "5|155.5|Fire|Off|100.0|Off|Off|Off|Auto||AM|p5|c5" << "9||||||||||||";
    // Moving a line onto itself leaves both rows as they were.
    QTest::newRow("onto itself") << int(cms::Op::Move) << 2 << line2 << line5 << "9||||||||||||";
}

void TestFindCopyMove::channel_operations()
{
    QFETCH(int, op);
    QFETCH(int, to_row);
    QFETCH(QString, row2);
    QFETCH(QString, row5);
    QFETCH(QString, row9);
    Groups gr({150});
    gr.line(0, 2, {"155.5", "Fire", "Off", "100.0", "Off", "Off", "Off", "Auto", "", "AM", "p2", "c2"});
    gr.line(0, 5, {"462.1", "Ops", "On", "023", "On", "On", "On", "3", "", "FM", "p5", "c5"});
    Stage st(gr, 0);
    // The operation works on the staging copy; the grids change only after put.
    cms::apply_channels(st.s, cms::Op(op), {0, 2}, {0, to_row});
    st.put(gr, 0);
    QCOMPARE(row_text(gr.grids[0], 2, 12), row2);
    QCOMPARE(row_text(gr.grids[0], 5, 12), row5);
    QCOMPARE(row_text(gr.grids[0], 9, 12), row9);
    // The row count stays 151: the operation neither adds nor removes lines.
    QCOMPARE(gr.grids[0].rows(), 151);
}

void TestFindCopyMove::trunk_line_keeps_priority_and_comments()
{
    Groups gr({3}, 8);
    gr.line(0, 1, {"1234", "Dispatch", "Off", "On", "5", "p1", "c1"});
    gr.line(0, 3, {"999", "Old", "On", "Off", "Auto", "p3", "c3"});
    Stage st(gr, 1);
    // In the 8-column trunk layout the last two columns, 6 and 7, stay with the target line.
    cms::apply_channels(st.s, cms::Op::Copy, {0, 1}, {0, 3});
    st.put(gr, 1);
    QCOMPARE(row_text(gr.grids[0], 3, 7), QStringLiteral("3|1234|Dispatch|Off|On|5|p3|c3"));
}

void TestFindCopyMove::group_move_keeps_source_numbers()
{
    Groups gr({100, 50});
    for (int r = 1; r <= 100; ++r)
        gr.line(0, r, {QStringLiteral("155.%1").arg(r), QStringLiteral("N%1").arg(r)});
    gr.grids[0].set_text(7, 11, QStringLiteral("prio"));
    gr.grids[0].set_text(7, 12, QStringLiteral("comment"));
    gr.line(1, 50, {"462.1", "Old"});
    Image img;
    img.groupdata[3][1][1] = "Fire";
    img.groupdata[3][2][1] = "Police";
    Stage st(gr, 0);
    // Moving the first group onto the second with the tag set also moves the name record: Fire
    // goes from record 1 to record 2.
    cms::apply_groups(st.s, cms::Op::Move, {0, 0}, {1, 0}, true, img, 3);
    st.put(gr, 0);

    // The target takes the source's 101 rows in place of its own 51, numbered down to 100; column
    // 11 goes along, column 12 does not.
    QCOMPARE(gr.grids[1].rows(), 101);
    QCOMPARE(gr.grids[1].text(100, 0), QStringLiteral("100"));
    QCOMPARE(gr.grids[1].text(100, 1), QStringLiteral("155.100"));
    QCOMPARE(gr.grids[1].text(50, 2), QStringLiteral("N50"));
    QCOMPARE(gr.grids[1].text(7, 11), QStringLiteral("prio"));
    QVERIFY(gr.grids[1].text(7, 12).isEmpty()); // comments stay with their group
    QCOMPARE(img.groupdata[3][2][1], QStringLiteral("Fire"));

    // The source keeps its row count and numbers; columns 1 and 2 are emptied, while row 7's
    // columns 11 and 12 stay.
    QCOMPARE(gr.grids[0].rows(), 101);
    for (int r = 1; r <= 100; ++r) {
        QCOMPARE(gr.grids[0].text(r, 0), QString::number(r));
        QVERIFY(gr.grids[0].text(r, 1).isEmpty());
        QVERIFY(gr.grids[0].text(r, 2).isEmpty());
    }
    QCOMPARE(gr.grids[0].text(7, 11), QStringLiteral("prio"));
    QCOMPARE(gr.grids[0].text(7, 12), QStringLiteral("comment"));
}

void TestFindCopyMove::group_swap_with_names()
{
    Groups gr({20, 80});
    gr.line(0, 20, {"155.5", "Twenty"});
    gr.line(1, 80, {"462.1", "Eighty"});
    Image img;
    img.groupdata[1][1][1] = "A";
    img.groupdata[1][2][1] = "B";
    Stage st(gr, 0);
    // Swapping the second and first groups swaps their row counts, 81 and 21, and, with the tag,
    // their name records A and B.
    cms::apply_groups(st.s, cms::Op::Swap, {1, 0}, {0, 0}, true, img, 1);
    st.put(gr, 0);
    QCOMPARE(gr.grids[0].rows(), 81);
    QCOMPARE(gr.grids[1].rows(), 21);
    QCOMPARE(gr.grids[0].text(80, 2), QStringLiteral("Eighty"));
    QCOMPARE(gr.grids[0].text(80, 0), QStringLiteral("80"));
    QCOMPARE(gr.grids[1].text(20, 2), QStringLiteral("Twenty"));
    QCOMPARE(img.groupdata[1][1][1] + img.groupdata[1][2][1], QStringLiteral("BA"));

    // Without the tag the names stay.
    Stage again(gr, 0);
    // A copy without the tag leaves the names but still gives the target the source's 81 rows in
    // the staged row counts.
    cms::apply_groups(again.s, cms::Op::Copy, {0, 0}, {1, 0}, false, img, 1);
    QCOMPARE(img.groupdata[1][1][1] + img.groupdata[1][2][1], QStringLiteral("BA"));
    QCOMPARE(again.rows[1], 81);
}

void TestFindCopyMove::group_list_skips_hidden_groups()
{
    Groups gr({2, 2, 2, 2});
    gr.line(3, 1, {"155.5", "Four"});
    Stage st(gr, 0);
    // The third group is hidden, so group_list has 3 entries and its entry 2 stands for the fourth
    // grid.
    st.s.visible[2] = false;
    const auto list = cms::group_list(st.s);
    QCOMPARE(int(list.size()), 3);
    QCOMPARE(list[2].text, QStringLiteral("4: G4"));
    Image img;
    // Entries are picked by their list position, which skips the hidden group, and passed on
    // through their at field.
    cms::apply_groups(st.s, cms::Op::Copy, list[2].at, list[0].at, false, img, 1);
    QCOMPARE(st.copy.at(2, 1, 0), QStringLiteral("Four"));
    // A hidden group's lines are not in the channel list of all groups either.
    QCOMPARE(int(cms::channel_list(st.s, true).size()), 6);
}

QTEST_GUILESS_MAIN(TestFindCopyMove)
#include "test_find_copy_move.moc"
