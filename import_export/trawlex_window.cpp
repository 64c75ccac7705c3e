/*
 * Builds the Trawlex window: a tab of filter rules, a tab of column tools, a button bar, a grid
 * view that draws the Workbench's grid directly, a floating line editor over the current cell, and
 * six status panels. Button and menu slots pass the work to the Workbench or to trawlex and
 * tableops functions, then call sync_current so the remembered current cell matches the grid
 * again. A cell is edited only through the floating editor: a double click shows it, and Enter, a
 * move of the current cell, Select All or a sort writes it into the grid, followed by
 * Command7_Click to rebuild the line list from the grid. show_trawlex keeps one such window, found
 * again by its object name.
 */
#include "import_export/trawlex_window.h"

#include "core/table_ops.h"
#include "import_export/catcher_csv.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using widgets::named;
using widgets::check;
using widgets::button;

const QString kTrawlexCaption = QStringLiteral("Trawlex ");

using widgets::clipboard_text;

// Clears the clipboard before setting the text; when there is no clipboard object nothing happens.
void put_on_clipboard(const QString &text)
{
    if (QClipboard *c = QGuiApplication::clipboard()) {
        c->clear();
        c->setText(text);
    }
}

// A combo box that widens to its longest item.
QComboBox *pick_list(const QString &name, const QString &label)
{
    QComboBox *c = widgets::combo(name, nullptr, label);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

// The number shown in a list, or -1 when no item is current, as with an empty list; an item "3"
// gives 3, and text that is not a number gives 0 through toInt.
int list_value(const QComboBox *c)
{
    return c->currentIndex() < 0 ? -1 : c->currentText().toInt();
}

} // namespace

TrawlexWindow::TrawlexWindow(QWidget *parent) : QMainWindow(parent)
{
    // show_trawlex looks the window up by this object name through forms::find_form; another name
    // would make each call open a second window.
    setObjectName(QStringLiteral("trawlix"));
    setWindowTitle(kTrawlexCaption);
    setAccessibleName(QStringLiteral("Trawlex"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (parent)
        setWindowFlag(Qt::Window);
    setStyleSheet(QStringLiteral("TrawlexWindow { background: white; }"));
    // The size is given in twips and divided by kTwipsPerPixel, and the integer division drops any
    // remainder.
    resize(10905 / kTwipsPerPixel, 9150 / kTwipsPerPixel);
    forms::register_form(this);

    // Pixel widths from the window's font are turned into twips, because the Workbench sizes its
    // columns in twips.
    m_work.text_width = [this](const QString &t) { return fontMetrics().horizontalAdvance(t) * kTwipsPerPixel; };

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *outer = new QVBoxLayout(central);

    m_tabs = named(new QTabWidget, QStringLiteral("SSTab1"), QStringLiteral("Filter and column tools"));
    m_tabs->addTab(build_filter_tab(), QStringLiteral("Filter:"));
    m_tabs->addTab(build_columns_tab(), QStringLiteral("Edit Columns:"));
    outer->addWidget(m_tabs);

    auto *bar = new QHBoxLayout;
    m_import = button(QStringLiteral("Command8"), QStringLiteral("&Import From Clipboard"));
    m_undo = button(QStringLiteral("Command3"), QStringLiteral("Undo"));
    // Undo stays off until an import or Copy Selection has given undo_text a value, and Clear
    // turns it off again.
    m_undo->setEnabled(false);
    QPushButton *clear = button(QStringLiteral("Command5"), QStringLiteral("Clear"));
    auto *split_label = new QLabel(QStringLiteral("Split in Columns:"));
    m_split = pick_list(QStringLiteral("Combo4"), split_label->text());
    split_label->setBuddy(m_split);
    // Items "2" to "26"; split_clicked reads the chosen item's text back as a number.
    for (int k = trawlex::kMinSplit; k <= trawlex::kMaxSplit; ++k)
        m_split->addItem(QString::number(k));
    m_char_count = widgets::label(QStringLiteral("Label_chars"), QStringLiteral("-"), nullptr,
                                  QStringLiteral("number of characters of selected cell"));
    m_char_count->setToolTip(QStringLiteral("number of characters of selected cell"));
    m_char_count->setStyleSheet(QStringLiteral("color: blue;"));
    m_char_count->setMinimumWidth(60);
    QPushButton *copy_sel = button(QStringLiteral("Command2"), QStringLiteral("Copy Selection to Clipboard"));
    bar->addWidget(m_import);
    bar->addWidget(m_undo);
    bar->addWidget(clear);
    bar->addSpacing(12);
    bar->addWidget(split_label);
    bar->addWidget(m_split);
    bar->addWidget(m_char_count);
    bar->addStretch(1);
    bar->addWidget(copy_sel);
    outer->addLayout(bar);

    // Hidden: rebuilds the line list from the grid.
    QPushButton *rebuild = button(QStringLiteral("Command7"), QStringLiteral("Rebuild lines"));
    // Parented so the window owns and deletes it, although it is in no layout and is never shown.
    rebuild->setParent(central);
    rebuild->hide();

    m_view = named(new GridView, QStringLiteral("trunkgrid"), QStringLiteral("Talkgroup lines"));
    // The view works on m_work.grid through a pointer, and the destructor takes that pointer away
    // again.
    m_view->set_grid(&m_work.grid);
    m_view->setMouseTracking(true);
    m_view->viewport()->setMouseTracking(true);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    outer->addWidget(m_view, 1);

    // A child of the viewport, so the cell rectangle from visualRect, in viewport coordinates,
    // puts it right over the cell.
    m_editor = widgets::edit(QStringLiteral("cell_editor"), m_view->viewport(), 0, QStringLiteral("Cell text"));
    m_editor->setFrame(false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 255, 255); border: none; }"));
    m_editor->hide();
    m_editor->installEventFilter(this);
    // The count follows typing only while the editor is shown; show_editor sets the text before
    // showing it and sets the count itself.
    connect(m_editor, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (m_editor->isVisible())
            set_char_count(QString::number(t.size()));
    });

    // Panel 0 takes the character count and gets stretch 2; panels 1 to 5 take the selection texts
    // from show_status.
    for (int i = 0; i < 6; ++i) {
        m_panels[size_t(i)] =
            widgets::label(QStringLiteral("Panel%1").arg(i + 1), QString(), nullptr, QStringLiteral("Status"));
        statusBar()->addWidget(m_panels[size_t(i)], i == 0 ? 2 : 1);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    build_menus();

    connect(m_import, &QPushButton::clicked, this, &TrawlexWindow::Command8_Click);
    connect(m_undo, &QPushButton::clicked, this, &TrawlexWindow::Command3_Click);
    connect(clear, &QPushButton::clicked, this, &TrawlexWindow::Command5_Click);
    connect(copy_sel, &QPushButton::clicked, this, &TrawlexWindow::Command2_Click);
    connect(rebuild, &QPushButton::clicked, this, &TrawlexWindow::Command7_Click);
    // activated fires only on a pick by the user, not on setCurrentIndex, so the default chosen in
    // the constructor rebuilds nothing.
    connect(m_split, &QComboBox::activated, this, &TrawlexWindow::split_clicked);

    m_view->double_click_hook = [this](QMouseEvent *) { grid_double_click(); };
    // The editor is moved to the cell under the press; with the view's context menu off, a right
    // click opens the popup here instead.
    m_view->mouse_press_hook = [this](QMouseEvent *e) {
        place_editor();
        if (e->button() == Qt::RightButton)
            m_popup->popup(e->globalPosition().toPoint());
    };
    m_view->mouse_move_hook = [this](QMouseEvent *) { show_status(); };
    connect(m_view, &GridView::user_selection_changed, this, &TrawlexWindow::selection_moved);
    // A double click on a column header takes the same path, where sorts_on_double_click decides
    // whether anything happens.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int) { grid_double_click(); });

    // Load.
    fill_column_lists(false);
    // Item 0 is "2", the same as the default of FilterRules::digits.
    m_digit_count->setCurrentIndex(0);
    m_split->setCurrentIndex(m_split->findText(QString::number(trawlex::kDefaultSplit)));
    // Set only after the split list holds its starting value, so split_clicked ignores anything
    // that comes earlier.
    m_split_ready = 1;
    // Records the starting current cell, so that selection_moved later sees only real moves.
    sync_current();
    show_status();
}

TrawlexWindow::~TrawlexWindow()
{
    // The members, m_work among them, are destroyed before the QWidget base deletes the child
    // widgets, so the view has to drop its pointer to the grid first.
    m_view->set_grid(nullptr);
}

QWidget *TrawlexWindow::build_filter_tab()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    m_rule_contains = check(QStringLiteral("Check1"), QStringLiteral("Remove lines containing this string:"));
    // Each text field takes its check box's caption as its label text.
    m_contains_text = widgets::edit(QStringLiteral("Text1"), nullptr, 0, m_rule_contains->text());
    m_rule_number = check(QStringLiteral("Check10"), QStringLiteral("Line must contain a number"));
    m_rule_remove = check(QStringLiteral("Check2"), QStringLiteral("Remove string:"));
    m_remove_text = widgets::edit(QStringLiteral("Text2"), nullptr, 0, m_rule_remove->text());
    m_rule_replace = check(QStringLiteral("Check3"), QStringLiteral("Replace string:"));
    m_replace_from = widgets::edit(QStringLiteral("Text3"), nullptr, 0, m_rule_replace->text());
    m_replace_to = widgets::edit(QStringLiteral("Text4"), nullptr, 0, QStringLiteral("by:"));
    m_rule_not = check(QStringLiteral("Check4"), QStringLiteral("Remove lines NOT containing this string:"));
    m_not_text = widgets::edit(QStringLiteral("Text5"), nullptr, 0, m_rule_not->text());
    m_rule_digits = check(QStringLiteral("Check5"), QStringLiteral("Line must contain number of at least "));
    m_digit_count = pick_list(QStringLiteral("Combo6"), QStringLiteral("digit count"));
    // Items "2" to "5", the range FilterRules::digits allows.
    for (int n = 2; n <= 5; ++n)
        m_digit_count->addItem(QString::number(n));
    m_rule_16 = check(QStringLiteral("Check6"), QStringLiteral("Number must be dividable by 16"));
    m_rule_upper = check(QStringLiteral("Check11"), QStringLiteral("Convert Text To Upper Case"));
    m_rule_lower = check(QStringLiteral("Check12"), QStringLiteral("Convert Text To Lower Case"));
    QPushButton *apply = button(QStringLiteral("Command4"), QStringLiteral("Apply"));
    apply->setAccessibleName(QStringLiteral("Apply filters"));
    connect(apply, &QPushButton::clicked, this, &TrawlexWindow::Command4_Click);

    // r is the layout row; the r++ on the last widget of a row moves on to the next one.
    int r = 0;
    g->addWidget(m_rule_contains, r, 0);
    g->addWidget(m_contains_text, r++, 1, 1, 3);
    g->addWidget(m_rule_number, r++, 0);
    g->addWidget(m_rule_remove, r, 0);
    g->addWidget(m_remove_text, r++, 1, 1, 3);
    g->addWidget(m_rule_replace, r, 0);
    g->addWidget(m_replace_from, r, 1);
    g->addWidget(new QLabel(QStringLiteral("by:")), r, 2);
    g->addWidget(m_replace_to, r++, 3);
    g->addWidget(m_rule_not, r, 0);
    g->addWidget(m_not_text, r++, 1, 1, 3);
    auto *digits = new QHBoxLayout;
    digits->addWidget(m_rule_digits);
    digits->addWidget(m_digit_count);
    digits->addWidget(new QLabel(QStringLiteral("digits AND")));
    digits->addWidget(m_rule_16);
    digits->addStretch(1);
    g->addLayout(digits, r++, 0, 1, 4);
    g->addWidget(m_rule_upper, r, 0);
    g->addWidget(m_rule_lower, r++, 1);
    g->addWidget(apply, r, 3, Qt::AlignRight);
    return page;
}

QWidget *TrawlexWindow::build_columns_tab()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    // These lists hold column numbers and are filled by fill_column_lists.
    m_combine_first = pick_list(QStringLiteral("Combo1"), QStringLiteral("Combine first column"));
    m_combine_second = pick_list(QStringLiteral("Combo2"), QStringLiteral("Combine second column"));
    m_combine_target = pick_list(QStringLiteral("Combo3"), QStringLiteral("Combine target column"));
    m_clear_column = pick_list(QStringLiteral("Combo5"), QStringLiteral("Clear Column:"));
    QPushButton *combine = button(QStringLiteral("Command1"), QStringLiteral("Apply"));
    combine->setAccessibleName(QStringLiteral("Apply combine"));
    QPushButton *clear_col = button(QStringLiteral("Command6"), QStringLiteral("Apply"));
    clear_col->setAccessibleName(QStringLiteral("Apply clear column"));
    connect(combine, &QPushButton::clicked, this, &TrawlexWindow::Command1_Click);
    connect(clear_col, &QPushButton::clicked, this, &TrawlexWindow::Command6_Click);

    g->addWidget(new QLabel(QStringLiteral("Combine 2 columns:")), 0, 0);
    g->addWidget(m_combine_first, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("+")), 0, 2);
    g->addWidget(m_combine_second, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("=")), 0, 4);
    g->addWidget(m_combine_target, 0, 5);
    g->addWidget(combine, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Clear Column:")), 1, 0);
    g->addWidget(m_clear_column, 1, 1);
    g->addWidget(clear_col, 1, 6);
    auto *note = new QLabel(QStringLiteral("Apply Filters before Editting Columns!"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    g->addWidget(note, 2, 0, 1, 7);
    // The stretch column and stretch row keep the controls together at the top left.
    g->setColumnStretch(7, 1);
    g->setRowStretch(3, 1);
    return page;
}

void TrawlexWindow::build_menus()
{
    // Adds a menu item bound to a member slot, with a shortcut only when one is given; the popup
    // items get none because the menu bar items already carry them.
    auto add = [this](QMenu *m, const QString &caption, void (TrawlexWindow::*slot)(),
                      const QKeySequence &keys = QKeySequence()) {
        QAction *a = m->addAction(caption, this, slot);
        if (!keys.isEmpty())
            a->setShortcut(keys);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("Save &As CSV"), &TrawlexWindow::save_csv);
    // Closes through QWidget::close, so closeEvent runs and WA_DeleteOnClose deletes the window.
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("Cu&t"), &TrawlexWindow::cut_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_X));
    add(edit, QStringLiteral("&Copy"), &TrawlexWindow::copy_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_C));
    add(edit, QStringLiteral("&Paste"), &TrawlexWindow::paste_grid_clip, QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->addSeparator();
    add(edit, QStringLiteral("Select All"), &TrawlexWindow::select_all, QKeySequence(Qt::CTRL | Qt::Key_A));
    edit->addSeparator();
    add(edit, QStringLiteral("Delete"), &TrawlexWindow::delete_cells);
    edit->addSeparator();
    add(edit, QStringLiteral("Fill Down"), &TrawlexWindow::Fill_down, QKeySequence(Qt::CTRL | Qt::Key_D));

    // Shown at the mouse on a right click in the grid, never in the menu bar.
    m_popup = new QMenu(QStringLiteral("Popup"), this);
    m_popup->setObjectName(QStringLiteral("Popup"));
    add(m_popup, QStringLiteral("Cut"), &TrawlexWindow::cut_grid_clip);
    add(m_popup, QStringLiteral("Copy"), &TrawlexWindow::copy_grid_clip);
    add(m_popup, QStringLiteral("Paste"), &TrawlexWindow::paste_grid_clip);
    m_popup->addSeparator();
    add(m_popup, QStringLiteral("Delete"), &TrawlexWindow::delete_cells);
    m_popup->addSeparator();
    add(m_popup, QStringLiteral("Fill Down"), &TrawlexWindow::Fill_down);
}

// One item for each grid column, counting from 0 with column 0 included, and the first item
// chosen; a grid of 4 columns gives "0" to "3".
void TrawlexWindow::fill_column_lists(bool with_clear_list)
{
    std::vector<QComboBox *> lists{m_combine_first, m_combine_second, m_combine_target};
    if (with_clear_list)
        lists.push_back(m_clear_column);
    for (QComboBox *c : lists) {
        c->clear();
        for (int col = 0; col < m_work.grid.cols(); ++col)
            c->addItem(QString::number(col));
        c->setCurrentIndex(0);
    }
}

// ---- intake and rebuilds -------------------------------------------------------------

void TrawlexWindow::Command8_Click()
{
    // Any open edit is thrown away, not written, since the grid is rebuilt from the new text.
    discard_editor();
    // Import stays off until Clear turns it on again.
    m_import->setEnabled(false);
    m_undo->setEnabled(true);
    m_work.intake(clipboard_text());
    // Intake can change the number of columns, so the column lists are filled again.
    fill_column_lists(true);
    sync_current();
}

void TrawlexWindow::split_clicked()
{
    if (m_split_ready != 1)
        return;
    discard_editor();
    // The rows are rebuilt from the line list that is already stored, so edits that reached the
    // line list survive a new split.
    m_work.resplit(m_split->currentText().toInt());
    fill_column_lists(true);
    sync_current();
}

void TrawlexWindow::Command4_Click()
{
    discard_editor();
    trawlex::FilterRules r;
    r.remove_containing = m_rule_contains->isChecked();
    r.remove_containing_text = m_contains_text->text();
    r.need_number = m_rule_number->isChecked();
    r.remove_string = m_rule_remove->isChecked();
    r.remove_string_text = m_remove_text->text();
    r.replace_string = m_rule_replace->isChecked();
    r.replace_from = m_replace_from->text();
    r.replace_to = m_replace_to->text();
    r.remove_not_containing = m_rule_not->isChecked();
    r.not_containing_text = m_not_text->text();
    r.need_digits = m_rule_digits->isChecked();
    // Read from the list text, so the value stays within 2 to 5.
    r.digits = m_digit_count->currentText().toInt();
    r.divisible16 = m_rule_16->isChecked();
    r.upper = m_rule_upper->isChecked();
    r.lower = m_rule_lower->isChecked();
    const trawlex::FilterOutcome out = m_work.apply(r);
    // After each Apply every rule is unticked, so a rule runs again only when it is ticked again;
    // the text fields keep what they hold.
    for (QCheckBox *c : {m_rule_contains, m_rule_number, m_rule_remove, m_rule_replace, m_rule_not, m_rule_digits,
                         m_rule_16, m_rule_upper, m_rule_lower})
        c->setChecked(false);
    sync_current();
    // The warning comes after the grid has been rebuilt; the other rules' results are already
    // stored.
    if (out.replace_skipped)
        ui::msgbox(trawlex::too_long_text(), ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
}

void TrawlexWindow::Command7_Click()
{
    // Called after each cell change, deletion or Enter so that the line list matches the grid.
    m_work.rebuild_lines();
}

void TrawlexWindow::Command1_Click()
{
    // Only the grid changes here; the line list catches up at the next Command7_Click.
    trawlex::combine(m_work.grid, list_value(m_combine_first), list_value(m_combine_second),
                     list_value(m_combine_target));
}

void TrawlexWindow::Command6_Click()
{
    trawlex::clear_column(m_work.grid, list_value(m_clear_column));
}

void TrawlexWindow::Command3_Click()
{
    discard_editor();
    // The undo text goes onto the clipboard and is read back from it, so it passes through the
    // same intake as an import and is left on the clipboard afterwards.
    put_on_clipboard(m_work.undo_text);
    m_work.intake(clipboard_text());
    fill_column_lists(true);
    sync_current();
}

void TrawlexWindow::Command5_Click()
{
    discard_editor();
    // The reverse of the button states set by an import.
    m_undo->setEnabled(false);
    m_import->setEnabled(true);
    m_work.clear();
    sync_current();
    set_char_count(QStringLiteral("-"));
}

// ---- clipboard -----------------------------------------------------------------------

void TrawlexWindow::copytext()
{
    // The grid's clip text for its selection; when it is empty the clipboard keeps what it had.
    const QString text = m_work.grid.clip();
    if (!text.isEmpty())
        put_on_clipboard(text);
}

void TrawlexWindow::Command2_Click()
{
    m_undo->setEnabled(true);
    // The intake text becomes the undo text before the copy replaces the clipboard, so Undo brings
    // back the imported text.
    m_work.undo_text = m_work.clip_text;
    copytext();
}

void TrawlexWindow::copy_grid_clip()
{
    copytext();
}

void TrawlexWindow::cut_grid_clip()
{
    copytext();
    // Unlike delete_cells, this does not rebuild the line list.
    tableops::delete_cells(m_work.grid);
}

void TrawlexWindow::paste_grid_clip()
{
    trawlex::paste(m_work.grid, clipboard_text());
    // The current cell is recorded again, so the next selection_moved does not count the paste as
    // a move.
    sync_current();
    show_status();
}

void TrawlexWindow::delete_cells()
{
    tableops::delete_cells(m_work.grid);
    // The line list is rebuilt so it drops the deleted cells.
    Command7_Click();
}

void TrawlexWindow::select_all()
{
    // A shown editor keeps its text, as it would on any move of the cell.
    if (commit_editor())
        Command7_Click();
    // Sets the current cell to row 1, column 0 and stretches the selection to the last row and
    // column.
    trawlex::select_all(m_work.grid);
    sync_current();
    show_status();
}

void TrawlexWindow::Fill_down()
{
    tableops::fill_down(m_work.grid);
}

void TrawlexWindow::save_csv()
{
    const QString chosen = ui::save_file(QStringLiteral("Save As CSV"), QString(), QStringLiteral("CSV Files|*.csv"), this);
    // With an empty file name nothing is written.
    if (chosen.isEmpty())
        return;
    // Like the CSV Mapper's save: a failed write leaves any old file whole and says nothing.
    catcher_csv::write(catcher_csv::file_name(chosen), m_work.grid);
}

// ---- cell editor, sorting and status -----------------------------------------------------

void TrawlexWindow::grid_double_click()
{
    Grid &g = m_work.grid;
    // Editing is checked first; a double click that edits never sorts.
    if (trawlex::edits_on_double_click(g)) {
        show_editor();
    } else if (trawlex::sorts_on_double_click(g)) {
        // Any open edit is written and the line list rebuilt before the rows are reordered.
        if (commit_editor())
            Command7_Click();
        // sort_column flips sort_desc through its reference, so the next sort goes the other way.
        trawlex::sort_column(g, m_work.sort_desc);
        sync_current();
    }
}

void TrawlexWindow::show_editor()
{
    const Grid &g = m_work.grid;
    // The fixed columns, such as the row numbers in column 0, are never edited.
    if (g.col() < g.fixed_cols())
        return;
    // The target cell is kept here because commit_editor may run after the current cell has
    // already moved, as in selection_moved.
    m_edit_row = g.row();
    m_edit_col = g.col();
    m_editor->setText(g.text(m_edit_row, m_edit_col));
    place_editor();
    m_editor->show();
    m_editor->setFocus();
    set_char_count(QString::number(m_editor->text().size()));
}

void TrawlexWindow::place_editor()
{
    const Grid &g = m_work.grid;
    GridModel *m = m_view->grid_model();
    // The model counts only the cells that are not fixed, so the fixed rows and columns are taken
    // off; a fixed cell gives an invalid index and the editor stays where it was.
    const QModelIndex idx = m->index(g.row() - g.fixed_rows(), g.col() - g.fixed_cols());
    if (!idx.isValid())
        return;
    m_editor->setGeometry(m_view->visualRect(idx));
}

bool TrawlexWindow::commit_editor()
{
    // Returns false when no edit is open, so callers rebuild the line list only when a cell was
    // written.
    if (!m_editor->isVisible())
        return false;
    m_work.grid.set_text(m_edit_row, m_edit_col, m_editor->text());
    hide_editor();
    return true;
}

void TrawlexWindow::discard_editor()
{
    // Hides the editor without writing its text into the grid.
    hide_editor();
}

void TrawlexWindow::hide_editor()
{
    // Hiding the focused editor would pass the focus on as a Tab does, and
    // the view would step to the next cell.
    if (m_editor->hasFocus())
        m_view->setFocus(Qt::OtherFocusReason);
    // The editor's text stays in the widget but is replaced by show_editor before it is shown
    // again.
    m_editor->hide();
}

bool TrawlexWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Return and Enter in the editor write the cell and rebuild the lines, and are swallowed so
    // the view never gets them.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            commit_editor();
            Command7_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TrawlexWindow::selection_moved()
{
    const Grid &g = m_work.grid;
    // Only a change of the current cell commits the editor and rebuilds; a selection that grows
    // from the same current cell leaves the edit open.
    if (g.row() != m_cur_row || g.col() != m_cur_col) {
        commit_editor();
        Command7_Click();
        m_cur_row = g.row();
        m_cur_col = g.col();
    }
    place_editor();
    // The count comes from the grid's text, not the editor's, since an open edit has already been
    // written by now whenever the cell moved.
    set_char_count(QString::number(g.text(g.row(), g.col()).size()));
    show_status();
}

void TrawlexWindow::sync_current()
{
    // selection_moved compares against these values to tell a move of the current cell apart from
    // other selection changes.
    m_cur_row = m_work.grid.row();
    m_cur_col = m_work.grid.col();
}

void TrawlexWindow::set_char_count(const QString &text)
{
    m_char_count->setText(text);
    // Panel 0 shows the same count, put into words by char_count_panel.
    m_panels[0]->setText(trawlex::char_count_panel(text));
}

void TrawlexWindow::show_status()
{
    // Panels 1 to 5 show the selection, the row and the column texts for the grid.
    const trawlex::StatusTexts s = trawlex::status_texts(m_work.grid);
    m_panels[1]->setText(s.selection);
    m_panels[2]->setText(s.row);
    m_panels[3]->setText(s.row_sel);
    m_panels[4]->setText(s.col);
    m_panels[5]->setText(s.col_sel);
}

void TrawlexWindow::closeEvent(QCloseEvent *event)
{
    // Text still in the editor is dropped when the window closes.
    discard_editor();
    event->accept();
}

TrawlexWindow *show_trawlex(QWidget *parent)
{
    // qobject_cast gives null when no form has that name or the form found is some other class;
    // then a new window is made.
    auto *w = qobject_cast<TrawlexWindow *>(forms::find_form(QStringLiteral("trawlix")));
    const bool fresh = !w;
    if (fresh)
        w = new TrawlexWindow(parent);
    w->show();
    // Only a new window is centred on its screen, after show so that its rect has its size; a
    // window shown again keeps its place.
    if (fresh) {
        if (QScreen *s = w->screen())
            w->move(s->availableGeometry().center() - w->rect().center());
    }
    // Brought to the front and given focus whether or not it is new.
    w->raise();
    w->activateWindow();
    return w;
}
