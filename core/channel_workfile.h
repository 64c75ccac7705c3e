#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class Grid;
struct AppState;

// The channel working file of a system: the groups and channel lines of a
// system while it is not the one shown, and the interchange format between
// the channel editor, system files, the scanner link and the importers.
//
//   line 1  kind letter, then per group the row count of its grid ("C,"200",...")
//   line 2  kind letter, then per group the number of lines stored below
//   then    per group and stored line: CHN and the line's cells, each quoted
//
// Lines end in CR LF; every item but the first of a line is in double quotes.

namespace workfile {

// "C" conventional (class 0), "T" trunk (1), "R" race (2).
QString letter(int syst_class);
// Groups a file announces: 20, or 99 for a race system.
int group_count(int syst_class);
// Cells per channel line: 12 for conventional and race lines, 7 for trunk lines.
int column_count(int syst_class);
// Highest row and line count a file may announce for one group.
constexpr int kMaxLines = 200;

} // namespace workfile

// A group the file holds but the editor has no grid for (race cars beyond the
// editor's grids): kept as read so that a later save writes it back unchanged.
struct CarriedGroup
{
    int rows = 0;
    std::vector<QStringList> lines; // each exactly column_count() cells
};

struct CarriedGroups
{
    int slot = 0;                         // slot whose file they came from; 0 none
    std::map<int, CarriedGroup> groups;   // by group number 1..
    void clear()
    {
        slot = 0;
        groups.clear();
    }
};

// What the writer needs of the editor.
struct WorkfileSource
{
    int syst_class = 0;
    // grids[g - 1] holds group g; groups beyond the vector (or a null entry) have no grid.
    std::vector<const Grid *> grids;
    // in_use[g - 1]: the group is in use (its tab is shown); groups beyond the vector count as in use.
    std::vector<bool> in_use;
    int max_rows = workfile::kMaxLines;
    // Stored for groups without a grid; nothing given means row count 0 and no lines.
    const CarriedGroups *carried = nullptr;
};

// The lines of a working file (without line ends). Double quotes in cells are
// dropped, so that one cell can never run into the next.
QStringList compose_channel_workfile(const WorkfileSource &src);
// Writes them to `path` (CR LF, windows-1252); false when the file could not be written.
bool write_channel_workfile(const QString &path, const WorkfileSource &src);

struct WorkfileLoad
{
    enum Result { Missing, WrongKind, Loaded } result = Missing;
    std::vector<int> rows;  // per group g - 1, clamped to 0..200
    std::vector<int> lines; // per group g - 1, clamped to 0..200
    CarriedGroups carried;  // the groups that had no grid
};

// Reads a working file into the grids of a layout. Each grid that has a group
// gets that group's row count + 1 rows, empty cells, its channel numbers and
// the stored lines; a file of another kind leaves the grids as they are.
WorkfileLoad read_channel_workfile(const QString &path, int syst_class, const std::vector<Grid *> &grids);

// Empties every cell below the heading row of the grids, row counts kept.
void refresh_grids(const std::vector<Grid *> &grids);

// Working file of a new, empty system. kind: 0 conventional, 1 trunk, 2 race.
bool new_channelfile(const AppState &st, int slot, int rows, int groups_in_use, int kind);
// The same filled with test lines (two for each group in use).
bool new_testdata_channelfile(const AppState &st, int slot, int rows, int groups_in_use, int kind);
// Copies the source slot's working file line by line into the target slot's file.
// A missing or empty source leaves a target of one empty line.
bool copy_tempfile(const AppState &st, int source, int target);

// The lines alone, for the two writers above.
QStringList new_channelfile_lines(int rows, int groups_in_use, int kind);
QStringList new_testdata_channelfile_lines(int slot, int rows, int groups_in_use, int kind);
