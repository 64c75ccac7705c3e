/*
 * Holds the grid as row-major vectors of text and colour, indexed row*cols+col, plus one width per
 * column, and pulls the selection and top row back inside the grid after every size change. Each
 * mutator reports to the listener through reset_begin/reset_end for changes of shape or through
 * cells_changed/selection_changed for content. While an UpdateBlock is active those helpers only
 * set m_dirty. UpdateBlock counts nesting and sends one reset pair around the outermost block.
 * grid_compare supplies the key rule that sort applies.
 */
#include "core/grid.h"

#include "core/numtext.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace {

constexpr int kDefaultWidth = 960; // twips, the width a new column gets

// Order of the generic sort: empty text first, then numbers by value, then
// other text ignoring case.
int generic_rank(const QString &s)
{
    // Example: "", "7", "10" and "abc" rank 0, 1, 1 and 2, and the two numbers then compare by
    // value, so "7" comes before "10".
    if (s.isEmpty())
        return 0;
    return num::is_numeric(s) ? 1 : 2;
}

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

} // namespace

int grid_compare(const QString &a, const QString &b, int code)
{
    switch (code) {
    case Grid::GenericAscending:
    case Grid::GenericDescending: {
        const int ra = generic_rank(a), rb = generic_rank(b);
        if (ra != rb)
            return ra - rb;
        if (ra == 1)
            return sign(num::val(a) - num::val(b));
        return a.compare(b, Qt::CaseInsensitive);
    }
    case Grid::NumericAscending:
    case Grid::NumericDescending:
        return sign(num::val(a) - num::val(b));
    case Grid::StringNoCaseAscending:
    case Grid::StringNoCaseDescending:
        return a.compare(b, Qt::CaseInsensitive);
    case Grid::StringAscending:
    case Grid::StringDescending:
        return a.compare(b, Qt::CaseSensitive);
    // An unknown code treats every pair as equal; sort refuses such codes before it compares
    // anything.
    default:
        return 0;
    }
}

Grid::Grid(int rows, int cols, int fixed_rows, int fixed_cols)
{
    // Negative fixed counts become 0 and the grid is at least as large as its fixed part. The
    // cursor starts on the first non-fixed cell, or on the last cell if every row or column is
    // fixed.
    m_fixed_rows = qMax(0, fixed_rows);
    m_fixed_cols = qMax(0, fixed_cols);
    resize_storage(qMax(rows, m_fixed_rows), qMax(cols, m_fixed_cols));
    m_row = m_row_sel = qMin(m_fixed_rows, m_rows - 1);
    m_col = m_col_sel = qMin(m_fixed_cols, m_cols - 1);
    m_top_row = m_fixed_rows;
}

// m_block and m_dirty start at zero in the copy, so an UpdateBlock alive on the source does not
// carry over.
Grid::Grid(const Grid &o)
    : m_rows(o.m_rows), m_cols(o.m_cols), m_fixed_rows(o.m_fixed_rows), m_fixed_cols(o.m_fixed_cols),
      m_max_rows(o.m_max_rows), m_cells(o.m_cells), m_colors(o.m_colors), m_widths(o.m_widths), m_row(o.m_row),
      m_col(o.m_col), m_row_sel(o.m_row_sel), m_col_sel(o.m_col_sel), m_top_row(o.m_top_row)
{
    // A copy has no view.
}

Grid &Grid::operator=(const Grid &o)
{
    if (this == &o)
        return *this;
    // The grid keeps its own listener, and the reset pair around the copy lets the view read the
    // whole grid again.
    reset_begin();
    m_rows = o.m_rows;
    m_cols = o.m_cols;
    m_fixed_rows = o.m_fixed_rows;
    m_fixed_cols = o.m_fixed_cols;
    m_max_rows = o.m_max_rows;
    m_cells = o.m_cells;
    m_colors = o.m_colors;
    m_widths = o.m_widths;
    m_row = o.m_row;
    m_col = o.m_col;
    m_row_sel = o.m_row_sel;
    m_col_sel = o.m_col_sel;
    m_top_row = o.m_top_row;
    reset_end();
    return *this;
}

Grid::~Grid()
{
    // The pointer is cleared before the call, so nothing more is reported to that listener, even
    // if it calls back into the grid.
    if (Listener *l = m_listener) {
        m_listener = nullptr;
        l->grid_destroyed();
    }
}

void Grid::resize_storage(int rows, int cols)
{
    if (rows == m_rows && cols == m_cols)
        return;
    // When only the row count changes, the widths are left as they are, since the number of
    // columns is the same.
    if (cols == m_cols) {
        // Rows are stored one after the other: adding or dropping rows at the
        // end keeps every cell where it is, and the vectors grow geometrically.
        m_cells.resize(static_cast<size_t>(rows) * cols);
        m_colors.resize(static_cast<size_t>(rows) * cols, -1);
        m_rows = rows;
        return;
    }
    // When the column count changes, each kept cell moves to its new index: cell (1,2) sits at
    // 1*3+2=5 in a 3-column grid and goes to 1*4+2=6 in a 4-column one. New cells are empty with
    // colour -1, and new columns get kDefaultWidth.
    std::vector<QString> cells(static_cast<size_t>(rows) * cols);
    std::vector<int> colors(static_cast<size_t>(rows) * cols, -1);
    const int keep_r = qMin(rows, m_rows), keep_c = qMin(cols, m_cols);
    for (int r = 0; r < keep_r; ++r)
        for (int c = 0; c < keep_c; ++c) {
            cells[static_cast<size_t>(r) * cols + c] = std::move(m_cells[index(r, c)]);
            colors[static_cast<size_t>(r) * cols + c] = m_colors[index(r, c)];
        }
    m_cells = std::move(cells);
    m_colors = std::move(colors);
    m_widths.resize(cols, kDefaultWidth);
    m_rows = rows;
    m_cols = cols;
}

void Grid::clamp_selection()
{
    // qMax keeps the upper bound at 0 for an empty grid, where rows-1 would be -1.
    auto clamp = [](int v, int hi) { return qBound(0, v, qMax(0, hi)); };
    m_row = clamp(m_row, m_rows - 1);
    m_row_sel = clamp(m_row_sel, m_rows - 1);
    m_col = clamp(m_col, m_cols - 1);
    m_col_sel = clamp(m_col_sel, m_cols - 1);
    // The top row is kept between the first non-fixed row (the last row when all rows are fixed)
    // and the last row.
    m_top_row = qBound(qMin(m_fixed_rows, m_rows - 1), m_top_row, qMax(0, m_rows - 1));
}

void Grid::reset_begin()
{
    // Inside an UpdateBlock the change is only noted; the block has already sent reset_begin and
    // sends reset_end when it ends.
    if (m_block) {
        m_dirty = true;
        return;
    }
    if (m_listener)
        m_listener->grid_reset_begin();
}

void Grid::reset_end()
{
    // Inside a block nothing is sent; the block's destructor sends the matching reset_end.
    if (!m_block && m_listener)
        m_listener->grid_reset_end();
}

void Grid::cells_changed(int t, int l, int b, int r)
{
    if (m_block) {
        m_dirty = true;
        return;
    }
    if (m_listener)
        m_listener->grid_cells_changed(t, l, b, r);
}

void Grid::selection_changed()
{
    if (m_block) {
        m_dirty = true;
        return;
    }
    if (m_listener)
        m_listener->grid_selection_changed();
}

void Grid::set_rows(int rows)
{
    // Example: with 1 fixed row and max_rows 10, set_rows(0) gives 1 row and set_rows(50) gives
    // 10. A limit below the fixed rows is raised to them.
    rows = qMax(rows, m_fixed_rows);
    if (m_max_rows > 0)
        rows = qMin(rows, qMax(m_max_rows, m_fixed_rows));
    if (rows == m_rows)
        return;
    reset_begin();
    resize_storage(rows, m_cols);
    clamp_selection();
    reset_end();
}

void Grid::set_cols(int cols)
{
    cols = qMax(cols, m_fixed_cols);
    if (cols == m_cols)
        return;
    reset_begin();
    resize_storage(m_rows, cols);
    clamp_selection();
    reset_end();
}

void Grid::set_fixed_rows(int n)
{
    // Every row may become fixed; the selection is clamped again afterwards.
    n = qBound(0, n, m_rows);
    if (n == m_fixed_rows)
        return;
    reset_begin();
    m_fixed_rows = n;
    clamp_selection();
    reset_end();
}

void Grid::set_fixed_cols(int n)
{
    n = qBound(0, n, m_cols);
    if (n == m_fixed_cols)
        return;
    reset_begin();
    m_fixed_cols = n;
    reset_end();
}

void Grid::set_max_rows(int n)
{
    // Lowering the limit trims the surplus rows at once through set_rows; raising it adds no rows.
    m_max_rows = qMax(0, n);
    if (m_max_rows > 0 && m_rows > m_max_rows)
        set_rows(m_max_rows);
}

QString Grid::text(int row, int col) const { return valid(row, col) ? m_cells[index(row, col)] : QString(); }

void Grid::set_text(int row, int col, const QString &text)
{
    if (!valid(row, col))
        return;
    QString &cell = m_cells[index(row, col)];
    // Writing the same text again returns without a report, so the view is not redrawn.
    if (cell == text)
        return;
    cell = text;
    cells_changed(row, col, row, col);
}

int Grid::cell_color(int row, int col) const { return valid(row, col) ? m_colors[index(row, col)] : -1; }

void Grid::set_cell_color(int row, int col, int rgb)
{
    if (!valid(row, col) || m_colors[index(row, col)] == rgb)
        return;
    m_colors[index(row, col)] = rgb;
    cells_changed(row, col, row, col);
}

void Grid::clear()
{
    for (auto &c : m_cells)
        c.clear();
    std::fill(m_colors.begin(), m_colors.end(), -1);
    cells_changed(0, 0, m_rows - 1, m_cols - 1);
}

void Grid::clear_range(int r1, int c1, int r2, int c2)
{
    r1 = qMax(0, r1);
    c1 = qMax(0, c1);
    r2 = qMin(m_rows - 1, r2);
    c2 = qMin(m_cols - 1, c2);
    if (r1 > r2 || c1 > c2)
        return;
    bool changed = false;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            QString &cell = m_cells[index(r, c)];
            int &color = m_colors[index(r, c)];
            // A null string with colour -1 is the cleared state; any cell that differs from it
            // marks the range as changed.
            changed = changed || !cell.isNull() || color != -1;
            cell = QString();
            color = -1;
        }
    // A range that was clear already changes nothing anyone shows.
    if (changed)
        cells_changed(r1, c1, r2, c2);
}

void Grid::number_rows()
{
    if (m_cols < 1)
        return;
    // Numbering starts at row 1 whatever the fixed-row count is, and nothing is reported when
    // there are no rows below row 0.
    for (int r = 1; r < m_rows; ++r)
        m_cells[index(r, 0)] = QString::number(r);
    if (m_rows > 1)
        cells_changed(1, 0, m_rows - 1, 0);
}

void Grid::set_row(int r)
{
    if (r < 0 || r >= m_rows)
        return;
    // The anchor and the other end move together, which collapses any range to one row.
    m_row = m_row_sel = r;
    selection_changed();
}

void Grid::set_col(int c)
{
    if (c < 0 || c >= m_cols)
        return;
    m_col = m_col_sel = c;
    selection_changed();
}

void Grid::set_row_sel(int r)
{
    if (r < 0 || r >= m_rows)
        return;
    m_row_sel = r;
    selection_changed();
}

void Grid::set_col_sel(int c)
{
    if (c < 0 || c >= m_cols)
        return;
    m_col_sel = c;
    selection_changed();
}

void Grid::select(int row, int col, int row_sel, int col_sel)
{
    // Unlike the set_row family, which ignores out-of-range values, select clamps them into the
    // grid.
    auto clamp_r = [this](int v) { return qBound(0, v, qMax(0, m_rows - 1)); };
    auto clamp_c = [this](int v) { return qBound(0, v, qMax(0, m_cols - 1)); };
    m_row = clamp_r(row);
    m_col = clamp_c(col);
    m_row_sel = clamp_r(row_sel);
    m_col_sel = clamp_c(col_sel);
    selection_changed();
}

void Grid::set_selection_quiet(int row, int col, int row_sel, int col_sel)
{
    // The listener is detached for the call, so the selection report goes nowhere; inside an
    // UpdateBlock m_dirty is still set.
    Listener *l = m_listener;
    m_listener = nullptr;
    select(row, col, row_sel, col_sel);
    m_listener = l;
}

void Grid::fill_selection(const QString &text)
{
    // Every selected cell is written, fixed cells included, with no equality check, and the whole
    // rectangle is reported once.
    for (int r = top(); r <= bottom(); ++r)
        for (int c = left(); c <= right(); ++c)
            m_cells[index(r, c)] = text;
    cells_changed(top(), left(), bottom(), right());
}

QString Grid::clip() const
{
    QString out;
    for (int r = top(); r <= bottom(); ++r) {
        // Example: a 2x2 selection holding a, b / c, d gives a TAB b CR c TAB d.
        if (r > top())
            out += QLatin1Char('\r');
        for (int c = left(); c <= right(); ++c) {
            if (c > left())
                out += QLatin1Char('\t');
            out += m_cells[index(r, c)];
        }
    }
    return out;
}

void Grid::set_clip(const QString &text)
{
    // Only CR separates rows; any other character, LF included, stays in the cell text.
    const QStringList lines = text.split(QLatin1Char('\r'));
    const int t = top(), l = left(), b = bottom(), rt = right();
    // Example: with rows 2..3 and columns 1..2 selected and the text x TAB y TAB z CR w, row 2
    // gets x and y, z is dropped, and row 3 gets w in column 1 while its column 2 keeps its text.
    for (int i = 0; i < lines.size() && t + i <= b; ++i) {
        const QStringList items = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < items.size() && l + j <= rt; ++j)
            m_cells[index(t + i, l + j)] = items.at(j);
    }
    cells_changed(t, l, b, rt);
}

void Grid::sort(int code)
{
    // Codes outside 1..8, and grids with no rows below the fixed ones, are ignored.
    if (code < GenericAscending || code > StringDescending || m_rows <= m_fixed_rows)
        return;
    int r1 = top(), r2 = bottom();
    if (r1 == r2) {
        r1 = m_fixed_rows;
        r2 = m_rows - 1;
    }
    // A range that starts in the fixed rows is cut so that it starts below them.
    r1 = qMax(r1, m_fixed_rows);
    if (r1 >= r2)
        return;
    const int c1 = left(), c2 = right();
    // The even codes are the descending ones; code 4 sorts by numeric value, largest first.
    const bool descending = code % 2 == 0;

    std::vector<int> order(r2 - r1 + 1);
    std::iota(order.begin(), order.end(), r1);
    // The sort works on row indexes and is stable, so rows with equal keys keep their old order.
    // The comparator reads cells that have not been moved yet.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int c = c1; c <= c2; ++c) {
            const int cmp = grid_compare(m_cells[index(a, c)], m_cells[index(b, c)], code);
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });

    // Rows are gathered into temporaries because order names original positions, and writing in
    // place would overwrite rows not yet read. Example: rows 3..5 with order 5, 3, 4 put old row 5
    // at 3, old row 3 at 4 and old row 4 at 5.
    std::vector<QString> cells(order.size() * m_cols);
    std::vector<int> colors(order.size() * m_cols);
    for (size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < m_cols; ++c) {
            cells[i * m_cols + c] = std::move(m_cells[index(order[i], c)]);
            colors[i * m_cols + c] = m_colors[index(order[i], c)];
        }
    for (size_t i = 0; i < order.size(); ++i)
        for (int c = 0; c < m_cols; ++c) {
            m_cells[index(r1 + static_cast<int>(i), c)] = std::move(cells[i * m_cols + c]);
            m_colors[index(r1 + static_cast<int>(i), c)] = colors[i * m_cols + c];
        }
    // Every column is reported because whole rows moved, not only the key columns.
    cells_changed(r1, 0, r2, m_cols - 1);
}

void Grid::insert_row(int at)
{
    if (at < m_fixed_rows || at > m_rows)
        return;
    if (m_max_rows > 0 && m_rows >= m_max_rows)
        return;
    reset_begin();
    resize_storage(m_rows + 1, m_cols);
    // Rows shift from the bottom up so that none is overwritten before it moves. Example:
    // inserting at 2 into 5 rows makes row 5 take row 4, row 4 take row 3 and row 3 take row 2,
    // then row 2 is emptied.
    for (int r = m_rows - 1; r > at; --r)
        for (int c = 0; c < m_cols; ++c) {
            m_cells[index(r, c)] = std::move(m_cells[index(r - 1, c)]);
            m_colors[index(r, c)] = m_colors[index(r - 1, c)];
        }
    for (int c = 0; c < m_cols; ++c) {
        m_cells[index(at, c)].clear();
        m_colors[index(at, c)] = -1;
    }
    // The selection keeps its row numbers, so it points at whatever row now sits at those indexes.
    clamp_selection();
    reset_end();
}

void Grid::remove_row(int at)
{
    if (at < m_fixed_rows || at >= m_rows)
        return;
    reset_begin();
    // The rows below move up one each; the last row, whose contents moved up, is then cut off by
    // resize_storage.
    for (int r = at; r < m_rows - 1; ++r)
        for (int c = 0; c < m_cols; ++c) {
            m_cells[index(r, c)] = std::move(m_cells[index(r + 1, c)]);
            m_colors[index(r, c)] = m_colors[index(r + 1, c)];
        }
    resize_storage(m_rows - 1, m_cols);
    clamp_selection();
    reset_end();
}

int Grid::col_width(int col) const
{
    return col >= 0 && col < m_cols ? m_widths[col] : 0;
}

void Grid::set_col_width(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    // A negative width becomes 0, which hides the column.
    twips = qMax(0, twips);
    if (m_widths[col] == twips)
        return;
    m_widths[col] = twips;
    // Inside an UpdateBlock the width change reaches the view through the final reset instead of a
    // widths report.
    if (m_block)
        m_dirty = true;
    else if (m_listener)
        m_listener->grid_widths_changed();
}

void Grid::set_col_width_quiet(int col, int twips)
{
    if (col >= 0 && col < m_cols)
        m_widths[col] = qMax(0, twips);
}

void Grid::set_top_row(int row)
{
    // Rows outside the grid and the current top row are ignored; a fixed row is not refused here.
    if (row < 0 || row >= m_rows || row == m_top_row)
        return;
    m_top_row = row;
    if (m_block)
        m_dirty = true;
    else if (m_listener)
        m_listener->grid_top_row_changed();
}

void Grid::set_top_row_quiet(int row)
{
    if (row >= 0 && row < m_rows)
        m_top_row = row;
}

Grid::UpdateBlock::UpdateBlock(Grid &g) : m_grid(g)
{
    // Only the outermost block clears m_dirty and sends reset_begin; nested blocks just count.
    if (m_grid.m_block++ == 0) {
        m_grid.m_dirty = false;
        if (m_grid.m_listener)
            m_grid.m_listener->grid_reset_begin();
    }
}

Grid::UpdateBlock::~UpdateBlock()
{
    // When the outermost block ends it sends reset_end whether anything changed or not.
    if (--m_grid.m_block == 0 && m_grid.m_listener)
        m_grid.m_listener->grid_reset_end();
}
