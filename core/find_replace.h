#pragma once
#include <QString>
#include <vector>

class Grid;

// Find and replace in the channel editor's group grids: one searched column
// (1 Frequency/Trunk ID, 2 Name), exact case-sensitive pieces of text.
namespace findrep {

constexpr int kHitColor = 0xC0FFC0;   // light green
constexpr int kPlainColor = 0xFFFFFF; // white

// Columns 1 and 2 of every channel row white again, and the cursor on row 1,
// column 1; grids without channel rows are left alone.
void clear_marks(const std::vector<Grid *> &grids);

// Find: clears the marks, then marks every hit in every grid (row 1 ..
// rows-1) and leaves each grid's cursor on its last hit. Returns the number
// of hits (0 for an empty text).
int find_all(const std::vector<Grid *> &grids, int col, const QString &text);

// Find-next through the current group, one row per call.
class FindNext
{
public:
    // Examines the next row; past the last channel row it goes back before
    // the first one without examining anything. True on a hit (marked and selected).
    bool step(Grid &g, int col, const QString &text);
    int row() const { return m_row; }
    void reset() { m_row = 0; }

private:
    int m_row = 0; // before the first channel row
};

// Replace: every occurrence in the searched column of the channel rows of
// one grid. Returns the number of cells changed.
int replace_all(Grid &g, int col, const QString &find, const QString &replacement);

} // namespace findrep
