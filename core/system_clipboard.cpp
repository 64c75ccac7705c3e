/*
 * Decides which system types may exchange groups, and holds the two in-program copy buffers.
 * GroupClipboard keeps a snapshot of a grid's channel rows together with the source type, name and
 * key. group_paste_allowed compares that stored type with the target's. SystemCopy keeps a slot
 * and its generation counter, so a later paste can tell whether the slot still holds the same
 * system. copy_system_tables then duplicates that slot's tables into the target.
 */
#include "core/system_clipboard.h"

#include "core/image.h"

#include <QStringList>
#include <iterator>

namespace sysclip {

namespace {

// Kind of lines a system type holds; -1 for a code outside the table.
int line_family(const QString &code)
{
    static const QStringList families[] = {
        {QStringLiteral("0"), QStringLiteral("12")},
        {QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
         QStringLiteral("13"), QStringLiteral("14")},
        {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10")},
        {QStringLiteral("11")},
    };
    // Example: code "13" is found in family 2.
    for (int f = 0; f < int(std::size(families)); ++f)
        if (families[f].contains(code))
            return f;
    return -1;
}

} // namespace

bool group_paste_allowed(const QString &target_type, const QString &source_type)
{
    const int family = line_family(target_type);
    if (family < 0)
        return target_type == source_type;
    // Target "3" and source "14" are both family 2, so they are allowed. Target "1" and source "3"
    // are refused, as is any unknown source code (-1).
    return family == line_family(source_type);
}

QString type_refused_text() { return QStringLiteral("Can't paste group, system type is different."); }

void GroupClipboard::copy_from(const Grid &g, const QString &source_type, const QString &name, const QString &qkey)
{
    // Row 0 of the new grid is never filled, since the loop starts at row 1.
    m_grid = Grid(g.rows(), g.cols(), g.fixed_rows(), g.fixed_cols());
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            m_grid.set_text(r, c, g.text(r, c));
    m_type = source_type;
    m_name = name;
    m_qkey = qkey;
    m_filled = true;
}

void GroupClipboard::paste_into(Grid &g) const
{
    Grid::UpdateBlock block(g);
    g.set_cols(m_grid.cols());
    g.set_rows(m_grid.rows());
    // Bounded by the target's row count as well, so cells are written only into rows the grid
    // really has.
    for (int r = 1; r < m_grid.rows() && r < g.rows(); ++r)
        for (int c = 0; c < m_grid.cols(); ++c)
            g.set_text(r, c, m_grid.text(r, c));
}

void SystemCopy::remember(const Image &img, int slot)
{
    // An invalid slot is stored as 0, meaning nothing is remembered.
    m_slot = Image::valid_slot(slot) ? slot : 0;
    m_generation = m_slot ? img.generation[size_t(m_slot)] : 0;
}

int SystemCopy::source(const Image &img) const
{
    // A different generation means the slot's contents changed after remember, so nothing is
    // offered.
    if (m_slot == 0 || img.generation[size_t(m_slot)] != m_generation)
        return 0;
    return m_slot;
}

void copy_system_tables(Image &img, int source, int target)
{
    // An invalid slot, or the same slot as source and target, leaves the image untouched.
    if (!Image::valid_slot(source) || !Image::valid_slot(target) || source == target)
        return;
    const auto s = size_t(source), t = size_t(target);
    img.sysdata[t] = img.sysdata[s];
    img.trsdata[t] = img.trsdata[s];
    img.bandplan[t] = img.bandplan[s];
    img.trunkfreqs[t] = img.trunkfreqs[s];
    img.groupdata[t] = img.groupdata[s];
    // Clearing memfiles detaches the target from any file, and sys_modified marks it as needing a
    // save.
    img.memfiles[t] = {};
    img.sys_modified[t] = 1;
}

} // namespace sysclip
