/*
 * The CSV Mapper window: a grid view bound directly to `m_map.trunkgrid`, a tabbed panel holding
 * the line rules and the cell filters, menus, a status bar and a floating cell editor. Every menu
 * or button handler passes its work to `m_map`, to the `csvmap` rules or to `tableops`, then
 * refreshes column widths and the status panels. The in-place editor remembers the cell it opened
 * on in `m_edit_row`/`m_edit_col`, and selection changes write it back. The window's place and
 * size are read from settings when it is built and saved when it closes, and `run_csv_mapper`
 * reuses a registered instance when there is one.
 */
#include "import_export/csvimport.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "core/table_ops.h"
#include "import_export/catcher_csv.h"
#include "platform/grid_view.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "platform/window_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>

namespace {


// `lay_out` gives the grid whatever height is left after this panel and another 1800 twips.
constexpr int kPanelHeight = 2100;   // the panel under the grid (twips)
// Sits below the Add Column button, which spans 60 to 420 twips.
constexpr int kGridTop = 480;

const QString kCaption = QStringLiteral("CSV Mapper: Import And Modify CSV Files .104");

} // namespace

// The order matters: widgets are built first, then the design size and place are set, then
// `restore_position` may override them. After that `m_map.load` fills the grid before its widths
// are applied and the layout runs. Registration comes last so that `run_csv_mapper` can find this
// window.
CsvImport::CsvImport(AppState &state, QWidget *parent) : QMainWindow(parent), m_st(state)
{
    setObjectName(QStringLiteral("csvimport"));
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    // The window is destroyed on close, so the next `run_csv_mapper` builds a fresh one;
    // `closeEvent` stores the position before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    // With a parent, this flag keeps the window a separate top-level window rather than a child
    // widget.
    if (parent)
        setWindowFlag(Qt::Window);
    // `m_map` sizes columns in twips, so the pixel width of the text is scaled by
    // `kTwipsPerPixel`.
    m_map.measure = [this](const QString &t) { return fontMetrics().horizontalAdvance(t) * kTwipsPerPixel; };

    m_central = new QWidget(this);
    setCentralWidget(m_central);

    m_add_column = widgets::button(QStringLiteral("Command1"), QStringLiteral("Add Column"), m_central);
    m_add_column->setGeometry(twips_px(120), twips_px(60), twips_px(1400), twips_px(360));
    connect(m_add_column, &QPushButton::clicked, this, &CsvImport::add_column);

    m_view = new GridView(m_central);
    m_view->setObjectName(QStringLiteral("trunkgrid"));
    m_view->setAccessibleName(QStringLiteral("CSV data"));
    // The view reads the grid in `m_map` itself, so the `csvmap` and `tableops` edits below show
    // without any copying.
    m_view->set_grid(&m_map.trunkgrid);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_view->horizontalHeader()->setSectionsClickable(true);
    // A double-click either opens the cell editor or sorts, depending on how many rows are
    // selected.
    m_view->double_click_hook = [this](QMouseEvent *) { grid_double_click(); };
    // Each press moves the cell editor back over the cursor cell; a right press also opens the
    // popup menu.
    m_view->mouse_press_hook = [this](QMouseEvent *e) {
        if (e->button() == Qt::RightButton && m_popup)
            m_popup->popup(e->globalPosition().toPoint());
        place_text7();
    };
    m_view->setMouseTracking(true);
    m_view->mouse_move_hook = [this](QMouseEvent *) { statbar(); };
    // Both user selection changes and selections set from code reach `selection_moved`, so a
    // pending edit is committed whenever the cursor leaves the edited cell.
    connect(m_view, &GridView::user_selection_changed, this, &CsvImport::selection_moved);
    connect(m_view->grid_model(), &GridModel::selection_set, this, &CsvImport::selection_moved);
    // Header sections are view indices; `grid_col` turns them into grid columns before sorting.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { header_double_click(m_view->grid_model()->grid_col(section)); });

    // Text7 floats over the cursor cell, stays hidden until a double-click, and Return writes it
    // back.
    m_cell_editor = widgets::edit(QStringLiteral("Text7"), m_central, 0, QStringLiteral("Cell editor"));
    m_cell_editor->setFrame(false);
    m_cell_editor->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
    m_cell_editor->hide();
    connect(m_cell_editor, &QLineEdit::returnPressed, this, &CsvImport::commit_text7);

    m_panel = build_panel();

    // Six panels are made, with the second one stretched twice as much; `statbar` fills only the
    // second to the sixth.
    for (int i = 0; i < 6; ++i) {
        m_panels[size_t(i)] = widgets::label(QStringLiteral("Panel%1").arg(i + 1), QString(), this,
                                             QStringLiteral("Status panel %1").arg(i + 1));
        statusBar()->addWidget(m_panels[size_t(i)], i == 1 ? 2 : 1);
    }

    build_menus();

    // Window load.
    resize(twips_px(11640), twips_px(8100)); // as designed, the frame at 600, 600
    move(twips_px(600), twips_px(600));
    // Stored settings win over the design size and place when they are valid numbers.
    restore_position();
    m_map.load();
    m_view->apply_widths();
    lay_out();
    forms::register_form(this);
}

CsvImport::~CsvImport() = default;

// Builds the two option tabs on an unplaced panel; `lay_out` sizes the panel and the tabs later.
QWidget *CsvImport::build_panel()
{
    auto *panel = new QWidget(m_central);
    panel->setObjectName(QStringLiteral("Picture1"));
    m_tabs = new QTabWidget(panel);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setAccessibleName(QStringLiteral("Options"));

    // "File Open Filter Options:" - the line rules.
    auto *rules = new QWidget;
    const QStringList captions = {
        QStringLiteral("Line must have at least one comma"), QStringLiteral("Line must include a frequency"),
        QStringLiteral("Line must include a number of at least"), QStringLiteral("Line must include a dash"),
        QStringLiteral("Line must include following string:"),
    };
    // Check box rectangles in twips, each converted by `twips_px` in the loop.
    const QRect boxes[5] = {{120, 120, 4000, 300}, {120, 480, 4000, 300}, {120, 840, 4000, 300},
                            {5800, 120, 3700, 300}, {5800, 480, 3700, 300}};
    for (int i = 0; i < 5; ++i) {
        auto *b = widgets::check(QStringLiteral("Check1_%1").arg(i), captions.at(i), rules);
        b->setGeometry(twips_px(boxes[i].x()), twips_px(boxes[i].y()), twips_px(boxes[i].width()), twips_px(boxes[i].height()));
        m_check[size_t(i)] = b;
    }
    // The comma rule starts on, which matches the `LineRules` default.
    m_check[0]->setChecked(true);
    m_digits = widgets::combo(QStringLiteral("Combo1"), rules, QStringLiteral("digits."));
    // The items are the only values `digit_run` can take from this combo.
    m_digits->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_digits->setCurrentIndex(0);
    m_digits->setGeometry(twips_px(4150), twips_px(820), twips_px(700), twips_px(330));
    auto *digits = widgets::label(QStringLiteral("Label1"), QStringLiteral("digits."), rules);
    digits->setGeometry(twips_px(4920), twips_px(870), twips_px(700), twips_px(255));
    digits->setBuddy(m_digits);
    m_string = widgets::edit(QStringLiteral("Text1"), rules, 0, captions.at(4));
    m_string->setGeometry(twips_px(9550), twips_px(480), twips_px(1500), twips_px(300));
    m_tabs->addTab(rules, QStringLiteral("File Open Filter Options:"));

    // "Filters:" - Apply on the selected cells.
    auto *filters = new QWidget;
    auto *frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Filter Options (selected cells):"), filters);
    frame->setGeometry(twips_px(120), twips_px(60), twips_px(10000), twips_px(1300));
    const QStringList options = {QStringLiteral("Replace String:"), QStringLiteral("Convert Selection To Lower Case"),
                                 QStringLiteral("Convert Selection To Upper Case")};
    for (int i = 0; i < 3; ++i) {
        auto *o = widgets::radio(QStringLiteral("Option1_%1").arg(i), options.at(i), frame);
        o->setGeometry(twips_px(120), twips_px(300 + 330 * i), twips_px(3700), twips_px(300));
        m_option[size_t(i)] = o;
    }
    m_find = widgets::edit(QStringLiteral("Text2"), frame, 0, options.at(0));
    m_find->setGeometry(twips_px(3900), twips_px(300), twips_px(1800), twips_px(300));
    auto *by = widgets::label(QStringLiteral("Label2"), QStringLiteral("by:"), frame);
    by->setGeometry(twips_px(5800), twips_px(330), twips_px(400), twips_px(255));
    m_by = widgets::edit(QStringLiteral("Text3"), frame, 0, QStringLiteral("by:"));
    m_by->setGeometry(twips_px(6250), twips_px(300), twips_px(1800), twips_px(300));
    by->setBuddy(m_by);
    auto *apply = widgets::button(QStringLiteral("Command2"), QStringLiteral("Apply"), frame);
    apply->setGeometry(twips_px(8300), twips_px(600), twips_px(1200), twips_px(360));
    connect(apply, &QPushButton::clicked, this, &CsvImport::apply_click);
    m_tabs->addTab(filters, QStringLiteral("Filters:"));
    return panel;
}

// `add` connects each action to a member slot and gives it a window-wide shortcut only when a key
// is given.
void CsvImport::build_menus()
{
    auto add = [this](QMenu *menu, const QString &caption, void (CsvImport::*slot)(), const QKeySequence &key = {}) {
        QAction *a = menu->addAction(caption, this, slot);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // `WindowShortcut` makes the keys work wherever focus is inside this window, including
            // the grid.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("New"), &CsvImport::mnu_new_Click);
    add(file, QStringLiteral("Open"), &CsvImport::mnu_open_Click);
    add(file, QStringLiteral("New From Clipboard"), &CsvImport::mnu_clipboard_Click);
    add(file, QStringLiteral("Save &As CSV"), &CsvImport::mnu_save_Click);
    file->addSeparator();
    // Closing goes through `closeEvent`, so Exit also saves the position.
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("Cu&t"), &CsvImport::cut_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_X));
    add(edit, QStringLiteral("&Copy"), &CsvImport::copy_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_C));
    add(edit, QStringLiteral("&Paste"), &CsvImport::paste_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_V));
    add(edit, QStringLiteral("Select All"), &CsvImport::select_all, QKeySequence(Qt::CTRL | Qt::Key_A));
    add(edit, QStringLiteral("Delete"), &CsvImport::delete_cells, QKeySequence(Qt::Key_Delete));
    add(edit, QStringLiteral("Remove Selected Line(s)"), &CsvImport::remove_selected_lines);
    add(edit, QStringLiteral("Fill Down"), &CsvImport::fill_down, QKeySequence(Qt::CTRL | Qt::Key_D));

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    add(options, QStringLiteral("Remove Empty Lines"), &CsvImport::remove_empty_lines);

    // The right-click menu is kept out of the menu bar.
    m_popup = new QMenu(QStringLiteral("Popup"), this);
    m_popup->setObjectName(QStringLiteral("Popup"));
    add(m_popup, QStringLiteral("Cut"), &CsvImport::cut_grid_clip);
    add(m_popup, QStringLiteral("Copy"), &CsvImport::copy_grid_clip);
    add(m_popup, QStringLiteral("Paste"), &CsvImport::paste_grid_clip);
    add(m_popup, QStringLiteral("Delete"), &CsvImport::delete_cells);
    add(m_popup, QStringLiteral("Fill Down"), &CsvImport::fill_down);
}

// A snapshot of the rule controls, taken when a file is opened. `toInt` yields 0 for text that is
// not a number, and the clamp then raises it to 2.
csvmap::LineRules CsvImport::line_rules() const
{
    csvmap::LineRules r;
    r.comma = m_check[0]->isChecked();
    r.frequency = m_check[1]->isChecked();
    r.digits = m_check[2]->isChecked();
    r.digit_run = m_digits->currentText().toInt();
    if (r.digit_run < 2)
        r.digit_run = 2;
    r.dash = m_check[3]->isChecked();
    r.string = m_check[4]->isChecked();
    r.text = m_string->text();
    return r;
}

// ---- File --------------------------------------------------------------------------

void CsvImport::mnu_new_Click()
{
    m_cell_editor->hide();
    m_map.new_grid();
    m_view->apply_widths();
    statbar();
}

// The rules are read before the file, and grid repaints are held off while it fills. The wait
// cursor is restored before any message box so the box is not shown under it.
void CsvImport::mnu_open_Click()
{
    const QString path = ui::open_file(QStringLiteral("Open"), QString(), csvmap::kOpenFilter, this);
    if (path.isEmpty())
        return;
    m_cell_editor->hide();
    m_map.rules = line_rules();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_view->setUpdatesEnabled(false);
    // Of the read result, only `too_large` is reported to the user here.
    const csvmap::ReadResult read = m_map.open_file(path);
    m_view->apply_widths();
    m_view->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    if (read.too_large)
        ui::msgbox(csvmap::kTooLargeText, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    statbar();
}

void CsvImport::mnu_clipboard_Click()
{
    m_cell_editor->hide();
    m_map.from_clipboard(QGuiApplication::clipboard()->text());
    m_view->apply_widths();
    m_view->show();
    statbar();
}

void CsvImport::mnu_save_Click()
{
    const QString chosen = ui::save_file(QStringLiteral("Save As CSV"), QString(), QStringLiteral("CSV Files|*.csv"), this);
    if (chosen.isEmpty())
        return;
    // The name passed to the writer is the one `catcher_csv::file_name` derives from the chosen
    // path.
    catcher_csv::write(catcher_csv::file_name(chosen), m_map.trunkgrid);
}

// ---- Edit --------------------------------------------------------------------------

void CsvImport::copy_grid_clip()
{
    // With no text to copy, the clipboard keeps its old contents.
    const QString text = tableops::copy_text(m_map.trunkgrid);
    if (text.isEmpty())
        return;
    QClipboard *cb = QGuiApplication::clipboard();
    // The clipboard is cleared before the new text is set.
    cb->clear();
    cb->setText(text);
}

void CsvImport::cut_grid_clip()
{
    // Cut is a copy followed by delete; the delete still runs when the copy had nothing to put on
    // the clipboard.
    copy_grid_clip();
    tableops::delete_cells(m_map.trunkgrid);
}

void CsvImport::paste_grid_clip()
{
    csvmap::paste(m_map.trunkgrid, QGuiApplication::clipboard()->text());
    m_view->show();
    statbar();
}

void CsvImport::select_all()
{
    csvmap::select_all(m_map.trunkgrid);
    statbar();
}

void CsvImport::delete_cells() { tableops::delete_cells(m_map.trunkgrid); }

void CsvImport::remove_selected_lines() { tableops::remove_selected_lines(m_map.trunkgrid); }

void CsvImport::fill_down() { tableops::fill_down(m_map.trunkgrid); }

void CsvImport::remove_empty_lines()
{
    m_cell_editor->hide();
    // `tempgrid` is the scratch grid the kept rows are gathered in.
    csvmap::remove_empty_lines(m_map.trunkgrid, m_map.tempgrid);
    statbar();
}

void CsvImport::add_column()
{
    csvmap::add_column(m_map.trunkgrid);
    // Widths are applied again so the new right-hand column gets a size.
    m_view->apply_widths();
}

// With no option button checked, `apply` still runs, with `ApplyOption::None`.
void CsvImport::apply_click()
{
    csvmap::ApplyOption option = csvmap::ApplyOption::None;
    if (m_option[0]->isChecked())
        option = csvmap::ApplyOption::Replace;
    else if (m_option[1]->isChecked())
        option = csvmap::ApplyOption::Lower;
    else if (m_option[2]->isChecked())
        option = csvmap::ApplyOption::Upper;
    csvmap::apply(m_map.trunkgrid, option, m_find->text(), m_by->text());
}

// ---- in-place editor, sort and status bar -------------------------------------------

void CsvImport::grid_double_click()
{
    // When the selection covers one row, the editor opens on the cursor cell, and row 0 (the
    // header) is refused. When it covers several rows, it is a sort. For example, rows 3 to 3 open
    // the editor, while rows 1 to 10 of one column sort.
    const Grid &g = m_map.trunkgrid;
    // Only rows are compared, so a one-row selection spanning several columns also opens the
    // editor.
    if (g.top() == g.bottom()) {
        if (g.row() < 1)
            return;
        m_edit_row = g.row();
        m_edit_col = g.col();
        place_text7();
        m_cell_editor->setText(g.text(m_edit_row, m_edit_col));
        m_cell_editor->show();
        m_cell_editor->raise();
        m_cell_editor->setFocus();
        return;
    }
    // `sort_column` flips `sort_ascending`, so repeated sorts alternate direction; false means the
    // selection was not sortable.
    if (csvmap::sort_column(m_map.trunkgrid, m_map.sort_ascending))
        statbar();
}

// At least three rows (header plus two data rows) are needed. A pending edit is committed first so
// the edited text takes part in the sort. The selection becomes rows 1 to rows-1 of the column;
// with 3 rows that is 1 to 2, so `grid_double_click` sees top != bottom and sorts.
void CsvImport::header_double_click(int col)
{
    Grid &g = m_map.trunkgrid;
    if (col < 0 || col >= g.cols() || g.rows() < 3)
        return;
    commit_text7();
    g.select(1, col, g.rows() - 1, col);
    grid_double_click();
}

// Writes to the remembered cell, not the current cursor, because the cursor may already have moved
// away.
void CsvImport::commit_text7()
{
    if (!m_cell_editor->isVisible())
        return;
    m_map.trunkgrid.set_text(m_edit_row, m_edit_col, m_cell_editor->text());
    m_cell_editor->hide();
    m_view->setFocus();
}

// Any move away from the edited cell commits the editor; the editor then follows the cursor and
// the status bar is refreshed.
void CsvImport::selection_moved()
{
    const Grid &g = m_map.trunkgrid;
    if (m_cell_editor->isVisible() && (g.row() != m_edit_row || g.col() != m_edit_col))
        commit_text7();
    place_text7();
    statbar();
}

void CsvImport::place_text7()
{
    const Grid &g = m_map.trunkgrid;
    GridModel *model = m_view->grid_model();
    // Model indices count from the first non-fixed row and column. A cursor in a fixed row or
    // column gives a negative value, and the editor stays where it is.
    const int mr = g.row() - g.fixed_rows(), mc = g.col() - g.fixed_cols();
    if (mr < 0 || mc < 0)
        return;
    const QRect cell = m_view->visualRect(model->index(mr, mc));
    // The editor is a child of `m_central`, so the cell rectangle is mapped from viewport
    // coordinates into that widget's coordinates.
    const QPoint at = m_view->viewport()->mapTo(m_central, cell.topLeft());
    m_cell_editor->setGeometry(QRect(at, cell.size()));
}

// `status_texts` element i goes to panel i+1.
void CsvImport::statbar()
{
    const auto texts = csvmap::status_texts(m_map.trunkgrid);
    for (int i = 0; i < 5; ++i)
        m_panels[size_t(i) + 1]->setText(texts[size_t(i)]);
}

// ---- window ------------------------------------------------------------------------

void CsvImport::lay_out()
{
    // `width()` and `height()` are the whole main window, including the menu bar and status bar.
    // For example, at the 8100-twip design height the grid gets 8100-2100-1800 = 4200 twips, never
    // less than 600; its width is the window's less 300 twips, never less than 1500.
    const int w = width(), h = height();
    const int grid_w = qMax(twips_px(1500), w - twips_px(300));
    const int panel_h = twips_px(kPanelHeight);
    const int grid_h = qMax(twips_px(600), h - panel_h - twips_px(1800));
    m_view->setGeometry(twips_px(120), twips_px(kGridTop), grid_w, grid_h);
    // The panel sits 50 twips below the grid and matches its width.
    m_panel->setGeometry(twips_px(120), twips_px(kGridTop) + grid_h + twips_px(50), grid_w, panel_h);
    m_tabs->setGeometry(0, 0, qMax(twips_px(1000), grid_w - twips_px(100)), panel_h);
    place_text7();
}

void CsvImport::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    lay_out();
}

void CsvImport::restore_position()
{
    if (!m_st.settings)
        return;
    const SettingsStore &reg = *m_st.settings;
    // Without a screen, a 1024 by 768 area is assumed for the position limits.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    // The defaults end in "x", so they are not numbers; `stored_pos` and `stored_size` then return
    // -1 and the current size and place are kept.
    const int left = csvmap::stored_pos(reg.get_setting(QStringLiteral("csvleft"), QStringLiteral("100x")),
                                        screen.width() * kTwipsPerPixel);
    const int top = csvmap::stored_pos(reg.get_setting(QStringLiteral("csvtop"), QStringLiteral("100x")),
                                       screen.height() * kTwipsPerPixel);
    const int w = csvmap::stored_size(reg.get_setting(QStringLiteral("csvwidth"), QStringLiteral("11640x")));
    const int h = csvmap::stored_size(reg.get_setting(QStringLiteral("csvheight"), QStringLiteral("8100x")));
    // Size is set before position, so `place_window` places a window of its final size.
    resize(w >= 0 ? twips_px(w) : width(), h >= 0 ? twips_px(h) : height());
    place_window(this, QPoint(left >= 0 ? twips_px(left) : x(), top >= 0 ? twips_px(top) : y()));
}

// Values are written in twips, the same unit `restore_position` reads back.
void CsvImport::store_position()
{
    if (!m_st.settings)
        return;
    SettingsStore &reg = *m_st.settings;
    // The frame's place (where restore_position puts it back) and the client size.
    reg.save_setting(QStringLiteral("csvleft"), QString::number(x() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("csvtop"), QString::number(y() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("csvwidth"), QString::number(width() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("csvheight"), QString::number(height() * kTwipsPerPixel));
}

void CsvImport::closeEvent(QCloseEvent *event)
{
    // The position is saved before the data is cleared and the window is destroyed.
    store_position();
    m_map.cleardata();
    QMainWindow::closeEvent(event);
}

// Finds an open mapper by its object name and shows a new one only when none is registered; either
// way it is raised and given focus.
CsvImport *run_csv_mapper(AppState &st, QWidget *parent)
{
    auto *w = qobject_cast<CsvImport *>(forms::find_form(QStringLiteral("csvimport")));
    if (!w)
        w = new CsvImport(st, parent);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}
