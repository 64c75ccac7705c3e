// The "Trunk Frequencies" tab of the system parameters window: the grid's
// in-place editors, the cell text bar, keys, mouse and the Edit menu. The
// rules live in core/trunk_table; this file shows what they decide.
#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/system_params.h"
#include "core/trunk_table.h"
#include "platform/grid_view.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "system_editor/form_general.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>

namespace tt = trunktable;

namespace {

// Index of the "Trunk Frequencies" page in m_tabs. trunk_tab_changed compares the current index
// against it, so moving that page means changing this value.
constexpr int kFreqTab = 3;

// Parented to the grid's viewport, so the rectangle from visualRect, which is in viewport
// coordinates, lays the editor exactly over a cell. The editor is frameless and tinted with
// kEditorColor, and it starts hidden.
QLineEdit *cell_editor(const QString &name, const QString &caption, QWidget *parent)
{
    auto *e = widgets::edit(name, parent, 0, caption);
    e->setFrame(false);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(static_cast<QRgb>(tt::kEditorColor)));
    e->setPalette(p);
    e->hide();
    return e;
}

// A box of the cell text bar: frameless and hidden until edittabel shows the one whose column is
// current.
QLineEdit *bar_box(const QString &name, const QString &caption, QWidget *parent)
{
    auto *e = widgets::edit(name, parent, 0, caption);
    e->setFrame(false);
    e->hide();
    return e;
}

// Accepts both the main Return key and the keypad Enter key.
bool is_enter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// ---- building ------------------------------------------------------------------------

void FormGeneral::build_edit_menu()
{
    // Called from build_menus once m_tabpop exists; every entry is added to that menu.
    QMenu *m = m_tabpop;
    auto add = [m](const QString &name, const QString &text, const QKeySequence &keys = {}) {
        QAction *a = m->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        return a;
    };
    auto run = [this](QAction *a, void (FormGeneral::*f)()) { connect(a, &QAction::triggered, this, f); };
    add(QStringLiteral("mnu_edit_caption"), QStringLiteral("Edit"));
    m->addSeparator();
    run(add(QStringLiteral("cut_clip"), QStringLiteral("Cut "), QKeySequence(Qt::CTRL | Qt::Key_X)),
        &FormGeneral::cut_grid_clip);
    run(add(QStringLiteral("copy_clip"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)),
        &FormGeneral::copy_grid_clip);
    run(add(QStringLiteral("paste_clip"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)),
        &FormGeneral::paste_grid_clip);
    run(add(QStringLiteral("paste_freqs"), QStringLiteral("Paste Frequenies"), QKeySequence(Qt::CTRL | Qt::Key_F)),
        &FormGeneral::paste_frequencies);
    m->addSeparator();
    // The "Line" entries first widen the selection to whole lines, then run the ordinary clipboard
    // command on that wider selection.
    connect(add(QStringLiteral("cut_line"), QStringLiteral("Cut Line")), &QAction::triggered, this, [this] {
        select_grid_lines();
        cut_grid_clip();
    });
    connect(add(QStringLiteral("copy_line"), QStringLiteral("Copy Line")), &QAction::triggered, this, [this] {
        select_grid_lines();
        copy_grid_clip();
    });
    connect(add(QStringLiteral("paste_line"), QStringLiteral("Paste Line")), &QAction::triggered, this, [this] {
        select_grid_lines();
        paste_grid_clip();
    });
    m->addSeparator();
    add(QStringLiteral("mnu_delete"), QStringLiteral("Delete"));
    m->addSeparator();
    run(add(QStringLiteral("fill_down"), QStringLiteral("Fill Down")), &FormGeneral::fill_grid_down);
    m->addSeparator();
    run(add(QStringLiteral("clear_lines"), QStringLiteral("Clear Selected Lines")), &FormGeneral::clear_grid_lines);
    run(add(QStringLiteral("insert_line"), QStringLiteral("Insert Line")), &FormGeneral::insert_line);
    run(add(QStringLiteral("remove_lines"), QStringLiteral("Remove Selected Lines")),
        &FormGeneral::remove_selected_lines);
    m->addSeparator();
    add(QStringLiteral("shift_up"), QStringLiteral("Shift Channel Up"))->setVisible(false);
    add(QStringLiteral("shift_down"), QStringLiteral("Shift Channel Down"))->setVisible(false);
    // Only the "Trunk Frequencies" tab enables the menu (and its shortcuts).
    m->setEnabled(false);
    for (QAction *a : m->actions())
        a->setEnabled(false);
}

// Needs m_memtabel, m_tekstframe and m_tabs to exist already. The three in-place editors live on
// the grid's viewport; the three bar boxes sit in a row inside m_tekstframe.
void FormGeneral::build_trunk_input()
{
    QWidget *vp = m_memtabel->viewport();
    m_freq_edit = cell_editor(QStringLiteral("freq_edit"), QStringLiteral("Frequency"), vp);
    m_name_edit = cell_editor(QStringLiteral("name_edit"), QStringLiteral("Name"), vp);
    m_lcn_edit = cell_editor(QStringLiteral("lcn_edit"), QStringLiteral("LCN"), vp);

    auto *bar = new QHBoxLayout(m_tekstframe);
    bar->setContentsMargins(0, 0, 0, 0);
    m_freqText = bar_box(QStringLiteral("freqText"), QStringLiteral("Frequency"), m_tekstframe);
    m_nametext = bar_box(QStringLiteral("nametext"), QStringLiteral("Name"), m_tekstframe);
    m_lcntext = bar_box(QStringLiteral("lcntext"), QStringLiteral("LCN"), m_tekstframe);
    for (QLineEdit *e : {m_freqText, m_nametext, m_lcntext})
        bar->addWidget(e);
    bar->addStretch(1);
    m_tekstframe->hide();

    // Key presses of all six boxes first reach this window's eventFilter, before the line edits
    // see them.
    for (QLineEdit *e : {m_freq_edit, m_name_edit, m_lcn_edit, m_freqText, m_nametext, m_lcntext})
        e->installEventFilter(this);

    // The grid calls these hooks from its own input handlers; the key hook returns true when the
    // key was handled here.
    m_memtabel->key_press_hook = [this](QKeyEvent *k) { return trunk_grid_key(k); };
    m_memtabel->mouse_press_hook = [this](QMouseEvent *e) { trunk_mouse_press(e); };
    m_memtabel->mouse_move_hook = [this](QMouseEvent *e) { trunk_mouse_move(e); };
    // Releasing the left button puts the in-place editor on the cell that is now current.
    m_memtabel->mouse_release_hook = [this](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            position_edit();
    };
    m_memtabel->double_click_hook = [this](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            trunk_double_click();
    };
    connect(m_memtabel, &GridView::user_selection_changed, this, &FormGeneral::trunk_selection_event);
    // A double click on a heading works on the whole column, as a click there selects it.
    connect(m_memtabel->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        // Header sections count only the scrolling columns, so the fixed column count is added to
        // get the grid column. For example, with one fixed column, section 0 becomes grid column
        // 1.
        const int col = section + m_tgrid.fixed_cols();
        trunk_commit_editor();
        // Selects the column from row 1 to the last row before the double click acts on it.
        m_tgrid.select(1, col, m_tgrid.rows() - 1, col);
        trunk_track();
        trunk_double_click();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, &FormGeneral::trunk_tab_changed);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(timing::ms(1000));
    // Single-shot: one second after building, duplicates in the current column are marked once.
    connect(&m_timer1, &QTimer::timeout, this, [this] { tt::mark_duplicates(m_tgrid, m_tgrid.col()); });
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(timing::ms(500));
    // Every 500 ms a snapshot of the grid is stored in the edit state for the current type.
    connect(&m_timer2, &QTimer::timeout, this, [this] { tt::take_snapshot(m_tgrid, m_tst, type_code()); });
    m_timer1.start();
    m_timer2.start();
    trunk_track();
}

void FormGeneral::trunk_tab_changed(int index)
{
    // The Edit menu and each of its actions follow the page: enabled only on the frequency page,
    // so its shortcuts act on the grid only there.
    const bool on = index == kFreqTab;
    m_tabpop->setEnabled(on);
    for (QAction *a : m_tabpop->actions())
        a->setEnabled(on);
    if (on) {
        // A negative type code is clamped to 0. The LCN column width is set again on each entry to
        // the page, because the type may have changed while another page was shown.
        m_tgrid.set_col_width(tt::kLcn, sysparams::view_of_type(std::max(0, type_code())).lcn_width);
        m_memtabel->apply_widths();
    }
}

// ---- fill and store ------------------------------------------------------------------

void FormGeneral::init_fgrid() { sysparams::init_trunk_grid(m_tgrid, std::max(0, type_code())); }

// Closes the editors and clears wide and typing_started before filling, then hides the editors and
// tracks the new current cell.
void FormGeneral::vul_f_data(int slot)
{
    // Nothing typed for the previous system reaches this one.
    m_tst.close_editors();
    m_tst.wide = false;
    m_tst.typing_started = false;
    sysparams::fill_trunk_grid(m_tgrid, m_st.image, slot, std::max(0, type_code()));
    trunk_mirror();
    trunk_track();
}

void FormGeneral::check_grid()
{
    // What is still in an open editor belongs to the grid before it is stored.
    trunk_commit_editor();
    // Runs only after the commit, so the check also sees text still held in an editor.
    tt::check_grid(m_tgrid);
}

void FormGeneral::check_f_data(int slot) { tt::check_f_data(m_tgrid, m_st.image, slot); }

int FormGeneral::getcol() const { return tt::getcol(m_tgrid); }

void FormGeneral::remove_empty_line() { tt::remove_empty_line(m_tgrid); }

// ---- showing the editors and the bar -------------------------------------------------

void FormGeneral::edittabel()
{
    // The table rules decide what the bar shows; when keep is set the bar stays exactly as it is.
    const tt::Bar b = tt::edittabel(m_tgrid);
    if (b.keep)
        return;
    m_tekstframe->show();
    const std::pair<QLineEdit *, int> boxes[] = {{m_freqText, tt::kFreq}, {m_nametext, tt::kName}, {m_lcntext, tt::kLcn}};
    // Exactly one box whose column matches b.box is shown, holding b.text. If b.box matches none
    // of the three, the frame shows with all boxes hidden.
    for (const auto &[box, logical] : boxes) {
        box->setVisible(b.box == logical);
        if (b.box == logical)
            box->setText(b.text);
    }
}

void FormGeneral::position_edit()
{
    const int lc = getcol();
    // Grid coordinates include the fixed rows and columns, and the view's model does not. For
    // example, grid row 3 with one fixed row is model row 2.
    const QRect r = m_memtabel->visualRect(m_memtabel->grid_model()->index(
        m_tgrid.row() - m_tgrid.fixed_rows(), m_tgrid.col() - m_tgrid.fixed_cols()));
    const QString text = m_tgrid.text(m_tgrid.row(), m_tgrid.col());
    const std::pair<QLineEdit *, int> editors[] = {{m_freq_edit, tt::kFreq}, {m_name_edit, tt::kName},
                                                   {m_lcn_edit, tt::kLcn}};
    // Only the editor of the current logical column is moved and loaded with the cell's text; the
    // other two keep their place.
    for (const auto &[e, logical] : editors) {
        if (logical == lc) {
            e->setGeometry(r);
            e->setText(text);
        }
    }
    // An editor stays open only if it was already open and its column is current. A column code of
    // 999 closes all three.
    m_tst.freq_edit = m_tst.freq_edit && lc == tt::kFreq;
    m_tst.name_edit = m_tst.name_edit && lc == tt::kName;
    m_tst.lcn_edit = m_tst.lcn_edit && lc == tt::kLcn;
    trunk_mirror();
}

void FormGeneral::trunk_mirror()
{
    // A focused editor that hides would hand the focus on through the grid's
    // Tab walk; the grid takes it first.
    const std::pair<QLineEdit *, bool> shown[] = {
        {m_freq_edit, m_tst.freq_edit}, {m_name_edit, m_tst.name_edit}, {m_lcn_edit, m_tst.lcn_edit}};
    // The focus moves to the grid before any editor hides, so hiding one never passes focus
    // onward.
    for (const auto &[e, on] : shown)
        if (!on && e->hasFocus())
            m_memtabel->setFocus();
    m_freq_edit->setVisible(m_tst.freq_edit);
    m_name_edit->setVisible(m_tst.name_edit);
    m_lcn_edit->setVisible(m_tst.lcn_edit);
    // Raised so that a visible editor sits above the viewport's other children.
    for (QLineEdit *e : {m_freq_edit, m_name_edit, m_lcn_edit})
        if (!e->isHidden())
            e->raise();
}

// Records the cell an open editor belongs to; trunk_commit_editor writes there even after the
// current cell has moved.
void FormGeneral::trunk_track()
{
    m_track_row = m_tgrid.row();
    m_track_col = m_tgrid.col();
}

void FormGeneral::trunk_modified()
{
    // Marks cur_syst, not the shown slot. A negative or out-of-range value is ignored.
    const int n = m_st.cur_syst;
    if (n >= 0 && n < static_cast<int>(m_st.image.sys_modified.size()))
        m_st.image.sys_modified[static_cast<size_t>(n)] = 1;
}

// Steps run in a fixed order. Placing calls position_edit, which loads the cell's text into the
// editor, so editor_text is written after it to take effect. Visibility is set by trunk_mirror
// before the focus moves, because a hidden editor cannot take focus.
void FormGeneral::trunk_perform(const tt::Outcome &o)
{
    if (o.modified)
        trunk_modified();
    if (o.close_editors)
        m_tst.close_editors();
    if (o.place) {
        trunk_track();
        position_edit();
        edittabel();
    }
    // Turns the logical column into its editor; any other value opens none.
    QLineEdit *open = o.open == tt::kFreq ? m_freq_edit
                      : o.open == tt::kName ? m_name_edit
                      : o.open == tt::kLcn  ? m_lcn_edit
                                            : nullptr;
    if (o.set_editor_text) {
        if (open)
            open->setText(o.editor_text);
        else if (o.close_editors)
            m_freq_edit->clear();
    }
    if (o.sorted)
        edittabel();
    trunk_mirror();
    if (open) {
        // The cursor goes to the end with nothing selected, so further typing appends to the text.
        open->setFocus();
        open->deselect();
        open->setCursorPosition(static_cast<int>(open->text().size()));
    } else if (o.grid_focus) {
        m_memtabel->setFocus();
    }
}

// What an open editor holds goes into the cell it was opened on.
void FormGeneral::trunk_commit_editor()
{
    if (!m_tst.editor_open())
        return;
    // leave_cell gets all three editor texts and the tracked cell, and returns true when the grid
    // changed.
    if (tt::leave_cell(m_tgrid, m_tst, m_track_row, m_track_col, m_freq_edit->text(), m_name_edit->text(),
                       m_lcn_edit->text()))
        trunk_modified();
    trunk_mirror();
}

void FormGeneral::trunk_selection_event()
{
    // The commit happens only when the current cell differs from the tracked one, so a repeated
    // selection signal for the same cell keeps an open editor open.
    if (m_tgrid.row() != m_track_row || m_tgrid.col() != m_track_col)
        trunk_commit_editor();
    trunk_track();
    edittabel();
    position_edit();
}

// ---- keys ---------------------------------------------------------------------------------

bool FormGeneral::trunk_grid_key(QKeyEvent *k)
{
    const int key = k->key();
    if (key == Qt::Key_Escape) {
        trunk_perform(tt::escape(m_tst));
        return true;
    }
    if (key == Qt::Key_F2) {
        trunk_perform(tt::key_f2(m_tgrid, m_tst));
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Commits before moving, so the typed text lands in the cell being left. Shift+Tab counts
        // as backward whether it arrives as Backtab or as Tab with Shift held.
        trunk_commit_editor();
        if (key == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier))
            tt::tab_prev(m_tgrid);
        else
            tt::tab_next(m_tgrid);
        trunk_selection_event();
        m_memtabel->setFocus();
        return true;
    }
    if (key == Qt::Key_Delete) {
        tt::delete_cells(m_tgrid, m_tst);
        // The system is marked modified even when nothing was deleted.
        trunk_modified();
        edittabel();
        return true;
    }
    // Ctrl and Alt combinations pass to the grid, so the Edit menu's shortcuts such as Ctrl+C
    // still reach their actions.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int code = entry::key_code(key, k->modifiers(), k->text());
    // A negative code means the key is not one used for entry, so the grid gets it.
    if (code < 0)
        return false;
    // The system is marked modified first, and the editor is placed on the current cell before the
    // table rules decide whether to open it.
    trunk_modified();
    position_edit();
    trunk_perform(tt::grid_key_press(m_tgrid, m_tst, code, ui::dialog_prompts()));
    return true;
}

bool FormGeneral::trunk_filter(QObject *watched, QEvent *event)
{
    // Only key presses are filtered. The null check covers events that arrive before
    // build_trunk_input has created the editors.
    if (event->type() != QEvent::KeyPress || !m_freq_edit)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    const std::pair<QLineEdit *, int> editors[] = {{m_freq_edit, tt::kFreq}, {m_name_edit, tt::kName},
                                                   {m_lcn_edit, tt::kLcn}};
    const std::pair<QLineEdit *, int> boxes[] = {{m_freqText, tt::kFreq}, {m_nametext, tt::kName},
                                                 {m_lcntext, tt::kLcn}};
    const int code = entry::key_code(k->key(), k->modifiers(), k->text());
    for (const auto &[e, logical] : editors) {
        if (watched != e)
            continue;
        if (k->key() == Qt::Key_Escape) {
            trunk_perform(tt::escape(m_tst));
            return true;
        }
        // A leave key commits the editor's text, then passes the key to the grid.
        if (GridView::is_leave_key(k)) {
            trunk_commit_editor();
            m_memtabel->leave_grid(k);
            return true;
        }
        // Tab inside an editor goes through the grid's own key handling, so it works the same
        // there as in the grid.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return trunk_grid_key(k);
        if (is_enter(k)) {
            trunk_perform(tt::editor_enter(m_tgrid, m_tst, logical, e->text(), ui::dialog_prompts()));
            return true;
        }
        // Keys that are not entry keys, and any Ctrl combination, go to the line edit itself.
        if (code < 0 || (k->modifiers() & Qt::ControlModifier))
            return false;
        // Returning true swallows a key that this column's editor does not accept.
        return !tt::editor_accepts(logical, code);
    }
    for (const auto &[box, logical] : boxes) {
        if (watched != box)
            continue;
        if (is_enter(k)) {
            // Enter in a bar box writes its text through the table rules and marks the system
            // modified.
            tt::bar_enter(m_tgrid, m_tst, logical, box->text());
            trunk_modified();
            return true;
        }
        if (code < 0 || (k->modifiers() & Qt::ControlModifier))
            return false;
        return !tt::bar_accepts(logical, code);
    }
    return false;
}

// ---- mouse ---------------------------------------------------------------------------------

void FormGeneral::trunk_mouse_press(QMouseEvent *e)
{
    // A left press resets typing_started and refreshes the bar. A right press opens the Edit menu
    // only while it is enabled, which is on the frequency page.
    if (e->button() == Qt::LeftButton) {
        m_tst.typing_started = false;
        edittabel();
    } else if (e->button() == Qt::RightButton && m_tabpop->isEnabled()) {
        m_tabpop->popup(e->globalPosition().toPoint());
    }
}

void FormGeneral::trunk_mouse_move(QMouseEvent *e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    // While dragging, the bar hides once the selection reaches past the current column, and it
    // follows the cell again when the selection narrows to one column.
    if (m_tgrid.right() > m_tgrid.col())
        m_tekstframe->hide();
    else
        edittabel();
}

void FormGeneral::trunk_double_click()
{
    const tt::Outcome o = tt::double_click(m_tgrid, m_tst);
    // When an editor is to open, it is placed on the cell first, so trunk_perform shows it in the
    // right spot.
    if (o.open)
        position_edit();
    trunk_perform(o);
    // A sort can move the current cell, so the tracked cell is taken again.
    if (o.sorted)
        trunk_track();
}

// ---- Edit menu ---------------------------------------------------------------------------

void FormGeneral::cut_grid_clip()
{
    // Commits first, so pending editor text is part of the cut. The clipboard is replaced only
    // when the cut text is not empty, and the system is marked modified either way.
    trunk_commit_editor();
    const QString text = tt::cut(m_tgrid, m_tst);
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(text);
    }
    trunk_modified();
    edittabel();
}

void FormGeneral::copy_grid_clip()
{
    // Copying changes nothing in the grid, so the system is not marked modified.
    trunk_commit_editor();
    const QString text = tt::copy_text(m_tgrid);
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText(text);
    }
}

void FormGeneral::paste_grid_clip()
{
    trunk_commit_editor();
    tt::paste(m_tgrid, QGuiApplication::clipboard()->text());
    trunk_modified();
    // The tracked cell is taken again after the paste, so an editor opened later belongs to the
    // cell that is current then.
    trunk_track();
    edittabel();
}

void FormGeneral::paste_frequencies()
{
    trunk_commit_editor();
    tt::paste_frequencies(m_tgrid, QGuiApplication::clipboard()->text());
    trunk_modified();
    edittabel();
}

void FormGeneral::select_grid_lines()
{
    trunk_commit_editor();
    tt::select_grid_lines(m_tgrid);
    // The selection has just changed, so the tracked cell is taken again to match it.
    trunk_track();
}

void FormGeneral::fill_grid_down()
{
    trunk_commit_editor();
    tt::fill_grid_down(m_tgrid);
    // Unlike the other edits, this one leaves the cell text bar as it was.
    trunk_modified();
}

void FormGeneral::clear_grid_lines()
{
    trunk_commit_editor();
    tt::clear_grid_lines(m_tgrid);
    trunk_modified();
    edittabel();
}

void FormGeneral::insert_line()
{
    trunk_commit_editor();
    tt::insert_line(m_tgrid);
    trunk_modified();
    edittabel();
}

void FormGeneral::remove_selected_lines()
{
    trunk_commit_editor();
    tt::remove_selected_lines(m_tgrid);
    trunk_modified();
    // Removing lines can shift the current cell, so it is tracked again before the bar is
    // refreshed.
    trunk_track();
    edittabel();
}
