/*
 * Tests the tableops editing operations on Grid, from clipboard copy and paste through inserting,
 * removing, clearing, shifting and filling lines to the GridCopy snapshot. Each test builds a
 * group grid with group(), whose row 0 holds headings and column 0 line numbers, and fills cells
 * with put(). It then sets a selection with select(anchor row, anchor column, other row, other
 * column), runs one operation and reads the result back with column() or cells(). ScriptedPrompts
 * records each message in shown and answers questions from answers, so refusals and confirmations
 * are checked without a window. A group holds at most 200 lines, and several refusals test that
 * limit; the int passed to many operations is 0 on 13-column grids and 1 on 8-column trunk grids.
 */
#include "core/grid.h"
#include "core/table_ops.h"
#include "platform/prompts.h"

#include <QTest>

using namespace tableops;

namespace {

// A group grid of `lines` channel lines: headings in row 0, numbers in column 0.
Grid group(int lines, int cols = 13)
{
    // There is one extra row for the headings, so line n sits at row n. cols defaults to 13, and
    // the trunk tests pass 8.
    Grid g(lines + 1, cols);
    for (int c = 1; c < cols; ++c)
        g.set_text(0, c, QStringLiteral("H%1").arg(c));
    // Fills column 0 with line numbers. Tests check that operations which grow the grid keep the
    // last row numbered.
    g.number_rows();
    return g;
}

// Lines given as "row:cell1,cell2,..." from column 1.
void put(Grid &g, const QStringList &lines)
{
    for (const QString &l : lines) {
        // "3:a3,b3" writes a3 at row 3 column 1 and b3 at row 3 column 2. Empty items between
        // commas write empty text, which is how later columns such as 11 and 12 are reached.
        const int row = l.section(QLatin1Char(':'), 0, 0).toInt();
        const QStringList cells = l.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
        for (int i = 0; i < cells.size(); ++i)
            g.set_text(row, 1 + i, cells.at(i));
    }
}

// Column c of rows 1..Rows-1, "|" between rows.
QString column(const Grid &g, int c)
{
    QStringList out;
    // Starts at row 1 so the headings stay out. A 6-line grid gives 6 values and 5 separators, and
    // an empty cell shows as nothing between two separators.
    for (int r = 1; r < g.rows(); ++r)
        out << g.text(r, c);
    return out.join(QLatin1Char('|'));
}

// Rows first..last of column c.
QString cells(const Grid &g, int c, int first, int last)
{
    QStringList out;
    for (int r = first; r <= last; ++r)
        out << g.text(r, c);
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestTableopsEdit : public QObject
{
    Q_OBJECT
private slots:
    void copy_data();
    void copy();
    void cut_and_delete();
    void paste_data();
    void paste();
    void paste_refused_past_last_row();
    void paste_frequencies_data();
    void paste_frequencies();
    void paste_frequencies_refused_and_trunk();
    void line_selection_and_select_all();
    void insert_line();
    void insert_line_full_grid();
    void remove_selected_lines();
    void remove_empty_lines();
    void clear_commands();
    void shift_lines();
    void fill_down();
    void fill_series_data();
    void fill_series();
    void justify_data();
    void justify();
    void gridcopy_round_trip();
};

void TestTableopsEdit::copy_data()
{
    QTest::addColumn<QList<int>>("sel");
    QTest::addColumn<QString>("clip");
    // Cells in a row are joined by tabs and rows by a single CR, with no CR after the last row.
    QTest::newRow("rows 3..4 cols 1..2") << QList<int>{3, 1, 4, 2} << "a3\tb3\ra4\tb4";
    // The same block selected from its lower-right corner gives the same text.
    QTest::newRow("anchor below right") << QList<int>{4, 2, 3, 1} << "a3\tb3\ra4\tb4";
    // A single empty cell copies as an empty string.
    QTest::newRow("single empty cell") << QList<int>{5, 3, 5, 3} << "";
}

void TestTableopsEdit::copy()
{
    QFETCH(QList<int>, sel);
    QFETCH(QString, clip);
    Grid g = group(6);
    put(g, {"3:a3,b3", "4:a4,b4"});
    g.select(sel[0], sel[1], sel[2], sel[3]);
    QCOMPARE(copy_text(g), clip);
}

void TestTableopsEdit::cut_and_delete()
{
    Grid g = group(6);
    put(g, {"3:a3,b3,c3", "4:a4,b4,c4"});
    g.select(4, 2, 3, 1);
    // cut returns the copied text and empties only the selected cells, so column 3 of the same
    // rows keeps c3 and c4.
    QCOMPARE(cut(g), QStringLiteral("a3\tb3\ra4\tb4"));
    QCOMPARE(cells(g, 1, 3, 4), QStringLiteral("|"));
    QCOMPARE(cells(g, 3, 3, 4), QStringLiteral("c3|c4"));
}

void TestTableopsEdit::paste_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("sel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("expect");    // column `col` afterwards
    QTest::addColumn<int>("rows_after");

    // Twelve lines: the 2x2 block lands on rows 10 and 11 of columns 1 and 2, so column 2 reads b
    // at row 10 and d at row 11. The final CRLF starts no third line, and the grid keeps 13 rows.
    QTest::newRow("block at row 10") << 12 << QList<int>{10, 1, 10, 1} << "a\tb\r\nc\td\r\n" << 2
                                     << "|||||||||b|d|" << 13;
    QTest::newRow("2 lines at row 5 of 6") << 6 << QList<int>{5, 1, 5, 1} << "x\r\ny\r\n" << 1 << "||||x|y" << 7;
    QTest::newRow("2 lines at row 6 of 6 grows") << 6 << QList<int>{6, 1, 6, 1} << "x\r\ny\r\n" << 1
                                                 << "|||||x|y" << 8;
    // A single value with no line end goes into each selected cell, rows 2 to 9 of column 7.
    QTest::newRow("one value fills the selection") << 9 << QList<int>{2, 7, 9, 7} << "On" << 7
                                                   << "|On|On|On|On|On|On|On|On" << 10;
    // With the anchor at row 4, below row 2, only row 2 (the top of the selection) gets the value.
    QTest::newRow("one value, selection dragged upward") << 5 << QList<int>{4, 7, 2, 7} << "On" << 7 << "|On|||" << 6;
    // ~ (126), { (123) and é all lie above 'z' (122) and are dropped, which leaves ABC.
    QTest::newRow("characters above 122 dropped") << 3 << QList<int>{1, 2, 1, 2}
                                                  << QStringLiteral("A~B\u00e9C{") << 2 << "ABC||" << 4;
    QTest::newRow("LF line ends") << 4 << QList<int>{1, 1, 1, 1} << "x\ny\nz\n" << 1 << "x|y|z|" << 5;
    // A CR not followed by LF also ends a line. As with LF and CRLF, the final terminator adds no
    // empty line.
    QTest::newRow("lone CR at the end is a line") << 4 << QList<int>{1, 1, 1, 1} << "x\ry\r" << 1 << "x|y||" << 5;
    // An empty clipboard still returns true and leaves f1 to f3 as they were.
    QTest::newRow("empty clipboard") << 3 << QList<int>{1, 1, 3, 1} << "" << 1 << "f1|f2|f3" << 4;
}

void TestTableopsEdit::paste()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, sel);
    QFETCH(QString, text);
    QFETCH(int, col);
    QFETCH(QString, expect);
    QFETCH(int, rows_after);
    Grid g = group(lines);
    // Only the empty-clipboard row writes f1 to f3, so every other case starts from empty cells.
    if (text.isEmpty())
        put(g, {"1:f1", "2:f2", "3:f3"});
    g.select(sel[0], sel[1], sel[2], sel[3]);
    ui::ScriptedPrompts svc;
    QVERIFY(tableops::paste(g, text, svc));
    QCOMPARE(column(g, col), expect);
    QCOMPARE(g.rows(), rows_after);
    // Column 0 is numbered through the last row even after the grid grows.
    QCOMPARE(g.text(g.rows() - 1, 0), QString::number(g.rows() - 1));
    QVERIFY(svc.shown.isEmpty());
}

void TestTableopsEdit::paste_refused_past_last_row()
{
    ui::ScriptedPrompts svc;
    Grid g = group(200);
    put(g, {"199:keep199", "200:keep200"});
    g.select(199, 1, 199, 1);
    QVERIFY(!tableops::paste(g, QStringLiteral("a\r\nb\r\nc\r\n"), svc));
    QCOMPARE(svc.texts(), QStringList{paste_refused_text(200)});
    QCOMPARE(svc.last_text(), QStringLiteral("There is no room for the pasted lines: they would run past the end of "
                                             "the group. A group holds at most 200 lines."));
    QCOMPARE(cells(g, 1, 199, 200), QStringLiteral("keep199|keep200"));

    svc.clear();
    QVERIFY(tableops::paste(g, QStringLiteral("a\r\nb\r\n"), svc));
    QVERIFY(svc.shown.isEmpty());
    QCOMPARE(cells(g, 1, 199, 200), QStringLiteral("a|b"));
    QCOMPARE(g.rows(), 201);
}

void TestTableopsEdit::paste_frequencies_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expect"); // column 1
    // Only 146.520 and 446.00625 are written, one per line from the anchor row, with their text
    // kept as typed; 151.4 is not written.
    QTest::newRow("first word taken, tone value dropped") << 4 << 1 << "146.520 151.4 446.00625"
                                                          << "146.520|446.00625||";
    QTest::newRow("leading blank") << 4 << 1 << " 146.520 151.4 446.00625" << "146.520|446.00625||";
    // Words are split at colons, slashes, commas, semicolons, blanks and tabs. Both 155.340 and
    // 155.34 are written, so repeats are matched by text. The second 155.340, 24.5, 100.0, 460 and
    // the words are not written.
    QTest::newRow("separators, repeats and small values")
        << 4 << 2 << "Ch1: 155.340/155.34, 155.340; 24.5 MHz\t100.0 abc 460" << "|155.340|155.34|";
    QTest::newRow("grows from the anchor row") << 5 << 5 << "851.0125\r\n852.5\r\n853.1" << "||||851.0125|852.5|853.1";
    QTest::newRow("nothing found") << 3 << 1 << "hello 12 world" << "||";
}

void TestTableopsEdit::paste_frequencies()
{
    QFETCH(int, lines);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, expect);
    ui::ScriptedPrompts svc;
    Grid g = group(lines);
    g.set_text(1, 2, QStringLiteral("name stays"));
    // The anchor is in column 3, yet the values go to column 1 and the name in column 2 stays.
    g.select(row, 3, row, 3);
    QVERIFY(tableops::paste_frequencies(g, text, 0, svc));
    QCOMPARE(column(g, 1), expect);
    QCOMPARE(g.text(1, 2), QStringLiteral("name stays"));
    QCOMPARE(g.text(g.rows() - 1, 0), QString::number(g.rows() - 1));
    QVERIFY(svc.shown.isEmpty());
}

void TestTableopsEdit::paste_frequencies_refused_and_trunk()
{
    ui::ScriptedPrompts svc;
    Grid g = group(200);
    g.select(199, 1, 199, 1);
    QVERIFY(!tableops::paste_frequencies(g, QStringLiteral("146.52 147.52 148.52"), 2, svc));
    QCOMPARE(svc.texts(), QStringList{QStringLiteral("There is no room for the pasted frequencies: they would run "
                                                     "past the end of the group. A group holds at most 200 lines.")});
    QCOMPARE(cells(g, 1, 199, 200), QStringLiteral("|"));

    Grid t = group(3, 8);
    t.select(1, 1, 1, 1);
    // With 1 passed on a trunk grid, the call returns true, yet column 1 stays empty and no line
    // is added.
    QVERIFY(tableops::paste_frequencies(t, QStringLiteral("146.52 147.52 148.52 149.52"), 1, svc));
    QCOMPARE(column(t, 1), QStringLiteral("||"));
    QCOMPARE(t.rows(), 4);
}

void TestTableopsEdit::line_selection_and_select_all()
{
    Grid g = group(6);
    g.select(5, 4, 3, 2);
    // With 0 passed, the selection widens to columns 1 to 12 and keeps both rows: the anchor stays
    // at 5 and the other end at 3.
    select_lines(g, 0);
    QCOMPARE((QList<int>{g.row(), g.col(), g.row_sel(), g.col_sel()}), (QList<int>{5, 1, 3, 12}));
    select_all(g, 2);
    QCOMPARE((QList<int>{g.row(), g.col(), g.row_sel(), g.col_sel()}), (QList<int>{1, 1, 6, 10}));

    Grid t = group(4, 8);
    t.select(2, 3, 3, 3);
    select_lines(t, 1);
    // On a trunk grid with 1 passed, a line ends at column 5.
    QCOMPARE(t.col_sel(), 5);
    select_all(t, 1);
    QCOMPARE((QList<int>{t.row(), t.col(), t.row_sel(), t.col_sel()}), (QList<int>{1, 1, 4, 5}));

    // A line paste starts at column 1 of the anchor row.
    put(g, {"2:f2,n2", "3:f3,n3"});
    g.select(2, 5, 3, 5);
    select_lines(g, 0);
    const QString lines = copy_text(g);
    g.select(5, 6, 5, 6);
    // Selecting lines moves the anchor column from 6 to 1, which is where the paste then begins.
    select_lines(g, 0);
    ui::ScriptedPrompts svc;
    QVERIFY(tableops::paste(g, lines, svc));
    QCOMPARE(cells(g, 1, 5, 6), QStringLiteral("f2|f3"));
    QCOMPARE(cells(g, 2, 5, 6), QStringLiteral("n2|n3"));
}

void TestTableopsEdit::insert_line()
{
    ui::ScriptedPrompts svc;
    Grid g = group(195);
    put(g, {"3:f3", "4:f4,n4", "5:f5", "6:f6", "195:f195"});
    g.select(4, 2, 6, 2);
    QVERIFY(tableops::insert_line(g, svc));
    QCOMPARE(g.rows(), 199);
    QCOMPARE(cells(g, 1, 3, 9), QStringLiteral("f3||||f4|f5|f6"));
    QCOMPARE(g.text(7, 2), QStringLiteral("n4"));
    QCOMPARE(g.text(198, 1), QStringLiteral("f195"));
    QCOMPARE(g.text(198, 0), QStringLiteral("198"));

    // Dragged upward: nothing.
    g.select(6, 1, 4, 1);
    // The call still returns true, with nothing inserted and no message.
    QVERIFY(tableops::insert_line(g, svc));
    QCOMPARE(g.rows(), 199);
    QCOMPARE(cells(g, 1, 3, 9), QStringLiteral("f3||||f4|f5|f6"));
    QVERIFY(svc.shown.isEmpty());
}

void TestTableopsEdit::insert_line_full_grid()
{
    ui::ScriptedPrompts svc;
    Grid g = group(200);
    put(g, {"4:f4", "197:f197"});
    g.select(4, 1, 6, 1);
    // The three last lines are empty: nothing is lost.
    QVERIFY(tableops::insert_line(g, svc));
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.text(7, 1), QStringLiteral("f4"));
    QCOMPARE(g.text(200, 1), QStringLiteral("f197"));
    QVERIFY(svc.shown.isEmpty());

    // Now line 200 holds text: the insert is refused and nothing moves.
    g.set_text(200, 3, QStringLiteral("Off"));
    g.select(10, 1, 10, 1);
    QVERIFY(!tableops::insert_line(g, svc));
    QCOMPARE(svc.texts(), QStringList{QStringLiteral("There is no room to insert lines here: lines at the end of the "
                                                     "group would be lost. A group holds at most 200 lines.")});
    QCOMPARE(g.text(200, 1), QStringLiteral("f197"));
    QCOMPARE(g.text(7, 1), QStringLiteral("f4"));
}

void TestTableopsEdit::remove_selected_lines()
{
    Grid g = group(9);
    put(g, {"3:f3", "4:f4", "5:f5", "6:f6", "7:f7,n7", "8:f8", "9:f9"});
    g.select(6, 1, 4, 1); // upward: nothing
    tableops::remove_selected_lines(g);
    QCOMPARE(column(g, 1), QStringLiteral("||f3|f4|f5|f6|f7|f8|f9"));
    g.select(4, 3, 6, 3);
    tableops::remove_selected_lines(g);
    QCOMPARE(column(g, 1), QStringLiteral("||f3|f7|f8|f9|||"));
    QCOMPARE(g.text(4, 2), QStringLiteral("n7"));
    QCOMPARE(g.rows(), 10);
}

void TestTableopsEdit::remove_empty_lines()
{
    Grid g = group(50);
    g.set_col_width(2, 1815);
    put(g, {"2:0,no frequency", "3:146.52,A", "10:151.5,B,,,,,,,,,,c10", "40:462.1,C"});
    g.set_cell_color(10, 2, 0xFFFFC0);
    tableops::remove_empty_lines(g, 0);
    cleangrid(g);
    QCOMPARE(g.rows(), 4);
    QCOMPARE(column(g, 1), QStringLiteral("146.52|151.5|462.1"));
    QCOMPARE(column(g, 2), QStringLiteral("A|B|C"));
    QCOMPARE(g.text(2, 12), QStringLiteral("c10"));
    QCOMPARE(g.cell_color(2, 2), 0xFFFFC0);
    QCOMPARE(g.text(0, 1), QStringLiteral("H1"));
    QCOMPARE(g.col_width(2), 1815);
    QCOMPARE(column(g, 0), QStringLiteral("1|2|3"));

    // No used line: left as it is.
    Grid e = group(5);
    put(e, {"2:,name only"});
    tableops::remove_empty_lines(e, 0);
    QCOMPARE(e.rows(), 6);
    QCOMPARE(e.text(2, 2), QStringLiteral("name only"));

    // Trunk: a Trunk ID that isn't empty counts; columns up to Comments kept.
    Grid t = group(6, 8);
    put(t, {"2:,x", "5:1234,Fire,,,,,c5"});
    tableops::remove_empty_lines(t, 1);
    cleangrid(t);
    QCOMPARE(t.rows(), 2);
    QCOMPARE(t.text(1, 7), QStringLiteral("c5"));
}

void TestTableopsEdit::clear_commands()
{
    ui::ScriptedPrompts svc;
    Grid g = group(4);
    put(g, {"1:146.52,A,On,,,,,,,,p1,c1", "2:147.52,B,Off", "3:148.52,C,On"});
    clear_lockouts(g);
    QCOMPARE(column(g, 1), QStringLiteral("|147.52||"));
    QCOMPARE(column(g, 12), QStringLiteral("|||"));

    put(g, {"1:146.52,A,Off,,,,,,,NFM,p1,c1", "3:148.52"});
    g.select(3, 1, 1, 1); // upward: nothing
    clear_selected_lines(g);
    QCOMPARE(column(g, 1), QStringLiteral("146.52|147.52|148.52|"));

    svc.answers = {ui::Answer::No};
    g.select(2, 2, 2, 2);
    // Answering No returns false and leaves the grid as it was. The question uses a title of one
    // blank and Yes/No buttons.
    QVERIFY(!clear_current_group(g, 0, svc));
    QCOMPARE(column(g, 1), QStringLiteral("146.52|147.52|148.52|"));
    QCOMPARE(svc.shown.last().text, QStringLiteral("This will clear the current group.\r\nAre you sure?"));
    QCOMPARE(svc.shown.last().title, QStringLiteral(" "));
    QCOMPARE(svc.shown.last().buttons, ui::Buttons::YesNo);

    svc.answers = {ui::Answer::Yes};
    QVERIFY(clear_current_group(g, 0, svc));
    QCOMPARE(column(g, 1), QStringLiteral("|||"));
    QCOMPARE(column(g, 10), QStringLiteral("|||"));
    QCOMPARE(g.text(1, 11), QStringLiteral("p1"));
    QCOMPARE(g.text(1, 12), QStringLiteral("c1"));
    QCOMPARE((QList<int>{g.row(), g.col(), g.row_sel(), g.col_sel()}), (QList<int>{1, 1, 1, 1}));

    g.select(1, 1, 2, 1);
    put(g, {"2:1,2,3,4,5,6,7,8,9,10,11,12"});
    // Unlike clearing the group, clearing the selected lines also empties column 12.
    clear_selected_lines(g);
    QCOMPARE(column(g, 12), QStringLiteral("|||"));
}

void TestTableopsEdit::shift_lines()
{
    Grid g = group(3);
    put(g, {"1:f1,n1,,,,,,,,,p1,c1", "2:f2,n2,,,,,,,,,p2,c2"});
    g.select(2, 2, 2, 3);
    shift_up(g, 0);
    QCOMPARE(column(g, 1), QStringLiteral("f2|f1|"));
    QCOMPARE(column(g, 11), QStringLiteral("p2|p1|"));
    QCOMPARE(column(g, 12), QStringLiteral("c1|c2|")); // beyond the shifted columns
    QCOMPARE((QList<int>{g.row(), g.col(), g.row_sel(), g.col_sel()}), (QList<int>{1, 2, 1, 3}));
    shift_up(g, 0); // row 1: nothing
    QCOMPARE(column(g, 1), QStringLiteral("f2|f1|"));

    g.select(1, 1, 2, 1); // two rows: nothing
    shift_down(g, 0);
    QCOMPARE(column(g, 1), QStringLiteral("f2|f1|"));

    // Down from the last row adds a line.
    g.select(2, 1, 2, 1);
    shift_down(g, 0);
    shift_down(g, 0);
    QCOMPARE(column(g, 1), QStringLiteral("f2|||f1"));
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.text(4, 0), QStringLiteral("4"));
    QCOMPARE(g.row(), 4);

    // Row 200 stays where it is.
    Grid full = group(200);
    full.set_text(200, 1, QStringLiteral("last"));
    full.select(200, 1, 200, 1);
    shift_down(full, 0);
    QCOMPARE(full.text(200, 1), QStringLiteral("last"));
    // The grid also stays at 201 rows.
    QCOMPARE(full.rows(), 201);

    // Trunk lines move through Comments (column 7).
    Grid t = group(2, 8);
    put(t, {"1:100,A,,,,,c1", "2:200,B,,,,,c2"});
    t.select(1, 1, 1, 1);
    shift_down(t, 1);
    QCOMPARE(column(t, 7), QStringLiteral("c2|c1"));
}

void TestTableopsEdit::fill_down()
{
    Grid g = group(5);
    put(g, {"2:f2,n2,On"});
    g.select(4, 1, 2, 2); // anchor below: nothing
    tableops::fill_down(g);
    QCOMPARE(column(g, 1), QStringLiteral("|f2|||"));
    // Row 2, the top of the selection, is copied into rows 3 and 4 of columns 2 and 3 only; f2 in
    // column 1 is not copied.
    g.select(2, 2, 4, 3);
    tableops::fill_down(g);
    QCOMPARE(column(g, 2), QStringLiteral("|n2|n2|n2|"));
    QCOMPARE(column(g, 3), QStringLiteral("|On|On|On|"));
    QCOMPARE(column(g, 1), QStringLiteral("|f2|||"));
}

void TestTableopsEdit::fill_series_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("sel");
    QTest::addColumn<QString>("expect"); // rows 1..5 of Name
    // The number at the end of the top name goes up by one per selected row, so rows 2 to 4 get
    // 10, 11 and 12. Row 5, outside the selection, stays empty.
    QTest::newRow("Fire 9") << "Fire 9" << QList<int>{1, 2, 4, 2} << "Fire 9|Fire 10|Fire 11|Fire 12|";
    // In the new names, trailing blanks go and leading zeros are not kept, while row 1 keeps its
    // text as typed.
    QTest::newRow("trailing blanks, leading zeros") << "Unit 007  " << QList<int>{1, 2, 3, 2}
                                                    << "Unit 007  |Unit 8|Unit 9||";
    // A name made only of digits counts up as a whole.
    QTest::newRow("seven digits") << "1234567" << QList<int>{1, 2, 2, 2} << "1234567|1234568|||";
    // A name with no digit, a selection of two columns, a column other than 2, or a single row
    // each leave rows 2 to 5 empty.
    QTest::newRow("no digit") << "Fire" << QList<int>{1, 2, 4, 2} << "Fire||||";
    QTest::newRow("two columns") << "Fire 9" << QList<int>{1, 2, 4, 3} << "Fire 9||||";
    QTest::newRow("not the Name column") << "Fire 9" << QList<int>{1, 12, 4, 12} << "Fire 9||||";
    QTest::newRow("dragged upward") << "Fire 9" << QList<int>{1, 2, 1, 2} << "Fire 9||||";
}

void TestTableopsEdit::fill_series()
{
    QFETCH(QString, name);
    QFETCH(QList<int>, sel);
    QFETCH(QString, expect);
    Grid g = group(5);
    g.set_text(1, 2, name);
    // Column 12 holds the same name, but only column 2 is compared.
    g.set_text(1, 12, name);
    g.select(sel[0], sel[1], sel[2], sel[3]);
    tableops::fill_series(g);
    QCOMPARE(column(g, 2), expect);
}

void TestTableopsEdit::justify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("center");
    // Left justify trims blanks and keeps at most 16 characters. Centring pads with leading
    // blanks: 8 for 1 character, 6 for 3 or 5, 2 for 12 and none for 15.
    QTest::newRow("1 char") << "A" << "A" << "        A";
    QTest::newRow("3 chars") << " Abc " << "Abc" << "      Abc";
    QTest::newRow("5 chars") << "Abcde" << "Abcde" << "      Abcde";
    QTest::newRow("12 chars") << "Abcdefghijkl" << "Abcdefghijkl" << "  Abcdefghijkl";
    QTest::newRow("15 chars") << "Abcdefghijklmno" << "Abcdefghijklmno" << "Abcdefghijklmno";
    // A 20-character name is cut to its first 16 characters by both operations.
    QTest::newRow("20 chars cut") << "Abcdefghijklmnopqrst" << "Abcdefghijklmnop" << "Abcdefghijklmnop";
    // An already centred name gets the same padding again, so centring works from the trimmed
    // text.
    QTest::newRow("centred back") << "      Abc" << "Abc" << "      Abc";
    // A name made only of blanks becomes empty under both.
    QTest::newRow("blank") << "   " << "" << "";
}

void TestTableopsEdit::justify()
{
    QFETCH(QString, name);
    QFETCH(QString, left);
    QFETCH(QString, center);
    Grid g = group(2);
    // Each operation starts from the name as given, at row 2, column 2.
    g.set_text(2, 2, name);
    justify_left(g);
    QCOMPARE(g.text(2, 2), left);
    g.set_text(2, 2, name);
    center_names(g);
    QCOMPARE(g.text(2, 2), center);
}

void TestTableopsEdit::gridcopy_round_trip()
{
    std::vector<Grid> grids;
    // There are 21 grids of 3 lines each, and only grids 0 and 19 get data.
    for (int i = 0; i < 21; ++i)
        grids.push_back(group(3));
    put(grids[0], {"1:146.52,A,,,,,,,,,p,comment"});
    put(grids[19], {"3:462.1,Z"});
    std::vector<const Grid *> cgrids;
    std::vector<Grid *> mgrids;
    for (Grid &g : grids) {
        cgrids.push_back(&g);
        mgrids.push_back(&g);
    }
    GridCopy copy;
    // take snapshots 13 columns of every grid. at(column, row, grid) reads the snapshot, and row 0
    // gives the headings.
    copy.take(cgrids, 13);
    QCOMPARE(copy.at(1, 1, 0), QStringLiteral("146.52"));
    QCOMPARE(copy.at(2, 3, 19), QStringLiteral("Z"));
    QCOMPARE(copy.at(1, 0, 0), QStringLiteral("H1"));

    // The dialogs change the copy; the grids change meanwhile where the copy doesn't reach.
    copy.set(2, 1, 0, QStringLiteral("New"));
    copy.set(11, 1, 0, QStringLiteral("p2"));
    copy.set(12, 1, 0, QStringLiteral("not back"));
    copy.set(1, 2, 5, QStringLiteral("155.5"));
    grids[0].set_text(1, 12, QStringLiteral("typed"));
    copy.put(mgrids, 0);
    QCOMPARE(grids[0].text(1, 2), QStringLiteral("New"));
    QCOMPARE(grids[0].text(1, 11), QStringLiteral("p2"));
    QCOMPARE(grids[0].text(1, 12), QStringLiteral("typed"));
    QCOMPARE(grids[5].text(2, 1), QStringLiteral("155.5"));

    // Trunk: columns 0..5 only.
    Grid t = group(2, 8);
    put(t, {"1:100,A,,,,p,c"});
    GridCopy tc;
    tc.take({&t}, 8);
    tc.set(5, 1, 0, QStringLiteral("3"));
    tc.set(6, 1, 0, QStringLiteral("x"));
    // With 1 passed, column 5 is written back but column 6 keeps p.
    tc.put({&t}, 1);
    QCOMPARE(t.text(1, 5), QStringLiteral("3"));
    QCOMPARE(t.text(1, 6), QStringLiteral("p"));

    // A released copy writes nothing.
    copy.release();
    copy.put(mgrids, 0);
    QCOMPARE(grids[0].text(1, 2), QStringLiteral("New"));
    // After release, put leaves grid 0 as it was and at returns an empty string.
    QCOMPARE(copy.at(1, 1, 0), QString());
}

QTEST_GUILESS_MAIN(TestTableopsEdit)
#include "test_tableops_edit.moc"
