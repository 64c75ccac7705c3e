#pragma once
#include "scanner_link/live_display.h"
#include "scanner_link/protocol.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class SerialPort;

// Periods of the live poll in milliseconds, before timing::ms scales them.
struct LivePeriods
{
    int poll = 50;          // poll step: the next command when the last one is handled
    int receive = 20;       // receive step: collect what came in
    int watchdog = 2000;    // a command without a handled reply resets the port
    int reset_pause = 300;  // each of the two pauses of a port reset
};

// The live conversation of the virtual control with the scanner: one command
// outstanding at a time, asked over and over in a short cycle (STS, GID, GLG,
// WIN) and, after every hundred commands, a long one that also asks VOL, SQL
// and MDL. Replies are collected by a receive timer, split at CR, and only the
// line whose first field is the awaited word is used; everything else is
// stale and dropped.
//
// A watchdog resets the port when a command goes unanswered; forty resets
// without a display in between and the link gives up. The resets pause on
// timers, never inside a nested event loop, so the window stays responsive.
//
// Other commands (keys, volume, squelch, later the macros and the QuickKey
// screen) go through enqueue(): they are written between two poll commands,
// never while one is awaited (the next poll step after the reply or the
// watchdog), and their reply goes back to the caller. While no link runs (not
// started, given up, closed) a command is not kept for later: it is dropped at
// once, with a "not sent" trace line and an empty reply.
//
// Plain code: no widgets. The window connects the signals and draws.
class LivePoll : public QObject
{
    Q_OBJECT
public:
    // awaited_reply values.
    enum Awaited : int { kWin = 0, kSts = 1, kGid = 2, kGlg = 3, kVol = 4, kSql = 5, kMdl = 6, kQueued = 99 };
    static constexpr int kMaxResets = 40;     // port resets before the link gives up
    static constexpr int kLongCycleAt = 100;  // commands of the short cycle before the long one
    static constexpr int kMaxModelMisses = 5; // MDL replies without the model tolerated in a row
    static constexpr int kRxCap = 4096;       // receive buffer, characters

    LivePoll(SerialPort &port, QObject *parent = nullptr);
    ~LivePoll() override;

    void set_periods(const LivePeriods &p) { m_periods = p; }
    // What MDL must contain; scanner_model goes into the no-communication text.
    void set_model(const QString &model_tag, const QString &scanner_model);

    // Polling on (starts with STS).
    void start();
    // Closing: every timer off for good, the queue dropped, nothing more written.
    void stop();
    // After the link gave up (silence or wrong model): polling again from STS.
    void restart();
    // A transfer that owns the port: timers off; resume() switches them on again.
    void suspend();
    void resume();
    // A key macro owns the port: while held only queued commands are written,
    // no poll command goes between them. Releasing polls on where it stood.
    void hold(bool on) { m_hold = on; }
    bool held() const { return m_hold; }

    using ReplyHandler = std::function<void(const QString &line)>;
    // Writes `cmd` between two poll commands and hands its reply line (without
    // CR; the first line whose word is the command's) to `done`, or an empty
    // text when the watchdog expired first or no link runs (then nothing is
    // written, now or later). Refused commands are dropped.
    void enqueue(const proto::Command &cmd, ReplyHandler done = {});
    int queued() const { return static_cast<int>(m_queue.size()); }

    // The poll state, for the diagnostics and the tests.
    int awaited_reply() const { return m_awaited; }
    int poll_count() const { return m_poll_count; }
    bool link_busy() const { return m_busy; }
    int link_resets() const { return m_resets; }
    int model_misses() const { return m_model_misses; }
    bool polling() const { return m_poll.isActive(); }
    bool given_up() const { return m_given_up; }
    // Started, not given up and not closed: commands go out.
    bool running() const { return m_started && !m_given_up && !m_closing; }
    int rx_size() const { return static_cast<int>(m_rx.size()); }
    int volume() const { return m_volume; }
    int squelch() const { return m_squelch; }
    void set_levels(int volume, int squelch);
    // While an emergency raise is on, the VOL poll leaves the volume alone, so
    // the level from before the raise is the one put back.
    void keep_volume(bool on) { m_keep_volume = on; }

    // The steps themselves, run by the timers (public for the tests that drive a step).
    void poll_step();
    void receive_step();
    void watchdog_step();

signals:
    void command_sent(const QString &line);
    void display_changed(const live::DisplayModel &display);
    void hit_changed(const live::HitFields &hit);
    void hit_ended();                       // the empty GLG reply
    void glg_received(const QString &line); // every complete GLG reply, without CR
    void gid_received(const QString &line);
    void frequency_changed(const QString &text);
    void volume_changed(int level);
    // Every complete VOL reply of the poll with a level above 0.
    void volume_reported(int level);
    void squelch_changed(int level);
    // The link gave up; the message is for the user.
    void gave_up(const QString &message);
    void trace(const QString &text);

private:
    struct Pending
    {
        proto::Command cmd;
        ReplyHandler done;
    };

    void send(const proto::Command &cmd);
    void handled();
    void finish_queued(const QString &line);
    void reset_phase();
    void give_up(const QString &message, bool watchdog_too);
    // Ends `p` unsent: a trace line and an empty reply.
    void drop(const Pending &p);
    // The first complete line whose word is `word`, removed with everything
    // before it; complete lines of other words are dropped.
    bool take_line(const QByteArray &word, QByteArray *line);
    void on_status(const QByteArray &line);
    void on_level(bool volume);
    void on_model(const QByteArray &line);

    SerialPort &m_port;
    LivePeriods m_periods;
    QByteArray m_model_tag = "BCD396";
    QString m_scanner_model = QStringLiteral("BCD396T");

    QTimer m_poll;
    QTimer m_receive;
    QTimer m_watchdog;
    QTimer m_reset;
    int m_reset_phase = 0;

    int m_awaited = kWin;
    int m_saved_awaited = kWin;
    int m_poll_count = 0;
    bool m_busy = false;
    int m_resets = 0;
    int m_model_misses = 0;
    bool m_closing = false;
    bool m_given_up = false;
    bool m_started = false;
    bool m_hold = false;
    bool m_keep_volume = false;
    int m_volume = 3;
    int m_squelch = 5;
    QByteArray m_rx;

    QList<Pending> m_queue;
    Pending m_current; // the queued command awaited while m_awaited is kQueued
};
