/*
 * Turns the sweep tables and a vertical Scale into drawing data. graph_boxes lists the graph's
 * bars as filled boxes in painting order, and graph_x and wf_x place the columns. wf_palette,
 * wf_index and legend_index map levels onto the waterfall's 256 colours. Scale keeps gain and
 * shift in bounds and derives the axis labels from them. bitmap_whole reads a bitmap header and
 * tells whether the file is long enough for every row it declares. The only state is the palette,
 * which is built once on the first call.
 */
#include "scanner_link/scope_graph.h"

#include "scanner_link/scope_sweep.h"

#include <algorithm>
#include <cmath>

namespace scope {

namespace {
// Halves go to the even neighbour.
long long nearest(double x) { return static_cast<long long>(std::nearbyint(x)); }
// Packs the three channels as 0xRRGGBB. Callers pass 0..255, so no channel spills into its
// neighbour.
uint32_t rgb(long long r, long long g, long long b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
} // namespace

// These are the same bounds that gain_up, gain_down, shift_up and shift_down keep.
void Scale::clamp()
{
    gain = std::clamp(gain, 0.5, 10.0);
    shift = std::clamp(shift, -200, 10);
}

// The label is the level at that height with the shift undone, truncated toward zero. For example,
// gain 2 and shift -100 give top 612, middle 356 and bottom 100.
int Scale::top() const { return static_cast<int>(1024 / gain - shift); }
int Scale::middle() const { return static_cast<int>(512 / gain - shift); }
int Scale::bottom() const { return static_cast<int>(0 / gain - shift); }
// QString::number drops trailing zeros, so gain 2 gives "2 X" and gain 2.5 gives "2.5 X".
QString Scale::gain_text() const { return QString::number(gain) + QStringLiteral(" X"); }

std::vector<Box> graph_boxes(const GraphData &g, int itemcount, int first, int last, int w, int h, int border,
                             const Scale &sc, const GraphOptions &opt, int *drawn)
{
    std::vector<Box> out;
    const int maxvalue = opt.maxvalue == 0 ? 1024 : opt.maxvalue;
    // A first of 0 means item 1. A last of 0, or one past itemcount, means the final item. With
    // itemcount 400 and both at 0, items 1..400 are drawn and n is 400.
    if (first == 0)
        first = 1;
    if (last == 0 || last > itemcount)
        last = itemcount;
    const int n = last - first + 1;
    // This is set before the empty check, so the caller learns n even when no box is made.
    if (drawn)
        *drawn = n;
    if (n <= 0 || w <= 0 || h <= 0)
        return out;
    // Level 0 sits at row h - 2*border, and each level unit rises gain*h/maxvalue pixels. For
    // example, h 300, border 2, gain 1, maxvalue 1024, shift 0 and level 512 give row 296 - 150 =
    // 146.
    auto y = [&](int v) {
        return static_cast<int>(std::lround(h - 2 * border - sc.gain * (double(h) / maxvalue) * (v + sc.shift)));
    };
    // p is the pitch in pixels per item. Bars are one column narrower than the pitch to leave a
    // gap, while background bars fill the whole pitch. For example, w 800 and n 400 give p 2, bw 1
    // and bgw 2. Below one pixel per item both widths are 0, and since corners are included each
    // box is still one column wide.
    const double p = double(w) / n;
    const int bw = p >= 1 ? static_cast<int>(p) - 1 : 0;
    const int bgw = p >= 1 ? static_cast<int>(p) : 0;
    for (int k = first; k <= last; ++k) {
        const int x = graph_x(k - first, n, w);
        const int sig = g.at(kSignal, k), peak = g.at(kPeak, k), bg = g.at(kLast, k), mn = g.at(kMinimum, k);
        // A peak above the threshold is drawn blue, with an optional one-row red line at the
        // minimum. A peak at or below the threshold is drawn in the button-face colour. The green
        // signal bar comes last, so it covers the peak bar.
        if (opt.drawpeak && peak > 0) {
            if (peak > opt.threshold) {
                out.push_back({x, h, x + bw, y(peak), kBlue});
                if (opt.showminlevel && mn < peak)
                    out.push_back({x, y(mn), x + bw, y(mn) + 1, kRed});
            } else {
                out.push_back({x, h, x + bw, y(peak), kButtonFace});
            }
        }
        // The last-level bar is drawn only for items with no peak recorded.
        if (opt.showbackground && peak == 0)
            out.push_back({x, h, x + bgw, y(bg), kDarkGrey});
        if (sig > 0)
            out.push_back({x, h, x + bw, y(sig), kGreen});
    }
    return out;
}

// Truncates: index 3 of n 400 on w 800 gives column 6.
int graph_x(int index, int n, int w) { return n > 0 ? static_cast<int>(index * (double(w) / n)) : 0; }

int wf_x(int i, int steps, int w)
{
    // i counts from 1 and the result is rounded. For example, steps 3 and w 100 give 0, 33 and 67
    // for i 1..3.
    return steps > 0 ? static_cast<int>(std::lround((i - 1) * (double(w) / steps))) : 0;
}

bool bitmap_whole(const QByteArray &head, qint64 file_size)
{
    const auto u16 = [&](int at) { return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8; };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    // Fields are little-endian. The first 26 bytes cover everything the 12-byte header needs, and
    // the longer headers need 50 bytes to reach the colour count at 46.
    if (head.size() < 26 || !head.startsWith("BM"))
        return false;
    const qint64 offset = u32(10);
    const quint32 info = u32(14);
    qint64 w = 0, h = 0, bpp = 0, colours = 0, entry = 4, masks = 0;
    quint32 compression = 0;
    if (info == 12) { // the old OS/2 header: 16-bit sizes, 3-byte colours
        w = u16(18);
        h = u16(20);
        bpp = u16(24);
        entry = 3;
    } else if (info >= 40 && head.size() >= 50) {
        // Width and height are signed here. A negative height marks top-down rows, so only its
        // size is tested at the end.
        w = qint32(u32(18));
        h = qint32(u32(22));
        bpp = u16(28);
        compression = u32(30);
        colours = u32(46);
        // The colour masks of bit-field pictures follow a header that has no room for them.
        if (info == 40)
            masks = compression == 3 ? 12 : compression == 6 ? 16 : 0;
    } else {
        return false;
    }
    // Run-length, JPEG and PNG pictures can't be measured; the waterfall is
    // never saved so.
    if (compression != 0 && compression != 3 && compression != 6)
        return false;
    // The pixel offset must lie past the 14-byte file header and the info header.
    if (w <= 0 || h == 0 || bpp <= 0 || offset < 14 + info || offset > file_size)
        return false;
    // A zero count at 8 bits or fewer means a full table. For example, 8 bpp gives 256 entries, or
    // 1024 bytes at 4 bytes each.
    if (colours == 0 && bpp <= 8)
        colours = qint64(1) << bpp;
    // The rows begin after the header, its masks and its colour table, and
    // no sooner than where the header says.
    const qint64 rows_at = std::max(offset, 14 + qint64(info) + masks + colours * entry);
    if (rows_at > file_size)
        return false;
    // Rows are padded to 4 bytes. For example, w 101 at 24 bpp gives (2424 + 31) / 32 * 4 = 304.
    const qint64 stride = (w * bpp + 31) / 32 * 4;
    // Dividing the remaining bytes by stride avoids multiplying h by stride. stride is positive
    // here because w and bpp are.
    return std::abs(h) <= (file_size - rows_at) / stride;
}

const std::array<uint32_t, 256> &wf_palette()
{
    // The table is built once, on the first call, as a function-local static.
    static const std::array<uint32_t, 256> pal = [] {
        std::array<uint32_t, 256> p{};
        p[0] = rgb(0, 0, 255);
        // There are four ramps of 64 entries each, with 65 or 64 as the divisor. Green rises here,
        // so k 1 gives 0 and k 64 gives 247. Next, blue falls from 251; then red rises from 4;
        // then green falls from 251 to 4 at index 255.
        for (int k = 1; k <= 64; ++k)
            p[k] = rgb(0, nearest((k - 1) * 255.0 / 65), 255);
        for (int k = 65; k <= 128; ++k)
            p[k] = rgb(0, 255, 255 - nearest((k - 64) * 255.0 / 65));
        for (int k = 129; k <= 192; ++k)
            p[k] = rgb(nearest((k - 128) * 255.0 / 65), 255, 0);
        for (int k = 193; k <= 255; ++k)
            p[k] = rgb(255, nearest(255 - (k - 192) * 255.0 / 64), 0);
        return p;
    }();
    return pal;
}

int wf_index(int level, const Scale &sc)
{
    // The level is shifted, then scaled, then quartered, rounding halves to even each time. For
    // example, level 500, shift -100 and gain 2 give 800 and then index 200. Level 50 at gain 1
    // gives 12.5, which rounds to 12.
    const long long b = nearest((level + sc.shift) * sc.gain);
    // Levels below the shift clamp to 0, and results past 1020 clamp to 255.
    return static_cast<int>(std::clamp<long long>(nearest(b / 4.0), 0, 255));
}

int legend_index(int k, int h)
{
    if (h <= 0)
        return 0;
    return static_cast<int>(std::clamp<long long>(nearest(k * 255.0 / h), 0, 255));
}

} // namespace scope
