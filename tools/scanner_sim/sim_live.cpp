/*
 * Plays a scripted live display. add_line and load_script build frames from STS, GID, GLG and WIN
 * reply lines. handle answers the live words from the current frame and advances a frame only on
 * STS. VOL and SQL read or set their levels independently of the frames.
 */
#include "sim_live.h"

#include <QFile>

namespace {

const QStringList kWords = {"STS", "GID", "GLG", "WIN", "VOL", "SQL"};

// A scanner scanning its memory, squelch closed.
const QString kIdleSts = QStringLiteral("STS,011000,,,    SCANNING    ,,,,,,,,,,,1");
const QString kNoChannel = QStringLiteral("GLG,,,,,,,,,");

// With no fields this reads the level. Exactly one field from 0 to 15 sets it: "VOL,7" stores 7
// and answers "VOL,OK", and "VOL,16" or "VOL,1,2" answers "VOL,ERR".
QString level_reply(const QString &word, int *level, const QStringList &p)
{
    if (p.isEmpty())
        return word + QLatin1Char(',') + QString::number(*level);
    bool ok = false;
    const int v = p.first().trimmed().toInt(&ok);
    if (p.size() != 1 || !ok || v < 0 || v > 15)
        return word + QStringLiteral(",ERR");
    *level = v;
    return word + QStringLiteral(",OK");
}

} // namespace

bool SimLive::handles(const QString &word) { return kWords.contains(word); }

const SimLive::Frame &SimLive::current() const
{
    static const Frame idle{kIdleSts, QString(), QString(), QString()};
    // Before the first STS, or with no frames at all, the idle frame answers: the scanning display
    // with empty channel replies.
    return m_current >= 0 && m_current < m_frames.size() ? m_frames.at(m_current) : idle;
}

QString SimLive::handle(const QString &word, const QStringList &params)
{
    if (word == "VOL")
        return level_reply(word, &volume, params);
    if (word == "SQL")
        return level_reply(word, &squelch, params);
    if (word == "STS") {
        // Advances only while a later frame exists. With three frames, successive STS calls show
        // frames 1, 2, 3, 3 and so on.
        if (m_current + 1 < m_frames.size())
            ++m_current;
        return current().sts;
    }
    // GID, GLG and WIN never advance; they describe the frame the last STS chose.
    const Frame &f = current();
    if (word == "GLG")
        return f.glg.isEmpty() ? kNoChannel : f.glg;
    if (word == "GID")
        return f.gid.isEmpty() ? QStringLiteral("GID,,,,,") : f.gid;
    // WIN: the channel's frequency when the frame has one.
    if (!f.win.isEmpty())
        return f.win;
    // With no WIN line, the frequency is GLG's second field. "GLG,01550000,..." gives
    // "WIN,0,01550000"; an empty or differently sized field gives zeros.
    const QString freq = f.glg.section(QLatin1Char(','), 1, 1);
    const bool digits = freq.size() == 8 && !freq.contains(QLatin1Char('-'));
    return QStringLiteral("WIN,0,") + (digits ? freq : QStringLiteral("00000000"));
}

bool SimLive::unescape(const QString &text, QString *result, QString *error)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A doubled backslash stands for one backslash and consumes both characters.
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\\')) {
            out += c;
            ++i;
            continue;
        }
        bool ok = false;
        const int code = text.mid(i + 1, 3).toInt(&ok);
        // The size check rejects an escape cut short at the end of the text, e.g. "ab\12". The
        // error position counts from 1.
        if (!ok || text.mid(i + 1, 3).size() != 3 || code < 0 || code > 255) {
            *error = QStringLiteral("bad escape at %1 (\\NNN, three decimal digits 000..255)").arg(i + 1);
            return false;
        }
        // The code becomes that Latin-1 character, and the three digits are skipped.
        out += QChar(code);
        i += 3;
    }
    *result = out;
    return true;
}

bool SimLive::add_line(const QString &raw, QString *error)
{
    const QString line = raw.trimmed();
    // Trimming also strips the CR of CRLF script files. Blank lines and comment lines are accepted
    // and ignored.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return true;
    QString text;
    if (!unescape(line, &text, error))
        return false;
    const QString word = text.section(QLatin1Char(','), 0, 0);
    if (word == "STS") {
        m_frames.append(Frame{text, QString(), QString(), QString()});
        return true;
    }
    if (word != "GID" && word != "GLG" && word != "WIN") {
        *error = QStringLiteral("a script line starts with STS, GID, GLG or WIN: ") + line;
        return false;
    }
    if (m_frames.isEmpty()) {
        *error = QStringLiteral("a ") + word + QStringLiteral(" line before the first STS line");
        return false;
    }
    Frame &f = m_frames.last();
    (word == "GID" ? f.gid : word == "GLG" ? f.glg : f.win) = text;
    return true;
}

bool SimLive::load_script(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    int n = 0;
    for (const QByteArray &l : f.readAll().split('\n')) {
        ++n;
        if (!add_line(QString::fromLatin1(l), error)) {
            *error = QStringLiteral("%1 line %2: %3").arg(path).arg(n).arg(*error);
            return false;
        }
    }
    return true;
}
