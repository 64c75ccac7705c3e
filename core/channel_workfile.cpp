/*
 * Writes and reads the channel work file of one system. Its first line is the class letter
 * followed by each group's row count, the second the letter followed by each group's stored line
 * count, then one CHN line of quoted cells per stored line, group by group. A group takes its data
 * from an editor grid when there is one, otherwise from CarriedGroup data, so groups without a
 * grid keep their lines across a load and a save. Reading takes the items in the same order as
 * writing. The helpers also build fresh or test files and copy one slot's file to another with CR
 * LF line ends.
 */
#include "core/channel_workfile.h"

#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/grid.h"
#include "core/item_reader.h"
#include "core/numtext.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace workfile {

// Any class other than 1 or 2 gives "C".
QString letter(int syst_class)
{
    switch (syst_class) {
    case 1:
        return QStringLiteral("T");
    case 2:
        return QStringLiteral("R");
    default:
        return QStringLiteral("C");
    }
}

// Class 2 has 99 groups and the others 20; class 1 has 7 columns and the others 12.
int group_count(int syst_class) { return syst_class == 2 ? 99 : 20; }

int column_count(int syst_class) { return syst_class == 1 ? 7 : 12; }

} // namespace workfile

namespace {

QString quoted(const QString &item)
{
    QString s = item;
    // Quotes inside an item are dropped so it cannot end its own quoting; e.g. ab"c is written as
    // ,"abc".
    s.remove(QLatin1Char('"'));
    return QLatin1String(",\"") + s + QLatin1Char('"');
}

// A count item read back: its whole-number value, kept to 0..200 so that a
// broken file cannot make the reader size a grid without bound.
int count_item(const QString &item)
{
    // Example: "3.7" gives 4, "-1" gives 0, and anything at or above kMaxLines gives kMaxLines.
    const double v = num::nearest(num::val(item));
    if (v <= 0)
        return 0;
    return v >= workfile::kMaxLines ? workfile::kMaxLines : static_cast<int>(v);
}

const Grid *grid_of(const WorkfileSource &src, int g)
{
    // Group numbers are 1-based and grids are 0-based; a null entry counts as no grid, and compose
    // then falls back to carried data.
    return g - 1 < static_cast<int>(src.grids.size()) ? src.grids[g - 1] : nullptr;
}

const CarriedGroup *carried_of(const WorkfileSource &src, int g)
{
    if (!src.carried)
        return nullptr;
    auto it = src.carried->groups.find(g);
    return it == src.carried->groups.end() ? nullptr : &it->second;
}

// Lines stored for a group that has a grid: up to its last line with
// something in column 1, at least one, at most max_rows; none when not in use.
int stored_lines(const WorkfileSource &src, const Grid &grid, int g)
{
    // A group past the end of in_use counts as in use.
    if (g - 1 < static_cast<int>(src.in_use.size()) && !src.in_use[g - 1])
        return 0;
    int last = 0;
    // Row 0 holds no channel. Example: key text in rows 2 and 5 gives 5, which is then capped at
    // max_rows.
    for (int r = 1; r < grid.rows(); ++r)
        if (!grid.text(r, kKeyCol).isEmpty())
            last = r;
    return qBound(1, last, qMax(1, src.max_rows));
}

bool write_lines(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return write_scratch_lines(path, lines);
}

} // namespace

QStringList compose_channel_workfile(const WorkfileSource &src)
{
    const int groups = workfile::group_count(src.syst_class);
    const int cols = workfile::column_count(src.syst_class);
    const QString kind = workfile::letter(src.syst_class);

    // Index 0 stays unused, so lines[g] follows the 1-based group number.
    std::vector<int> lines(groups + 1, 0);
    QString line1 = kind, line2 = kind;
    for (int g = 1; g <= groups; ++g) {
        int rows = 0;
        if (const Grid *grid = grid_of(src, g)) {
            // A grid's row 0 is not a channel row, so the announced count is one less than the
            // grid's row count.
            rows = grid->rows() - 1;
            lines[g] = stored_lines(src, *grid, g);
        } else if (const CarriedGroup *cg = carried_of(src, g)) {
            rows = cg->rows;
            lines[g] = static_cast<int>(cg->lines.size());
        }
        // Both counts are kept to 0..kMaxLines, the same bound count_item applies when the file is
        // read back.
        rows = qBound(0, rows, workfile::kMaxLines);
        lines[g] = qBound(0, lines[g], workfile::kMaxLines);
        line1 += quoted(QString::number(rows));
        line2 += quoted(QString::number(lines[g]));
    }

    QStringList out{line1, line2};
    for (int g = 1; g <= groups; ++g) {
        const Grid *grid = grid_of(src, g);
        // Carried data is used only when there is no grid, the same choice the count pass above
        // made.
        const CarriedGroup *cg = grid ? nullptr : carried_of(src, g);
        for (int r = 1; r <= lines[g]; ++r) {
            QString line = QStringLiteral("CHN");
            for (int c = 1; c <= cols; ++c) {
                // A stored line beyond the grid's rows is written empty, so that
                // the reader still finds every line the counts announce.
                QString cell;
                if (grid)
                    cell = grid->text(r, c);
                else if (cg && r - 1 < static_cast<int>(cg->lines.size()))
                    cell = cg->lines[r - 1].value(c - 1);
                line += quoted(cell);
            }
            out << line;
        }
    }
    return out;
}

bool write_channel_workfile(const QString &path, const WorkfileSource &src)
{
    return write_lines(path, compose_channel_workfile(src));
}

WorkfileLoad read_channel_workfile(const QString &path, int syst_class, const std::vector<Grid *> &grids)
{
    WorkfileLoad load;
    ItemReader items;
    if (!items.open(path))
        return load;

    const int groups = workfile::group_count(syst_class);
    const int cols = workfile::column_count(syst_class);
    load.rows.assign(groups, 0);
    load.lines.assign(groups, 0);

    const QString kind = items.item();
    for (int g = 0; g < groups; ++g)
        load.rows[g] = count_item(items.item());
    if (kind != workfile::letter(syst_class)) {
        load.result = WorkfileLoad::WrongKind;
        return load;
    }
    items.item();
    for (int g = 0; g < groups; ++g)
        load.lines[g] = count_item(items.item());

    auto grid_at = [&](int g) -> Grid * { return g < static_cast<int>(grids.size()) ? grids[g] : nullptr; };
    // The blocks stay alive until return, so they cover both the resizing below and the filling of
    // every cell.
    std::vector<std::unique_ptr<Grid::UpdateBlock>> blocks;
    for (int g = 0; g < groups; ++g) {
        Grid *grid = grid_at(g);
        if (!grid)
            continue;
        blocks.push_back(std::make_unique<Grid::UpdateBlock>(*grid));
        // Each grid is sized to its announced rows plus row 0, then emptied and renumbered before
        // any cell is written.
        grid->set_rows(load.rows[g] + 1);
        grid->clear_range(1, 0, grid->rows() - 1, grid->cols() - 1);
        grid->number_rows();
    }
    for (int g = 0; g < groups; ++g) {
        Grid *grid = grid_at(g);
        CarriedGroup *cg = nullptr;
        if (!grid) {
            // A group without a grid keeps its lines under its 1-based number, the key carried_of
            // looks up when writing.
            cg = &load.carried.groups[g + 1];
            cg->rows = load.rows[g];
        }
        for (int r = 1; r <= load.lines[g]; ++r) {
            items.item(); // the word CHN
            QStringList cells;
            for (int c = 1; c <= cols; ++c) {
                const QString cell = items.item();
                if (grid)
                    grid->set_text(r, c, cell);
                else
                    cells << cell;
            }
            if (cg)
                cg->lines.push_back(cells);
        }
    }
    load.result = WorkfileLoad::Loaded;
    return load;
}

void refresh_grids(const std::vector<Grid *> &grids)
{
    // Empties rows 1 and beyond of each non-null grid, keeping row 0 and the row counts.
    for (Grid *g : grids)
        if (g)
            g->clear_range(1, 0, g->rows() - 1, g->cols() - 1);
}

QStringList new_channelfile_lines(int rows, int groups_in_use, int kind)
{
    const int groups = workfile::group_count(kind);
    const int cols = workfile::column_count(kind);
    QString line1 = workfile::letter(kind), line2 = line1;
    for (int g = 1; g <= groups; ++g) {
        line1 += quoted(QString::number(rows));
        // Each of the first groups_in_use groups announces one stored line, and each later group
        // none.
        line2 += quoted(g <= groups_in_use ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString chn = QStringLiteral("CHN");
    for (int c = 1; c <= cols; ++c)
        chn += quoted(QString());
    QStringList out{line1, line2};
    for (int g = 1; g <= groups; ++g)
        out << chn;
    return out;
}

QStringList new_testdata_channelfile_lines(int slot, int rows, int groups_in_use, int kind)
{
    const int groups = workfile::group_count(kind);
    const int cols = workfile::column_count(kind);
    QString line1 = workfile::letter(kind), line2 = line1;
    for (int g = 1; g <= groups; ++g) {
        line1 += quoted(QString::number(rows));
        line2 += quoted(g <= groups_in_use ? QStringLiteral("2") : QStringLiteral("0"));
    }
    QStringList out{line1, line2};
    // Eighty test lines: the first cell is 400 + k/10 (k = 1 gives 400.1, k = 80 gives 408) and
    // the second carries the slot and k.
    for (int k = 1; k <= 80; ++k) {
        QString line = QStringLiteral("CHN") + quoted(num::text(400 + k / 10.0))
                       + quoted(QStringLiteral("004 %1driver%2").arg(slot).arg(k));
        for (int c = 3; c <= cols; ++c)
            line += quoted(QString());
        out << line;
    }
    return out;
}

bool new_channelfile(const AppState &st, int slot, int rows, int groups_in_use, int kind)
{
    return write_lines(channel_workfile(st, slot), new_channelfile_lines(rows, groups_in_use, kind));
}

bool new_testdata_channelfile(const AppState &st, int slot, int rows, int groups_in_use, int kind)
{
    return write_lines(channel_workfile(st, slot), new_testdata_channelfile_lines(slot, rows, groups_in_use, kind));
}

bool copy_tempfile(const AppState &st, int source, int target)
{
    QByteArray in;
    QFile src(channel_workfile(st, source));
    // A missing or unreadable source leaves the input empty, and one empty line is still written.
    if (src.open(QIODevice::ReadOnly))
        in = src.readAll();
    // Line by line: each line, the last one too, leaves with CR LF.
    QList<QByteArray> lines = in.split('\n');
    // Without this, a final LF would leave an empty piece that becomes an extra blank line; e.g.
    // "a\r\nb\n" is written as "a\r\nb\r\n".
    if (in.endsWith('\n'))
        lines.removeLast();
    QByteArray out;
    if (lines.isEmpty())
        lines << QByteArray();
    for (QByteArray l : lines) {
        // A CR left from a CR LF ending is dropped, so it is not doubled.
        if (l.endsWith('\r'))
            l.chop(1);
        out += l;
        out += "\r\n";
    }
    const QString path = channel_workfile(st, target);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return write_scratch_bytes(path, out);
}
