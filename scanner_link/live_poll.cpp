/*
 * Drives the live link on four timers: poll_step writes the next command when nothing is awaited,
 * receive_step gathers incoming bytes and hands the line for the awaited word to a decoder, a
 * single-shot watchdog steps in when no reply was handled in time, and a single-shot reset timer
 * carries a port reset through its pauses. m_busy and m_awaited are the shared state: a send sets
 * both, and handled() or finish_queued() clears m_busy so the next poll step may write again.
 * Queued commands take a turn ahead of the poll cycle and store its position in m_saved_awaited.
 */
#include "scanner_link/live_poll.h"

#include "platform/serial_port.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "scanner_link/protocol.h"

namespace {

// Text before the first comma, or the whole line when it has none, since indexOf gives -1 and
// left(-1) returns the full array.
QByteArray first_field(const QByteArray &line) { return line.left(line.indexOf(',')); }

} // namespace

LivePoll::LivePoll(SerialPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    // Both fire once per arming: the watchdog is armed again after each send, and the reset timer
    // once per phase.
    m_watchdog.setSingleShot(true);
    m_reset.setSingleShot(true);
    connect(&m_poll, &QTimer::timeout, this, &LivePoll::poll_step);
    connect(&m_receive, &QTimer::timeout, this, &LivePoll::receive_step);
    connect(&m_watchdog, &QTimer::timeout, this, &LivePoll::watchdog_step);
    connect(&m_reset, &QTimer::timeout, this, &LivePoll::reset_phase);
}

LivePoll::~LivePoll() = default;

void LivePoll::set_model(const QString &model_tag, const QString &scanner_model)
{
    m_model_tag = model_tag.toLatin1();
    m_scanner_model = scanner_model;
}

void LivePoll::set_levels(int volume, int squelch)
{
    m_volume = volume;
    m_squelch = squelch;
}

void LivePoll::start()
{
    // A closed link never starts again; stop() is final.
    if (m_closing)
        return;
    // m_started is what running() checks, so enqueue() keeps commands only from here on.
    m_started = true;
    m_poll.start(timing::ms(m_periods.poll));
    m_receive.start(timing::ms(m_periods.receive));
}

void LivePoll::stop()
{
    m_closing = true;
    m_busy = true;
    for (QTimer *t : {&m_poll, &m_receive, &m_watchdog, &m_reset})
        t->stop();
    // The queued handlers are discarded without being called, unlike drop(), which hands each one
    // an empty reply.
    m_queue.clear();
    m_current = Pending();
}

void LivePoll::restart()
{
    if (m_closing)
        return;
    // Every counter that led to the give-up is cleared, so the link gets a fresh kMaxResets resets
    // and kMaxModelMisses misses; m_poll_count is kept.
    m_watchdog.stop();
    m_reset.stop();
    m_reset_phase = 0;
    m_resets = 0;
    m_model_misses = 0;
    m_given_up = false;
    m_busy = false;
    m_awaited = kWin; // the next poll asks STS
    start();
}

void LivePoll::suspend()
{
    // m_busy alone keeps poll_step silent; the timers are stopped as well, so nothing is read from
    // the port while the transfer owns it.
    m_busy = true;
    for (QTimer *t : {&m_poll, &m_receive, &m_watchdog})
        t->stop();
}

void LivePoll::resume()
{
    if (m_closing || m_given_up)
        return;
    m_busy = false;
    // A queued command's reply can no longer be matched after the port was lent out, so its caller
    // gets an empty reply now and the cycle returns to the saved word.
    if (m_awaited == kQueued)
        finish_queued(QString());
    start();
}

void LivePoll::enqueue(const proto::Command &cmd, ReplyHandler done)
{
    // A command that fails ok() is dropped silently: unlike drop(), its handler is never called.
    if (m_closing || !cmd.ok())
        return;
    // Not running: the handler gets its empty reply at once instead of waiting for a link that may
    // never come.
    if (!running()) {
        drop(Pending{cmd, std::move(done)});
        return;
    }
    m_queue.append(Pending{cmd, std::move(done)});
}

void LivePoll::drop(const Pending &p)
{
    emit trace(QStringLiteral("not sent: ") + p.cmd.line());
    if (p.done)
        p.done(QString());
}

void LivePoll::send(const proto::Command &cmd)
{
    proto::send(m_port, cmd);
    emit command_sent(cmd.line());
}

void LivePoll::poll_step()
{
    if (m_closing) {
        m_poll.stop();
        return;
    }
    if (m_busy)
        return;
    // Whatever waits is stale: a late or doubled reply never reaches a decoder.
    m_port.set_rthreshold(0);
    m_port.discard_input();
    m_rx.clear();

    // Queued commands go first and are checked before m_hold, so a held link still writes a
    // macro's commands but no poll words; kQueued makes receive_step look for the command's own
    // word.
    if (!m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        m_saved_awaited = m_awaited;
        m_awaited = kQueued;
        m_busy = true;
        send(m_current.cmd);
        m_watchdog.start(timing::reply_ms(m_periods.watchdog));
        return;
    }
    // Held with nothing queued: no poll command goes out, and m_poll_count does not advance.
    if (m_hold)
        return;

    const char *next = nullptr;
    // Example: from the start m_poll_count is 0 and m_awaited kWin, so counts 0..99 send 25 rounds
    // of STS, GID, GLG, WIN. Counts 100..106 take the long branch (STS, GID, GLG, VOL, SQL, MDL,
    // WIN); at 106 the count is set back to 1, and the increment below leaves it at 2.
    if (m_poll_count < kLongCycleAt) {
        switch (m_awaited) {
        case kSts: next = "GID"; m_awaited = kGid; break;
        case kGid: next = "GLG"; m_awaited = kGlg; break;
        case kGlg: next = "WIN"; m_awaited = kWin; break;
        // Any other awaited word, including VOL, SQL or MDL left over from the long cycle, starts
        // the short cycle again at STS.
        default: next = "STS"; m_awaited = kSts; break;
        }
    } else {
        if (m_poll_count > kLongCycleAt + 5)
            m_poll_count = 1;
        switch (m_awaited) {
        case kWin: next = "STS"; m_awaited = kSts; break;
        case kSts: next = "GID"; m_awaited = kGid; break;
        case kGid: next = "GLG"; m_awaited = kGlg; break;
        case kGlg: next = "VOL"; m_awaited = kVol; break;
        case kVol: next = "SQL"; m_awaited = kSql; break;
        case kSql: next = "MDL"; m_awaited = kMdl; break;
        case kMdl: next = "WIN"; m_awaited = kWin; break;
        default: break;
        }
    }
    if (next)
        send(proto::plain(QString::fromLatin1(next)));
    ++m_poll_count;
    // Busy until a decoder calls handled() or the watchdog fires; the poll timer keeps ticking,
    // but its steps return early.
    m_busy = true;
    m_watchdog.start(timing::reply_ms(m_periods.watchdog));
}

bool LivePoll::take_line(const QByteArray &word, QByteArray *line)
{
    // Lines end at CR, and LFs inside them are removed. Example, awaiting STS with m_rx
    // "GLG,1\rSTS,2\rWI": the GLG line is traced as dropped, "STS,2" is returned, and "WI" stays
    // for the next receive step.
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = m_rx.indexOf('\r', start);
        if (cr < 0)
            break;
        QByteArray l = m_rx.mid(start, cr - start);
        l.replace('\n', QByteArray());
        start = cr + 1;
        if (first_field(l) == word) {
            *line = l;
            m_rx.remove(0, start);
            return true;
        }
        // Real firmware refuses with a bare "ERR"/"NG": that answers the
        // command awaited now, as "WORD,ERR"/"WORD,NG" would.
        if (proto::is_bare_refusal(QString::fromLatin1(l))) {
            *line = word + ',' + l.trimmed();
            m_rx.remove(0, start);
            return true;
        }
        emit trace(QStringLiteral("dropped: ") + QString::fromLatin1(l));
    }
    // No match: every complete line was dropped, and only an unterminated tail remains.
    m_rx.remove(0, start);
    return false;
}

void LivePoll::receive_step()
{
    if (m_closing) {
        m_receive.stop();
        return;
    }
    if (!m_port.is_open())
        return;
    m_rx += to_cp1252(m_port.input());
    if (m_rx.isEmpty())
        return;
    if (m_rx.size() > kRxCap) {
        // A line this long is noise; keep only what follows the last CR.
        const qsizetype cr = m_rx.lastIndexOf('\r');
        // The tail after the last CR is kept only if it is itself within kRxCap; otherwise the
        // buffer starts empty.
        m_rx = cr >= 0 && m_rx.size() - cr - 1 <= kRxCap ? m_rx.mid(cr + 1) : QByteArray();
        emit trace(QStringLiteral("receive buffer overflow"));
    }

    QByteArray line;
    // Only the awaited word is looked for; complete lines of any other word are discarded inside
    // take_line.
    switch (m_awaited) {
    case kSts:
        // on_status calls handled() itself, even for a line it cannot decode.
        if (take_line("STS", &line))
            on_status(line);
        break;
    case kGid:
        if (take_line("GID", &line)) {
            handled();
            emit gid_received(from_cp1252(line));
        }
        break;
    case kWin:
        if (take_line("WIN", &line)) {
            handled();
            const QString f = live::win_frequency(line);
            if (!f.isEmpty())
                emit frequency_changed(f);
        }
        break;
    case kGlg:
        if (take_line("GLG", &line)) {
            handled();
            emit glg_received(from_cp1252(line));
            live::HitFields hit;
            // For an empty hit, hit_ended comes before hit_changed.
            if (live::decode_glg(line, &hit)) {
                if (hit.empty)
                    emit hit_ended();
                emit hit_changed(hit);
            }
        }
        break;
    case kVol:
        on_level(true);
        break;
    case kSql:
        on_level(false);
        break;
    case kMdl:
        if (take_line("MDL", &line))
            on_model(line);
        break;
    case kQueued:
        // A queued command's reply is matched by its first word; the watchdog is stopped here
        // because finish_queued does not stop it.
        if (take_line(m_current.cmd.word().toLatin1(), &line)) {
            m_watchdog.stop();
            finish_queued(QString::fromLatin1(line));
        }
        break;
    default:
        break;
    }
}

void LivePoll::handled()
{
    // Marks the awaited reply done: whatever is left in m_rx goes with it, and the next poll step
    // may write.
    m_rx.clear();
    m_watchdog.stop();
    m_busy = false;
}

void LivePoll::finish_queued(const QString &line)
{
    // The handler is copied out and the state restored before the call, so a handler that enqueues
    // again finds the link free and the cycle at its saved word.
    const Pending done = m_current;
    m_current = Pending();
    m_awaited = m_saved_awaited;
    m_rx.clear();
    m_busy = false;
    if (done.done)
        done.done(line);
}

void LivePoll::on_status(const QByteArray &line)
{
    // Any status line shows the scanner is answering, so the reset count starts over.
    m_resets = 0;
    handled();
    live::DisplayModel d;
    if (!live::decode_status(line, &d))
        return;
    // Levels below 0 are ignored; a changed level is stored before the signal, so listeners
    // reading volume() or squelch() see the new value.
    if (d.volume >= 0 && d.volume != m_volume) {
        m_volume = d.volume;
        emit volume_changed(m_volume);
    }
    if (d.squelch >= 0 && d.squelch != m_squelch) {
        m_squelch = d.squelch;
        emit squelch_changed(m_squelch);
    }
    emit display_changed(d);
    // When the status reports cc_found, KEY,E,P is queued; it goes out at the next poll step,
    // ahead of the cycle.
    if (d.cc_found)
        enqueue(proto::CommandBuilder(QStringLiteral("KEY")).field(QStringLiteral("E")).field(QStringLiteral("P")).build());
}

void LivePoll::on_level(bool volume)
{
    // VOL and SQL are taken on whatever part has come: a complete line of the
    // word, or the start of one still coming in.
    const QByteArray word = volume ? "VOL" : "SQL";
    QByteArray line;
    bool complete = true;
    // A partial "VOL," or "SQL," line with no CR yet still ends the wait through handled(), but
    // complete stays false, so no level is applied.
    if (take_line(word, &line)) {
        line += '\r';
    } else if (m_rx.startsWith(word + ',')) {
        line = m_rx;
        complete = false;
    } else {
        return;
    }
    const int level = live::level_after(line, volume ? "VOL," : "SQL,");
    handled();
    // Partial lines and levels of 0 or below change nothing.
    if (!complete || level <= 0)
        return;
    if (volume)
        emit volume_reported(level);
    // volume_reported has already fired, while m_volume keeps the level from before the raise.
    if (volume && m_keep_volume)
        return;
    int &current = volume ? m_volume : m_squelch;
    if (level == current)
        return;
    current = level;
    if (volume)
        emit volume_changed(level);
    else
        emit squelch_changed(level);
}

void LivePoll::on_model(const QByteArray &line)
{
    handled();
    // m_model_tag may appear anywhere in the line, not only in one field.
    if (line.contains(m_model_tag))
        m_model_misses = 0;
    else
        ++m_model_misses;
    // Gives up on the sixth wrong MDL reply in a row (misses above kMaxModelMisses = 5); a single
    // matching reply resets the count.
    if (m_model_misses > kMaxModelMisses)
        give_up(live::wrong_model_text(), true);
}

void LivePoll::give_up(const QString &message, bool watchdog_too)
{
    m_given_up = true;
    m_poll.stop();
    m_receive.stop();
    // Left running only when the caller asks: watchdog_step calls this from the watchdog's own
    // timeout, when the timer is no longer active.
    if (watchdog_too)
        m_watchdog.stop();
    emit trace(message);
    emit gave_up(message);
    // Commands still waiting would otherwise go out at a restart, long after
    // they were asked for.
    while (!m_queue.isEmpty())
        drop(m_queue.takeFirst());
}

void LivePoll::watchdog_step()
{
    if (m_closing)
        return;
    if (m_awaited == kQueued) {
        // A key or level command that went unanswered: polling goes on.
        finish_queued(QString());
        return;
    }
    emit trace(QStringLiteral("recount %1").arg(m_resets));
    // Once the count is past kMaxResets + 1, it is pinned at kMaxResets + 2 and nothing more
    // happens.
    if (m_resets > kMaxResets + 1) {
        m_resets = kMaxResets + 2;
        return;
    }
    m_busy = true;
    m_port.set_rthreshold(0);
    m_poll.stop();
    ++m_resets;
    // Example: resets 1 to 40 each do a port reset; the 41st unanswered command gives up instead.
    if (m_resets > kMaxResets) {
        give_up(live::no_communication_text(m_scanner_model), false);
        return;
    }
    // Port reset: a lone CR, a pause, the port closed, a pause, the port
    // opened again; then polling starts over with STS.
    m_port.discard_input();
    m_port.output(QStringLiteral("\r"));
    // The phases run on m_reset, so the event loop keeps running between them.
    m_reset_phase = 1;
    m_reset.start(timing::ms(m_periods.reset_pause));
}

void LivePoll::reset_phase()
{
    if (m_closing)
        return;
    if (m_reset_phase == 1) {
        m_port.close();
        m_reset_phase = 2;
        m_reset.start(timing::ms(m_periods.reset_pause));
        return;
    }
    // Phase 2: the port is opened again, stale input dropped, and m_awaited set to kWin, so the
    // first poll step sends STS.
    m_reset_phase = 0;
    m_port.open();
    m_port.discard_input();
    m_rx.clear();
    m_awaited = kWin;
    m_busy = false;
    m_poll.start(timing::ms(m_periods.poll));
}
