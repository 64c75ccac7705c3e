/*
 * Maps the columns of the channel grids to their kinds in two ways: by the heading text in row 0
 * and by physical position in the trunk or conventional layout. Heading lookup serves code that
 * has a grid, position lookup serves code that knows only the system class, and the static checks
 * keep both position tables in step with the convcol and trunkcol constants.
 */
#include "core/column_kind.h"

#include "core/grid.h"

namespace {

struct Heading
{
    const char *text;
    ColKind kind;
};

// Matching is exact and case-sensitive, so a heading that differs in any character, such as
// "Comments" without its colon, gives None.
const Heading kHeadings[] = {
    {"Frequency", ColKind::Frequency}, {"Trunk ID", ColKind::TrunkId},   {"Name", ColKind::Name},
    {"L/Out", ColKind::LOut},          {"CTCSS/DCS", ColKind::Ctcss},    {"Tone L/Out", ColKind::ToneLOut},
    {"ATT", ColKind::Att},             {"Alert", ColKind::Alert},        {"Alert Level", ColKind::AlertLevel},
    {"Step", ColKind::Step},           {"Mode", ColKind::Mode},          {"Priority", ColKind::Priority},
    {"Comments:", ColKind::Comments},
};

// Indexed by physical column; entry 0 is the row-number column and so None.
constexpr ColKind kConv[13] = {ColKind::None,     ColKind::Frequency, ColKind::Name,  ColKind::LOut,     ColKind::Ctcss,
                           ColKind::ToneLOut, ColKind::Att,       ColKind::Alert, ColKind::AlertLevel, ColKind::Step,
                           ColKind::Mode,     ColKind::Priority,  ColKind::Comments};
constexpr ColKind kTrunk[8] = {ColKind::None,  ColKind::TrunkId,    ColKind::Name,     ColKind::LOut,
                           ColKind::Alert, ColKind::AlertLevel, ColKind::Priority, ColKind::Comments};

// Build-time check that every named column constant points at its kind, so changing a table or a
// constant without the other fails to compile.
static_assert(kConv[convcol::freq] == ColKind::Frequency && kConv[convcol::name] == ColKind::Name
              && kConv[convcol::lockout] == ColKind::LOut && kConv[convcol::tone] == ColKind::Ctcss
              && kConv[convcol::tone_lockout] == ColKind::ToneLOut && kConv[convcol::att] == ColKind::Att
              && kConv[convcol::alert] == ColKind::Alert && kConv[convcol::alert_level] == ColKind::AlertLevel
              && kConv[convcol::step] == ColKind::Step && kConv[convcol::mode] == ColKind::Mode
              && kConv[convcol::priority] == ColKind::Priority && kConv[convcol::comments] == ColKind::Comments);
static_assert(kTrunk[trunkcol::id] == ColKind::TrunkId && kTrunk[trunkcol::name] == ColKind::Name
              && kTrunk[trunkcol::lockout] == ColKind::LOut && kTrunk[trunkcol::alert] == ColKind::Alert
              && kTrunk[trunkcol::alert_level] == ColKind::AlertLevel && kTrunk[trunkcol::priority] == ColKind::Priority
              && kTrunk[trunkcol::comments] == ColKind::Comments);

} // namespace

ColKind kind_of_header(const QString &header)
{
    for (const Heading &h : kHeadings)
        if (header == QLatin1String(h.text))
            return h.kind;
    return ColKind::None;
}

ColKind kind_at(int syst_class, int col)
{
    // Only class 1 takes the trunk table; 0, 2 and any other value use the conventional one, so
    // race shares its layout.
    if (syst_class == 1)
        return (col >= 0 && col < 8) ? kTrunk[col] : ColKind::None;
    return (col >= 0 && col < 13) ? kConv[col] : ColKind::None;
}

ColKind current_kind(const Grid &g)
{
    // Column 0 and anything left of it give None without reading a heading.
    if (g.col() < 1)
        return ColKind::None;
    return kind_of_header(g.text(0, g.col()));
}

int column_of(int syst_class, ColKind kind)
{
    const int n = syst_class == 1 ? 8 : 13;
    // Scans from column 1 and returns the first match, so Step gives 9 in the conventional layout
    // and -1 for trunk.
    for (int c = 1; c < n; ++c)
        if (kind_at(syst_class, c) == kind)
            return c;
    return -1;
}
