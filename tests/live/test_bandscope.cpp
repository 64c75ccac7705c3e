// Band scope: range checks, the set-up and restore traffic against the
// simulator, sweep rows, the graph and waterfall pictures and the report.
#include "live/frm_bandscope.h"
#include "live/scope_render.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/link_session.h"
#include "scanner_link/port_hold.h"
#include "scanner_link/scope_report.h"
#include "scanner_link/scope_setup.h"
#include "scanner_link/scope_sweep.h"
#include "scanner_link/sim_process.h"
#include "support/small_screen.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QBuffer>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace scope;

class TestBandscope : public QObject
{
    Q_OBJECT
private slots:
    void init() { timing::set_scale(0.1); }
    void cleanup() { timing::set_clock({}); }

    void range_checks_data();
    void range_checks();
    void search_lines_data();
    void search_lines();
    void sweep_rows();
    void split_and_noise();
    void setup_and_restore_trace();
    void refused_setup_leaves_program_mode();
    void old_firmware_refused();
    void port_held_by_a_link_window();
    void graph_render();
    void waterfall_render_save_reload();
    void waterfall_under_the_graph();
    void every_step_has_a_column_data();
    void every_step_has_a_column();
    void carrier_on_one_column();
    void waterfall_of_another_size_not_loaded_data();
    void waterfall_of_another_size_not_loaded();
    void report();
    void report_holds_hits_to_sweeps_data();
    void report_holds_hits_to_sweeps();
    void window_fits_and_keeps_settings();
    void damaged_files_and_settings_at_opening();
    void range_below_zero_sends_nothing_data();
    void range_below_zero_sends_nothing();
};

void TestBandscope::range_checks_data()
{
    QTest::addColumn<bool>("center");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("error");
    const QString small = QStringLiteral("Search range is too small (8), please increase range or select smaller step.");
    const QString large =
        QStringLiteral("Search range is limited to 1600 steps, please select different range or increase steps.");
    QTest::newRow("144-148 at 20 kHz") << false << "144.0000" << "148.0000" << 7 << 200 << 500 << QString();
    QTest::newRow("centre 146 span 4") << true << "146" << "4" << 7 << 200 << 500 << QString();
    QTest::newRow("8 steps") << false << "144.0000" << "144.0400" << 0 << 8 << 250 << small;
    QTest::newRow("10 steps") << false << "144.0000" << "144.0500" << 0 << 10 << 250 << QString();
    QTest::newRow("99 steps") << false << "144.0000" << "144.4950" << 0 << 99 << 250 << QString();
    QTest::newRow("1000 steps") << false << "144.0000" << "149.0000" << 0 << 1000 << 500 << QString();
    QTest::newRow("1001 steps") << false << "144.0000" << "149.0050" << 0 << 1001 << 750 << QString();
    QTest::newRow("1600 steps") << false << "144.0000" << "152.0000" << 0 << 1600 << 750 << QString();
    QTest::newRow("1601 steps") << false << "144.0000" << "152.0050" << 0 << 1601 << 750 << large;
    QTest::newRow("20000 steps") << false << "100" << "200" << 0 << 20000 << 750 << large;
    // Compared as numbers: "99" is below "148" though it sorts after it as text.
    QTest::newRow("99 to 148 MHz") << false << "99.0000" << "148.0000" << 10 << 490 << 500 << QString();
    QTest::newRow("reversed") << false << "148" << "144" << 7 << 0 << 250 << QStringLiteral("Error, check frequency range");
    QTest::newRow("overflow") << false << "25" << "1300" << 0 << 0 << 250 << QStringLiteral("Error, check frequency range.");
    // Texts beyond what a frequency holds are refused before they are converted.
    const QString beyond = QStringLiteral("Error, check frequency range.");
    QTest::newRow("start beyond any frequency") << false << "1000000000000000000000" << "148" << 7 << 0 << 250 << beyond;
    QTest::newRow("stop beyond any frequency") << false << "144" << "1000000000000000000000" << 7 << 0 << 250 << beyond;
    QTest::newRow("below any frequency") << false << "-1000000000000000000000" << "148" << 7 << 0 << 250 << beyond;
    QTest::newRow("span beyond any frequency") << true << "146" << "99999999999" << 7 << 0 << 250 << beyond;
    QTest::newRow("just beyond the largest") << false << "214748.3648" << "214748.3648" << 0 << 0 << 250 << beyond;
    QTest::newRow("largest frequencies, the true count")
        << false << "214748.3600" << "214748.3647" << 0 << 1 << 250
        << QStringLiteral("Search range is too small (1), please increase range or select smaller step.");
    // No range reaches below 0 Hz.
    QTest::newRow("negative frequencies") << false << "-214748.3648" << "-214748.3600" << 0 << 0 << 250 << beyond;
    QTest::newRow("negative start") << false << "-1.0000" << "1.0000" << 7 << 0 << 250 << beyond;
    QTest::newRow("negative start, 100 Hz below 0") << false << "-0.0001" << "4.0000" << 7 << 0 << 250 << beyond;
    QTest::newRow("negative stop, reversed") << false << "144.0000" << "-148.0000" << 7 << 0 << 250 << beyond;
    QTest::newRow("range from 0 MHz") << false << "0.0000" << "4.0000" << 7 << 200 << 500 << QString();
    QTest::newRow("span more than twice the centre") << true << "25" << "60" << 10 << 0 << 250 << beyond;
    QTest::newRow("span just over twice the centre") << true << "2" << "4.0002" << 7 << 0 << 250 << beyond;
}

void TestBandscope::range_checks()
{
    QFETCH(bool, center);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, step);
    QFETCH(int, count);
    QFETCH(int, period);
    QFETCH(QString, error);
    RangeInput in;
    in.center_span = center;
    (center ? in.center : in.start) = a;
    (center ? in.span : in.stop) = b;
    in.step_index = step;
    const Range r = compute_range(in);
    QCOMPARE(r.error, error);
    QCOMPARE(r.step_count, count);
    if (r.ok())
        QCOMPARE(sweep_period(r.step_count), period);
    if (r.ok() && (QTest::currentDataTag() == QByteArray("144-148 at 20 kHz") || center)) {
        QCOMPARE(r.start_freq, 1440000LL);
        QCOMPARE(r.stop_freq, 1480000LL);
        QCOMPARE(r.step_code, 2000);
    }
}

void TestBandscope::search_lines_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("csp");
    QTest::addColumn<QString>("csg");
    QTest::newRow("item 3") << 3 << "CSP,3,BANDSCOPE,1440000,1480000,2000,FM,1,1,0,1,1,0,," << "CSG,1101111111";
    QTest::newRow("item 10") << 10 << "CSP,0,BANDSCOPE,1440000,1480000,2000,FM,1,1,0,1,1,0,," << "CSG,1111111110";
}

void TestBandscope::search_lines()
{
    QFETCH(int, item);
    SearchSetup s;
    s.range_item = item;
    s.start_freq = 1440000;
    s.stop_freq = 1480000;
    s.step_code = 2000;
    s.mode = QStringLiteral("FM");
    s.att = true;
    QTEST(csp_line(s), "csp");
    QTEST(csg_line(item), "csg");
    QCOMPARE(display(1440000), QStringLiteral("144.0000"));
    QCOMPARE(display2(14400000), QStringLiteral("144.00000"));
    QCOMPARE(display(12345), QString());
}

namespace {
QString sample(int level, long long freq, int sql)
{
    return QStringLiteral("CSC,%1,%2,%3\r").arg(level).arg(freq, 8, 10, QLatin1Char('0')).arg(sql);
}
QDateTime monday_noon() { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); }
} // namespace

void TestBandscope::sweep_rows()
{
    Sweep sw;
    sw.start(1440000, 200, 200);
    int before = 0, after = 0;
    sw.on_sweep_end_before = [&] { ++before; };
    sw.on_sweep_end_after = [&] { ++after; };

    // Right after opening, the first sample above the start ends a (partial) sweep.
    sw.tick(sample(300, 1440200, 1), monday_noon());
    QCOMPARE(sw.sweep_count, 1LL);
    for (int r : {kSignal, kPeak, kLast, kMinimum})
        QCOMPARE(sw.graph.at(r, 1), 300);

    QString rest;
    for (long long f = 1440400; f <= 1480000; f += 200)
        rest += sample(50, f, 0);
    rest += sample(90, 1440000, 0); // the jump back to the start: no sweep end yet
    QCOMPARE(sw.tick(rest, monday_noon()).sweep_ends, 0);
    const auto info = sw.tick(sample(120, 1440200, 0), monday_noon());
    QCOMPARE(info.sweep_ends, 1);
    QCOMPARE(sw.sweep_count, 2LL);
    QCOMPARE(info.marker, 1);
    QCOMPARE(sw.graph.at(kSignal, 1), 0); // emptied at the sweep end, closed squelch writes nothing
    QCOMPARE(sw.graph.at(kPeak, 1), 300);
    QCOMPARE(sw.graph.at(kMinimum, 1), 300);
    QCOMPARE(sw.graph.at(kLast, 1), 120);
    QCOMPARE(sw.graph.at(kLast, 0), 90);
    QCOMPARE(before, 2);
    QCOMPARE(after, 2);

    // Hits: squelch open and a level above 0.
    QCOMPARE(sw.stats.step_hits[1], 1LL);
    sw.tick(sample(0, 1440400, 1), monday_noon());
    QCOMPARE(sw.stats.step_hits[2], 0LL);
    QCOMPARE(sw.stats.hour_sweeps[12][2], 2LL); // Monday is weekday 2
}

void TestBandscope::split_and_noise()
{
    Sweep sw;
    sw.start(1440000, 200, 200);
    const QString line = sample(400, 1441000, 1);
    // Cut across two reads: joined, not dropped.
    sw.tick(QStringLiteral("CSC,1,2\r") + line.left(9), monday_noon());
    QCOMPARE(sw.graph.at(kLast, 5), 0);
    sw.tick(line.mid(9) + QStringLiteral("GLG,1,2,3\rCSC,7,1440600,1,9\r") + sample(999, 1500000, 1), monday_noon());
    QCOMPARE(sw.graph.at(kLast, 5), 400);
    QCOMPARE(sw.graph.at(kLast, 3), 0); // five fields: not a sample
    // A run of noise without any CR is dropped, not kept growing.
    sw.tick(QString(10000, QLatin1Char('x')), monday_noon());
    sw.tick(sample(77, 1440800, 0), monday_noon());
    QCOMPARE(sw.graph.at(kLast, 4), 77);
}

namespace {
struct ScopeRig
{
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st = env.make_state();
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<FrmBandscope> win;

    bool start(QStringList args)
    {
        // The set-up reads the replies after its pauses: real pauses, so a
        // busy machine still has the simulator's answers in by then.
        timing::set_scale(1.0);
        sim = std::make_unique<SimProcess>(args);
        if (!sim->start())
            return false;
        st->comport = 9;
        st->baudrate = 115200;
        st->settings->save_setting(QStringLiteral("comdevice9"), sim->path());
        win = std::make_unique<FrmBandscope>(*st);
        return true;
    }
    ~ScopeRig()
    {
        win.reset();
        sim.reset();
    }
    QStringList commands() const
    {
        QStringList out;
        for (const QString &l : sim->received())
            out << l;
        return out;
    }
};
const QStringList kV3 = {QStringLiteral("--firmware"), QStringLiteral("Version 3.00.00")};
} // namespace

void TestBandscope::setup_and_restore_trace()
{
    ScopeRig rig;
    QVERIFY(rig.start(kV3));
    rig.win->findChild<QComboBox *>(QStringLiteral("cmb_range"))->setCurrentIndex(2);
    rig.win->start_update();
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.last_text()));
    QVERIFY(rig.win->sweeping());
    QCOMPARE(rig.win->sweep_period_ms(), 500);

    // Sweep rows from the simulator's spectrum: a steady carrier at a quarter
    // of the range, noise with a closed squelch elsewhere.
    QElapsedTimer t;
    t.start();
    while (rig.win->sweep().sweep_count < 3 && t.elapsed() < 10000)
        QTest::qWait(20);
    QVERIFY(rig.win->sweep().sweep_count >= 3);
    QCOMPARE(rig.commands().mid(0, 15),
             QStringList({"MDL", "MDL", "VER", "VER", "CSC,OFF", "KEY,H,P", "PRG", "CLC,0,,,,,,",
                          "CSP,3,BANDSCOPE,1440000,1480000,2000,AUTO,0,1,0,1,1,0,,", "CSG,1101111111", "EPG", "SQL",
                          "SQL", "CSC,ON", "KEY,>,P"}));
    const GraphData &g = rig.win->sweep().graph;
    QCOMPARE(g.at(kPeak, 50), 800);
    QCOMPARE(g.at(kMinimum, 50), 800);
    QCOMPARE(g.at(kPeak, 10), 0);
    QVERIFY(g.at(kLast, 10) >= 20 && g.at(kLast, 10) < 80);
    QVERIFY(rig.win->sweep().stats.step_hits[50] >= 2);

    rig.win->stop();
    QVERIFY(!rig.win->sweeping());
    const QStringList all = rig.commands();
    QCOMPARE(all.mid(all.size() - 2), QStringList({"CSC,OFF", "KEY,H,P"}));
    // The waterfall was kept for the next opening.
    QVERIFY(QFile::exists(rig.st->dirs.work_dir + QStringLiteral("/waterfall.bmp")));
    QVERIFY(QFile::exists(rig.st->dirs.userdata_dir + QStringLiteral("/waterfall.bmp")));
}

void TestBandscope::refused_setup_leaves_program_mode()
{
    ScopeRig rig;
    QVERIFY(rig.start(kV3 + QStringList{QStringLiteral("--err"), QStringLiteral("CSP")}));
    rig.win->start_update();
    QVERIFY(!rig.win->sweeping());
    QCOMPARE(rig.boxes.shown.size(), 1);
    QVERIFY(rig.boxes.last_text().startsWith(QStringLiteral("Data upload failure, check comport settings")));
    QVERIFY(rig.boxes.last_text().contains(QStringLiteral("CSP,ERR")));
    const QStringList all = rig.commands();
    QVERIFY(all.last() == QStringLiteral("EPG"));
    QVERIFY(!all.contains(QStringLiteral("CSC,ON")));
    rig.win->close();
    QCOMPARE(rig.commands().mid(all.size()), QStringList({"CSC,OFF", "KEY,H,P"}));
    QCOMPARE(rig.st->live_open, 0);
}

void TestBandscope::old_firmware_refused()
{
    ScopeRig rig;
    QVERIFY(rig.start({QStringLiteral("--firmware"), QStringLiteral("Version 2.05")}));
    rig.win->start_update();
    QCOMPARE(rig.boxes.texts(),
             QStringList{QStringLiteral("Firmware V2 detected, Firmware V3 or higher is required for the Bandscope")});
    QVERIFY(!rig.commands().contains(QStringLiteral("PRG")));
}

// While a link window holds the port "Start/Update" opens nothing and says
// so; once it lets go, the scope sweeps.
void TestBandscope::port_held_by_a_link_window()
{
    ScopeRig rig;
    QVERIFY(rig.start(kV3));
    rig.win.reset();
    LinkSession link(*rig.st);
    QVERIFY(link.enter_program_mode() != lockout::Connect::PortError);
    rig.win = std::make_unique<FrmBandscope>(*rig.st);
    QCOMPARE(rig.st->live_open, 0);
    rig.win->start_update();
    QCOMPARE(rig.boxes.texts(),
             QStringList{QStringLiteral("Error#: 8005, comport not available or busy, please try again.")});
    QVERIFY(!rig.win->sweeping());
    QVERIFY(!rig.win->link().port_open());
    QVERIFY(rig.win->link().trace().isEmpty());
    QVERIFY(port_hold::held_by(*rig.st, link.port()));

    link.leave_program_mode();
    rig.boxes.clear();
    rig.win->start_update();
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.last_text()));
    QVERIFY(rig.win->sweeping());
    QCOMPARE(rig.st->live_open, 1);
    rig.win->close();
    QCOMPARE(rig.st->live_open, 0);
}

void TestBandscope::graph_render()
{
    GraphData g;
    g.resize(800);
    g.rows[kSignal][1] = 512;
    g.rows[kPeak][1] = 800;
    g.rows[kPeak][2] = 600;
    g.rows[kLast][3] = 256;
    g.rows[kPeak][4] = 700;
    g.rows[kLast][4] = 900; // a step with a peak never shows its background
    QImage img(800, 200, QImage::Format_RGB32);
    Scale sc;
    GraphOptions opt;
    QCOMPARE(scope_render::draw_graph(img, g, 800, sc, opt), 800);
    auto px = [&](int x, int y) { return img.pixel(x, y) & 0xffffff; };
    QCOMPARE(px(0, 0), kRed);            // border
    QCOMPARE(px(799, 100), kRed);
    QCOMPARE(px(0, 190), kGreen);        // step 1: signal 512 in front of its peak
    QCOMPARE(px(0, 50), kBlue);          // above the signal: the peak
    QCOMPARE(px(1, 150), kBlue);         // step 2: peak only, one pixel column
    QCOMPARE(px(2, 180), kDarkGrey);     // step 3: background, two columns wide
    QCOMPARE(px(3, 180), kBlue);         // step 4 paints over the second background column
    QCOMPARE(px(400, 150), kBlack);

    // Gain 2 doubles the bar; a shift moves the baseline.
    sc.gain = 2;
    scope_render::draw_graph(img, g, 800, sc, opt);
    QCOMPARE(px(2, 180), kDarkGrey);
    QCOMPARE(px(2, 100), kDarkGrey);     // 256 x 2 reaches half the height
    QCOMPARE(px(2, 95), kBlack);
    QCOMPARE(sc.top(), 512);
    sc.gain = 1;
    sc.shift = -50;
    QCOMPARE(sc.top(), 1074);
    QCOMPARE(sc.middle(), 562);
    QCOMPARE(sc.bottom(), 50);
    for (int i = 0; i < 30; ++i) {
        sc.gain_up();
        sc.shift_down();
    }
    QCOMPARE(sc.gain, 10.0);
    QCOMPARE(sc.shift, -200);

    // More items than steps: only 1..itemcount are drawn.
    QCOMPARE(scope_render::draw_graph(img, g, 200, Scale(), opt, 1, 1600), 200);
}

void TestBandscope::waterfall_render_save_reload()
{
    const auto &pal = wf_palette();
    QCOMPARE(pal[64], 0x00f7ffu);
    QCOMPARE(pal[128], 0x00ff04u);
    QCOMPARE(pal[192], 0xfbff00u);
    QCOMPARE(pal[224], 0xff8000u);
    QCOMPARE(pal[255], 0xff0400u);
    Scale sc;
    QCOMPARE(wf_index(0, sc), 0);
    QCOMPARE(wf_index(512, sc), 128);
    QCOMPARE(wf_index(1020, sc), 255);
    sc.gain = 2;
    QCOMPARE(wf_index(600, sc), 255);
    sc = Scale();
    sc.shift = -200;
    QCOMPARE(wf_index(150, sc), 0);

    GraphData g;
    g.resize(200);
    g.rows[kLast][1] = 512;
    g.rows[kLast][2] = 1020;
    scope_render::Waterfall wf;
    wf.steps = 200;
    wf.reset();
    wf.shift(1, QTime(12, 0));
    QVERIFY(wf.draw(g, Scale()));
    auto px = [&](int x, int y) { return wf.image().pixel(x, y) & 0xffffff; };
    QCOMPARE(px(0, 1), pal[128]);
    QCOMPARE(px(4, 1), pal[255]); // step 1 paints x 0..4, step 2 from 4 on
    QCOMPARE(px(3, 1), pal[128]);
    QCOMPARE(px(7, 1), pal[255]);
    QCOMPARE(px(8, 1), pal[0]); // step 3 (level 0) from 8 on
    wf.shift(1, QTime(12, 0));
    QCOMPARE(wf.image().height(), 3);
    QCOMPARE(px(0, 2), pal[128]); // the history moved one row down

    TestEnv env;
    const QString path = env.root() + QStringLiteral("/waterfall.bmp");
    QVERIFY(wf.save(path));
    scope_render::Waterfall back;
    QVERIFY(back.load(path));
    QCOMPARE(back.image(), wf.image());
    // A broken file leaves the picture as it was.
    QVERIFY(write_text_file(path, QStringLiteral("not a bitmap")));
    QVERIFY(!back.load(path));
    QCOMPARE(back.image(), wf.image());
}

namespace {
QRect on_screen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The graph's field of 800 x 280 pixels and the waterfall under it, one
// picture column per screen column: one left edge and one width for the
// graph, its picture, the waterfall, its picture and the panel that shows it;
// the colour legend beside the graph, the scroll bar beside the waterfall.
QString column_mismatch(const FrmBandscope &win)
{
    const auto *graph = win.findChild<QWidget *>(QStringLiteral("pic_graph"));
    const auto *wf = win.findChild<QWidget *>(QStringLiteral("pic_waterfall"));
    const auto *panel = win.findChild<QScrollArea *>(QStringLiteral("wf_panel"));
    const auto *bar = win.findChild<QScrollBar *>(QStringLiteral("wf_scroll"));
    if (!graph || !wf || !panel || !bar)
        return QStringLiteral("controls missing");
    const auto *legend = win.findChild<QWidget *>(QStringLiteral("pic_legend"));
    const QRect g = on_screen(graph), w = on_screen(wf), v = on_screen(panel->viewport());
    const QString text = QStringLiteral("graph %1+%2 x %3, waterfall %4+%5, panel %6+%7, pictures %8 and %9")
                             .arg(g.left()).arg(g.width()).arg(g.height()).arg(w.left()).arg(w.width())
                             .arg(v.left()).arg(v.width()).arg(win.graph_image().width())
                             .arg(win.waterfall().image().width());
    if (g.size() != QSize(800, 280) || win.graph_image().size() != g.size() || w.left() != g.left() ||
        w.width() != g.width() || v.left() != g.left() || v.width() != g.width() ||
        win.waterfall().image().width() != g.width() || on_screen(bar).left() <= g.right() ||
        on_screen(legend).left() <= g.right() || on_screen(legend).top() != g.top())
        return text;
    return QString();
}

// The controls of the page shown that lie outside it, or the window's frame
// outside the 1024 x 768 screen.
QStringList out_of_view(const FrmBandscope &win)
{
    QStringList out;
    if (!QRect(0, 0, 1024, 768).contains(win.frameGeometry()))
        out << QStringLiteral("frame");
    const auto *tabs = win.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    const QRect page = on_screen(tabs->currentWidget());
    const auto *panel = win.findChild<QScrollArea *>(QStringLiteral("wf_panel"));
    for (const QWidget *w : tabs->currentWidget()->findChildren<QWidget *>())
        if (w->isVisible() && !panel->viewport()->isAncestorOf(w) && !page.contains(on_screen(w)))
            out << w->objectName();
    return out;
}
} // namespace

// The waterfall lies under the graph's field, as wide as it: once the
// "BandScope" tab shows, after a resize and in the maximized window. The
// window keeps its width meanwhile.
void TestBandscope::waterfall_under_the_graph()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    FrmBandscope win(*st);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    const int width = win.width();
    QCOMPARE(width, 13320 / 15);

    auto *tabs = win.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(tabs->currentIndex(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(win.findChild<QWidget *>(QStringLiteral("pic_graph"))->isVisible(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);
    QCOMPARE(win.width(), width);
    QCOMPARE(out_of_view(win), QStringList());

    // Taller and wider: the height follows, the width stays.
    const int height = win.height() - 60;
    win.resize(width + 100, height);
    QTRY_COMPARE_WITH_TIMEOUT(win.height(), height, 10000);
    QCOMPARE(win.width(), width);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);
    QCOMPARE(out_of_view(win), QStringList());

    // Long values over the graph give way rather than widen the window.
    const std::pair<const char *, const char *> values[] = {
        {"lbl_resolution", "Resolution: 100.00 kHz Steps: 1600 Sweepcount: 1234567"},
        {"lbl_att", "ATT ON"},
        {"lbl_freq", "01440200"},
        {"lbl_marker", "Marker=1440.05000 sig:1000 max:1000 min:1000"}};
    for (const auto &[name, text] : values)
        win.findChild<QLabel *>(QLatin1String(name))->setText(QLatin1String(text));
    // The labels sit in a row nested in the page: the window's hint takes the
    // new texts in only once the page's layout request has been handled.
    settle_layouts();
    QVERIFY(win.minimumSizeHint().width() <= width);
    QCOMPARE(win.width(), width);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);

    win.showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(win.width() > width, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);
    win.showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(win.width(), width, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);
    win.close();
}

namespace {
// Runs of neighbouring columns of row `y` in `colour`.
int runs(const QImage &img, int y, uint32_t colour)
{
    int n = 0;
    bool in = false;
    for (int x = 0; x < img.width(); ++x) {
        const bool lit = (img.pixel(x, y) & 0xffffff) == colour;
        n += lit && !in;
        in = lit;
    }
    return n;
}
} // namespace

void TestBandscope::every_step_has_a_column_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("step_index");
    QTest::addColumn<QString>("first_column");
    QTest::addColumn<QString>("last_column");
    QTest::newRow("200 steps") << 200 << "148.0000" << "7" << "Marker=144.02000" << "Marker=148.00000";
    QTest::newRow("800 steps") << 800 << "148.0000" << "0" << "Marker=144.00500" << "Marker=148.00000";
    QTest::newRow("1600 steps") << 1600 << "152.0000" << "0" << "Marker=144.00500" << "Marker=151.99500";
}

// On the window's own graph field and waterfall, every step of a sweep of
// up to 800 steps has a column of its own in both: with every other step
// lit, each lit step shows as a run of its own. Over 800 steps, every column
// shows a step. The mouse over the first and the last column names the step
// drawn there.
void TestBandscope::every_step_has_a_column()
{
    QFETCH(int, steps);
    QFETCH(QString, stop);
    QFETCH(QString, step_index);
    QFETCH(QString, first_column);
    QFETCH(QString, last_column);
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    st->settings->save_setting(QStringLiteral("bc_fr2"), stop);
    st->settings->save_setting(QStringLiteral("bc_step"), step_index);
    FrmBandscope win(*st);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    auto *tabs = win.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(win), QString(), 10000);
    auto *graph_view = win.findChild<QWidget *>(QStringLiteral("pic_graph"));
    const int field = graph_view->width();
    QCOMPARE(win.sweep().step_count, steps);
    auto *marker = win.findChild<QLabel *>(QStringLiteral("lbl_marker"));
    auto *wf_view = win.findChild<QWidget *>(QStringLiteral("pic_waterfall"));
    for (QWidget *over : {graph_view, wf_view}) {
        QTest::mouseMove(over, QPoint(0, 1));
        QTRY_VERIFY_WITH_TIMEOUT(marker->text().startsWith(first_column + QLatin1Char(' ')) ||
                                     marker->text() == first_column, 10000);
        QTest::mouseMove(over, QPoint(field - 1, 1));
        QTRY_VERIFY_WITH_TIMEOUT(marker->text().startsWith(last_column + QLatin1Char(' ')) ||
                                     marker->text() == last_column, 10000);
    }

    const auto &pal = wf_palette();
    GraphOptions opt;
    opt.showbackground = false;
    for (int parity = 0; parity < (steps <= field ? 2 : 1); ++parity) {
        GraphData g;
        g.resize(steps);
        int lit = 0;
        for (int k = 1; k <= steps; ++k) {
            const bool on = steps > field || k % 2 == parity;
            g.rows[kSignal][k] = g.rows[kLast][k] = on ? 1000 : 0;
            lit += on;
        }
        QImage graph(field, 280, QImage::Format_RGB32);
        scope_render::draw_graph(graph, g, steps, Scale(), opt);
        scope_render::Waterfall wf;
        wf.steps = steps;
        wf.reset();
        wf.shift(1, QTime(12, 0));
        QVERIFY(wf.draw(g, Scale()));
        const uint32_t on_colour = pal[wf_index(1000, Scale())];
        if (steps <= field) {
            QCOMPARE(runs(graph, 145, kGreen), lit);
            QCOMPARE(runs(wf.image(), 1, on_colour), lit);
        } else {
            for (int x = 1; x < field - 1; ++x) {
                QVERIFY2((graph.pixel(x, 145) & 0xffffff) == kGreen, qPrintable(QString::number(x)));
                QVERIFY2((wf.image().pixel(x, 1) & 0xffffff) == on_colour, qPrintable(QString::number(x)));
            }
        }
    }
}

// The simulator's carrier at a quarter of the range lights the same screen
// columns in the graph and in the waterfall's newest row.
void TestBandscope::carrier_on_one_column()
{
    ScopeRig rig;
    QVERIFY(rig.start(kV3));
    rig.win->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.win.get()));
    const int width = rig.win->width();
    QTest::mouseClick(rig.win->findChild<QPushButton *>(QStringLiteral("cmd_start")), Qt::LeftButton);
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.last_text()));
    QTRY_VERIFY_WITH_TIMEOUT(rig.win->sweep().sweep_count >= 3, 10000);
    rig.win->stop();
    QCOMPARE(rig.win->width(), width);
    QTRY_COMPARE_WITH_TIMEOUT(column_mismatch(*rig.win), QString(), 10000);

    const int carrier = rig.win->sweep().step_count / 4;
    const int level = rig.win->sweep().graph.at(kLast, carrier);
    QCOMPARE(level, 800);
    // The graph: only the carrier's bar reaches a level of 700.
    const QImage &graph = rig.win->graph_image();
    const int y = graph.height() - 2 - 700 * graph.height() / 1024;
    const int graph_left = on_screen(rig.win->findChild<QWidget *>(QStringLiteral("pic_graph"))).left();
    QList<int> lit;
    for (int x = 0; x < graph.width(); ++x) {
        const uint32_t c = graph.pixel(x, y) & 0xffffff;
        if (c == kBlue || c == kGreen)
            lit << graph_left + x;
    }
    // The waterfall's newest row as it shows on the screen.
    auto *wf = rig.win->findChild<QWidget *>(QStringLiteral("pic_waterfall"));
    const QImage shown = wf->grab(QRect(0, 1, wf->width(), 1)).toImage();
    const uint32_t carrier_colour = wf_palette()[wf_index(level, rig.win->scale())];
    QList<int> coloured;
    for (int x = 0; x < shown.width(); ++x)
        if ((shown.pixel(x, 0) & 0xffffff) == carrier_colour)
            coloured << on_screen(wf).left() + x;
    QVERIFY(!lit.isEmpty());
    QVERIFY(!coloured.isEmpty());
    QCOMPARE(coloured.first(), lit.first());
    for (int x : lit)
        QVERIFY2(coloured.contains(x), qPrintable(QStringLiteral("graph column %1 not in the waterfall's").arg(x)));
    QVERIFY(coloured.size() <= lit.size() + 1); // the gap the graph leaves after a bar

    // The mouse over the carrier, in the graph and in the waterfall: the same step.
    auto *graph_view = rig.win->findChild<QWidget *>(QStringLiteral("pic_graph"));
    auto *marker = rig.win->findChild<QLabel *>(QStringLiteral("lbl_marker"));
    QTest::mouseMove(graph_view, QPoint(lit.first() + 1 - graph_left, y));
    const QString over_graph = marker->text();
    QVERIFY2(over_graph.endsWith(QStringLiteral(" max:800 min:800")), qPrintable(over_graph));
    QTest::mouseMove(wf, QPoint(lit.first() + 1 - on_screen(wf).left(), 1));
    QVERIFY(over_graph.startsWith(marker->text() + QLatin1Char(' ')));
    QCOMPARE(rig.win->width(), width);
}

namespace {

// A bitmap file's two headers declaring w x h at `bpp` bits a pixel, then
// `table` (colours or masks) and `pixels` bytes of picture (however many the
// size would need). The header says the picture begins right after `table`;
// `colours` is the colour count it declares.
struct Bitmap
{
    qint32 w = 0, h = 0;
    int pixels = 0;
    quint16 bpp = 24;
    quint32 compression = 0;
    quint32 colours = 0;
    QByteArray table;
};

QByteArray bitmap_file(const Bitmap &m)
{
    QByteArray b;
    auto put16 = [&](quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xffff)); put16(quint16(v >> 16)); };
    const quint32 offset = 54 + quint32(m.table.size());
    b.append("BM");
    put32(offset + quint32(m.pixels));
    put32(0);
    put32(offset);
    put32(40);
    put32(quint32(m.w));
    put32(quint32(m.h));
    put16(1);
    put16(m.bpp);
    put32(m.compression);
    put32(quint32(m.pixels));
    put32(2835);
    put32(2835);
    put32(m.colours);
    put32(0);
    b.append(m.table);
    b.append(QByteArray(m.pixels, '\x7f'));
    return b;
}

QByteArray bitmap_header(qint32 w, qint32 h, int pixels) { return bitmap_file({w, h, pixels}); }

} // namespace

void TestBandscope::waterfall_of_another_size_not_loaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loaded");
    const auto saved = [](int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "BMP");
        return bytes;
    };
    QTest::newRow("damaged: 55 bytes declaring 7997696 x 1") << bitmap_header(7997696, 1, 1) << false;
    QTest::newRow("taller than a waterfall grows") << bitmap_header(scope_render::Waterfall::kWidth, 10001, 1) << false;
    QTest::newRow("another width") << saved(640, 4) << false;
    QTest::newRow("cut short: 55 bytes declaring 800 x 10000") << bitmap_header(scope_render::Waterfall::kWidth, 10000, 1)
                                                              << false;
    QTest::newRow("one byte short of 800 x 4") << bitmap_header(scope_render::Waterfall::kWidth, 4, 4 * 2400 - 1)
                                                << false;
    QTest::newRow("800 x 4, every row there") << bitmap_header(scope_render::Waterfall::kWidth, 4, 4 * 2400) << true;
    // The rows come after the colour table or masks, wherever the header says they begin.
    const int w = scope_render::Waterfall::kWidth;
    QTest::newRow("1 bpp, 800 x 12 in 1,254 bytes, begun inside its 256 colours")
        << bitmap_file({w, 12, 12 * 100, 1, 0, 256}) << false;
    QTest::newRow("1 bpp, 800 x 4 after its two colours")
        << bitmap_file({w, 4, 4 * 100, 1, 0, 2, QByteArray("\0\0\0\0\xff\xff\xff\0", 8)}) << true;
    const QByteArray masks("\0\xf8\0\0\xe0\x07\0\0\x1f\0\0\0", 12); // 5-6-5
    QTest::newRow("16 bpp bit fields, 800 x 4 begun inside its masks") << bitmap_file({w, 4, 4 * 1600, 16, 3}) << false;
    QTest::newRow("16 bpp bit fields, 800 x 4 after its masks")
        << bitmap_file({w, 4, 4 * 1600, 16, 3, 0, masks}) << true;
    // Run-length pictures can't be measured: a waterfall is never saved so.
    QTest::newRow("RLE4: 120 bytes declaring 800 x 10000")
        << bitmap_file({w, 10000, 120 - 54 - 64, 4, 2, 16, QByteArray(64, '\0')}) << false;
    QTest::newRow("RLE8: 800 x 4 in 64 bytes") << bitmap_file({w, 4, 2, 8, 1, 2, QByteArray(8, '\0')}) << false;
    QTest::newRow("a waterfall's own size") << saved(scope_render::Waterfall::kWidth, 4) << true;
}

// A saved waterfall of any other size than a waterfall's is not loaded: the
// picture stays the empty one and the file stays where it is.
void TestBandscope::waterfall_of_another_size_not_loaded()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loaded);
    TestEnv env;
    const QString path = env.root() + QStringLiteral("/waterfall.bmp");
    QVERIFY(write_scratch_bytes(path, file));
    scope_render::Waterfall wf;
    const QImage empty = wf.image();
    QCOMPARE(wf.load(path), loaded);
    if (loaded) {
        QCOMPARE(wf.image().size(), QSize(scope_render::Waterfall::kWidth, 4));
    } else {
        QCOMPARE(wf.image(), empty);
        // Sweep ends go on with a picture of the waterfall's own width.
        for (int i = 0; i < 30; ++i)
            wf.shift(1, QTime(12, 0));
        QCOMPARE(wf.image().width(), scope_render::Waterfall::kWidth);
    }
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), file);
}

void TestBandscope::report()
{
    Sweep sw;
    sw.start(1440000, 200, 200);
    auto hit = [&](long long freq, int level) {
        Sample s;
        s.level = level;
        s.freq = freq;
        s.freq_text = QString::number(freq).rightJustified(8, QLatin1Char('0'));
        s.open = true;
        sw.stats.sample(s, static_cast<int>((freq - 1440000) / 200), 12, 2, sw.graph);
    };
    // 400 sweeps: step 1 busy in 10 of them, step 2 in 100, step 3 in all,
    // with a second sample in 100 of them (500 samples, 400 hits).
    for (int sweep = 0; sweep < 400; ++sweep) {
        if (sweep < 10)
            hit(1440200, 150);
        if (sweep < 100)
            hit(1440400, 1500);
        hit(1440600, 50);
        if (sweep < 100)
            hit(1440600, 50);
        sw.stats.sweep_end(12, 2);
    }
    const QStringList lines = report_lines(sw.stats, 1440000, 200, 400, monday_noon());
    auto line_of = [&](const QString &start) {
        for (const QString &l : lines)
            if (l.startsWith(start))
                return l;
        return QString();
    };
    const QString ten = line_of(QStringLiteral("01440200 : "));
    QVERIFY2(ten.contains(QStringLiteral(" 2.5  % ")) && !ten.contains(QLatin1Char('*')), qPrintable(ten));
    QVERIFY(line_of(QStringLiteral("01440400 : ")).endsWith(QStringLiteral("**********")));
    const QString full = line_of(QStringLiteral("01440600 : "));
    QVERIFY2(full.contains(QStringLiteral(" 400 ")) && full.contains(QStringLiteral(" 100  % ")) &&
                 full.endsWith(QLatin1Char(' ') + QString(40, QLatin1Char('*'))),
             qPrintable(full));
    QVERIFY(lines.contains(QStringLiteral("Total hits: 400 / 400 / 100 %")));
    QCOMPARE(sw.stats.step_hits[3], 400LL);
    // Levels above 1000 count in the top bin.
    QVERIFY(lines.filter(QStringLiteral("900 - 1000 : ")).filter(QStringLiteral(" 100 ")).size() == 1);
    QCOMPARE(report_path(QStringLiteral("/data"), QTime(12, 0)), QStringLiteral("/data/REPORT50000.TXT"));

    // The window writes it under the user's data folder.
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    timing::set_clock([] { return monday_noon(); });
    FrmBandscope win(*st);
    const QString path = win.save_report();
    QCOMPARE(path, st->dirs.userdata_dir + QStringLiteral("/REPORT50000.TXT"));
    QVERIFY(QFile::exists(path));
    QVERIFY(boxes.last_text().startsWith(QStringLiteral("The statistical results of this search are saved in ")));
}

void TestBandscope::report_holds_hits_to_sweeps_data()
{
    QTest::addColumn<int>("carrier");  // its step
    QTest::addColumn<int>("passes");   // full passes over the range
    QTest::addColumn<int>("samples");  // samples on the carrier's step in each pass
    QTest::addColumn<int>("tail");     // steps of one more pass sent after them; -1 none
    QTest::addColumn<int>("counted");  // the carrier's hits as counted
    QTest::addColumn<QString>("total");
    QTest::newRow("1000 samples on one step over 2 sweeps") << 50 << 2 << 500 << -1 << 2 << "Total hits: 2 / 2 / 100 %";
    QTest::newRow("100000 samples in one sweep") << 50 << 1 << 100000 << -1 << 1 << "Total hits: 1 / 1 / 100 %";
    QTest::newRow("every sample twice") << 50 << 3 << 2 << -1 << 3 << "Total hits: 3 / 3 / 100 %";
    // The start frequency is hit before the first sweep ends: the sweep still
    // running has one hit more than the sweeps ended.
    QTest::newRow("a hit in the sweep still running") << 0 << 2 << 1 << 0 << 3 << "Total hits: 2 / 2 / 100 %";
}

// However many samples come on one step within a sweep, the step counts one
// hit per sweep, no share in the report passes 100 % and no line outgrows
// its columns.
void TestBandscope::report_holds_hits_to_sweeps()
{
    QFETCH(int, carrier);
    QFETCH(int, passes);
    QFETCH(int, samples);
    QFETCH(int, tail);
    QFETCH(int, counted);
    QFETCH(QString, total);
    Sweep sw;
    sw.start(1440000, 200, 200);
    QString text;
    int lines_in_text = 0;
    auto send = [&](int level, int step, int sql) {
        text += sample(level, 1440000 + 200LL * step, sql);
        if (++lines_in_text == 20000) { // a tick's worth
            sw.tick(text, monday_noon());
            text.clear();
            lines_in_text = 0;
        }
    };
    for (int pass = 0; pass < passes; ++pass)
        for (int step = 0; step <= 200; ++step)
            for (int i = 0; i < (step == carrier ? samples : 1); ++i)
                send(step == carrier ? 300 : 40, step, step == carrier ? 1 : 0);
    for (int step = 0; step <= tail; ++step)
        send(step == carrier ? 300 : 40, step, step == carrier ? 1 : 0);
    sw.tick(text, monday_noon());

    const ScopeStats &st = sw.stats;
    QCOMPARE(st.step_hits[carrier], static_cast<long long>(counted));
    QCOMPARE(st.day_hit(2, carrier), static_cast<long long>(counted));
    QCOMPARE(st.hour_hit(12, 2, carrier), static_cast<long long>(counted));
    QCOMPARE(st.bin(ScopeStats::level_bin(300), carrier), static_cast<long long>(counted));
    QCOMPARE(st.hit_total, static_cast<long long>(counted));

    const QStringList lines = report_lines(sw.stats, 1440000, 200, sw.sweep_count, monday_noon());
    QVERIFY2(lines.contains(total), qPrintable(lines.filter(QStringLiteral("Total hits")).join(QLatin1Char('\n'))));
    QVERIFY(sw.stats.step_hits[carrier] <= sw.sweep_count);
    const QRegularExpression share(QStringLiteral("(\\d+(?:\\.\\d+)?) +%"));
    for (const QString &l : lines) {
        QVERIFY2(l.size() <= 112, qPrintable(QStringLiteral("%1 characters: ").arg(l.size()) + l.left(80)));
        for (auto m = share.globalMatch(l); m.hasNext();)
            QVERIFY2(m.next().captured(1).toDouble() <= 100, qPrintable(l));
    }
    // The list of active frequencies: hits within the sweeps, occupancy within 100 %.
    const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("Frequency:,Hits:,.*")));
    QVERIFY(header >= 0);
    const QStringList row = lines.at(header + 1).split(QLatin1Char(','));
    QCOMPARE(row.value(1).toLongLong(), std::min<long long>(counted, sw.sweep_count));
    QCOMPARE(row.value(2), QStringLiteral("100"));
}

void TestBandscope::window_fits_and_keeps_settings()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    st->settings->save_setting(QStringLiteral("bc_height"), QStringLiteral("8000"));
    st->settings->save_setting(QStringLiteral("bs_gain"), QStringLiteral("20"));
    {
        FrmBandscope win(*st);
        win.show();
        QCOMPARE(st->live_open, 1);
        QCOMPARE(win.height(), 10000 / 15); // the stored height is not used
        QVERIFY(win.frameGeometry().width() <= 1024 && win.frameGeometry().height() <= 768);
        QCOMPARE(win.scale().gain, 10.0);
        win.findChild<QLineEdit *>(QStringLiteral("txt_start"))->setText(QStringLiteral("150.0000"));
        win.close();
        QCOMPARE(st->live_open, 0);
    }
    QCOMPARE(st->settings->get_setting(QStringLiteral("bc_fr1"), QStringLiteral("x")), QStringLiteral("150.0000"));
    QCOMPARE(st->settings->get_setting(QStringLiteral("bs_gain"), QStringLiteral("x")), QStringLiteral("10"));
    QVERIFY(boxes.shown.isEmpty()); // no port was used: closing sends nothing and shows nothing
}

// What a fuzzer found in the window's own files: a damaged waterfall.bmp and a
// stored span beyond any frequency. The window opens with an empty waterfall,
// keeps the file, and Start/Update refuses the range with the range message.
void TestBandscope::damaged_files_and_settings_at_opening()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    const QString wf_path = st->dirs.work_dir + QStringLiteral("/waterfall.bmp");
    const QByteArray damaged = bitmap_header(7997696, 1, 1);
    QCOMPARE(damaged.size(), 55);
    QVERIFY(write_scratch_bytes(wf_path, damaged));
    st->settings->save_setting(QStringLiteral("bc_chk1"), QStringLiteral("False"));
    st->settings->save_setting(QStringLiteral("bc_chk2"), QStringLiteral("True"));
    st->settings->save_setting(QStringLiteral("bc_fr4"), QStringLiteral("1000000000000000000000"));
    FrmBandscope win(*st);
    win.show();
    QCOMPARE(win.waterfall().image().width(), scope_render::Waterfall::kWidth);
    QVERIFY(win.waterfall().image().height() < 100);
    QFile kept(wf_path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);

    // The span box takes no more digits than a frequency has.
    auto *span = win.findChild<QLineEdit *>(QStringLiteral("txt_span"));
    QVERIFY(span->text().size() <= scope::kRangeTextMax);
    win.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&win));
    span->setFocus();
    span->selectAll();
    QCOMPARE(QApplication::focusWidget(), span);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("99999999999999999999"));
    QCOMPARE(span->text(), QString(scope::kRangeTextMax, QLatin1Char('9')));
    win.findChild<QPushButton *>(QStringLiteral("cmd_start"))->click();
    QCOMPARE(boxes.texts(), QStringList{"Error, check frequency range."});
    win.close();
}

void TestBandscope::range_below_zero_sends_nothing_data()
{
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("span");
    QTest::addColumn<QString>("step");
    // The boxes of Start/Stop are checked as frequencies first (a negative one
    // becomes 25 MHz); the span is not, so Center/Span reaches below 0.
    QTest::newRow("start at -5 MHz") << "25" << "60" << "100.00";
    QTest::newRow("start 100 Hz below 0") << "25" << "50.0002" << "100.00";
}

// A range that reaches below 0 Hz is refused with the range message: the port
// stays closed, nothing is sent and the labels under the graph keep the range
// they showed.
void TestBandscope::range_below_zero_sends_nothing()
{
    QFETCH(QString, center);
    QFETCH(QString, span);
    QFETCH(QString, step);
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    FrmBandscope win(*st);
    win.show();
    win.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&win));
    auto *option = win.findChild<QRadioButton *>(QStringLiteral("opt_centerspan"));
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
    QVERIFY(option->isChecked());
    auto *steps = win.findChild<QComboBox *>(QStringLiteral("cmb_step"));
    steps->setCurrentIndex(steps->findText(step));
    QVERIFY(steps->currentIndex() >= 0);
    for (const auto &[name, text] : {std::pair{"txt_center", center}, std::pair{"txt_span", span}}) {
        auto *box = win.findChild<QLineEdit *>(QLatin1String(name));
        box->setFocus();
        box->selectAll();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCOMPARE(box->text(), text);
    }
    const QStringList labels = {win.findChild<QLabel *>(QStringLiteral("lbl_range_start"))->text(),
                                win.findChild<QLabel *>(QStringLiteral("lbl_range_stop"))->text()};
    QCOMPARE(labels, QStringList({"144.0000", "148.0000"}));
    QTest::mouseClick(win.findChild<QPushButton *>(QStringLiteral("cmd_start")), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{"Error, check frequency range."});
    QVERIFY(!win.link().used());
    QVERIFY(win.link().trace().isEmpty());
    QVERIFY(!win.link().port_open());
    QVERIFY(!win.sweeping());
    QCOMPARE(QStringList({win.findChild<QLabel *>(QStringLiteral("lbl_range_start"))->text(),
                          win.findChild<QLabel *>(QStringLiteral("lbl_range_stop"))->text()}),
             labels);
    win.close();
}

// The window at its real size: a 1024x768 screen, set before the application starts.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!use_offscreen_screen(dir, 1024, 768))
        return 2;
    QApplication app(argc, argv);
    TestBandscope t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_bandscope.moc"
