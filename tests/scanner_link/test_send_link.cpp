// Send Data through the link window into the scanner simulator: what lands in
// the scanner's memory, what goes over the wire, the erase choices and the
// ways a send can go wrong.
#include "scanner_link/read_fixtures.h"

#include "core/image_ops.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "scanner_link/records.h"
#include "scanner_link/send_engine.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using namespace readfix;

namespace {

// Builds one channel line of a working file: "CHN" followed by each cell in double quotes, so
// q({"a", ""}) gives CHN,"a","". Cells are not escaped, so a quote inside a cell would land in the
// line as is.
QString q(const QStringList &cells)
{
    QString out = QStringLiteral("CHN");
    for (const QString &c : cells)
        out += QStringLiteral(",\"") + c + QLatin1Char('"');
    return out;
}

// Lines of a working file: kind letter, then the groups' lines in order.
QStringList workfile_lines(const QString &kind, int groups, const QList<QStringList> &group_lines)
{
    // Two header lines come first: the kind letter with "10" once per group, then the kind letter
    // with each group's line count. Groups past the end of group_lines count 0. With kind C, 20
    // groups and {{a, b}}, the second line is C,"2" followed by nineteen ,"0" cells, then a and b.
    QString rows = kind, counts = kind;
    for (int g = 0; g < groups; ++g) {
        rows += QStringLiteral(",\"10\"");
        counts += QStringLiteral(",\"%1\"").arg(g < group_lines.size() ? group_lines.at(g).size() : 0);
    }
    QStringList out{rows, counts};
    // The lines follow the counts in group order. A reader can split them back into groups only by
    // those counts, so the two must agree.
    for (const QStringList &g : group_lines)
        out += g;
    return out;
}

// Fills the sysdata fields that every test system shares, with the caller's name in field 1, type
// in field 10 and class in field 11. It also sets trsdata fields 2, 3, 4, 6 and 20 of the same
// slot to "1". Other fields of the slot keep whatever the state already held.
void base_system(AppState &st, int slot, const QString &name, const QString &type, const QString &cls)
{
    auto &sd = st.image.sysdata[slot];
    sd[1] = name;
    sd[2] = QStringLiteral("3"); // key 2
    sd[3] = QStringLiteral("0");
    sd[4] = QStringLiteral("2");
    sd[5] = QStringLiteral("2");
    for (int f : {6, 7, 8, 9, 15, 16})
        sd[f] = QStringLiteral("0");
    sd[10] = type;
    sd[11] = cls;
    sd[13] = QStringLiteral("10");
    // This string goes out in each QGL line, and the send turns its 0 into 2. That is why every
    // QGL line checked below ends in ,1211111111.
    sd[14] = QStringLiteral("1011111111");
    sd[17] = QStringLiteral("8");
    for (int f : {2, 3, 4, 6, 20})
        st.image.trsdata[slot][f] = QStringLiteral("1");
}

// Name in field 1, key in 3, field 4 "0", and field 5 "1" or "0" for in use. A group whose field 5
// is "0" is left out of the send, its lines included.
void group(AppState &st, int slot, int g, const QString &name, const QString &key, bool in_use)
{
    auto &gd = st.image.groupdata[slot][g];
    gd[1] = name;
    gd[3] = key;
    gd[4] = QStringLiteral("0");
    gd[5] = in_use ? QStringLiteral("1") : QStringLiteral("0");
}

// The first three are 12-cell conventional channel lines for the "C" working file. The last three
// are 7-cell lines for the "T" files of the trunked systems.
const QString kMain = q({"0155.4500", "Main", "Off", "67.0", "Off", "Off", "3", "Auto", "", "NFM", "PRI", ""});
const QString kTac = q({"0155.7900", "Tac 2", "On", "", "Off", "Off", "Off", "Auto", "", "FM", "", ""});
const QString kAir = q({"0118.5000", "Tower", "Off", "", "Off", "Off", "Off", "Auto", "", "AM", "", ""});
const QString kFire = q({"1234", "Fire Disp", "Off", "3", "Auto", "", ""});
const QString kEms = q({"1235", "EMS1", "On", "Off", "Auto", "", ""});
const QString kOps = q({"2000", "Ops", "Off", "Off", "Auto", "", ""});

// Slot 1 conventional with a comma in its name, slot 2 EDACS wide with trunk
// frequencies, slot 3 Motorola with a custom band plan.
void three_systems(AppState &st)
{
    // The groups get keys 10, 0 and 2; group 2, with key 0, is not in use.
    base_system(st, 1, QStringLiteral("Police,HQ"), QStringLiteral("0"), QStringLiteral("1"));
    group(st, 1, 1, QStringLiteral("Dispatch"), QStringLiteral("10"), true);
    group(st, 1, 2, QStringLiteral("Unused"), QStringLiteral("0"), false);
    group(st, 1, 3, QStringLiteral("Air"), QStringLiteral("2"), true);
    // Group 2 is not in use: its line must not reach the scanner. Group 3 has a
    // broken line (three cells) and a line without frequency besides its channel.
    write_text_lines(channel_workfile(st, 1),
                     workfile_lines(QStringLiteral("C"), 20,
                                    {{kMain, kTac},
                                     {q({"0460.0000", "Hidden", "Off", "", "Off", "Off", "Off", "Auto", "", "FM", "", ""})},
                                     {QStringLiteral("CHN,\"0999\",\"x\",\"y\""), kAir,
                                      QStringLiteral("CHN,,,,,,,,,,,,")}}));

    // Trunk rows 1 and 3 are filled. Row 2's frequency "0" keeps it out of the send, so two TFQ
    // lines go out and read-back finds row 3's frequency in row 2.
    base_system(st, 2, QStringLiteral("Edacs Net"), QStringLiteral("9"), QStringLiteral("2"));
    st.image.trunkfreqs[2][1][1] = QStringLiteral("0851.0125");
    st.image.trunkfreqs[2][1][3] = QStringLiteral("1");
    st.image.trunkfreqs[2][2][1] = QStringLiteral("0");  // skipped
    st.image.trunkfreqs[2][3][1] = QStringLiteral("0851.2375");
    st.image.trunkfreqs[2][3][3] = QStringLiteral("2");
    group(st, 2, 1, QStringLiteral("Fire"), QStringLiteral("5"), true);
    write_text_lines(channel_workfile(st, 2), workfile_lines(QStringLiteral("T"), 20, {{kFire, kEms}}));

    // Besides the eight band plan values, trsdata field 7 is set to "17" for this slot only.
    base_system(st, 3, QStringLiteral("Custom Mot"), QStringLiteral("14"), QStringLiteral("2"));
    st.image.trsdata[3][7] = QStringLiteral("17");
    const QStringList plan = {"0851.0000", "0866.0000", "6.25", "380", "0866.0000", "0869.9875", "12.50", "-12"};
    for (int i = 0; i < plan.size(); ++i)
        st.image.bandplan[3][i + 1] = plan.at(i);
    // Rows 9 to 24 are emptied so that only the eight values set above make up the plan; one MCP
    // line is expected from it.
    for (int i = plan.size() + 1; i <= 24; ++i)
        st.image.bandplan[3][i].clear();
    group(st, 3, 1, QStringLiteral("Talk"), QStringLiteral("0"), true);
    write_text_lines(channel_workfile(st, 3), workfile_lines(QStringLiteral("T"), 20, {{kOps}}));

    // A hundred '0's make ten pages of ten keys. Index 2 is the third key of page one and index 11
    // the second key of page two, which gives QSL,0010000000,0200000000 followed by eight pages of
    // zeros.
    st.image.sysqkeys = QString(100, QLatin1Char('0'));
    st.image.sysqkeys[2] = QLatin1Char('1');
    st.image.sysqkeys[11] = QLatin1Char('2');
}

// The simulator's memory file.
QStringList dump(LinkRig &rig)
{
    // The dump command makes the simulator write its memory to dump.mem in its own directory.
    // Every call overwrites that same file, so each result shows memory at the moment of the call.
    const QString path = rig.sim->file(QStringLiteral("dump.mem"));
    rig.sim->control(QStringLiteral("dump ") + path);
    return read_text_lines(path);
}

QStringList with_prefix(const QStringList &lines, const QString &prefix)
{
    QStringList out;
    for (const QString &l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

// A stand-in for the main window: the systems in tree order, and a driver that
// presses "Send to Scanner" once the scanner's list is in.
struct SendDriver
{
    // Must outlive send_data, since host() and the window's slots reach the rig through this
    // reference.
    LinkRig &rig;
    // Slots in tree order; host() reports them after the config key.
    QList<int> order;
    // Run on the first connected census that starts a send, then cleared, so any later send uses
    // the defaults.
    std::function<void(Com396 &)> before_send; // choices to make first
    // A guarded pointer, so it turns null once the window is destroyed; the watcher in
    // scanner_goes_away checks for that.
    QPointer<Com396> win;

    // Every callback captures this, so the driver has to stay alive until send_data returns.
    ReadDataHost host()
    {
        ReadDataHost h;
        h.top_level_keys = [this] {
            // The config key comes first, then one system key for each slot of order.
            QStringList keys{tree::config_key()};
            for (int slot : order)
                keys << tree::system_key(slot);
            return keys;
        };
        h.window_opened = [this](Com396 &w) {
            win = &w;
            w.set_periods(rig.periods);
            QObject::connect(&w.census(), &Census::finished, &w, [this, &w](Census::End end) {
                // Only a census that ended Connected starts a send, and not while the window is
                // already sending, so a census during the send clicks nothing.
                if (end != Census::End::Connected || w.sending())
                    return;
                // Posted to the event loop, so every slot connected to finished runs first.
                // sending() is checked again in case a send started in between.
                QTimer::singleShot(0, &w, [this, &w] {
                    if (w.sending())
                        return;
                    // option2(0) is clicked before before_send runs, so a test's own choices come
                    // after it and can change what it set.
                    w.findChild<QAbstractButton *>(QStringLiteral("option2(0)"))->click();
                    if (before_send)
                        before_send(w);
                    before_send = nullptr;
                    w.findChild<QAbstractButton *>(QStringLiteral("Command15"))->click();
                });
            });
        };
        return h;
    }
};

} // namespace

class TestSendLink : public QObject
{
    Q_OBJECT
private slots:
    void send_three_kinds_and_read_them_back();
    void overwrite_systems_of_the_same_name();
    void guards_data();
    void guards();
    void group_not_created_skips_the_system();
    void no_room_for_trunk_frequencies();
    void scanner_goes_away_data();
    void scanner_goes_away();
    void long_names_are_cut_to_the_scanner();
    void upload_list_sorts_by_quickkey();
    void group_lines_of_a_working_file();
};

void TestSendLink::send_three_kinds_and_read_them_back()
{
    LinkRig rig;
    QVERIFY(rig.start_sim({}));
    three_systems(*rig.st);
    // A copy taken before the send, because reading back below rewrites rig.st->image and the
    // fields are compared against this copy.
    const Image before = rig.st->image;
    // No choices and no window yet; win is set when the window opens.
    SendDriver drv{rig, {1, 2, 3}, {}, {}};
    send_data(*rig.st, drv.host());
    // The one thing left out is the broken line, and the window says so.
    QCOMPARE(rig.boxes.texts().size(), 1);
    QVERIFY2(rig.boxes.last_text().contains(
                 QStringLiteral("Police;HQ: 1 line(s) of group 3 \"Air\" could not be read from the working file")),
             qPrintable(rig.boxes.last_text()));
    // Two of three, because system 1 lost the broken line; the all-empty line of group 3 is not
    // reported.
    QVERIFY(rig.boxes.last_text().contains(QStringLiteral("Systems sent completely: 2 of 3.")));

    // The name went out with the comma replaced, and the image keeps that form.
    QCOMPARE(rig.st->image.sysdata[1][1], QStringLiteral("Police;HQ"));
    const QStringList wire = rig.traffic();
    QVERIFY(!wire.filter(QRegularExpression(QStringLiteral("^SIN,\\d+,Police;HQ,2,"))).isEmpty());
    // The QuickKeys: the group keys with 0 sent as 2, then the ten pages of the system keys.
    const QStringList qgl = with_prefix(wire, QStringLiteral("QGL,"));
    // One QGL line per system, since all three were built by base_system with the same field 14.
    QCOMPARE(qgl.size(), 3);
    for (const QString &l : qgl)
        QVERIFY2(l.endsWith(QStringLiteral(",1211111111")), qPrintable(l));
    const QStringList qsl = with_prefix(wire, QStringLiteral("QSL,"));
    QCOMPARE(qsl.size(), 1);
    QCOMPARE(qsl.first(), QStringLiteral("QSL,0010000000,0200000000") + QStringLiteral(",0000000000").repeated(8));
    // Only what is in use and has a frequency or ID: 3 channels, 3 talkgroups, 2 trunk frequencies.
    QCOMPARE(with_prefix(wire, QStringLiteral("CIN,")).size(), 3);
    QCOMPARE(with_prefix(wire, QStringLiteral("TIN,")).size(), 3);
    // These come from trunk rows 1 and 3 of slot 2; row 2 was skipped.
    QCOMPARE(with_prefix(wire, QStringLiteral("TFQ,")).size(), 2);
    // One line for the whole custom band plan of slot 3.
    QCOMPARE(with_prefix(wire, QStringLiteral("MCP,")).size(), 1);
    QVERIFY(wire.filter(QStringLiteral("0460")).isEmpty()); // the group not in use
    // One for each trunked system, slots 2 and 3.
    QVERIFY(with_prefix(wire, QStringLiteral("TRN,")).size() == 2);
    // The send keeps a trace in senddata.txt under the work directory, and the skipped broken line
    // is named there with its text.
    const QStringList trace = file_lines(rig.st->dirs.work_dir + QStringLiteral("/senddata.txt"));
    QVERIFY(!trace.filter(QStringLiteral("broken line skipped:CHN,\"0999\"")).isEmpty());

    // Memory shows what the scanner kept: three systems and the same QSL line that went over the
    // wire.
    const QStringList mem = dump(rig);
    QCOMPARE(with_prefix(mem, QStringLiteral("SYS,")).size(), 3);
    QCOMPARE(with_prefix(mem, QStringLiteral("QSL,")), QStringList{QStringLiteral("QSL,0010000000,0200000000")
                                                                   + QStringLiteral(",0000000000").repeated(8)});

    // Read everything back into a fresh browser: the same systems come back.
    rig.boxes.shown.clear();
    FakeHost fake;
    // read_when_connected drives the read once the census connects. read_data returns the slots it
    // filled, in order.
    fake.drive = read_when_connected(rig, 0);
    QCOMPARE(read_data(*rig.st, fake.host()), (QList<int>{1, 2, 3}));
    const Image &im = rig.st->image;
    // The name and the key string are checked on their own below, because the send changed both.
    for (int s = 1; s <= 3; ++s)
        for (int f : {2, 3, 4, 5, 6, 7, 10, 15, 16, 17})
            QVERIFY2(im.sysdata[s][f] == before.sysdata[s][f],
                     qPrintable(QStringLiteral("system %1 field %2: %3 / %4").arg(s).arg(f).arg(im.sysdata[s][f], before.sysdata[s][f])));
    // The scanner's "off" for the key sent as 0; in the published layout keys no group holds read as not set.
    QCOMPARE(im.sysdata[1][14], SimProcess::by_layout<QString>("1211111111", "2222222221"));
    QCOMPARE(im.sysdata[1][1], QStringLiteral("Police;HQ"));
    QCOMPARE(im.sysdata[2][1], QStringLiteral("Edacs Net"));
    QCOMPARE((QStringList{im.groupdata[1][1][1], im.groupdata[1][1][3]}), (QStringList{"Dispatch", "10"}));
    // Group 2 was never sent, so Air, the third group in the software, comes back as group 2.
    QCOMPARE(im.groupdata[1][2][1], QStringLiteral("Air")); // the unused group is not in the scanner
    QCOMPARE(im.trunkfreqs[2][1][1], QStringLiteral("0851.0125"));
    QCOMPARE(im.trunkfreqs[2][2][1], QStringLiteral("0851.2375"));
    QCOMPARE(im.trunkfreqs[2][2][3], QStringLiteral("2"));
    // Row 2 was skipped on the way out, so row 3 reads back as row 2 and row 3 stays empty.
    QCOMPARE(im.trunkfreqs[2][3][1], QString());
    // Compared through bandplan_step_code, so rows 1 to 8 only need to map to the same code after
    // the round trip.
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(rec::bandplan_step_code(im.bandplan[3][i]), rec::bandplan_step_code(before.bandplan[3][i]));
    // Reading rewrites the working files, and only the lines that reached the scanner remain:
    // Hidden, the broken line and the empty line are gone. mid(2) drops the two header lines.
    const QStringList police = file_lines(channel_workfile(*rig.st, 1));
    QCOMPARE(police.mid(2), (QStringList{kMain, kTac, kAir}));
    QCOMPARE(file_lines(channel_workfile(*rig.st, 2)).mid(2), (QStringList{kFire, kEms}));
    QCOMPARE(file_lines(channel_workfile(*rig.st, 3)).mid(2), (QStringList{kOps}));
}

void TestSendLink::overwrite_systems_of_the_same_name()
{
    LinkRig rig;
    // Four scanner systems whose names differ from the one being sent only in case or by a
    // trailing space.
    QVERIFY(rig.start_sim({"SYS,CNV,Fire", "SYS,CNV,fire", "SYS,CNV,Other", "SYS,CNV,Fire "}));
    base_system(*rig.st, 1, QStringLiteral("Fire"), QStringLiteral("0"), QStringLiteral("1"));
    group(*rig.st, 1, 1, QStringLiteral("G"), QStringLiteral("0"), true);
    write_text_lines(channel_workfile(*rig.st, 1), workfile_lines(QStringLiteral("C"), 20, {{kMain}}));
    rig.boxes.answers = {ui::Answer::Yes};
    // Ticking Check4 makes the send ask the erase question, and the queued Yes answers it.
    SendDriver drv{rig, {1}, [](Com396 &w) { w.findChild<QAbstractButton *>(QStringLiteral("Check4"))->click(); }, {}};
    send_data(*rig.st, drv.host());
    QCOMPARE(rig.boxes.texts(), QStringList{"This will erase the selected System(s), Select YES to continue."});

    QStringList names;
    for (const QString &l : with_prefix(dump(rig), QStringLiteral("SYS,")))
        names << l.section(QLatin1Char(','), 2, 2);
    // "Fire" and "Fire " were erased and the new Fire was added after the rest. Matching therefore
    // passes over the trailing space but not over a change of case.
    QCOMPARE(names, (QStringList{"fire", "Other", "Fire"}));
    const QStringList log = file_lines(rig.st->dirs.work_dir + QStringLiteral("/temp/overwrite.log"));
    // The log opens with the size of the scanner's list (4) and of the software's list (1).
    QCOMPARE(log.mid(0, 2), (QStringList{"list1:4", "list2:1"}));
    // One MATCH line for each erased system.
    QCOMPARE(log.filter(QStringLiteral("MATCH U:")).size(), 2);
    QVERIFY(log.contains(QStringLiteral("MATCH U:1 / Fire / Fire")));
    QVERIFY(log.contains(QStringLiteral("sysscanner3 - Other")));
    QVERIFY(log.contains(QStringLiteral("syssoftware1 - Fire")));
    // Pins the log at exactly 2 + 4 + 2 + 800 lines, so any extra or missing line fails here.
    QCOMPARE(log.size(), 2 + 4 + 2 + 800);
}

void TestSendLink::guards_data()
{
    // Each row names a way the send must refuse and the single box it shows.
    QTest::addColumn<QString>("guard");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << "untick" << "No systems selected.";
    QTest::newRow("another model") << "model" << "Wrong Scanner Model";
    QTest::newRow("erase declined") << "decline" << "This will erase the selected System(s), Select YES to continue.";
}

// Nothing reaches the scanner's memory, and the window stays open for another try.
void TestSendLink::guards()
{
    QFETCH(QString, guard);
    QFETCH(QString, message);
    LinkRig rig;
    QVERIFY(rig.start_sim({"SYS,CNV,Old"}));
    three_systems(*rig.st);
    // Built directly rather than through SendDriver, so the test makes each click itself, in
    // order.
    rig.win = std::make_unique<Com396>(*rig.st);
    rig.win->set_caption(QStringLiteral("Send Data"));
    rig.win->set_periods(rig.periods);
    rig.win->set_upload_slots({1, 2, 3});
    rig.win->show();
    QVERIFY(rig.census());
    // Picks option2(1) and ticks only the second row. In the untick case nothing is ticked.
    rig.click(QStringLiteral("option2(1)"));
    if (guard != QLatin1String("untick"))
        rig.child<QTreeWidget>(QStringLiteral("ListView2"))->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // From here on the simulator answers as a different model.
    if (guard == QLatin1String("model"))
        rig.sim->control(QStringLiteral("set model BC246T"));
    if (guard == QLatin1String("decline")) {
        // Check3 raises the erase question, and the queued No declines it.
        rig.click(QStringLiteral("Check3"));
        rig.boxes.answers = {ui::Answer::No};
    }
    rig.click(QStringLiteral("Command15"));
    QCOMPARE(rig.boxes.texts(), QStringList{message});
    // Lets queued work run, so a window about to close has done so before the check.
    QTest::qWait(50);
    QVERIFY(rig.win->isVisible());
    QVERIFY(rig.child<QPushButton>(QStringLiteral("Command15"))->isEnabled());
    // Neither CSY nor DSY went out, and memory still holds only the preloaded Old system.
    QCOMPARE(rig.count(QStringLiteral("CSY")) + rig.count(QStringLiteral("DSY")), 0);
    QCOMPARE(with_prefix(dump(rig), QStringLiteral("SYS,")).size(), 1);
}

// A group the scanner refuses: nothing is written under an index it did not
// give, the rest of that system is left out, the next system is sent, and the
// window says what failed.
void TestSendLink::group_not_created_skips_the_system()
{
    LinkRig rig;
    // Started with --err AGC:1; as the messages below show, group 1 "Dispatch" of system 1 is then
    // not created.
    QVERIFY(rig.start_sim({}, {QStringLiteral("--err"), QStringLiteral("AGC:1")}));
    three_systems(*rig.st);
    SendDriver drv{rig, {1, 2, 3}, {}, {}};
    send_data(*rig.st, drv.host());
    const QStringList texts = rig.boxes.texts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.first(), QStringLiteral("Error Creating New Group"));
    QVERIFY2(texts.last().startsWith(QStringLiteral("Send Data finished, but not everything was sent.")), qPrintable(texts.last()));
    QVERIFY(texts.last().contains(QStringLiteral("Police;HQ: group 1 \"Dispatch\" was not created")));
    QVERIFY(texts.last().contains(QStringLiteral("Systems sent completely: 2 of 3.")));
    const QStringList wire = rig.traffic();
    QVERIFY(with_prefix(wire, QStringLiteral("GIN,-")).isEmpty());
    QVERIFY(with_prefix(wire, QStringLiteral("GIN,0,")).isEmpty());
    // System 1 holds the only conventional channels, so none go out. Systems 2 and 3 still send
    // their three talkgroups, and the QuickKey line follows.
    QCOMPARE(with_prefix(wire, QStringLiteral("CIN,")).size(), 0);
    QCOMPARE(with_prefix(wire, QStringLiteral("TIN,")).size(), 3);
    QCOMPARE(with_prefix(wire, QStringLiteral("QSL,")).size(), 1);
}

// Room for the system, its site and one frequency: the other frequencies are
// not tried once the scanner says it is full, and one message says so.
void TestSendLink::no_room_for_trunk_frequencies()
{
    LinkRig rig;
    QVERIFY(rig.start_sim({}, {QStringLiteral("--capacity"), QStringLiteral("3")}));
    three_systems(*rig.st);
    // A fourth trunk row, so the report names rows 3..4 as the rest.
    rig.st->image.trunkfreqs[2][4][1] = QStringLiteral("0852.5000");
    // Only slot 2 is sent.
    SendDriver drv{rig, {2}, {}, {}};
    send_data(*rig.st, drv.host());
    const QStringList texts = rig.boxes.texts();
    // The scanner's two refusals are shown as they happen, then the summary.
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], QStringLiteral("Error: scanner can not create new channel, No Resources Available"));
    QCOMPARE(texts[1], QStringLiteral(" AGT,-1 Error: Scanner can not create new group, no resources in scanner available."));
    QVERIFY2(texts[2].startsWith(QStringLiteral("Send Data ended before every system was sent.")), qPrintable(texts[2]));
    QVERIFY(texts[2].contains(QStringLiteral("no room for trunk frequency 0851.2375 and the rest (rows 3..4)")));
    QCOMPARE(rig.count(QStringLiteral("ACC,")), 2);
    // Row 1 fits, row 2 is skipped for its "0", and row 3 is the first one refused.
    QCOMPARE(rig.count(QStringLiteral("TFQ,")), 1);
    // No QSL, because the send ended early.
    QCOMPARE(rig.count(QStringLiteral("QSL")), 0);
}

void TestSendLink::scanner_goes_away_data()
{
    QTest::addColumn<bool>("close_window");
    QTest::newRow("scanner falls silent") << false;
    QTest::newRow("window closed") << true;
}

// Mid-send, at the first channel: the send stops, no record goes to an index
// that was not given, and no QuickKey status follows.
void TestSendLink::scanner_goes_away()
{
    QFETCH(bool, close_window);
    LinkRig rig;
    QVERIFY(rig.start_sim({}));
    three_systems(*rig.st);
    // Makes the watcher act only once.
    bool done = false;
    QTimer watch;
    SendDriver drv{rig, {1, 2, 3}, {}, {}};
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // drv.win is null before the window opens and again after it is destroyed.
        if (done || !drv.win)
            return;
        // Acts as soon as Label10's text starts with CIN,, which marks the first channel.
        if (drv.win->findChild<QLabel *>(QStringLiteral("Label10"))->text().startsWith(QLatin1String("CIN,"))) {
            done = true;
            if (close_window)
                drv.win->close();
            else
                rig.sim->control(QStringLiteral("set silent 1"));
        }
    });
    // The 1 ms timer fires while send_data is running, which is how the watcher steps in mid-send.
    watch.start(1);
    send_data(*rig.st, drv.host());
    QVERIFY(done);
    const QStringList wire = rig.traffic();
    QCOMPARE(with_prefix(wire, QStringLiteral("QSL,")).size(), 0);
    for (const QString &w : {QStringLiteral("CIN,0,"), QStringLiteral("TIN,0,"), QStringLiteral("GIN,0,"),
                             QStringLiteral("SIN,0,"), QStringLiteral("ACC,0"), QStringLiteral("AGT,0")})
        QVERIFY2(with_prefix(wire, w).isEmpty(), qPrintable(w));
    if (close_window) {
        // Stopped within the first system, without a word.
        QVERIFY(rig.boxes.shown.isEmpty());
        QVERIFY(with_prefix(wire, QStringLiteral("CIN,")).size() < 3);
        QCOMPARE(with_prefix(wire, QStringLiteral("CSY,")).size(), 1);
    } else {
        // When the scanner falls silent, a summary is shown, counting no system as complete.
        const QString summary = rig.boxes.last_text();
        QVERIFY2(summary.startsWith(QStringLiteral("Send Data ended before every system was sent.")), qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("The scanner stopped answering; the send was ended.")));
        QVERIFY(summary.contains(QStringLiteral("Systems sent completely: 0 of 3.")));
    }
}

// Names longer than the scanner takes, as an import leaves them in a working
// file: each goes out cut to 16 characters, so no record stays empty.
void TestSendLink::long_names_are_cut_to_the_scanner()
{
    LinkRig rig;
    QVERIFY(rig.start_sim({}));
    AppState &st = *rig.st;
    // Each name below is longer than 16 characters: "County Sheriff Department" must come out as
    // "County Sheriff D", its first 16.
    base_system(st, 1, QStringLiteral("County Sheriff Department"), QStringLiteral("0"), QStringLiteral("1"));
    group(st, 1, 1, QStringLiteral("Dispatch and Tactical"), QStringLiteral("1"), true);
    write_text_lines(channel_workfile(st, 1),
                     workfile_lines(QStringLiteral("C"), 20,
                                    {{q({"0155.4500", "Sheriff Dispatch North District", "Off", "", "Off", "Off", "Off",
                                         "Auto", "", "NFM", "", ""})}}));
    base_system(st, 2, QStringLiteral("Edacs Net"), QStringLiteral("9"), QStringLiteral("2"));
    group(st, 2, 1, QStringLiteral("Fire"), QStringLiteral("5"), true);
    write_text_lines(channel_workfile(st, 2),
                     workfile_lines(QStringLiteral("T"), 20, {{q({"1234", "Fire Dispatch Main 22x", "Off", "Off", "Auto", "", ""})}}));
    st.image.sysqkeys = QString(100, QLatin1Char('0'));
    SendDriver drv{rig, {1, 2}, {}, {}};
    send_data(st, drv.host());
    // No box at all, so cutting a name is not reported.
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.texts().join('|')));
    const QStringList mem = dump(rig);
    QVERIFY2(!with_prefix(mem, QStringLiteral("SYS,CNV,County Sheriff D,")).isEmpty(), qPrintable(mem.join('|')));
    // "Dispatch and Tactical" becomes "Dispatch and Tac", and the channel and talkgroup names keep
    // their first 16 characters the same way.
    QCOMPARE(with_prefix(mem, QStringLiteral("GRP,")).value(0).section(QLatin1Char(','), 1, 1), QStringLiteral("Dispatch and Tac"));
    QCOMPARE(with_prefix(mem, QStringLiteral("CIN,")).value(0).section(QLatin1Char(','), 1, 2),
             QStringLiteral("Sheriff Dispatch,01554500"));
    QCOMPARE(with_prefix(mem, QStringLiteral("TIN,")).value(0).section(QLatin1Char(','), 1, 2),
             QStringLiteral("Fire Dispatch Ma,1234"));
}

void TestSendLink::upload_list_sorts_by_quickkey()
{
    TestEnv env;
    auto st = env.make_state();
    // Field 2 holds each system's key as text; "None" has an empty one.
    const QList<QPair<QString, QString>> systems = {
        {"None", ""}, {"Zero", "1"}, {"Two", "3"}, {"One", "2"}, {"Ten", "11"}, {"Eleven", "12"}};
    QList<int> order;
    for (int i = 0; i < systems.size(); ++i) {
        base_system(*st, i + 1, systems[i].first, QStringLiteral("0"), QStringLiteral("1"));
        st->image.sysdata[i + 1][2] = systems[i].second;
        order << i + 1;
    }
    Com396 w(*st);
    w.set_caption(QStringLiteral("Send Data"));
    w.set_upload_slots(order);
    w.frames_on(); // as after the connection: sorting works while "Send to Scanner" can be used
    auto *list = w.findChild<QTreeWidget *>(QStringLiteral("ListView2"));
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(1);
        return out;
    };
    // The expected order pins how column 3 sorts, with the system without a key last.
    w.sort_upload_list(3);
    QCOMPARE(names(), (QStringList{"One", "Two", "Zero", "Eleven", "Ten", "None"}));
    w.sort_upload_list(1); // the first click on "Name" sorts descending
    QCOMPARE(names(), (QStringList{"Zero", "Two", "Ten", "One", "None", "Eleven"}));
    // A second click on Name turns the order round.
    w.sort_upload_list(1);
    QCOMPARE(names().first(), QStringLiteral("Eleven"));
    w.sort_upload_list(0); // "#" does nothing
    QCOMPARE(names().first(), QStringLiteral("Eleven"));
}

void TestSendLink::group_lines_of_a_working_file()
{
    TestEnv env;
    const QString path = env.root() + QStringLiteral("/temp9.txt");
    write_text_lines(path, workfile_lines(QStringLiteral("C"), 20, {{kMain, kTac}, {}, {kAir}}));
    // Groups 1 and 3 give their lines, while group 2 and group 21 (past the 20 groups) give none.
    QCOMPARE(send::workfile_group_lines(path, 1), (QStringList{kMain, kTac}));
    QCOMPARE(send::workfile_group_lines(path, 2), QStringList{});
    QCOMPARE(send::workfile_group_lines(path, 3), QStringList{kAir});
    QCOMPARE(send::workfile_group_lines(path, 21), QStringList{});
    // A file announcing more lines than it holds gives what is there.
    write_text_lines(path, {QStringLiteral("C"), QStringLiteral("C,\"1\",\"5\""), kMain, kTac});
    QCOMPARE(send::workfile_group_lines(path, 2), QStringList{kTac});
    // A file that does not exist gives no lines, without failing.
    QCOMPARE(send::workfile_group_lines(env.root() + QStringLiteral("/missing.txt"), 1), QStringList{});
}

QTEST_MAIN(TestSendLink)
#include "test_send_link.moc"
