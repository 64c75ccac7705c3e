// The virtual control's System Quickkey Status page against the scanner
// simulator's live mode: a read into the boxes, edits by the buttons and the
// keyboard, a send the scanner's memory holds; a garbled or cut read that
// changes nothing.
#include "core/appstate.h"
#include "live/lcd396.h"
#include "live/qkey_screen.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/qsl_fixture.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

constexpr int kPort = 9;

// Keys 1 and 2 on, key 3 off, the rest of the first two pages unassigned but
// for key 10 (off), every later key on.
const QString kScanner = QStringLiteral("1120000000") + QString(9, QLatin1Char('0')) + QStringLiteral("2")
                         + QString(80, QLatin1Char('1'));

struct ScreenRig
{
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st = env.make_state();
    std::unique_ptr<SimProcess> sim;
    QPointer<Lcd396> win;
    QkeyScreen *screen = nullptr;

    ~ScreenRig()
    {
        delete win.data(); // the port goes before the simulator
        sim.reset();
    }

    bool start(const QStringList &args = {})
    {
        const QString mem = env.root() + QStringLiteral("/qsl.mem");
        if (!write_qsl_memory(mem, kScanner))
            return false;
        sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--load"), mem} + args);
        if (!sim->start())
            return false;
        st->comport = kPort;
        st->baudrate = 57600;
        st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), sim->path());
        win = new Lcd396(*st);
        // A reply late on a busy machine is no silence.
        LivePeriods p;
        p.watchdog = 20000;
        win->link().set_periods(p);
        win->show();
        win->findChild<QTabWidget *>(QStringLiteral("SSTab1"))->setCurrentIndex(4);
        screen = win->findChild<QkeyScreen *>();
        return screen && wait_until([&] { return win->link().poll_count() >= 2; }, 5000);
    }

    QPushButton *button(const QString &name) const { return win->findChild<QPushButton *>(name); }
    void click(const QString &name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Clicks Read or Send and waits until the page takes buttons again.
    bool exchange(const QString &name)
    {
        click(name);
        if (button(QStringLiteral("qk_read"))->isEnabled())
            return false;
        return wait_until([&] { return button(QStringLiteral("qk_read"))->isEnabled(); }, 30000);
    }
    QString ticks() const
    {
        QString s;
        for (int c = 0; c < 100; ++c)
            s += screen->box(c)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString greens() const
    {
        QString s;
        for (int c = 0; c < 100; ++c)
            s += screen->is_green(c) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString sim_status() { return sim_qsl_status(*sim, env.root() + QStringLiteral("/dump.mem")); }
};

// '1' where `status` holds one of `chars`.
QString where(const QString &status, const QString &chars)
{
    QString s;
    for (QChar c : status)
        s += chars.contains(c) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

class TestQkeyScreen : public QObject
{
    Q_OBJECT
private slots:
    void init() { timing::set_scale(0.1); }
    void cleanup() { timing::set_scale(1.0); }
    void boxes_and_captions();
    void read_edit_send_round_trip();
    void failed_reads_change_nothing();
    void closing_mid_read_leaves_program_mode();
};

void TestQkeyScreen::boxes_and_captions()
{
    ScreenRig r;
    QVERIFY(r.start());
    // Rows read 1..9, 0 / 11..19, 10 / ...; the tip is the box's place.
    QCOMPARE(r.screen->box(0)->text(), QStringLiteral("1"));
    QCOMPARE(r.screen->box(9)->text(), QStringLiteral("0"));
    QCOMPARE(r.screen->box(9)->toolTip(), QStringLiteral("10"));
    QCOMPARE(r.screen->box(99)->text(), QStringLiteral("90"));
    QCOMPARE(r.screen->box(99)->toolTip(), QStringLiteral("100"));
    QVERIFY(!r.button(QStringLiteral("qk_send"))->isEnabled());

    r.click(QStringLiteral("qk_all"));
    QCOMPARE(r.ticks(), QString(100, QLatin1Char('1')));
    r.click(QStringLiteral("sCommand2(3)"));
    r.click(QStringLiteral("sCommand2(9)"));
    r.click(QStringLiteral("sCommand1(9)"));
    QCOMPARE(r.ticks(), QString(30, QLatin1Char('1')) + QString(10, QLatin1Char('0')) + QString(60, QLatin1Char('1')));
    // Before any read no key is known to be in use.
    r.click(QStringLiteral("qk_auto"));
    QCOMPARE(r.ticks(), QString(100, QLatin1Char('0')));
    // Send follows a read.
    r.click(QStringLiteral("qk_send"));
    QVERIFY(!r.sim->received().contains(QStringLiteral("PRG")));
}

void TestQkeyScreen::read_edit_send_round_trip()
{
    ScreenRig r;
    QVERIFY(r.start());
    QVERIFY(r.exchange(QStringLiteral("qk_read")));
    QVERIFY2(r.boxes.shown.isEmpty(), qPrintable(r.boxes.last_text()));
    QCOMPARE(r.st->image.sysqkeys, kScanner);
    QCOMPARE(r.ticks(), where(kScanner, QStringLiteral("1")));
    QCOMPARE(r.greens(), where(kScanner, QStringLiteral("2")));
    QCOMPARE(r.win->findChild<QLineEdit *>(QStringLiteral("qk_reply"))->text(), "QSL," + qsl_pages(kScanner));
    QVERIFY(r.button(QStringLiteral("qk_send"))->isEnabled());

    // Auto Enable: every key in use on, the keys reported off too.
    r.click(QStringLiteral("qk_auto"));
    QCOMPARE(r.ticks(), where(kScanner, QStringLiteral("12")));
    // Row 1 off, then key 5 on again from the keyboard.
    r.click(QStringLiteral("sCommand2(0)"));
    r.screen->box(4)->setFocus();
    QTest::keyClick(r.screen->box(4), Qt::Key_Space);
    QVERIFY(r.screen->box(4)->isChecked());

    QString expected = QStringLiteral("2222122222") + QString(9, QLatin1Char('2')) + QString(81, QLatin1Char('1'));
    QVERIFY(r.exchange(QStringLiteral("qk_send")));
    QVERIFY2(r.boxes.shown.isEmpty(), qPrintable(r.boxes.last_text()));
    QCOMPARE(r.st->image.sysqkeys, expected);
    QCOMPARE(r.sim_status(), expected);
    // The Space went to the box, not to the scanner as SCAN: the only keys are
    // those after the read and the send.
    QCOMPARE(r.sim->received().filter(QStringLiteral("KEY,")), (QStringList{"KEY,S,P", "KEY,S,P"}));
}

void TestQkeyScreen::failed_reads_change_nothing()
{
    ScreenRig r;
    QVERIFY(r.start({"--garble", "QSL:1", "--short", "QSL:3"}));
    const QString before = QString(100, QLatin1Char('0'));
    r.st->image.sysqkeys = before;
    r.click(QStringLiteral("qk_all"));

    // A garbled reply: said so, the boxes and the status as they were, Send still off.
    QVERIFY(r.exchange(QStringLiteral("qk_read")));
    QCOMPARE(r.boxes.texts(), QStringList(QStringLiteral("The scanner did not answer \"QSL\".")));
    QCOMPARE(r.ticks(), QString(100, QLatin1Char('1')));
    QCOMPARE(r.greens(), QString(100, QLatin1Char('0')));
    QCOMPARE(r.st->image.sysqkeys, before);
    QVERIFY(!r.button(QStringLiteral("qk_send"))->isEnabled());
    QVERIFY(r.win->findChild<QLineEdit *>(QStringLiteral("qk_reply"))->text().isEmpty());

    // A good read, an edit, then a reply cut short: the edit stays, Send stays on.
    QVERIFY(r.exchange(QStringLiteral("qk_read")));
    QCOMPARE(r.st->image.sysqkeys, kScanner);
    r.click(QStringLiteral("sCommand1(1)"));
    const QString edited = r.ticks();
    r.boxes.clear();
    QVERIFY(r.exchange(QStringLiteral("qk_read")));
    QCOMPARE(r.boxes.texts(),
             QStringList(QStringLiteral("The scanner's System QuickKey status could not be read "
                                        "(reply: QSL,1120000000,0000000002).")));
    QCOMPARE(r.ticks(), edited);
    QCOMPARE(r.greens(), where(kScanner, QStringLiteral("2")));
    QCOMPARE(r.st->image.sysqkeys, kScanner);
    QVERIFY(r.button(QStringLiteral("qk_send"))->isEnabled());
    QCOMPARE(r.sim_status(), kScanner);
}

void TestQkeyScreen::closing_mid_read_leaves_program_mode()
{
    ScreenRig r;
    QVERIFY(r.start({"--drop", "QSL"})); // the read waits for the watchdog
    r.click(QStringLiteral("qk_read"));
    QVERIFY(wait_until([&] { return r.sim->received().contains(QStringLiteral("QSL")); }, 10000));
    QVERIFY(r.sim->control(QStringLiteral("status")).contains(QLatin1String("program=1")));

    r.win->close();
    QVERIFY(wait_until([&] { return r.sim->received().contains(QStringLiteral("EPG")); }, 20000));
    QVERIFY(r.sim->control(QStringLiteral("status")).contains(QLatin1String("program=0")));
    QVERIFY(r.boxes.shown.isEmpty());
}

QTEST_MAIN(TestQkeyScreen)
#include "test_qkey_screen.moc"
