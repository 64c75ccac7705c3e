#pragma once
#include <QString>
#include <vector>

struct Image;
namespace tableops {
class GridCopy;
}

// Copy, move and swap of single channel lines or whole groups of the open
// system, on the staging copy of the group grids. Groups are tab indexes
// 0..19 (group number - 1), channels row numbers 1..200.
namespace cms {

enum class Op { Copy, Move, Swap };

// What one list entry names.
struct Entry
{
    int group = 0;
    int channel = 0; // 0 in the groups list
    bool operator==(const Entry &o) const { return group == o.group && channel == o.channel; }
};

struct ListEntry
{
    QString text;
    Entry at;
};

// The staging copy with what goes with it.
struct Staging
{
    tableops::GridCopy &copy;
    std::vector<int> &rows;        // Rows (channel rows + 1) of group grids 0..19
    std::vector<bool> visible;     // tabs shown, 0..19
    std::vector<QString> captions; // tab captions, 0..19
    int syst_class = 0;
    int cur_group = 0;
    int group_rows = 0;            // channel rows of the current group
};

// Columns an operation covers, by layout.
int channel_first_col();                 // 1
int channel_last_col(int syst_class);    // 10, trunk 5
int group_last_col(int syst_class);      // 11, trunk 5 (from column 0)

// The lists of the dialog.
std::vector<ListEntry> channel_list(const Staging &s, bool all_groups);
std::vector<ListEntry> group_list(const Staging &s);

// Channel lines: source onto target.
void apply_channels(Staging &s, Op op, Entry from, Entry to);
// Whole groups; with the tag the names (grpf::name of the group records of
// `slot`) take part. A move keeps the source's channel numbers and row count.
void apply_groups(Staging &s, Op op, Entry from, Entry to, bool include_tag, Image &img, int slot);

} // namespace cms
