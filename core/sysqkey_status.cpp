/*
 * Converts between the scanner's 100-character quick-key status and the 100 key boxes, and works
 * out which keys the image's systems use. key_at_position and position_of_key map between a box's
 * place in the string and its key number by moving the tenth place of each block. used_boxes and
 * systems_of_key read each system's stored key, held as key + 1, from field qkey. make_string
 * writes only "1" and "2", while the read helpers also take the scanner's "0".
 */
#include "core/sysqkey_status.h"

#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"

#include <algorithm>

namespace sysqk {

int key_at_position(int p)
{
    if (p < 1 || p > kKeys)
        return -1;
    // Examples: p=15 gives key 15, p=10 gives key 0, p=100 gives key 90.
    return p % 10 == 0 ? p - 10 : p;
}

int position_of_key(int k)
{
    if (k < 0 || k >= kKeys)
        return 0;
    // The inverse of key_at_position: k=0 gives position 10, k=90 gives 100, k=5 gives 5.
    return k % 10 == 0 ? k + 10 : k;
}

// Box 9 stands for position 10, so its caption is "0".
QString box_caption(int box) { return QString::number(key_at_position(box + 1)); }

Flags ticked_from(const QString &sysqkeys)
{
    Flags f{};
    // A shorter string leaves the remaining boxes unticked, and characters past 100 are ignored.
    for (int c = 0; c < kKeys && c < sysqkeys.size(); ++c)
        f[size_t(c)] = sysqkeys.at(c) == QLatin1Char('1');
    return f;
}

QString make_string(const Flags &ticked)
{
    QString s;
    s.reserve(kKeys);
    for (bool t : ticked)
        s += t ? QLatin1Char('1') : QLatin1Char('2');
    return s;
}

namespace {

// Key + 1 of a system's field 2, or 0 when it names no key.
int stored_key(const QString &field)
{
    const double v = num::val(field);
    // A fraction, zero or a value above 100 gives 0; for example "3" gives 3, meaning key 2.
    if (v != num::int_floor(v) || v < 1 || v > kKeys)
        return 0;
    return static_cast<int>(v);
}

} // namespace

Flags used_boxes(const Image &image, int max_systems)
{
    Flags f{};
    // Slot 0 is skipped, and the upper bound is clamped so indexing stays inside sysdata.
    const int last = std::min(max_systems, static_cast<int>(image.sysdata.size()) - 1);
    for (int s = 1; s <= last; ++s) {
        const int k1 = stored_key(image.sysdata[size_t(s)][sysf::qkey]);
        if (k1 > 0)
            f[size_t(position_of_key(k1 - 1) - 1)] = true;
    }
    return f;
}

QStringList systems_of_key(const Image &image, int max_systems, int key)
{
    QStringList out;
    // A key outside 0..99 gives an empty list.
    if (key < 0 || key >= kKeys)
        return out;
    const int last = std::min(max_systems, static_cast<int>(image.sysdata.size()) - 1);
    for (int s = 1; s <= last; ++s)
        if (stored_key(image.sysdata[size_t(s)][sysf::qkey]) == key + 1)
            out << QString::number(key) + QLatin1Char(':') + image.sysdata[size_t(s)][sysf::name];
    // Every entry starts with the same "key:", so the order is by name; names equal apart from
    // case keep slot order.
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return out;
}

bool is_status(const QString &text)
{
    if (text.size() != kKeys)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('1') || c == QLatin1Char('2');
    });
}

Flags ticked_from_read(const QString &status) { return ticked_from(status); }

Flags used_from_read(const QString &status)
{
    Flags f{};
    for (int c = 0; c < kKeys && c < status.size(); ++c)
        f[size_t(c)] = status.at(c) == QLatin1Char('1') || status.at(c) == QLatin1Char('2');
    return f;
}

} // namespace sysqk
