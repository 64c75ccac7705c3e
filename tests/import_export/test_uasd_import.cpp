/*
 * Tests the UASD importer on small files written to the test root. run feeds a file to
 * run_import_uasd for one system slot and records each tree node it adds. workfile reads that
 * slot's channel working file back, and boxes collects any messages shown. The checks cover the
 * system, group and trunk frequency data stored in the state image, the two count lines and CHN
 * rows of the working file, refused files, skipped lines, and the tone and quickkey mappings. init
 * makes a fresh state and clears the node and message records before each test, while env lasts
 * for the whole test object.
 */
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/grid.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "import_export/uasd_import.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/freq_rows.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <memory>

namespace {

// One recorded add-node call: parent key, key, text, and the two numbers passed with them.
struct Node
{
    QString parent, key, text;
    int pic = 0, sel = 0;
};

// Builds a count line as the importer writes it: the letter, then twenty quoted numbers, one per
// group, with groups missing from counts written as 0. For example, "C" with {1, 2} gives
// C,"1","2" followed by eighteen ,"0".
QString counts_line(const QString &letter, const QList<int> &counts)
{
    QString s = letter;
    for (int g = 0; g < 20; ++g)
        s += QStringLiteral(",\"%1\"").arg(counts.value(g));
    return s;
}

// The first line of a working file: the letter followed by 200 twenty times.
QString rows_line(const QString &letter) { return counts_line(letter, QList<int>(20, 200)); }

} // namespace

class TestUasdImport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        st = env.make_state();
        nodes.clear();
        boxes.clear();
    }

    void trunk_system();
    void conventional_system();
    void conv_frequencies_data();
    void conv_frequencies();
    void long_names_are_cut();
    void refused_files_leave_slot_alone_data();
    void refused_files_leave_slot_alone();
    void broken_lines_are_skipped();
    void tone_mapping_data();
    void tone_mapping();
    void quickkey_mapping_data();
    void quickkey_mapping();

private:
    // An empty path is returned when the file cannot be created, so the run that follows fails.
    QString write_file(const QString &name, const QByteArray &bytes)
    {
        const QString path = env.root() + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }
    // Nodes are recorded in call order so tests can check each argument.
    bool run(const QString &path, int slot)
    {
        return run_import_uasd(*st, path, slot,
                               [this](const QString &p, const QString &k, const QString &t, int a, int b) {
                                   nodes.push_back({p, k, t, a, b});
                               });
    }
    QStringList workfile(int slot) { return read_text_lines(channel_workfile(*st, slot)); }

    TestEnv env;
    std::unique_ptr<AppState> st;
    ui::ScriptedService boxes;
    QList<Node> nodes;
};

void TestUasdImport::trunk_system()
{
    const QString path = write_file(QStringLiteral("fire.usd"),
                                    "SystemCT,M82S,\"Fire\",5\r\n"
                                    "TGroup,\"Dispatch\"\r\n"
                                    "TGID,\"Disp 1\",1234,LOCKOUT,OFF,AUTO\r\n"
                                    "TGID,\"Disp 2\",5678,UNLOCK,ON,3\r\n"
                                    "LCN,1,08511250\r\n"
                                    "LCN,2,08512250\r\n");
    // Row 3 is filled beforehand, while the file has only two LCN lines.
    st->image.trunkfreqs[7][3][1] = QStringLiteral("old row");
    QVERIFY(run(path, 7));

    const auto &sd = st->image.sysdata[7];
    QCOMPARE(sd[1], QStringLiteral("Fire"));
    // Field 2 is 6 for the system line's 5, matching map_quickkey, which turns 5 into 6.
    QCOMPARE(sd[2], QStringLiteral("6"));
    QCOMPARE(sd[10], QStringLiteral("3"));
    QCOMPARE(sd[11], QStringLiteral("2"));
    const QStringList defaults{sd[3], sd[4], sd[5], sd[6], sd[7], sd[8], sd[9], sd[13], sd[14], sd[15], sd[16], sd[17]};
    // These fields take fixed values, since the file supplies none of them.
    QCOMPARE(defaults, (QStringList{"0", "2", "2", "0", "0", "0", "0", "10", "1111111111", "0", "0", "8"}));
    const auto &trs = st->image.trsdata[7];
    QCOMPARE((QStringList{trs[1], trs[2], trs[3], trs[4], trs[5], trs[6]}), (QStringList{"", "1", "1", "1", "", "1"}));

    const auto &gd = st->image.groupdata[7][1];
    // Only one group is in the file, so group 2's field 5 stays empty.
    QCOMPARE((QStringList{gd[1], gd[2], gd[3], gd[4], gd[5]}), (QStringList{"Dispatch", "10", "", "0", "1"}));
    QVERIFY(st->image.groupdata[7][2][5].isEmpty());

    const auto &tf = st->image.trunkfreqs[7];
    // An eight-digit LCN frequency gets a point after four digits, so 08511250 becomes 0851.1250.
    // Field 3 holds the LCN number.
    QCOMPARE(tf[1][1], QStringLiteral("0851.1250"));
    QCOMPARE(tf[1][3], QStringLiteral("1"));
    QCOMPARE(tf[2][1], QStringLiteral("0851.2250"));
    QCOMPARE(tf[2][3], QStringLiteral("2"));
    QVERIFY(tf[3][1].isEmpty()); // the slot was cleared first

    // Each TGID line becomes a CHN row with the ID first. LOCKOUT becomes On and UNLOCK becomes
    // Off. OFF and AUTO are recased, while ON and 3 pass through unchanged.
    QCOMPARE(workfile(7), (QStringList{rows_line("T"), counts_line("T", {2}),
                                       "CHN,\"1234\",\"Disp 1\",\"On\",\"Off\",\"Auto\",\"\",\"\"",
                                       "CHN,\"5678\",\"Disp 2\",\"Off\",\"ON\",\"3\",\"\",\"\""}));

    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].parent, QString());
    QCOMPARE(nodes[0].key, QStringLiteral("SYSTEM7"));
    QCOMPARE(nodes[0].text, QStringLiteral("Fire"));
    QCOMPARE(nodes[0].pic, 12);
    QCOMPARE(nodes[0].sel, 13);
    QVERIFY(boxes.shown.isEmpty());

    // The editor reads the file back as two trunk lines of group 1.
    std::vector<std::unique_ptr<Grid>> grids;
    std::vector<Grid *> list;
    for (int i = 0; i < 20; ++i) {
        grids.push_back(std::make_unique<Grid>(2, 8));
        list.push_back(grids.back().get());
    }
    const WorkfileLoad load = read_channel_workfile(channel_workfile(*st, 7), 1, list);
    QCOMPARE(load.result, WorkfileLoad::Loaded);
    QCOMPARE(load.lines[0], 2);
    // The second TGID line is row 2 of group 1's grid.
    QCOMPARE(grids[0]->text(2, 1), QStringLiteral("5678"));
    QCOMPARE(grids[0]->text(2, 2), QStringLiteral("Disp 2"));
}

// Names longer than the scanner takes are cut to 16 characters as they come in.
void TestUasdImport::long_names_are_cut()
{
    const QString path = write_file(QStringLiteral("long.usd"),
                                    "SystemCT,CNV,\"County Sheriff Department\",.\n"
                                    "CGroup,\"Dispatch and Tactical\"\n"
                                    "Channel,\"Sheriff Dispatch North District\",04601250,x,FM,NONE,x,UNLOCK,OFF,x,OFF,AUTO\n");
    QVERIFY(run(path, 3));
    QCOMPARE(st->image.sysdata[3][1], QStringLiteral("County Sheriff D"));
    QCOMPARE(st->image.groupdata[3][1][1], QStringLiteral("Dispatch and Tac"));
    // The channel name is cut to 16 characters as well, and the frequency gains its point. On
    // failure, the check prints the whole line.
    QVERIFY2(workfile(3).value(2).startsWith(QLatin1String("CHN,\"0460.1250\",\"Sheriff Dispatch\",")),
             qPrintable(workfile(3).value(2)));
}

void TestUasdImport::conventional_system()
{
    // These lines end in LF alone, unlike the CRLF trunk file, and they are read just the same.
    const QString path = write_file(QStringLiteral("lake.usd"),
                                    "SystemCT,CNV,\"Lake\",.\n"
                                    "CGroup,\"Ops\"\n"
                                    "Channel,\"Gate\",04601250,x,FM,C1035,x,LOCKOUT,ON,x,OFF,AUTO\n"
                                    "CGroup,\"Marine\"\n"
                                    "Channel,\"Pier\",01554750,x,AUTO,D023,x,UNLOCK,OFF,x,HIGH,2\n"
                                    "Channel,\"Dock\",01566000,x,NFM,NONE,x,,,x,,\n");
    QVERIFY(run(path, 2));
    const auto &sd = st->image.sysdata[2];
    QCOMPARE(sd[1], QStringLiteral("Lake"));
    QCOMPARE(sd[2], QStringLiteral("0"));
    QCOMPARE(sd[10], QStringLiteral("0"));
    QCOMPARE(sd[11], QStringLiteral("1"));
    QCOMPARE(st->image.groupdata[2][2][1], QStringLiteral("Marine"));
    // The count line says Ops holds one channel and Marine two. In each row, lockout becomes On or
    // Off, the tone goes through map_tone, and ON/OFF items are recased, with an empty one giving
    // Off. The modulation comes near the end, with AUTO written as Auto.
    QCOMPARE(workfile(2),
             (QStringList{
                 rows_line("C"), counts_line("C", {1, 2}),
                 "CHN,\"0460.1250\",\"Gate\",\"On\",\"103.5\",\"\",\"On\",\"Off\",\"Auto\",\"\",\"FM\",\"\",\"\"",
                 "CHN,\"0155.4750\",\"Pier\",\"Off\",\"023\",\"\",\"Off\",\"HIGH\",\"2\",\"\",\"Auto\",\"\",\"\"",
                 "CHN,\"0156.6000\",\"Dock\",\"Off\",\"\",\"\",\"Off\",\"\",\"\",\"\",\"NFM\",\"\",\"\""}));
    QCOMPARE(nodes.size(), 1);
    // A conventional system's node gets 1 here, where the trunk system's node got 12.
    QCOMPARE(nodes[0].pic, 1);
    QVERIFY(boxes.shown.isEmpty());
}

void TestUasdImport::conv_frequencies_data() { freq_rows_data(); }

// A channel goes in with the file's frequency or is left out and named.
void TestUasdImport::conv_frequencies()
{
    // Rows come from the shared frequency table. An empty written value means the channel must be
    // left out.
    QFETCH(QString, freq);
    QFETCH(QString, written);
    // The file writes a frequency as eight digits, four before the point.
    const QString digits = num::is_numeric(freq) ? format_freq(freq, 8, 5).remove(QLatin1Char('.')) : freq;
    const QString path = write_file(QStringLiteral("lake.usd"), "SystemCT,CNV,\"Lake\",.\n"
                                                               "CGroup,\"Ops\"\n"
                                                               "Channel,\"Gate\",04601250,x,FM,NONE,x,,,x,,\n"
                                                               "Channel,\"Tried\"," + digits.toLatin1() +
                                                                   ",x,FM,NONE,x,,,x,,\n");
    QVERIFY(run(path, 2));
    const QStringList lines = workfile(2);
    // Ops counts 2 only when the tried channel was taken in.
    QCOMPARE(lines.at(1), counts_line("C", {written.isEmpty() ? 1 : 2}));
    QVERIFY(lines.at(2).startsWith("CHN,\"0460.1250\",\"Gate\","));
    if (written.isEmpty()) {
        QCOMPARE(lines.size(), 3);
        // A left-out channel is named in one message with its group and its formatted frequency,
        // or with the raw text when it is not a number.
        QCOMPARE(boxes.texts(), QStringList{left_out_text("Ops", num::is_numeric(freq) ? format_freq(freq, 8, 5)
                                                                                     : freq)});
    } else {
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(3).startsWith("CHN,\"" + format_freq(freq, 8, 5) + "\",\"Tried\","));
        QVERIFY(boxes.shown.isEmpty());
    }
}

void TestUasdImport::refused_files_leave_slot_alone_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("Cannot open UASD file: ");
    QTest::newRow("no system line") << QByteArray("TGroup,\"A\"\r\nTGID,\"x\",1,,,\r\n")
                                    << QStringLiteral("Not a UASD system file (no system line): ");
    // The type is matched case-sensitively, so cnv is refused.
    QTest::newRow("lower case type") << QByteArray("SystemCT,cnv,\"Lake\",1\r\nCGroup,\"A\"\r\n")
                                     << QStringLiteral("Unknown system type \"cnv\" in UASD file: ");
    // The length is given explicitly because the data starts with a zero byte, which would
    // otherwise end the literal at once.
    QTest::newRow("binary junk") << QByteArray("\x00\x01\xff\xfe,,,\"\"\"\n\n\r", 12)
                                 << QStringLiteral("Not a UASD system file (no system line): ");
}

void TestUasdImport::refused_files_leave_slot_alone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = content.isEmpty() ? env.root() + QStringLiteral("/none.usd")
                                           : write_file(QStringLiteral("bad.usd"), content);
    // Slot 4 gets a name and a one-line working file, so the test can see that a refused import
    // leaves both as they were.
    st->image.sysdata[4][1] = QStringLiteral("keep");
    QDir().mkpath(QFileInfo(channel_workfile(*st, 4)).absolutePath());
    QVERIFY(write_text_lines(channel_workfile(*st, 4), {QStringLiteral("C,\"1\"")}));

    QVERIFY(!run(path, 4));
    // The expected message is the row's text followed by the path.
    QCOMPARE(boxes.texts(), QStringList{message + path});
    QVERIFY(nodes.isEmpty());
    QCOMPARE(st->image.sysdata[4][1], QStringLiteral("keep"));
    QCOMPARE(workfile(4), QStringList{QStringLiteral("C,\"1\"")});

    // A slot outside the image is refused before the file is read.
    boxes.clear();
    // One past max_systems is out of range.
    QVERIFY(!run(path, st->max_systems() + 1));
    QCOMPARE(boxes.shown.size(), 1);
}

void TestUasdImport::broken_lines_are_skipped()
{
    // Problems packed into one file: a channel before any system, a Channel line in a trunk group,
    // malformed LCN lines, a bare TGID, a second system line, 205 talkgroups in one group, and a
    // talkgroup in group 21.
    QByteArray text = "Channel,\"Stray\",04601250,x,FM,NONE,x,,,x,,\n" // before any group
                      "SystemCT,M81S,\"First\",7\n"
                      "TGroup,\"One\"\n"
                      "TGID,\"A\",100,,,\n"
                      "Channel,\"Wrong kind\",04601250,x,FM,NONE,x,,,x,,\n"
                      "LCN,9,0851125\n"  // seven digits
                      "LCN,8,0851x250\n" // not digits
                      "LCN\n"
                      "TGID\n"
                      "SystemCT,XYZ,\"Second\",0\n" // keeps type and key of the first
                      "TGroup,\"Two\"\n";
    // 205 talkgroups, B0 to B204, all in group 2, with IDs from 1000.
    for (int i = 0; i < 205; ++i)
        text += "TGID,\"B" + QByteArray::number(i) + "\"," + QByteArray::number(1000 + i) + ",,,\n";
    for (int g = 3; g <= 21; ++g)
        text += "TGroup,\"G" + QByteArray::number(g) + "\"\n";
    text += "TGID,\"Beyond\",999,,,\n"; // group 21: no place in the working file
    const QString path = write_file(QStringLiteral("mixed.usd"), text);

    QVERIFY(run(path, 3));
    const auto &sd = st->image.sysdata[3];
    // The name comes from the second system line, but map_quickkey refuses its 0, so field 2 keeps
    // the 8 made from the first line's 7. Only one node is made, named after the first line.
    QCOMPARE(sd[1], QStringLiteral("Second"));
    QCOMPARE(sd[10], QStringLiteral("1"));
    QCOMPARE(sd[2], QStringLiteral("8"));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].text, QStringLiteral("First"));
    // Group 21 is still stored in the image even though its talkgroup has no row in the file.
    QCOMPARE(st->image.groupdata[3][21][1], QStringLiteral("G21"));
    // None of the LCN lines was usable, so no trunk frequency was stored.
    QVERIFY(st->image.trunkfreqs[3][1][1].isEmpty());

    const QStringList lines = workfile(3);
    // Group 1 holds A, and group 2 is capped at 200 of its 205 talkgroups (B0 to B199, so the last
    // ID is 1199), giving 2 + 1 + 200 lines.
    QCOMPARE(lines.at(1), counts_line("T", {1, 200}));
    QCOMPARE(lines.size(), 2 + 1 + 200);
    QCOMPARE(lines.at(2), QStringLiteral("CHN,\"100\",\"A\",\"Off\",\"\",\"\",\"\",\"\""));
    QCOMPARE(lines.last(), QStringLiteral("CHN,\"1199\",\"B199\",\"Off\",\"\",\"\",\"\",\"\""));
}

void TestUasdImport::tone_mapping_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // SEARCH and NONE become a word or nothing, D codes lose the D, and C codes get a point before
    // their last digit. Anything else passes through unchanged, including the empty string.
    QTest::newRow("search") << "SEARCH" << "Search";
    QTest::newRow("none") << "NONE" << "";
    QTest::newRow("dcs") << "D023" << "023";
    QTest::newRow("ctcss 4") << "C670" << "67.0";
    QTest::newRow("ctcss 5") << "C1035" << "103.5";
    QTest::newRow("other") << "X12" << "X12";
    QTest::newRow("empty") << "" << "";
}

void TestUasdImport::tone_mapping()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(uasd::map_tone(in), out);
}

void TestUasdImport::quickkey_mapping_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("out");
    // A point gives 0, and 5 and 99 are each raised by one. Zero, 100, a fraction, text and empty
    // return nothing and leave the flag false.
    QTest::newRow("point") << "." << true << "0";
    QTest::newRow("five") << "5" << true << "6";
    QTest::newRow("99") << "99" << true << "100";
    QTest::newRow("zero") << "0" << false << "";
    QTest::newRow("100") << "100" << false << "";
    QTest::newRow("fraction") << "2.5" << false << "";
    QTest::newRow("text") << "A" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestUasdImport::quickkey_mapping()
{
    QFETCH(QString, in);
    QFETCH(bool, set);
    QFETCH(QString, out);
    // The flag starts true, so a false result shows the function cleared it.
    bool was_set = true;
    QCOMPARE(uasd::map_quickkey(in, &was_set), out);
    QCOMPARE(was_set, set);
}

QTEST_MAIN(TestUasdImport)
#include "test_uasd_import.moc"
