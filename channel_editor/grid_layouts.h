#pragma once
#include <QString>
#include <QStringList>
#include <array>

class Grid;
class SettingsStore;

// The three column layouts of the channel editor's group grids (0
// conventional, 1 trunk, 2 race): headings, logical column ids, widths kept
// in the settings store, hidden columns, option lists. Plain code; the
// window applies it to its grids.
namespace layouts {

struct ColumnDef
{
    const char *header;
    int logical;       // position of the header in column_names
    const char *key;   // settings key of the width
    int load_default;  // width in twips when the setting is missing
    int reset_width;   // width of "Reset Table Width"
    bool hidden;       // always width 0 in this edition
};

// Data columns of a layout (grid columns 1..n): 12 conventional and race, 7 trunk.
int data_columns(int syst_class);
// Grid columns of a layout, column 0 included: 13, 8, 13.
inline int grid_columns(int syst_class) { return data_columns(syst_class) + 1; }
// Column j (1..data_columns) of a layout.
const ColumnDef &column(int syst_class, int j);

// Width of column 0 (channel numbers), twips.
constexpr int kNumberColumnWidth = 500;

// Width tables of the three layouts, twips, index 1..12 (trunk 1..7).
struct ColWidths
{
    std::array<int, 13> conv{};
    std::array<int, 13> trunk{};
    std::array<int, 13> race{};
    std::array<int, 13> &of(int syst_class);
    const std::array<int, 13> &of(int syst_class) const;
};

// Reads wf1..wf12, wt1..wt7, wr1..wr12 (missing: the load default; the
// leading number rounded; 100 or less, or above 32767: 100), then zeroes the
// hidden columns.
void load_widths(const SettingsStore &store, ColWidths &w);
// Saves wf1..wf12, wr1..wr12, wt1..wt7 as decimal digits.
void save_widths(SettingsStore &store, const ColWidths &w);
// Sets the hidden columns of every layout to 0.
void zero_hidden(ColWidths &w);
// Puts the reset widths of one layout into its table.
void reset_widths(ColWidths &w, int syst_class);
// Takes the widths of grid columns 1..n of a grid into the layout's table
// (hidden ones stay 0).
void take_widths(ColWidths &w, int syst_class, const Grid &grid);

// Headings in row 0, column 0 width 500, widths from the table (hidden
// columns 0) and channel numbers in column 0. Cells and row count stay.
void init_grid(Grid &grid, int syst_class, const ColWidths &w);
// The widths alone (columns 1..n).
void apply_widths(Grid &grid, int syst_class, const ColWidths &w);

// Header text of each logical column id 1..12 ("" where the layout has none).
using ColumnNames = std::array<QString, 13>;
ColumnNames column_names(int syst_class);

// Captions of the edit bar's option buttons: [logical id 0..14][option 0..4].
using ColumnOptions = std::array<std::array<QString, 5>, 15>;
// Empties the entries the layout's switch empties, then fills its own.
void fill_column_options(ColumnOptions &opts, int syst_class);

// Last grid column of a whole-line selection: 11 conventional and race, 7 trunk.
int line_last_col(int syst_class);

// Logical id of the grid's current column by its header, 999 when none.
int getcol(const Grid &grid, const ColumnNames &names);

// Entries of the edit controls' lists (the same for every layout).
struct OptionLists
{
    QStringList step_box;     // edit bar step box
    QStringList step_edit;    // in-place step editor
    QStringList tones;        // tone box and in-place tone editor
    QStringList alert_level;
    QStringList alert;
    QStringList group_qkey;   // "Qkey:" of the group bar
};
OptionLists option_lists();

} // namespace layouts
