/*
 * Tests the text-file helpers: conversion between QString and Windows-1252 bytes, the scratch
 * writers checked against the kept writer write_text_lines, and write_text_lines_each writing many
 * files in one call. Each write test uses its own QTemporaryDir and compares raw bytes through
 * bytes_of as well as the lines that read_text_lines gives back.
 */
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
    void windows_1252_data();
    void windows_1252();
    void windows_1252_every_byte_round_trips();
    void scratch_writes_what_the_kept_writer_writes_data();
    void scratch_writes_what_the_kept_writer_writes();
    void scratch_write_to_a_missing_folder_fails();
    void files_written_together_each_land_whole();
};

namespace {
QByteArray bytes_of(const QString &path)
{
    QFile f(path);
    // An unreadable file yields a marker rather than an empty array, so a missing file never
    // equals an empty file that was written on purpose.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

void TestTextfile::windows_1252_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QStringLiteral("CHN,\"Fire\"") << QByteArray("CHN,\"Fire\"");
    QTest::newRow("Latin-1 letters") << QStringLiteral("\u00e9\u00ff\u00a0") << QByteArray("\xe9\xff\xa0");
    // Characters that 1252 adds map into 0x80–0x9F: € to 0x80, ™ to 0x99 and Ÿ to 0x9F.
    QTest::newRow("euro and the other 1252 signs") << QStringLiteral("\u20ac\u2122\u0178") << QByteArray("\x80\x99\x9f");
    // 0x81 and 0x9D, which 1252 leaves undefined, pass through as the same byte.
    QTest::newRow("codes 1252 leaves as they are") << QStringLiteral("\u0081\u009d") << QByteArray("\x81\x9d");
    // U+0080, whose byte 1252 gives to €, becomes "?", as does anything past 1252.
    QTest::newRow("outside 1252") << QStringLiteral("a\u0080\u4e2d\u0100b") << QByteArray("a???b");
}

void TestTextfile::windows_1252()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(to_cp1252(text), bytes);
}

void TestTextfile::windows_1252_every_byte_round_trips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = from_cp1252(all);
    // Each byte decodes to one QChar and encodes back to itself, the undefined codes included.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0xE9), QChar(0xE9));
    QCOMPARE(to_cp1252(text), all);
}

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
    // The two writers must give identical bytes for the same lines, including an empty list and a
    // single empty line.
    QVERIFY(write_text_lines(kept, lines));
    QVERIFY(write_scratch_lines(scratch, lines));
    QCOMPARE(bytes_of(scratch), bytes_of(kept));
    QCOMPARE(read_text_lines(scratch), read_text_lines(kept));
}

void TestTextfile::scratch_write_to_a_missing_folder_fails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/temp1.txt"));
    // Both scratch writers fail when the folder is missing, and neither leaves a file behind.
    QVERIFY(!write_scratch_lines(path, {QStringLiteral("C")}));
    QVERIFY(!write_scratch_bytes(path, "C\r\n"));
    QVERIFY(!QFile::exists(path));
}

void TestTextfile::files_written_together_each_land_whole()
{
    QTemporaryDir dir;
    QList<TextFileWrite> files;
    // File i has i+1 lines, so every file has a different length and a mix-up between files shows.
    auto lines_of = [](int i) { return QStringList(i + 1, QStringLiteral("line of file %1 \u20ac").arg(i)); };
    for (int i = 0; i < 40; ++i) {
        if (i % 5 == 4) // these made on the writing threads
            files.append({dir.filePath(QStringLiteral("f%1.mem").arg(i)), {}, false, [=] { return lines_of(i); }});
        else
            files.append({dir.filePath(QStringLiteral("f%1.mem").arg(i)), lines_of(i), false, {}});
    }
    // Some replace an older file; two cannot be written at all.
    QVERIFY(write_text_lines(files[3].path, {QStringLiteral("older")}));
    // A folder sits where f7.mem should go and f21 points into a missing folder: these are the two
    // failures, 7 and 21, that are expected below.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f7.mem")));
    files[21].path = dir.filePath(QStringLiteral("no such folder/f21.mem"));
    // One call writes all 40 files, and each entry's written flag reports only its own outcome.
    write_text_lines_each(files);
    for (int i = 0; i < files.size(); ++i) {
        const bool fails = i == 7 || i == 21;
        QCOMPARE(files[i].written, !fails);
        // Lines made on a writing thread are let go once written.
        QCOMPARE(files[i].lines, i % 5 == 4 ? QStringList() : lines_of(i));
        if (!fails)
            QCOMPARE(read_text_lines(files[i].path), lines_of(i));
    }
    QVERIFY(QFileInfo(files[7].path).isDir());
    QVERIFY(!QFile::exists(files[21].path));
    // Nothing left beside them: every file went through its own temporary and rename.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 38);
}

QTEST_GUILESS_MAIN(TestTextfile)
#include "test_textfile.moc"
