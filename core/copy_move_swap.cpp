/*
 * Carries out copy, move and swap of single channel lines or whole groups on the staging grid
 * copy, and builds the two lists the dialog picks sources and targets from. Each list entry
 * carries the group index and row it names, and the apply functions take these back as from and
 * to. In this file only group operations change Staging::rows, and group names in the image change
 * only when the tag is included.
 */
#include "core/copy_move_swap.h"

#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/table_ops.h"

#include <utility>

namespace cms {

namespace {

// Gives at most 20 groups, or fewer when the row-count vector is shorter; valid_group relies on
// this, so the rows[] lookups below stay in range.
int groups_of(const Staging &s) { return qMin<int>(20, int(s.rows.size())); }

// A line counts as empty by its key column: a trunk line when its ID text is empty, any other line
// when its frequency value is zero.
bool empty_line(const Staging &s, int group, int row)
{
    const QString f = s.copy.at(1, row, group);
    return s.syst_class == 1 ? f.isEmpty() : num::val(f) == 0;
}

void copy_cells(tableops::GridCopy &c, int from_group, int from_row, int to_group, int to_row, int first, int last)
{
    for (int col = first; col <= last; ++col)
        c.set(col, to_row, to_group, c.at(col, from_row, from_group));
}

void clear_cells(tableops::GridCopy &c, int group, int row, int first, int last)
{
    for (int col = first; col <= last; ++col)
        c.set(col, row, group, QString());
}

void swap_cells(tableops::GridCopy &c, int g1, int r1, int g2, int r2, int first, int last)
{
    for (int col = first; col <= last; ++col) {
        const QString a = c.at(col, r1, g1);
        c.set(col, r1, g1, c.at(col, r2, g2));
        c.set(col, r2, g2, a);
    }
}

bool valid_group(const Staging &s, int g) { return g >= 0 && g < groups_of(s); }

} // namespace

int channel_first_col() { return 1; }
int channel_last_col(int syst_class) { return syst_class == 1 ? 5 : 10; }
int group_last_col(int syst_class) { return syst_class == 1 ? 5 : 11; }

std::vector<ListEntry> channel_list(const Staging &s, bool all_groups)
{
    std::vector<ListEntry> out;
    const auto line = [&](int g, int r) {
        return s.copy.at(1, r, g) + QStringLiteral(" - ") + s.copy.at(2, r, g);
    };
    // The current-group list covers rows 1..group_rows and marks empty lines. The all-groups list
    // skips hidden tabs, marks nothing and walks rows 1..rows-1, because rows counts the heading
    // row; an entry reads like "Group 2 - 3 - 0118.0000 - Tower".
    if (!all_groups) {
        for (int r = 1; r <= s.group_rows; ++r) {
            const QString text = QString::number(r) + QStringLiteral(" : ")
                                 + (empty_line(s, s.cur_group, r) ? QStringLiteral("Empty") : line(s.cur_group, r));
            out.push_back({text, {s.cur_group, r}});
        }
        return out;
    }
    for (int g = 0; g < groups_of(s); ++g) {
        if (g >= int(s.visible.size()) || !s.visible[size_t(g)])
            continue;
        for (int r = 1; r < s.rows[size_t(g)]; ++r)
            out.push_back({QStringLiteral("Group %1 - %2 - ").arg(g + 1).arg(r) + line(g, r), {g, r}});
    }
    return out;
}

std::vector<ListEntry> group_list(const Staging &s)
{
    std::vector<ListEntry> out;
    // Hidden tabs are left out, so an entry's place in the list can differ from its group index;
    // only the entry's own group is reliable.
    for (int g = 0; g < groups_of(s); ++g)
        if (g < int(s.visible.size()) && s.visible[size_t(g)])
            out.push_back({QString::number(g + 1) + QStringLiteral(": ") + s.captions.at(size_t(g)), {g, 0}});
    return out;
}

void apply_channels(Staging &s, Op op, Entry from, Entry to)
{
    if (from == to || !valid_group(s, from.group) || !valid_group(s, to.group) || from.channel < 1 || to.channel < 1)
        return;
    // Covers columns 1..10 (trunk 1..5); column 0 and the later columns stay with their row.
    const int first = channel_first_col(), last = channel_last_col(s.syst_class);
    switch (op) {
    case Op::Copy:
        copy_cells(s.copy, from.group, from.channel, to.group, to.channel, first, last);
        break;
    case Op::Move:
        copy_cells(s.copy, from.group, from.channel, to.group, to.channel, first, last);
        clear_cells(s.copy, from.group, from.channel, first, last);
        break;
    case Op::Swap:
        swap_cells(s.copy, from.group, from.channel, to.group, to.channel, first, last);
        break;
    }
}

void apply_groups(Staging &s, Op op, Entry from, Entry to, bool include_tag, Image &img, int slot)
{
    if (from.group == to.group || !valid_group(s, from.group) || !valid_group(s, to.group))
        return;
    const int last = group_last_col(s.syst_class);
    // Every row up to the copy's maximum is processed, not only the group's used rows, so lines
    // past the source's row count travel as well.
    const int rows = s.copy.max_rows();
    auto &from_rows = s.rows[size_t(from.group)];
    auto &to_rows = s.rows[size_t(to.group)];
    // Group records are indexed by group number, hence group + 1. A copy or move gives the target
    // the source's name, and the source keeps its own.
    if (include_tag && Image::valid_slot(slot)) {
        auto &records = img.groupdata[size_t(slot)];
        QString &from_name = records[size_t(from.group + 1)][grpf::name];
        QString &to_name = records[size_t(to.group + 1)][grpf::name];
        if (op == Op::Swap)
            std::swap(from_name, to_name);
        else
            to_name = from_name;
    }

    if (op == Op::Swap) {
        for (int r = 1; r <= rows; ++r)
            swap_cells(s.copy, from.group, r, to.group, r, 0, last);
        std::swap(from_rows, to_rows);
        return;
    }
    // Copy and move also give the target the source's row count and its column 0 row numbers.
    to_rows = from_rows;
    for (int r = 1; r <= rows; ++r)
        copy_cells(s.copy, from.group, r, to.group, r, 0, last);
    if (op == Op::Move) {
        // The source keeps its rows and channel numbers; only the lines go.
        for (int r = 1; r <= rows; ++r)
            clear_cells(s.copy, from.group, r, 1, channel_last_col(s.syst_class));
    }
}

} // namespace cms
