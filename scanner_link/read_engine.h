#pragma once
#include "scanner_link/dispatcher.h"

#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <vector>

struct AppState;
class Census;
class SerialPort;
class SlotTable;
struct ReadBuffers;

// A system of a read that did not reach the image, and why.
struct LeftOut
{
    int position = 0; // census position
    QString name;
    QString reason;
};

// What a read delivered. The image is not touched while the link window reads:
// the channel working files of the systems read go to a staging folder and the
// custom band plans are kept here, and apply_read puts them in place once the
// window has closed, so a read that delivers nothing leaves the image as it was.
struct ReadOutcome
{
    bool started = false;
    bool finished = false;   // the read came to its end (given up included)
    bool complete = false;   // every chosen system was read
    bool gave_up = false;    // the scanner stopped answering
    int chosen = 0;          // systems the user chose
    QList<int> delivered;    // image slots of the systems read completely, in read order
    std::map<int, QStringList> bandplans; // slot -> band plan fields 1..24 (index 0 unused)
    QList<LeftOut> left_out;
    // What was read but not kept (more lines, groups or trunk frequencies than
    // the program holds) and chains cut short, one line each, for the message.
    QStringList not_kept;
    QString staging_dir;
    QString message;         // what the window says when the read ended early; empty otherwise

    void reset();
};

// What the user chose: every census position in `positions` (list order) is read.
struct ReadRequest
{
    bool all = false; // "Read All Systems" (a failed system is tried again), else "Read Selected System"
    bool add = false; // "Add System(s) to Browser"
    QList<int> positions;
};

// Reading the chosen systems of the scanner (after the census): per system its
// trunk frequencies, groups, channel lines or talkgroup IDs and custom band
// plan, as a chain of requests driven by the dispatcher's replies and timers.
//
// Every way the read can fail ends after a bounded number of tries:
//  - a request without a reply (or with a reply that can't be used) is written
//    again, at most comlink::kMaxTries times; then the scanner counts as silent and
//    the read ends: the systems read completely stay, the rest are left out;
//  - "CIN,ERR", "TIN,ERR" or "GIN,ERR" starts the system again from its first
//    group (with "Read All Systems", at most kMaxAttempts times); then that
//    system is left out and the read goes on with the next one;
//  - the window closing stops the read where it is.
// A system is delivered only when it was read completely.
//
// Every chain is bounded: a forward index already visited in this system, or
// more records than the scanner's memory holds (kMemoryRecords), ends the chain
// there with a note, keeping what was read. Lines, groups and trunk frequencies
// beyond what the program holds are read on and counted, and the user is told
// per system and group how many were read and not kept.
class ReadEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 3;
    // Records the scanner's memory holds: no chain of one system is longer.
    static constexpr int kMemoryRecords = 6000;

    ReadEngine(AppState &st, SerialPort &port, LinkDispatcher &dispatcher, ReadBuffers &buffers, const Census &census,
               SlotTable &slot_table, ReadOutcome &outcome, QObject *parent = nullptr);
    ~ReadEngine() override;

    // Each channel name read goes here (the channel editor's name list).
    void set_name_sink(std::function<void(const QString &)> sink) { m_name_sink = std::move(sink); }

    // Sets read_mode, frees the slots for a replace read and starts the read
    // step. The positions must be census positions 1..count; the caller has
    // checked that the choice is not empty and that an add read has room.
    void start(const ReadRequest &request);
    bool running() const { return m_running; }
    // link_stop while a read runs: the system being read and those after it are left out.
    void stop();

    // A line in readdata.txt (nothing while no read trace is open).
    void trace(const QString &text);

    // The staged working file of a slot.
    static QString staged_file(const QString &staging_dir, int slot);

signals:
    void system_started(int position); // prog2
    // The read ended by itself (done, or given up); the window closes next.
    void finished();

private:
    void read_step();
    void read_dat(int position);
    void start_trunk_freqs();
    void read_group();
    void on_reply(int kind, const QStringList &f, const QString &line);
    void on_gave_up(int kind);
    void tfq_reply(const QStringList &f);
    void chain_reply(const QStringList &f, const QString &line);
    void request_next();
    void chain_failure(const QString &reason);
    // Marks `index` visited in the chain; false (with a note) when it was
    // visited before or the system has more records than the memory holds.
    bool visit(std::set<int> &seen, int index, const QString &chain);
    void note_not_kept();
    void end_groups();
    void system_complete();
    bool read_bandplan();
    bool write_staged_file();
    void leave_out_current(const QString &reason);
    void give_up(const QString &reason);
    void end_of_read();
    void clear_slot_buffers(int slot);
    void finish_outcome();
    int system_class() const; // 1 conventional, 2 trunk, 3 race
    QString name_of(int position) const;
    QString system_label() const; // the system being read, for notes

    AppState &m_st;
    SerialPort &m_port;
    LinkDispatcher &m_disp;
    ReadBuffers &m_buf;
    const Census &m_census;
    SlotTable &m_slots;
    ReadOutcome &m_out;
    std::function<void(const QString &)> m_name_sink;

    QTimer m_read_timer;
    QFile m_trace;
    QString m_groupdata_path;

    bool m_running = false;
    bool m_retry = false;
    QList<int> m_queue;
    int m_queue_pos = 0;

    // The system being read.
    int m_pos = 0;     // census position
    int m_slot = 0;    // image slot
    int m_attempts = 0;
    enum class Phase { Freqs, Groups } m_phase = Phase::Groups;
    int m_group = 0;   // groups read
    int m_chain_state = 0; // 0 group record next, 1 channel, 2 talkgroup
    int m_next_group = 0;
    int m_next_channel = 0;
    int m_tf_row = 0;
    int m_tf_next = 0;
    std::vector<QStringList> m_lines; // channel lines per group (index g)
    std::vector<int> m_counts;        // channel lines kept per group
    std::vector<int> m_read;          // channel records read per group (index g, any number of groups)
    QStringList m_group_names;        // index g
    std::set<int> m_seen_tf, m_seen;  // indexes visited by the trunk frequency and group chains
    int m_records = 0;                // records read of this system
};

// Read Data after the link window has closed: for a replace read the whole
// image is emptied first; then every delivered slot gets its parameters, trunk
// settings, trunk frequencies and groups from the buffers, its staged channel
// working file and its custom band plan. The read buffers are dropped, the
// staging folder is removed. Returns the slots converted, ascending.
QList<int> apply_read(AppState &st, ReadBuffers &buffers, const ReadOutcome &outcome);
// Throws the staged files of a read away (a read whose result is not taken).
void discard_read(const ReadOutcome &outcome);
