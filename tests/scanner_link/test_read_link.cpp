// Reading scanner memory through the link window, against the scanner
// simulator, and Read Data turning it into the image and the tree.
#include "scanner_link/read_fixtures.h"

#include "core/image_ops.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/mainform_link.h"
#include "mainwindow/system_tree_view.h"
#include "scanner_link/records.h"

#include <QAccessible>
#include <QDir>
#include <QRadioButton>
#include <QFile>
#include <QTest>

using namespace readfix;

namespace {

// Six systems of every kind the read treats apart. The simulator's indexes:
// Police 1 (groups 2, 5; channels 3, 4), Edacs Net 6 (site 7, frequencies 8, 9,
// group 10, IDs 11, 12), Custom Mot 13 (site 14, group 15, ID 16), Speedway 17
// (group 18, channel 19), Empty Track 20, No Groups 21.
const QStringList kMemory = {
    "SYS,CNV,Police,3,2,0,2,0,NFM,1,AUTO,8",
    "QGL,1211111111",
    "GRP,Dispatch,0,0",
    "CIN,Main,01554500,NFM,64,0,0,1,0,3,0",
    "CIN,Tac \"2\",01557900,FM,127,1,1,0,1,0,5",
    "GRP,Empty,.,1",
    "SYS,EDW,Edacs Net,.,5,1,3,1,AUTO,0,MAN,12",
    "TRN,0,0,1,1,0,0,0,0,0,00000000,00000000,0,380,00000000,0,380,00000000,0,380,1",
    "TFQ,08510125,1",
    "TFQ,08512375,2",
    "GRP,Fire,5,0",
    "TIN,Fire Disp,1234,0,0,3,0",
    "TIN,EMS{1},1235,1,1,0,0",
    "SYS,M82C,Custom Mot",
    "TRN,0,0,1,0,0,0,0,0,16,2A3F0000,08510000,625,380,00000000,0,380,00000000,0,380,1",
    "MCP,08510000,08660000,625,380,08660000,08699875,1250,-12,,,,,,,,,,,,,,,,",
    "GRP,Talk",
    "TIN,Ops,2000",
    "SYS,RACE,Speedway",
    "GRP,Car 1,1",
    "CIN,Driver,04621000",
    "SYS,RACE,Empty Track",
    "SYS,CNV,No Groups",
};

} // namespace

class TestReadLink : public QObject
{
    Q_OBJECT
private slots:
    void replace_read_of_every_kind();
    void read_data_builds_the_tree();
    void add_read_without_room();
    void virtual_control_open_refuses();
    void read_choice_without_click();
};

void TestReadLink::replace_read_of_every_kind()
{
    LinkRig rig;
    QVERIFY(rig.start_sim(kMemory));
    // Something in the image before: a replace read takes its place only at the end.
    rig.st->image.sysdata[1][1] = QStringLiteral("Mine");
    QStringList names;
    rig.open({QStringLiteral("SYSTEM1")}).set_name_sink([&](const QString &n) { names << n; });
    QVERIFY(rig.census());
    QVERIFY(rig.read(0));
    QVERIFY2(rig.boxes.shown.isEmpty(), qPrintable(rig.boxes.texts().join('|')));
    QCOMPARE(rig.buffers.read_mode, 1);
    QVERIFY(rig.outcome.complete);
    QCOMPARE(rig.outcome.delivered, (QList<int>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(rig.st->image.sysdata[1][1], QStringLiteral("Mine")); // untouched while the window read

    QTRY_COMPARE_WITH_TIMEOUT(rig.count("EPG"), 2, 20000); // end of the read, then closing
    const QStringList got = rig.traffic();
    QVERIFY(got.contains(QStringLiteral("GIN,2")));   // a system's first group: no blank
    QVERIFY(got.contains(QStringLiteral("CIN, 3")));
    QVERIFY(got.contains(QStringLiteral("GIN, 7")));  // the EDACS site: head of its frequencies
    QVERIFY(got.contains(QStringLiteral("TFQ, 8")));
    QVERIFY(got.contains(QStringLiteral("MCP,13")));
    QCOMPARE(got.mid(got.size() - 2), (QStringList{"EPG", "EPG"}));
    QCOMPARE(names, (QStringList{"Main", "Tac 2", "Driver"}));

    const QList<int> done = apply_read(*rig.st, rig.buffers, rig.outcome);
    QCOMPARE(done, (QList<int>{1, 2, 3, 4, 5, 6}));
    const Image &im = rig.st->image;
    auto workfile = [&](int s) { return file_lines(channel_workfile(*rig.st, s)); };

    // Conventional.
    QCOMPARE(im.sysdata[1][1], QStringLiteral("Police"));
    QCOMPARE(im.sysdata[1][2], QStringLiteral("4"));
    QCOMPARE(im.sysdata[1][11], QStringLiteral("1"));
    QCOMPARE(im.sysdata[1][15], QStringLiteral("2"));
    // Only key 0 is held by a group ("Dispatch"): the others read as not set in the published layout.
    QCOMPARE(im.sysdata[1][14], SimProcess::by_layout<QString>("1211111111", "2222222221"));
    QCOMPARE(fields_of(im.groupdata[1][1]), (QStringList{"Dispatch", "2", "10", "0", "1"}));
    QCOMPARE(fields_of(im.groupdata[1][2]), (QStringList{"Empty", "1", "0", "1", "1"}));
    QCOMPARE(fields_of(im.groupdata[1][3]), (QStringList{"", "", "", "", ""}));
    const QStringList police = workfile(1);
    QCOMPARE(police.size(), 5);
    QCOMPARE(police[0], QStringLiteral("C") + QStringLiteral(",\"10\"").repeated(20));
    QCOMPARE(police[1], QStringLiteral("C,\"2\",\"1\"") + QStringLiteral(",\"\"").repeated(18));
    QCOMPARE(police[2], QStringLiteral("CHN,\"0155.4500\",\"Main\",\"Off\",\"67.0\",\"Off\",\"Off\",\"3\",\"Auto\",\"\","
                                       "\"NFM\",\"PRI\",\"\""));
    QVERIFY2(police[3].startsWith(QStringLiteral("CHN,\"0155.7900\",\"Tac 2\",\"On\",\"Search\"")), qPrintable(police[3]));
    QCOMPARE(police[4], QStringLiteral("CHN,,,,,,,,,,,,")); // the group without channels

    // EDACS: trunk frequencies with their LCNs, talkgroups with cleaned names.
    QCOMPARE(im.sysdata[2][10], QStringLiteral("9"));
    QCOMPARE(im.sysdata[2][11], QStringLiteral("2"));
    QCOMPARE(im.trunkfreqs[2][1][1], QStringLiteral("0851.0125"));
    QCOMPARE(im.trunkfreqs[2][1][3], QStringLiteral("1"));
    QCOMPARE(im.trunkfreqs[2][2][1], QStringLiteral("0851.2375"));
    QCOMPARE(im.trunkfreqs[2][3][1], QString());
    QCOMPARE(fields_of(im.groupdata[2][1]), (QStringList{"Fire", "2", "5", "0", "1"}));
    const QStringList edacs = workfile(2);
    QCOMPARE(edacs.size(), 4);
    QVERIFY(edacs[0].startsWith(QStringLiteral("T,\"10\"")));
    QCOMPARE(edacs[2], QStringLiteral("CHN,\"1234\",\"Fire Disp\",\"Off\",\"3\",\"Auto\",\"\",\"\""));
    QCOMPARE(edacs[3], QStringLiteral("CHN,\"1235\",\"EMS1\",\"On\",\"Off\",\"Auto\",\"\",\"\""));

    // Motorola custom plan: the band plan lands in the slot that got the system;
    // a 6.25 kHz step stays 6.25 kHz.
    QCOMPARE(im.sysdata[3][10], QStringLiteral("14"));
    QCOMPARE(im.trsdata[3][7], QStringLiteral("17"));
    QCOMPARE(im.trsdata[3][9], QStringLiteral("0851.0000"));
    QCOMPARE(im.trsdata[3][10], QStringLiteral("006.25"));
    QCOMPARE(rec::step_to_scanner(im.trsdata[3][10]), QStringLiteral("0625"));
    QCOMPARE((QStringList{im.bandplan[3][1], im.bandplan[3][2], im.bandplan[3][3], im.bandplan[3][4]}),
             (QStringList{"0851.0000", "0866.0000", "6.25", "380"}));
    QCOMPARE(im.bandplan[3][7], QStringLiteral("12.50"));
    QCOMPARE(im.bandplan[3][9], QString());
    QCOMPARE(im.bandplan[2][1], QString());

    // Race systems, with cars and without: race files either way.
    QCOMPARE(im.sysdata[4][11], QStringLiteral("3"));
    QCOMPARE(fields_of(im.groupdata[4][1]), (QStringList{"Car 1", "1", "1", "0", "1"}));
    const QStringList race = workfile(4);
    QCOMPARE(race[0], QStringLiteral("R") + QStringLiteral(",\"10\"").repeated(99));
    QCOMPARE(race.size(), 3);
    const QStringList empty_race = workfile(5);
    QCOMPARE(empty_race.value(0), QStringLiteral("R") + QStringLiteral(",\"10\"").repeated(99));
    QCOMPARE(im.groupdata[5][99][5], QStringLiteral("0"));
    QCOMPARE(workfile(6).value(0), QStringLiteral("C") + QStringLiteral(",\"10\"").repeated(20));
    QCOMPARE(im.groupdata[6][20][5], QStringLiteral("0"));

    QVERIFY(!QDir(rig.outcome.staging_dir).exists());
    QVERIFY(file_lines(rig.st->dirs.work_dir + QStringLiteral("/readdata.txt")).contains(QStringLiteral("end progmode")));
}

void TestReadLink::read_data_builds_the_tree()
{
    LinkRig rig; // the world and the simulator; the program brings its own state
    QVERIFY(rig.start_sim(kThree));
    rig.st->settings->sync();
    Application app(rig.env.settings_file());
    app.start();
    MainForm *main = app.mainform();
    AppState &st = app.state();
    st.comport = LinkRig::kPort;
    auto keys = [&] {
        QStringList out;
        for (const QString &k : main->TreeView1()->keys())
            if (k.startsWith(QLatin1String("SYSTEM")))
                out << k;
        return out;
    };
    QCOMPARE(keys(), QStringList{"SYSTEM1"});
    st.image.sysqkeys[5] = QLatin1Char('2');

    // Replace: the tree holds exactly the systems read, system 1 is open.
    ReadDataHost host = read_data_host(*main);
    host.window_opened = read_when_connected(rig, 0);
    QCOMPARE(read_data(st, host, main), (QList<int>{1, 2, 3}));
    QCOMPARE(keys(), (QStringList{"SYSTEM1", "SYSTEM2", "SYSTEM3"}));
    QVERIFY(main->TreeView1()->find(tree::group_key(3, 1)));
    QCOMPARE(st.cur_syst, 1);
    QCOMPARE(st.syst_class, 0);
    QCOMPARE(st.image.sysdata[2][1], QStringLiteral("Bravo"));
    QCOMPARE(st.image.sysqkeys, QString(100, QLatin1Char('1'))); // reset with the image

    // Add: the earlier systems stay, the read ones take the free slots.
    st.image.sysqkeys[5] = QLatin1Char('2');
    const QString before = st.image.sysqkeys;
    host.window_opened = read_when_connected(rig, 1, true, {1, 3});
    QCOMPARE(read_data(st, host, main), (QList<int>{4, 5}));
    QCOMPARE(keys(), (QStringList{"SYSTEM1", "SYSTEM2", "SYSTEM3", "SYSTEM4", "SYSTEM5"}));
    QCOMPARE(st.image.sysdata[4][1], QStringLiteral("Alpha"));
    QCOMPARE(st.image.sysdata[5][1], QStringLiteral("Charlie"));
    QCOMPARE(st.image.sysqkeys, before);
    QCOMPARE(file_lines(channel_workfile(st, 5)).size(), 4);
    QVERIFY(rig.boxes.shown.isEmpty());
    main->close();
}

void TestReadLink::add_read_without_room()
{
    LinkRig rig;
    rig.st->edition.max_systems = 3;
    QVERIFY(rig.start_sim(kThree));

    // Every slot taken: said before anything is read.
    rig.open({"SYSTEM1", "SYSTEM2", "SYSTEM3"});
    QVERIFY(rig.census());
    rig.click("Check2");
    rig.click("option1(0)");
    rig.click("Command5");
    QCOMPARE(rig.boxes.texts(), QStringList{"There is no free system slot: the browser already holds 3 systems.\n"
                                            "Nothing was read."});
    QCOMPARE(rig.buffers.read_mode, 0);
    QVERIFY(!rig.traffic().contains(QStringLiteral("GIN,2")));
    rig.win.reset();

    // Room for one of three: the user agrees, the first is read, the others are named.
    rig.boxes.clear();
    rig.open({"SYSTEM1", "SYSTEM3"});
    QVERIFY(rig.census());
    QVERIFY(rig.read(0, true));
    QCOMPARE(rig.boxes.shown.size(), 2);
    QCOMPARE(rig.boxes.shown[0].text, QStringLiteral("Only 1 of the 3 chosen systems fit into the free system slots.\n"
                                                     "Left out: Bravo, Charlie\n\nRead the first 1?"));
    QVERIFY(rig.boxes.shown[1].text.contains(QLatin1String("- Charlie (no free system slot)")));
    QCOMPARE(rig.buffers.read_mode, 2);
    QCOMPARE(rig.outcome.delivered, QList<int>{2});
    QCOMPARE(rig.buffers.read_slots[2], 1);
}

void TestReadLink::virtual_control_open_refuses()
{
    LinkRig rig;
    rig.st->live_open = 1;
    FakeHost fake;
    bool opened = false;
    fake.drive = [&](Com396 &) { opened = true; };
    QVERIFY(read_data(*rig.st, fake.host()).isEmpty());
    QCOMPARE(rig.boxes.texts(), QStringList{"Close Virtual Control before uploading data to scanner"});
    QVERIFY(!opened);
}

// A read choice counts whatever checks it: the keyboard or a screen
// reader's action, not only a mouse click.
void TestReadLink::read_choice_without_click()
{
    LinkRig rig;
    QVERIFY(rig.start_sim(kThree));
    rig.open();
    QVERIFY(rig.census());
    auto *read = rig.child<QAbstractButton>(QStringLiteral("Command5"));
    auto *all = rig.child<QRadioButton>(QStringLiteral("option1(0)"));
    auto *selected = rig.child<QRadioButton>(QStringLiteral("option1(1)"));
    QVERIFY(!read->isEnabled());

    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(selected);
    QVERIFY(a && a->actionInterface());
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(selected->isChecked());
    QVERIFY(read->isEnabled());

    // Up from "Read Selected System": "Read All Systems" ticks every system.
    selected->setFocus();
    QTest::keyClick(selected, Qt::Key_Up);
    QVERIFY(all->isChecked());
    auto *list = rig.child<QTreeWidget>(QStringLiteral("ListView1"));
    QVERIFY(list->topLevelItemCount() > 0);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        QCOMPARE(list->topLevelItem(i)->checkState(0), Qt::Checked);
}

QTEST_MAIN(TestReadLink)
#include "test_read_link.moc"
