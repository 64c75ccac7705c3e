/*
 * Provides two pauses whose lengths are scaled by timing::ms. wait_secs is capped at 5 seconds and
 * runs a local event loop until the time has passed; sleep_secs blocks the thread with no cap.
 */
#include "platform/wait.h"

#include "platform/timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void wait_secs(double seconds)
{
    if (seconds <= 0)
        return;
    if (seconds > 5)
        seconds = 5;
    const int total = timing::ms(static_cast<int>(seconds * 1000));
    // Without an application object there is no event loop to run, so the thread sleeps instead.
    if (!QCoreApplication::instance()) {
        QThread::msleep(total);
        return;
    }
    // Event loop on a monotonic clock: no busy spin, and immune to clock changes.
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The timer is restarted for whatever time remains until the monotonic clock reaches total, in
    // case the loop returns before the period is up.
    while (clock.elapsed() < total) {
        timer.start(static_cast<int>(total - clock.elapsed()));
        loop.exec();
    }
}

void sleep_secs(double seconds)
{
    if (seconds <= 0)
        return;
    // Has no 5-second cap, unlike wait_secs.
    QThread::msleep(timing::ms(static_cast<int>(seconds * 1000)));
}
