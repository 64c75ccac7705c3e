// Erasing ticked systems and resetting the scanner, against the simulator.
#include "scanner_link/link_rig.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

// Three conventional systems, only Alpha with a group and a channel, so an erase can be checked
// against both the list and the simulator's memory.
const QStringList kThree = {
    "SYS,CNV,Alpha", "GRP,G1", "CIN,One,01554500", //
    "SYS,CNV,Bravo",                               //
    "SYS,CNV,Charlie",
};

// The system names in the simulator's memory, in order.
QStringList sim_systems(LinkRig &rig)
{
    // The simulator writes its memory to a file in its own folder when asked on the control
    // channel; the system name is the third comma field of each "SYS," line.
    const QString path = rig.sim->file(QStringLiteral("dump.mem"));
    rig.sim->control(QStringLiteral("dump ") + path);
    QStringList out;
    for (const QString &l : read_text_lines(path))
        if (l.startsWith(QLatin1String("SYS,")))
            out << l.section(QLatin1Char(','), 2, 2);
    return out;
}

QStringList dsy_lines(const LinkRig &rig)
{
    QStringList out;
    for (const QString &l : rig.traffic())
        if (l.startsWith(QLatin1String("DSY")))
            out << l;
    return out;
}

// Short erase-engine periods so the tests finish quickly; set after open(), since the engine
// belongs to the window.
void fast(LinkRig &rig)
{
    EraseEngine::Periods p;
    p.tick = 100;
    p.reset_fallback = 3000;
    p.reply_timeout = 3000;
    rig.win->erase_engine().set_periods(p);
}

} // namespace

class TestEraseLink : public QObject
{
    Q_OBJECT
private slots:
    void erase_ticked_rows_last_first();
    void refused_dsy_ends_with_a_message();
    void reset_clears_the_memory();
    void reset_without_answer_falls_back();
};

void TestEraseLink::erase_ticked_rows_last_first()
{
    LinkRig rig;
    QVERIFY(rig.start_sim(kThree));
    rig.open();
    fast(rig);
    QVERIFY(rig.census());
    QVERIFY(rig.boxes.shown.isEmpty());
    QCOMPARE(rig.list_rows().size(), 3);
    const int first = rig.win->census().table(1, Census::kIndex);
    const int third = rig.win->census().table(3, Census::kIndex);

    // erase_ended reports true when the erase ran to the end and false when it was declined or
    // refused.
    QList<bool> ended;
    QObject::connect(rig.win.get(), &Com396::erase_ended, [&](bool done) { ended << done; });
    rig.tick({1, 3});
    // The answer is queued before the click, since the confirmation box is asked for as part of
    // the click.
    rig.boxes.answers = {ui::Answer::Yes};
    rig.click(QStringLiteral("Command8"));
    QCOMPARE(rig.boxes.last_text(), QStringLiteral("This will erase the selected System(s), Select YES to continue."));
    QCOMPARE(rig.boxes.shown.last().title, QStringLiteral("Warning"));
    // Command8 stays disabled while the erase runs.
    QVERIFY(!rig.child<QPushButton>("Command8")->isEnabled());
    QVERIFY(LinkRig::wait_until([&] { return !ended.isEmpty(); }, 20000));
    QCOMPARE(ended, QList<bool>{true});
    // Last ticked row first; the list is read again afterwards.
    QCOMPARE(dsy_lines(rig), (QStringList{QStringLiteral("DSY,%1").arg(third), QStringLiteral("DSY,%1").arg(first)}));
    QVERIFY(LinkRig::wait_until([&] { return rig.win->connected(); }, 20000));
    // After the list is read again only Bravo is left, now listed as row 1.
    QCOMPARE(rig.list_rows(), QStringList{"1|Bravo|Conv."});
    QCOMPARE(sim_systems(rig), QStringList{"Bravo"});
    QVERIFY(rig.child<QPushButton>("Command8")->isEnabled());
    // Success shows no box of its own: the warning is the only one shown.
    QCOMPARE(rig.boxes.shown.size(), 1);

    // Declined: nothing written, the window stays usable.
    rig.boxes.answers = {ui::Answer::No};
    // Declining ends at once with false, and no further DSY is written.
    rig.click(QStringLiteral("Command14"));
    QCOMPARE(ended.last(), false);
    QCOMPARE(dsy_lines(rig).size(), 2);
    QVERIFY(rig.child<QPushButton>("Command14")->isEnabled());
}

void TestEraseLink::refused_dsy_ends_with_a_message()
{
    LinkRig rig;
    // "--err DSY:2" makes the simulator refuse the second DSY it receives.
    QVERIFY(rig.start_sim(kThree, {QStringLiteral("--err"), QStringLiteral("DSY:2")}));
    rig.open();
    fast(rig);
    QVERIFY(rig.census());
    QList<bool> ended;
    QObject::connect(rig.win.get(), &Com396::erase_ended, [&](bool done) { ended << done; });
    rig.boxes.answers = {ui::Answer::Yes};
    rig.click(QStringLiteral("Command14"));
    QVERIFY(LinkRig::wait_until([&] { return !ended.isEmpty(); }, 20000));
    QCOMPARE(ended, QList<bool>{false});
    // Charlie went, Bravo was refused, Alpha was never asked for.
    QCOMPARE(dsy_lines(rig).size(), 2);
    // Two boxes: the confirmation, then the refusal naming the system.
    QCOMPARE(rig.boxes.shown.size(), 2);
    QVERIFY2(rig.boxes.last_text().startsWith(QStringLiteral("The scanner refused to erase the system \"Bravo\"")),
             qPrintable(rig.boxes.last_text()));
    QVERIFY(LinkRig::wait_until([&] { return rig.win->connected(); }, 20000));
    // Only Charlie is gone from the memory, and the list, read again, shows the two systems left.
    QCOMPARE(sim_systems(rig), (QStringList{"Alpha", "Bravo"}));
    QCOMPARE(rig.list_rows().size(), 2);
    QVERIFY(rig.child<QPushButton>("Command8")->isEnabled());
    QVERIFY(rig.child<QGroupBox>("Frame_reset")->isEnabled());
}

void TestEraseLink::reset_clears_the_memory()
{
    LinkRig rig;
    QVERIFY(rig.start_sim(kThree));
    rig.open();
    fast(rig);
    QVERIFY(rig.census());
    rig.boxes.answers = {ui::Answer::Yes};
    // Command11 resets the whole scanner after a Yes; the reset frame stays disabled until it
    // ends.
    rig.click(QStringLiteral("Command11"));
    QCOMPARE(rig.boxes.shown.first().text,
             QStringLiteral("This will erase all data in the BCD396T, Select YES to Reset your scanner."));
    QVERIFY(!rig.child<QGroupBox>("Frame_reset")->isEnabled());
    // The second box is the one shown once the scanner answers the reset.
    QVERIFY(LinkRig::wait_until([&] { return rig.boxes.shown.size() == 2; }, 20000));
    QCOMPARE(rig.boxes.last_text(), QStringLiteral("Memory cleared,ok."));
    QVERIFY(rig.child<QGroupBox>("Frame_reset")->isEnabled());
    QVERIFY(rig.traffic().contains(QStringLiteral("CLR")));
    QCOMPARE(sim_systems(rig), QStringList{});
}

void TestEraseLink::reset_without_answer_falls_back()
{
    LinkRig rig;
    // The simulator never answers "CLR", so the reset can only end by the engine's fallback.
    QVERIFY(rig.start_sim(kThree, {QStringLiteral("--drop"), QStringLiteral("CLR")}));
    rig.open();
    fast(rig);
    QVERIFY(rig.census());
    EraseEngine::Periods p = rig.win->erase_engine().periods();
    // A fallback of 400 ms instead of 3000 re-enables the frame soon after the unanswered "CLR".
    p.reset_fallback = 400;
    rig.win->erase_engine().set_periods(p);
    rig.boxes.answers = {ui::Answer::Yes};
    rig.click(QStringLiteral("Command11"));
    QVERIFY(!rig.child<QGroupBox>("Frame_reset")->isEnabled());
    QVERIFY(LinkRig::wait_until([&] { return rig.child<QGroupBox>("Frame_reset")->isEnabled(); }, 20000));
    QCOMPARE(rig.boxes.shown.size(), 1); // no message without "CLR,OK"
    QCOMPARE(rig.label("Label10"), QString());
    // The fallback only re-enables the frame: "CLR" goes out once and the label is left empty.
    QCOMPARE(rig.count(QStringLiteral("CLR")), 1); // not written again
}

QTEST_MAIN(TestEraseLink)
#include "test_erase_link.moc"
