/*
 * Checks the pages that channel_list_pages, trunk_list_pages and system_sheet_pages build from an
 * AppState and a Grid, and that print_to_pdf writes one PDF page per built page. Each test makes a
 * fresh state through TestEnv and fills only the cells it needs. It then compares either a line's
 * plain() text or single items and their column positions. On the channel and trunk pages checked
 * here, six header lines come first: title, system, group, blank, column captions and rule. The
 * numbered rows start at line index 6.
 */
#include "channel_editor/print_job.h"
#include "core/appstate.h"
#include "core/grid.h"
#include "core/image_ops.h"
#include "core/print_pages.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

namespace {
// Builds a 13-column grid whose first filled_rows rows hold a frequency in column 1 and a name in
// column 2; later rows stay empty. The row number is zero-padded to four digits, so row 7 gets
// "151.0007" and row 120 gets "151.0120".
Grid conv_grid(int filled_rows, int rows = 201)
{
    Grid g(rows, 13, 1, 1);
    for (int r = 1; r <= filled_rows; ++r) {
        g.set_text(r, 1, QStringLiteral("151.%1").arg(r, 4, 10, QLatin1Char('0')));
        g.set_text(r, 2, QStringLiteral("Name %1").arg(r));
    }
    return g;
}
} // namespace

class TestPrintPages : public QObject
{
    Q_OBJECT
private slots:
    void long_group_pages();
    void only_row_seven();
    void empty_group();
    void trunk_list();
    void system_sheet_data();
    void system_sheet();
    void pdf_has_three_pages();
};

void TestPrintPages::long_group_pages()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("Sys "), 3, 1, SystemKind::Conventional);
    st->image.sysdata[1][1] = QStringLiteral("County");
    // At 50 rows a page, 120 filled rows give three pages: rows 1-50, 51-100 and 101-120. The
    // empty grid rows 121 to 200 add no page.
    const PrintDocument doc = channel_list_pages(*st, conv_grid(120), 2, QStringLiteral("12/14/2026"));
    QCOMPARE(doc.pages.size(), 3);
    const PrintPage &p1 = doc.pages.at(0);
    QCOMPARE(p1.at(0).plain(), QStringLiteral("Zephyr Equipment Keeper for Duvuvo BCD396T - 12/14/2026"));
    QCOMPARE(p1.at(1).plain(), QStringLiteral("System: County / Conventional"));
    QCOMPARE(p1.at(2).plain(), QStringLiteral("Group: Group3"));
    QVERIFY(p1.at(3).items.isEmpty() && !p1.at(3).rule);
    QCOMPARE(p1.at(4).items.first().column, 7);
    QCOMPARE(p1.at(4).items.first().text, QStringLiteral("Frequency"));
    QVERIFY(p1.at(5).rule);
    // The rule under the column captions carries a gap_before of 100, unlike the plain lines above
    // it.
    QCOMPARE(p1.at(5).gap_before, 100);
    // 6 header lines, 50 rows, a blank after every 10th.
    QCOMPARE(p1.size(), 6 + 50 + 5);
    QCOMPARE(p1.at(6).items.at(0).text, QStringLiteral("1: "));
    QCOMPARE(p1.at(6).items.at(1).column, 7);
    QCOMPARE(p1.at(6).items.at(1).text, QStringLiteral("151.0001"));
    QVERIFY(p1.at(16).items.isEmpty()); // after row 10
    const PrintPage &p3 = doc.pages.at(2);
    QCOMPARE(p3.at(6).items.at(0).text, QStringLiteral("101: ")); // the row number, whatever the group
    // Page 3 holds rows 101 to 120: twenty row lines plus blanks after rows 110 and 120.
    QCOMPARE(p3.size(), 6 + 20 + 2);
}

void TestPrintPages::only_row_seven()
{
    TestEnv env;
    auto st = env.make_state();
    Grid g(21, 13, 1, 1);
    g.set_text(7, 1, QStringLiteral("460.1"));
    g.set_text(3, 1, QStringLiteral("abc")); // not a number: printed as "--"
    // Printing runs up to the last row with text. Rows 1 to 7 all get a line, and empty or
    // non-numeric cells show as "--".
    const PrintDocument doc = channel_list_pages(*st, g, 0, QStringLiteral("d"));
    QCOMPARE(doc.pages.size(), 1);
    const PrintPage &p = doc.pages.first();
    QCOMPARE(p.size(), 6 + 7);
    QCOMPARE(p.at(6 + 2).plain(), QStringLiteral("3:     --"));
    QCOMPARE(p.at(6 + 6).items.at(1).text, QStringLiteral("460.1"));
}

void TestPrintPages::empty_group()
{
    TestEnv env;
    auto st = env.make_state();
    // A grid with no text at all still yields one page, holding the six header lines and a single
    // "--" line for row 1.
    const PrintDocument doc = channel_list_pages(*st, Grid(21, 13, 1, 1), 0, QStringLiteral("d"));
    QCOMPARE(doc.pages.size(), 1);
    QCOMPARE(doc.pages.first().size(), 7);
    QCOMPARE(doc.pages.first().last().plain(), QStringLiteral("1:     --"));
}

void TestPrintPages::trunk_list()
{
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("T "), 1, 1, SystemKind::Trunk);
    Grid g(21, 8, 1, 1);
    g.set_text(2, 1, QStringLiteral("1234"));
    g.set_text(2, 2, QStringLiteral("Police"));
    g.set_text(2, 5, QStringLiteral("3"));
    const PrintDocument doc = trunk_list_pages(*st, g, 0, QStringLiteral("d"));
    const PrintPage &p = doc.pages.first();
    // The system line shows the system name and its trunk type text for a trunk system.
    QCOMPARE(p.at(1).plain(), QStringLiteral("System: T 1 / Mot. type 2 800MHz"));
    // The alert-level caption sits at column 69, while the row's value below it is placed at
    // column 68.
    QCOMPARE(p.at(4).items.last().column, 69);
    QCOMPARE(p.at(4).items.last().text, QStringLiteral("Al.Lvl"));
    // Row 1 is empty and prints as "--"; the filled row 2 is the next line.
    QCOMPARE(p.at(6).plain(), QStringLiteral("1:     --"));
    QCOMPARE(p.at(7).items.last().column, 68);
    QCOMPARE(p.at(7).items.last().text, QStringLiteral("3"));
}

void TestPrintPages::system_sheet_data()
{
    // Each row gives the system type stored in sysdata[1][10] and the quick key stored in
    // sysdata[1][2]. It also lists sheet lines that must appear and lines that must not.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("qkey");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("type 1 standard") << "1" << "" << QStringList{"Fleetmap: 3", "Icall: off"}
                                     << QStringList{"Status bit On", "System quickkey: ", "VHF/UHF base offset:"};
    // A stored quick key of "1" is expected to show as "System quickkey: 0".
    QTest::newRow("type 3, key 0") << "3" << "1" << QStringList{"System quickkey: 0", "Status bit On", "Endcode: detect"}
                                   << QStringList{"Fleetmap: 3"};
    QTest::newRow("EDACS wide") << "9" << "" << QStringList{"Ecacs format: Decimal"} << QStringList{"Status bit On"};
    QTest::newRow("VHF") << "6" << "" << QStringList{"VHF/UHF base offset:", "Status bit On"} << QStringList{"Fleetmap: 3"};
}

void TestPrintPages::system_sheet()
{
    QFETCH(QString, type);
    QFETCH(QString, qkey);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    TestEnv env;
    auto st = env.make_state();
    add_system(*st, QStringLiteral("T "), 1, 1, SystemKind::Trunk);
    st->image.sysdata[1][10] = type;
    st->image.sysdata[1][2] = qkey;
    st->image.trsdata[1][7] = QStringLiteral("3");
    st->image.trunkfreqs[1][5][1] = QStringLiteral("0851.0125");
    st->image.trunkfreqs[1][5][3] = QStringLiteral("12");
    const PrintDocument doc = system_sheet_pages(*st, QStringLiteral("d"));
    QCOMPARE(doc.pages.size(), 1);
    QStringList lines;
    for (const PrintLine &l : doc.pages.first())
        lines << l.plain();
    for (const QString &s : present)
        QVERIFY2(lines.contains(s), qPrintable(s));
    for (const QString &s : absent)
        QVERIFY2(!lines.contains(s), qPrintable(s));
    // The sheet ends with the trunk frequency row filled from trunkfreqs[1][5]. Its field 3 value
    // comes first, then the frequency at column 10.
    QCOMPARE(doc.pages.first().last().items.at(0).text, QStringLiteral("12"));
    QCOMPARE(doc.pages.first().last().items.at(1).column, 10);
    QCOMPARE(doc.pages.first().last().items.at(1).text, QStringLiteral("0851.0125"));
}

void TestPrintPages::pdf_has_three_pages()
{
    TestEnv env;
    auto st = env.make_state();
    const QString pdf = env.root() + QStringLiteral("/out.pdf");
    QString err;
    // print_to_pdf reports failure through its return value and fills err, which becomes the
    // failure message.
    QVERIFY2(print_to_pdf(channel_list_pages(*st, conv_grid(120), 0, QStringLiteral("d")), pdf, &err), qPrintable(err));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QVERIFY(data.startsWith("%PDF"));
    // Page objects are counted only when "/Type /Page" is followed by a newline, carriage return
    // or space, so "/Type /Pages" nodes are not counted.
    QCOMPARE(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 3);
}

QTEST_MAIN(TestPrintPages)
#include "test_print_pages.moc"
