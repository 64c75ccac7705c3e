#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestTextfile : public QObject
{
    Q_OBJECT
private slots:
    void scratch_writes_what_the_kept_writer_writes_data();
    void scratch_writes_what_the_kept_writer_writes();
    void scratch_write_to_a_missing_folder_fails();
    void files_written_together_each_land_whole();
};

namespace {
QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

void TestTextfile::scratch_writes_what_the_kept_writer_writes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("one empty line") << QStringList{QString()};
    QTest::newRow("windows-1252 and Latin-1") << QStringList{QStringLiteral("CHN,\"155.3400\",\"\u20ac caf\u00e9\""),
                                                             QStringLiteral("\u2122 \u0416")};
}

void TestTextfile::scratch_writes_what_the_kept_writer_writes()
{
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const QString scratch = dir.filePath(QStringLiteral("scratch.txt"));
    // A longer file there before: the scratch write must not leave its tail behind.
    QVERIFY(write_scratch_lines(scratch, QStringList(40, QStringLiteral("an older and longer working file"))));
    QVERIFY(write_text_lines(kept, lines));
    QVERIFY(write_scratch_lines(scratch, lines));
    QCOMPARE(bytes_of(scratch), bytes_of(kept));
    QCOMPARE(read_text_lines(scratch), read_text_lines(kept));
}

void TestTextfile::scratch_write_to_a_missing_folder_fails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/temp1.txt"));
    QVERIFY(!write_scratch_lines(path, {QStringLiteral("C")}));
    QVERIFY(!write_scratch_bytes(path, "C\r\n"));
    QVERIFY(!QFile::exists(path));
}

void TestTextfile::files_written_together_each_land_whole()
{
    QTemporaryDir dir;
    QList<TextFileWrite> files;
    auto lines_of = [](int i) { return QStringList(i + 1, QStringLiteral("line of file %1 \u20ac").arg(i)); };
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 4) // these made on the writing threads
            files.append({dir.filePath(QStringLiteral("f%1.mem").arg(i)), {}, false, [=] { return lines_of(i); }});
        else
            files.append({dir.filePath(QStringLiteral("f%1.mem").arg(i)), lines_of(i)});
    }
    // Some replace an older file; two cannot be written at all.
    QVERIFY(write_text_lines(files[3].path, {QStringLiteral("older")}));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f7.mem")));
    files[21].path = dir.filePath(QStringLiteral("no such folder/f21.mem"));
    write_text_lines_each(files);
    for (int i = 0; i < files.size(); ++i) {
        const bool fails = i == 7 || i == 21;
        QCOMPARE(files[i].written, !fails);
        QCOMPARE(files[i].lines, lines_of(i));
        if (!fails)
            QCOMPARE(read_text_lines(files[i].path), files[i].lines);
    }
    QVERIFY(QFileInfo(files[7].path).isDir());
    QVERIFY(!QFile::exists(files[21].path));
    // Nothing left beside them: every file went through its own temporary and rename.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 38);
}

QTEST_GUILESS_MAIN(TestTextfile)
#include "test_textfile.moc"
