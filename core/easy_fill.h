#pragma once
#include <QString>
#include <QStringList>

class Grid;
namespace tableops {
class GridCopy;
}

// Easy Fill: a range of channel lines of one group filled with ascending
// frequencies and fixed values for name, lockout, tone, tone lockout,
// attenuator and mode. Works on the staging copy of the group grids; only
// the frequency fill grows the group's grid.
namespace easyfill {

// Entries of the dialog's lists.
QStringList step_entries();  // "Auto", "5.0" .. "100.0"
QStringList tone_entries();  // "Search", the 50 CTCSS tones, the 104 DCS codes
QStringList onoff_entries(); // "Off", "On"
QStringList mode_entries();  // "Auto", "FM", "AM", "NFM"

// One ticked item with the index of its list.
struct Item
{
    bool on = false;
    int index = 0;
};

// What the dialog shows. Apply puts the normalised texts back, so that the
// dialog shows what was used.
struct Form
{
    QString from = QStringLiteral("01");
    QString to = QStringLiteral("50");
    bool freq = false;
    QString start = QStringLiteral("0400.0000");
    QString step = QStringLiteral("10.0");
    bool stop_on = false;
    QString stop;
    bool tag = false;
    QString tag_text;
    bool series = false;
    Item lockout;   // column 3
    Item tone;      // column 4, index into tone_entries()
    bool auto_increase = false;
    Item tlockout;  // column 5
    Item att;       // column 6
    Item mode;      // column 10
};

// Range on opening: the grid's selection; one selected row means the whole group.
void initial_range(Form &f, const Grid &current);
// The "Default" button: 1 .. group_rows.
void default_range(Form &f, int group_rows);

// Frequency arithmetic in units of 10 Hz.
constexpr double kUnitsPerMHz = 100000.0;
// The step of a step text in units, held to 5..10000 kHz ("Auto" and
// anything below 5 give 5 kHz); 8.33 kHz is a third of 25 kHz.
double step_units(const QString &step_text);
// Text of channel k (0-based) of a run before check_freq: four integer digits
// and four decimals, cut after the fourth ("0118.0083").
QString fill_freq_text(double start_units, double step_units, int k);

// Name of the channel `offset` places after the first one. Without a series,
// or for a tag that doesn't end in a digit, the first 16 characters of the
// tag; otherwise the head and the trailing number counted up (Ch007 -> Ch7,
// Ch8, ...), not cut.
QString series_name(const QString &tag, bool series, int offset);

// Apply: normalises the form, then fills group `group` of the staging copy
// from the first to the last channel. The current grid (the group's own
// grid) grows when the frequency fill runs past its last row.
void apply(Form &f, tableops::GridCopy &copy, Grid &current, int group, int max_rows = 200);

// Keyboard filters of the dialog, by the typed character code (see entry::key_code).
bool channel_key(int code); // "From channel:", "To channel:"
bool freq_key(int code);    // "Start:", "Stop at:", "Step:"
bool tag_key(int code);     // "Tag:"

} // namespace easyfill
