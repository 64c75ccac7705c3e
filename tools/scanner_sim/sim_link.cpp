/*
 * Runs the simulator's end of a pseudo-terminal. start opens the master and keeps the slave open
 * in raw mode, on_readable gathers bytes into CR-ended lines, and answer counts each line, picks
 * the first matching FaultRule and gets a reply from the clone or the scanner. queue_write gives
 * every outgoing piece a due time on m_clock. pump writes whatever is due and rearms a single-shot
 * timer for the rest, so replies keep their order while latency, splitting, pacing and the Late
 * fault hold them back. A 10 ms timer feeds band-scope samples into the same queue.
 */
#include "sim_link.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct SpeedEntry
{
    speed_t code;
    int baud;
};
// Maps termios speed codes back to numbers for line_baud; a code that is not listed here reads as
// 0, which means unknown.
const SpeedEntry kSpeeds[] = {{B300, 300},     {B1200, 1200},     {B2400, 2400},    {B4800, 4800},
                              {B9600, 9600},   {B19200, 19200},   {B38400, 38400},  {B57600, 57600},
                              {B115200, 115200}, {B230400, 230400}};

// Makes a reply loggable on one line, e.g. "STS,1\r" becomes "STS,1<CR>".
QString printable(const QByteArray &bytes)
{
    QString s = QString::fromLatin1(bytes);
    s.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
    s.replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return s;
}

} // namespace

// Examples: "5" gives nth 5 for any word, "CIN" every CIN, "CIN:2" the second CIN, and "CIN:2+"
// the second and later ones. "0", "CIN:0", "CIN+" and ":3" are refused, and *out is left untouched
// on refusal.
bool FaultRule::parse(Action action, const QString &where, FaultRule *out)
{
    FaultRule r;
    r.action = action;
    QString w = where.trimmed();
    if (w.endsWith(QLatin1Char('+'))) {
        r.onwards = true;
        w.chop(1);
    }
    bool ok = false;
    const int plain = w.toInt(&ok);
    if (ok) {
        if (plain < 1)
            return false;
        r.nth = plain;
    } else {
        const int colon = w.indexOf(QLatin1Char(':'));
        r.word = (colon < 0 ? w : w.left(colon)).toUpper();
        if (r.word.isEmpty())
            return false;
        if (colon >= 0) {
            r.nth = w.mid(colon + 1).toInt(&ok);
            if (!ok || r.nth < 1)
                return false;
        } else if (r.onwards) {
            return false;
        }
    }
    *out = r;
    return true;
}

// A rule with a word counts that word's occurrences, and a wordless rule counts all lines. For
// example, "CIN:2+" seeing the third CIN has word_count 3 >= 2 and matches.
bool FaultRule::matches(const QString &w, int word_count, int line_count) const
{
    if (!word.isEmpty() && word != w)
        return false;
    const int count = word.isEmpty() ? line_count : word_count;
    if (nth == 0)
        return true;
    return onwards ? count >= nth : count == nth;
}

SimLink::SimLink(SimScanner &scanner, QObject *parent) : QObject(parent), m_scanner(scanner)
{
    m_clock.start();
    m_pump = new QTimer(this);
    m_pump->setSingleShot(true);
    m_pump->setTimerType(Qt::PreciseTimer);
    connect(m_pump, &QTimer::timeout, this, &SimLink::pump);
    // The band-scope sample stream, while the search runs (not logged: it never ends).
    auto *scope = new QTimer(this);
    // Every 10 ms this writes 20 samples, CR-separated and CR-ended. It sends only while the scope
    // streams, the link is not silent and start has opened the master.
    connect(scope, &QTimer::timeout, this, [this] {
        if (m_scanner.scope().streaming() && !silent && m_master >= 0)
            queue_write(m_scanner.scope().next_samples(20).join(QLatin1Char('\r')).toLatin1() + '\r');
    });
    scope->start(10);
}

SimLink::~SimLink()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_log)
        m_log->close();
}

bool SimLink::start(QString *error)
{
    // Any failure here returns with error set; the destructor closes whatever descriptors were
    // opened.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        *error = QStringLiteral("can't create a pseudo-terminal");
        return false;
    }
    const char *name = ptsname(m_master);
    if (!name) {
        *error = QStringLiteral("no name for the pseudo-terminal");
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    // Our own hold on the device keeps it alive while a client closes and
    // reopens it, and lets us set raw mode before anyone comes.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        *error = QStringLiteral("can't open ") + m_path;
        return false;
    }
    // cfmakeraw turns off echo, canonical line editing and CR/NL translation, so bytes pass
    // through unchanged. 115200 is only the starting speed; line_baud later reads whatever speed
    // the client sets.
    termios t{};
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    tcsetattr(m_slave, TCSANOW, &t);
    // Non-blocking, so on_readable can drain until EAGAIN and pump can see a full buffer instead
    // of stalling the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimLink::on_readable);
    return true;
}

bool SimLink::set_log(const QString &path, QString *error)
{
    m_log = new QFile(path, this);
    if (!m_log->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("can't write ") + path;
        delete m_log;
        m_log = nullptr;
        return false;
    }
    return true;
}

void SimLink::log(const QString &text)
{
    if (!m_log)
        return;
    m_log->write(text.toLatin1() + '\n');
    m_log->flush();
}

// Reads the speed back from the slave, where the client's tcsetattr lands.
int SimLink::line_baud() const
{
    termios t{};
    if (m_slave < 0 || tcgetattr(m_slave, &t) != 0)
        return 0;
    const speed_t code = cfgetospeed(&t);
    for (const SpeedEntry &e : kSpeeds)
        if (e.code == code)
            return e.baud;
    return 0;
}

void SimLink::on_readable()
{
    char buf[4096];
    // Drains everything available; the loop ends on EAGAIN, end of data or any other error.
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            m_in.append(buf, static_cast<int>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    int cr;
    // Each CR ends a command, and any bytes after the last CR wait in m_in for the next call. LFs
    // anywhere in a line are discarded, so "CIN,5\r\n" and "CIN,5\r" give the same line.
    while ((cr = m_in.indexOf('\r')) >= 0) {
        QByteArray line = m_in.left(cr);
        m_in.remove(0, cr + 1);
        line.replace('\n', QByteArray());
        answer(QString::fromLatin1(line));
    }
}

void SimLink::answer(const QString &line)
{
    log(QStringLiteral("< ") + line);
    if (line.trimmed().isEmpty())
        return;
    // Counters advance before the silent and speed checks, so unanswered lines still count toward
    // rules like "3" or "CIN:2". Blank lines never count.
    const QString word = line.section(QLatin1Char(','), 0, 0).trimmed();
    ++m_lines;
    const int word_count = ++m_word_counts[word];
    if (silent) {
        log(QStringLiteral("  (silent)"));
        return;
    }
    if (only_baud > 0 && line_baud() != only_baud) {
        log(QStringLiteral("  (line at %1 baud, answering only at %2)").arg(line_baud()).arg(only_baud));
        return;
    }
    const FaultRule *rule = nullptr;
    // Rules are tried in list order, and only the first match acts.
    for (const FaultRule &r : rules)
        if (r.matches(word, word_count, m_lines)) {
            rule = &r;
            break;
        }
    QString reply;
    const bool cloning = clone.mode() != SimClone::Mode::Off;
    // Err and Ng replace the reply without asking the scanner, so a set command under these faults
    // changes no memory.
    if (rule && rule->action == FaultRule::Action::Err)
        reply = cloning ? QStringLiteral("ERR") : word + QStringLiteral(",ERR");
    else if (rule && rule->action == FaultRule::Action::Ng)
        reply = cloning ? QStringLiteral("NG") : word + QStringLiteral(",NG");
    else if (cloning)
        reply = clone_answer(line);
    else
        reply = m_scanner.handle(line);
    // An empty reply sends nothing; this also guarantees reply[0] exists for Garble.
    if (reply.isEmpty())
        return;
    if (rule && rule->action == FaultRule::Action::Drop) {
        log(QStringLiteral("  (dropped) ") + reply);
        return;
    }
    if (rule && rule->action == FaultRule::Action::Garble) {
        // Line noise: separators lost and the word damaged, the CR kept.
        reply.replace(QLatin1Char(','), QLatin1Char('~'));
        reply[0] = QLatin1Char('?');
        log(QStringLiteral("  (garbled)"));
    }
    if (rule && rule->action == FaultRule::Action::Short) {
        // The word and two fields survive: the record's index fields are gone.
        reply = reply.section(QLatin1Char(','), 0, 2);
        log(QStringLiteral("  (cut short)"));
    }
    int extra = 0;
    if (rule && rule->action == FaultRule::Action::Late) {
        extra = late_ms;
        log(QStringLiteral("  (late by %1 ms)").arg(late_ms));
    }
    const QByteArray bytes = reply.toLatin1() + '\r';
    log(QStringLiteral("> ") + printable(bytes));
    // The command's own CR is included in its size; line_baud 0 gives no pacing.
    extra += pace.delay_ms(line.size() + 1, bytes.size(), line_baud());
    queue_write(bytes, extra);
}

QString SimLink::clone_answer(const QString &line)
{
    const QString reply = clone.handle(line);
    if (clone.has_memory()) {
        QString error;
        if (m_scanner.load_text(clone.take_memory(), &error))
            log(QStringLiteral("  (clone restored)"));
        else
            log(QStringLiteral("  (clone not restored: ") + error + QLatin1Char(')'));
    } else if (clone.mode() == SimClone::Mode::Off && !clone.last_error().isEmpty()) {
        log(QStringLiteral("  (clone ended: ") + clone.last_error() + QLatin1Char(')'));
    }
    return reply;
}

void SimLink::send(const QString &text)
{
    if (silent)
        return;
    const QByteArray bytes = text.toLatin1() + '\r';
    log(QStringLiteral("> ") + printable(bytes));
    queue_write(bytes);
}

void SimLink::queue_write(const QByteArray &bytes, int extra_ms)
{
    const qint64 now = m_clock.elapsed();
    // Replies leave in order: one held back holds back those after it.
    qint64 due = std::max(now + latency_ms + extra_ms, m_last_due);
    // Example: 10 bytes, split_bytes 4, gap 5, due 100 gives pieces at 100, 105 and 110. The loop
    // leaves due at 115, the subtraction brings it back to 110, and the next reply cannot leave
    // before that.
    if (split_bytes > 0) {
        for (int i = 0; i < bytes.size(); i += split_bytes) {
            m_out.append({due, bytes.mid(i, split_bytes)});
            due += split_gap_ms;
        }
        due -= split_gap_ms;
    } else {
        m_out.append({due, bytes});
    }
    m_last_due = due;
    pump();
}

void SimLink::pump()
{
    const qint64 now = m_clock.elapsed();
    // Only pieces whose time has come are written, and always from the front, so order is kept.
    while (!m_out.isEmpty() && m_out.first().due <= now) {
        const QByteArray bytes = m_out.takeFirst().bytes;
        qint64 done = 0;
        bool full = false;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else {
                // Nobody reads the other end: keep the rest for later.
                full = n < 0 && errno == EAGAIN;
                break;
            }
        }
        // The unwritten rest goes back to the front with a 10 ms retry. Later pieces stay behind
        // it.
        if (full) {
            m_out.prepend({now + 10, bytes.mid(static_cast<int>(done))});
            break;
        }
    }
    // Rearms for the earliest due piece; 0 if it is already overdue.
    if (!m_out.isEmpty())
        m_pump->start(static_cast<int>(std::max<qint64>(0, m_out.first().due - now)));
}
