/*
 * Tests for the trawlex rules, which turn a large clipboard text into a grid of cells and clean it
 * up. filter_intake drops unwanted characters, split_clip_lines cuts the text into non-blank
 * lines, and split_row cuts one line into at most split cells. Workbench keeps the text
 * (clip_text), its lines, an undo copy and the grid together. intake and resplit build the grid
 * from lines, and apply runs FilterRules over lines through apply_rules, then rebuilds the grid,
 * so edits made only in the grid are lost unless rebuild_lines reads them back first. The free
 * functions work on a Grid directly.
 */
#include "import_export/trawlex_rules.h"

#include <QTest>

using namespace trawlex;

namespace {

// Takes cells from column 1 up to the last non-empty one, so trailing empty cells drop out while
// leading or inner empty cells stay. Column 0, which holds row numbers, is left out, and a row
// with nothing gives one empty string.
QStringList row_cells(const Grid &g, int row)
{
    QStringList out;
    int last = g.cols() - 1;
    while (last > 1 && g.text(row, last).isEmpty())
        --last;
    for (int c = 1; c <= last; ++c)
        out << g.text(row, c);
    return out;
}

} // namespace

class TestTrawlexRules : public QObject
{
    Q_OBJECT
private slots:
    void intake_filter_data();
    void intake_filter();
    void clip_lines_data();
    void clip_lines();
    void split_row_cases_data();
    void split_row_cases();
    void intake_fills_grid();
    void intake_huge_and_broken_text();
    void resplit_uses_line_list();
    void grid_grows_for_many_rows_and_columns();
    void column_width_follows_text();
    void digit_run_data();
    void digit_run();
    void rules_data();
    void rules();
    void replace_that_explodes_is_skipped();
    void remove_string_leaves_first_column_empty();
    void line_list_from_grid();
    void combine_and_clear_column();
    void apply_after_combine_loses_it();
    void paste_counts_data();
    void paste_counts();
    void paste_is_cut_at_grid_end();
    void sort_toggles();
    void select_all_and_status();
    void undo_and_copy_selection();
    void clear_empties_everything();
};

void TestTrawlexRules::intake_filter_data()
{
    // Tab is removed, so tab-separated cells run together. CR and LF stay, codes 11, 12 and 14 to
    // 31 go, and code 1 stays. Every code from 126 up goes, so '~' (126) is dropped while '}'
    // (125) stays.
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("tab joins cells") << QStringLiteral("1234\tPolice") << QStringLiteral("1234Police");
    QTest::newRow("cr lf kept") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("11 12 14-31 dropped") << QStringLiteral("a\x0b\x0c\x0e\x1f" "b") << QStringLiteral("ab");
    QTest::newRow("126 up dropped") << QString::fromUtf8("a~\u00e9\u20ac\u4e2db}") << QStringLiteral("ab}");
    QTest::newRow("low codes stay") << QStringLiteral("a\x01" "b") << QStringLiteral("a\x01" "b");
}

void TestTrawlexRules::intake_filter()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(filter_intake(in), out);
}

void TestTrawlexRules::clip_lines_data()
{
    // The clipboard passes through intake_text, filter_intake and split_clip_lines. Bare CR, CR LF
    // and LF all end a line; empty and blank-only lines are skipped, but a kept line keeps its
    // leading blanks. An unterminated last line comes out with one trailing blank ("B "), and a
    // terminated one does not.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no final break") << QStringLiteral("A\r\nB") << QStringList{"A", "B "};
    QTest::newRow("final cr lf") << QStringLiteral("A\r\nB\r\n") << QStringList{"A", "B"};
    QTest::newRow("lf only") << QStringLiteral("A\n\nB\n") << QStringList{"A", "B"};
    QTest::newRow("blank lines skipped") << QStringLiteral("A\r \r\r  x") << QStringList{"A", "  x "};
    QTest::newRow("empty clipboard") << QString() << QStringList{};
}

void TestTrawlexRules::clip_lines()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, lines);
    QCOMPARE(split_clip_lines(filter_intake(intake_text(clipboard))), lines);
}

void TestTrawlexRules::split_row_cases_data()
{
    // A run of blanks counts as one separator, and the split-th cell takes the rest of the line
    // with its words rejoined by single blanks. A leading blank gives an empty first cell; a blank
    // or empty line gives no cells.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("split");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("rest in last column") << QStringLiteral("1234   Police  Dispatch    Main") << 3
                                         << QStringList{"1234", "Police", "Dispatch Main"};
    QTest::newRow("two words") << QStringLiteral("1234 Police") << 3 << QStringList{"1234", "Police"};
    QTest::newRow("split 2") << QStringLiteral("1234 A B C") << 2 << QStringList{"1234", "A B C"};
    QTest::newRow("leading blank") << QStringLiteral(" 1234 Police") << 3 << QStringList{"", "1234", "Police"};
    QTest::newRow("one word") << QStringLiteral("1234") << 5 << QStringList{"1234"};
    QTest::newRow("split 26") << QStringLiteral("a b c") << 26 << QStringList{"a", "b", "c"};
    QTest::newRow("single blank") << QStringLiteral(" ") << 3 << QStringList{};
    QTest::newRow("empty") << QString() << 3 << QStringList{};
}

void TestTrawlexRules::split_row_cases()
{
    QFETCH(QString, line);
    QFETCH(int, split);
    QFETCH(QStringList, cells);
    QStringList got = split_row(line, split);
    // Trailing empty cells are trimmed before comparing, keeping at least one, so only the filled
    // cells are checked.
    while (got.size() > 1 && got.last().isEmpty())
        got.removeLast();
    QCOMPARE(got, cells);
}

void TestTrawlexRules::intake_fills_grid()
{
    Workbench w;
    // The blank line between the two is not counted, so grid_rows is 2, while the grid still has
    // 10 rows and 10 columns, numbered in row 0 and column 0. undo_text is the text as handed in,
    // with " \r" added.
    w.intake(QStringLiteral("1234   Police  Dispatch    Main\r\n\r\n2345 Fire\r\n"));
    QCOMPARE(w.lines.size(), 2);
    QCOMPARE(w.grid_rows, 2);
    QCOMPARE(w.grid.rows(), 10);
    QCOMPARE(w.grid.cols(), 10);
    QCOMPARE(row_cells(w.grid, 1), (QStringList{"1234", "Police", "Dispatch Main"}));
    QCOMPARE(row_cells(w.grid, 2), (QStringList{"2345", "Fire"}));
    QCOMPARE(w.grid.text(1, 0), QStringLiteral("1"));
    QCOMPARE(w.grid.text(9, 0), QStringLiteral("9"));
    QCOMPARE(w.grid.text(0, 3), QStringLiteral("3"));
    QCOMPARE(w.undo_text, QStringLiteral("1234   Police  Dispatch    Main\r\n\r\n2345 Fire\r\n \r"));
}

void TestTrawlexRules::intake_huge_and_broken_text()
{
    // Far past the limit, with control junk and characters the code page
    // lacks: cut to the limit, no crash, the cut line arrives no further.
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("%1 Unit\x01\x1b\u4e2d\r\n").arg(i);
    Workbench w;
    w.intake(text);
    // The text is cut to exactly kClipLimit characters.
    QCOMPARE(w.clip_text.size(), kClipLimit);
    QVERIFY(w.lines.size() > 1000);
    // Filled rows, plus header row 0, plus one empty row.
    QCOMPARE(w.grid.rows(), w.grid_rows + 2);
    QCOMPARE(w.grid.text(1, 1), QStringLiteral("0"));
    QCOMPARE(w.grid.text(1, 2), QStringLiteral("Unit\x01"));
    // The line cut by the limit has no line break after it and is not taken.
    const QRegularExpression whole(QStringLiteral("^\\d+ Unit\x01$"));
    QVERIFY(whole.match(w.lines.last()).hasMatch());
}

void TestTrawlexRules::resplit_uses_line_list()
{
    Workbench w;
    w.intake(QStringLiteral("1 A B C\r\n2 D E F"));
    w.grid.set_text(1, 1, QStringLiteral("edited"));
    // resplit builds the grid again from lines, so the edit to cell (1,1) is gone. With split 2,
    // everything after the first word stays in cell 2, and resplit(4) then cuts the same lines
    // into four cells.
    w.resplit(2);
    QCOMPARE(row_cells(w.grid, 1), (QStringList{"1", "A B C"}));
    QCOMPARE(row_cells(w.grid, 2), (QStringList{"2", "D E F"}));
    QCOMPARE(w.grid.col_width(2), 1400);
    w.resplit(4);
    QCOMPARE(row_cells(w.grid, 2), (QStringList{"2", "D", "E", "F"}));
}

void TestTrawlexRules::grid_grows_for_many_rows_and_columns()
{
    QString text;
    // Thirty lines of 14 words, each ended by a bare CR. Split 26 gives every word its own cell,
    // so the grid widens to at least 15 columns, numbered across row 0.
    for (int i = 0; i < 30; ++i)
        text += QStringLiteral("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14\r");
    Workbench w;
    w.split = 26;
    w.intake(text);
    QCOMPARE(w.grid_rows, 30);
    QCOMPARE(w.grid.rows(), 32); // one empty row after the last filled
    QVERIFY(w.grid.cols() >= 15);
    QCOMPARE(w.grid.text(30, 14), QStringLiteral("w14"));
    QCOMPARE(w.grid.text(0, 14), QStringLiteral("14"));
    QCOMPARE(w.grid.text(31, 0), QStringLiteral("31"));
}

void TestTrawlexRules::column_width_follows_text()
{
    Workbench w;
    // text_width becomes 100 units per character. Column 2's widest text has 22 characters, giving
    // 2200 plus a 500 margin. Column 1's "1" would give only 600, yet its width is 1000, so narrow
    // columns keep that width.
    w.text_width = [](const QString &t) { return int(t.size()) * 100; };
    w.intake(QStringLiteral("1 Short\r\n2 AVeryLongTalkgroupName"));
    QCOMPARE(w.grid.col_width(1), 1000);
    QCOMPARE(w.grid.col_width(2), 22 * 100 + 500);
}

void TestTrawlexRules::digit_run_data()
{
    // has_digit_run looks for n digits in a row; with d16, the number they form must also be above
    // 0 and divisible by 16. "1600" with n 3 passes through "160" (16 × 10). "000" fails as zero,
    // blanks break "1 2 3", and "a1234b" has only four digits for n 5.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("d16");
    QTest::addColumn<bool>("pass");
    QTest::newRow("15 n2") << QStringLiteral("TG 15 x") << 2 << false << true;
    QTest::newRow("15 n2 div16") << QStringLiteral("TG 15 x") << 2 << true << false;
    QTest::newRow("16 n2 div16") << QStringLiteral("TG 16 x") << 2 << true << true;
    QTest::newRow("1600 n3 window 160") << QStringLiteral("1600") << 3 << true << true;
    QTest::newRow("split digits") << QStringLiteral("1 2 3") << 2 << false << false;
    QTest::newRow("zeros not above 0") << QStringLiteral("000") << 3 << true << false;
    QTest::newRow("n5") << QStringLiteral("a12345") << 5 << false << true;
    QTest::newRow("n5 short") << QStringLiteral("a1234b") << 5 << false << false;
}

void TestTrawlexRules::digit_run()
{
    QFETCH(QString, line);
    QFETCH(int, n);
    QFETCH(bool, d16);
    QFETCH(bool, pass);
    QCOMPARE(has_digit_run(line, n, d16), pass);
}

void TestTrawlexRules::rules_data()
{
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("out");
    // The empty line survives every removal rule here. Empty text does nothing for remove and not,
    // but contains with empty text removes every non-empty line. Replace is case-sensitive, so
    // "Fire Dept" keeps its capital. digits16:2 drops "1234 Police", since none of 12, 23 and 34
    // divides by 16, while 16 does.
    const QStringList base{"1234 Police", "", "Fire Dept", "16 fire"};
    QTest::newRow("remove containing") << base << QStringLiteral("contains:Fire") << QStringList{"1234 Police", "", "16 fire"};
    QTest::newRow("remove containing empty") << base << QStringLiteral("contains:") << QStringList{""};
    QTest::newRow("must number") << base << QStringLiteral("number") << QStringList{"1234 Police", "", "16 fire"};
    QTest::newRow("remove string") << base << QStringLiteral("remove:Po") << QStringList{"1234  lice", "", "Fire Dept", "16 fire"};
    QTest::newRow("remove empty string") << base << QStringLiteral("remove:") << base;
    QTest::newRow("replace") << base << QStringLiteral("replace:fire>FD") << QStringList{"1234 Police", "", "Fire Dept", "16 FD"};
    QTest::newRow("not containing") << base << QStringLiteral("not:ire") << QStringList{"", "Fire Dept", "16 fire"};
    QTest::newRow("not containing empty") << base << QStringLiteral("not:") << base;
    QTest::newRow("digits 3") << base << QStringLiteral("digits:3") << QStringList{"1234 Police", ""};
    QTest::newRow("digits 2 div16") << base << QStringLiteral("digits16:2") << QStringList{"", "16 fire"};
    QTest::newRow("upper") << base << QStringLiteral("upper") << QStringList{"1234 POLICE", "", "FIRE DEPT", "16 FIRE"};
    QTest::newRow("lower") << base << QStringLiteral("lower") << QStringList{"1234 police", "", "fire dept", "16 fire"};
    // Rules run in their fixed order: removal of "Fire" lines comes before the
    // upper-case conversion that would have made "16 fire" match.
    QTest::newRow("order") << base << QStringLiteral("contains:FIRE;upper") << QStringList{"1234 POLICE", "", "FIRE DEPT", "16 FIRE"};
}

void TestTrawlexRules::rules()
{
    QFETCH(QStringList, in);
    QFETCH(QString, rule);
    QFETCH(QStringList, out);
    FilterRules r;
    // Parses "key:arg;key:arg" into FilterRules. section(':', 1) keeps any later colons in the
    // argument, a digits key ending in "16" adds the divisible-by-16 check, and unknown keys are
    // ignored. No case here may trip the replace guard.
    for (const QString &part : rule.split(QLatin1Char(';'))) {
        const QString key = part.section(QLatin1Char(':'), 0, 0);
        const QString arg = part.section(QLatin1Char(':'), 1);
        if (key == QLatin1String("contains")) {
            r.remove_containing = true;
            r.remove_containing_text = arg;
        } else if (key == QLatin1String("number")) {
            r.need_number = true;
        } else if (key == QLatin1String("remove")) {
            r.remove_string = true;
            r.remove_string_text = arg;
        } else if (key == QLatin1String("replace")) {
            r.replace_string = true;
            r.replace_from = arg.section(QLatin1Char('>'), 0, 0);
            r.replace_to = arg.section(QLatin1Char('>'), 1);
        } else if (key == QLatin1String("not")) {
            r.remove_not_containing = true;
            r.not_containing_text = arg;
        } else if (key.startsWith(QLatin1String("digits"))) {
            r.need_digits = true;
            r.digits = arg.toInt();
            r.divisible16 = key.endsWith(QLatin1String("16"));
        } else if (key == QLatin1String("upper")) {
            r.upper = true;
        } else if (key == QLatin1String("lower")) {
            r.lower = true;
        }
    }
    const FilterOutcome o = apply_rules(in, r);
    QCOMPARE(o.lines, out);
    QVERIFY(!o.replace_skipped);
}

void TestTrawlexRules::replace_that_explodes_is_skipped()
{
    const QStringList in(2000, QString(50, QLatin1Char('a')));
    FilterRules r;
    r.replace_string = true;
    r.replace_from = QStringLiteral("a");
    r.replace_to = QString(1000, QLatin1Char('b'));
    r.upper = true;
    const FilterOutcome o = apply_rules(in, r);
    QVERIFY(o.replace_skipped);
    QCOMPARE(o.lines.first(), QString(50, QLatin1Char('A'))); // later rules still run
}

void TestTrawlexRules::remove_string_leaves_first_column_empty()
{
    Workbench w;
    w.intake(QStringLiteral("ID:1234 Police"));
    FilterRules r;
    r.remove_string = true;
    r.remove_string_text = QStringLiteral("ID:");
    // Removing "ID:" leaves a leading blank (plus the blank intake puts after the last line), and
    // the next split turns that leading blank into an empty first cell.
    w.apply(r);
    QCOMPARE(w.lines.first(), QStringLiteral(" 1234 Police "));
    QCOMPARE(row_cells(w.grid, 1), (QStringList{"", "1234", "Police"}));
}

void TestTrawlexRules::line_list_from_grid()
{
    Workbench w;
    w.intake(QStringLiteral("1 Police Main\r\n2 Fire"));
    w.grid.set_text(2, 3, QStringLiteral("North"));
    // rebuild_lines reads the grid back into lines, one for each row below row 0: cells are joined
    // by blanks, with a blank after the last, so the cell typed into (2,3) is kept. resplit then
    // skips the blank lines of empty rows, and grid_rows returns to 2.
    w.rebuild_lines();
    QCOMPARE(w.lines.size(), w.grid.rows() - 1);
    QCOMPARE(w.lines.at(0), QStringLiteral("1 Police Main "));
    QCOMPARE(w.lines.at(1), QStringLiteral("2 Fire North "));
    QCOMPARE(w.lines.at(2), QStringLiteral(" ")); // empty row: skipped by the row builder
    w.resplit(3);
    QCOMPARE(w.grid_rows, 2);
}

void TestTrawlexRules::combine_and_clear_column()
{
    Workbench w;
    w.intake(QStringLiteral("1234 Police Main\r\n5678 Fire"));
    // combine(grid, first, second, target) writes first + " " + second into the target column on
    // each row below row 0, and empties the source columns other than the target. Rows empty in
    // both columns get the lone blank.
    combine(w.grid, 1, 2, 1);
    QCOMPARE(w.grid.text(1, 1), QStringLiteral("1234 Police"));
    QCOMPARE(w.grid.text(1, 2), QString());
    QCOMPARE(w.grid.text(2, 1), QStringLiteral("5678 Fire"));
    QCOMPARE(w.grid.text(5, 1), QStringLiteral(" ")); // empty rows get a single blank
    QCOMPARE(w.grid.text(1, 3), QStringLiteral("Main"));

    combine(w.grid, 3, 1, 4);
    QCOMPARE(w.grid.text(1, 4), QStringLiteral("Main 1234 Police"));
    QCOMPARE(w.grid.text(1, 3), QString());
    QCOMPARE(w.grid.text(1, 1), QString());
    // A first column of -1 does nothing.
    combine(w.grid, -1, 1, 4); // no column chosen: nothing
    QCOMPARE(w.grid.text(1, 4), QStringLiteral("Main 1234 Police"));

    // clear_column empties the rows below 0 and keeps the header number; for column 0, this
    // removes the row numbers.
    clear_column(w.grid, 4);
    for (int r = 1; r < w.grid.rows(); ++r)
        QCOMPARE(w.grid.text(r, 4), QString());
    QCOMPARE(w.grid.text(0, 4), QStringLiteral("4"));
    clear_column(w.grid, 0);
    QCOMPARE(w.grid.text(1, 0), QString());
}

void TestTrawlexRules::apply_after_combine_loses_it()
{
    Workbench w;
    w.intake(QStringLiteral("1234 Police Main"));
    // combine changes only the grid. apply rebuilds the grid from lines even with no rule set, so
    // the combined cell splits again.
    combine(w.grid, 1, 2, 1);
    w.apply(FilterRules{});
    QCOMPARE(row_cells(w.grid, 1), (QStringList{"1234", "Police", "Main"}));
}

void TestTrawlexRules::paste_counts_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // paste_rows counts row breaks (CR, CR LF or LF) except a final one, so three rows give 2.
    // paste_cols divides the tab count by rows + 1 and rounds half to even: 3 tabs over 2 rows is
    // 1.5, so 2; 5 over 2 is 2.5, so 2; 3 tabs over 3 rows is 1.
    QTest::newRow("one cell") << QStringLiteral("x") << 0 << 0;
    QTest::newRow("grid clip") << QStringLiteral("a\tb\rc\td\re\tf") << 2 << 1;
    QTest::newRow("final cr lf") << QStringLiteral("a\tb\r\nc\td\r\n") << 1 << 1;
    QTest::newRow("lf only") << QStringLiteral("a\tb\nc\td\n") << 1 << 1;
    QTest::newRow("1.5 to 2") << QStringLiteral("\t\t\t\r") << 1 << 2;
    QTest::newRow("2.5 to 2") << QStringLiteral("\t\t\t\t\t\r") << 1 << 2;
}

void TestTrawlexRules::paste_counts()
{
    QFETCH(QString, clip);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QCOMPARE(paste_rows(clip), rows);
    QCOMPARE(paste_cols(clip, paste_rows(clip)), cols);
}

void TestTrawlexRules::paste_is_cut_at_grid_end()
{
    Workbench w;
    w.intake(QStringLiteral("1 a\r2 b"));
    const int last = w.grid.rows() - 1;
    // The grid has 10 columns and its rows end at last. A 3 by 3 block pasted at (last-1, 8) keeps
    // only what fits (rows last-1 and last, columns 8 and 9, without the y cells), the grid does
    // not grow, and the selection ends on the last cell filled.
    w.grid.select(last - 1, 8, last - 1, 8);
    paste(w.grid, QStringLiteral("r1\tx1\ty1\r\nr2\tx2\ty2\r\nr3\tx3\ty3\r\n"));
    QCOMPARE(w.grid.rows(), last + 1);
    QCOMPARE(w.grid.cols(), 10);
    QCOMPARE(w.grid.text(last - 1, 8), QStringLiteral("r1"));
    QCOMPARE(w.grid.text(last - 1, 9), QStringLiteral("x1"));
    QCOMPARE(w.grid.text(last, 8), QStringLiteral("r2"));
    QCOMPARE(w.grid.row_sel(), last);
    QCOMPARE(w.grid.col_sel(), 9);

    // A huge block only touches the rows that exist.
    QString big;
    for (int i = 0; i < 100000; ++i)
        big += QStringLiteral("v%1\r\n").arg(i);
    w.grid.select(1, 1, 1, 1);
    paste(w.grid, big);
    // Row r gets "v" + (r - 1), and the lines past the last row are dropped.
    QCOMPARE(w.grid.text(last, 1), QStringLiteral("v%1").arg(last - 1));
    QCOMPARE(w.grid.rows(), last + 1);

    w.grid.select(1, 1, 1, 1);
    // An empty clipboard changes nothing, so cell (1,1) keeps v0.
    paste(w.grid, QString());
    QCOMPARE(w.grid.text(1, 1), QStringLiteral("v0"));
}

void TestTrawlexRules::sort_toggles()
{
    Workbench w;
    w.intake(QStringLiteral("30 C\r5 A\r100 B"));
    int desc = 0;
    // Sorting the one selected column moves whole rows into numeric order 5, 30, 100; text order
    // would put "100" before "30". desc is read, then flipped: 0 sorts ascending and becomes 1,
    // and 1 sorts descending and becomes 0. Column 0 numbers stay in place.
    w.grid.select(1, 1, 3, 1);
    QVERIFY(sort_column(w.grid, desc));
    QCOMPARE(desc, 1);
    QCOMPARE(w.grid.text(1, 1), QStringLiteral("5"));
    QCOMPARE(w.grid.text(3, 1), QStringLiteral("100"));
    QCOMPARE(w.grid.text(1, 2), QStringLiteral("A")); // whole rows move
    QVERIFY(sort_column(w.grid, desc));
    QCOMPARE(desc, 0);
    QCOMPARE(w.grid.text(1, 1), QStringLiteral("100"));
    QCOMPARE(w.grid.text(3, 0), QStringLiteral("3"));

    // A selection over two columns is not sorted, and sort_column returns false.
    w.grid.select(1, 1, 1, 2);
    QVERIFY(!sort_column(w.grid, desc));
    QVERIFY(edits_on_double_click(w.grid));
}

void TestTrawlexRules::select_all_and_status()
{
    Workbench w;
    w.intake(QStringLiteral("1 a"));
    // select_all spans row 1, column 0, to the last row and column. Counts are inclusive and
    // ignore drag direction: rows 1..9 and columns 0..9 give 9 by 10, and select(5, 4, 3, 2) gives
    // 3 by 3.
    select_all(w.grid);
    QCOMPARE(w.grid.row(), 1);
    QCOMPARE(w.grid.col(), 0);
    QCOMPARE(w.grid.row_sel(), w.grid.rows() - 1);
    QCOMPARE(w.grid.col_sel(), w.grid.cols() - 1);
    StatusTexts s = status_texts(w.grid);
    QCOMPARE(s.selection, QStringLiteral("Selection: 9 Rows x 10 Cols"));
    QCOMPARE(s.row, QStringLiteral("Row:1"));
    QCOMPARE(s.row_sel, QStringLiteral("RowSel:9"));
    QCOMPARE(s.col, QStringLiteral("Col:0"));
    QCOMPARE(s.col_sel, QStringLiteral("ColSel:9"));
    w.grid.select(5, 4, 3, 2); // dragged up and left
    QCOMPARE(status_texts(w.grid).selection, QStringLiteral("Selection: 3 Rows x 3 Cols"));
    QCOMPARE(char_count_panel(QStringLiteral("12")), QStringLiteral("Number Of Characters:12"));
}

void TestTrawlexRules::undo_and_copy_selection()
{
    Workbench w;
    w.intake(QStringLiteral("1 A\tB\r\n2 C"));
    FilterRules r;
    r.remove_containing = true;
    r.remove_containing_text = QStringLiteral("C");
    // apply drops the "2 C" line. undo returns undo_text, which still holds the tab and the added
    // " \r", and rebuilds both lines; the grid shows "AB" because intake filtering removed the
    // tab.
    w.apply(r);
    QCOMPARE(w.lines.size(), 1);
    const QString back = w.undo();
    QCOMPARE(back, QStringLiteral("1 A\tB\r\n2 C \r"));
    QCOMPARE(w.lines.size(), 2);
    QCOMPARE(w.grid.text(1, 2), QStringLiteral("AB"));

    w.grid.select(1, 1, 2, 2);
    // Cells are joined by tabs and rows by CR, with no final break. The copied text also becomes
    // clip_text and undo_text, where its tabs are gone.
    QCOMPARE(w.copy_selection(), QStringLiteral("1\tAB\r2\tC"));
    QCOMPARE(w.undo_text, w.clip_text);
    QVERIFY(!w.undo_text.contains(QLatin1Char('\t')));
}

void TestTrawlexRules::clear_empties_everything()
{
    Workbench w;
    w.intake(QStringLiteral("1 A\r\n2 C"));
    // Resets the workbench to its empty form: no lines or text, no filled rows, a 10-row grid of
    // empty cells, data columns back to width 300 and column 0 to 1000.
    w.clear();
    QVERIFY(w.lines.isEmpty());
    QVERIFY(w.clip_text.isEmpty());
    QCOMPARE(w.grid_rows, 0);
    QCOMPARE(w.grid.rows(), 10);
    QCOMPARE(w.grid.text(1, 1), QString());
    QCOMPARE(w.grid.col_width(1), 300);
    QCOMPARE(w.grid.col_width(0), 1000);
}

QTEST_GUILESS_MAIN(TestTrawlexRules)
#include "test_trawlex_rules.moc"
