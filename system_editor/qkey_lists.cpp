/*
 * QkeyList is a one-column tree whose rows keep their key in UserRole. Its drags carry only the
 * list's own index under a private mime type, and a drop passes the source and target indices to
 * the owning window through on_drop. QkeyOverviewBase places the lists at twip positions, keeps
 * their contents in m_lists, and on a drop lets qkeys::move_entries move the source list's
 * selected rows, then redraws every list from m_lists. It also paints a background colour ramp and
 * fills choosers without running their handlers.
 */
#include "system_editor/qkey_lists.h"

#include "core/appstate.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QLabel>
#include <QMimeData>
#include <QPainter>

QkeyList::QkeyList(int index, QWidget *parent) : QTreeWidget(parent), m_index(index)
{
    setObjectName(QStringLiteral("ListView1_%1").arg(index));
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Name")});
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    // DragDrop makes every list both a drag source and a drop target, including a drop back onto
    // itself.
    setDragDropMode(QAbstractItemView::DragDrop);
}

QString QkeyList::mime_type() { return QStringLiteral("application/x-zek-qkey-list"); }

void QkeyList::show_entries(const QList<qkeys::Entry> &entries)
{
    clear();
    for (const qkeys::Entry &e : entries) {
        auto *item = new QTreeWidgetItem(this, {e.text});
        item->setData(0, Qt::UserRole, e.key);
    }
}

QList<int> QkeyList::selected_rows() const
{
    QList<int> rows;
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (topLevelItem(r)->isSelected())
            rows << r;
    return rows;
}

void QkeyList::startDrag(Qt::DropActions)
{
    // Nothing is dragged while no row is selected, so on_drag_start does not run either.
    if (selected_rows().isEmpty())
        return;
    // The window learns the source before the drag's event loop starts.
    if (on_drag_start)
        on_drag_start(m_index);
    auto *mime = new QMimeData;
    // The payload is just the list's index in decimal, for example "3". The rows themselves are
    // found on the drop through selected_rows.
    mime->setData(mime_type(), QByteArray::number(m_index));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The window moves the entries itself on the drop; the result is not needed.
    drag->exec(Qt::MoveAction);
}

void QkeyList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(mime_type()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QkeyList::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(mime_type()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QkeyList::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(mime_type())) {
        event->ignore();
        return;
    }
    bool ok = false;
    // A payload that is not a number leaves ok false; the drop is then accepted but nothing moves.
    const int source = event->mimeData()->data(mime_type()).toInt(&ok);
    // The drop is reported as a copy, so the rows change only through on_drop and the window's
    // redraw.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (ok && on_drop)
        on_drop(source, m_index);
}

void QkeyList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // The single column takes 90 % of the viewport; for example, 145 px gives 145 * 9 / 10 = 130
    // px.
    setColumnWidth(0, viewport()->width() * 9 / 10);
}

// ---------------------------------------------------------------- window base

QkeyOverviewBase::QkeyOverviewBase(AppState &state, QWidget *parent) : QDialog(parent), m_st(state)
{
    setModal(true);
    // The fixed-size hint and the title and close flags give a window without resize or maximise
    // controls.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void QkeyOverviewBase::make_list(int i, int x, int y, int w, int h, const QString &caption)
{
    auto *label = widgets::label(QStringLiteral("Label1_%1").arg(i), caption, this);
    // All positions are in twips; px divides by 15, so the label sits 16 px above its list and x =
    // 60 becomes 4 px.
    label->setGeometry(px(x), px(y - 240), px(w), px(240));
    auto *view = new QkeyList(i, this);
    view->setGeometry(px(x), px(y), px(w), px(h));
    view->setAccessibleName(caption);
    label->setBuddy(view);
    view->on_drag_start = [this](int source) { m_drag_source = source; };
    view->on_drop = [this](int source, int target) { move_key(source, target); };
    // Storing the view here is what lets list(i), list_label(i) and show_lists find it.
    m_view[static_cast<size_t>(i)] = view;
    m_label[static_cast<size_t>(i)] = label;
}

void QkeyOverviewBase::show_lists()
{
    // Slots that make_list never filled are skipped.
    for (int i = 0; i < qkeys::kLists; ++i)
        if (m_view[static_cast<size_t>(i)])
            m_view[static_cast<size_t>(i)]->show_entries(m_lists[static_cast<size_t>(i)]);
}

void QkeyOverviewBase::move_key(int source, int target)
{
    // An index outside 0..kLists-1 moves nothing.
    if (source < 0 || source >= qkeys::kLists || target < 0 || target >= qkeys::kLists)
        return;
    m_drag_source = source;
    // The source list's selection is read before the redraw clears it, and the lists are redrawn
    // only when move_entries reports a move.
    if (qkeys::move_entries(m_lists, source, target, list(source)->selected_rows()))
        show_lists();
}

void QkeyOverviewBase::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    const int h = height();
    if (h <= 0)
        return;
    // Red falls from 255 by 127/H per line away from the start of the ramp.
    const int from = static_cast<int>(h * m_ramp_from);
    const int to = m_ramp_down ? h : 0;
    const int span = std::abs(to - from);
    // A zero span, for example a start of 0 running upward, paints nothing.
    if (span == 0)
        return;
    QPainter p(this);
    QLinearGradient g(0, from, 0, to);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(255 - static_cast<int>(127.0 * span / h), 255, 255));
    p.fillRect(QRect(0, std::min(from, to), width(), span), g);
}

QPushButton *QkeyOverviewBase::make_button(const char *name, const QString &caption, int x, int y)
{
    auto *b = widgets::dialog_button(QString::fromLatin1(name), caption, this);
    // 1335 x 375 twips gives an 89 x 25 px button.
    b->setGeometry(px(x), px(y), px(1335), px(375));
    return b;
}

void QkeyOverviewBase::fill_chooser(QComboBox *chooser, const QList<qkeys::Choice> &choices,
                                    std::function<void(int)> on_choose)
{
    // m_filling also guards later setCurrentIndex calls by derived windows, which set it around
    // such calls so that the handler below does not run.
    m_filling = true;
    for (const qkeys::Choice &c : choices)
        chooser->addItem(c.text, c.value);
    m_filling = false;
    connect(chooser, &QComboBox::currentIndexChanged, this, [this, on_choose = std::move(on_choose)](int i) {
        // An index of -1, as when the combo is cleared, is ignored.
        if (!m_filling && i >= 0)
            on_choose(i);
    });
}
