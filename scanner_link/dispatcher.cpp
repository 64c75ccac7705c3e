#include "scanner_link/dispatcher.h"

#include "core/numtext.h"
#include "platform/serial_port.h"
#include "platform/timing.h"
#include "scanner_link/records.h"

#include <algorithm>

namespace comlink {

QString line_of(const QString &text, const QString &word)
{
    QString found;
    for (QString line : text.split(QLatin1Char('\r'))) {
        line.remove(QLatin1Char('\n'));
        if (line.section(QLatin1Char(','), 0, 0).trimmed() == word)
            found = line;
        else if (proto::is_bare_refusal(line))
            found = proto::with_word(line, word);
    }
    return found;
}

QString query_line(SerialPort &port, const proto::Command &cmd, double pause_secs)
{
    const proto::StepResult r = proto::waited_step(port, cmd, {cmd.word()}, pause_secs);
    return line_of(r.reply, cmd.word());
}

QString query(SerialPort &port, const proto::Command &cmd, double pause_secs)
{
    // Field 1 is the value; firmware may add fields after it (MEM lists five values).
    const QStringList f = proto::reply_fields(query_line(port, cmd, pause_secs));
    return f.size() >= 2 ? f.at(1) : QString();
}

void enter_program_mode(SerialPort &port, double pause_secs)
{
    using proto::CommandBuilder;
    proto::paced_step(port, CommandBuilder(QStringLiteral("KEY")).field(QStringLiteral("H")).field(QStringLiteral("P")).build(),
                      {QStringLiteral("KEY")}, pause_secs);
    repeat_prg(port, pause_secs);
}

void repeat_prg(SerialPort &port, double pause_secs)
{
    proto::paced_step(port, proto::plain(QStringLiteral("PRG")), {QStringLiteral("PRG")}, pause_secs);
    port.discard_input();
}

} // namespace comlink

LinkDispatcher::LinkDispatcher(SerialPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    m_request_timer.setSingleShot(true);
    m_request_timer.setTimerType(Qt::PreciseTimer);
    m_watchdog.setSingleShot(true);
    connect(&m_request_timer, &QTimer::timeout, this, &LinkDispatcher::write_request);
    connect(&m_watchdog, &QTimer::timeout, this, &LinkDispatcher::on_watchdog);
    connect(&m_port, &SerialPort::received, this, &LinkDispatcher::on_received);
}

LinkDispatcher::~LinkDispatcher() = default;

void LinkDispatcher::trace(const QString &text) const
{
    if (m_trace)
        m_trace(text);
}

void LinkDispatcher::request(const proto::Command &cmd, int kind, int delay_ms, int asked, int next_field)
{
    if (m_stopped)
        return;
    m_cmd = cmd;
    m_word = cmd.word();
    m_kind = kind;
    m_delay = delay_ms;
    m_asked = asked;
    m_next_field = next_field;
    m_fail = 0;
    m_writes = 0;
    m_outstanding = false;
    m_watchdog.stop();
    start_request_timer(delay_ms);
}

void LinkDispatcher::start_request_timer(int delay_ms)
{
    // The event loop wakes on whole milliseconds, rounded up, so a timer of
    // the full delay sends up to a millisecond late on every request. It runs
    // a millisecond short instead and write_request waits out the rest.
    const int ms = timing::ms(delay_ms);
    m_request_due.setPreciseRemainingTime(0, qint64(ms) * 1000000, Qt::PreciseTimer);
    m_request_timer.start(std::max(0, ms - 1));
}

void LinkDispatcher::write_request()
{
    m_request_timer.stop();
    if (m_stopped)
        return;
    if (const qint64 left = m_request_due.remainingTimeNSecs(); left > 1000000) {
        m_request_timer.start(int(left / 1000000));
        return;
    }
    // The last part, under a millisecond, is waited out here: a sleep would
    // risk a late wake-up of its own.
    while (!m_request_due.hasExpired())
        ;
    m_rx.clear();
    m_port.set_rthreshold(1);
    if (!proto::send(m_port, m_cmd)) {
        // A closed port or a refused command: nothing will answer.
        trace(QStringLiteral("not written: ") + (m_cmd.ok() ? m_cmd.line() : m_cmd.error()));
    }
    ++m_writes;
    m_outstanding = true;
    m_watchdog.start(timing::reply_ms(m_periods.watchdog));
}

void LinkDispatcher::on_received()
{
    if (m_stopped) {
        m_port.set_rthreshold(0);
        return;
    }
    // A handler that waits lets events run; the outer pass picks up what comes meanwhile.
    if (m_in_dispatch)
        return;
    m_in_dispatch = true;
    for (;;) {
        m_rx.feed(m_port.input());
        if (m_stopped || !m_rx.has_reply())
            break;
        QString line = m_rx.take_reply();
        if (line.trimmed().isEmpty())
            continue;
        // A bare "ERR"/"NG" answers the request outstanding as "WORD,ERR"/"WORD,NG".
        if (m_outstanding && proto::is_bare_refusal(line))
            line = proto::with_word(line, m_word);
        const QStringList f = proto::reply_fields(line);
        const QString word = f.value(0).trimmed();
        // Copies of an earlier answer are dropped, unless that same request is being asked again.
        if (m_surplus > 0 && word == m_word && line == m_last_line && m_cmd.line() != m_last_cmd) {
            --m_surplus;
            trace(QStringLiteral("dropped (a second answer to the request before): ") + line);
            continue;
        }
        if (!m_outstanding) {
            trace(QStringLiteral("dropped (nothing asked): ") + line);
            continue;
        }
        if (word != m_word) {
            trace(QStringLiteral("dropped (not ") + m_word + QStringLiteral("): ") + line);
            continue;
        }
        if (m_next_field > 0 && m_asked != 0 && num::is_numeric(rec::field(f, m_next_field)) && rec::index_field(f, m_next_field) == m_asked) {
            trace(QStringLiteral("dropped (late answer to the request before): ") + line);
            continue;
        }
        m_outstanding = false;
        m_watchdog.stop();
        m_surplus = m_writes - 1;
        m_last_line = line;
        m_last_cmd = m_cmd.line();
        // Handed over from the event loop, not from inside the port's receive
        // event: a handler that queries the scanner itself gets its answer
        // signalled at once instead of waiting out its pause.
        const int kind = m_kind;
        const int generation = m_generation;
        QTimer::singleShot(0, this, [this, kind, f, line, generation] {
            if (!m_stopped && generation == m_generation)
                emit reply(kind, f, line);
        });
    }
    m_in_dispatch = false;
}

void LinkDispatcher::on_watchdog()
{
    m_watchdog.stop();
    if (m_stopped || !m_outstanding)
        return;
    trace(QStringLiteral("no reply to ") + m_cmd.line());
    fail(false);
}

void LinkDispatcher::reject(const QString &why)
{
    if (m_stopped)
        return;
    trace(QStringLiteral("reply not taken: ") + why);
    fail(true);
}

void LinkDispatcher::fail(bool rejected)
{
    m_outstanding = false;
    m_last_rejected = rejected;
    ++m_fail;
    m_port.discard_input();
    m_rx.clear();
    if (m_fail < comlink::kMaxTries) {
        start_request_timer(m_delay);
        return;
    }
    trace(QStringLiteral("gave up on ") + m_cmd.line());
    emit gave_up(m_kind);
}

void LinkDispatcher::cancel()
{
    ++m_generation; // a reply still on its way to a handler is dropped
    m_request_timer.stop();
    m_watchdog.stop();
    m_outstanding = false;
    m_kind = comlink::kNone;
    m_fail = 0;
    m_surplus = 0;
    m_rx.clear();
    m_port.set_rthreshold(0);
}

void LinkDispatcher::stop()
{
    m_stopped = true;
    m_request_timer.stop();
    m_watchdog.stop();
    m_outstanding = false;
    m_port.set_rthreshold(0);
}
