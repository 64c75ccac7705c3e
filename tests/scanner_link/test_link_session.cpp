// The link session without any window: connect, read and send against the
// simulator, and the fine points of connecting and leaving against a scripted port.
#include "scanner_link/sim_process.h"

#include "core/appstate.h"
#include "core/workfile_paths.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "scanner_link/census.h"
#include "scanner_link/link_session.h"
#include "scanner_link/port_hold.h"
#include "scanner_link/protocol.h"
#include "scanner_link/scope_setup.h"
#include "support/scripted_port.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

constexpr int kPort = 9;

// A private world with a session on port 9; the other end is the simulator or a script.
struct SessionRig
{
    TestEnv env;
    std::unique_ptr<AppState> st;
    std::unique_ptr<SimProcess> sim;
    ReadBuffers buffers;
    ReadOutcome outcome;
    std::unique_ptr<LinkSession> link;
    std::unique_ptr<ScriptedPort> scanner;

    SessionRig()
    {
        // Scales the timing module by 0.2 for every test that builds a rig.
        timing::set_scale(0.2);
        st = env.make_state();
        // The session's port and baud rate; send_model_check opens the same pair by hand.
        st->comport = kPort;
        st->baudrate = 115200;
    }
    ~SessionRig()
    {
        // The port goes before the simulator (see SimProcess).
        link.reset();
        // The scripted port is released last, after both the link and the simulator.
        sim.reset();
        scanner.reset();
    }

    bool start_sim(const QStringList &memory)
    {
        // start_for returns null when the simulator cannot start, which start_sim reports as
        // false.
        sim = SimProcess::start_for(*st->settings, kPort, env.root(), memory);
        return sim != nullptr;
    }

    // A scripted scanner behind the port.
    ScriptedPort &script()
    {
        scanner = std::make_unique<ScriptedPort>();
        // Attaches the script to port 9's settings, so a session opening kPort talks to the
        // script.
        scanner->attach(*st->settings, kPort);
        return *scanner;
    }

    LinkSession &open()
    {
        // The session fills buffers and outcome owned by the rig. They outlive the link, which
        // lets apply_read use them after link.reset().
        link = std::make_unique<LinkSession>(*st, buffers, outcome);
        LinkPeriods p;
        // Only read_step is changed from the default periods.
        p.read_step = 50;
        link->set_periods(p);
        return *link;
    }

    // Connects and waits for the census; false when it failed or took too long.
    bool connect_scanner()
    {
        QSignalSpy failed(link.get(), &LinkSession::failed);
        link->connect_scanner();
        // Waits up to 10 s for either a connection or a failed signal; true only when the session
        // really connected.
        return wait_until([&] { return link->is_connected() || !failed.isEmpty(); }, 10000) && link->is_connected();
    }
};

// Simulator memory with three systems: two conventional ones with CIN channels and one LTR system
// with a TIN entry.
const QStringList kThree = {
    "SYS,CNV,Alpha", "GRP,A1",   "CIN,One,01554500", //
    "SYS,LTR,Bravo", "GRP,B1",   "TIN,Two,00101",    //
    "SYS,CNV,Charlie", "GRP,C1", "CIN,Three,01557900", "CIN,Four,01558000",
};

} // namespace

class TestLinkSession : public QObject
{
    Q_OBJECT
private slots:
    void read_every_system();
    void send_a_system();
    void connect_fails_data();
    void connect_fails();
    void leaving_ends_program_mode();
    void send_model_check_data();
    void send_model_check();
    void quickkeys_in_program_mode_data();
    void quickkeys_in_program_mode();
    void one_holder_of_the_port_data();
    void one_holder_of_the_port();
};

void TestLinkSession::read_every_system()
{
    SessionRig rig;
    QVERIFY(rig.start_sim(kThree));
    LinkSession &link = rig.open();
    QStringList rows;
    // The census reports one row per system, given as position, name and type.
    QObject::connect(&link, &LinkSession::scanner_row, [&](int p, const QString &name, const QString &type) {
        rows << QStringLiteral("%1|%2|%3").arg(p).arg(name, type);
    });
    QVERIFY(rig.connect_scanner());
    // One row per SYS line in kThree, with Alpha first.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0).startsWith(QStringLiteral("1|Alpha|")));

    QSignalSpy ended(&link, &LinkSession::read_ended);
    // Asks for systems 1 to 3. reading() is already true on return, and read_ended comes later.
    link.start_read(ReadRequest{true, false, {1, 2, 3}});
    QVERIFY(link.reading());
    QVERIFY(wait_until([&] { return !ended.isEmpty(); }, 15000));
    QVERIFY(!link.reading());
    // A finished read is complete, delivers every asked-for system and leaves no message.
    QVERIFY(rig.outcome.complete);
    QCOMPARE(rig.outcome.delivered, (QList<int>{1, 2, 3}));
    QVERIFY(rig.outcome.message.isEmpty());

    // The image takes it only now, once the session is over.
    rig.link.reset();
    // apply_read returns the systems it put into the image; index 1 of a system's sysdata holds
    // its name.
    QCOMPARE(apply_read(*rig.st, rig.buffers, rig.outcome), (QList<int>{1, 2, 3}));
    QCOMPARE(rig.st->image.sysdata[1][1], QStringLiteral("Alpha"));
    QCOMPARE(rig.st->image.sysdata[3][1], QStringLiteral("Charlie"));
    // Leaving: program mode ended, the port released.
    QCOMPARE(rig.sim->received().last(), QStringLiteral("EPG"));
}

void TestLinkSession::send_a_system()
{
    SessionRig rig;
    QVERIFY(rig.start_sim({}));
    AppState &st = *rig.st;
    auto &sd = st.image.sysdata[1];
    // System 1 is built field by field in the image; of the fields only the name and the
    // conventional type carry a meaning in this test.
    sd[1] = QStringLiteral("Harbour");
    for (int f : {2, 3, 6, 7, 8, 9, 15, 16})
        sd[f] = QStringLiteral("0");
    sd[4] = sd[5] = QStringLiteral("2");
    sd[10] = QStringLiteral("0"); // conventional
    sd[11] = QStringLiteral("1");
    sd[13] = QStringLiteral("10");
    sd[14] = QStringLiteral("1011111111");
    sd[17] = QStringLiteral("8");
    // Group 1 of system 1, named "Port Ops", is the one group the channel file gives a channel to.
    st.image.groupdata[1][1][1] = QStringLiteral("Port Ops");
    st.image.groupdata[1][1][3] = QStringLiteral("0");
    st.image.groupdata[1][1][4] = QStringLiteral("0");
    st.image.groupdata[1][1][5] = QStringLiteral("1");
    // The channel workfile starts with two lines of 20 quoted values after "C". The second marks
    // only the first group with "1", and one CHN line follows with channel "Pilot".
    QString counts = QStringLiteral("C"), sizes = QStringLiteral("C");
    for (int g = 0; g < 20; ++g) {
        counts += QStringLiteral(",\"10\"");
        sizes += g == 0 ? QStringLiteral(",\"1\"") : QStringLiteral(",\"0\"");
    }
    QVERIFY(write_text_lines(channel_workfile(st, 1),
                             {counts, sizes,
                              QStringLiteral("CHN,\"0156.8000\",\"Pilot\",\"Off\",\"\",\"Off\",\"Off\",\"Off\","
                                             "\"Auto\",\"\",\"FM\",\"\",\"\"")}));

    LinkSession &link = rig.open();
    QVERIFY(rig.connect_scanner());
    // An empty refusal means the model check passed.
    QVERIFY(link.send_model_check().isEmpty());
    QStringList statuses;
    QObject::connect(&link, &LinkSession::work_status, [&](const QString &t) { statuses << t; });
    QSignalSpy created(&link, &LinkSession::system_created);
    send::Options options;
    options.send_syskeys = false;
    // Sends system 1 with system keys left out; send returns only when it is done, so sending() is
    // already false afterwards.
    const send::Outcome out = link.send({send::UploadRow{1, true}}, options);
    // An empty summary means no error; on failure it is printed.
    QVERIFY2(out.summary().isEmpty(), qPrintable(out.summary()));
    QCOMPARE(out.sent, QList<int>{1});
    QCOMPARE(created.size(), 1);
    QVERIFY(!statuses.isEmpty());
    QVERIFY(!link.sending());

    const QString path = rig.sim->file(QStringLiteral("dump.mem"));
    // The "dump" control makes the simulator write its memory to the file, which must then contain
    // both the system and the channel names.
    rig.sim->control(QStringLiteral("dump ") + path);
    const QString memory = read_text_lines(path).join(QLatin1Char('\n'));
    QVERIFY2(memory.contains(QStringLiteral("Harbour")), qPrintable(memory));
    QVERIFY2(memory.contains(QStringLiteral("Pilot")), qPrintable(memory));
}

void TestLinkSession::connect_fails_data()
{
    QTest::addColumn<QStringList>("replies"); // to MDL
    QTest::addColumn<bool>("device");         // the port number has a device
    QTest::addColumn<int>("failure");
    // Another model and silence both count as NoScanner; a port with no device behind it is a
    // PortError.
    QTest::newRow("other model") << QStringList{"MDL,BC246T"} << true << int(LinkSession::Failure::NoScanner);
    QTest::newRow("silent scanner") << QStringList{} << true << int(LinkSession::Failure::NoScanner);
    QTest::newRow("no such port") << QStringList{} << false << int(LinkSession::Failure::PortError);
}

void TestLinkSession::connect_fails()
{
    QFETCH(QStringList, replies);
    QFETCH(bool, device);
    QFETCH(int, failure);
    SessionRig rig;
    ScriptedPort &scanner = rig.script();
    QVERIFY(scanner.ok());
    if (!device)
        rig.st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), rig.env.root() + "/no-such-tty");
    scanner.expect(QStringLiteral("MDL"), replies);
    LinkSession &link = rig.open();
    QSignalSpy failed(&link, &LinkSession::failed);
    QSignalSpy started(&link, &LinkSession::census_started);
    link.connect_scanner();
    QCOMPARE(failed.size(), 1);
    // The failed signal carries the failure kind first and the message second.
    QCOMPARE(failed.at(0).at(0).value<LinkSession::Failure>(), LinkSession::Failure(failure));
    const QString message = failed.at(0).at(1).toString();
    if (failure == int(LinkSession::Failure::NoScanner)) {
        QCOMPARE(message, QStringLiteral("No BCD396T detected. Check scanner is connected and switched on."));
        // A NoScanner failure sends only MDL and nothing after it.
        QCOMPARE(scanner.received(), QStringList{"MDL"});
    } else {
        QVERIFY(!message.isEmpty());
        // A port error means nothing at all reached the script.
        QVERIFY(scanner.received().isEmpty());
    }
    // A failed connect never starts the census.
    QVERIFY(started.isEmpty());
    QVERIFY(!link.is_connected());
    QVERIFY(scanner.unexpected().isEmpty());
}

void TestLinkSession::leaving_ends_program_mode()
{
    SessionRig rig;
    ScriptedPort &scanner = rig.script();
    QVERIFY(scanner.ok());
    // The wrong-model reply fails the connect but leaves the port open, so POF and EPG can still
    // be sent.
    scanner.expect(QStringLiteral("MDL"), {"MDL,BC246T"});
    scanner.expect(QStringLiteral("POF"));
    scanner.expect(QStringLiteral("EPG"));
    LinkSession &link = rig.open();
    link.connect_scanner();
    QVERIFY(link.port().is_open());
    link.power_off(true);
    QVERIFY(link.stopped());
    // Closing sends EPG and closes the port; the script may take it in later, hence the wait.
    link.close(false);
    QVERIFY(link.closed());
    QVERIFY(!link.port().is_open());
    QVERIFY(wait_until([&] { return scanner.pending().isEmpty(); }, 20000));
    // The script must see exactly MDL, POF and EPG, in that order.
    QCOMPARE(scanner.received(), (QStringList{"MDL", "POF", "EPG"}));
    // Closed is closed: nothing opens the port again.
    link.connect_scanner();
    QVERIFY(!link.port().is_open());
    QCOMPARE(scanner.received().size(), 3);
}

void TestLinkSession::send_model_check_data()
{
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("ours") << QStringList{"MDL,BCD396T"} << QString();
    QTest::newRow("other model") << QStringList{"MDL,BC246T"} << QStringLiteral("Wrong Scanner Model");
    QTest::newRow("silent")
        << QStringList{}
        << QStringLiteral("The scanner does not answer. Check that it is switched on and connected; nothing was sent.");
}

void TestLinkSession::send_model_check()
{
    QFETCH(QStringList, replies);
    QFETCH(QString, refusal);
    SessionRig rig;
    ScriptedPort &scanner = rig.script();
    QVERIFY(scanner.ok());
    LinkSession &link = rig.open();
    // The port is opened by hand instead of through connect_scanner, so the only command the
    // script sees is the MDL from send_model_check.
    QCOMPARE(proto::open_port(link.port(), kPort, 115200), serial::kNoError);
    scanner.expect(QStringLiteral("MDL"), replies);
    QCOMPARE(link.send_model_check(), refusal);
    QCOMPARE(scanner.received(), QStringList{"MDL"});
}

void TestLinkSession::quickkeys_in_program_mode_data()
{
    // One page is a comma and ten characters, so ten pages are 110 characters and nine pages are
    // the first 99.
    const QString pages = QStringLiteral(",1200000000").repeated(10);
    QTest::addColumn<QStringList>("replies"); // to QSL
    QTest::addColumn<QString>("status");      // empty: the read failed
    // The status is the ten pages run together without their commas.
    QTest::newRow("ten pages") << QStringList{"QSL" + pages} << QStringLiteral("1200000000").repeated(10);
    QTest::newRow("refused") << QStringList{"QSL,NG"} << QString();
    // Fewer than ten pages is a failed read, like an NG reply.
    QTest::newRow("nine pages") << QStringList{"QSL" + pages.left(9 * 11)} << QString();
}

// An exchange session: program mode, one exchange, program mode left and the port released.
void TestLinkSession::quickkeys_in_program_mode()
{
    QFETCH(QStringList, replies);
    QFETCH(QString, status);
    SessionRig rig;
    ScriptedPort &scanner = rig.script();
    QVERIFY(scanner.ok());
    // The exchange must go KEY,H,P, then PRG to enter program mode, then QSL, then EPG when it
    // leaves.
    scanner.expect(QStringLiteral("KEY,H,P"), {"KEY,OK"});
    scanner.expect(QStringLiteral("PRG"), {"PRG,OK"});
    scanner.expect(QStringLiteral("QSL"), replies);
    scanner.expect(QStringLiteral("EPG"), {"EPG,OK"});
    // The single-argument constructor gives the exchange session, which is not a transfer.
    LinkSession link(*rig.st);
    QVERIFY(!link.transfer());
    QCOMPARE(link.enter_program_mode(), lockout::Connect::Ok);
    const qsl_link::Outcome out = link.read_quickkeys();
    // ok holds exactly when a status is expected, and a message appears exactly when the read
    // failed.
    QCOMPARE(out.ok, !status.isEmpty());
    QCOMPARE(out.status, status);
    QCOMPARE(out.message.isEmpty(), out.ok);
    // Leaving sends EPG and closes the port; the wait lets the script take in the last command.
    link.leave_program_mode();
    QVERIFY(!link.port().is_open());
    QVERIFY(wait_until([&] { return scanner.pending().isEmpty(); }, 20000));
    QVERIFY2(scanner.unexpected().isEmpty(), qPrintable(scanner.unexpected().join('|')));
}

// Who holds the port and who comes second, in one_holder_of_the_port.
enum class User { LinkWindow, LockoutDialog, VirtualControl, BandScope, SettingsRead };

void TestLinkSession::one_holder_of_the_port_data()
{
    QTest::addColumn<int>("holder");
    QTest::addColumn<int>("comer");
    QTest::addColumn<QString>("told");
    // Which of the three texts appears depends only on the comer: link window and virtual control
    // get busy, band scope gets scope_busy, and the lockout dialog and the settings read get
    // comport.
    const QString busy = QStringLiteral("Serial port is not available or used by other software.");
    const QString scope_busy = QStringLiteral("Error#: 8005, comport not available or busy, please try again.");
    const QString comport = QStringLiteral("Error, comport not available");
    const auto row = [](const char *name, User holder, User comer, const QString &told) {
        QTest::newRow(name) << int(holder) << int(comer) << told;
    };
    row("link window holds: virtual control", User::LinkWindow, User::VirtualControl, busy);
    row("link window holds: band scope", User::LinkWindow, User::BandScope, scope_busy);
    row("lockout dialog holds: virtual control", User::LockoutDialog, User::VirtualControl, busy);
    row("lockout dialog holds: band scope", User::LockoutDialog, User::BandScope, scope_busy);
    row("virtual control holds: link window", User::VirtualControl, User::LinkWindow, busy);
    row("virtual control holds: lockout dialog", User::VirtualControl, User::LockoutDialog, comport);
    row("virtual control holds: settings read", User::VirtualControl, User::SettingsRead, comport);
    row("band scope holds: link window", User::BandScope, User::LinkWindow, busy);
    row("band scope holds: virtual control", User::BandScope, User::VirtualControl, busy);
}

// One session holds the port at a time: a second one opens nothing, sends
// nothing and says why; `live_open` follows the holder.
void TestLinkSession::one_holder_of_the_port()
{
    QFETCH(int, holder);
    QFETCH(int, comer);
    QFETCH(QString, told);
    SessionRig rig;
    ScriptedPort &scanner = rig.script();
    QVERIFY(scanner.ok());

    // The holder takes the port as its window does.
    std::unique_ptr<LinkSession> held;
    switch (User(holder)) {
    case User::LinkWindow: {
        scanner.expect(QStringLiteral("MDL"), {"MDL,BC246T"});
        // A wrong-model reply makes the connect fail, but the port stays open and held.
        QSignalSpy failed(&rig.open(), &LinkSession::failed);
        rig.link->connect_scanner(); // another model: the window shows it and holds the port until it closes
        QCOMPARE(failed.size(), 1);
        QVERIFY(rig.link->port().is_open());
        break;
    }
    case User::LockoutDialog:
        scanner.expect(QStringLiteral("KEY,H,P"), {"KEY,OK"});
        scanner.expect(QStringLiteral("PRG"), {"PRG,OK"});
        held = std::make_unique<LinkSession>(*rig.st);
        // Answered or not, the dialog's port stays open and held until it leaves.
        QVERIFY(held->enter_program_mode() != lockout::Connect::PortError);
        break;
    case User::VirtualControl:
        // A Live session that opens the port is counted in live_open.
        held = std::make_unique<LinkSession>(*rig.st, LinkSession::Use::Live);
        QCOMPARE(held->open_port(), serial::kNoError);
        break;
    case User::BandScope: // holds from the moment the window loads, before "Start/Update"
        held = std::make_unique<LinkSession>(*rig.st, LinkSession::Use::Live);
        // hold_port claims the port for the band scope without any exchange with the scanner.
        QVERIFY(held->hold_port());
        break;
    case User::SettingsRead:
        QFAIL("not a holder");
    }
    // Only the two Live holders raise live_open; the link window and the lockout dialog leave it
    // at 0.
    const bool live = User(holder) == User::VirtualControl || User(holder) == User::BandScope;
    QCOMPARE(rig.st->live_open, live ? 1 : 0);
    // Lets the holder's commands reach the script before the comer tries, so any later command
    // would be unexpected.
    QVERIFY(wait_until([&] { return scanner.pending().isEmpty(); }, 10000));

    // The second one never opens the port, so nothing of it reaches the scanner.
    QString said;
    switch (User(comer)) {
    case User::VirtualControl: {
        LinkSession second(*rig.st, LinkSession::Use::Live);
        const int err = second.open_port();
        // The comer is refused with kPortInUse, and open_error_text turns that code into the
        // message.
        QCOMPARE(err, serial::kPortInUse);
        said = LinkSession::open_error_text(err);
        QVERIFY(!second.holds_port());
        QVERIFY(!second.port().is_open());
        break;
    }
    case User::BandScope: {
        LinkSession second(*rig.st, LinkSession::Use::Live);
        // The band scope's link is refused on connect; after the refusal, stop opens nothing and
        // leaves no trace.
        scope::ScopeLink scope(second);
        const scope::LinkResult r = scope.connect_scanner();
        QVERIFY(!r.ok);
        said = r.message;
        scope.stop(); // "Stop" after the refusal opens nothing either
        QVERIFY(!second.port().is_open());
        QVERIFY(scope.trace().isEmpty());
        break;
    }
    case User::LinkWindow: {
        ReadBuffers buffers;
        ReadOutcome outcome;
        // A second link window with its own buffers; connect_scanner reports a PortError through
        // the failed signal.
        LinkSession second(*rig.st, buffers, outcome);
        QSignalSpy failed(&second, &LinkSession::failed);
        second.connect_scanner();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).value<LinkSession::Failure>(), LinkSession::Failure::PortError);
        said = failed.at(0).at(1).toString();
        QVERIFY(!second.port().is_open());
        break;
    }
    case User::LockoutDialog: {
        LinkSession second(*rig.st);
        const lockout::Connect c = second.enter_program_mode();
        QCOMPARE(c, lockout::Connect::PortError);
        said = lockout::connect_error_text(c);
        QVERIFY(!second.port().is_open());
        second.leave_program_mode(); // the dialog closing lets go of nothing it did not hold
        break;
    }
    case User::SettingsRead: {
        LinkSession second(*rig.st);
        ScannerSettings s;
        // Reading settings through a port held by another session gives PortError and its message.
        const settings_exchange::Outcome out = second.read_settings(s, {});
        QCOMPARE(out.result, settings_exchange::Result::PortError);
        said = out.message;
        QVERIFY(!second.port().is_open());
        break;
    }
    }
    // The message the comer reports must be the one the row names.
    QCOMPARE(said, told);
    QVERIFY(scanner.unexpected().isEmpty());
    // The holder still holds it.
    QCOMPARE(rig.st->live_open, live ? 1 : 0);
    // The refused comer changes nothing: the port is still held and live_open is unchanged.
    QVERIFY(port_hold::held(*rig.st));

    // Once the holder lets go, the port is free and `live_open` is 0 again.
    if (rig.link)
        rig.link->close(false);
    else if (User(holder) == User::LockoutDialog)
        held->leave_program_mode();
    else
        held.reset();
    // However the holder let go (close, leaving program mode or being destroyed), the port is free
    // and live_open is back to 0.
    QVERIFY(!port_hold::held(*rig.st));
    QCOMPARE(rig.st->live_open, 0);
    // With the port free, a new Live session opens it and live_open counts 1.
    LinkSession next(*rig.st, LinkSession::Use::Live);
    QCOMPARE(next.open_port(), serial::kNoError);
    QCOMPARE(rig.st->live_open, 1);
}

QTEST_GUILESS_MAIN(TestLinkSession)
#include "test_link_session.moc"
