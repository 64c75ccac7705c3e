/*
 * Engine runs a serial clone transfer with a scanner, in one of two modes selected by
 * m_clone_mode. In backup (1) the scanner sends records, which are written to a clone file. In
 * restore (2) the lines of a checked file are sent and the scanner acknowledges each one. Incoming
 * data reaches on_received, which gathers text up to a carriage return and routes it to
 * backup_reply or restore_reply. Single-shot timers pace the sending and detect silence. Each
 * ending path runs end_transfer, which stops timers, closes the port and files and re-enables the
 * view's buttons. Every view callback is optional.
 */
#include "clone_utility/clone_engine.h"

#include <QElapsedTimer>

namespace mirrex {

Engine::Engine(View view, const SettingsStore *device_map, int clone_model)
    : m_view(std::move(view)), m_model(model_row(clone_model))
{
    m_port.set_store(device_map);
    m_port.set_settings(QStringLiteral("57600,n,8,1"));
    // The model row's line settings are applied after the default, so they take precedence.
    m_port.set_settings(m_model.line_settings);
    // The threshold is raised to 1 only once a transfer starts, and end_transfer drops it back to
    // 0.
    m_port.set_rthreshold(0);
    // m_timer3 is left repeating so that it checks for stalls on every period until it is stopped.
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
    // Default periods give every timer an interval before any of them can be started.
    set_periods(Periods());
}

Engine::~Engine()
{
    m_port.close();
}

void Engine::set_periods(const Periods &p)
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

QString Engine::trace_path()
{
    return folders::join(folders::special_folder(folders::Special::Program), QStringLiteral("logclone.txt"));
}

void Engine::start_backup()
{
    close_files();
    if (!port_chosen())
        return;
    status(QStringLiteral("Backup."));
    if (!open_port())
        return;
    // The port is opened before the file is chosen; cancelling the file request closes it again.
    const QString chosen = choose(ui::FileRequest::Save);
    if (chosen.isEmpty()) {
        status(QStringLiteral("None"));
        m_port.close();
        return;
    }
    const QString name = backup_file_name(chosen);
    m_rec_count = 0;
    tell(prompt(m_model, true));
    status(QStringLiteral("Waiting for SCAN key pressed at scanner keyboard"));
    m_clone_file.setFileName(name);
    if (!m_clone_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_port.close();
        status(QStringLiteral("None"));
        tell(QStringLiteral("Can't write the clone file %1.").arg(name), ui::Icon::Exclamation);
        return;
    }
    set_running(true);
    // Stale input, leftover text and the MDL flag are cleared so that old bytes are not taken as
    // the first reply. The mode is set before the threshold so that incoming data is routed to
    // backup_reply.
    m_port.discard_input();
    m_rx_text.clear();
    m_mdl_seen = false;
    m_clone_mode = 1;
    m_port.set_rthreshold(1);
}

void Engine::start_restore()
{
    close_files();
    if (!port_chosen())
        return;
    m_read_next = 0;
    m_retry_count = 0;
    status(QStringLiteral("Restore."));
    if (!open_port())
        return;
    // Unlike backup, the mode is set before the file is chosen.
    m_clone_mode = 2;
    const QString chosen = choose(ui::FileRequest::Open);
    if (chosen.isEmpty()) {
        status(QStringLiteral("None"));
        m_port.close();
        return;
    }
    const QString name = restore_file_name(chosen, m_model);
    m_rx_text.clear();
    RestoreFile file = check_restore_file(name, m_model);
    if (!file.ok) {
        tell(file.message);
        status(QStringLiteral("None"));
        m_port.close();
        return;
    }
    tell(restore_warning(), ui::Icon::Critical);
    m_trace.setFileName(trace_path());
    // If the trace file fails to open, trace() silently does nothing.
    m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate);
    tell(prompt(m_model, false));
    m_lines = std::move(file.lines);
    m_next_line = 0;
    m_silent_resends = 0;
    set_running(true);
    m_port.set_rthreshold(1);
    if (!m_port.is_open())
        open_port();
    // The identity timer bounds the wait for the scanner's answer to this query.
    m_port.output(QStringLiteral("MDL\r"));
    m_identity.start();
}

void Engine::stop()
{
    end_transfer();
    m_rec_count = 0;
    progress(0);
    status(QStringLiteral("Operation cancelled by user."));
}

bool Engine::port_chosen()
{
    // A port number of 0 means no port has been selected.
    if (m_port_nr != 0)
        return true;
    tell(QStringLiteral("Please select comport first."));
    return false;
}

bool Engine::open_port()
{
    if (!port_chosen())
        return false;
    m_port.set_comm_port(m_port_nr);
    const int err = m_port.open();
    if (err == serial::kNoError)
        return true;
    // Any failure ends the operation; the two known ones have their own words.
    tell(err == serial::kPortInUse ? QStringLiteral("Comport already in use.") : QStringLiteral("Comport not available."));
    status(QStringLiteral("Select different comport."));
    return false;
}

void Engine::close_files()
{
    m_clone_file.close();
    m_lines.clear();
    m_trace.close();
}

void Engine::write_line(const QString &line)
{
    if (!m_clone_file.isOpen())
        return;
    // Writes Latin-1 with CRLF and flushes after each line, so a stopped backup keeps every line
    // already written.
    m_clone_file.write(line.toLatin1() + "\r\n");
    m_clone_file.flush();
}

void Engine::trace(const QString &line)
{
    if (!m_trace.isOpen())
        return;
    m_trace.write(line.toLatin1() + "\r\n");
    m_trace.flush();
}

void Engine::tell(const QString &text, ui::Icon icon)
{
    if (m_view.prompts)
        m_view.prompts->tell(text, icon);
}

QString Engine::choose(ui::FileRequest::Kind kind)
{
    if (!m_view.prompts)
        return QString();
    return m_view.prompts->choose({kind, QString(), program_dir(), m_model.filter, {}});
}

void Engine::status(const QString &s)
{
    if (m_view.status)
        m_view.status(s);
}

void Engine::progress(int p)
{
    if (m_view.progress)
        m_view.progress(p);
}

void Engine::set_running(bool on)
{
    m_running = on;
    if (m_view.buttons_enabled)
        m_view.buttons_enabled(!on);
}

// This is also called when nothing is running, and calling it twice does no harm: it stops, closes
// and resets, and close_files closes the clone file as well.
void Engine::end_transfer()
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

void Engine::fail(const QString &message)
{
    end_transfer();
    status(m_clone_mode == 1 ? QStringLiteral("Backup stopped.") : QStringLiteral("Restore stopped."));
    tell(message, ui::Icon::Exclamation);
}

void Engine::on_received()
{
    // The flag stops re-entry while the loop below waits for input, and data is ignored when no
    // transfer is running.
    if (m_gathering || !m_running)
        return;
    m_gathering = true;
    QElapsedTimer clock;
    clock.start();
    bool timed_out = false;
    // The loop gathers until the text ends in CR or the gather budget runs out. With a budget of
    // 500 ms and 320 ms elapsed, it waits at most 180 ms more.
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
    // A backup timeout stops timers 2 and 3 but keeps the partial text and the transfer. In
    // restore, partial text still goes to restore_reply.
    if (timed_out && m_clone_mode == 1) {
        m_timer2.stop();
        m_timer3.stop();
        tell(QStringLiteral("Communication timeout, try again."));
        return;
    }
    if (m_clone_mode == 1)
        backup_reply();
    else if (m_clone_mode == 2)
        restore_reply();
}

void Engine::backup_reply()
{
    // Restarting the single-shot silence timer on each reply makes it fire only after
    // backup_silence ms with no reply at all.
    if (m_mdl_seen)
        m_silence.start();
    // Every reply is counted, MDL included, and refuse_record takes the count back. Progress is
    // capped at 100, and a count equal to half of kBackupProgressBase shows 50.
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
        // m_rx_text still ends in CR, so kRecLen includes it. Restore sends kRecLen - 1 characters
        // plus CR, which matches this length.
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
        // The model line is added only when the count matches, and the file is closed before
        // end_transfer.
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
        tell(ok ? QStringLiteral("Clone end. Transfer OK.") : QStringLiteral("Clone end. Transfer Bad."));
        return;
    }
    if (m_rx_text.startsWith(QLatin1String("SUM"))) {
        const bool ok = m_rec_count == kEndCount;
        // Unlike END, the sum and model lines are written whether the count matched or not.
        write_line(sum_line(m_rx_text));
        write_line(m_model.model_line);
        m_rx_text.clear();
        m_clone_file.close();
        status(ok ? QStringLiteral("Clone End, OK") : QStringLiteral("Clone End, Transfer NOT OK"));
        m_port.set_rthreshold(0);
        send(QStringLiteral("OK\r"));
        end_transfer();
        progress(0);
        tell(ok ? QStringLiteral("Clone end. Transfer OK.") : QStringLiteral("Clone end. Transfer NOT OK, try again."));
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

void Engine::refuse_record()
{
    status(QStringLiteral("Data format error 1 %1-%2").arg(m_rx_text.size()).arg(kRecLen));
    // Taking back the count means the record the scanner resends is numbered the same as the
    // refused one.
    --m_rec_count;
    send(QStringLiteral("NG\r"));
}

void Engine::timer5()
{
    if (m_port.is_open())
        send(QStringLiteral("OK\r"));
}

void Engine::timer3()
{
    // This runs once per stall period. If the count has not moved since the previous tick and lies
    // within the bounds, the scanner is prodded with NG and the watchdog stops. m_last_count is
    // updated on every tick.
    if (m_rec_count == m_last_count && m_rec_count > 10 && m_rec_count < 4103) {
        if (m_view.beep)
            m_view.beep();
        send(QStringLiteral("NG\r\n"));
        m_timer3.stop();
    }
    m_last_count = m_rec_count;
}

void Engine::restore_reply()
{
    // Any reply cancels the pending resend and resets the count of silent resends.
    m_timer4.stop();
    m_silent_resends = 0;
    bool known = false;
    if (m_rx_text.contains(m_model.identity)) {
        m_identity.stop();
        m_rx_text.clear();
        status(m_model.detected_status);
        m_rec_count = 0;
        // read_next = 1 makes timer1 take the first file line.
        m_read_next = 1;
        m_timer1.start();
        return;
    }
    // The identity timer still running means this is the first reply, and it was not the identity.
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
        // read_next = 1 makes timer1 advance to the next line; m_retry_count is not reset here.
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
        // read_next = 0 makes timer1 resend m_cur_line unchanged. With max_retries 3, three
        // refusals are retried, and the fourth fails with a message of 4 refusals.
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

QString Engine::next_line()
{
    // Past the end of the file, the last line keeps being returned.
    if (m_next_line < m_lines.size())
        m_cur_line = m_lines.at(m_next_line++);
    return m_cur_line;
}

void Engine::timer1()
{
    m_timer1.stop();
    // Until the count reaches kFileLines - 1, each line is trimmed to kRecLen - 1 characters and
    // waits for an answer. The final line goes out untrimmed, followed by END, and the transfer
    // ends without waiting for any reply.
    if (m_rec_count < kFileLines - 1) {
        if (m_read_next == 1)
            m_cur_line = next_line().left(kRecLen - 1);
        trace(QStringLiteral("sending: %1 %2 lc:%3").arg(m_cur_line).arg(m_read_next).arg(m_rec_count));
        // The resend timer is armed as the deadline for this line's answer.
        m_timer4.start();
        status(QStringLiteral("sending: ") + QString::number(m_rec_count));
        send(m_cur_line + QLatin1Char('\r'));
        return;
    }
    m_cur_line = next_line();
    // Lowering the threshold keeps any reply to the closing sends from being routed.
    m_port.set_rthreshold(0);
    send(m_cur_line + QLatin1Char('\r'));
    trace(QStringLiteral("sending end: tlt ") + QString::number(m_rec_count));
    send(QStringLiteral("END\r"));
    end_transfer();
    status(QStringLiteral("Restore finished."));
    tell(restore_finished());
}

void Engine::timer4()
{
    m_timer4.stop();
    // The count is reset by any reply; with max_silent_resends 2, the third silence in a row
    // fails.
    if (++m_silent_resends > m_p.max_silent_resends) {
        fail(QStringLiteral("No answer from the scanner. Restore stopped after %1 records; the scanner's memory "
                            "is incomplete.")
                 .arg(m_rec_count));
        return;
    }
    // The port is reopened and read_next is cleared, so the same line is sent again.
    m_port.close();
    trace(QStringLiteral("T4: resending: %1 %2").arg(m_cur_line).arg(m_read_next));
    status(QStringLiteral("T4: Not Good! Retry:") + QString::number(m_retry_count));
    m_read_next = 0;
    m_port.open();
    m_timer1.start();
}

} // namespace mirrex
