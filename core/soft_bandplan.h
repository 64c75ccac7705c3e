#pragma once
#include <QString>
#include <QStringList>
#include <array>

struct AppState;

// The software band plan: ten rules that set Mode and Step of conventional
// channel lines by frequency range. It lives only on the PC (bplan.dat in the
// work folder) and is never sent to the scanner.
struct SoftBandplan
{
    static constexpr int kRules = 10;
    // Fields of a rule: 0 enabled ("1" on), 1 from MHz, 2 to MHz, 3 mode index, 4 step index.
    using Rule = std::array<QString, 5>;
    std::array<Rule, kRules> rules{};
};

// Mode and step lists of the band plan dialog; a rule stores the indexes.
const QStringList &bplan_mode_list();   // "Auto", "Fm", "Nfm", "Am"
const QStringList &bplan_step_list();   // "Auto", "5.0", ... "100.0"
// What a rule's mode / step index writes into a channel line; empty for an
// index that isn't on the list (the cell is then left alone).
QString bplan_mode_cell(const QString &index);
QString bplan_step_cell(const QString &index);

QString bplan_path(const AppState &st);

// Reads up to ten lines into rules 0..9 in order; a missing field reads
// empty, rules after the end of the file keep what they held. Nothing is
// validated. Without the file the plan stays as it was; false then.
bool load_bplan(SoftBandplan &plan, const QString &path);
// Start-up: the work folder's bplan.dat into st.soft_bandplan.
void load_bplan(AppState &st);

// One rule row of the dialog.
struct BplanRow
{
    bool ticked = false;
    QString from;
    QString to;
    int mode = 0;   // index into bplan_mode_list()
    int step = 0;   // index into bplan_step_list()
};
using BplanRows = std::array<BplanRow, SoftBandplan::kRules>;

// The dialog's rows as loaded from the plan: an index that isn't a whole
// number on its list shows the first entry.
BplanRows bplan_rows(const SoftBandplan &plan);
// "Apply": normalises the rows in place (frequencies through check_freq, a
// reversed range swapped, a rule that would change nothing or lacks a bound
// unticked) and stores the ticked ones in the plan; an unticked rule gets
// "0" and keeps its other fields.
void bplan_apply(BplanRows &rows, SoftBandplan &plan);
// The ten lines of bplan.dat for the rows: "1,from,to,mode,step".
QStringList bplan_lines(const BplanRows &rows);
// Writes bplan.dat; false when it can't be written.
bool save_bplan(const BplanRows &rows, const QString &path);

// Keys the "From:" and "To:" boxes take: control codes 0..25, "-", "." and digits.
bool bplan_freq_key(int code);

// The scanner's own fixed band plan, shown for reference in the dialog.
struct FixedBand
{
    const char *range;
    const char *mode;
    const char *step;
};
extern const FixedBand kFixedBandplan[19];
