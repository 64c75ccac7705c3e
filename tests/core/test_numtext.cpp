/*
 * Data-driven tests for the num helpers: val reads the leading number of a string, all_digits
 * accepts only strings of ASCII digits, text formats doubles, nearest rounds half to even and
 * round_to rounds to decimal places. The last case checks that a decimal-comma locale changes
 * neither parsing nor printing.
 */
#include "core/numtext.h"

#include <QTest>
#include <clocale>

class TestNumtext : public QObject
{
    Q_OBJECT
private slots:
    void val_data();
    void val();
    void all_digits_data();
    void all_digits();
    void text_data();
    void text();
    void nearest_data();
    void nearest();
    void round_to_small_values();
    void decimal_point_ignores_locale();
};

void TestNumtext::val_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    // val skips blanks anywhere and stops at the first character that cannot continue the number:
    // " 1 2.5" reads 12.5, "1.2.3" stops at the second point and "1E+16" stops at the E.
    QTest::newRow("blanks inside ignored") << " 1 2.5" << 12.5;
    QTest::newRow("sign and trailing junk") << "-3.5x" << -3.5;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("no integer part") << ".5" << 0.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("exponent is not read") << "1E+16" << 1.0;
    QTest::newRow("comma stops") << "151,8125" << 151.0;
}

void TestNumtext::val()
{
    QFETCH(QString, in);
    QFETCH(double, out);
    QCOMPARE(num::val(in), out);
}

void TestNumtext::all_digits_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("out");
    QTest::newRow("digits") << "01518125" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " 12" << false;
    QTest::newRow("sign") << "-12" << false;
    QTest::newRow("point") << "151.8" << false;
    QTest::newRow("letter") << "12a" << false;
    // U+0663 is an Arabic-Indic digit; only ASCII 0 to 9 count.
    QTest::newRow("other script digit") << QStringLiteral("1\u0663") << false;
}

void TestNumtext::all_digits()
{
    QFETCH(QString, in);
    QFETCH(bool, out);
    QCOMPARE(num::all_digits(in), out);
}

void TestNumtext::text_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<QString>("out");
    // 118 + 3/120 is not exact in binary, yet text prints 118.025; likewise 0.1 + 0.2 prints 0.3
    // rather than 0.30000000000000004.
    QTest::newRow("three 8.33 kHz steps") << 118.0 + 3 * (1.0 / 120.0) << "118.025";
    QTest::newRow("half") << 0.5 << "0.5";
    // Very large and very small values use an exponent of at least two digits, as in 1E-05.
    QTest::newRow("large") << 1e16 << "1E+16";
    QTest::newRow("small") << 1e-5 << "1E-05";
    QTest::newRow("negative whole") << -2.0 << "-2";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("fifteen digits") << 1234567.89012345 << "1234567.89012345";
}

void TestNumtext::text()
{
    QFETCH(double, in);
    QFETCH(QString, out);
    QCOMPARE(num::text(in), out);
}

void TestNumtext::nearest_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    QTest::newRow("2.5 to even") << 2.5 << 2.0;
    QTest::newRow("3.5 to even") << 3.5 << 4.0;
    QTest::newRow("-2.5 to even") << -2.5 << -2.0;
    QTest::newRow("0.5 to even") << 0.5 << 0.0;
    QTest::newRow("below half") << 2.49 << 2.0;
    // f * 100000 of a frequency lands just beside the whole number.
    QTest::newRow("binary noise") << 151.81875 * 100000 << 15181875.0;
    // These print with an exponent; they once came back as 1.
    QTest::newRow("large") << 1e16 << 1e16;
    QTest::newRow("tiny") << 1e-5 << 0.0;
}

void TestNumtext::nearest()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(num::nearest(in), out);
}

void TestNumtext::round_to_small_values()
{
    QCOMPARE(num::round_to(1e-7, 2), 0.0);
    // 0.125 is an exact tie and goes to the even 0.12, while 2.675, stored slightly below 2.675 in
    // binary, still comes back as 2.68.
    QCOMPARE(num::round_to(0.125, 2), 0.12);
    QCOMPARE(num::round_to(2.675, 2), 2.68);
}

void TestNumtext::decimal_point_ignores_locale()
{
    // Qt applications run with the user's locale; the point must stay ".".
    const QByteArray old = std::setlocale(LC_NUMERIC, nullptr);
    // The current LC_NUMERIC name is copied first because a later setlocale call may overwrite the
    // returned buffer; installed locale names differ between systems, so the first one setlocale
    // accepts is used.
    const char *comma_locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    bool switched = false;
    for (const char *loc : comma_locales) {
        if (std::setlocale(LC_NUMERIC, loc)) {
            switched = true;
            break;
        }
    }
    if (!switched)
        QSKIP("no locale with a decimal comma installed");
    const double v = num::val(QStringLiteral("151.8125"));
    const QString t = num::text(12.5);
    // The locale is restored before the compares, since a failing QCOMPARE returns at once and
    // would leave the comma locale set.
    std::setlocale(LC_NUMERIC, old.constData());
    QCOMPARE(v, 151.8125);
    QCOMPARE(t, QStringLiteral("12.5"));
}

QTEST_GUILESS_MAIN(TestNumtext)
#include "test_numtext.moc"
