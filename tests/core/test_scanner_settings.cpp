/*
 * Checks the scanner settings rules in scanset on a bare ScannerSettings. compose_clc builds the
 * CLC command from the chosen lists and boxes, and check_settings repairs typed fields in place
 * and stores that command. clamp_hold, clamp_threshold and the character filters cover editing one
 * keystroke at a time. In the data-driven tests each row names a field or case, and the paired
 * function fetches it so every row runs as its own case.
 */
#include "core/scanner_settings.h"

#include <QTest>

// The check of the scanner settings window and its small rules, on the plain model.
class TestScannerSettings : public QObject
{
    Q_OBJECT
private slots:
    void clc_command_data();
    void clc_command();
    void check_repairs_data();
    void check_repairs();
    void check_orders_limits();
    void check_leaves_lists_and_search_boxes();
    void clamps_and_filters_data();
    void clamps_and_filters();
};

namespace {

// One text field of the model by a short name, so the table can name it.
QString &field(ScannerSettings &s, const QString &name)
{
    // Each name maps to one fixed element, so a table row tests exactly one field; an unknown name
    // aborts the run rather than passing silently.
    if (name == QLatin1String("holt")) return s.holt[3];
    if (name == QLatin1String("athres")) return s.athres[3];
    if (name == QLatin1String("ssholt")) return s.ssholt[11];
    if (name == QLatin1String("fips")) return s.samel[4][8];
    if (name == QLatin1String("same")) return s.samel[0][0];
    if (name == QLatin1String("tag")) return s.Text3[10];
    if (name == QLatin1String("toname")) return s.Text8[0];
    if (name == QLatin1String("opentext")) return s.opentext[3];
    if (name == QLatin1String("tone")) return s.Text10[9];
    if (name == QLatin1String("duration")) return s.Text13[4];
    if (name == QLatin1String("tofreq")) return s.Text9[2];
    qFatal("unknown field");
}

} // namespace

void TestScannerSettings::clc_command_data()
{
    QTest::addColumn<int>("ccmode");
    QTest::addColumn<int>("override");
    QTest::addColumn<int>("alert");
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("pause");
    QTest::addColumn<QList<int>>("bands");
    QTest::addColumn<QString>("command");

    // VHF Low 1, Air Band, VHF High 1 and 800/900 ticked.
    QTest::newRow("example") << 2 << 0 << 3 << 0 << 0 << 7 << QList<int>{0, 1, 2, 4} << "CLC,2,0,A,0,0,INF,1011001";
    // The mask is not in box order: ticking boxes 3, 5 and 6 sets characters 1, 4 and 5, which is
    // exactly the complement of the first row. The alert list, with 0, 1 and 3 giving N, B and A,
    // and the pause list, with 0, 6 and 7 giving 3, 60 and INF, are likewise mapped to codes
    // rather than written as indexes.
    QTest::newRow("mask order") << 1 << 1 << 1 << 9 << 15 << 0 << QList<int>{5, 6, 3} << "CLC,1,1,B,9,15,3,0100110";
    QTest::newRow("all bands") << 0 << 0 << 0 << 4 << 1 << 6 << QList<int>{0, 1, 2, 3, 4, 5, 6} << "CLC,0,0,N,4,1,60,1111111";
    // Lists never chosen and a greyed box give empty fields; seven fields remain.
    QTest::newRow("nothing chosen") << -1 << 2 << -1 << -1 << -1 << -1 << QList<int>{} << "CLC,,,,,,,0000000";
}

void TestScannerSettings::clc_command()
{
    QFETCH(int, ccmode);
    QFETCH(int, override);
    QFETCH(int, alert);
    QFETCH(int, tone);
    QFETCH(int, level);
    QFETCH(int, pause);
    QFETCH(QList<int>, bands);
    QFETCH(QString, command);
    ScannerSettings s;
    s.ccmode = ccmode;
    s.Check2 = override;
    s.Combo1[0] = alert;
    s.Combo12 = tone;
    s.Combo13 = level;
    s.Combo15 = pause;
    for (int k : bands)
        s.Check3[k] = 1;
    // The command is checked both from compose_clc directly and from the copy that check_settings
    // stores, so the two must agree.
    QCOMPARE(scanset::compose_clc(s), command);
    scanset::check_settings(s);
    QCOMPARE(s.clc_command, command);
}

void TestScannerSettings::check_repairs_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // An empty hold becomes 0 rather than the usual hold value of 2 seen elsewhere.
    QTest::newRow("empty hold is 0, not 2") << "holt" << "" << "0";
    QTest::newRow("hold above 255") << "holt" << "300" << "255";
    QTest::newRow("hold leading zeros") << "holt" << "007" << "7";
    QTest::newRow("empty threshold is 0, not 8") << "athres" << "" << "0";
    // check_settings leaves 25 alone, whereas clamp_threshold below turns 21 into 8, so the two
    // paths differ.
    QTest::newRow("threshold not clamped by the check") << "athres" << "25" << "25";
    QTest::newRow("service hold") << "ssholt" << "256" << "255";
    // check_settings keeps only the digits before the first other character, giving 1, while
    // clamp_hold keeps every digit, giving 12.
    QTest::newRow("service hold 1x2") << "ssholt" << "1x2" << "1";
    QTest::newRow("fips empty") << "fips" << "" << "------";
    // FIPS codes are zero-padded to six digits, and an empty one becomes six dashes.
    QTest::newRow("fips 1") << "fips" << "1" << "000001";
    QTest::newRow("fips 1234") << "fips" << "1234" << "001234";
    QTest::newRow("fips dashes kept") << "fips" << "------" << "------";
    QTest::newRow("fips text kept") << "fips" << "12ab" << "12ab";
    // A seven-digit value comes back as six digits, 012345.
    QTest::newRow("fips seven digits") << "fips" << "0012345" << "012345";
    // The value is first cut to 16 characters ("A,B" county of ), then quotes are dropped and the
    // comma becomes a semicolon, leaving 14 characters.
    QTest::newRow("same name cut then cleaned") << "same" << "\"A,B\" county of Lake" << "A;B county of ";
    QTest::newRow("tag comma and quotes") << "tag" << "Fire, \"Main\"" << "Fire; Main";
    // A quote plus 19 letters is cut to 16 characters first, and removing the quote then leaves
    // 15.
    QTest::newRow("tag cut before cleaning") << "tag" << "\"" + QString(19, QLatin1Char('A')) << QString(15, QLatin1Char('A'));
    QTest::newRow("tone-out name") << "toname" << "Station 12, North" << "Station 12; Nort";
    // Here the quote is removed first, leaving 19 letters, and the cut then keeps 16.
    QTest::newRow("opening line cut after cleaning") << "opentext" << "\"" + QString(19, QLatin1Char('B')) << QString(16, QLatin1Char('B'));
    QTest::newRow("opening line empty") << "opentext" << "" << "_";
    QTest::newRow("opening line only quotes") << "opentext" << "\"\"" << "_";
    // The tone is capped at 3500, padded to four whole digits and given one decimal; extra
    // decimals are cut, not rounded.
    QTest::newRow("tone 5000") << "tone" << "5000" << "3500.0";
    QTest::newRow("tone 750") << "tone" << "750" << "0750.0";
    QTest::newRow("tone empty") << "tone" << "" << "0000.0";
    QTest::newRow("tone negative") << "tone" << "-3" << "0000.0";
    QTest::newRow("tone decimals cut") << "tone" << "1234.56" << "1234.5";
    QTest::newRow("duration") << "duration" << "0150" << "150";
    // Frequencies get four decimals, but an empty one stays empty.
    QTest::newRow("tone-out frequency") << "tofreq" << "162.55" << "162.5500";
    QTest::newRow("tone-out frequency empty") << "tofreq" << "" << "";
}

void TestScannerSettings::check_repairs()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, after);
    ScannerSettings s;
    ::field(s, field) = before;
    scanset::check_settings(s);
    QCOMPARE(::field(s, field), after);
}

void TestScannerSettings::check_orders_limits()
{
    ScannerSettings s;
    // Lower above upper: the two are swapped and both are formatted to four decimals.
    s.Text1[1] = QStringLiteral("460");
    s.Text2[1] = QStringLiteral("150");
    s.Text1[2] = QStringLiteral("851.0125");      // upper limit empty
    s.Text1[3] = QStringLiteral("10");            // below the lowest band: 25
    s.Text2[3] = QStringLiteral("30");
    s.bs_low[0] = QStringLiteral("0");             // 0 is not validated
    s.bs_high[0] = QStringLiteral("162.55");
    s.bs_low[9] = QStringLiteral("500");
    s.bs_high[9] = QStringLiteral("0");
    scanset::check_settings(s);

    QCOMPARE(s.Text1[1], QStringLiteral("150.0000"));
    QCOMPARE(s.Text2[1], QStringLiteral("460.0000"));
    QCOMPARE(s.Text1[2], QString());
    QCOMPARE(s.Text2[2], QStringLiteral("851.0125"));
    QCOMPARE(s.Text1[3], QStringLiteral("25.0000"));
    QCOMPARE(s.Text2[3], QStringLiteral("30.0000"));
    QCOMPARE(s.Text1[4], QString());               // empty rows stay empty
    QCOMPARE(s.Text2[4], QString());
    QCOMPARE(s.bs_low[0], QStringLiteral("0"));
    QCOMPARE(s.bs_high[0], QStringLiteral("162.5500"));
    // The upper value of 0 and the lower 500 are swapped, and the 0 that moves down keeps its
    // unformatted form.
    QCOMPARE(s.bs_low[9], QStringLiteral("0"));
    QCOMPARE(s.bs_high[9], QStringLiteral("500.0000"));
}

void TestScannerSettings::check_leaves_lists_and_search_boxes()
{
    ScannerSettings s;
    // These fields and lists are not repaired by check_settings, even when they hold odd values.
    s.Text14 = QStringLiteral("0x9");
    s.Text4 = QStringLiteral("007");
    s.Combo7 = 16;
    s.Check13[9] = 2;
    ScannerSettings before = s;
    scanset::check_settings(s);
    QCOMPARE(s.Text14, before.Text14);
    QCOMPARE(s.Text4, before.Text4);
    QCOMPARE(s.Combo7, 16);
    QCOMPARE(s.Check13, before.Check13);
    QCOMPARE(s.Combo16, before.Combo16);
    // A second check changes nothing more.
    ScannerSettings once = s;
    scanset::check_settings(s);
    // Running the check twice must give the same model, so repairs cannot keep shortening or
    // padding a field.
    QVERIFY(s == once);
}

void TestScannerSettings::clamps_and_filters_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("threshold 21 is the default 8") << "threshold" << "21" << "8";
    QTest::newRow("threshold 20 stays") << "threshold" << "20" << "20";
    QTest::newRow("threshold empty stays") << "threshold" << "" << "";
    QTest::newRow("hold 300") << "hold" << "300" << "255";
    // Pasted text keeps all of its digits; the minus sign of -5 is dropped as a non-digit, not
    // clamped to a minimum.
    QTest::newRow("hold pasted 1x2") << "hold" << "1x2" << "12";
    QTest::newRow("hold -5") << "hold" << "-5" << "5";
    QTest::newRow("hold letters only") << "hold" << "ab" << "";
}

void TestScannerSettings::clamps_and_filters()
{
    QFETCH(QString, kind);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(kind == QLatin1String("hold") ? scanset::clamp_hold(before) : scanset::clamp_threshold(before), after);

    // The typed-character filters (backspace always passes).
    QVERIFY(scanset::digit_filter(u'7') && scanset::digit_filter(8) && !scanset::digit_filter(u'.'));
    QVERIFY(scanset::freq_filter(u'.') && scanset::freq_filter(u'-') && !scanset::freq_filter(u'/')
            && !scanset::freq_filter(u','));
    // The text filter accepts printable ASCII up to '~' but rejects comma and double quote, which
    // the file format uses, as well as DEL and characters above ASCII.
    QVERIFY(scanset::text_filter(u'a') && scanset::text_filter(u'~') && !scanset::text_filter(u',')
            && !scanset::text_filter(u'"') && !scanset::text_filter(127) && !scanset::text_filter(0xe9));
}

QTEST_APPLESS_MAIN(TestScannerSettings)
#include "test_scanner_settings.moc"
