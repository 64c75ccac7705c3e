// A read that meets a faulty line or a refusing scanner: what is recovered,
// what gives up, and that nothing read completely is lost.
#include "scanner_link/read_fixtures.h"

#include "core/workfile_paths.h"

#include <QFile>
#include <QTest>

using namespace readfix;

namespace {
// The same value is given to the rig as its watchdog and to LinkRig::late_ms, so that a late reply
// arrives after the dispatcher has stopped waiting.
constexpr int kWatchdog = 1000; // the dispatcher's, before scaling
}

// Each test starts the simulator with fault flags of the form word:count, opens the link window
// and takes a census first. It then reads, and checks the outcome, the message boxes, the staged
// files and the traffic the simulator saw.
class TestReadFaults : public QObject
{
    Q_OBJECT
private slots:
    void faults_that_are_recovered_data();
    void faults_that_are_recovered();
    void refused_records_leave_one_system_out();
    void cut_cable_keeps_what_was_read();
    void nothing_delivered_leaves_the_image();
    void more_than_a_group_holds_is_counted();
    void chain_that_leads_back_stops_data();
    void chain_that_leads_back_stops();
};

void TestReadFaults::faults_that_are_recovered_data()
{
    QTest::addColumn<QStringList>("args");
    // asked_twice names a request that must appear at least twice in the traffic, showing it was
    // sent again. It is empty for the split row, where nothing has to be repeated.
    QTest::addColumn<QString>("asked_twice");
    QTest::newRow("dropped reply") << QStringList{"--drop", "CIN:2"} << "CIN, 10";
    // After a single CIN,ERR the system is read again from its start, so its group request "GIN,9"
    // is seen a second time.
    QTest::newRow("one CIN,ERR starts the system again") << QStringList{"--err", "CIN:2"} << "GIN,9";
    QTest::newRow("late reply") << QStringList{"--late", "CIN:2", "--late-ms", LinkRig::late_ms(kWatchdog)} << "CIN, 10";
    QTest::newRow("garbled reply") << QStringList{"--garble", "TIN:1"} << "TIN, 7";
    // Replies arrive in pieces of 4 with gaps between them. The reply assembler has to join them
    // without a retry.
    QTest::newRow("slow pieces") << QStringList{"--split", "4", "--split-gap", "1"} << QString();
}

void TestReadFaults::faults_that_are_recovered()
{
    QFETCH(QStringList, args);
    QFETCH(QString, asked_twice);
    LinkRig rig;
    rig.periods.watchdog = kWatchdog;
    QVERIFY(rig.start_sim(kThree, args));
    rig.open();
    QVERIFY(rig.census());
    // The first argument of read picks the read choice: 0 is "Read All Systems" and 1 is "Read
    // Selected System".
    QVERIFY(rig.read(0));
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.texts().join('|')));
    QVERIFY(rig.outcome.complete);
    if (!asked_twice.isEmpty())
        QVERIFY2(rig.count(asked_twice) >= 2, qPrintable(rig.traffic().join('|')));
    // Nothing lost, nothing twice.
    QCOMPARE(rig.buffers.group(3, 1, 2), QStringLiteral("2"));
    const QStringList charlie = file_lines(ReadEngine::staged_file(rig.outcome.staging_dir, 3));
    QCOMPARE(charlie.size(), 4);
    QVERIFY(charlie[2].contains(QLatin1String("\"Three\"")));
    QVERIFY(charlie[3].contains(QLatin1String("\"Four\"")));
    QCOMPARE(file_lines(ReadEngine::staged_file(rig.outcome.staging_dir, 2)).value(2),
             QStringLiteral("CHN,\"00101\",\"Two\",\"Off\",\"Off\",\"Auto\",\"\",\"\""));
}

void TestReadFaults::refused_records_leave_one_system_out()
{
    // Every talkgroup refused: with "Read All Systems" the trunk system is tried
    // three times, then left out; the read goes on and the slot goes to the next.
    LinkRig rig;
    QVERIFY(rig.start_sim(kThree, {"--err", "TIN"}));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY(rig.read(0));
    // The trunk system's first group request is sent once per attempt, so its count equals the
    // number of attempts allowed.
    QCOMPARE(rig.count("GIN,6"), ReadEngine::kMaxAttempts);
    QCOMPARE(rig.outcome.delivered, (QList<int>{1, 2}));
    // With Bravo left out, slot 2 receives the third scanner system.
    QCOMPARE(rig.buffers.read_slots[2], 3);
    QCOMPARE(rig.boxes.texts(), QStringList{"Not every system could be read.\n\nSystems read completely: 2 of 3.\n"
                                            "Left out:\n- Bravo (the scanner answered TIN,ERR)\n\n"
                                            "Nothing in the program was changed: you choose next whether the "
                                            "systems read completely replace those in the browser."});

    // With "Read Selected System" a refused record leaves the system out at once.
    LinkRig rig2;
    QVERIFY(rig2.start_sim(kThree, {"--err", "CIN:1"}));
    rig2.open();
    QVERIFY(rig2.census());
    QVERIFY(rig2.read(1, false, {1, 3}));
    // In this mode a refused record ends the system without a retry, so "GIN,2" is sent only once.
    QCOMPARE(rig2.count("GIN,2"), 1);
    QCOMPARE(rig2.outcome.delivered, QList<int>{1});
    // Alpha is left out, so the first slot receives scanner system 3.
    QCOMPARE(rig2.buffers.read_slots[1], 3);
    QCOMPARE(rig2.outcome.left_out.size(), 1);
    QCOMPARE(rig2.outcome.left_out[0].name, QStringLiteral("Alpha"));
}

void TestReadFaults::cut_cable_keeps_what_was_read()
{
    // The line goes dead in the middle of the third system (its second channel).
    LinkRig rig;
    rig.periods.watchdog = 1000;
    // "CIN:3+" drops every CIN reply from the third on.
    QVERIFY(rig.start_sim(kThree, {"--drop", "CIN:3+"}));
    rig.st->image.sysdata[1][1] = QStringLiteral("Mine");
    FakeHost fake;
    fake.drive = read_when_connected(rig, 0);
    const QList<int> done = read_data(*rig.st, fake.host());
    // The unanswered request is tried comlink::kMaxTries times before the read gives up.
    QCOMPARE(rig.count("CIN, 11"), comlink::kMaxTries);
    // Two boxes appear: first the report, then the yes/no question about replacing the systems.
    QCOMPARE(rig.boxes.shown.size(), 2);
    QCOMPARE(rig.boxes.shown[0].text,
             QStringLiteral("The read ended early: no reply from the scanner to \"CIN, 11\".\n\n"
                            "Systems read completely: 2 of 3.\nLeft out:\n- Charlie (no reply from the scanner to "
                            "\"CIN, 11\")\n\nNothing in the program was changed: you choose next whether the "
                            "systems read completely replace those in the browser."));
    QCOMPARE(rig.boxes.shown[1].buttons, ui::Buttons::YesNo); // the user agrees to replace
    QCOMPARE(done, (QList<int>{1, 2}));
    // After "yes", the image holds only what was read. The earlier "Mine" is replaced, slot 3 is
    // empty and no channel workfile is left for it.
    QCOMPARE(rig.st->image.sysdata[1][1], QStringLiteral("Alpha"));
    QCOMPARE(rig.st->image.sysdata[3][1], QString());
    QVERIFY(!QFile::exists(channel_workfile(*rig.st, 3)));
    // The host is asked to clear the tree, add one node per delivered slot in order, and then open
    // system 1.
    QCOMPARE(fake.calls, (QStringList{"clear_node", "vulnode1 1", "vulnode1 2", "open_system 1"}));
}

void TestReadFaults::nothing_delivered_leaves_the_image()
{
    LinkRig rig;
    rig.periods.watchdog = 1000;
    AppState &st = *rig.st;
    st.image.sysdata[1][1] = QStringLiteral("Mine");
    // These three lines must survive untouched when nothing is delivered.
    QVERIFY(write_text_lines(channel_workfile(st, 1), {"C,\"10\"", "C,\"1\"", "CHN,\"0155.0000\""}));

    // Dead from the first group request on.
    QVERIFY(rig.start_sim(kThree, {"--drop", "GIN:1+"}));
    FakeHost fake;
    fake.drive = read_when_connected(rig, 0);
    QVERIFY(read_data(st, fake.host()).isEmpty());
    QCOMPARE(rig.boxes.shown.size(), 1); // the window's message, no question
    QVERIFY(rig.boxes.shown[0].text.contains(QLatin1String("Systems read completely: 0 of 3.")));
    QCOMPARE(st.image.sysdata[1][1], QStringLiteral("Mine"));
    // The earlier workfile keeps all three of its lines, because nothing is delivered.
    QCOMPARE(file_lines(channel_workfile(st, 1)).size(), 3);
    QVERIFY(fake.calls.isEmpty());

    // A partial read the user does not take leaves everything as it was too.
    LinkRig rig2;
    rig2.periods.watchdog = 1000;
    rig2.st->image.sysdata[1][1] = QStringLiteral("Mine");
    QVERIFY(rig2.start_sim(kThree, {"--drop", "CIN:3+"}));
    // The report is acknowledged, and the offer to replace is declined.
    rig2.boxes.answers = {ui::Answer::Ok, ui::Answer::No};
    FakeHost fake2;
    fake2.drive = read_when_connected(rig2, 0);
    QVERIFY(read_data(*rig2.st, fake2.host()).isEmpty());
    QCOMPARE(rig2.st->image.sysdata[1][1], QStringLiteral("Mine"));
    // Declining creates no workfile for the slot that was read.
    QVERIFY(!QFile::exists(channel_workfile(*rig2.st, 2)));
    QVERIFY(fake2.calls.isEmpty());
}

QTEST_MAIN(TestReadFaults)
#include "test_read_faults.moc"

void TestReadFaults::more_than_a_group_holds_is_counted()
{
    // 230 channels in one group, and 22 groups in a system: the program keeps
    // 200 lines a group and 20 groups, and says what it read and did not keep.
    QStringList memory{"SYS,CNV,Big", "GRP,Many"};
    // Group 1 gets 230 channels, numbered 1..230, at frequencies 1500000 + 125·c with a leading 0.
    for (int c = 1; c <= 230; ++c)
        memory << QStringLiteral("CIN,Ch %1,0%2").arg(c).arg(1500000 + 125 * c);
    // Groups 2..22 get one channel each, bringing the system to 22 groups.
    for (int g = 2; g <= 22; ++g)
        memory << QStringLiteral("GRP,G%1").arg(g) << QStringLiteral("CIN,Last %1,01554500").arg(g);
    LinkRig rig;
    QVERIFY(rig.start_sim(memory));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY(rig.win->connected());
    QVERIFY(rig.read(0, false, {}, 60000));
    QVERIFY(rig.outcome.complete);
    QCOMPARE(rig.outcome.not_kept,
             (QStringList{"\"Big\", group 1 \"Many\": 230 channels read, 30 not kept (a group holds 200).",
                          "\"Big\", group 21 \"G21\": not kept, with its 1 channels (a system holds 20 groups).",
                          "\"Big\", group 22 \"G22\": not kept, with its 1 channels (a system holds 20 groups)."}));
    QCOMPARE(rig.boxes.texts().size(), 1);
    QVERIFY(rig.boxes.texts().at(0).startsWith(QLatin1String("Every chosen system was read.\n\nRead from the scanner but not kept:\n- ")));
    const QStringList staged = file_lines(ReadEngine::staged_file(rig.outcome.staging_dir, 1));
    // The staged file holds 2 header lines, the 200 channels kept from group 1, and one channel
    // from each of groups 2..20, which is 19 lines.
    QCOMPARE(staged.size(), 2 + 200 + 19);
    QVERIFY(staged.at(2 + 199).contains(QLatin1String("\"Ch 200\"")));
}

void TestReadFaults::chain_that_leads_back_stops_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("lines");
    // lines is the number of lines the staged file must hold after its two header lines once the
    // chain has stopped.
    QTest::newRow("channels")
        << "CIN" << "\"Charlie\": the channel chain leads back to record 12, read before; the read of the chain stopped "
                    "there, keeping what was read." << 2;
    QTest::newRow("groups")
        << "GIN" << "\"Charlie\": the group chain leads back to record 11, read before; the read of the chain stopped "
                    "there, keeping what was read." << 3;
    QTest::newRow("trunk frequencies")
        << "TFQ" << "\"Bravo\": the trunk frequency chain leads back to record 6, read before; the read of the chain "
                    "stopped there, keeping what was read." << 1;
}

// A scanner whose chain points back into itself: the read stops at the record
// visited before, keeps what it read and says so.
void TestReadFaults::chain_that_leads_back_stops()
{
    QFETCH(QString, word);
    QFETCH(QString, note);
    QFETCH(int, lines);
    const QStringList memory{"SYS,CNV,Alpha", "GRP,A1", "CIN,One,01554500",
                             "SYS,LTR,Bravo", "TFQ,08510125,1", "TFQ,08512500,2", "GRP,B1", "TIN,Two,00101",
                             "SYS,CNV,Charlie", "GRP,C1", "CIN,Three,01557900", "CIN,Four,01558000",
                             "GRP,C2", "CIN,Five,01558100"};
    LinkRig rig;
    rig.periods.watchdog = 1000;
    // The loop starts at the first record of the word asked for: in the system that has two.
    QVERIFY(rig.start_sim(memory, {"--loop-back", word}));
    rig.open();
    QVERIFY(rig.census());
    QVERIFY2(rig.win->connected(), qPrintable(rig.boxes.texts().join('|')));
    // Only the system holding two records of the chosen word is read: Bravo (2) for TFQ, Charlie
    // (3) otherwise.
    QVERIFY(rig.read(1, false, {word == "TFQ" ? 2 : 3}));
    QVERIFY(rig.outcome.complete);
    QCOMPARE(rig.outcome.not_kept, QStringList{note});
    QVERIFY(rig.boxes.texts().value(0).contains(note));
    // The staged file is taken from the slot the read delivered.
    const int slot = rig.outcome.delivered.value(0);
    const QStringList staged = file_lines(ReadEngine::staged_file(rig.outcome.staging_dir, slot));
    QCOMPARE(staged.size(), 2 + lines);
    if (word == "TFQ") {
        // Both trunk frequencies read before the loop are kept, and the third slot stays empty.
        QCOMPARE(rig.buffers.tfreq(slot, 1, 1), QStringLiteral("0851.0125"));
        QCOMPARE(rig.buffers.tfreq(slot, 2, 1), QStringLiteral("0851.2500"));
        QCOMPARE(rig.buffers.tfreq(slot, 3, 1), QString());
    }
}
