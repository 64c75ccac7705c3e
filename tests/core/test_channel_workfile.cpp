/*
 * Tests the channel work file: composing its lines from grids, writing it, reading it back into
 * grids, creating new and test-data files, and copying one tab's file over another. Grids owns the
 * Grid objects and hands out pointer lists; the reader fills them and the composer reads them.
 * WorkfileSource bundles those grids with per-grid in-use flags, the system class and, optionally,
 * what an earlier load carried. Reading returns a WorkfileLoad: a result, per-grid row and line
 * counts from the two "C" header lines, and carried groups. The round-trip tests feed these back
 * into a source and compare the written bytes.
 */
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/grid.h"
#include "core/workfile_paths.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {

// Each grid has 21 rows, with 8 columns for system class 1 and 13 otherwise. The grids sit on the
// heap behind unique_ptr, so the raw pointers in list stay valid while owned grows.
struct Grids
{
    explicit Grids(int syst_class, int count = 21)
    {
        for (int i = 0; i < count; ++i)
            owned.push_back(std::make_unique<Grid>(21, syst_class == 1 ? 8 : 13));
        for (auto &g : owned)
            list.push_back(g.get());
    }
    Grid &operator[](int i) { return *owned[i]; }
    // Builds a const view of the same pointers for WorkfileSource::grids. Reads through list must
    // go through the non-const copies.
    std::vector<const Grid *> const_list() const { return {list.begin(), list.end()}; }
    std::vector<std::unique_ptr<Grid>> owned;
    std::vector<Grid *> list;
};

// A file that cannot be opened yields an empty array, so it compares equal only to an empty
// expectation.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates the file and writes the bytes unchanged. The file closes when f leaves scope, before
// any later read.
void write_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ZEK_TEST_DATA is a string literal, so the directory and the slash join at compile time.
QString fixture(const QString &name) { return QStringLiteral(ZEK_TEST_DATA "/") + name; }

// Counts only channel lines; the two header lines start with "C," and are not counted.
int chn_lines(const QStringList &lines)
{
    int n = 0;
    for (const QString &l : lines)
        n += l.startsWith(QLatin1String("CHN,")) ? 1 : 0;
    return n;
}

} // namespace

class TestChannelWorkfile : public QObject
{
    Q_OBJECT
private slots:
    void stored_lines_data();
    void stored_lines();
    void other_kind_loads_nothing();
    void byte_exact_round_trip_data();
    void byte_exact_round_trip();
    void race_cars_without_grid();
    void broken_counts_are_clamped();
    void double_quotes_dropped();
    void new_channelfile_lines();
    void testdata_lines_data();
    void testdata_lines();
    void copy_tempfile_data();
    void copy_tempfile();
};

// Trailing empty rows are not stored, but a shown tab always stores at least one line. A hidden
// tab stores none. Example: 201 rows with a value in row 150 store 150 lines, rows 1 to 149 as
// empty lines.
void TestChannelWorkfile::stored_lines_data()
{
    QTest::addColumn<int>("rows");        // grid row count, heading included
    QTest::addColumn<int>("data_row");    // row whose Frequency holds a value, 0 none
    QTest::addColumn<bool>("in_use");
    QTest::addColumn<int>("stored");
    QTest::newRow("all rows empty: one line") << 21 << 0 << true << 1;
    QTest::newRow("hidden tab stores none") << 21 << 5 << false << 0;
    QTest::newRow("frequency in row 150 only") << 201 << 150 << true << 150;
    QTest::newRow("no rows at all: one empty line") << 1 << 0 << true << 1;
}

void TestChannelWorkfile::stored_lines()
{
    QFETCH(int, rows);
    QFETCH(int, data_row);
    QFETCH(bool, in_use);
    QFETCH(int, stored);
    Grids grids(0);
    // Raises the limit first so that set_rows can take 201.
    grids[0].set_max_rows(201);
    grids[0].set_rows(rows);
    if (data_row)
        grids[0].set_text(data_row, 1, QStringLiteral("155.3400"));
    WorkfileSource src;
    src.grids = grids.const_list();
    // Class 0 uses 20 tabs, and only tab 0's flag varies here.
    src.in_use.assign(20, false);
    src.in_use[0] = in_use;
    const QStringList lines = compose_channel_workfile(src);
    // The first header cell is the row count without the heading, e.g. 21 rows give "20". The
    // second cell comes from grids[1], which keeps its 21 rows.
    QVERIFY(lines.at(0).startsWith(QStringLiteral("C,\"%1\",\"20\"").arg(rows - 1)));
    // The second header line counts stored lines, "0" for the hidden grids[1].
    QVERIFY(lines.at(1).startsWith(QStringLiteral("C,\"%1\",\"0\"").arg(stored)));
    QCOMPARE(chn_lines(lines), stored);
    if (stored) {
        // An empty line has one empty quoted cell per column 1 to 12 of a 13-column grid.
        const QString empty = QStringLiteral("CHN") + QStringLiteral(",\"\"").repeated(12);
        for (int r = 1; r < stored; ++r)
            QCOMPARE(lines.at(1 + r), empty);
        if (data_row)
            QVERIFY(lines.at(1 + stored).startsWith(QLatin1String("CHN,\"155.3400\",\"\"")));
    }
}

// A file made for another system class is refused, and the grids keep their rows and text.
void TestChannelWorkfile::other_kind_loads_nothing()
{
    TestEnv env;
    auto st = env.make_state();
    // The last argument picks the system class the file is made for, as the trunk read with class
    // 1 below shows.
    QVERIFY(new_channelfile(*st, 3, 20, 2, 1)); // a trunk file
    Grids grids(0);
    grids[0].set_text(1, 1, QStringLiteral("146.5200"));
    grids[0].set_rows(7);
    const WorkfileLoad load = read_channel_workfile(channel_workfile(*st, 3), 0, grids.list);
    QCOMPARE(load.result, WorkfileLoad::WrongKind);
    QCOMPARE(grids[0].rows(), 7);
    QCOMPARE(grids[0].text(1, 1), QStringLiteral("146.5200"));
    // The same file loads once the class matches. A tab with no file reports Missing instead.
    QCOMPARE(read_channel_workfile(channel_workfile(*st, 3), 1, grids.list).result, WorkfileLoad::Loaded);
    QCOMPARE(read_channel_workfile(channel_workfile(*st, 4), 1, grids.list).result, WorkfileLoad::Missing);
}

// Each fixture must survive load and save unchanged down to the byte, including line ends and
// quoting.
void TestChannelWorkfile::byte_exact_round_trip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("cls");
    QTest::newRow("conventional") << "workfile_conv.txt" << 0;
    QTest::newRow("trunk") << "workfile_trunk.txt" << 1;
    QTest::newRow("race, 99 cars in 21 grids") << "workfile_race.txt" << 2;
}

void TestChannelWorkfile::byte_exact_round_trip()
{
    QFETCH(QString, file);
    QFETCH(int, cls);
    TestEnv env;
    Grids grids(cls);
    const WorkfileLoad load = read_channel_workfile(fixture(file), cls, grids.list);
    QCOMPARE(load.result, WorkfileLoad::Loaded);

    WorkfileSource src;
    src.syst_class = cls;
    src.grids = grids.const_list();
    for (int g = 0; g < 21 && g < int(load.lines.size()); ++g)
        src.in_use.push_back(load.lines[g] > 0);
    // Passing the carried groups back lets cars beyond the 21 grids be written as they were read.
    src.carried = &load.carried;
    const QString out = env.root() + QStringLiteral("/out.txt");
    QVERIFY(write_channel_workfile(out, src));
    QCOMPARE(file_bytes(out), file_bytes(fixture(file)));
}

// Race files announce 99 cars, but only 21 have grids. Cars 22 to 99 are kept as carried groups
// keyed by car number, with their row count and raw cells.
void TestChannelWorkfile::race_cars_without_grid()
{
    TestEnv env;
    Grids grids(2);
    const WorkfileLoad load = read_channel_workfile(fixture(QStringLiteral("workfile_race.txt")), 2, grids.list);
    QCOMPARE(grids[0].text(1, 12), QStringLiteral("car one"));
    QCOMPARE(grids[20].text(1, 1), QStringLiteral("462.6000")); // car 21: the grid no tab shows
    QCOMPARE(grids[20].rows(), 11);
    // Car 21 has a grid, so nothing of it is carried.
    QVERIFY(!load.carried.groups.count(21));
    const CarriedGroup &car30 = load.carried.groups.at(30);
    QCOMPARE(car30.rows, 150);
    QCOMPARE(int(car30.lines.size()), 2);
    // The cell keeps its comma, because carried lines are stored cell by cell.
    QCOMPARE(car30.lines[0].at(11), QStringLiteral("thirty, a"));
    QCOMPARE(car30.lines[1].at(11), QStringLiteral("kept"));

    // Without what the file carried, cars without a grid are written as empty
    // (row count 0, no lines); the file still reads back item for item.
    grids[0].set_text(1, 2, QStringLiteral("edited"));
    WorkfileSource src;
    src.syst_class = 2;
    src.grids = grids.const_list();
    src.in_use.assign(21, true);
    const QStringList lines = compose_channel_workfile(src);
    // "C" plus 99 cells gives 99 commas, one per car.
    QCOMPARE(lines.at(0).count(QLatin1Char(',')), 99);
    QCOMPARE(lines.at(1).count(QLatin1Char(',')), 99);
    QCOMPARE(chn_lines(lines), lines.size() - 2);
    const QString out = env.root() + QStringLiteral("/race.txt");
    QVERIFY(write_channel_workfile(out, src));
    Grids back(2);
    const WorkfileLoad again = read_channel_workfile(out, 2, back.list);
    QCOMPARE(back[0].text(1, 2), QStringLiteral("edited"));
    QCOMPARE(back[20].text(1, 1), QStringLiteral("462.6000"));
    // Index 29 is car 30, which had two lines in the fixture. Without carried data it comes back
    // with none.
    QCOMPARE(again.lines[29], 0);
    QCOMPARE(again.lines[98], 0);
}

// Header counts that are too large, negative, non-numeric or in exponent form must not break
// reading. Rows are held to 0..200, and lines beyond the file's end are not invented.
void TestChannelWorkfile::broken_counts_are_clamped()
{
    TestEnv env;
    const QString path = env.root() + QStringLiteral("/broken.txt");
    QByteArray text = "C,\"99999999\",\"-4\",\"abc\"";
    for (int g = 4; g <= 20; ++g)
        text += ",\"3\"";
    text += "\r\nC,\"1e9\",\"2\"";
    for (int g = 3; g <= 20; ++g)
        text += ",\"0\"";
    text += "\r\nCHN,\"146.5200\",\"only line\"\r\n";
    write_bytes(path, text);
    Grids grids(0);
    for (auto &g : grids.owned)
        g->set_max_rows(0); // no safety net in the grid: the reader itself must bound the rows
    const WorkfileLoad load = read_channel_workfile(path, 0, grids.list);
    QCOMPARE(load.result, WorkfileLoad::Loaded);
    // 99999999 is held to 200; "-4" and "abc" both read as 0.
    QCOMPARE(load.rows[0], 200);
    QCOMPARE(load.rows[1], 0);
    QCOMPARE(load.rows[2], 0);
    QCOMPARE(load.lines[0], 1); // "1e9" reads as 1
    // 200 rows plus the heading, each numbered in column 0, as the last check shows.
    QCOMPARE(grids[0].rows(), 201);
    QCOMPARE(grids[0].text(1, 2), QStringLiteral("only line"));
    QCOMPARE(grids[1].rows(), 1); // two lines announced, none there, no row to take them
    QCOMPARE(grids[0].text(200, 0), QStringLiteral("200"));
}

// Double quotes inside a cell are dropped when composing, while commas stay inside the quoted cell
// and survive a read back.
void TestChannelWorkfile::double_quotes_dropped()
{
    TestEnv env;
    Grids grids(1);
    grids[0].set_text(1, 1, QStringLiteral("1234"));
    grids[0].set_text(1, 2, QStringLiteral("say \"hi\", ok"));
    grids[0].set_text(1, 3, QStringLiteral("On"));
    WorkfileSource src;
    src.syst_class = 1;
    src.grids = grids.const_list();
    src.in_use.assign(20, false);
    src.in_use[0] = true;
    const QStringList lines = compose_channel_workfile(src);
    // Index 2 skips the two header lines. Class 1 has 8 columns, so 7 cells follow "CHN".
    QCOMPARE(lines.at(2), QStringLiteral("CHN,\"1234\",\"say hi, ok\",\"On\",\"\",\"\",\"\",\"\""));
    const QString out = env.root() + QStringLiteral("/q.txt");
    QVERIFY(write_channel_workfile(out, src));
    Grids back(1);
    read_channel_workfile(out, 1, back.list);
    QCOMPARE(back[0].text(1, 2), QStringLiteral("say hi, ok"));
    QCOMPARE(back[0].text(1, 3), QStringLiteral("On"));
}

// A new file has CRLF line ends, two header lines and 20 empty channel lines; the tab number picks
// the file name.
void TestChannelWorkfile::new_channelfile_lines()
{
    TestEnv env;
    auto st = env.make_state();
    QVERIFY(new_channelfile(*st, 12, 20, 3, 0));
    QVERIFY(channel_workfile(*st, 12).endsWith(QLatin1String("temp12.txt")));
    const QByteArray bytes = file_bytes(channel_workfile(*st, 12));
    const QByteArray line1 = "C" + QByteArray(",\"20\"").repeated(20) + "\r\n";
    const QByteArray line2 = "C" + QByteArray(",\"1\"").repeated(3) + QByteArray(",\"0\"").repeated(17) + "\r\n";
    const QByteArray chn = "CHN" + QByteArray(",\"\"").repeated(12) + "\r\n";
    QCOMPARE(bytes, line1 + line2 + chn.repeated(20));

    Grids grids(0);
    const WorkfileLoad load = read_channel_workfile(channel_workfile(*st, 12), 0, grids.list);
    for (int g = 0; g < 20; ++g) {
        QCOMPARE(load.lines[g], g < 3 ? 1 : 0);
        QCOMPARE(grids[g].rows(), 21);
    }
    // A race file announces 99 cars; a trunk file has 7 cells a line.
    QCOMPARE(::new_channelfile_lines(5, 1, 2).at(0).count(QLatin1Char(',')), 99);
    QCOMPARE(::new_channelfile_lines(5, 1, 1).at(2), QStringLiteral("CHN") + QStringLiteral(",\"\"").repeated(7));
}

void TestChannelWorkfile::testdata_lines_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("line");
    QTest::newRow("first") << 1 << "CHN,\"400.1\",\"004 7driver1\"";
    QTest::newRow("whole MHz") << 10 << "CHN,\"401\",\"004 7driver10\"";
    QTest::newRow("middle") << 33 << "CHN,\"403.3\",\"004 7driver33\"";
    QTest::newRow("last") << 80 << "CHN,\"408\",\"004 7driver80\"";
}

void TestChannelWorkfile::testdata_lines()
{
    QFETCH(int, k);
    QFETCH(QString, line);
    const QStringList lines = new_testdata_channelfile_lines(7, 10, 4, 0);
    // 2 header lines plus 80 channel lines.
    QCOMPARE(lines.size(), 82);
    QCOMPARE(lines.at(1), QStringLiteral("C") + QStringLiteral(",\"2\"").repeated(4) + QStringLiteral(",\"0\"").repeated(16));
    // Each channel line ends in ten empty cells after the frequency and name.
    QCOMPARE(lines.at(1 + k), line + QStringLiteral(",\"\"").repeated(10));
}

// Lines are copied as they are, and every line, the last included, ends in CRLF. An empty or
// missing source still leaves a single CRLF in the target.
void TestChannelWorkfile::copy_tempfile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("lines copied") << true << QByteArray("C,\"1\"\r\nCHN,\"a, b\"\r\n") << QByteArray("C,\"1\"\r\nCHN,\"a, b\"\r\n");
    QTest::newRow("last line gets its end") << true << QByteArray("x\r\ny") << QByteArray("x\r\ny\r\n");
    QTest::newRow("empty source") << true << QByteArray() << QByteArray("\r\n");
    QTest::newRow("missing source") << false << QByteArray() << QByteArray("\r\n");
}

void TestChannelWorkfile::copy_tempfile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    TestEnv env;
    auto st = env.make_state();
    if (exists)
        write_bytes(channel_workfile(*st, 4), source);
    // The target already holds content, so each case also checks that it is replaced rather than
    // appended to.
    write_bytes(channel_workfile(*st, 9), "old content\r\n");
    // The copy reports success even when the source file is absent.
    QVERIFY(::copy_tempfile(*st, 4, 9));
    QCOMPARE(file_bytes(channel_workfile(*st, 9)), target);
}

QTEST_GUILESS_MAIN(TestChannelWorkfile)
#include "test_channel_workfile.moc"
