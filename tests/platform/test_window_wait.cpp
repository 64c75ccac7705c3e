/*
 * Tests the timing and window helpers: wait_secs, opacity_alpha and set_opacity, the mapping of
 * wheel deltas to actions for the frequency grid and the live window, and two ways of catching the
 * wheel. The first is a WheelHook over a window; the second is hook_wheel and unhook_wheel on a
 * single widget. timing::set_scale shortens real waits and is set back to 1.0 after the capped
 * wait.
 */
#include "platform/timing.h"
#include "platform/wait.h"
#include "platform/window_services.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTest>

class TestWindowWait : public QObject
{
    Q_OBJECT
private slots:
    void wait_returns_at_once_data();
    void wait_returns_at_once();
    void wait_is_capped_and_runs_events();
    void opacity_data();
    void opacity();
    void freq_wheel_data();
    void freq_wheel();
    void live_wheel_data();
    void live_wheel();
    void wheel_hook_swallows_in_editor();
    void live_hook_installs_once();
};

void TestWindowWait::wait_returns_at_once_data()
{
    QTest::addColumn<double>("secs");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
}

void TestWindowWait::wait_returns_at_once()
{
    QFETCH(double, secs);
    timing::set_scale(1.0); // a real wait would show up as seconds
    QElapsedTimer t;
    t.start();
    // At scale 1.0 a wait of any real length would pass the 200 ms bound.
    wait_secs(secs);
    QVERIFY(t.elapsed() < 200);
}

void TestWindowWait::wait_is_capped_and_runs_events()
{
    timing::set_scale(0.01);
    bool fired = false;
    // A 1 ms timer that can fire only if wait_secs runs the event loop while it pauses.
    QTimer::singleShot(1, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    wait_secs(12); // capped at 5 s, scaled to 50 ms
    const qint64 el = t.elapsed();
    timing::set_scale(1.0);
    // The lower bound leaves 5 ms of timer slack under 50 ms; the upper bound shows that the
    // uncapped 12 s were not waited.
    QVERIFY2(el >= 45 && el < 1000, qPrintable(QString::number(el)));
    QVERIFY(fired); // other handlers ran inside the pause
}

void TestWindowWait::opacity_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("result");
    // The alpha values fit 255 × (100 − percent) / 100 rounded: 5 gives 242.25 → 242 and −1 gives
    // 257.55 → 258. set_opacity returns −1 for that value and leaves the window opaque.
    QTest::newRow("opaque") << 0 << 255 << 0;
    QTest::newRow("splash") << 5 << 242 << 0;
    QTest::newRow("invisible") << 100 << 0 << 0;
    QTest::newRow("below range") << -1 << 258 << -1;
}

void TestWindowWait::opacity()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    QFETCH(int, result);
    QWidget w;
    QCOMPARE(opacity_alpha(percent), alpha);
    QCOMPARE(set_opacity(&w, percent), result);
    if (result == 0)
        QCOMPARE(qRound(w.windowOpacity() * 255), alpha);
    else
        QCOMPARE(w.windowOpacity(), 1.0);
}

void TestWindowWait::freq_wheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("action");
    // On the grid any negative delta scrolls down whatever its size, zero or positive scrolls up,
    // and with the text box active nothing happens.
    QTest::newRow("notch towards user") << -120 << true << int(WheelAction::ScrollDown);
    QTest::newRow("fast turn towards user") << -240 << true << int(WheelAction::ScrollDown);
    QTest::newRow("notch away") << 120 << true << int(WheelAction::ScrollUp);
    QTest::newRow("zero counts as up") << 0 << true << int(WheelAction::ScrollUp);
    QTest::newRow("text box active") << -120 << false << int(WheelAction::None);
}

void TestWindowWait::freq_wheel()
{
    QFETCH(int, delta);
    QFETCH(bool, grid);
    QFETCH(int, action);
    QCOMPARE(int(freq_wheel_action(delta, grid)), action);
}

void TestWindowWait::live_wheel_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("action");
    // The live window acts only on exactly ±120, in the opposite sense to the grid; −240 and +60
    // do nothing.
    QTest::newRow("+120") << 120 << int(WheelAction::ScrollDown);
    QTest::newRow("-120") << -120 << int(WheelAction::ScrollUp);
    QTest::newRow("-240") << -240 << int(WheelAction::None);
    QTest::newRow("+60") << 60 << int(WheelAction::None);
}

void TestWindowWait::live_wheel()
{
    QFETCH(int, delta);
    QFETCH(int, action);
    QCOMPARE(int(live_wheel_action(delta)), action);
}

static void send_wheel(QWidget *target, int delta)
{
    const QPointF pos(5, 5);
    QWheelEvent ev(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &ev);
}

void TestWindowWait::wheel_hook_swallows_in_editor()
{
    QWidget window;
    auto *grid = new QTableWidget(300, 3, &window);
    auto *outside = new QTableWidget(300, 3);
    QList<int> seen;
    WheelHook hook(&window, true, [&](int d) { seen << d; });
    window.show();
    // The −240 turn reaches the callback whole and is not passed on, so the grid stays at 0. The
    // table with no parent lies outside the hooked window and is not seen.
    send_wheel(grid->viewport(), -240);
    QCOMPARE(seen, QList<int>{-240});
    QCOMPARE(grid->verticalScrollBar()->value(), 0); // not passed on
    send_wheel(outside->viewport(), -120);
    QCOMPARE(seen.size(), 1); // another window is not ours
    delete outside;
}

void TestWindowWait::live_hook_installs_once()
{
    auto *w = new QWidget;
    int calls = 0;
    QVERIFY(hook_wheel(w, [&](int) { ++calls; }));
    // The second hook_wheel still returns true but keeps the first callback, so one turn adds 1,
    // not 100.
    QVERIFY(hook_wheel(w, [&](int) { calls += 100; }));
    QVERIFY(is_wheel_hooked(w));
    w->show();
    send_wheel(w, 120);
    QCOMPARE(calls, 1);
    // Once unhooked, a further turn reaches no callback.
    unhook_wheel(w);
    QVERIFY(!is_wheel_hooked(w));
    send_wheel(w, 120);
    QCOMPARE(calls, 1);
    delete w;
}

QTEST_MAIN(TestWindowWait)
#include "test_window_wait.moc"
