// Cell editing in the channel editor: the edit bar, the in-place editors and
// the keys and mouse of the group grids, wired to the entry rules. The rules
// (core/entry_rules, core/grid_input) change the grid and an EditorState;
// this file shows what the state says and carries out the Outcome.
#include "channel_editor/form_freq.h"
#include "platform/twips.h"

#include "channel_editor/bplan_dialog.h"
#include "channel_editor/motplan.h"
#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/entry_rules.h"
#include "core/grid_input.h"
#include "core/grid_sort.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/table_check.h"
#include "core/talkgroup_id.h"
#include "platform/grid_view.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>

namespace {


// Tab and Shift+Tab walk the grid; with Ctrl they leave it (GridView).
bool is_tab(const QKeyEvent *k)
{
    // Both Tab and Backtab count, so Shift+Tab is caught whether Qt reports it as Key_Backtab or
    // as Key_Tab with Shift held.
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !GridView::is_leave_key(k);
}
bool is_back_tab(const QKeyEvent *k)
{
    // Either test makes the move go backwards: the key itself may be Key_Backtab, or it may be
    // Key_Tab with the Shift modifier set.
    return k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
}

// Text, caret and selection of a tone box's line edit, for AutoComplete.
entry::ComboText combo_text(const QLineEdit *le)
{
    entry::ComboText t;
    t.text = le->text();
    // With a selection, start and length describe it, for example "88.5" with "8.5" selected gives
    // start 1 and length 3. Without one, only the caret position is set and sel_length keeps its
    // default.
    if (le->hasSelectedText()) {
        t.sel_start = le->selectionStart();
        t.sel_length = static_cast<int>(le->selectedText().size());
    } else {
        t.sel_start = le->cursorPosition();
    }
    return t;
}

void set_combo_text(QLineEdit *le, const entry::ComboText &t)
{
    // setText moves the caret to the end, so the selection or caret is put back after it. A
    // positive length selects from sel_start; otherwise only the caret moves to sel_start.
    le->setText(t.text);
    if (t.sel_length > 0)
        le->setSelection(t.sel_start, t.sel_length);
    else
        le->setCursorPosition(t.sel_start);
}

// Pasted text may carry what the files can't hold: double quotes and commas
// never reach a cell from an editor.
void strip_unsafe(QLineEdit *le)
{
    QString t = le->text();
    // Most edits hold neither character; returning early leaves the text and caret untouched.
    if (!t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char(',')))
        return;
    const int caret = le->cursorPosition();
    // Counts the characters about to be removed that lie left of the caret, so the caret stays
    // behind the same typed character. Example: 'a,b"c' with the caret at 5 gives 2, and 'abc'
    // ends with the caret at 3.
    const int before = static_cast<int>(t.left(caret).count(QLatin1Char('"')) + t.left(caret).count(QLatin1Char(',')));
    t.remove(QLatin1Char('"'));
    t.remove(QLatin1Char(','));
    // setText does not emit textEdited, so this handler does not run again on its own result.
    le->setText(t);
    le->setCursorPosition(caret - before);
}

void set_list(QListWidget *list, const QStringList &entries)
{
    QStringList now;
    for (int i = 0; i < list->count(); ++i)
        now << list->item(i)->text();
    // Rebuilding only when the entries differ keeps the list's current row and scroll position,
    // because mirror() calls this after nearly every event.
    if (now == entries)
        return;
    list->clear();
    list->addItems(entries);
}

} // namespace

// The editor's form-level state and the handlers of every control that edits
// cells. A child of the window; it goes before the window's members do.
struct FormFreq::Input : public QObject
{
    // Parenting to the form lets Qt delete the Input with the window if end_input has not done so
    // already. w is a reference, so the Input never outlives the form.
    explicit Input(FormFreq &form) : QObject(&form), w(form) {}

    FormFreq &w;
    // The state the entry rules read and write. mirror() makes the widgets show whatever it holds.
    entry::EditorState st;
    // Looked up by object name in init_input. They stay null when not found.
    QLineEdit *freq_edit = nullptr, *name_edit = nullptr, *freq_text = nullptr, *name_text = nullptr;
    QLabel *label4 = nullptr, *label5 = nullptr;
    // The eight tone-suggestion labels of the tone panel. Any of them may be null, and every use
    // checks.
    std::array<QLabel *, 8> label10{};
    // Where the selection stood after the last event: the cell an open
    // in-place editor belongs to.
    const Grid *track_grid = nullptr;
    // All -1 when no grid is tracked. commit_open writes into track_row and track_col of
    // track_grid.
    int track_row = -1, track_col = -1, track_row_sel = -1, track_col_sel = -1;

    // The view's grid when it is a Grid; otherwise the stored grid of the current group; null when
    // neither exists.
    Grid *grid() const;
    entry::Context context() const;
    int syst_class() const { return w.m_st.syst_class; }

    // ---- carrying out the rules ----
    void perform(const entry::Outcome &o);
    void sync();
    void selection_event();
    void track(const Grid *g);
    void leave(Grid &g, int row, int col);
    bool commit_open();
    bool leave_by_arrow(QKeyEvent *k);
    void mark_freq(Grid &g, int row, int col, const QString &typed);
    void mirror();
    void mirror_options();
    void bar_lists();
    void focus(entry::Outcome::Focus f);
    void editor_text(entry::Outcome::Focus f, const QString &text);
    void sorts(const entry::Outcome &o);
    // Runs f with st.sort_up loaded from the window and copies it back afterwards, so a direction
    // the rule flips persists.
    template <typename F> entry::Outcome with_sort_up(F f);

    // ---- form procedures ----
    void edittabel();
    void position_edit();
    void edit_alldisable();
    void column_help();

    // ---- events ----
    bool grid_key(QKeyEvent *k);
    void grid_key_up();
    void escape();
    bool f2();
    void tab(bool back);
    void mouse_press(QMouseEvent *e);
    void mouse_move(QMouseEvent *e);
    void mouse_release(QMouseEvent *e);
    void double_click(QMouseEvent *e);
    bool freq_edit_key(QKeyEvent *k);
    bool name_edit_key(QKeyEvent *k);
    bool ctcss_edit_key(QKeyEvent *k);
    bool freq_text_key(QKeyEvent *k);
    bool name_text_key(QKeyEvent *k);
    bool ctc_combo_key(QKeyEvent *k);
    void name_edit_key_up();
    void choose(entry::BarList list, int index);

    bool eventFilter(QObject *watched, QEvent *event) override;
};

// ---------------------------------------------------------------- set-up

void FormFreq::init_input()
{
    // The Input is created before the lookups, so m_input is set even when the early return below
    // is taken.
    m_input = new Input(*this);
    Input &in = *m_input;
    // The in-place editors are children of the view's viewport. The edit-bar boxes and labels are
    // children of the text frame.
    in.freq_edit = m_view->viewport()->findChild<QLineEdit *>(QStringLiteral("freq_edit"));
    in.name_edit = m_view->viewport()->findChild<QLineEdit *>(QStringLiteral("name_edit"));
    in.freq_text = m_text_frame->findChild<QLineEdit *>(QStringLiteral("freqText"));
    in.name_text = m_text_frame->findChild<QLineEdit *>(QStringLiteral("nametext"));
    in.label4 = m_text_frame->findChild<QLabel *>(QStringLiteral("Label4"));
    in.label5 = m_text_frame->findChild<QLabel *>(QStringLiteral("Label5"));
    for (int i = 0; i < 8; ++i) {
        in.label10[i] = m_tone_panel->findChild<QLabel *>(QStringLiteral("Label10_%1").arg(i));
        // The tone labels get the filter at once. Their clicks are handled in eventFilter's
        // MouseButtonPress branch.
        if (in.label10[i])
            in.label10[i]->installEventFilter(&in);
    }
    // Without all six widgets, nothing below is wired: no hooks, filters or signals reach the
    // Input.
    if (!in.freq_edit || !in.name_edit || !in.freq_text || !in.name_text || !in.label4 || !in.label5)
        return;

    // Completion in the tone boxes is the editor's own (option 14, AutoComplete).
    m_ctcss_edit->setInsertPolicy(QComboBox::NoInsert);
    // NoInsert stops Enter from adding the typed text as a new list entry. Removing the completers
    // keeps Qt's own completion from competing with AutoComplete in ctcss_edit_key.
    m_ctc_combo->setInsertPolicy(QComboBox::NoInsert);
    m_ctcss_edit->setCompleter(nullptr);
    m_ctc_combo->setCompleter(nullptr);
    // The bar lists start without a choice, as the editor state does.
    for (QComboBox *box : {m_ctc_combo, m_step_combo, m_combo3, m_alert})
        box->setCurrentIndex(-1);
    // Clicks in the suggestion lists leave the focus where the typing is.
    m_list1->setFocusPolicy(Qt::NoFocus);
    m_list4->setFocusPolicy(Qt::NoFocus);

    // One filter object serves all nine controls, and eventFilter tells them apart by the watched
    // pointer.
    for (QWidget *wdg : {static_cast<QWidget *>(in.freq_edit), static_cast<QWidget *>(in.name_edit),
                         static_cast<QWidget *>(m_ctcss_edit), static_cast<QWidget *>(in.freq_text),
                         static_cast<QWidget *>(in.name_text), static_cast<QWidget *>(m_ctc_combo),
                         static_cast<QWidget *>(m_step_combo), static_cast<QWidget *>(m_combo3),
                         static_cast<QWidget *>(m_alert)})
        wdg->installEventFilter(&in);
    // An editable combo box may report no line edit, hence the null check. textEdited fires for
    // typing and pasting, not for programmatic setText.
    for (QLineEdit *le : {in.freq_edit, in.name_edit, m_ctcss_edit->lineEdit(), in.freq_text, in.name_text,
                          m_ctc_combo->lineEdit()})
        if (le)
            connect(le, &QLineEdit::textEdited, &in, [le] { strip_unsafe(le); });

    // The grid.
    m_view->key_press_hook = [&in](QKeyEvent *k) { return in.grid_key(k); };
    m_view->key_release_hook = [&in](QKeyEvent *) { in.grid_key_up(); };
    m_view->mouse_press_hook = [&in](QMouseEvent *e) { in.mouse_press(e); };
    m_view->mouse_move_hook = [&in](QMouseEvent *e) { in.mouse_move(e); };
    m_view->mouse_release_hook = [&in](QMouseEvent *e) { in.mouse_release(e); };
    m_view->double_click_hook = [&in](QMouseEvent *e) { in.double_click(e); };
    // Focus returning to the grid redraws the edit bar for the current cell and brings the widgets
    // back in line with the state.
    m_view->focus_in_hook = [&in] {
        in.edittabel();
        in.mirror();
    };
    // Only selection changes the user makes arrive here. Moves made by the rules reach
    // selection_event through sync() in perform().
    connect(m_view, &GridView::user_selection_changed, &in, [&in] { in.selection_event(); });
    // Another group tab: what the old grid's editor holds was committed
    // before the switch (SSTab1_Click); the rest hides.
    connect(m_tabs, &QTabBar::currentChanged, &in, [this] { hide_edit(); });

    // The in-place editors.
    connect(in.name_edit, &QLineEdit::textChanged, &in,
            [&in](const QString &t) { in.label4->setText(QString::number(t.size())); });
    // activated is emitted only for a user's choice, never for setCurrentIndex, so bar_lists
    // writing an index does not come back here as a choice.
    connect(m_ctcss_edit, &QComboBox::activated, &in, [&in](int index) { in.choose(entry::BarList::Tones, index); });
    connect(m_list1, &QListWidget::itemPressed, &in, [&in](QListWidgetItem *item) {
        Grid *g = in.grid();
        // A right-button press is ignored, so a context click on the suggestion list does not pick
        // a name.
        if (item && g && QGuiApplication::mouseButtons() != Qt::RightButton)
            in.perform(entry::list1_pick(*g, in.st, item->text()));
    });

    // The edit bar.
    connect(in.freq_text, &QLineEdit::textEdited, &in, [this] { mark_modified(); });
    connect(in.name_text, &QLineEdit::textEdited, &in, [this] { mark_modified(); });
    connect(in.name_text, &QLineEdit::textChanged, &in,
            [&in](const QString &t) { in.label4->setText(QString::number(t.size())); });
    connect(m_ctc_combo, &QComboBox::activated, &in, [&in](int index) { in.choose(entry::BarList::Tones, index); });
    connect(m_step_combo, &QComboBox::activated, &in, [&in](int index) { in.choose(entry::BarList::Steps, index); });
    connect(m_combo3, &QComboBox::activated, &in, [&in](int index) { in.choose(entry::BarList::Levels, index); });
    connect(m_alert, &QComboBox::activated, &in, [&in](int index) { in.choose(entry::BarList::Alerts, index); });
    // Five option buttons, one per caption of the current column's option set.
    for (int i = 0; i < 5; ++i) {
        // A click writes the choice again into a new selection; a change of
        // state made any other way (a screen reader's action) writes it too.
        connect(m_options[i], &QRadioButton::clicked, &in, [&in, i] {
            if (Grid *g = in.grid())
                in.perform(entry::option_click(*g, in.st, i));
        });
        connect(m_options[i], &QRadioButton::toggled, &in, [&in, i](bool on) {
            // Only a button turning on that the state does not already hold as selected writes.
            // mirror_options blocks signals while it sets the checks, so its own changes never
            // arrive here.
            if (!on || in.st.options.selected == i)
                return;
            if (Grid *g = in.grid())
                in.perform(entry::option_click(*g, in.st, i));
        });
    }
    // A pick under the name box only fills the box (the window's own handler does that).
    connect(m_list4, &QListWidget::itemPressed, &in, [&in] { in.st.list4 = false; });
}

void FormFreq::end_input()
{
    if (!m_input)
        return;
    // The hooks are cleared before the delete. Deleting the Input also removes its event filter
    // and the connections it is the context of.
    m_view->key_press_hook = nullptr;
    m_view->key_release_hook = nullptr;
    m_view->mouse_press_hook = nullptr;
    m_view->mouse_move_hook = nullptr;
    m_view->mouse_release_hook = nullptr;
    m_view->double_click_hook = nullptr;
    m_view->focus_in_hook = nullptr;
    delete m_input;
    m_input = nullptr;
}

// ---------------------------------------------------------------- public procedures

entry::EditorState &FormFreq::editor_state() { return m_input->st; }

void FormFreq::edittabel()
{
    if (m_input) {
        // Every public procedure first checks for m_input, so calls made before init_input or
        // after end_input do nothing.
        m_input->edittabel();
        m_input->mirror();
    }
}

void FormFreq::position_edit()
{
    if (m_input) {
        m_input->position_edit();
        m_input->mirror();
    }
}

void FormFreq::edit_alldisable()
{
    if (m_input)
        m_input->edit_alldisable();
}

bool FormFreq::commit_edit()
{
    // False when there is no Input or when no editor was open to commit.
    return m_input && m_input->commit_open();
}

void FormFreq::hide_edit()
{
    if (!m_input)
        return;
    // Clears every pop-up flag, then calls mirror() once so the widgets follow. The step editor is
    // not driven by the state, so it is hidden directly.
    m_input->st.hide_editors();
    m_input->st.tone_panel = false;
    m_input->st.list1 = false;
    m_input->st.drop_saved();
    m_step_edit->hide();
    m_input->mirror();
}

void FormFreq::show_column_help()
{
    if (m_input)
        m_input->column_help();
}

void FormFreq::fil_defdata()
{
    // qBound clamps the group into range: cur_group -1 uses grid 0, and kGridCount uses the last
    // grid. The defaults go into the grid's current row.
    Grid &g = memtabel(qBound(0, m_st.cur_group, kGridCount - 1));
    entry::fil_defdata(g, g.row(), m_st.defdata);
}

void FormFreq::fil_defdatat()
{
    Grid &g = memtabel(qBound(0, m_st.cur_group, kGridCount - 1));
    const int sys = m_st.cur_syst;
    // When the current system is not a valid slot, 0 is passed as the system type.
    entry::fil_defdatat(g, g.row(), m_st.defdata, Image::valid_slot(sys) ? sys_type(m_st.image.sysdata[sys]) : 0);
}

void FormFreq::cycle_option()
{
    if (!m_input)
        return;
    if (Grid *g = m_input->grid()) {
        // Marks the table modified even when the cycle lands on the same option. mirror() then
        // redraws the buttons.
        entry::cycle_option(*g, m_input->st);
        mark_modified();
        m_input->mirror();
    }
}

void FormFreq::apply_option()
{
    if (!m_input)
        return;
    if (Grid *g = m_input->grid()) {
        // Unlike cycle_option, no mirror() follows, so the buttons keep what they show.
        entry::apply_option(*g, m_input->st);
        mark_modified();
    }
}

void FormFreq::check_bandplan(const QString &freq, int group)
{
    // An out-of-range group is ignored rather than clamped.
    if (group < 0 || group >= kGridCount)
        return;
    Grid &g = memtabel(group);
    ::check_bandplan(g, g.row(), freq, m_st.soft_bandplan);
}

void FormFreq::bplan_Click()
{
    // The band-plan dialog does not open while live_open is set.
    if (m_st.live_open)
        return;
    // exec() is modal: the call returns only after the dialog closes.
    BplanDialog dlg(m_st, this);
    dlg.exec();
}

void FormFreq::edit_bandplan()
{
    Motplan dlg(m_st, this);
    dlg.exec();
}

// ---------------------------------------------------------------- state and outcome

Grid *FormFreq::Input::grid() const
{
    // The view's grid takes priority. The group index is only the fallback, and it gives null when
    // out of range, which every caller checks.
    if (auto *g = dynamic_cast<Grid *>(w.m_view->grid()))
        return g;
    const int i = w.m_st.cur_group;
    return i >= 0 && i < kGridCount ? &w.memtabel(i) : nullptr;
}

entry::Context FormFreq::Input::context() const
{
    // Starts from the window's state, then adds the shown type and the four lists the bar boxes
    // offer, so the rules see the same entries the user picks from.
    entry::Context c = entry::make_context(w.m_st);
    c.shown_type = w.type_code();
    c.tones = w.m_lists.tones;
    c.steps = w.m_lists.step_box;
    c.levels = w.m_lists.alert_level;
    c.alerts = w.m_lists.alert;
    return c;
}

// The order matters. Sorting can move rows; sync() then treats any moved selection as the user's
// own move. Placing the editors writes the cell's text into them, so the outcome's own text is
// written after that or it would be overwritten. Focus comes after mirror(), which may have hidden
// the editor.
void FormFreq::Input::perform(const entry::Outcome &o)
{
    if (o.modified)
        w.mark_modified();
    sorts(o);
    sync();
    if (o.place_editors)
        position_edit();
    mirror();
    if (o.set_editor_text)
        editor_text(o.focus, o.editor_text);
    focus(o.focus);
    if (o.label4 >= 0)
        label4->setText(QString::number(o.label4));
    if (o.bar_changed)
        bar_lists();
}

void FormFreq::Input::sorts(const entry::Outcome &o)
{
    Grid *g = grid();
    if (!g)
        return;
    const int cls = syst_class();
    // sort_nu reports whether the order changed, and only then is the table marked modified.
    if (o.sort_nu && gridsort::sort_nu(*g, gridsort::sort_codes(w.m_st), cls, w.type_code(), w.m_sort_up))
        w.mark_modified();
    if (o.sort_code != 0) {
        // Any nonzero sort code sorts column 2 and always marks the table modified.
        gridsort::sort_column(*g, 2, o.sort_code, cls);
        w.mark_modified();
    }
}

// The window keeps one sort direction for the menus and the double clicks.
template <typename F> entry::Outcome FormFreq::Input::with_sort_up(F f)
{
    st.sort_up = w.m_sort_up;
    entry::Outcome o = f();
    w.m_sort_up = st.sort_up;
    return o;
}

void FormFreq::Input::track(const Grid *g)
{
    // A null grid stores -1 in all four fields, so any real selection afterwards counts as a
    // change.
    track_grid = g;
    track_row = g ? g->row() : -1;
    track_col = g ? g->col() : -1;
    track_row_sel = g ? g->row_sel() : -1;
    track_col_sel = g ? g->col_sel() : -1;
}

// A rule moved the selection: the same as a move by the user.
void FormFreq::Input::sync()
{
    const Grid *g = grid();
    if (!g)
        return;
    // The check uses track_grid, so the editor's text is written into the old grid's cell before
    // tracking moves to the new grid. No selection_event runs for the new grid.
    if (g != track_grid) {
        // Another grid is shown: an editor of the old one is committed there.
        commit_open();
        st.hide_editors();
        st.drop_saved();
        st.tone_panel = false;
        st.list1 = false;
        track(g);
        return;
    }
    if (g->row() != track_row || g->col() != track_col || g->row_sel() != track_row_sel
        || g->col_sel() != track_col_sel)
        selection_event();
}

void FormFreq::Input::selection_event()
{
    Grid *g = grid();
    if (!g)
        return;
    // The view reports its selection also when nothing moved.
    if (g == track_grid && g->row() == track_row && g->col() == track_col && g->row_sel() == track_row_sel
        && g->col_sel() == track_col_sel)
        return;
    // Only the anchor cell matters: widening the selection with row_sel or col_sel alone leaves an
    // open editor in place.
    const bool editor_open = st.freq_edit || st.name_edit || st.ctcss_edit;
    if (g == track_grid && editor_open && (g->row() != track_row || g->col() != track_col))
        leave(*g, track_row, track_col);
    else if (g != track_grid)
        st.hide_editors();
    // The new position is tracked before the rules run, so a later sync() does not see this same
    // move again.
    track(g);
    entry::selection_changed(*g, st);
    // A cell with no column kind gets no bar, placement or help, but the widgets still follow the
    // state.
    if (current_kind(*g) != ColKind::None) {
        edittabel();
        position_edit();
        column_help();
    }
    mirror();
}

void FormFreq::Input::leave(Grid &g, int row, int col)
{
    // Read before leave_cell runs, so the yellow mark follows the editor that was open when the
    // cell was left, whatever leave_cell does to the flags.
    const bool freq = st.freq_edit;
    // All three editors' texts are passed; the rules pick the one that belongs to the open editor.
    const entry::EditorTexts texts{freq_edit->text(), name_edit->text(), w.m_ctcss_edit->currentText()};
    entry::leave_cell(g, st, context(), row, col, texts);
    if (freq)
        mark_freq(g, row, col, texts.freq);
    // The table counts as modified even when the text is unchanged.
    w.mark_modified();
}

// An in-place editor is open and its cell is being left by something that
// doesn't move the selection first (a click outside the grid, a menu
// command, another group): its text goes into the cell it lies over, by
// the rules Enter follows. False when no editor was open.
bool FormFreq::Input::commit_open()
{
    if (!(st.freq_edit || st.name_edit || st.ctcss_edit))
        return false;
    Grid *g = nullptr;
    // The tracked grid is looked up among the stored grids. A pointer that is none of them means
    // there is nothing to write into.
    for (int i = 0; i < kGridCount && !g; ++i)
        if (&w.memtabel(i) == track_grid)
            g = &w.memtabel(i);
    // A tracked cell in the fixed rows or columns, or -1 from an empty track, gets no commit: the
    // editors just close and the result is false.
    if (!g || track_row < g->fixed_rows() || track_col < g->fixed_cols()) {
        st.hide_editors();
        mirror();
        return false;
    }
    leave(*g, track_row, track_col);
    // The name suggestions under the editor close with the commit.
    st.list1 = false;
    mirror();
    return true;
}

// Up and Down in freq_edit or name_edit leave the cell as they do in the
// grid: the text is committed and the grid takes the key.
bool FormFreq::Input::leave_by_arrow(QKeyEvent *k)
{
    if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down)
        return false;
    // With no editor open, the arrow stays with the line edit and moves nothing.
    if (!commit_open())
        return false;
    w.m_view->setFocus();
    // The filter consumes the original event, so a copy goes to the view. sendEvent delivers it at
    // once, so grid_key runs before this returns and the grid already has focus.
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
    QCoreApplication::sendEvent(w.m_view, &copy);
    return true;
}

// A frequency or talkgroup ID the normaliser changed shows light yellow. A
// frequency counts as changed when its value moved, not for its digits.
void FormFreq::Input::mark_freq(Grid &g, int row, int col, const QString &typed)
{
    const QString now = g.text(row, col);
    bool changed;
    // For syst_class 1 any difference in the text counts as a change.
    if (syst_class() == 1)
        changed = now != typed;
    else
        changed = num::val(typed) != 0 && num::val(now) != num::val(typed);
    g.set_cell_color(row, col, changed ? entry::kLightYellow : -1);
}

void FormFreq::Input::mirror()
{
    // Visibility follows the state flags exactly. Only visible editors are raised over the grid's
    // cells.
    freq_edit->setVisible(st.freq_edit);
    name_edit->setVisible(st.name_edit);
    w.m_ctcss_edit->setVisible(st.ctcss_edit);
    for (QWidget *e : {static_cast<QWidget *>(freq_edit), static_cast<QWidget *>(name_edit),
                       static_cast<QWidget *>(w.m_ctcss_edit)})
        if (!e->isHidden())
            e->raise();

    // The tone labels always take the state's texts, even while the panel is hidden.
    for (int i = 0; i < 8; ++i)
        if (label10[i])
            label10[i]->setText(st.tone_labels[static_cast<size_t>(i)]);
    w.m_tone_panel->setVisible(st.tone_panel);
    if (st.tone_panel) {
        // adjustSize fits the panel to the label texts just written.
        w.m_tone_panel->adjustSize();
        w.m_tone_panel->raise();
    }

    // The entries are set before visibility, so the list never shows stale names.
    set_list(w.m_list1, st.list1_entries);
    w.m_list1->setVisible(st.list1);
    if (st.list1)
        w.m_list1->raise();
    set_list(w.m_list4, st.list4_entries);
    if (st.list4) {
        // 120 twips below the name box, 150 right of its left edge.
        const QPoint at = name_text->mapTo(&w, QPoint(twips_px(150), name_text->height() + twips_px(120)));
        // At least 120 pixels wide, and 120 pixels high.
        w.m_list4->setGeometry(at.x(), at.y(), qMax(name_text->width(), 120), 120);
        w.m_list4->raise();
    }
    w.m_list4->setVisible(st.list4);

    // The option buttons are touched only while the state shows them.
    if (st.options.shown)
        mirror_options();
}

void FormFreq::Input::mirror_options()
{
    for (int i = 0; i < 5; ++i) {
        QRadioButton *b = w.m_options[i];
        const QString caption = st.options.captions[static_cast<size_t>(i)];
        // The blocker keeps these changes from reaching the clicked and toggled handlers set up in
        // init_input.
        const QSignalBlocker quiet(b);
        // Auto-exclusive is off while checking, because Qt refuses to uncheck the checked button
        // of an auto-exclusive set; this way selected -1 can leave every button unchecked.
        b->setAutoExclusive(false);
        b->setChecked(i == st.options.selected);
        b->setAutoExclusive(true);
        // An empty caption gives a button with a single space as its text, and the button is
        // hidden.
        b->setText(caption.isEmpty() ? QStringLiteral(" ") : caption);
        b->setAccessibleName(caption);
        // The buttons never take focus, so keys keep going to the grid.
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(!caption.isEmpty());
    }
}

// The bar lists show the entry the rules last chose.
void FormFreq::Input::bar_lists()
{
    const std::pair<QComboBox *, int> lists[] = {{w.m_ctc_combo, st.tone_index},
                                                 {w.m_step_combo, st.step_index},
                                                 {w.m_combo3, st.level_index},
                                                 {w.m_alert, st.alert_index}};
    for (const auto &[box, index] : lists) {
        // An index of -1, one past the box's entries, or one already shown leaves the box alone.
        if (index < 0 || index >= box->count() || box->currentIndex() == index)
            continue;
        // Blocks currentIndexChanged while the index is written from the state.
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    // The option buttons are redrawn along with the lists.
    mirror_options();
}

void FormFreq::Input::focus(entry::Outcome::Focus f)
{
    auto caret_end = [](QLineEdit *le) {
        if (!le)
            return;
        // Deselects and puts the caret at the end, so the next key appends to the text instead of
        // replacing it.
        le->deselect();
        le->setCursorPosition(static_cast<int>(le->text().size()));
    };
    switch (f) {
    case entry::Outcome::Focus::None:
        break;
    case entry::Outcome::Focus::Grid:
        w.m_view->setFocus();
        break;
    case entry::Outcome::Focus::FreqEdit:
        // Shown and raised here because mirror() may have hidden the editor when its state flag is
        // off.
        freq_edit->show();
        freq_edit->raise();
        freq_edit->setFocus();
        caret_end(freq_edit);
        break;
    case entry::Outcome::Focus::NameEdit:
        name_edit->show();
        name_edit->raise();
        name_edit->setFocus();
        caret_end(name_edit);
        break;
    case entry::Outcome::Focus::CtcssEdit:
        w.m_ctcss_edit->show();
        w.m_ctcss_edit->raise();
        w.m_ctcss_edit->setFocus();
        caret_end(w.m_ctcss_edit->lineEdit());
        break;
    }
}

void FormFreq::Input::editor_text(entry::Outcome::Focus f, const QString &text)
{
    using F = entry::Outcome::Focus;
    // An explicit editor focus picks the target. Otherwise the first open editor gets the text, in
    // the order freq, name, ctcss. Example: focus None with only name_edit open writes name_edit;
    // with no editor open, nothing is written.
    if (f == F::FreqEdit || (f != F::NameEdit && f != F::CtcssEdit && st.freq_edit))
        freq_edit->setText(text);
    else if (f == F::NameEdit || (f != F::CtcssEdit && st.name_edit))
        name_edit->setText(text);
    else if (f == F::CtcssEdit || st.ctcss_edit)
        w.m_ctcss_edit->setEditText(text);
}

// ---------------------------------------------------------------- form procedures

void FormFreq::Input::edittabel()
{
    Grid *g = grid();
    if (!g)
        return;
    // A column id outside the options table leaves all five captions empty.
    const int id = layouts::getcol(*g, w.m_column_names);
    std::array<QString, 5> captions{};
    if (id >= 0 && id < static_cast<int>(w.m_column_options.size()))
        captions = w.m_column_options[static_cast<size_t>(id)];
    // The rules decide the frame, the control and its text. This method only shows them.
    const entry::BarSetup b = entry::edittabel(*g, st, context(), captions);

    // The alert bar and play button are hidden first, even when the setup says Keep.
    w.m_alert_bar->hide();
    w.m_play->setVisible(false);
    if (b.frame == entry::BarSetup::Frame::Keep)
        return;
    if (b.play_bar) {
        w.m_alert_bar->show();
        w.m_alert_bar->raise();
        w.m_play->setVisible(true);
    }
    w.m_group_bar->hide();
    // Every bar control is hidden, and then only the one the setup names is shown.
    edit_alldisable();
    label5->setText(b.hint);

    using C = entry::BarSetup::Control;
    switch (b.frame) {
    case entry::BarSetup::Frame::Text:
        w.m_option_frame->hide();
        w.m_text_frame->show();
        switch (b.control) {
        case C::FreqText:
            freq_text->setText(b.text);
            freq_text->show();
            break;
        case C::NameText:
            // The maximum length is set before the text, so setText truncates longer text to the
            // limit.
            name_text->setMaxLength(b.max_length);
            name_text->setFixedWidth(twips_px(b.width_twips));
            name_text->setText(b.text);
            name_text->show();
            break;
        case C::CtcCombo:
            w.m_ctc_combo->show();
            break;
        case C::StepCombo:
            w.m_step_combo->show();
            break;
        case C::Combo3:
            w.m_combo3->show();
            break;
        case C::Alert:
            w.m_alert->show();
            break;
        case C::None:
            break;
        }
        label4->setVisible(b.label4);
        label5->setVisible(b.label5);
        break;
    case entry::BarSetup::Frame::Option:
        w.m_text_frame->hide();
        w.m_option_frame->show();
        mirror_options();
        break;
    case entry::BarSetup::Frame::None:
        w.m_text_frame->hide();
        w.m_option_frame->hide();
        break;
    case entry::BarSetup::Frame::Keep:
        break;
    }
}

void FormFreq::Input::edit_alldisable()
{
    for (QWidget *wdg : {static_cast<QWidget *>(freq_text), static_cast<QWidget *>(name_text),
                         static_cast<QWidget *>(w.m_ctc_combo), static_cast<QWidget *>(w.m_step_combo),
                         static_cast<QWidget *>(w.m_combo3), static_cast<QWidget *>(w.m_alert),
                         static_cast<QWidget *>(label4), static_cast<QWidget *>(label5)})
        wdg->hide();
}

// Lays the in-place editors over the current cell; shows none of them.
void FormFreq::Input::position_edit()
{
    Grid *g = grid();
    if (!g)
        return;
    const entry::Placement p = entry::position_edit(*g, st);
    const GridModel *model = w.m_view->grid_model();
    // The grid's rows and columns include the fixed ones and the model's do not: row 3 with 1
    // fixed row is model row 2.
    const QRect r = w.m_view->visualRect(
        model->index(g->row() - g->fixed_rows(), g->col() - g->fixed_cols()));
    QWidget *vp = w.m_view->viewport();
    if (p.freq) {
        freq_edit->setGeometry(r);
        freq_edit->setText(p.freq_text);
    }
    if (p.name) {
        name_edit->setGeometry(r);
        name_edit->setText(p.name_text);
        // The name suggestion list goes just under the cell, at least 150 pixels wide and 120
        // high, in window coordinates.
        const QPoint under = vp->mapTo(&w, r.bottomLeft() + QPoint(0, 1));
        w.m_list1->setGeometry(under.x(), under.y(), qMax(r.width(), 150), 120);
    }
    if (p.ctcss) {
        // The combo box is never shorter than its size hint, even on a short row.
        w.m_ctcss_edit->setGeometry(r.x(), r.y(), r.width(), qMax(r.height(), w.m_ctcss_edit->sizeHint().height()));
        w.m_ctcss_edit->setEditText(p.ctcss_text);
        // The tone panel sits right of the cell, 2000 twips below its top.
        const QPoint beside = vp->mapTo(&w, QPoint(r.right() + 1, r.top() + twips_px(2000)));
        w.m_tone_panel->move(beside);
    }
    // The step editor follows the placement directly, not a state flag.
    if (p.step)
        w.m_step_edit->setGeometry(r);
    else
        w.m_step_edit->hide();
    // Placing the editors never gives them focus; the grid keeps it.
    w.m_view->setFocus();
}

void FormFreq::Input::column_help()
{
    const Grid *g = grid();
    if (!g)
        return;
    const ColumnHelp h = ::show_column_help(*g, syst_class());
    // Status panes 1, 4, 5 and 6 get the help text, the row count, the row and the selection row.
    w.set_status_text(1, h.help);
    w.set_status_text(4, h.rows);
    w.set_status_text(5, h.row);
    w.set_status_text(6, h.row_sel);
}

// ---------------------------------------------------------------- the grid's keys and mouse

// One key of the grid: the key-down stage, then, for a key that types, the
// key-press stage. Navigation keys stay the view's.
bool FormFreq::Input::grid_key(QKeyEvent *k)
{
    Grid *g = grid();
    if (!g)
        return false;
    const int key = k->key();
    if (key == Qt::Key_Escape) {
        // Escape is always consumed, even when the rules change nothing.
        escape();
        return true;
    }
    if (key == Qt::Key_F2)
        return f2();
    if (is_tab(k)) {
        tab(is_back_tab(k));
        return true;
    }
    const entry::Context ctx = context();
    const entry::Outcome down = entry::grid_key_down(*g, st, ctx, key, k->modifiers());
    perform(down);
    const int code = entry::key_code(key, k->modifiers(), k->text());
    // A key that does not type returns whatever the key-down stage decided, so unconsumed
    // navigation keys stay the view's.
    if (code < 0)
        return down.consumed;
    // Enter in a Frequency cell normalises it there and then.
    const int row = g->row(), col = g->col();
    // Only a single-column selection counts, since col must equal col_sel.
    const bool freq_enter = code == entry::kEnter && current_kind(*g) == ColKind::Frequency && g->col() == g->col_sel();
    // The text before the press is kept, so mark_freq can compare it with the normalised result.
    const QString typed = g->text(row, col);
    const entry::Outcome press = entry::grid_key_press(*g, st, ctx, code);
    if (freq_enter)
        mark_freq(*g, row, col, typed);
    perform(press);
    // A key that types is always consumed here, whether or not the rules used it.
    return true;
}

void FormFreq::Input::grid_key_up()
{
    if (Grid *g = grid()) {
        // The names list goes to the rules on release, after the key has changed the text.
        entry::grid_key_up(*g, st, context(), w.m_names.names());
        mirror();
    }
}

void FormFreq::Input::escape()
{
    if (Grid *g = grid())
        perform(entry::key_escape(*g, st));
}

bool FormFreq::Input::f2()
{
    Grid *g = grid();
    if (!g)
        return false;
    const entry::Context ctx = context();
    const entry::Outcome o = with_sort_up([&] { return entry::key_f2(*g, st, ctx); });
    // An F2 the rules decline returns false, so the grid or control keeps the key.
    if (!o.consumed)
        return false;
    perform(o);
    return true;
}

void FormFreq::Input::tab(bool back)
{
    Grid *g = grid();
    if (!g)
        return;
    // An open editor is committed and Tab goes on from its cell: the refocus
    // the window's activation asked for is no longer needed.
    if (commit_open()) {
        st.list_pick = false;
        w.m_list_pick = false;
    }
    // The window's activation asks for one Tab that only refocuses.
    if (w.m_list_pick) {
        st.list_pick = true;
        w.m_list_pick = false;
    }
    if (back)
        entry::tab_prev(*g, st);
    else
        entry::tab_next(*g, st);
    // An empty outcome: perform runs sync() for the moved selection and puts focus back on the
    // grid.
    entry::Outcome o;
    o.focus = entry::Outcome::Focus::Grid;
    perform(o);
}

void FormFreq::Input::mouse_press(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Only the left button resets the rules and redraws the bar.
    entry::left_mouse_press(st);
    edittabel();
    mirror();
}

void FormFreq::Input::mouse_move(QMouseEvent *e)
{
    Grid *g = grid();
    if (!g || !(e->buttons() & Qt::LeftButton))
        return;
    // A drag across more than one column hides both frames and the option buttons.
    if (g->col() != g->col_sel()) {
        w.m_text_frame->hide();
        w.m_option_frame->hide();
        st.options.shown = false;
        return;
    }
    column_help();
    // The bar is rebuilt only when both frames are hidden, so a drag inside one column does not
    // rebuild it on every move.
    if (w.m_text_frame->isHidden() && w.m_option_frame->isHidden()) {
        edittabel();
        mirror();
    }
}

void FormFreq::Input::mouse_release(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Editors are placed at release, when the drag's last cell is known.
    position_edit();
    mirror();
}

void FormFreq::Input::double_click(QMouseEvent *e)
{
    Grid *g = grid();
    if (!g || e->button() != Qt::LeftButton)
        return;
    const entry::Context ctx = context();
    // The double click runs under the window's sort direction, like F2.
    perform(with_sort_up([&] { return entry::double_click(*g, st, ctx); }));
}

// ---------------------------------------------------------------- the in-place editors

bool FormFreq::Input::freq_edit_key(QKeyEvent *k)
{
    if (is_tab(k)) {
        tab(is_back_tab(k));
        return true;
    }
    // Up and Down are tried after Tab and before the rules.
    if (leave_by_arrow(k))
        return true;
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    // Keys that do not type, such as Left or Home, go to the line edit itself.
    if (code < 0)
        return false;
    Grid *g = grid();
    if (code == entry::kEnter && g) {
        const int row = g->row(), col = g->col();
        // Read before the Enter rule runs, so the mark is made only when the editor was open.
        const bool writes = st.freq_edit;
        const QString typed = freq_edit->text();
        const entry::Outcome o = entry::freq_edit_enter(*g, st, context(), typed);
        if (writes)
            mark_freq(*g, row, col, typed);
        perform(o);
        return true;
    }
    // A key the box refuses is eaten by returning true; an accepted key goes to the line edit to
    // be typed.
    return !entry::box_accepts(entry::Box::FreqEdit, code, syst_class());
}

bool FormFreq::Input::name_edit_key(QKeyEvent *k)
{
    if (is_tab(k)) {
        tab(is_back_tab(k));
        return true;
    }
    if (leave_by_arrow(k))
        return true;
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    if (code < 0)
        return false;
    Grid *g = grid();
    if (code == entry::kEnter && g) {
        perform(entry::name_edit_enter(*g, st, context(), name_edit->text()));
        return true;
    }
    return !entry::box_accepts(entry::Box::NameEdit, code, syst_class());
}

void FormFreq::Input::name_edit_key_up()
{
    const Grid *g = grid();
    const QString t = name_edit->text().trimmed();
    // Suggestions need option 6, the name column and non-blank text: "  " trims to empty and hides
    // the list.
    if (!g || !context().opt(6) || g->col() != kNameCol || t.isEmpty()) {
        st.list1 = false;
    } else {
        st.list1_entries = entry::name_suggestions(w.m_names.names(), t);
        // The list shows only when at least one name matches.
        st.list1 = !st.list1_entries.isEmpty();
    }
    mirror();
}

bool FormFreq::Input::ctcss_edit_key(QKeyEvent *k)
{
    if (is_tab(k)) {
        tab(is_back_tab(k));
        return true;
    }
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    if (code < 0)
        return false;
    Grid *g = grid();
    if (code == entry::kEnter && g) {
        perform(entry::ctcss_edit_enter(*g, st, w.m_ctcss_edit->currentText()));
        return true;
    }
    // Keys the box refuses are eaten.
    if (!entry::box_accepts(entry::Box::CtcssEdit, code, syst_class()))
        return true;
    if (context().opt(14) && w.m_ctcss_edit->lineEdit()) {
        QLineEdit *le = w.m_ctcss_edit->lineEdit();
        // With option 14 set, the text and caret come from AutoComplete and the key is eaten, so
        // the combo box never types it itself.
        set_combo_text(le, entry::AutoComplete(combo_text(le), code, w.m_lists.tones));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the edit bar

bool FormFreq::Input::freq_text_key(QKeyEvent *k)
{
    // Tab in the bar boxes is not taken, so it follows the window's normal focus chain.
    if (is_tab(k))
        return false;
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    if (code < 0)
        return false;
    Grid *g = grid();
    if (code == entry::kEnter && g) {
        const QString typed = freq_text->text();
        freq_text->setText(entry::freqtext_enter(*g, context(), typed));
        // Every cell of the selection rectangle is compared with the one typed text. Rows 2 to 4
        // of one column check three cells.
        for (int r = g->top(); r <= g->bottom(); ++r)
            for (int c = g->left(); c <= g->right(); ++c)
                mark_freq(*g, r, c, typed);
        // An empty outcome with modified set only marks the table, syncs and redraws.
        entry::Outcome o;
        o.modified = true;
        perform(o);
        return true;
    }
    return !entry::box_accepts(entry::Box::FreqText, code, syst_class());
}

bool FormFreq::Input::name_text_key(QKeyEvent *k)
{
    if (is_tab(k))
        return false;
    // While a key is down the Edit menu's shortcuts are the box's.
    if (QMenu *edit = w.menu(QStringLiteral("&Edit")))
        edit->setEnabled(false);
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    if (code < 0)
        return false;
    Grid *g = grid();
    if (code == entry::kEnter && g) {
        // The box's own maximum length is passed, so the rule cuts the name to the same limit.
        entry::nametext_enter(*g, st, name_text->text(), name_text->maxLength());
        entry::Outcome o;
        o.modified = true;
        perform(o);
        return true;
    }
    return !entry::box_accepts(entry::Box::NameText, code, syst_class());
}

bool FormFreq::Input::ctc_combo_key(QKeyEvent *k)
{
    if (is_tab(k))
        return false;
    // Any key but Tab opens the tone panel, and mirror() shows it even on the early return.
    st.tone_panel = true;
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    Grid *g = grid();
    if (code < 0 || !g || !w.m_ctc_combo->lineEdit()) {
        mirror();
        return false;
    }
    QLineEdit *le = w.m_ctc_combo->lineEdit();
    if (code == entry::kEnter) {
        w.m_ctc_combo->setEditText(entry::ctc_combo_enter(*g, le->text()));
        entry::Outcome o;
        o.modified = true;
        perform(o);
        return true;
    }
    // The rule returns the new text and caret, and the key is always consumed, so the combo box
    // inserts nothing itself.
    set_combo_text(le, entry::ctc_combo_key(st, combo_text(le), code, w.m_lists.tones));
    mirror();
    return true;
}

void FormFreq::Input::choose(entry::BarList list, int index)
{
    Grid *g = grid();
    if (!g)
        return;
    // Any choice from a bar list marks the table modified, even the entry already shown.
    entry::list_choose(*g, st, context(), list, index);
    entry::Outcome o;
    o.modified = true;
    perform(o);
}

// ---------------------------------------------------------------- window-level keys and the rest

bool FormFreq::Input::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    QComboBox *ctcss = w.m_ctcss_edit;
    QComboBox *ctc = w.m_ctc_combo;
    if (type == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The window sees Esc and F2 before the control that has the focus.
        if (k->key() == Qt::Key_Escape) {
            // Escape in any watched control is consumed.
            escape();
            return true;
        }
        // F2 is consumed only when the rules took it; otherwise it goes on to the checks below.
        if (k->key() == Qt::Key_F2 && f2())
            return true;
        // The grid's leave keys in an in-place editor go to the view, so they leave the grid just
        // as they do from a cell.
        if (GridView::is_leave_key(k) && (watched == freq_edit || watched == name_edit || watched == ctcss)) {
            w.m_view->leave_grid(k);
            return true;
        }
        if (watched == freq_edit)
            return freq_edit_key(k);
        if (watched == name_edit)
            return name_edit_key(k);
        if (watched == ctcss)
            return ctcss_edit_key(k);
        if (watched == freq_text)
            return freq_text_key(k);
        if (watched == name_text)
            return name_text_key(k);
        if (watched == ctc)
            return ctc_combo_key(k);
        // Other watched objects, such as the bar lists and tone labels, keep their key presses.
        return false;
    }
    // Key releases are never consumed: the handlers only refresh suggestions and state.
    if (type == QEvent::KeyRelease) {
        if (watched == name_edit) {
            name_edit_key_up();
        } else if (watched == name_text) {
            if (QMenu *edit = w.menu(QStringLiteral("&Edit")))
                edit->setEnabled(true);
            entry::nametext_key_up(st, w.m_names.names(), name_text->text());
            mirror();
        } else if (watched == ctc && ctc->lineEdit()) {
            // The tone labels are refilled from the bar box's text on each release.
            entry::tone_suggestions(ctc->lineEdit()->text(), st.tone_labels);
            mirror();
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        // Focus taken by a click or a key elsewhere: the open editor is
        // committed. A pop-up (a menu, the tone list) or another window
        // leaves it open; menu commands commit by themselves.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // The commit is skipped while the window is hidden, since the focus change then comes from
        // the window going away.
        if ((watched == freq_edit || watched == name_edit || watched == ctcss) && reason != Qt::PopupFocusReason
            && reason != Qt::ActiveWindowFocusReason && w.isVisible())
            commit_open();
        if (watched == name_text) {
            if (QMenu *edit = w.menu(QStringLiteral("&Edit")))
                edit->setEnabled(true);
            // Leaving the name box closes its suggestion list.
            st.list4 = false;
            mirror();
        } else if (watched == ctc) {
            st.tone_panel = false;
            mirror();
        }
        return false;
    }
    if (type == QEvent::FocusIn && watched == ctc) {
        // The suggestions sit under the bar's tone box.
        const QPoint at = ctc->mapTo(&w, QPoint(twips_px(1200), ctc->height() + twips_px(50)));
        // 1200 twips right of the box and 50 twips below it. position_edit moves the same panel
        // beside a cell, and the last move wins.
        w.m_tone_panel->move(at);
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (int i = 0; i < 8; ++i) {
            if (watched != label10[i])
                continue;
            // The label's tone goes into the bar's tone box, and the table is marked modified.
            if (Grid *g = grid()) {
                ctc->setEditText(entry::label10_click(*g, st, i));
                entry::Outcome o;
                o.modified = true;
                perform(o);
            }
            // A press on a tone label is consumed even when there is no grid.
            return true;
        }
    }
    // Every other event goes on to the base filter.
    return QObject::eventFilter(watched, event);
}
