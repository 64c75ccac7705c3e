#pragma once
// The scripted port: the other end of a pseudo-terminal that plays the scanner
// from a script. Each step is one exact command line expected in, and the
// replies sent back for it; the steps are met in order. A line that is not the
// next step (and no standing answer) is noted as unexpected and gets no reply.
// For the fine details of one exchange; whole reads and writes go against the
// simulator (scanner_link/sim_process.h).
//
// The pty is served by a thread of its own, so replies come while the code
// under test waits blocking on the port.
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

class SettingsStore;

class ScriptedPort
{
public:
    ScriptedPort();
    ~ScriptedPort();
    ScriptedPort(const ScriptedPort &) = delete;
    ScriptedPort &operator=(const ScriptedPort &) = delete;

    bool ok() const { return m_master >= 0; }
    // The device path the code under test opens.
    QString path() const { return m_path; }
    // Maps port number `n` of the settings store to this device.
    void attach(SettingsStore &store, int n) const;

    // The next step: `line` (without its CR) answered by `replies`, each sent
    // with a CR; no replies: the scanner stays silent.
    void expect(const QString &line, const QStringList &replies = {});
    // `line` answered by `replies` whenever it comes outside the steps.
    void always(const QString &line, const QStringList &replies);

    // Every line that came in, in order (without CR).
    QStringList received() const;
    // Lines that were neither the next step nor a standing answer.
    QStringList unexpected() const;
    // Steps not reached yet.
    QStringList pending() const;

private:
    struct Step
    {
        QString line;
        QStringList replies;
    };
    void serve();
    void take_line(const QString &line);

    int m_master = -1;
    int m_slave = -1; // kept open so the pty lives on while the port under test is closed
    QString m_path;
    mutable QMutex m_lock;
    QList<Step> m_steps;
    QList<Step> m_always;
    QStringList m_received;
    QStringList m_unexpected;
    QByteArray m_partial;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
