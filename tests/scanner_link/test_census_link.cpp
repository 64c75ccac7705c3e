// The link window's connect step and census against the scanner simulator.
#include "scanner_link/link_rig.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

const QString kCensusFile = QStringLiteral(ZEK_TEST_DATA "/scanner_census.mem");

// Three systems; the simulator gives them the indexes 1, 4 and 6.
const QStringList kThree = {
    "SYS,CNV,Alpha",    "QGL,1211111111", "GRP,G1", "CIN,One,01554500", //
    "SYS,EDW,Bravo",    "QGL,2111111111",                               //
    "SYS,RACE,Charlie", "QGL,1121111111",
};

QStringList census_start() { return {"MDL", "KEY,H,P", "PRG", "SCT", "PRG", "SIH", "PRG", "MEM", "VER"}; }

} // namespace

class TestCensusLink : public QObject
{
    Q_OBJECT
private slots:
    void census_of_a_small_scanner();
    void one_system_and_an_empty_scanner_data();
    void one_system_and_an_empty_scanner();
    void failures_before_the_census_data();
    void failures_before_the_census();
    void chain_ends_data();
    void chain_ends();
    void silence_in_the_census_gives_up();
    void a_late_reply_is_not_taken_for_the_next();
    void closing_leaves_program_mode();
    void upload_list_cells_data();
    void upload_list_cells();
};

void TestCensusLink::census_of_a_small_scanner()
{
    LinkRig rig;
    QVERIFY(rig.start_sim({}, {QStringLiteral("--load"), kCensusFile, QStringLiteral("--firmware"), QStringLiteral("V9")}));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.texts().join('|')));

    // The chain part is every SIN in chain order first, then TRN for each system found, then QGL
    // for each, then one QSL; the indexes 1 and 6 are the ones the loaded memory gives its two
    // systems.
    QCOMPARE(rig.traffic(), census_start() + QStringList({"SIN, 1", "SIN, 6", "TRN, 1", "TRN, 6", "QGL, 1", "QGL, 6", "QSL"}));
    QCOMPARE(rig.list_rows(), (QStringList{"1|Police|Conv.", "2|County Trunk|Mot. Type2 - 800"}));
    QCOMPARE(rig.label("Label14"), QStringLiteral("OK"));
    QCOMPARE(rig.child<QPushButton>("Command4")->text(), QStringLiteral("Connected"));
    QVERIFY(rig.child<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.child<QPushButton>("Command5")->isEnabled()); // a read choice enables it
    QCOMPARE(rig.child<QProgressBar>("Prog1")->value(), 0);
    // The maximum is written as three for each of the two listed systems plus ten, so the
    // expression changes if the system count does.
    QCOMPARE(rig.child<QProgressBar>("Prog1")->maximum(), 3 * 2 + 10);
    QCOMPARE(rig.st->settings->get_setting("firmwarescanner", "x"), QStringLiteral("V9"));

    // Census rows are counted from 1 in list order, so row 1 is "Police" and row 2 the trunk
    // system, whatever their scanner indexes are.
    const Census &c = rig.win->census();
    QCOMPARE(c.count(), 2);
    QCOMPARE(c.table(1, Census::kIndex), 1);
    QCOMPARE(c.table(1, Census::kKind), 0);
    QCOMPARE(c.table(1, Census::kGroupHead), 2);
    QCOMPARE(c.table(1, Census::kGroupTail), 5);
    QCOMPARE(c.table(2, Census::kKind), 1);
    QCOMPARE(c.table(2, Census::kSite), 7);
    QCOMPARE(c.table(2, Census::kTrunkGroupHead), 10);
    QCOMPARE(rig.buffers.read_sysdata[1][2], QStringLiteral("Police"));
    // Field 10 of the system data holds what the QGL reply gave, written over the SIN value; the
    // expected string differs between the program's own reply layout and the published one.
    QCOMPARE(rig.buffers.read_sysdata[2][10], SimProcess::by_layout<QString>("2222211111", "2222222222")); // QGL replaces the SIN field
    QCOMPARE(rig.buffers.read_trsdata[2][10], QStringLiteral("1250"));      // band step, TRN field 12
    QCOMPARE(rig.buffers.read_mode, 0);
}

// Each row gives the memory loaded into the simulator, the chain traffic expected after
// census_start() and the list rows expected, "number|name|kind".
void TestCensusLink::one_system_and_an_empty_scanner_data()
{
    QTest::addColumn<QStringList>("memory");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one system") << QStringList{"SYS,LTR,Solo"}
                                << QStringList{"SIN, 1", "TRN, 1", "QGL, 1", "QSL"} << QStringList{"1|Solo|LTR"};
    // An empty scanner's chain head is -1: the first SIN is refused, nothing else is asked.
    QTest::newRow("empty") << QStringList{"QSL,1111111111,1111111111,1111111111,1111111111,1111111111,1111111111,"
                                          "1111111111,1111111111,1111111111,1111111111"}
                           << QStringList{"SIN, -1"} << QStringList{};
}

void TestCensusLink::one_system_and_an_empty_scanner()
{
    QFETCH(QStringList, memory);
    QFETCH(QStringList, chain);
    QFETCH(QStringList, rows);
    LinkRig rig;
    // Only the memory is given here, so the simulator runs with no fault options and no message
    // box is expected.
    QVERIFY(rig.start_sim(memory));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY(rig.boxes.shown.isEmpty());
    // For the empty row the whole chain part is the single refused "SIN, -1", so neither TRN, QGL
    // nor QSL must follow it.
    QCOMPARE(rig.traffic(), census_start() + chain);
    QCOMPARE(rig.list_rows(), rows);
    QCOMPARE(rig.child<QPushButton>("Command4")->text(), QStringLiteral("Connected"));
}

// The four rows cover a wrong model, no reply at all, a reply to the model query only, and a port
// that cannot be opened; "closes" tells whether the window shuts itself or stays open with
// Command4 enabled to try again.
void TestCensusLink::failures_before_the_census_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("port");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("wrong model") << QStringList{"--model", "BC246T"} << true
                                 << "No BCD396T detected. Check scanner is connected and switched on." << true;
    QTest::newRow("silent scanner") << QStringList{"--silent"} << true
                                    << "No BCD396T detected. Check scanner is connected and switched on." << true;
    // It answers the model query, then nothing more: no chain head.
    QTest::newRow("silent after the model")
        << QStringList{"--drop", "2+"} << true
        << "No communication:\n- check scanner is switched ON\n- check cable is properly connected\n"
           "- check a baudrate is selected in the scanner\n\nSelect BCD396T _ Rs232 setup to setup serial "
           "communication parameters.\n"
        << false;
    // No simulator fault here: the test itself points the port setting at a file that does not
    // exist, so the failure comes from opening the port.
    QTest::newRow("no port") << QStringList{} << false << "Serial port is not available or used by other software."
                             << false;
}

void TestCensusLink::failures_before_the_census()
{
    QFETCH(QStringList, args);
    QFETCH(bool, port);
    QFETCH(QString, message);
    QFETCH(bool, closes);
    LinkRig rig;
    // Every row loads one system, so a census that got as far as the chain would send "SIN, 1";
    // its absence shows each failure stopped the link before the chain.
    QVERIFY(rig.start_sim({"SYS,CNV,Alpha"}, args));
    if (!port)
        rig.st->settings->save_setting(QStringLiteral("comdevice9"), rig.env.root() + QStringLiteral("/nothing"));
    rig.open();
    QVERIFY(rig.census());
    QCOMPARE(rig.boxes.texts(), QStringList{message});
    QVERIFY(!rig.win->connected());
    QVERIFY(!rig.traffic().contains(QStringLiteral("SIN, 1")));
    if (closes) {
        // The window closes itself a second later, leaving program mode, without "POF".
        QTRY_VERIFY_WITH_TIMEOUT(!rig.win->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.traffic().constLast(), QStringLiteral("EPG"), 20000);
        QVERIFY(!rig.traffic().contains(QStringLiteral("POF")));
    } else {
        QVERIFY(rig.win->isVisible());
        QVERIFY(rig.child<QPushButton>("Command4")->isEnabled());
    }
}

// Each row gives simulator fault options, the edition's system limit, the chain part expected and
// the message expected, where an empty message means no box at all.
void TestCensusLink::chain_ends_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("max_systems");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("message");
    // "SIN,ERR" in the middle ends the chain as its end does: the system found still gets TRN and QGL.
    QTest::newRow("SIN,ERR in the middle") << QStringList{"--err", "SIN:2"} << 400
                                           << QStringList{"SIN, 1", "SIN, 4", "TRN, 1", "QGL, 1", "QSL"} << QString();
    // A record without a forward index is asked for six times, then the chain ends there.
    QTest::newRow("rejected SIN")
        << QStringList{"--short", "SIN:2+"} << 400
        << QStringList{"SIN, 1", "SIN, 4", "SIN, 4", "SIN, 4", "SIN, 4", "SIN, 4", "SIN, 4", "TRN, 1", "QGL, 1", "QSL"}
        << "The scanner's record of system 2 could not be used after 6 tries; the list ends before it. "
           "Systems listed: 1 of the 3 the scanner reports.";
    // No fault here: the limit of 2 alone stops the chain after index 4, leaving the third system
    // unread and named in the message.
    QTest::newRow("max_systems") << QStringList{} << 2
                                 << QStringList{"SIN, 1", "SIN, 4", "TRN, 1", "TRN, 4", "QGL, 1", "QGL, 4", "QSL"}
                                 << "The scanner holds more systems than the 2 this program keeps; only the first 2 "
                                    "are listed. 1 of the scanner's 3 systems are not read.";
}

void TestCensusLink::chain_ends()
{
    QFETCH(QStringList, args);
    QFETCH(int, max_systems);
    QFETCH(QStringList, chain);
    QFETCH(QString, message);
    LinkRig rig;
    // A one-second watchdog keeps the six repeats of the "rejected SIN" row short.
    rig.periods.watchdog = 1000;
    rig.st->edition.max_systems = max_systems;
    QVERIFY(rig.start_sim(kThree, args));
    rig.open();
    QVERIFY(rig.census());
    QCOMPARE(rig.traffic().join('|'), (census_start() + chain).join('|'));
    QVERIFY(rig.win->connected());
    QCOMPARE(rig.boxes.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // Each listed system gets exactly one QGL in these chains and only indexes 1 and 4 are ever
    // reached, so the census count equals the number of "QGL, 1" and "QGL, 4" lines expected.
    QCOMPARE(rig.win->census().count(), chain.count(QStringLiteral("QGL, 1")) + chain.count(QStringLiteral("QGL, 4")));
}

void TestCensusLink::silence_in_the_census_gives_up()
{
    LinkRig rig;
    rig.periods.watchdog = 1000;
    // "--drop TRN:2+" leaves the second TRN and any later one unanswered, so the census stalls on
    // the second system's TRN.
    QVERIFY(rig.start_sim(kThree, {"--drop", "TRN:2+"}));
    rig.open();
    QVERIFY(rig.census());
    // The unanswered "TRN, 4" goes out six times in all before the census gives up, and no QGL is
    // sent after it.
    QCOMPARE(rig.count("TRN, 4"), 6);
    QVERIFY(!rig.traffic().contains(QStringLiteral("QGL, 1")));
    QCOMPARE(rig.boxes.texts(),
             QStringList{"No reply from the scanner to \"TRN, 4\" after 6 tries; the census stopped.\n"
                         "time-out, check baudrate settings match in scanner and software."});
    QVERIFY(!rig.win->connected());
    QVERIFY(rig.child<QPushButton>("Command4")->isEnabled());
    QVERIFY(!rig.child<QPushButton>("Command5")->isEnabled());

    // Connecting again runs a new census from the start.
    QVERIFY(rig.sim->control("fault clear").startsWith("ok"));
    rig.boxes.clear();
    rig.click("Command4");
    QVERIFY(rig.census());
    QVERIFY(rig.win->connected());
    QCOMPARE(rig.list_rows(), (QStringList{"1|Alpha|Conv.", "2|Bravo|Edacs - Wide", "3|Charlie|Race"}));
}

void TestCensusLink::a_late_reply_is_not_taken_for_the_next()
{
    // The second SIN answers after its watchdog: the request goes out again, and
    // both answers arrive. The second copy must not pass for the third system.
    LinkRig rig;
    rig.periods.watchdog = 1000;
    // The SIN for the second system and the first QGL are answered late, by an amount LinkRig
    // derives from the watchdog, so the reply arrives after the request has gone out again.
    QVERIFY(rig.start_sim(kThree, {"--late", "SIN:2,QGL:1", "--late-ms", LinkRig::late_ms(rig.periods.watchdog)}));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY(rig.boxes.shown.isEmpty());
    QCOMPARE(rig.list_rows(), (QStringList{"1|Alpha|Conv.", "2|Bravo|Edacs - Wide", "3|Charlie|Race"}));
    // At least two copies each, since the late request is sent again once its watchdog fires.
    QVERIFY(rig.count("SIN, 4") >= 2);
    QVERIFY(rig.count("QGL, 1") >= 2);
    // Row 3 must still hold index 6 and the Race kind; had the second copy of the late SIN reply
    // been taken for the next request, the third system would be wrong.
    QCOMPARE(rig.win->census().table(3, Census::kIndex), 6);
    QCOMPARE(rig.win->census().table(3, Census::kRace), 1);
    // No group holds a key: the published layout answers "0" for each, read as not set.
    QCOMPARE(rig.buffers.read_sysdata[1][10], SimProcess::by_layout<QString>("1211111111", "2222222222"));
    QCOMPARE(rig.buffers.read_sysdata[2][10], SimProcess::by_layout<QString>("2111111111", "2222222222"));
    QCOMPARE(rig.buffers.read_sysdata[3][10], SimProcess::by_layout<QString>("1121111111", "2222222222"));
}

void TestCensusLink::closing_leaves_program_mode()
{
    LinkRig rig;
    QVERIFY(rig.start_sim(kThree));
    rig.open();
    QVERIFY(rig.census());
    // Check5 is ticked and the window closed without sending anything; the setting is still
    // expected to be saved, as "0".
    rig.click("Check5"); // saved when the window closes, also without a send
    rig.win->close();
    // The last line written to the scanner is "EPG" and "POF" is never sent, and the port ends up
    // closed.
    QTRY_COMPARE_WITH_TIMEOUT(rig.traffic().constLast(), QStringLiteral("EPG"), 20000);
    QVERIFY(!rig.traffic().contains(QStringLiteral("POF")));
    QCOMPARE(rig.st->settings->get_setting("com_updqkeys", "x"), QStringLiteral("0"));
    QVERIFY(!rig.win->port().is_open());
}

// The stored value is the key plus one and an empty one means no key; the sort key puts key 0
// after key 9 ("0010" against "0009"), key 10 after key 19, and "None" last as "9999".
void TestCensusLink::upload_list_cells_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sort");
    QTest::newRow("none") << "" << "None" << "9999";
    QTest::newRow("key 0") << "1" << "0" << "0010";
    QTest::newRow("key 9") << "10" << "9" << "0009";
    QTest::newRow("key 10") << "11" << "10" << "0020";
    QTest::newRow("key 19") << "20" << "19" << "0019";
}

void TestCensusLink::upload_list_cells()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(QString, sort);
    // qkey_text and qkey_sort_key are static, so no window or simulator is needed.
    QCOMPARE(Com396::qkey_text(stored), text);
    QCOMPARE(Com396::qkey_sort_key(stored), sort);
}

QTEST_MAIN(TestCensusLink)
#include "test_census_link.moc"
