/*
 * Builds and reads the text keys of the system tree's nodes, finds free slot and group numbers
 * among the existing keys, builds node labels with quick-key and status marks pushed to the right,
 * and maps type codes to picture numbers. Keys carry their numbers as text, so the parsers read
 * back what system_key and group_key write. The label builders take a Measure that gives text
 * widths, and the AppState overloads read names and marks from the image tables once
 * is_system_slot has accepted the slot.
 */
#include "core/system_tree.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/numtext.h"

#include <cmath>
#include <set>

namespace tree {

namespace {
const QString kSystem = QStringLiteral("SYSTEM");
const QString kGroup = QStringLiteral("group");
const QString kGroupDash = QStringLiteral("group-");
const QString kSettings = QStringLiteral("settings");

// Guards the key parsers: a value outside -100000..100000 (bounds excluded), or NaN, which the
// negated test also catches, gives 0; any other value is cut to its integer part, so a damaged key
// yields 0 and never an overflowing cast.
int small_number(double v)
{
    if (!(v > -100000.0 && v < 100000.0))
        return 0;
    return static_cast<int>(v);
}
} // namespace

QString system_key(int slot) { return kSystem + QString::number(slot); }

QString group_key(int slot, int group)
{
    // Group 3 of slot 12 gives "group-12- 3" and group 12 gives "group-12- 12", so the last two
    // characters are " 3" and "12".
    return kGroupDash + QString::number(slot) + QStringLiteral("- ") + QString::number(group);
}

QString config_key() { return QStringLiteral("settings1"); }

QString group_prefix(int slot) { return kGroupDash + QString::number(slot) + QLatin1Char('-'); }

bool is_system_key(const QString &key) { return key.contains(kSystem); }
bool is_group_key(const QString &key) { return key.contains(kGroup); }
bool is_config_key(const QString &key) { return key.contains(kSettings); }

int slot_of_system_key(const QString &key) { return small_number(num::val(key.mid(6))); }

int slot_of_group_key(const QString &key)
{
    const int at = key.indexOf(kGroupDash);
    if (at < 0)
        return 0;
    // For slot 12 the three characters are "12-", and for slot 123 they are "123"; a key without
    // "group-" gives 0.
    return small_number(num::val(key.mid(at + kGroupDash.size(), 3)));
}

int group_of_key(const QString &key) { return small_number(num::val(key.right(2))); }

bool is_group_of(const QString &key, int slot) { return key.contains(group_prefix(slot)); }

int free_system_index(const QStringList &keys, int max_slots)
{
    // Whole keys go into the set, so only an exact "SYSTEM7" takes slot 7; keys for slots 1, 2 and
    // 4 return 3.
    std::set<QString> taken(keys.begin(), keys.end());
    for (int s = 1; s <= max_slots; ++s)
        if (!taken.count(system_key(s)))
            return s;
    return 0;
}

int free_group_index(const QStringList &keys, int slot, bool race)
{
    std::set<int> taken;
    for (const QString &k : keys)
        if (is_group_of(k, slot))
            taken.insert(group_of_key(k));
    // A race system may use groups up to 98, any other system up to 20.
    const int last = race ? 98 : 20;
    for (int g = 1; g <= last; ++g)
        if (!taken.count(g))
            return g;
    return 0;
}

int first_system_index(const QStringList &keys)
{
    // Unlike is_system_key, this needs "SYSTEM" at the start, and the first match in list order
    // wins, not the lowest slot.
    for (const QString &k : keys)
        if (k.startsWith(kSystem))
            return slot_of_system_key(k);
    return 0;
}

QList<int> system_order(const QStringList &top_level_keys)
{
    QList<int> out;
    for (const QString &key : top_level_keys)
        if (is_system_key(key))
            out << key.mid(6).toInt();
    return out;
}

int filler_blanks(int tree_width, int reserve, const QString &name, const QString &key_text, const Measure &width)
{
    // With no measuring function, or a blank of no width, no fillers are added; this also prevents
    // a division by zero.
    if (!width)
        return 0;
    const int blank = width(QStringLiteral(" "));
    if (blank <= 0)
        return 0;
    // Width 3000, reserve 900, name 1200 and "Q:5" 300 leave 600 twips, and a 60-twip blank gives
    // 10 fillers; a negative room gives 0.
    const double room = double(tree_width) - reserve - width(name) - width(QStringLiteral("Q:") + key_text);
    const double n = std::floor(room / blank);
    return n > 0 ? static_cast<int>(n) : 0;
}

bool has_quickkey(const QString &stored) { return !stored.isEmpty() && num::val(stored) > 0; }

QString system_label(const QString &name, const QString &stored_key, int tree_width, const Measure &width)
{
    // The stored key sizes the mark, but the label shows one less: stored "6" is shown as "Q:5".
    const int blanks = filler_blanks(tree_width, 900, name, stored_key, width);
    return name + QString(blanks, QLatin1Char(' ')) + QStringLiteral("Q:")
           + QString::number(num::ival(stored_key) - 1);
}

QString group_label(const QString &name, const QString &stored_key, const QString &lockout, const QString &has_channels,
                    int tree_width, const Measure &width)
{
    // Group quick key 0 is stored as "10" and shown as "0"; the shown text also sizes the fillers,
    // even when no key mark follows.
    const QString shown = stored_key == QLatin1String("10") ? QStringLiteral("0") : stored_key;
    const int blanks = filler_blanks(tree_width, 1400, name, shown, width);
    QString text = name + QString(blanks, QLatin1Char(' '));
    const bool locked = lockout == QLatin1String("1");
    const bool keyed = num::val(stored_key) > 0;
    // Locked and keyed gives "Q:3/L", locked only gives "L", keyed only gives "Q:3"; "/E" is added
    // whenever has_channels is "0", as in "L/E".
    if (locked && keyed)
        text += QStringLiteral("Q:") + shown + QStringLiteral("/L");
    else if (locked)
        text += QStringLiteral("L");
    else if (keyed)
        text += QStringLiteral("Q:") + shown;
    if (has_channels == QLatin1String("0"))
        text += QStringLiteral("/E");
    return text;
}

QString system_label(const AppState &st, int slot, int tree_width, const Measure &width)
{
    // An invalid slot gives an empty label instead of reading the tables.
    if (!is_system_slot(st, slot))
        return QString();
    const auto &sd = st.image.sysdata[slot];
    return system_label(sd[sysf::name], sd[sysf::qkey], tree_width, width);
}

QString group_label(const AppState &st, int slot, int group, int tree_width, const Measure &width)
{
    // Group 0 and groups from Image::kGroups on get no label.
    if (!is_system_slot(st, slot) || group < 1 || group >= Image::kGroups)
        return QString();
    const auto &g = st.image.groupdata[slot][group];
    return group_label(g[grpf::name], g[grpf::qkey], g[grpf::lockout], g[grpf::has_channels], tree_width, width);
}

std::pair<int, int> system_pictures(const QString &type_code)
{
    // Codes 1..7 and 14 share one pair and 8..10 share another; any code not listed here gives {0,
    // 0}.
    const int t = num::ival(type_code);
    if (t == 0)
        return {1, 2};
    if ((t >= 1 && t <= 7) || t == 14)
        return {12, 13};
    if (t >= 8 && t <= 10)
        return {14, 15};
    if (t == 11)
        return {10, 11};
    if (t == 12)
        return {16, 17};
    if (t == 13)
        return {20, 21};
    return {0, 0};
}

bool is_system_slot(const AppState &st, int slot)
{
    // The slot must pass both the configured system count and the image's own slot check.
    return slot >= 1 && slot <= st.max_systems() && Image::valid_slot(slot);
}

} // namespace tree
