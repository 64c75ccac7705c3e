#pragma once
#include "core/print_pages.h"

#include <QString>

class QPrinter;

// Paints a print built by core/print_pages on a printer (or a PDF file):
// origin 1000 twips right and 500 down, Arial 8.25 points, character columns
// of that font, rules up to 1000 twips from the right edge.
// On failure the error text is set and false returned.
bool paint_document(const PrintDocument &doc, QPrinter &printer, QString *error = nullptr);

// Convenience for tests and "print to file": writes a PDF.
bool print_to_pdf(const PrintDocument &doc, const QString &path, QString *error = nullptr);

// The message shown when a print fails.
QString print_error_message(int g, int err, const QString &description);
