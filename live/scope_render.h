#pragma once
#include "scanner_link/scope_graph.h"

#include <QImage>
#include <QTime>

namespace scope {
struct GraphData;
}

// Drawing of the band scope's spectrum graph, colour legend and waterfall on
// QImages the window shows; the numbers come from scanner_link/scope_graph.
namespace scope_render {

QColor color(uint32_t rgb);

// The graph: black field, red border, 10 x 10 grid, then the bars of steps
// first..last (0, 0: all of `itemcount`). Returns the drawn item count.
int draw_graph(QImage &img, const scope::GraphData &g, int itemcount, const scope::Scale &sc,
               const scope::GraphOptions &opt, int first = 0, int last = 0);

// The palette as a legend: blue at the bottom, red at the top.
QImage legend(int w, int h);

// One pixel row per sweep, newest at the top. Row 1 is the row drawn; each
// sweep end moves the picture one row down and it grows by one row up to kMaxRows.
class Waterfall
{
public:
    static constexpr int kMaxRows = 10000; // 150000 twips
    static constexpr int kWidth = 800;

    Waterfall();
    int steps = 800;
    // Draws the newest row from row 2 of the table (the last level of each step).
    bool draw(const scope::GraphData &g, const scope::Scale &sc);
    // Moves the history down by n rows; every 100th time the time of day is written at the top.
    void shift(int n, const QTime &now);
    // A fresh picture one row high (after a range change).
    void reset();

    bool save(const QString &path) const;
    // Leaves the picture as it is when the file is missing, unreadable or of
    // another size than a waterfall's (kWidth wide, 1..kMaxRows high).
    bool load(const QString &path);

    const QImage &image() const { return m_img; }
    int shift_count() const { return m_count; }

private:
    QImage m_img;
    int m_count = 0;
};

} // namespace scope_render
