/*
 * Exercises the trunk frequency grid on grids built by sysparams::init_trunk_grid: storing rows
 * into an Image, typing and editor commits, pasting, line commands, sorting, tabbing and duplicate
 * marking. Every grid comes from grid(), so each test starts with the Frequency cell of row 1
 * selected. Many tests pass one EditState through several calls, so flags such as freq_edit,
 * typing_started, wide and sort_toggle carry from one call into the next. Questions go to a
 * ScriptedPrompts object: its queued answers decide each question, and its shown list records what
 * was asked.
 */
#include "core/grid.h"
#include "core/image.h"
#include "core/system_params.h"
#include "core/trunk_table.h"
#include "platform/prompts.h"

#include <QTest>

using namespace trunktable;

// The trunk frequency grid's rules, on plain grids.
class TestTrunkTable : public QObject
{
    Q_OBJECT
private slots:
    // A fresh ScriptedPrompts before every run keeps queued answers and recorded prompts from
    // carrying over between tests or data rows.
    void init() { m_boxes = std::make_unique<ui::ScriptedPrompts>(); }
    void cleanup() { m_boxes.reset(); }

    void store_row_data();
    void store_row();
    void store_keeps_rows_the_grid_lacks();
    void typed_frequency_into_a_selection();
    void frequency_typing_limits();
    void duplicate_question_data();
    void duplicate_question();
    void name_and_lcn_typing();
    void leaving_a_cell_commits_the_editor();
    void paste_block_data();
    void paste_block();
    void paste_frequencies_picks_trunk_frequencies();
    void line_commands();
    void sort_by_double_click();
    void lo_tab_and_removal();
    void marks_repeated_frequencies();

private:
    // Passes the type code to init_trunk_grid, which sets the grid's layout. It then selects a
    // single cell, the Frequency cell of row 1, so no selection is left over from setup.
    static Grid grid(int type_code)
    {
        Grid g;
        sysparams::init_trunk_grid(g, type_code);
        g.select(1, kFreq, 1, kFreq);
        return g;
    }
    // Joins the texts of column c for rows from..to inclusive with '|', so empty cells show as
    // nothing between bars. For example, rows 2..8 with only rows 3..7 filled give "|v|v|v|v|v|".
    static QString col(const Grid &g, int c, int from, int to)
    {
        QStringList l;
        for (int r = from; r <= to; ++r)
            l << g.text(r, c);
        return l.join('|');
    }
    std::unique_ptr<ui::ScriptedPrompts> m_boxes;
};

// Each row types a frequency, name and LCN into row 7 under a type code and lists the three texts
// expected after storing. Out-of-band values clamp: 30 gives 0136.0000, 600 gives 0512.0000 and
// 1000 gives 0956.0000. A comma in a name becomes '_', "007" becomes "7" and an LCN above 999
// becomes "0". An empty or non-numeric frequency empties the whole row, name and LCN included.
// With type 9 an empty LCN takes the row number, 7, while type 1 leaves it empty.
void TestTrunkTable::store_row_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lcn");
    QTest::addColumn<QStringList>("stored");
    // Twenty characters, so the last row shows the name cut to its first 16.
    const QString n20 = "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("raster, comma, 007") << 1 << "851.0125" << "A,B" << "007" << QStringList{"0851.0125", "A_B", "7"};
    QTest::newRow("below band") << 1 << "30" << "" << "" << QStringList{"0136.0000", "", ""};
    QTest::newRow("gap") << 1 << "600" << "" << "" << QStringList{"0512.0000", "", ""};
    QTest::newRow("above band") << 1 << "1000" << "" << "" << QStringList{"0956.0000", "", ""};
    QTest::newRow("no frequency loses the row") << 9 << "" << "Name" << "5" << QStringList{"", "", ""};
    QTest::newRow("text frequency") << 9 << "abc" << "Name" << "5" << QStringList{"", "", ""};
    QTest::newRow("LCN above 999") << 9 << "851.0125" << "" << "1234" << QStringList{"0851.0125", "", "0"};
    QTest::newRow("EDACS takes row number") << 9 << "851.0125" << "" << "" << QStringList{"0851.0125", "", "7"};
    QTest::newRow("Motorola keeps LCN empty") << 1 << "851.0125" << "" << "" << QStringList{"0851.0125", "", ""};
    QTest::newRow("LCN 12a, long name") << 8 << "851.0125" << n20 << "12a" << QStringList{"0851.0125", n20.left(16), "12"};
}

void TestTrunkTable::store_row()
{
    QFETCH(int, type);
    QFETCH(QString, freq);
    QFETCH(QString, name);
    QFETCH(QString, lcn);
    QFETCH(QStringList, stored);
    Image img;
    // Row 7 starts with "x" in the three grid columns and with "keep4"/"keep5" beyond them, so the
    // test sees both the overwrite and the untouched trailing columns.
    img.trunkfreqs[4][7] = {"", "x", "x", "x", "keep4", "keep5"};
    Grid g = grid(type);
    g.set_text(7, kFreq, freq);
    g.set_text(7, kName, name);
    g.set_text(7, kLcn, lcn);
    // After check_grid and check_f_data, the Image row and the grid cells both hold the normalised
    // texts, as the two comparisons below show.
    check_grid(g);
    check_f_data(g, img, 4);
    const auto &row = img.trunkfreqs[4][7];
    QCOMPARE((QStringList{row[1], row[2], row[3]}), stored);
    QCOMPARE((QStringList{g.text(7, 1), g.text(7, 2), g.text(7, 3)}), stored);
    QCOMPARE(row[4], QString("keep4")); // columns the grid doesn't carry
}

// A type 11 grid has fewer rows than the Image holds. Storing must clear row 20, which the grid
// shows, and must leave row 21, which it doesn't show, alone.
void TestTrunkTable::store_keeps_rows_the_grid_lacks()
{
    Image img;
    img.trunkfreqs[2][21][1] = "0851.0125";
    img.trunkfreqs[2][20][1] = "0852.0125";
    Grid g = grid(11); // LTR: 20 rows
    // Loads the Image into the grid first. The check below proves row 20 arrived before it is
    // blanked.
    sysparams::fill_trunk_grid(g, img, 2, 11);
    QCOMPARE(g.text(20, kFreq), QString("0852.0125"));
    g.set_text(20, kFreq, "");
    check_grid(g);
    check_f_data(g, img, 2);
    QCOMPARE(img.trunkfreqs[2][20][1], QString());
    QCOMPARE(img.trunkfreqs[2][21][1], QString("0851.0125"));
}

// Typing into a five-row selection opens the Frequency editor and collects the keys in
// editor_text. editor_enter then writes the normalised value into rows 3..7 without a duplicate
// question, even though the rows now hold the same value.
void TestTrunkTable::typed_frequency_into_a_selection()
{
    Grid g = grid(1);
    EditState st;
    g.select(3, kFreq, 7, kFreq);
    Outcome o;
    for (QChar ch : QString("851.0125"))
        o = grid_key_press(g, st, ch.unicode(), *m_boxes);
    QCOMPARE(o.open, kFreq);
    QVERIFY(st.freq_edit && st.typing_started);
    QCOMPARE(o.editor_text, QString("851.0125"));
    // The editor's Enter normalises into every selected cell, no question
    // about the rows the same write fills.
    take_snapshot(g, st, 1);
    o = editor_enter(g, st, kFreq, "851.0125", *m_boxes);
    QVERIFY(m_boxes->shown.isEmpty());
    // Rows 2 and 8 stay empty, so the write stays within the selection's bounds.
    QCOMPARE(col(g, kFreq, 2, 8), QString("|0851.0125|0851.0125|0851.0125|0851.0125|0851.0125|"));
    QVERIFY(!st.editor_open() && o.close_editors && o.grid_focus);
    // The cursor lands on row 8, one below the selection's bottom row, and row_sel equal to row
    // means the selection has collapsed.
    QCOMPARE((QList<int>{g.row(), g.row_sel(), g.col()}), (QList<int>{8, 8, kFreq}));

    // Enter on the last row keeps the current cell there.
    g.select(200, kFreq, 200, kFreq);
    // Row 200 is the last row. The typed "5" is below the band, so the grid's own Enter path
    // clamps it to 0136.0000, and the cursor can't move down.
    grid_key_press(g, st, '5', *m_boxes);
    st.freq_edit = false; // Enter typed into the grid itself
    grid_key_press(g, st, kEnter, *m_boxes);
    QCOMPARE(g.text(200, kFreq), QString("0136.0000"));
    QCOMPARE(g.row(), 200);
}

// A Frequency cell takes at most 10 characters. An eleventh key opens the editor without being
// added, Backspace removes the last character, and letters are ignored. Non-numeric text such as
// "Empty" is replaced by the first digit typed.
void TestTrunkTable::frequency_typing_limits()
{
    Grid g = grid(1);
    EditState st;
    g.set_text(1, kFreq, "0851.01250"); // 10 characters
    Outcome o = grid_key_press(g, st, '7', *m_boxes);
    QCOMPARE(o.open, kFreq); // the editor opens ...
    QCOMPARE(g.text(1, kFreq), QString("0851.01250")); // ... without the digit
    grid_key_press(g, st, kBackspace, *m_boxes);
    QCOMPARE(g.text(1, kFreq), QString("0851.0125"));
    grid_key_press(g, st, 'x', *m_boxes);
    QCOMPARE(g.text(1, kFreq), QString("0851.0125"));
    g.set_text(2, kFreq, "Empty");
    g.select(2, kFreq, 2, kFreq);
    grid_key_press(g, st, '1', *m_boxes);
    QCOMPARE(g.text(2, kFreq), QString("1"));
    // A zero frequency: Enter only moves down.
    g.set_text(3, kFreq, "0");
    g.select(3, kFreq, 3, kFreq);
    grid_key_press(g, st, kEnter, *m_boxes);
    QCOMPARE(g.text(3, kFreq), QString("0"));
    QCOMPARE(g.row(), 4);
    // Key filters differ by column and by input: the Frequency editor accepts '.' and Backspace
    // but not letters, and the LCN editor refuses '.'. The Name editor takes ',' while bar_accepts
    // refuses ',' and Backspace.
    QVERIFY(editor_accepts(kFreq, '.') && !editor_accepts(kFreq, 'a') && editor_accepts(kFreq, kBackspace));
    QVERIFY(!editor_accepts(kLcn, '.') && editor_accepts(kName, ','));
    QVERIFY(!bar_accepts(kName, ',') && !bar_accepts(kName, kBackspace) && bar_accepts(kName, 'a'));
}

// Row 3 holds "other". A question appears only when it equals the committed value; Cancel then
// empties the edited cell and Ok writes the value. A different value is written without asking,
// and the queued answer goes unused.
void TestTrunkTable::duplicate_question_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("cell");
    QTest::newRow("cancel empties") << "0851.0125" << int(ui::Answer::Cancel) << true << "";
    QTest::newRow("ok writes") << "0851.0125" << int(ui::Answer::Ok) << true << "0851.0125";
    QTest::newRow("other value") << "0852.0125" << int(ui::Answer::Cancel) << false << "0851.0125";
}

void TestTrunkTable::duplicate_question()
{
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, cell);
    Grid g = grid(1);
    EditState st;
    g.set_text(3, kFreq, other);
    g.set_text(5, kFreq, "0851.0125"); // the row being edited is no duplicate of itself
    take_snapshot(g, st, 1);
    g.select(5, kFreq, 5, kFreq);
    m_boxes->answers << ui::Answer(answer);
    st.freq_edit = true;
    // "851.0125" normalises to "0851.0125", the text compared against row 3.
    editor_enter(g, st, kFreq, "851.0125", *m_boxes);
    QCOMPARE(m_boxes->shown.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(m_boxes->last_text(), QString("Duplicate Frequency, Select Ok to add frequency"));
        QCOMPARE(m_boxes->shown.last().buttons, ui::Buttons::OkCancel);
        QCOMPARE(m_boxes->shown.last().icon, ui::Icon::Question);
    }
    QCOMPARE(g.text(5, kFreq), cell);
}

// Typed commas and double quotes are dropped from names, so "A,\"B C" gives "AB C". When the grid
// stores a row, by contrast, a comma becomes '_'. A 17-character name takes no further key, and
// Enter cuts it to 16 and moves to row 3.
void TestTrunkTable::name_and_lcn_typing()
{
    Grid g = grid(9);
    EditState st;
    g.select(1, kName, 1, kName);
    for (QChar ch : QString("A,\"B C"))
        grid_key_press(g, st, ch.unicode(), *m_boxes);
    QCOMPARE(g.text(1, kName), QString("AB C"));
    g.set_text(2, kName, QString(17, 'x'));
    g.select(2, kName, 2, kName);
    grid_key_press(g, st, 'y', *m_boxes);
    QCOMPARE(g.text(2, kName), QString(17, 'x'));
    grid_key_press(g, st, kEnter, *m_boxes);
    QCOMPARE(g.text(2, kName), QString(16, 'x'));
    QCOMPARE(g.row(), 3);

    // LCN: the first digit after a click replaces, at most five characters.
    g.set_text(4, kLcn, "12");
    g.select(4, kLcn, 4, kLcn);
    // With typing_started cleared, the first digit replaces "12". An o.open of 0 shows that no
    // editor opens for LCN typing.
    st.typing_started = false;
    const Outcome o = grid_key_press(g, st, '3', *m_boxes);
    QCOMPARE(o.open, 0);
    QCOMPARE(g.text(4, kLcn), QString("3"));
    // "3" plus "4567" fills the five characters, so '8' and '9' are refused for length and 'a' is
    // refused as a letter.
    for (QChar ch : QString("456789a"))
        grid_key_press(g, st, ch.unicode(), *m_boxes);
    QCOMPARE(g.text(4, kLcn), QString("34567"));
    // Enter in the LCN editor on the last row stays there.
    g.select(200, kLcn, 200, kLcn);
    st.lcn_edit = true;
    editor_enter(g, st, kLcn, "42", *m_boxes);
    QCOMPARE(g.text(200, kLcn), QString("42"));
    QCOMPARE(g.row(), 200);
}

// leave_cell commits the open editor's text into the given cell and returns true when it does. A
// committed "0" leaves the Frequency cell empty. The commit closes the editor, so a second
// leave_cell without reopening it returns false.
void TestTrunkTable::leaving_a_cell_commits_the_editor()
{
    Grid g = grid(1);
    EditState st;
    g.set_text(3, kFreq, "0851.0125");
    take_snapshot(g, st, 1);
    st.freq_edit = true;
    QVERIFY(leave_cell(g, st, 6, kFreq, "851.0125", "", "")); // no duplicate question here
    QVERIFY(m_boxes->shown.isEmpty());
    QCOMPARE(g.text(6, kFreq), QString("0851.0125"));
    QVERIFY(!st.editor_open());
    st.freq_edit = true;
    QVERIFY(leave_cell(g, st, 6, kFreq, "0", "", ""));
    QCOMPARE(g.text(6, kFreq), QString());
    st.name_edit = true;
    QVERIFY(leave_cell(g, st, 6, kName, "", "North", ""));
    QCOMPARE(g.text(6, kName), QString("North"));
    QVERIFY(!leave_cell(g, st, 6, kName, "", "South", ""));
    // Esc closes Frequency and Name editors without writing.
    st.freq_edit = st.name_edit = true;
    escape(st);
    QVERIFY(!st.editor_open());
}

// The block has three CRLF lines of four tab-separated values. The area column gives the selection
// after the paste. Started at column 2, the paste ends at column 3 and column 4 stays empty.
// Started at row 199, only two of the three lines fit. LF-only line ends and a single value
// without a tab also paste.
void TestTrunkTable::paste_block_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QList<int>>("area"); // top, left, bottom, right
    const QString block = "a\tb\tc\td\r\ne\tf\tg\th\r\ni\tj\tk\tl\r\n";
    QTest::newRow("ends at LCN") << 5 << 2 << block << QList<int>{5, 2, 7, 3};
    QTest::newRow("ends at last row") << 199 << 1 << block << QList<int>{199, 1, 200, 4};
    QTest::newRow("LF lines") << 5 << 1 << "1\t2\n3\t4\n" << QList<int>{5, 1, 6, 2};
    QTest::newRow("one value") << 5 << 1 << "851.0125" << QList<int>{5, 1, 5, 1};
}

void TestTrunkTable::paste_block()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, clip);
    QFETCH(QList<int>, area);
    Grid g = grid(9);
    g.select(row, column, row, column);
    paste(g, clip);
    QCOMPARE((QList<int>{g.top(), g.left(), g.bottom(), g.right()}), area);
    // The grid keeps 201 rows however far the block reaches; lines past row 200 are dropped.
    QCOMPARE(g.rows(), 201); // never grows
    QVERIFY(!g.text(row, column).isEmpty());
    if (column == 2) {
        QCOMPARE(col(g, 2, 5, 7), QString("a|e|i"));
        QCOMPARE(col(g, 3, 5, 7), QString("b|f|j"));
        QCOMPARE(col(g, 4, 5, 7), QString("||"));
    }
}

// paste_frequencies does nothing unless the current column is Frequency. From row 4 the result is
// 851.0125 then 852.0125: ascending, with 852.0125 once, and without 151.4, 99.5 or the text
// entries. The name in row 4 stays. At row 200 the space-separated list puts only "853.1" in,
// unpadded.
void TestTrunkTable::paste_frequencies_picks_trunk_frequencies()
{
    Grid g = grid(1);
    g.set_text(4, kName, "kept");
    g.select(4, kName, 4, kName);
    paste_frequencies(g, "852.0125, 851.0125");
    QCOMPARE(g.text(4, kFreq), QString()); // only on the Frequency column
    g.select(4, kFreq, 4, kFreq);
    paste_frequencies(g, "852.0125, 851.0125, 151.4, 99.5, abc 852.0125MHz");
    QCOMPARE(col(g, kFreq, 3, 6), QString("|851.0125|852.0125|"));
    QCOMPARE(g.text(4, kName), QString("kept"));
    // Entries past the last row are dropped.
    g.select(200, kFreq, 200, kFreq);
    paste_frequencies(g, "853.1 854.1");
    QCOMPARE(g.text(200, kFreq), QString("853.1"));
}

void TestTrunkTable::line_commands()
{
    Grid g = grid(9);
    // Row r gets frequency r and Lo "On", so every shift below can be read off the numbers.
    for (int r = 1; r <= 200; ++r) {
        g.set_text(r, kFreq, QString::number(r));
        g.set_text(r, kLo, "On");
    }
    // Fill Down from row 5 over 5..9.
    g.select(5, kFreq, 9, kName);
    g.set_text(5, kName, "five");
    // Copies row 5's Frequency and Name into rows 6..9, the selected columns; row 10 keeps "10".
    fill_grid_down(g);
    QCOMPARE(col(g, kFreq, 5, 10), QString("5|5|5|5|5|10"));
    QCOMPARE(col(g, kName, 6, 9), QString("five|five|five|five"));
    // Insert Line on row 3 loses row 200, keeps the numbers.
    g.select(3, kName, 3, kName);
    // After insert_line, row 3 is blank with an empty Lo cell, and rows below move down one, so
    // row 200 now holds 199 and the old 200 is gone. Column 0 still reads 3, so row numbers don't
    // move with the data.
    insert_line(g);
    QCOMPARE(col(g, kFreq, 2, 4), QString("2||3"));
    QCOMPARE(g.text(3, kLo), QString());
    QCOMPARE(g.text(200, kFreq), QString("199"));
    QCOMPARE(g.text(3, 0), QString("3"));
    // Remove Selected Lines, also for a selection dragged upward.
    g.select(4, kFreq, 3, kFreq);
    remove_selected_lines(g);
    QCOMPARE(col(g, kFreq, 2, 4), QString("2|4|5"));
    QCOMPARE(col(g, kFreq, 199, 200), QString("|"));
    // Clear Selected Lines empties whole lines.
    g.select(2, kName, 3, kName);
    // Rows 2 and 3 held "2" and "4"; both are emptied in every column, giving "1|||5".
    clear_grid_lines(g);
    QCOMPARE(col(g, kFreq, 1, 4), QString("1|||5"));
    // Whole lines, then copy.
    g.select(1, kName, 1, kName);
    select_grid_lines(g);
    // Columns 1..4 of row 1 joined by tabs: its frequency, empty Name and LCN, then "On".
    QCOMPARE(copy_text(g), QString("1\t\t\tOn"));
    EditState st;
    st.wide = true;
    // cut returns the same text as copy_text, empties the cells (Lo is now empty) and clears
    // st.wide.
    QCOMPARE(cut(g, st), QString("1\t\t\tOn"));
    QVERIFY(!st.wide);
    QCOMPARE(g.text(1, kLo), QString());
}

// A heading selection (rows 1..200 of one column) sorts on double click. Whole rows move:
// "0852.0000".mid(3,1) is "2", so name n2 stays with 0852.0000. Empty frequencies go to the end,
// and column 0 keeps 1, 2, 3.
void TestTrunkTable::sort_by_double_click()
{
    Grid g = grid(9);
    const QStringList f{"0852.0000", "", "0851.0000", "", "0853.0000"};
    for (int i = 0; i < f.size(); ++i) {
        g.set_text(i + 1, kFreq, f[i]);
        g.set_text(i + 1, kName, f[i].isEmpty() ? QString() : "n" + f[i].mid(3, 1));
    }
    EditState st;
    g.select(1, kFreq, 200, kFreq); // a click on the heading
    Outcome o = double_click(g, st);
    QVERIFY(o.sorted);
    QCOMPARE(col(g, kFreq, 1, 4), QString("0851.0000|0852.0000|0853.0000|"));
    QCOMPARE(col(g, kName, 1, 3), QString("n1|n2|n3"));
    QCOMPARE(col(g, 0, 1, 3), QString("1|2|3"));
    // The next double click on any heading sorts descending.
    g.select(1, kName, 200, kName);
    // The second sort runs descending because the toggle was set by the first, and after it
    // sort_toggle reads 0 again.
    double_click(g, st);
    QCOMPARE(col(g, kName, 1, 4), QString("n3|n2|n1|"));
    QCOMPARE(st.sort_toggle, 0);
    // One row: the editor opens instead.
    g.select(2, kName, 2, kName);
    o = double_click(g, st);
    QCOMPARE(o.open, kName);
    QCOMPARE(o.editor_text, QString("n2"));
}

// A double click turns Lo "On" into "Off" and leaves other text alone. With type 1, tab_next skips
// the hidden LCN column and wraps from Lo to Frequency on the next row; tab_prev goes back. At row
// 200, tab_next stays on that row.
void TestTrunkTable::lo_tab_and_removal()
{
    Grid g = grid(1); // LCN column hidden
    EditState st;
    g.set_text(2, kLo, "On");
    g.set_text(3, kLo, "x");
    g.select(2, kLo, 2, kLo);
    double_click(g, st);
    QCOMPARE(g.text(2, kLo), QString("Off"));
    g.select(3, kLo, 3, kLo);
    double_click(g, st);
    QCOMPARE(g.text(3, kLo), QString("x"));

    g.select(1, kName, 1, kName);
    tab_next(g);
    QCOMPARE(g.col(), kLo); // hidden LCN skipped
    tab_next(g);
    QCOMPARE((QList<int>{g.row(), g.col()}), (QList<int>{2, kFreq}));
    tab_prev(g);
    QCOMPARE((QList<int>{g.row(), g.col()}), (QList<int>{1, kLo}));
    g.select(200, kLo, 200, kLo);
    tab_next(g);
    QCOMPARE(g.row(), 200);

    // remove_empty_line: one pass, the row moved up is not looked at again.
    Grid h = grid(1);
    h.set_text(1, kFreq, "1");
    h.set_text(4, kFreq, "4");
    remove_empty_line(h);
    QCOMPARE(col(h, kFreq, 1, 4), QString("1||4|"));
}

// Only the later copy of 0851.0125, row 7, gets kDuplicateColor; the first copy and the unique row
// keep -1. The current row moves to the marked row.
void TestTrunkTable::marks_repeated_frequencies()
{
    Grid g = grid(1);
    g.set_text(2, kFreq, "0851.0125");
    g.set_text(5, kFreq, "0852.0125");
    g.set_text(7, kFreq, "0851.0125");
    mark_duplicates(g, kFreq);
    QCOMPARE(g.cell_color(7, kFreq), kDuplicateColor);
    QCOMPARE(g.cell_color(5, kFreq), -1);
    QCOMPARE(g.cell_color(2, kFreq), -1);
    QCOMPARE(g.row(), 7);
}

// Builds main without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestTrunkTable)
#include "test_trunk_table.moc"
