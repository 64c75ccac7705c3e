/*
 * Builds the image and `reset` empties it: every table is resized to `kSlots` empty slots, and
 * every system quick key is set on.
 */
#include "core/image.h"

const char *const kDefaultBandplan[8] = {"851.025", "854.000", "25.0", "440", "851.0125", "868.9875", "25.0", "0"};

Image::Image() { reset(); }

void Image::reset()
{
    sysdata.reset(kSlots);
    trsdata.reset(kSlots);
    bandplan.reset(kSlots);
    trunkfreqs.reset(kSlots);
    groupdata.reset(kSlots);
    memfiles.assign(kSlots, std::array<QString, 2>{});
    sys_modified.assign(kSlots, 0);
    sysqkeys = QString(100, QLatin1Char('1'));
    // The first call sizes the counters. Later calls increment them, so a slot generation
    // remembered earlier no longer matches.
    if (generation.empty())
        generation.assign(kSlots, 0);
    else
        for (unsigned &g : generation)
            ++g;
}
