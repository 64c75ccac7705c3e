/*
 * Two event-loop helpers for tests. wait_until polls a predicate from a 1 ms timer inside a local
 * event loop. settle_layouts pumps posted layout requests round by round, counting them through an
 * application-wide filter.
 */
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

bool wait_until(const std::function<bool()> &done, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The time-out only ends the loop; the result is done() read once more, so a condition met
        // on the last tick still counts.
        if (done() || clock.elapsed() > timeout_ms)
            loop.quit();
    });
    tick.start(1);
    // An already true condition returns without entering the loop.
    if (!done())
        loop.exec();
    return done();
}

namespace {
class LayoutRequests : public QObject
{
public:
    int seen = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++seen;
        // Returning false lets every request still reach its widget; the filter only counts.
        return false;
    }
};
} // namespace

void settle_layouts()
{
    // One round delivers what was posted before it; a request handled may
    // post one to the widget above, for the next round.
    LayoutRequests requests;
    QCoreApplication::instance()->installEventFilter(&requests);
    // At most 32 rounds; a round that delivers no request ends it early.
    for (int round = 0; round < 32; ++round) {
        const int before = requests.seen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.seen == before)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&requests);
}
