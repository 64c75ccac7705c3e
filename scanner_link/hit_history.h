#pragma once
#include "scanner_link/live_display.h"
#include "scanner_link/protocol.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>

// The hit history of the virtual control and the files around it: the LOG and
// SUB records of the hit logger, the 200 most recent hits with their counts
// (kept in loggrid.ini between sessions, saved as CSV on request), the event
// log the records are appended to, and the emergency talkgroup and frequency
// lists (tgidemer.ini, freqemer.ini).
//
// Texts from the scanner go into comma-separated lines. Each of them passes
// cell_text first, so a comma or quote in a channel name can never move the
// cells after it.
namespace hitlog {

constexpr int kRows = 200;   // history rows 1..200, row 1 the newest
constexpr int kCols = 10;    // "-", System/Group, Frequency, ID, Subtone, HitCount, Name, Mode, Time, Date
constexpr int kNoRow = 201;  // a count lookup that found nothing
constexpr qint64 kMaxCount = 2147483647; // a hit count stops rising here

enum Column { kType = 0, kSysGroup, kFreq, kId, kTone, kCount, kName, kMode, kTime, kDate };

// The grid's headings, columns 0..9.
const QStringList &headings();
// A column's value of a fixed form at its widest (frequency, hit count, time,
// date); empty for a column of free text.
QString widest_value(int column);

// A text made safe for a cell: "," becomes ";", double quotes, CR and LF go.
QString cell_text(const QString &text);
// The hit fields with every text made safe (the busy and empty flags kept).
live::HitFields clean_hit(const live::HitFields &hit);

// Tone text of a scanner tone code: "C100.0" for a CTCSS tone, "D023" for a
// DCS code; empty for "0", the empty text and codes without a tone.
QString tone_text(const QString &code);
// "hh:mm:ss" (24-hour clock) and "mm-dd-yyyy".
QString time_text(const QDateTime &t);
QString date_text(const QDateTime &t);
// "CloseCall" when the System field is "CloseCall", else System "/" Group.
QString system_group(const live::HitFields &hit);

// "LOG", system/group, frequency, ID, tone text, count, name, mode, time, date.
// `freq_line` stands in for an empty Freq field. The hit is taken as given:
// pass it through clean_hit first.
QString log_record(const live::HitFields &hit, const QString &freq_line, const QString &count, const QDateTime &now);
// "SUB", System "/" Group, Freq, ID, tone text, an empty count, name, mode, time, date.
QString sub_record(const live::HitFields &hit, const QDateTime &now);

// The two lines the event log gets each time logging is switched on.
const QStringList &event_log_heading();
// The first two lines of a saved history.
const QStringList &history_csv_heading();

using Row = std::array<QString, kCols>;

// The count after `count` (a HitCount cell): its number plus 1, held at
// kMaxCount; "1" when the cell holds no count.
QString next_count(const QString &count);

// What a count lookup found: the next count ("" when nothing matched) and the
// row it matched (kNoRow when none). It belongs to the hit it was made for.
struct Lookup
{
    QString count;
    int row = kNoRow;
};

class HitHistory
{
public:
    // Row r (1..kRows); an empty row for any other r.
    const Row &row(int r) const;
    QString cell(int r, int c) const { return c >= 0 && c < kCols ? row(r)[c] : QString(); }
    int used_rows() const;

    // First LOG row from the top with this ID and system/group
    // (`gethitcount`), or with this frequency and name (`gethitcountfa`).
    Lookup gethitcount(const QString &id, const QString &system_group) const;
    Lookup gethitcountfa(const QString &freq, const QString &name) const;

    // A record as the new row 1 (`history_add`): the rows move down one, row
    // 200 drops out; the record is split at its commas, parts beyond column 9 dropped.
    void add(const QString &record);
    // Row r to the top, the rows above it down one (`history_to_top`).
    void to_top(int r);
    // A repeated hit: the count, time and date of row r.
    void update(int r, const QString &count, const QString &time, const QString &date);
    void clear();

    // loggrid.ini: 200 lines of ten quoted cells.
    QStringList loggrid_lines() const;
    // Rows from loggrid.ini lines: each line of exactly ten cells fills the
    // next row; a line with more or fewer is skipped. Returns the lines skipped.
    int read_loggrid(const QStringList &lines);
    // The history CSV: the heading lines, then 200 lines of ten cells each followed by ",".
    QStringList csv_lines() const;

private:
    std::array<Row, kRows> m_rows{};
};

// loggrid.ini in `folder`.
QString loggrid_path(const QString &settings_dir);
// Reads loggrid.ini; a missing or unreadable file leaves the history empty.
void open_grid(HitHistory *history, const QString &path);
// Writes it whole, replacing the old file only once every line is written.
bool save_grid(const HitHistory &history, const QString &path);
// "Save History": the chosen name with ".csv" added when it holds no "."
// (points in folder names don't count); empty stays empty.
QString history_csv_name(const QString &chosen);
bool save_history_csv(const HitHistory &history, const QString &path);

// The event log file, open while logging is on. Each record is one line
// written whole and flushed at once, so a line is either in the file or not.
class EventLog
{
public:
    ~EventLog() { close(); }
    // Opens `path` for appending and writes the heading lines. False, with
    // the reason in *error, when it could not be opened or written.
    bool open(const QString &path, QString *error);
    bool write(const QString &line, QString *error);
    void close();
    bool is_open() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
};

// The message the window shows when the event log fails.
QString event_log_failed_text(const QString &path, const QString &reason);

} // namespace hitlog

// The emergency lists: talkgroup IDs that raise the scanner's volume while
// they are heard, and frequencies that are kept alongside but trigger nothing.
namespace emergency {

constexpr int kMaxEntries = 10;
constexpr int kIds = 101; // emergency_ids 0..100

QString tgid_path(const QString &settings_dir); // tgidemer.ini
QString freq_path(const QString &settings_dir); // freqemer.ini

// One entry per line, every line taken; a missing file gives an empty list.
QStringList read_list(const QString &path);
bool write_list(const QString &path, const QStringList &entries);

// "Add": appends `text` (an empty one too) while the list has fewer than ten entries.
bool add(QStringList *list, const QString &text);
// What the talkgroup box keeps of typed text: control characters, "-", ".",
// "/", digits, "I" and "i".
QString filter_tgid(const QString &typed);
// emergency_ids: the talkgroup entries from index 0, the rest empty.
std::array<QString, kIds> build_emerid(const QStringList &talkgroups);

// The volume raise while a listed talkgroup is heard, and its undoing.
class Watch
{
public:
    void set_ids(const QStringList &talkgroups) { m_ids = build_emerid(talkgroups); }
    // "Set Volume To:" level 1..15.
    void set_level(int level) { m_level = level; }
    bool active() const { return m_active; }

    // The display was decoded with `hit_id` the current ID hit field: the
    // volume command to send ("VOL, " and the level) when a listed talkgroup
    // is heard and no raise is active; a command that is not ok() otherwise.
    proto::Command check(const QString &hit_id);
    // A hit field changed: "VOL," and `volume` when a raise is active and the
    // ID field is now empty; a command that is not ok() otherwise.
    proto::Command restore(const QString &hit_id, int volume);

private:
    std::array<QString, kIds> m_ids{};
    int m_level = 2;
    bool m_active = false;
};

} // namespace emergency
