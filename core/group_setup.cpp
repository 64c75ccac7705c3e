/*
 * Holds the Setup/Enable Groups dialog's twenty rows as plain values and moves them between the
 * editor and the group records. `load` takes names and active flags from the tab captions and
 * visibility, and QuickKeys and lockouts from records 1..20. The bulk tools change only the rows.
 * `store` forces at least one row active, cleans the names and writes them back, returning the
 * captions and visibility the editor should show.
 */
#include "core/group_setup.h"

#include "core/group_ops.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/table_ops.h"
#include "core/validators.h"

namespace groupsetup {

int qkey_index(const QString &stored)
{
    // Only a single character "1".."9" maps directly, so "01" or "1 " give None.
    if (stored.size() == 1 && stored.at(0) >= QLatin1Char('1') && stored.at(0) <= QLatin1Char('9'))
        return stored.at(0).unicode() - '0';
    if (stored == QLatin1String("10") || stored == QLatin1String("."))
        return 10;
    return 0;
}

Rows load(const Image &img, int slot, const QStringList &tab_captions, const std::vector<bool> &tab_visible)
{
    Rows rows;
    for (int i = 0; i < kRows; ++i) {
        Row &r = rows[static_cast<size_t>(i)];
        // `value` gives an empty name when there are fewer than 20 captions, and a short
        // visibility list leaves a row inactive.
        r.name = tab_captions.value(i);
        r.active = i < int(tab_visible.size()) && tab_visible[static_cast<size_t>(i)];
        if (Image::valid_slot(slot)) {
            const auto &rec = img.groupdata[slot][i + 1];
            r.lockout = group_lockout(rec);
            r.qkey = qkey_index(rec[grpf::qkey]);
        }
    }
    return rows;
}

void set_all_active(Rows &rows, bool active)
{
    for (Row &r : rows)
        r.active = active;
}

void clear_names(Rows &rows)
{
    for (Row &r : rows)
        r.name.clear();
}

void default_names(Rows &rows)
{
    for (int i = 0; i < kRows; ++i)
        rows[static_cast<size_t>(i)].name = QStringLiteral("Group: %1").arg(i + 1);
}

void justify_names(Rows &rows)
{
    for (Row &r : rows)
        r.name = tableops::justify_left_text(r.name);
}

QString center_name(const QString &name)
{
    const QString t = tableops::justify_left_text(name);
    if (t.isEmpty() || t.size() > 15)
        return t;
    // Names of 16 or more characters are left as they are. "Unit" (4) gets (16 - 4) / 2 = 6 blanks
    // in front.
    return QString((16 - int(t.size())) / 2, QLatin1Char(' ')) + t;
}

void center_names(Rows &rows)
{
    for (Row &r : rows)
        r.name = center_name(r.name);
}

void copy_keys_in_names(Rows &rows)
{
    for (Row &r : rows) {
        if (r.qkey < 1 || r.qkey > 10)
            continue;
        const QString key = groups::qkey_text(r.qkey);
        // The prefix check keeps a repeated click from stacking the key twice. Key 10 puts "0" in
        // front.
        if (!r.name.startsWith(key))
            r.name = key + r.name;
    }
}

void clear_keys(Rows &rows)
{
    for (Row &r : rows)
        r.qkey = 0;
}

void easy_fill(Rows &rows, const QString &text, bool series)
{
    if (!series) {
        for (Row &r : rows)
            r.name = text;
        return;
    }
    QString head;
    int start = 0;
    // Text that does not split into head and number leaves every row unchanged. "Unit 09" gives
    // "Unit 9" through "Unit 28".
    if (!tableops::split_series(text, &head, &start))
        return;
    for (int i = 0; i < kRows; ++i)
        rows[static_cast<size_t>(i)].name = head + QString::number(start + i);
}

// `rows` is taken by value, so the forced active flag and the cleaned names never reach the
// caller's rows.
Stored store(Rows rows, Image &img, int slot)
{
    int active = 0;
    for (Row &r : rows) {
        if (r.active)
            ++active;
        // Names are cut before cleaning.
        r.name = r.name.left(16);
    }
    Stored out;
    if (active == 0) {
        out.notice = QStringLiteral("At least one group must be selected");
        rows[0].active = true;
        active = 1;
    }
    out.active_count = active;
    for (int i = 0; i < kRows; ++i) {
        Row &r = rows[static_cast<size_t>(i)];
        if (r.name.isEmpty())
            r.name = QStringLiteral(" ");
        r.name = clean_name(r.name);
        out.captions[static_cast<size_t>(i)] = r.name;
        out.visible[static_cast<size_t>(i)] = r.active;
        if (!Image::valid_slot(slot))
            continue;
        auto &rec = img.groupdata[slot][i + 1];
        rec[grpf::lockout] = flag_text(r.lockout);
        rec[grpf::name] = r.name;
        rec[grpf::qkey] = QString::number(r.qkey);
        rec[grpf::in_use] = flag_text(r.active);
    }
    return out;
}

} // namespace groupsetup
