/*
 * Orders the system tree's top-level nodes and shapes the names shown and typed there. name_order
 * gives a stable, case-insensitive order of node indices; quickkey_order builds on it, ranking
 * system nodes by the quick key stored in the app state's image and placing them after all other
 * nodes. qkey_name and quickkey_bucket share one reading of a stored key: bucket 1..100 stands for
 * key 0..99.
 */
#include "core/tree_commands.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/system_tree.h"
#include "core/validators.h"

#include <algorithm>
#include <numeric>

namespace treecmd {

std::vector<int> name_order(const std::vector<TopNode> &nodes)
{
    std::vector<int> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(nodes[size_t(a)].text, nodes[size_t(b)].text, Qt::CaseInsensitive) < 0;
    });
    return order;
}

int quickkey_bucket(const QString &stored)
{
    const double v = num::val(stored);
    // Only whole values 1..100 count; anything else, such as 0 or 101, falls in bucket 0, which is
    // visited last.
    if (v < 1 || v > 100 || v != num::int_floor(v))
        return 0;
    return static_cast<int>(v);
}

std::vector<int> quickkey_order(const AppState &st, const std::vector<TopNode> &nodes, bool scanner_order)
{
    // Buckets in the order they are visited.
    std::vector<int> visits;
    if (scanner_order) {
        // Scanner order visits each ten with its first bucket last: buckets 2..10, 1, 12..20, 11
        // and so on, so keys 1..9 come before key 0.
        for (int d = 0; d <= 9; ++d) {
            for (int v = 10 * d + 2; v <= 10 * d + 10; ++v)
                visits.push_back(v);
            visits.push_back(10 * d + 1);
        }
    } else {
        for (int v = 1; v <= 100; ++v)
            visits.push_back(v);
    }
    visits.push_back(0);
    std::vector<int> rank(101, 0);
    for (size_t i = 0; i < visits.size(); ++i)
        rank[size_t(visits[i])] = int(i);

    // By name first, so that systems on one key stay alphabetical.
    const std::vector<int> by_name = name_order(nodes);
    std::vector<int> others, systems;
    for (int i : by_name) {
        const QString &key = nodes[size_t(i)].key;
        const int slot = tree::is_system_key(key) ? tree::slot_of_system_key(key) : 0;
        (tree::is_system_slot(st, slot) ? systems : others).push_back(i);
    }
    // Nodes that are no system keep the order they had.
    std::sort(others.begin(), others.end());
    std::stable_sort(systems.begin(), systems.end(), [&](int a, int b) {
        const auto bucket = [&](int i) {
            const size_t slot = size_t(tree::slot_of_system_key(nodes[size_t(i)].key));
            return quickkey_bucket(st.image.sysdata[slot][sysf::qkey]);
        };
        return rank[size_t(bucket(a))] < rank[size_t(bucket(b))];
    });
    others.insert(others.end(), systems.begin(), systems.end());
    return others;
}

QString qkey_name(const QString &name, const QString &stored_key)
{
    const int bucket = quickkey_bucket(stored_key);
    if (name.isEmpty() || bucket == 0)
        return name;
    const int k = bucket - 1;
    const QString key = QString::number(k);
    // Example: stored "4" gives key "3"; "Fire" becomes "3Fire", while "3Fire" is left alone; keys
    // from 10 compare two leading characters.
    if (name.left(k < 10 ? 1 : 2) == key)
        return name;
    QString out = key + name;
    // Spaces are dropped only when the prefixed name would exceed 16 characters.
    if (out.size() > 16 && out.contains(QLatin1Char(' ')))
        out.remove(QLatin1Char(' '));
    return out.left(16);
}

QString group_name_typed(const QString &typed) { return clean_name(typed).left(16); }

QString new_group_name(int group) { return QStringLiteral("New Group") + QString::number(group); }

} // namespace treecmd
