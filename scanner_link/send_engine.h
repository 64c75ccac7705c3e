#pragma once
#include "scanner_link/protocol.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct AppState;
struct Image;
class SerialPort;

// Send Data: writes systems of the image into the scanner's memory, one waited
// step after the other (the port's receive events stay off for the whole send).
//
// For each ticked row: the memory query, CSY, SIN, then for trunk types TRN and
// the trunk frequencies (ACC + TFQ against the site the SIN query names), the
// band plan of a custom-plan system (MCP), each group in use (AGC/AGT, GIN, and
// ACC + CIN or ACT + TIN per line of the working file), and the group
// QuickKeys (QGL). After the last row the system QuickKey status (QSL).
//
// A record is only ever written to an index the scanner gave for it:
//  - a system, group or channel the scanner did not create (no reply, "ERR",
//    or no index) ends that system's steps; the next ticked system follows;
//  - "-1" (no resources) for a system, group, channel or talkgroup, "NG" (not in
//    program mode) and five "ERR" replies in a row to a channel request end the
//    whole send;
//  - "-1" for a trunk frequency stops that system's frequencies with one
//    message; its groups are still sent;
//  - three steps in a row without a usable reply end the send;
//  - a step that gets nothing at all back ends the send at once: the link is
//    gone, and nothing more is written or waited for (one message, in the summary).
// Everything that went wrong is collected in SendOutcome, so the window can
// show what was and was not sent.
namespace send {

// A row of the upload list, in list order.
struct UploadRow
{
    int slot = 0;
    bool ticked = false;
};

struct Options
{
    bool send_syskeys = true; // "Send System Quickkey Status"
    int step_timeout = 8;     // seconds, from the setting readtimeout
    // Fixed time-outs of the creation steps and the band plan, in seconds.
    double create_system_timeout = 8;
    double create_group_timeout = 6;
    double bandplan_timeout = 5;
    // Pauses of the memory query and before each group creation, in seconds.
    double memory_pause = 0.3;
    double group_pause = 1.0;
    // Steps in a row without any reply that end the send.
    int timeout_run = 3;
};

struct Hooks
{
    std::function<bool()> stopped;                  // the window is closing (link_stop)
    std::function<void(const QString &)> status;    // the lower status line
    std::function<void(const QString &)> message;   // a message box with OK
    std::function<void(int)> position;              // the row being handled (progress bar)
    std::function<void(int, int)> system_created;   // row position, system index
    std::function<void(int)> group_created;         // group index
    std::function<void(const QString &)> memory;    // MEM value (empty when the reply was not two fields)
};

struct Outcome
{
    bool ended_early = false;  // stopped by a failure before the last row
    bool stopped = false;      // the window was closed
    bool syskeys_sent = false;
    int ticked = 0;
    QList<int> sent;           // slots sent without any failure
    QStringList failures;      // "<system>: <what>"
    // Empty when everything went; else the text the window shows.
    QString summary() const;
};

// The lines of group `group` (1..) in a channel working file: line 1 says the
// kind ("R": 99 groups, else 20), line 2 the number of lines of each group;
// at most 200 lines. A missing file or missing lines give fewer lines.
QStringList workfile_group_lines(const QString &path, int group);

// The model check before a send: the reply to "MDL" must name a "396". Empty
// when it does; else what to tell the user (a silent scanner is not called a wrong model).
QString model_check_message(const proto::StepResult &mdl);

// Name matching for "Overwrite Systems with same name".
struct MatchResult
{
    QList<bool> ticked; // per scanner row
    QStringList log;    // the lines of overwrite.log
};
// The scanner's names as its list shows them, the upload rows with their
// names, the census names (up to 400) and the image (for the "syssoftware" lines).
// Names are compared as the scanner holds them: the uploaded name cleaned,
// cut to 16 characters, and both trimmed; letter case counts.
MatchResult match_by_name(const QStringList &scanner_names, const QList<UploadRow> &upload,
                          const QStringList &census_names, const Image &image);

class Engine
{
public:
    Engine(AppState &state, SerialPort &port, Hooks hooks);
    ~Engine();

    // Sends the ticked rows; senddata.txt in the work folder traces it.
    Outcome run(const QList<UploadRow> &rows, const Options &options);

    // ---- the steps, also used on their own by tests ----
    // CSY: the new system's index; -1 for a refusal; 0 when no index came back.
    int create_system(const QString &type_code);
    // AGC/AGT: the group index; -1 no resources, -2 ERR, -3 NG, 0 no index.
    int create_group(int system_index, int kind);
    // ACC/ACT: the record index; -1 when it could not be created, 0 no index.
    int get_channelindex(int head, int kind);

private:
    enum class End { Next, System, Send };
    struct Step
    {
        QString reply;
        bool timed_out = false;
        bool complete = false;
    };

    End send_system(int position, int slot);
    void send_systempars(int slot, int index);
    void send_trunkpars(int slot, int index);
    End send_trunkfreqs(int slot, int index);
    void send_bplan(int slot, int index);
    End send_group(int slot, int group, int system_index, int kind);
    End send_channels(int slot, int group, int group_index, int kind);
    void send_groupkeys(int slot, int index);
    void send_syskeys();

    Step step(const proto::Command &cmd, const QStringList &echo, double timeout_secs, bool show, bool run_events = true);
    // A set command's step: a time-out or a refusal goes on the list of failures.
    void settled(const Step &s, const QString &what, const QString &timeout_trace = QString(),
                 const QString &reply_trace = QString());
    void set_status(const QString &text);
    void trace(const QString &line);
    void message(const QString &text);
    void fail(const QString &what);
    bool stopped() const;
    bool timed_out_too_often() const { return m_link_gone || m_timeout_run >= m_opt.timeout_run; }
    void write_trunkpars(int slot, const proto::Command &cmd);

    AppState &m_st;
    SerialPort &m_port;
    Hooks m_hooks;
    Options m_opt;
    QFile m_trace;
    QString m_system;       // name of the system being sent, for failures
    int m_timeout_run = 0;
    int m_system_failures = 0;
    bool m_send_abort = false;
    bool m_link_gone = false; // a step got nothing back at all
    Outcome *m_out = nullptr;
};

} // namespace send
