/*
 * Turns a grid, read cell by cell through a CellReader, into the catcher CSV's lines and writes
 * them to a file. The Grid overloads only wrap g.text in a CellReader and hand it on.
 */
#include "import_export/catcher_csv.h"

#include "core/grid.h"
#include "platform/textfile.h"

namespace catcher_csv {

QString row_line(int row, int cols, const CellReader &cell)
{
    QString line;
    for (int c = 0; c < cols; ++c) {
        line += cell(row, c);
        line += QLatin1Char(',');
    }
    return line;
}

QStringList lines(int rows, int cols, const CellReader &cell)
{
    QStringList out;
    // The first line plus rows 1..rows-1 makes rows lines; a grid of 0 rows still gives the first
    // line.
    out.reserve(qMax(rows, 1));
    out << kFirstLine;
    for (int r = 1; r < rows; ++r)
        out << row_line(r, cols, cell);
    return out;
}

QStringList lines(const Grid &g)
{
    return lines(g.rows(), g.cols(), [&g](int r, int c) { return g.text(r, c); });
}

QString file_name(const QString &chosen)
{
    // Only the name itself counts: a point in a folder name is no extension.
    const qsizetype slash = qMax(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    // Example: "C:/my.data/list" has the name "list" and becomes "C:/my.data/list.csv". With no
    // slash, lastIndexOf gives -1 and the whole text counts as the name.
    if (chosen.isEmpty() || chosen.mid(slash + 1).contains(QLatin1Char('.')))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

bool write(const QString &path, int rows, int cols, const CellReader &cell)
{
    // An empty path fails at once, without trying to write.
    if (path.isEmpty())
        return false;
    return write_text_lines(path, lines(rows, cols, cell));
}

bool write(const QString &path, const Grid &g)
{
    return write(path, g.rows(), g.cols(), [&g](int r, int c) { return g.text(r, c); });
}

} // namespace catcher_csv
