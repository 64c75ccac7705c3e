/*
 * Tests Grid, a table of text cells with a fixed heading row and number column. Its selection is
 * kept as an anchor (row, col) and an other end (row_sel, col_sel) in either order, and its clip
 * text has tabs between cells and carriage returns between rows. Each test builds a grid, selects,
 * then pastes, fills, sorts, resizes or clears, and reads the result back through clip, text or
 * cell_color. One test checks what a Grid::Listener hears.
 */
#include "core/grid.h"

#include <QTest>

namespace {

// A 6 x 4 grid (heading row and number column fixed) whose cells read "r,c".
Grid sample()
{
    // Row 0 and column 0 are filled as well, so a test can see whether the heading row or number
    // column was touched.
    Grid g(6, 4);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            g.set_text(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    return g;
}

// Column 1 of rows 1..n as one text, "|" between rows.
QString column1(const Grid &g)
{
    QStringList out;
    for (int r = g.fixed_rows(); r < g.rows(); ++r)
        out << g.text(r, 1);
    return out.join(QLatin1Char('|'));
}

// Counts the cell changes a grid reports.
struct CellCounter : Grid::Listener
{
    int changes = 0;
    void grid_cells_changed(int, int, int, int) override { ++changes; }
    void grid_reset_begin() override {}
    void grid_reset_end() override {}
    void grid_selection_changed() override {}
    void grid_widths_changed() override {}
    void grid_top_row_changed() override {}
};

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void selection_either_direction_data();
    void selection_either_direction();
    void setting_anchor_resets_other_end();
    void fill_selection();
    void set_clip_data();
    void set_clip();
    void sort_codes_data();
    void sort_codes();
    void sort_selected_block_only();
    void row_count_bounds();
    void insert_and_remove_rows();
    void clearing_reports_only_changes();
};

void TestGrid::selection_either_direction_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row_sel");
    QTest::addColumn<int>("col_sel");
    QTest::addColumn<QString>("clip");
    QTest::newRow("down right") << 2 << 1 << 3 << 2 << "2,1\t2,2\r3,1\t3,2";
    // The anchor (3,2) lies below right of the other end (2,1), yet the clip is the same block
    // read from the top left.
    QTest::newRow("anchor below right") << 3 << 2 << 2 << 1 << "2,1\t2,2\r3,1\t3,2";
    QTest::newRow("anchor below, other end right") << 4 << 1 << 2 << 3 << "2,1\t2,2\t2,3\r3,1\t3,2\t3,3\r4,1\t4,2\t4,3";
    QTest::newRow("one cell") << 5 << 3 << 5 << 3 << "5,3";
    QTest::newRow("one column upward") << 5 << 1 << 1 << 1 << "1,1\r2,1\r3,1\r4,1\r5,1";
}

void TestGrid::selection_either_direction()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, row_sel);
    QFETCH(int, col_sel);
    QFETCH(QString, clip);
    Grid g = sample();
    g.select(row, col, row_sel, col_sel);
    QCOMPARE(g.row(), row);
    QCOMPARE(g.row_sel(), row_sel);
    QCOMPARE(g.top(), qMin(row, row_sel));
    QCOMPARE(g.right(), qMax(col, col_sel));
    QCOMPARE(g.clip(), clip);
}

void TestGrid::setting_anchor_resets_other_end()
{
    Grid g = sample();
    g.select(1, 1, 4, 3);
    // The anchor's new column collapses col_sel onto it while row_sel keeps 4; a new anchor row
    // likewise sets row_sel to 3.
    g.set_col(2); // the rows stay selected
    QCOMPARE(g.row_sel(), 4);
    QCOMPARE(g.col_sel(), 2);
    g.set_row(3);
    QCOMPARE(g.row_sel(), 3);
    g.set_row(99); // outside the grid: ignored
    QCOMPARE(g.row(), 3);
}

void TestGrid::fill_selection()
{
    Grid g = sample();
    g.select(4, 2, 2, 1); // anchor below right of the other end
    g.fill_selection(QStringLiteral("7"));
    QCOMPARE(g.clip(), QStringLiteral("7\t7\r7\t7\r7\t7"));
    QCOMPARE(g.text(1, 1), QStringLiteral("1,1"));
    QCOMPARE(g.text(5, 2), QStringLiteral("5,2"));
    QCOMPARE(g.text(3, 3), QStringLiteral("3,3"));
}

void TestGrid::set_clip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row_sel");
    QTest::addColumn<int>("col_sel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after"); // cells of rows 1..3, columns 1..3 as clip text
    QTest::newRow("block fills range")
        << 1 << 1 << 2 << 2 << "a\tb\rc\td" << "a\tb\t1,3\rc\td\t2,3\r3,1\t3,2\t3,3";
    QTest::newRow("more than the range is dropped")
        << 1 << 1 << 1 << 2 << "a\tb\tX\rc\td" << "a\tb\t1,3\r2,1\t2,2\t2,3\r3,1\t3,2\t3,3";
    // The selection (3,2)-(1,1) has (1,1) as its top left, where the single value lands.
    QTest::newRow("one value goes to the top-left cell only")
        << 3 << 2 << 1 << 1 << "v" << "v\t1,2\t1,3\r2,1\t2,2\t2,3\r3,1\t3,2\t3,3";
    QTest::newRow("short block leaves the rest")
        << 2 << 2 << 3 << 3 << "x" << "1,1\t1,2\t1,3\r2,1\tx\t2,3\r3,1\t3,2\t3,3";
    // Column 3 is the grid's last, so q has no cell and is dropped.
    QTest::newRow("range beyond the grid's last column")
        << 1 << 3 << 1 << 3 << "p\tq" << "1,1\t1,2\tp\r2,1\t2,2\t2,3\r3,1\t3,2\t3,3";
}

void TestGrid::set_clip()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, row_sel);
    QFETCH(int, col_sel);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Grid g = sample();
    g.select(row, col, row_sel, col_sel);
    g.set_clip(text);
    // Selecting rows 1 to 3 and columns 1 to 3 afterwards reads the pasted area back as clip text.
    g.select(1, 1, 3, 3);
    QCOMPARE(g.clip(), after);
}

void TestGrid::sort_codes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("order");
    // Column 1 before the sort: "10|9|abc|Abd||2.5|ABC"
    QTest::newRow("generic ascending") << 1 << "|2.5|9|10|abc|ABC|Abd";
    // Generic order puts the blank first and numbers by value, then text with case ignored, abc
    // staying before ABC as in the input; descending reverses this but keeps abc before ABC.
    QTest::newRow("generic descending") << 2 << "Abd|abc|ABC|10|9|2.5|";
    // Numeric sorts move only numbers: text cells and the blank keep their old order, ahead of
    // 2.5, 9 and 10 when ascending and after them when descending.
    QTest::newRow("numeric ascending") << 3 << "abc|Abd||ABC|2.5|9|10";
    QTest::newRow("numeric descending") << 4 << "10|9|2.5|abc|Abd||ABC";
    // Text sorts compare characters, so 10 comes before 2.5; with case, capitals come before small
    // letters.
    QTest::newRow("text ascending, case ignored") << 5 << "|10|2.5|9|abc|ABC|Abd";
    QTest::newRow("text descending, case ignored") << 6 << "Abd|abc|ABC|9|2.5|10|";
    QTest::newRow("text ascending, with case") << 7 << "|10|2.5|9|ABC|Abd|abc";
    QTest::newRow("text descending, with case") << 8 << "abc|Abd|ABC|9|2.5|10|";
}

void TestGrid::sort_codes()
{
    QFETCH(int, code);
    QFETCH(QString, order);
    const QStringList values{"10", "9", "abc", "Abd", "", "2.5", "ABC"};
    Grid g(8, 3);
    for (int i = 0; i < values.size(); ++i) {
        g.set_text(i + 1, 0, QString::number(i + 1));
        g.set_text(i + 1, 1, values.at(i));
        g.set_text(i + 1, 2, QStringLiteral("row") + values.at(i));
    }
    g.select(3, 1, 3, 1); // one row selected: the whole grid is sorted
    g.sort(code);
    QCOMPARE(column1(g), order);
    // Column 2 repeats column 1's value, so it shows each row moved whole.
    for (int r = 1; r < g.rows(); ++r) // whole rows move
        QCOMPARE(g.text(r, 2), QStringLiteral("row") + g.text(r, 1));
}

void TestGrid::sort_selected_block_only()
{
    Grid g(7, 2);
    const QStringList values{"5", "4", "3", "2", "1", "0"};
    for (int i = 0; i < values.size(); ++i)
        g.set_text(i + 1, 1, values.at(i));
    // Rows 2 to 5 hold 4, 3, 2, 1 and become 1, 2, 3, 4; rows 1 and 6 stay.
    g.select(5, 1, 2, 1); // rows 2..5, dragged upward
    g.sort(Grid::NumericAscending);
    QCOMPARE(column1(g), QStringLiteral("5|1|2|3|4|0"));
}

void TestGrid::row_count_bounds()
{
    Grid g(21, 13);
    g.set_max_rows(201);
    g.set_text(20, 5, QStringLiteral("kept"));
    // The count is held to the 201 set as the maximum.
    g.set_rows(5000);
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.text(20, 5), QStringLiteral("kept"));
    g.select(200, 12, 200, 12);
    g.set_rows(0); // never below the heading row
    QCOMPARE(g.rows(), 1);
    // With only the heading row left, the cursor row drops to 0.
    QCOMPARE(g.row(), 0);
    g.set_rows(21);
    QCOMPARE(g.text(20, 5), QString()); // cells that went do not come back
}

void TestGrid::insert_and_remove_rows()
{
    Grid g = sample();
    g.insert_row(2);
    QCOMPARE(g.rows(), 7);
    // A blank row goes in at row 2 and the rows below move down one.
    QCOMPARE(column1(g), QStringLiteral("1,1||2,1|3,1|4,1|5,1"));
    g.remove_row(1);
    QCOMPARE(column1(g), QStringLiteral("|2,1|3,1|4,1|5,1"));
    g.remove_row(0); // the heading row stays
    QCOMPARE(g.text(0, 1), QStringLiteral("0,1"));
    g.set_max_rows(6);
    g.insert_row(1);
    QCOMPARE(g.rows(), 6);
}

// Clearing what is clear already tells the view nothing; clearing a text or
// a colour does.
void TestGrid::clearing_reports_only_changes()
{
    Grid g(6, 4);
    CellCounter seen;
    g.set_listener(&seen);
    // clear_range over cells that are already empty reports nothing. A range with a text or a
    // colour in it reports a single change, and cell_color then reads -1 for no colour.
    g.clear_range(1, 0, 5, 3);
    QCOMPARE(seen.changes, 0);
    g.set_text(5, 3, QStringLiteral("x"));
    seen.changes = 0;
    g.clear_range(1, 0, 5, 3);
    QCOMPARE(seen.changes, 1);
    QCOMPARE(g.text(5, 3), QString());
    g.set_cell_color(2, 2, 0xff);
    seen.changes = 0;
    g.clear_range(1, 0, 5, 3);
    QCOMPARE(seen.changes, 1);
    QCOMPARE(g.cell_color(2, 2), -1);
    // seen is destroyed before g at the end of the test, so the listener is taken off first.
    g.set_listener(nullptr);
}

QTEST_GUILESS_MAIN(TestGrid)
#include "test_grid.moc"
