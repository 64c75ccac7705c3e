/*
 * Checks freqfit::check, which sorts a typed frequency into takes, not a number, out of band or
 * off step and gives a four-decimal value. It also checks freqfit::Report, which gathers entries
 * by group and writes the left-out and moved messages. The band edges and odd inputs are set out
 * in the check table.
 */
#include "core/freq_fit.h"

#include <QTest>

using freqfit::Fit;

class TestFreqFit : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void messages();
};

void TestFreqFit::check_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QString>("value");
    // Fit values travel through the data table as plain ints.
    const int takes = int(Fit::Takes), nan = int(Fit::NotANumber), band = int(Fit::OutOfBand),
              step = int(Fit::OffStep);
    QTest::newRow("in band, written in the file's form") << "155.565" << takes << "155.5650";
    QTest::newRow("leading zeros and blanks") << " 0151.8125 " << takes << "151.8125";
    // A fifth decimal is cut, not rounded: 151.81875 gives 151.8187.
    QTest::newRow("fifth decimal is only form") << "151.81875" << takes << "151.8187";
    QTest::newRow("8.33 kHz step") << "118.00833" << takes << "118.0083";
    QTest::newRow("lowest") << "25" << takes << "25.0000";
    QTest::newRow("under 25") << "24.99" << band << "25.0000";
    QTest::newRow("512.9 still in") << "512.9" << takes << "512.9000";
    // Out-of-band text gets a value from the band edge below in whole MHz: 513 and 763.99 both
    // give 512.0000, and 957 gives 956.0000. Anything under 25 gives 25.0000.
    QTest::newRow("513 out") << "513" << band << "512.0000";
    QTest::newRow("763.99 out") << "763.99" << band << "512.0000";
    QTest::newRow("764 in") << "764" << takes << "764.0000";
    QTest::newRow("956.5 in") << "956.5" << takes << "956.5000";
    QTest::newRow("957 out") << "957" << band << "956.0000";
    QTest::newRow("1240 in") << "1240" << takes << "1240.0000";
    QTest::newRow("1300.9 in") << "1300.9" << takes << "1300.9000";
    QTest::newRow("1301 out") << "1301" << band << "1300.0000";
    QTest::newRow("negative") << "-146.52" << band << "25.0000";
    // An off-step value is given as a lower step value: 151.8163 becomes 151.8150.
    QTest::newRow("between steps") << "151.8163" << step << "151.8150";
    QTest::newRow("letters") << "abc" << nan << "25.0000";
    QTest::newRow("empty") << "" << nan << "";
    // For text that is not a number the value comes from its leading digits: '151,8125' gives
    // 151.0000 and '151.8125MHz' gives 151.8125.
    QTest::newRow("comma") << "151,8125" << nan << "151.0000";
    QTest::newRow("unit") << "151.8125MHz" << nan << "151.8125";
}

void TestFreqFit::check()
{
    QFETCH(QString, text);
    QFETCH(int, fit);
    QFETCH(QString, value);
    const freqfit::Checked c = freqfit::check(text);
    QCOMPARE(int(c.fit), fit);
    QCOMPARE(c.value, value);
    QCOMPARE(freqfit::takes(text), fit == int(Fit::Takes));
}

void TestFreqFit::messages()
{
    freqfit::Report none;
    QVERIFY(none.empty());
    QVERIFY(none.left_out_message().isEmpty());
    QVERIFY(none.moved_message().isEmpty());

    // Groups in the order first met, each with how many and which.
    freqfit::Report r;
    r.add("Dispatch/Fire", "600");
    r.add("Tac/Fire", "abc");
    // Blanks around a value are dropped in the message, and an empty value reads '(no frequency)'.
    r.add("Dispatch/Fire", " 10.5 ");
    r.add("Tac/Fire", "");
    QCOMPARE(r.count(), 4);
    QCOMPARE(r.left_out_message(), QStringLiteral("4 frequencies the scanner cannot take were left out:\n"
                                                  "Dispatch/Fire: 2 (600, 10.5)\n"
                                                  "Tac/Fire: 2 (abc, (no frequency))"));

    // Kept entries name the value the validator gives them; a long list is cut.
    freqfit::Report moved;
    // 14 entries, 600 to 613: the message lists the first 12 and ends with 'and 2 more'.
    for (int i = 0; i < 14; ++i)
        moved.add("Group 3", QString::number(600 + i), "512.0000");
    const QString text = moved.moved_message();
    QVERIFY(text.startsWith("14 frequencies are not ones the scanner takes; the channel editor moves them:\n"
                            "Group 3: 14 (600 to 512.0000, 601 to 512.0000, "));
    QVERIFY(text.endsWith("611 to 512.0000, and 2 more)"));
}

QTEST_GUILESS_MAIN(TestFreqFit)
#include "test_freq_fit.moc"
