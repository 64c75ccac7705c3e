#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class Grid;

// The group CSV export: the channel lines of group grids as a CSV file for
// use outside the program. Nothing reads it back.
namespace groupcsv {

// "Vurel,Export Data BCD396T"
QString first_line(const QString &scanner_model);
// The fixed header of a system class (0 conventional, 1 trunk, 2 race).
QString header_line(int syst_class);
// One line per grid row 1..last (empty rows included); `export_bank_csv`.
QStringList bank_lines(const Grid &grid, int syst_class);
// First line, header and the rows of every group, each numbered from 1.
QStringList compose(const QString &scanner_model, int syst_class, const std::vector<const Grid *> &groups);
// The chosen save name: ".CSV" appended unless it holds ".CSV" or ".csv".
QString export_file_name(const QString &chosen);

} // namespace groupcsv
