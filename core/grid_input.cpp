/*
 * Turns key, mouse and focus events on a group grid into cell edits and an Outcome that the window
 * acts on. grid_key_down handles keys that have a meaning of their own before the character
 * arrives. grid_key_press then sends the typed character to a rule for its column. double_click,
 * key_f2, key_escape, the Tab walk and leave_cell cover the remaining events. EditorState carries
 * what must survive between events: which in-place editor is shown, the saved frequency text that
 * Esc restores, the replace flag that a mouse press resets, and the suggestion lists. Context
 * supplies the option switches, the row limit, the system class and the bar lists.
 */
#include "core/grid_input.h"

#include "core/grid.h"
#include "core/numtext.h"
#include "core/table_check.h"
#include "core/talkgroup_id.h"
#include "core/validators.h"

namespace entry {

namespace {


// Picks the Context list that a bar list draws from; Alerts and any value not listed fall to the
// alerts list.
const QStringList &entries_of(const Context &ctx, BarList l)
{
    switch (l) {
    case BarList::Tones:
        return ctx.tones;
    case BarList::Steps:
        return ctx.steps;
    case BarList::Levels:
        return ctx.levels;
    case BarList::Alerts:
    default:
        return ctx.alerts;
    }
}

// Steps a bar list by delta. Stepping past the end by one starts again at the
// first entry when `wrap`; any other move out of the list does nothing.
bool step_list(Grid &g, EditorState &st, const Context &ctx, BarList l, int delta, bool wrap)
{
    const int count = static_cast<int>(entries_of(ctx, l).size());
    // An empty list has nothing to choose, so the caller's Outcome stays unmodified.
    if (count == 0)
        return false;
    int n = st.index_of(l) + delta;
    // Worked case: with five entries, index 4 and delta 1 give 5, which wraps to 0 when `wrap` is
    // set. Any n at or past the end wraps, so keypad +10 is passed with wrap false; from index 2
    // it gives 12 and is refused. A move below 0 is always refused.
    if (n >= count && wrap)
        n = 0;
    if (n < 0 || n >= count)
        return false;
    list_choose(g, st, ctx, l, n);
    return true;
}

// Maps a list column to its bar list; every other kind, Alert included, maps to Alerts.
BarList list_of(ColKind kind)
{
    switch (kind) {
    case ColKind::Ctcss:
        return BarList::Tones;
    case ColKind::Step:
        return BarList::Steps;
    case ColKind::AlertLevel:
        return BarList::Levels;
    default:
        return BarList::Alerts;
    }
}

QString cell(const Grid &g) { return g.text(g.row(), g.col()); }

// Drops the last character of the current cell; an empty cell stays empty.
void chop_cell(Grid &g)
{
    QString t = cell(g);
    t.chop(1);
    g.set_text(g.row(), g.col(), t);
}

// The show-editor step that opens an in-place editor at the first key.
// False when the key is a Space that has to be dropped.
bool open_editor_on_key(bool option_on, int code, bool &shown, Outcome &o, Outcome::Focus focus)
{
    // With the option off, or on Enter, typing goes on in the grid without an editor.
    if (!option_on || code == kEnter)
        return true;
    // A Space before the editor is shown ends the handling; once the editor is shown, Space
    // reaches the rule below.
    if (code == kSpace && !shown)
        return false;
    shown = true;
    o.focus = focus;
    return true;
}

void key_frequency(Grid &g, EditorState &st, const Context &ctx, int code, Outcome &o)
{
    // Saves the cell's text the first time a key lands on this cell, so key_escape can put it
    // back; moving to another cell replaces the save.
    if (!st.freq_saved || st.saved_row != g.row() || st.saved_col != g.col()) {
        st.freq_saved = true;
        st.saved_freq = cell(g);
        st.saved_row = g.row();
        st.saved_col = g.col();
    }
    if (!open_editor_on_key(ctx.opt(1), code, st.freq_edit, o, Outcome::Focus::FreqEdit))
        return;
    // Only codes this filter lets through go on. Of those, the append further down takes only
    // codes above 44, which are '-', '.' and the digits.
    if (!(code_in(code, 0, 13) || code == '-' || code == '.' || code_in(code, '0', '9')))
        return;
    if (code == kBackspace)
        chop_cell(g);
    if (code == kEnter) {
        st.replace_flag = 0;
        const int row = g.row();
        const QString f = cell(g);
        // Only a text that reads as a non-zero number is committed. Empty Step and Mode cells get
        // Auto and the band plan is checked. The text is reformatted by check_freq, and with
        // option 9 an empty name becomes the formatted value followed by MHz.
        if (num::val(f) != 0) {
            if (g.text(row, convcol::step).isEmpty())
                g.set_text(row, convcol::step, QStringLiteral("Auto"));
            if (g.text(row, convcol::mode).isEmpty())
                g.set_text(row, convcol::mode, QStringLiteral("Auto"));
            if (ctx.plan)
                check_bandplan(g, row, f, *ctx.plan);
            const QString v = check_freq(f);
            g.set_text(row, g.col(), v);
            if (ctx.opt(9) && g.text(row, convcol::name).isEmpty())
                g.set_text(row, convcol::name, v + QStringLiteral(" MHz"));
            fil_defdata(g, row, ctx.defdata);
        }
        // After the commit the cursor moves on, so the steps below act on the new cell. The saved
        // text is dropped so that Esc no longer undoes a committed entry.
        grow_at_last_row(g, ctx.max_rows);
        move_cursor(g, enter_moves(ColKind::Frequency, ctx.syst_class, ctx.opts, EnterFrom::Grid));
        st.drop_saved();
        position_edit(g, st);
    }
    // The placeholder text Empty is cleared so the first digit starts a fresh value.
    if (cell(g) == QLatin1String("Empty"))
        g.set_text(g.row(), g.col(), QString());
    // A cell already longer than 9 characters takes no more, so a typed value reaches at most 10
    // characters.
    if (cell(g).size() > 9)
        return;
    if (code > 44)
        g.fill_selection(cell(g) + QChar(code));
    // label4 reports the current length, and with option 1 the shown editor mirrors the cell.
    o.label4 = static_cast<int>(cell(g).size());
    if (ctx.opt(1)) {
        o.set_editor_text = true;
        o.editor_text = cell(g);
    }
}

void key_trunk_id(Grid &g, EditorState &st, const Context &ctx, int code, Outcome &o)
{
    if (!open_editor_on_key(ctx.opt(1), code, st.freq_edit, o, Outcome::Focus::FreqEdit))
        return;
    // This filter refuses codes below 45, '/', and the letter ranges it names. Unlike the
    // frequency rule, this rule has no Enter or Backspace step.
    if (code < 45 || code == '/' || code_in(code, ':', 'H') || code_in(code, 'J', 'h') || code > 'i')
        return;
    if (cell(g) == QLatin1String("Empty"))
        g.fill_selection(QString());
    if (st.replace_flag == 0) {
        // The first character after a mouse press replaces the old ID.
        st.replace_flag = 1;
        g.fill_selection(QString());
    }
    // The same 10-character ceiling as the frequency rule.
    if (cell(g).size() > 9)
        return;
    g.fill_selection(cell(g) + QChar(code));
    o.label4 = static_cast<int>(cell(g).size());
    if (ctx.opt(1)) {
        o.set_editor_text = true;
        o.editor_text = cell(g);
    }
}

void key_name(Grid &g, EditorState &st, const Context &ctx, ColKind kind, int code, Outcome &o)
{
    // Option 5 governs the name editor the way option 1 governs the frequency editor.
    if (!open_editor_on_key(ctx.opt(5), code, st.name_edit, o, Outcome::Focus::NameEdit))
        return;
    if (code == kBackspace)
        chop_cell(g);
    if (code == kEnter) {
        st.replace_flag = 0;
        // Enter truncates to 16 characters in Name and 32 in Comments, then moves on like the
        // frequency rule, with no band check and no defaults.
        g.set_text(g.row(), g.col(), cell(g).left(kind == ColKind::Name ? 16 : 32));
        grow_at_last_row(g, ctx.max_rows);
        move_cursor(g, enter_moves(kind, ctx.syst_class, ctx.opts, EnterFrom::Grid));
        position_edit(g, st);
    }
    // The kind is read again because Enter may have moved the cursor. An over-long cell is tinted
    // light yellow and takes no more typing; -1 clears the tint once the text fits.
    const ColKind now = current_kind(g);
    if (now == ColKind::Name || now == ColKind::Comments) {
        const int limit = now == ColKind::Name ? 16 : 32;
        if (cell(g).size() > limit) {
            g.set_cell_color(g.row(), g.col(), kLightYellow);
            return;
        }
        g.set_cell_color(g.row(), g.col(), -1);
    }
    // Only printable ASCII 32..126 is appended, and the double quote and the comma are refused.
    if (code < 32 || code > 126 || code == '"' || code == ',')
        return;
    g.fill_selection(cell(g) + QChar(code));
    o.label4 = static_cast<int>(cell(g).size());
    if (ctx.opt(5)) {
        o.set_editor_text = true;
        o.editor_text = cell(g);
    }
}

void key_tone(Grid &g, EditorState &st, const Context &ctx, int code, Outcome &o)
{
    // With option 11, any key but Space and Tab brings up the tone editor.
    if (ctx.opt(11) && code != kSpace && code != kTab) {
        st.ctcss_edit = true;
        o.focus = Outcome::Focus::CtcssEdit;
    }
    if (code == kBackspace)
        chop_cell(g);
    if (code == kEnter) {
        // A zero or non-numeric tone text is not committed, but Enter still moves the cursor.
        if (num::val(cell(g)) != 0)
            commit_tone(g, g.row(), g.col(), cell(g));
        move_cursor(g, enter_moves(ColKind::Ctcss, ctx.syst_class, ctx.opts, EnterFrom::Grid));
        position_edit(g, st);
    }
    // Control characters other than Enter and Backspace are dropped too:
    // they have no place in a tone cell.
    if (code < 32 || code_in(code, 8, 44) || code == '/' || code > '9')
        return;
    // Unlike the other rules, this writes only the current cell, not the whole selection, and has
    // no length limit.
    g.set_text(g.row(), g.col(), cell(g) + QChar(code));
    o.label4 = static_cast<int>(cell(g).size());
    if (ctx.opt(11)) {
        o.set_editor_text = true;
        o.editor_text = cell(g);
    }
    // With option 15, the tone panel opens with suggestions for the text typed so far.
    if (ctx.opt(15)) {
        st.tone_panel = true;
        tone_suggestions(cell(g), st.tone_labels);
    }
}

} // namespace

Outcome grid_key_down(Grid &g, EditorState &st, const Context &ctx, int qt_key, Qt::KeyboardModifiers mods)
{
    Outcome o;
    o.consumed = false;
    // Delete empties the whole selected rectangle and ends the handling, whatever the column.
    if (qt_key == Qt::Key_Delete) {
        g.clear_range(g.top(), g.left(), g.bottom(), g.right());
        o.consumed = true;
        o.modified = true;
        return o;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    const bool space = qt_key == Qt::Key_Space;
    // Space cycles the option column while the option frame is shown; handling still goes on into
    // the column switch below.
    if (space && !shift && st.options.shown) {
        cycle_option(g, st);
        o.consumed = true;
        o.modified = true;
        o.bar_changed = true;
    }
    auto write = [&](const char *value) {
        g.fill_selection(QLatin1String(value));
        o.consumed = true;
        o.modified = true;
    };
    // A step marks the key consumed even when the list refuses the move, so the view never sees
    // that key.
    auto step = [&](BarList l, int delta, bool wrap) {
        o.consumed = true;
        if (step_list(g, st, ctx, l, delta, wrap)) {
            o.modified = true;
            o.bar_changed = true;
        }
    };
    const ColKind kind = current_kind(g);
    switch (kind) {
    case ColKind::LOut:
    case ColKind::ToneLOut:
    case ColKind::Att:
        if (qt_key == Qt::Key_O || qt_key == Qt::Key_N || qt_key == Qt::Key_1)
            write("On");
        else if (qt_key == Qt::Key_F || qt_key == Qt::Key_0)
            write("Off");
        break;
    case ColKind::Ctcss:
        // Space moves forward with wrap and Shift+Space moves back without wrap; keypad +/- jump
        // ten entries and stop at either end.
        if (space)
            step(BarList::Tones, shift ? -1 : 1, !shift);
        else if (keypad && qt_key == Qt::Key_Plus)
            step(BarList::Tones, 10, false);
        else if (keypad && qt_key == Qt::Key_Minus)
            step(BarList::Tones, -10, false);
        break;
    case ColKind::Step:
    case ColKind::AlertLevel:
    case ColKind::Alert:
        if (space)
            step(list_of(kind), shift ? -1 : 1, !shift);
        break;
    case ColKind::Mode:
        if (qt_key == Qt::Key_T || qt_key == Qt::Key_U)
            write("Auto");
        else if (qt_key == Qt::Key_F || qt_key == Qt::Key_M || qt_key == Qt::Key_W)
            write("FM");
        else if (qt_key == Qt::Key_A)
            write("AM");
        else if (qt_key == Qt::Key_N)
            write("NFM");
        break;
    default:
        break;
    }
    return o;
}

Outcome grid_key_press(Grid &g, EditorState &st, const Context &ctx, int code)
{
    Outcome o;
    // modified and place_editors are set up front, so every typed character counts as a change
    // even when no rule runs.
    o.modified = true;
    o.place_editors = true;
    position_edit(g, st);
    // A selection that spans several columns gets no entry rule.
    if (g.col() != g.col_sel())
        return o;
    const ColKind kind = current_kind(g);
    switch (kind) {
    case ColKind::Frequency:
        key_frequency(g, st, ctx, code, o);
        break;
    case ColKind::TrunkId:
        key_trunk_id(g, st, ctx, code, o);
        break;
    case ColKind::Name:
    case ColKind::Comments:
        key_name(g, st, ctx, kind, code, o);
        break;
    case ColKind::Ctcss:
        key_tone(g, st, ctx, code, o);
        break;
    case ColKind::None:
        break;
    default:
        // Columns with no typing rule still honour Enter as a cursor move.
        if (code == kEnter) {
            move_cursor(g, enter_moves(kind, ctx.syst_class, ctx.opts, EnterFrom::Grid));
            position_edit(g, st);
        }
        break;
    }
    return o;
}

void grid_key_up(const Grid &g, EditorState &st, const Context &ctx, const QStringList &names)
{
    st.list1 = false;
    // Suggestions appear only with option 6, in the name column, for a non-empty cell; list1 stays
    // hidden when none match.
    if (!ctx.opt(6) || g.col() != kNameCol || cell(g).isEmpty())
        return;
    st.list1_entries = name_suggestions(names, cell(g).trimmed());
    st.list1 = !st.list1_entries.isEmpty();
}

Outcome double_click(Grid &g, EditorState &st, const Context &ctx)
{
    Outcome o;
    // one_row tells a single-row click from a several-row selection, which sorts instead of
    // editing.
    const bool one_row = g.row() == g.row_sel();
    const ColKind kind = current_kind(g);
    switch (kind) {
    case ColKind::Frequency:
    case ColKind::TrunkId:
        if (one_row && ctx.opt(8)) {
            st.freq_edit = true;
            o.focus = Outcome::Focus::FreqEdit;
            o.set_editor_text = true;
            o.editor_text = cell(g);
        }
        // The sort request is set even when an editor opens; sort_nu then refuses a single-row
        // selection.
        o.sort_nu = true;
        break;
    case ColKind::Name:
        if (one_row && ctx.opt(7)) {
            st.name_edit = true;
            o.focus = Outcome::Focus::NameEdit;
            o.set_editor_text = true;
            o.editor_text = cell(g);
        } else if (!one_row) {
            // A several-row Name selection alternates sort codes 5 and 6 and flips sort_up each
            // time.
            o.sort_code = st.sort_up == 0 ? 5 : 6;
            st.sort_up = st.sort_up == 0 ? 1 : 0;
        }
        break;
    case ColKind::LOut:
    case ColKind::ToneLOut:
    case ColKind::Att:
    case ColKind::Mode:
        cycle_option(g, st);
        o.modified = true;
        o.bar_changed = true;
        break;
    case ColKind::Priority:
        // PRI toggles off to empty; any other text, empty included, becomes PRI.
        g.set_text(g.row(), g.col(), cell(g) == QLatin1String("PRI") ? QString() : QStringLiteral("PRI"));
        o.modified = true;
        break;
    case ColKind::Ctcss:
        // Each double click steps one entry forward with wrap, so repeated clicks cycle through
        // the list.
        if (step_list(g, st, ctx, BarList::Tones, 1, true)) {
            o.modified = true;
            o.bar_changed = true;
        }
        if (ctx.opt(10)) {
            st.ctcss_edit = true;
            o.focus = Outcome::Focus::CtcssEdit;
            o.set_editor_text = true;
            o.editor_text = cell(g);
        }
        break;
    case ColKind::Step:
    case ColKind::AlertLevel:
    case ColKind::Alert:
        if (step_list(g, st, ctx, list_of(kind), 1, true)) {
            o.modified = true;
            o.bar_changed = true;
        }
        break;
    default:
        break;
    }
    return o;
}

Outcome key_f2(Grid &g, EditorState &st, const Context &ctx)
{
    Outcome o;
    // In a tone column the editor opens directly unless the system class is 1; class 1 falls
    // through to the column test.
    if (current_kind(g) == ColKind::Ctcss && ctx.syst_class != 1) {
        st.ctcss_edit = true;
        o.focus = Outcome::Focus::CtcssEdit;
        o.set_editor_text = true;
        o.editor_text = cell(g);
        return o;
    }
    if (g.col() == kKeyCol || g.col() == kNameCol)
        return double_click(g, st, ctx);
    // consumed false lets F2 go on when no rule applies.
    o.consumed = false;
    return o;
}

Outcome key_escape(Grid &g, EditorState &st)
{
    Outcome o;
    st.tone_panel = false;
    st.hide_editors();
    // list_pick makes the next Tab only clear the flag instead of moving.
    st.list_pick = true;
    st.list1 = false;
    st.list4 = false;
    // A frequency saved by key_frequency goes back into the cell it was saved from.
    if (st.freq_saved) {
        g.set_text(st.saved_row, st.saved_col, st.saved_freq);
        st.drop_saved();
    }
    o.focus = Outcome::Focus::Grid;
    return o;
}

void tab_next(Grid &g, EditorState &st)
{
    // The first Tab after Esc or a name pick is swallowed.
    if (st.list_pick) {
        st.list_pick = false;
        return;
    }
    const int last_col = g.cols() - 1;
    const int last_row = g.rows() - 1;
    int r = g.row(), c = g.col();
    // From the last column the walk wraps to column 1 of the next row, and nothing happens in the
    // last cell of the last row; column 0 is never entered.
    if (c == last_col && r != last_row) {
        ++r;
        c = 1;
    } else if (c != last_col) {
        ++c;
    } else {
        return;
    }
    // Up to two zero-width columns are skipped, never past the last column; a third hidden column
    // in a row would be landed on.
    for (int k = 0; k < 2 && g.col_width(c) == 0 && c < last_col; ++k)
        ++c;
    g.select(r, c, r, c);
}

void tab_prev(Grid &g, EditorState &st)
{
    if (st.list_pick) {
        st.list_pick = false;
        return;
    }
    int r = g.row(), c = g.col();
    // Going backwards, column 1 wraps to the last column of the row above, but never into the
    // fixed rows.
    if (c == 1 && r > g.fixed_rows()) {
        --r;
        c = g.cols() - 1;
    } else if (c >= 2) {
        --c;
    } else {
        return;
    }
    for (int k = 0; k < 2 && g.col_width(c) == 0 && c > 1; ++k)
        --c;
    g.select(r, c, r, c);
}

void leave_cell(Grid &g, EditorState &st, const Context &ctx, int row, int col, const EditorTexts &texts)
{
    // Only one editor's text is committed, tried in the order frequency, name, tone. The name goes
    // in unchanged, without the truncation that Enter applies.
    if (st.freq_edit)
        commit_freq_edit(g, st, ctx, row, col, texts.freq);
    else if (st.name_edit)
        g.set_text(row, col, texts.name);
    else if (st.ctcss_edit)
        commit_tone(g, row, col, texts.ctcss);
    st.hide_editors();
}

void selection_changed(const Grid &g, EditorState &st)
{
    st.list1 = false;
    // The save survives a selection change back onto its own cell and is dropped only when the
    // cursor is on another cell.
    if (st.freq_saved && (st.saved_row != g.row() || st.saved_col != g.col()))
        st.drop_saved();
}

void left_mouse_press(EditorState &st)
{
    // Resetting the flag makes the next Trunk ID character replace the cell's text.
    st.replace_flag = 0;
}

} // namespace entry
