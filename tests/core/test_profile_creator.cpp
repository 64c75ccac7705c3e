/*
 * Tests for the profcreator helpers that build, save and read profile files listing system memory
 * files. They cover listing .mem files in a folder, importing up to a limit, adding, dropping and
 * removing rows, writing the fixed-length profile lines, reading back files written by either
 * writer, removing entries whose files are gone, and choosing a save name.
 */
#include "core/profile_creator.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes a one-line file through write_text_lines; a failed write is recorded as a test failure.
void touch(const QString &path) { QVERIFY(write_text_lines(path, {QStringLiteral("ZEK396 MEM V1.03A")})); }
} // namespace

class TestProfileCreator : public QObject
{
    Q_OBJECT
private slots:
    void folder_files_and_import_all();
    void written_profile_lines();
    void save_replaces_and_reads_back();
    void open_profiles_of_both_writers();
    void clean_up_removes_only_missing_files();
    void save_name_of_bare_extension();
};

void TestProfileCreator::folder_files_and_import_all()
{
    QTemporaryDir dir;
    // Only names ending in .mem, in either case, count: c.txt and c.mem.bak do not.
    for (const char *n : {"b.mem", "A.MEM", "c.txt", "c.mem.bak"})
        touch(dir.filePath(QString::fromLatin1(n)));
    QDir(dir.path()).mkdir(QStringLiteral("sub.mem")); // a folder is no system file
    const QStringList files = profcreator::mem_files(dir.path());
    QCOMPARE(files, (QStringList{QStringLiteral("A.MEM"), QStringLiteral("b.mem")}));

    // 450 files and an empty list: 400 entries; a list near the limit takes the rest only.
    QStringList many;
    for (int i = 0; i < 450; ++i)
        many << QStringLiteral("f%1.mem").arg(i, 3, 10, QLatin1Char('0'));
    QStringList entries;
    // import_all joins each name to the folder and returns how many it added: 400 of 450 on an
    // empty list.
    QCOMPARE(profcreator::import_all(entries, QStringLiteral("/data"), many, 400), 400);
    QCOMPARE(entries.size(), 400);
    QCOMPARE(entries.first(), QStringLiteral("/data/f000.mem"));
    QCOMPARE(entries.last(), QStringLiteral("/data/f399.mem"));
    QCOMPARE(profcreator::import_all(entries, QStringLiteral("/data"), many, 400), 0);
    entries = QStringList(398, QStringLiteral("x"));
    // With 398 entries already listed, only 2 more fit under the limit of 400.
    QCOMPARE(profcreator::import_all(entries, QStringLiteral("/data"), many, 400), 2);
    entries = QStringList(405, QStringLiteral("x")); // over the limit already: nothing, nothing removed
    QCOMPARE(profcreator::import_all(entries, QStringLiteral("/data"), many, 400), 0);
    QCOMPARE(entries.size(), 405);

    // "Add" has no limit, a drop stops once more than max entries are listed.
    QVERIFY(profcreator::drop_allowed(QStringList(400, QStringLiteral("x")), 400));
    QVERIFY(!profcreator::drop_allowed(QStringList(401, QStringLiteral("x")), 400));
    profcreator::add_files(entries, QStringLiteral("/"), {QStringLiteral("root.mem")});
    QCOMPARE(entries.size(), 406);
    QCOMPARE(entries.last(), QStringLiteral("/root.mem"));

    // Row 0 given twice and row 999 are ignored as a duplicate and out of range, so only rows 0
    // and 405 go: 406 entries become 404.
    profcreator::remove_rows(entries, {0, 405, 0, 999});
    QCOMPARE(entries.size(), 404);
}

void TestProfileCreator::written_profile_lines()
{
    // A profile is the header, exactly max_systems entry lines and the DATADIR line: 1 + 400 + 1 =
    // 402, with the three entries followed by 397 empty lines.
    const QStringList lines =
        profcreator::profile_lines({QStringLiteral("/d/a.mem"), QStringLiteral("/d/b.mem"), QStringLiteral("/d/c.mem")},
                                   QString(), 400);
    QCOMPARE(lines.size(), 402);
    QCOMPARE(lines.first(), QStringLiteral("ZEK396 PRF V1.01"));
    QCOMPARE(lines.mid(1, 3), (QStringList{"/d/a.mem", "/d/b.mem", "/d/c.mem"}));
    QCOMPARE(lines.mid(4, 397), QStringList(397, QString()));
    QCOMPARE(lines.last(), QStringLiteral("DATADIR#:"));

    // Beyond max_systems entries are dropped; the folder of an opened profile is written.
    const QStringList full = profcreator::profile_lines(QStringList(410, QStringLiteral("e")), QStringLiteral("/p"), 400);
    QCOMPARE(full.size(), 402);
    QCOMPARE(full.at(400), QStringLiteral("e"));
    QCOMPARE(full.last(), QStringLiteral("DATADIR#:/p"));
}

void TestProfileCreator::save_replaces_and_reads_back()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.pfl"));
    QVERIFY(write_text_lines(path, {QStringLiteral("old content")}));
    QVERIFY(profcreator::save(path, {QStringLiteral("/x/one.mem")}, QStringLiteral("/x"), 400));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Every line, the last included, ends in CR LF, so 402 lines give 402 pairs.
    QVERIFY(bytes.startsWith("ZEK396 PRF V1.01\r\n/x/one.mem\r\n\r\n"));
    QVERIFY(bytes.endsWith("\r\nDATADIR#:/x\r\n"));
    QCOMPARE(bytes.count("\r\n"), 402);
    // A folder that is not there: false, nothing written.
    QVERIFY(!profcreator::save(dir.filePath(QStringLiteral("gone/p.pfl")), {}, QString(), 400));
}

void TestProfileCreator::open_profiles_of_both_writers()
{
    QTemporaryDir dir;
    const QString keys = QStringLiteral("SYSQKEYS#:") + QString(100, QLatin1Char('1'));
    // The main window writes the folder and then the key status.
    const QString main_pfl = dir.filePath(QStringLiteral("main.pfl"));
    // This layout has an empty entry line, then DATADIR and SYSQKEYS after the entries.
    QVERIFY(write_text_lines(main_pfl, {QStringLiteral("ZEK396 PRF V1.01"), QStringLiteral("/d/a.mem"), QString(),
                                        QStringLiteral("/d/b.mem"), QStringLiteral("DATADIR#:/d"), keys}));
    profcreator::Draft d = profcreator::read_draft(main_pfl);
    QVERIFY(d.readable);
    // The empty line is skipped and this DATADIR line yields no folder, while the SYSQKEYS line
    // after it is kept as an entry.
    QCOMPARE(d.entries, (QStringList{QStringLiteral("/d/a.mem"), QStringLiteral("/d/b.mem"), keys}));
    QCOMPARE(d.datadir, QString());
    // Saved again, the key line goes back among the entries.
    QCOMPARE(profcreator::profile_lines(d.entries, d.datadir, 400).at(3), keys);

    const QString creator_pfl = dir.filePath(QStringLiteral("creator.pfl"));
    QVERIFY(profcreator::save(creator_pfl, {QStringLiteral("/d/c.mem")}, QStringLiteral("/prof/data"), 400));
    // A file written by save gives back its one entry and its folder.
    d = profcreator::read_draft(creator_pfl);
    QCOMPARE(d.entries, QStringList{QStringLiteral("/d/c.mem")});
    QCOMPARE(d.datadir, QStringLiteral("/prof/data"));

    QVERIFY(!profcreator::read_draft(dir.filePath(QStringLiteral("none.pfl"))).readable);
}

void TestProfileCreator::clean_up_removes_only_missing_files()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mem")), b = dir.filePath(QStringLiteral("b.mem")),
                  c = dir.filePath(QStringLiteral("c.mem"));
    touch(a);
    touch(c);
    const QString gone_folder = dir.filePath(QStringLiteral("gone/x.mem"));
    const QString keys = QStringLiteral("SYSQKEYS#:") + QString(100, QLatin1Char('2'));
    // a and c exist and b does not; the rest are an entry in a missing folder, the folder itself,
    // a key line and an empty entry.
    QStringList entries{a, b, c, gone_folder, dir.path(), keys, QString()};
    // clean_up returns how many entries it removed; only b goes, so an entry in a missing folder,
    // a folder, a key line and an empty entry are all kept.
    QCOMPARE(profcreator::clean_up(entries), 1);
    QCOMPARE(entries, (QStringList{a, c, gone_folder, dir.path(), keys, QString()}));
}

void TestProfileCreator::save_name_of_bare_extension()
{
    // A bare ".pfl" with no folder becomes "246profile.pfl"; a name inside a folder, even ".pfl",
    // comes back unchanged.
    QCOMPARE(profcreator::save_name(QStringLiteral(".pfl")), QStringLiteral("246profile.pfl"));
    QCOMPARE(profcreator::save_name(QStringLiteral("/a/.pfl")), QStringLiteral("/a/.pfl"));
    QCOMPARE(profcreator::save_name(QStringLiteral("x.pfl")), QStringLiteral("x.pfl"));
}

QTEST_GUILESS_MAIN(TestProfileCreator)
#include "test_profile_creator.moc"
