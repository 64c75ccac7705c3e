#pragma once
#include "platform/prompts.h"

#include <QString>
#include <vector>

class Grid;

// The channel editor's table commands on one group grid: clipboard text in and
// out, line shifts, inserts and removals, fills and name justification, and
// the staging copy of all group grids (`gridcopy`) the Easy Fill and
// copy/move/swap dialogs work on. Row 0 holds the headings and column 0 the
// channel numbers; columns follow the layout of `syst_class` (0 conventional,
// 1 trunk, 2 race). The clipboard itself is the window's business: these take
// and return its text.
namespace tableops {

constexpr int kMaxRows = 200; // channel lines of one group grid

// Last column a command touches, by layout.
int select_all_last_col(int syst_class);  // Select All, Clear Current Group: 10 / 5
int line_sel_last_col(int syst_class);    // Cut/Copy/Paste Line(s): 12 / 5
int shift_last_col(int syst_class);       // Shift Channel Up/Down: 11 / 7
int kept_last_col(int syst_class);        // lines kept by Remove Empty Lines: 12 / 7
int vultabel_last_col(int syst_class);    // copy back of gridcopy: 11 / 5

// A line that counts: Frequency with a value other than 0 (conventional and
// race), a Trunk ID that is not empty (trunk).
bool used_line(const Grid &g, int row, int syst_class);

// Texts of the refusals shown when lines would run past the last row.
QString insert_refused_text(int max_rows = kMaxRows);
QString paste_refused_text(int max_rows = kMaxRows);
QString paste_freq_refused_text(int max_rows = kMaxRows);

// ---- clipboard ----------------------------------------------------------------

// Copy: the selection's clip text; empty (a single empty cell) means the
// clipboard is left as it is.
QString copy_text(const Grid &g);
// Delete: every selected cell becomes empty.
void delete_cells(Grid &g);
// Cut: copy_text, then delete_cells.
QString cut(Grid &g);
// Paste of spreadsheet text at the selection. One value fills the selection
// (written into its first cell, then Fill Down); a block lands from the anchor
// cell rightward and downward, growing the grid up to max_rows lines. A block
// whose lines would run past line max_rows is refused with a message through
// `prompts` and nothing changes (false). An empty clipboard changes nothing.
bool paste(Grid &g, const QString &clipboard, ui::Prompts &prompts, int max_rows = kMaxRows);
// Paste Frequencies: every frequency found in the text (above 25 MHz, not a
// CTCSS tone value, each text once) goes into column 1 from the anchor row
// down; the grid grows as needed. Refused with a message (false) when they
// would run past line max_rows; nothing at all on trunk grids.
bool paste_frequencies(Grid &g, const QString &clipboard, int syst_class, ui::Prompts &prompts,
                       int max_rows = kMaxRows);

// Line selection before Cut/Copy/Paste Line(s): rows kept, columns 1..12 / 1..5.
void select_lines(Grid &g, int syst_class);
// Select All: rows 1..Rows-1, columns 1..10 / 1..5.
void select_all(Grid &g, int syst_class);

// ---- lines ------------------------------------------------------------------------

// Rows Row..RowSel (none when dragged upward) emptied, columns 1..Cols-1.
void clear_selected_lines(Grid &g);
// Insert Empty Line: as many empty lines as rows selected, at the anchor row;
// the grid grows up to max_rows lines. Refused with a message (false) when a
// line holding text would be pushed off the end; a selection dragged upward
// does nothing (true).
bool insert_line(Grid &g, ui::Prompts &prompts, int max_rows = kMaxRows);
// Remove Selected Lines: the lines below move up, the last rows become empty.
void remove_selected_lines(Grid &g);
// Remove Empty Lines: the used lines, in order, at the top; the rest empty.
// Works through its own scratch; a grid without used lines is left alone.
void remove_empty_lines(Grid &g, int syst_class);
// cleangrid: the grid ends at its last row with something in column 1.
void cleangrid(Grid &g);
// Clear All Lockout Channels: lines whose L/Out is exactly "On" are emptied.
void clear_lockouts(Grid &g);
// Empties Frequency..Mode (trunk: Trunk ID..Alert Level) of every line, then
// selects row 1, column 1. The part of Clear Current Group after its question.
void clear_group_lines(Grid &g, int syst_class);
// Clear Current Group: asks first; false when the user said No.
bool clear_current_group(Grid &g, int syst_class, ui::Prompts &prompts);
// Shift Channel Up / Down of a one-row selection; the moved line stays selected.
void shift_up(Grid &g, int syst_class);
void shift_down(Grid &g, int syst_class, int max_rows = kMaxRows);

// ---- fills and names -------------------------------------------------------------

// Fill Down: the anchor row's cells copied into the rows below it, Col..ColSel.
void fill_down(Grid &g);
// Fill Series on the Name column: "Unit 9" continues as "Unit 10", "Unit 11".
void fill_series(Grid &g);
// Trailing digits (at most the last 6) of a text without its trailing blanks:
// false when it doesn't end in a digit.
bool split_series(const QString &text, QString *prefix, int *start);

// Blanks (only blanks) removed at both ends.
QString trim_blanks(const QString &text);
// First 16 characters, blanks removed at both ends.
QString justify_left_text(const QString &name);
// Left-justified, then (16 - length) / 2 blanks in front, halves to even.
QString center_text(const QString &name);
void justify_left(Grid &g);
void center_names(Grid &g);

// ---- staging copy of the group grids ---------------------------------------------

// gridcopy: the text of every cell of group grids 0..19, columns 0..C-1 of the
// grid current when it was taken, rows 0..max_rows. A cell outside reads empty.
class GridCopy
{
public:
    static constexpr int kGroups = 21; // 0..20; grid 20 is never taken

    GridCopy() = default;
    int cols() const { return m_cols; }
    int max_rows() const { return m_max_rows; }
    bool empty() const { return m_cells.empty(); }
    QString at(int col, int row, int group) const;
    void set(int col, int row, int group, const QString &text);
    // Drops everything (the copy after Copy/Move/Swap Memory Channels).
    void release();

    // createdata_fromtab: C = `cols` (the current grid's Cols); grids[g] is group grid g.
    void take(const std::vector<const Grid *> &grids, int cols, int max_rows = kMaxRows);
    // vultabel: writes columns 0..11 (trunk 0..5) of rows 0..Rows-1 of each grid back.
    void put(const std::vector<Grid *> &grids, int syst_class) const;

private:
    int index(int col, int row, int group) const { return (group * (m_max_rows + 1) + row) * m_cols + col; }
    bool inside(int col, int row, int group) const
    {
        return col >= 0 && col < m_cols && row >= 0 && row <= m_max_rows && group >= 0 && group < kGroups;
    }
    int m_cols = 0;
    int m_max_rows = 0;
    std::vector<QString> m_cells;
};

} // namespace tableops
