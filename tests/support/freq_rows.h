#pragma once
#include <QString>
#include <QTest>

// The frequencies every import that takes frequencies is tried with: the text
// as the source gives it, and the value the import writes, or an empty text
// when the scanner can't take it and the entry has to be left out and named.
inline void freq_rows_data()
{
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("written");
    QTest::newRow("in band") << "155.565" << "155.5650";
    QTest::newRow("top of a band") << "512.9" << "512.9000";
    QTest::newRow("under 25 MHz") << "10.5" << "";
    QTest::newRow("512 to 764 MHz") << "600.0000" << "";
    QTest::newRow("956 to 1240 MHz") << "1000" << "";
    QTest::newRow("over 1300 MHz") << "1301.5" << "";
    QTest::newRow("between channel steps") << "151.8163" << "";
    QTest::newRow("not a number") << "abc" << "";
}

// The message an import gives for one such entry of group `group`.
inline QString left_out_text(const QString &group, const QString &freq)
{
    return QStringLiteral("1 frequency the scanner cannot take was left out:\n%1: 1 (%2)").arg(group, freq);
}
