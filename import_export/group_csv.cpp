/*
 * Builds the text lines of the group CSV export: a first line naming the scanner model, a header
 * chosen by system class, then one line for each channel row of each grid. compose is the entry
 * point and calls the others in that order, and export_file_name only adjusts the save name.
 */
#include "import_export/group_csv.h"

#include "core/column_kind.h"
#include "core/grid.h"
#include "core/numtext.h"

namespace groupcsv {

namespace {

// A cell in double quotes; a quote inside is doubled so that the field ends
// where the cell ends.
QString quoted(const QString &cell)
{
    // Example: the cell say "hi" becomes "say ""hi""" once the outer quotes are added.
    QString s = cell;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString row_line(const Grid &grid, int row, int last_col)
{
    // The row number opens the line unquoted, followed by columns 1..last_col, each one quoted.
    // Column 0 is never written.
    QString line = QString::number(row);
    for (int c = 1; c <= last_col; ++c)
        line += QLatin1Char(',') + quoted(grid.text(row, c));
    return line;
}

} // namespace

QString first_line(const QString &scanner_model) { return QStringLiteral("Vurel,Export Data ") + scanner_model; }

QString header_line(int syst_class)
{
    // Every class other than 1, race included, gets the conventional header.
    return syst_class == 1 ? QStringLiteral("#,ID,Name,L/O,Alert,Alert Level,Comment")
                           : QStringLiteral("#,Frequency,Name,L/O,SubTone,SubTone L/O,ATT,Alert,Step,Mode,Pri");
}

QStringList bank_lines(const Grid &grid, int syst_class)
{
    QStringList out;
    const bool trunk = syst_class == 1;
    // Row 0 is never written. A trunk row whose key cell is empty gets a fixed placeholder line. A
    // conventional row whose key value is not above 0, for example "" or "0", gets the Empty line.
    for (int r = 1; r < grid.rows(); ++r) {
        if (trunk)
            out << (grid.text(r, kKeyCol).isEmpty() ? QStringLiteral(",-,,,") : row_line(grid, r, trunkcol::priority));
        else
            out << (num::val(grid.text(r, kKeyCol)) > 0 ? row_line(grid, r, convcol::priority) : QStringLiteral("Empty,,,,,,,,,,,"));
    }
    return out;
}

QStringList compose(const QString &scanner_model, int syst_class, const std::vector<const Grid *> &groups)
{
    QStringList out{first_line(scanner_model), header_line(syst_class)};
    for (const Grid *g : groups)
        if (g)
            out << bank_lines(*g, syst_class);
    return out;
}

QString export_file_name(const QString &chosen)
{
    // The test is case-sensitive and matches anywhere in the path, so "x.Csv" becomes "x.Csv.CSV"
    // while "a.csv.bak" stays as it is.
    if (chosen.isEmpty() || chosen.contains(QLatin1String(".CSV")) || chosen.contains(QLatin1String(".csv")))
        return chosen;
    return chosen + QStringLiteral(".CSV");
}

} // namespace groupcsv
