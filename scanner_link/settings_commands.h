#pragma once
#include "core/scanner_settings.h"
#include "scanner_link/protocol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The scanner's global settings commands as the settings window exchanges
// them: for each command the request of the read, how a reply lands in a
// ScannerSettings, and the set line the write composes from one.
//
// Replies are taken by position; a field the reply lacks is empty. Set lines
// come out of proto::CommandBuilder only. Every free text is put through
// clean_name on its way out (commas become semicolons, quotes and control
// characters go), so a text never breaks its line or shifts the fields after
// it; numbers, positions, words and frequencies are composed from digits and
// fixed words only.
namespace setcmd {

// ---- encodings ----

// "162.55" -> "01625500": four digits of MHz and four of fraction, no point.
QString freq_to_wire(const QString &text);
// "08510125" -> "0851.0125": the first four characters, a point, characters
// 5 to 8; nothing else is converted (an empty field gives ".").
QString freq_from_wire(const QString &field);
// Tones travel in tenths of a hertz: "67.5" <-> "675".
QString tone_to_wire(const QString &text);
QString tone_from_wire(const QString &field);

// Scanner words by list position.
QStringList step_words();      // AUTO 500 625 750 833 1000 ... 10000
QStringList mode_words();      // AUTO AM FM NFM WFM
QStringList apco_words();      // AUTO MAN DFLT
QStringList tone_mode_words(); // AUTO FM NFM
QStringList backlight_words(); // IF 10 30 KY SQ
QStringList pause_words();     // 3 5 10 15 30 45 60 INF
QStringList alert_letters();   // N B L A
QStringList tone_delay_words(); // 0..5 30 INF

// Lists of ten records: row 0..8 is record 1..9, row 9 record 0.
int record_of_row(int row);

// ---- replies into the settings ----
// Each takes the whole reply line (CR/LF may still be on it) and changes only
// the members its command carries.
void apply_pwt(ScannerSettings &s, const QString &reply);
void apply_ags(ScannerSettings &s, const QString &reply);
void apply_cnt(ScannerSettings &s, const QString &reply);
void apply_ssp(ScannerSettings &s, int record, const QString &reply); // record 1..12
void apply_csg(ScannerSettings &s, const QString &reply);
void apply_sgp(ScannerSettings &s, int group, const QString &reply);  // group 1..5
void apply_agv(ScannerSettings &s, const QString &reply);
void apply_sco(ScannerSettings &s, const QString &reply);
void apply_bbs(ScannerSettings &s, int record, const QString &reply); // record 1..9, 0
void apply_ton(ScannerSettings &s, int record, const QString &reply); // record 1..9, 0
void apply_mdl(ScannerSettings &s, const QString &reply);
void apply_ver(ScannerSettings &s, const QString &reply);
void apply_blt(ScannerSettings &s, const QString &reply);
void apply_wxs(ScannerSettings &s, const QString &reply);
void apply_bsv(ScannerSettings &s, const QString &reply);
void apply_kbp(ScannerSettings &s, const QString &reply);
void apply_pri(ScannerSettings &s, const QString &reply);
void apply_oms(ScannerSettings &s, const QString &reply);
void apply_clc(ScannerSettings &s, const QString &reply);
void apply_csp(ScannerSettings &s, int record, const QString &reply); // record 1..9, 0

// ---- set lines from the settings ----
// A list with nothing chosen gives an empty field (the scanner keeps its own
// value). std::nullopt: nothing is sent for this command (no backlight or
// priority chosen, a custom band or search range without both limits).
proto::Command set_pwt(const ScannerSettings &s);
proto::Command set_ags(const ScannerSettings &s);
proto::Command set_cnt(const ScannerSettings &s);
proto::Command set_ssp(const ScannerSettings &s, int record);
proto::Command set_csg(const ScannerSettings &s);
proto::Command set_sgp(const ScannerSettings &s, int group);
proto::Command set_agv(const ScannerSettings &s);
proto::Command set_sco(const ScannerSettings &s);
std::optional<proto::Command> set_bbs(const ScannerSettings &s, int record);
proto::Command set_ton(const ScannerSettings &s, int record);
std::optional<proto::Command> set_blt(const ScannerSettings &s);
proto::Command set_wxs(const ScannerSettings &s);
proto::Command set_bsv(const ScannerSettings &s);
proto::Command set_kbp(const ScannerSettings &s);
std::optional<proto::Command> set_pri(const ScannerSettings &s);
proto::Command set_oms(const ScannerSettings &s);
// The Close Call line: clc_command as the check composed it, else composed now.
proto::Command set_clc(const ScannerSettings &s);
std::optional<proto::Command> set_csp(const ScannerSettings &s, int record);

// ---- the order of a read and of a write ----

struct ReadStep
{
    proto::Command request;
    QString word;
    // Fields a good reply has, its word included: exactly `fields` where the
    // command has a field count (0: none), else at least `min_fields`.
    int fields = 0;
    int min_fields = 2;
    // Progress bar value shown when the step starts; -1 leaves it.
    int progress = -1;
    std::function<void(ScannerSettings &, const QString &reply)> apply;
    // A reply the step can take: right word, right number of fields.
    bool fits(const QStringList &reply_fields) const;
};
// The 62 requests of a read, in order.
QList<ReadStep> read_plan();

struct WriteStep
{
    std::optional<proto::Command> command; // nullopt: nothing sent at this step
    QString word;
};
// The set lines of a write from `s` (already checked), in order, without the
// closing "EPG".
QList<WriteStep> write_plan(const ScannerSettings &s);

} // namespace setcmd
