// Keys, dial, PC keyboard map, levels and menu macros: the tables resolved to
// key commands, and what reaches the simulator's wire while the poll runs,
// including clicks that come while a macro walks the menu.
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "scanner_link/live_keys.h"
#include "scanner_link/live_poll.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"
#include "support/wait_until.h"
#include "live_rig.h"

#include <QTest>
#include <functional>

namespace {

// Joins each step's command with '|', so an empty sequence compares equal to "".
QString commands(const live::KeySequence &s)
{
    QStringList out;
    for (const live::KeyStep &k : s.steps)
        out << k.command;
    return out.join(QLatin1Char('|'));
}

// The poll on the simulator with the keys on top, torn down keys first.
struct KeysRig : LiveRig
{
    // LiveKeys is constructed on the rig's poll and refers to it.
    std::unique_ptr<LiveKeys> keys;

    // Resetting keys here destroys them before the poll they use, because LiveRig's members are
    // destroyed only after this body has run.
    ~KeysRig() { keys.reset(); }

    // Returns true only after the rig has started and the poll has finished at least two rounds
    // within 5000 ms.
    bool start()
    {
        if (!LiveRig::start({}, patient()))
            return false;
        keys = std::make_unique<LiveKeys>(*poll);
        return wait_until([&] { return poll->poll_count() >= 2; }, 5000);
    }

    // Waits up to 20 s until no key sequence is running.
    bool settle() { return wait_until([&] { return !keys->running(); }, 20000); }

    // What went on the wire apart from the poll's own questions.
    QStringList wire() const
    {
        // A received line is dropped only if it equals one of these words exactly, so a setting
        // such as "VOL,4" still counts as wire traffic.
        static const QStringList kPoll = {"STS", "GID", "GLG", "WIN", "VOL", "SQL", "MDL"};
        QStringList out;
        for (const QString &l : sim->received())
            if (!kPoll.contains(l))
                out << l;
        return out;
    }
};

} // namespace

class TestLiveKeys : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs with timing at 1% of its normal scale. cleanup puts it back to 1.0 after
    // each test function.
    void init() { timing::set_scale(0.01); }
    void cleanup() { timing::set_scale(1.0); }
    void key_tables_data();
    void key_tables();
    void pc_keyboard_data();
    void pc_keyboard();
    void wire_traces_data();
    void wire_traces();
    void clicks_during_a_macro_wait_for_it_data();
    void clicks_during_a_macro_wait_for_it();
    void volume_reply_turns_mute_off();
};

// index selects a function key, or a keypad key when pad is set. right chooses the right-button
// action.
void TestLiveKeys::key_tables_data()
{
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("state"); // f: F shown, 4: four-line form, h: HOLD shown, b: other model family
    QTest::addColumn<QString>("sent");

    QTest::newRow("menu") << false << 0 << false << "" << "KEY,M,P";
    // F toggles with its indicator: it is held while the indicator is hidden and released while it
    // is shown.
    QTest::newRow("F right, indicator hidden: hold") << false << 1 << true << "" << "KEY,F,H";
    QTest::newRow("F right, indicator shown: release") << false << 1 << true << "f" << "KEY,F,R";
    QTest::newRow("L/O right holds and lets go") << false << 4 << true << "" << "KEY,L,H|KEY,L,R";
    QTest::newRow("light") << false << 5 << false << "" << "KEY,P,P";
    QTest::newRow("light, other family: nothing") << false << 5 << false << "b" << "";
    QTest::newRow("dial up") << false << 6 << false << "" << "KEY,>,P";
    // In the four-line form the dial keys send the opposite direction.
    QTest::newRow("dial up, four-line form swaps") << false << 6 << false << "4" << "KEY,<,P";
    QTest::newRow("dial down, four-line form swaps") << false << 7 << false << "4" << "KEY,>,P";
    QTest::newRow("C-Call") << false << 9 << false << "" << "KEY,S,P|KEY,F,H|KEY,H,P|KEY,F,R";
    // Right-clicking C-Call replaces its F and H keys with a walk through the menu.
    QTest::newRow("C-Call right") << false << 9 << true << "" << "KEY,S,P|KEY,M,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,E,P|KEY,E,P";
    QTest::newRow("CC-Bands") << false << 11 << false << ""
                              << "KEY,S,P|KEY,M,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,E,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,E,P";
    QTest::newRow("Cust.Src right") << false << 12 << true << ""
                                    << "KEY,S,P|KEY,M,P|KEY,>,P|KEY,>,P|KEY,E,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,E,P";
    QTest::newRow("T.Out") << false << 14 << false << "" << "KEY,S,P|KEY,M,P|KEY,<,P|KEY,<,P|KEY,<,P|KEY,E,P|KEY,E,P";
    QTest::newRow("Settings right") << false << 16 << true << ""
                                    << "KEY,S,P|KEY,M,P|KEY,<,P|KEY,E,P|KEY,>,P|KEY,>,P|KEY,>,P|KEY,E,P";
    // Some table entries give an empty sequence, such as key 17 here, the right button of key 0,
    // and ATT without HOLD.
    QTest::newRow("FCC: nothing") << false << 17 << false << "" << "";
    QTest::newRow("no right action") << false << 0 << true << "" << "";
    QTest::newRow("digit 7") << true << 7 << false << "" << "KEY,7,P";
    QTest::newRow("dot") << true << 10 << false << "" << "KEY,.,P";
    QTest::newRow("ENTER") << true << 11 << false << "" << "KEY,E,P";
    QTest::newRow("ENTER right: no command line") << true << 11 << true << "" << "";
    QTest::newRow("ATT without HOLD: nothing") << true << 18 << false << "" << "";
    QTest::newRow("ATT on HOLD") << true << 18 << false << "h" << "KEY,F,H|KEY,E,P|KEY,F,R";
}

void TestLiveKeys::key_tables()
{
    QFETCH(bool, pad);
    QFETCH(int, index);
    QFETCH(bool, right);
    QFETCH(QString, state);
    QFETCH(QString, sent);
    live::KeyContext ctx;
    ctx.f_shown = state.contains('f');
    ctx.four_line = state.contains('4');
    ctx.hold_shown = state.contains('h');
    // The 'b' letter selects model family 0; every other row uses family 1.
    ctx.model_family = state.contains('b') ? 0 : 1;
    const live::KeySequence s = pad ? live::pad_key(index, right, ctx) : live::function_key(index, right, ctx);
    QCOMPARE(commands(s), sent);
    // Only the menu walks of keys 11..16 own the port.
    QCOMPARE(s.macro, !pad && index >= 11 && index <= 16 && !s.empty());
}

// frtimer says whether pc_key asks for its timer, whether or not any commands go out.
void TestLiveKeys::pc_keyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("frtimer");

    const int none = Qt::NoModifier, shift = Qt::ShiftModifier, pad = Qt::KeypadModifier;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "" << "KEY,E,P" << false;
    QTest::newRow("Y") << int(Qt::Key_Y) << none << "" << "KEY,E,P" << false;
    // The Semicolon key code acts as ENTER and the Colon code as the dot, just as Y does and
    // Delete and the full stop do.
    QTest::newRow("key code 59") << int(Qt::Key_Semicolon) << none << "" << "KEY,E,P" << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "" << "KEY,M,P" << false;
    QTest::newRow("Space") << int(Qt::Key_Space) << none << "" << "KEY,S,P" << false;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << "KEY,<,P" << false;
    QTest::newRow("Down, four-line form") << int(Qt::Key_Down) << none << "4" << "KEY,>,P" << false;
    QTest::newRow("U") << int(Qt::Key_U) << none << "" << "KEY,>,P" << false;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << "" << "KEY,.,P" << false;
    QTest::newRow("full stop") << int(Qt::Key_Period) << none << "" << "KEY,.,P" << false;
    QTest::newRow("pad decimal") << int(Qt::Key_Period) << pad << "" << "KEY,.,P" << false;
    QTest::newRow("key code 58") << int(Qt::Key_Colon) << none << "" << "KEY,.,P" << false;
    QTest::newRow("digit 4") << int(Qt::Key_4) << none << "" << "KEY,4,P" << false;
    QTest::newRow("pad 9") << int(Qt::Key_9) << pad << "" << "KEY,9,P" << false;
    QTest::newRow("F, indicator hidden") << int(Qt::Key_F) << none << "" << "KEY,F,H" << false;
    QTest::newRow("F, indicator shown") << int(Qt::Key_F) << none << "f" << "KEY,F,R" << false;
    QTest::newRow("P pushes the dial") << int(Qt::Key_P) << none << "" << "KEY,^,P" << false;
    QTest::newRow("unmapped key") << int(Qt::Key_Q) << none << "" << "" << false;
    // Shift with a digit, or with that digit's shifted sign, holds F and then presses the digit,
    // and asks for the timer.
    QTest::newRow("Shift 3") << int(Qt::Key_3) << shift << "" << "KEY,F,H|KEY,3,P" << true;
    QTest::newRow("Shift 3 as its sign") << int(Qt::Key_NumberSign) << shift << "" << "KEY,F,H|KEY,3,P" << true;
    QTest::newRow("Shift key code 58") << int(Qt::Key_Colon) << shift << "" << "KEY,F,H|KEY,.,P" << true;
    // Shift with the Semicolon code still sends only ENTER, but the timer is still set.
    QTest::newRow("Shift key code 59") << int(Qt::Key_Semicolon) << shift << "" << "KEY,E,P" << true;
    // Shift with a keypad digit or a letter sends nothing and only sets the timer.
    QTest::newRow("Shift pad digit: timer only") << int(Qt::Key_3) << (shift | pad) << "" << "" << true;
    QTest::newRow("Shift letter: timer only") << int(Qt::Key_S) << shift << "" << "" << true;
    // Control or Alt, alone or together with Shift, gives neither commands nor the timer.
    QTest::newRow("Control") << int(Qt::Key_S) << int(Qt::ControlModifier) << "" << "" << false;
    QTest::newRow("Alt") << int(Qt::Key_3) << int(Qt::AltModifier) << "" << "" << false;
    QTest::newRow("Shift Control") << int(Qt::Key_3) << int(Qt::ShiftModifier | Qt::ControlModifier) << "" << "" << false;
}

void TestLiveKeys::pc_keyboard()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, state);
    QFETCH(QString, sent);
    QFETCH(bool, frtimer);
    live::KeyContext ctx;
    ctx.f_shown = state.contains('f');
    ctx.four_line = state.contains('4');
    const live::PcKeyResult r = live::pc_key(key, Qt::KeyboardModifiers(mods), ctx);
    QCOMPARE(commands(r.seq), sent);
    QCOMPARE(r.frtimer, frtimer);
}

// volume and squelch seed the poll's levels. actions is a list of clicks separated by spaces, and
// wire is everything but the poll's own questions.
void TestLiveKeys::wire_traces_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("squelch");
    QTest::addColumn<QString>("actions"); // f<i>, F<i> right, p<i>, P<i> right, w+ / w- wheel
    QTest::addColumn<QStringList>("wire");

    // p1 gives "1", p10 the dot, f3 "S", w+ ">", w- "<" and f0 "M".
    QTest::newRow("keys and wheel steps") << 3 << 5 << "p1 p10 f3 w+ w- f0"
                                          << QStringList{"KEY,1,P", "KEY,.,P", "KEY,S,P", "KEY,>,P", "KEY,<,P", "KEY,M,P"};
    // p12 raises the volume, and from 15 it sends 15 again.
    QTest::newRow("volume up at 15 stays 15") << 15 << 5 << "p12 p12" << QStringList{"VOL,15", "VOL,15"};
    // p13 lowers the volume: 1 goes to 0, and the second press sends 0 again.
    QTest::newRow("volume down at 0 stays 0") << 1 << 5 << "p13 p13" << QStringList{"VOL,0", "VOL,0"};
    // p14 raises the squelch and p15 lowers it: 5 goes to 6, then 7, then back to 6.
    QTest::newRow("squelch up and down") << 3 << 5 << "p14 p14 p15" << QStringList{"SQL,6", "SQL,7", "SQL,6"};
    // p12 first sets the volume to 4. MUTE then sends 0, and the second MUTE sends the 4 back.
    QTest::newRow("MUTE twice restores the volume") << 3 << 5 << "p12 p16 p16" << QStringList{"VOL,4", "VOL,0", "VOL,4"};
    // p17 sends squelch 0, and the second press restores the seeded 9.
    QTest::newRow("MONI twice restores the squelch") << 3 << 9 << "p17 p17" << QStringList{"SQL,0", "SQL,9"};
    // Neither the right button of ENTER nor function key 17 has a command, so only the "2" reaches
    // the wire.
    QTest::newRow("a refused right button sends nothing") << 3 << 5 << "P11 f17 p2"
                                                          << QStringList{"KEY,2,P"};
    QTest::newRow("CC-only macro") << 3 << 5 << "f13"
                                   << QStringList{"KEY,S,P", "KEY,M,P", "KEY,>,P", "KEY,>,P", "KEY,>,P", "KEY,E,P", "KEY,E,P"};
}

// set_levels runs before any click, so level keys count from the row's values.
void TestLiveKeys::wire_traces()
{
    QFETCH(int, volume);
    QFETCH(int, squelch);
    QFETCH(QString, actions);
    QFETCH(QStringList, wire);
    KeysRig r;
    QVERIFY(r.start());
    r.poll->set_levels(volume, squelch);
    for (const QString &a : actions.split(' ')) {
        // The index comes from everything after the first character; for the wheel tokens it is
        // unused.
        const int i = a.mid(1).toInt();
        switch (a.at(0).toLatin1()) {
        case 'f': r.keys->dokey1(i); break;
        case 'F': r.keys->dokey1h(i); break;
        case 'p': r.keys->dokey2(i); break;
        case 'P': r.keys->dokey2h(i); break;
        // In these tests w+ calls scrolldown, which the first row shows sending ">".
        case 'w': a.at(1) == '+' ? r.keys->scrolldown() : r.keys->ScrollUp(); break;
        }
    }
    // Waits until every sequence has finished, then until the wire holds at least as many lines as
    // expected, before comparing.
    QVERIFY(r.settle());
    QVERIFY(wait_until([&] { return r.wire().size() >= wire.size(); }, 20000));
    QCOMPARE(r.wire(), wire);
}

// Key 15 is among keys 11..16, whose walks own the port; C-Call (9) is not.
void TestLiveKeys::clicks_during_a_macro_wait_for_it_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("owns_port");
    QTest::newRow("Serv.Src macro, poll held") << 15 << true;
    QTest::newRow("C-Call keys, poll goes on") << 9 << false;
}

void TestLiveKeys::clicks_during_a_macro_wait_for_it()
{
    QFETCH(int, key);
    QFETCH(bool, owns_port);
    KeysRig r;
    QVERIFY(r.start());
    // The expected commands are taken from the same table, using the rig's current context, before
    // the click.
    const live::KeySequence macro = live::function_key(key, false, r.keys->context());
    r.keys->dokey1(key);
    // Clicks, a key and a wheel step while the macro is in its second step.
    QVERIFY(wait_until([&] { return r.wire().size() >= 2; }, 20000));
    // The macro must still be running so that the clicks that follow arrive during it.
    QVERIFY(r.keys->running());
    r.keys->dokey2(5);
    // pc_key returns true for H, which must go out as "KEY,H,P".
    QVERIFY(r.keys->pc_key(Qt::Key_H, Qt::NoModifier));
    r.keys->scrolldown();
    r.keys->dokey2(live::kVolUp);
    QVERIFY(r.settle());
    // Waits until the poll is past eight rounds and no longer held, so that the macro and the
    // queued clicks are all done.
    QVERIFY(wait_until([&] { return r.poll->poll_count() > 8 && !r.poll->held(); }, 20000));

    QStringList expected;
    for (const live::KeyStep &s : macro.steps)
        expected << s.command;
    const int macro_size = expected.size();
    // The four later inputs go out only after the whole macro, in the order they were given.
    expected << "KEY,5,P" << "KEY,H,P" << "KEY,>,P" << "VOL,4";
    QCOMPARE(r.wire(), expected);

    // On the wire the macro's commands come in one run when it owns the port;
    // either way the poll asks again afterwards.
    const QStringList all = r.sim->received();
    const qsizetype first = all.indexOf(expected.first());
    // The search for the last macro command starts where it would be if the run were unbroken.
    // When the macro owns the port, the distance must equal its size, meaning no poll question
    // came in between.
    const qsizetype last = all.indexOf(expected.at(macro_size - 1), first + macro_size - 1);
    if (owns_port)
        QCOMPARE(last - first + 1, qsizetype(macro_size));
    // After the volume change the poll must ask STS again, whether or not the macro owned the
    // port.
    const qsizetype vol_at = all.indexOf(QStringLiteral("VOL,4"));
    QVERIFY(wait_until([&] { return r.sim->received().mid(vol_at).contains(QStringLiteral("STS")); }, 20000));
}

void TestLiveKeys::volume_reply_turns_mute_off()
{
    KeysRig r;
    QVERIFY(r.start());
    QList<bool> mute;
    // Records every mute_changed value in order.
    QObject::connect(r.keys.get(), &LiveKeys::mute_changed, [&](bool red) { mute << red; });
    // MUTE must report true exactly once.
    r.keys->dokey2(live::kMute);
    QVERIFY(r.settle());
    QCOMPARE(mute, QList<bool>{true});
    // The scanner's own volume knob: the next VOL poll reports a level again.
    r.poll->enqueue(proto::CommandBuilder(QStringLiteral("VOL")).field(QStringLiteral("6")).build());
    QVERIFY(wait_until([&] { return mute.size() == 2; }, 20000));
    QCOMPARE(mute, QList<bool>({true, false}));
    QVERIFY(!r.keys->muted());
    // The poll has taken the reported level as its volume, and the mute state is off again.
    QCOMPARE(r.poll->volume(), 6);
}

// QTEST_MAIN creates an application object, which the rig's timed waits and signals run under.
QTEST_MAIN(TestLiveKeys)
#include "test_live_keys.moc"
