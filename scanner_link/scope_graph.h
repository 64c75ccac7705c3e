#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace scope {

struct GraphData;

// Colours as 0xRRGGBB.
constexpr uint32_t kBlack = 0x000000, kGreen = 0x00ff00, kRed = 0xff0000, kBlue = 0x0000ff,
                   kDarkGrey = 0x404040, kButtonFace = 0xf0f0f0;

// Vertical gain (0.5..10) and baseline shift (-200..10) of graph and waterfall.
struct Scale
{
    double gain = 1.0;
    int shift = 0;

    void gain_up() { gain = std::min(10.0, gain + 0.5); }
    void gain_down() { gain = std::max(0.5, gain - 0.5); }
    void shift_up() { shift = std::min(10, shift + 10); }
    void shift_down() { shift = std::max(-200, shift - 10); }
    void clamp();
    // Scale labels: top, middle, bottom.
    int top() const;
    int middle() const;
    int bottom() const;
    QString gain_text() const; // "2 X"
};

// One filled box of the graph, corners included.
struct Box
{
    int x0, y0, x1, y1;
    uint32_t color;
};

struct GraphOptions
{
    bool drawpeak = true;
    bool showbackground = true;
    bool showminlevel = false;
    int threshold = 0;
    int maxvalue = 0; // 0: 1024
};

// The bars of draw(1, first, last) on a picture of w x h pixels with a border
// of `border`, in painting order (later boxes cover earlier ones). `itemcount`
// is the graph's step count; `drawn` receives the drawn item count.
std::vector<Box> graph_boxes(const GraphData &g, int itemcount, int first, int last, int w, int h, int border,
                             const Scale &sc, const GraphOptions &opt, int *drawn = nullptr);

// Left column of the item `index` places after the first one drawn, on a
// graph `w` pixels wide that draws `n` items (the x of the graph's bars).
int graph_x(int index, int n, int w);
// Left column of step i (1..steps) in a waterfall row `w` pixels wide.
int wf_x(int i, int steps, int w);
// Whether a bitmap file of `file_size` bytes that begins with `head` (its
// first bytes, 54 or more) holds every pixel row its header declares, after
// its header, colour masks and colour table. A file cut short is damaged: its
// reader would make up the missing rows. Only the uncompressed forms can be
// measured so; a compressed one is refused as damaged too.
bool bitmap_whole(const QByteArray &head, qint64 file_size);

// The 256 colours of the waterfall, blue through cyan, green and yellow to red.
const std::array<uint32_t, 256> &wf_palette();
// Palette index of a level: nearest((level + shift) * gain) / 4, nearest, 0..255.
int wf_index(int level, const Scale &sc);
// Palette index of legend line k (1..h) of a legend h pixels high.
int legend_index(int k, int h);

} // namespace scope
