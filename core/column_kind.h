#pragma once
#include <QString>

class Grid;

// What a column of the channel editor's group grids holds. The editors and
// the checks pick their rule by this; the heading texts of the three layouts
// are what identifies a column ("Comments:" with its colon).
enum class ColKind {
    None,
    Frequency,
    TrunkId,
    Name,
    LOut,
    Ctcss,
    ToneLOut,
    Att,
    Alert,
    AlertLevel,
    Step,
    Mode,
    Priority,
    Comments,
};

// Physical columns of the channel grids (column 0 numbers the rows). The
// race layout is the conventional one; column 1 holds the line's key, the
// frequency or the trunk ID, in every layout.
namespace convcol {
constexpr int freq = 1;
constexpr int name = 2;
constexpr int lockout = 3;
constexpr int tone = 4; // CTCSS/DCS
constexpr int tone_lockout = 5;
constexpr int att = 6;
constexpr int alert = 7;
constexpr int alert_level = 8;
constexpr int step = 9;
constexpr int mode = 10;
constexpr int priority = 11;
constexpr int comments = 12;
} // namespace convcol
namespace trunkcol {
constexpr int id = 1;
constexpr int name = 2;
constexpr int lockout = 3;
constexpr int alert = 4;
constexpr int alert_level = 5;
constexpr int priority = 6;
constexpr int comments = 7;
} // namespace trunkcol
constexpr int kKeyCol = 1;  // frequency or trunk ID
constexpr int kNameCol = 2; // name, in every layout

// Kind of a column by its heading; None for column 0 and unknown headings.
ColKind kind_of_header(const QString &header);
// Kind of physical column `col` in the layout of a system class (0
// conventional, 1 trunk, 2 race); None outside 1..12 (trunk 1..7).
ColKind kind_at(int syst_class, int col);
// Kind of the grid's current column (row 0 holds the headings).
ColKind current_kind(const Grid &g);
// Physical column of a kind in a layout; -1 when the layout has none.
int column_of(int syst_class, ColKind kind);
