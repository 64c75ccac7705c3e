#pragma once
#include "platform/prompts.h"

#include <QString>
#include <QStringList>
#include <vector>

class Grid;
struct AppState;

// Sorting a group grid by Frequency/Trunk ID or by name, and the search for
// and removal of lines whose Frequency (Trunk ID) occurs twice, within the
// current group or across the groups of the system.
namespace gridsort {

// The user's sort codes (grid sort codes 1..8) of the four families.
struct SortCodes
{
    int freq_asc = 3, freq_des = 4; // conventional and race
    int mot_asc = 3, mot_des = 4;   // Motorola and APCO 25 (types 1..7, 13, 14)
    int eda_asc = 5, eda_des = 6;   // EDACS (types 8, 9, 10)
    int ltr_asc = 5, ltr_des = 6;   // LTR (type 11)
};
SortCodes sort_codes(const AppState &st);

// The code of the Frequency/Trunk ID sort for a system kind and type code.
int ascending_code(const SortCodes &codes, int syst_class, int type_code);
int descending_code(const SortCodes &codes, int syst_class, int type_code);

// sort_column: sorts the selected rows (all lines when one row is selected)
// on column 1 or 2 with a grid sort code, renumbers the lines and, after an
// ascending code 1, 3 or 5, moves the empty lines the sort put first to the
// end of the sorted rows. A name sort left-justifies the names first.
void sort_column(Grid &g, int column, int code, int syst_class);

// The Frequency/Trunk ID sorts of the menu; sort_up follows the direction.
void sort_nu_a(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up);
void sort_nu_d(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up);
// The toggles of a several-row selection in one column: Frequency/Trunk ID
// (double click or F2 on column 1) and Name (double click on column 2).
// False when the selection doesn't qualify and nothing was sorted.
bool sort_nu(Grid &g, const SortCodes &codes, int syst_class, int type_code, int &sort_up);
bool sort_name_toggle(Grid &g, int syst_class, int &sort_up);

// ---- duplicates ------------------------------------------------------------------

constexpr int kGroups = 20;

// dupl_snapshot: column 1 of rows 1..max_rows of group grids 0..19, blanks
// removed at both ends (createdat).
class DuplSnapshot
{
public:
    DuplSnapshot() = default;
    DuplSnapshot(const std::vector<const Grid *> &grids, int max_rows = 200);
    int max_rows() const { return m_max_rows; }
    // Empty outside 1..max_rows, 0..19.
    QString at(int row, int group) const;

private:
    int m_max_rows = 0;
    std::vector<QString> m_cells;
};

// dupl.txt of the work folder.
QString dupl_path(const AppState &st);

// Find in group g: every pair reported in a box through `prompts` (OK/Cancel;
// Cancel ends the search) and written to dupl.txt in the order found; "No
// duplicates found." when there is none. Returns the lines written.
QStringList find_duplicate(const DuplSnapshot &snap, int group, const QString &dupl_txt, ui::Prompts &prompts);
// Find in all 20 groups; names[q] is the name of group q + 1.
QStringList find_duplicate_all(const DuplSnapshot &snap, const QStringList &names, const QString &dupl_txt,
                               ui::Prompts &prompts);

// Remove in the current grid: later lines whose column 1 equals an earlier
// one exactly are emptied in place. Returns the lines emptied.
int remove_duplicate(Grid &g);
// Remove across groups: of each set of equal texts in the snapshot, the first
// in group-then-row order stays and the later lines are emptied. Only groups
// in use (in_use[q]) take part, so the kept line is one the system keeps.
int remove_duplicate_all(const DuplSnapshot &snap, const std::vector<Grid *> &grids, const std::vector<bool> &in_use);

} // namespace gridsort
