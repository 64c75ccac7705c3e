#pragma once
#include <QString>

// What a table view needs of a table of text cells: its size, fixed heading
// rows and columns, cells, widths in twips, the selection (anchor and other
// end) and the top row, and a listener that hears of every change. The
// program's grid (core/grid.h) is one; the view (platform/grid_view.h) knows
// only this.
class TableSource
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Cells in the given range changed their text or colour.
        virtual void grid_cells_changed(int top, int left, int bottom, int right) = 0;
        // Row or column counts or fixed counts are about to change / changed.
        virtual void grid_reset_begin() = 0;
        virtual void grid_reset_end() = 0;
        virtual void grid_selection_changed() = 0;
        virtual void grid_widths_changed() = 0;
        virtual void grid_top_row_changed() = 0;
        // The table is going away: forget it (a view may outlive the table
        // its window held as a member).
        virtual void grid_destroyed() {}
    };

    virtual ~TableSource() = default;

    virtual int rows() const = 0;
    virtual int cols() const = 0;
    virtual int fixed_rows() const = 0;
    virtual int fixed_cols() const = 0;
    virtual QString text(int row, int col) const = 0;
    virtual void set_text(int row, int col, const QString &text) = 0;
    // 0xRRGGBB, or -1 for the default background.
    virtual int cell_color(int row, int col) const = 0;
    virtual int col_width(int col) const = 0;
    virtual int row() const = 0;
    virtual int col() const = 0;
    virtual int row_sel() const = 0;
    virtual int col_sel() const = 0;
    virtual int top_row() const = 0;

    // The view follows the user's selection, scrolling and column sizing with
    // these; they do not report back to the listener.
    virtual void set_selection_quiet(int row, int col, int row_sel, int col_sel) = 0;
    virtual void set_top_row_quiet(int row) = 0;
    virtual void set_col_width_quiet(int col, int twips) = 0;

    virtual void set_listener(Listener *l) = 0;
    virtual Listener *listener() const = 0;
};
