/*
 * Holds the CSV Mapper's grids and column targets and carries out its commands on them. A file or
 * clipboard text goes through the csvmap functions: the text is cut into lines, filtered by the
 * line rules and split into cells, then written into trunkgrid from row 2 (file) or row 1
 * (clipboard). Column 0 is then numbered. After a file load the targets are cleared and guessed
 * again from the cells.
 */
#include "import_export/csv_mapper.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kLoadWidth = 1600;   // data column width at load (twips)
constexpr int kClipWidth = 1000;   // column width of the clipboard intake
// Added to a measured text width when a clipboard column is widened.
constexpr int kWidthPad = 500;
constexpr int kOpenCols = 10;
constexpr int kOpenRows = 100;
} // namespace

CsvMapper::CsvMapper()
{
    m_targets.fill(-1);
}

void CsvMapper::load()
{
    Grid::UpdateBlock block(trunkgrid);
    for (int c = 1; c < trunkgrid.cols(); ++c) {
        trunkgrid.set_text(0, c, QString::number(c));
        trunkgrid.set_col_width(c, kLoadWidth);
    }
    trunkgrid.number_rows();
}

void CsvMapper::cleardata()
{
    csv_lines.clear();
    m_targets.fill(-1);
}

void CsvMapper::vul_eerstecol()
{
    Grid::UpdateBlock block(trunkgrid);
    for (int r = 0; r < trunkgrid.rows(); ++r)
        trunkgrid.set_text(r, 0, QString::number(r));
}

void CsvMapper::new_grid()
{
    {
        Grid::UpdateBlock block(trunkgrid);
        trunkgrid.clear();
        trunkgrid.set_cols(5);
        trunkgrid.set_rows(5);
    }
    tempgrid.clear();
    cleardata();
}

int CsvMapper::target(int col) const
{
    // Column col maps to m_targets[col - 1]; a column out of range has no target.
    if (col < 1 || col > csvmap::kTargetCols)
        return -1;
    return m_targets[col - 1];
}

void CsvMapper::set_target(int col, int target)
{
    if (col < 1 || col > csvmap::kTargetCols)
        return;
    // An unknown target only clears the column's entry; its header cell keeps its old text.
    if (target < 0 || target >= csvmap::column_targets().size()) {
        m_targets[col - 1] = -1;
        return;
    }
    m_targets[col - 1] = target;
    trunkgrid.set_text(0, col, csvmap::column_targets().at(target));
}

void CsvMapper::auto_filter()
{
    const std::vector<int> found = csvmap::auto_filter(trunkgrid);
    // found[i] belongs to column i + 1; columns where nothing matched keep their present target.
    for (size_t i = 0; i < found.size(); ++i)
        if (found[i] >= 0)
            set_target(int(i) + 1, found[i]);
}

void CsvMapper::prepare_open()
{
    for (Grid *g : {&trunkgrid, &tempgrid}) {
        Grid::UpdateBlock block(*g);
        g->clear();
        g->set_cols(kOpenCols);
        g->set_rows(kOpenRows);
    }
    cleardata();
    trunkgrid.number_rows();
}

csvmap::ReadResult CsvMapper::open_file(const QString &path)
{
    prepare_open();
    csvmap::ReadResult read = csvmap::read_file_lines(path);
    csv_lines = read.lines;
    fill_from_lines(read.lines);
    return read;
}

void CsvMapper::fill_from_lines(const QStringList &lines)
{
    {
        Grid::UpdateBlock block(trunkgrid);
        // The rows first, then the grid sized once: growing it line by line
        // copies every cell each time.
        std::vector<QStringList> rows;
        rows.reserve(lines.size());
        // Column 0 holds row numbers, so a line of k cells needs k + 1 columns.
        int cols = trunkgrid.cols();
        for (const QString &line : lines) {
            if (!csvmap::passes(line, rules))
                continue;
            QStringList cells = csvmap::split_line(line);
            if (cells.size() > csvmap::kMaxFields)
                continue;   // no channel line; a grid that wide helps nobody
            cols = std::max(cols, int(cells.size()) + 1);
            rows.push_back(std::move(cells));
        }
        // Room for the data rows plus spare rows: three passing lines give 13 rows and fill rows
        // 2..4, leaving row 1 empty. When no line passes, the grid keeps the rows it had.
        if (!rows.empty())
            trunkgrid.set_rows(10 + int(rows.size()));
        if (cols > trunkgrid.cols()) {
            const int old = trunkgrid.cols();
            trunkgrid.set_cols(cols);
            // Only the new columns get the load width; existing widths stay.
            for (int c = old; c < cols; ++c)
                trunkgrid.set_col_width(c, kLoadWidth);
        }
        for (size_t n = 0; n < rows.size(); ++n)
            for (int k = 0; k < rows[n].size(); ++k)
                trunkgrid.set_text(int(n) + 2, k + 1, rows[n].at(k));
    }
    // Numbering, clearing and guessing come after the block, so the targets are guessed from the
    // finished rows.
    vul_eerstecol();
    cleardata();
    auto_filter();
}

int CsvMapper::text_width(const QString &text) const
{
    // Without a measure function the width is estimated: "Fire" gives 4 * 120 = 480 twips.
    return measure ? measure(text) : int(text.size()) * 120;
}

void CsvMapper::from_clipboard(const QString &clipboard)
{
    Grid::UpdateBlock block(trunkgrid);
    trunkgrid.clear();
    tempgrid.clear();
    clip_row = 0;
    trunkgrid.set_cols(10);
    trunkgrid.set_rows(10);
    for (int c = 1; c <= 9; ++c) {
        trunkgrid.set_text(0, c, QString::number(c));
        trunkgrid.set_col_width(c, kClipWidth);
    }
    trunkgrid.set_col_width(0, kClipWidth);

    for (const QString &line : csvmap::clip_lines(clipboard)) {
        ++clip_row;
        // Keeps one spare row below the line being written: with 10 rows, clip_row 9 grows the
        // grid to 11.
        if (clip_row >= trunkgrid.rows() - 1)
            trunkgrid.set_rows(clip_row + 2);
        // clip_cells gives at most two cells, so only columns 1 and 2 take text.
        const QStringList cells = csvmap::clip_cells(line);
        for (int k = 0; k < cells.size(); ++k) {
            const int col = k + 1;
            trunkgrid.set_text(clip_row, col, cells.at(k));
            const int w = text_width(cells.at(k));
            // A column only ever widens, to the text width plus 500.
            if (w > trunkgrid.col_width(col))
                trunkgrid.set_col_width(col, w + kWidthPad);
        }
    }
    trunkgrid.number_rows();
}
