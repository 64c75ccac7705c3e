#pragma once
#include "platform/prompts.h"

#include <QString>
#include <QStringList>
#include <vector>

class Grid;
struct Image;

// What ties the channel editor's group tabs to the group records of the
// image: the group bar (name, QuickKey, lockout), deleting and sorting
// groups, the has-channels flags and the "Total ID's" count, tabs per row,
// one line more or fewer, and the race car panel. Group numbers are 1-based
// (record `groupdata[slot][g]`), grid and tab indexes 0-based (grid g - 1).
namespace groups {

constexpr int kTabs = 20;

// ---- QuickKey lists ("None", "1".."9", "0"; index = stored value) -------------

QStringList qkey_entries();
// Text of list entry i: "" for None, "1".."9", "0" for entry 10.
QString qkey_text(int index);
// Group bar and car panel: the stored value when it is a number 1..10, else 0.
int bar_qkey_index(const QString &stored);

// Keys typed into a group name or driver box: false for Enter, codes 26..31,
// 127 and above, the comma and the double quote. Keys that type nothing (-1)
// and the other control keys pass.
bool name_key(int code);

// ---- tabs and counts ---------------------------------------------------------------

// Tabs per row for a number of groups in use; 10 unless `auto_adjust`
// (software option 17).
int tabs_per_row(int group_count, bool auto_adjust);
// Groups 1..last of the slot in use (grpf::in_use).
int groups_in_use(const Image &img, int slot, int last = kTabs);

// Lines of a grid with a non-empty column 1.
int count_lines(const Grid &g);
// Status panel 3 of trunk systems: "Total ID's:57 / 200".
QString total_ids_text(int count, int max_rows = 200);
// The counts timer: grpf::has_channels of every group whose tab is visible ("1" when its
// grid has a line with column 1), hidden ones kept. Returns panel 3's text
// (empty for conventional and race systems).
QString count_channels(Image &img, int slot, const std::vector<const Grid *> &grids, const std::vector<bool> &visible,
                       int syst_class);

// Increase Channels: one empty, numbered line at the end (the view scrolled
// two rows once past row 10). Returns the new line count, -1 when the group
// already has max_rows lines.
int add_channel(Grid &g, int max_rows = 200);
// Decrease Channels: the last line goes. The new line count, -1 when there was none.
int rem_channel(Grid &g);

// ---- group bar ---------------------------------------------------------------------

struct GroupBar
{
    QString name;
    int qkey = 0; // list index
    bool lockout = false;
};
// showgroup: the bar of group g of the slot.
GroupBar showgroup(const Image &img, int slot, int group);
// A typed name as stored: double quotes and commas removed, first 16 characters.
QString bar_name(const QString &typed);
// group_opslaan: name, lockout and QuickKey into group g; a chosen key is
// enabled in the system's group QuickKey status (sysf::group_qkeys). Returns the stored
// name (the tab caption and the tree node's text).
QString group_opslaan(Image &img, int slot, int group, const GroupBar &bar);

// ---- delete and sort groups --------------------------------------------------------

// The question of Delete Group; true on Yes.
bool confirm_delete_group(ui::Prompts &prompts);
// Group g made unused (fields 4 and 5 "0"; name and QuickKey stay) and its
// lines cleared as Clear Current Group does; row 1, column 1 selected.
void delete_group(Image &img, int slot, int group, Grid &grid, int syst_class);

// sorteercar: the groups in use among 1..grids.size() (at most 20) sorted by
// name (column 1) or car number (column 4), stably and ignoring case, and
// renumbered from 1 with their records (fields 1..5) and grids. The groups
// after the last one get empty records and lines.
void sorteercar(Image &img, int slot, const std::vector<Grid *> &grids, int column);

// Captions and visibility of tabs 0..count-1 from the records: visible when
// in use, captioned with the name.
struct TabState
{
    QString caption;
    bool visible = false;
};
std::vector<TabState> tab_states(const Image &img, int slot, int count = kTabs);

// ---- race cars ---------------------------------------------------------------------

// "Car #:" as stored: its numeric value (none or 0: empty), 3 characters, blanks in front.
QString car_number_text(const QString &typed);
// "Driver:" as stored: trimmed, cleaned, 12 characters.
QString car_driver_text(const QString &typed);
// The car's record name: number, one blank, driver.
QString car_name(const QString &car_number, const QString &driver);

struct CarPanel
{
    QString text;   // "Text:", the record name
    QString car;    // "Car #:"
    QString driver; // "Driver:"
    bool lockout = false;
    int qkey = 0;
};
// The panel of car g: the record name, its number and driver split from it.
CarPanel car_panel(const Image &img, int slot, int group);
// "Text:" changed: "Car #:" its first 3 characters, "Driver:" 12 from the fifth.
void split_car_text(CarPanel &panel);
// race_opslaan2: name, lockout and QuickKey into car g. Returns the name.
QString race_opslaan2(Image &img, int slot, int group, const CarPanel &panel);
// Add Car on free group g: "001 New Car", in use.
void add_car(Image &img, int slot, int group);
bool confirm_delete_car(ui::Prompts &prompts);
// Delete Car: empty name, not in use; the grid keeps its lines.
void delete_car(Image &img, int slot, int group);
// Previous (-1) or next (+1) visible tab from `current`; -1 when there is none.
int step_car(const std::vector<bool> &visible, int current, int direction);

} // namespace groups
