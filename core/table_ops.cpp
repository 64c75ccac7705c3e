/*
 * Carries out the channel editor's table commands on a Grid: copy, cut and paste, pasting bare
 * frequencies, inserting, removing, shifting and clearing lines, fill down, numbered name series
 * and name justification. It also holds GridCopy, a flat copy of up to 20 group grids. Each
 * command acts on the grid's current selection (row..row_sel, col..col_sel), and the last column
 * it touches depends on the system class: conventional and race grids (any class but 1) share one
 * column layout, trunk grids use another. A command that would push lines past max_rows asks
 * nothing: it refuses through ui::Prompts with an exclamation icon and returns false before it
 * changes the grid.
 */
#include "core/table_ops.h"

#include "core/column_kind.h"
#include "core/grid.h"
#include "core/numtext.h"
#include "core/values.h"

#include <QStringList>

namespace tableops {

namespace {

constexpr int kNameCol = 2;
constexpr int kLockoutCol = 3;

// One line's cells (text and colour) of columns c1..c2.
struct Line
{
    // text and color stay parallel, and entry i belongs to column c1 + i.
    QStringList text;
    std::vector<int> color;
};

Line take_line(const Grid &g, int row, int c1, int c2)
{
    Line l;
    for (int c = c1; c <= c2; ++c) {
        l.text << g.text(row, c);
        l.color.push_back(g.cell_color(row, c));
    }
    return l;
}

void put_line(Grid &g, int row, int c1, const Line &l)
{
    for (int i = 0; i < l.text.size(); ++i) {
        g.set_text(row, c1 + i, l.text.at(i));
        g.set_cell_color(row, c1 + i, l.color[static_cast<size_t>(i)]);
    }
}

// Line `from` copied over line `to`, columns c1..c2.
void copy_line(Grid &g, int from, int to, int c1, int c2) { put_line(g, to, c1, take_line(g, from, c1, c2)); }

void swap_lines(Grid &g, int a, int b, int c1, int c2)
{
    // Line a is saved first because copy_line overwrites it with line b.
    const Line la = take_line(g, a, c1, c2);
    copy_line(g, b, a, c1, c2);
    put_line(g, b, c1, la);
}

bool holds_text(const Grid &g, int row)
{
    // Column 0 holds row numbers and does not count.
    for (int c = 1; c < g.cols(); ++c)
        if (!g.text(row, c).isEmpty())
            return true;
    return false;
}

// Grows the grid to `rows` rows (heading included) and numbers the new rows.
void grow_to(Grid &g, int rows)
{
    // The grid never shrinks here.
    if (rows <= g.rows())
        return;
    g.set_rows(rows);
    g.number_rows();
}

void refuse(ui::Prompts &prompts, const QString &text) { prompts.tell(text, ui::Icon::Exclamation); }

// Race grids (class 2) use the conventional column layout.
bool is_conv_like(int syst_class) { return syst_class != 1; }

} // namespace

int select_all_last_col(int syst_class) { return is_conv_like(syst_class) ? convcol::mode : trunkcol::alert_level; }
int line_sel_last_col(int syst_class) { return is_conv_like(syst_class) ? convcol::comments : trunkcol::alert_level; }
int shift_last_col(int syst_class) { return is_conv_like(syst_class) ? convcol::priority : trunkcol::comments; }
int kept_last_col(int syst_class) { return is_conv_like(syst_class) ? convcol::comments : trunkcol::comments; }
int vultabel_last_col(int syst_class) { return is_conv_like(syst_class) ? convcol::priority : trunkcol::alert_level; }

bool used_line(const Grid &g, int row, int syst_class)
{
    // A trunk line counts if its key has any text; a conventional or race line counts only if its
    // key has a non-zero value.
    if (syst_class == 1)
        return !g.text(row, kKeyCol).isEmpty();
    return num::val(g.text(row, kKeyCol)) != 0;
}

QString insert_refused_text(int max_rows)
{
    return QStringLiteral("There is no room to insert lines here: lines at the end of the group would be lost. "
                          "A group holds at most %1 lines.")
        .arg(max_rows);
}

QString paste_refused_text(int max_rows)
{
    return QStringLiteral("There is no room for the pasted lines: they would run past the end of the group. "
                          "A group holds at most %1 lines.")
        .arg(max_rows);
}

QString paste_freq_refused_text(int max_rows)
{
    return QStringLiteral("There is no room for the pasted frequencies: they would run past the end of the group. "
                          "A group holds at most %1 lines.")
        .arg(max_rows);
}

// ---------------------------------------------------------------- clipboard

QString copy_text(const Grid &g) { return g.clip(); }

void delete_cells(Grid &g)
{
    // Both corners of the selection must be valid cells before the selection is emptied.
    if (g.valid(g.top(), g.left()) && g.valid(g.bottom(), g.right()))
        g.fill_selection(QString());
}

QString cut(Grid &g)
{
    const QString text = copy_text(g);
    delete_cells(g);
    return text;
}

bool paste(Grid &g, const QString &clipboard, ui::Prompts &prompts, int max_rows)
{
    // An empty clipboard does nothing and counts as success.
    if (clipboard.isEmpty())
        return true;
    QString text = clipboard;
    // Text from a clipboard that ends its lines with LF alone.
    if (!text.contains(QLatin1Char('\r')))
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    // Each CR ends a row, and a trailing CRLF does not start another. "a\tb\r\nc\td\r\n" has two
    // CRs and ends in CRLF, so there is one extra row; its two tabs spread over two rows give one
    // extra column, a 2-by-2 block.
    int extra_rows = int(text.count(QLatin1Char('\r')));
    if (text.endsWith(QLatin1String("\r\n")))
        --extra_rows;
    extra_rows = qMax(0, extra_rows);
    int extra_cols = int(text.count(QLatin1Char('\t')));
    if (extra_rows > 0)
        extra_cols = int(num::nearest(double(extra_cols) / (extra_rows + 1)));

    QString clean;
    clean.reserve(text.size());
    // LF and every character above 'z' (122) are dropped, so CR and tab stay as separators.
    for (QChar ch : text)
        if (ch != QLatin1Char('\n') && ch.unicode() <= 122)
            clean += ch;

    // For a single value, set_clip puts the text in, and fill_down then repeats the selection's
    // first row over the selected rows below it.
    if (extra_rows == 0 && extra_cols == 0) {
        g.set_clip(clean);
        fill_down(g);
        return true;
    }

    const int row = g.row(), col = g.col();
    // The paste is refused before anything changes when its last row would pass max_rows.
    // Otherwise the grid grows, the target block is selected, cut at the grid edge, and the text
    // is pasted into it.
    if (row + extra_rows > max_rows) {
        refuse(prompts, paste_refused_text(max_rows));
        return false;
    }
    grow_to(g, row + extra_rows + 1);
    g.select(row, col, qMin(row + extra_rows, g.rows() - 1), qMin(col + extra_cols, g.cols() - 1));
    if (!clean.isEmpty())
        g.set_clip(clean);
    return true;
}

bool paste_frequencies(Grid &g, const QString &clipboard, int syst_class, ui::Prompts &prompts, int max_rows)
{
    // Trunk grids take no frequency paste; the call still reports success.
    if (syst_class == 1)
        return true;
    QString text;
    text.reserve(clipboard.size());
    for (QChar ch : clipboard) {
        const int u = ch.unicode();
        // Control characters, punctuation 33..45 and '/' become blanks, and of the rest only
        // characters below 58 (digits, '.', blank) or above 128 stay. Letters vanish, so
        // "Fire,154.430/154.430MHz" leaves the word 154.430 twice.
        if ((u >= 1 && u <= 31) || (u >= 33 && u <= 45) || u == 47)
            text += QLatin1Char(' ');
        else if (u < 58 || u > 128)
            text += ch;
    }

    QStringList found;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A frequency word needs a '.' and a value above 25, and only its first occurrence is
        // kept, so the example above yields one 154.430.
        if (!word.contains(QLatin1Char('.')) || num::val(word) <= 25)
            continue;
        if (!found.contains(word))
            found << word;
    }
    // Tone values copied along with the frequencies are not frequencies.
    const QStringList &tones = ctcss_table();
    QStringList list;
    for (const QString &f : found) {
        bool tone = false;
        // A word whose value equals any of CTCSS entries 1..50 is dropped, however it is written.
        for (int i = 1; i <= 50 && i < tones.size() && !tone; ++i)
            tone = num::val(tones.at(i)) == num::val(f);
        if (!tone)
            list << f;
    }
    if (list.isEmpty())
        return true;

    // Frequencies are written into column 1 from the current row down, row 1 at the least,
    // overwriting what is there.
    const int first = qMax(1, g.row());
    const int last = first - 1 + int(list.size());
    if (last > max_rows) {
        refuse(prompts, paste_freq_refused_text(max_rows));
        return false;
    }
    grow_to(g, last + 1);
    for (int k = 0; k < list.size(); ++k)
        g.set_text(first + k, 1, list.at(k));
    return true;
}

void select_lines(Grid &g, int syst_class)
{
    // The selection runs from the current row to the selection's last row, and from column 1 to
    // the class's last line column.
    g.select(g.row(), 1, g.row_sel(), qMin(line_sel_last_col(syst_class), g.cols() - 1));
}

void select_all(Grid &g, int syst_class)
{
    g.select(1, 1, g.rows() - 1, qMin(select_all_last_col(syst_class), g.cols() - 1));
}

// ---------------------------------------------------------------- lines

void clear_selected_lines(Grid &g)
{
    // An inverted selection clears nothing.
    if (g.row_sel() < g.row())
        return;
    g.clear_range(g.row(), 1, g.row_sel(), g.cols() - 1);
}

bool insert_line(Grid &g, ui::Prompts &prompts, int max_rows)
{
    const int row = g.row(), row_sel = g.row_sel();
    // An inverted selection, or a selection in the heading row, does nothing and reports success.
    if (row_sel < row || row < 1)
        return true;
    const int n = row_sel - row + 1;
    const int old_rows = g.rows();
    // The grid grows by n rows, up to max_rows + 1 with the heading included; a grid already at
    // that size stays as it is, so its last n rows would fall off.
    const int new_rows = old_rows < max_rows + 1 ? qMin(old_rows + n, max_rows + 1) : old_rows;
    // Lines that would land below the last row.
    for (int r = qMax(row, new_rows - n); r < old_rows; ++r)
        if (holds_text(g, r)) {
            refuse(prompts, insert_refused_text(max_rows));
            return false;
        }
    Grid::UpdateBlock block(g);
    grow_to(g, new_rows);
    const int last_col = g.cols() - 1;
    // Copies run from the bottom up, so no line is overwritten before it has moved n rows down;
    // the selected rows are then emptied to become the new lines.
    for (int r = g.rows() - 1 - n; r >= row; --r)
        copy_line(g, r, r + n, 1, last_col);
    g.clear_range(row, 1, qMin(row_sel, g.rows() - 1), last_col);
    return true;
}

void remove_selected_lines(Grid &g)
{
    const int row = g.row(), row_sel = g.row_sel();
    if (row_sel < row || row < 1)
        return;
    const int n = row_sel - row + 1;
    const int last_col = g.cols() - 1;
    Grid::UpdateBlock block(g);
    // Lines below the selection move up n rows and the last n rows are emptied; the row count does
    // not change.
    for (int i = row; i <= g.rows() - 1 - n; ++i)
        copy_line(g, i + n, i, 1, last_col);
    g.clear_range(qMax(row, g.rows() - n), 1, g.rows() - 1, last_col);
}

void remove_empty_lines(Grid &g, int syst_class)
{
    const int last_col = qMin(kept_last_col(syst_class), g.cols() - 1);
    std::vector<Line> kept; // scratch of its own: the group clipboard is not touched
    for (int r = 1; r < g.rows(); ++r)
        if (used_line(g, r, syst_class))
            kept.push_back(take_line(g, r, 1, last_col));
    // With no used line the grid is left as it is, not cleared.
    if (kept.empty())
        return;
    Grid::UpdateBlock block(g);
    // Column 0 is cleared and numbered again, then the kept lines are written packed from row 1 in
    // their old order.
    g.clear_range(1, 0, g.rows() - 1, g.cols() - 1);
    g.number_rows();
    for (size_t i = 0; i < kept.size(); ++i)
        put_line(g, 1 + int(i), 1, kept[i]);
}

void cleangrid(Grid &g)
{
    // The grid is cut after the last row whose key has text; if there is none, it keeps the
    // heading and one row.
    int last = 1;
    for (int r = g.rows() - 1; r >= 1; --r)
        if (!g.text(r, kKeyCol).isEmpty()) {
            last = r;
            break;
        }
    g.set_rows(last + 1);
}

void clear_lockouts(Grid &g)
{
    Grid::UpdateBlock block(g);
    // A row whose column 3 reads "On" is emptied in every column but the number.
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, kLockoutCol) == QLatin1String("On"))
            g.clear_range(r, 1, r, g.cols() - 1);
}

void clear_group_lines(Grid &g, int syst_class)
{
    g.clear_range(1, 1, g.rows() - 1, qMin(select_all_last_col(syst_class), g.cols() - 1));
    g.select(1, 1, 1, 1);
}

bool clear_current_group(Grid &g, int syst_class, ui::Prompts &prompts)
{
    // Nothing is cleared unless the answer is Yes.
    if (!prompts.confirm(QStringLiteral("This will clear the current group.\r\nAre you sure?"), ui::Buttons::YesNo,
                         ui::Icon::Question, QStringLiteral(" ")))
        return false;
    clear_group_lines(g, syst_class);
    return true;
}

void shift_up(Grid &g, int syst_class)
{
    const int row = g.row();
    // Only a single-row selection below row 1 moves, and the selection follows the line.
    if (g.row_sel() != row || row <= 1 || row >= g.rows())
        return;
    swap_lines(g, row, row - 1, 1, qMin(shift_last_col(syst_class), g.cols() - 1));
    g.select(row - 1, g.col(), row - 1, g.col_sel());
}

void shift_down(Grid &g, int syst_class, int max_rows)
{
    const int row = g.row();
    if (g.row_sel() != row || row < 1)
        return;
    // On the last row of a grid that is still below max_rows + 1 rows, a row is added first so the
    // line has somewhere to go.
    if (row == g.rows() - 1 && g.rows() < max_rows + 1)
        grow_to(g, g.rows() + 1);
    if (row >= max_rows || row >= g.rows() - 1)
        return;
    swap_lines(g, row, row + 1, 1, qMin(shift_last_col(syst_class), g.cols() - 1));
    g.select(row + 1, g.col(), row + 1, g.col_sel());
}

// ---------------------------------------------------------------- fills and names

void fill_down(Grid &g)
{
    const int row = g.row();
    // At least two rows must be selected; each selected column then takes the value of the
    // selection's first row.
    if (g.row_sel() <= row || g.col_sel() < g.col())
        return;
    for (int c = g.col(); c <= g.col_sel(); ++c) {
        const QString v = g.text(row, c);
        for (int r = row + 1; r <= g.row_sel(); ++r)
            g.set_text(r, c, v);
    }
}

bool split_series(const QString &text, QString *prefix, int *start)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    int digits = 0;
    // Trailing blanks are dropped first, and up to six trailing ASCII digits form the number:
    // "Unit 07" gives prefix "Unit " and 7, "Ch12" gives "Ch" and 12. A name without a trailing
    // digit fails.
    while (digits < 6 && digits < t.size() && t.at(t.size() - 1 - digits).isDigit()
           && t.at(t.size() - 1 - digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return false;
    if (prefix)
        *prefix = t.left(t.size() - digits);
    if (start)
        *start = t.right(digits).toInt();
    return true;
}

void fill_series(Grid &g)
{
    // Numbering happens only when the Name column alone is selected.
    if (g.col() != g.col_sel() || g.col() != kNameCol)
        return;
    QString prefix;
    int start = 0;
    if (!split_series(g.text(g.row(), kNameCol), &prefix, &start))
        return;
    const int row = g.row(), row_sel = g.row_sel();
    // Each row below the first gets the next number: "Ch12" over three rows writes "Ch13" and
    // "Ch14". Leading zeros are not kept, so "Unit 07" continues with "Unit 8". Each row is
    // selected as it is written, so the selection ends on the last one.
    for (int r = row + 1, k = 1; r <= row_sel && r < g.rows(); ++r, ++k) {
        g.select(r, kNameCol, r, kNameCol);
        g.set_text(r, kNameCol, prefix + QString::number(start + k));
    }
}

QString trim_blanks(const QString &text)
{
    // Only blanks are trimmed; tabs and other whitespace stay, unlike QString::trimmed.
    int b = 0, e = int(text.size());
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString justify_left_text(const QString &name) { return trim_blanks(name.left(16)); }

QString center_text(const QString &name)
{
    const QString t = justify_left_text(name);
    // Empty names and names of 16 characters are returned unchanged.
    if (t.isEmpty() || t.size() > 15)
        return t;
    // The name gets half the free width in blanks, rounded by num::nearest: "POLICE" (6
    // characters) gets 5 blanks.
    const int blanks = int(num::nearest((16.0 - double(t.size())) / 2.0));
    return QString(blanks, QLatin1Char(' ')) + t;
}

void justify_left(Grid &g)
{
    for (int r = 1; r < g.rows(); ++r)
        g.set_text(r, kNameCol, justify_left_text(g.text(r, kNameCol)));
}

void center_names(Grid &g)
{
    for (int r = 1; r < g.rows(); ++r)
        g.set_text(r, kNameCol, center_text(g.text(r, kNameCol)));
}

// ---------------------------------------------------------------- gridcopy

QString GridCopy::at(int col, int row, int group) const
{
    // Coordinates outside the buffer read as an empty string, and set ignores them too.
    return inside(col, row, group) ? m_cells[static_cast<size_t>(index(col, row, group))] : QString();
}

void GridCopy::set(int col, int row, int group, const QString &text)
{
    if (inside(col, row, group))
        m_cells[static_cast<size_t>(index(col, row, group))] = text;
}

void GridCopy::release()
{
    m_cells.clear();
    m_cols = 0;
    m_max_rows = 0;
}

void GridCopy::take(const std::vector<const Grid *> &grids, int cols, int max_rows)
{
    release();
    m_cols = qMax(0, cols);
    m_max_rows = qMax(0, max_rows);
    // One flat buffer holds cols × (max_rows + 1) × kGroups cells, and row 0 (the headings) is
    // stored too.
    m_cells.assign(static_cast<size_t>(m_cols) * (m_max_rows + 1) * kGroups, QString());
    // At most 20 grids are read. A null entry leaves its group empty, and rows past max_rows or
    // past the grid's own rows stay empty.
    for (int grp = 0; grp < 20 && grp < int(grids.size()); ++grp) {
        const Grid *g = grids[static_cast<size_t>(grp)];
        if (!g)
            continue;
        for (int r = 0; r < g->rows() && r <= m_max_rows; ++r)
            for (int c = 0; c < m_cols; ++c)
                set(c, r, grp, g->text(r, c));
    }
}

void GridCopy::put(const std::vector<Grid *> &grids, int syst_class) const
{
    // When empty() reports the copy empty, the grids are left alone.
    if (empty())
        return;
    // Only columns up to the class's last data column are written back, and rows stop at the
    // target grid's current row count, which is not grown.
    const int last_col = qMin(vultabel_last_col(syst_class), m_cols - 1);
    for (int grp = 0; grp < 20 && grp < int(grids.size()); ++grp) {
        Grid *g = grids[static_cast<size_t>(grp)];
        if (!g)
            continue;
        Grid::UpdateBlock block(*g);
        for (int r = 0; r < g->rows() && r <= m_max_rows; ++r)
            for (int c = 0; c <= last_col; ++c)
                g->set_text(r, c, at(c, r, grp));
    }
}

} // namespace tableops
