// The serial port set-up: its rules, and the window's autodetect against the
// scanner simulator on a pseudo-terminal.
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/comsetup_rules.h"
#include "scanner_link/sim_process.h"
#include "link_windows/comsetup.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

// The one port number that map_ports can point at the simulator; the autodetect test expects the
// find there.
constexpr int kSimPort = 3;

// The ini is compared byte for byte, CRLF line ends included; a file that cannot be opened reads
// as empty.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestComsetup : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row, and cleanup after it, so
    // every row gets a fresh environment, state and scripted UI.
    void init();
    void cleanup();
    void model_reply_data();
    void model_reply();
    void port_choice_on_ok_data();
    void port_choice_on_ok();
    void autodetect_data();
    void autodetect();

private:
    // Every port number points at a device that doesn't exist, except `sim_port`.
    void map_ports(const QString &sim_path = QString());

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    // Message boxes go to this scripted service, which records them in `shown` instead of waiting
    // for a person.
    std::unique_ptr<ui::ScriptedService> m_ui;
};

void TestComsetup::init()
{
    m_env = std::make_unique<TestEnv>();
    // Pauses of 0.2 s become 40 ms: room for a pty round trip on a busy machine.
    timing::set_scale(0.2);
    m_st = m_env->make_state();
    m_ui = std::make_unique<ui::ScriptedService>();
    ui::set_service(m_ui.get());
}

void TestComsetup::cleanup()
{
    // The service is detached before it is destroyed, so nothing calls into a deleted object after
    // the test.
    ui::set_service(nullptr);
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

void TestComsetup::map_ports(const QString &sim_path)
{
    // Ports run from 1 to comsetup::kMaxPort; with an empty sim_path every one of them maps to a
    // missing device under the test root.
    for (int n = 1; n <= comsetup::kMaxPort; ++n)
        m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(n),
                                     n == kSimPort && !sim_path.isEmpty() ? sim_path
                                                                          : m_env->root() + QStringLiteral("/no-tty%1").arg(n));
}

// Rows pair raw received text with whether it counts as the scanner and whether it is the UBCD
// model; a garbled first line followed by a good reply still counts, while the model name without
// the "MDL," reply form does not.
void TestComsetup::model_reply_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("scanner");
    QTest::addColumn<bool>("ubcd");
    QTest::newRow("BCD396T twice") << "MDL,BCD396T\rMDL,BCD396T\r" << true << false;
    QTest::newRow("UBCD396T") << "MDL,UBCD396T\r" << true << true;
    QTest::newRow("second reply only") << "\x15\x7f\rMDL,BCD396T\r" << true << false;
    QTest::newRow("another edition's scanner") << "MDL,BC246T\rMDL,BC246T\r" << false << false;
    QTest::newRow("another model") << "MDL,BCD996T\r" << false << false;
    QTest::newRow("model name inside noise") << "xxBCD396Txx\r" << false << false;
    QTest::newRow("refused") << "MDL,ERR\r" << false << false;
    QTest::newRow("nothing") << "" << false << false;
}

void TestComsetup::model_reply()
{
    QFETCH(QString, received);
    QFETCH(bool, scanner);
    QFETCH(bool, ubcd);
    const comsetup::ModelReply r = comsetup::judge_model_reply(received);
    QCOMPARE(r.scanner, scanner);
    QCOMPARE(r.ubcd, ubcd);
}

// Each row loads a port and speed, optionally types into "other:", sets Check1 and expects the
// exact ini; "other:" values are held to 1..99, and text that is not a number saves port 1 at
// 57600 whatever was loaded.
void TestComsetup::port_choice_on_ok_data()
{
    QTest::addColumn<int>("comport");   // at load
    QTest::addColumn<int>("baudrate");  // at load
    QTest::addColumn<QString>("other"); // typed into "other:" before Ok; empty: left as loaded
    QTest::addColumn<bool>("ubcd");
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("com5 at 9600") << 5 << 9600 << QString() << false << QByteArray("[com]\r\nport=5\r\nbaud=9600\r\nusbc=0\r\n");
    QTest::newRow("port 12 loads into other:") << 12 << 115200 << QString() << true
                                               << QByteArray("[com]\r\nport=12\r\nbaud=115200\r\nusbc=1\r\n");
    QTest::newRow("other: 0 is port 1") << 12 << 57600 << "0" << false << QByteArray("[com]\r\nport=1\r\nbaud=57600\r\nusbc=0\r\n");
    QTest::newRow("other: 250 is port 99") << 12 << 38400 << "250" << false
                                           << QByteArray("[com]\r\nport=99\r\nbaud=38400\r\nusbc=0\r\n");
    QTest::newRow("other: not a number") << 40 << 4800 << "ab" << false << QByteArray("[com]\r\nport=1\r\nbaud=57600\r\nusbc=0\r\n");
}

void TestComsetup::port_choice_on_ok()
{
    QFETCH(int, comport);
    QFETCH(int, baudrate);
    QFETCH(QString, other);
    QFETCH(bool, ubcd);
    QFETCH(QByteArray, ini);
    // No simulator in this test: every port maps to a missing device.
    map_ports();
    m_st->comport = comport;
    m_st->baudrate = baudrate;
    Comsetup w(*m_st);
    auto *ok = w.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(ok && ok->isEnabled());
    // A loaded port above 8 selects the ninth port option (index 8) and shows the number in Text1.
    if (comport > 8) {
        QVERIFY(w.option3d1(8)->isChecked());
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QString::number(comport));
    }
    if (!other.isEmpty())
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(other);
    w.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(ubcd);
    // Nothing of the port scan marks a port that can't be opened as available.
    QCOMPARE(std::count(w.availability().begin(), w.availability().end(), 1), 0);

    ok->click();
    QCOMPARE(file_bytes(comsetup::ini_path(m_st->dirs.settings_dir)), ini);
    QCOMPARE(m_st->settings->get_setting(QStringLiteral("usbc"), QStringLiteral("x")), ubcd ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(m_st->edition.usbc_model, ubcd ? 1 : 0);
    // The speed kept in the state must equal the "baud=" line of the ini, the third line of the
    // file.
    QCOMPARE(QString("baud=%1").arg(m_st->baudrate).toLatin1(), ini.split('\n').at(2).trimmed());
    QVERIFY(m_ui->shown.isEmpty());
}

void TestComsetup::autodetect_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("ubcd");
    QTest::newRow("BCD396T") << "BCD396T" << true << false;
    QTest::newRow("UBCD396T") << "UBCD396T" << true << true;
    QTest::newRow("another model") << "BCD996T" << false << false;
    QTest::newRow("another edition's scanner") << "BC246T" << false << false;
}

// The simulator answers only at 57600 on port 3: the second speed tried.
void TestComsetup::autodetect()
{
    QFETCH(QString, model);
    QFETCH(bool, found);
    QFETCH(bool, ubcd);
    // Fails the test at once when the simulator binary is missing, instead of a confusing start
    // failure.
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    SimProcess sim({QStringLiteral("--baud"), QStringLiteral("57600"), QStringLiteral("--model"), model});
    QVERIFY(sim.start());
    map_ports(sim.path());
    // Port 7 and 9600 are set beforehand so that a failed search can be checked to leave them
    // unchanged.
    m_st->comport = 7;
    m_st->baudrate = 9600;
    const QString ini = comsetup::ini_path(m_st->dirs.settings_dir);
    {
        Comsetup w(*m_st);
        // availability() is indexed by port number, so index 3 is the simulator's port.
        QCOMPARE(w.availability()[kSimPort], 1);
        w.Command3_Click();

        // The report has one line per port number from 1 to 99, so line index 2 is port 3 and
        // index 98 is port 99.
        const QStringList report = read_text_lines(comsetup::report_path(m_st->dirs.work_dir));
        QCOMPARE(report.size(), 99);
        QCOMPARE(report.at(2), QStringLiteral("comport#3 Status: Available"));
        QCOMPARE(report.at(98), QStringLiteral("comport#99 Status: Not Available"));
        // Port 1 appears exactly once, so no port is reported twice.
        QCOMPARE(report.count(QStringLiteral("comport#1 Status: Not Available")), 1);

        QCOMPARE(m_ui->shown.size(), 1);
        QCOMPARE(w.findChild<QCheckBox *>(QStringLiteral("Check1"))->isChecked(), ubcd);
        if (found) {
            QCOMPARE(m_ui->last_text(), QStringLiteral("ZEK396Pro has succesfully detected your scanner!"));
            QCOMPARE(m_st->comport, kSimPort);
            QCOMPARE(m_st->baudrate, 57600);
            QVERIFY(w.option3d1(kSimPort - 1)->isChecked());
            QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("57600"));
            QVERIFY(!QFile::exists(ini)); // only Ok writes it
            w.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            QCOMPARE(file_bytes(ini),
                     QByteArray("[com]\r\nport=3\r\nbaud=57600\r\nusbc=") + (ubcd ? "1" : "0") + "\r\n");
        } else {
            const QString tail = comsetup::not_found_text(QString());
            QVERIFY2(m_ui->last_text().endsWith(tail), qPrintable(m_ui->last_text()));
            // The last probe, at 38400, got no answer from a scanner that speaks only 57600.
            QCOMPARE(m_ui->last_text(), tail);
            QCOMPARE(m_st->comport, 7);
            QCOMPARE(m_st->baudrate, 9600);
            QVERIFY(!w.findChild<QPlainTextEdit *>(QStringLiteral("Text2"))->isHidden());
            w.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
            QVERIFY(!QFile::exists(ini));
        }
    }
    // Two "MDL" per speed: 115200 and 57600 until the find, all five speeds without one.
    QCOMPARE(sim.received().count(QStringLiteral("MDL")), found ? 4 : 10);
}

QTEST_MAIN(TestComsetup)
#include "test_comsetup.moc"
