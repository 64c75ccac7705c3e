/*
 * Tests that SystemTreeView keeps a record of the order in which nodes were added, separate from
 * their order on screen, and that set_pictures emits dataChanged only when a picture value
 * changes. check_order compares keys(), nodes_in_added_order() and added_position() against a
 * rebuild from each node's OrderRole number. The first test runs that check after adds, a removal,
 * a re-add, a manual reorder of the top-level items, Qt's own sort and clear_nodes. The second
 * test counts dataChanged signals around unchanged and changed picture pairs.
 */
#include "mainwindow/system_tree_view.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

class TestSystemTreeView : public QObject
{
    Q_OBJECT
private slots:
    void added_order_follows_every_change();
    void unchanged_pictures_leave_the_node_alone();
};

namespace {

// The added order worked out from scratch: every node sorted by its number.
QList<QTreeWidgetItem *> added_order_from_scratch(SystemTreeView &tree)
{
    QList<QTreeWidgetItem *> all;
    // QTreeWidgetItemIterator walks the whole tree, so child nodes are collected along with
    // top-level ones.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        all << *it;
    // A stable sort keeps tree order for nodes whose OrderRole numbers are equal.
    std::stable_sort(all.begin(), all.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->data(0, SystemTreeView::OrderRole).toLongLong() < b->data(0, SystemTreeView::OrderRole).toLongLong();
    });
    return all;
}

// Positions are 1-based. Here the first node added gets 1 and the last gets expected.size().
void check_order(SystemTreeView &tree, const QStringList &keys)
{
    QCOMPARE(tree.keys(), keys);
    const QList<QTreeWidgetItem *> expected = added_order_from_scratch(tree);
    QCOMPARE(tree.nodes_in_added_order(), expected);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(tree.added_position(expected[i]), i + 1);
}

} // namespace

void TestSystemTreeView::added_order_follows_every_change()
{
    SystemTreeView tree;
    tree.add_node({}, "SYSTEM1", "One", 1, 2);
    tree.add_node("SYSTEM1", "group-1- 1", "G1", 18, 19);
    tree.add_node({}, "SYSTEM2", "Two", 1, 2);
    tree.add_node({}, "SYSTEM3", "Three", 14, 15);
    tree.add_node("SYSTEM3", "group-3- 1", "G3", 18, 19);
    check_order(tree, {"SYSTEM1", "group-1- 1", "SYSTEM2", "SYSTEM3", "group-3- 1"});

    // A removed system takes its place in the order along; one added later comes last.
    QTreeWidgetItem *three = tree.find("SYSTEM3");
    // Removing SYSTEM2 closes the gap: SYSTEM1, group-1- 1, SYSTEM3 puts SYSTEM3 at 3 instead of
    // 4.
    tree.remove("SYSTEM2");
    QCOMPARE(tree.added_position(three), 3);
    tree.add_node({}, "SYSTEM2", "Two again", 1, 2);
    check_order(tree, {"SYSTEM1", "group-1- 1", "SYSTEM3", "group-3- 1", "SYSTEM2"});

    // A sort moves nodes in the tree, not in the added order.
    QList<QTreeWidgetItem *> top;
    // The items are taken out and put back reversed, which changes only their order on screen.
    while (tree.topLevelItemCount() > 0)
        top << tree.takeTopLevelItem(0);
    std::reverse(top.begin(), top.end());
    tree.addTopLevelItems(top);
    QCOMPARE(tree.top_level_keys(), (QStringList{"SYSTEM2", "SYSTEM3", "SYSTEM1"}));
    check_order(tree, {"SYSTEM1", "group-1- 1", "SYSTEM3", "group-3- 1", "SYSTEM2"});

    // Qt's own sort of the nodes (a layout change, no rows inserted or removed).
    tree.sortItems(0, Qt::AscendingOrder);
    QCOMPARE(tree.top_level_keys(), (QStringList{"SYSTEM1", "SYSTEM3", "SYSTEM2"}));
    check_order(tree, {"SYSTEM1", "group-1- 1", "SYSTEM3", "group-3- 1", "SYSTEM2"});

    tree.clear_nodes();
    check_order(tree, {});
    // The pointer is only compared here. A node that is no longer in the tree reports position 0.
    QCOMPARE(tree.added_position(three), 0);
}

void TestSystemTreeView::unchanged_pictures_leave_the_node_alone()
{
    SystemTreeView tree;
    QTreeWidgetItem *item = tree.add_node({}, "SYSTEM1", "One", 1, 2);
    // The spy listens on the model, because set_pictures is expected to show up as a dataChanged
    // signal.
    QSignalSpy changed(tree.model(), &QAbstractItemModel::dataChanged);
    tree.set_pictures(item, 1, 2);
    QCOMPARE(changed.count(), 0);
    tree.set_pictures(item, 1, 3);
    QVERIFY(changed.count() > 0);
    QCOMPARE(item->data(0, SystemTreeView::SelectedPictureRole).toInt(), 3);
    changed.clear();
    // Changing only the first picture must also emit a signal.
    tree.set_pictures(item, 20, 3);
    QVERIFY(changed.count() > 0);
    QCOMPARE(item->data(0, SystemTreeView::PictureRole).toInt(), 20);
}

QTEST_MAIN(TestSystemTreeView)
#include "test_system_tree_view.moc"
