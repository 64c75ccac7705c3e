/*
 * Extends QTreeWidget into a keyed tree: each item carries a key, an insertion number and two
 * picture numbers in custom data roles. A hash from key to persistent index lets find reach a node
 * by key; model signals add entries as rows arrive and empty it on reset, while find erases
 * entries whose node went or changed key. A second list, rebuilt only when marked stale, gives the
 * nodes in the order add_node created them. Mouse and key handlers turn clicks, right presses and
 * Enter or Space into node_clicked, and the context menu into tree_menu_requested.
 */
#include "mainwindow/system_tree_view.h"
#include "platform/twips.h"

#include "core/system_tree.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

// Fill colour and centred letter of one drawn picture; a blank letter draws no text.
struct Look
{
    QColor fill;
    char letter;
};

// Drawn pictures of the image list: the odd/even pairs are the normal and the
// selected picture of one kind.
Look look_of(int n)
{
    // Numbers with no case, such as 3 to 9, get grey with no letter.
    switch (n) {
    case 1: return {QColor(240, 200, 60), 'C'};
    case 2: return {QColor(255, 225, 120), 'C'};
    case 10: return {QColor(150, 110, 200), 'L'};
    case 11: return {QColor(190, 160, 235), 'L'};
    case 12: return {QColor(60, 130, 220), 'M'};
    case 13: return {QColor(120, 175, 245), 'M'};
    case 14: return {QColor(60, 170, 90), 'E'};
    case 15: return {QColor(120, 210, 140), 'E'};
    case 16: return {QColor(220, 80, 60), 'R'};
    case 17: return {QColor(245, 140, 120), 'R'};
    case 18: return {QColor(90, 140, 190), 'G'};
    case 19: return {QColor(150, 190, 230), 'G'};
    case 20: return {QColor(40, 160, 170), 'P'};
    case 21: return {QColor(110, 205, 210), 'P'};
    case 22: return {QColor(120, 120, 120), 'S'};
    default: return {QColor(200, 200, 200), ' '};
    }
}
} // namespace

SystemTreeView::SystemTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setAccessibleName(QStringLiteral("System Browser"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(true);
    // Nodes are indexed by key however they arrive (added here, or copied in by a sort).
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        m_added_stale = true;
        for (int r = first; r <= last; ++r)
            index_subtree(itemFromIndex(model()->index(r, 0, parent)));
    });
    // Before the rows go, so that no stale pointer is handed out in between.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_added_stale = true; });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { m_added_stale = true; });
    connect(model(), &QAbstractItemModel::rowsMoved, this, [this] { m_added_stale = true; });
    connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { m_added_stale = true; });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
        // An empty role list means any data may have changed, so it is treated as touching both
        // the order and the key.
        if (roles.isEmpty() || roles.contains(OrderRole))
            m_added_stale = true;
        if (!roles.isEmpty() && !roles.contains(KeyRole))
            return;
        // Keys are only added or overwritten here; a key a node gave up stays in the hash until
        // find sees the mismatch and erases it.
        for (int r = from.row(); r <= to.row(); ++r)
            if (QTreeWidgetItem *item = itemFromIndex(from.siblingAtRow(r))) {
                const QString key = key_of(item);
                if (!key.isEmpty())
                    m_index.insert(key, QPersistentModelIndex(indexFromItem(item)));
            }
    });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        // After a reset no stored index is usable, so the hash is emptied outright.
        m_index.clear();
        m_added_stale = true;
    });
}

// Disconnecting first stops the lambdas above, which touch m_index and m_added_stale, from running
// on members already destroyed.
SystemTreeView::~SystemTreeView()
{
    // The base class empties the model after this class's members are gone.
    disconnect(model(), nullptr, this, nullptr);
}

// Each number is drawn once and kept in a function-wide cache shared by every view; numbers
// outside 1 to tree::kPictureCount give a transparent 16x16 pixmap, which is cached too.
QPixmap SystemTreeView::picture(int number)
{
    static QHash<int, QPixmap> cache;
    auto it = cache.constFind(number);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    if (number >= 1 && number <= tree::kPictureCount) {
        const Look l = look_of(number);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(l.fill);
        p.setPen(l.fill.darker(140));
        // The half-pixel offset puts the one-pixel antialiased outline on pixel centres, keeping
        // the 15x15 box inside the 16x16 pixmap.
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        if (l.letter != ' ') {
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(l.letter)));
        }
    }
    cache.insert(number, pm);
    return pm;
}

// Returns null and adds nothing for an empty or already used key, or for a parent key that find
// cannot reach; an empty parent key makes a top-level node. Each node takes the next order number,
// so keys() lists it after every earlier node wherever it sits.
QTreeWidgetItem *SystemTreeView::add_node(const QString &parent_key, const QString &key, const QString &text, int pic,
                                          int selected_pic)
{
    if (key.isEmpty() || find(key))
        return nullptr;
    QTreeWidgetItem *parent = nullptr;
    if (!parent_key.isEmpty()) {
        parent = find(parent_key);
        if (!parent)
            return nullptr;
    }
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setData(0, OrderRole, m_next_order++);
    set_pictures(item, pic, selected_pic);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// A hit counts only while its persistent index is valid and the item there still carries this key;
// otherwise the entry is erased, so this const method needs m_index to be mutable.
QTreeWidgetItem *SystemTreeView::find(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    const auto hit = m_index.constFind(key);
    if (hit == m_index.constEnd())
        return nullptr;
    if (hit->isValid()) {
        QTreeWidgetItem *item = itemFromIndex(*hit);
        if (item && key_of(item) == key)
            return item;
    }
    // The node went or took another key.
    m_index.erase(hit);
    return nullptr;
}

void SystemTreeView::index_subtree(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = key_of(item);
    if (!key.isEmpty())
        m_index.insert(key, QPersistentModelIndex(indexFromItem(item)));
    for (int i = 0; i < item->childCount(); ++i)
        index_subtree(item->child(i));
}

QString SystemTreeView::key_of(const QTreeWidgetItem *item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

// Returns early when both numbers are already stored, so repeated calls don't rebuild the icon;
// the first call always sets them because the stored picture is invalid until then.
void SystemTreeView::set_pictures(QTreeWidgetItem *item, int pic, int selected_pic)
{
    if (!item)
        return;
    const QVariant was = item->data(0, PictureRole);
    if (was.isValid() && was.toInt() == pic && item->data(0, SelectedPictureRole).toInt() == selected_pic)
        return;
    item->setData(0, PictureRole, pic);
    item->setData(0, SelectedPictureRole, selected_pic);
    QIcon icon;
    icon.addPixmap(picture(pic), QIcon::Normal);
    icon.addPixmap(picture(selected_pic), QIcon::Selected);
    item->setIcon(0, icon);
}

// Deleting the item takes its children with it; an unknown key deletes null, which does nothing.
void SystemTreeView::remove(const QString &key)
{
    delete find(key);
}

// Walks every node in tree order, then stable-sorts by order number, so nodes with equal or
// missing numbers keep tree order. Positions are 1-based, e.g. the third node added gets 3,
// leaving 0 from added_position to mean not found.
void SystemTreeView::build_added_order() const
{
    m_added.clear();
    // The iterator needs a non-const tree, hence the const_cast in this const method.
    for (QTreeWidgetItemIterator it(const_cast<SystemTreeView *>(this)); *it; ++it)
        m_added.append(*it);
    std::stable_sort(m_added.begin(), m_added.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->data(0, OrderRole).toLongLong() < b->data(0, OrderRole).toLongLong();
    });
    m_added_position.clear();
    m_added_position.reserve(m_added.size());
    for (int i = 0; i < m_added.size(); ++i)
        m_added_position.insert(m_added[i], i + 1);
    m_added_stale = false;
}

QList<QTreeWidgetItem *> SystemTreeView::nodes_in_added_order() const
{
    if (m_added_stale)
        build_added_order();
    return m_added;
}

QStringList SystemTreeView::keys() const
{
    QStringList out;
    for (const QTreeWidgetItem *item : nodes_in_added_order())
        out.append(key_of(item));
    return out;
}

// Unlike keys(), lists only top-level nodes, in their current display order.
QStringList SystemTreeView::top_level_keys() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out.append(key_of(topLevelItem(i)));
    return out;
}

int SystemTreeView::added_position(const QTreeWidgetItem *item) const
{
    if (m_added_stale)
        build_added_order();
    return m_added_position.value(item, 0);
}

void SystemTreeView::clear_nodes()
{
    // Last first; a removed parent takes its children along, so nodes are
    // looked up by key, never by a pointer that may have gone with a parent.
    const QStringList all = keys();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete find(*it);
    // clear() removes anything still left, such as items without a key, which find never returns.
    clear();
    m_index.clear();
}

// Widths are given in twips: pixels measured with the current font times kTwipsPerPixel.
int SystemTreeView::text_width(const QString &text) const
{
    return QFontMetrics(font()).horizontalAdvance(text) * kTwipsPerPixel;
}

int SystemTreeView::width_twips() const { return width() * kTwipsPerPixel; }

// A press outside the item's own rectangle counts as no item. Right presses select and report the
// node here and never reach the base class; left presses remember the node for mouseReleaseEvent,
// and every press records its button.
void SystemTreeView::mousePressEvent(QMouseEvent *event)
{
    m_last_button = event->button();
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (item && !visualItemRect(item).contains(event->position().toPoint()))
        item = nullptr; // the expand box or the indentation
    if (event->button() == Qt::RightButton) {
        // The Tree menu works on the node under the mouse: select and handle it first.
        m_pressed = nullptr;
        if (item) {
            setCurrentItem(item);
            emit node_clicked(item);
        }
        event->accept();
        return;
    }
    m_pressed = event->button() == Qt::LeftButton ? item : nullptr;
    QTreeWidget::mousePressEvent(event);
}

void SystemTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A left click counts only when the release lands on the node the press did; a press on the
    // expand box left m_pressed null, so its release emits nothing.
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (item && item == m_pressed)
        emit node_clicked(item);
    m_pressed = nullptr;
}

void SystemTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only the screen position is sent; after a right press the node under the mouse is already
    // current.
    emit tree_menu_requested(event->globalPos());
    event->accept();
}

// Enter or Space on a node does what a left click on it does, so that a
// keyboard user opens a system's parameters or a group's channels.
void SystemTreeView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, so that modifier alone is ignored; any other modifier
    // passes the key to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QTreeWidgetItem *item = currentItem();
    // While an item is being edited these keys go to the base class.
    if (plain && item && state() != EditingState
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (!item->isSelected())
            setCurrentItem(item);
        // Handlers of node_clicked that read the last button see a left click.
        m_last_button = Qt::LeftButton;
        emit node_clicked(item);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
