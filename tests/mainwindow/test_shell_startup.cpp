/*
 * Runs the whole application through startup, shutdown, its timers, the system tree and several
 * dialogs, with every test building its own private environment and checking both the widgets and
 * what reaches the settings store and the disk. Program ties one TestEnv, a scripted message-box
 * service and the Application together; start() must run before st(), since the state belongs to
 * the application it creates. start() replaces the backup action with a counter that also records
 * the autobackup flag at the moment of the call. The free helpers find tree nodes by key and click
 * them at the centre of their on-screen rectangle.
 */
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/softoptions.h"
#include "core/workfile_paths.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/softset.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "settings_editor/form_closecall.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"
#include "webdb_import/xml_page_window.h"
#include "platform/window_registry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QApplication>
#include <QTest>

namespace {

// One run of the program in a private world.
struct Program
{
    TestEnv env;
    // Tests script answers and read the shown boxes through this member; declared before app, so
    // the language destroys app first and this service after it.
    ui::ScriptedService boxes;
    std::unique_ptr<Application> app;
    // Counts calls of the replaced backup action.
    int backups = 0;
    // Stays -1 until the first backup; afterwards holds the autobackup value the state had inside
    // that call.
    int backup_flag = -1;

    // Builds a new SettingsStore on the environment's settings file on every call, so a test can
    // check what the application has written.
    SettingsStore store() const { return SettingsStore(env.settings_file()); }
    // Called before start() so that startup reads the preset value.
    void preset(const QString &key, const QString &value) { store().save_setting(key, value); }
    QString stored(const QString &key) const { return store().get_setting(key, QStringLiteral("<none>x")); }

    // Creates the application from the private settings file and starts it; the backup hook is
    // installed only after start() returns.
    MainForm *start()
    {
        app = std::make_unique<Application>(env.settings_file());
        app->start();
        MainForm *m = app->mainform();
        // The lambda captures this and reads app at call time, so backup_flag tells whether the
        // application had set autobackup before it ran the backup.
        m->set_backup_action([this] {
            ++backups;
            backup_flag = app->state().autobackup;
        });
        return m;
    }
    // Dereferences app, so this is valid only after start().
    AppState &st() { return app->state(); }
};

// Returns null for an unknown key; several tests rely on that to assert that a node is gone.
QTreeWidgetItem *node(MainForm *m, const QString &key) { return m->TreeView1()->find(key); }

// Clicks a tree node the way a user would, so the tree's own mouse handlers run.
void click(MainForm *m, const QString &key, Qt::MouseButton button = Qt::LeftButton)
{
    SystemTreeView *tree = m->TreeView1();
    QTreeWidgetItem *item = tree->find(key);
    // QVERIFY2 returns from this void helper on failure, so a missing key records a failure with
    // the key as its message and nothing is clicked.
    QVERIFY2(item, qPrintable(key));
    // A child of a collapsed parent has no visible rectangle, so the parent is expanded and the
    // item is scrolled into view first (the large tree has 400 systems).
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    // The rectangle is in viewport coordinates, which is why the events go to the viewport rather
    // than the tree.
    const QPoint at = tree->visualItemRect(item).center();
    if (button == Qt::RightButton) {
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
    } else {
        QTest::mouseClick(tree->viewport(), button, {}, at);
    }
}

QStringList child_texts(QTreeWidgetItem *item)
{
    QStringList out;
    // The loop condition checks item, so a null node gives an empty list.
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

} // namespace

// Each slot builds its own Program or TestEnv, so no state carries over from one test to the next.
class TestShellStartup : public QObject
{
    Q_OBJECT
private slots:
    void first_start_with_empty_store();
    void out_of_range_settings_replaced_and_written_back();
    void program_folder_layout_reads_and_writes_the_same_files();
    void shutdown_writes_settings_and_makes_the_backup();
    void shutdown_with_profile_keeps_datadir();
    void automatic_backup_every_31st_tick();
    void automatic_backup_waits_for_the_link_window();
    void selecting_another_system_keeps_the_edits();
    void right_press_selects_the_node_under_the_mouse();
    void configuration_node_is_no_system();
    void quickkey_labels_and_show_hide();
    void full_tree_and_view_switching();
    void clear_all_system_quickkeys();
    void splitter_limits();
    void live_windows_by_name();
    void xml_page_import_tells_quickkey_picker();
    void fcc_lookup_from_every_menu();
    void software_options_dialog();
    void data_folder_dialog();
};

// Starts with an empty store and checks every default that startup fills in.
void TestShellStartup::first_start_with_empty_store()
{
    Program p;
    MainForm *m = p.start();
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro software for Duvuvo BCD396T"));
    QVERIFY(m->isVisible());
    QVERIFY(m->isMaximized());
    QCOMPARE(m->panewidth(), 3000);
    QVERIFY(m->autosort_checked());
    QCOMPARE(p.st().comport, 1);
    QCOMPARE(p.st().baudrate, 115200);
    QCOMPARE(p.st().cur_syst, 1);
    QCOMPARE(p.st().prev_syst, 1);
    QCOMPARE(p.st().defgroupie, 10);
    // With defgroupie 10, tab i is visible exactly when i < 10; the remaining tabs up to kTabCount
    // are hidden.
    for (int i = 0; i < FormFreq::kTabCount; ++i)
        QCOMPARE(m->form_freq()->tab_visible(i), i < 10);
    QCOMPARE(m->TreeView1()->top_level_keys(), QStringList{QStringLiteral("SYSTEM1")});
    QTreeWidgetItem *sys1 = node(m, QStringLiteral("SYSTEM1"));
    QCOMPARE(sys1->text(0), QStringLiteral("New System 1"));
    QVERIFY(sys1->isExpanded());
    QCOMPARE(child_texts(sys1).size(), 10);
    QCOMPARE(child_texts(sys1).first(), QStringLiteral("Group1"));
    // Group keys have the form "group-", system number, "-", a space, then the group number, for
    // one- and two-digit groups alike.
    QVERIFY(node(m, QStringLiteral("group-1- 10")));
    QCOMPARE(p.st().image.sysdata[1][1], QStringLiteral("New System 1"));
    QCOMPARE(p.st().image.sysdata[1][14], QStringLiteral("1111111111"));
    QCOMPARE(p.st().image.bandplan[1][1], QStringLiteral("851.025"));
    QVERIFY(m->form_index()->isVisible());
    QVERIFY(!m->form_general()->isVisible());
    QVERIFY(!m->form_freq()->isVisible());
    QVERIFY(!m->pastel() || !m->pastel()->isVisible());
    QCOMPARE(m->action(QStringLiteral("mnu_read"))->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(!m->action(QStringLiteral("mnu_newrace"))->isVisible());
    QVERIFY(m->timer(QStringLiteral("Timer6"))->isActive());
    QCOMPARE(FormIndex::texts().size(), 9);
    // The sort codes are written back at once.
    QCOMPARE(p.store().get_setting_sub(QStringLiteral("sort"), QStringLiteral("eda_des"), QStringLiteral("x")),
             QStringLiteral("6"));
    QCOMPARE(p.stored(QStringLiteral("updatedV200")), QStringLiteral("1"));
    // On failure the message lists every text that was shown, joined by '|'.
    QVERIFY2(p.boxes.shown.isEmpty(), qPrintable(p.boxes.texts().join(QLatin1Char('|'))));
}

// Stores values outside their ranges and checks that startup replaces them and that close writes
// the replacements back.
void TestShellStartup::out_of_range_settings_replaced_and_written_back()
{
    Program p;
    p.preset(QStringLiteral("panewidth"), QStringLiteral("500"));
    p.preset(QStringLiteral("defgroupie"), QStringLiteral("25"));
    p.preset(QStringLiteral("winstate"), QStringLiteral("1"));
    p.preset(QStringLiteral("winleft"), QStringLiteral("-60"));
    p.preset(QStringLiteral("winwidth"), QStringLiteral("900"));
    p.preset(QStringLiteral("usbc"), QStringLiteral("1"));
    p.preset(QStringLiteral("autosort"), QStringLiteral("False"));
    p.store().save_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("4"));
    MainForm *m = p.start();
    // Setting usbc to 1 changes the model name in the title.
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro software for Duvuvo UBCD396T"));
    // The stored 500 is refused and 1000 is used; the same limit shows up in splitter_limits.
    QCOMPARE(m->panewidth(), 1000);
    QCOMPARE(p.st().defgroupie, 10);
    QCOMPARE(child_texts(node(m, QStringLiteral("SYSTEM1"))).size(), 10);
    QVERIFY(!m->isMaximized());
    // The default left of 100 twips is about 6 pixels at 15 twips per pixel; a range is checked
    // because the window system may move the frame a little.
    QVERIFY(m->pos().x() >= 0 && m->pos().x() < 20); // 100 twips, not -60
    // The stored width of 900 is replaced by 11640 twips, which at 15 twips per pixel is 776
    // pixels.
    QCOMPARE(m->width(), 11640 / 15);
    QVERIFY(!m->autosort_checked());
    // The stored sort code 4 is read as 3, and the store already holds 3 before close.
    QCOMPARE(p.st().freq_asc, 3);
    QCOMPARE(p.store().get_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("x")),
             QStringLiteral("3"));
    m->close();
    QCOMPARE(p.stored(QStringLiteral("panewidth")), QStringLiteral("1000"));
    QCOMPARE(p.stored(QStringLiteral("defgroupie")), QStringLiteral("10"));
    // The window started unmaximized with winstate 1, and close stores 0 for it.
    QCOMPARE(p.stored(QStringLiteral("winstate")), QStringLiteral("0"));
    QCOMPARE(p.stored(QStringLiteral("winwidth")), QStringLiteral("11640"));
    QCOMPARE(p.stored(QStringLiteral("autosort")), QStringLiteral("False"));
}

// Presets softoption19 to 0 and a com246.ini in the program folder, then checks that settings and
// data paths resolve inside the program folder, for reading and for writing alike.
void TestShellStartup::program_folder_layout_reads_and_writes_the_same_files()
{
    Program p;
    p.store().save_setting_sub(QStringLiteral("softie"), QStringLiteral("softoption19"), QStringLiteral("0"));
    p.preset(QStringLiteral("updatedV200"), QStringLiteral("1"));
    // write_text_lines returns false when the file cannot be written, which fails the test here.
    QVERIFY(write_text_lines(p.env.program() + QStringLiteral("/com246.ini"), {"[com]", "port=5", "baud=38400"}));
    MainForm *m = p.start();
    QCOMPARE(p.st().dirs.settings_dir, p.env.program());
    QCOMPARE(p.st().dirs.datadir, p.env.program() + QStringLiteral("/data"));
    // Port 5 and baud 38400 come from the com246.ini written above, in place of the defaults 1 and
    // 115200.
    QCOMPARE(p.st().comport, 5);
    QCOMPARE(p.st().baudrate, 38400);
    m->close();
    QVERIFY(QFile::exists(p.env.program() + QStringLiteral("/defdata.ini")));
    // After close, defdata.ini exists only in the program folder and not under the per-user
    // application data path.
    QVERIFY(!QFile::exists(p.env.appdata() + QStringLiteral("/Vurel/ZEK396PRO/settings/defdata.ini")));
    QCOMPARE(p.store().get_setting_sub(QStringLiteral("softie"), QStringLiteral("softoption19"), QStringLiteral("x")),
             QStringLiteral("0"));
}

// Checks everything a normal close does: windows unloaded, work files removed, one backup made,
// settings written.
void TestShellStartup::shutdown_writes_settings_and_makes_the_backup()
{
    Program p;
    MainForm *m = p.start();
    QVERIFY(QFile::exists(p.st().dirs.settings_dir));
    // A channel work file for slot 7 that close must delete.
    QVERIFY(write_text_lines(channel_workfile(p.st(), 7), {"C"}));
    m->vc_1_Click();
    QVERIFY(forms::is_loaded(QStringLiteral("lcd396")));
    // A changed software option and folder, so the checks below see that close writes the current
    // state rather than the startup values.
    p.st().softoptions[3] = 1;
    p.st().dirs.uasddir = QStringLiteral("/tmp/uasd");
    m->close();
    QVERIFY(!m->isVisible());
    QCOMPARE(p.backups, 1);
    // The backup ran with autobackup set to 1, and it is 0 again afterwards.
    QCOMPARE(p.backup_flag, 1);
    QCOMPARE(p.st().autobackup, 0);
    QCOMPARE(p.st().program_closing, 1);
    QVERIFY(!forms::is_loaded(QStringLiteral("lcd396")));
    QVERIFY(!forms::is_loaded(QStringLiteral("form_freq")));
    QVERIFY(!QFile::exists(channel_workfile(p.st(), 7)));
    QVERIFY(QFile::exists(folders::join(p.st().dirs.settings_dir, QStringLiteral("defdata.ini"))));
    // Without a profile, the stored datadir is userdata_dir.
    QCOMPARE(p.stored(QStringLiteral("datadir")), p.st().dirs.userdata_dir);
    QCOMPARE(p.stored(QStringLiteral("uasddir")), QStringLiteral("/tmp/uasd"));
    QCOMPARE(p.stored(QStringLiteral("panewidth")), QStringLiteral("3000"));
    QCOMPARE(p.stored(QStringLiteral("winstate")), QStringLiteral("2"));
    QCOMPARE(p.stored(QStringLiteral("autosort")), QStringLiteral("True"));
    QCOMPARE(p.stored(QStringLiteral("defgroupie")), QStringLiteral("10"));
    QCOMPARE(p.stored(QStringLiteral("lastprofile")), QStringLiteral("<none>"));
    QCOMPARE(p.store().get_setting_sub(QStringLiteral("softie"), QStringLiteral("softoption3"), QStringLiteral("x")),
             QStringLiteral("1"));
    // A second close request runs nothing again.
    m->close();
    // The count stays at 1 because the second close does not repeat the shutdown work.
    QCOMPARE(p.backups, 1);
}

// When a profile was loaded at startup, close leaves the stored datadir as it was but records the
// current profile.
void TestShellStartup::shutdown_with_profile_keeps_datadir()
{
    Program p;
    p.preset(QStringLiteral("datadir"), QStringLiteral("/kept"));
    p.preset(QStringLiteral("loadlast"), QStringLiteral("1"));
    p.preset(QStringLiteral("lastprofile"), QStringLiteral("/profiles/a.pfl"));
    MainForm *m = p.start();
    QCOMPARE(m->profiel(), QStringLiteral("/profiles/a.pfl"));
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro for Duvuvo BCD396T - Profile: /profiles/a.pfl"));
    // The form_freq timer is stopped so that loading the profile does not interfere with the
    // checks below.
    m->form_freq()->timer(1)->stop(); // the profile itself is not part of this test
    // Changed in the state only; the stored value below stays "/kept".
    p.st().dirs.datadir = QStringLiteral("/changed");
    m->set_profiel(QStringLiteral("/profiles/b.pfl"));
    m->close();
    QCOMPARE(p.stored(QStringLiteral("datadir")), QStringLiteral("/kept"));
    QCOMPARE(p.stored(QStringLiteral("lastprofile")), QStringLiteral("/profiles/b.pfl"));
}

// The backup fires on the 31st tick, resets the tick counter to 0 and then needs another 31 ticks.
void TestShellStartup::automatic_backup_every_31st_tick()
{
    Program p;
    MainForm *m = p.start();
    for (int i = 0; i < 30; ++i)
        m->autobackup_tick();
    QCOMPARE(p.backups, 0);
    m->autobackup_tick();
    QCOMPARE(p.backups, 1);
    QCOMPARE(p.backup_flag, 1);
    QCOMPARE(p.st().autobackup, 0);
    // autosave_ticks is 0 straight after the 31st tick.
    QCOMPARE(m->autosave_ticks(), 0);
    for (int i = 0; i < 31; ++i)
        m->autobackup_tick();
    QCOMPARE(p.backups, 2);

    // The real timer, its period shortened.
    MainTimerPeriods fast;
    fast.autobackup = 1000; // 1 ms in tests
    // The shortened period lets the real timer fire; QTRY polls for up to 20 seconds until a third
    // backup has run.
    m->set_timer_periods(fast);
    QTRY_VERIFY_WITH_TIMEOUT(p.backups >= 3, 20000);
}

// While a window named com396 is loaded, or while a command is busy, the backup is held back; it
// runs on the first tick after both have ended.
void TestShellStartup::automatic_backup_waits_for_the_link_window()
{
    Program p;
    MainForm *m = p.start();
    // Timer6 is stopped so only the manual ticks below count.
    m->timer(QStringLiteral("Timer6"))->stop();
    auto *link = new QWidget(m, Qt::Window);
    link->setObjectName(QStringLiteral("com396"));
    // Registered by name so that the backup check can find it as a loaded form.
    forms::register_form(link);
    // 40 ticks is past the 31 normally needed, yet no backup runs.
    for (int i = 0; i < 40; ++i)
        m->autobackup_tick();
    QCOMPARE(p.backups, 0);
    unload_form_by_name(QStringLiteral("com396"));
    {
        // The scope marks a command as busy until the closing brace, so the next tick outside it
        // is free again.
        CommandBusyScope busy(p.st());
        m->autobackup_tick();
        QCOMPARE(p.backups, 0);
    }
    // This single tick is enough, which shows the counter was not reset while the backup waited.
    m->autobackup_tick(); // the first free tick
    QCOMPARE(p.backups, 1);
    QCOMPARE(m->autosave_ticks(), 0);
}

// Switching systems in the tree commits the edits of the system that was shown and reloads them
// when it is selected again.
void TestShellStartup::selecting_another_system_keeps_the_edits()
{
    Program p;
    MainForm *m = p.start();
    // A new system becomes current at once and the general parameters window is shown.
    m->add_newsys();
    QVERIFY(node(m, QStringLiteral("SYSTEM2")));
    QCOMPARE(p.st().cur_syst, 2);
    QVERIFY(m->form_general()->isVisible());

    click(m, QStringLiteral("group-1- 3"));
    QCOMPARE(m->browser_kind(), QStringLiteral("GROUP"));
    QCOMPARE(m->browser_system(), QStringLiteral("1"));
    QCOMPARE(m->browser_group(), QStringLiteral("3"));
    QCOMPARE(p.st().cur_syst, 1);
    QVERIFY(m->form_freq()->isVisible());
    QVERIFY(!m->form_general()->isVisible());
    // Group 3 selects tab index 2, the tabs being counted from 0.
    QCOMPARE(m->form_freq()->tabs()->currentIndex(), 2);
    // Edits to row 1 of the group's table and to the system name, none of them saved yet.
    m->form_freq()->memtabel(2).set_text(1, 1, QStringLiteral("151.0000"));
    m->form_freq()->memtabel(2).set_text(1, 2, QStringLiteral("Fire"));
    m->form_general()->systext()->setText(QStringLiteral("County"));

    click(m, QStringLiteral("SYSTEM2"));
    QCOMPARE(p.st().cur_syst, 2);
    QVERIFY(m->form_general()->isVisible());
    // The table is empty for system 2, while the system 1 name has been committed into the image
    // and a work file for system 1 exists.
    QCOMPARE(m->form_freq()->memtabel(2).text(1, 2), QString());
    QCOMPARE(p.st().image.sysdata[1][1], QStringLiteral("County"));
    QVERIFY(QFile::exists(channel_workfile(p.st(), 1)));

    click(m, QStringLiteral("group-1- 3"));
    QCOMPARE(p.st().cur_syst, 1);
    // Selecting system 1 again loads the saved row back.
    QCOMPARE(m->form_freq()->memtabel(2).text(1, 2), QStringLiteral("Fire"));
    QCOMPARE(m->form_general()->systext()->text(), QStringLiteral("County"));

    // A group of the shown system only applies the parameters window and turns the tab.
    m->form_general()->systext()->setText(QStringLiteral("Metro"));
    click(m, QStringLiteral("group-1- 1"));
    QCOMPARE(p.st().image.sysdata[1][1], QStringLiteral("Metro"));
    QCOMPARE(node(m, QStringLiteral("SYSTEM1"))->text(0), QStringLiteral("Metro"));
    QCOMPARE(m->form_freq()->tabs()->currentIndex(), 0);
}

// A right press moves the selection and current system to the node under the mouse and enables
// only the context actions that fit the node's kind.
void TestShellStartup::right_press_selects_the_node_under_the_mouse()
{
    Program p;
    MainForm *m = p.start();
    m->add_newsys();
    click(m, QStringLiteral("group-1- 2"));
    QCOMPARE(m->browser_system(), QStringLiteral("1"));
    click(m, QStringLiteral("SYSTEM2"), Qt::RightButton);
    QCOMPARE(m->TreeView1()->currentItem(), node(m, QStringLiteral("SYSTEM2")));
    QCOMPARE(m->browser_kind(), QStringLiteral("SYSTEM"));
    QCOMPARE(m->browser_system(), QStringLiteral("2"));
    QCOMPARE(p.st().cur_syst, 2);
    // Renaming a group is disabled on a system node, and deleting a system is enabled.
    QVERIFY(!m->action(QStringLiteral("tree_rename_group"))->isEnabled());
    QVERIFY(m->action(QStringLiteral("tree_delete_system"))->isEnabled());
    click(m, QStringLiteral("group-1- 2"), Qt::RightButton);
    QCOMPARE(m->browser_kind(), QStringLiteral("GROUP"));
    QVERIFY(m->action(QStringLiteral("tree_rename_group"))->isEnabled());
}

// With browser_showset set, a configuration node comes first and selecting it sets cur_syst to
// 9999, a slot that has no system tables.
void TestShellStartup::configuration_node_is_no_system()
{
    Program p;
    p.preset(QStringLiteral("browser_showset"), QStringLiteral("1"));
    MainForm *m = p.start();
    QCOMPARE(m->TreeView1()->top_level_keys(), (QStringList{"settings1", "SYSTEM1"}));
    QVERIFY(node(m, QStringLiteral("settings1"))->isExpanded());
    QVERIFY(!node(m, QStringLiteral("SYSTEM1"))->isExpanded());
    click(m, QStringLiteral("settings1"));
    QCOMPARE(m->browser_kind(), QStringLiteral("SETTINGS"));
    // Current system becomes 9999 and the close-call settings window is shown.
    QCOMPARE(p.st().cur_syst, 9999);
    QVERIFY(m->form_closecall()->isVisible());
    // Timers, labels and the backup meet slot 9999 without touching a table.
    p.st().data_changed = 1;
    m->refresh_tick();
    m->automatic_backup();
    m->apply_general();
    {
        // The QuickKey overview is modal: close it as soon as it shows.
        QTimer closer;
        // Fires every 5 ms and closes whatever modal widget is active, which lets Command2_Click
        // return from its modal loop.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        closer.start(5);
        // Blocks in the modal overview until the timer closes it; the timer is destroyed at the
        // closing brace, stopping it.
        m->Command2_Click();
    }
    click(m, QStringLiteral("settings1"));
    const QString temp_dir = folders::join(p.st().dirs.work_dir, QStringLiteral("temp"));
    // The system 1 work file is removed so the check below sees whether leaving slot 9999 writes
    // one.
    QFile::remove(channel_workfile(p.st(), 1));
    click(m, QStringLiteral("SYSTEM1"));
    QCOMPARE(p.st().cur_syst, 1);
    QVERIFY(!QFile::exists(channel_workfile(p.st(), 9999)));
    QVERIFY(!QFile::exists(channel_workfile(p.st(), 1))); // nothing was committed for 9999
    // The temp folder under the work folder exists after the switch.
    QVERIFY(QDir(temp_dir).exists());
}

// Quickkey suffixes on tree labels follow the image data on refresh and can be hidden or shown
// again with the Command1 button.
void TestShellStartup::quickkey_labels_and_show_hide()
{
    Program p;
    MainForm *m = p.start();
    // A stored system quickkey of "6" shows as "Q:5"; group fields 3 and 4 set to "10" and "1"
    // show as "Q:0/L".
    p.st().image.sysdata[1][2] = QStringLiteral("6");
    p.st().image.groupdata[1][2][3] = QStringLiteral("10");
    p.st().image.groupdata[1][2][4] = QStringLiteral("1");
    p.st().data_changed = 1;
    m->refresh_tick();
    // The refresh redraws the labels and clears data_changed.
    QCOMPARE(p.st().data_changed, 0);
    QVERIFY(node(m, QStringLiteral("SYSTEM1"))->text(0).startsWith(QStringLiteral("New System 1")));
    QVERIFY(node(m, QStringLiteral("SYSTEM1"))->text(0).endsWith(QStringLiteral("Q:5")));
    QVERIFY(node(m, QStringLiteral("group-1- 2"))->text(0).endsWith(QStringLiteral("Q:0/L")));
    QCOMPARE(node(m, QStringLiteral("group-1- 1"))->text(0).trimmed(), QStringLiteral("Group1"));
    QCOMPARE(m->system_label(1), node(m, QStringLiteral("SYSTEM1"))->text(0));

    auto *button = m->findChild<QPushButton *>(QStringLiteral("Command1"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Show"));
    QCOMPARE(p.st().quickkey_labels, 0);
    // Hiding strips the suffixes and leaves the bare names.
    QCOMPARE(node(m, QStringLiteral("SYSTEM1"))->text(0), QStringLiteral("New System 1"));
    QCOMPARE(node(m, QStringLiteral("group-1- 2"))->text(0), QStringLiteral("Group2"));
    // With "Show" the refresh leaves data_changed set.
    p.st().data_changed = 1;
    m->refresh_tick();
    // While labels are hidden the refresh neither redraws nor clears the flag.
    QCOMPARE(p.st().data_changed, 1);
    QCOMPARE(node(m, QStringLiteral("SYSTEM1"))->text(0), QStringLiteral("New System 1"));
    button->click();
    QCOMPARE(button->text(), QStringLiteral("Hide"));
    QVERIFY(node(m, QStringLiteral("SYSTEM1"))->text(0).endsWith(QStringLiteral("Q:5")));

    // Pictures follow the type code.
    p.st().image.sysdata[1][10] = QStringLiteral("13");
    m->set_system_icons();
    QCOMPARE(node(m, QStringLiteral("SYSTEM1"))->data(0, SystemTreeView::PictureRole).toInt(), 20);
    QCOMPARE(node(m, QStringLiteral("group-1- 1"))->data(0, SystemTreeView::PictureRole).toInt(), 18);
}

// Fills all 400 system slots to test tree capacity, index lookups and clearing, then switches
// between the two editor views.
void TestShellStartup::full_tree_and_view_switching()
{
    Program p;
    MainForm *m = p.start();
    for (int s = 2; s <= 400; ++s) {
        p.st().image.sysdata[s][1] = QStringLiteral("Sys%1").arg(s);
        p.st().image.sysdata[s][10] = QStringLiteral("8");
        p.st().image.sysdata[s][11] = QStringLiteral("2");
        for (int g = 1; g <= 20; ++g) {
            p.st().image.groupdata[s][g][1] = QStringLiteral("G%1").arg(g);
            // Only odd groups get "1" in field 5; each system ends with 10 child nodes, matching
            // those ten odd groups.
            p.st().image.groupdata[s][g][5] = g % 2 ? QStringLiteral("1") : QStringLiteral("0");
        }
        m->vulnode1(s);
    }
    p.st().image.sysdata[7][1].clear();
    // System 7 already has a node, so the count stays 400 even though its name was cleared.
    m->vulnode1(7); // already there: nothing added twice
    QCOMPARE(m->TreeView1()->topLevelItemCount(), 400);
    QCOMPARE(node(m, QStringLiteral("SYSTEM12"))->childCount(), 10);
    QCOMPARE(node(m, QStringLiteral("SYSTEM12"))->data(0, SystemTreeView::PictureRole).toInt(), 14);
    // With every slot used there is no free system index, and 0 is returned.
    QCOMPARE(m->free_system_index(), 0);
    m->remove_system_node(12);
    QCOMPARE(m->browser_system(), QString());
    QVERIFY(!node(m, QStringLiteral("group-12- 1")));
    // Removing system 12 leaves the nodes of system 120, whose keys share the same leading digits.
    QVERIFY(node(m, QStringLiteral("group-120- 1")));
    QCOMPARE(m->free_system_index(), 12);
    QCOMPARE(m->first_system_index(), 1);
    m->list_tree_order();
    QCOMPARE(m->List3()->count(), 399);
    // The order list holds 399 entries; index 11 holds 13 because 12 was removed and indices 0 to
    // 10 hold systems 1 to 11.
    QCOMPARE(m->List3()->item(11)->text(), QStringLiteral("13"));
    // Group 2 of system 13 is the first group reported free, since its field 5 is "0".
    QCOMPARE(m->free_group_index(13), 2);
    m->tree_clear_Click();
    QCOMPARE(m->TreeView1()->topLevelItemCount(), 0);
    // After clearing, cur_syst is 0, browser_system is "0" and index 1 is free again.
    QCOMPARE(p.st().cur_syst, 0);
    QCOMPARE(m->browser_system(), QStringLiteral("0"));
    QCOMPARE(m->free_system_index(), 1);

    m->vw_cfed_Click();
    QVERIFY(m->form_closecall()->isVisible());
    // Choosing the close-call view checks its menu entry and unchecks the system editor entry, and
    // also checks mn_cfg in the general window.
    QVERIFY(m->action(QStringLiteral("vw_cfed"))->isChecked());
    QVERIFY(!m->action(QStringLiteral("vw_sysed"))->isChecked());
    QVERIFY(m->form_general()->findChild<QAction *>(QStringLiteral("mn_cfg"))->isChecked());
    m->vw_sysed_Click();
    QVERIFY(m->action(QStringLiteral("vw_sysed"))->isChecked());
    QVERIFY(m->findChild<QWidget *>(QStringLiteral("Picture2"))->isVisible());
}

// Both menu commands ask first; No changes nothing, Yes carries the command out.
void TestShellStartup::clear_all_system_quickkeys()
{
    Program p;
    MainForm *m = p.start();
    p.st().image.sysdata[1][2] = QStringLiteral("3");
    m->refresh_tree_labels();
    p.boxes.answers = {ui::Answer::No};
    m->mnu_cls_allkeys_Click();
    QCOMPARE(p.boxes.last_text(), QStringLiteral("This will clear all assigned system quickkeys.Are you sure?"));
    // The box title is a single space.
    QCOMPARE(p.boxes.shown.last().title, QStringLiteral(" "));
    QCOMPARE(p.st().image.sysdata[1][2], QStringLiteral("3"));
    p.boxes.answers = {ui::Answer::Yes};
    m->mnu_cls_allkeys_Click();
    QCOMPARE(p.st().image.sysdata[1][2], QString());
    // Clearing the quickkeys also refreshes the tree label, so the "Q:" suffix is gone.
    QCOMPARE(node(m, QStringLiteral("SYSTEM1"))->text(0), QStringLiteral("New System 1"));

    // Clear All Backup Files asks first.
    QDir().mkpath(p.st().dirs.backup_dir + QStringLiteral("/D1_T10_00_00"));
    p.boxes.answers = {ui::Answer::No};
    m->clear_backups_Click();
    QVERIFY(p.boxes.last_text().startsWith(QStringLiteral("All automatic backup files in: ")));
    QVERIFY(QDir(p.st().dirs.backup_dir + QStringLiteral("/D1_T10_00_00")).exists());
    p.boxes.answers = {ui::Answer::Yes};
    m->clear_backups_Click();
    QVERIFY(!QDir(p.st().dirs.backup_dir + QStringLiteral("/D1_T10_00_00")).exists());
    // Only the backup subfolders are removed; the backup folder itself remains.
    QVERIFY(QDir(p.st().dirs.backup_dir).exists());
}

// Limits of the splitter drag in twips, at 15 twips per pixel.
void TestShellStartup::splitter_limits()
{
    Program p;
    MainForm *m = p.start();
    m->showNormal();
    m->resize(800, 600); // 12000 twips wide
    // 900 is below the left limit, so the drag is refused and the width stays 3000.
    QVERIFY(!m->drag_sizer_to(900));
    QCOMPARE(m->panewidth(), 3000);
    QVERIFY(m->drag_sizer_to(1000));
    QCOMPARE(m->panewidth(), 1000);
    // At 12000 twips the right limit is 11000 - 15 = 10985: one pixel less than width - 1000 is
    // accepted, width - 1000 itself is refused.
    QVERIFY(!m->drag_sizer_to(m->width() * 15 - 1000));
    QVERIFY(m->drag_sizer_to(m->width() * 15 - 1015));
    p.st().data_changed = 0;
    m->sizer_released();
    // Releasing the sizer marks the data as changed.
    QCOMPARE(p.st().data_changed, 1);
}

// Live windows are found and unloaded by exact object name; opening one live window closes
// another, and a flag on the port blocks the commands below.
void TestShellStartup::live_windows_by_name()
{
    Program p;
    MainForm *m = p.start();
    m->vc_1_Click();
    QWidget *first = forms::find_form(QStringLiteral("lcd396"));
    QVERIFY(first);
    m->vc_1_Click(); // closes the open one by name, then shows a new one
    // The second click gives a different instance under the same name.
    QVERIFY(forms::find_form(QStringLiteral("lcd396")) != first);
    m->mnu_bands_Click();
    // Opening the bandscope unloads the lcd396 window.
    QVERIFY(!forms::is_loaded(QStringLiteral("lcd396")));
    QVERIFY(forms::is_loaded(QStringLiteral("frm_bandscope")));

    unload_form_by_name(QStringLiteral("FRM_BANDSCOPE")); // letter case counts
    QVERIFY(forms::is_loaded(QStringLiteral("frm_bandscope")));
    unload_form_by_name(QString());
    QVERIFY(forms::is_loaded(QStringLiteral("frm_bandscope")));

    // Guarded while a live window holds the port: nothing opens (no modal dialog here).
    p.st().live_open = 1;
    m->softset_Click();
    m->radioreference_Click();
    QVERIFY(!forms::is_loaded(QStringLiteral("FrmImportRR")));
    p.st().live_open = 0;
    m->radioreference_Click();
    QVERIFY(forms::is_loaded(QStringLiteral("FrmImportRR")));
}

// "FCC lookup" of the main window's, the channel editor's and the system
// parameters window's Internet menus (F3 there) opens the lookup window.
void TestShellStartup::fcc_lookup_from_every_menu()
{
    Program p;
    MainForm *m = p.start();
    // Finds a menu action by its visible text, for menus whose actions have no object name;
    // returns the first match or null.
    auto action_in = [](QWidget *w, const QString &caption) -> QAction * {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == caption)
                return a;
        return nullptr;
    };
    QAction *main_entry = m->findChild<QAction *>(QStringLiteral("mnu_fcc"));
    QAction *editor_entry = action_in(m->form_freq(), QStringLiteral("FCC lookup"));
    QAction *params_entry = m->form_general()->findChild<QAction *>(QStringLiteral("fcclook_Click"));
    QVERIFY(main_entry && editor_entry && params_entry);
    QCOMPARE(params_entry->shortcut(), QKeySequence(Qt::Key_F3));
    for (QAction *a : {main_entry, editor_entry, params_entry}) {
        // Any lookup window left open by the previous action is closed first, so each action is
        // checked on its own.
        if (QWidget *open = forms::find_form(QStringLiteral("fcclook")))
            open->close();
        a->trigger();
        QWidget *w = forms::find_form(QStringLiteral("fcclook"));
        QVERIFY2(w && w->isVisible(), qPrintable(a->objectName()));
    }
}

// The import window's XML conversion button opens a conversion window whose target carries a
// callback that refreshes the quickkey picker in the general window.
void TestShellStartup::xml_page_import_tells_quickkey_picker()
{
    Program p;
    MainForm *m = p.start();
    m->radioreference_Click();
    QWidget *rr = forms::find_form(QStringLiteral("FrmImportRR"));
    QVERIFY(rr);
    rr->findChild<QPushButton *>(QStringLiteral("cmdXmlConv"))->click();
    auto *xml = qobject_cast<XmlPageWindow *>(forms::find_form(QStringLiteral("rrForm1_conv")));
    QVERIFY(xml);
    // Checks that the std::function callback is set.
    QVERIFY(xml->target().quickkeys_changed);
    auto *picker = m->form_general()->findChild<QComboBox *>(QStringLiteral("Combo2"));
    // Item 6 shows key 5 marked as free.
    QCOMPARE(picker->itemText(6), QStringLiteral("5    /Free"));

    // A conversion leaves a new system on key 5, then tells.
    p.st().image.sysdata[2][1] = QStringLiteral("Imported");
    p.st().image.sysdata[2][2] = QStringLiteral("6");
    xml->target().quickkeys_changed();
    // With system 2 now holding stored value "6", key 5 is no longer free and the "/Free" mark is
    // gone.
    QCOMPARE(picker->itemText(6), QStringLiteral("5"));
}

// Runs the software options dialog against a bare state with no Application: Cancel keeps
// everything and OK writes options, group count, load-last flag and data folder.
void TestShellStartup::software_options_dialog()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    // The options are loaded before the presets below, so the presets are not overwritten by the
    // load.
    softopt::get_softopt(*st);
    st->softoptions[0] = 1;
    st->softoptions[16] = 1;
    st->softoptions[4] = 1;
    st->defgroupie = 12;
    st->settings->save_setting(QStringLiteral("loadlast"), QStringLiteral("1"));
    const QString old_dir = st->dirs.datadir;
    {
        SoftSet dlg(*st);
        QVERIFY(dlg.option_box(0)->isChecked());
        QVERIFY(!dlg.option_box(16)->isChecked());
        // Option 16 is shown unchecked and disabled although the state holds 1; option 4 is shown
        // checked but disabled.
        QVERIFY(!dlg.option_box(16)->isEnabled());
        QVERIFY(dlg.option_box(4)->isChecked());
        QVERIFY(!dlg.option_box(4)->isEnabled());
        // defgroupie 12 is the selected entry of the groups list.
        QCOMPARE(dlg.groups_list()->currentText(), QStringLiteral("12"));
        QVERIFY(dlg.loadlast_box()->isChecked());
        QCOMPARE(dlg.datadir_label()->text(), old_dir);
        QVERIFY(!dlg.tabs()->isTabVisible(3));
        // Ticking "next line" of the Name column clears and disables "CTCSS column".
        QVERIFY(dlg.option_box(2)->isEnabled());
        dlg.option_box(3)->click();
        QVERIFY(dlg.option_box(3)->isChecked());
        QVERIFY(!dlg.option_box(2)->isChecked());
        QVERIFY(!dlg.option_box(2)->isEnabled());
        dlg.option_box(3)->click();
        QVERIFY(dlg.option_box(2)->isEnabled());
        // A chosen folder shows at once; Cancel keeps datadir.
        QString shown;
        dlg.on_datadir_shown = [&](const QString &path) { shown = path; };
        boxes.file_answers = {QStringLiteral("/data/new")};
        dlg.browse_datadir();
        QCOMPARE(dlg.datadir_label()->text(), QStringLiteral("/data/new"));
        QCOMPARE(boxes.file_requests.last().title, QStringLiteral("Choose a folder:"));
        QCOMPARE(shown, QStringLiteral("/data/new"));
        dlg.cancel_clicked();
        // Cancel keeps datadir and leaves option 16 at 1, even though the dialog showed it
        // unchecked.
        QCOMPARE(st->dirs.datadir, old_dir);
        QCOMPARE(st->softoptions[16], 1);
    }
    {
        SoftSet dlg(*st);
        dlg.option_box(3)->click();
        // List index 4 is stored as defgroupie 5, one above the index.
        dlg.groups_list()->setCurrentIndex(4);
        dlg.loadlast_box()->setChecked(false);
        boxes.file_answers = {QStringLiteral("/data/new")};
        dlg.browse_datadir();
        dlg.ok_clicked();
    }
    QCOMPARE(st->softoptions[0], 1);
    // OK writes the dialog's unchecked option 16 back as 0, while option 4 stays 1.
    QCOMPARE(st->softoptions[16], 0);
    QCOMPARE(st->softoptions[3], 1);
    QCOMPARE(st->softoptions[4], 1);
    QCOMPARE(st->defgroupie, 5);
    QCOMPARE(st->dirs.datadir, QStringLiteral("/data/new"));
    QCOMPARE(st->settings->get_setting(QStringLiteral("datadir"), QStringLiteral("x")), QStringLiteral("/data/new"));
    QCOMPARE(st->settings->get_setting(QStringLiteral("loadlast"), QStringLiteral("x")), QStringLiteral("0"));
}

// The data folder dialog writes a chosen folder to the state at once; with no scripted answer,
// browse counts as cancelled.
void TestShellStartup::data_folder_dialog()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    SetupDatadir dlg(*st);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Select Default Path For Scanner Files:"));
    const QString old_dir = st->dirs.datadir;
    // No file answer has been scripted, so the request comes back empty and datadir stays.
    dlg.browse(); // cancelled
    QCOMPARE(st->dirs.datadir, old_dir);
    boxes.file_answers = {QStringLiteral("/data/other")};
    dlg.browse();
    QCOMPARE(st->dirs.datadir, QStringLiteral("/data/other"));
    QCOMPARE(dlg.datadir_label()->toolTip(), QStringLiteral("/data/other"));
}

// Builds the QApplication and runs each private slot in declared order; the moc include is needed
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestShellStartup)
#include "test_shell_startup.moc"
