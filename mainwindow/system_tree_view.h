#pragma once
#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeWidget>

struct AppState;

// The system tree `TreeView1`: every item carries its node key (Qt::UserRole),
// its picture numbers and the order in which it was added. The rules for keys,
// labels and searches are in core/system_tree.h; this class stores and shows.
class SystemTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole;
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int SelectedPictureRole = Qt::UserRole + 2;
    static constexpr int OrderRole = Qt::UserRole + 3;

    explicit SystemTreeView(QWidget *parent = nullptr);
    ~SystemTreeView() override;

    // The picture of the image list, 1..23 (16 by 16).
    static QPixmap picture(int number);

    // Adds a node; nothing when the key is already in the tree (nullptr then).
    // parent_key empty: a top-level node.
    QTreeWidgetItem *add_node(const QString &parent_key, const QString &key, const QString &text, int picture,
                              int selected_picture);
    QTreeWidgetItem *find(const QString &key) const;
    static QString key_of(const QTreeWidgetItem *item);
    // Sets the node's pictures; a node that shows them already is left alone.
    void set_pictures(QTreeWidgetItem *item, int picture, int selected_picture);
    // Removes a node and its children.
    void remove(const QString &key);
    // Every node, in the order they were added (kept between changes of the tree).
    QList<QTreeWidgetItem *> nodes_in_added_order() const;
    // Keys in the order the nodes were added.
    QStringList keys() const;
    // Keys of the top-level nodes in tree order.
    QStringList top_level_keys() const;
    // Position (1-based, in added order) of a node; 0 when absent.
    int added_position(const QTreeWidgetItem *item) const;
    // Removes every node, the last one first.
    void clear_nodes();

    // Width of a text in twips in the tree's font, and the tree's width in twips.
    int text_width(const QString &text) const;
    int width_twips() const;

    Qt::MouseButton last_button() const { return m_last_button; }

signals:
    // A left click on a node, Enter or Space on the current node, or a right
    // press (the node under the mouse is selected and handled before the Tree
    // menu opens).
    void node_clicked(QTreeWidgetItem *item);
    // The right button was released over the tree: the Tree menu opens here.
    void tree_menu_requested(const QPoint &global_pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void index_subtree(QTreeWidgetItem *item);
    void build_added_order() const;

    // Key -> node, so that finding a node does not walk a tree of thousands of
    // nodes. Entries follow the model; one whose node went is dropped when met.
    mutable QHash<QString, QPersistentModelIndex> m_index;
    // Nodes in added order and each node's 1-based place in it, rebuilt on
    // first use after nodes were inserted, removed or renumbered, so that a
    // click does not sort the whole tree.
    mutable QList<QTreeWidgetItem *> m_added;
    mutable QHash<const QTreeWidgetItem *, int> m_added_position;
    mutable bool m_added_stale = true;
    QTreeWidgetItem *m_pressed = nullptr;
    Qt::MouseButton m_last_button = Qt::NoButton;
    qint64 m_next_order = 1;
};
