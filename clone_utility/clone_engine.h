#pragma once
// The clone transfers of the utility: a backup plays the slave scanner of the
// wired-clone transfer and writes the records it takes into a clone file; a
// restore plays the master and sends a clone file back. Replies are gathered
// on the port's receive events; timers pace the sending and watch for silence.
// Header only: the utility's window and the tests both build it.
#include "clone_utility/clone_file.h"
#include "clone_utility/clone_model.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/timing.h"
#include "platform/ui_service.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <functional>

class SettingsStore;

namespace mirrex {

// Timer periods in milliseconds (already scaled) and the limits of the watchdogs.
struct Periods
{
    int send_step = timing::ms(50);    // Timer1: restore sends the next line
    int no_record = timing::ms(1000);  // Timer2: backup's "NG" after a quiet second
    int stall = timing::ms(750);       // Timer3: backup's stall watchdog tick
    int resend = timing::ms(1000);     // Timer4: restore's resend after silence
    int ack = timing::ms(50);          // Timer5: backup's "OK" after a record
    int gather = timing::ms(2000);     // a reply must end with CR within this
    int identity_wait = timing::ms(30000); // restore: the identity must come within this
    int backup_silence = timing::ms(15000); // backup: the scanner has given up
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
    QWidget *parent = nullptr;
};

class Engine
{
public:
    explicit Engine(View view, const SettingsStore *device_map = nullptr, int clone_model = kThisModel)
        : m_view(std::move(view)), m_model(model_row(clone_model))
    {
        m_port.set_store(device_map);
        m_port.set_settings(QStringLiteral("57600,n,8,1"));
        m_port.set_settings(m_model.line_settings);
        m_port.set_rthreshold(0);
        for (QTimer *t : {&m_timer1, &m_timer2, &m_timer4, &m_timer5, &m_identity, &m_silence})
            t->setSingleShot(true);
        QObject::connect(&m_timer1, &QTimer::timeout, [this] { timer1(); });
        QObject::connect(&m_timer2, &QTimer::timeout, [this] { timer2(); });
        QObject::connect(&m_timer3, &QTimer::timeout, [this] { timer3(); });
        QObject::connect(&m_timer4, &QTimer::timeout, [this] { timer4(); });
        QObject::connect(&m_timer5, &QTimer::timeout, [this] { timer5(); });
        QObject::connect(&m_identity, &QTimer::timeout, [this] {
            fail(QStringLiteral("No answer from the scanner. Check that it shows \"Clone Slave\", that SCAN was "
                                "pressed and that the cable is on the chosen port. Nothing was written to the "
                                "scanner."));
        });
        QObject::connect(&m_silence, &QTimer::timeout, [this] {
            fail(QStringLiteral("The scanner stopped sending. Backup stopped after %1 replies; the clone file "
                                "is incomplete.")
                     .arg(m_rec_count));
        });
        QObject::connect(&m_port, &SerialPort::received, [this] { on_received(); });
        set_periods(Periods());
    }
    ~Engine()
    {
        m_port.close();
    }

    void set_periods(const Periods &p)
    {
        m_p = p;
        m_timer1.setInterval(p.send_step);
        m_timer2.setInterval(p.no_record);
        m_timer3.setInterval(p.stall);
        m_timer4.setInterval(p.resend);
        m_timer5.setInterval(p.ack);
        m_identity.setInterval(p.identity_wait);
        m_silence.setInterval(p.backup_silence);
    }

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
    static QString trace_path()
    {
        return folders::join(folders::special_folder(folders::Special::Program), QStringLiteral("logclone.txt"));
    }

    // "Make Backup from Scanner".
    void start_backup()
    {
        close_files();
        if (!port_chosen())
            return;
        status(QStringLiteral("Backup."));
        if (!open_port())
            return;
        const QString chosen = ui::save_file(QString(), program_dir(), m_model.filter, m_view.parent);
        if (chosen.isEmpty()) {
            status(QStringLiteral("None"));
            m_port.close();
            return;
        }
        const QString name = backup_file_name(chosen);
        m_rec_count = 0;
        ui::msgbox(prompt(m_model, true), ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
        status(QStringLiteral("Waiting for SCAN key pressed at scanner keyboard"));
        m_clone_file.setFileName(name);
        if (!m_clone_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_port.close();
            status(QStringLiteral("None"));
            ui::msgbox(QStringLiteral("Can't write the clone file %1.").arg(name), ui::Buttons::Ok,
                       ui::Icon::Exclamation, QString(), m_view.parent);
            return;
        }
        set_running(true);
        m_port.discard_input();
        m_rx_text.clear();
        m_mdl_seen = false;
        m_clone_mode = 1;
        m_port.set_rthreshold(1);
    }

    // "Restore a Backup file to Scanner".
    void start_restore()
    {
        close_files();
        if (!port_chosen())
            return;
        m_read_next = 0;
        m_retry_count = 0;
        status(QStringLiteral("Restore."));
        if (!open_port())
            return;
        m_clone_mode = 2;
        const QString chosen = ui::open_file(QString(), program_dir(), m_model.filter, m_view.parent);
        if (chosen.isEmpty()) {
            status(QStringLiteral("None"));
            m_port.close();
            return;
        }
        const QString name = restore_file_name(chosen, m_model);
        m_rx_text.clear();
        RestoreFile file = check_restore_file(name, m_model);
        if (!file.ok) {
            ui::msgbox(file.message, ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
            status(QStringLiteral("None"));
            m_port.close();
            return;
        }
        ui::msgbox(restore_warning(), ui::Buttons::Ok, ui::Icon::Critical, QString(), m_view.parent);
        m_trace.setFileName(trace_path());
        m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ui::msgbox(prompt(m_model, false), ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
        m_lines = std::move(file.lines);
        m_next_line = 0;
        m_silent_resends = 0;
        set_running(true);
        m_port.set_rthreshold(1);
        if (!m_port.is_open())
            open_port();
        m_port.output(QStringLiteral("MDL\r"));
        m_identity.start();
    }

    // "Stop": nothing goes to the scanner; what was written stays on disk.
    void stop()
    {
        end_transfer();
        m_rec_count = 0;
        progress(0);
        status(QStringLiteral("Operation cancelled by user."));
    }

private:
    // --- port and files ---
    bool port_chosen()
    {
        if (m_port_nr != 0)
            return true;
        ui::msgbox(QStringLiteral("Please select comport first."), ui::Buttons::Ok, ui::Icon::None, QString(),
                   m_view.parent);
        return false;
    }

    bool open_port()
    {
        if (!port_chosen())
            return false;
        m_port.set_comm_port(m_port_nr);
        const int err = m_port.open();
        if (err == serial::kNoError)
            return true;
        // Any failure ends the operation; the two known ones have their own words.
        ui::msgbox(err == serial::kPortInUse ? QStringLiteral("Comport already in use.")
                                             : QStringLiteral("Comport not available."),
                   ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
        status(QStringLiteral("Select different comport."));
        return false;
    }

    static QString program_dir() { return folders::special_folder(folders::Special::Program); }

    void close_files()
    {
        m_clone_file.close();
        m_lines.clear();
        m_trace.close();
    }

    void write_line(const QString &line)
    {
        if (!m_clone_file.isOpen())
            return;
        m_clone_file.write(line.toLatin1() + "\r\n");
        m_clone_file.flush();
    }

    void trace(const QString &line)
    {
        if (!m_trace.isOpen())
            return;
        m_trace.write(line.toLatin1() + "\r\n");
        m_trace.flush();
    }

    void send(const QString &text) { m_port.output(text); }

    void status(const QString &s)
    {
        if (m_view.status)
            m_view.status(s);
    }
    void progress(int p)
    {
        if (m_view.progress)
            m_view.progress(p);
    }
    void set_running(bool on)
    {
        m_running = on;
        if (m_view.buttons_enabled)
            m_view.buttons_enabled(!on);
    }

    // Everything a finished, stopped or failed transfer leaves behind: port
    // closed, timers off, files closed, buttons back.
    void end_transfer()
    {
        m_port.set_rthreshold(0);
        m_retry_count = 0;
        m_trace.close();
        m_port.close();
        for (QTimer *t : {&m_timer1, &m_timer2, &m_timer3, &m_timer4, &m_identity, &m_silence})
            t->stop();
        close_files();
        set_running(false);
    }

    // A transfer that can't go on: said once, and left idle.
    void fail(const QString &message)
    {
        end_transfer();
        status(m_clone_mode == 1 ? QStringLiteral("Backup stopped.") : QStringLiteral("Restore stopped."));
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), m_view.parent);
    }

    // --- receiving ---
    void on_received()
    {
        if (m_gathering || !m_running)
            return;
        m_gathering = true;
        QElapsedTimer clock;
        clock.start();
        bool timed_out = false;
        for (;;) {
            m_rx_text += m_port.input();
            if (m_rx_text.endsWith(QLatin1Char('\r')))
                break;
            const qint64 left = m_p.gather - clock.elapsed();
            if (left <= 0 || !m_port.is_open()) {
                timed_out = true;
                break;
            }
            m_port.wait_for_input(static_cast<int>(left), false);
        }
        m_gathering = false;
        if (timed_out && m_clone_mode == 1) {
            m_timer2.stop();
            m_timer3.stop();
            ui::msgbox(QStringLiteral("Communication timeout, try again."), ui::Buttons::Ok, ui::Icon::None,
                       QString(), m_view.parent);
            return;
        }
        if (m_clone_mode == 1)
            backup_reply();
        else if (m_clone_mode == 2)
            restore_reply();
    }

    // --- backup ---
    void backup_reply()
    {
        if (m_mdl_seen)
            m_silence.start();
        ++m_rec_count;
        progress(std::min(100, m_rec_count * 100 / kBackupProgressBase));
        bool taken = false;
        if (m_rx_text.contains(QLatin1String("MDL"))) {
            send(m_model.identity + QLatin1Char('\r'));
            m_rx_text.clear();
            status(m_model.mdl_status);
            m_timer3.start();
            m_mdl_seen = true;
            m_silence.start();
            taken = true;
        }
        if (m_rx_text.startsWith(QLatin1String("CLN"))) {
            if (m_rx_text.size() == kRecLen) {
                m_timer2.stop();
                write_line(record_line(m_rx_text, m_rec_count));
                status(QStringLiteral("Data transfer in progress: ") + QString::number(m_rec_count + 7));
                m_timer5.start();
                m_timer2.start();
                if (!m_timer3.isActive())
                    m_timer3.start();
            } else {
                refuse_record();
            }
            m_rx_text.clear();
            taken = true;
        }
        if (m_rx_text.startsWith(QLatin1String("END"))) {
            const bool ok = m_rec_count == kEndCount;
            if (ok)
                write_line(m_model.model_line);
            m_clone_file.close();
            end_transfer();
            if (ok) {
                progress(0);
                status(QStringLiteral("END received. Backup status: OK."));
            } else {
                status(QStringLiteral("END received. Backup status: Bad. ") + QString::number(m_rec_count));
            }
            ui::msgbox(ok ? QStringLiteral("Clone end. Transfer OK.") : QStringLiteral("Clone end. Transfer Bad."),
                       ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
            return;
        }
        if (m_rx_text.startsWith(QLatin1String("SUM"))) {
            const bool ok = m_rec_count == kEndCount;
            write_line(sum_line(m_rx_text));
            write_line(m_model.model_line);
            m_rx_text.clear();
            m_clone_file.close();
            status(ok ? QStringLiteral("Clone End, OK") : QStringLiteral("Clone End, Transfer NOT OK"));
            m_port.set_rthreshold(0);
            send(QStringLiteral("OK\r"));
            end_transfer();
            progress(0);
            ui::msgbox(ok ? QStringLiteral("Clone end. Transfer OK.")
                          : QStringLiteral("Clone end. Transfer NOT OK, try again."),
                       ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
            return;
        }
        // Once records flow, text that is no message at all (line noise) is
        // refused like a damaged record, so that the scanner sends it again
        // instead of everything after it piling up unread.
        if (!taken && m_mdl_seen && !m_rx_text.isEmpty()) {
            refuse_record();
            m_rx_text.clear();
        }
    }

    void refuse_record()
    {
        status(QStringLiteral("Data format error 1 %1-%2").arg(m_rx_text.size()).arg(kRecLen));
        --m_rec_count;
        send(QStringLiteral("NG\r"));
    }

    void timer5()
    {
        if (m_port.is_open())
            send(QStringLiteral("OK\r"));
    }

    void timer2() { send(QStringLiteral("NG\r")); }

    void timer3()
    {
        if (m_rec_count == m_last_count && m_rec_count > 10 && m_rec_count < 4103) {
            if (m_view.beep)
                m_view.beep();
            send(QStringLiteral("NG\r\n"));
            m_timer3.stop();
        }
        m_last_count = m_rec_count;
    }

    // --- restore ---
    void restore_reply()
    {
        m_timer4.stop();
        m_silent_resends = 0;
        bool known = false;
        if (m_rx_text.contains(m_model.identity)) {
            m_identity.stop();
            m_rx_text.clear();
            status(m_model.detected_status);
            m_rec_count = 0;
            m_read_next = 1;
            m_timer1.start();
            return;
        }
        if (m_identity.isActive()) {
            // Something else answered "MDL": not a scanner waiting as clone slave.
            const QString reply = m_rx_text.trimmed();
            m_rx_text.clear();
            fail(QStringLiteral("The scanner did not answer as a %1 in \"Clone Slave\" mode (reply: %2). Nothing "
                                "was written to the scanner.")
                     .arg(m_model.scanner, reply));
            return;
        }
        if (m_rx_text.startsWith(QLatin1String("OK"))) {
            m_read_next = 1;
            trace(QStringLiteral("comm: OK"));
            ++m_rec_count;
            m_rx_text.clear();
            progress(m_rec_count * 100 / kEndCount);
            status(QStringLiteral("Data transfer in progress: ") + QString::number(m_rec_count));
            m_timer1.start();
            known = true;
        }
        if (!known) {
            // "NG", or anything else the scanner did not take: the same line again.
            const bool ng = m_rx_text.startsWith(QLatin1String("NG"));
            const QString reply = m_rx_text.trimmed();
            m_read_next = 0;
            m_rx_text.clear();
            trace(ng ? QStringLiteral("comm: NG") : QStringLiteral("comm: ") + reply);
            status(QStringLiteral("Not Good! Retry:") + QString::number(m_retry_count));
            if (m_retry_count < m_p.max_retries) {
                ++m_retry_count;
                m_timer1.start();
            } else {
                fail(QStringLiteral("The scanner refused the data %1 times (last reply: %2). Restore stopped after "
                                    "%3 records; the scanner's memory is incomplete.")
                         .arg(m_retry_count + 1)
                         .arg(reply)
                         .arg(m_rec_count));
            }
        }
    }

    QString next_line()
    {
        if (m_next_line < m_lines.size())
            m_cur_line = m_lines.at(m_next_line++);
        return m_cur_line;
    }

    void timer1()
    {
        m_timer1.stop();
        if (m_rec_count < kFileLines - 1) {
            if (m_read_next == 1)
                m_cur_line = next_line().left(kRecLen - 1);
            trace(QStringLiteral("sending: %1 %2 lc:%3").arg(m_cur_line).arg(m_read_next).arg(m_rec_count));
            m_timer4.start();
            status(QStringLiteral("sending: ") + QString::number(m_rec_count));
            send(m_cur_line + QLatin1Char('\r'));
            return;
        }
        m_cur_line = next_line();
        m_port.set_rthreshold(0);
        send(m_cur_line + QLatin1Char('\r'));
        trace(QStringLiteral("sending end: tlt ") + QString::number(m_rec_count));
        send(QStringLiteral("END\r"));
        end_transfer();
        status(QStringLiteral("Restore finished."));
        ui::msgbox(restore_finished(), ui::Buttons::Ok, ui::Icon::None, QString(), m_view.parent);
    }

    void timer4()
    {
        m_timer4.stop();
        if (++m_silent_resends > m_p.max_silent_resends) {
            fail(QStringLiteral("No answer from the scanner. Restore stopped after %1 records; the scanner's memory "
                                "is incomplete.")
                     .arg(m_rec_count));
            return;
        }
        m_port.close();
        trace(QStringLiteral("T4: resending: %1 %2").arg(m_cur_line).arg(m_read_next));
        status(QStringLiteral("T4: Not Good! Retry:") + QString::number(m_retry_count));
        m_read_next = 0;
        m_port.open();
        m_timer1.start();
    }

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
