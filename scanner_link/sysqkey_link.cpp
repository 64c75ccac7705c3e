/*
 * Reads and writes the scanner's System QuickKey status with the QSL command. The status travels
 * as ten fields of ten characters: write_command splits it and parse_reply joins a reply back
 * together, each checking the string with sysqk::is_status. read_status and write_status each run
 * one waited step and pass the reply to read_outcome or write_outcome. Those judge only the last
 * complete line and set ok, status, or a message for the user.
 */
#include "scanner_link/sysqkey_link.h"

#include "core/sysqkey_status.h"
#include "platform/serial_port.h"
#include "scanner_link/protocol.h"

namespace qsl_link {

namespace {

const QString kWord = QStringLiteral("QSL");

proto::Command write_command(const QString &status)
{
    // A status that is_status rejects gives a default Command, and write_status checks its ok()
    // before anything is sent.
    if (!sysqk::is_status(status))
        return {};
    proto::CommandBuilder b(kWord);
    // Field k carries characters 10k to 10k+9 of the status.
    for (int k = 0; k < 10; ++k)
        b.field(status.mid(10 * k, 10));
    return b.build();
}

// The last complete line of what came back, shown in a message.
QString last_line(const QString &reply)
{
    QString r = reply;
    r.remove(QLatin1Char('\n'));
    // Line feeds are dropped and empty pieces skipped, so a trailing CR does not leave an empty
    // last line.
    const QStringList lines = r.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.constLast().trimmed();
}

bool refused(const QString &line)
{
    const QStringList f = proto::reply_fields(line);
    // Only "QSL,NG" or "QSL,ERR" counts as a refusal; a bare "NG" does not.
    return f.size() >= 2 && f.at(0) == kWord && (f.at(1) == QLatin1String("NG") || f.at(1) == QLatin1String("ERR"));
}

QString no_answer_text() { return QStringLiteral("The scanner did not answer \"QSL\"."); }

} // namespace

Connect connect(SerialPort &port, int comport, int baud) { return lockout::connect(port, comport, baud); }

QString parse_reply(const QString &reply)
{
    const QStringList f = proto::reply_fields(reply);
    // Anything but the word followed by exactly ten fields of exactly ten characters gives an
    // empty string, which read_outcome treats as unreadable.
    if (f.size() != 11 || f.at(0) != kWord)
        return QString();
    QString status;
    for (int k = 1; k <= 10; ++k) {
        if (f.at(k).size() != 10)
            return QString();
        status += f.at(k);
    }
    return sysqk::is_status(status) ? status : QString();
}

QString command_line(const QString &status) { return write_command(status).line(); }

Outcome read_status(SerialPort &port, double timeout_secs)
{
    const proto::StepResult r = proto::waited_step(port, proto::plain(kWord), {kWord}, timeout_secs);
    return read_outcome(r.reply, r.complete);
}

Outcome read_outcome(const QString &reply, bool complete)
{
    Outcome out;
    const QString line = last_line(reply);
    // An incomplete step gets the no-answer text when nothing came at all, and otherwise quotes
    // the line that did come.
    if (!complete) {
        out.message = line.isEmpty()
                          ? no_answer_text()
                          : QStringLiteral("The scanner's System QuickKey status could not be read (reply: %1).").arg(line);
        return out;
    }
    if (refused(line)) {
        out.message = QStringLiteral("The scanner refused to report its System QuickKey status (reply: %1).").arg(line);
        return out;
    }
    out.status = parse_reply(line);
    if (out.status.isEmpty()) {
        out.message = QStringLiteral("The scanner's System QuickKey status could not be read (reply: %1).").arg(line);
        return out;
    }
    out.ok = true;
    return out;
}

Outcome write_status(SerialPort &port, const QString &status, double timeout_secs)
{
    Outcome out;
    const proto::Command cmd = write_command(status);
    if (!cmd.ok()) {
        out.message = QStringLiteral("The System QuickKey status holds characters the scanner does not take.");
        return out;
    }
    const proto::StepResult r = proto::waited_step(port, cmd, {kWord}, timeout_secs);
    return write_outcome(r.reply, r.complete);
}

Outcome write_outcome(const QString &reply, bool complete)
{
    Outcome out;
    const QString line = last_line(reply);
    if (!complete) {
        out.message = line.isEmpty() ? no_answer_text()
                                     : QStringLiteral("The scanner did not take the System QuickKey status (reply: %1).").arg(line);
        return out;
    }
    const QStringList f = proto::reply_fields(line);
    // Only exactly "QSL,OK" counts as taken.
    if (f.size() == 2 && f.at(0) == kWord && f.at(1) == QLatin1String("OK")) {
        out.ok = true;
        return out;
    }
    out.message = QStringLiteral("The scanner did not take the System QuickKey status (reply: %1).").arg(line);
    return out;
}

void close_link(SerialPort &port) { lockout::close_link(port); }

} // namespace qsl_link
