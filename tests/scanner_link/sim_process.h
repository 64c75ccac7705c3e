#pragma once
// Starts the scanner simulator for one test and talks to it on its control
// channel (stdin/stdout). The simulator logs every line to a file in its own
// temporary folder; the pty path is on the first line of its stdout.
// Close the serial port before the simulator stops: the device name of a
// stopped simulator is handed to the next one at once, and the serial layer's
// lock on that name would keep the next test from opening it.
#include "platform/settings_store.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class SimProcess
{
public:
    explicit SimProcess(const QStringList &args = {}) : m_args(args) {}
    ~SimProcess()
    {
        if (m_proc.state() == QProcess::NotRunning)
            return;
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(20000)) {
            m_proc.kill();
            m_proc.waitForFinished(1000);
        }
    }

    // Starts the simulator and waits for its device path (a few milliseconds; seconds
    // on a busy machine).
    bool start()
    {
        m_proc.setProgram(QStringLiteral(ZEK_SIM_PATH));
        QStringList args{QStringLiteral("--log"), log_path()};
        // The same tests run against the published reply layout (see tests/CMakeLists.txt).
        if (published_layout())
            args << QStringLiteral("--published");
        m_proc.setArguments(args + m_args);
        m_proc.setProcessChannelMode(QProcess::SeparateChannels);
        m_proc.start();
        if (!m_proc.waitForStarted(20000))
            return false;
        m_path = read_line();
        return m_path.startsWith(QLatin1Char('/'));
    }

    // ZEK_SIM_LAYOUT=published: every simulator of the run answers in the published layout.
    static bool published_layout() { return qEnvironmentVariable("ZEK_SIM_LAYOUT") == QLatin1String("published"); }

    // What a test expects in the layout the program was written for, or in the published one.
    template <class T> static T by_layout(const T &own, const T &published)
    {
        return published_layout() ? published : own;
    }

    QString path() const { return m_path; }
    QString log_path() const { return m_dir.filePath(QStringLiteral("sim.log")); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // One control line ("dump FILE", "set latency 5", ...) and its answer.
    QString control(const QString &line)
    {
        m_proc.write(line.toLocal8Bit() + '\n');
        m_proc.waitForBytesWritten(20000);
        return read_line();
    }

    // The command lines the simulator received, in order (without their CR): every
    // line written to the device before the call, logged or not yet.
    QStringList received()
    {
        sync();
        QStringList out;
        QFile f(log_path());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &l : f.readAll().split('\n'))
            if (l.startsWith("< "))
                out << QString::fromLatin1(l.mid(2));
        return out;
    }

    // Until the simulator has taken in (and logged) what was written to the device
    // so far. Nothing to wait for once it has stopped.
    void sync()
    {
        if (m_proc.state() == QProcess::Running)
            control(QStringLiteral("sync"));
    }

    // Stops the simulator the way a person does (stdin closed); its exit code.
    int stop()
    {
        m_proc.closeWriteChannel();
        m_proc.waitForFinished(20000);
        return m_proc.exitCode();
    }

    // A started simulator with `memory` (lines of its memory file, written into
    // `folder`) loaded, behind port `n` of `store`; null when it did not start.
    static std::unique_ptr<SimProcess> start_for(SettingsStore &store, int n, const QString &folder,
                                                 const QStringList &memory, QStringList args = {})
    {
        if (!memory.isEmpty()) {
            const QString path = folder + QStringLiteral("/scanner.mem");
            if (!write_text_lines(path, memory))
                return nullptr;
            args << QStringLiteral("--load") << path;
        }
        auto sim = std::make_unique<SimProcess>(args);
        if (!sim->start())
            return nullptr;
        store.save_setting(QStringLiteral("comdevice%1").arg(n), sim->path());
        return sim;
    }

private:
    QString read_line()
    {
        while (!m_proc.canReadLine())
            if (!m_proc.waitForReadyRead(20000))
                return QString();
        return QString::fromLocal8Bit(m_proc.readLine()).trimmed();
    }

    QStringList m_args;
    QProcess m_proc;
    QTemporaryDir m_dir;
    QString m_path;
};
