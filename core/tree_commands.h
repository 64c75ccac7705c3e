#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct AppState;

// The rules behind the system tree's commands: the orders of the system
// sorts, the names of new and renamed groups and the quick key in front of a
// system name. The tree widget only moves its nodes as these say.
namespace treecmd {

// A top-level node as the sorts see it.
struct TopNode
{
    QString key;
    QString text;
};

// Sort by name: positions of `nodes` in their new order, alphabetical by
// text ignoring case; equal texts keep their order.
std::vector<int> name_order(const std::vector<TopNode> &nodes);

// The quick-key sorts: positions in their new order. Nodes that are no
// system (the Configuration node) come first in their order, then the
// systems by name within each key: keys 0..99 (`scanner_order` false) or
// the scanner's order 1..9, 0, 11..19, 10, ... 91..99, 90; systems without a
// key come last. Every node is kept.
std::vector<int> quickkey_order(const AppState &st, const std::vector<TopNode> &nodes, bool scanner_order);

// Bucket of a stored system quick key for the sorts: 1..100 (key + 1), 0 for none.
int quickkey_bucket(const QString &stored);

// "Copy Qkey in SystemName": the name with the shown key in front, unless it
// already starts with it, is empty, or the system has no key. A result longer
// than 16 characters loses its blanks and is cut to 16.
QString qkey_name(const QString &name, const QString &stored_key);

// A group name as the user typed it in the tree: cleaned and cut to 16.
QString group_name_typed(const QString &typed);

// Name of a group added by Add Group: "New Group" + number ("New Group11").
QString new_group_name(int group);

} // namespace treecmd
