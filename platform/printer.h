#pragma once
#include <QString>
#include <memory>

class QPrinter;

// Where prints go: the system's default printer, without a dialog. Tests
// (and anyone without paper) point the prints at a PDF file instead.
namespace printing {

// The default printer, ready to paint on; nullptr when none is set up, with
// `missing` saying so in words for the user.
std::unique_ptr<QPrinter> default_printer(QString *missing = nullptr);

// From now on prints go to this PDF file (empty: the default printer again).
void set_pdf_output(const QString &path);
QString pdf_output();

// What the user is told when there is nowhere to print.
QString no_printer_message();

} // namespace printing
