#pragma once
// The clone transfers of the utility: a backup plays the slave scanner of the
// wired-clone transfer and writes the records it takes into a clone file; a
// restore plays the master and sends a clone file back. Replies are gathered
// on the port's receive events; timers pace the sending and watch for silence.
// Plain code: messages and file choosers go through the Prompts the window
// passes in its View.
#include "clone_utility/clone_file.h"
#include "clone_utility/clone_model.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/timing.h"
#include "platform/prompts.h"

#include <QFile>
#include <QTimer>
#include <functional>

class SettingsStore;

namespace mirrex {

// Timer periods in milliseconds (already scaled; those the scanner's answer has to
// beat by timing::reply_ms) and the limits of the watchdogs.
struct Periods
{
    int send_step = timing::ms(50);    // Timer1: restore sends the next line
    int no_record = timing::reply_ms(1000);  // Timer2: backup's "NG" after a quiet second
    int stall = timing::reply_ms(750);  // Timer3: backup's stall watchdog tick
    int resend = timing::reply_ms(1000);     // Timer4: restore's resend after silence
    int ack = timing::ms(50);          // Timer5: backup's "OK" after a record
    int gather = timing::reply_ms(2000);     // a reply must end with CR within this
    int identity_wait = timing::reply_ms(30000); // restore: the identity must come within this
    int backup_silence = timing::reply_ms(15000); // backup: the scanner has given up
    int max_silent_resends = 10;       // restore: resends without any answer
    int max_retries = 15;              // restore: "NG" answers of a run
};

// What the engine shows in its window.
struct View
{
    std::function<void(const QString &)> status;
    std::function<void(int)> progress;
    std::function<void(bool)> buttons_enabled;
    std::function<void()> beep;
    ui::Prompts *prompts = nullptr; // messages and file choosers; none: nothing shown, nothing chosen
};

class Engine
{
public:
    explicit Engine(View view, const SettingsStore *device_map = nullptr, int clone_model = kThisModel);
    ~Engine();

    void set_periods(const Periods &p);

    const ModelRow &model() const { return m_model; }
    int port_nr() const { return m_port_nr; }
    void set_port_nr(int n) { m_port_nr = n; }
    int clone_mode() const { return m_clone_mode; }
    int rec_count() const { return m_rec_count; }
    int retry_count() const { return m_retry_count; }
    bool running() const { return m_running; }
    bool port_open() const { return m_port.is_open(); }
    QString rx_text() const { return m_rx_text; }
    // The restore trace, in the program's folder.
    static QString trace_path();

    // "Make Backup from Scanner".
    void start_backup();

    // "Restore a Backup file to Scanner".
    void start_restore();

    // "Stop": nothing goes to the scanner; what was written stays on disk.
    void stop();

private:
    // --- port and files ---
    bool port_chosen();

    bool open_port();

    static QString program_dir() { return folders::special_folder(folders::Special::Program); }

    void close_files();

    void write_line(const QString &line);

    void trace(const QString &line);

    void send(const QString &text) { m_port.output(text); }

    void tell(const QString &text, ui::Icon icon = ui::Icon::None);
    QString choose(ui::FileRequest::Kind kind);
    void status(const QString &s);
    void progress(int p);
    void set_running(bool on);

    // Everything a finished, stopped or failed transfer leaves behind: port
    // closed, timers off, files closed, buttons back.
    void end_transfer();

    // A transfer that can't go on: said once, and left idle.
    void fail(const QString &message);

    // --- receiving ---
    void on_received();

    // --- backup ---
    void backup_reply();

    void refuse_record();

    void timer5();

    void timer2() { send(QStringLiteral("NG\r")); }

    void timer3();

    // --- restore ---
    void restore_reply();

    QString next_line();

    void timer1();

    void timer4();

    View m_view;
    const ModelRow &m_model;
    Periods m_p;
    SerialPort m_port;
    QTimer m_timer1, m_timer2, m_timer3, m_timer4, m_timer5;
    QTimer m_identity, m_silence;
    QFile m_clone_file;
    QFile m_trace;
    QStringList m_lines;
    int m_next_line = 0;

    int m_port_nr = 1;
    int m_clone_mode = 0;
    QString m_rx_text;
    int m_rec_count = 0;
    int m_retry_count = 0;
    int m_read_next = 0;
    int m_last_count = 0;
    int m_silent_resends = 0;
    QString m_cur_line;
    bool m_running = false;
    bool m_gathering = false;
    bool m_mdl_seen = false;
};

} // namespace mirrex
