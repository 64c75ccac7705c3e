/*
 * Shows a TableSource in a QTableView and keeps the two in step both ways. GridModel registers
 * itself as the grid's listener. It offsets every cell by the fixed rows and columns, turns those
 * fixed cells into header texts, and forwards the grid's change and reset notices as model
 * signals. GridView reads the grid's widths, selection and top row into the view (apply_*). It
 * writes the user's changes back through the grid's quiet setters (take_*). m_syncing makes take_*
 * ignore the view changes that the apply_* calls cause themselves. Key, mouse and focus events go
 * to optional hooks.
 */
#include "platform/grid_view.h"

#include <QApplication>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <algorithm>

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel()
{
    // Another model may have become the grid's listener since; only this model's own registration
    // is removed.
    if (m_grid && m_grid->listener() == this)
        m_grid->set_listener(nullptr);
}

void GridModel::set_grid(TableSource *grid)
{
    if (grid == m_grid)
        return;
    // The swap of grid and listener sits inside one reset, so the view never asks the new grid
    // with the old row and column counts.
    beginResetModel();
    if (m_grid && m_grid->listener() == this)
        m_grid->set_listener(nullptr);
    m_grid = grid;
    if (m_grid)
        m_grid->set_listener(this);
    endResetModel();
}

void GridModel::grid_destroyed()
{
    beginResetModel();
    // The grid is gone, so it is not told to drop this listener; the model just becomes empty.
    m_grid = nullptr;
    endResetModel();
}

// With one fixed row, model row 0 is grid row 1; without a grid the numbers pass through
// unchanged.
int GridModel::grid_row(int model_row) const { return m_grid ? model_row + m_grid->fixed_rows() : model_row; }
int GridModel::grid_col(int model_col) const { return m_grid ? model_col + m_grid->fixed_cols() : model_col; }

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    // Only the cells below and right of the fixed ones are items; a grid of 10 rows with 1 fixed
    // row gives 9.
    return m_grid->rows() - m_grid->fixed_rows();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    return m_grid->cols() - m_grid->fixed_cols();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!m_grid || !index.isValid())
        return {};
    const int r = grid_row(index.row()), c = grid_col(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_grid->text(r, c);
    case Qt::BackgroundRole: {
        const int rgb = m_grid->cell_color(r, c);
        // A negative colour means the cell has none, so the view's default background is used.
        if (rgb < 0)
            return {};
        return QColor::fromRgb(static_cast<QRgb>(rgb));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only edits are written, and only while the model is editable; display and other roles are
    // refused.
    if (!m_grid || !index.isValid() || role != Qt::EditRole || !m_editable)
        return false;
    m_grid->set_text(grid_row(index.row()), grid_col(index.column()), value.toString());
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_grid || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_grid->fixed_rows() > 0 ? m_grid->text(0, grid_col(section)) : QString::number(section + 1);
    // Row headers show the fixed column's text, or nothing when the grid has no fixed column.
    return m_grid->fixed_cols() > 0 ? m_grid->text(grid_row(section), 0) : QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

void GridModel::grid_cells_changed(int top, int left, int bottom, int right)
{
    // While a grid reset is open the whole model is reset at its end, so single changes are not
    // reported.
    if (m_resetting || !m_grid)
        return;
    const int fr = m_grid->fixed_rows(), fc = m_grid->fixed_cols();
    // Fixed cells are headers.
    if (top < fr || left < fc) {
        // A change touching the fixed row updates the column headings; one touching the fixed
        // column updates the row headers.
        if (top < fr)
            emit headerDataChanged(Qt::Horizontal, qMax(0, left - fc), qMax(0, right - fc));
        if (left < fc)
            emit headerDataChanged(Qt::Vertical, qMax(0, top - fr), qMax(0, bottom - fr));
    }
    // The rectangle is clipped to the item area and shifted into model numbers. With one fixed row
    // and column, grid cells (0,0)-(3,2) become model items (0,0)-(2,1). A change that lies wholly
    // inside the fixed cells ends with b or r below 0 and emits no dataChanged.
    const int t = qMax(top, fr) - fr, l = qMax(left, fc) - fc;
    const int b = bottom - fr, r = right - fc;
    if (t <= b && l <= r && b >= 0 && r >= 0)
        emit dataChanged(this->index(t, l), this->index(b, r));
}

void GridModel::grid_reset_begin()
{
    // Resets can nest; only the outermost begin opens a model reset.
    if (m_resetting++ == 0)
        beginResetModel();
}

void GridModel::grid_reset_end()
{
    // Only the end matching the first begin closes the reset, and only then are widths, selection
    // and top row read again, because the reset dropped the view's state.
    if (m_resetting > 0 && --m_resetting == 0) {
        endResetModel();
        emit widths_set();
        emit selection_set();
        emit top_row_set();
    }
}

void GridModel::grid_selection_changed() { emit selection_set(); }
void GridModel::grid_widths_changed() { emit widths_set(); }
void GridModel::grid_top_row_changed() { emit top_row_set(); }

GridView::GridView(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    // One contiguous rectangle, matching the grid's own selection of an anchor cell and an
    // opposite cell.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows have one fixed height from the font, plus 4 pixels.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    connect(m_model, &GridModel::selection_set, this, &GridView::apply_selection);
    connect(m_model, &GridModel::widths_set, this, &GridView::apply_widths);
    connect(m_model, &GridModel::top_row_set, this, &GridView::apply_top_row);
    // Any model reset, whether from set_grid or from the grid itself, reapplies the grid's widths,
    // selection and top row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        apply_widths();
        apply_selection();
        apply_top_row();
    });
    // Both a changed selection and a moved current cell are written back, since the current cell
    // decides which corner is the anchor.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { take_selection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { take_selection(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int new_size) { take_width(logical, new_size); });
    // The scroll bar counts items, because the view scrolls per item.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { take_top_row(v); });
}

GridView::~GridView() = default;

void GridView::set_grid(TableSource *grid)
{
    // take_* return early while this is set, so view changes raised by the model's reset are not
    // written into the grid.
    m_syncing = true;
    m_model->set_grid(grid);
    m_syncing = false;
    apply_widths();
    apply_selection();
    apply_top_row();
}

void GridView::apply_widths()
{
    TableSource *g = grid();
    if (!g)
        return;
    m_syncing = true;
    const int fc = g->fixed_cols();
    const bool headings = g->fixed_rows() > 0;
    for (int c = fc; c < g->cols(); ++c) {
        const int w = g->col_width(c);
        // A column with width 0 or less is hidden and its stored width is left as it is.
        setColumnHidden(c - fc, w <= 0);
        // A shown column is never narrower than its heading in this font;
        // the grid keeps the width it was given.
        const int heading = headings ? horizontalHeader()->sectionSizeHint(c - fc) : 0;
        if (w > 0)
            setColumnWidth(c - fc, std::max({1, w / kTwipsPerPixel, heading}));
    }
    if (fc > 0) {
        const int w = g->col_width(0);
        // The fixed column's width decides whether the row headers show, and how wide they are.
        verticalHeader()->setVisible(w > 0);
        if (w > 0)
            verticalHeader()->setFixedWidth(qMax(1, w / kTwipsPerPixel));
    }
    // Column headings show only when the grid has a fixed heading row.
    horizontalHeader()->setVisible(g->fixed_rows() > 0);
    m_syncing = false;
}

void GridView::apply_selection()
{
    TableSource *g = grid();
    if (!g || !selectionModel())
        return;
    const int fr = g->fixed_rows(), fc = g->fixed_cols();
    const int nr = m_model->rowCount(), nc = m_model->columnCount();
    // With no item to select, the grid's selection is left unshown.
    if (nr <= 0 || nc <= 0)
        return;
    // Grid numbers are moved into model numbers and clamped to the items. With one fixed row, grid
    // row 0 falls on model row 0, and a row past the end falls on the last one.
    auto mr = [&](int r) { return qBound(0, r - fr, nr - 1); };
    auto mc = [&](int c) { return qBound(0, c - fc, nc - 1); };
    const QModelIndex anchor = m_model->index(mr(g->row()), mc(g->col()));
    const QModelIndex other = m_model->index(mr(g->row_sel()), mc(g->col_sel()));
    m_syncing = true;
    // The current index goes to the moving end without selecting, so that keyboard extension of
    // the selection carries on from that end.
    selectionModel()->setCurrentIndex(other, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(anchor, other), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void GridView::apply_top_row()
{
    TableSource *g = grid();
    if (!g)
        return;
    m_syncing = true;
    // A top row of 5 with one fixed row scrolls to item 4; top rows inside the fixed rows give 0.
    verticalScrollBar()->setValue(qMax(0, g->top_row() - g->fixed_rows()));
    m_syncing = false;
}

void GridView::take_selection()
{
    TableSource *g = grid();
    if (m_syncing || !g || !selectionModel())
        return;
    const QModelIndex cur = selectionModel()->currentIndex();
    const QItemSelection sel = selectionModel()->selection();
    // The bounding box of all selected ranges stands for the selection, since the grid keeps just
    // one rectangle.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange &r : sel) {
        top = qMin(top, r.top());
        left = qMin(left, r.left());
        bottom = qMax(bottom, r.bottom());
        right = qMax(right, r.right());
    }
    // With nothing selected, the current cell alone becomes a one-cell selection; with no current
    // cell either, the grid is left alone.
    if (bottom < 0) {
        if (!cur.isValid())
            return;
        top = bottom = cur.row();
        left = right = cur.column();
    }
    // The current index is the end that moves; the anchor is the opposite corner.
    int other_r = bottom, other_c = right;
    // A current cell outside the box is ignored, and the bottom-right corner is taken as the
    // moving end.
    if (cur.isValid() && cur.row() >= top && cur.row() <= bottom && cur.column() >= left && cur.column() <= right) {
        other_r = cur.row();
        other_c = cur.column();
    }
    // Example: a box of rows 2 to 4 and columns 1 to 3 with the current cell at (2,1) makes the
    // anchor (4,3).
    const int anchor_r = other_r == top ? bottom : top;
    const int anchor_c = other_c == left ? right : left;
    const int fr = g->fixed_rows(), fc = g->fixed_cols();
    // Model numbers are moved back to grid numbers before the selection is stored.
    g->set_selection_quiet(anchor_r + fr, anchor_c + fc, other_r + fr, other_c + fc);
    emit user_selection_changed();
}

void GridView::take_width(int logical, int new_px)
{
    TableSource *g = grid();
    // Hiding a column resizes its section too, and this check keeps that from overwriting the
    // stored width.
    if (m_syncing || !g || isColumnHidden(logical))
        return;
    // Pixels go back to twips: 100 pixels become 1500.
    g->set_col_width_quiet(logical + g->fixed_cols(), new_px * kTwipsPerPixel);
}

void GridView::take_top_row(int value)
{
    TableSource *g = grid();
    if (m_syncing || !g)
        return;
    // The inverse of apply_top_row: scroll value 4 with one fixed row stores top row 5.
    g->set_top_row_quiet(value + g->fixed_rows());
}

bool GridView::is_leave_key(const QKeyEvent *event)
{
    // Ctrl is required, so plain Tab and Shift+Tab still reach the view as keys.
    return (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
           && (event->modifiers() & Qt::ControlModifier);
}

void GridView::leave_grid(const QKeyEvent *event)
{
    // Shift or Backtab steps backwards, anything else forwards.
    const bool forward = event->key() != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier);
    QWidget *f = QApplication::focusWidget();
    if (f && f != this && isAncestorOf(f))
        setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The window's tab order, not the item view's walk from cell to cell.
    QWidget::focusNextPrevChild(forward);
}

// A widget inside the grid (an in-place editor) that is hidden or passes the
// focus on gives it back to the grid, and the cursor stays where it is. The
// item view would turn this into a Tab key and walk one cell on, on top of
// whatever moved the cursor already. Tab typed into the grid itself still
// reaches keyPressEvent as a key.
bool GridView::focusNextPrevChild(bool next)
{
    QWidget *f = QApplication::focusWidget();
    if (f && f != this && isAncestorOf(f)) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Without an editor inside holding the focus, the item view handles the step as usual.
    return QTableView::focusNextPrevChild(next);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // The leave keys are handled before the hook, so a hook can never keep them.
    if (is_leave_key(event)) {
        leave_grid(event);
        event->accept();
        return;
    }
    // A hook returning true takes the key, and the view never sees it.
    if (key_press_hook && key_press_hook(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    // The release, mouse, double-click and focus hooks run after the view's own handling, so they
    // see the selection and current cell already updated.
    QTableView::keyReleaseEvent(event);
    if (key_release_hook)
        key_release_hook(event);
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    if (mouse_press_hook)
        mouse_press_hook(event);
}

void GridView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (mouse_move_hook)
        mouse_move_hook(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (mouse_release_hook)
        mouse_release_hook(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (double_click_hook)
        double_click_hook(event);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (focus_in_hook)
        focus_in_hook();
}
