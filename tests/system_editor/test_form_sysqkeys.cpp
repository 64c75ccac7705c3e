// The system QuickKey status dialog: the boxes from the image, the row and
// auto buttons, the status string it leaves, and its exchange with the
// scanner simulator (read, change, write; refusals and silence).
#include "core/appstate.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/qsl_fixture.h"
#include "support/testenv.h"
#include "system_editor/form_sysqkeys.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Port number mapped to the simulator through the comdevice7 setting; it only has to match
// comport.
constexpr int kPortNo = 7;

} // namespace

class TestFormSysqkeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxes_follow_status_and_systems();
    void rows_auto_enable_and_ok();
    void pointing_lists_the_systems();
    void cancel_keeps_status();
    void scanner_buttons_hidden_by_setting();
    void live_open_opens_nothing();
    void read_change_and_send();
    void failures_leave_the_status_data();
    void failures_leave_the_status();

private:
    bool start_sim(const QString &qsl, const QStringList &args = {});
    QString sim_status();

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedService> m_ui;
    std::unique_ptr<SimProcess> m_sim;
};

// The timing scale is raised from TestEnv's 0.001 to 0.1, so serial delays run at a tenth of real
// time and the simulator has room to answer. The read time-out setting is stored before each test.
void TestFormSysqkeys::init()
{
    m_env = std::make_unique<TestEnv>();
    timing::set_scale(0.1);
    m_st = m_env->make_state();
    m_st->comport = kPortNo;
    m_st->baudrate = 57600;
    m_st->settings->save_setting(QStringLiteral("readtimeout"), QStringLiteral("3"));
    m_ui = std::make_unique<ui::ScriptedService>();
    ui::set_service(m_ui.get());
}

// The service is cleared first, and the simulator process ends before the state and environment
// go.
void TestFormSysqkeys::cleanup()
{
    ui::set_service(nullptr);
    m_sim.reset();
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

// Writes the QSL status into a memory file that the simulator loads, starts it, and only then
// points port kPortNo at its device. Any failure returns false, and the setting is left unchanged.
bool TestFormSysqkeys::start_sim(const QString &qsl, const QStringList &args)
{
    const QString mem = m_env->root() + QStringLiteral("/qsl.mem");
    if (!write_qsl_memory(mem, qsl))
        return false;
    m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--load"), mem} + args);
    if (!m_sim->start())
        return false;
    m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPortNo), m_sim->path());
    return true;
}

// Dumps the simulator's memory to a file and reads the status back, so checks see what the scanner
// really holds, not the image.
QString TestFormSysqkeys::sim_status() { return sim_qsl_status(*m_sim, m_env->root() + QStringLiteral("/dump.mem")); }

void TestFormSysqkeys::boxes_follow_status_and_systems()
{
    // There is one status character per box. Box i in row i/10 holds key 10*(i/10)+i%10+1, except
    // the tenth box of each row, which holds the row's multiple of ten: box 2 is key 3, box 9 is
    // key 0, box 19 is key 10, box 29 is key 20.
    QString s(100, QLatin1Char('1'));
    s[9] = QLatin1Char('2');  // key 0 off
    s[19] = QLatin1Char('0'); // key 10 unassigned
    m_st->image.sysqkeys = s;
    // Field 2 stores the key plus one, so "1" is key 0, "4" is key 3 and "21" is key 20.
    m_st->image.sysdata[5][1] = "Fire";
    m_st->image.sysdata[5][2] = "1"; // key 0
    FormSysqkeys dlg(*m_st);
    QCOMPARE(dlg.objectName(), QStringLiteral("form_sysqkeys"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("System Quickkeys "));
    // Key 0 is the tenth box of row 0, key 10 the tenth of row 1.
    QCOMPARE(dlg.box(9)->text(), QStringLiteral("0"));
    QCOMPARE(dlg.box(19)->text(), QStringLiteral("10"));
    QCOMPARE(dlg.box(0)->text(), QStringLiteral("1"));
    QCOMPARE(dlg.box(9)->toolTip(), QStringLiteral("10"));
    QVERIFY(!dlg.box(9)->isChecked());
    QVERIFY(!dlg.box(19)->isChecked());
    QVERIFY(dlg.box(0)->isChecked());
    QVERIFY(dlg.is_green(9));
    QVERIFY(!dlg.is_green(0));
    QVERIFY(dlg.scanner_buttons_shown());
}

void TestFormSysqkeys::rows_auto_enable_and_ok()
{
    m_st->image.sysdata[2][1] = "A";
    m_st->image.sysdata[2][2] = "4"; // key 3: box 2
    m_st->image.sysdata[3][1] = "B";
    m_st->image.sysdata[3][2] = "21"; // key 20: box 29
    m_st->image.sysqkeys = QString(100, QLatin1Char('0'));
    FormSysqkeys dlg(*m_st);
    dlg.row_on(1);
    for (int c = 10; c < 20; ++c)
        QVERIFY(dlg.box(c)->isChecked());
    dlg.row_off(1);
    QVERIFY(!dlg.box(15)->isChecked());

    dlg.box(50)->setChecked(true); // unused key, ticked by hand
    // AutoEnable ticks exactly the boxes whose key some system uses (2 and 29) and clears all
    // others, including box 50, which was ticked by hand.
    dlg.AutoEnable_Click();
    QVERIFY(dlg.box(2)->isChecked() && dlg.box(29)->isChecked());
    QVERIFY(!dlg.box(50)->isChecked());

    dlg.box(50)->setChecked(true);
    // Ok writes each ticked box as '1' and each other box as '2'; the all-'0' start is not kept.
    dlg.Ok_Click();
    QString want(100, QLatin1Char('2'));
    want[2] = want[29] = want[50] = QLatin1Char('1');
    QCOMPARE(m_st->image.sysqkeys, want);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestFormSysqkeys::pointing_lists_the_systems()
{
    m_st->image.sysdata[4][1] = "Zulu";
    m_st->image.sysdata[4][2] = "1"; // key 0
    m_st->image.sysdata[9][1] = "alpha";
    m_st->image.sysdata[9][2] = "1";
    FormSysqkeys dlg(*m_st);
    QCOMPARE(dlg.shown_key_text(), QStringLiteral("--"));
    // Key 0 first: the list follows as for any other key.
    dlg.point_at(9);
    QCOMPARE(dlg.shown_key_text(), QStringLiteral("0"));
    // alpha comes before Zulu although Zulu is in the lower slot, so the list follows neither slot
    // order nor plain character-code order. It may fill later, hence the retrying compare.
    QTRY_COMPARE_WITH_TIMEOUT(dlg.listed_systems(), (QStringList{"0:alpha", "0:Zulu"}), 20000);
    dlg.point_at(0);
    // Box 0 is key 1, which no system uses, so the list empties.
    QTRY_VERIFY_WITH_TIMEOUT(dlg.listed_systems().isEmpty(), 20000);
    QCOMPARE(dlg.shown_key_text(), QStringLiteral("1"));
}

void TestFormSysqkeys::cancel_keeps_status()
{
    const QString before = QString(50, QLatin1Char('1')) + QString(50, QLatin1Char('0'));
    m_st->image.sysqkeys = before;
    FormSysqkeys dlg(*m_st);
    dlg.row_off(0);
    // reject discards the row change, because the status is written only by Ok or by a scanner
    // exchange.
    dlg.reject();
    QCOMPARE(m_st->image.sysqkeys, before);
}

void TestFormSysqkeys::scanner_buttons_hidden_by_setting()
{
    m_st->settings->save_setting(QStringLiteral("qkeysrs"), QStringLiteral("1"));
    FormSysqkeys dlg(*m_st);
    QVERIFY(!dlg.scanner_buttons_shown());
}

void TestFormSysqkeys::live_open_opens_nothing()
{
    m_st->live_open = 1;
    const QString before = m_st->image.sysqkeys;
    run_sysqkeys_dialog(*m_st, nullptr); // would block in exec() if it opened
    QCOMPARE(m_st->image.sysqkeys, before);
}

void TestFormSysqkeys::read_change_and_send()
{
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    QString scanner(100, QLatin1Char('1'));
    scanner[9] = QLatin1Char('0');  // key 0: no system
    scanner[19] = QLatin1Char('2'); // key 10: off
    QVERIFY(start_sim(scanner));
    m_st->image.sysqkeys = QString(100, QLatin1Char('2'));
    FormSysqkeys dlg(*m_st);

    // A read with no message sets the image to exactly the scanner's status, including the '0'.
    dlg.Read_Click();
    QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->texts().join(" | ")));
    QCOMPARE(m_st->image.sysqkeys, scanner); // "0" only ever comes from a read
    QVERIFY(!dlg.box(9)->isChecked() && !dlg.is_green(9));
    QVERIFY(!dlg.box(19)->isChecked() && dlg.is_green(19));
    QVERIFY(dlg.box(0)->isChecked() && dlg.is_green(0));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->received(), (QStringList{"KEY,H,P", "PRG", "QSL", "EPG"}), 20000); // logged just after the port closed

    // Change keys and write: the scanner then holds exactly the boxes.
    dlg.box(19)->setChecked(true);
    dlg.row_off(9);
    dlg.Send_Click();
    QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->texts().join(" | ")));
    QString want(100, QLatin1Char('1'));
    want[9] = QLatin1Char('2');
    for (int c = 90; c < 100; ++c)
        want[c] = QLatin1Char('2');
    QCOMPARE(m_st->image.sysqkeys, want);
    // Waiting for the final EPG lets the simulator finish the session before its memory is dumped.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->received().constLast(), QStringLiteral("EPG"), 20000);
    QCOMPARE(sim_status(), want);

    // Cancel afterwards keeps what the exchange left.
    dlg.reject();
    QCOMPARE(m_st->image.sysqkeys, want);
}

void TestFormSysqkeys::failures_leave_the_status_data()
{
    // Columns: the simulator's switches, the button pressed, the one message expected, and whether
    // the status took the boxes. "nodevice" is not a simulator switch; the test points the port at
    // a missing file instead.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("step"); // read, send
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("status_taken"); // send: the boxes became the status before the write
    // A dropped write reply still changes the scanner; the others leave it.
    QTest::newRow("silent scanner, read") << QStringList{"--silent"} << "read" << "Scanner not connected." << false;
    QTest::newRow("silent scanner, send") << QStringList{"--silent"} << "send" << "Scanner not connected." << false;
    QTest::newRow("no device") << QStringList{"nodevice"} << "read" << "Error, comport not available" << false;
    QTest::newRow("QSL unanswered") << QStringList{"--drop", "QSL"} << "read" << "The scanner did not answer \"QSL\"."
                                    << false;
    QTest::newRow("QSL,NG") << QStringList{"--ng", "QSL"} << "read"
                            << "The scanner refused to report its System QuickKey status (reply: QSL,NG)." << false;
    QTest::newRow("garbled QSL") << QStringList{"--short", "QSL"} << "read"
                                 << "The scanner's System QuickKey status could not be read (reply: QSL,1111111111,1111111111)."
                                 << false;
    QTest::newRow("QSL,ERR on write") << QStringList{"--err", "QSL"} << "send"
                                      << "The scanner did not take the System QuickKey status (reply: QSL,ERR)." << true;
    QTest::newRow("write unanswered") << QStringList{"--drop", "QSL"} << "send"
                                      << "The scanner did not answer \"QSL\"." << true;
}

void TestFormSysqkeys::failures_leave_the_status()
{
    QFETCH(QStringList, args);
    QFETCH(QString, step);
    QFETCH(QString, message);
    QFETCH(bool, status_taken);
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    const QString scanner(100, QLatin1Char('1'));
    if (args == QStringList{"nodevice"}) {
        m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPortNo), m_env->root() + "/no-such-tty");
    } else {
        QVERIFY(start_sim(scanner, args));
    }
    const QString before = QString(100, QLatin1Char('2'));
    m_st->image.sysqkeys = before;
    FormSysqkeys dlg(*m_st);
    // Box 0 is ticked against an all-'2' status, so if the status takes the boxes, only character
    // 0 becomes '1'.
    dlg.box(0)->setChecked(true);
    if (step == QLatin1String("read"))
        dlg.Read_Click();
    else
        dlg.Send_Click();
    // Exactly one message is shown, with this exact text.
    QCOMPARE(m_ui->texts(), QStringList{message});
    QString want = before;
    if (status_taken)
        want[0] = QLatin1Char('1');
    QCOMPARE(m_st->image.sysqkeys, want);
    // The boxes stay as they were.
    QVERIFY(dlg.box(0)->isChecked());
    QVERIFY(!dlg.box(1)->isChecked());
    // Every failure returns the dialog to not busy.
    QVERIFY(!dlg.busy());
    // The scanner's own memory is compared unless the simulator is silent or a send had its reply
    // dropped; in all other rows it still holds the all-'1' status it started with.
    if (m_sim && !args.contains(QLatin1String("--silent")) && !(step == QLatin1String("send") && args.contains("--drop")))
        QCOMPARE(sim_status(), scanner);
}

QTEST_MAIN(TestFormSysqkeys)
#include "test_form_sysqkeys.moc"
