// Reading and writing the scanner's global settings against the simulator.
#include "core/appstate.h"
#include "core/scanner_settings.h"
#include "core/settings_file.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/prompts.h"
#include "scanner_link/link_session.h"
#include "scanner_link/port_hold.h"
#include "scanner_link/settings_exchange.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QTest>
#include <memory>

namespace {

// Port number the tests hand the application. start_sim stores the simulator's device path under
// "comdevice7", so opening this number reaches the simulator.
constexpr int kPortNo = 7;

// Every field set to something other than its load value.
ScannerSettings full_model()
{
    // write_then_read_back compares this whole model after a write and a read. Any field set here
    // must survive that round trip, or the final equality fails.
    ScannerSettings s;
    s.ccmode = 1;
    s.Check2 = 1;
    s.Combo15 = 3;
    s.Combo1[0] = 2;
    s.Combo12 = 4;
    s.Combo13 = 7;
    s.Check3 = {1, 0, 1, 1, 0, 0, 1};
    // These arrays are filled from index 1 through 10. Their index 0 stays at its default, except
    // Combo1[0], which is set above.
    for (int r = 1; r <= 10; ++r) {
        s.Check15[r] = r % 2;
        s.Text1[r] = QString::number(120 + r) + ".5";
        s.Text2[r] = QString::number(150 + r);
        s.Text3[r] = QStringLiteral("Range %1").arg(r);
        s.Combo2[r] = r % 12;
        s.Combo1[r] = r % 5;
        s.attcheck[r] = r % 2;
        s.dscheck[r] = (r + 1) % 2;
        s.dlcombo[r] = r % 6;
        s.cccheck[r] = r % 2;
        s.apco[r] = r % 3;
        s.athres[r] = QString::number(r);
        s.locheck[r] = r % 2;
        s.holt[r] = QString::number(10 * r);
    }
    // Five groups of three strings. For g = 0 they are "SAME group 1", "048000" and "12000"; the
    // second keeps its leading zero as text.
    for (int g = 0; g < 5; ++g) {
        s.samel[g][0] = QStringLiteral("SAME group %1").arg(g + 1);
        s.samel[g][1] = QStringLiteral("0%1").arg(48000 + g);
        s.samel[g][2] = QString::number(12000 + g);
    }
    s.wpcheck = 1;
    s.wxatt = 1;
    s.wxdelay = 3;
    // One of the four lines is left empty among non-empty ones.
    s.opentext = {QStringLiteral("Line A"), QString(), QStringLiteral("Line C"), QStringLiteral("Line D")};
    s.blcombo = 3;
    s.concombo = 11;
    s.pricombo = 2;
    s.Check4 = 1;
    s.Combo7 = 16;
    s.Check12 = {1, 0};
    s.Combo16 = {9, 10, 0, 15, 3, 1, 6};
    s.Check6 = 1;
    s.Check9 = 1;
    s.Check10 = 1;
    s.Combo14 = 1;
    s.Text14 = QStringLiteral("12");
    s.Combo4 = 4;
    s.Text4 = QStringLiteral("200");
    s.Combo5 = 3;
    s.Combo6 = 11;
    // These arrays are filled from index 0 through 9, unlike the row arrays above.
    for (int i = 0; i < 10; ++i) {
        s.Text8[i] = QStringLiteral("Tone %1").arg(i);
        s.Text9[i] = QString::number(151 + i) + ".25";
        s.Combo8[i] = i % 3;
        s.Check14[i] = i % 2;
        s.Combo9[i] = i % 8;
        s.Combo10[i] = i;
        s.Combo11[i] = i + 5;
        // For i = 0 this gives "67.5", and for i = 1 it gives "77.5".
        s.Text10[i] = QString::number(67.5 + 10 * i);
        s.Text11[i] = QStringLiteral("2000");
        s.Text12[i] = QString::number(i);
        s.Text13[i] = QStringLiteral("100");
        s.bs_low[i] = QString::number(30 + i);
        // For i = 0 this gives "40.0125".
        s.bs_high[i] = QString::number(40 + i) + ".0125";
    }
    s.Check13 = {1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int j = 0; j < 12; ++j) {
        s.ssdelay[j] = j % 6;
        s.ssatt[j] = j % 2;
        s.sslock[j] = (j + 1) % 2;
        s.ssholt[j] = QString::number(20 * j);
    }
    return s;
}

} // namespace

// Each slot starts its own simulator through start_sim. hooks() routes the exchange callbacks into
// the members below, so a slot can check captions, progress values and busy nesting after an
// exchange.
class TestSettingsExchange : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init before every slot, so each slot gets a fresh environment, state and prompt
    // script, and empty hook records.
    void init();
    void cleanup();
    void read_fills_the_model();
    void write_then_read_back();
    void read_failures_data();
    void read_failures();
    void write_failures_data();
    void write_failures();
    void port_not_available();
    void second_click_while_running();

private:
    bool start_sim(const QStringList &memory, QStringList args = {});
    settings_exchange::Hooks hooks();

    // The state is built from this environment, so the environment is created first and reset
    // last.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedPrompts> m_ui; // what the window is given to show
    std::unique_ptr<SimProcess> m_sim;
    // Captions passed to the connection hook, in order: a failed link gives "connect" then "NC".
    QStringList m_captions;
    // Values passed to the progress hook. A full read starts at 0, passes 96 and ends at -1.
    QList<int> m_progress;
    // Busy-on calls minus busy-off calls. Zero after an exchange means every on was matched by an
    // off.
    int m_busy = 0;
};

void TestSettingsExchange::init()
{
    m_env = std::make_unique<TestEnv>();
    // A reply may take the read time-out (6 s): 600 ms here, ample for the simulator.
    timing::set_scale(0.1);
    m_st = m_env->make_state();
    // Must match the port number start_sim writes into the settings store.
    m_st->comport = kPortNo;
    m_st->baudrate = 57600;
    m_ui = std::make_unique<ui::ScriptedPrompts>();
    m_captions.clear();
    m_progress.clear();
    m_busy = 0;
}

void TestSettingsExchange::cleanup()
{
    // Resets happen in reverse of creation, so the simulator stops before the state its device
    // path was saved in.
    m_sim.reset();
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

// Returns false if the simulator binary is absent, the memory file can't be written, or the
// process doesn't start. Callers wrap the call in QVERIFY. An empty memory list adds no --load
// argument.
bool TestSettingsExchange::start_sim(const QStringList &memory, QStringList args)
{
    if (!QFile::exists(QStringLiteral(ZEK_SIM_PATH)))
        return false;
    if (!memory.isEmpty()) {
        const QString path = m_env->root() + QStringLiteral("/scanner.mem");
        if (!write_text_lines(path, memory))
            return false;
        // The memory file is passed after any caller arguments.
        args << QStringLiteral("--load") << path;
    }
    m_sim = std::make_unique<SimProcess>(args);
    if (!m_sim->start())
        return false;
    // The device path is saved only after a successful start.
    m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPortNo), m_sim->path());
    return true;
}

settings_exchange::Hooks TestSettingsExchange::hooks()
{
    // Each call builds a fresh Hooks. The lambdas capture this, so they are valid only while the
    // fixture members live.
    settings_exchange::Hooks h;
    h.connection = [this](const QString &c) { m_captions << c; };
    h.progress = [this](int v) { m_progress << v; };
    h.busy = [this](bool on) { m_busy += on ? 1 : -1; };
    h.message = [this](const QString &text) { m_ui->tell(text); };
    return h;
}

void TestSettingsExchange::read_fills_the_model()
{
    // One memory line per record kind, plus a model and firmware text. The read must carry each
    // into the matching model field.
    QVERIFY(start_sim({"KBP,99", "SCO,833,NFM,1,3,0,1,1000000000000001,1,MAN,9,120",
                       "SGP,2,Northern County,012345,------,------,------,------,------,------,------",
                       "TON,0,Last one,08510125,FM,1,INF,3,4,675,0,1000,0,", "CSP,0,Air,01180000,01370000,0,AM,1,5,0,30,1,1,DFLT,11",
                       "BBS,0,03000000,03500000", "CLC,1,1,L,2,3,45,1000001", "OMS,Hello,World,_,_"},
                      {"--model", "BCD396T", "--firmware", "Version 1.05.01"}));
    ScannerSettings s;
    const settings_exchange::Outcome out = settings_exchange::read_settings(*m_st, s, hooks());
    QVERIFY2(out.ok(), qPrintable(out.message));
    QVERIFY(out.changed);
    // Any prompt shown fails the test, and the failure prints every shown text.
    QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->texts().join(" | ")));

    QCOMPARE(s.Combo7, 16);
    QCOMPARE(s.Combo6, 4);
    QCOMPARE(s.Combo5, 3);
    QCOMPARE(s.Check13[0], 1);
    QCOMPARE(s.Check13[15], 1);
    QCOMPARE(s.Text4, QStringLiteral("120"));
    QCOMPARE(s.samel[1][0], QStringLiteral("Northern County"));
    QCOMPARE(s.samel[1][1], QStringLiteral("012345"));
    QCOMPARE(s.Text8[9], QStringLiteral("Last one"));
    // The memory value "08510125" comes back as "0851.0125": the read puts the point after four
    // digits.
    QCOMPARE(s.Text9[9], QStringLiteral("0851.0125"));
    QCOMPARE(s.Text10[9], QStringLiteral("67.5"));
    QCOMPARE(s.Combo9[9], 7);
    QCOMPARE(s.Text3[10], QStringLiteral("Air"));
    QCOMPARE(s.Combo2[10], 0);
    QCOMPARE(s.dlcombo[10], 5);
    QCOMPARE(s.bs_low[9], QStringLiteral("0300.0000"));
    QCOMPARE(s.ccmode, 1);
    QCOMPARE(s.Combo1[0], 2);
    QCOMPARE(s.Combo15, 5);
    QCOMPARE(s.opentext[1], QStringLiteral("World"));
    QCOMPARE(s.Label4, QStringLiteral("BCD396T"));
    QCOMPARE(s.Label5, QStringLiteral("Version 1.05.01"));
    // "-x" is the fallback, so a missing key fails the compare instead of matching an empty
    // string.
    QCOMPARE(m_st->settings->get_setting(QStringLiteral("firmwarescanner"), QStringLiteral("-x")),
             QStringLiteral("Version 1.05.01"));

    const QStringList wire = m_sim->received();
    QCOMPARE(wire.mid(0, 2), (QStringList{"KEY,H,P", "PRG"}));
    // The two program-mode entry lines, 62 record requests and the closing EPG.
    QCOMPARE(wire.size(), 2 + 62 + 1);
    QCOMPARE(wire.last(), QStringLiteral("EPG"));
    QCOMPARE(m_captions, QStringList{"connect"});
    QCOMPARE(m_progress.first(), 0);
    QVERIFY(m_progress.contains(96));
    QCOMPARE(m_progress.last(), -1);
    // Every busy-on during the read was matched by a busy-off.
    QCOMPARE(m_busy, 0);
}

// Writes full_model to a fresh simulator and checks the simulator's memory dump. Then it reads
// back into an empty model, which must equal the model sent once the fields a read can't return
// are copied over.
void TestSettingsExchange::write_then_read_back()
{
    QVERIFY(start_sim({}));
    ScannerSettings sent = full_model();
    settings_exchange::Outcome out = settings_exchange::write_settings(*m_st, sent, hooks());
    QVERIFY2(out.ok(), qPrintable(out.message + " " + out.skipped.join(", ")));
    QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->texts().join(" | ")));
    // write_settings builds clc_command into the model passed in, from full_model's values.
    // Changing those values changes this string.
    QCOMPARE(sent.clc_command, QStringLiteral("CLC,1,1,L,4,7,15,1001110"));
    // EPG can reach the simulator's log after write_settings returns, so the test polls for up to
    // 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->received().last(), QStringLiteral("EPG"), 20000);

    // The scanner's memory holds the set lines as they went out.
    const QString dump = m_sim->file(QStringLiteral("dump.mem"));
    // The control command answers "ok" once the dump file is written.
    QCOMPARE(m_sim->control(QStringLiteral("dump ") + dump), QStringLiteral("ok"));
    const QStringList mem = read_text_lines(dump);
    QVERIFY(mem.contains(QStringLiteral("KBP,99")));
    QVERIFY(mem.contains(QStringLiteral("CLC,1,1,L,4,7,15,1001110")));
    // On failure, every TON,1 line in the dump is printed.
    QVERIFY2(mem.contains(QStringLiteral("TON,1,Tone 0,01512500,AUTO,0,0,0,5,675,0,20000,100,")),
             qPrintable(mem.filter("TON,1").join(" ")));

    ScannerSettings back;
    out = settings_exchange::read_settings(*m_st, back, hooks());
    QVERIFY2(out.ok(), qPrintable(out.message));
    // What the read can't bring back: the boxes kept only in the file, and the labels.
    back.Check1 = sent.Check1;
    back.Check5 = sent.Check5;
    back.Check8 = sent.Check8;
    QCOMPARE(back.Label4, QStringLiteral("BCD396T"));
    back.Label4 = sent.Label4;
    back.Label5 = sent.Label5;
    // The read shows frequencies and tones in the scanner's form; the check brings both to the same.
    scanset::check_settings(back);
    // The file lines are compared first; a mismatch there names the differing line before the full
    // equality check.
    QCOMPARE(scanset::settings_file_lines(back), scanset::settings_file_lines(sent));
    QVERIFY(back == sent);
}

// Each row gives the simulator fault arguments and the expected result, message, skipped list and
// count of lines the scanner received.
void TestSettingsExchange::read_failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<int>("requests"); // lines the scanner got, program-mode entry included

    using R = settings_exchange::Result;
    // A silent scanner gets only the two program-mode entry lines, with no EPG.
    QTest::newRow("silent scanner") << QStringList{"--silent"} << int(R::NotConnected) << "Scanner not connected."
                                    << QStringList{} << 2;
    QTest::newRow("stops answering") << QStringList{"--drop", "TON:3"} << int(R::NoReply)
                                     << "The scanner did not answer \"TON,3\". Nothing was read." << QStringList{} << 37;
    // by_layout chooses the expected text for the simulator's reply layout, since the refusal is
    // quoted from the reply.
    QTest::newRow("out of program mode") << QStringList{"--ng", "SCO"} << int(R::Refused)
                                         << SimProcess::by_layout<QString>(
                                                "The scanner refused \"SCO\" (reply: SCO,NG). Nothing was read.",
                                                "The scanner refused \"SCO\" (reply: NG). Nothing was read.")
                                         << QStringList{}
                                         << 25;
    // One refused record doesn't stop the read. All 64 lines go out, the same 2 + 62 as a full
    // read.
    QTest::newRow("one record refused") << QStringList{"--err", "CSP:2"} << int(R::Done)
                                        << "These settings were not read and keep their values: CSP,2 (refused)."
                                        << QStringList{"CSP,2 (refused)"} << 64;
    QTest::newRow("garbled and short replies")
        << QStringList{"--garble", "SGP:1", "--short", "TON:2,CSP:3"} << int(R::Done)
        << "These settings were not read and keep their values: SGP,1 (garbled reply), TON,2 (garbled reply), "
           "CSP,3 (garbled reply)."
        << QStringList{"SGP,1 (garbled reply)", "TON,2 (garbled reply)", "CSP,3 (garbled reply)"} << 64;
    // A reply within the time-out is waited for, so nothing is skipped and no message is shown.
    QTest::newRow("a slow reply is waited for") << QStringList{"--late", "AGS", "--late-ms", "150"} << int(R::Done)
                                                << QString() << QStringList{} << 64;
}

// Memory holds CSP,2 and SGP,1, and the model starts with its own texts. Each check can then tell
// whether a field was overwritten or kept.
void TestSettingsExchange::read_failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QStringList, skipped);
    QFETCH(int, requests);
    QVERIFY(start_sim({"CSP,2,Kept?,01180000,01370000,AUTO,AM,0,2,0,2,1,0,AUTO,8", "SGP,1,From scanner,,,,,,,,"}, args));
    ScannerSettings s;
    s.Text3[2] = QStringLiteral("Mine");
    s.Text3[3] = QStringLiteral("Mine too");
    s.samel[0][0] = QStringLiteral("My group");
    s.Text8[1] = QStringLiteral("My tone");
    const ScannerSettings before = s;

    const settings_exchange::Outcome out = settings_exchange::read_settings(*m_st, s, hooks());
    QCOMPARE(int(out.result), result);
    QCOMPARE(out.message, message);
    QCOMPARE(out.skipped, skipped);
    // The only prompt is the outcome message, or none when the message is empty.
    QCOMPARE(m_ui->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The simulator logs the last line a moment after the port has closed.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->received().size(), requests + (out.result == settings_exchange::Result::NotConnected ? 0 : 1), 20000);
    if (out.result == settings_exchange::Result::NotConnected) {
        QCOMPARE(m_captions, (QStringList{"connect", "NC"}));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_sim->received().last(), QStringLiteral("EPG"), 20000);
    }
    if (out.ok()) {
        // What was refused or garbled keeps its value; the rest was read.
        QCOMPARE(s.Text3[2], skipped.contains("CSP,2 (refused)") ? QStringLiteral("Mine") : QStringLiteral("Kept?"));
        QCOMPARE(s.Label4, QStringLiteral("BCD396T"));
        // Only the garbled row skips more than one record. Its SGP,1, TON,2 and CSP,3 must keep
        // the values set above.
        if (skipped.size() > 1) {
            QCOMPARE(s.samel[0][0], QStringLiteral("My group"));
            QCOMPARE(s.Text3[3], QStringLiteral("Mine too"));
            QCOMPARE(s.Text8[1], QStringLiteral("My tone"));
        }
    } else {
        // A failed read leaves the whole model as it was.
        QVERIFY(s == before);
    }
    QCOMPARE(m_busy, 0);
}

// last_sent is checked as a prefix of the last line the scanner got, EPG aside.
void TestSettingsExchange::write_failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("last_sent"); // before EPG

    using R = settings_exchange::Result;
    // Refusals don't stop the write, so the line before EPG is still an SGP,5 line.
    QTest::newRow("refused records") << QStringList{"--err", "BBS:2,TON:10"} << int(R::Done)
                                     << "The scanner did not take these settings: TON,0 (refused), BBS,2 (refused)."
                                     << "SGP,5,";
    // The write stops at the unanswered CLC line, so it is the last line sent.
    QTest::newRow("stops answering") << QStringList{"--drop", "CLC"} << int(R::NoReply)
                                     << "The scanner did not answer \"CLC,1,1,L,4,7,15,1001110\". The settings after it "
                                        "were not sent."
                                     << "CLC,1,1,L,4,7,15,1001110";
    // A silent scanner gets nothing after the program-mode entry.
    QTest::newRow("silent scanner") << QStringList{"--silent"} << int(R::NotConnected) << "Scanner not connected."
                                    << "PRG";
}

void TestSettingsExchange::write_failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, last_sent);
    QVERIFY(start_sim({}, args));
    ScannerSettings s = full_model();
    // A comma and quotes are put in the name, so the check's effect on the model is visible after
    // the write.
    s.Text8[0] = QStringLiteral("Unchecked, \"quoted\" name");
    const settings_exchange::Outcome out = settings_exchange::write_settings(*m_st, s, hooks());
    QCOMPARE(int(out.result), result);
    QCOMPARE(out.message, message);
    QCOMPARE(m_ui->texts(), QStringList{message});
    // The check ran before anything was sent, whatever came of the write.
    QCOMPARE(s.Text8[0], QStringLiteral("Unchecked; quot"));
    QStringList wire = m_sim->received();
    // EPG may or may not follow, so it is dropped before comparing with last_sent.
    if (wire.last() == QLatin1String("EPG"))
        wire.removeLast();
    QVERIFY2(wire.last().startsWith(last_sent), qPrintable(wire.last()));
}

// First pass: port number 99 with no device behind it. Second pass: the simulator's port, kept
// open by a live LinkSession. Both must give PortError without touching the model.
void TestSettingsExchange::port_not_available()
{
    // No device behind the port number, and a port held by the virtual control.
    for (int live : {0, 1}) {
        m_ui->clear();
        m_captions.clear();
        m_st->comport = live ? kPortNo : 99;
        if (live)
            QVERIFY(start_sim({}));
        LinkSession virtual_control(*m_st, LinkSession::Use::Live);
        if (live)
            QVERIFY(virtual_control.hold_port());
        ScannerSettings s;
        const ScannerSettings before = s;
        const settings_exchange::Outcome out = settings_exchange::read_settings(*m_st, s, hooks());
        QCOMPARE(out.result, settings_exchange::Result::PortError);
        QCOMPARE(m_ui->texts(), QStringList{"Error, comport not available"});
        QCOMPARE(m_captions, (QStringList{"connect", "NC"}));
        QVERIFY(s == before);
        if (live)
            QVERIFY(m_sim->received().isEmpty());
    }
}

void TestSettingsExchange::second_click_while_running()
{
    QVERIFY(start_sim({}));
    ScannerSettings s, other;
    QList<settings_exchange::Result> inner;
    settings_exchange::Hooks h = hooks();
    // The status hook runs for each line of the outer read. At "CNT" it starts a nested read and
    // write with empty hooks while the outer read is still running.
    h.status = [&](const QString &line) {
        if (line == QLatin1String("CNT")) {
            inner << settings_exchange::read_settings(*m_st, other, {}).result;
            inner << settings_exchange::write_settings(*m_st, other, {}).result;
        }
    };
    QVERIFY(settings_exchange::read_settings(*m_st, s, h).ok());
    // Both nested calls must return Busy.
    QCOMPARE(inner, (QList<settings_exchange::Result>{settings_exchange::Result::Busy, settings_exchange::Result::Busy}));
    // The port hold is released once the outer read ends.
    QVERIFY(!port_hold::held(*m_st));
    // Only the outer read entered program mode.
    QCOMPARE(m_sim->received().count(QStringLiteral("PRG")), 1);
}

QTEST_MAIN(TestSettingsExchange)
#include "test_settings_exchange.moc"
