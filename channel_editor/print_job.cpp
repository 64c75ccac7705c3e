/*
 * Paints a PrintDocument onto a QPrinter with a single QPainter, page by page. Each page starts at
 * a fixed top offset. Every line moves down by its own gap in twips, plus one font line spacing
 * when it holds text. Text items sit on character columns as wide as the font's average character.
 * print_to_pdf only sets up a high-resolution PDF printer and hands it to paint_document.
 */
#include "channel_editor/print_job.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace {
// There are 1440 twips to an inch, so scaling by the printer's dots per inch gives device pixels;
// at 600 dpi, 1000 twips become 416.7 pixels.
double twips(const QPrinter &p, double tw) { return tw / 1440.0 * p.resolution(); }
}

bool paint_document(const PrintDocument &doc, QPrinter &printer, QString *error)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started");
        return false;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    painter.setFont(font);
    const QFontMetricsF fm(font, &printer);
    const double col_width = fm.averageCharWidth();
    const double line_height = fm.lineSpacing();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The painter's origin is the printable area's corner, so the paper-relative margin is shifted
    // by the page rect's offset.
    const double left = twips(printer, 1000) - page.left();
    const double top = twips(printer, 500) - page.top();
    // This reduces to page.width() minus 1000 twips, in painter coordinates.
    const double right = page.width() + page.left() - twips(printer, 1000) - page.left();

    bool first = true;
    for (const PrintPage &p : doc.pages) {
        // A new page is requested only between pages, so a single-page document never ejects a
        // blank sheet.
        if (!first && !printer.newPage()) {
            if (error)
                *error = QStringLiteral("A new page could not be started");
            painter.end();
            return false;
        }
        first = false;
        double y = top;
        for (const PrintLine &line : p) {
            y += twips(printer, line.gap_before);
            if (line.rule) {
                // A rule_length of zero or less runs to the right limit. The continue skips the
                // line-height step, so a rule moves y only by its gap.
                const double end = line.rule_length > 0 ? left + twips(printer, line.rule_length) : right;
                painter.drawLine(QPointF(left, y), QPointF(end, y));
                continue;
            }
            for (const PrintItem &it : line.items)
                painter.drawText(QPointF(left + (it.column - 1) * col_width, y + fm.ascent()), it.text);
            y += line_height;
        }
    }
    // When end() fails, false is returned but no error text is set.
    return painter.end();
}

bool print_to_pdf(const PrintDocument &doc, const QString &path, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return paint_document(doc, printer, error);
}

QString print_error_message(int g, int err, const QString &description)
{
    return QStringLiteral("Problem in printerroutine bank: ") + QString::number(g) + QStringLiteral(" Err = ") +
           QString::number(err) + QStringLiteral(" Error: ") + description;
}
