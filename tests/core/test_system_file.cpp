#include "core/appstate.h"
#include "core/image_ops.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/workfile_paths.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

class CountingHooks : public EditorHooks
{
public:
    int refreshed = 0;
    void refresh_grids() override { ++refreshed; }
};

QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString quoted(int n, const QStringList &values = {})
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral(",\"") + values.value(i) + QLatin1Char('"');
    return s;
}

const QString kWork = QStringLiteral("C,\"20\",\"20\"\r\nC,\"1\",\"0\"\r\nCHN,\"151.8125\",\"Fire\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");

} // namespace

class TestSystemFile : public QObject
{
    Q_OBJECT
private slots:
    void save_conventional_bytes();
    void trunk_round_trip();
    void race_system();
    void older_formats_data();
    void older_formats();
    void refused_header_changes_nothing();
    void missing_file();
    void read_several_at_once();
    void save_into_missing_folder();
    void autobackup_failure_is_silent();
    void profile_round_trip();
    void profile_refuses_foreign_entries();
    void profile_temp_has_no_keywords();
};

void TestSystemFile::save_conventional_bytes()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("New System "), 1, 3, SystemKind::Conventional);
    QVERIFY(write_text_file(channel_workfile(*st, 3), kWork));
    const QString path = st->dirs.datadir + QStringLiteral("/conv.mem");
    QVERIFY(save_memfile(*st, path, 3));

    QString expected = QStringLiteral("ZEK246 MEM V1.03A - system file of the ZEK396Pro programming software, do not edit\r\n");
    expected += QStringLiteral("SYSDATA#") +
                quoted(20, {"New System 3", "", "0", "2", "2", "0", "0", "0", "0", "0", "1", "", "10", "1111111111", "", "0", "8"}) +
                QStringLiteral("\r\n");
    expected += QStringLiteral("TRSDATA#") +
                quoted(20, {"", "1", "1", "1", "", "1", "", "", "", "", "", "", "", "", "", "", "", "", "", "1"}) +
                QStringLiteral("\r\n");
    for (int g = 1; g <= 20; ++g)
        expected += QStringLiteral("GROUPDATA#") +
                    quoted(5, {QStringLiteral("Group%1").arg(g), "", "", "", g == 1 ? "1" : "0"}) + QStringLiteral("\r\n");
    expected += kWork;
    for (int r = 1; r <= 200; ++r)
        expected += QStringLiteral("TRKFR#%1").arg(r) + quoted(5) + QStringLiteral("\r\n");
    expected += QStringLiteral("[BANDPLAN],1,851.025,854.000,25.0,440,851.0125,868.9875,25.0,0") + QString(16, QLatin1Char(',')) +
                QStringLiteral("\r\n");
    QCOMPARE(QString::fromLatin1(bytes_of(path)), expected);
}

void TestSystemFile::trunk_round_trip()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("New System "), 2, 4, SystemKind::Trunk);
    st->image.sysdata[4][1] = QStringLiteral("County, \"Trunk\"");
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 5; ++c)
            st->image.trunkfreqs[4][r][c] = QStringLiteral("r%1c%2").arg(r).arg(c);
    st->image.bandplan[4][24] = QStringLiteral("7");
    const QString work = QStringLiteral("T,\"20\"\r\nT,\"1\"\r\nCHN,\"1234\",\"a,b\",\"\",\"\",\"\",\"\",\"\"\r\n");
    QVERIFY(write_text_file(channel_workfile(*st, 4), work));
    const QString path = st->dirs.datadir + QStringLiteral("/trunk.mem");
    QVERIFY(save_memfile(*st, path, 4));

    const Image before = st->image;
    clear_system(*st, 4);
    QCOMPARE(load_memfile(*st, path, 4).status, FileResult::Status::Done);
    QCOMPARE(st->image.sysdata[4][1], QStringLiteral("County, Trunk")); // quotes never reach a file
    for (int f = 2; f <= 20; ++f)
        QCOMPARE(st->image.sysdata[4][f], before.sysdata[4][f]);
    for (int f = 1; f <= 20; ++f)
        QCOMPARE(st->image.trsdata[4][f], before.trsdata[4][f]);
    for (int r : {1, 2, 199, 200})
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(st->image.trunkfreqs[4][r][c], before.trunkfreqs[4][r][c]);
    QCOMPARE(st->image.bandplan[4], before.bandplan[4]);
    QCOMPARE(st->image.groupdata[4][2][5], QStringLiteral("1"));
    QCOMPARE(st->image.groupdata[4][3][5], QStringLiteral("0"));
    QCOMPARE(QString::fromLatin1(bytes_of(channel_workfile(*st, 4))), work);
}

void TestSystemFile::race_system()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("Race "), 1, 2, SystemKind::Conventional);
    st->image.sysdata[2][10] = QStringLiteral("12");
    st->image.sysdata[2][11] = QStringLiteral("3");
    st->image.groupdata[2][99][1] = QStringLiteral("Driver 99");
    QVERIFY(write_text_file(channel_workfile(*st, 2), QStringLiteral("R,\"5\"\r\nR,\"1\"\r\nCHN,\"450.1\"\r\n")));
    const QString path = st->dirs.datadir + QStringLiteral("/race.mem");
    QVERIFY(save_memfile(*st, path, 2));
    const QStringList lines = read_text_lines(path);
    QVERIFY(lines.first().startsWith(QLatin1String("ZEK330R MEM V1.00")));
    QCOMPARE(lines.filter(QStringLiteral("GROUPDATA#")).size(), 99);
    QVERIFY(lines.filter(QStringLiteral("TRKFR#")).isEmpty());

    clear_system(*st, 2);
    QCOMPARE(load_memfile(*st, path, 2).status, FileResult::Status::Done);
    QCOMPARE(st->image.sysdata[2][11], QStringLiteral("3"));
    QCOMPARE(st->image.sysdata[2][10], QStringLiteral("0"));
    QCOMPARE(st->image.groupdata[2][99][1], QStringLiteral("Driver 99"));
    QCOMPARE(st->image.bandplan[2][1], QStringLiteral("851.025"));
}

void TestSystemFile::older_formats_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("chn");
    QTest::addColumn<QString>("trkfr");
    QTest::addColumn<QString>("expected_chn");
    QTest::addColumn<QString>("expected_trunk");
    const QString conv11 = QStringLiteral("CHN,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\"k\"");
    QTest::newRow("V1.01 conventional")
        << "ZEK246 MEM V1.01" << "C,\"20\"" << conv11 << "TRKFR#1,\"0851.0125\",\"ctl\",\"3\""
        << "CHN,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"\",\"h\",\"i\",\"j\",\"k\"" << "0851.0125";
    QTest::newRow("V1.01 trunk")
        << "ZEK246 MEM V1.01" << "T,\"20\"" << "CHN,\"a\",\"b\",\"c\",\"d\",\"e\"" << "TRKFR#1,\"0851.0125\",\"ctl\",\"3\""
        << "CHN,\"a\",\"b\",\"c\",\"d\",\"\",\"\",\"e\"" << "0851.0125";
    QTest::newRow("V1.00 conventional, no trunk rows")
        << "ZEK246 MEM V1.00" << "C,\"20\"" << "CHN,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\""
        << "TRKFR#1,\"0851.0125\",\"ctl\",\"3\""
        << "CHN,\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"\",\"h\",\"i\",\"j\",\"\"" << "";
    QTest::newRow("V1.03 with another letter")
        << "ZEK246 MEM V1.03Z" << "C,\"20\"" << conv11 << "TRKFR#1,\"0851.0125\",\"ctl\",\"3\",\"x4\",\"\"" << conv11
        << "0851.0125";
}

void TestSystemFile::older_formats()
{
    QFETCH(QString, tag);
    QFETCH(QString, header);
    QFETCH(QString, chn);
    QFETCH(QString, trkfr);
    QFETCH(QString, expected_chn);
    QFETCH(QString, expected_trunk);
    TestEnv env;
    auto st = env.make_state();
    QStringList lines{tag + QStringLiteral(" - old"), QStringLiteral("SYSDATA#") + quoted(20, {"Old"}),
                      QStringLiteral("TRSDATA#") + quoted(20)};
    for (int g = 1; g <= 20; ++g)
        lines << QStringLiteral("GROUPDATA#") + quoted(5, {QStringLiteral("G%1").arg(g)});
    lines << header << header << chn << trkfr << QStringLiteral("[BANDPLAN],1,1,2,3");
    const QString path = env.root() + QStringLiteral("/old.mem");
    QVERIFY(write_text_lines(path, lines));
    QCOMPARE(load_memfile(*st, path, 6).status, FileResult::Status::Done);
    QCOMPARE(st->image.sysdata[6][1], QStringLiteral("Old"));
    QCOMPARE(st->image.groupdata[6][20][1], QStringLiteral("G20"));
    const QStringList work = read_text_lines(channel_workfile(*st, 6));
    QCOMPARE(work.size(), 3);
    QCOMPARE(work.at(2), expected_chn);
    QCOMPARE(st->image.trunkfreqs[6][1][1], expected_trunk);
    QCOMPARE(st->image.bandplan[6][3], QStringLiteral("3"));
}

void TestSystemFile::refused_header_changes_nothing()
{
    TestEnv env;
    auto st = env.make_state();
    CountingHooks hooks;
    st->set_hooks(&hooks);
    add_system(*st, QStringLiteral("Keep "), 1, 8, SystemKind::Conventional);
    hooks.refreshed = 0;
    const QString path = env.root() + QStringLiteral("/new.mem");
    QVERIFY(write_text_lines(path, {QStringLiteral("ZEK500 MEM V9.00"), QStringLiteral("SYSDATA#,\"x\"")}));
    const FileResult r = load_memfile(*st, path, 8);
    QCOMPARE(r.status, FileResult::Status::NotCompatible);
    QCOMPARE(QStringList{message_text(r)}, QStringList{QStringLiteral("File not compatible, or saved in newer format")});
    QCOMPARE(hooks.refreshed, 0);
    QCOMPARE(st->image.sysdata[8][1], QStringLiteral("Keep 8"));
    st->set_hooks(nullptr);
}

void TestSystemFile::missing_file()
{
    TestEnv env;
    auto st = env.make_state();
    const FileResult r = load_memfile(*st, env.root() + QStringLiteral("/none.mem"), 2);
    QCOMPARE(r.status, FileResult::Status::Missing);
    QVERIFY(message_text(r).isEmpty());
}

// Reading files several at a time and storing them afterwards gives the same
// slots and working files as loading them one by one; a file that can't be
// stored leaves no working file behind.
void TestSystemFile::read_several_at_once()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("Conv "), 1, 1, SystemKind::Conventional);
    QVERIFY(write_text_file(channel_workfile(*st, 1), kWork));
    add_system(*st, QStringLiteral("Trunk "), 2, 2, SystemKind::Trunk);
    for (int r = 1; r <= 200; ++r)
        st->image.trunkfreqs[2][r][1] = QStringLiteral("0851.%1").arg(r);
    st->image.bandplan[2][5] = QStringLiteral("5");
    QVERIFY(write_text_file(channel_workfile(*st, 2), QStringLiteral("T,\"20\"\r\nT,\"1\"\r\nCHN,\"1\",\"a\"\r\n")));
    add_system(*st, QStringLiteral("Race "), 1, 3, SystemKind::Conventional);
    st->image.sysdata[3][10] = QStringLiteral("12");
    st->image.sysdata[3][11] = QStringLiteral("3");
    st->image.groupdata[3][99][1] = QStringLiteral("Car 99");
    QVERIFY(write_text_file(channel_workfile(*st, 3), QStringLiteral("R,\"5\"\r\nR,\"1\"\r\nCHN,\"450.1\"\r\n")));
    const QString dir = st->dirs.datadir;
    const QStringList paths{dir + QStringLiteral("/conv.mem"), dir + QStringLiteral("/none.mem"),
                            dir + QStringLiteral("/trunk.mem"), dir + QStringLiteral("/new.mem"),
                            dir + QStringLiteral("/race.mem")};
    QVERIFY(save_memfile(*st, paths[0], 1));
    QVERIFY(save_memfile(*st, paths[2], 2));
    QVERIFY(save_memfile(*st, paths[4], 3));
    QVERIFY(write_text_lines(paths[3], {QStringLiteral("ZEK500 MEM V9.00"), QStringLiteral("SYSDATA#,\"x\"")}));

    // Each in a world of its own, so that their working files are apart.
    TestEnv env_one, env_many;
    auto one = env_one.make_state();
    auto many = env_many.make_state();
    QList<MemFileContent> read = read_memfiles(*many, paths, 11);
    QCOMPARE(read.size(), paths.size());
    for (int k = 1; k <= paths.size(); ++k) {
        const QString path = paths[k - 1];
        const FileResult a = load_memfile(*one, path, 10 + k);
        // The fourth is stored in another slot than its working file was written for.
        const int slot = k == 4 ? 9 : k == 5 ? 8 : 10 + k;
        const FileResult b = store_memfile(*many, std::move(read[k - 1]), slot);
        QCOMPARE(b.status, a.status);
        QCOMPARE(b.path, path);
        const QString wa = channel_workfile(*one, 10 + k), wb = channel_workfile(*many, slot);
        QCOMPARE(QFile::exists(wb), QFile::exists(wa));
        if (!a)
            continue;
        QCOMPARE(bytes_of(wb), bytes_of(wa));
        QCOMPARE(many->image.sysdata[slot], one->image.sysdata[10 + k]);
        QCOMPARE(many->image.trsdata[slot], one->image.trsdata[10 + k]);
        QCOMPARE(many->image.bandplan[slot], one->image.bandplan[10 + k]);
        for (int g : {1, 20, 99})
            QCOMPARE(many->image.groupdata[slot][g], one->image.groupdata[10 + k][g]);
        for (int r : {1, 2, 200})
            QCOMPARE(many->image.trunkfreqs[slot][r], one->image.trunkfreqs[10 + k][r]);
    }
    QCOMPARE(many->image.trunkfreqs[13][200][1], QStringLiteral("0851.200"));
    QCOMPARE(many->image.groupdata[8][99][1], QStringLiteral("Car 99"));
    QVERIFY(!QFile::exists(channel_workfile(*many, 12))); // the missing file
    QVERIFY(!QFile::exists(channel_workfile(*many, 14))); // the refused one
}

void TestSystemFile::save_into_missing_folder()
{
    TestEnv env;
    auto st = env.make_state();
    timing::set_clock([] { return QDateTime(QDate(2025, 3, 12), QTime(14, 5, 33)); });
    add_system(*st, QStringLiteral("New System "), 1, 3, SystemKind::Conventional);
    const QString path = env.root() + QStringLiteral("/nowhere/sys.mem");
    FileResult r = save_memfile(*st, path, 3);
    QVERIFY(!r);
    QCOMPARE(QStringList{message_text(r)}, QStringList{path + QStringLiteral(" NOT SAVED! Error while saving:76 Selected Path/Folder does not exist.\r"
                                                              "A backup file was saved in My Documents .")});
    const QStringList err = read_text_lines(st->dirs.work_dir + QStringLiteral("/log/save.err"));
    QCOMPARE(err, (QStringList{"date=03-12-2025", "time=14:05:33", "err=76", "file=" + path, "app_path=" + st->dirs.program,
                               "index=3"}));
    const QString backup = st->dirs.userdata_dir + QStringLiteral("/140533D03122025.mem");
    QVERIFY(QFile::exists(backup));
    QCOMPARE(r.backup, backup);
    QVERIFY(read_text_lines(backup).value(1).startsWith(QLatin1String("SYSDATA#,\"New System 3\"")));
    QVERIFY(!QFile::exists(path));

    // Without a place for the backup the message leaves out the backup sentence.
    QDir(st->dirs.userdata_dir).removeRecursively();
    r = save_memfile(*st, path, 3);
    QVERIFY(!r);
    QVERIFY(r.backup.isEmpty());
    QCOMPARE(QStringList{message_text(r)}, QStringList{path + QStringLiteral(" NOT SAVED! Error while saving:76 Selected Path/Folder does not exist.")});
}

void TestSystemFile::autobackup_failure_is_silent()
{
    TestEnv env;
    auto st = env.make_state();
    st->autobackup = 1;
    const FileResult r = save_memfile(*st, env.root() + QStringLiteral("/nowhere/a.mem"), 1);
    QVERIFY(!r);
    QVERIFY(message_text(r).isEmpty());
    QVERIFY(!QFile::exists(st->dirs.work_dir + QStringLiteral("/log/save.err")));
}

void TestSystemFile::profile_round_trip()
{
    TestEnv env;
    auto st = env.make_state();
    const QString a = st->dirs.datadir + QStringLiteral("/b.mem");
    const QString b = st->dirs.datadir + QStringLiteral("/a.MEM");
    QVERIFY(write_text_file(a, QStringLiteral("x")));
    QVERIFY(write_text_file(b, QStringLiteral("x")));
    st->image.sysqkeys[3] = QLatin1Char('2');
    const QString pfl = st->dirs.datadir + QStringLiteral("/p.pfl");
    QVERIFY(save_profile(*st, pfl, {a, QString(), b}));
    QCOMPARE(read_text_lines(pfl), (QStringList{kProfileHeader, a, QString(), b, "DATADIR#:" + st->dirs.datadir,
                                                 "SYSQKEYS#:" + st->image.sysqkeys}));
    const ProfileContent pc = read_profile(*st, pfl);
    QVERIFY(pc.readable);
    QCOMPARE(pc.systems, (QStringList{a, b}));
    QCOMPARE(pc.datadir.value_or(QString()), st->dirs.datadir);
    QCOMPARE(pc.sysqkeys.value_or(QString()), st->image.sysqkeys);

    st->settings->save_setting(QStringLiteral("saveprofmethod"), QStringLiteral("1"));
    st->image.memfiles[2][0] = a;
    QVERIFY(save_profile(*st, pfl, {}));
    const QStringList lines = read_text_lines(pfl);
    QCOMPARE(lines.size(), 1 + 400 + 2);
    QCOMPARE(lines.at(2), a);
}

void TestSystemFile::profile_refuses_foreign_entries()
{
    TestEnv env;
    auto st = env.make_state();
    const QString pfl = env.root() + QStringLiteral("/p.pfl");
    QVERIFY(write_text_lines(pfl, {QStringLiteral("ANY HEADER"), QStringLiteral("/etc/passwd"), env.root() + QStringLiteral("/gone.mem"),
                                   env.root(), QStringLiteral("DATADIR#:/no/such/folder"),
                                   QStringLiteral("SYSQKEYS#:") + QString(99, QLatin1Char('1')) + QLatin1Char('x')}));
    const ProfileContent pc = read_profile(*st, pfl);
    QVERIFY(pc.readable);
    QVERIFY(pc.systems.isEmpty());
    QVERIFY(!pc.datadir);
    QVERIFY(!pc.sysqkeys);
    QVERIFY(!read_profile(*st, env.root() + QStringLiteral("/none.pfl")).readable);
}

void TestSystemFile::profile_temp_has_no_keywords()
{
    TestEnv env;
    auto st = env.make_state();
    const QString pfl = env.root() + QStringLiteral("/tempprof.pfl");
    QVERIFY(save_profile(*st, pfl, {QStringLiteral("x.mem")}));
    QCOMPARE(read_text_lines(pfl), (QStringList{kProfileHeader, QStringLiteral("x.mem")}));
}

QTEST_GUILESS_MAIN(TestSystemFile)
#include "test_system_file.moc"
