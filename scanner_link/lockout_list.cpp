/*
 * Runs the lockout dialog's exchanges with the scanner over a port the dialog opens itself, and
 * keeps the list entries the dialog shows. connect opens the port, sends "KEY,H,P" and "PRG", and
 * judges from what came back whether a scanner is there. read_list then repeats "GLF" until "-1";
 * lock_out and release_all send one LOF or ULF per entry through set_command and stop at the first
 * failure; close_link sends "EPG" and closes. Every request goes through proto::waited_step, and
 * each reply is judged by the last CR-ended line of what came in.
 */
#include "scanner_link/lockout_list.h"

#include "core/validators.h"
#include "platform/serial_port.h"
#include "platform/wait.h"
#include "scanner_link/protocol.h"

#include <QElapsedTimer>

namespace lockout {

namespace {

// True only for exactly eight ASCII digits; this is what a GLF entry must be.
bool is_digits8(const QString &s)
{
    if (s.size() != 8)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Puts a reply on one message line: CRs become spaces, LFs go and the ends are trimmed, so
// "LOF,NG\r" shows as "LOF,NG".
QString shown_reply(const QString &reply)
{
    QString r = reply;
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.remove(QLatin1Char('\n'));
    return r.trimmed();
}

QString refused_text(const proto::Command &cmd, const QString &reply)
{
    return QStringLiteral("The scanner refused \"%1\" (reply: %2).").arg(cmd.line(), shown_reply(reply));
}

QString no_reply_text(const proto::Command &cmd)
{
    return QStringLiteral("The scanner did not answer \"%1\".").arg(cmd.line());
}

// One LOF or ULF and its reply, which must be "<word>,OK".
Outcome set_command(SerialPort &port, const QString &word, const QString &digits)
{
    Outcome out;
    // The builder refuses digits that hold a CR, LF or comma, so such text ends here and nothing
    // is written.
    const proto::Command cmd = proto::CommandBuilder(word).field(digits).build();
    if (!cmd.ok()) {
        out.ok = false;
        out.message = QStringLiteral("Not a frequency the scanner takes: %1").arg(digits);
        return out;
    }
    const proto::StepResult r = proto::waited_step(port, cmd, {}, kReplySecs);
    if (!r.complete) {
        out.ok = false;
        out.timed_out = true;
        out.message = no_reply_text(cmd);
        return out;
    }
    // Splitting "LOF,OK\r" at CR gives "LOF,OK" and a trailing empty piece, so section -2 is the
    // last complete line; earlier late lines are ignored.
    const QStringList f = proto::reply_fields(r.reply.section(QLatin1Char('\r'), -2, -2));
    // Only exactly "<word>,OK" passes; NG, ERR (already given the word by with_word) or extra
    // fields count as a refusal.
    if (f.size() != 2 || f.at(0) != word || f.at(1) != QLatin1String("OK")) {
        out.ok = false;
        out.message = refused_text(cmd, r.reply);
    }
    return out;
}

// Sends `word` for each entry in list order, skipping ticked ones when asked; the first failure is
// returned and later entries are not sent; an empty list gives a plain ok Outcome.
Outcome each(SerialPort &port, const QList<Entry> &list, const QString &word, bool skip_ticked)
{
    for (const Entry &e : list) {
        if (skip_ticked && e.ticked)
            continue;
        const Outcome o = set_command(port, word, e.digits());
        if (!o.ok)
            return o;
        wait_secs(0.3);
    }
    return {};
}

} // namespace

QString display_text(const QString &digits)
{
    if (digits.size() != 8)
        return QString();
    return digits.left(4) + QLatin1Char('.') + digits.right(4);
}

// "04001000" with count 3 gives "04001000#3"; the count lets the same frequency appear twice under
// different keys.
QString make_key(const QString &digits, int count) { return digits + QLatin1Char('#') + QString::number(count); }

bool add_entry(QList<Entry> &list, const QString &digits, const QString &text)
{
    // The count is the current list size, so a clash needs the list to have been longer before,
    // with a key from that time still in it.
    const QString key = make_key(digits, static_cast<int>(list.size()));
    for (const Entry &e : list)
        if (e.key == key)
            return false;
    list.append(Entry{key, text, false});
    return true;
}

Typed typed_frequency(const QString &typed)
{
    Typed t;
    const QString checked = check_freq(typed.trimmed());
    // check_freq gives empty text for a rejected entry; the Typed stays empty.
    if (checked.isEmpty())
        return t;
    t.text = format_freq(checked, 8, 5);
    // Takes characters 0–3 and 5–8, skipping the point at index 4: "0400.1000" gives "04001000".
    t.digits = t.text.left(4) + t.text.mid(5, 4);
    return t;
}

QString port_error_text() { return QStringLiteral("Error, comport not available"); }
QString not_connected_text() { return QStringLiteral("Scanner not connected."); }

Connect connect(SerialPort &port, int comport, int baud)
{
    // On failure the result is PortError and nothing is sent.
    if (proto::open_port(port, comport, baud) != serial::kNoError)
        return Connect::PortError;
    port.discard_input();
    // The clock starts before the first write, so the 0.4 s window of input_within counts from
    // "KEY,H,P".
    QElapsedTimer clock;
    clock.start();
    proto::send(port, proto::CommandBuilder(QStringLiteral("KEY")).field(QStringLiteral("H")).field(QStringLiteral("P")).build());
    wait_secs(0.2);
    proto::send(port, proto::plain(QStringLiteral("PRG")));
    wait_secs(0.2);
    // Enough once two CRs have come (one reply to each command); otherwise it returns what is
    // there when the window ends.
    const QString got = proto::input_within(port, clock, 0.4, [](const QString &in) { return in.count(QLatin1Char('\r')) >= 2; });
    // No input or a single character means no scanner; the port stays open either way, so
    // close_link is still needed.
    if (got.size() <= 1)
        return Connect::NotConnected;
    return Connect::Ok;
}

Outcome read_list(SerialPort &port, const std::function<void(const QString &)> &entry, const std::function<bool()> &stop)
{
    // One second's input is dropped before the first request, so nothing earlier is read as a GLF
    // reply.
    wait_secs(1.0);
    port.discard_input();
    const proto::Command glf = proto::plain(QStringLiteral("GLF"));
    for (;;) {
        wait_secs(0.25);
        // A stop request ends the read between requests with an ok Outcome and no message.
        if (stop && stop())
            return {};
        const proto::StepResult r = proto::waited_step(port, glf, {}, kReplySecs);
        if (!r.complete) {
            Outcome out;
            out.ok = false;
            out.timed_out = true;
            return out;
        }
        // The last complete reply is the one to this request.
        const QString line = r.reply.section(QLatin1Char('\r'), -2, -2);
        const QStringList f = proto::reply_fields(line);
        // value() gives empty text when the reply has no field 1.
        const QString value = f.value(1).trimmed();
        if (f.size() == 2 && f.at(0) == QLatin1String("GLF") && value == QLatin1String("-1"))
            return {};
        if (f.size() == 2 && f.at(0) == QLatin1String("GLF") && is_digits8(value)) {
            if (entry)
                entry(value);
            // Each "GLF" answers the next entry, so the loop asks again.
            continue;
        }
        Outcome out;
        out.ok = false;
        out.message = refused_text(glf, r.reply);
        return out;
    }
}

Outcome lock_out(SerialPort &port, const QList<Entry> &list) { return each(port, list, QStringLiteral("LOF"), true); }

Outcome release_all(SerialPort &port, const QList<Entry> &list) { return each(port, list, QStringLiteral("ULF"), false); }

void close_link(SerialPort &port)
{
    // "EPG" only when the port is open; it is closed in any case.
    if (port.is_open())
        proto::send(port, proto::plain(QStringLiteral("EPG")));
    port.close();
}

QString connect_error_text(Connect result)
{
    switch (result) {
    case Connect::Ok:
        break;
    case Connect::PortError:
        return port_error_text();
    case Connect::NotConnected:
        return not_connected_text();
    }
    return QString();
}

} // namespace lockout
