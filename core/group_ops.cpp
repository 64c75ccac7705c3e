/*
 * Keeps the channel editor's group tabs and grids in step with the group records of an Image,
 * using 1-based group numbers for records and 0-based indexes for tabs and grids. Every record
 * access goes through `record`, which returns null for a bad slot or group, so callers skip the
 * write rather than index out of range. `showgroup` and `car_panel` read a record into a panel,
 * and `group_opslaan` and `race_opslaan2` write one back. `sorteercar` copies every in-use record
 * and grid into scratch before renumbering, because rewriting group g can overwrite a source that
 * a later group still needs.
 */
#include "core/group_ops.h"

#include "core/column_kind.h"
#include "core/grid.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/table_ops.h"
#include "core/validators.h"

#include <algorithm>

namespace groups {

namespace {

const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

bool valid_group(int slot, int group)
{
    // Group 0 is rejected, and `kGroups` of 101 allows groups 1..100.
    return Image::valid_slot(slot) && group >= 1 && group < Image::kGroups;
}

Image::GroupRecord *record(Image &img, int slot, int group)
{
    return valid_group(slot, group) ? &img.groupdata[slot][group] : nullptr;
}

const Image::GroupRecord *record(const Image &img, int slot, int group)
{
    return valid_group(slot, group) ? &img.groupdata[slot][group] : nullptr;
}

// Cells (text and colour) of rows 1.. and the counts of a grid onto another;
// the target's heading row stays.
void take_grid(Grid &to, const Grid &from)
{
    // Both counts are set before the copy so that every (r, c) written below exists in `to`.
    Grid::UpdateBlock block(to);
    to.set_cols(from.cols());
    to.set_rows(from.rows());
    // Starts at row 1, so row 0 of `to`, its heading row, is never overwritten.
    for (int r = 1; r < to.rows(); ++r)
        for (int c = 0; c < to.cols(); ++c) {
            to.set_text(r, c, from.text(r, c));
            to.set_cell_color(r, c, from.cell_color(r, c));
        }
}

// The car number column of the sort list: the first three characters as a
// four-digit number ("  7" gives "0007"); text that isn't a number unchanged.
QString car_sort_key(const QString &first3)
{
    if (!num::is_numeric(first3))
        return first3;
    // Rounded to a whole number, then zero-padded on its absolute value so the sign stays in
    // front: "-5" gives "-0005". `rightJustified` does not cut, so "12345" keeps all five digits.
    const double v = num::nearest(num::val(first3));
    const QString digits = QString::number(qAbs(v), 'f', 0).rightJustified(4, QLatin1Char('0'));
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

// ---------------------------------------------------------------- QuickKey lists

QStringList qkey_entries()
{
    return {QStringLiteral("None"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"),    QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
            QStringLiteral("8"),    QStringLiteral("9"), QStringLiteral("0")};
}

QString qkey_text(int index)
{
    if (index >= 1 && index <= 9)
        return QString::number(index);
    // Index 10 is the key "0". Index 0 ("None") and anything outside 1..10 give an empty string.
    return index == 10 ? kZero : QString();
}

int bar_qkey_index(const QString &stored)
{
    if (!num::is_numeric(stored))
        return 0;
    const double v = num::val(stored);
    // `int(v)` truncates, so "10" gives 10 and "2.7" gives 2. Zero, negatives and values above 10
    // give 0 (None).
    return v > 0 && v <= 10 ? int(v) : 0;
}

bool name_key(int code)
{
    // Negative codes are keys that type nothing, so they always pass.
    if (code < 0)
        return true;
    return code != 13 && !(code >= 26 && code <= 31) && code < 127 && code != ',' && code != '"';
}

// ---------------------------------------------------------------- tabs and counts

int tabs_per_row(int n, bool auto_adjust)
{
    if (!auto_adjust)
        return 10;
    // Row width grows with the group count: 13 groups give 7 tabs per row, and 19 or more give 10.
    if (n <= 10)
        return 5;
    if (n <= 12)
        return 6;
    if (n <= 14)
        return 7;
    if (n <= 16)
        return 8;
    if (n <= 18)
        return 9;
    return 10;
}

int groups_in_use(const Image &img, int slot, int last)
{
    int n = 0;
    for (int g = 1; g <= last; ++g)
        if (const auto *rec = record(img, slot, g); rec && group_in_use(*rec))
            ++n;
    return n;
}

int count_lines(const Grid &g)
{
    int n = 0;
    for (int r = 1; r < g.rows(); ++r)
        if (!g.text(r, kKeyCol).isEmpty())
            ++n;
    return n;
}

QString total_ids_text(int count, int max_rows)
{
    return QStringLiteral("Total ID's:%1 / %2").arg(count).arg(max_rows);
}

QString count_channels(Image &img, int slot, const std::vector<const Grid *> &grids, const std::vector<bool> &visible,
                       int syst_class)
{
    int ids = 0;
    // Bounded by `kTabs` and by both vectors, so a short `grids` or `visible` ends the loop early
    // instead of indexing past it.
    for (int k = 0; k < kTabs && k < int(grids.size()) && k < int(visible.size()); ++k) {
        const Grid *g = grids[static_cast<size_t>(k)];
        // A hidden tab or a null grid leaves its has_channels flag as it was and adds nothing to
        // the total.
        if (!visible[static_cast<size_t>(k)] || !g)
            continue;
        const int n = count_lines(*g);
        if (auto *rec = record(img, slot, k + 1))
            (*rec)[grpf::has_channels] = n > 0 ? kOne : kZero;
        ids += n;
    }
    // Layout class 1 is trunk, so only trunk systems get the total, checked against the default of
    // 200 rows.
    return syst_class == 1 ? total_ids_text(ids) : QString();
}

int add_channel(Grid &g, int max_rows)
{
    const int r = g.rows();
    // Row 0 is the heading, so `max_rows + 1` rows already hold `max_rows` lines. With 5 rows (4
    // lines), row 5 is added, numbered "5", and 5 is returned.
    if (r >= max_rows + 1)
        return -1;
    g.set_rows(r + 1);
    // The grid may refuse the resize, and writing into row r would then be out of range.
    if (g.rows() != r + 1)
        return -1;
    g.set_text(r, 0, QString::number(r));
    if (r > 10)
        g.set_top_row(g.top_row() + 2);
    return r;
}

int rem_channel(Grid &g)
{
    if (g.rows() < 2)
        return -1;
    g.set_rows(g.rows() - 1);
    // The last row index equals the remaining line count, since row 0 is the heading.
    return g.rows() - 1;
}

// ---------------------------------------------------------------- group bar

GroupBar showgroup(const Image &img, int slot, int group)
{
    GroupBar bar;
    if (const auto *rec = record(img, slot, group)) {
        bar.name = (*rec)[grpf::name];
        bar.lockout = group_lockout(*rec);
        bar.qkey = bar_qkey_index((*rec)[grpf::qkey]);
    }
    return bar;
}

QString bar_name(const QString &typed)
{
    QString name = typed;
    name.remove(QLatin1Char('"'));
    name.remove(QLatin1Char(','));
    return name.left(16);
}

QString group_opslaan(Image &img, int slot, int group, const GroupBar &bar)
{
    // The name is cleaned before the record is checked, so a bad group still returns the cleaned
    // name but stores nothing.
    const QString name = bar_name(bar.name);
    auto *rec = record(img, slot, group);
    if (!rec)
        return name;
    (*rec)[grpf::name] = name;
    (*rec)[grpf::lockout] = bar.lockout ? kOne : kZero;
    (*rec)[grpf::qkey] = QString::number(bar.qkey);
    if (bar.qkey >= 1 && bar.qkey <= 10) {
        QString &status = img.sysdata[slot][sysf::group_qkeys];
        // A short status is padded with "2" (off) up to ten characters so that position `qkey - 1`
        // exists. Key 10 sets position 9.
        if (status.size() < 10)
            status = status.leftJustified(10, QLatin1Char('2'));
        status[bar.qkey - 1] = QLatin1Char('1');
    }
    return name;
}

// ---------------------------------------------------------------- delete and sort

bool confirm_delete_group(ui::Prompts &prompts)
{
    return prompts.confirm(QStringLiteral("Data in group will be lost. Are you sure?"), ui::Buttons::YesNo,
                           ui::Icon::Critical, QStringLiteral("Delete Group?"));
}

void delete_group(Image &img, int slot, int group, Grid &grid, int syst_class)
{
    if (auto *rec = record(img, slot, group)) {
        (*rec)[grpf::lockout] = kZero;
        (*rec)[grpf::in_use] = kZero;
    }
    // The record is marked unused whether or not the grid's lines clear, and name and QuickKey
    // stay in the record.
    tableops::clear_group_lines(grid, syst_class);
}

void sorteercar(Image &img, int slot, const std::vector<Grid *> &grids, int column)
{
    if (!Image::valid_slot(slot))
        return;
    // No more than `kTabs` groups are sorted, and never more than there are grids.
    const int last = qMin(int(grids.size()), kTabs);

    struct Entry
    {
        int group;
        QString key;
    };
    std::vector<Entry> list;
    for (int g = 1; g <= last; ++g) {
        const auto &rec = img.groupdata[slot][g];
        if (!group_in_use(rec))
            continue;
        const QString name = rec[grpf::name];
        QString key;
        switch (column) {
        case 1: key = name; break;
        // Names of three characters or fewer get an empty key for columns 2 to 4, so a stable sort
        // puts them first, in their old order.
        case 2: key = name.size() > 3 ? name.left(3) : QString(); break;
        case 3: key = name.size() > 3 ? name.mid(3) : QString(); break;
        case 4: key = name.size() > 3 ? car_sort_key(name.left(3)) : QString(); break;
        default: key = QString::number(g); break;
        }
        list.push_back({g, key});
    }
    // The sort is stable, so groups with keys equal apart from case keep their old relative order.
    std::stable_sort(list.begin(), list.end(), [](const Entry &a, const Entry &b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });

    // Scratch of its own: records and grids in sorted order.
    std::vector<Image::GroupRecord> recs;
    std::vector<Grid> scratch;
    for (const Entry &e : list) {
        recs.push_back(img.groupdata[slot][e.group]);
        const Grid *src = grids[static_cast<size_t>(e.group - 1)];
        scratch.push_back(src ? *src : Grid());
    }

    for (int g = 1; g <= last; ++g) {
        auto &rec = img.groupdata[slot][g];
        Grid *grid = grids[static_cast<size_t>(g - 1)];
        const size_t i = static_cast<size_t>(g - 1);
        if (i < recs.size()) {
            // Fields 1..5 only. `has_channels` (field 0) stays with the slot position until the
            // counts timer sets it again.
            for (int f = grpf::name; f <= grpf::in_use; ++f)
                rec[f] = recs[i][f];
            // Lines are moved only when both the target grid and the source group's grid exist.
            // Otherwise the target keeps its own lines.
            if (grid && grids[static_cast<size_t>(list[i].group - 1)])
                take_grid(*grid, scratch[i]);
        } else {
            for (int f = grpf::name; f <= grpf::in_use; ++f)
                rec[f].clear();
            // Its lines moved to another group (or belonged to no group in use):
            // left here they would come back as a copy when the group is added again.
            if (grid)
                grid->clear_range(1, 1, grid->rows() - 1, grid->cols() - 1);
        }
    }
}

std::vector<TabState> tab_states(const Image &img, int slot, int count)
{
    // A negative count gives an empty vector.
    std::vector<TabState> tabs(static_cast<size_t>(qMax(0, count)));
    for (int k = 0; k < count; ++k)
        if (const auto *rec = record(img, slot, k + 1)) {
            tabs[static_cast<size_t>(k)].caption = (*rec)[grpf::name];
            tabs[static_cast<size_t>(k)].visible = group_in_use(*rec);
        }
    return tabs;
}

// ---------------------------------------------------------------- race cars

QString car_number_text(const QString &typed)
{
    const QString t = tableops::trim_blanks(typed);
    const double v = num::val(t);
    // A value of 0, including text that does not read as a number, stores an empty number, which
    // the padding turns into three blanks.
    const QString number = v == 0 ? QString() : num::text(v);
    // Cut to three characters first, then blank-padded in front to exactly three, so "1234" keeps
    // "123".
    return number.left(3).rightJustified(3, QLatin1Char(' '));
}

QString car_driver_text(const QString &typed) { return clean_name(tableops::trim_blanks(typed)).left(12); }

QString car_name(const QString &car_number, const QString &driver) { return car_number + QLatin1Char(' ') + driver; }

CarPanel car_panel(const Image &img, int slot, int group)
{
    CarPanel p;
    if (const auto *rec = record(img, slot, group)) {
        p.text = (*rec)[grpf::name];
        p.lockout = group_lockout(*rec);
        p.qkey = bar_qkey_index((*rec)[grpf::qkey]);
    }
    // Splitting here keeps `car` and `driver` consistent with `text` even when the record is
    // missing and `text` is empty.
    split_car_text(p);
    return p;
}

void split_car_text(CarPanel &panel)
{
    panel.car = panel.text.left(3);
    // Position 3 is the blank that `car_name` puts between number and driver, so it is skipped.
    panel.driver = panel.text.mid(4, 12);
}

QString race_opslaan2(Image &img, int slot, int group, const CarPanel &panel)
{
    // The in-use flag is not written, so saving a car never shows or hides its tab.
    const QString name = car_name(car_number_text(panel.car), car_driver_text(panel.driver));
    if (auto *rec = record(img, slot, group)) {
        (*rec)[grpf::name] = name;
        (*rec)[grpf::lockout] = panel.lockout ? kOne : kZero;
        (*rec)[grpf::qkey] = QString::number(panel.qkey);
    }
    return name;
}

void add_car(Image &img, int slot, int group)
{
    if (auto *rec = record(img, slot, group)) {
        (*rec)[grpf::name] = QStringLiteral("001 New Car");
        (*rec)[grpf::in_use] = kOne;
    }
}

bool confirm_delete_car(ui::Prompts &prompts)
{
    return prompts.confirm(QStringLiteral("This will delete the current car.\r\nAre you sure?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral(" "));
}

void delete_car(Image &img, int slot, int group)
{
    if (auto *rec = record(img, slot, group)) {
        (*rec)[grpf::name].clear();
        (*rec)[grpf::in_use] = kZero;
    }
}

int step_car(const std::vector<bool> &visible, int current, int direction)
{
    // A zero direction would never advance the loop below.
    if (direction == 0)
        return -1;
    // The first step is from `current`, so a current of -1 with direction +1 starts the search at
    // tab 0.
    for (int k = current + direction; k >= 0 && k < int(visible.size()); k += direction)
        if (visible[static_cast<size_t>(k)])
            return k;
    return -1;
}

} // namespace groups
