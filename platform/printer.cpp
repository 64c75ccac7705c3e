/*
 * Picks where a print goes. When set_pdf_output has given a path, the result is a high-resolution
 * printer writing that PDF file. Otherwise it is the system's default printer, or nullptr with the
 * no-printer message. The path lives in one function-local static shared by all three calls.
 */
#include "platform/printer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

namespace {
QString &pdf_path()
{
    static QString path;
    return path;
}
} // namespace

void set_pdf_output(const QString &path) { pdf_path() = path; }
QString pdf_output() { return pdf_path(); }

QString no_printer_message()
{
    return QStringLiteral("No printer is set up on this computer.\nSet up a printer, then print again.");
}

std::unique_ptr<QPrinter> default_printer(QString *missing)
{
    if (!pdf_path().isEmpty()) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf_path());
        return p;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (missing)
            *missing = no_printer_message();
        return nullptr;
    }
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A default printer entry can exist and still give an invalid QPrinter; both cases give the
    // user the same message.
    if (!p->isValid()) {
        if (missing)
            *missing = no_printer_message();
        return nullptr;
    }
    return p;
}

} // namespace printing
