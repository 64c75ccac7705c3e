#pragma once
#include "core/entry_rules.h"

// The input events of the channel editor's group grids: typed characters,
// keys with a meaning of their own, double click, F2, Esc, the Tab walk and
// leaving a cell with an in-place editor open. Each handler works on the
// grid of the current group; the window performs the Outcome and then shows
// the editors, lists and panel as the EditorState says.
//
// Wiring in the window (one EditorState per window, a Context from
// make_context plus the layout's option lists and the system window's type):
// - grid key press: grid_key_down(qt key, modifiers); then, when key_code()
//   of the event is >= 0, grid_key_press(code). Keep Space, letters, Enter
//   and Backspace away from the view's own editing; arrows, Home, End and
//   the page keys stay the view's navigation. Tab / Shift+Tab: tab_next /
//   tab_prev instead of the focus chain. Key release: grid_key_up.
// - window-level Esc (seen before the grid): key_escape; F2: key_f2.
// - mouse: left press left_mouse_press, then edittabel; click position_edit;
//   double click double_click; drag within one column show_column_help (and
//   edittabel when neither bar frame is shown), over several columns hide
//   both frames (options.shown = false).
// - selection change: leave_cell for the cell left while an editor is shown,
//   then selection_changed, edittabel, position_edit, show_column_help.
// - Enter in freq_edit / name_edit / ctcss_edit: freq_edit_enter /
//   name_edit_enter / ctcss_edit_enter; their keys through box_accepts; in
//   ctcss_edit (option 14) and the bar's tone box the other keys through
//   AutoComplete / ctc_combo_key.
// - edit bar: freqtext_enter, nametext_enter (+ nametext_key_up),
//   ctc_combo_enter, list_choose, option_click, label10_click, list1_pick.
namespace entry {

// Key down in a grid (before the typed character). `qt_key` is the Qt key
// code; letters count whatever the Shift state; keypad keys carry
// Qt::KeypadModifier. Delete empties the selection; Space cycles an option
// column; letters and digits set On/Off and Mode; Space, Shift+Space and
// keypad +/- step the bar's lists, which then write into the selection.
Outcome grid_key_down(Grid &g, EditorState &st, const Context &ctx, int qt_key, Qt::KeyboardModifiers mods);

// A typed character (key_code) in a grid: the column's entry rule.
Outcome grid_key_press(Grid &g, EditorState &st, const Context &ctx, int code);

// Key released in a grid: the name suggestions under a Name cell.
void grid_key_up(const Grid &g, EditorState &st, const Context &ctx, const QStringList &names);

// Double click on a cell; also F2 in columns 1 and 2.
Outcome double_click(Grid &g, EditorState &st, const Context &ctx);
// F2 at window level: ctcss_edit in a tone column, a double click in columns 1 and 2.
Outcome key_f2(Grid &g, EditorState &st, const Context &ctx);
// Esc at window level: the editors and the tone panel hide without writing,
// the suggestion lists hide, a saved frequency text goes back into its cell.
Outcome key_escape(Grid &g, EditorState &st);

// Tab and Shift+Tab: the next / previous cell, skipping columns of zero
// width; once only a refocus after a pick from the name suggestions or Esc.
void tab_next(Grid &g, EditorState &st);
void tab_prev(Grid &g, EditorState &st);

// Texts of the in-place editors.
struct EditorTexts
{
    QString freq, name, ctcss;
};
// The current cell (row, col) is being left while an in-place editor is
// shown (Tab, arrows, a click, another group, a menu command): that editor's
// text is committed into it by the rules Enter follows, and the editors hide.
void leave_cell(Grid &g, EditorState &st, const Context &ctx, int row, int col, const EditorTexts &texts);

// The grid's selection moved: the name suggestions hide; a saved frequency
// text of another cell is dropped.
void selection_changed(const Grid &g, EditorState &st);
// Left mouse press on a grid.
void left_mouse_press(EditorState &st);

} // namespace entry
