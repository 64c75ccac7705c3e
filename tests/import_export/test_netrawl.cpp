/*
 * Qt Test cases for netrawl, which picks frequency-like numbers out of pasted or loaded text and
 * writes chosen ones into a channel grid. cut_text appends found numbers to a list and stops
 * adding once that list is long; export_to_table writes a list into column 1 from a typed start
 * row; start_typed and start_left handle the start box. NetrawlWindow holds found entries in List1
 * and chosen ones in List2, moves entries between the lists, and writes List2 to the grid or the
 * clipboard. Its message boxes and file chooser answer through the scripted service field.
 */
#include "core/appstate.h"
#include "core/grid.h"
#include "import_export/netrawl.h"
#include "import_export/netrawl_window.h"
#include "platform/ui_service.h"
#include "core/validators.h"
#include "support/freq_rows.h"
#include "support/testenv.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

namespace {

// Starts from an empty list on each call, so the length cap tested in list_is_capped never applies
// here.
QStringList found_in(const QString &text)
{
    QStringList found;
    netrawl::cut_text(text, found);
    return found;
}

// Channel rows carry "old<r>" in column 1 and "name<r>" in column 2, so a test can tell
// overwritten frequencies from cells that must survive.
std::unique_ptr<Grid> group(int channel_rows)
{
    auto g = std::make_unique<Grid>(channel_rows + 1, 13);
    g->number_rows();
    for (int r = 1; r <= channel_rows; ++r) {
        g->set_text(r, 1, QStringLiteral("old%1").arg(r));
        g->set_text(r, 2, QStringLiteral("name%1").arg(r));
    }
    return g;
}

QStringList items(const QListWidget *l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

class TestNetrawl : public QObject
{
    Q_OBJECT
private slots:
    void cutting_data();
    void cutting();
    void list_is_capped();
    void export_block_data();
    void export_block();
    void start_box();
    void window_flow();
    void export_unselected_asks();
    void export_tells_what_the_editor_moves_data();
    void export_tells_what_the_editor_moves();
    void import_from_file();

private:
    TestEnv env;
    ui::ScriptedService boxes;
};

// A number is cut only when there are digits on both sides of a dot; letters, tags, "MHz" and a
// dash end it. So ".5", "5." and "1.a" give nothing, "0.0" is dropped as well, and "a1.5b" yields
// 1.5. Fraction digits past four are cut. An exact repeat is not added again, but "460.1250"
// differs as text from "460.125" and stays.
void TestNetrawl::cutting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("repeater") << "Repeater 146.520 PL 100.0; backup 155.475"
                              << QStringList{"146.520", "100.0", "155.475"};
    QTest::newRow("html") << "td>146.5200MHz</td" << QStringList{"146.5200"};
    QTest::newRow("dash cuts") << "146.52-147.00" << QStringList{"146.52", "147.00"};
    QTest::newRow("passed over") << ".5 5. 1.a 0.0 a1.5b" << QStringList{"1.5"};
    QTest::newRow("long number") << "1234567890.123456789" << QStringList{"1234567890.1234"};
    QTest::newRow("same twice") << "460.125\r\n460.125\t460.1250" << QStringList{"460.125", "460.1250"};
    QTest::newRow("no dot") << "abc 123 , ; >" << QStringList{};
}

void TestNetrawl::cutting()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(found_in(text), found);
}

void TestNetrawl::list_is_capped()
{
    QString text;
    // Builds "1.5 2.5 … 600.5": 600 distinct numbers, so none is lost as a repeat.
    for (int i = 1; i <= 600; ++i)
        text += QStringLiteral("%1.5 ").arg(i);
    QStringList found;
    netrawl::cut_text(text, found);
    QCOMPARE(found.size(), 600); // one text is cut whole
    netrawl::cut_text(QStringLiteral("999.5"), found);
    QCOMPARE(found.size(), 600); // more than 500: the next is not
}

void TestNetrawl::export_block_data()
{
    // Columns: channel rows, typed start, entries offered, entries written, channel rows
    // afterwards, and the row the first entry lands in. Rows never pass 200, so from 195 only rows
    // 195..200 take entries (6 of 10). A start past the end grows the grid: 50 plus 3 entries
    // gives 52 rows, with 21..49 left empty. "-4" is raised to 1, "900" is lowered to 200, and
    // "2.5" rounds half to even, to 2.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("rows_after");
    QTest::addColumn<int>("first_row");
    QTest::newRow("full group tail") << 200 << "195" << 10 << 6 << 200 << 195;
    QTest::newRow("grows") << 20 << "50" << 3 << 3 << 52 << 50;
    QTest::newRow("overwrite head") << 20 << "1" << 3 << 3 << 20 << 1;
    QTest::newRow("below one") << 20 << "-4" << 1 << 1 << 20 << 1;
    QTest::newRow("above 200") << 20 << "900" << 2 << 1 << 200 << 200;
    QTest::newRow("half to even") << 20 << "2.5" << 1 << 1 << 20 << 2;
}

void TestNetrawl::export_block()
{
    QFETCH(int, rows);
    QFETCH(QString, start);
    QFETCH(int, count);
    QFETCH(int, written);
    QFETCH(int, rows_after);
    QFETCH(int, first_row);
    auto g = group(rows);
    QStringList selected;
    // Entries "150.000", "151.000" and so on, one per count.
    for (int i = 0; i < count; ++i)
        selected << QStringLiteral("15%1.000").arg(i);
    QCOMPARE(netrawl::export_to_table(*g, selected, start), written);
    // Plus one for header row 0.
    QCOMPARE(g->rows(), rows_after + 1);
    // Column 1 must hold the entry inside the written window, the old text on rows that existed,
    // and nothing on added rows. Column 0 must hold the row number on every row, added ones too.
    for (int r = 1; r <= rows_after; ++r) {
        const int i = r - first_row;
        const QString want = i >= 0 && i < written ? selected.at(i)
                             : r <= rows          ? QStringLiteral("old%1").arg(r)
                                                  : QString();
        QCOMPARE(g->text(r, 1), want);
        QCOMPARE(g->text(r, 0), QString::number(r));
        if (r <= rows)
            QCOMPARE(g->text(r, 2), QStringLiteral("name%1").arg(r)); // other cells kept
    }
}

void TestNetrawl::start_box()
{
    // start_typed keeps digits, '-', '.', '/' and the backspace character, and drops letters.
    // start_left turns "30" into "50" for a 20-row group, raises "0" to "1" and leaves "7".
    QCOMPARE(netrawl::start_typed(QStringLiteral("1a2-.b/3\b")), QStringLiteral("12-./3\b"));
    QCOMPARE(netrawl::start_left(QStringLiteral("30"), 20), QStringLiteral("50"));
    QCOMPARE(netrawl::start_left(QStringLiteral("0"), 20), QStringLiteral("1"));
    QCOMPARE(netrawl::start_left(QStringLiteral("7"), 20), QStringLiteral("7"));
}

// Full path through the window. Command4 fills List1 from the clipboard, and Command10 moves
// List1's current entry to the end of List2, asking for a selection when there is none. Command7
// writes List2 from the start row and calls on_written. Command9 copies List2 with CR LF after
// every entry, and Command6 returns all of List2 to the end of List1.
void TestNetrawl::window_flow()
{
    auto st = env.make_state();
    auto g = group(20);
    NetrawlWindow win(*st, *g);
    int writes = 0;
    win.on_written = [&] { ++writes; };
    QCOMPARE(win.objectName(), QStringLiteral("csvfile"));
    QCOMPARE(win.group_size(), 20);

    QGuiApplication::clipboard()->setText(QStringLiteral("Repeater 146.520 PL 100.0; backup 155.475"));
    win.Command4_Click();
    QCOMPARE(items(win.List1()), (QStringList{"146.520", "100.0", "155.475"}));

    win.Command10_Click(); // no current entry
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Select an item from the left list.")});
    // Row 2 is moved before row 0, so List2 keeps pick order (155.475 before 146.520), not List1
    // order.
    win.List1()->setCurrentRow(2);
    win.Command10_Click();
    win.List1()->setCurrentRow(0);
    win.Command10_Click();
    QCOMPARE(items(win.List2()), (QStringList{"155.475", "146.520"}));
    QCOMPARE(items(win.List1()), QStringList{"100.0"});

    win.Text2()->setText(QStringLiteral("30"));
    win.start_left();
    QCOMPARE(win.Text2()->text(), QStringLiteral("50"));
    win.Command7_Click();
    QCOMPARE(writes, 1);
    // Rows 50 and 51 take the two entries, so the group grows to 51 channel rows plus the header.
    QCOMPARE(g->rows(), 52);
    QCOMPARE(g->text(50, 1), QStringLiteral("155.475"));
    QCOMPARE(g->text(51, 1), QStringLiteral("146.520"));

    win.Command9_Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("155.475\r\n146.520\r\n"));

    win.Command6_Click();
    QCOMPARE(items(win.List1()), (QStringList{"100.0", "155.475", "146.520"}));
    QVERIFY(win.List2()->count() == 0);
}

// List1 is filled but nothing is chosen. Command7 asks a Yes/No question titled "?" and, answered
// No, leaves the grid untouched. Command9 only tells the user and keeps the clipboard text.
void TestNetrawl::export_unselected_asks()
{
    auto st = env.make_state();
    auto g = group(5);
    NetrawlWindow win(*st, *g);
    win.import_text(QStringLiteral("146.52"));
    boxes.answers = {ui::Answer::No};
    win.Command7_Click();
    QCOMPARE(boxes.shown.last().text, QStringLiteral("You did not select any frequencies. Close this window anyway?"));
    QCOMPARE(boxes.shown.last().title, QStringLiteral("?"));
    QCOMPARE(boxes.shown.last().buttons, ui::Buttons::YesNo);
    QCOMPARE(win.result(), int(QDialog::Rejected));
    QCOMPARE(g->text(1, 1), QStringLiteral("old1"));

    QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
    boxes.answers = {ui::Answer::No};
    win.Command9_Click();
    QCOMPARE(boxes.shown.last().text, QStringLiteral("You did not select any frequencies."));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
}

void TestNetrawl::export_tells_what_the_editor_moves_data() { freq_rows_data(); }

// The entries go into the grid as they are; one that the channel editor's
// validator will move is named, with what it becomes.
void TestNetrawl::export_tells_what_the_editor_moves()
{
    QFETCH(QString, freq);
    QFETCH(QString, written);
    // One scripted service serves every data row, so boxes left from the previous row are cleared
    // first.
    boxes.clear();
    auto st = env.make_state();
    auto g = group(5);
    NetrawlWindow win(*st, *g);
    win.import_text("Found " + freq + " here");
    // When cut_text finds nothing in the value, the row's written column has to be empty.
    if (win.List1()->count() == 0) {
        QVERIFY(written.isEmpty()); // not a frequency at all: nothing to take
        return;
    }
    // An entry must be chosen before Command7_Click; with none chosen it asks instead of writing,
    // as in export_unselected_asks.
    win.command5_Click();
    win.Command7_Click();
    QCOMPARE(g->text(1, 1), freq);
    // An empty written column marks a value the validator changes; the message names the current
    // group and channel row 1.
    if (written.isEmpty())
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("1 frequency is not one the scanner takes; the channel "
                                                           "editor moves it:\nGroup %1: 1 (%2 to %3)")
                                                .arg(st->cur_group)
                                                .arg(freq, check_freq(freq))});
    else
        QVERIFY(boxes.shown.isEmpty());
}

void TestNetrawl::import_from_file()
{
    auto st = env.make_state();
    auto g = group(5);
    NetrawlWindow win(*st, *g);
    const QString path = env.root() + QStringLiteral("/page.htm");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The page mixes CR LF and LF, HTML tags and a MHz suffix. 851.0125 appears twice but is
    // listed once.
    f.write("<tr><td>851.0125</td><td>Fire</td></tr>\r\n<td>851.0125</td><td>453.2500MHz</td>\n");
    f.close();
    boxes.file_answers = {path};
    win.Command1_Click();
    QCOMPARE(items(win.List1()), (QStringList{"851.0125", "453.2500"}));

    // Cancelling the chooser keeps the lists.
    boxes.file_answers.clear();
    win.Command1_Click();
    QCOMPARE(win.List1()->count(), 2);
}

QTEST_MAIN(TestNetrawl)
#include "test_netrawl.moc"
