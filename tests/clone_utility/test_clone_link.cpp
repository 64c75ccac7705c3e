// Mirrex against the scanner simulator: a backup of its memory, a restore of
// that backup into an empty simulator, and the faults a transfer meets.
#include "clone_fixtures.h"
#include "clone_utility/kloon.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace mirrex;

namespace {

// Port 9 appears as combo index kPort - 1 and as the settings key "comdevice9", under which
// start_sim stores the simulator's device path by default.
constexpr int kPort = 9;

// ZEK_TEST_DATA is a string literal, so the folder and the slash join at compile time.
QString data_file(const QString &name) { return QStringLiteral(ZEK_TEST_DATA "/") + name; }

QByteArray read_all(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so callers see a missing file as
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs events until `done` (or the time is up).
bool wait_until(const std::function<bool()> &done, int timeout_ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    // Polls every 2 ms. The loop ends when the condition holds or the time limit has passed, and
    // the final call to `done` decides the result, so a timeout returns false.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeout_ms)
            loop.quit();
    });
    poll.start(2);
    // If the condition already holds, the loop is never entered.
    if (!done())
        loop.exec();
    return done();
}

} // namespace

// init and cleanup wrap every test function and every data row, so each one starts with a fresh
// environment, settings store, scripted UI and window.
class TestCloneLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void window_at_start();
    void port_errors_data();
    void port_errors();
    void backup_and_restore();
    void backup_ending_with_sum();
    void backup_recovers_data();
    void backup_recovers();
    void backup_scanner_stops();
    void restore_refuses_broken_file();
    void restore_faults_data();
    void restore_faults();

private:
    // Starts a simulator and stores its device path under `device_key`, so the window finds it
    // when it opens that port.
    SimProcess &start_sim(const QStringList &args, const QString &device_key = QStringLiteral("comdevice9"));
    Kloon &open_window();
    void click(const QString &name) { m_win->findChild<QPushButton *>(name)->click(); }
    QString status() const { return m_win->findChild<QLabel *>(QStringLiteral("Label2"))->text(); }
    // The window counts as idle once its engine reports that it is not running.
    bool idle() const { return !m_win->engine().running(); }
    // A backup through the window into `path`; the simulator starts sending when asked.
    void run_backup(const QString &path, const QString &master = QStringLiteral("clone master"));

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<ui::ScriptedService> m_ui;
    std::unique_ptr<Kloon> m_win;
    // Every simulator started in a test lives here until cleanup.
    std::vector<std::unique_ptr<SimProcess>> m_sims;
    // URLs the window asked the shell to open; the opener set in init records them instead of
    // opening anything.
    QList<QUrl> m_opened;
};

void TestCloneLink::init()
{
    m_env = std::make_unique<TestEnv>();
    // Sets a timing scale of 0.001 for this test.
    timing::set_scale(0.001);
    m_store = std::make_unique<SettingsStore>(m_env->settings_file(), QStringLiteral("Software\\Vurel\\Mirrex\\test"));
    m_ui = std::make_unique<ui::ScriptedService>();
    // The window's messages and file dialogs go to the scripted service: tests queue file answers
    // and read back the texts that were shown.
    ui::set_service(m_ui.get());
    m_opened.clear();
    shell::set_opener([this](const QUrl &u) { m_opened << u; });
}

void TestCloneLink::cleanup()
{
    // The port goes before the simulators (see SimProcess).
    m_win.reset();
    m_sims.clear();
    // The opener and the UI service are cleared before the objects they point at are destroyed.
    shell::set_opener({});
    ui::set_service(nullptr);
    m_ui.reset();
    m_store.reset();
    m_env.reset();
}

SimProcess &TestCloneLink::start_sim(const QStringList &args, const QString &device_key)
{
    // Each simulator is owned through a unique_ptr, so the returned reference stays valid when the
    // vector grows.
    m_sims.push_back(std::make_unique<SimProcess>(args));
    SimProcess &sim = *m_sims.back();
    // The device path is saved only if the simulator started. Callers check path() for emptiness
    // to detect a failed start.
    if (sim.start())
        m_store->save_setting(device_key, sim.path());
    return sim;
}

Kloon &TestCloneLink::open_window()
{
    m_win = std::make_unique<Kloon>(m_store.get());
    // The pacing timers go as fast as events run. The watchdogs stay far above
    // a round trip through the pseudo-terminal even on a busy machine: one that
    // fires early makes the scanner send a record twice.
    Periods p;
    p.send_step = 0;
    p.ack = 0;
    p.no_record = 500;
    p.stall = 500;
    p.resend = 500;
    p.gather = 1000;
    p.identity_wait = 500;
    p.backup_silence = 1500;
    // With two silent resends allowed, the "silent mid-transfer" restore row expects 2 + 1 + 2 CLN
    // sends.
    p.max_silent_resends = 2;
    m_win->engine().set_periods(p);
    auto *combo = m_win->findChild<QComboBox *>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(kPort - 1);
    // Emits activated as a user choice would; window_at_start then checks that the engine's
    // port_nr() is 9.
    emit combo->activated(kPort - 1);
    m_win->show();
    return *m_win;
}

void TestCloneLink::run_backup(const QString &path, const QString &master)
{
    // The file name is queued before the click because the window asks for it while handling the
    // click.
    m_ui->file_answers << path;
    click(QStringLiteral("Command1"));
    QCOMPARE(status(), QStringLiteral("Waiting for SCAN key pressed at scanner keyboard"));
    QVERIFY(!m_win->findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    // The window now waits for the scanner. The simulator is told to start sending as clone master
    // and must answer "ok".
    QCOMPARE(m_sims.back()->control(master), QStringLiteral("ok"));
    // Waits up to the default 30 s for the engine to stop; on failure the current status is
    // printed.
    QVERIFY2(wait_until([&] { return idle(); }), qPrintable(status()));
}

void TestCloneLink::window_at_start()
{
    Kloon &w = open_window();
    QCOMPARE(w.objectName(), QStringLiteral("kloon"));
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("BCD396T Backup & Restore Utility")));
    auto *combo = w.findChild<QComboBox *>(QStringLiteral("Combo1"));
    // Ports Com 1 to Com 15, so index 14 holds "Com 15".
    QCOMPARE(combo->count(), 15);
    QCOMPARE(combo->itemText(14), QStringLiteral("Com 15"));
    QCOMPARE(w.engine().port_nr(), kPort);
    QCOMPARE(status(), QStringLiteral("None."));

    // Stop while idle: status and progress only, nothing shown.
    w.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->setValue(40);
    click(QStringLiteral("Command2"));
    QCOMPARE(status(), QStringLiteral("Operation cancelled by user."));
    QCOMPARE(w.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value(), 0);
    QVERIFY(m_ui->shown.isEmpty());

    // Closing always shows the product page.
    w.close();
    QCOMPARE(m_opened, (QList<QUrl>{QUrl(kProductPage)}));
}

void TestCloneLink::port_errors_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("in_use");
    QTest::addColumn<QString>("message");
    QTest::newRow("backup, no such port") << "Command1" << false << "Comport not available.";
    QTest::newRow("restore, no such port") << "Command3" << false << "Comport not available.";
    QTest::newRow("backup, port in use") << "Command1" << true << "Comport already in use.";
}

void TestCloneLink::port_errors()
{
    QFETCH(QString, button);
    QFETCH(bool, in_use);
    QFETCH(QString, message);
    // In the "in use" row, `other` opens port 9 first, so the window's attempt finds it taken. In
    // the other rows, the setting points at a path that does not exist.
    SerialPort other;
    if (in_use) {
        QVERIFY(!start_sim({}).path().isEmpty());
        other.set_store(m_store.get());
        other.set_comm_port(kPort);
        QCOMPARE(other.open(), serial::kNoError);
    } else {
        m_store->save_setting(QStringLiteral("comdevice9"), m_env->root() + QStringLiteral("/no-such-tty"));
    }
    open_window();
    click(button);
    QCOMPARE(m_ui->texts(), QStringList{message});
    QCOMPARE(status(), QStringLiteral("Select different comport."));
    // No file dialog was asked for: the port is checked before a file is chosen.
    QVERIFY(m_ui->file_requests.isEmpty());
    QVERIFY(idle());
    m_win.reset();
}

void TestCloneLink::backup_and_restore()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &source = start_sim({QStringLiteral("--load"), data_file(QStringLiteral("scanner_census.mem"))});
    QVERIFY(!source.path().isEmpty());
    open_window();

    // Backup: the name typed without extension gets ".C24".
    const QString typed = m_env->root() + QStringLiteral("/mybackup");
    // The first record is tagged " - 2" and the last " - 4216", and the file ends with the line
    // "BCD396T" followed by CR LF.
    run_backup(typed);
    QCOMPARE(m_ui->last_text(), QStringLiteral("Clone end. Transfer OK."));
    QCOMPARE(status(), QStringLiteral("END received. Backup status: OK."));
    QVERIFY(!m_win->engine().port_open());
    QVERIFY(m_win->findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    const QString file = typed + QStringLiteral(".C24");
    const QStringList lines = split_lines(read_all(file));
    QCOMPARE(lines.size(), kFileLines);
    QVERIFY(lines.first().startsWith(QLatin1String("CLN,0001,")));
    QVERIFY(lines.first().endsWith(QLatin1String(" - 2")));
    QVERIFY(lines.at(kRecords - 1).endsWith(QLatin1String(" - 4216")));
    QCOMPARE(lines.last(), QStringLiteral("BCD396T"));
    QVERIFY(read_all(file).endsWith("BCD396T\r\n"));
    // The simulator saw "BCXXXDGT1" first, then exactly one OK per record and no NG.
    const QStringList sent = source.received();
    QCOMPARE(sent.first(), QStringLiteral("BCXXXDGT1"));
    QCOMPARE(sent.count(QStringLiteral("OK")), kRecords);
    QCOMPARE(sent.count(QStringLiteral("NG")), 0);

    // Restore into an empty scanner: the same memory afterwards.
    SimProcess &target = start_sim({});
    QVERIFY(!target.path().isEmpty());
    // The empty target is put in clone slave mode before Restore is clicked.
    QCOMPARE(target.control(QStringLiteral("clone slave")), QStringLiteral("ok"));
    m_ui->clear();
    m_ui->file_answers << typed + QStringLiteral(".C24");
    click(QStringLiteral("Command3"));
    QVERIFY2(wait_until([&] { return idle(); }), qPrintable(status()));
    QCOMPARE(status(), QStringLiteral("Restore finished."));
    // Three messages are shown: the critical restore warning first and the finished text last.
    QCOMPARE(m_ui->shown.size(), 3);
    QCOMPARE(m_ui->shown.at(0).icon, ui::Icon::Critical);
    QCOMPARE(m_ui->shown.at(0).text, restore_warning());
    QCOMPARE(m_ui->shown.at(2).text, restore_finished());
    QCOMPARE(target.control(QStringLiteral("clone status")), QStringLiteral("ok off restored"));

    const QString a = m_env->root() + QStringLiteral("/a.mem"), b = m_env->root() + QStringLiteral("/b.mem");
    // Both simulators dump their memory to files. The source dump must contain "SYS," so the
    // comparison is not between two empty dumps.
    QCOMPARE(source.control(QStringLiteral("dump ") + a), QStringLiteral("ok"));
    QCOMPARE(target.control(QStringLiteral("dump ") + b), QStringLiteral("ok"));
    QVERIFY(read_all(a).contains("SYS,"));
    QCOMPARE(read_all(b), read_all(a));

    // Every record sent once and taken; the last line whole, then END.
    const QStringList got = target.received();
    QCOMPARE(got.first(), QStringLiteral("MDL"));
    // MDL, each record once, then the "BCD396T" line and END: 1 + kRecords + 2 lines. A record
    // goes out as only the first 146 characters of its stored line, so the " - 2" tag is never
    // sent.
    QCOMPARE(got.size(), 1 + kRecords + 2);
    QCOMPARE(got.at(1), lines.first().left(146));
    QCOMPARE(got.at(got.size() - 2), QStringLiteral("BCD396T"));
    QCOMPARE(got.last(), QStringLiteral("END"));
    const QStringList trace = split_lines(read_all(Engine::trace_path()));
    // The engine's trace file holds one "sending: CLN" line and one "comm: OK" line per record.
    QCOMPARE(trace.filter(QRegularExpression(QStringLiteral("^sending: CLN"))).size(), kRecords);
    QCOMPARE(trace.count(QStringLiteral("comm: OK")), kRecords);
    QCOMPARE(trace.first(), QStringLiteral("sending: ") + lines.first().left(146) + QStringLiteral(" 1 lc:0"));
    QCOMPARE(trace.last(), QStringLiteral("sending end: tlt 4215"));
}

void TestCloneLink::backup_ending_with_sum()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim({QStringLiteral("--load"), data_file(QStringLiteral("scanner_census.mem"))});
    open_window();
    const QString file = m_env->root() + QStringLiteral("/sum.c39");
    // "clone master sum" makes the simulator end the backup with a SUM line.
    run_backup(file, QStringLiteral("clone master sum"));
    QCOMPARE(m_ui->last_text(), QStringLiteral("Clone end. Transfer OK."));
    QCOMPARE(status(), QStringLiteral("Clone End, OK"));
    // Polls for up to 20 s rather than reading once, since the backup is already idle when this
    // runs.
    QTRY_COMPARE_WITH_TIMEOUT(sim.received().last(), QStringLiteral("OK"), 20000); // the SUM taken
    QCOMPARE(sim.control(QStringLiteral("clone status")), QStringLiteral("ok off"));
    const QByteArray bytes = read_all(file);
    QVERIFY(bytes.contains("\r\nSUM,"));
    QVERIFY(bytes.endsWith("\r\r\r\nBCD396T\r\n")); // short SUM: its CR, one more, the line end
    // A backup ending with SUM passes the restore check.
    QVERIFY(check_restore_file(file, model_row(kThisModel)).ok);
}

void TestCloneLink::backup_recovers_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("seen"); // a status shown on the way, or empty
    // Number of NG replies the simulator must receive during the backup.
    QTest::addColumn<int>("ngs");
    // Record 6 comes 146 characters long: refused with one NG and sent again.
    QTest::newRow("record cut short") << QStringList{"--short", "OK:5"} << "Data format error 1 146-147" << 1;
    // Line noise in place of record 8: refused the same way, not left to pile up.
    QTest::newRow("garbled record") << QStringList{"--garble", "OK:7"} << "Data format error 1 147-147" << 1;
    // Record 11 lost: the quiet second ends with NG and the scanner sends it again.
    QTest::newRow("record lost") << QStringList{"--drop", "OK:10"} << QString() << 1;
}

void TestCloneLink::backup_recovers()
{
    QFETCH(QStringList, args);
    QFETCH(QString, seen);
    QFETCH(int, ngs);
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim(args);
    open_window();
    QStringList statuses;
    auto *label = m_win->findChild<QLabel *>(QStringLiteral("Label2"));
    // A zero-interval timer records each new status text, so statuses that are shown only briefly
    // still get caught; repeats in a row are dropped.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (statuses.isEmpty() || statuses.last() != label->text())
            statuses << label->text();
    });
    watch.start(0);
    const QString file = m_env->root() + QStringLiteral("/rec.c39");
    run_backup(file);
    QCOMPARE(m_ui->last_text(), QStringLiteral("Clone end. Transfer OK."));
    const QStringList lines = split_lines(read_all(file));
    QCOMPARE(lines.size(), kFileLines);
    for (int i = 0; i < kRecords; ++i)
        QVERIFY2(lines.at(i).startsWith(QStringLiteral("CLN,%1,").arg(i + 1, 4, 10, QLatin1Char('0'))), qPrintable(lines.at(i)));
    QCOMPARE(sim.received().count(QStringLiteral("NG")), ngs);
    if (!seen.isEmpty())
        QVERIFY2(statuses.contains(seen), qPrintable(statuses.join(" | ").left(2000)));
    // A screen reader hears the status, not its caption.
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), label->text());
}

void TestCloneLink::backup_scanner_stops()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    // The scanner goes silent after record 20: no answer to OK or NG.
    SimProcess &sim = start_sim({QStringLiteral("--drop"), QStringLiteral("OK:20+,NG")});
    open_window();
    const QString file = m_env->root() + QStringLiteral("/cut.c39");
    run_backup(file);
    // The simulator answers nothing after record 20, and the message reports 21 replies.
    QCOMPARE(m_ui->last_text(),
             QStringLiteral("The scanner stopped sending. Backup stopped after 21 replies; the clone file is incomplete."));
    QCOMPARE(status(), QStringLiteral("Backup stopped."));
    QVERIFY(!m_win->engine().port_open());
    QVERIFY(sim.received().contains(QStringLiteral("NG")));
    // What came stays on disk, and a restore refuses it.
    QCOMPARE(split_lines(read_all(file)).size(), 20);
    QVERIFY(!check_restore_file(file, model_row(kThisModel)).ok);
}

void TestCloneLink::restore_refuses_broken_file()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim({});
    sim.control(QStringLiteral("clone slave"));
    open_window();
    const QString file = m_env->root() + QStringLiteral("/broken.c39");
    QStringList lines = fixtures::clone_lines();
    lines[2000] = QStringLiteral("garbage");
    QVERIFY(fixtures::write_lines(file, lines));
    m_ui->file_answers << m_env->root() + QStringLiteral("/broken"); // ".c39" added
    click(QStringLiteral("Command3"));
    QCOMPARE(m_ui->texts(), QStringList{"Not a valid BCD396T Clone File! Line 2001 is not a clone record."});
    QCOMPARE(status(), QStringLiteral("None"));
    QVERIFY(idle());
    QVERIFY(!m_win->engine().port_open());
    // No trace file was created, so the refusal happened before any transfer started.
    QVERIFY(!QFile::exists(Engine::trace_path()));
    // The short wait gives any bytes still on the way time to reach the simulator before it is
    // checked to be empty.
    QTest::qWait(20);
    QVERIFY(sim.received().isEmpty());
}

void TestCloneLink::restore_faults_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("slave");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records_sent");
    QTest::newRow("silent scanner") << QStringList{"--silent"} << true
                                    << "No answer from the scanner. Check that it shows \"Clone Slave\", that SCAN was "
                                       "pressed and that the cable is on the chosen port. Nothing was written to the scanner."
                                    << 0;
    QTest::newRow("not in clone mode") << QStringList{} << false
                                       << "The scanner did not answer as a BCD396T in \"Clone Slave\" mode (reply: "
                                          "MDL,BCD396T). Nothing was written to the scanner."
                                       << 0;
    // Record 3 refused again and again: 15 retries, then a message.
    QTest::newRow("refused record") << QStringList{"--ng", "CLN:3+"} << true
                                    << "The scanner refused the data 16 times (last reply: NG). Restore stopped after 2 "
                                       "records; the scanner's memory is incomplete."
                                    << 2 + 16;
    // Silence after record 2: two resends, then a message.
    QTest::newRow("silent mid-transfer") << QStringList{"--drop", "CLN:3+"} << true
                                         << "No answer from the scanner. Restore stopped after 2 records; the "
                                            "scanner's memory is incomplete."
                                         << 2 + 1 + 2;
}

void TestCloneLink::restore_faults()
{
    QFETCH(QStringList, args);
    QFETCH(bool, slave);
    QFETCH(QString, message);
    QFETCH(int, records_sent);
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim(args);
    if (slave)
        QCOMPARE(sim.control(QStringLiteral("clone slave")), QStringLiteral("ok"));
    open_window();
    const QString file = m_env->root() + QStringLiteral("/good.c39");
    QVERIFY(fixtures::write_lines(file, fixtures::clone_lines()));
    m_ui->file_answers << file;
    click(QStringLiteral("Command3"));
    // Waits at most 10 s here, instead of the 30 s default.
    QVERIFY2(wait_until([&] { return idle(); }, 10000), qPrintable(status()));
    QCOMPARE(m_ui->last_text(), message);
    QCOMPARE(status(), QStringLiteral("Restore stopped."));
    QVERIFY(!m_win->engine().port_open());
    QVERIFY(m_win->findChild<QPushButton *>(QStringLiteral("Command3"))->isEnabled());
    const QStringList got = sim.received();
    QCOMPARE(got.first(), QStringLiteral("MDL"));
    // Counts every CLN line the simulator received, resends included.
    QCOMPARE(got.filter(QRegularExpression(QStringLiteral("^CLN"))).size(), records_sent);
    QVERIFY(!got.contains(QStringLiteral("END")));
    // Nothing more goes out once it has stopped.
    QTest::qWait(50);
    QCOMPARE(sim.received().size(), got.size());
}

QTEST_MAIN(TestCloneLink)
#include "test_clone_link.moc"
