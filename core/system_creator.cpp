/*
 * Supplies the lists, captions and remembered choices of the System Creator and builds each new
 * system's tables. kTypes maps every list entry to a scanner type code, a class field and a
 * working-file kind, and type_row clamps the index so that any list index is usable. load_choices
 * and save_choices keep the three list indexes in the settings store. For each slot, create_system
 * makes the working file and adds a default system, then overwrites its name, quick key, type,
 * class and group names.
 */
#include "core/system_creator.h"

#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "platform/settings_store.h"

namespace creator {

namespace {

// Row order is list order. From "Edacs Wide" on, the list index no longer equals the type code:
// Wide is 9 and Narrow is 8.
const TypeRow kTypes[] = {
    {"Conventional", 0, "1", 0},
    {"Motorola Type 1 Standard", 1, "2", 1},
    {"Motorola Type 1 Splinter", 2, "2", 1},
    {"Motorola Type 2 800 MHz Standard", 3, "2", 1},
    {"Motorola Type 2 800 MHz Splinter", 4, "2", 1},
    {"Motorola Type 2 900 MHz", 5, "2", 1},
    {"Motorola Type 2 VHF", 6, "2", 1},
    {"Motorola Type 2 UHF", 7, "2", 1},
    {"Edacs Wide", 9, "2", 1},
    {"Edacs Narrow", 8, "2", 1},
    {"Edacs SCT", 10, "2", 1},
    {"LT", 11, "2", 1},
    {"RACE", 12, "3", 2},
};
constexpr int kTypeCount = int(std::size(kTypes));

int stored_index(const SettingsStore &store, const QString &key, int def, int count)
{
    // The fallback has an "x" appended, so a missing setting is meant to fail the numeric test and
    // give def.
    const QString v = store.get_setting(key, QString::number(def) + QLatin1Char('x'));
    if (!num::is_numeric(v))
        return def;
    const int i = num::ival(v);
    // Example: a stored "25" for the 20-entry groups list is out of range and gives 9.
    return i >= 0 && i < count ? i : def;
}

} // namespace

// An index of -1 gives Conventional, and 99 gives RACE.
const TypeRow &type_row(int index) { return kTypes[qBound(0, index, kTypeCount - 1)]; }
int type_count() { return kTypeCount; }

QStringList type_entries()
{
    QStringList out;
    for (const TypeRow &t : kTypes)
        out << QString::fromLatin1(t.entry);
    return out;
}

QStringList group_entries()
{
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out << QString::number(i);
    return out;
}

QStringList line_entries()
{
    return {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"),
            QStringLiteral("200")};
}

QStringList system_entries()
{
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("200")};
}

QString lines_caption(int type_index)
{
    return type_row(type_index).kind == 1 ? QStringLiteral("ID's/Group") : QStringLiteral("Channels/Group");
}

int total(const QString &groups_entry, const QString &lines_entry)
{
    // The product is truncated toward zero; "10" and "20" give 200.
    return static_cast<int>(num::val(groups_entry) * num::val(lines_entry));
}

// Example: 250 at index 0 (Conventional) is green, at index 1 red; exactly 200 is green.
int total_color(int total, int type_index) { return total > 200 && type_index > 0 ? 0xFF0000 : 0x00C000; }

Choices load_choices(const SettingsStore &store)
{
    Choices c;
    c.type = stored_index(store, QStringLiteral("f_newsys1"), 0, kTypeCount);
    // The defaults are list indexes: 9 is "10" groups and 1 is "20" lines.
    c.groups = stored_index(store, QStringLiteral("f_newsys2"), 9, int(group_entries().size()));
    c.lines = stored_index(store, QStringLiteral("f_newsys3"), 1, int(line_entries().size()));
    return c;
}

void save_choices(SettingsStore &store, const Choices &c)
{
    store.save_setting(QStringLiteral("f_newsys1"), QString::number(c.type));
    store.save_setting(QStringLiteral("f_newsys2"), QString::number(c.groups));
    store.save_setting(QStringLiteral("f_newsys3"), QString::number(c.lines));
}

QString system_name(const QString &name, int n, int count)
{
    // The name goes into comma-separated files and to the scanner as it is.
    const QString clean = clean_name(name);
    // A single system keeps the plain name; with several, the slot number is appended, so "Fire"
    // in slot 3 becomes "Fire3".
    return count > 1 ? clean + QString::number(n) : clean;
}

QString group_name(int n, int group) { return QStringLiteral("Group %1 %2").arg(n).arg(group); }

void create_system(AppState &st, const Request &r, int n)
{
    // Slots outside 1..max_systems are ignored.
    if (n < 1 || n > st.max_systems())
        return;
    const TypeRow &t = type_row(r.type_index);
    if (r.testdata)
        new_testdata_channelfile(st, n, r.lines, r.groups, t.kind);
    else
        new_channelfile(st, n, r.lines, r.groups, t.kind);

    // Only kind 1 counts as trunk; race systems (kind 2) are added as conventional.
    add_system(st, QString(), r.groups, n, t.kind == 1 ? SystemKind::Trunk : SystemKind::Conventional);
    auto &sd = st.image.sysdata[size_t(n)];
    sd[sysf::name] = system_name(r.name, n, r.systems);
    // Stored as key + 1: the systems take the keys 0, 1, 2, ... in creation order.
    sd[sysf::qkey] = QString::number(n % 100);
    sd[sysf::type] = QString::number(t.type_code);
    sd[sysf::cls] = QString::fromLatin1(t.class_field);
    // The cap at Image::kGroups keeps a large group count from indexing past the group table.
    for (int j = 1; j <= r.groups && j < Image::kGroups; ++j) {
        auto &gd = st.image.groupdata[size_t(n)][size_t(j)];
        gd[grpf::name] = group_name(n, j);
        // Group keys cycle 1..9 and then 0: group 10 gets "0" and group 11 gets "1".
        gd[grpf::qkey] = QString::number(j % 10);
        gd[grpf::in_use] = QStringLiteral("1");
    }
}

} // namespace creator
