// System and profile commands through the real windows.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_ops.h"
#include "core/system_file.h"
#include "core/workfile_paths.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Runs the whole application on the test environment's settings file; boxes records each message
// and file request and gives the queued answers back in order.
struct Program
{
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<Application> app;

    MainForm *start()
    {
        app = std::make_unique<Application>(env.settings_file());
        app->start();
        MainForm *m = app->mainform();
        // Timed backups would land in the middle of a test.
        m->timer(QStringLiteral("Timer6"))->stop();
        // Messages from start-up are dropped so that each test counts only its own.
        boxes.clear();
        return m;
    }
    AppState &st() { return app->state(); }
    MainForm *m() { return app->mainform(); }
    FormFreq *freq() { return app->mainform()->form_freq(); }
    QString dir(const QString &name) const
    {
        // mkpath also succeeds when the folder already exists, so the same name can be asked for
        // twice.
        const QString d = folders::join(env.root(), name);
        QDir().mkpath(d);
        return d;
    }
    // A system file with three groups whose first line holds `freq`, written by the program's own writer.
    QString make_mem(const QString &path, const QString &name, const QString &freq = QStringLiteral("155.3400"))
    {
        // A separate state with its own settings and work folder, so that building the file never
        // touches the application under test.
        auto st = std::make_unique<AppState>();
        st->settings = std::make_unique<SettingsStore>(folders::join(dir(QStringLiteral("scratch")), QStringLiteral("s.ini")));
        st->dirs.work_dir = dir(QStringLiteral("scratch"));
        QDir().mkpath(folders::join(st->dirs.work_dir, QStringLiteral("temp")));
        add_system(*st, QStringLiteral("X"), 3, 1, SystemKind::Conventional);
        st->image.sysdata[1][1] = name;
        new_channelfile(*st, 1, 20, 3, 0);
        bool ok = false;
        QStringList lines = read_text_lines(channel_workfile(*st, 1), &ok);
        // Only the first channel line is replaced: the break stops there, and the frequency given
        // is what the tests later look for in the grid and in the work files.
        for (QString &l : lines)
            if (l.startsWith(QLatin1String("CHN,"))) {
                l = QStringLiteral("CHN,\"%1\",\"%2\",\"Off\",\"\",\"Off\",\"Off\",\"Off\",\"Auto\",\"\",\"FM\",\"Off\",\"\"")
                        .arg(freq, name);
                break;
            }
        write_text_lines(channel_workfile(*st, 1), lines);
        // Slot 1 of the scratch state is written to `path` by the program's own writer.
        save_memfile(*st, path, 1);
        return path;
    }
    // Top-level texts in tree order, so tests can check both the names and their order.
    QStringList system_names() const
    {
        QStringList out;
        SystemTreeView *t = app->mainform()->TreeView1();
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            out << t->topLevelItem(i)->text(0);
        return out;
    }
    // Each backup makes one subfolder, so tests count these to see whether a backup was taken.
    QStringList backup_folders() const
    {
        return QDir(app->state().dirs.backup_dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// Keys take the form "SYSTEM<n>" for the system in slot n.
QTreeWidgetItem *node(MainForm *m, const QString &key) { return m->TreeView1()->find(key); }

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void open_system_into_free_slot();
    void failed_open_keeps_the_edits();
    void failed_open_keeps_current_system();
    void save_system_never_saved();
    void save_system_failure_reported_once();
    void quick_save_clash_names();
    void automatic_backup_folder_and_silence();
    void close_system_on_last_system();
    void close_all_asks_and_backs_up();
    void profile_round_trip_in_tree_order();
    void unreadable_profile_keeps_profile_name();
    void open_profile_asks_about_unsaved_work();
    void open_large_profile_keeps_each_system_whole();
    void startup_profile_unreadable();
    void mem_batch_import();
};

void TestFileCommands::open_system_into_free_slot()
{
    Program p;
    MainForm *m = p.start();
    const QString path = p.make_mem(folders::join(p.dir("files"), QStringLiteral("fire.mem")), QStringLiteral("Fire"));
    // Each queued file answer is used up by the next file dialog.
    p.boxes.file_answers << path;
    p.freq()->tabopen_Click();

    QCOMPARE(p.boxes.file_requests.size(), 1);
    QCOMPARE(p.boxes.file_requests[0].filter,
             QStringLiteral("ZEK396/330/246 Data Files|*.mem|UASD Data Files|*.usd|All Files|*.*"));
    QVERIFY2(p.boxes.shown.isEmpty(), qPrintable(p.boxes.texts().join('|')));
    // Slot 1 holds the new system made at start-up, so the opened file takes slot 2.
    QTreeWidgetItem *sys = node(m, QStringLiteral("SYSTEM2"));
    QVERIFY(sys);
    QCOMPARE(sys->text(0), QStringLiteral("Fire"));
    QCOMPARE(sys->childCount(), 3);
    QCOMPARE(p.st().image.memfiles[2][0], path);
    QCOMPARE(p.st().cur_syst, 2);
    QCOMPARE(p.st().prev_syst, 2);
    QCOMPARE(m->browser_system(), QStringLiteral("2"));
    QVERIFY(m->form_general()->isVisible());
    // The grid's cell (1,1) shows the frequency that make_mem wrote into the first channel line.
    QCOMPARE(p.freq()->memtabel(0).text(1, 1), QStringLiteral("155.3400"));

    // A name without ".mem" or ".MEM" in those letter cases opens nothing.
    p.boxes.file_answers << folders::join(p.dir("files"), QStringLiteral("x.Mem"));
    p.freq()->tabopen_Click();
    QVERIFY(!node(m, QStringLiteral("SYSTEM3")));
    QCOMPARE(p.st().cur_syst, 2);
}

void TestFileCommands::failed_open_keeps_the_edits()
{
    Program p;
    MainForm *m = p.start();
    m->add_newsys(); // slot 2, shown
    FormFreq *f = p.freq();
    // An unsaved edit in the grid of system 2, which a failed open must not lose.
    f->memtabel(0).set_text(1, 1, QStringLiteral("146.5200"));

    const QString bad = folders::join(p.dir("files"), QStringLiteral("bad.mem"));
    write_text_lines(bad, {QStringLiteral("not a system file")});
    p.boxes.file_answers << bad;
    f->tabopen_Click();
    QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("File not compatible, or saved in newer format")});

    // Current, previous and browsed system all stay at 2, so the edit is not stored under a slot
    // that was never filled.
    QCOMPARE(p.st().cur_syst, 2);
    QCOMPARE(p.st().prev_syst, 2);
    QCOMPARE(m->browser_system(), QStringLiteral("2"));
    QVERIFY(!node(m, QStringLiteral("SYSTEM3")));
    // The next store of the grids goes to the system they belong to.
    m->bewaar_fdata(p.st().cur_syst);
    bool ok = false;
    QVERIFY(read_text_lines(channel_workfile(p.st(), 2), &ok).join('\n').contains(QStringLiteral("146.5200")));
    QVERIFY(!QFile::exists(channel_workfile(p.st(), 3)));
}

void TestFileCommands::failed_open_keeps_current_system()
{
    // A missing system file and a missing UASD file: the current system stays.
    Program p;
    MainForm *m = p.start();
    // One answer for each of the two clicks below.
    p.boxes.file_answers << folders::join(p.dir("files"), QStringLiteral("gone.mem"))
                         << folders::join(p.dir("files"), QStringLiteral("county.usd"));
    p.freq()->tabopen_Click();
    p.freq()->tabopen_Click();
    QCOMPARE(p.st().cur_syst, 1);
    QCOMPARE(p.st().prev_syst, 1);
    QCOMPARE(m->TreeView1()->top_level_keys(), QStringList{QStringLiteral("SYSTEM1")});
    // Only the UASD importer says why (the missing system file is silent, as before).
    QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Cannot open UASD file: ")
                                          + folders::join(p.dir("files"), QStringLiteral("county.usd"))});
}

void TestFileCommands::save_system_never_saved()
{
    Program p;
    MainForm *m = p.start();
    m->form_general()->systext()->setText(QStringLiteral("A/B: test?"));
    p.freq()->savenu_Click();
    // "A/B: test?" becomes "A_B_ test_.mem": '/', ':' and '?' turn into '_' and the space stays.
    const QString expected = folders::join(p.st().dirs.datadir, QStringLiteral("A_B_ test_.mem"));
    QVERIFY2(p.boxes.shown.isEmpty(), qPrintable(p.boxes.texts().join('|')));
    QVERIFY(QFile::exists(expected));
    QCOMPARE(p.st().image.memfiles[1][0], expected);
    QCOMPARE(m->form_general()->filetext()->text(), expected);
    // A named system saves without any file dialog.
    QVERIFY(p.boxes.file_requests.isEmpty());

    // Without a name the user is asked; cancelling writes nothing.
    m->add_newsys();
    m->form_general()->systext()->setText(QString());
    p.freq()->savenu_Click();
    QCOMPARE(p.boxes.file_requests.size(), 1);
    // The save dialog offers only .mem, not the open dialog's three filters.
    QCOMPARE(p.boxes.file_requests[0].filter, QStringLiteral("ZEK330/396 data files|*.mem"));
    QVERIFY(p.st().image.memfiles[2][0].isEmpty());
}

void TestFileCommands::save_system_failure_reported_once()
{
    Program p;
    MainForm *m = p.start();
    const QString good = folders::join(p.dir("files"), QStringLiteral("first.mem"));
    p.boxes.file_answers << good;
    // A first good Save As gives the system a file that the failed one must keep.
    p.freq()->tabsaveas_Click();
    QCOMPARE(p.st().image.memfiles[1][0], good);

    // Save As into a folder that does not exist: one message, the system keeps its file.
    const QString bad = folders::join(p.env.root(), QStringLiteral("nowhere/second.mem"));
    p.boxes.file_answers << bad;
    p.freq()->tabsaveas_Click();
    QCOMPARE(p.boxes.shown.size(), 1);
    // One message naming the path, with nothing more reported after it.
    QVERIFY(p.boxes.last_text().startsWith(bad + QStringLiteral(" NOT SAVED! Error while saving:76")));
    QCOMPARE(p.st().image.memfiles[1][0], good);
    QCOMPARE(m->form_general()->filetext()->text(), good);
}

void TestFileCommands::quick_save_clash_names()
{
    Program p;
    MainForm *m = p.start();
    m->add_newsys();
    m->add_newsys();
    for (int s = 1; s <= 3; ++s)
        p.st().image.sysdata[s][1] = QStringLiteral("Fire");
    // Refreshes the General form from the current system so it shows the new name.
    m->form_general()->vulmetdata(p.st().cur_syst);
    p.freq()->quick_save();

    const QString dd = p.st().dirs.datadir;
    // Each clash gets a suffix: the second Fire is saved as "Fire_1" and the third as "Fire_1_2".
    const QStringList expected{QStringLiteral("Fire.mem"), QStringLiteral("Fire_1.mem"), QStringLiteral("Fire_1_2.mem")};
    for (int s = 1; s <= 3; ++s) {
        QCOMPARE(p.st().image.memfiles[s][0], folders::join(dd, expected[s - 1]));
        QCOMPARE(p.st().image.memfiles[s][1], QStringLiteral("1"));
        QVERIFY(QFile::exists(folders::join(dd, expected[s - 1])));
    }
    // The file box follows the current system, which is slot 3 after the two additions.
    QCOMPARE(m->form_general()->filetext()->text(), p.st().image.memfiles[3][0]);
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestFileCommands::automatic_backup_folder_and_silence()
{
    Program p;
    MainForm *m = p.start();
    timing::set_clock([] { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3)); });
    m->automatic_backup();
    // The folder is "D" plus the day of the month and "T" plus hours, minutes and seconds: the
    // fixed clock gives D7_T09_05_03.
    const QString folder = folders::join(p.st().dirs.backup_dir, QStringLiteral("D7_T09_05_03"));
    QVERIFY(QFile::exists(folders::join(folder, QStringLiteral("New System 1.mem"))));
    // A backup copy does not become the system's own file, and autobackup reads 0 afterwards.
    QVERIFY(p.st().image.memfiles[1][0].isEmpty());
    QVERIFY(m->form_general()->filetext()->text().isEmpty());
    QCOMPARE(p.st().autobackup, 0);

    // A backup that can't be written says nothing and logs nothing.
    timing::set_clock([] { return QDateTime(QDate(2025, 3, 8), QTime(10, 0, 0)); });
    // A plain file stands where the backup folder should be, so no folder can be made under it.
    const QString blocker = folders::join(p.env.root(), QStringLiteral("blocker"));
    write_text_lines(blocker, {QStringLiteral("x")});
    p.st().dirs.backup_dir = blocker;
    m->automatic_backup();
    QVERIFY(p.boxes.shown.isEmpty());
    QVERIFY(!QFile::exists(folders::join(p.st().dirs.work_dir, QStringLiteral("log/save.err"))));

    // Program exit makes one more.
    p.st().dirs.backup_dir = folders::join(p.env.root(), QStringLiteral("exit-backups"));
    m->close();
    // The exit backup uses the clock set above, hence D8_T10_00_00.
    QVERIFY(QFile::exists(folders::join(p.st().dirs.backup_dir, QStringLiteral("D8_T10_00_00/New System 1.mem"))));
}

void TestFileCommands::close_system_on_last_system()
{
    Program p;
    MainForm *m = p.start();
    p.freq()->show();
    p.boxes.answers << ui::Answer::Cancel;
    p.freq()->cls_sys_Click();
    // Cancel keeps the system, yet a backup folder was still made.
    QVERIFY(node(m, QStringLiteral("SYSTEM1")));
    QCOMPARE(p.boxes.shown.size(), 1);
    const ui::MessageRecord box = p.boxes.shown[0];
    QCOMPARE(box.text, QStringLiteral("Save data?"));
    QCOMPARE(box.title, QStringLiteral("Warning"));
    QCOMPARE(box.buttons, ui::Buttons::YesNoCancel);
    QCOMPARE(box.icon, ui::Icon::Critical);
    QCOMPARE(p.backup_folders().size(), 1);

    // No closes the system without saving it and clears its name.
    p.boxes.answers << ui::Answer::No;
    p.freq()->cls_sys_Click();
    QVERIFY(!node(m, QStringLiteral("SYSTEM1")));
    QVERIFY(p.st().image.sysdata[1][1].isEmpty());
    QVERIFY(!p.freq()->isVisible());
    QVERIFY(!m->form_general()->isVisible());
    // With no system left, the browser shows "0" and the previous system is 0.
    QCOMPARE(m->browser_system(), QStringLiteral("0"));
    QCOMPARE(p.st().prev_syst, 0);

    // Nothing left to close.
    p.boxes.clear();
    p.freq()->cls_sys_Click();
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestFileCommands::close_all_asks_and_backs_up()
{
    Program p;
    MainForm *m = p.start();
    p.boxes.file_answers << p.make_mem(folders::join(p.dir("files"), QStringLiteral("fire.mem")), QStringLiteral("Fire"));
    p.freq()->tabopen_Click();
    // A profile name that close-all must clear.
    m->set_profiel(QStringLiteral("/somewhere/p.pfl"));
    const QString datadir = folders::join(p.env.root(), QStringLiteral("stored-data"));
    p.app->state().settings->save_setting(QStringLiteral("datadir"), datadir);
    timing::set_clock([] { return QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)); });

    p.boxes.answers << ui::Answer::Cancel;
    // Cancel closes nothing: both systems stay.
    p.freq()->cs_syst_Click();
    QCOMPARE(p.boxes.last_text(), QStringLiteral("Quick Save System Files First?"));
    QCOMPARE(p.boxes.shown.last().buttons, ui::Buttons::YesNoCancel);
    QCOMPARE(p.system_names().size(), 2);

    p.boxes.answers << ui::Answer::No;
    p.freq()->cs_syst_Click();
    const QDir backup(folders::join(p.st().dirs.backup_dir, QStringLiteral("D2_T03_04_05")));
    // Both systems are backed up under the clock's folder before they are closed.
    QCOMPARE(backup.entryList(QDir::Files), (QStringList{QStringLiteral("Fire.mem"), QStringLiteral("New System 1.mem")}));
    QCOMPARE(m->TreeView1()->topLevelItemCount(), 0);
    QVERIFY(p.st().image.memfiles[2][0].isEmpty());
    QVERIFY(m->profiel().isEmpty());
    // The data folder is read again from the setting written above and shown in Label7.
    QCOMPARE(p.st().dirs.datadir, datadir);
    QCOMPARE(m->form_general()->Label7()->text(), datadir);
    QVERIFY(!p.freq()->isVisible());
}

void TestFileCommands::profile_round_trip_in_tree_order()
{
    Program p;
    MainForm *m = p.start();
    // With AutoSort off, the tree keeps the order in which systems were opened.
    m->action(QStringLiteral("tree_autosort"))->setChecked(false);
    const QString files = p.dir("files");
    p.boxes.file_answers << p.make_mem(folders::join(files, QStringLiteral("charlie.mem")), QStringLiteral("Charlie"))
                         << p.make_mem(folders::join(files, QStringLiteral("alpha.mem")), QStringLiteral("Alpha"));
    p.freq()->tabopen_Click();
    p.freq()->tabopen_Click();
    const QStringList order{QStringLiteral("New System 1"), QStringLiteral("Charlie"), QStringLiteral("Alpha")};
    QCOMPARE(p.system_names(), order);

    const QString prof = folders::join(files, QStringLiteral("set.pfl"));
    p.boxes.file_answers << prof;
    p.freq()->save_prof_Click();
    QCOMPARE(m->profiel(), prof);
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro for Duvuvo BCD396T - Profile: ") + prof);
    bool ok = false;
    const QStringList lines = read_text_lines(prof, &ok);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("ZEK396 PRF V1.01"));
    QCOMPARE(lines[2], folders::join(files, QStringLiteral("charlie.mem")));

    p.boxes.answers << ui::Answer::No;
    p.freq()->cs_syst_Click();
    QVERIFY(p.system_names().isEmpty());

    p.boxes.file_answers << prof;
    p.boxes.clear();
    // The profile brings back the same three systems, in the saved order, with Charlie in slot 2
    // and Alpha in slot 3.
    p.freq()->open_prof_Click();
    QVERIFY2(p.boxes.shown.isEmpty(), qPrintable(p.boxes.texts().join('|')));
    QCOMPARE(p.system_names(), order);
    QCOMPARE(p.st().image.sysdata[2][1], QStringLiteral("Charlie"));
    QCOMPARE(p.st().image.memfiles[3][0], folders::join(files, QStringLiteral("alpha.mem")));
    QCOMPARE(p.st().cur_syst, 1);
    QCOMPARE(m->profiel(), prof);

    // With AutoSort ticked the opened tree is sorted by name, and the profile follows the tree.
    m->action(QStringLiteral("tree_autosort"))->setChecked(true);
    p.freq()->open_profie2(prof);
    QCOMPARE(p.system_names(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Charlie"), QStringLiteral("New System 1")}));
    p.freq()->save_prof_Click();
    // After the sorted open, Save Profile writes Alpha first, following the tree.
    QCOMPARE(read_text_lines(prof, &ok)[1], folders::join(files, QStringLiteral("alpha.mem")));

    // Close Profile asks first and leaves no profile and no systems.
    p.boxes.clear();
    p.boxes.answers << ui::Answer::No;
    p.freq()->close_prof_Click();
    QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Quick Save System Files First?")});
    QVERIFY(m->profiel().isEmpty());
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro for Duvuvo BCD396T"));
    QVERIFY(p.system_names().isEmpty());
}

void TestFileCommands::unreadable_profile_keeps_profile_name()
{
    Program p;
    MainForm *m = p.start();
    const QString prof = folders::join(p.dir("files"), QStringLiteral("mine.pfl"));
    p.boxes.file_answers << prof;
    p.freq()->save_prof_Click();
    QCOMPARE(m->profiel(), prof);

    const QString gone = folders::join(p.dir("files"), QStringLiteral("gone.pfl"));
    p.boxes.file_answers << gone;
    p.freq()->open_prof_Click();
    // A missing profile is reported by path, and neither the profile name nor the open systems
    // change.
    QCOMPARE(p.boxes.last_text(), QStringLiteral("Not found: ") + gone);
    QCOMPARE(m->profiel(), prof);
    QVERIFY(node(m, QStringLiteral("SYSTEM1")));

    // Save Profile still writes the open profile, nothing else.
    p.freq()->save_prof_Click();
    QVERIFY(!QFile::exists(gone));
    QVERIFY(QFile::exists(prof));
}

void TestFileCommands::open_profile_asks_about_unsaved_work()
{
    Program p;
    MainForm *m = p.start();
    const QString prof = folders::join(p.dir("files"), QStringLiteral("other.pfl"));
    // A profile holding only its header line and one system file.
    write_text_lines(prof, {QStringLiteral("ZEK396 PRF V1.01"),
                            p.make_mem(folders::join(p.dir("files"), QStringLiteral("b.mem")), QStringLiteral("Bravo"))});
    // Marks system 1 as changed, which makes the open ask first.
    p.st().image.sys_modified[1] = 1;
    p.boxes.answers << ui::Answer::Cancel;
    // Cancel loads nothing and keeps no profile, but still makes a backup.
    p.freq()->open_profie2(prof);
    QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("Quick Save System Files First?")});
    QCOMPARE(p.system_names(), QStringList{QStringLiteral("New System 1")});
    QVERIFY(m->profiel().isEmpty());
    QCOMPARE(p.backup_folders().size(), 1);

    p.boxes.answers << ui::Answer::No;
    p.freq()->open_profie2(prof);
    QCOMPARE(p.system_names(), QStringList{QStringLiteral("Bravo")});
}

// A profile of more systems than are read in one go: every system lands in
// its own slot with its own channels, and a refused file in between costs
// its slot, as one by one.
void TestFileCommands::open_large_profile_keeps_each_system_whole()
{
    Program p;
    p.start();
    const QString files = p.dir("many");
    // Slot k is meant to hold system k, so a refused file must leave its slot empty instead of
    // shifting the rest.
    constexpr int kSystems = 300;
    constexpr int kRefused = 130;
    QStringList lines{QStringLiteral("ZEK396 PRF V1.01")};
    for (int k = 1; k <= kSystems; ++k) {
        const QString path = folders::join(files, QStringLiteral("s%1.mem").arg(k));
        // A header the reader refuses, so this system is skipped with a message.
        if (k == kRefused)
            write_text_lines(path, {QStringLiteral("ZEK500 MEM V9.00"), QStringLiteral("SYSDATA#,\"x\"")});
        else
            p.make_mem(path, QStringLiteral("Sys %1").arg(k), QStringLiteral("%1.0000").arg(100 + k));
        lines << path;
    }
    const QString prof = folders::join(files, QStringLiteral("many.pfl"));
    QVERIFY(write_text_lines(prof, lines));
    p.boxes.clear();
    p.boxes.answers << ui::Answer::No; // the new system of the start is not kept
    p.freq()->open_profie2(prof);
    const QString refused = folders::join(files, QStringLiteral("s%1.mem").arg(kRefused));
    // The question, then two messages for the refused file and nothing for the other 299.
    QCOMPARE(p.boxes.texts(), (QStringList{QStringLiteral("Quick Save System Files First?"),
                                           QStringLiteral("File not compatible, or saved in newer format"),
                                           QStringLiteral("Not found: ") + refused}));
    // 300 files minus the one refused leaves 299 systems.
    QCOMPARE(p.system_names().size(), kSystems - 1);
    bool ok = false;
    for (int k = 1; k <= kSystems; ++k) {
        const QString work = channel_workfile(p.st(), k);
        if (k == kRefused) {
            QVERIFY(p.st().image.sysdata[k][1].isEmpty());
            QVERIFY(!QFile::exists(work));
            continue;
        }
        QCOMPARE(p.st().image.sysdata[k][1], QStringLiteral("Sys %1").arg(k));
        // lines[0] is the header, so lines[k] is the path of system k.
        QCOMPARE(p.st().image.memfiles[k][0], lines[k]);
        // Each system's work file holds the line with its own frequency, for example "107.0000"
        // for k = 7, which shows that channels did not mix between slots.
        const QStringList channels = read_text_lines(work, &ok).filter(QStringLiteral("CHN,\"%1.0000\"").arg(100 + k));
        QCOMPARE(channels.size(), 1);
    }
}

void TestFileCommands::startup_profile_unreadable()
{
    Program p;
    // Written before start so that the application reads them at start-up and tries the last
    // profile.
    SettingsStore(p.env.settings_file()).save_setting(QStringLiteral("loadlast"), QStringLiteral("1"));
    SettingsStore(p.env.settings_file()).save_setting(QStringLiteral("lastprofile"),
                                                      folders::join(p.env.root(), QStringLiteral("lost.pfl")));
    MainForm *m = p.start();
    // The profile is loaded from this timer, so the checks wait until it stops.
    QTRY_VERIFY_WITH_TIMEOUT(!p.freq()->timer(1)->isActive(), 20000);
    QVERIFY(m->profiel().isEmpty());
    QCOMPARE(m->windowTitle(), QStringLiteral("ZEK396Pro software for Duvuvo BCD396T"));
    // The start-up system remains when the last profile cannot be read.
    QCOMPARE(p.system_names(), QStringList{QStringLiteral("New System 1")});
}

void TestFileCommands::mem_batch_import()
{
    Program p;
    MainForm *m = p.start();
    const QString dir = p.dir("batch");
    p.make_mem(folders::join(dir, QStringLiteral("b.mem")), QStringLiteral("Bravo"));
    p.make_mem(folders::join(dir, QStringLiteral("a.mem")), QStringLiteral("Alpha"));
    // Not a system file, so it is reported and skipped without stopping the import.
    write_text_lines(folders::join(dir, QStringLiteral("c.mem")), {QStringLiteral("garbage")});
    p.boxes.file_answers << dir;
    p.freq()->imp_btm_Click();
    QCOMPARE(p.boxes.file_requests[0].title, QStringLiteral("Choose a folder:"));
    // The new systems follow their file names, a.mem before b.mem, not the order they were written
    // in.
    QCOMPARE(p.system_names(), (QStringList{QStringLiteral("New System 1"), QStringLiteral("Alpha"), QStringLiteral("Bravo")}));
    QCOMPARE(p.boxes.texts(), (QStringList{QStringLiteral("File not compatible, or saved in newer format"),
                                           QStringLiteral("Not found: ") + folders::join(dir, QStringLiteral("c.mem"))}));
    QVERIFY(node(m, QStringLiteral("group-3- 2")));
    // The import leaves the current system at 1.
    QCOMPARE(p.st().cur_syst, 1);
}

QTEST_MAIN(TestFileCommands)
#include "test_file_commands.moc"
