/*
 * Qt Test cases for the start-up rules: turning stored setting texts into values kept inside fixed
 * ranges, repairing sort codes and writing them back, reading the serial settings file, software
 * option defaults, persistence and exclusions, moving the files of an older installation into the
 * settings folder once, and pruning or clearing backup folders while refusing guarded folders.
 * Each test builds a fresh TestEnv and gets its AppState from make_state, so no test sees files or
 * settings left by another. Data-driven tests pair a _data slot, which fills a table of rows, with
 * a body slot that reads one row at a time through QFETCH.
 */
#include "core/appstate.h"
#include "core/softoptions.h"
#include "core/startup_rules.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

// Settings ranges, software options, serial settings, the move of an older
// installation and the pruning of the backup folders.
class TestShellRules : public QObject
{
    Q_OBJECT
private slots:
    void ranges_data();
    void ranges();
    void sort_codes_repaired_and_written_back();
    void serial_settings_data();
    void serial_settings();
    void softoptions_defaults();
    void softoption_bad_value_falls_back();
    void softoption_exclusions_data();
    void softoption_exclusions();
    void old_installation_moved_once();
    void prune_keeps_newest_data();
    void prune_keeps_newest();
    void prune_refuses_guarded_folders();
    void clear_backups_spares_program_folder();
};

// Each row names the parser to call, the stored text and the value it must give. Pane widths below
// 1000, empty text and words give 1000, and widths above 10000 are cut to 10000.
void TestShellRules::ranges_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("pane 3000") << "pane" << "3000" << 3000;
    QTest::newRow("pane 500") << "pane" << "500" << 1000;
    QTest::newRow("pane 20000") << "pane" << "20000" << 10000;
    QTest::newRow("pane text") << "pane" << "wide" << 1000;
    QTest::newRow("pane empty") << "pane" << "" << 1000;
    // Group counts from 1 to 20 stand; 0, 25 and non-numbers fall back to 10.
    QTest::newRow("groups 0") << "groups" << "0" << 10;
    QTest::newRow("groups 25") << "groups" << "25" << 10;
    QTest::newRow("groups 20") << "groups" << "20" << 20;
    QTest::newRow("groups 1") << "groups" << "1" << 1;
    QTest::newRow("groups text") << "groups" << "x1" << 10;
    QTest::newRow("state 2") << "state" << "2" << 2;
    // A stored state of 1 is read as 0, so a window never starts minimised, while 2 stands.
    QTest::newRow("state 1 (minimised)") << "state" << "1" << 0;
    QTest::newRow("state 0") << "state" << "0" << 0;
    // With a screen extent of 12000 passed in ranges(), a position of zero or less, or one at
    // 12000 - 500 = 11500, falls back to 100; 11499 is the last value kept.
    QTest::newRow("left -60") << "pos" << "-60" << 100;
    QTest::newRow("left 0") << "pos" << "0" << 100;
    QTest::newRow("left 300") << "pos" << "300" << 300;
    QTest::newRow("left at screen - 500") << "pos" << "11500" << 100;
    QTest::newRow("left below screen - 500") << "pos" << "11499" << 11499;
    // With 11640 passed in, a width of 1000 is replaced by that passed value, while 1001 stands.
    QTest::newRow("width 1000") << "size" << "1000" << 11640;
    QTest::newRow("width 1001") << "size" << "1001" << 1001;
}

void TestShellRules::ranges()
{
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(int, expected);
    // Any "what" other than the first four names goes to winsize_from in the final else.
    int got = -1;
    if (what == QLatin1String("pane"))
        got = startup::panewidth_from(text);
    else if (what == QLatin1String("groups"))
        got = startup::defgroupie_from(text);
    else if (what == QLatin1String("state"))
        got = startup::winstate_from(text);
    else if (what == QLatin1String("pos"))
        got = startup::winpos_from(text, 12000);
    else
        got = startup::winsize_from(text, 11640);
    QCOMPARE(got, expected);
}

// The stored freq_asc 4 becomes 3, the unreadable eda_asc "abc" becomes 5, ltr_des is missing and
// becomes 6, and the valid mot_des 8 is kept.
void TestShellRules::sort_codes_repaired_and_written_back()
{
    TestEnv env;
    auto st = env.make_state();
    st->settings->save_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("4"));
    st->settings->save_setting_sub(QStringLiteral("sort"), QStringLiteral("mot_des"), QStringLiteral("8"));
    st->settings->save_setting_sub(QStringLiteral("sort"), QStringLiteral("eda_asc"), QStringLiteral("abc"));
    startup::read_sort_codes(*st);
    QCOMPARE(st->freq_asc, 3);
    QCOMPARE(st->mot_des, 8);
    QCOMPARE(st->eda_asc, 5);
    QCOMPARE(st->ltr_des, 6);
    // A second store opened on the same file shows the repaired codes were saved, including
    // ltr_asc, which was never written by the test; "0x" is only returned when a key is absent, so
    // matching a code proves it was written.
    SettingsStore again(env.settings_file());
    QCOMPARE(again.get_setting_sub(QStringLiteral("sort"), QStringLiteral("freq_asc"), QStringLiteral("0x")), QStringLiteral("3"));
    QCOMPARE(again.get_setting_sub(QStringLiteral("sort"), QStringLiteral("ltr_asc"), QStringLiteral("0x")), QStringLiteral("5"));
    QCOMPARE(again.get_setting_sub(QStringLiteral("sort"), QStringLiteral("eda_asc"), QStringLiteral("0x")), QStringLiteral("5"));
}

// An empty list means no com246.ini is written at all. Without the file, with only an [other]
// section, or with port=abc, the port is 1 and the baud rate 115200; the port=abc row also ignores
// its baud=1234.
void TestShellRules::serial_settings_data()
{
    QTest::addColumn<QStringList>("file"); // empty: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::newRow("no file") << QStringList() << 1 << 115200;
    QTest::newRow("port 4 at 57600") << QStringList{"[com]", "port=4", "baud=57600", "usbc=0"} << 4 << 57600;
    // Text after the leading number, such as a trailing blank or " baud", is ignored.
    QTest::newRow("leading number") << QStringList{"[com]", "port=12 ", "baud=9600 baud"} << 12 << 9600;
    QTest::newRow("other section") << QStringList{"[other]", "port=4"} << 1 << 115200;
    QTest::newRow("garbage") << QStringList{"[com]", "port=abc", "baud=1234"} << 1 << 115200;
}

void TestShellRules::serial_settings()
{
    QFETCH(QStringList, file);
    QFETCH(int, port);
    QFETCH(int, baud);
    TestEnv env;
    auto st = env.make_state();
    if (!file.isEmpty())
        QVERIFY(write_text_lines(folders::join(st->dirs.settings_dir, QStringLiteral("com246.ini")), file));
    // The port is set to a value no row expects, so each row shows that reading replaces it, even
    // when the file is missing.
    st->comport = 77;
    startup::read_serial_settings(*st);
    QCOMPARE(st->comport, port);
    QCOMPARE(st->baudrate, baud);
}

// With nothing stored, exactly options 1, 5, 6, 7, 8, 10, 11, 14 and 19 are on. Two options are
// then flipped and saved, and reading them into a second state gives the same array.
void TestShellRules::softoptions_defaults()
{
    TestEnv env;
    auto st = env.make_state();
    softopt::get_softopt(*st);
    for (int i = 0; i < softopt::kCount; ++i) {
        const bool on = i == 1 || i == 5 || i == 6 || i == 7 || i == 8 || i == 10 || i == 11 || i == 14 || i == 19;
        QCOMPARE(st->softoptions[i], on ? 1 : 0);
    }
    st->softoptions[3] = 1;
    st->softoptions[19] = 0;
    softopt::save_softopt(*st);
    // This state gets only a settings store on the same file, so everything it reads comes from
    // what save_softopt wrote.
    AppState other;
    other.settings = std::make_unique<SettingsStore>(env.settings_file());
    softopt::get_softopt(other);
    QCOMPARE(other.softoptions, st->softoptions);
}

// "yes" and an empty text are not valid values, so options 5 and 6 keep their default of 1; bad
// entries do not stop the valid ones after them, and option 14, never stored, keeps its default.
void TestShellRules::softoption_bad_value_falls_back()
{
    TestEnv env;
    auto st = env.make_state();
    const QString sub = QStringLiteral("softie");
    st->settings->save_setting_sub(sub, QStringLiteral("softoption5"), QStringLiteral("yes"));
    st->settings->save_setting_sub(sub, QStringLiteral("softoption6"), QString());
    st->settings->save_setting_sub(sub, QStringLiteral("softoption9"), QStringLiteral("1"));
    st->settings->save_setting_sub(sub, QStringLiteral("softoption19"), QStringLiteral("0"));
    softopt::get_softopt(*st);
    QCOMPARE(st->softoptions[5], 1);  // its default
    QCOMPARE(st->softoptions[6], 1);  // its default
    QCOMPARE(st->softoptions[9], 1);  // read after the bad ones
    QCOMPARE(st->softoptions[19], 0);
    QCOMPARE(st->softoptions[14], 1);
}

// Ticked boxes going in, the boxes still ticked afterwards and the boxes disabled. When both of a
// pair are ticked, 0 wins over 16, 2 over 3 and 11 over 15; the loser is unticked and disabled. 16
// alone disables 0, and 3 alone disables 2.
void TestShellRules::softoption_exclusions_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("expect_ticked");
    QTest::addColumn<QList<int>>("disabled");
    QTest::newRow("0 and 16 both on") << QList<int>{0, 16} << QList<int>{0} << QList<int>{16};
    QTest::newRow("16 alone") << QList<int>{16} << QList<int>{16} << QList<int>{0};
    QTest::newRow("3 clears 2") << QList<int>{2, 3} << QList<int>{2} << QList<int>{3};
    QTest::newRow("3 alone") << QList<int>{3} << QList<int>{3} << QList<int>{2};
    QTest::newRow("11 and 15") << QList<int>{11, 15} << QList<int>{11} << QList<int>{15};
    QTest::newRow("none") << QList<int>{} << QList<int>{} << QList<int>{};
}

void TestShellRules::softoption_exclusions()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, expect_ticked);
    QFETCH(QList<int>, disabled);
    softopt::Boxes b;
    // Every box starts disabled, so the check below also proves that apply_exclusions enables each
    // box that no rule disables.
    b.enabled.fill(false);
    for (int i : ticked)
        b.ticked[i] = true;
    softopt::apply_exclusions(b);
    // Only the six boxes that take part in the rules are checked.
    for (int i : {0, 2, 3, 11, 15, 16}) {
        QCOMPARE(b.ticked[i], expect_ticked.contains(i));
        QCOMPARE(b.enabled[i], !disabled.contains(i));
    }
}

// com246.ini, defdata.ini and history.txt go from the program folder to the settings folder, while
// readme.txt stays. Option 19 is turned on and the setting updatedV200 is stored as "1".
void TestShellRules::old_installation_moved_once()
{
    TestEnv env;
    auto st = env.make_state();
    const QString prog = env.program();
    QVERIFY(write_text_lines(prog + QStringLiteral("/com246.ini"), {"[com]", "port=3"}));
    QVERIFY(write_text_lines(prog + QStringLiteral("/defdata.ini"), {"1"}));
    QVERIFY(write_text_lines(prog + QStringLiteral("/history.txt"), {"Fire"}));
    QVERIFY(write_text_lines(prog + QStringLiteral("/readme.txt"), {"stays"}));
    // An older com246.ini is already in the settings folder; the check on its lines below shows
    // the program folder's copy replaces it.
    QVERIFY(write_text_lines(st->dirs.settings_dir + QStringLiteral("/com246.ini"), {"old"}));
    st->softoptions[19] = 0;
    startup::move_old_installation(*st);
    for (const char *name : {"com246.ini", "defdata.ini", "history.txt"}) {
        QVERIFY(!QFile::exists(prog + QLatin1Char('/') + QLatin1String(name)));
        QVERIFY(QFile::exists(st->dirs.settings_dir + QLatin1Char('/') + QLatin1String(name)));
    }
    QCOMPARE(read_text_lines(st->dirs.settings_dir + QStringLiteral("/com246.ini")), (QStringList{"[com]", "port=3"}));
    QVERIFY(QFile::exists(prog + QStringLiteral("/readme.txt")));
    QCOMPARE(st->softoptions[19], 1);
    QCOMPARE(st->settings->get_setting(QStringLiteral("updatedV200"), QStringLiteral("0x")), QStringLiteral("1"));

    // A second start moves nothing.
    QVERIFY(write_text_lines(prog + QStringLiteral("/new.ini"), {"x"}));
    // Option 19 is cleared again, so an unchanged 0 after the second call shows the second call
    // did nothing.
    st->softoptions[19] = 0;
    startup::move_old_installation(*st);
    QVERIFY(QFile::exists(prog + QStringLiteral("/new.ini")));
    QCOMPARE(st->softoptions[19], 0);
}

namespace {
// Sets both the access and the modification time of the path to whole seconds of when.
void set_mtime(const QString &path, const QDateTime &when)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = when.toSecsSinceEpoch();
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// n subfolders, each one second older than the next; returns their names oldest first.
QStringList make_backups(const QString &dir, int n)
{
    // Folder k is named D<1 + k/60>_T10_00_<k%60, two digits>. For n = 3, i = 0 gives k = 2 and
    // the name "D1_T10_00_02" with the oldest time, base + 0 seconds.
    QDir().mkpath(dir);
    QStringList names;
    // The base lies a day back, so every time set stays in the past.
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    for (int i = 0; i < n; ++i) {
        // Names sort against age: the oldest folder has the highest name.
        const int k = n - 1 - i;
        const QString name = QStringLiteral("D%1_T10_00_%2").arg(1 + k / 60).arg(k % 60, 2, 10, QLatin1Char('0'));
        const QString sub = dir + QLatin1Char('/') + name;
        QDir().mkpath(sub);
        // Each backup folder holds a Fire.mem file that starts with a fixed header line.
        QFile mem(sub + QStringLiteral("/Fire.mem"));
        if (mem.open(QIODevice::WriteOnly))
            mem.write("ZEK246 MEM V1.03A\r\n");
        mem.close();
        // The time is set only after Fire.mem is written, because writing a file into the folder
        // would update the folder's own time.
        set_mtime(sub, base.addSecs(i));
        names << name;
    }
    return names;
}
} // namespace

// count folders are made, prune_backup_folder is called with keep, and left folders must remain.
// With keep or fewer folders, nothing is removed.
void TestShellRules::prune_keeps_newest_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("left");
    QTest::newRow("program backup 20 stays") << 20 << 20 << 20;
    QTest::newRow("program backup 21") << 21 << 20 << 20;
    QTest::newRow("program backup 25") << 25 << 20 << 20;
    QTest::newRow("backup_dir 100 stays") << 100 << 100 << 100;
    QTest::newRow("backup_dir 101") << 101 << 100 << 100;
}

void TestShellRules::prune_keeps_newest()
{
    QFETCH(int, count);
    QFETCH(int, keep);
    QFETCH(int, left);
    TestEnv env;
    auto st = env.make_state();
    const QString dir = st->dirs.backup_dir;
    const QStringList names = make_backups(dir, count);
    QVERIFY(write_text_lines(dir + QStringLiteral("/note.txt"), {"kept"}));
    startup::prune_backup_folder(dir, keep, st->dirs);
    QStringList now = QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // names runs oldest first, so mid(count - left) gives the newest folders; with 21 and 20, only
    // names[0], "D1_T10_00_20", is dropped. Sorting matches the by-name order of entryList.
    QStringList newest = names.mid(count - left);
    newest.sort();
    QCOMPARE(now, newest);
    // A plain file in the backup folder survives; only subfolders are pruned.
    QVERIFY(QFile::exists(dir + QStringLiteral("/note.txt")));
}

void TestShellRules::prune_refuses_guarded_folders()
{
    TestEnv env;
    auto st = env.make_state();
    // Subfolders that must never go: the program folder's own and the home folder's.
    QDir().mkpath(env.program() + QStringLiteral("/data"));
    // The empty path, the root, home, program, documents and appdata folders, the test root and a
    // path that does not exist are all refused, and the path is printed on failure.
    for (const QString &p : {QString(), QStringLiteral("/"), QDir::homePath(), env.program(), env.documents(),
                             env.appdata(), env.root(), QStringLiteral("/no/such/folder")})
        QVERIFY2(!startup::safe_to_delete_tree(p, st->dirs), qPrintable(p));
    QVERIFY(startup::safe_to_delete_tree(st->dirs.backup_dir, st->dirs));
    // A keep of 0 would remove every subfolder, so a result of 0 and the surviving data folder
    // show the refusal.
    QCOMPARE(startup::prune_backup_folder(env.program(), 0, st->dirs), 0);
    QCOMPARE(startup::prune_backup_folder(QString(), 0, st->dirs), 0);
    QVERIFY(QDir(env.program() + QStringLiteral("/data")).exists());
    // Start-up pruning with the program-folder layout leaves the program folder alone.
    st->dirs.backup_dir = env.program();
    // With backup_dir equal to the program folder, start-up pruning must not touch that folder's
    // subfolders.
    startup::prune_backups(st->dirs, env.program());
    QVERIFY(QDir(env.program() + QStringLiteral("/data")).exists());
}

// Clearing empties both program/backup and backup_dir but keeps backup_dir itself. When backup_dir
// is the program folder, program/backup is still emptied and the program folder's own files stay.
void TestShellRules::clear_backups_spares_program_folder()
{
    TestEnv env;
    auto st = env.make_state();
    make_backups(env.program() + QStringLiteral("/backup"), 3);
    make_backups(st->dirs.backup_dir, 3);
    QVERIFY(write_text_lines(env.program() + QStringLiteral("/keep.ini"), {"x"}));
    startup::clear_backup_folders(st->dirs);
    QVERIFY(QDir(env.program() + QStringLiteral("/backup")).isEmpty());
    QVERIFY(QDir(st->dirs.backup_dir).exists());
    QVERIFY(QDir(st->dirs.backup_dir).isEmpty());

    // Program-folder layout: the backup folder is the program folder itself.
    make_backups(env.program() + QStringLiteral("/backup"), 2);
    st->dirs.backup_dir = env.program();
    startup::clear_backup_folders(st->dirs);
    QVERIFY(QDir(env.program() + QStringLiteral("/backup")).isEmpty());
    QVERIFY(QFile::exists(env.program() + QStringLiteral("/keep.ini")));
}

QTEST_MAIN(TestShellRules)
#include "test_shell_rules.moc"
