/*
 * Runs a QuickKey read or write as one macro through LiveKeys: PRG, then QSL or the write line,
 * then EPG, then KEY,S,P unless the scanner is holding. The reply to step 1 is kept, EPG's reply
 * clears the program-mode flag, and the sequence's done call turns the kept reply into an outcome
 * that is reported on the next event-loop turn.
 */
#include "scanner_link/live_qkeys.h"

#include "scanner_link/live_poll.h"
#include "scanner_link/protocol.h"

#include <QPointer>
#include <QTimer>

namespace live_qkeys {

live::KeySequence exchange(const QString &write_line, bool hold_shown)
{
    live::KeySequence s;
    s.macro = true;
    s.steps << live::KeyStep{QStringLiteral("PRG"), kPause};
    if (write_line.isEmpty())
        s.steps << live::KeyStep{QStringLiteral("QSL"), kReadPause};
    else
        s.steps << live::KeyStep{write_line, kPause};
    s.steps << live::KeyStep{QStringLiteral("EPG"), kPause};
    // A scanner left holding stays on its channel.
    if (!hold_shown)
        s.steps << live::KeyStep{QStringLiteral("KEY,S,P"), 0};
    return s;
}

sysqk::Flags reported_off(const QString &status)
{
    sysqk::Flags f{};
    // Example: status "120" gives the flags false, true, false; keys past the status length stay
    // false, and characters past kKeys are ignored.
    for (int c = 0; c < sysqk::kKeys && c < status.size(); ++c)
        f[size_t(c)] = status.at(c) == QLatin1Char('2');
    return f;
}

} // namespace live_qkeys

LiveQkeys::LiveQkeys(LivePoll &link, LiveKeys &keys, QObject *parent) : QObject(parent), m_link(link), m_keys(keys) {}

bool LiveQkeys::read(bool hold_shown) { return start(QString(), hold_shown); }

bool LiveQkeys::send(const QString &status, bool hold_shown)
{
    const QString line = qsl_link::command_line(status);
    if (line.isEmpty())
        return false;
    return start(line, hold_shown);
}

bool LiveQkeys::start(const QString &write_line, bool hold_shown)
{
    // One exchange at a time: a second call while one is busy is refused with false.
    if (m_busy)
        return false;
    m_busy = true;
    m_writing = !write_line.isEmpty();
    m_reply.clear();
    m_answered = false;
    // Returns true here too, because the failed outcome still arrives through finish().
    if (!m_link.running()) {
        // Nothing is written while the link is down.
        finish(m_writing ? qsl_link::write_outcome(QString(), false) : qsl_link::read_outcome(QString(), false));
        return true;
    }
    // A stray "EPG" at closing is harmless even before "PRG" went out.
    m_in_program = true;
    live::KeySequence s = live_qkeys::exchange(write_line, hold_shown);
    // QPointer keeps the callbacks harmless if this object is destroyed before LiveKeys runs them.
    QPointer<LiveQkeys> self(this);
    s.reply = [self](int step, const QString &line) {
        if (!self)
            return;
        // Step 1 is QSL or the write line; step 2 is EPG, after which the scanner is out of
        // program mode.
        if (step == 1) {
            self->m_reply = line;
            self->m_answered = !line.isEmpty();
        } else if (step == 2) {
            self->m_in_program = false;
        }
    };
    s.done = [self] {
        if (!self)
            return;
        self->finish(self->m_writing ? qsl_link::write_outcome(self->m_reply, self->m_answered)
                               : qsl_link::read_outcome(self->m_reply, self->m_answered));
    };
    m_keys.run(s);
    return true;
}

void LiveQkeys::leave_program_mode(SerialPort &port)
{
    // Writes EPG straight to the port, outside the link's queue, and at most once per exchange.
    if (!m_in_program)
        return;
    m_in_program = false;
    proto::send(port, proto::plain(QStringLiteral("EPG")));
}

void LiveQkeys::finish(const qsl_link::Outcome &out)
{
    // Reported from the event loop, never from inside the link's steps.
    QTimer::singleShot(0, this, [this, out] {
        m_busy = false;
        if (m_writing)
            emit send_done(out);
        else
            emit read_done(out, m_reply);
    });
}
