/*
 * Imitates a serial device on a pseudo-terminal: attach stores the slave path as a com device, and
 * a background thread reads the master side. The thread cuts input into lines at carriage returns
 * and answers each line from the head of the ordered one-shot steps, else from the standing
 * replies, else records it as unexpected. A mutex guards the step lists and records shared between
 * the test thread and the reader thread. Every reply is written back ending in a carriage return.
 */
#include "support/scripted_port.h"

#include "platform/settings_store.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

ScriptedPort::ScriptedPort()
{
    // If any pty call fails, m_path stays empty and no reader thread starts.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_path = QString::fromLocal8Bit(ptsname(m_master));
    m_slave = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios t{};
    if (m_slave >= 0 && tcgetattr(m_slave, &t) == 0) {
        // Raw mode turns off echo and line translation, so bytes pass through unchanged.
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
    }
    m_thread = std::thread([this] { serve(); });
}

ScriptedPort::~ScriptedPort()
{
    // The reader rechecks this after each poll, which times out after 10 ms, so join returns soon.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void ScriptedPort::attach(SettingsStore &store, int n) const
{
    store.save_setting(QStringLiteral("comdevice%1").arg(n), m_path);
}

void ScriptedPort::expect(const QString &line, const QStringList &replies)
{
    QMutexLocker lock(&m_lock);
    m_steps.append(Step{line, replies});
}

void ScriptedPort::always(const QString &line, const QStringList &replies)
{
    QMutexLocker lock(&m_lock);
    m_always.append(Step{line, replies});
}

QStringList ScriptedPort::received() const
{
    QMutexLocker lock(&m_lock);
    return m_received;
}

QStringList ScriptedPort::unexpected() const
{
    QMutexLocker lock(&m_lock);
    return m_unexpected;
}

QStringList ScriptedPort::pending() const
{
    QMutexLocker lock(&m_lock);
    QStringList out;
    for (const Step &s : m_steps)
        out << s.line;
    return out;
}

void ScriptedPort::serve()
{
    char buf[512];
    while (!m_stop) {
        pollfd p{m_master, POLLIN, 0};
        // The short timeout is what lets the loop notice m_stop.
        if (poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        m_partial.append(buf, static_cast<int>(n));
        // Each carriage return closes one line; a trailing partial line waits for more bytes, and
        // line feeds are removed so CR LF input also matches.
        for (qsizetype cr = m_partial.indexOf('\r'); cr >= 0; cr = m_partial.indexOf('\r')) {
            const QByteArray line = m_partial.left(cr);
            m_partial.remove(0, cr + 1);
            take_line(QString::fromLatin1(line).remove(QLatin1Char('\n')));
        }
    }
}

void ScriptedPort::take_line(const QString &line)
{
    QStringList replies;
    {
        QMutexLocker lock(&m_lock);
        m_received << line;
        // Only the head step can match, which enforces order; a mismatched line leaves every step
        // pending and gets no reply unless a standing reply matches it.
        if (!m_steps.isEmpty() && m_steps.first().line == line) {
            replies = m_steps.takeFirst().replies;
        } else {
            bool known = false;
            for (const Step &s : m_always)
                if (s.line == line) {
                    replies = s.replies;
                    known = true;
                    break;
                }
            if (!known)
                m_unexpected << line;
        }
    }
    // Writing happens after the lock is released, so the test thread is not held up by the write.
    for (const QString &r : replies) {
        const QByteArray bytes = r.toLatin1() + '\r';
        (void)::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
}
