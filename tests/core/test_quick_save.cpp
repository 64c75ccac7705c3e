/*
 * Exercises quick saving of open systems. system_file_name turns a system name into a .mem file
 * name, and unique_save_path keeps names distinct within one SavePaths record. quick_save_systems
 * writes each listed system and returns a QuickSaveResult holding the written paths, the failed
 * paths, the messages for the window and, for automatic backups, the folder used. Tests that write
 * files build their state through TestEnv, and those whose names depend on the time pin timing's
 * clock to a fixed moment.
 */
#include "core/appstate.h"
#include "core/image_ops.h"
#include "core/quick_save.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

class TestQuickSave : public QObject
{
    Q_OBJECT
private slots:
    void file_names_data();
    void file_names();
    void clash_names();
    void clash_ignoring_case();
    void normal_quick_save_records_paths();
    void automatic_backup_folder();
    void failed_system_is_told_and_others_written();
    void large_profile_each_system_in_its_own_file();
};

void TestQuickSave::file_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Fire" << "Fire.mem";
    // Slash, colon and question mark each become an underscore, while the space is kept as typed.
    QTest::newRow("separators") << "A/B: test?" << "A_B_ test_.mem";
    QTest::newRow("empty") << "" << "unknown.mem";
    // Dots survive but the slashes do not, so the name cannot climb out of the save folder.
    QTest::newRow("path escape") << "../../etc" << ".._.._etc.mem";
}

void TestQuickSave::file_names()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(system_file_name(name), file);
}

void TestQuickSave::clash_names()
{
    SavePaths used;
    // One SavePaths is shared by all three calls and each result is recorded in it. The second
    // clash gives Fire_1, and the third adds _2 to that candidate rather than counting up from the
    // bare name, giving Fire_1_2.
    QCOMPARE(unique_save_path(QStringLiteral("/d/Fire.mem"), used), QStringLiteral("/d/Fire.mem"));
    QCOMPARE(unique_save_path(QStringLiteral("/d/Fire.mem"), used), QStringLiteral("/d/Fire_1.mem"));
    QCOMPARE(unique_save_path(QStringLiteral("/d/Fire.mem"), used), QStringLiteral("/d/Fire_1_2.mem"));
    QCOMPARE(used.list.size(), 3);
}

void TestQuickSave::clash_ignoring_case()
{
    // The record starts with one path already taken, differing only in the case of the stem.
    SavePaths used(QStringList{QStringLiteral("/d/Fire.MEM")});
    const QString p = unique_save_path(QStringLiteral("/d/fire.MEM"), used);
    // Only the pre-existing entry is compared, because the returned path has itself been appended
    // to the list.
    QVERIFY(!used.list.mid(0, 1).contains(p, Qt::CaseInsensitive));
    // The clash is found ignoring case, and the suffix goes before the extension while the
    // extension keeps its upper case.
    QCOMPARE(p, QStringLiteral("/d/fire_1.MEM"));
}

void TestQuickSave::normal_quick_save_records_paths()
{
    TestEnv env;
    auto st = env.make_state();
    // All three systems are given the same name, so every one after the first clashes.
    for (int s : {1, 2, 3}) {
        add_system(*st, QStringLiteral("X"), 1, s, SystemKind::Conventional);
        st->image.sysdata[s][1] = QStringLiteral("Fire");
    }
    // The systems are saved in the listed order, not by number, so system 3 takes the plain name,
    // system 1 gets _1 and system 2 gets _1_2.
    const QuickSaveResult r = quick_save_systems(*st, {3, 1, 2});
    QVERIFY(r.failed.isEmpty());
    const QString d = st->dirs.datadir;
    QCOMPARE(st->image.memfiles[3][0], d + QStringLiteral("/Fire.mem"));
    QCOMPARE(st->image.memfiles[1][0], d + QStringLiteral("/Fire_1.mem"));
    QCOMPARE(st->image.memfiles[2][0], d + QStringLiteral("/Fire_1_2.mem"));
    // After a normal save the second memfiles entry becomes "1"; the backup test below shows it
    // stays empty there.
    QCOMPARE(st->image.memfiles[2][1], QStringLiteral("1"));
    for (const QString &p : r.written)
        QVERIFY(QFile::exists(p));
}

void TestQuickSave::automatic_backup_folder()
{
    TestEnv env;
    auto st = env.make_state();
    // With the clock pinned, the backup folder name is built from the day of the month and the
    // hh_mm_ss time.
    timing::set_clock([] { return QDateTime(QDate(2026, 5, 7), QTime(9, 5, 3)); });
    add_system(*st, QStringLiteral("Sys "), 1, 4, SystemKind::Trunk);
    // The system already has its own file; an automatic backup must not replace it.
    st->image.memfiles[4][0] = QStringLiteral("/somewhere/own.mem");
    st->autobackup = 1;
    const QuickSaveResult r = quick_save_systems(*st, {4});
    QCOMPARE(r.folder, QStringLiteral("D7_T09_05_03"));
    // The file is written under backup_dir in the timed folder, named from the system's registered
    // name and number ("Sys " and 4).
    QCOMPARE(r.written, QStringList{st->dirs.backup_dir + QStringLiteral("/D7_T09_05_03/Sys 4.mem")});
    QVERIFY(QFile::exists(r.written.first()));
    QCOMPARE(st->image.memfiles[4][0], QStringLiteral("/somewhere/own.mem"));
    QCOMPARE(st->image.memfiles[4][1], QString());
}

void TestQuickSave::failed_system_is_told_and_others_written()
{
    TestEnv env;
    auto st = env.make_state();
    timing::set_clock([] { return QDateTime(QDate(2026, 5, 7), QTime(9, 5, 3)); });
    add_system(*st, QStringLiteral("Gone "), 1, 2, SystemKind::Conventional);
    add_system(*st, QStringLiteral("Kept "), 1, 3, SystemKind::Conventional);
    // This folder does not exist, so writing system 2 fails.
    const QString gone = env.root() + QStringLiteral("/removed/gone.mem");
    st->image.memfiles[2][0] = gone;
    const QuickSaveResult r = quick_save_systems(*st, {2, 3});
    QCOMPARE(r.failed, QStringList{gone});
    QCOMPARE(r.written, QStringList{st->dirs.datadir + QStringLiteral("/Kept 3.mem")});
    // The writer shows nothing itself: the text comes back for the window, once.
    QCOMPARE(r.messages, QStringList{gone + QStringLiteral(" NOT SAVED! Error while saving:76 Selected Path/Folder does "
                                                           "not exist.\rA backup file was saved in My Documents .")});
    // The failed system still leaves a copy in userdata_dir, named from the pinned time followed
    // by D and the day, month and year.
    QVERIFY(QFile::exists(st->dirs.userdata_dir + QStringLiteral("/090503D05072026.mem")));
    timing::set_clock({});
}

void TestQuickSave::large_profile_each_system_in_its_own_file()
{
    TestEnv env;
    auto st = env.make_state();
    timing::set_clock([] { return QDateTime(QDate(2026, 5, 7), QTime(9, 5, 3)); });
    // More systems than are written at one go, one failing in a later batch.
    QList<int> open;
    // 150 systems, all marked modified, each with its own name so every file can be traced back to
    // its system.
    for (int s = 1; s <= 150; ++s) {
        add_system(*st, QStringLiteral("X"), 1, s, SystemKind::Conventional);
        st->image.sysdata[s][1] = QStringLiteral("Sys%1").arg(s);
        st->image.sys_modified[s] = 1;
        open << s;
    }
    const QString gone = env.root() + QStringLiteral("/removed/gone.mem");
    // System 100 lies in a later batch, so the batches after the failure must still be written.
    st->image.memfiles[100][0] = gone;
    const QuickSaveResult r = quick_save_systems(*st, open);
    QCOMPARE(r.failed, QStringList{gone});
    // Even with many batches only one message comes back, for the single failure.
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.written.size(), 149);
    for (int s = 1; s <= 150; ++s) {
        if (s == 100) {
            // The failed system stays marked modified, while every written one is cleared.
            QCOMPARE(st->image.sys_modified[s], 1);
            continue;
        }
        const QString path = st->dirs.datadir + QStringLiteral("/Sys%1.mem").arg(s);
        QCOMPARE(st->image.memfiles[s][0], path);
        QCOMPARE(st->image.sys_modified[s], 0);
        const QStringList lines = read_text_lines(path);
        // The second line of each file must carry the system's own quoted name, which shows that
        // no file received another system's data.
        QVERIFY2(lines.value(1).contains(QStringLiteral("\"Sys%1\"").arg(s)), qPrintable(lines.value(1)));
    }
    timing::set_clock({});
}

QTEST_GUILESS_MAIN(TestQuickSave)
#include "test_quick_save.moc"
