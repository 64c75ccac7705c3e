/*
 * Paints the top 30 % of a window with a vertical colour gradient into white, in two variants.
 */
#include "platform/gradient_band.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

void paint_gradient_band(QWidget *window, int line_width)
{
    const int h = window->height();
    const int band = h * 3 / 10;
    if (band <= 0)
        return;
    QPainter p(window);
    QLinearGradient g(0, band, 0, 0);
    g.setColorAt(0, QColor(255, 255, 255));
    // The top colour's red is derived from the band's share of the height: at a height of 100 the
    // band is 30, and red is 255 - 3810 / 100 = 217.
    g.setColorAt(1, QColor(255 - 127 * band / h, 255, 255));
    // A positive line_width limits the band's width; otherwise it spans the whole window.
    p.fillRect(0, 0, line_width > 0 ? line_width : window->width(), band, g);
}

void paint_cyan_band(QWidget *window)
{
    const int band = window->height() * 3 / 10;
    if (band <= 0)
        return;
    QPainter p(window);
    QLinearGradient g(0, 0, 0, band);
    g.setColorAt(0, QColor(217, 255, 255));
    g.setColorAt(1, Qt::white);
    p.fillRect(0, 0, window->width(), band, g);
}
