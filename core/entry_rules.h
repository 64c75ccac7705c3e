#pragma once
#include "core/appstate.h"
#include "core/column_kind.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Grid;
struct SoftBandplan;

// How one cell of the channel editor's group grids is edited: the edit bar
// above the grids, the in-place editors laid over the current cell, what a
// typed value becomes, where Enter moves, the default data of a new line and
// the name and tone suggestions. Plain rules over a Grid and a small editor
// state; the window shows what the state says and performs the Outcome.
namespace entry {

// A key code within lo..hi.
constexpr bool code_in(int code, int lo, int hi) { return code >= lo && code <= hi; }

// Character codes of typed keys.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kSpace = 32;

// Cell backgrounds: a value the editor changed or refused, and the normal one.
constexpr int kLightYellow = 0xFFFFC0;
constexpr int kWhite = 0xFFFFFF;

// What the rules read besides the grid.
struct Context
{
    int syst_class = 0;   // 0 conventional, 1 trunk, 2 race
    int type_code = 0;    // sysf::type of cur_syst: status comments
    int shown_type = 0;   // type the system window's type list shows: ID checks, format hint
    std::array<int, 20> opts{};   // software options
    DefaultData defdata;
    const SoftBandplan *plan = nullptr;
    int max_rows = 200;
    // Entries of the edit bar's lists: tone box, step box, alert level, alert.
    QStringList tones, steps, levels, alerts;

    bool opt(int i) const { return i >= 0 && i < 20 && opts[static_cast<size_t>(i)] == 1; }
};
// Everything but the lists, from the program state.
Context make_context(const AppState &st);

// The edit bar's option buttons as the bar set them up.
struct OptionBar
{
    bool shown = false;                // the option frame is shown
    std::array<QString, 5> captions;   // empty caption: button hidden
    int selected = -1;
};

// The edit bar's lists.
enum class BarList { Tones, Steps, Levels, Alerts };

using ToneLabels = std::array<QString, 8>;

// Form-level state of the editor. The window shows the editors, the lists
// and the suggestion panel as this says after every call.
struct EditorState
{
    // Text of a Frequency cell from before the first key typed into it; Esc puts it back.
    bool freq_saved = false;
    QString saved_freq;
    int saved_row = -1, saved_col = -1;
    // 0 after a left mouse press and after Enter in a Frequency, Name or
    // Comments cell: the next key typed into a Trunk ID cell replaces it.
    int replace_flag = 0;
    // Set by a pick from the name suggestions, by Esc and when the window
    // becomes active: the next Tab or Shift+Tab only refocuses the grid.
    bool list_pick = false;
    int sort_up = 0;

    // In-place editors shown (freq_edit, name_edit, ctcss_edit).
    bool freq_edit = false;
    bool name_edit = false;
    bool ctcss_edit = false;
    // Tone suggestion panel and its eight labels (0..4 CTCSS, 5..7 DCS).
    bool tone_panel = false;
    ToneLabels tone_labels;
    // Name suggestions under the cell (List1) and under the bar (List4).
    bool list1 = false;
    QStringList list1_entries;
    bool list4 = false;
    QStringList list4_entries;

    OptionBar options;
    // Current entry of each bar list (-1 none).
    int tone_index = -1, step_index = -1, level_index = -1, alert_index = -1;

    int &index_of(BarList l);
    void drop_saved() { freq_saved = false; saved_freq.clear(); saved_row = saved_col = -1; }
    void hide_editors() { freq_edit = name_edit = ctcss_edit = false; }
};

// What the window does after a call, beyond mirroring the state.
struct Outcome
{
    enum class Focus { None, Grid, FreqEdit, NameEdit, CtcssEdit };
    bool consumed = true;        // the key was handled or dropped; false: not ours
    bool modified = false;       // mark the current system changed
    bool place_editors = false;  // lay the in-place editors over the current cell (position_edit)
    Focus focus = Focus::None;   // give this the focus (an editor: caret at the end)
    bool set_editor_text = false;// the in-place editor being shown takes editor_text
    QString editor_text;
    int label4 = -1;             // character counter to show, -1 unchanged
    bool bar_changed = false;    // a bar list's index or the option buttons changed
    bool sort_nu = false;        // run the column-1 sort toggle
    int sort_code = 0;           // sort the group on column 2 with this code
};

// ---- Keys -----------------------------------------------------------------

// The character code a key press types, as the editor's filters count keys:
// Enter 13, Backspace 8, Tab 9, Esc 27, Ctrl+A..Z 1..26, else the first
// character of the event's text; -1 for keys that type nothing (arrows,
// function keys, Delete, bare modifiers).
int key_code(int qt_key, Qt::KeyboardModifiers mods, const QString &text);

// The text editors of the edit bar and the in-place editors.
enum class Box { FreqText, NameText, CtcCombo, FreqEdit, NameEdit, CtcssEdit };
// Whether a typed key reaches the box; false: it is dropped silently.
bool box_accepts(Box box, int code, int syst_class);

// ---- Cursor moves after Enter -----------------------------------------------

enum class MoveKind { Down, Right, Column1 };
struct Move
{
    MoveKind kind;
    int n = 0;
};
// Enter typed into the grid, or committed in an in-place editor.
enum class EnterFrom { Grid, Editor };
// The moves Enter makes in a column, by the software options. Empty: Enter
// doesn't move (Alert Level of conventional and race grids).
std::vector<Move> enter_moves(ColKind kind, int syst_class, const std::array<int, 20> &opts, EnterFrom from);
// Down: one row below the selection's end; Right n: n columns from the
// selection's end column; Column1. A move that would leave the grid is skipped.
void move_cursor(Grid &g, const std::vector<Move> &moves);
// A new row at the end when Enter is pressed on the last row and the grid has
// fewer than max_rows channel rows (scrolled two rows, numbered). True when grown.
bool grow_at_last_row(Grid &g, int max_rows);

// ---- Default channel data ------------------------------------------------------

// Conventional and race lines: L/Out, Tone L/Out, ATT, Alert, Alert Level of `row`.
void fil_defdata(Grid &g, int row, const DefaultData &d);
// Talkgroup lines: L/Out, the status comment (into an empty comment), Alert, Alert Level.
void fil_defdatat(Grid &g, int row, const DefaultData &d, int type_code);

// ---- The edit bar --------------------------------------------------------------

struct BarSetup
{
    enum class Frame { Keep, None, Text, Option };
    enum class Control { None, FreqText, NameText, CtcCombo, StepCombo, Combo3, Alert };
    bool play_bar = false;       // alert play bar and the pop-up's "Play"
    Frame frame = Frame::Keep;   // Keep: the bar stays as it was (selection spans columns, column 0)
    Control control = Control::None;
    QString text;                // freqText / nametext take this
    int max_length = 0;          // nametext: 17 (Name) or 33 (Comments)
    int width_twips = 0;         // nametext: 1815 or 3000
    bool label4 = false;         // character counter beside nametext
    bool label5 = false;         // ID format hint shown (trunk grids' Trunk ID)
    QString hint;                // text of the hint
};
// edittabel: the bar for the grid's current selection. `captions` are the
// option captions of the current column (the layout's column_options); the
// option buttons in `st` are set from them.
BarSetup edittabel(const Grid &g, EditorState &st, const Context &ctx, const std::array<QString, 5> &captions);

// Enter in the bar's boxes: the value written into every selected cell, and
// the text the box then shows.
QString freqtext_enter(Grid &g, const Context &ctx, const QString &text);
void nametext_enter(Grid &g, EditorState &st, const QString &text, int max_length);
QString ctc_combo_enter(Grid &g, const QString &text);
// A key released in nametext: List4 holds the known names that begin with the text.
void nametext_key_up(EditorState &st, const QStringList &names, const QString &text);
// An entry chosen from a bar list (by mouse, or by a change of its index).
void list_choose(Grid &g, EditorState &st, const Context &ctx, BarList list, int index);
// A click on option button i (written only while the selection is one column).
Outcome option_click(Grid &g, EditorState &st, int i);
// A click on suggestion label i: ctcss_edit hides, the text goes to the tone
// box (returned) and into the selection.
QString label10_click(Grid &g, EditorState &st, int i);

// Option columns: the next visible button (after the last, or with none of
// 0..3 selected, button 0), written by apply_option.
void cycle_option(Grid &g, EditorState &st);
// Narrows the selection to the current column and writes the selected caption.
void apply_option(Grid &g, const EditorState &st);

// ---- The in-place editors ------------------------------------------------------

// position_edit: which editors lie over the current cell and their texts.
// Editors of other columns are hidden; none is shown here.
struct Placement
{
    bool freq = false, name = false, ctcss = false, step = false;
    QString freq_text, name_text, ctcss_text;
};
Placement position_edit(const Grid &g, EditorState &st);

// Enter in freq_edit / name_edit / ctcss_edit: the value committed into the
// current cell, the line completed and the cursor moved as the options say.
Outcome freq_edit_enter(Grid &g, EditorState &st, const Context &ctx, const QString &text);
// What Enter in freq_edit writes into (row, col) and its line, without moving:
// the value checked (frequency or trunk ID), the line's defaults and the band
// plan. freq_edit hides.
void commit_freq_edit(Grid &g, EditorState &st, const Context &ctx, int row, int col, const QString &text);
Outcome name_edit_enter(Grid &g, EditorState &st, const Context &ctx, const QString &text);
Outcome ctcss_edit_enter(Grid &g, EditorState &st, const QString &text);
// A tone typed into a cell: through versub when its numeric value isn't 0
// ("Search" and the empty text stay), light yellow when that changed it.
void commit_tone(Grid &g, int row, int col, const QString &text);
// A left click on a name suggestion (List1).
Outcome list1_pick(Grid &g, EditorState &st, const QString &entry);

// ---- Suggestions and completion --------------------------------------------------

// Known names that begin with `prefix` (exact, case-sensitive).
QStringList name_suggestions(const QStringList &names, const QString &prefix);
// The tone suggestion labels for a typed text.
void tone_suggestions(const QString &text, ToneLabels &labels);

// Text, caret and selection of a tone box.
struct ComboText
{
    QString text;
    int sel_start = 0;
    int sel_length = 0;
};
// AutoComplete: the box after key `code`. Typing only ever produces the
// beginning of a list entry, the rest of which is appended and selected; a
// key no entry continues leaves the text as it was.
ComboText AutoComplete(const ComboText &box, int code, const QStringList &entries);
// A key other than Enter typed into the bar's tone box (filter, then
// completion); the suggestion panel shows and follows the new text.
ComboText ctc_combo_key(EditorState &st, const ComboText &box, int code, const QStringList &entries);

} // namespace entry
