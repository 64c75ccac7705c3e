#pragma once
#include "platform/table_source.h"

#include <QString>
#include <vector>

// A table of text cells with fixed heading rows and columns, a selection and
// the operations the program's grids rely on: clip text (TAB between cells,
// CR between rows), filling a selection with one value and the row sort.
// Plain data: a view shows it through a listener, several windows reuse it.
//
// Selection: the anchor cell (row(), col()) and the other end of the range
// (row_sel(), col_sel()). The other end may lie above or left of the anchor;
// operations that need a range use top()..bottom(), left()..right().
//
// The listener is told about every change, so that a view can follow;
// changes made while an UpdateBlock is alive are reported once, as a reset.
class Grid : public TableSource
{
public:
    using Listener = TableSource::Listener;

    // Row sort codes.
    enum SortCode {
        GenericAscending = 1,   // numbers by value before other text, text ignoring case
        GenericDescending = 2,
        NumericAscending = 3,   // numeric value of the text (0 when none)
        NumericDescending = 4,
        StringNoCaseAscending = 5,
        StringNoCaseDescending = 6,
        StringAscending = 7,    // text with regard to case
        StringDescending = 8,
    };

    Grid(int rows = 2, int cols = 2, int fixed_rows = 1, int fixed_cols = 1);
    Grid(const Grid &other);
    Grid &operator=(const Grid &other);
    ~Grid() override;

    int rows() const override { return m_rows; }
    int cols() const override { return m_cols; }
    int fixed_rows() const override { return m_fixed_rows; }
    int fixed_cols() const override { return m_fixed_cols; }

    // Changing the counts keeps the cells that stay; new cells are empty. The
    // row count never goes below the fixed rows nor above max_rows(). The
    // selection and the top row are pulled inside the new size.
    void set_rows(int rows);
    void set_cols(int cols);
    void set_fixed_rows(int n);
    void set_fixed_cols(int n);
    // Upper bound for the row count; 0 (default) means none.
    void set_max_rows(int n);
    int max_rows() const { return m_max_rows; }

    // Cell text; a cell outside the grid reads as empty and ignores writes.
    QString text(int row, int col) const override;
    void set_text(int row, int col, const QString &text) override;
    bool valid(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }

    // Cell background as 0xRRGGBB, or -1 for the default.
    int cell_color(int row, int col) const override;
    void set_cell_color(int row, int col, int rgb);

    // Empties every cell, fixed ones included, and clears the colours.
    void clear();
    // Empties the cells of rows r1..r2, columns c1..c2 (clamped to the grid).
    void clear_range(int r1, int c1, int r2, int c2);
    // Writes 1..rows-1 into column 0 of the rows below the heading row.
    void number_rows();

    // Selection. Setting the anchor row (column) also moves the other end's
    // row (column) to it; set the other end afterwards for a range.
    int row() const override { return m_row; }
    int col() const override { return m_col; }
    int row_sel() const override { return m_row_sel; }
    int col_sel() const override { return m_col_sel; }
    void set_row(int r);
    void set_col(int c);
    void set_row_sel(int r);
    void set_col_sel(int c);
    // Anchor and other end in one step.
    void select(int row, int col, int row_sel, int col_sel);
    int top() const { return qMin(m_row, m_row_sel); }
    int bottom() const { return qMax(m_row, m_row_sel); }
    int left() const { return qMin(m_col, m_col_sel); }
    int right() const { return qMax(m_col, m_col_sel); }

    // Every selected cell gets the text.
    void fill_selection(const QString &text);
    // The selected cells row by row: TAB between cells, CR between rows, no
    // line end after the last row.
    QString clip() const;
    // Writes block text into the selection from its top-left cell: TAB moves
    // to the next cell, CR to the next row; what lies outside the selection
    // (or outside the grid) is dropped.
    void set_clip(const QString &text);

    // Sorts rows top()..bottom() (all rows below the fixed rows when the
    // selection is a single row), keyed on columns left()..right() in order.
    // Whole rows move; rows with equal keys keep their order.
    void sort(int code);

    // Inserts an empty row before `at` (at == rows() appends); removes row `at`.
    // Both respect max_rows() and never touch the fixed rows.
    void insert_row(int at);
    void remove_row(int at);

    // Column widths in twips (0 hides a column).
    int col_width(int col) const override;
    void set_col_width(int col, int twips);

    // First scrollable row shown at the top of a view.
    int top_row() const override { return m_top_row; }
    void set_top_row(int row);

    void set_listener(Listener *l) override { m_listener = l; }
    Listener *listener() const override { return m_listener; }

    // Holds back the listener's reports until it is destroyed, then reports a
    // reset once. For bulk loads.
    class UpdateBlock
    {
    public:
        explicit UpdateBlock(Grid &g);
        ~UpdateBlock();
        UpdateBlock(const UpdateBlock &) = delete;
        UpdateBlock &operator=(const UpdateBlock &) = delete;

    private:
        Grid &m_grid;
    };

    // For a view that tracks the user's selection and scrolling: changes the
    // values without reporting back.
    void set_selection_quiet(int row, int col, int row_sel, int col_sel) override;
    void set_top_row_quiet(int row) override;
    void set_col_width_quiet(int col, int twips) override;

private:
    int index(int row, int col) const { return row * m_cols + col; }
    void resize_storage(int rows, int cols);
    void clamp_selection();
    void reset_begin();
    void reset_end();
    void cells_changed(int top, int left, int bottom, int right);
    void selection_changed();

    int m_rows = 0, m_cols = 0;
    int m_fixed_rows = 1, m_fixed_cols = 1;
    int m_max_rows = 0;
    std::vector<QString> m_cells;
    std::vector<int> m_colors;
    std::vector<int> m_widths;
    int m_row = 0, m_col = 0, m_row_sel = 0, m_col_sel = 0;
    int m_top_row = 0;
    Listener *m_listener = nullptr;
    int m_block = 0;
    bool m_dirty = false;
};

// Compares two cell texts under a sort code's key rule (ascending sense):
// negative, 0 or positive.
int grid_compare(const QString &a, const QString &b, int code);
