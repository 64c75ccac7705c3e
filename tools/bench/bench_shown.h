#pragma once
// Shared by the two programs bench_startup starts: waits until the window is
// on screen, prints "shown <resident kB>" on stdout and returns the exit code.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace bench {

inline long resident_kb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline int report_when_shown(QWidget &w)
{
    QElapsedTimer t;
    t.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    // BENCH_SMAPS=FILE keeps the memory map of that moment, to see where the resident memory lies.
    if (const QString keep = qEnvironmentVariable("BENCH_SMAPS"); !keep.isEmpty()) {
        QFile in(QStringLiteral("/proc/self/smaps")), out(keep);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(in.readAll());
    }
    std::printf("shown %ld\n", resident_kb());
    std::fflush(stdout);
    return 0;
}

} // namespace bench
