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
#include "scanner_link/link_session.h"
#include "scanner_link/protocol.h"
#include "scanner_link/sim_process.h"
#include "link_windows/read_data_command.h"
#include "support/testenv.h"
#include "support/wait_until.h"
#include "platform/window_registry.h"

#include <QAccessible>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QWheelEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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
    // What went to the scanner besides the poll, once at least `n` lines did.
    QStringList sent(int n) const
    {
        static const QStringList kPoll = {"STS", "GID", "GLG", "WIN", "VOL", "SQL", "MDL"};
        QStringList out;
        wait_until([&] {
            out.clear();
            for (const QString &l : sim->received())
                if (!kPoll.contains(l) && !l.isEmpty()) // a lone CR is a port reset
                    out << l;
            return out.size() >= n;
        }, 20000);
        return out;
    }
    // Every key sequence played, then one more key as a marker: whatever the
    // window sent before the marker is in the list when the marker is.
    QStringList sent_before_marker()
    {
        wait_until([&] { return !win->keys().running(); }, 20000);
        const int before = sent(0).size();
        win->dokey2(9);
        QStringList out = sent(before + 1);
        if (out.value(out.size() - 1) == QLatin1String("KEY,9,P"))
            out.removeLast();
        return out;
    }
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
    void one_wheel_notch_one_dial_step_data();
    void one_wheel_notch_one_dial_step();
    void right_button_keys_and_the_menu_data();
    void right_button_keys_and_the_menu();
    void pages_follow_the_window_size_data();
    void pages_follow_the_window_size();
    void port_trouble_told_data();
    void port_trouble_told();
    void display_colours_data();
    void display_colours();
    void keys_while_stopped_are_dropped_data();
    void keys_while_stopped_are_dropped();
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

    QStringList texts, spoken;
    for (int k = 0; k < 6; ++k) {
        texts << r.text(QStringLiteral("disline1(%1)").arg(k));
        // A screen reader reads each line as it shows, and where it is.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(r.child(QStringLiteral("disline1(%1)").arg(k)));
        QVERIFY(a);
        spoken << a->text(QAccessible::Name);
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("Display line %1").arg(k + 1));
    }
    QCOMPARE(texts.join(QLatin1Char('|')), lines);
    QCOMPARE(spoken.join(QLatin1Char('|')), lines);
    QCOMPARE(r.mask(QStringLiteral("disline1(%1)"), 6), visible);
    QString shown_icons;
    for (int i = 1; i <= 4; ++i)
        shown_icons += r.shown(QStringLiteral("Image%1").arg(i)) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(shown_icons, icons);
    const bool meter = r.shown(QStringLiteral("Picture3"));
    QCOMPARE(meter ? r.mask(QStringLiteral("Line2(%1)"), 6).count(QLatin1Char('1')) : 0, bars);
    const bool freq_shown = r.shown(QStringLiteral("disline1(6)"));
    QCOMPARE(freq_shown ? r.text(QStringLiteral("disline1(6)")) : QString(), freq_line);
    // The frequency line too is read as it shows.
    QAccessibleInterface *freq = QAccessible::queryAccessibleInterface(r.child(QStringLiteral("disline1(6)")));
    QVERIFY(freq);
    QCOMPARE(freq->text(QAccessible::Name), r.text(QStringLiteral("disline1(6)")));
    QCOMPARE(freq->text(QAccessible::Description), QStringLiteral("Frequency line"));
    // So are the last four characters of line 1.
    QAccessibleInterface *tail = QAccessible::queryAccessibleInterface(r.child(QStringLiteral("disline1(7)")));
    QVERIFY(tail);
    QCOMPARE(tail->text(QAccessible::Name), r.text(QStringLiteral("disline1(7)")));
    QCOMPARE(tail->text(QAccessible::Description), QStringLiteral("Line 1 end"));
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
    // A frequency column stored narrower than "0000.0000": shown wide enough,
    // stored as it was; a column the user widens is stored at its new width.
    r.st->settings->save_setting(QStringLiteral("wvc2"), QStringLiteral("450"));
    QVERIFY(r.start({}));
    QVERIFY(r.child<QLabel>(QStringLiteral("disline1(0)"))->font().bold());
    auto *grid = r.child<QTableView>(QStringLiteral("loggrid"));
    QVERIFY(grid->columnWidth(2) > grid->fontMetrics().horizontalAdvance(QStringLiteral("0000.0000")));
    grid->horizontalHeader()->resizeSection(6, 200);
    // Showing lays the window out from the top; what the inner layouts then
    // tell the outer ones arrives as posted requests.
    settle_layouts();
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
    QCOMPARE(r.stored(QStringLiteral("wvc2")), QStringLiteral("450"));
    QCOMPARE(r.stored(QStringLiteral("wvc6")), QStringLiteral("3000"));
    QCOMPARE(r.stored(QStringLiteral("wvc1")), QStringLiteral("2000"));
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

void TestLcd396::one_wheel_notch_one_dial_step_data()
{
    QTest::addColumn<QString>("over");
    QTest::newRow("display line 3") << "disline1(2)";
    QTest::newRow("the display") << "Picture1";
    QTest::newRow("a key") << "kbutton(0)";
    QTest::newRow("a hit field") << "ldat(2)";
    QTest::newRow("the history grid") << "loggrid";
}

void TestLcd396::one_wheel_notch_one_dial_step()
{
    QFETCH(QString, over);
    WindowRig r;
    QVERIFY(r.start({QStringLiteral("--frame"), QStringLiteral("STS,111111,SCAN,,,,,,,,,,,,,1")}));
    QVERIFY(wait_until([&] { return r.win->link().poll_count() >= 9; }, 10000));
    QWidget *w = r.child(over);
    QVERIFY(w);
    auto *upper = r.child<QScrollArea>(QStringLiteral("upper_scroll"))->verticalScrollBar();
    const int upper_at = upper->value();
    wheel_turn(w, 120);
    QCOMPARE(r.sent_before_marker(), QStringList{"KEY,>,P"});
    QCOMPARE(upper->value(), upper_at); // the display and keys stay where they are
    wheel_turn(w, -120);
    QCOMPARE(r.sent_before_marker(), (QStringList{"KEY,>,P", "KEY,9,P", "KEY,<,P"}));
}

void TestLcd396::right_button_keys_and_the_menu_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("keys"); // KEY,<k>,P each; "F:H" for KEY,F,H
    QTest::addColumn<bool>("menu");
    QTest::newRow("F") << "kbutton(1)" << "F:H" << false;
    QTest::newRow("L/O") << "kbutton(4)" << "L:H L:R" << false;
    QTest::newRow("C-Call") << "kbutton(9)" << "S M > > > E E" << false;
    QTest::newRow("Cust.Src") << "kbutton(12)" << "S M > > E > > > E" << false;
    QTest::newRow("T.Out") << "kbutton(14)" << "S M < < < E > E" << false;
    QTest::newRow("Serv.Src") << "kbutton(15)" << "S M > > E > E" << false;
    QTest::newRow("Settings") << "kbutton(16)" << "S M < E > > > E" << false;
    QTest::newRow("a key without a right action") << "keyb(3)" << "" << false;
    QTest::newRow("a display line") << "disline1(2)" << "" << true;
    QTest::newRow("the display") << "Picture1" << "" << true;
}

// The right button of a key is the key's own; the pop-up menu opens over the
// display (and nowhere a key is).
void TestLcd396::right_button_keys_and_the_menu()
{
    QFETCH(QString, over);
    QFETCH(QString, keys);
    QFETCH(bool, menu);
    WindowRig r;
    QVERIFY(r.start({QStringLiteral("--frame"), QStringLiteral("STS,111111,SCAN,,,,,,,,,,,,,1")}));
    QVERIFY(QTest::qWaitForWindowExposed(r.win));
    QVERIFY(wait_until([&] { return r.win->link().poll_count() >= 9; }, 10000));
    QStringList wire;
    for (const QString &k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        wire << QStringLiteral("KEY,%1,%2").arg(k.left(1), k.size() > 2 ? k.mid(2) : QStringLiteral("P"));
    right_click(r.child(over));
    auto *popup = QApplication::activePopupWidget();
    QCOMPARE(popup && popup->objectName() == QLatin1String("tb_menu"), menu);
    if (popup)
        popup->close();
    QCOMPARE(r.sent_before_marker(), wire);
    // The F key again: its right button still reaches the scanner.
    if (over == QLatin1String("kbutton(1)")) {
        right_click(r.child(over));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(r.sent_before_marker().mid(wire.size() + 1), QStringList{"KEY,F,H"});
    }
}

void TestLcd396::pages_follow_the_window_size_data()
{
    QTest::addColumn<QSize>("size"); // empty: the size it opens at with nothing stored
    QTest::newRow("design size") << QSize();
    QTest::newRow("smaller") << QSize(640, 480);
    QTest::newRow("larger") << QSize(780, 590);
}

// The tab control takes the window's height less 4500 twips (300 px), the
// history grid and the other pages' panels the tab's less 500 twips.
void TestLcd396::pages_follow_the_window_size()
{
    QFETCH(QSize, size);
    WindowRig r;
    QVERIFY(r.start({}));
    QVERIFY(QTest::qWaitForWindowExposed(r.win));
    if (size.isValid()) {
        r.win->resize(size);
    } else {
        // The design height; the design width or more where the fonts need it.
        size = r.win->size();
        QCOMPARE(size.height(), 8955 / 15);
        QVERIFY(size.width() >= 10890 / 15);
    }
    QVERIFY(wait_until([&] { return r.win->size() == size; }, 10000));
    auto *tabs = r.child<QTabWidget>(QStringLiteral("SSTab1"));
    auto *grid = r.child<QTableView>(QStringLiteral("loggrid"));
    const int tab_h = size.height() - 300;
    const int page_h = (tab_h * 15 - 500 + 7) / 15;
    QVERIFY(wait_until([&] { return tabs->height() == tab_h && grid->height() == page_h; }, 10000));
    // The sizes are set at once; where the tabs and the grid stand follows
    // when their layouts have handled the requests the new sizes posted.
    settle_layouts();
    QCOMPARE(tabs->width(), (size.width() * 15 - 300 + 7) / 15);
    QCOMPARE(grid->width(), (size.width() * 15 - 500 + 7) / 15);
    // The grid lies whole on its page and shows rows.
    QVERIFY(tabs->widget(0)->rect().contains(grid->geometry()));
    QVERIFY(grid->rowAt(grid->viewport()->height() - 1) >= 4);
    for (int i = 1; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        auto *panel = tabs->widget(i)->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(panel);
        QCOMPARE(panel->height(), page_h);
        QVERIFY(wait_until([&] { return tabs->widget(i)->rect().contains(panel->geometry()); }, 10000));
    }
    // Everything above the pages stays within the window.
    QVERIFY(tabs->geometry().bottom() < r.win->height());
}

void TestLcd396::port_trouble_told_data()
{
    QTest::addColumn<bool>("link_window"); // a link window holds the port; else no device behind it
    QTest::newRow("no device behind the port") << false;
    QTest::newRow("a link window holds the port") << true;
}

// A port the window cannot have is told on its status line and in its trace.
void TestLcd396::port_trouble_told()
{
    QFETCH(bool, link_window);
    WindowRig r;
    std::unique_ptr<LinkSession> link;
    r.st->comport = kPort;
    r.st->baudrate = 57600;
    if (link_window) {
        r.sim = std::make_unique<SimProcess>(QStringList{});
        QVERIFY(r.sim->start());
        r.st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), r.sim->path());
        link = std::make_unique<LinkSession>(*r.st);
        QVERIFY(link->enter_program_mode() != lockout::Connect::PortError); // open and held, answered or not
    } else {
        r.st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), r.env.root() + "/no-such-tty");
    }
    r.open();
    const QString told = QStringLiteral("Serial port is not available or used by other software.");
    QCOMPARE(r.win->status_text(), told);
    QVERIFY(r.shown(QStringLiteral("link_status")));
    QVERIFY(!r.child<QListWidget>(QStringLiteral("link_trace"))->findItems(told, Qt::MatchExactly).isEmpty());
    if (link_window) {
        // The port stays the link window's: the window does not poll and `live_open` stays 0.
        QCOMPARE(r.st->live_open, 0);
        QVERIFY(!r.win->link().polling());
        QVERIFY(!r.win->session().port().is_open());
        QVERIFY(link->enter_program_mode() != lockout::Connect::PortError); // still its own
        QCOMPARE(r.st->live_open, 0);
    } else {
        // The window holds the port all the same; the watchdog goes on trying it.
        QCOMPARE(r.st->live_open, 1);
        QVERIFY(r.win->link().polling());
    }
    delete r.win.data();
    QCOMPARE(r.st->live_open, 0);
    link.reset();
}

void TestLcd396::display_colours_data()
{
    QTest::addColumn<int>("entry"); // 0 BackColor, 1 TextColor
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("text");
    // Stored as blue, green, red from the low byte up; the default text colour is the system's.
    QTest::newRow("back colour chosen") << 0 << QColor(0x10, 0x20, 0x30) << "3153936" << "2147483666";
    QTest::newRow("text colour chosen") << 1 << QColor(0xFF, 0, 0) << "33023" << "255";
    QTest::newRow("cancelled") << 0 << QColor() << "33023" << "2147483666";
}

// The pop-up menu's colour entries ask through the dialog service; a
// cancelled chooser changes nothing.
void TestLcd396::display_colours()
{
    QFETCH(int, entry);
    QFETCH(QColor, answer);
    QFETCH(QString, back);
    QFETCH(QString, text);
    WindowRig r;
    QVERIFY(r.start({}));
    r.boxes.colour_answers << answer;
    auto *menu = r.child<QMenu>(QStringLiteral("tb_menu"));
    QVERIFY(menu);
    menu->actions().at(entry)->trigger();
    QCOMPARE(r.boxes.colour_requests.size(), 1);
    QVERIFY(r.win->close());
    QCOMPARE(r.stored(QStringLiteral("vc_color")), back);
    QCOMPARE(r.stored(QStringLiteral("vc_colortxt")), text);
}

void TestLcd396::keys_while_stopped_are_dropped_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("patient"); // a watchdog a busy machine never trips
    QTest::newRow("watchdog gave up") << QStringList{"--silent"}
                                      << QStringLiteral("No communication, check baudrate,BCD396T is in remote mode. "
                                                        "Close and re-open window to try again.")
                                      << false;
    QTest::newRow("wrong scanner model") << QStringList{"--model", "BCD996XT"} << QStringLiteral("Wrong scanner model")
                                         << true;
}

// Keys pressed while the poll is stopped are not kept for a restart: the trace
// shows them "not sent", and the ENTER restart sends only its own key.
void TestLcd396::keys_while_stopped_are_dropped()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(bool, patient);
    WindowRig r;
    // A silent scanner has nothing to beat the watchdog with: its runs take no slack.
    if (!patient)
        timing::set_reply_slack(0);
    QVERIFY(r.start(args));
    if (patient) {
        LivePeriods p;
        p.watchdog = 200000;
        r.win->link().set_periods(p);
    }
    QVERIFY(wait_until([&] { return !r.boxes.shown.isEmpty(); }, 60000));
    QCOMPARE(r.win->status_text(), message);
    QVERIFY(!r.win->link().polling());

    r.win->activateWindow();
    r.win->setFocus();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
        QTest::keyClick(focus, k);
    QTest::mouseClick(r.child(QStringLiteral("kbutton(3)")), Qt::LeftButton); // "KEY,S,P"
    QCOMPARE(r.win->link().queued(), 0);
    auto *trace = r.child<QListWidget>(QStringLiteral("link_trace"));
    for (const char *line : {"KEY,1,P", "KEY,2,P", "KEY,3,P", "KEY,S,P"})
        QVERIFY2(!trace->findItems(QStringLiteral("not sent: ") + line, Qt::MatchExactly).isEmpty(), line);

    timing::set_reply_slack(TestEnv::kReplySlackMs);
    // ENTER restarts the poll; its own key goes out, then the poll goes on.
    QTest::mouseClick(r.child(QStringLiteral("keyb(11)")), Qt::LeftButton);
    QVERIFY(r.win->link().polling());
    QStringList received;
    QVERIFY(wait_until([&] {
        received = r.sim->received();
        const qsizetype at = received.indexOf(QStringLiteral("KEY,E,P"));
        return at >= 0 && received.mid(at + 1).contains(QStringLiteral("STS"));
    }, 20000));
    for (const char *line : {"KEY,1,P", "KEY,2,P", "KEY,3,P", "KEY,S,P"})
        QVERIFY2(!received.contains(QString::fromLatin1(line)), line);
}

QTEST_MAIN(TestLcd396)
#include "test_lcd396.moc"
