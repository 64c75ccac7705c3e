// The clone file: record lines, names, item count and the check a file must
// pass before a restore sends anything.
#include "clone_fixtures.h"
#include "clone_utility/clone_file.h"

#include <QTemporaryDir>
#include <QTest>

using namespace mirrex;

// Each `_data` slot fills a table of rows, and the test slot of the same name runs once per row,
// reading that row's columns with QFETCH.
class TestCloneFile : public QObject
{
    Q_OBJECT
private slots:
    void lines_of_a_backup();
    void file_names_data();
    void file_names();
    void items_data();
    void items();
    void restore_check_data();
    void restore_check();
    void prompts();
    void too_large_file_is_not_read();
};

void TestCloneFile::lines_of_a_backup()
{
    // A fixture record plus its CR must be exactly kRecLen characters. record_line drops that CR
    // and appends " - " and the given number, so number 2 yields the record followed by " - 2".
    const QString rec = fixtures::record(1) + QLatin1Char('\r');
    QCOMPARE(rec.size(), kRecLen);
    QCOMPARE(record_line(rec, 2), fixtures::record(1) + QStringLiteral(" - 2"));
    // A short "SUM" keeps its own CR, then one more.
    QCOMPARE(sum_line(QStringLiteral("SUM,12AB\r")), QStringLiteral("SUM,12AB\r\r"));
    // 3 + 150 + 1 = 154 characters go in and come out as the first 146 plus one CR, 147 in all, so
    // a long SUM loses its own CR and every character past 146.
    const QString long_sum = QStringLiteral("SUM") + QString(150, QLatin1Char('7')) + QLatin1Char('\r');
    QCOMPARE(sum_line(long_sum), long_sum.left(146) + QLatin1Char('\r'));
}

void TestCloneFile::file_names_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QString>("restore");
    // A name without an extension gets ".C24" for a backup and ".c39" for a restore. A name
    // already ending in ".c39" is kept for both. A dot inside a folder name does not count as an
    // extension. The one-character name comes back unchanged from both calls.
    QTest::newRow("no extension") << "/tmp/scan" << "/tmp/scan.C24" << "/tmp/scan.c39";
    QTest::newRow("own extension") << "/tmp/scan.c39" << "/tmp/scan.c39" << "/tmp/scan.c39";
    QTest::newRow("dot in a folder only") << "/tmp/my.dir/scan" << "/tmp/my.dir/scan.C24" << "/tmp/my.dir/scan.c39";
    QTest::newRow("one character") << "s" << "s" << "s";
}

void TestCloneFile::file_names()
{
    QFETCH(QString, chosen);
    QFETCH(QString, backup);
    QFETCH(QString, restore);
    QCOMPARE(backup_file_name(chosen), backup);
    // restore_file_name also takes the model row, here the row of kThisModel.
    QCOMPARE(restore_file_name(chosen, model_row(kThisModel)), restore);
}

void TestCloneFile::items_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("count");
    // Each line counts its comma-separated fields: "a,b" and "c" give 2 + 1 = 3. CR CR LF splits
    // into "SUM,1" and an empty line, so 2 + 1 + 1 = 4. An empty file still counts 1, and a lone
    // LF also ends a line.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << 1;
    QTest::newRow("commas and lines") << QByteArray("a,b\r\nc\r\n") << QStringList{"a,b", "c"} << 3;
    QTest::newRow("empty line") << QByteArray("\r\n") << QStringList{""} << 1;
    QTest::newRow("no last line end") << QByteArray("a,b,c") << QStringList{"a,b,c"} << 3;
    QTest::newRow("SUM line ends CR CR LF") << QByteArray("SUM,1\r\r\nBCD396T\r\n")
                                            << QStringList{"SUM,1", "", "BCD396T"} << 4;
    QTest::newRow("lone LF") << QByteArray("a\nb") << QStringList{"a", "b"} << 2;
}

void TestCloneFile::items()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, count);
    QCOMPARE(split_lines(bytes), lines);
    QCOMPARE(count_items(split_lines(bytes)), count);
}

void TestCloneFile::restore_check_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Builds file bytes with each string in Latin-1 followed by CR LF.
    auto lines = [](const QStringList &l) {
        QByteArray b;
        for (const QString &s : l)
            b += s.toLatin1() + "\r\n";
        return b;
    };
    // Records of the fixture hold three commas each.
    QTest::newRow("complete backup") << lines(fixtures::clone_lines()) << QString();
    QTest::newRow("SUM ending") << lines(fixtures::clone_lines(kRecords, {"SUM,0000FFFF\r", "BCD396T"})) << QString();
    // The item count is checked first. 4217 commas make 4218 items and are refused with that
    // number. 4218 commas make 4219 items, which pass the item check, so the same one-line file is
    // then refused on its line count.
    QTest::newRow("empty file") << QByteArray() << "Not a valid BCD396T Clone File! 1";
    QTest::newRow("4218 items") << QByteArray(4217, ',') << "Not a valid BCD396T Clone File! 4218";
    QTest::newRow("4219 items, one line") << QByteArray(4218, ',')
                                          << "Not a valid BCD396T Clone File! It holds 1 lines, 4216 are needed.";
    QStringList damaged = fixtures::clone_lines();
    damaged[16] = damaged[16].mid(1);
    QTest::newRow("damaged record") << lines(damaged) << "Not a valid BCD396T Clone File! Line 17 is not a clone record.";
    QStringList cut = fixtures::clone_lines();
    // A record cut to 145 characters is refused just as a damaged one is.
    cut[99] = cut[99].left(145);
    QTest::newRow("record cut short") << lines(cut) << "Not a valid BCD396T Clone File! Line 100 is not a clone record.";
    // 4000 records with no ending lines pass the record check but fail on the count of lines.
    QTest::newRow("backup that ended bad") << lines(fixtures::clone_lines(4000, {}))
                                           << "Not a valid BCD396T Clone File! It holds 4000 lines, 4216 are needed.";
}

void TestCloneFile::restore_check()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Each row gets a fresh temporary folder that is removed when `dir` goes out of scope. The
    // file is written byte for byte under the name scan.c39.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.c39"));
    QVERIFY(fixtures::write_raw(path, bytes));
    const RestoreFile r = check_restore_file(path, model_row(kThisModel));
    // ok must be true exactly when the expected message is empty, and an accepted file must hand
    // back at least kFileLines lines.
    QCOMPARE(r.ok, message.isEmpty());
    QCOMPARE(r.message, message);
    if (r.ok)
        QCOMPARE(r.lines.size() >= kFileLines, true);
    // A file that is not there counts as empty.
    QCOMPARE(check_restore_file(dir.filePath(QStringLiteral("none.c39")), model_row(kThisModel)).message,
             QStringLiteral("Not a valid BCD396T Clone File! 1"));
}

void TestCloneFile::too_large_file_is_not_read()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.c39"));
    // The file starts with one valid-looking line, so only its size can make the check refuse it.
    QVERIFY(fixtures::write_raw(path, QByteArray("CLN,0001\r\n")));
    {
        QFile f(path);
        // One byte over kMaxReadBytes; the inner block closes the QFile before check_restore_file
        // opens the path.
        QVERIFY(f.resize(kMaxReadBytes + 1)); // sparse: nothing is written
    }
    const RestoreFile r = check_restore_file(path, model_row(kThisModel));
    QVERIFY(!r.ok);
    QCOMPARE(r.message, too_large_text(path));
    QVERIFY(r.message.contains(path));
    // A refused oversized file returns no lines, and its message names the path.
    QVERIFY(r.lines.isEmpty());
}

void TestCloneFile::prompts()
{
    // prompt returns CR LF separated text: `true` gives the 17-line backup prompt and `false` the
    // restore prompt.
    const QStringList backup = prompt(model_row(kThisModel), true).split(QStringLiteral("\r\n"));
    QCOMPARE(backup.size(), 17);
    QCOMPARE(backup.first(), QStringLiteral("Connect and switch ON your BCD396T."));
    QCOMPARE(backup.at(5), QStringLiteral(" - Rotate dial until 'Wired Clone' is shown"));
    QCOMPARE(backup.at(13), QStringLiteral("Clone Master"));
    const QStringList restore = prompt(model_row(kThisModel), false).split(QStringLiteral("\r\n"));
    QCOMPARE(restore.at(8), QStringLiteral(" - Rotate dial until 'Slave' is shown"));
    QCOMPARE(restore.last(), QStringLiteral(" Press Scan button and close this window to start data transfer."));
    QVERIFY(restore_warning().endsWith(QStringLiteral("batteries only!\r\n")));
}

QTEST_MAIN(TestCloneFile)
#include "test_clone_file.moc"
