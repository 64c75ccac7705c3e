// The mini panel: where it opens, its mode, AutoHide while the scanner is
// quiet, and the panel standing in for the minimised virtual control against
// the simulator (display lines, a key, closing on restore).
#include "core/appstate.h"
#include "live/form1.h"
#include "live/lcd396.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestForm1 : public QObject
{
    Q_OBJECT
private slots:
    // Each test runs with timing scaled to 0.01, so the AutoHide delay and the poll cycle pass a
    // hundred times faster; cleanup sets the scale back to 1.0 so later tests are not sped up.
    void init() { timing::set_scale(0.01); }
    void cleanup() { timing::set_scale(1.0); }
    void position_and_mode_data();
    void position_and_mode();
    void first_position_data();
    void first_position();
    void auto_hide_follows_busy();
    void stands_in_for_the_minimised_control();
};

void TestForm1::position_and_mode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("position");
    // Going by these rows, a stored value is kept only when it is a number above zero and below
    // extent minus 250, else 100 is used: 15109 is one below 15360 − 250 = 15110 and stays, while
    // 15200 lies past it and falls back.
    QTest::newRow("on the screen") << "3000" << 15360 << 3000;
    QTest::newRow("zero") << "0" << 15360 << 100;
    QTest::newRow("within 250 of the edge") << "15200" << 15360 << 100;
    QTest::newRow("just inside") << "15109" << 15360 << 15109;
    QTest::newRow("negative") << "-40" << 15360 << 100;
    QTest::newRow("not a number") << "left" << 15360 << 100;
}

void TestForm1::position_and_mode()
{
    QFETCH(QString, stored);
    QFETCH(int, extent);
    QFETCH(int, position);
    QCOMPARE(MiniPanel::position(stored, extent), position);
}

void TestForm1::first_position_data()
{
    // Setting values are in twips and are compared as pixels at 15 twips per pixel, so 3000 and
    // 1500 give 200 and 100.
    QTest::addColumn<QString>("left"); // stored twips; empty: nothing stored
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("at"); // px; null: the bottom right corner, 600 twips above the screen's bottom
    QTest::newRow("nothing stored: bottom right, clear of the task bar") << QString() << QString() << QPoint();
    QTest::newRow("a stored place") << "3000" << "1500" << QPoint(200, 100);
    // Neither value is usable, so each falls back to 100 twips, which is 100 / 15 = 6 px in
    // integer arithmetic.
    QTest::newRow("a place off the screen") << "999990" << "-15" << QPoint(100 / 15, 100 / 15);
}

void TestForm1::first_position()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, at);
    TestEnv env;
    auto st = env.make_state();
    // Left and top are stored together or not at all; the null row leaves both keys absent.
    if (!left.isEmpty()) {
        st->settings->save_setting(QStringLiteral("vc396minileft"), left);
        st->settings->save_setting(QStringLiteral("vc396minitop"), top);
    }
    QWidget control;
    // The owner is minimised before the panel is built, as in the other tests, where restoring the
    // owner closes the panel.
    control.setWindowState(Qt::WindowMinimized);
    // QPointer turns null when the panel is deleted, so the end of the test deletes it only
    // through p.data().
    QPointer<MiniPanel> p = new MiniPanel(*st, &control);
    const QRect screen = p->screen()->geometry();
    // Right edge flush with the screen and the bottom 600 twips (40 px) up: on a 1080 px screen
    // with a 100 px panel, y is 1080 − 100 − 40 = 940.
    const QPoint corner(screen.width() - p->width(), screen.height() - p->height() - 600 / 15);
    QCOMPARE(p->pos(), at.isNull() ? corner : at);
    // The frame, title bar included, must fit on the screen, not just the client area.
    QVERIFY(screen.contains(p->frameGeometry()));
    // The mode from nothing stored: the whole panel.
    QCOMPARE(p->mini_mode(), QStringLiteral("1"));
    delete p.data();
}

void TestForm1::auto_hide_follows_busy()
{
    TestEnv env;
    auto st = env.make_state();
    // A stored mode of 7 is not taken; the check below finds mode 1.
    st->settings->save_setting(QStringLiteral("vc396minimode"), QStringLiteral("7"));
    QWidget control;
    control.setWindowState(Qt::WindowMinimized);
    QPointer<MiniPanel> p = new MiniPanel(*st, &control);
    QCOMPARE(p->mini_mode(), QStringLiteral("1"));
    p->show();
    // With AutoHide on, a display whose busy flag is clear hides the panel, and a busy one shows
    // it again.
    p->set_auto_hide(true);
    live::DisplayModel quiet;
    quiet.text[1] = QStringLiteral("County");
    p->set_display(quiet);
    QVERIFY(wait_until([&] { return !p->isVisible(); }, 20000));
    live::DisplayModel busy = quiet;
    busy.busy = true;
    p->set_display(busy);
    QVERIFY(wait_until([&] { return p->isVisible(); }, 20000));
    QCOMPARE(p->findChild<QLabel *>(QStringLiteral("Label1(1)"))->text(), QStringLiteral("County"));
    QCOMPARE(p->findChild<QLabel *>(QStringLiteral("Label1(7)"))->text(), QStringLiteral("County")); // the strip's left line

    // The strip, stored at close; the control restored closes the panel by itself.
    p->changemode(QStringLiteral("2"));
    // Restoring the owner is the only step here; the panel closes and deletes itself, which nulls
    // p.
    control.setWindowState(Qt::WindowNoState);
    QVERIFY(wait_until([&] { return p.isNull(); }, 20000));
    // The default "-" shows the key was really written at close, not just read back as empty.
    QCOMPARE(st->settings->get_setting(QStringLiteral("vc396minimode"), QStringLiteral("-")), QStringLiteral("2"));
    QCOMPARE(st->settings->get_setting(QStringLiteral("vc396toppie"), QStringLiteral("-")), QStringLiteral("False"));
    control.setWindowState(Qt::WindowMinimized);
    // A new panel on the re-minimised owner reads the stored mode 2.
    p = new MiniPanel(*st, &control);
    QCOMPARE(p->mini_mode(), QStringLiteral("2"));
    delete p.data();
}

void TestForm1::stands_in_for_the_minimised_control()
{
    constexpr int kPort = 9;
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    SimProcess sim({QStringLiteral("--frame"), QStringLiteral("STS,111111,SCAN,,County,,Fire,,,,,,,,,1")});
    QVERIFY(sim.start());
    st->comport = kPort;
    st->baudrate = 57600;
    // The comdevice key for the chosen port points the link at the simulator instead of a serial
    // device.
    st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), sim.path());
    QPointer<Lcd396> win = new Lcd396(*st);
    win->show();
    // Five polls prove the link is running before the window is minimised.
    QVERIFY(wait_until([&] { return win->link().poll_count() >= 5; }, 10000));

    win->setWindowState(Qt::WindowMinimized);
    // Minimising the window makes it create the panel, reached through mini().
    QPointer<MiniPanel> p = win->mini();
    QVERIFY(p);
    QCOMPARE(p->objectName(), QStringLiteral("Form1"));
    QVERIFY(wait_until([&] { return p->findChild<QLabel *>(QStringLiteral("Label1(2)"))->text() == QLatin1String("Fire"); }, 20000));

    // Scan: the key goes out, the control is restored and the panel goes.
    QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("Scan")), Qt::LeftButton);
    // Checked straight after the click: the restore happens at once, while the panel's close and
    // the key reaching the simulator are waited for.
    QVERIFY(!(win->windowState() & Qt::WindowMinimized));
    QVERIFY(wait_until([&] { return p.isNull(); }, 20000));
    QVERIFY(wait_until([&] { return sim.received().contains(QStringLiteral("KEY,S,P")); }, 20000));

    // Minimised again and the control closed: the panel closes with it.
    win->setWindowState(Qt::WindowMinimized);
    p = win->mini();
    QVERIFY(p);
    QVERIFY(win->close());
    QVERIFY(wait_until([&] { return p.isNull(); }, 20000));
    // Once the control is closed, the open count is back to zero.
    QCOMPARE(st->live_open, 0);
    delete win.data(); // the port goes before the simulator
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
