#pragma once
#include "platform/prompts.h"

#include <QString>
#include <array>

class Grid;
struct Image;

// The trunk frequency grid of the system parameters window: one line per
// trunk frequency (Frequency, Name, LCN and an unstored L/O column), the
// working copy of a system's trunk frequency table. Plain rules over the Grid
// and a small editor state; the window shows the editors and the cell text
// bar as the state and the Outcome say.
namespace trunktable {

// Logical columns, found by header text.
constexpr int kFreq = 1;
constexpr int kName = 2;
constexpr int kLcn = 3;
constexpr int kLo = 4;
constexpr int kNone = 999;

constexpr int kRows = 200;          // table rows 1..200
constexpr int kEditorColor = 0xE0FFFF;    // in-place editors, light cyan
constexpr int kDuplicateColor = 0x008000; // green mark of a repeated frequency

// Character codes of keys.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

QString duplicate_question();

struct EditState
{
    // Set by the first character typed into a cell; cleared by Enter and a
    // left mouse press. The first LCN digit after it was cleared replaces the cell.
    bool typing_started = false;
    // 0 ascending, 1 descending: the next sort by double click.
    int sort_toggle = 0;
    // Selection-wide writing: a write to the current cell goes to every
    // selected cell. Switched on by typing a frequency into the grid.
    bool wide = false;
    // In-place editors open.
    bool freq_edit = false, name_edit = false, lcn_edit = false;
    // Frequency column of rows 1..200 as the snapshot timer last saw it.
    std::array<QString, kRows + 1> snapshot;

    bool editor_open() const { return freq_edit || name_edit || lcn_edit; }
    void close_editors() { freq_edit = name_edit = lcn_edit = false; }
};

// What the window does after a rule.
struct Outcome
{
    // Editor to show, focus and put the caret at the end of (kFreq, kName, kLcn; 0 none).
    int open = 0;
    bool set_editor_text = false;
    QString editor_text;
    bool close_editors = false; // hide all three
    bool grid_focus = false;
    bool place = false;         // lay the editor over the (new) current cell
    bool modified = false;
    bool sorted = false;
};

// Logical column of grid column `col` / of the current column.
int logical_col(const Grid &g, int col);
int getcol(const Grid &g);

// One write to the current cell: every selected cell while writing is selection-wide.
void write_cell(Grid &g, const EditState &st, const QString &text);
// The current cell moves to the row under the selection; the selection
// becomes that one cell. Nothing on the last row.
void move_down(Grid &g);

// ---- fill and store -------------------------------------------------------------

// Grid check before the store: rows without a frequency emptied, commas in
// names to "_", LCN as the text of its number (empty for 0).
void check_grid(Grid &g);
// Grid store: the rows normalised (trunk frequency rule, names of 16
// characters, LCN above 999 to "0", LCN = row number for a row with a
// frequency and no LCN while the LCN column is shown) and written into rows
// 1..200, columns 1..3 of the slot's table. Rows the grid lacks are kept.
void check_f_data(Grid &g, Image &img, int slot);
// One pass from the top: a row without a frequency is removed, the rows
// below move up; the row that moves into its place is not looked at again.
void remove_empty_line(Grid &g);

// ---- duplicates -----------------------------------------------------------------

// The snapshot timer: column 1 of rows 1..200 into the snapshot, except for
// EDACS SCT systems (type 10), where it keeps what it held.
void take_snapshot(const Grid &g, EditState &st, int type_code);
// v is a duplicate when another row's snapshot entry has the same value.
// Rows this very write goes to (a selection-wide write) don't count.
bool is_duplicate(const Grid &g, const EditState &st, const QString &v);
// Asks about a duplicate: true when v may be written (no duplicate or OK).
bool accept_frequency(const Grid &g, const EditState &st, const QString &v, ui::Prompts &prompts);
// Marks later rows that repeat an earlier row's frequency text green in
// column `col`; leaves the current row on the last row examined.
void mark_duplicates(Grid &g, int col);

// ---- typing ---------------------------------------------------------------------

// A typed character (code) in the grid.
Outcome grid_key_press(Grid &g, EditState &st, int code, ui::Prompts &prompts);
// Keys the in-place editors and the cell text bar's boxes take.
bool editor_accepts(int logical, int code);
bool bar_accepts(int logical, int code);
// Enter in an in-place editor (kFreq, kName, kLcn) with its text.
Outcome editor_enter(Grid &g, EditState &st, int logical, const QString &text, ui::Prompts &prompts);
// The cell (row, col) is left while an editor is open: the open editor's text
// goes into it (a frequency through the trunk rule, no duplicate test) and
// all editors close. False when none was open.
bool leave_cell(Grid &g, EditState &st, int row, int col, const QString &freq, const QString &name,
                const QString &lcn);
// Esc: the Frequency and Name editors close without writing.
Outcome escape(EditState &st);
// Double click on the current cell (also F2 on Frequency and Name).
Outcome double_click(Grid &g, EditState &st);
Outcome key_f2(Grid &g, EditState &st);
// Delete: the selected cells emptied.
void delete_cells(Grid &g, EditState &st);
// Tab / Shift+Tab: next / previous shown cell.
void tab_next(Grid &g);
void tab_prev(Grid &g);

// ---- cell text bar ------------------------------------------------------------------

struct Bar
{
    bool keep = true;  // nothing changes (selection runs right, or column 0)
    int box = 0;       // box shown: kFreq, kName, kLcn or 0 none
    QString text;
};
Bar edittabel(const Grid &g);
// Enter in a bar box.
void bar_enter(Grid &g, EditState &st, int logical, const QString &text);

// ---- Edit menu ----------------------------------------------------------------------

// Copy: the selection's clip text (empty: the clipboard stays as it is).
QString copy_text(const Grid &g);
// Cut: the copy, then the selection emptied.
QString cut(Grid &g, EditState &st);
// Paste of clip text from the current cell; the area ends at the last row
// and, past the last column, at LCN. The grid never grows.
void paste(Grid &g, const QString &clipboard);
// Paste Frequencies: the frequencies in a text (with a point, above 136 MHz,
// no CTCSS tone value, each once, in text order) into the Frequency column
// from the current row down. Only on the Frequency column.
void paste_frequencies(Grid &g, const QString &clipboard);
// Whole lines: column 1 to the last column, rows kept.
void select_grid_lines(Grid &g);
void fill_grid_down(Grid &g);
void clear_grid_lines(Grid &g);
// The current row becomes empty; the rows below move down, the last one is lost.
void insert_line(Grid &g);
// The selected rows removed, the rows below move up.
void remove_selected_lines(Grid &g);
// Sorts the selected rows on `column` (order 1 ascending, 2 descending),
// renumbers column 0; ascending moves rows without a frequency to the bottom.
void sort_grid_column(Grid &g, int column, int order);
// L/O double click: "On" <-> "Off", other text kept.
void toggle_lo(Grid &g);

} // namespace trunktable
