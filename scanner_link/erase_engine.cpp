/*
 * Runs the erase of ticked systems and the memory reset on top of a LinkDispatcher. Each tick
 * steps m_position down one row and skips unticked rows. For a ticked row it queries memory use
 * straight over the port, then hands a "DSY" to the dispatcher and arms its own reply time-out.
 * on_reply hears every dispatcher reply and picks out "DSY" and "CLR" answers by kind: it
 * schedules the next tick, ends the chain through fail, or ends the reset. request_quiet and
 * restore_watchdog share m_saved_watchdog and m_watchdog_raised, so the dispatcher's watchdog
 * stays raised only while a quiet request is pending.
 */
#include "scanner_link/erase_engine.h"

#include "core/numtext.h"
#include "platform/serial_port.h"
#include "platform/timing.h"
#include "scanner_link/protocol.h"

EraseEngine::EraseEngine(SerialPort &port, LinkDispatcher &dispatcher, QObject *parent)
    : QObject(parent), m_port(port), m_disp(dispatcher)
{
    m_tick.setSingleShot(true);
    m_reply_timeout.setSingleShot(true);
    m_reset_fallback.setSingleShot(true);
    connect(&m_tick, &QTimer::timeout, this, &EraseEngine::erase_tick);
    connect(&m_reply_timeout, &QTimer::timeout, this, &EraseEngine::on_reply_timeout);
    // The fallback ends the reset whether or not "CLR,OK" came. A CLR still awaited is cancelled
    // at the dispatcher, so a late answer is not handed to on_reply.
    connect(&m_reset_fallback, &QTimer::timeout, this, [this] {
        m_reset_fallback.stop();
        if (m_awaiting_clr) {
            m_awaiting_clr = false;
            m_disp.cancel();
        }
        restore_watchdog();
        emit reset_status(QString());
        emit reset_ended();
    });
    connect(&m_disp, &LinkDispatcher::reply, this, &EraseEngine::on_reply);
}

// DSY and CLR are not written twice by the watchdog: erasing may take the
// scanner a while, and our own time-out ends the wait.
void EraseEngine::request_quiet(const proto::Command &cmd, int kind, int wait_ms)
{
    LinkPeriods p = m_disp.periods();
    m_saved_watchdog = p.watchdog;
    // Twice the wait plus a second keeps the watchdog behind our own time-out, so it does not
    // write the command again first. For example, a wait of 6000 ms gives 13000 ms, and a
    // reset_fallback of 35000 ms gives 71000 ms.
    p.watchdog = wait_ms * 2 + 1000;
    m_disp.set_periods(p);
    m_watchdog_raised = true;
    m_disp.request(cmd, kind, 0);
}

void EraseEngine::restore_watchdog()
{
    // Several ending paths call this; only the first puts the saved period back, and the later
    // calls do nothing.
    if (!m_watchdog_raised)
        return;
    m_watchdog_raised = false;
    LinkPeriods p = m_disp.periods();
    p.watchdog = m_saved_watchdog;
    m_disp.set_periods(p);
}

void EraseEngine::start_erase(const QList<Row> &rows)
{
    // A second start while erasing, or after link stop, is ignored.
    if (m_erasing || m_disp.stopped())
        return;
    m_rows = rows;
    // Starts one past the last row because erase_tick decrements before it reads a row: with 3
    // rows it starts at 4, so the first tick visits row 3.
    m_position = static_cast<int>(rows.size()) + 1;
    m_erasing = true;
    m_tick.start(timing::ms(m_periods.tick));
}

void EraseEngine::erase_tick()
{
    m_tick.stop();
    if (!m_erasing)
        return;
    if (m_disp.stopped()) {
        m_erasing = false;
        return;
    }
    --m_position;
    emit status(QStringLiteral("Please Wait, Erasing System(s) "));
    if (m_position <= 0) {
        m_erasing = false;
        emit status(QStringLiteral(" "));
        emit erase_finished();
        return;
    }
    const Row &row = m_rows.at(m_position - 1);
    // An unticked row costs only a tick; nothing is written to the scanner.
    if (!row.ticked) {
        m_tick.start(timing::ms(m_periods.tick));
        return;
    }
    // These steps wait on the port outside the dispatcher, and a wait lets other events run. The
    // checks after them catch a stop or a failure that happened meanwhile.
    comlink::repeat_prg(m_port);
    const QString mem = comlink::query(m_port, proto::plain(QStringLiteral("MEM")), 0.3);
    if (!mem.isEmpty())
        emit memory_used(num::ival(mem));
    if (m_disp.stopped() || !m_erasing)
        return;
    const QString text = QStringLiteral("Please Wait, Erasing System: %1").arg(m_position);
    emit status(text);
    emit system_status(text);
    proto::paced_step(m_port, proto::plain(QStringLiteral("PRG")), {QStringLiteral("PRG")}, 0.2);
    // What PRG left in the input is read away here, so it never reaches the dispatcher as an
    // answer to DSY.
    m_port.input();
    if (m_disp.stopped() || !m_erasing)
        return;
    const proto::Command dsy = proto::indexed(QStringLiteral("DSY"), row.index);
    if (!dsy.ok()) {
        fail(QStringLiteral("System %1 could not be erased: %2").arg(row.name, dsy.error()));
        return;
    }
    request_quiet(dsy, comlink::kDsy, m_periods.reply_timeout);
    m_reply_timeout.start(timing::reply_ms(m_periods.reply_timeout));
}

void EraseEngine::on_reply(int kind, const QStringList &, const QString &line)
{
    if (kind == comlink::kDsy && m_erasing) {
        m_reply_timeout.stop();
        restore_watchdog();
        // Anything else, such as "DSY,ERR" made from a bare refusal, stops the chain at this row.
        if (line.contains(QLatin1String("DSY,OK"))) {
            // Rows are walked from last to first, so removing this row does not shift any row
            // still to be visited.
            emit row_erased(m_position);
            m_tick.start(timing::ms(m_periods.tick));
        } else {
            const Row &row = m_rows.at(m_position - 1);
            fail(QStringLiteral("The scanner refused to erase the system \"%1\" (reply: %2).\n"
                                "The systems not erased yet stay in the scanner.")
                     .arg(row.name, line.trimmed()));
        }
    } else if (kind == comlink::kClr && m_awaiting_clr) {
        // A CLR reply other than OK is ignored; the fallback ends the wait.
        if (line.contains(QLatin1String("CLR,OK"))) {
            m_awaiting_clr = false;
            restore_watchdog();
            emit reset_status(QString());
            emit reset_cleared();
        }
    }
}

void EraseEngine::on_reply_timeout()
{
    if (!m_erasing)
        return;
    // Cancelling drops a DSY answer that arrives after the time-out.
    m_disp.cancel();
    restore_watchdog();
    const Row &row = m_rows.at(m_position - 1);
    fail(QStringLiteral("The scanner did not answer the erase of the system \"%1\".\n"
                        "The systems not erased yet stay in the scanner.")
             .arg(row.name));
}

void EraseEngine::fail(const QString &message)
{
    m_erasing = false;
    m_tick.stop();
    m_reply_timeout.stop();
    restore_watchdog();
    emit status(QStringLiteral(" "));
    emit erase_failed(message);
}

int EraseEngine::start_reset(int comport, int baud)
{
    // An open error returns before the dispatcher or any state is touched.
    const int err = proto::open_port(m_port, comport, baud);
    if (err != serial::kNoError)
        return err;
    m_disp.cancel();
    m_port.set_rthreshold(0);
    comlink::enter_program_mode(m_port);
    m_awaiting_clr = true;
    // The fallback period also sizes the raised watchdog of the CLR request below.
    m_reset_fallback.start(timing::reply_ms(m_periods.reset_fallback));
    emit reset_status(QStringLiteral("Please wait 10-30 seconds!"));
    request_quiet(proto::plain(QStringLiteral("CLR")), comlink::kClr, m_periods.reset_fallback);
    return serial::kNoError;
}

void EraseEngine::stop()
{
    // Ends both chains without emitting any ending signal.
    m_erasing = false;
    m_awaiting_clr = false;
    m_tick.stop();
    m_reply_timeout.stop();
    m_reset_fallback.stop();
    restore_watchdog();
}
