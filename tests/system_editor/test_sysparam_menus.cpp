// The system parameters window's own menu bar and buttons: forwarded commands,
// clearing file names, enabling group keys for all systems, the data folder
// and the web site button. Also the location tab inside the window.
#include "core/appstate.h"
#include "core/image.h"
#include "platform/http.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// Returns the first action anywhere under the window's menu bar whose caption matches exactly, or
// nullptr when none does, so a renamed entry fails the QVERIFY in the forwarding test.
QAction *entry(FormGeneral &w, const QString &caption)
{
    // findChildren searches recursively, so actions inside submenus are found as well as top-level
    // ones.
    for (QAction *a : w.menu_bar()->findChildren<QAction *>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

class TestSysparamMenus : public QObject
{
    Q_OBJECT
private slots:
    void entries_forward_by_name_data();
    void entries_forward_by_name();
    void clear_filenames();
    void enable_group_keys_and_buttons();
    void location_travels_with_the_system();
};

// Each row pairs a menu caption with the one command name the window must pass on for it.
void TestSysparamMenus::entries_forward_by_name_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("command");
    QTest::newRow("save") << "Save System" << "savenu_Click";
    QTest::newRow("send") << "Send Data" << "mnu_send_Click";
    QTest::newRow("change all") << "Set Parameters for All Systems" << "easysys";
    QTest::newRow("overview") << "Overview per System" << "Command2_Click";
    QTest::newRow("status") << "System Quickkey Status" << "sysqkeys_Click";
    QTest::newRow("manual") << "Read Software Manual" << "open_manual";
}

void TestSysparamMenus::entries_forward_by_name()
{
    QFETCH(QString, caption);
    QFETCH(QString, command);
    TestEnv env;
    auto st = env.make_state();
    FormGeneral w(*st);
    QStringList asked;
    FormGeneralLinks links;
    // Every forwarded name is recorded, so a second call or a wrong name makes the list differ
    // from the single expected entry.
    links.command = [&](const QString &name) { asked << name; };
    w.set_links(links);
    QAction *a = entry(w, caption);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(asked, QStringList{command});
}

// The window asks first, and only a Yes clears the file name of every system, not just the shown
// one.
void TestSysparamMenus::clear_filenames()
{
    TestEnv env;
    auto st = env.make_state();
    ui::ScriptedService boxes;
    st->image.memfiles[1][0] = QStringLiteral("/data/Fire.mem");
    st->image.memfiles[7][0] = QStringLiteral("/data/Police.mem");
    FormGeneral w(*st);
    // With No the confirmation still shows its text and title, but slot 7 keeps its name.
    boxes.answers = {ui::Answer::No};
    entry(w, QStringLiteral("Clear Filenames of All Systems"))->trigger();
    QCOMPARE(boxes.last_text(), QStringLiteral("All filenames of all systems will be cleared. Are you sure?"));
    QCOMPARE(boxes.shown.last().title, QStringLiteral("Delete Filenames?"));
    QCOMPARE(st->image.memfiles[7][0], QStringLiteral("/data/Police.mem"));
    // Yes clears both slots 1 and 7 and empties the filetext box, so the window's view matches the
    // image.
    boxes.answers = {ui::Answer::Yes};
    entry(w, QStringLiteral("Clear Filenames of All Systems"))->trigger();
    QCOMPARE(st->image.memfiles[1][0], QString());
    QCOMPARE(st->image.memfiles[7][0], QString());
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("filetext"))->text(), QString());
}

// One menu entry and three buttons, checked in turn on a single window and state.
void TestSysparamMenus::enable_group_keys_and_buttons()
{
    TestEnv env;
    auto st = env.make_state();
    ui::ScriptedService boxes;
    st->image.sysdata[3][14] = QStringLiteral("1200000000");
    FormGeneral w(*st);
    QStringList asked;
    FormGeneralLinks links;
    links.command = [&](const QString &name) { asked << name; };
    w.set_links(links);
    entry(w, QStringLiteral("Enable Group Qkeys for all Systems"))->trigger();
    // Slot 3 starts as "1200000000" and ends as all ones; the last slot, max_systems(), is
    // rewritten too, so the loop includes the upper bound.
    QCOMPARE(st->image.sysdata[3][14], QStringLiteral("1111111111"));
    QCOMPARE(st->image.sysdata[st->max_systems()][14], QStringLiteral("1111111111"));
    // The shown window's boxes follow the image at once: the tenth box, Check3(9), is now checked.
    QVERIFY(w.Check3(9)->isChecked());

    w.findChild<QPushButton *>(QStringLiteral("qkey_overview"))->click();
    w.findChild<QPushButton *>(QStringLiteral("qkey_status"))->click();
    QCOMPARE(asked, (QStringList{"Command2_Click", "sysqkeys_Click"}));

    const QString folder = env.root() + QStringLiteral("/mydata");
    // One scripted folder answer is given. The first click takes it into dirs.datadir and Label7;
    // the second click finds no answer left and changes nothing.
    boxes.file_answers = {folder};
    w.findChild<QPushButton *>(QStringLiteral("datadir_button"))->click();
    QCOMPARE(st->dirs.datadir, folder);
    QCOMPARE(w.Label7()->text(), folder);
    w.findChild<QPushButton *>(QStringLiteral("datadir_button"))->click(); // cancelled
    QCOMPARE(st->dirs.datadir, folder);

    QList<QUrl> opened;
    shell::set_opener([&](const QUrl &u) { opened << u; });
    w.findChild<QPushButton *>(QStringLiteral("open_website"))->click(); // empty: nothing
    w.findChild<QLineEdit *>(QStringLiteral("webtekst"))->setText(QStringLiteral("www.example.org/fire"));
    w.findChild<QPushButton *>(QStringLiteral("open_website"))->click();
    // Resetting the opener keeps later code from calling a lambda that captures this function's
    // local list.
    shell::set_opener({});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().host(), QStringLiteral("www.example.org"));
}

void TestSysparamMenus::location_travels_with_the_system()
{
    TestEnv env;
    auto st = env.make_state();
    st->image.sysdata[1][1] = QStringLiteral("Fire");
    // Field 18 packs the location as LAT, LON and ZLV parts in one string.
    st->image.sysdata[1][18] = QStringLiteral("LAT40.7128LON-74.006ZLV10");
    st->cur_syst = 1;
    FormGeneral w(*st);
    w.vulmetdata(1);
    QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text7"))->text(), QStringLiteral("40.7128"));
    w.findChild<QLineEdit *>(QStringLiteral("Text7"))->setText(QStringLiteral("40.50"));
    w.bewaar_global(1);
    // Only the LAT part is rewritten, and 40.50 is stored as 40.5; the LON and ZLV parts stay as
    // they were.
    QCOMPARE(st->image.sysdata[1][18], QStringLiteral("LAT40.5LON-74.006ZLV10"));
}

QTEST_MAIN(TestSysparamMenus)
#include "test_sysparam_menus.moc"
