/*
 * Text rules and grid commands of the CSV Mapper workbench. Text enters through Workbench::intake,
 * which appends a terminator, filters characters and splits the result into lines.
 * fill_grid_from_lines then cuts each line into cells at blanks and writes them below the rows
 * already filled. apply_rules runs the user's line filters in a fixed order over the kept lines,
 * and Workbench::apply and resplit rebuild the grid from those lines. The paste, combine, sort and
 * status functions act on a grid alone, while lines, clip_text, undo_text and grid_rows are the
 * state the Workbench methods share.
 */
#include "import_export/trawlex_rules.h"

#include "core/numtext.h"
#include "core/table_ops.h"

#include <climits>
#include <cstdlib>

namespace trawlex {

namespace {

const QChar kBlank(QLatin1Char(' '));

bool is_digit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool has_any_digit(const QString &line)
{
    for (QChar c : line)
        if (is_digit(c))
            return true;
    return false;
}

// Codes the intake keeps: 0..8, LF, CR and 32..125. Anything from 126 up is
// dropped, which also drops characters the 8-bit code page can't hold.
bool kept_in_intake(QChar c)
{
    const ushort u = c.unicode();
    // TAB (9) and codes 11 and 12 fall outside both tests and are dropped.
    if (u <= 8 || u == 10 || u == 13)
        return true;
    return u >= 32 && u <= 125;
}

// The loop walks backwards so that removeAt does not shift indexes still to be visited.
void remove_lines_if(QStringList &lines, const std::function<bool(const QString &)> &drop)
{
    // Empty lines are never removed.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines.at(i).isEmpty() && drop(lines.at(i)))
            lines.removeAt(i);
}

} // namespace

// ---- intake --------------------------------------------------------------------

QString intake_text(const QString &clipboard)
{
    // The appended blank and CR make the last line end with CR, so split_clip_lines emits it. If
    // the text already ended a line, the extra blank alone is a part makes_row drops.
    return clipboard + QStringLiteral(" \r");
}

QString filter_intake(const QString &text)
{
    QString out;
    // Reserves no more than kClipLimit, since the output stops there.
    out.reserve(qMin<qsizetype>(text.size(), kClipLimit));
    for (QChar c : text) {
        if (!kept_in_intake(c))
            continue;
        out += c;
        // The limit counts kept characters, not input characters.
        if (out.size() >= kClipLimit)
            break;
    }
    return out;
}

QStringList split_clip_lines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    // CR and LF each end a line, so CR LF leaves an empty part between them, which makes_row
    // drops. Text after the last CR or LF is never emitted.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        const QString part = text.mid(start, i - start);
        if (makes_row(part))
            lines << part;
        start = i + 1;
    }
    return lines;
}

// ---- row splitting -------------------------------------------------------------

bool makes_row(const QString &line)
{
    // A lone blank is not a row, so the blank intake_text adds never shows up on its own.
    return !line.isEmpty() && line != QStringLiteral(" ");
}

QString collapse_blanks(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        // Only the last blank of each run is kept: "a   b" becomes "a b".
        if (i + 1 < line.size() && line.at(i) == kBlank && line.at(i + 1) == kBlank)
            continue;
        out += line.at(i);
    }
    return out;
}

QStringList split_row(const QString &line, int split)
{
    QStringList cells;
    if (!makes_row(line))
        return cells;
    // split is the most cells a row gets. Example: "A B C D" with split 3 gives A, B and "C D",
    // since the rest after the second cut is kept whole.
    split = qBound(kMinSplit, split, kMaxSplit);
    // The added blank closes the last word and gives indexOf a hit when the line has no blank. A
    // leading blank makes the first cell empty.
    const QString s = collapse_blanks(line) + kBlank;
    const qsizetype first = s.indexOf(kBlank);
    cells << s.left(first);
    int count = 0;
    qsizetype cut = first + 1;
    for (qsizetype i = first + 1; i < s.size(); ++i) {
        if (s.at(i) != kBlank)
            continue;
        ++count;
        if (count < split - 1) {
            cells << tableops::trim_blanks(s.mid(cut, i - cut));
            cut = i + 1;
        } else {
            cells << tableops::trim_blanks(s.mid(cut));
            break;
        }
    }
    return cells;
}

// ---- filter rules --------------------------------------------------------------

bool has_digit_run(const QString &line, int n, bool divisible16)
{
    // An n below 1 accepts every line.
    if (n < 1)
        return true;
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!is_digit(line.at(i))) {
            run = 0;
            continue;
        }
        ++run;
        if (run < n)
            continue;
        if (!divisible16)
            return true;
        // The window of n digits ending here (n is at most 5, so it fits).
        long value = 0;
        for (qsizetype j = i - n + 1; j <= i; ++j)
            value = value * 10 + (line.at(j).unicode() - '0');
        // An all-zero window such as "0000" never passes.
        if (value > 0 && value % 16 == 0)
            return true;
    }
    return false;
}

QString too_long_text()
{
    return QStringLiteral("Replace string: the result would be too long, the lines were left as they were.");
}

// The rules run in a fixed order, each on the previous result. A line dropped early never reaches
// later rules, and later contain-tests see the text as removed or replaced. With upper and lower
// both set, lower wins.
FilterOutcome apply_rules(const QStringList &lines, const FilterRules &rules)
{
    FilterOutcome out;
    QStringList &l = out.lines;
    l = lines;
    if (rules.remove_containing) {
        const QString t = rules.remove_containing_text;
        remove_lines_if(l, [&t](const QString &s) { return s.contains(t); });
    }
    if (rules.need_number)
        remove_lines_if(l, [](const QString &s) { return !has_any_digit(s); });
    // Occurrences become a blank rather than vanishing, so the words on each side stay apart for
    // split_row.
    if (rules.remove_string && !rules.remove_string_text.isEmpty())
        for (QString &s : l)
            s.replace(rules.remove_string_text, QStringLiteral(" "));
    // total runs over all lines. The first line that pushes it past kMaxListChars stops the loop,
    // no replacement applies at all, and replace_skipped is set (too_long_text holds the message
    // for that case).
    if (rules.replace_string && !rules.replace_from.isEmpty()) {
        QStringList replaced;
        replaced.reserve(l.size());
        qsizetype total = 0;
        const qsizetype from = rules.replace_from.size(), to = rules.replace_to.size();
        for (const QString &s : l) {
            const qsizetype n = s.count(rules.replace_from);
            // Example: a 10-character line with 2 hits of "a" replaced by "abc" adds 10 + 2 × 2 =
            // 14 to total.
            total += s.size() + n * (to - from);
            if (total > kMaxListChars)
                break;
            replaced << QString(s).replace(rules.replace_from, rules.replace_to);
        }
        if (total > kMaxListChars)
            out.replace_skipped = true;
        else
            l = replaced;
    }
    if (rules.remove_not_containing) {
        const QString t = rules.not_containing_text;
        remove_lines_if(l, [&t](const QString &s) { return !s.contains(t); });
    }
    if (rules.need_digits) {
        // The digit count is clamped to 2..5, which keeps the window value in has_digit_run within
        // long.
        const int n = qBound(2, rules.digits, 5);
        const bool d16 = rules.divisible16;
        remove_lines_if(l, [n, d16](const QString &s) { return !has_digit_run(s, n, d16); });
    }
    if (rules.upper)
        for (QString &s : l)
            s = s.toUpper();
    if (rules.lower)
        for (QString &s : l)
            s = s.toLower();
    return out;
}

// ---- grid commands ---------------------------------------------------------------

QString line_from_row(const Grid &g, int row)
{
    // Column 0 is skipped, and each other cell is preceded by one blank. After trimming, one
    // trailing blank is added.
    QString s;
    for (int c = 1; c < g.cols(); ++c) {
        s += kBlank;
        s += g.text(row, c);
    }
    return tableops::trim_blanks(s) + kBlank;
}

QStringList lines_from_grid(const Grid &g)
{
    // Row 0 is skipped, so the list holds rows() - 1 lines, empty rows included.
    QStringList out;
    out.reserve(qMax(0, g.rows() - 1));
    for (int r = 1; r < g.rows(); ++r)
        out << line_from_row(g, r);
    return out;
}

namespace {

// Text copied on this platform may end its lines with LF alone; the grid's
// block text wants CR, so such text gets CR LF first.
QString block_text(const QString &clip)
{
    // Text that already holds a CR, or holds no LF, is used as is, so text with mixed line endings
    // is left unchanged.
    if (clip.contains(QLatin1Char('\r')) || !clip.contains(QLatin1Char('\n')))
        return clip;
    QString t = clip;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

} // namespace

int paste_rows(const QString &clip)
{
    const QString t = block_text(clip);
    // The result is the number of rows after the first, because paste adds it to the current row.
    // "a\tb\r\nc\td\r\n" has 2 CRs and ends with CR LF, so it gives 1.
    qsizetype n = t.count(QLatin1Char('\r'));
    if (t.endsWith(QStringLiteral("\r\n")))
        --n;
    return int(qBound(qsizetype(0), n, qsizetype(INT_MAX)));
}

int paste_cols(const QString &clip, int rows)
{
    const qsizetype tabs = block_text(clip).count(QLatin1Char('\t'));
    if (rows <= 0)
        return int(qMin(tabs, qsizetype(INT_MAX)));
    // This is the number of columns after the first: tabs divided by rows + 1, then rounded. The
    // example above has 2 tabs and 1, so 2 / 2 = 1. Single-line text uses its tab count directly.
    return int(num::nearest(double(tabs) / (double(rows) + 1.0)));
}

void paste(Grid &g, const QString &clip)
{
    const QString block = block_text(clip);
    const int pr = paste_rows(block), pc = paste_cols(block, pr);
    const int r = g.row(), c = g.col();
    // The selection end is clamped to the last row and column, so the paste never reaches past the
    // grid.
    const int r2 = r + qMin(pr, qMax(0, g.rows() - 1 - r));
    const int c2 = c + qMin(pc, qMax(0, g.cols() - 1 - c));
    g.select(r, c, r2, c2);
    QString text = block;
    // LF is removed, so only CR separates rows in the text set_clip receives.
    text.remove(QLatin1Char('\n'));
    if (text.isEmpty())
        return;
    // Only the rows that land in the selection matter.
    qsizetype end = -1;
    // Finds the CR that ends row r2 - r + 1 of the block and cuts there, dropping rows that would
    // fall below the grid. With fewer CRs the text stays whole.
    for (int i = 0; i <= r2 - r; ++i) {
        end = text.indexOf(QLatin1Char('\r'), end + 1);
        if (end < 0)
            break;
    }
    if (end >= 0)
        text.truncate(end);
    g.set_clip(text);
}

void combine(Grid &g, int a, int b, int t)
{
    // Any column index out of range cancels the whole command.
    if (a < 0 || b < 0 || t < 0 || a >= g.cols() || b >= g.cols() || t >= g.cols())
        return;
    Grid::UpdateBlock block(g);
    for (int r = 1; r < g.rows(); ++r) {
        const QString ta = g.text(r, a), tb = g.text(r, b);
        // The target gets "a b" even when both cells are empty. Example a = 2, b = 3, t = 2:
        // column 2 holds "x y" and column 3 is cleared.
        g.set_text(r, t, ta + kBlank + tb);
        if (a != t)
            g.set_text(r, a, QString());
        if (b != t)
            g.set_text(r, b, QString());
    }
}

void clear_column(Grid &g, int c)
{
    if (c < 0 || c >= g.cols())
        return;
    // Clears rows 1 to the last row, so row 0 keeps its header.
    g.clear_range(1, c, g.rows() - 1, c);
}

void select_all(Grid &g)
{
    // On a grid with only row 0, qMin makes the selection start at row 0.
    g.select(qMin(1, g.rows() - 1), 0, g.rows() - 1, g.cols() - 1);
}

bool sorts_on_double_click(const Grid &g)
{
    // Sorting needs several rows in one column, while editing needs a single row at 1 or more, so
    // the two never both apply.
    return g.row() != g.row_sel() && g.col() == g.col_sel();
}

bool edits_on_double_click(const Grid &g)
{
    return g.row() == g.row_sel() && g.row() >= 1;
}

bool sort_column(Grid &g, int &sort_desc)
{
    if (!sorts_on_double_click(g))
        return false;
    // The selection is narrowed to one column before the sort.
    g.select(g.row(), g.col(), g.row_sel(), g.col());
    g.sort(sort_desc == 0 ? Grid::GenericAscending : Grid::GenericDescending);
    // The flip makes the next double-click sort the other way. sort_desc is state the caller
    // keeps.
    sort_desc = sort_desc == 0 ? 1 : 0;
    g.number_rows();
    return true;
}

StatusTexts status_texts(const Grid &g)
{
    StatusTexts s;
    // Counted both ways, so a selection dragged up or left shows its size too.
    const int rows = std::abs(g.row_sel() - g.row()) + 1;
    const int cols = std::abs(g.col_sel() - g.col()) + 1;
    s.selection = QStringLiteral("Selection: %1 Rows x %2 Cols").arg(rows).arg(cols);
    s.row = QStringLiteral("Row:%1").arg(g.row());
    s.row_sel = QStringLiteral("RowSel:%1").arg(g.row_sel());
    s.col = QStringLiteral("Col:%1").arg(g.col());
    s.col_sel = QStringLiteral("ColSel:%1").arg(g.col_sel());
    return s;
}

QString char_count_panel(const QString &label)
{
    return QStringLiteral("Number Of Characters:") + label;
}

// ---- Workbench ---------------------------------------------------------------------

Workbench::Workbench()
{
    // A new workbench starts with the 10 × 10 grid and width 1000.
    reset_grid(1000);
}

void Workbench::number_header(int from_col)
{
    // Each header cell gets its column index. from_col lets fill_grid_from_lines number only the
    // columns it adds.
    for (int c = from_col; c < grid.cols(); ++c)
        grid.set_text(0, c, QString::number(c));
}

void Workbench::reset_grid(int width)
{
    Grid::UpdateBlock block(grid);
    grid.clear();
    // The grid always goes back to 10 × 10 with the cursor at 1,1. Column 0 is set to 1000
    // whatever width was asked for.
    grid.set_rows(10);
    grid.set_cols(10);
    number_header(0);
    for (int c = 0; c < 10; ++c)
        grid.set_col_width(c, width);
    grid.set_col_width(0, 1000);
    grid.select(1, 1, 1, 1);
    grid.set_top_row(1);
}

void Workbench::fill_grid_from_lines(const QStringList &src)
{
    std::vector<QStringList> rows;
    rows.reserve(size_t(src.size()));
    int widest = 0;
    for (const QString &line : src) {
        if (!makes_row(line))
            continue;
        rows.push_back(split_row(line, split));
        widest = qMax(widest, int(rows.back().size()));
    }
    if (rows.empty())
        return;

    // Growing the grid row by row would copy it every time: size it once.
    // An empty row always follows the last filled one, and every cell gets a
    // column.
    const int first = grid_rows + 1;
    grid_rows += int(rows.size());
    Grid::UpdateBlock block(grid);
    const int old_cols = grid.cols();
    // The +2 covers row 0 and one empty row past the last filled row.
    grid.set_rows(qMax(grid.rows(), grid_rows + 2));
    // Column 0 holds no cells, so widest cells need widest + 1 columns. Added columns copy column
    // 1's width.
    if (widest + 1 > old_cols) {
        grid.set_cols(widest + 1);
        number_header(old_cols);
        for (int c = old_cols; c < grid.cols(); ++c)
            grid.set_col_width(c, grid.col_width(1));
    }
    std::vector<int> widths(size_t(grid.cols()));
    for (int c = 0; c < grid.cols(); ++c)
        widths[size_t(c)] = grid.col_width(c);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList &cells = rows[i];
        for (int j = 0; j < cells.size(); ++j) {
            const int c = j + 1;
            grid.set_text(first + int(i), c, cells.at(j));
            // Without text_width the widths stay as they are. A cell wider than its column's
            // current width sets that width to the cell's width plus 500.
            if (text_width && !cells.at(j).isEmpty()) {
                const int w = text_width(cells.at(j));
                if (w > widths[size_t(c)])
                    widths[size_t(c)] = w + 500;
            }
        }
    }
    for (int c = 1; c < grid.cols(); ++c)
        grid.set_col_width(c, widths[size_t(c)]);
    grid.number_rows();
}

void Workbench::intake(const QString &clipboard)
{
    // Everything from a previous intake is dropped first.
    lines.clear();
    grid_rows = 0;
    reset_grid(1000);
    const QString text = intake_text(clipboard);
    // undo_text keeps the text before filtering, so undo replays intake on it.
    undo_text = text;
    clip_text = filter_intake(text);
    lines = split_clip_lines(clip_text);
    fill_grid_from_lines(lines);
}

void Workbench::resplit(int split_count)
{
    // Resplitting rebuilds from lines, not from the grid, so grid edits not yet taken in by
    // rebuild_lines are lost. Columns start at width 1400.
    split = qBound(kMinSplit, split_count, kMaxSplit);
    grid_rows = 0;
    reset_grid(1400);
    fill_grid_from_lines(lines);
}

FilterOutcome Workbench::apply(const FilterRules &rules)
{
    reset_grid(1000);
    grid_rows = 0;
    FilterOutcome out = apply_rules(lines, rules);
    // The filtered lines replace the kept ones, so each apply works on the result of the one
    // before. out.lines is cleared, so the caller gets only the flags.
    lines = out.lines;
    fill_grid_from_lines(lines);
    out.lines.clear();
    return out;
}

void Workbench::rebuild_lines()
{
    // Replaces lines with what the grid holds now, with cells rejoined by blanks so that a later
    // resplit cuts them anew.
    lines = lines_from_grid(grid);
}

void Workbench::clear()
{
    clip_text.clear();
    lines.clear();
    grid_rows = 0;
    // undo_text is left alone, so undo can still bring back the last intake.
    reset_grid(300);
}

QString Workbench::undo()
{
    const QString text = undo_text;
    // intake appends another blank and CR to this text. They make no row, so the grid comes back
    // as before.
    intake(text);
    return text;
}

QString Workbench::copy_selection()
{
    // After a copy, undo brings back the filtered clip_text rather than the raw intake text.
    undo_text = clip_text;
    return grid.clip();
}

} // namespace trawlex
