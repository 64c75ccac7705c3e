/*
 * Turns the quick-key fields of the image into eleven lists for the two overview windows, writes
 * edited lists back into those fields and lays the lists out for printing. A system key is stored
 * as key+1, so key 0 is stored as 1 and 0 or empty means none. Group keys are "1".."10", with "10"
 * meaning key 0. Each Entry's key string names the slot or group its value returns to, so a
 * write-back must get lists from the matching reader. PageWriter tracks the vertical position in
 * twips and breaks pages only where a layout asks for room.
 */
#include "core/qkey_layout.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/numtext.h"

#include <algorithm>

namespace qkeys {

namespace {

constexpr int kGroupsShown = 20;

// Both limits apply: max_systems and the image's slot count. The loops below walk s from 1 and
// stop at the first slot that fails this.
bool valid_slot(const AppState &st, int slot) { return slot >= 1 && slot <= st.max_systems() && slot < Image::kSlots; }

// The number after the "a" of an item key, 0 when there is none.
int number_after_a(const QString &key)
{
    // "a12" gives 12; "s012a03" gives 3, because the first 'a' comes after the slot digits.
    const int at = key.indexOf(QLatin1Char('a'));
    return at < 0 ? 0 : num::ival(key.mid(at + 1));
}

// List of a group key field: "1".."10" -> 0..9, "0" or empty -> 10, anything else -> -1.
int group_list(const QString &field)
{
    // "10" maps to list 9, which the print shows as key 0. Any other text, such as "11", gives -1
    // and the group appears in no list.
    if (field.isEmpty() || field == QLatin1String("0"))
        return kNoKeyList;
    for (int k = 1; k <= 10; ++k)
        if (field == QString::number(k))
            return k - 1;
    return -1;
}

bool group_shown(const Image::GroupRecord &g) { return !g[grpf::name].isEmpty() && group_in_use(g); }

QString group_text(const Image::GroupRecord &g)
{
    QString t = g[grpf::name].trimmed();
    if (group_lockout(g))
        t += QStringLiteral("/L");
    return t;
}

// Systems of system key k (0..99): field 2 holds k + 1.
bool uses_key(const Image::SysRecord &s, int key)
{
    // v > 0 keeps empty and zero fields out; key 0 matches a stored 1, key 99 a stored 100.
    const double v = num::val(s[sysf::qkey]);
    return v > 0 && v == key + 1;
}

} // namespace

QList<Choice> qview_choices(const AppState &st)
{
    QList<Choice> out{{QStringLiteral("All Systems QuickKeys"), 0}};
    for (int s = 1; valid_slot(st, s); ++s)
        if (!st.image.sysdata[s][sysf::name].isEmpty())
            out << Choice{QStringLiteral("Group Qkeys for System: ") + st.image.sysdata[s][sysf::name], s};
    return out;
}

Lists systems_page(const AppState &st, int page)
{
    Lists lists;
    for (int s = 1; valid_slot(st, s); ++s) {
        const auto &sd = st.image.sysdata[s];
        if (sd[sysf::name].isEmpty())
            continue;
        const Entry e{sd[sysf::name].trimmed(), QStringLiteral("a") + QString::number(s)};
        // Page p holds the stored values 10p+1..10p+10, which are keys 10p..10p+9. Example: page 2
        // and a stored 25 land in list 4 (key 24). A stored value outside the page puts the system
        // in no list.
        const double v = num::val(sd[sysf::qkey]);
        if (sd[sysf::qkey].isEmpty() || v == 0) {
            lists[kNoKeyList] << e;
            continue;
        }
        for (int i = 0; i < 10; ++i)
            if (v == 10 * page + i + 1)
                lists[i] << e;
    }
    return lists;
}

void write_systems_page(AppState &st, int page, const Lists &lists)
{
    for (int i = 0; i < kLists; ++i) {
        // The inverse of systems_page for the same page: list 4 on page 2 writes "25". A key
        // naming an unusable slot is ignored.
        const QString value = i == kNoKeyList ? QStringLiteral("0") : QString::number(10 * page + i + 1);
        for (const Entry &e : lists[i]) {
            const int slot = number_after_a(e.key);
            if (valid_slot(st, slot))
                st.image.sysdata[slot][sysf::qkey] = value;
        }
    }
}

Lists system_groups(const AppState &st, int slot)
{
    Lists lists;
    if (!valid_slot(st, slot))
        return lists;
    // Only groups 1..20 are looked at, and of those only the named ones in use.
    for (int g = 1; g <= kGroupsShown; ++g) {
        const auto &gd = st.image.groupdata[slot][g];
        if (!group_shown(gd))
            continue;
        const int l = group_list(gd[grpf::qkey]);
        if (l >= 0)
            lists[l] << Entry{group_text(gd), QStringLiteral("a") + QString::number(g)};
    }
    return lists;
}

void write_system_groups(AppState &st, int slot, const Lists &lists)
{
    if (!valid_slot(st, slot))
        return;
    for (int i = 0; i < kLists; ++i) {
        // List 9 writes "10" and list 10 writes "0", matching group_list.
        const QString value = i == kNoKeyList ? QStringLiteral("0") : QString::number(i + 1);
        for (const Entry &e : lists[i]) {
            const int g = number_after_a(e.key);
            if (g >= 1 && g < Image::kGroups)
                st.image.groupdata[slot][g][grpf::qkey] = value;
        }
    }
}

QList<Choice> qviews_choices(const AppState &st)
{
    QList<Choice> out{{QStringLiteral("Select System Qkey"), 0}};
    // Example text: two systems storing 6 give "System Qkey: 5   : 2 Systems".
    for (int k = 0; k < 100; ++k) {
        int n = 0;
        for (int s = 1; valid_slot(st, s); ++s)
            if (!st.image.sysdata[s][sysf::qkey].isEmpty() && uses_key(st.image.sysdata[s], k))
                ++n;
        if (n >= 1)
            out << Choice{QStringLiteral("System Qkey: ") + QString::number(k) + QStringLiteral("   : ") + QString::number(n) +
                              (n == 1 ? QStringLiteral(" System") : QStringLiteral(" Systems")),
                          k};
    }
    return out;
}

Lists key_groups(const AppState &st, int key, QStringList *systems)
{
    Lists lists;
    if (systems)
        systems->clear();
    for (int s = 1; valid_slot(st, s); ++s) {
        const auto &sd = st.image.sysdata[s];
        if (!uses_key(sd, key))
            continue;
        if (systems)
            *systems << sd[sysf::name].trimmed();
        for (int g = 1; g <= kGroupsShown; ++g) {
            const auto &gd = st.image.groupdata[s][g];
            if (!group_shown(gd))
                continue;
            const int l = group_list(gd[grpf::qkey]);
            if (l >= 0)
                lists[l] << Entry{sd[sysf::name].trimmed() + QStringLiteral(" / ") + group_text(gd),
                                  QStringLiteral("s%1a%2").arg(s, 3, 10, QLatin1Char('0')).arg(g, 2, 10, QLatin1Char('0'))};
        }
    }
    if (systems)
        systems->sort();
    return lists;
}

void write_key_groups(AppState &st, const Lists &lists)
{
    for (int i = 0; i < kLists; ++i) {
        const QString value = i == kNoKeyList ? QStringLiteral("0") : QString::number(i + 1);
        for (const Entry &e : lists[i]) {
            // Positions 1..3 hold the slot and positions 5..6 the group, as key_groups formats
            // them.
            const int slot = num::ival(e.key.mid(1, 3));
            const int g = num::ival(e.key.mid(5, 2));
            if (valid_slot(st, slot) && g >= 1 && g < Image::kGroups)
                st.image.groupdata[slot][g][grpf::qkey] = value;
        }
    }
}

bool move_entries(Lists &lists, int source, int target, const QList<int> &selected)
{
    if (source == target || source < 0 || source >= kLists || target < 0 || target >= kLists)
        return false;
    // Rows are taken from the highest down so that takeAt leaves the lower rows in place; the
    // target therefore receives them in reverse. Example: rows {0, 2} of [A, B, C] append C then A
    // and leave [B].
    QList<int> rows = selected;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool moved = false;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= lists[source].size())
            continue;
        lists[target] << lists[source].takeAt(r);
        moved = true;
    }
    return moved;
}

// ---------------------------------------------------------------- printing

namespace {

// Lays lines down the page the way the printer moves: every line moves the
// position by one line height, a rule does not move it.
class PageWriter
{
public:
    explicit PageWriter(const PrintMetrics &m) : m_m(m) {}

    void line(const QString &text)
    {
        // Each text line is a single item at column 1 with no extra gap.
        m_page << PrintLine{{PrintItem{1, text}}, false, 0};
        m_y += m_m.line_height;
    }
    void empty()
    {
        m_page << PrintLine{};
        m_y += m_m.line_height;
    }
    // length 0: to the usual right margin.
    void rule(int length = 0)
    {
        PrintLine l;
        l.rule = true;
        l.rule_length = length;
        m_page << l;
    }
    // The default width 12240 gives a rule 2240 twips long. A width of 10000 or less gives length
    // 1, since 0 would mean a full-width rule.
    void short_rule() { rule(std::max(1, m_m.page_width - 10000)); }
    // A new page when the position plus `room` lies beyond the page.
    void need(int room)
    {
        // Only need() starts a page, and it runs before content is placed, so line() itself never
        // breaks. The position restarts at 0 on the new page.
        if (m_y + room > m_m.page_height) {
            m_doc.pages << m_page;
            m_page.clear();
            m_y = 0;
        }
    }
    void heading_test() { need(4500); }
    void list_test() { need(2000); }

    PrintDocument finish()
    {
        // The current page is always appended, even when a break just left it empty.
        m_doc.pages << m_page;
        return m_doc;
    }

private:
    PrintMetrics m_m;
    PrintDocument m_doc;
    PrintPage m_page;
    int m_y = 0;
};

} // namespace

PrintDocument systems_print(const AppState &st, const QString &date, const PrintMetrics &m)
{
    PageWriter w(m);
    w.line(print_title(st, date));
    w.empty();
    // Key k counts as used when any system stores k+1. Each used key gets a rule, a "Quickkey: k"
    // heading and the names of its systems in slot order.
    for (int k = 0; k < 100; ++k) {
        bool used = false;
        for (int s = 1; valid_slot(st, s) && !used; ++s)
            used = num::val(st.image.sysdata[s][sysf::qkey]) == k + 1;
        if (!used)
            continue;
        w.empty();
        w.rule();
        w.empty();
        w.heading_test();
        w.line(QStringLiteral("Quickkey: ") + QString::number(k));
        w.empty();
        for (int s = 1; valid_slot(st, s); ++s) {
            // Room is checked before every slot, also for slots that print nothing.
            w.list_test();
            if (num::val(st.image.sysdata[s][sysf::qkey]) == k + 1)
                w.line(st.image.sysdata[s][sysf::name]);
        }
        w.empty();
    }
    return w.finish();
}

PrintDocument groups_print(const AppState &st, int slot, const QString &heading, const Lists &lists, const QString &date,
                           const PrintMetrics &m)
{
    PageWriter w(m);
    w.line(print_title(st, date));
    w.empty();
    w.line(heading);
    // The stored value minus one is the key shown, so a stored 6 prints 5. An unusable slot passes
    // -1.
    const double key = valid_slot(st, slot) ? num::val(st.image.sysdata[slot][sysf::qkey]) : 0;
    w.line(QStringLiteral("System QuickKey: ") + num::text(key - 1));
    w.empty();
    w.rule();
    w.empty();
    for (int i = 0; i < 10; ++i) {
        // Lists 0..8 are keys 1..9 and list 9 is key 0. List 10, the groups without a key, is
        // never printed. Each list still adds an empty line even when it is empty.
        const int n = i == 9 ? 0 : i + 1;
        w.empty();
        if (lists[i].isEmpty())
            continue;
        w.short_rule();
        w.empty();
        w.heading_test();
        w.line(QStringLiteral("QuicKey ") + QString::number(n) + QStringLiteral(" :"));
        w.empty();
        for (const Entry &e : lists[i]) {
            w.list_test();
            w.line(e.text);
        }
    }
    w.empty();
    w.empty();
    return w.finish();
}

} // namespace qkeys
