#pragma once
#include "scanner_link/hit_history.h"
#include "scanner_link/live_display.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace recorder {
class Recorder;
}

// Options of the "Log Settings:" page.
struct LoggerOptions
{
    bool every_event = false;    // "Log Every Event in History Grid"
    bool detect_subtones = false; // "Log Detected Subtones"
    bool lockout = false;        // "Log and Lockout"
    bool resume = false;         // "Log and Resume "
    bool subtone_delay = false;  // "Subtone Log Delay": the quick action 2 s later
    int resume_index = 0;        // "Resume Scanning/Searching after:" list index
};

// Periods in milliseconds, before timing::ms scales them.
struct LoggerPeriods
{
    int step = 500;     // logger step (Timer3)
    int resume = 1000;  // resume step (Timer15)
    int delayed = 2000; // delayed lockout or resume (Timer16)
};

// The hit logger of the virtual control. It watches the hit fields of the
// scanner's GLG replies and records each new transmission once: a count per
// talkgroup or frequency in the hit history, a LOG record in the history and
// (while logging to file is on) the event log, a SUB record when a tone is
// detected later in the hit. It can lock the channel out or turn the dial at
// once, and turns the dial when the scanner stays on one channel longer than
// the resume time. Plain code: the window feeds it and presses the keys it asks for.
class HitLogger : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLockoutKey = 4; // dokey1(4): KEY,L,P
    static constexpr int kDialKey = 6;    // dokey1(6): a dial step

    explicit HitLogger(hitlog::HitHistory &history, QObject *parent = nullptr);
    ~HitLogger() override;

    // "Disabled", "1" .. "60": the resume list.
    static const QStringList &resume_choices();

    void set_periods(const LoggerPeriods &p) { m_periods = p; }
    void set_options(const LoggerOptions &o) { m_opt = o; }
    const LoggerOptions &options() const { return m_opt; }
    void set_recorder(recorder::Recorder *r) { m_rec = r; }

    // "Log To File:" switched on (the heading lines are written) or off. On
    // failure logging stays off and *error says why.
    bool set_logging(bool on, const QString &path, QString *error = nullptr);
    bool logging() const { return m_log.is_open(); }

    // The special trace of GID and GLG replies into `path` (testlog.txt).
    void set_special_trace(bool on, const QString &path);
    // A complete GID or GLG reply (without CR).
    void trace_reply(const QString &line);

    // The logger's inputs from the live display.
    void set_hit(const live::HitFields &hit) { m_hit = hitlog::clean_hit(hit); }
    void set_display(const live::DisplayModel &d) { m_display = d; }
    void set_frequency_line(const QString &text) { m_freq_line = text; }

    // Starts the logger step; stop() switches every timer off (closing).
    void start();
    void stop();

    // The steps, run by the timers (public for tests that step them).
    void logger_step();
    void resume_step();
    void delayed_action();
    // The empty GLG reply: the hit is over.
    void hit_ended();

    bool in_hit() const { return m_in_hit; }
    bool subtone_logged() const { return m_subtone_logged; }
    int resume_counter() const { return m_counter; }
    bool resume_running() const { return m_resume.isActive(); }

signals:
    // dokey1(index) of the virtual control: the lockout key or a dial step.
    void key(int index);
    // The hit busy indicator is hidden after a quick lockout or resume.
    void hit_busy_hidden();
    // A row was added, moved or updated.
    void history_changed();
    // A record was written to the event log (or would have been).
    void logged(const QString &record);
    // The event log failed; logging is off now.
    void log_failed(const QString &message);

private:
    void write_log(const QString &record);
    void quick_action();

    hitlog::HitHistory &m_history;
    LoggerOptions m_opt;
    LoggerPeriods m_periods;
    recorder::Recorder *m_rec = nullptr;
    hitlog::EventLog m_log;
    QString m_log_path;

    bool m_special = false;
    QString m_special_path;
    QString m_last_gid, m_last_glg;

    live::HitFields m_hit;
    live::DisplayModel m_display;
    QString m_freq_line;

    bool m_in_hit = false;
    bool m_subtone_logged = false;
    int m_counter = 0;

    QTimer m_step;     // Timer3
    QTimer m_resume;   // Timer15
    QTimer m_delayed;  // Timer16
};
