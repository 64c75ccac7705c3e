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

// Kind of a column by its heading; None for column 0 and unknown headings.
ColKind kind_of_header(const QString &header);
// Kind of physical column `col` in the layout of a system class (0
// conventional, 1 trunk, 2 race); None outside 1..12 (trunk 1..7).
ColKind kind_at(int syst_class, int col);
// Kind of the grid's current column (row 0 holds the headings).
ColKind current_kind(const Grid &g);
// Physical column of a kind in a layout; -1 when the layout has none.
int column_of(int syst_class, ColKind kind);
