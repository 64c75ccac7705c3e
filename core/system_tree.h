#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

struct AppState;

// The rules of the system tree as plain code: node keys, labels, pictures and
// the searches for free slots and group numbers. The tree widget only stores
// and shows what these give.
namespace tree {

// "SYSTEM12"
QString system_key(int slot);
// "group-12- 3": the blank keeps a one-digit group readable from the last two characters.
QString group_key(int slot, int group);
// Key of the Configuration node.
QString config_key();
// Text that finds the group nodes of one system: "group-12-" (the dash keeps
// system 1 apart from 10..19 and 100..199).
QString group_prefix(int slot);

// Kinds of a key; the tests look anywhere in the key, letter case counts.
bool is_system_key(const QString &key);
bool is_group_key(const QString &key);
bool is_config_key(const QString &key);

// Slot of a system key: the number after the first six characters.
int slot_of_system_key(const QString &key);
// Slot of a group key: the number in the three characters after "group-".
int slot_of_group_key(const QString &key);
// Group number of a group key: the numeric value of its last two characters.
int group_of_key(const QString &key);
// True when the key is a group node of that system.
bool is_group_of(const QString &key, int slot);

// Lowest slot 1..max_slots without a system node; 0 when all are taken. The
// keys are compared whole: "SYSTEM12" does not take slot 1.
int free_system_index(const QStringList &keys, int max_slots);
// Lowest group 1..20 (1..98 for a race system) of the slot without a node; 0 when none.
int free_group_index(const QStringList &keys, int slot, bool race);
// Slot of the first system key in the list (keys in the order added); 0 when none.
int first_system_index(const QStringList &keys);
// Slots of the system keys among the tree's top-level keys, in tree order
// (what Send Data offers, and in which order).
QList<int> system_order(const QStringList &top_level_keys);

// Width of a text in twips, as the tree's font draws it.
using Measure = std::function<int(const QString &)>;

// Number of filler blanks that push the marks towards the right edge.
int filler_blanks(int tree_width, int reserve, const QString &name, const QString &key_text, const Measure &width);

// True when a stored quick key (sysf::qkey or grpf::qkey) is set: its value is above 0.
bool has_quickkey(const QString &stored);

// Label of a system with a quick key: name + blanks + "Q:" + (stored - 1).
QString system_label(const QString &name, const QString &stored_key, int tree_width, const Measure &width);
// Label of a group: name + blanks + marks (Q:key, L, /E).
QString group_label(const QString &name, const QString &stored_key, const QString &lockout, const QString &has_channels,
                    int tree_width, const Measure &width);

// The same read from the image tables of a slot.
QString system_label(const AppState &st, int slot, int tree_width, const Measure &width);
QString group_label(const AppState &st, int slot, int group, int tree_width, const Measure &width);

// Picture numbers (normal, selected) of a system node by its type code;
// {0, 0} for a code outside the table (the node keeps its pictures).
std::pair<int, int> system_pictures(const QString &type_code);
constexpr int kGroupPicture = 18;
constexpr int kGroupSelectedPicture = 19;
constexpr int kConfigPicture = 22;
constexpr int kPictureCount = 23;

// A slot that names a system of the image: 1..max_systems. 0 (nothing) and
// 9999 (the Configuration node) are not.
bool is_system_slot(const AppState &st, int slot);

} // namespace tree
