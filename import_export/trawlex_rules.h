#pragma once
#include "core/grid.h"

#include <QString>
#include <QStringList>
#include <functional>

// Trawlex, the talkgroup catcher: text copied from a web page becomes a list of
// working lines, each line a grid row cut at its blanks; filter rules clean
// the lines and the grid's cells go back out through the clipboard. Plain
// code: the window only moves text between the clipboard, its controls and
// the Workbench.
namespace trawlex {

constexpr int kClipLimit = 58000;  // characters of intake text kept
constexpr int kMinSplit = 2;
constexpr int kMaxSplit = 26;
constexpr int kDefaultSplit = 3;
// Upper bound for the whole line list after "Replace string:" (characters):
// a short text replaced by a long one can't blow the list up past this.
constexpr qsizetype kMaxListChars = 4000000;

// ---- intake --------------------------------------------------------------------

// The clipboard text as taken in: a blank and a CR appended.
QString intake_text(const QString &clipboard);
// Drops TAB, 11, 12, 14..31 and everything from 126 up (tabs vanish, so cells a
// page separated by tabs run together), then keeps the first kClipLimit
// characters.
QString filter_intake(const QString &text);
// Lines ended by CR or LF; empty parts and parts of a single blank are no
// lines. Text after the last line break is not a line.
QStringList split_clip_lines(const QString &text);

// ---- row splitting -------------------------------------------------------------

// Runs of blanks become one blank; the last character always stays.
QString collapse_blanks(const QString &line);
// Cells of columns 1, 2, ... for a line: the first split-1 words one per
// column, the rest of the line in the next. A line starting with a blank has
// an empty first cell. Empty for a line that makes no row ("" or " ").
QStringList split_row(const QString &line, int split);
bool makes_row(const QString &line);

// ---- filter rules --------------------------------------------------------------

struct FilterRules
{
    bool remove_containing = false;     // "Remove lines containing this string:"
    QString remove_containing_text;
    bool need_number = false;           // "Line must contain a number"
    bool remove_string = false;         // "Remove string:"
    QString remove_string_text;
    bool replace_string = false;        // "Replace string:" ... "by:"
    QString replace_from, replace_to;
    bool remove_not_containing = false; // "Remove lines NOT containing this string:"
    QString not_containing_text;
    bool need_digits = false;           // "Line must contain number of at least " n "digits AND"
    int digits = 2;                     // 2..5
    bool divisible16 = false;           // "Number must be dividable by 16"
    bool upper = false;                 // "Convert Text To Upper Case"
    bool lower = false;                 // "Convert Text To Lower Case"
};

// n characters in a row that are all digits 0..9; with divisible16, some such
// window must also be a number above 0 divisible by 16 (1600 passes n 3
// through 160).
bool has_digit_run(const QString &line, int n, bool divisible16);

struct FilterOutcome
{
    QStringList lines;
    bool replace_skipped = false; // "Replace string:" would have made the list too long
};
// The ticked rules in their fixed order; every comparison has case. Empty
// lines are never removed.
FilterOutcome apply_rules(const QStringList &lines, const FilterRules &rules);

QString too_long_text();

// ---- grid commands ---------------------------------------------------------------

// A row as a line: " " + cell for columns 1..last, trimmed, one blank appended.
QString line_from_row(const Grid &g, int row);
QStringList lines_from_grid(const Grid &g);

// Size of a pasted block less one row and one column.
int paste_rows(const QString &clip);
int paste_cols(const QString &clip, int rows);
// Paste at the current cell: the block's selection is cut at the grid's last
// row and column; the grid never grows.
void paste(Grid &g, const QString &clip);
// T = A + " " + B on every row below the header; A and B emptied unless T.
void combine(Grid &g, int a, int b, int t);
void clear_column(Grid &g, int c);
// Current cell row 1, column 0; the selection reaches the last row and column.
void select_all(Grid &g);
// A selection of several rows in one column: sorts those rows by it, generic
// order, ascending when sort_desc is 0 (then 1) and descending when 1 (then 0);
// renumbers column 0. False (nothing done) for any other selection.
bool sort_column(Grid &g, int &sort_desc);
bool sorts_on_double_click(const Grid &g);
bool edits_on_double_click(const Grid &g);

// Status bar panels 2..6 for the grid's selection.
struct StatusTexts
{
    QString selection, row, row_sel, col, col_sel;
};
StatusTexts status_texts(const Grid &g);
QString char_count_panel(const QString &label);

// ---- the window's working state ---------------------------------------------------

class Workbench
{
public:
    Workbench();

    Grid grid{10, 10};
    QStringList lines;      // the working line list
    int grid_rows = 0;      // rows filled since the last rebuild
    int split = kDefaultSplit;
    QString clip_text;      // intake text, filtered and limited
    QString undo_text;      // what Undo takes in again
    int sort_desc = 0;
    // Width of a text in the window's font, in twips; none: widths stay.
    std::function<int(const QString &)> text_width;

    // "&Import From Clipboard": the line list and grid from the text.
    void intake(const QString &clipboard);
    // A new split count: rows rebuilt from the unchanged line list.
    void resplit(int split_count);
    // Filter "Apply": rules on the line list, then the grid rebuilt. Returns the
    // outcome's flags (lines already stored).
    FilterOutcome apply(const FilterRules &rules);
    // The line list rebuilt from the grid (a cell change, Enter, Delete).
    void rebuild_lines();
    // "Clear": everything empty.
    void clear();
    // "Undo": the text to put back on the clipboard, taken in again.
    QString undo();
    // "Copy Selection to Clipboard": undo_text becomes the intake text; the
    // selection's clip text, empty when there is nothing to copy.
    QString copy_selection();

    // Adds a row for each line after the filled ones.
    void fill_grid_from_lines(const QStringList &src);
    // Empty grid of 10 by 10, data columns `width` twips, column 0 1000 twips.
    void reset_grid(int width);

private:
    void number_header(int from_col);
};

} // namespace trawlex
