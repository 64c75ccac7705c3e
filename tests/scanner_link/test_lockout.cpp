// The global lockout dialog against the scanner simulator: read, add, update,
// and a refused command that stops with a message.
#include "channel_editor/lockout_dialog.h"
#include "core/appstate.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/lockout_list.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Port number written into the state; start_sim stores the simulator's device path under the
// setting "comdevice" plus this number (comdevice6), which is how the dialog reaches the
// simulator.
constexpr int kPortNo = 6;

// Keeps the entries' texts in list order, so each comparison checks order as well as content.
QStringList texts(const QList<lockout::Entry> &list)
{
    QStringList out;
    for (const lockout::Entry &e : list)
        out << e.text;
    return out;
}

} // namespace

// Each test gets a fresh environment, state, scripted UI service and simulator from init, all
// released again by cleanup.
class TestLockout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typed_frequency_data();
    void typed_frequency();
    void read_add_and_update();
    void refusals_stop_with_a_message_data();
    void refusals_stop_with_a_message();

private:
    // A simulator holding the list `freqs` (8 digits each), on port kPortNo.
    SimProcess &start_sim(const QStringList &freqs, const QStringList &args = {});

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedService> m_ui;
    std::unique_ptr<SimProcess> m_sim;
};

// The scripted service is installed as the UI service so that messages the dialog raises are
// recorded in m_ui->shown, where the tests count and read them.
void TestLockout::init()
{
    m_env = std::make_unique<TestEnv>();
    timing::set_scale(0.2);
    m_st = m_env->make_state();
    m_st->comport = kPortNo;
    m_st->baudrate = 57600;
    m_ui = std::make_unique<ui::ScriptedService>();
    ui::set_service(m_ui.get());
}

// The service is unset before m_ui is freed, so nothing is left pointing at a destroyed service.
// The simulator is stopped before the state and environment it was set up with.
void TestLockout::cleanup()
{
    ui::set_service(nullptr);
    m_sim.reset();
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

// Writes one "LOF,<digits>" line per frequency to a memory file that the simulator loads with
// --load. The device path is saved only if the start succeeds, so a failed start leaves sim.path()
// empty, which the tests check.
SimProcess &TestLockout::start_sim(const QStringList &freqs, const QStringList &args)
{
    const QString mem = m_env->root() + QStringLiteral("/lockouts.mem");
    QFile f(mem);
    if (f.open(QIODevice::WriteOnly)) {
        for (const QString &d : freqs)
            f.write("LOF," + d.toLatin1() + '\n');
        f.close();
    }
    m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--load"), mem} + args);
    if (m_sim->start())
        m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPortNo), m_sim->path());
    return *m_sim;
}

// Text pads to four integer and four decimal digits, and digits is that text without the point:
// "400.1" gives "0400.1000" and "04001000". Empty input stays empty in both.
void TestLockout::typed_frequency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::newRow("400.1") << "400.1" << "0400.1000" << "04001000";
    QTest::newRow("below the bands") << "3" << "0025.0000" << "00250000";
    QTest::newRow("empty") << "" << "" << "";
}

void TestLockout::typed_frequency()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, digits);
    const lockout::Typed t = lockout::typed_frequency(typed);
    QCOMPARE(t.text, text);
    QCOMPARE(t.digits, digits);
}

// Keys are the digits, "#" and the entry's index in the list. For example, the second entry read
// is "08510125#1" and the typed third one is "01625500#2". Two stored frequencies take three GLF
// requests.
void TestLockout::read_add_and_update()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim({"04001000", "08510125"});
    QVERIFY(!sim.path().isEmpty());
    LoEditor dlg(*m_st);

    // Read: the scanner's order, keys numbered as they came.
    dlg.read_Click();
    QCOMPARE(texts(dlg.entries()), (QStringList{"0400.1000", "0851.0125"}));
    QCOMPARE(dlg.entries().at(1).key, QStringLiteral("08510125#1"));
    QCOMPARE(sim.received().mid(0, 2), (QStringList{"KEY,H,P", "PRG"}));
    QCOMPARE(sim.received().count(QStringLiteral("GLF")), 3);

    // Add: typed in (PC side only), then locked out in the scanner and read back.
    auto *text = dlg.findChild<QLineEdit *>(QStringLiteral("add_freq"));
    text->setText(QStringLiteral("162.55"));
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(text->text().isEmpty());
    QCOMPARE(dlg.entries().size(), 3);
    QCOMPARE(dlg.entries().at(2).key, QStringLiteral("01625500#2"));
    dlg.add_to_scanner_Click();
    QVERIFY(sim.received().contains(QStringLiteral("LOF,01625500")));
    QCOMPARE(texts(dlg.entries()), (QStringList{"0400.1000", "0851.0125", "0162.5500"}));

    // Update: every entry released, the unticked locked out again; the ticked one is gone.
    dlg.set_ticked(1, true);
    // Counted before the update so that only the commands it sends are compared.
    const int before = sim.received().size();
    dlg.update_Click();
    const QStringList sent = sim.received().mid(before);
    QCOMPARE(sent.filter(QStringLiteral("ULF,")), (QStringList{"ULF,04001000", "ULF,08510125", "ULF,01625500"}));
    QCOMPARE(sent.filter(QStringLiteral("LOF,")), (QStringList{"LOF,04001000", "LOF,01625500"}));
    QCOMPARE(texts(dlg.entries()), (QStringList{"0400.1000", "0162.5500"}));
    QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->texts().join(" | ")));

    // Closing leaves program mode.
    dlg.close();
    // The simulator logs what it reads a moment after it was written.
    QTRY_COMPARE_WITH_TIMEOUT(sim.received().constLast(), QStringLiteral("EPG"), 20000);
}

// "GLF:2" makes the second GLF fail, so the first entry is kept and two GLF went out. The garbled
// row has no fixed message and is checked by prefix only. The silent scanner gets no GLF at all.
void TestLockout::refusals_stop_with_a_message_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("step"); // read, add
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("glf_sent");
    QTest::newRow("GLF,ERR mid-list") << QStringList{"--err", "GLF:2"} << "read"
                                      << "The scanner refused \"GLF\" (reply: GLF,ERR)." << QStringList{"0400.1000"} << 2;
    QTest::newRow("GLF,NG") << QStringList{"--ng", "GLF"} << "read" << "The scanner refused \"GLF\" (reply: GLF,NG)."
                            << QStringList{} << 1;
    QTest::newRow("garbled GLF") << QStringList{"--garble", "GLF:1"} << "read" << QString() << QStringList{} << 1;
    QTest::newRow("LOF,ERR: no read follows") << QStringList{"--err", "LOF"} << "add"
                                              << "The scanner refused \"LOF,04001000\" (reply: LOF,ERR)." << QStringList{}
                                              << 0;
    QTest::newRow("silent scanner") << QStringList{"--silent"} << "read" << "Scanner not connected." << QStringList{} << 0;
}

void TestLockout::refusals_stop_with_a_message()
{
    QFETCH(QStringList, args);
    QFETCH(QString, step);
    QFETCH(QString, message);
    QFETCH(QStringList, entries);
    QFETCH(int, glf_sent);
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess &sim = start_sim({"04001000", "08510125"}, args);
    QVERIFY(!sim.path().isEmpty());
    LoEditor dlg(*m_st);
    // On the add path a refused LOF leaves no read-back, so no GLF is sent, but the typed entry
    // remains in the list.
    if (step == QLatin1String("add")) {
        auto *text = dlg.findChild<QLineEdit *>(QStringLiteral("add_freq"));
        text->setText(QStringLiteral("400.1"));
        dlg.add_Click();
        dlg.add_to_scanner_Click();
        entries = QStringList{"0400.1000"}; // the typed entry stays
    } else {
        dlg.read_Click();
    }
    // Every row stops after exactly one message.
    QCOMPARE(m_ui->shown.size(), 1);
    if (message.isEmpty())
        QVERIFY2(m_ui->last_text().startsWith(QLatin1String("The scanner refused \"GLF\"")), qPrintable(m_ui->last_text()));
    else
        QCOMPARE(m_ui->last_text(), message);
    QCOMPARE(texts(dlg.entries()), entries);
    QCOMPARE(sim.received().count(QStringLiteral("GLF")), glf_sent);
}

QTEST_MAIN(TestLockout)
#include "test_lockout.moc"
