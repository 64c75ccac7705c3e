/*
 * Runs the read and the write of the global settings over the serial link. read_settings and
 * write_settings take the port through a port_hold::Guard, open it and enter program mode through
 * open_link, run read_from or write_to, then leave program mode and close through close_link.
 * read_from and write_to walk the steps of setcmd's plans, and each step goes through ask, which
 * sends one line and waits for the line that answers it. A missing reply or an "NG" ends the run,
 * while an "ERR" or a garbled reply only lists the step in Outcome::skipped. A read fills a
 * working copy and hands it back only when every step ran.
 */
#include "scanner_link/settings_exchange.h"

#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "scanner_link/lockout_list.h"
#include "scanner_link/port_hold.h"
#include "scanner_link/protocol.h"
#include "scanner_link/settings_commands.h"

#include <QElapsedTimer>

namespace settings_exchange {

namespace {

// After a complete line that isn't the answer, a late answer to an earlier
// request perhaps, the right one may still follow; this long at most.
constexpr int kGraceMs = 300;

struct Reply
{
    // None is the starting kind and stays when nothing came at all, including when the send itself
    // failed.
    enum Kind { Good, None, Garbled } kind = None;
    QString line;   // the answer (Good) or what came instead (Garbled)
    QStringList fields;
    // Field 0 and field 1 are both checked, so a bare "NG" and a "WORD,NG" both count; err() does
    // the same for "ERR".
    bool ng() const { return fields.value(0) == QLatin1String("NG") || fields.value(1) == QLatin1String("NG"); }
    bool err() const { return fields.value(0) == QLatin1String("ERR") || fields.value(1) == QLatin1String("ERR"); }
};

// Writes `cmd` and gathers lines until one answers it: its first field is the
// command word, or it is a bare "ERR"/"NG". Anything else is no answer.
Reply ask(SerialPort &port, const proto::Command &cmd, double reply_secs)
{
    Reply r;
    port.set_rthreshold(0);
    // Input still buffered from an earlier request is dropped before sending, so it cannot be
    // taken for this answer.
    port.discard_input();
    if (!proto::send(port, cmd))
        return r;
    const QString word = cmd.word();
    const int limit = timing::reply_ms(static_cast<int>(reply_secs * 1000));
    const int grace = timing::reply_ms(kGraceMs);
    QElapsedTimer clock;
    clock.start();
    // Elapsed milliseconds at the first complete line that did not answer, or -1 while none has
    // come; it starts the grace period.
    qint64 other_at = -1;
    QString text;
    QStringList others;
    for (;;) {
        text += port.input();
        // Only the text up to the last CR is split into lines, and whatever follows it stays in
        // text for the next pass, so a line cut across two reads is joined before it is judged.
        // For example, "AGS,1\rPW" judges "AGS,1" and keeps "PW".
        const qsizetype end = text.lastIndexOf(QLatin1Char('\r'));
        if (end >= 0) {
            const QStringList lines = text.left(end).split(QLatin1Char('\r'));
            text.remove(0, end + 1);
            for (QString line : lines) {
                line.remove(QLatin1Char('\n'));
                if (line.isEmpty())
                    continue;
                const QStringList f = proto::reply_fields(line);
                const QString w = f.value(0).trimmed();
                // A line counts as the answer when its first field is the command word, or when it
                // is a bare "ERR" or "NG" with one field only; "ERR,5" under another word does not
                // count.
                if (w == word || ((w == QLatin1String("ERR") || w == QLatin1String("NG")) && f.size() == 1)) {
                    r.kind = Reply::Good;
                    r.line = line;
                    r.fields = f;
                    return r;
                }
                others << line;
                if (other_at < 0)
                    other_at = clock.elapsed();
            }
        }
        const qint64 now = clock.elapsed();
        // The wait ends at the reply limit, once the grace period has passed since the first stray
        // line, or when the port closes. With a limit of 1000 ms and a stray line at 200 ms, it
        // ends by 500 ms.
        if (now >= limit || (other_at >= 0 && now - other_at >= grace) || !port.is_open())
            break;
        qint64 left = limit - now;
        if (other_at >= 0)
            left = std::min<qint64>(left, grace - (now - other_at));
        // Each wait lasts at most 50 ms and is cut to the grace left, so the limits and a closed
        // port are checked often.
        port.wait_for_input(static_cast<int>(std::min<qint64>(left, 50)), true);
    }
    // Stray whole lines take precedence over a partial tail; either one gives Garbled, so the
    // caller does not treat the exchange as silence.
    if (!others.isEmpty()) {
        r.kind = Reply::Garbled;
        r.line = others.join(QLatin1Char(' '));
    } else if (!text.isEmpty()) {
        r.kind = Reply::Garbled; // something came, but never a whole line
        r.line = text;
    }
    return r;
}

QString no_reply_text(const proto::Command &cmd)
{
    return QStringLiteral("The scanner did not answer \"%1\".").arg(cmd.line());
}

QString refused_text(const proto::Command &cmd, const QString &reply)
{
    return QStringLiteral("The scanner refused \"%1\" (reply: %2).").arg(cmd.line(), reply);
}

// "SSP,3" for a request or set line: the word and the record number, if any.
QString step_name(const proto::Command &cmd)
{
    // "SSP,3,..." gives "SSP,3", and any word outside the five indexed ones gives the word alone.
    const QStringList f = cmd.line().split(QLatin1Char(','));
    const bool indexed = f.size() > 1 && (cmd.word() == QLatin1String("SSP") || cmd.word() == QLatin1String("SGP")
                                          || cmd.word() == QLatin1String("BBS") || cmd.word() == QLatin1String("TON")
                                          || cmd.word() == QLatin1String("CSP"));
    return indexed ? f.at(0) + QLatin1Char(',') + f.at(1) : cmd.word();
}

void tell(const Hooks &hooks, const QString &text)
{
    // An empty text never reaches the message hook, so an outcome without a message shows nothing.
    if (text.isEmpty())
        return;
    if (hooks.message)
        hooks.message(text);
}

// Each overload skips a hook the window left empty.
void call(const std::function<void(bool)> &f, bool v)
{
    if (f)
        f(v);
}
void call(const std::function<void(int)> &f, int v)
{
    if (f)
        f(v);
}
void call(const std::function<void(const QString &)> &f, const QString &v)
{
    if (f)
        f(v);
}

QString skipped_text(const QString &lead, const QStringList &skipped)
{
    // For example, "Lead:" with "SSP,3 (refused)" and "CSP,0 (garbled reply)" gives "Lead: SSP,3
    // (refused), CSP,0 (garbled reply).".
    return lead + QLatin1Char(' ') + skipped.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Opens the port and enters program mode; an outcome other than Done says why not.
// `held`: the port is this exchange's (else the virtual control or the band scope holds it).
Outcome open_link(AppState &st, SerialPort &port, const Hooks &hooks, bool held)
{
    Outcome out;
    call(hooks.connection, QStringLiteral("connect"));
    port.set_store(st.settings.get());
    // When the port is not held, no connect is tried, and the outcome is PortError.
    const lockout::Connect c = held ? lockout::connect(port, st.comport, st.baudrate) : lockout::Connect::PortError;
    // A default Outcome is Done, so the caller sees ok().
    if (c == lockout::Connect::Ok)
        return out;
    out.result = c == lockout::Connect::PortError ? Result::PortError : Result::NotConnected;
    out.message = c == lockout::Connect::PortError ? port_error_text() : not_connected_text();
    call(hooks.connection, QStringLiteral("NC"));
    port.close();
    return out;
}

void close_link(SerialPort &port)
{
    // Program mode is left only while the port is still open; the port is closed in every case.
    if (port.is_open())
        proto::leave_program_mode(port, 0.1);
    port.close();
}

} // namespace

QString port_error_text() { return lockout::port_error_text(); }
QString not_connected_text() { return lockout::not_connected_text(); }

namespace {

// Another read or write holds the port (their pauses let clicks through).
Outcome busy()
{
    Outcome out;
    out.result = Result::Busy;
    return out;
}

} // namespace

Outcome read_from(SerialPort &port, ScannerSettings &s, const Hooks &hooks, double reply_secs)
{
    Outcome out;
    // Steps apply into a copy, so a read that stops part-way leaves the caller's settings
    // untouched.
    ScannerSettings work = s;
    for (const setcmd::ReadStep &step : setcmd::read_plan()) {
        if (step.progress >= 0)
            call(hooks.progress, step.progress);
        call(hooks.status, step.request.line());
        const Reply r = ask(port, step.request, reply_secs);
        if (r.kind == Reply::None) {
            out.result = Result::NoReply;
            out.message = no_reply_text(step.request) + QStringLiteral(" Nothing was read.");
            return out;
        }
        if (r.kind == Reply::Good && r.ng()) {
            out.result = Result::Refused;
            out.message = refused_text(step.request, r.line) + QStringLiteral(" Nothing was read.");
            return out;
        }
        // For an "ERR" reply, the members of that step keep whatever work already held.
        if (r.kind == Reply::Good && r.err()) {
            out.skipped << step_name(step.request) + QStringLiteral(" (refused)");
            continue;
        }
        // A reply with the right word but the wrong field count is also reported as garbled.
        if (r.kind == Reply::Garbled || !step.fits(r.fields)) {
            out.skipped << step_name(step.request) + QStringLiteral(" (garbled reply)");
            continue;
        }
        step.apply(work, r.line);
    }
    // Reached only when every step ran, so changed is true even if every step was skipped.
    s = work;
    out.changed = true;
    if (!out.skipped.isEmpty())
        out.message = skipped_text(QStringLiteral("These settings were not read and keep their values:"), out.skipped);
    return out;
}

Outcome write_to(SerialPort &port, const ScannerSettings &s, const Hooks &hooks, double reply_secs)
{
    Outcome out;
    for (const setcmd::WriteStep &step : setcmd::write_plan(s)) {
        // Steps without a command are passed over silently and are not listed.
        if (!step.command)
            continue;
        const proto::Command &cmd = *step.command;
        // A line that failed to compose is listed with its error and never sent.
        if (!cmd.ok()) {
            out.skipped << step.word + QStringLiteral(" (not sent: ") + cmd.error() + QLatin1Char(')');
            continue;
        }
        call(hooks.status, cmd.line());
        const Reply r = ask(port, cmd, reply_secs);
        if (r.kind == Reply::None) {
            out.result = Result::NoReply;
            out.message = no_reply_text(cmd) + QStringLiteral(" The settings after it were not sent.");
            return out;
        }
        // changed is set as soon as any line has been answered, "NG" included, so a refused write
        // still reports that something went out.
        out.changed = true;
        if (r.kind == Reply::Good && r.ng()) {
            out.result = Result::Refused;
            out.message = refused_text(cmd, r.line) + QStringLiteral(" The settings after it were not sent.");
            return out;
        }
        // Only an exact "WORD,OK" counts as taken; an "ERR" is listed as refused, and any other
        // reply as garbled.
        if (r.kind == Reply::Good && r.fields.size() == 2 && r.fields.at(1) == QLatin1String("OK"))
            continue;
        out.skipped << step_name(cmd) + (r.kind == Reply::Good && r.err() ? QStringLiteral(" (refused)")
                                                                         : QStringLiteral(" (garbled reply)"));
    }
    if (!out.skipped.isEmpty())
        out.message = skipped_text(QStringLiteral("The scanner did not take these settings:"), out.skipped);
    return out;
}

Outcome read_settings(AppState &st, ScannerSettings &s, const Hooks &hooks)
{
    SerialPort port;
    return read_settings(st, port, s, hooks);
}

Outcome read_settings(AppState &st, SerialPort &port, ScannerSettings &s, const Hooks &hooks)
{
    const port_hold::Guard hold(st, port);
    // With no hold and no live link, Busy comes back at once without touching the port or the
    // hooks; with a live link the run goes on unheld, and open_link reports PortError.
    if (!hold.ok() && !st.live_open)
        return busy();
    call(hooks.busy, true);
    Outcome out = open_link(st, port, hooks, hold.ok());
    if (out.ok()) {
        call(hooks.progress, 0);
        out = read_from(port, s, hooks, proto::step_timeout(*st.settings));
        close_link(port);
        call(hooks.progress, -1);
        // Firmware is stored only after a read that ran through and gave a version of at least 4
        // characters.
        if (out.changed && s.Label5.size() >= 4)
            st.settings->save_setting(QStringLiteral("firmwarescanner"), s.Label5);
    }
    call(hooks.busy, false);
    tell(hooks, out.message);
    return out;
}

Outcome write_settings(AppState &st, ScannerSettings &s, const Hooks &hooks)
{
    SerialPort port;
    return write_settings(st, port, s, hooks);
}

Outcome write_settings(AppState &st, SerialPort &port, ScannerSettings &s, const Hooks &hooks)
{
    const port_hold::Guard hold(st, port);
    if (!hold.ok() && !st.live_open)
        return busy();
    // The check runs before the port is opened, so the fields are normalised even when the connect
    // fails.
    scanset::check_settings(s);
    Outcome out = open_link(st, port, hooks, hold.ok());
    if (out.ok()) {
        // Unlike the read, the busy pointer here covers only the write and not the connect.
        call(hooks.busy, true);
        out = write_to(port, s, hooks, proto::step_timeout(*st.settings));
        close_link(port);
        call(hooks.busy, false);
    }
    tell(hooks, out.message);
    return out;
}

} // namespace settings_exchange
