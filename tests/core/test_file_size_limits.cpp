// Files far larger than any the program writes are refused before they are
// read, with a message that names the file, and nothing is changed.
#include "core/profile_file.h"
#include "core/scanner_settings.h"
#include "core/settings_file.h"
#include "core/system_file.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

// QtTest runs each private slot as a test; the slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name without it.
class TestFileSizeLimits : public QObject
{
    Q_OBJECT
private slots:
    void too_large_files_are_not_read_data();
    void too_large_files_are_not_read();
};

// The reader column is used both as the file's extension and to pick which reader the test calls,
// so its values must match the branches below.
void TestFileSizeLimits::too_large_files_are_not_read_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("head"); // a valid start, so only the size refuses it
    QTest::newRow("system file (.mem)") << "mem" << QByteArray("\"ZEK396 MEM V1.01\"\r\n");
    QTest::newRow("profile (.pfl)") << "pfl" << QByteArray("ZEK396 PRF V1.01\r\nSYSQKEYS#,") + QByteArray(100, '1');
    QTest::newRow("settings file (.cgf)") << "cgf" << QByteArray("[test]\r\nbacklight=1\r\n");
    QTest::newRow("text lines") << "lines" << QByteArray("one\r\ntwo\r\n");
}

void TestFileSizeLimits::too_large_files_are_not_read()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, head);
    TestEnv env;
    auto st = env.make_state();
    const QString path = env.root() + QStringLiteral("/big.") + reader;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(head);
        // One byte past kMaxReadBytes is the smallest size that must be refused; the enclosing
        // block closes the file before any reader opens it.
        QVERIFY(f.resize(kMaxReadBytes + 1)); // sparse: nothing more is written
    }
    QVERIFY(too_large(path));
    // too_large needs only the path, and the message it gives must contain that path.
    QVERIFY(too_large_text(path).contains(path));

    if (reader == "mem") {
        // A value set before the load shows that the refused file left the image as it was.
        st->image.sysdata[1][1] = QStringLiteral("Kept");
        const FileResult r = load_memfile(*st, path, 1);
        QCOMPARE(r.status, FileResult::Status::TooLarge);
        QCOMPARE(message_text(r), too_large_text(path));
        QCOMPARE(st->image.sysdata[1][1], QStringLiteral("Kept"));
    } else if (reader == "pfl") {
        const ProfileContent pc = read_profile(*st, path);
        QVERIFY(!pc.readable);
        QCOMPARE(pc.error, too_large_text(path));
    } else if (reader == "cgf") {
        ScannerSettings s = scanset::read_defaults();
        s.Text8[0] = QStringLiteral("Mine");
        const scanset::OpenResult r = scanset::open_settings_file(path, s);
        QCOMPARE(r.error, too_large_text(path));
        QCOMPARE(s.Text8[0], QStringLiteral("Mine")); // not set to the defaults
    } else {
        // ok starts true so the check below proves read_text_lines set it to false.
        bool ok = true;
        QVERIFY(read_text_lines(path, &ok).isEmpty());
        QVERIFY(!ok);
    }
}

QTEST_GUILESS_MAIN(TestFileSizeLimits)
#include "test_file_size_limits.moc"
