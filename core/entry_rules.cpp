/*
 * Editing rules for one cell of the channel grids, free of widgets: most functions take a Grid, an
 * EditorState and a Context, write cell text or colour, update the state and return what the
 * window must do next (an Outcome, BarSetup or Placement). A typed key passes through key_code and
 * box_accepts. Enter in the frequency editor commits a checked value (verid or check_freq) and
 * fills the line's defaults, then moves by enter_moves and move_cursor. make_context leaves the
 * bar lists for the caller to fill. edittabel sets the option captions that option_click,
 * cycle_option and apply_option later read.
 */
#include "core/entry_rules.h"

#include "core/grid.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/table_check.h"
#include "core/talkgroup_id.h"
#include "core/validators.h"
#include "core/values.h"

namespace entry {

namespace {

const QString kOff = QStringLiteral("Off");
const QString kOn = QStringLiteral("On");
const QString kAuto = QStringLiteral("Auto");

bool digit(int code) { return code_in(code, '0', '9'); }

} // namespace

// A reference lets list_choose store the index in place; any value not named in the switch lands
// on alert_index.
int &EditorState::index_of(BarList l)
{
    switch (l) {
    case BarList::Tones:
        return tone_index;
    case BarList::Steps:
        return step_index;
    case BarList::Levels:
        return level_index;
    case BarList::Alerts:
    default:
        return alert_index;
    }
}

// The four list fields stay empty for the caller. type_code stays 0 unless cur_syst is a valid
// slot, and plan points into st.
Context make_context(const AppState &st)
{
    Context c;
    c.syst_class = st.syst_class;
    if (Image::valid_slot(st.cur_syst))
        c.type_code = sys_type(st.image.sysdata[st.cur_syst]);
    c.shown_type = c.type_code;
    c.opts = st.softoptions;
    c.defdata = st.defdata;
    c.plan = &st.soft_bandplan;
    c.max_rows = st.max_rows;
    return c;
}

// ---- Keys -------------------------------------------------------------------------

int key_code(int qt_key, Qt::KeyboardModifiers mods, const QString &text)
{
    switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kEnter;
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kTab;
    case Qt::Key_Escape:
        return kEsc;
    default:
        break;
    }
    // This comes after the named keys, so Ctrl+Enter still gives 13; Ctrl+A gives 1 and Ctrl+Z
    // gives 26.
    if ((mods & Qt::ControlModifier) && qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return qt_key - Qt::Key_A + 1;
    if (text.isEmpty())
        return -1;
    const int u = text.at(0).unicode();
    // Text of a key that doesn't type (Delete gives "\x7f" on some systems).
    if (u == 127)
        return -1;
    return u;
}

bool box_accepts(Box box, int code, int syst_class)
{
    const bool trunk = syst_class == 1;
    switch (box) {
    case Box::FreqText:
        if (trunk)
            return code_in(code, 0, 25) || code_in(code, '-', '9') || code == 'I' || code == 'i';
        return code_in(code, 0, 25) || code == '-' || code == '.' || digit(code);
    case Box::NameText:
        return !(code_in(code, 26, 31) || code > 126 || code == '"' || code == ',');
    case Box::CtcCombo:
        // What is left is codes 0..25, '-', '.' and digits; 26..44 covers Esc, space and
        // punctuation up to the comma.
        return !(code_in(code, 26, 44) || code == '/' || code >= ':');
    case Box::FreqEdit:
        if (trunk)
            return !(code_in(code, 26, 44) || code_in(code, ':', 'H') || code_in(code, 'J', 'h') || code > 'i');
        return !(code_in(code, 26, 44) || code == '/' || code > '9');
    case Box::NameEdit:
        return !(code > 126 || code == '"' || code == ',');
    case Box::CtcssEdit:
        // Rejecting from 10 on drops Enter (13) too; Backspace and Tab still pass.
        return !(code_in(code, 10, 44) || code == '/' || code > '9');
    }
    return false;
}

// ---- Cursor moves ---------------------------------------------------------------------

std::vector<Move> enter_moves(ColKind kind, int syst_class, const std::array<int, 20> &opts, EnterFrom from)
{
    auto on = [&](int i) { return opts[static_cast<size_t>(i)] == 1; };
    const Move down{MoveKind::Down, 0};
    const Move col1{MoveKind::Column1, 0};
    auto right = [](int n) { return Move{MoveKind::Right, n}; };
    const bool conv_or_race = syst_class != 1;

    switch (kind) {
    // Race grids use option 16 alone; other grids chain option 0's one-column step before option
    // 16's three-column step.
    case ColKind::Frequency:
        if (syst_class == 2)
            return on(16) ? std::vector<Move>{right(3)} : std::vector<Move>{down};
        if (on(0) && on(16))
            return {right(1), right(3)};
        if (on(0))
            return {right(1)};
        if (on(16))
            return {right(3)};
        return {down};
    case ColKind::TrunkId:
        // Enter typed straight into a Trunk ID cell of the grid doesn't move.
        if (from == EnterFrom::Grid)
            return {};
        return on(0) ? std::vector<Move>{right(1)} : std::vector<Move>{down};
    case ColKind::Name: {
        // Option 2 turns the move down into two columns right; option 3 adds a return to the key
        // column.
        std::vector<Move> m{on(2) ? right(2) : down};
        if (on(3))
            m.push_back(col1);
        return m;
    }
    case ColKind::Ctcss:
        if (from == EnterFrom::Editor)
            return {down};
        // From the grid, option 12 steps two columns left; option 13 adds a return to the key
        // column after going down.
        if (on(12) && !on(13))
            return {right(-2)};
        if (on(12) && on(13))
            return {down, right(-2), col1};
        if (on(13))
            return {down, col1};
        return {down};
    case ColKind::AlertLevel:
        if (conv_or_race && from == EnterFrom::Grid)
            return {};
        return {down};
    default:
        return {down};
    }
}

// Moves read the selection's end (row_sel, col_sel). A Down from the last row is skipped, which
// leaves new rows to grow_at_last_row; Right may carry a negative n.
void move_cursor(Grid &g, const std::vector<Move> &moves)
{
    const int first_row = g.fixed_rows();
    const int first_col = g.fixed_cols();
    for (const Move &m : moves) {
        switch (m.kind) {
        case MoveKind::Down: {
            const int r = g.row_sel() + 1;
            if (r >= first_row && r < g.rows())
                g.set_row(r);
            break;
        }
        case MoveKind::Right: {
            const int c = g.col_sel() + m.n;
            if (c >= first_col && c < g.cols())
                g.set_col(c);
            break;
        }
        case MoveKind::Column1:
            if (kKeyCol < g.cols())
                g.set_col(kKeyCol);
            break;
        }
    }
}

bool grow_at_last_row(Grid &g, int max_rows)
{
    // With max_rows 200, a grid of 201 rows doesn't grow.
    if (g.row() != g.rows() - 1 || g.rows() - 1 >= max_rows)
        return false;
    const int before = g.rows();
    g.insert_row(before);
    // The count is compared so that a row that wasn't added is neither numbered nor scrolled.
    if (g.rows() == before)
        return false;
    g.set_text(g.rows() - 1, 0, QString::number(g.rows() - 1));
    g.set_top_row(g.top_row() + 2);
    return true;
}

// ---- Default channel data ------------------------------------------------------------

namespace {

// Off/On items (value 0 or 1), Alert items (0 Off, 1..max the number), Alert Level items (0 Auto, 1..15).
QString onoff_value(int v)
{
    return v == 0 ? kOff : (v == 1 ? kOn : QString());
}
QString alert_value(int v, int max)
{
    // With max 7, 0 gives Off, 3 gives "3" and 9 gives empty, which put_default skips.
    return v == 0 ? kOff : (v >= 1 && v <= max ? QString::number(v) : QString());
}
QString level_value(int v)
{
    return v == 0 ? kAuto : (v >= 1 && v <= 15 ? QString::number(v) : QString());
}

void put_default(Grid &g, int row, int col, const DefaultData &d, int item, const QString &value)
{
    // Only a used item with an in-range value is written; otherwise the cell keeps its text.
    if (d.use[static_cast<size_t>(item)] == 1 && !value.isEmpty())
        g.set_text(row, col, value);
}

} // namespace

// Conventional and race lines use items 0, 1, 2, 3 and 6; talkgroup lines use 4, 5 and 7.
void fil_defdata(Grid &g, int row, const DefaultData &d)
{
    put_default(g, row, convcol::lockout, d, 0, onoff_value(d.value[0]));
    put_default(g, row, convcol::tone_lockout, d, 1, onoff_value(d.value[1]));
    put_default(g, row, convcol::att, d, 2, onoff_value(d.value[2]));
    put_default(g, row, convcol::alert, d, 3, alert_value(d.value[3], 7));
    put_default(g, row, convcol::alert_level, d, 6, level_value(d.value[6]));
}

void fil_defdatat(Grid &g, int row, const DefaultData &d, int type_code)
{
    put_default(g, row, trunkcol::lockout, d, 4, onoff_value(d.value[4]));
    // The status comment only fills an empty comment cell.
    if (g.text(row, trunkcol::comments).isEmpty()) {
        const QString comment = status_comment(g.text(row, trunkcol::id), type_code);
        if (!comment.isEmpty())
            g.set_text(row, trunkcol::comments, comment);
    }
    put_default(g, row, trunkcol::alert, d, 5, alert_value(d.value[5], 7));
    put_default(g, row, trunkcol::alert_level, d, 7, level_value(d.value[7]));
}

// ---- The edit bar ------------------------------------------------------------------------

BarSetup edittabel(const Grid &g, EditorState &st, const Context &ctx, const std::array<QString, 5> &captions)
{
    BarSetup b;
    // A selection ending right of the current column, or one on column 0, gets the default
    // BarSetup (Frame::Keep) and leaves the option state alone.
    if (g.col_sel() > g.col() || g.col() < 1)
        return b;
    const ColKind kind = current_kind(g);
    b.play_bar = kind == ColKind::Alert;
    // The hint is set for every column, though only a trunk grid's Trunk ID cell sets label5 to
    // show it.
    b.hint = id_format_hint(ctx.shown_type);
    b.frame = BarSetup::Frame::Text;
    const QString cell = g.text(g.row(), g.col());
    switch (kind) {
    case ColKind::Frequency:
    case ColKind::TrunkId:
        b.control = BarSetup::Control::FreqText;
        b.text = cell;
        b.label5 = kind == ColKind::TrunkId && ctx.syst_class == 1;
        break;
    case ColKind::Name:
    case ColKind::Comments:
        b.control = BarSetup::Control::NameText;
        b.text = cell;
        b.label4 = true;
        b.max_length = kind == ColKind::Name ? 17 : 33;
        b.width_twips = kind == ColKind::Name ? 1815 : 3000;
        break;
    case ColKind::Ctcss:
        b.control = BarSetup::Control::CtcCombo;
        break;
    case ColKind::Step:
        b.control = BarSetup::Control::StepCombo;
        break;
    case ColKind::AlertLevel:
        b.control = BarSetup::Control::Combo3;
        break;
    case ColKind::Alert:
        b.control = BarSetup::Control::Alert;
        break;
    case ColKind::LOut:
    case ColKind::ToneLOut:
    case ColKind::Att:
    case ColKind::Mode:
        b.frame = BarSetup::Frame::Option;
        break;
    case ColKind::Priority:
        b.frame = BarSetup::Frame::None;
        break;
    case ColKind::None:
        b.frame = BarSetup::Frame::Keep;
        break;
    }
    if (b.frame == BarSetup::Frame::Option) {
        st.options.shown = true;
        st.options.captions = captions;
        st.options.selected = -1;
        // This preselects only for a one-row selection; empty captions never match, so an empty
        // cell leaves selected at -1.
        if (g.row() == g.row_sel())
            for (int i = 0; i < 5; ++i)
                if (!captions[static_cast<size_t>(i)].isEmpty() && captions[static_cast<size_t>(i)] == cell) {
                    st.options.selected = i;
                    break;
                }
    } else if (b.frame != BarSetup::Frame::Keep) {
        st.options.shown = false;
    }
    return b;
}

QString freqtext_enter(Grid &g, const Context &ctx, const QString &text)
{
    // Every selected cell gets the checked value: an ID checked against the shown type in trunk
    // grids, a frequency elsewhere.
    const QString v = ctx.syst_class == 1 ? verid(text, ctx.shown_type) : check_freq(text);
    g.fill_selection(v);
    return v;
}

void nametext_enter(Grid &g, EditorState &st, const QString &text, int max_length)
{
    // Keeps 32 characters for Comments (max_length 33) and 16 for Name (17).
    g.fill_selection(text.left(max_length >= 33 ? 32 : 16));
    st.list4 = false;
}

QString ctc_combo_enter(Grid &g, const QString &text)
{
    // A text whose numeric value is 0 goes in as typed.
    const QString v = num::val(text) != 0 ? versub(text) : text;
    g.fill_selection(v);
    return v;
}

void nametext_key_up(EditorState &st, const QStringList &names, const QString &text)
{
    st.list4_entries = name_suggestions(names, text);
    // An empty text matches every name, hence the extra test.
    st.list4 = !text.isEmpty() && !st.list4_entries.isEmpty();
}

void list_choose(Grid &g, EditorState &st, const Context &ctx, BarList list, int index)
{
    const QStringList *entries = nullptr;
    switch (list) {
    case BarList::Tones:
        entries = &ctx.tones;
        st.tone_panel = false;
        break;
    case BarList::Steps:
        entries = &ctx.steps;
        break;
    case BarList::Levels:
        entries = &ctx.levels;
        break;
    case BarList::Alerts:
        entries = &ctx.alerts;
        break;
    }
    // An out-of-range index changes neither the stored index nor the grid, though a tone pick has
    // already hidden the panel.
    if (index < 0 || index >= entries->size())
        return;
    st.index_of(list) = index;
    g.fill_selection(entries->at(index));
}

Outcome option_click(Grid &g, EditorState &st, int i)
{
    Outcome o;
    if (i < 0 || i > 4 || st.options.captions[static_cast<size_t>(i)].isEmpty())
        return o;
    st.options.selected = i;
    // The caption is written, and counted as a change, only when the selection spans one column.
    if (g.col() == g.col_sel()) {
        g.fill_selection(st.options.captions[static_cast<size_t>(i)]);
        o.modified = true;
    }
    return o;
}

QString label10_click(Grid &g, EditorState &st, int i)
{
    if (i < 0 || i > 7)
        return QString();
    st.ctcss_edit = false;
    const QString t = st.tone_labels[static_cast<size_t>(i)];
    g.fill_selection(t);
    return t;
}

void cycle_option(Grid &g, EditorState &st)
{
    OptionBar &ob = st.options;
    auto visible = [&](int i) { return i >= 0 && i < 5 && !ob.captions[static_cast<size_t>(i)].isEmpty(); };
    int next = 0;
    // This advances from 0..3 only to a visible next button, else goes to 0: captions Off, On and
    // three empty with selected 1 give 0.
    if (ob.selected >= 0 && ob.selected <= 3 && visible(ob.selected + 1))
        next = ob.selected + 1;
    ob.selected = next;
    apply_option(g, st);
}

void apply_option(Grid &g, const EditorState &st)
{
    // Narrowing first confines the caption to the current column; selected -1 writes nothing.
    g.set_col_sel(g.col());
    const int i = st.options.selected;
    if (i >= 0 && i < 5)
        g.fill_selection(st.options.captions[static_cast<size_t>(i)]);
}

// ---- The in-place editors ----------------------------------------------------------------

Placement position_edit(const Grid &g, EditorState &st)
{
    Placement p;
    const int col = g.col();
    const QString cell = g.text(g.row(), col);
    p.freq = col == kKeyCol;
    // Comments is recognised by its row-0 heading rather than by its number.
    p.name = col == kNameCol || kind_of_header(g.text(0, col)) == ColKind::Comments;
    p.ctcss = col == convcol::tone;
    // The step editor goes by physical column 8 in every layout, whatever
    // that column's heading is there (Alert Level in the conventional grid).
    p.step = col == convcol::alert_level;
    if (p.freq)
        p.freq_text = cell;
    if (p.name)
        p.name_text = cell;
    if (p.ctcss)
        p.ctcss_text = cell;
    // This only hides editors of other columns, with List1 or the tone panel; showing them is the
    // window's job.
    if (!p.freq)
        st.freq_edit = false;
    if (!p.name) {
        st.name_edit = false;
        st.list1 = false;
    }
    if (!p.ctcss) {
        st.ctcss_edit = false;
        st.tone_panel = false;
    }
    return p;
}

void commit_freq_edit(Grid &g, EditorState &st, const Context &ctx, int row, int col, const QString &text)
{
    // The trunk value is rewritten only while freq_edit is shown; the talkgroup defaults go in
    // either way.
    if (ctx.syst_class == 1) {
        if (st.freq_edit)
            g.set_text(row, col, verid(text, ctx.shown_type));
        fil_defdatat(g, row, ctx.defdata, ctx.type_code);
    } else {
        if (st.freq_edit)
            g.set_text(row, col, check_freq(text));
        const QString freq = g.text(row, col);
        // An empty frequency gives no name: " MHz" alone would only be litter.
        if (!freq.isEmpty() && g.text(row, convcol::name).isEmpty() && ctx.opt(9))
            g.set_text(row, convcol::name, freq + QStringLiteral(" MHz"));
        fil_defdata(g, row, ctx.defdata);
        if (g.text(row, convcol::step).isEmpty())
            g.set_text(row, convcol::step, kAuto);
        if (g.text(row, convcol::mode).isEmpty())
            g.set_text(row, convcol::mode, kAuto);
        // Entering a frequency always applies the band plan, whichever way it is typed.
        if (ctx.plan && num::val(freq) != 0)
            check_bandplan(g, row, freq, *ctx.plan);
    }
    // After this, Esc can no longer restore the frequency from before typing.
    st.drop_saved();
    st.freq_edit = false;
}

Outcome freq_edit_enter(Grid &g, EditorState &st, const Context &ctx, const QString &text)
{
    Outcome o;
    o.modified = true;
    commit_freq_edit(g, st, ctx, g.row(), g.col(), text);
    // Trunk grids take the Trunk ID rules, which from the editor move right by option 0, else
    // down.
    move_cursor(g, enter_moves(ctx.syst_class == 1 ? ColKind::TrunkId : ColKind::Frequency, ctx.syst_class, ctx.opts,
                               EnterFrom::Editor));
    o.focus = Outcome::Focus::Grid;
    o.place_editors = true;
    return o;
}

Outcome name_edit_enter(Grid &g, EditorState &st, const Context &ctx, const QString &text)
{
    Outcome o;
    o.modified = true;
    const ColKind kind = current_kind(g);
    if (st.name_edit)
        g.set_text(g.row(), g.col(), text);
    // Comments falls to enter_moves' default case and moves down; Name follows options 2 and 3.
    move_cursor(g, enter_moves(kind == ColKind::Comments ? ColKind::Comments : ColKind::Name, ctx.syst_class, ctx.opts,
                               EnterFrom::Editor));
    st.name_edit = false;
    st.list1 = false;
    o.focus = Outcome::Focus::Grid;
    o.place_editors = true;
    return o;
}

void commit_tone(Grid &g, int row, int col, const QString &text)
{
    if (num::val(text) == 0) {
        g.set_text(row, col, text);
        return;
    }
    const QString v = versub(text);
    // Light yellow marks a tone that versub altered; no path here resets the colour to white.
    if (v != text)
        g.set_cell_color(row, col, kLightYellow);
    g.set_text(row, col, v);
}

Outcome ctcss_edit_enter(Grid &g, EditorState &st, const QString &text)
{
    Outcome o;
    o.modified = true;
    commit_tone(g, g.row(), g.col(), text);
    // Always one row down, whatever options 12 and 13 say.
    move_cursor(g, {Move{MoveKind::Down, 0}});
    st.ctcss_edit = false;
    o.focus = Outcome::Focus::Grid;
    return o;
}

Outcome list1_pick(Grid &g, EditorState &st, const QString &entry)
{
    Outcome o;
    o.modified = true;
    g.set_text(g.row(), g.col(), entry);
    // The open name editor also takes the pick; list_pick makes the next Tab only refocus the
    // grid.
    if (st.name_edit) {
        o.set_editor_text = true;
        o.editor_text = entry;
        st.list1 = false;
        st.list_pick = true;
    }
    return o;
}

// ---- Suggestions and completion ---------------------------------------------------------

QStringList name_suggestions(const QStringList &names, const QString &prefix)
{
    QStringList out;
    for (const QString &n : names)
        if (n.startsWith(prefix, Qt::CaseSensitive))
            out << n;
    return out;
}

void tone_suggestions(const QString &text, ToneLabels &labels)
{
    const QStringList &ctcss = ctcss_table();
    // This finds the first CTCSS entry 1..50 that begins with the text (an empty text matches
    // entry 1); the table needs at least 51 entries.
    for (int i = 1; i <= 50; ++i) {
        if (ctcss.at(i).left(text.size()) != text)
            continue;
        // Labels 0..4 take entries i-2..i+2; labels whose entry lies outside the table keep their
        // old text, so a match at 1 leaves label 0 unchanged.
        for (int k = 0; k < 5; ++k) {
            const int e = i - 2 + k;
            if (e >= 0 && e < ctcss.size())
                labels[static_cast<size_t>(k)] = ctcss.at(e);
        }
        break;
    }
    if (text.contains(QLatin1Char('.'))) {
        labels[5].clear();
        labels[6].clear();
        labels[7].clear();
        return;
    }
    const QStringList &dcs = dcs_table();
    // Needs at least 104 DCS entries; no match leaves labels 5..7 unchanged, and value() gives
    // empty past the end.
    for (int i = 0; i <= 103; ++i) {
        if (!dcs.at(i).startsWith(text))
            continue;
        labels[5] = i > 0 ? dcs.at(i - 1) : QString();
        labels[6] = dcs.at(i);
        labels[7] = dcs.value(i + 1);
        break;
    }
}

ComboText AutoComplete(const ComboText &box, int code, const QStringList &entries)
{
    const int start = qBound(0, box.sel_start, static_cast<int>(box.text.size()));
    const int length = qBound(0, box.sel_length, static_cast<int>(box.text.size()) - start);
    QString typed;
    if (code == kBackspace) {
        if (start == 0)
            return box;
        // Drops the character before the caret and everything from it on: "100.0" with the caret
        // at 3 gives "10".
        typed = box.text.left(start - 1);
    } else {
        // The upper-cased key replaces the selection; the text after the selection stays.
        typed = box.text.left(start) + QChar(code).toUpper() + box.text.mid(start + length);
    }
    // The list is searched from its second entry on and wraps to the first.
    int found = -1;
    // k runs 1..size with i = k % size, so the last pass checks entry 0; an empty list runs no
    // pass.
    for (int k = 1; k <= entries.size() && found < 0; ++k) {
        const int i = k % static_cast<int>(entries.size());
        if (entries.at(i).startsWith(typed, Qt::CaseInsensitive))
            found = i;
    }
    ComboText out;
    if (found < 0) {
        // With no match, the old text is kept and everything from the caret on is selected.
        out.text = box.text;
        out.sel_start = start;
        out.sel_length = static_cast<int>(box.text.size()) - start;
        return out;
    }
    const QString &e = entries.at(found);
    // Entries {Search, 67.0, 69.3} and a '6' typed into an empty box give "67.0", sel_start 1,
    // sel_length 3.
    out.text = typed + e.mid(typed.size());
    out.sel_start = static_cast<int>(typed.size());
    out.sel_length = static_cast<int>(out.text.size() - typed.size());
    return out;
}

ComboText ctc_combo_key(EditorState &st, const ComboText &box, int code, const QStringList &entries)
{
    // The panel opens for every key, even a dropped one; the CtcCombo filter ignores the class.
    st.tone_panel = true;
    if (!box_accepts(Box::CtcCombo, code, 0))
        return box;
    const ComboText out = AutoComplete(box, code, entries);
    tone_suggestions(out.text, st.tone_labels);
    return out;
}

} // namespace entry
