// The system QuickKey status exchange on the live link against the simulator:
// what reaches the wire (one run, no poll command between), what the scanner's
// memory holds after a write, and the replies that end a read or a write with
// a message.
#include "platform/timing.h"
#include "scanner_link/live_keys.h"
#include "scanner_link/live_qkeys.h"
#include "support/wait_until.h"
#include "live_rig.h"
#include "qsl_fixture.h"

#include <QTest>

namespace {

// Keys 1 and 2 on, key 3 off, the rest of the first page unassigned; key 0
// (place 10) of every later page off.
const QString kScanner = QStringLiteral("1120000000") + QString(9, QLatin1Char('0')) + QStringLiteral("2")
                         + QString(80, QLatin1Char('1'));

struct QkeysRig : LiveRig
{
    std::unique_ptr<LiveKeys> keys;
    std::unique_ptr<LiveQkeys> qkeys;
    QList<qsl_link::Outcome> results;
    QString reply;

    ~QkeysRig()
    {
        qkeys.reset();
        keys.reset();
    }

    bool start(const QStringList &args, const LivePeriods &periods = patient())
    {
        const QString mem = env.root() + QStringLiteral("/qsl.mem");
        if (!write_qsl_memory(mem, kScanner))
            return false;
        if (!LiveRig::start(QStringList{QStringLiteral("--load"), mem} + args, periods))
            return false;
        keys = std::make_unique<LiveKeys>(*poll);
        qkeys = std::make_unique<LiveQkeys>(*poll, *keys);
        QObject::connect(qkeys.get(), &LiveQkeys::read_done, [this](const qsl_link::Outcome &o, const QString &r) {
            results << o;
            reply = r;
        });
        QObject::connect(qkeys.get(), &LiveQkeys::send_done, [this](const qsl_link::Outcome &o) { results << o; });
        return wait_until([&] { return poll->poll_count() >= 2; }, 5000);
    }
    bool done() { return wait_until([&] { return !results.isEmpty(); }, 30000); }

    // The exchange's commands as they stand on the wire, from "PRG" on.
    QStringList exchange_on_wire() const
    {
        const QStringList all = sim->received();
        const qsizetype at = all.indexOf(QStringLiteral("PRG"));
        return at < 0 ? QStringList() : all.mid(at);
    }
    QString sim_status() { return sim_qsl_status(*sim, env.root() + QStringLiteral("/dump.mem")); }
};

} // namespace

class TestLiveQkeys : public QObject
{
    Q_OBJECT
private slots:
    void init() { timing::set_scale(0.01); }
    void cleanup() { timing::set_scale(1.0); }
    void exchanges_data();
    void exchanges();
    void failures_data();
    void failures();
    void link_given_up_answers_at_once();
};

void TestLiveQkeys::exchanges_data()
{
    QTest::addColumn<QString>("write"); // empty: a read
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QStringList>("wire");

    const QString all_on(100, QLatin1Char('1'));
    QTest::newRow("read, scanning on afterwards") << QString() << false << QStringList{"PRG", "QSL", "EPG", "KEY,S,P"};
    QTest::newRow("read while HOLD is shown") << QString() << true << QStringList{"PRG", "QSL", "EPG"};
    QTest::newRow("write every key on") << all_on << false
                                        << QStringList{"PRG", "QSL," + qsl_pages(all_on), "EPG", "KEY,S,P"};
    QString changed = kScanner;
    changed[2] = QLatin1Char('1');
    changed[3] = QLatin1Char('2');
    QTest::newRow("write while HOLD is shown") << changed << true << QStringList{"PRG", "QSL," + qsl_pages(changed), "EPG"};
}

void TestLiveQkeys::exchanges()
{
    QFETCH(QString, write);
    QFETCH(bool, hold);
    QFETCH(QStringList, wire);
    QkeysRig rig;
    QVERIFY(rig.start({}));

    QVERIFY(write.isEmpty() ? rig.qkeys->read(hold) : rig.qkeys->send(write, hold));
    QVERIFY(rig.qkeys->busy());
    QVERIFY(!rig.qkeys->read(hold)); // one exchange at a time
    rig.keys->dokey2(7);              // a click meanwhile waits for the exchange
    QVERIFY(rig.done());
    QVERIFY(wait_until([&] { return !rig.keys->running(); }, 20000));
    QCOMPARE(rig.results.size(), 1);
    QVERIFY2(rig.results.first().ok, qPrintable(rig.results.first().message));
    QVERIFY(!rig.qkeys->busy());
    // One run: no poll command or click between the exchange's own.
    QCOMPARE(rig.exchange_on_wire().mid(0, wire.size() + 1), wire + QStringList{"KEY,7,P"});
    if (write.isEmpty()) {
        QCOMPARE(rig.results.first().status, kScanner);
        QCOMPARE(rig.reply, "QSL," + qsl_pages(kScanner));
        QCOMPARE(rig.sim_status(), kScanner);
    } else {
        QCOMPARE(rig.sim_status(), write);
    }
    // The poll asks on afterwards.
    const int count = rig.poll->poll_count();
    QVERIFY(wait_until([&] { return rig.poll->poll_count() > count + 2; }, 20000));
}

void TestLiveQkeys::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("unchanged"); // the scanner's memory as it was

    QTest::newRow("garbled read") << QStringList{"--garble", "QSL"} << false << "The scanner did not answer \"QSL\"." << true;
    QTest::newRow("read cut short") << QStringList{"--short", "QSL"} << false
                                    << "The scanner's System QuickKey status could not be read "
                                       "(reply: QSL,1120000000,0000000002)." << true;
    QTest::newRow("read refused") << QStringList{"--ng", "QSL"} << false
                                  << "The scanner refused to report its System QuickKey status (reply: QSL,NG)." << true;
    QTest::newRow("write refused") << QStringList{"--err", "QSL"} << true
                                   << "The scanner did not take the System QuickKey status (reply: QSL,ERR)." << true;
    // Firmware that answers in the published layout refuses with a bare line.
    QTest::newRow("read refused, bare NG") << QStringList{"--published", "--ng", "QSL"} << false
                                           << "The scanner refused to report its System QuickKey status (reply: QSL,NG)."
                                           << true;
    QTest::newRow("write refused, bare ERR") << QStringList{"--published", "--err", "QSL"} << true
                                             << "The scanner did not take the System QuickKey status (reply: QSL,ERR)."
                                             << true;
    // The scanner took it but said nothing: no "QSL,OK", so no success.
    QTest::newRow("write unanswered") << QStringList{"--drop", "QSL"} << true << "The scanner did not answer \"QSL\"."
                                      << false;
}

void TestLiveQkeys::failures()
{
    QFETCH(QStringList, args);
    QFETCH(bool, write);
    QFETCH(QString, message);
    QFETCH(bool, unchanged);
    QkeysRig rig;
    QVERIFY(rig.start(args));

    QVERIFY(write ? rig.qkeys->send(QString(100, QLatin1Char('1')), false) : rig.qkeys->read(false));
    QVERIFY(rig.done());
    QVERIFY(!rig.results.first().ok);
    QCOMPARE(rig.results.first().message, message);
    QVERIFY(rig.results.first().status.isEmpty());
    // Program mode is left and scanning resumed all the same.
    const QStringList wire = rig.exchange_on_wire();
    QCOMPARE(wire.mid(2, 2), (QStringList{"EPG", "KEY,S,P"}));
    if (unchanged)
        QCOMPARE(rig.sim_status(), kScanner);
}

void TestLiveQkeys::link_given_up_answers_at_once()
{
    LivePeriods quick;
    quick.watchdog = 2000;
    QkeysRig rig;
    // Nothing answers, so nothing has to beat the watchdog: its forty runs take no slack.
    timing::set_reply_slack(0);
    QVERIFY(rig.start({"--silent"}, quick));
    QVERIFY(wait_until([&] { return rig.poll->given_up(); }, 30000));

    QVERIFY(rig.qkeys->read(false));
    QVERIFY(wait_until([&] { return !rig.results.isEmpty(); }, 20000));
    QCOMPARE(rig.results.first().message, QStringLiteral("The scanner did not answer \"QSL\"."));
    QVERIFY(!rig.qkeys->busy());
    QVERIFY(!rig.sim->received().contains(QStringLiteral("PRG")));
}

QTEST_GUILESS_MAIN(TestLiveQkeys)
#include "test_live_qkeys.moc"
