#pragma once
#include "scanner_link/protocol.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class SerialPort;

// Periods of the link window's timers and pauses in milliseconds, before
// timing::ms scales them.
struct LinkPeriods
{
    int request = 10;      // SIN, TRN, trunk frequency and group/channel request timers
    int qgl_request = 50;  // QGL request timer
    int watchdog = 5000;   // a chained request that got no reply is written again
    int read_step = 250;   // from one system of a read to the next
    int close = 1000;      // the window closes itself this long after a read or a failed model check
    int auto_connect = 500;
    int gauge = 500;       // memory gauge blink
};

namespace comlink {

// A request is written at most this often in a row before its chain gives up.
constexpr int kMaxTries = 6;

// What the window waits for (awaited_kind).
enum Kind : int {
    kNone = 0,
    kSin = 1,
    kTrn = 2,
    kTfq = 3,
    kChain = 4, // GIN, CIN, TIN
    kDsy = 5,
    kClr = 6,
    kQgl = 7,
};

// The last line of `text` whose command word is `word`, or a bare "ERR"/"NG"
// written as "WORD,ERR"/"WORD,NG" (CR/LF removed); empty when none.
QString line_of(const QString &text, const QString &word);

// A status query of the link window: threshold 0, input discarded, the command
// written, then the reply awaited for at most `pause_secs` (it ends as soon as a
// complete line of the command's word is in). Field 1 of that line (fields after
// it are ignored), else empty.
QString query(SerialPort &port, const proto::Command &cmd, double pause_secs);
// The same, the whole line of the command's word (empty on silence).
QString query_line(SerialPort &port, const proto::Command &cmd, double pause_secs);

// "KEY,H,P" and "PRG" (each awaited for at most `pause_secs`), input discarded.
void enter_program_mode(SerialPort &port, double pause_secs = 0.3);
// "PRG" again before a status query.
void repeat_prg(SerialPort &port, double pause_secs = 0.3);

} // namespace comlink

// The reply dispatcher of the link window: writes the requests of the reply
// event chains (one at a time, each after its request delay, each watched by a
// watchdog), gathers what arrives into CR-ended lines and hands the reply that
// answers the outstanding request to whoever listens to reply().
//
// A line is taken only while a request is outstanding, only when its command
// word is the request's word, and never when it is the late copy of an earlier
// answer: a record whose forward index names the very record asked for answers
// the request before, and after a request was written more than once its
// surplus answers are recognised by their text. Everything else is dropped
// (and traced), so a late reply is never taken for the next request.
//
// The reply is handed over from the event loop, after the port's receive
// event has returned.
//
// A watchdog that fires, or a reply the engine rejects, counts a failure and
// writes the same request again; after comlink::kMaxTries writes in a row the
// chain gives up (gave_up()).
class LinkDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LinkDispatcher(SerialPort &port, QObject *parent = nullptr);
    ~LinkDispatcher() override;

    void set_periods(const LinkPeriods &periods) { m_periods = periods; }
    const LinkPeriods &periods() const { return m_periods; }
    void set_trace(std::function<void(const QString &)> trace) { m_trace = std::move(trace); }

    // Writes `cmd` `delay_ms` from now and awaits its reply as `kind`. For a
    // record of a chain, `asked` is the index asked for and `next_field` the
    // reply's forward index field (0: none).
    void request(const proto::Command &cmd, int kind, int delay_ms, int asked = 0, int next_field = 0);
    // The reply just handed over is of no use: a failure, and the same request again.
    void reject(const QString &why);
    // Forgets any request (a new census); the dispatcher stays usable.
    void cancel();
    // link_stop: nothing is written or handed over any more.
    void stop();
    bool stopped() const { return m_stopped; }

    int awaited_kind() const { return m_kind; }
    // The request being awaited, without its CR.
    QString command_line() const { return m_cmd.line(); }
    int fail_count() const { return m_fail; }
    // The last failure was a reply that came but could not be used (not silence).
    bool last_failure_rejected() const { return m_last_rejected; }
    bool outstanding() const { return m_outstanding; }

signals:
    void reply(int kind, const QStringList &fields, const QString &line);
    // The request of this kind got no usable reply after comlink::kMaxTries writes.
    void gave_up(int kind);

private:
    void start_request_timer(int delay_ms);
    void write_request();
    void on_received();
    void on_watchdog();
    void fail(bool rejected);
    void trace(const QString &text) const;

    SerialPort &m_port;
    LinkPeriods m_periods;
    std::function<void(const QString &)> m_trace;
    QTimer m_request_timer;
    QDeadlineTimer m_request_due{0}; // when the request may go out
    QTimer m_watchdog;
    proto::ReplyAssembler m_rx;

    proto::Command m_cmd;
    QString m_word;
    int m_kind = comlink::kNone;
    int m_delay = 0;
    int m_asked = 0;
    int m_next_field = 0;
    bool m_outstanding = false;
    bool m_stopped = false;
    bool m_in_dispatch = false;
    bool m_last_rejected = false;
    int m_fail = 0;
    int m_generation = 0;
    int m_writes = 0;       // writes of the current request
    int m_surplus = 0;      // answers of the previous request that may still come
    QString m_last_line;    // the previous request's answer
    QString m_last_cmd;     // and that request
};
