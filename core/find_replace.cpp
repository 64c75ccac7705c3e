/*
 * Marks, steps through and replaces exact case-sensitive matches in one column of the channel rows
 * (row 1 onward). A hit is both selected and coloured kHitColor. find_all calls clear_marks first,
 * so only the current hits stay coloured.
 */
#include "core/find_replace.h"

#include "core/grid.h"

namespace findrep {

namespace {

// Selecting the single cell moves the cursor there, so after a loop the grid's cursor rests on the
// last cell marked.
void mark(Grid &g, int row, int col)
{
    g.select(row, col, row, col);
    g.set_cell_color(row, col, kHitColor);
}

} // namespace

void clear_marks(const std::vector<Grid *> &grids)
{
    for (Grid *g : grids) {
        if (!g || g->rows() < 2)
            continue;
        for (int r = 1; r < g->rows(); ++r)
            for (int c = 1; c <= 2; ++c)
                g->set_cell_color(r, c, kPlainColor);
        g->select(1, 1, 1, 1);
    }
}

int find_all(const std::vector<Grid *> &grids, int col, const QString &text)
{
    clear_marks(grids);
    if (text.isEmpty())
        return 0;
    int hits = 0;
    for (Grid *g : grids) {
        if (!g)
            continue;
        for (int r = 1; r < g->rows(); ++r)
            if (g->text(r, col).contains(text, Qt::CaseSensitive)) {
                mark(*g, r, col);
                ++hits;
            }
    }
    return hits;
}

bool FindNext::step(Grid &g, int col, const QString &text)
{
    if (text.isEmpty())
        return false;
    // The row advances even on a miss, so false means a miss or the wrap to row 0; row() tells
    // them apart. With 3 rows, calls examine rows 1 and 2, then the next call resets to 0.
    ++m_row;
    if (m_row > g.rows() - 1) {
        m_row = 0;
        return false;
    }
    if (!g.text(m_row, col).contains(text, Qt::CaseSensitive))
        return false;
    mark(g, m_row, col);
    return true;
}

int replace_all(Grid &g, int col, const QString &find, const QString &replacement)
{
    if (find.isEmpty())
        return 0;
    int changed = 0;
    for (int r = 1; r < g.rows(); ++r) {
        QString t = g.text(r, col);
        if (!t.contains(find, Qt::CaseSensitive))
            continue;
        // Every occurrence in the cell is replaced, but the cell counts once: "AA" with find "A"
        // adds 1 to changed.
        t.replace(find, replacement, Qt::CaseSensitive);
        g.set_text(r, col, t);
        ++changed;
    }
    return changed;
}

} // namespace findrep
