#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class Grid;

// The grid CSV written by the CSV Mapper's and Trawlex's "Save As CSV": a fixed
// first line, then one line per grid row from row 1 to the last (row 0, the
// header, is left out). Each line is every cell from column 0 (the row number)
// to the last column, each cell followed by one ",". Cells go out as they are:
// no quotes, no escaping. The file is 8-bit windows-1252 text with CR LF.
namespace catcher_csv {

inline const QString kFirstLine = QStringLiteral("Netrawlex,data,Vurel,The Netherlands");

// Reads a cell (row, col) of whatever grid the caller holds.
using CellReader = std::function<QString(int row, int col)>;

// The file's lines: the first line, then rows 1..rows-1 of a grid of `rows`
// rows and `cols` columns.
QStringList lines(int rows, int cols, const CellReader &cell);
QStringList lines(const Grid &g);

// One grid row as a line: each of columns 0..cols-1 followed by ",".
QString row_line(int row, int cols, const CellReader &cell);

// The save dialog's name: a file name holding no "." gets ".csv" appended; a
// name with any point is used unchanged (points in folder names don't count).
// An empty name stays empty.
QString file_name(const QString &chosen);

// Writes the grid as the file at `path` (replacing an old file only when the
// whole new one was written). False when it could not be written; callers
// pass over a failure without a message.
bool write(const QString &path, int rows, int cols, const CellReader &cell);
bool write(const QString &path, const Grid &g);

} // namespace catcher_csv
