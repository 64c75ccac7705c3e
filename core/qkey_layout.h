#pragma once
#include "core/print_pages.h"

#include <QList>
#include <QString>
#include <array>

struct AppState;
struct Image;

// The QuickKey overviews: eleven lists of entries that stand for system or
// group quick keys. Lists 0..9 are keys, list 10 holds what has no key. The
// windows show these lists and move entries between them; the write-back
// turns the lists into key fields of the image again.
namespace qkeys {

struct Entry
{
    QString text; // what the list shows
    QString key;  // where the value goes back ("a12", "s012a03")
    bool operator==(const Entry &o) const { return text == o.text && key == o.key; }
};

constexpr int kLists = 11;
constexpr int kNoKeyList = 10;
using Lists = std::array<QList<Entry>, kLists>;

// A chooser entry: its text and what it carries (a slot or a system key; 0 for the first entry).
struct Choice
{
    QString text;
    int value = 0;
};

// ---- the overview per system (qview)

// "All Systems QuickKeys", then one "Group Qkeys for System: <name>" per named slot.
QList<Choice> qview_choices(const AppState &st);
// Named systems of keys 10*page .. 10*page+9 in lists 0..9, systems without a key in list 10.
Lists systems_page(const AppState &st, int page);
// Every listed system gets the key of its list ("0" from list 10).
void write_systems_page(AppState &st, int page, const Lists &lists);
// The shown groups 1..20 of a slot under their group keys 1..9, 0 (list 9) and none (list 10).
Lists system_groups(const AppState &st, int slot);
// Every listed group of the slot gets the key of its list ("1".."10", "0" from list 10).
void write_system_groups(AppState &st, int slot, const Lists &lists);

// ---- the overview per system key (qviews)

// "Select System Qkey", then one entry per system key that systems use, carrying the key.
QList<Choice> qviews_choices(const AppState &st);
// The groups of every system of key k (0..99); *systems gets the trimmed names of those systems, sorted.
Lists key_groups(const AppState &st, int key, QStringList *systems = nullptr);
// Group keys of every listed entry ("s<slot 3>a<group 2>") back into the image.
void write_key_groups(AppState &st, const Lists &lists);

// ---- drag and drop

// Moves the entries at `selected` rows of list `source` to the end of list
// `target`, taken from the last to the first. Nothing happens when source and
// target are the same list or either is out of range. False when nothing moved.
bool move_entries(Lists &lists, int source, int target, const QList<int> &selected);

// ---- printing

// What the print needs of the printer, in twips.
struct PrintMetrics
{
    int page_width = 12240;  // full page width
    int page_height = 15840; // full page height
    int line_height = 210;   // height of one line of Arial 8.25 points
};

// The all-systems layout: every system key in use, with its systems.
PrintDocument systems_print(const AppState &st, const QString &date, const PrintMetrics &m);
// The group layout of one system as the lists show it; `heading` is the chooser entry's text.
PrintDocument groups_print(const AppState &st, int slot, const QString &heading, const Lists &lists, const QString &date,
                           const PrintMetrics &m);

} // namespace qkeys
