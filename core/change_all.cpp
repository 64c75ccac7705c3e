/*
 * Applies the change-all dialog's ticked settings to system records. Both box texts are first made
 * whole numbers in range. Each slot from 1 up to the smaller of max_systems and the last sysdata
 * index then gets the ticked fields, and a named system whose record really changed is marked
 * modified.
 */
#include "core/change_all.h"

#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"

#include <algorithm>

namespace change_all {

QString normal_value(const QString &text, int hi)
{
    // Example: "3.6" gives 4, "-2" gives 0, and with hi 5 "9" gives 5.
    double v = num::nearest(num::val(text));
    v = std::clamp(v, 0.0, static_cast<double>(hi));
    return QString::number(static_cast<int>(v));
}

Applied apply(Image &image, int max_systems, const Choice &choice)
{
    Applied a;
    // Both texts are normalised even when unticked, so that the window can show them.
    a.hold_text = normal_hold(choice.hold_text);
    a.delay_text = normal_delay(choice.delay_text);
    if (choice.set_hold)
        a.hold = a.hold_text.toInt();
    if (choice.set_delay)
        a.delay = a.delay_text.toInt();
    if (choice.set_dataskip)
        a.dataskip = choice.dataskip_on;
    if (choice.set_lockout)
        a.lockout = choice.lockout_on;

    const int last = std::min(max_systems, static_cast<int>(image.sysdata.size()) - 1);
    for (int s = 1; s <= last; ++s) {
        Image::SysRecord &rec = image.sysdata[size_t(s)];
        const Image::SysRecord before = rec;
        if (a.hold)
            rec[sysf::hold] = a.hold_text;
        if (a.delay)
            rec[sysf::delay] = a.delay_text;
        if (a.dataskip)
            rec[sysf::data_skip] = flag_text(*a.dataskip);
        if (a.lockout)
            rec[sysf::lockout] = flag_text(*a.lockout);
        // Comparing with the copy means a value already in place counts as no change; slots with
        // an empty name are written but never marked.
        if (rec != before && !rec[sysf::name].isEmpty()) {
            image.sys_modified[size_t(s)] = 1;
            ++a.systems_changed;
        }
    }
    return a;
}

} // namespace change_all
