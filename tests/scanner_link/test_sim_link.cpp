// The protocol layer against the scanner simulator, through the real serial
// port on a pseudo-terminal.
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/protocol.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/records.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QTest>

using namespace proto;

namespace {

// The memory file loaded by most slots, holding the systems the census walks.
const QString kCensusFile = QStringLiteral(ZEK_TEST_DATA "/scanner_census.mem");
// Port number the device path is saved under by connect_sim.
constexpr int kPortNo = 7;

// One reply of the event chain: the request written, the reply gathered
// without running events, as the link window's dispatcher does.
QStringList chain(SerialPort &port, const QString &word, int index)
{
    // Input is discarded first, so a leftover reply isn't taken as this one.
    port.discard_input();
    send(port, chain_request(word, index));
    ReplyAssembler rx;
    // If no complete reply comes within 6000, the empty list makes value(0) empty for callers.
    if (!assemble_reply(port, rx, 6000))
        return {};
    return reply_fields(rx.take_latest());
}

} // namespace

// Each slot starts simulators through new_sim and opens m_port on one of them through connect_sim.
class TestSimLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void census_of_the_scanner();
    void memory_commands_need_program_mode();
    void create_and_fill_records();
    void split_and_slow_replies();
    void silence_and_two_replies();
    void faults_at_a_command();
    void speed_and_model();
    void open_errors();
    void mode_changes_keep_their_pause();

private:
    SimProcess &new_sim(const QStringList &args = {});
    bool connect_sim(SimProcess &sim, int baud = 57600);

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<SerialPort> m_port;
    // Owns every simulator a slot started, so a slot can run several in turn.
    std::vector<std::unique_ptr<SimProcess>> m_sims;
};

void TestSimLink::init()
{
    // Without the simulator binary every slot fails here.
    QVERIFY2(QFile::exists(QStringLiteral(ZEK_SIM_PATH)), "scanner_sim not built");
    m_env = std::make_unique<TestEnv>();
    // Pauses of 0.3 s become 60 ms: room for a pty round trip on a busy machine.
    timing::set_scale(0.2);
    m_st = m_env->make_state();
    m_port = std::make_unique<SerialPort>();
    // The port looks up device names in this store, where connect_sim writes comdevice7.
    m_port->set_store(m_st->settings.get());
}

void TestSimLink::cleanup()
{
    // The port goes first: a stopped simulator's device name is free for the next one at once.
    m_port.reset();
    m_sims.clear();
    m_st.reset();
    m_env.reset();
}

// Each simulator sits behind a unique_ptr, so the returned reference stays valid when the vector
// grows.
SimProcess &TestSimLink::new_sim(const QStringList &args)
{
    m_sims.push_back(std::make_unique<SimProcess>(args));
    return *m_sims.back();
}

// Returns false, with a warning, if the simulator doesn't start or the port doesn't open.
bool TestSimLink::connect_sim(SimProcess &sim, int baud)
{
    if (!sim.start()) {
        qWarning("scanner_sim did not start");
        return false;
    }
    m_st->settings->save_setting(QStringLiteral("comdevice%1").arg(kPortNo), sim.path());
    const int err = open_port(*m_port, kPortNo, baud);
    if (err != serial::kNoError)
        qWarning("opening %s failed: %d", qPrintable(sim.path()), err);
    return err == serial::kNoError;
}

void TestSimLink::census_of_the_scanner()
{
    SimProcess &sim = new_sim({QStringLiteral("--load"), kCensusFile});
    QVERIFY(connect_sim(sim));
    QCOMPARE(m_port->device(), sim.path());

    // MDL is asked before program mode is entered.
    QVERIFY(sync_query(*m_port, plain(QStringLiteral("MDL")), 1.0, false).contains(QLatin1String("BCD396T")));
    enter_program_mode(*m_port);
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("SCT")), 0.3), QStringLiteral("2"));
    repeat_prg(*m_port);
    const int head = query_value(*m_port, plain(QStringLiteral("SIH")), 0.3).toInt();
    QVERIFY(head > 0);
    repeat_prg(*m_port);
    QVERIFY(!query_value(*m_port, plain(QStringLiteral("MEM")), 0.3).isEmpty());
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("VER")), 0.5), QStringLiteral("Version 1.04.00"));

    // The SIN chain to its end, then TRN and QGL for every position.
    ReadBuffers b;
    QList<int> indexes;
    int next = head;
    // Five steps at most bound the walk; the census chain ends after two.
    while (next > 0 && indexes.size() < 5) {
        const QStringList sin = chain(*m_port, QStringLiteral("SIN"), next);
        QCOMPARE(sin.value(0), QStringLiteral("SIN"));
        indexes << next;
        store_sin(b, indexes.size(), sin);
        // SIN field 13 holds the next index. -1 ends the chain, and 0 from a garbled reply also
        // ends the loop.
        next = rec::index_field(sin, 13);
    }
    QCOMPARE(next, -1);
    QCOMPARE(indexes.size(), 2);
    // ReadBuffers positions are 1-based, in chain order.
    for (int p = 1; p <= 2; ++p) {
        store_trn(b, p, chain(*m_port, QStringLiteral("TRN"), indexes[p - 1]));
        store_qgl(b, p, chain(*m_port, QStringLiteral("QGL"), indexes[p - 1]));
    }
    // The QSL reply is stored only at position 2.
    store_qsl(b, 2, reply_fields(sync_query(*m_port, plain(QStringLiteral("QSL")), 0.5, false)));

    QCOMPARE(b.read_sysdata[1][1], QStringLiteral("CNV"));
    QCOMPARE(b.read_sysdata[1][2], QStringLiteral("Police"));
    QCOMPARE(b.read_sysdata[1][3], QStringLiteral("3"));
    QCOMPARE(b.read_sysdata[1][6], QStringLiteral("1"));   // attenuator from SIN field 9
    QCOMPARE(b.read_sysdata[1][15], QStringLiteral("NFM"));
    QCOMPARE(b.read_sysdata[1][10], QStringLiteral("1211111111"));
    QCOMPARE(b.read_sysdata[2][1], QStringLiteral("M82S"));
    QCOMPARE(b.read_sysdata[2][16], QStringLiteral("MAN"));
    QCOMPARE(b.read_sysdata[2][10], QStringLiteral("2222211111"));
    QCOMPARE(b.read_trsdata[2][7], QStringLiteral("16"));        // fleet map (TRN field 9)
    QCOMPARE(b.read_trsdata[2][8], QStringLiteral("2A3F0000"));
    QCOMPARE(b.read_trsdata[2][18], QStringLiteral("4"));        // alert tone (TRN field 7)
    QCOMPARE(b.read_sysdata[2][18], QStringLiteral("0"));        // QSL has eleven fields
    QCOMPARE(b.read_trsdata[1][1], QStringLiteral("ERR"));       // a conventional system has no trunk record

    // The chain requests carry the blank after the comma.
    const QStringList got = sim.received();
    QVERIFY(got.contains(QStringLiteral("SIN, %1").arg(head)));
    QVERIFY(got.contains(QStringLiteral("TRN, %1").arg(indexes[1])));
    // MDL comes first, then the two program-mode entry lines.
    QCOMPARE(got.mid(0, 3), (QStringList{"MDL", "KEY,H,P", "PRG"}));
    leave_program_mode(*m_port);
    QTRY_COMPARE_WITH_TIMEOUT(sim.received().constLast(), QStringLiteral("EPG"), 20000);
}

void TestSimLink::memory_commands_need_program_mode()
{
    SimProcess &sim = new_sim({QStringLiteral("--load"), kCensusFile});
    QVERIFY(connect_sim(sim));
    QCOMPARE(sync_query(*m_port, plain(QStringLiteral("SCT")), 0.3), QStringLiteral("SCT,NG\r"));
    // The NG reply still ends the wait, so the step is complete.
    const StepResult r = waited_step(*m_port, CommandBuilder(QStringLiteral("CSY")).add(Param::keyword(0)).build(),
                                     {QStringLiteral("CSY")}, 8);
    QVERIFY(r.complete);
    QCOMPARE(r.reply, QStringLiteral("CSY,NG\r"));
    enter_program_mode(*m_port);
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("SCT")), 0.3), QStringLiteral("2"));
}

void TestSimLink::create_and_fill_records()
{
    // The simulator's memory takes three records.
    SimProcess &sim = new_sim({QStringLiteral("--capacity"), QStringLiteral("3")});
    QVERIFY(connect_sim(sim));
    enter_program_mode(*m_port);
    // Returns the reply's second field: a new index, "OK", "ERR" or "-1".
    auto step = [&](const Command &c) { return two_field_value(waited_step(*m_port, c, {c.word()}, 6).reply); };

    const int sys = step(CommandBuilder(QStringLiteral("CSY")).add(Param::keyword(0)).build()).toInt();
    QVERIFY(sys > 0);
    // Out-of-range numbers are clamped, and the name is rewritten. 300 with a maximum of 255
    // becomes 255, 25 with a maximum of 20 becomes 20, and "Fire, EMS \"North\"" becomes "Fire;
    // EMS North".
    QCOMPARE(step(CommandBuilder(QStringLiteral("SIN")).index(sys)
                      .add({Param::name(QStringLiteral("Fire, EMS \"North\"")), Param::raw("."), Param::number(300, 0, 255),
                            Param::number(0, 0, 1), Param::number(2, 0, 5), Param::number(0, 0, 1), Param::raw("AUTO"),
                            Param::number(0, 0, 1), Param::raw("AUTO"), Param::number(25, 0, 20)})
                      .build()),
             QStringLiteral("OK"));
    // Each new record takes one slot: system, group, then channel.
    const int grp = step(indexed(QStringLiteral("AGC"), sys)).toInt();
    QVERIFY(grp > 0);
    const int ch = step(indexed(QStringLiteral("ACC"), grp)).toInt();
    QVERIFY(ch > 0);
    // The memory holds three records: the next one finds it full.
    QCOMPARE(step(indexed(QStringLiteral("ACC"), grp)), QStringLiteral("-1"));
    // An index with no record gives ERR.
    QCOMPARE(step(indexed(QStringLiteral("ACC"), 999)), QStringLiteral("ERR"));
    // Values the scanner would not take are refused whole.
    QCOMPARE(step(CommandBuilder(QStringLiteral("GIN")).index(grp).field(QStringLiteral("Seventeen chars!!"))
                      .field(".").field("0").build()),
             QStringLiteral("ERR"));
    // A SIN carrying only a name is refused.
    QCOMPARE(step(CommandBuilder(QStringLiteral("SIN")).index(sys).field(QStringLiteral("A")).build()), QStringLiteral("ERR"));

    const QStringList sin = reply_fields(waited_step(*m_port, indexed(QStringLiteral("SIN"), sys), {}, 6).reply);
    QCOMPARE(sin.size(), 17);
    QCOMPARE(sin.at(2), QStringLiteral("Fire; EMS North"));
    QCOMPARE(sin.at(4), QStringLiteral("255"));
    QCOMPARE(sin.at(11), QStringLiteral("20"));
    // SIN field 14 holds the index of the group created above.
    QCOMPARE(sin.at(14), QString::number(grp));

    QCOMPARE(sim.control(QStringLiteral("dump %1").arg(sim.file("mem.txt"))), QStringLiteral("ok"));
    QFile f(sim.file("mem.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString dumped = QString::fromLatin1(f.readAll());
    // The dump shows the system with the clamped values and the rewritten name.
    QVERIFY(dumped.contains(QLatin1String("SYS,CNV,Fire; EMS North,.,255,0,2,0,AUTO,0,AUTO,20\n")));
    QVERIFY(dumped.contains(QLatin1String("CIN,,00000000,AUTO,0")));
}

void TestSimLink::split_and_slow_replies()
{
    // Replies come in three pieces with a gap between them, after a latency.
    SimProcess &sim = new_sim({QStringLiteral("--program-mode"), QStringLiteral("--load"), kCensusFile, QStringLiteral("--split"), QStringLiteral("3"),
                    QStringLiteral("--split-gap"), QStringLiteral("2"), QStringLiteral("--latency"), QStringLiteral("10")});
    QVERIFY(connect_sim(sim));
    const int head = query_value(*m_port, plain(QStringLiteral("SIH")), 1.0).toInt();
    QVERIFY(head > 0);
    // A waited step and a chain reply both wait for the CR across the pieces.
    const StepResult r = waited_step(*m_port, indexed(QStringLiteral("SIN"), head), {QStringLiteral("SIN")}, 6);
    QVERIFY(r.complete);
    QCOMPARE(reply_fields(r.reply).value(2), QStringLiteral("Police"));
    QCOMPARE(chain(*m_port, QStringLiteral("QGL"), head).value(1), QStringLiteral("1211111111"));

    // Driven by receive events, as the link window runs its chains: the first
    // piece raises the event, the handler gathers the rest without a second one.
    int depth = 0, deepest = 0;
    QStringList replies;
    // The handler counts its nesting depth. A deepest value of 1 shows that gathering the rest
    // inside it raised no second received event.
    QObject::connect(m_port.get(), &SerialPort::received, this, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ReplyAssembler rx;
        if (assemble_reply(*m_port, rx, 6000))
            replies << rx.take_latest();
        --depth;
    });
    // Threshold 1 raises received on the first byte; it is set back to 0 afterwards.
    m_port->set_rthreshold(1);
    send(*m_port, chain_request(QStringLiteral("SIN"), head));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 20000);
    QCOMPARE(deepest, 1);
    QCOMPARE(reply_fields(replies.first()).size(), 17);
    m_port->set_rthreshold(0);
}

void TestSimLink::silence_and_two_replies()
{
    {
        SimProcess &sim = new_sim({QStringLiteral("--silent")});
        QVERIFY(connect_sim(sim));
        // A silent scanner yields an empty value.
        QCOMPARE(query_value(*m_port, plain(QStringLiteral("SIH")), 0.3), QString());
        const StepResult r = waited_step(*m_port, plain(QStringLiteral("QSL")), {QStringLiteral("QSL")}, 0.5);
        QVERIFY(r.timed_out);
        QVERIFY(!r.complete);
        ReplyAssembler rx;
        send(*m_port, chain_request(QStringLiteral("SIN"), 1));
        QVERIFY(!assemble_reply(*m_port, rx, 500));
        // All three requests reached the simulator, though none was answered.
        QCOMPARE(sim.received().size(), 3);
        // Closed before the second simulator is connected on the same port number.
        m_port->close();
    }
    SimProcess &sim = new_sim({QStringLiteral("--program-mode"), QStringLiteral("--load"), kCensusFile});
    QVERIFY(connect_sim(sim));
    // An answer left in the buffer makes the next status query two replies long: no value.
    send(*m_port, plain(QStringLiteral("SCT")));
    QVERIFY(wait_until([&] { return m_port->in_buffer_count() >= 6; }, 20000)); // "SCT,2" and its CR
    // With false, the buffered answer plus the new one gives no value. The call with true then
    // returns "2".
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("SCT")), 0.3, false), QString());
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("SCT")), 0.3, true), QStringLiteral("2"));
}

void TestSimLink::faults_at_a_command()
{
    // The first SIN is dropped, the second garbled, the first GIN answered ERR, and the fourth
    // line answered NG.
    SimProcess &sim = new_sim({QStringLiteral("--program-mode"), QStringLiteral("--load"), kCensusFile, QStringLiteral("--drop"),
                    QStringLiteral("SIN:1"), QStringLiteral("--garble"), QStringLiteral("SIN:2"), QStringLiteral("--err"),
                    QStringLiteral("GIN:1"), QStringLiteral("--ng"), QStringLiteral("4")});
    QVERIFY(connect_sim(sim));
    const int head = query_value(*m_port, plain(QStringLiteral("SIH")), 0.3).toInt();
    QVERIFY(head > 0);
    // The dropped SIN times out.
    QVERIFY(waited_step(*m_port, indexed(QStringLiteral("SIN"), head), {QStringLiteral("SIN")}, 0.5).timed_out);
    const StepResult garbled = waited_step(*m_port, indexed(QStringLiteral("SIN"), head), {}, 2);
    QVERIFY(garbled.complete);
    QCOMPARE(rec::index_field(reply_fields(garbled.reply), 13), 0); // no usable forward index
    QCOMPARE(query_value(*m_port, plain(QStringLiteral("SCT")), 0.3), QStringLiteral("NG")); // line 4
    QCOMPARE(query_value(*m_port, indexed(QStringLiteral("GIN"), head), 0.3), QStringLiteral("ERR"));
    // The third SIN is answered normally.
    QCOMPARE(reply_fields(waited_step(*m_port, indexed(QStringLiteral("SIN"), head), {}, 2).reply).value(2),
             QStringLiteral("Police"));
}

void TestSimLink::speed_and_model()
{
    // The simulator runs at 57600 while the port first opens at 115200, so MDL gets no answer
    // until the port reopens at 57600.
    SimProcess &sim = new_sim({QStringLiteral("--baud"), QStringLiteral("57600"), QStringLiteral("--model"),
                    QStringLiteral("UBCD396T")});
    QVERIFY(connect_sim(sim, 115200));
    QCOMPARE(sync_query(*m_port, plain(QStringLiteral("MDL")), 0.5), QString());
    QCOMPARE(open_port(*m_port, kPortNo, 57600), serial::kNoError);
    QCOMPARE(m_port->settings(), QStringLiteral("57600,n,8,1"));
    QCOMPARE(sync_query(*m_port, plain(QStringLiteral("MDL")), 0.5), QStringLiteral("MDL,UBCD396T\r"));
}

void TestSimLink::open_errors()
{
    const QString not_available = QStringLiteral("Serial port is not available or used by other software.");
    m_st->settings->save_setting(QStringLiteral("comdevice9"), m_env->root() + QStringLiteral("/no-such-tty"));
    // A saved device path that doesn't exist gives kNoSuchPort.
    QCOMPARE(open_port(*m_port, 9, 57600), serial::kNoSuchPort);
    QCOMPARE(serial::open_error_text(serial::kNoSuchPort), not_available);
    // Port numbers 0 and 100, with no device saved, give kNoSuchPort too.
    QCOMPARE(open_port(*m_port, 0, 57600), serial::kNoSuchPort);
    QCOMPARE(open_port(*m_port, 100, 57600), serial::kNoSuchPort);
    // After failed opens, output reports failure and input is empty.
    QVERIFY(!m_port->output(QStringLiteral("MDL\r")));
    QCOMPARE(m_port->input(), QString());

    SimProcess &sim = new_sim();
    QVERIFY(connect_sim(sim));
    SerialPort second;
    second.set_store(m_st->settings.get());
    // While m_port holds the device, a second port on it gets kPortInUse.
    QCOMPARE(open_port(second, kPortNo, 57600), serial::kPortInUse);
    QCOMPARE(serial::open_error_text(serial::kPortInUse), not_available);
    QCOMPARE(serial::open_error_text(serial::kDeviceFailed), QStringLiteral("8010"));
}

// The scanner answers "KEY" and "PRG" at once; a real one needs the pause to
// change its mode, so the pause is the least wait before the next command.
void TestSimLink::mode_changes_keep_their_pause()
{
    SimProcess &sim = new_sim({QStringLiteral("--load"), kCensusFile});
    QVERIFY(connect_sim(sim));
    QElapsedTimer clock;
    clock.start();
    // Two mode-change commands each keep a full pause, less 2 ms of timer slack.
    comlink::enter_program_mode(*m_port, 0.3);
    QVERIFY2(clock.elapsed() >= 2 * timing::ms(300) - 2, qPrintable(QString::number(clock.elapsed())));
    clock.restart();
    // paced_step waits at least the pause, though the reply comes at once.
    const StepResult r = paced_step(*m_port, plain(QStringLiteral("PRG")), {QStringLiteral("PRG")}, 0.3);
    QVERIFY(r.complete);
    QVERIFY(clock.elapsed() >= timing::ms(300) - 1);
    // The reply still ends the wait for it: a query right after gets its own answer.
    QCOMPARE(comlink::query(*m_port, plain(QStringLiteral("SCT")), 0.3), QStringLiteral("2"));
}

QTEST_MAIN(TestSimLink)
#include "test_sim_link.moc"
