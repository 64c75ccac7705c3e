// The live poll against the scanner simulator at a scaled clock: the order of
// the poll commands, queued commands between polls, the levels, and the two
// ways the link gives up (silence, wrong model).
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "scanner_link/live_poll.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"
#include "support/wait_until.h"
#include "live_rig.h"

#include <QTimer>
#include <QTest>
#include <functional>


class TestLivePoll : public QObject
{
    Q_OBJECT
private slots:
    void init() { timing::set_scale(0.01); }
    void cleanup() { timing::set_scale(1.0); }
    void poll_order_short_and_long_cycle();
    void queued_commands_wait_for_the_awaited_reply();
    void levels_follow_the_scanner();
    void silence_gives_up_after_forty_resets();
    void a_channel_that_never_answers_is_no_silence();
    void wrong_model_stops_the_link();
    void oversized_line_is_dropped();
    void queued_command_goes_out_when_the_watchdog_ends_the_wait();
    void commands_while_stopped_are_dropped();
};

void TestLivePoll::poll_order_short_and_long_cycle()
{
    LiveRig r;
    QVERIFY(r.start({}, patient()));
    QVERIFY(wait_until([&] { return r.sent.size() >= 112; }, 20000));
    r.poll->stop();

    QStringList expected;
    for (int i = 0; i < 25; ++i)
        expected << "STS" << "GID" << "GLG" << "WIN";
    expected << "STS" << "GID" << "GLG" << "VOL" << "SQL" << "MDL" << "WIN";
    expected << "STS" << "GID" << "GLG" << "WIN" << "STS";
    QCOMPARE(r.sent.mid(0, expected.size()), expected);
    // What reached the wire is exactly that, one line per command.
    QVERIFY(wait_until([&] { return r.sim->received().size() >= expected.size(); }, 20000));
    QCOMPARE(r.sim->received().mid(0, expected.size()), expected);
}

void TestLivePoll::queued_commands_wait_for_the_awaited_reply()
{
    LiveRig r;
    // A slow scanner: every command is outstanding for a while.
    QVERIFY(r.start({QStringLiteral("--latency"), QStringLiteral("15")}, patient()));
    QVERIFY(wait_until([&] { return r.poll->link_busy() && r.poll->awaited_reply() == LivePoll::kSts; }, 20000));
    QStringList replies;
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("KEY")).field("S").field("P").build(),
                    [&](const QString &l) { replies << l; });
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("VOL")).field("9").build(),
                    [&](const QString &l) { replies << l; });
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("KEY")).field("bad,field").build()); // refused, never sent
    QCOMPARE(r.poll->queued(), 2);
    QVERIFY(wait_until([&] { return replies.size() == 2 && r.sent.size() >= 10; }, 10000));
    QCOMPARE(replies, QStringList({"KEY,OK", "VOL,OK"}));
    // Sent after the STS was answered, one at a time, and then polling went on where it stood.
    const qsizetype at = r.sent.indexOf(QStringLiteral("KEY,S,P"));
    QVERIFY(at >= 1);
    QCOMPARE(r.sent.mid(at - 1, 4), QStringList({"STS", "KEY,S,P", "VOL,9", "GID"}));

    // On the wire every command was answered before the next one went out.
    r.poll->stop();
    QFile log(r.sim->log_path());
    QVERIFY(log.open(QIODevice::ReadOnly));
    int outstanding = 0;
    for (const QByteArray &l : log.readAll().split('\n')) {
        if (l.startsWith("< ")) {
            QCOMPARE(outstanding, 0);
            ++outstanding;
        } else if (l.startsWith("> ")) {
            --outstanding;
        }
    }
}

void TestLivePoll::levels_follow_the_scanner()
{
    LiveRig r;
    QVERIFY(r.start({}, patient()));
    QList<int> volumes, squelches;
    QObject::connect(r.poll.get(), &LivePoll::volume_changed, [&](int v) { volumes << v; });
    QObject::connect(r.poll.get(), &LivePoll::squelch_changed, [&](int v) { squelches << v; });
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("VOL")).field("12").build());
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("SQL")).field("0").build());
    // The long cycle asks VOL and SQL: 12 is taken, squelch 0 is not (only levels above 0).
    QVERIFY(wait_until([&] { return r.sent.contains("MDL"); }, 20000));
    QCOMPARE(volumes, QList<int>{12});
    QCOMPARE(squelches, QList<int>{});
    QCOMPARE(r.poll->volume(), 12);
    QCOMPARE(r.poll->squelch(), 5);
    QVERIFY(r.gave_up.isEmpty());
    QCOMPARE(r.sim->control("live status"), QStringLiteral("ok frame=0 frames=0 volume=12 squelch=0"));
}

void TestLivePoll::silence_gives_up_after_forty_resets()
{
    LiveRig r;
    // Nothing answers, so nothing has to beat the watchdog: its forty runs take no slack.
    timing::set_reply_slack(0);
    QVERIFY(r.start({QStringLiteral("--silent")}, LivePeriods()));
    QVERIFY(wait_until([&] { return !r.gave_up.isEmpty(); }, 30000));
    QCOMPARE(r.gave_up, QStringList(QStringLiteral("No communication, check baudrate,BCD396T is in remote mode. "
                                                   "Close and re-open window to try again.")));
    QCOMPARE(r.poll->link_resets(), 41);
    QVERIFY(!r.poll->polling());
    // Each reset starts again with STS: forty-one STS, no other command, and a lone CR per reset.
    QCOMPARE(r.sent, QStringList(QVector<QString>(41, QStringLiteral("STS")).toList()));
    QCOMPARE(r.sim->received().count(QString()), 40);
    // Nothing more goes out once it gave up.
    QTest::qWait(50);
    QCOMPARE(r.sent.size(), 41);

    // A restart (the ENTER label) polls again from STS; now the reply has to come in time.
    timing::set_reply_slack(TestEnv::kReplySlackMs);
    QCOMPARE(r.sim->control("set silent 0"), QStringLiteral("ok"));
    int displays = 0;
    QObject::connect(r.poll.get(), &LivePoll::display_changed, [&] { ++displays; });
    r.poll->restart();
    QVERIFY(wait_until([&] { return displays > 0; }, 20000));
    QCOMPARE(r.sent.at(41), QStringLiteral("STS"));
    QCOMPARE(r.poll->link_resets(), 0);
}

void TestLivePoll::a_channel_that_never_answers_is_no_silence()
{
    LiveRig r;
    LivePeriods p;
    p.watchdog = 3000;
    // Every GLG runs into the watchdog, so a short slack keeps this quick. The STS
    // replies that set the count back only have to beat it now and then.
    timing::set_reply_slack(300);
    QVERIFY(r.start({QStringLiteral("--drop"), QStringLiteral("GLG")}, p));
    // More unanswered GLGs than the resets allowed: each runs into the watchdog
    // and resets the port, and the next STS reply sets the count back.
    QVERIFY(wait_until([&] { return r.sent.count("GLG") >= LivePoll::kMaxResets + 5; }, 30000));
    QVERIFY(r.gave_up.isEmpty());
    QVERIFY(r.poll->link_resets() < LivePoll::kMaxResets);
    QVERIFY(r.sent.count("WIN") == 0);
}

void TestLivePoll::wrong_model_stops_the_link()
{
    LiveRig r;
    QVERIFY(r.start({QStringLiteral("--model"), QStringLiteral("BCD996XT")}, patient()));
    QVERIFY(wait_until([&] { return !r.gave_up.isEmpty(); }, 60000));
    QCOMPARE(r.gave_up, QStringList(QStringLiteral("Wrong scanner model")));
    QCOMPARE(r.sent.count("MDL"), 6);
    QCOMPARE(r.sent.last(), QStringLiteral("MDL"));
    QVERIFY(!r.poll->polling());

    // The right model keeps the count at 0.
    LiveRig ok;
    QVERIFY(ok.start({QStringLiteral("--model"), QStringLiteral("UBCD396T")}, patient()));
    QVERIFY(wait_until([&] { return ok.sent.count("MDL") >= 2 && ok.sent.last() == "STS"; }, 60000));
    QCOMPARE(ok.poll->model_misses(), 0);
    QVERIFY(ok.gave_up.isEmpty());
}

void TestLivePoll::oversized_line_is_dropped()
{
    LiveRig r;
    LivePeriods p;
    p.watchdog = 1000;
    const QString huge = QStringLiteral("STS,111111,") + QString(LivePoll::kRxCap + 500, QLatin1Char('x'));
    QVERIFY(r.start({QStringLiteral("--frame"), huge, QStringLiteral("--frame"), QStringLiteral("STS,111111,NEXT,,,,,,,,,,,,,1")}, p));
    QStringList line1;
    QObject::connect(r.poll.get(), &LivePoll::display_changed,
                     [&](const live::DisplayModel &d) { line1 << d.text[0]; });
    QVERIFY(wait_until([&] { return !line1.isEmpty(); }, 10000));
    // The overlong display never reached the decoder; the next frame did.
    QCOMPARE(line1.first(), QStringLiteral("NEXT"));
    QVERIFY(r.poll->rx_size() <= LivePoll::kRxCap);
}

// A key pressed while a reply that never comes is awaited goes out with the
// first poll step after the watchdog's reset, before the poll's own STS.
void TestLivePoll::queued_command_goes_out_when_the_watchdog_ends_the_wait()
{
    LiveRig r;
    QVERIFY(r.start({QStringLiteral("--drop"), QStringLiteral("GLG")}, patient()));
    QVERIFY(wait_until([&] { return r.poll->link_busy() && r.poll->awaited_reply() == LivePoll::kGlg; }, 10000));
    QStringList replies;
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("KEY")).field("1").field("P").build(),
                    [&](const QString &l) { replies << l; });
    QCOMPARE(r.sent.last(), QStringLiteral("GLG"));
    r.poll->watchdog_step(); // the GLG wait ends unanswered
    QVERIFY(wait_until([&] { return replies.size() == 1; }, 10000));
    QCOMPARE(replies, QStringList{"KEY,OK"});
    // Found from the key: the poll goes on meanwhile and sends GLG again.
    const qsizetype at = r.sent.indexOf(QStringLiteral("KEY,1,P")) - 1;
    QVERIFY(at >= 0);
    QCOMPARE(r.sent.mid(at, 2), QStringList({"GLG", "KEY,1,P"}));
    QVERIFY(wait_until([&] { return r.sent.size() > at + 2; }, 10000));
    QCOMPARE(r.sent.at(at + 2), QStringLiteral("STS"));
}

// A command asked for while no link runs goes nowhere, now or after a restart,
// and its caller hears at once that nothing came back.
void TestLivePoll::commands_while_stopped_are_dropped()
{
    LiveRig r;
    // Nothing answers until the restart, so the watchdog's runs take no slack.
    timing::set_reply_slack(0);
    QVERIFY(r.start({QStringLiteral("--silent")}, LivePeriods()));
    QStringList traced;
    QObject::connect(r.poll.get(), &LivePoll::trace, [&](const QString &t) { traced << t; });
    QVERIFY(wait_until([&] { return !r.gave_up.isEmpty(); }, 30000));
    QStringList replies;
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("KEY")).field("2").field("P").build(),
                    [&](const QString &l) { replies << QStringLiteral("2:") + l; });
    QCOMPARE(r.poll->queued(), 0);
    QCOMPARE(replies, QStringList{"2:"});
    QVERIFY(traced.contains(QStringLiteral("not sent: KEY,2,P")));
    QVERIFY(!r.sent.contains(QStringLiteral("KEY,2,P")));

    // The restart sends the poll's STS first and none of them.
    QCOMPARE(r.sim->control("set silent 0"), QStringLiteral("ok"));
    timing::set_reply_slack(TestEnv::kReplySlackMs);
    const qsizetype before = r.sent.size();
    r.poll->restart();
    QVERIFY(wait_until([&] { return r.sent.size() >= before + 4; }, 10000));
    QCOMPARE(r.sent.at(before), QStringLiteral("STS"));
    QVERIFY(!r.sent.contains(QStringLiteral("KEY,2,P")));
}

QTEST_GUILESS_MAIN(TestLivePoll)
#include "test_live_poll.moc"
