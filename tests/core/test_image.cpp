/*
 * Qt Test cases for the system image held in an AppState: adding a system with default fields,
 * preparing the startup system, clearing one slot, all data or only the quick-key fields, the
 * per-slot tables built on first write, and deleting working files. Each case takes a fresh state
 * from TestEnv::make_state, calls one core function and reads the image's tables directly by slot
 * and field number. The expected strings therefore pin down which fields each function writes and
 * which it must leave alone.
 */
#include "core/appstate.h"
#include "core/image_ops.h"
#include "core/workfile_paths.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// QTest runs each private slot as a test case; a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name without that suffix.
class TestImage : public QObject
{
    Q_OBJECT
private slots:
    void add_system_defaults_data();
    void add_system_defaults();
    void startup_system();
    void clear_system_keeps_carried_columns();
    void clear_system_out_of_range();
    void clear_alldata_resets();
    void clear_sysqkeys_keeps_status();
    void slot_tables_built_on_first_write();
    void kill_tempfiles_removes_only_working_files();
};

void TestImage::add_system_defaults_data()
{
    // kind is cast to SystemKind; groups is how many groups add_system marks in use; type and cls
    // are the expected sysdata fields 10 and 11.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cls");
    QTest::newRow("conventional, 1 group") << 0 << 1 << "0" << "1";
    // Kind 1 gives type "3" and class "2"; with 20 groups every group from 1 to 20 is in use.
    QTest::newRow("trunk, 20 groups") << 1 << 20 << "3" << "2";
    QTest::newRow("conventional, 10 groups") << 0 << 10 << "0" << "1";
}

void TestImage::add_system_defaults()
{
    QFETCH(int, kind);
    QFETCH(int, groups);
    QFETCH(QString, type);
    QFETCH(QString, cls);
    TestEnv env;
    auto st = env.make_state();
    st->image.sysdata[7][12] = QStringLiteral("kept");
    // The name is the prefix followed by the slot number, so "New System " and 7 make "New System
    // 7".
    add_system(*st, QStringLiteral("New System "), groups, 7, static_cast<SystemKind>(kind));
    const auto &sd = st->image.sysdata[7];
    QCOMPARE(sd[1], QStringLiteral("New System 7"));
    QCOMPARE(sd[2], QString());
    QCOMPARE(sd[10], type);
    QCOMPARE(sd[11], cls);
    QCOMPARE(sd[4], QStringLiteral("2"));
    QCOMPARE(sd[14], QStringLiteral("1111111111"));
    QCOMPARE(sd[16], QStringLiteral("0"));
    QCOMPARE(sd[17], QStringLiteral("8"));
    QCOMPARE(sd[12], QStringLiteral("kept"));
    // For both kinds tested, trunk fields 2, 3, 4, 6 and 20 become "1" while field 1 stays empty.
    for (int f : {2, 3, 4, 6, 20})
        QCOMPARE(st->image.trsdata[7][f], QStringLiteral("1"));
    QCOMPARE(st->image.trsdata[7][1], QString());
    // All 20 groups are named Group1 to Group20 whatever the count, but field 5 is "1" only up to
    // groups: with 10 groups, groups 11 to 20 read "0".
    for (int g = 1; g <= 20; ++g) {
        QCOMPARE(st->image.groupdata[7][g][1], QStringLiteral("Group%1").arg(g));
        QCOMPARE(st->image.groupdata[7][g][5], g <= groups ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QCOMPARE(st->image.bandplan[7][1], QStringLiteral("851.025"));
    QCOMPARE(st->image.bandplan[7][8], QStringLiteral("0"));
    QCOMPARE(st->image.bandplan[7][9], QString());
}

void TestImage::startup_system()
{
    TestEnv env;
    auto st = env.make_state();
    // Unlike add_system, the startup system in slot 1 leaves sysdata field 16 and every trunk
    // field from 0 to 20 empty.
    prepare_startup_system(*st);
    const auto &sd = st->image.sysdata[1];
    QCOMPARE(sd[1], QStringLiteral("New System 1"));
    QCOMPARE(sd[10], QStringLiteral("0"));
    QCOMPARE(sd[11], QStringLiteral("1"));
    QCOMPARE(sd[16], QString());
    QCOMPARE(sd[17], QStringLiteral("8"));
    for (int f = 0; f <= 20; ++f)
        QCOMPARE(st->image.trsdata[1][f], QString());
    QCOMPARE(st->image.bandplan[1][6], QStringLiteral("868.9875"));
}

void TestImage::clear_system_keeps_carried_columns()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("New System "), 3, 5, SystemKind::Trunk);
    // Columns 0 to 5 of trunk frequency row 10 get distinct values, so the checks can tell which
    // columns clear_system wipes.
    for (int c = 0; c <= 5; ++c)
        st->image.trunkfreqs[5][10][c] = QStringLiteral("c%1").arg(c);
    st->image.memfiles[5][0] = QStringLiteral("/x.mem");
    st->image.sys_modified[5] = 1;
    // An empty channel work file is created so the test can see clear_system delete it.
    QFile f(channel_workfile(*st, 5));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    clear_system(*st, 5);
    QVERIFY(!QFile::exists(channel_workfile(*st, 5)));
    QCOMPARE(st->image.sysdata[5][1], QString());
    QCOMPARE(st->image.trsdata[5][2], QString());
    QCOMPARE(st->image.groupdata[5][1][1], QString());
    QCOMPARE(st->image.memfiles[5][0], QString());
    QCOMPARE(st->image.sys_modified[5], 0);
    // Column 1 is emptied while columns 4 and 5 survive the clear.
    QCOMPARE(st->image.trunkfreqs[5][10][1], QString());
    QCOMPARE(st->image.trunkfreqs[5][10][4], QStringLiteral("c4"));
    QCOMPARE(st->image.trunkfreqs[5][10][5], QStringLiteral("c5"));
}

void TestImage::clear_system_out_of_range()
{
    TestEnv env;
    auto st = env.make_state();
    // Slot 401 can be written in sysdata, yet clear_system leaves it untouched.
    st->image.sysdata[401][1] = QStringLiteral("x");
    clear_system(*st, 401);
    QCOMPARE(st->image.sysdata[401][1], QStringLiteral("x"));
    clear_system(*st, 9999); // outside the tables: nothing happens
}

void TestImage::clear_alldata_resets()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("New System "), 3, 9, SystemKind::Conventional);
    // All 100 quick-key characters are set to '2'; clear_alldata resets each one to '1'.
    st->image.sysqkeys = QString(100, QLatin1Char('2'));
    st->prev_syst = 9;
    st->cur_syst = 9;
    clear_alldata(*st);
    QCOMPARE(st->image.sysqkeys, QString(100, QLatin1Char('1')));
    QCOMPARE(st->image.sysdata[9][1], QString());
    QCOMPARE(st->image.groupdata[9][1][5], QString());
    QCOMPARE(st->prev_syst, 0);
    QCOMPARE(st->cur_syst, 9);
}

void TestImage::clear_sysqkeys_keeps_status()
{
    TestEnv env;
    auto st = env.make_state();
    // clear_sysqkeys empties field 2 of every slot checked, here 3 and 400, yet leaves the
    // sysqkeys string exactly as it was, including character 4.
    st->image.sysdata[3][2] = QStringLiteral("5");
    st->image.sysdata[400][2] = QStringLiteral("100");
    st->image.sysqkeys[4] = QLatin1Char('2');
    const QString before = st->image.sysqkeys;
    clear_sysqkeys(*st);
    QCOMPARE(st->image.sysdata[3][2], QString());
    QCOMPARE(st->image.sysdata[400][2], QString());
    QCOMPARE(st->image.sysqkeys, before);
}

void TestImage::slot_tables_built_on_first_write()
{
    // ro is a const view of im, so reads through it take the const path, which must not build a
    // slot.
    Image im;
    const Image &ro = im;
    // Reading a slot never written gives empty records and builds nothing.
    QCOMPARE(ro.groupdata[12][3][1], QString());
    QCOMPARE(ro.trunkfreqs[12][200][5], QString());
    // The const reads above returned empty records without creating any.
    QVERIFY(!im.groupdata.built(12));
    QVERIFY(!im.trunkfreqs.built(12));

    // Writing through the non-const index builds slot 12 only, as the check on slot 13 shows.
    im.groupdata[12][3][1] = QStringLiteral("Fire");
    im.trunkfreqs[12][200][5] = QStringLiteral("carried");
    QVERIFY(im.groupdata.built(12));
    QVERIFY(!im.groupdata.built(13));

    // A copy owns its records: the saved state of a test or an undo stays put.
    Image copy = im;
    im.groupdata[12][3][1] = QStringLiteral("Police");
    QCOMPARE(copy.groupdata[12][3][1], QStringLiteral("Fire"));
    QCOMPARE(copy.trunkfreqs[12][200][5], QStringLiteral("carried"));
    copy = im;
    QCOMPARE(copy.groupdata[12][3][1], QStringLiteral("Police"));

    // clear_system of a slot never used leaves its tables unbuilt; reset drops every record.
    TestEnv env;
    auto st = env.make_state();
    clear_system(*st, 30);
    QVERIFY(!st->image.groupdata.built(30));
    QVERIFY(!st->image.trunkfreqs.built(30));
    // reset drops every built slot, yet size still equals Image::kSlots, so size counts slots
    // rather than built ones.
    im.reset();
    QVERIFY(!im.groupdata.built(12));
    QCOMPARE(ro.groupdata[12][3][1], QString());
    QCOMPARE(im.groupdata.size(), size_t(Image::kSlots));
}

void TestImage::kill_tempfiles_removes_only_working_files()
{
    TestEnv env;
    auto st = env.make_state();
    // kill_tempfiles works in the folder of slot 1's channel work file; mkpath makes sure that
    // folder exists.
    const QString temp = QFileInfo(channel_workfile(*st, 1)).absolutePath();
    QVERIFY(QDir().mkpath(temp));
    // gone lists names kill_tempfiles must delete; kept lists near misses it must spare, such as a
    // ".bak" suffix, upl21.txt beside the deleted upl20.txt, and a capitalised Temp1.txt.
    const QStringList gone{"temp1.txt", "temp37.txt", "newtemp2.txt", "upl20.txt", "zek250c0.tmp", "zek250t9.tmp",
                           "lotemp.dat"};
    const QStringList kept{"notes.txt", "temp1.txt.bak", "upl21.txt", "Temp1.txt"};
    for (const QString &name : gone + kept) {
        QFile f(QDir(temp).filePath(name));
        // Opening for writing creates an empty file; each QFile closes when it leaves scope at the
        // end of the loop body.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    kill_tempfiles(*st);
    for (const QString &name : gone)
        QVERIFY2(!QFile::exists(QDir(temp).filePath(name)), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFile::exists(QDir(temp).filePath(name)), qPrintable(name));
    delete_workfile(*st, 5); // nothing there: nothing happens
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestImage)
#include "test_image.moc"
