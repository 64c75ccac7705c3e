/*
 * Sorts group grids on their first or second column, and finds or removes lines whose column 1
 * text repeats. sort_column drives the grid's own sort, renumbers the lines and then compacts
 * empty lines; SortCodes supplies the sort code for each system family. Duplicate searches work on
 * a DuplSnapshot of trimmed column 1 texts taken up front. each_pair walks equal texts in position
 * order, and a Reporter shows each pair, stops on Cancel and writes the collected lines to a file.
 * Removal across groups empties lines in the live grids at positions taken from the snapshot.
 */
#include "core/grid_sort.h"

#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/grid.h"
#include "core/numtext.h"
#include "core/table_ops.h"
#include "platform/folders.h"
#include "platform/textfile.h"

#include <QHash>

namespace gridsort {

namespace {

bool empty_key(const Grid &g, int row, int syst_class)
{
    // For class 1 only an empty text counts as no key; otherwise any text whose numeric value is 0
    // does.
    if (syst_class == 1)
        return g.text(row, kKeyCol).isEmpty();
    return num::val(g.text(row, kKeyCol)) == 0;
}

// Moves the run of empty lines at the top of rows r1..r2 to their end.
void compact_block(Grid &g, int r1, int r2, int syst_class)
{
    // Worked case: rows 1..5 with rows 1 and 2 empty give e = 2. Rows 1..3 take the texts and
    // colours of rows 3..5, and rows 4..5 are cleared. Copying in increasing order reads each
    // source row before it is overwritten. A block of only empty rows skips the copy and is
    // cleared whole, and column 0 is never touched.
    int e = 0;
    while (r1 + e <= r2 && empty_key(g, r1 + e, syst_class))
        ++e;
    if (e == 0)
        return;
    const int last_col = g.cols() - 1;
    for (int i = r1; i <= r2 - e; ++i)
        for (int c = 1; c <= last_col; ++c) {
            g.set_text(i, c, g.text(i + e, c));
            g.set_cell_color(i, c, g.cell_color(i + e, c));
        }
    g.clear_range(r2 - e + 1, 1, r2, last_col);
}

enum class Family { Freq, Mot, Eda, Ltr };

Family family(int syst_class, int type_code)
{
    // Every class other than 1 sorts as a frequency list; in class 1 the type code picks the
    // family.
    if (syst_class != 1)
        return Family::Freq;
    switch (type_code) {
    case 8:
    case 9:
    case 10: // EDACS SCAT: the EDACS pair, like the other EDACS types
        return Family::Eda;
    case 11:
        return Family::Ltr;
    default: // Motorola and APCO 25; type 14 (Motorola custom plan) with them
        return Family::Mot;
    }
}

// Value positions of a text list, in order: for each position, the later
// positions holding the same text. Empty texts take no part.
template <typename Report>
bool each_pair(const std::vector<QString> &values, Report report)
{
    // Worked case: A, empty, A, A reports (0,2), (0,3) and (2,3), each pair once with p before q.
    // A false from report stops the walk at once.
    QHash<QString, std::vector<int>> where;
    for (int p = 0; p < int(values.size()); ++p)
        if (!values[static_cast<size_t>(p)].isEmpty())
            where[values[static_cast<size_t>(p)]].push_back(p);
    for (int p = 0; p < int(values.size()); ++p) {
        const QString &v = values[static_cast<size_t>(p)];
        if (v.isEmpty())
            continue;
        for (int q : where.value(v))
            if (q > p && !report(p, q, v))
                return false;
    }
    return true;
}

// Shows each pair's line, collects them and writes dupl.txt at the end (also
// after Cancel). A file that can't be written leaves the boxes alone.
struct Reporter
{
    ui::Prompts &prompts;
    QStringList lines;
    // Each line is recorded before its box, so a cancelled line is still written; the result is
    // false only on Cancel.
    bool show(const QString &line)
    {
        lines << line;
        ui::MessageRecord box;
        box.text = line;
        box.buttons = ui::Buttons::OkCancel;
        box.icon = ui::Icon::Information;
        return prompts.ask(box) != ui::Answer::Cancel;
    }
    void finish(const QString &path) const
    {
        // An empty path skips the file; the no-duplicates box shows only when nothing was
        // collected.
        if (!path.isEmpty())
            write_text_lines(path, lines);
        if (lines.isEmpty())
            prompts.tell(QStringLiteral("No duplicates found."));
    }
};

} // namespace

SortCodes sort_codes(const AppState &st)
{
    SortCodes c;
    c.freq_asc = st.freq_asc;
    c.freq_des = st.freq_des;
    c.mot_asc = st.mot_asc;
    c.mot_des = st.mot_des;
    c.eda_asc = st.eda_asc;
    c.eda_des = st.eda_des;
    c.ltr_asc = st.ltr_asc;
    c.ltr_des = st.ltr_des;
    return c;
}

int ascending_code(const SortCodes &codes, int syst_class, int type_code)
{
    switch (family(syst_class, type_code)) {
    case Family::Freq: return codes.freq_asc;
    case Family::Mot: return codes.mot_asc;
    case Family::Eda: return codes.eda_asc;
    case Family::Ltr: return codes.ltr_asc;
    }
    return codes.freq_asc;
}

int descending_code(const SortCodes &codes, int syst_class, int type_code)
{
    switch (family(syst_class, type_code)) {
    case Family::Freq: return codes.freq_des;
    case Family::Mot: return codes.mot_des;
    case Family::Eda: return codes.eda_des;
    case Family::Ltr: return codes.ltr_des;
    }
    return codes.freq_des;
}

void sort_column(Grid &g, int column, int code, int syst_class)
{
    // A grid with fewer than two rows has no line to sort.
    if (g.rows() < 2)
        return;
    // Updates are held for the whole run of justification, sort and compaction.
    Grid::UpdateBlock block(g);
    if (column == 2)
        tableops::justify_left(g);
    g.set_col(column);
    // The rows the grid's sort acts on.
    int r1 = g.top(), r2 = g.bottom();
    // A one-row selection sorts every line from 1 to the last; r1 is then kept off row 0.
    if (r1 == r2) {
        r1 = 1;
        r2 = g.rows() - 1;
    }
    r1 = qMax(r1, 1);
    g.sort(code);
    g.number_rows();
    // Compacting stays inside the sorted rows, so a block sort moves nothing outside it.
    if ((code == Grid::GenericAscending || code == Grid::NumericAscending || code == Grid::StringNoCaseAscending)
        && r1 <= r2)
        compact_block(g, r1, r2, syst_class);
}

void sort_nu_a(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up)
{
    sort_column(g, 1, ascending_code(codes, syst_class, type_code), syst_class);
    sort_up = 1;
}

void sort_nu_d(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up)
{
    sort_column(g, 1, descending_code(codes, syst_class, type_code), syst_class);
    sort_up = 0;
}

bool sort_nu(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up)
{
    // Only a selection in one column covering several rows is sorted. sort_up 0 sorts ascending,
    // and the called function flips sort_up.
    if (g.col() != g.col_sel() || g.row() == g.row_sel())
        return false;
    if (sort_up == 0)
        sort_nu_a(g, codes, syst_class, type_code, sort_up);
    else
        sort_nu_d(g, codes, syst_class, type_code, sort_up);
    return true;
}

bool sort_name_toggle(Grid &g, int syst_class, int &sort_up)
{
    if (g.col() != g.col_sel() || g.row() == g.row_sel())
        return false;
    if (sort_up == 0) {
        sort_column(g, 2, Grid::StringNoCaseAscending, syst_class);
        sort_up = 1;
    } else {
        sort_column(g, 2, Grid::StringNoCaseDescending, syst_class);
        sort_up = 0;
    }
    return true;
}

// ---------------------------------------------------------------- duplicates

DuplSnapshot::DuplSnapshot(const std::vector<const Grid *> &grids, int max_rows)
    : m_max_rows(qMax(0, max_rows)), m_cells(static_cast<size_t>(kGroups) * (m_max_rows + 1))
{
    // Cells are stored group by group with a stride of max_rows + 1, and slot 0 of each group is
    // unused; with 200 rows, group 2 row 5 sits at 407. Null grids, and rows beyond the grid or
    // beyond max_rows, stay empty.
    for (int q = 0; q < kGroups && q < int(grids.size()); ++q) {
        const Grid *g = grids[static_cast<size_t>(q)];
        if (!g)
            continue;
        for (int r = 1; r < g->rows() && r <= m_max_rows; ++r)
            m_cells[static_cast<size_t>(q) * (m_max_rows + 1) + r] = tableops::trim_blanks(g->text(r, kKeyCol));
    }
}

QString DuplSnapshot::at(int row, int group) const
{
    // Out-of-range rows and groups read as empty, which each_pair skips.
    if (row < 1 || row > m_max_rows || group < 0 || group >= kGroups)
        return QString();
    return m_cells[static_cast<size_t>(group) * (m_max_rows + 1) + row];
}

QString dupl_path(const AppState &st) { return folders::join(st.dirs.work_dir, QStringLiteral("dupl.txt")); }

QStringList find_duplicate(const DuplSnapshot &snap, int group, const QString &dupl_txt, ui::Prompts &prompts)
{
    // Row i goes to position i - 1, so a reported position p prints as line p + 1.
    std::vector<QString> values(static_cast<size_t>(snap.max_rows()));
    for (int i = 1; i <= snap.max_rows(); ++i)
        values[static_cast<size_t>(i - 1)] = snap.at(i, group);
    Reporter rep{prompts, {}};
    each_pair(values, [&](int p, int q, const QString &v) {
        return rep.show(QStringLiteral("Duplicate Channel Found: %1 and %2 / Data: %3").arg(p + 1).arg(q + 1).arg(v));
    });
    rep.finish(dupl_txt);
    return rep.lines;
}

QStringList find_duplicate_all(const DuplSnapshot &snap, const QStringList &names, const QString &dupl_txt,
                               ui::Prompts &prompts)
{
    const int rows = snap.max_rows();
    std::vector<QString> values(static_cast<size_t>(kGroups) * rows);
    for (int q = 0; q < kGroups; ++q)
        for (int r = 1; r <= rows; ++r)
            values[static_cast<size_t>(q) * rows + r - 1] = snap.at(r, q);
    Reporter rep{prompts, {}};
    each_pair(values, [&](int p, int p2, const QString &v) {
        const int q = p / rows, q2 = p2 / rows;
        return rep.show(QStringLiteral("Duplicate Channel Found Line: %1 / %2 and %3 / %4 / Frequency: %5")
                            .arg(p % rows + 1)
                            .arg(names.value(q))
                            .arg(p2 % rows + 1)
                            .arg(names.value(q2))
                            .arg(v));
    });
    rep.finish(dupl_txt);
    return rep.lines;
}

int remove_duplicate(Grid &g)
{
    Grid::UpdateBlock block(g);
    int removed = 0;
    // Compares the raw, untrimmed texts. A cleared line is empty afterwards, so it is never
    // matched again.
    for (int i = 1; i < g.rows(); ++i) {
        const QString v = g.text(i, kKeyCol);
        if (v.isEmpty())
            continue;
        for (int j = i + 1; j < g.rows(); ++j)
            if (g.text(j, kKeyCol) == v) {
                g.clear_range(j, 1, j, g.cols() - 1);
                ++removed;
            }
    }
    return removed;
}

int remove_duplicate_all(const DuplSnapshot &snap, const std::vector<Grid *> &grids, const std::vector<bool> &in_use)
{
    const int rows = snap.max_rows();
    std::vector<QString> values(static_cast<size_t>(kGroups) * rows);
    for (int q = 0; q < kGroups; ++q) {
        // A group not in use is dropped at the next commit: it neither keeps nor loses a line.
        if (q >= int(in_use.size()) || !in_use[static_cast<size_t>(q)])
            continue;
        for (int r = 1; r <= rows; ++r)
            values[static_cast<size_t>(q) * rows + r - 1] = snap.at(r, q);
    }
    // A text that occurs three times reports its third position twice, in (0,2) and (1,2) style
    // pairs; emptied keeps one line from being counted twice. Every later position of a set is
    // cleared, and the first is kept.
    std::vector<bool> emptied(values.size(), false);
    int removed = 0;
    each_pair(values, [&](int, int p2, const QString &) {
        if (emptied[static_cast<size_t>(p2)])
            return true;
        emptied[static_cast<size_t>(p2)] = true;
        const int q = p2 / rows, r = p2 % rows + 1;
        if (q < int(grids.size()) && grids[static_cast<size_t>(q)]) {
            Grid &g = *grids[static_cast<size_t>(q)];
            // The snapshot may hold rows the live grid no longer has; those are skipped without
            // counting.
            if (r < g.rows()) {
                g.clear_range(r, 1, r, g.cols() - 1);
                ++removed;
            }
        }
        return true;
    });
    return removed;
}

} // namespace gridsort
