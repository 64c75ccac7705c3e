// The virtual control window offscreen against the scanner simulator: scripted
// frames drawn into the labels, the silent scanner's message, and closing that
// releases the port and stores the settings.
#include "core/appstate.h"
#include "live/lcd396.h"
#include "live_window_rig.h"
#include "live/recorder_panel.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/protocol.h"
#include "scanner_link/sim_process.h"
#include "link_windows/read_data_command.h"
#include "support/testenv.h"
#include "support/wait_until.h"
#include "webdb_client/ui/unload_form.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <functional>

namespace {

constexpr int kPort = 9;

// The shared rig and what these tests read of the window.
struct WindowRig : LiveWindowRig
{
    bool shown(const QString &name) const { return child(name)->isVisibleTo(win); }
    QString text(const QString &name) const { return child<QLabel>(name)->text(); }
    QString mask(const QString &pattern, int n) const
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += shown(pattern.arg(i)) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString stored(const QString &key) const { return st->settings->get_setting(key, QStringLiteral("-x")); }
};

} // namespace

class TestLcd396 : public QObject
{
    Q_OBJECT
private slots:
    void init() { timing::set_scale(0.01); }
    void cleanup() { timing::set_scale(1.0); }
    void frames_into_labels_data();
    void frames_into_labels();
    void silent_scanner_message();
    void closing_releases_port_and_stores_settings();
    void keys_wheel_and_keyboard_data();
    void keys_wheel_and_keyboard();
};

void TestLcd396::frames_into_labels_data()
{
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QString>("lines");   // disline1(0..5), '|' between
    QTest::addColumn<QString>("visible"); // disline1(0..5)
    QTest::addColumn<QString>("icons");   // Image1..4
    QTest::addColumn<int>("bars");        // S-meter bars lit
    QTest::addColumn<QString>("freq_line");
    QTest::addColumn<QString>("hit");     // ldat(0..6), '|' between
    QTest::addColumn<bool>("busy");

    QTest::newRow("a hit on a conventional channel")
        << QStringList{"STS,111111,\\141\\142\\143\\144 \\172\\173,,County,,\\157\\158\\156\\154Fire,,Dispatch,,,,,,,0",
                       "GLG,01544300,NFM,,67,County,Fire,Dispatch,,0"}
        << QString("HOLD   |County|NFM Fire|Dispatch||") << QString("111111") << QString("0000") << 5
        << QString("154.4300") << QString("|0154.4300|County|Fire|Dispatch|67|NFM") << true;
    QTest::newRow("1000 MHz and up displayed whole")
        << QStringList{"STS,111111,SCAN,,,,,,,,,,,,,1", "GLG,12400000,FM,,0,Air,Sat,Down,,1"}
        << QString("SCAN|||||") << QString("111111") << QString("0000") << 0 << QString("1240.0000")
        << QString("|1240.0000|Air|Sat|Down|0|FM") << false;
    QTest::newRow("four-line form with icons, a talkgroup")
        << QStringList{"STS,1111,ID SEARCH,,Metro,,a\\129b,,\\135\\136Police,,,,,,,1",
                       "GLG,01-234,FM,,,Metro,Police,Car 5,,1"}
        << QString("ID SEARCH|Metro|a b|Police||") << QString("111100") << QString("1100") << 0 << QString()
        << QString("01-234||Metro|Police|Car 5||FM") << false;
    QTest::newRow("frames played in order, a blank hides a line")
        << QStringList{"STS,111111,FIRST,,,,,,,,,,,,,1", "STS,1 1111,SECOND,,hidden," + QString(16, '*') + ",L3,,,,,,,,,1"}
        << QString("SECOND|hidden|L3|||") << QString("101111") << QString("0000") << 0 << QString("000.0000")
        << QString("||||||") << false;
}

void TestLcd396::frames_into_labels()
{
    QFETCH(QStringList, frames);
    QFETCH(QString, lines);
    QFETCH(QString, visible);
    QFETCH(QString, icons);
    QFETCH(int, bars);
    QFETCH(QString, freq_line);
    QFETCH(QString, hit);
    QFETCH(bool, busy);
    QStringList args;
    for (const QString &f : frames)
        args << QStringLiteral("--frame") << f;
    WindowRig r;
    QVERIFY(r.start(args));
    QCOMPARE(r.st->live_open, 1);
    // Two whole short cycles after the last frame came: all of it is drawn.
    QVERIFY(wait_until([&] { return r.win->link().poll_count() >= 4 * frames.size() + 9; }, 10000));

    QStringList texts;
    for (int k = 0; k < 6; ++k)
        texts << r.text(QStringLiteral("disline1(%1)").arg(k));
    QCOMPARE(texts.join(QLatin1Char('|')), lines);
    QCOMPARE(r.mask(QStringLiteral("disline1(%1)"), 6), visible);
    QString shown_icons;
    for (int i = 1; i <= 4; ++i)
        shown_icons += r.shown(QStringLiteral("Image%1").arg(i)) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(shown_icons, icons);
    const bool meter = r.shown(QStringLiteral("Picture3"));
    QCOMPARE(meter ? r.mask(QStringLiteral("Line2(%1)"), 6).count(QLatin1Char('1')) : 0, bars);
    const bool freq_shown = r.shown(QStringLiteral("disline1(6)"));
    QCOMPARE(freq_shown ? r.text(QStringLiteral("disline1(6)")) : QString(), freq_line);
    QStringList fields;
    for (int i = 0; i < 7; ++i)
        fields << r.child<QLineEdit>(QStringLiteral("ldat(%1)").arg(i))->text();
    QCOMPARE(fields.join(QLatin1Char('|')), hit);
    QCOMPARE(r.shown(QStringLiteral("busyind")), busy);
    // The recorder hears the same hit and the same busy indicator.
    auto *panel = r.win->findChild<RecorderPanel *>();
    QVERIFY(panel);
    QCOMPARE(panel->engine().hit().system, fields[2]);
    QCOMPARE(panel->engine().hit().channel, fields[4]);
    QCOMPARE(panel->engine().busy(), r.shown(QStringLiteral("hit_busy")));
    QVERIFY(r.boxes.shown.isEmpty());
}

void TestLcd396::silent_scanner_message()
{
    WindowRig r;
    // Nothing answers, so nothing has to beat the watchdog: its forty runs take no slack.
    timing::set_reply_slack(0);
    QVERIFY(r.start({QStringLiteral("--silent")}));
    QVERIFY(wait_until([&] { return !r.boxes.shown.isEmpty(); }, 30000));
    const QString text = QStringLiteral("No communication, check baudrate,BCD396T is in remote mode. "
                                        "Close and re-open window to try again.");
    QCOMPARE(r.boxes.texts(), QStringList(text));
    QCOMPARE(r.win->status_text(), text);
    // The window stays open and silent.
    QVERIFY(r.win->isVisible());
    QCOMPARE(r.st->live_open, 1);
    QVERIFY(!r.win->link().polling());
}

void TestLcd396::closing_releases_port_and_stores_settings()
{
    WindowRig r;
    r.st->settings->save_setting(QStringLiteral("vc_bold"), QStringLiteral("1"));
    r.st->settings->save_setting(QStringLiteral("vc_color"), QStringLiteral("255"));
    QVERIFY(r.start({}));
    QVERIFY(r.child<QLabel>(QStringLiteral("disline1(0)"))->font().bold());
    QVERIFY(r.win->width() <= 1024 && r.win->height() <= 768);
    QVERIFY(r.win->minimumSizeHint().width() <= 1024 && r.win->minimumSizeHint().height() <= 768);
    QVERIFY(wait_until([&] { return r.win->link().poll_count() >= 4; }, 10000));

    // While it is open Read Data refuses.
    QVERIFY(read_data(*r.st, ReadDataHost{}, nullptr).isEmpty());
    QCOMPARE(r.boxes.last_text(), QStringLiteral("Close Virtual Control before uploading data to scanner"));

    unload_form_by_name(QStringLiteral("lcd396"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(r.win.isNull());
    QCOMPARE(r.st->live_open, 0);
    QCOMPARE(r.st->vc_closing, 1);
    QCOMPARE(r.stored(QStringLiteral("vc_bold")), QStringLiteral("1"));
    QCOMPARE(r.stored(QStringLiteral("vc_color")), QStringLiteral("255"));
    QCOMPARE(r.stored(QStringLiteral("vc_colortxt")), QStringLiteral("2147483666")); // the system colour kept
    QCOMPARE(r.stored(QStringLiteral("vc_state")), QStringLiteral("0"));
    QVERIFY(r.stored(QStringLiteral("vc_width")).toInt() >= 500);

    // The port is free: the next user opens it and talks to the scanner.
    SerialPort next;
    next.set_store(r.st->settings.get());
    QCOMPARE(proto::open_port(next, kPort, 57600), serial::kNoError);
    const proto::StepResult mdl = proto::waited_step(next, proto::plain(QStringLiteral("MDL")), {"MDL"}, 2.0);
    QVERIFY(mdl.reply.contains(QStringLiteral("MDL,BCD396T")));
    next.close();
}

void TestLcd396::keys_wheel_and_keyboard_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input"); // w<delta> wheel over line 2, k<key> typed, c<i> / r<i> left / right on kbutton(i), p<i> on keyb(i)
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<QString>("mute_colour");

    const QString plain = QStringLiteral("STS,111111,SCAN,,,,,,,,,,,,,1");
    const QString four = QStringLiteral("STS,1111,ID SEARCH,,Metro,,Police,,,,,,,,,1");
    const QString f_on = QStringLiteral("STS,111111,SCAN\\139,,,,,,,,,,,,,1");
    QTest::newRow("wheel steps; other deltas do nothing")
        << plain << 0 << "w120 w-120 w60 w-240" << QStringList{"KEY,>,P", "KEY,<,P"} << "#000080";
    QTest::newRow("four-line form swaps the dial")
        << four << 0 << "w120 k" + QString::number(Qt::Key_Up) << QStringList{"KEY,<,P", "KEY,<,P"} << "#000080";
    QTest::newRow("keyboard and mouse keys")
        << plain << 0 << "k" + QString::number(Qt::Key_S) + " k" + QString::number(Qt::Key_7) + " c3 p11 r1 p16"
        << QStringList{"KEY,S,P", "KEY,7,P", "KEY,S,P", "KEY,E,P", "KEY,F,H", "VOL,0"} << "#ff0000";
    QTest::newRow("F indicator shown: the right button lets go")
        << f_on << 0 << "r1" << QStringList{"KEY,F,R"} << "#000080";
    QTest::newRow("typing on the emergency page reaches no scanner")
        << plain << 3 << "k" + QString::number(Qt::Key_5) + " k" + QString::number(Qt::Key_S) + " c2"
        << QStringList{"KEY,H,P"} << "#000080";
}

void TestLcd396::keys_wheel_and_keyboard()
{
    QFETCH(QString, frame);
    QFETCH(int, tab);
    QFETCH(QString, input);
    QFETCH(QStringList, wire);
    QFETCH(QString, mute_colour);
    WindowRig r;
    QVERIFY(r.start({QStringLiteral("--frame"), frame}));
    QVERIFY(wait_until([&] { return r.win->link().poll_count() >= 9; }, 10000));
    r.child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(tab);
    QWidget *line2 = r.child(QStringLiteral("disline1(1)"));
    for (const QString &in : input.split(' ')) {
        const int n = in.mid(1).toInt();
        switch (in.at(0).toLatin1()) {
        case 'w': {
            QWheelEvent ev(QPointF(2, 2), line2->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, n), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(line2, &ev);
            break;
        }
        case 'k': QTest::keyClick(r.win, Qt::Key(n)); break;
        case 'c': QTest::mouseClick(r.child(QStringLiteral("kbutton(%1)").arg(n)), Qt::LeftButton); break;
        case 'r': QTest::mouseClick(r.child(QStringLiteral("kbutton(%1)").arg(n)), Qt::RightButton); break;
        case 'p': QTest::mouseClick(r.child(QStringLiteral("keyb(%1)").arg(n)), Qt::LeftButton); break;
        }
    }
    QVERIFY(wait_until([&] { return !r.win->keys().running(); }, 10000));
    static const QStringList kPoll = {"STS", "GID", "GLG", "WIN", "VOL", "SQL", "MDL"};
    QStringList sent;
    QVERIFY(wait_until([&] {
        sent.clear();
        for (const QString &l : r.sim->received())
            if (!kPoll.contains(l) && !l.isEmpty()) // a lone CR is a port reset
                sent << l;
        return sent.size() >= wire.size();
    }, 20000));
    QCOMPARE(sent, wire);
    QVERIFY(r.child(QStringLiteral("keyb(16)"))->styleSheet().contains(mute_colour));
}

QTEST_MAIN(TestLcd396)
#include "test_lcd396.moc"
