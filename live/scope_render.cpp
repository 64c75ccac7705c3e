/*
 * Paints the band scope onto QImages: the spectrum graph over a red 10 x 10 grid, a vertical
 * colour legend, and a waterfall with one pixel row per sweep. Positions and colours come from the
 * scope helpers; these functions only turn them into pixels. A Waterfall fills row 1 in draw() and
 * pushes its history down in shift() at each sweep end.
 */
#include "live/scope_render.h"

#include "scanner_link/scope_sweep.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace scope_render {

// Forces full alpha, so every 0xRRGGBB value from the scope tables paints opaque.
QColor color(uint32_t rgb) { return QColor::fromRgb(QRgb(0xff000000u | rgb)); }

namespace {
// Orders the corners, so either may come first; both end pixels are filled.
void fill_box(QPainter &p, int x0, int y0, int x1, int y1, uint32_t rgb)
{
    p.fillRect(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1))),
               color(rgb));
}
// A width-0 pen draws one-pixel lines, and the four lines close the outline at the corners.
void frame_box(QPainter &p, int x0, int y0, int x1, int y1, uint32_t rgb)
{
    p.setPen(QPen(color(rgb), 0));
    p.drawLine(x0, y0, x1, y0);
    p.drawLine(x1, y0, x1, y1);
    p.drawLine(x1, y1, x0, y1);
    p.drawLine(x0, y1, x0, y0);
}
} // namespace

int draw_graph(QImage &img, const scope::GraphData &g, int itemcount, const scope::Scale &sc,
               const scope::GraphOptions &opt, int first, int last)
{
    const int w = img.width(), h = img.height();
    const int b = 1;
    img.fill(color(scope::kBlack));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    frame_box(p, 0, 0, w - 1, h - 1, scope::kRed);
    // Each box starts at the inner corner, so only its right edge adds a grid line: with w = 802
    // those fall at x = 80, 160, ... 800, the last on the inner border. The nine boxes below add
    // the horizontal lines the same way.
    for (int i = 1; i <= 10; ++i)
        frame_box(p, b, b, static_cast<int>(std::lround((w - 2 * b) / 10.0 * i)), h - 2 * b, scope::kRed);
    for (int i = 1; i <= 9; ++i)
        frame_box(p, b, b, w - 2 * b, static_cast<int>(std::lround((h - 2 * b) / 10.0 * i)), scope::kRed);
    int drawn = 0;
    for (const scope::Box &box : scope::graph_boxes(g, itemcount, first, last, w, h, b, sc, opt, &drawn))
        fill_box(p, box.x0, box.y0, box.x1, box.y1, box.color);
    return drawn;
}

QImage legend(int w, int h)
{
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // k = 1 paints the bottom row and k = h the top row, each only from x 0 to 100; with h <= 0
    // the 1 x 1 image stays black.
    for (int k = 1; k <= h; ++k) {
        p.setPen(QPen(color(scope::wf_palette()[scope::legend_index(k, h)]), 0));
        p.drawLine(0, h - k, 100, h - k);
    }
    return img;
}

Waterfall::Waterfall() : m_img(kWidth, 9, QImage::Format_RGB32) { m_img.fill(Qt::black); }

void Waterfall::reset()
{
    // Only one row high, so draw() returns without painting until the next shift() adds row 1.
    m_img = QImage(kWidth, 1, QImage::Format_RGB32);
    m_img.fill(Qt::black);
    m_count = 0;
}

bool Waterfall::draw(const scope::GraphData &g, const scope::Scale &sc)
{
    if (steps <= 0)
        return false;
    const int w = m_img.width();
    if (m_img.height() < 2)
        return true; // row 1 is not there yet: the picture grows at the next sweep end
    // Pixels per step: with w = 800 and 400 steps c = 2, and j runs 0..2, so each step paints
    // three columns and overlaps the next step's first.
    const double c = double(w) / steps;
    const auto &pal = scope::wf_palette();
    QRgb *row = reinterpret_cast<QRgb *>(m_img.scanLine(1));
    for (int x = 0; x < w; ++x)
        row[x] = 0xff000000u | pal[0];
    for (int i = 1; i <= steps; ++i) {
        const QRgb col = 0xff000000u | pal[scope::wf_index(g.at(scope::kLast, i), sc)];
        const int x = scope::wf_x(i, steps, w);
        for (int j = 0; j <= static_cast<int>(c); ++j)
            if (x + j >= 0 && x + j < w)
                row[x + j] = col;
    }
    return true;
}

void Waterfall::shift(int n, const QTime &now)
{
    // One row taller on each call until kMaxRows; past that, the bottom rows fall off when the old
    // picture is drawn n rows lower.
    const int h = std::min(kMaxRows, m_img.height() + 1);
    QImage next(m_img.width(), h, QImage::Format_RGB32);
    next.fill(Qt::black);
    {
        QPainter p(&next);
        p.drawImage(QPoint(0, n), m_img);
    }
    m_img = next;
    if (++m_count >= 100) {
        QPainter p(&m_img);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(10);
        p.setFont(f);
        p.drawText(QPoint(1, 1 + QFontMetrics(f).ascent()), now.toString(QStringLiteral("HH:mm:ss")));
        m_count = 0;
    }
}

bool Waterfall::save(const QString &path) const { return m_img.save(path, "BMP"); }

bool Waterfall::load(const QString &path)
{
    // Only a whole picture of the waterfall's own width and at most its
    // height: the size is read from the header before any pixel is, so a
    // damaged file never gets to allocate what it declares.
    QFile file(path);
    // bitmap_whole sees the first 64 bytes and the file's size, so a truncated file is refused
    // before QImageReader parses it.
    if (!file.open(QIODevice::ReadOnly) || !scope::bitmap_whole(file.peek(64), file.size()))
        return false; // missing, or cut short of the rows it declares
    QImageReader reader(&file, "BMP");
    const QSize size = reader.size();
    if (size.width() != kWidth || size.height() < 1 || size.height() > kMaxRows)
        return false;
    QImage img;
    // Any failed check returns false with m_img untouched; only a fully read image of the checked
    // size replaces it, converted to the 32-bit format draw() writes into.
    if (!reader.read(&img) || img.size() != size)
        return false;
    m_img = img.convertToFormat(QImage::Format_RGB32);
    return true;
}

} // namespace scope_render
