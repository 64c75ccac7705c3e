#pragma once
#include "core/freq_fit.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct AppState;
class QWidget;

// UASD system files (".usd"): one scanner system exported by another program,
// read line by line into a free slot of the image. Plain code; the entry
// function at the end adds the tree node and reports a refused file.
namespace uasd {

// Type code (sysf::type) and class (sysf::cls) of a system keyword;
// false for a keyword the program has no type for. Letter case counts.
bool system_type(const QString &keyword, QString *type_code, QString *syst_class);

// Value mappings of the channel and talkgroup lines.
QString map_lockout(const QString &word);
QString map_attenuator(const QString &word);
QString map_alert(const QString &word);
QString map_auto(const QString &word); // alert level and mode
QString map_tone(const QString &word);
// "08511250" -> "0851.1250"; empty when the text is not exactly eight digits.
QString map_frequency(const QString &digits);
// sysf::qkey for a quick key field: "." -> "0", 5 -> "6"; *set false when
// the field leaves the key as cleared (0, not a whole number 1..99, empty).
QString map_quickkey(const QString &field, bool *set);

// One file, read and checked but not yet stored.
struct Parsed
{
    bool has_system = false;
    QString type_code;   // sysf::type of the last known type keyword; empty when none
    QString syst_class;  // sysf::cls with it
    QString bad_keyword; // the last keyword with no type
    QString name;        // of the last "SystemCT" line
    QString node_text;   // name of the first "SystemCT" line (the tree node keeps it)
    QString quickkey;    // sysf::qkey to store, when a "SystemCT" line set one
    bool quickkey_set = false;
    QStringList groups;  // group names in file order (at most 100 kept)
    struct TrunkRow
    {
        QString freq, lcn;
    };
    std::vector<TrunkRow> trunk_rows; // at most 200 kept
    struct Line
    {
        bool trunk = false;  // a "TGID," line (7 cells) or a "Channel," line (12 cells)
        QStringList cells;
    };
    // lines[g - 1]: the lines of group g (1..20), in file order.
    std::vector<std::vector<Line>> lines = std::vector<std::vector<Line>>(20);
    int skipped = 0;     // lines of a known kind that were broken or had no group
    // Channel lines left out because the scanner does not take their
    // frequency, by group name.
    freqfit::Report unfit;
};

// Splits the text of a file into its records. Never fails; what cannot be
// used is counted in `skipped`.
Parsed parse(const QString &text);

// What an import gave.
struct Result
{
    bool ok = false;
    QString error;       // message for the user when !ok
    QString node_text;   // text of the system node to add when ok
    int channel_lines = 0;
    QString notice;      // for the user when ok: channels that were left out
};

// Reads the file into slot n (1..max_systems): clears the slot, fills
// sysdata, trsdata, groupdata and trunkfreqs and writes the slot's channel
// working file. A file that is refused (unreadable, too large, no system
// line, unknown system type) leaves the slot as it was.
Result import_file(AppState &st, const QString &path, int slot);

// The working file lines of a parsed file for a type code (letter "C" for
// type "0", "T" otherwise); lines of the other kind and lines beyond 200 per
// group are left out.
QStringList workfile_lines(const Parsed &p, const QString &type_code);

using AddNode = std::function<void(const QString &parent_key, const QString &key, const QString &text, int picture,
                                   int selected_picture)>;

} // namespace uasd

// The channel editor's "UASD File", "UASD Batch Import" and "Open System" for
// a ".usd" name: imports into the free slot, adds the system node and tells
// the user when the file was refused. False when nothing was imported.
bool run_import_uasd(AppState &st, const QString &path, int slot, const uasd::AddNode &add_node,
                     QWidget *parent = nullptr);
