/*
 * Tests the .cgf scanner settings file. settings_file_lines gives the 427 lines for a model,
 * save_settings_file writes them with CR LF endings, and open_settings_file reads them back
 * through IniSection, reporting whether the file existed and which keys it skipped. Every file
 * lives in a test-owned temporary directory, where write() numbers fixtures so that none
 * overwrites another. known_model fills a spread of fields so that fixed line positions can be
 * checked, and several tests compare whole models with ==.
 */
#include "core/settings_file.h"
#include "platform/textfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The scanner settings file (.cgf): its lines, its reading and its repairs.
class TestScannerSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void lines_of_a_known_model_data();
    void lines_of_a_known_model();
    void bytes_on_disk();
    void fresh_window_writes_nothing_chosen();
    void round_trip();
    void missing_file_gives_read_defaults();
    void short_file_of_the_other_edition();
    void broken_values_are_skipped();
    void reader_rules();

private:
    // Fields set across many parts of the file, so that a shifted line would show in several rows
    // of the table.
    static ScannerSettings known_model();
    // Writes raw bytes to the next numbered file; any failure aborts the run rather than letting a
    // test read a half-written fixture.
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
    int m_files = 0;
};

ScannerSettings TestScannerSettingsFile::known_model()
{
    ScannerSettings s;
    s.samel[0][0] = QStringLiteral("Lake County");
    s.samel[4][8] = QStringLiteral("055123");
    s.wxdelay = 3;
    s.Combo15 = 7;
    s.Combo12 = 0;
    s.Combo13 = 15;
    s.Check3[4] = 1;
    s.ssholt[0] = QStringLiteral("17");
    s.Text1[1] = QStringLiteral("151.0000");
    s.Text3[10] = QStringLiteral("Marine tag");
    s.Check15[1] = 2;
    s.Combo7 = 16;
    // The leading blanks show that the writer keeps them, while the round trip shows that the
    // reader trims them.
    s.opentext[3] = QStringLiteral("  padded");
    s.Combo14 = 2;
    s.Text14 = QStringLiteral("12");
    s.bs_high[0] = QStringLiteral("108");
    s.Check13[15] = 1;
    s.Text10[9] = QStringLiteral("0750.0");
    s.Check14[9] = 1;
    return s;
}

QString TestScannerSettingsFile::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.cgf").arg(++m_files));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

void TestScannerSettingsFile::lines_of_a_known_model_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");
    QTest::newRow("section") << 0 << "[test]";
    QTest::newRow("first SAME name") << 1 << "SAM10=Lake County";
    QTest::newRow("SAME of group 2") << 2 << "SAM20=";
    QTest::newRow("first FIPS") << 6 << "SAM11=";
    QTest::newRow("last FIPS") << 45 << "SAM58=055123";
    QTest::newRow("weather priority") << 46 << "WXPRI=0";
    QTest::newRow("weather delay") << 48 << "WXDEL=3";
    QTest::newRow("pause") << 51 << "CCDLY=7";
    // known_model leaves the mode and alert mode unset, so these lines show the model's own
    // default values.
    QTest::newRow("mode") << 52 << "CCMOD=2";
    QTest::newRow("alert mode") << 53 << "CCAMD=3";
    QTest::newRow("alert tone") << 54 << "CCALT=0";
    QTest::newRow("alert level") << 55 << "CCALV=15";
    QTest::newRow("band 4") << 60 << "CCBND4=1";
    // SSDLY rows are written before SSHLD, so service hold 0 sits three lines after service row 0.
    QTest::newRow("service row 0") << 63 << "SSDLY0=-1";
    QTest::newRow("service hold 0") << 66 << "SSHLD0=17";
    QTest::newRow("service lockout 11") << 109 << "SSLOT11=1";
    QTest::newRow("search start 1") << 111 << "CSSTR1=151.0000";
    QTest::newRow("search threshold 1") << 114 << "CSTHR1=8";
    QTest::newRow("search enabled 1 greyed") << 124 << "CSENA1=2";
    QTest::newRow("search tag 10") << 239 << "CSTAG10=Marine tag";
    QTest::newRow("search enabled 10") << 250 << "CSENA10=1";
    QTest::newRow("P25 wait") << 251 << "P25WAIT=4";
    QTest::newRow("digital range") << 257 << "DGCADR=0";
    QTest::newRow("contrast") << 258 << "KONTR=7";
    QTest::newRow("key beep level") << 263 << "KEYBPL=16";
    QTest::newRow("opening line kept as typed") << 269 << "OPM3=  padded";
    QTest::newRow("apco") << 276 << "SRCAPCO=2";
    QTest::newRow("apco threshold") << 277 << "SRCAPCOL=12";
    QTest::newRow("search delay") << 278 << "SRCDLY=2";
    QTest::newRow("custom band 0 upper") << 282 << "BSHGH0=108";
    QTest::newRow("band 15") << 316 << "BSBAND15=1";
    QTest::newRow("tone name 0") << 317 << "TOSTR0=";
    // Text10[9] lands in TOTF19, with the row number after the tone letter's digit.
    QTest::newRow("tone A of row 9") << 418 << "TOTF19=0750.0";
    QTest::newRow("last line") << 426 << "TOATT9=1";
}

void TestScannerSettingsFile::lines_of_a_known_model()
{
    QFETCH(int, index);
    QFETCH(QString, line);
    const QStringList lines = scanset::settings_file_lines(known_model());
    // Every model writes exactly 427 lines, so the line positions in the table are fixed.
    QCOMPARE(lines.size(), 427);
    QCOMPARE(lines.at(index), line);
}

void TestScannerSettingsFile::bytes_on_disk()
{
    const QString path = m_dir.filePath(QStringLiteral("known.cgf"));
    ScannerSettings s = known_model();
    // The embedded CR LF is stripped from the value, so CCMOD=0 stays inside SAM20 and cannot
    // become a key of its own.
    s.samel[1][0] = QStringLiteral("two\r\nCCMOD=0"); // a line end must not start a key
    QVERIFY(scanset::save_settings_file(path, s));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("[test]\r\nSAM10=Lake County\r\nSAM20=twoCCMOD=0\r\nSAM30=\r\n"));
    QVERIFY(bytes.endsWith("TOALV9=0\r\nTOATT9=1\r\n"));
    QCOMPARE(bytes.count("\r\n"), 427);
    // Both counts are equal, so every line ends in CR LF and no bare LF is present.
    QCOMPARE(bytes.count('\n'), 427);
}

void TestScannerSettingsFile::fresh_window_writes_nothing_chosen()
{
    const QStringList lines = scanset::settings_file_lines(ScannerSettings());
    // An unchosen list writes -1, while the threshold, hold and P25 wait fall back to 8, 2 and 4.
    for (const char *line : {"CCDLY=-1", "CCALT=-1", "CCALV=-1", "PRIO=-1", "KEYBPL=-1", "WXDEL=-1", "SSDLY11=-1",
                             "CSMOD10=-1", "CSDLY1=-1", "CSAPC5=-1", "CSTHR3=8", "CSHLD3=2", "P25WAIT=4"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    // Opening it chooses nothing in those lists again.
    const QString path = m_dir.filePath(QStringLiteral("fresh.cgf"));
    QVERIFY(scanset::save_settings_file(path, ScannerSettings()));
    // Reading into a filled model must overwrite every field the file holds, giving back a default
    // model.
    ScannerSettings back = known_model();
    const scanset::OpenResult r = scanset::open_settings_file(path, back);
    QVERIFY(r.file_found);
    QVERIFY(r.skipped.isEmpty());
    QVERIFY(back == ScannerSettings());
}

void TestScannerSettingsFile::round_trip()
{
    ScannerSettings s = known_model();
    s.Text3[2] = QStringLiteral("A;B \"x\"");
    s.holt[4] = QStringLiteral("1x2");           // saved as typed, repaired only by the check
    s.Combo2[6] = 11;
    s.Check5 = 1;
    s.Check8 = 1;
    s.Check1 = 1;
    // Label4 is not written, so reading sets it to "-" and the test copies it back before
    // comparing.
    s.Label4 = QStringLiteral("BCD396T");       // not in the file
    const QString path = m_dir.filePath(QStringLiteral("trip.cgf"));
    QVERIFY(scanset::save_settings_file(path, s));

    ScannerSettings back;
    QVERIFY(scanset::open_settings_file(path, back).skipped.isEmpty());
    QCOMPARE(back.holt[4], QStringLiteral("1x2"));
    QCOMPARE(back.Label4, QStringLiteral("-"));
    back.Label4 = s.Label4;
    // Surrounding blanks are lost by the key reader, as in every INI reader of the program.
    QCOMPARE(back.opentext[3], QStringLiteral("padded"));
    back.opentext[3] = s.opentext[3];
    // Comparing the written lines as well as == shows which key differs if the round trip fails.
    QCOMPARE(scanset::settings_file_lines(back), scanset::settings_file_lines(s));
    QVERIFY(back == s);
}

void TestScannerSettingsFile::missing_file_gives_read_defaults()
{
    ScannerSettings s = known_model();
    const scanset::OpenResult r = scanset::open_settings_file(m_dir.filePath(QStringLiteral("none.cgf")), s);
    QVERIFY(!r.file_found);
    // A missing file replaces the whole model with read_defaults, which differ from a
    // default-built model.
    QVERIFY(s == scanset::read_defaults());
    QCOMPARE(s.Combo16[0], 0);   // "0", not the load's "400"
    QCOMPARE(s.Combo15, 1);      // "5"
    QCOMPARE(s.Combo1[0], 1);    // "Beep"
    QCOMPARE(s.concombo, 7);     // "8"
    QCOMPARE(s.Check15[3], 0);
    QCOMPARE(s.locheck[3], 1);
    QCOMPARE(s.athres[3], QString());
    QCOMPARE(s.ssholt[5], QStringLiteral("2"));
    QCOMPARE(s.sslock[5], 1);
    QCOMPARE(s.samel[0][0], QString());
}

void TestScannerSettingsFile::short_file_of_the_other_edition()
{
    // The file holds only some keys, one of them in lower case, and CR LF endings throughout.
    const QString path = write("[test]\r\nSAM10=Home\r\nwxpri=1\r\nCCENE=1\r\nCCOVE=1\r\nCCAMD=2\r\nCCBND3=1\r\n"
                               "CSSTR1=118.0000\r\nCSEND1=137.0000\r\nCSTAG1=Air\r\nCSMOD1=1\r\nCSSTP1=3\r\n"
                               "CSENA1=1\r\nKONTR=3\r\nKEYBP=1\r\nOPM0=Hello\r\nSRCMAX=50\r\n");
    ScannerSettings s;
    QVERIFY(scanset::open_settings_file(path, s).skipped.isEmpty());
    QCOMPARE(s.samel[0][0], QStringLiteral("Home"));
    QCOMPARE(s.wpcheck, 1);
    QCOMPARE(s.Check1, 1);
    // CCAMD=2 is taken as the list index directly.
    QCOMPARE(s.Combo1[0], 2);
    QCOMPARE(s.Check3[3], 1);
    QCOMPARE(s.Text1[1], QStringLiteral("118.0000"));
    QCOMPARE(s.Combo2[1], 3);
    QCOMPARE(s.Check15[1], 1);
    // CSENA2 is absent, so its box takes the read default of 0.
    QCOMPARE(s.Check15[2], 0);
    QCOMPARE(s.concombo, 3);
    QCOMPARE(s.Check5, 1);
    QCOMPARE(s.Text4, QStringLiteral("50"));
    // What the file lacks takes its read default.
    for (int j = 0; j < 12; ++j)
        QCOMPARE(s.ssholt[j], QStringLiteral("2"));
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(s.locheck[r], 1);
    QCOMPARE(s.Combo16[0], 0);
    QCOMPARE(s.Combo15, 1);
}

void TestScannerSettingsFile::broken_values_are_skipped()
{
    // The [other] section is ignored and [TEST] matches regardless of case. SAM11 has no line end
    // and runs to the end of the file.
    QByteArray bytes = "[other]\r\nKONTR=1\r\n[TEST]\r\nCCDLY=abc\r\nKONTR=99\r\nBATSV=5\r\nCCMOD=-2\r\nPRIO=1.5\r\n"
                       "SSATT3=\r\nWXDEL=-1\r\nTOMOD2=2\r\nSAM11=";
    bytes += QByteArray(300, '7');
    const QString path = write(bytes);
    ScannerSettings s;
    s.Combo15 = 6;
    s.concombo = 10;
    s.Check4 = 1;
    s.ccmode = 1;
    s.pricombo = 2;
    s.ssatt[3] = 1;
    const scanset::OpenResult r = scanset::open_settings_file(path, s);
    // The skipped keys come in the reader's key order, not the order they appear in the file. abc,
    // 99, -2, 1.5 and an empty value are each rejected.
    QCOMPARE(r.skipped, (QStringList{"CCDLY", "CCMOD", "SSATT3", "KONTR", "PRIO", "BATSV"}));
    // The fields that could not be set keep their values; the rest is read.
    QCOMPARE(s.Combo15, 6);
    QCOMPARE(s.concombo, 10);
    QCOMPARE(s.Check4, 1);
    QCOMPARE(s.ccmode, 1);
    QCOMPARE(s.pricombo, 2);
    QCOMPARE(s.ssatt[3], 1);
    // -1 is accepted for the weather delay, as the fresh-window file shows.
    QCOMPARE(s.wxdelay, -1);
    QCOMPARE(s.Combo8[2], 2);
    // The 300-character value is cut to 254 characters.
    QCOMPARE(s.samel[0][1], QString(254, QLatin1Char('7')));
}

void TestScannerSettingsFile::reader_rules()
{
    // The comment line is ignored, blanks around the section name, key and value are trimmed, and
    // the double quotes are removed. A NUL byte after ab ends that value, and bare LF line ends
    // are also read.
    QByteArray bytes = "; comment\r\n[ Test ]\r\nsrcapco = 2 \r\nSRCAPCOL=\"12\"\r\nSRCAPCOL=13\r\nOPM1=ab";
    bytes += '\0';
    bytes += "cd\nTOSTR0='Fire'\n";
    const QString path = write(bytes);
    const scanset::IniSection ini(path, QStringLiteral("test"));
    QVERIFY(ini.file_found());
    QCOMPARE(ini.getdata(QStringLiteral("SRCAPCO"), QStringLiteral("0")), QStringLiteral("2"));
    // Of two equal keys only the first is used, so the later 13 is ignored.
    QCOMPARE(ini.getdata(QStringLiteral("SRCAPCOL"), QString()), QStringLiteral("12")); // first one counts
    QCOMPARE(ini.getdata(QStringLiteral("OPM1"), QString()), QStringLiteral("ab"));
    // Single quotes are stripped the same way as double quotes.
    QCOMPARE(ini.getdata(QStringLiteral("TOSTR0"), QString()), QStringLiteral("Fire"));
    QCOMPARE(ini.getdata(QStringLiteral("NOPE"), QStringLiteral("d")), QStringLiteral("d"));

    ScannerSettings s;
    scanset::open_settings_file(path, s);
    QCOMPARE(s.Combo14, 2);           // "Default" chosen ...
    QCOMPARE(s.Text14, QStringLiteral("12")); // ... and the file's threshold stays
}

QTEST_APPLESS_MAIN(TestScannerSettingsFile)
#include "test_scanner_settings_file.moc"
