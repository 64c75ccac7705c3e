// The hit logger's records and counts, the hit history and its files, the
// event log and the emergency lists, driven step by step without a scanner.
#include "platform/textfile.h"
#include "platform/timing.h"
#include "scanner_link/hit_history.h"
#include "scanner_link/hit_logger.h"
#include "scanner_link/live_display.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace hitlog;

namespace {

// Fixed instant that init() installs as the clock, so every TIME and DATE cell the tests expect
// comes from this one moment. The DATE cell puts the month before the day.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

// "id|freq|system|group|name|tone|mode", busy.
live::HitFields hit(const QString &fields, bool busy = true)
{
    // value() returns an empty string past the end, so a short spec such as "1234||A|B" leaves the
    // later fields empty instead of failing.
    const QStringList f = fields.split(QLatin1Char('|'));
    live::HitFields h;
    h.id = f.value(0);
    h.freq = f.value(1);
    h.system = f.value(2);
    h.group = f.value(3);
    h.name = f.value(4);
    h.subtone = f.value(5);
    h.mode = f.value(6);
    // busy is passed apart from the string; "quiet:" events in logger_script pass false, and the
    // logger must then log nothing.
    h.busy = busy;
    return h;
}

// Rows 1.. while they are used: "type,system/group,freq,id,tone,count,name".
QStringList rows(const HitHistory &h)
{
    QStringList out;
    // Stops at the first row with an empty type cell, so only the used rows from the top are
    // listed. Columns after kName (mode, time, date) are left out; logger_script checks time and
    // date on row 1 by itself.
    for (int r = 1; r <= kRows && !h.cell(r, kType).isEmpty(); ++r) {
        QStringList cells;
        for (int c = kType; c <= kName; ++c)
            cells << h.cell(r, c);
        out << cells.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

class TestHitHistory : public QObject
{
    Q_OBJECT
private slots:
    // Every test function runs against the fixed clock; cleanup hands set_clock an empty function
    // to drop the override again.
    void init() { timing::set_clock([] { return kNow; }); }
    void cleanup() { timing::set_clock({}); }
    void records_data();
    void records();
    void logger_script_data();
    void logger_script();
    void resume_after_a_set_time();
    void history_rows_and_csv();
    void loggrid_round_trip_and_broken_lines();
    void scanner_text_survives_the_file_data();
    void scanner_text_survives_the_file();
    void counts_from_the_file_bounded_data();
    void counts_from_the_file_bounded();
    void event_log_file();
    void special_trace();
    void emergency_lists_and_watch();
};

void TestHitHistory::records_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("freq_line");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("sub");

    // The hit has no frequency, so freq_line fills the FR cell of the LOG record, while the SUB
    // record keeps FR empty. The count argument "3" appears only in LOG; SUB leaves COUNT empty.
    QTest::newRow("talkgroup: the frequency line stands in")
        << "1234||SysA|GrpB|Car 5|0|FM" << "851.0125" << "LOG,SysA/GrpB,851.0125,1234,,3,Car 5,FM,14:05:09,03-07-2026"
        << "SUB,SysA/GrpB,,1234,,,Car 5,FM,14:05:09,03-07-2026";
    // Tone code 76 is expected to come out as "C100.0" in the SUB column of both records.
    QTest::newRow("conventional with a CTCSS tone")
        << "|0154.4300|County|Fire|Dispatch|76|NFM" << "154.4300"
        << "LOG,County/Fire,0154.4300,,C100.0,3,Dispatch,NFM,14:05:09,03-07-2026"
        << "SUB,County/Fire,0154.4300,,C100.0,,Dispatch,NFM,14:05:09,03-07-2026";
    // Tone code 128 is expected as "D023"; an empty freq_line leaves the hit's own frequency in
    // place.
    QTest::newRow("DCS code") << "|0462.5625|Fam|Ch1|FRS|128|NFM" << ""
                              << "LOG,Fam/Ch1,0462.5625,,D023,3,FRS,NFM,14:05:09,03-07-2026"
                              << "SUB,Fam/Ch1,0462.5625,,D023,,FRS,NFM,14:05:09,03-07-2026";
    // Code 5 maps to no tone text, so the SUB column stays empty in both records.
    QTest::newRow("a code without a tone gives no tone text")
        << "|0462.5625|Fam|Ch1|FRS|5|NFM" << "" << "LOG,Fam/Ch1,0462.5625,,,3,FRS,NFM,14:05:09,03-07-2026"
        << "SUB,Fam/Ch1,0462.5625,,,,FRS,NFM,14:05:09,03-07-2026";
    // For system "CloseCall" the LOG record carries the system alone, without "/group", while the
    // SUB record still joins "CloseCall/x".
    QTest::newRow("Close Call hit: no group in the LOG record")
        << "|0162.5500|CloseCall|x|CC|0|FM" << "" << "LOG,CloseCall,0162.5500,,,3,CC,FM,14:05:09,03-07-2026"
        << "SUB,CloseCall/x,0162.5500,,,,CC,FM,14:05:09,03-07-2026";
    // Every comma becomes ";" and every double quote is dropped, in all fields. The hit's own
    // frequency "1,2" wins over freq_line "1,5", giving "1;2".
    QTest::newRow("comma and quote in names cannot shift cells")
        << "7,7|1,2|Sys, \"A\"|G\"r,p|Fire, \"North\"|0|F,M" << "1,5"
        << "LOG,Sys; A/Gr;p,1;2,7;7,,3,Fire; North,F;M,14:05:09,03-07-2026"
        << "SUB,Sys; A/Gr;p,1;2,7;7,,,Fire; North,F;M,14:05:09,03-07-2026";
}

void TestHitHistory::records()
{
    QFETCH(QString, fields);
    QFETCH(QString, freq_line);
    QFETCH(QString, log);
    QFETCH(QString, sub);
    // Both records are built from the cleaned hit, so the sanitising is checked only through their
    // text.
    const live::HitFields h = clean_hit(hit(fields));
    QCOMPARE(log_record(h, freq_line, QStringLiteral("3"), kNow), log);
    QCOMPARE(sub_record(h, kNow), sub);
    // The LOG record must split into exactly kCols cells, which the comma-and-quote row would
    // break if any comma survived.
    QCOMPARE(log.split(QLatin1Char(',')).size(), kCols);
}

// Events, one a logger step each: "hit:<fields>" (busy), "quiet:<fields>"
// (not busy), "end" (the empty GLG reply), "four" (four-line form), "delay"
// (the delayed action's timer fires).
void TestHitHistory::logger_script_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("options"); // e: every event, s: detect subtones, l: lockout, r: resume, d: delay
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("keys");

    // A talkgroup hit with an ID but no frequency or tone, reused by several rows below.
    const QString a = "1234||A|B|Car 5||FM";
    // Two hits with no "end" between them count once. A/B reaches 2 over two hit-and-end cycles,
    // and the same ID under group C gets its own row at the top.
    QTest::newRow("talkgroup counted per system and group")
        << QStringList{"hit:" + a, "hit:" + a, "end", "hit:" + a, "end", "hit:1234||A|C|Car 5||FM", "end"} << ""
        << QStringList{"LOG,A/C,,1234,,1,Car 5", "LOG,A/B,,1234,,2,Car 5"} << "";
    // When hit 1 is heard again it is found in row 3, counted on to 2 and moved to the top. The
    // other rows keep their order below it.
    QTest::newRow("a repeated hit further down comes to the top")
        << QStringList{"hit:1||S|G|one||FM", "end", "hit:2||S|G|two||FM", "end", "hit:3||S|G|three||FM", "end",
                       "hit:1||S|G|one||FM", "end"}
        << "" << QStringList{"LOG,S/G,,1,,2,one", "LOG,S/G,,3,,1,three", "LOG,S/G,,2,,1,two"} << "";
    // With "e" each cycle adds a new row instead of updating one, and its count is one more than
    // the newest matching row.
    QTest::newRow("every event adds a row and counts on from the newest")
        << QStringList{"hit:" + a, "end", "hit:" + a, "end", "hit:" + a, "end"} << "e"
        << QStringList{"LOG,A/B,,1234,,3,Car 5", "LOG,A/B,,1234,,2,Car 5", "LOG,A/B,,1234,,1,Car 5"} << "";
    // A hit with neither frequency nor ID must not match the row found for the previous hit, so it
    // gets a fresh row with count 1.
    QTest::newRow("a hit without frequency or ID is a new row, never the last one found")
        << QStringList{"hit:" + a, "end", "hit:" + a, "end", "hit:||X|Y|odd||FM", "end"} << ""
        << QStringList{"LOG,X/Y,,,,1,odd", "LOG,A/B,,1234,,2,Car 5"} << "";
    // Conventional hits match on frequency and name together, so a new name on the same frequency
    // starts its own row.
    QTest::newRow("conventional: counted by frequency and name")
        << QStringList{"hit:|0154.4300|C|F|Disp|0|NFM", "end", "hit:|0154.4300|C|F|Disp|0|NFM", "end",
                       "hit:|0154.4300|C|F|Other|0|NFM", "end"}
        << "" << QStringList{"LOG,C/F,0154.4300,,,1,Other", "LOG,C/F,0154.4300,,,2,Disp"} << "";
    // The stored name is the cleaned "Fire; N", and the second hit still matches it after
    // cleaning, so the count goes to 2.
    QTest::newRow("a name with comma and quote counts on")
        << QStringList{"hit:|0154.4300|C|F|Fire, \"N\"|0|NFM", "end", "hit:|0154.4300|C|F|Fire, \"N\"|0|NFM", "end"}
        << "" << QStringList{"LOG,C/F,0154.4300,,,2,Fire; N"} << "";
    // With "s", a tone present from the first hit goes into the LOG record and no SUB row appears.
    // The repeated hit without an "end" adds nothing.
    QTest::newRow("tone at the start: in the LOG record, no SUB")
        << QStringList{"hit:|0154.4300|C|F|Disp|76|NFM", "hit:|0154.4300|C|F|Disp|76|NFM"} << "s"
        << QStringList{"LOG,C/F,0154.4300,,C100.0,1,Disp"} << "";
    // The tone shows up only on the second hit, so a SUB row with an empty count lands above the
    // tone-less LOG row. The third, identical hit adds no second SUB row.
    QTest::newRow("tone detected later: a SUB row with an empty count")
        << QStringList{"hit:|0154.4300|C|F|Disp|0|NFM", "hit:|0154.4300|C|F|Disp|76|NFM",
                       "hit:|0154.4300|C|F|Disp|76|NFM"}
        << "s" << QStringList{"SUB,C/F,0154.4300,,C100.0,,Disp", "LOG,C/F,0154.4300,,,1,Disp"} << "";
    // Without "s" the tone that shows up later is ignored, and the LOG row stays tone-less.
    QTest::newRow("tone detected later, not asked for")
        << QStringList{"hit:|0154.4300|C|F|Disp|0|NFM", "hit:|0154.4300|C|F|Disp|76|NFM"} << ""
        << QStringList{"LOG,C/F,0154.4300,,,1,Disp"} << "";
    // A hit that is not busy, and a busy hit with an empty system, both log nothing.
    QTest::newRow("no busy indicator, no system: nothing")
        << QStringList{"quiet:" + a, "hit:1234||||||"} << "" << QStringList{} << "";
    // Once the display has reported the four-line form, later hits are not logged at all.
    QTest::newRow("four-line form: nothing logged") << QStringList{"four", "hit:" + a} << "" << QStringList{} << "";
    // With both "l" and "r", each of the two logged hits sends key 4 and key 6 is never pressed.
    QTest::newRow("lockout wins over resume")
        << QStringList{"hit:" + a, "end", "hit:9||A|B|x||FM"} << "lr"
        << QStringList{"LOG,A/B,,9,,1,x", "LOG,A/B,,1234,,1,Car 5"} << "4 4";
    QTest::newRow("resume turns the dial") << QStringList{"hit:" + a} << "r" << QStringList{"LOG,A/B,,1234,,1,Car 5"}
                                           << "6";
    // With "d" the second hit, heard without an "end", adds no row. The single key 4 is counted
    // only after delayed_action has run.
    QTest::newRow("subtone delay: the lockout comes with the delayed action")
        << QStringList{"hit:" + a, "hit:" + a, "delay"} << "ld" << QStringList{"LOG,A/B,,1234,,1,Car 5"} << "4";
}

void TestHitHistory::logger_script()
{
    QFETCH(QStringList, events);
    QFETCH(QString, options);
    QFETCH(QStringList, expected);
    QFETCH(QString, keys);

    // The logger writes into this history; rows() reads it back after the script.
    HitHistory history;
    HitLogger logger(history);
    LoggerOptions o;
    o.every_event = options.contains('e');
    o.detect_subtones = options.contains('s');
    o.lockout = options.contains('l');
    o.resume = options.contains('r');
    o.subtone_delay = options.contains('d');
    logger.set_options(o);
    QStringList pressed;
    int hidden = 0;
    // Keys are collected as numbers joined by spaces to compare with the "keys" column.
    connect(&logger, &HitLogger::key, [&](int k) { pressed << QString::number(k); });
    connect(&logger, &HitLogger::hit_busy_hidden, [&] { ++hidden; });

    for (const QString &e : events) {
        // "end" feeds an empty hit and calls hit_ended before the step, as the empty GLG reply
        // would.
        if (e == QLatin1String("end")) {
            live::HitFields none;
            none.empty = true;
            logger.set_hit(none);
            logger.hit_ended();
        } else if (e == QLatin1String("four")) {
            live::DisplayModel d;
            d.four_line = true;
            logger.set_display(d);
        } else if (e == QLatin1String("delay")) {
            // "delay" only fires the delayed action; it skips the logger step that every other
            // event gets.
            logger.delayed_action();
            continue;
        } else {
            // The part after the colon is the field spec; only the "hit:" prefix sets busy.
            logger.set_hit(hit(e.section(QLatin1Char(':'), 1), e.startsWith(QLatin1String("hit:"))));
        }
        logger.logger_step();
    }
    QCOMPARE(rows(history), expected);
    QCOMPARE(pressed.join(QLatin1Char(' ')), keys);
    // Every key press must come with exactly one hit_busy_hidden signal.
    QCOMPARE(hidden, int(pressed.size()));
    if (!expected.isEmpty()) {
        // Row 1 always holds the newest record, so its time and date come from the fixed clock.
        QCOMPARE(history.cell(1, kTime), QStringLiteral("14:05:09"));
        QCOMPARE(history.cell(1, kDate), QStringLiteral("03-07-2026"));
    }
}

void TestHitHistory::resume_after_a_set_time()
{
    HitHistory history;
    HitLogger logger(history);
    LoggerOptions o;
    // Chooses the resume choice labelled "5" by its position in resume_choices().
    o.resume_index = HitLogger::resume_choices().indexOf(QStringLiteral("5"));
    logger.set_options(o);
    QStringList pressed;
    connect(&logger, &HitLogger::key, [&](int k) { pressed << QString::number(k); });
    logger.set_hit(hit("1234||A|B|x||FM"));
    logger.logger_step();
    // The resume counter starts once a hit has been logged.
    QVERIFY(logger.resume_running());

    // Five steps bring the counter up to 5 without a key. From then on each step sends one key 6,
    // which is why two steps give two presses.
    for (int s = 1; s <= 5; ++s)
        logger.resume_step();
    QVERIFY(pressed.isEmpty());
    logger.resume_step(); // the counter passes 5
    logger.resume_step();
    QCOMPARE(pressed, (QStringList{"6", "6"}));

    // The scanner's volume screen: no dial step while it shows.
    live::DisplayModel d;
    d.text[4] = QStringLiteral("VOLUME LEVEL 12");
    logger.set_display(d);
    logger.resume_step();
    QCOMPARE(pressed.size(), 2);

    // HOLD keeps the counter at 0.
    d = live::DisplayModel();
    // A display in HOLD resets the counter to 0 instead of counting on.
    d.hold = true;
    logger.set_display(d);
    logger.resume_step();
    QCOMPARE(logger.resume_counter(), 0);

    // Ending the hit stops the resume counting, clears the counter and leaves the logger out of
    // the hit.
    logger.hit_ended();
    QVERIFY(!logger.resume_running());
    QCOMPARE(logger.resume_counter(), 0);
    QVERIFY(!logger.in_hit());
}

void TestHitHistory::history_rows_and_csv()
{
    HitHistory h;
    // Adds kRows + 1 records, each with an eleventh cell. Row 1 ends up as ID 201, so kRows is
    // 200, and ID 1 is pushed off the bottom.
    for (int i = 1; i <= kRows + 1; ++i)
        h.add(QStringLiteral("LOG,S/G,,%1,,1,n,FM,t,d,beyond").arg(i));
    QCOMPARE(h.used_rows(), kRows);
    QCOMPARE(h.cell(1, kId), QStringLiteral("201"));
    QCOMPARE(h.cell(kRows, kId), QStringLiteral("2")); // the first one dropped out
    // Only the first kCols cells are kept: the eleventh "beyond" is gone and the date cell still
    // reads "d".
    QCOMPARE(h.cell(1, kDate), QStringLiteral("d"));   // the part beyond column 9 dropped

    // A repeated hit found further down.
    const Lookup found = h.gethitcount(QStringLiteral("150"), QStringLiteral("S/G"));
    // ID 150 was added 52nd from the end (201 − 150 + 1 = 52), so it sits in row 52. gethitcount
    // returns the next count, stored 1 + 1 = 2, not the stored one.
    QCOMPARE(found.row, 52);
    QCOMPARE(found.count, QStringLiteral("2"));
    // The same ID under another system/group is not a match and gives kNoRow.
    QCOMPARE(h.gethitcount(QStringLiteral("150"), QStringLiteral("S/X")).row, kNoRow);
    // Moving row 52 to the top shifts rows 1..51 down by one; row 53 (ID 149) stays put.
    h.to_top(found.row);
    QCOMPARE(h.cell(1, kId), QStringLiteral("150"));
    QCOMPARE(h.cell(2, kId), QStringLiteral("201"));
    QCOMPARE(h.cell(53, kId), QStringLiteral("149"));

    // Two heading lines plus one line for every row, used or not.
    const QStringList csv = h.csv_lines();
    QCOMPARE(csv.size(), kRows + 2);
    QCOMPARE(csv.at(0), QStringLiteral("ZEKsoftware,logdata,Vurel,The Netherlands"));
    QCOMPARE(csv.at(1), QStringLiteral("INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE"));
    // Each row line ends with a trailing comma, so a line has kCols commas; a cleared history
    // gives lines of commas only.
    QCOMPARE(csv.at(2), QStringLiteral("LOG,S/G,,150,,1,n,FM,t,d,"));
    h.clear();
    QCOMPARE(h.csv_lines().at(2), QString(kCols, QLatin1Char(',')));

    // ".csv" is appended only when the file name itself has no suffix; a dot in a folder name does
    // not count, and an empty name stays empty.
    QCOMPARE(history_csv_name(QStringLiteral("/a.b/hits")), QStringLiteral("/a.b/hits.csv"));
    QCOMPARE(history_csv_name(QStringLiteral("/a/hits.txt")), QStringLiteral("/a/hits.txt"));
    QCOMPARE(history_csv_name(QString()), QString());
}

void TestHitHistory::loggrid_round_trip_and_broken_lines()
{
    QTemporaryDir dir;
    const QString path = loggrid_path(dir.path());
    HitHistory h;
    HitLogger logger(h);
    // Name and system carry a comma and quotes, and tone code 76 is given, so the saved file must
    // hold the cleaned text.
    logger.set_hit(hit("|0154.4300|Sys, \"A\"|G|Fire, \"North\"|76|NFM"));
    logger.logger_step();
    QVERIFY(save_grid(h, path));

    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    QVERIFY(ok);
    // The grid is always written with kRows lines; unused rows become kCols empty quoted cells.
    QCOMPARE(lines.size(), kRows);
    // Every cell is quoted and holds the cleaned text, so no cell can contain a raw quote.
    QCOMPARE(lines.at(0), QStringLiteral("\"LOG\",\"Sys; A/G\",\"0154.4300\",\"\",\"C100.0\",\"1\",\"Fire; North\","
                                         "\"NFM\",\"14:05:09\",\"03-07-2026\""));
    QCOMPARE(lines.at(1), QStringList(kCols, QStringLiteral("\"\"")).join(QLatin1Char(',')));

    HitHistory back;
    open_grid(&back, path);
    // Reading the file back restores exactly the rows that were saved.
    QCOMPARE(rows(back), rows(h));
    // The same hit again after the reopening counts on.
    HitLogger again(back);
    again.set_hit(hit("|0154.4300|Sys, \"A\"|G|Fire, \"North\"|76|NFM"));
    again.logger_step();
    // The same raw hit after reopening counts on to 2, because its cleaned fields equal what was
    // read from the file.
    QCOMPARE(rows(back), QStringList{"LOG,Sys; A/G,0154.4300,,C100.0,2,Fire; North"});

    // Broken lines are skipped; the good ones keep their order.
    HitHistory broken;
    // read_loggrid returns how many lines it skipped; a line must have exactly kCols quoted cells
    // to be taken.
    const int skipped = broken.read_loggrid({
        "\"LOG\",\"S/G\",\"\",\"1\",\"\",\"4\",\"one\",\"FM\",\"t\",\"d\"",
        "\"LOG\",\"S/G\",\"\",\"2\",\"\",\"4\",\"two\",\"FM\",\"t\"",               // nine cells
        "\"LOG\",\"S/G\",\"\",\"3\",\"\",\"4\",\"x\",\"FM\",\"t\",\"d\",\"extra\"", // eleven
        "\"LOG\",\"S/G\",\"\",\"4\",\"\",\"4\",\"a,b\",\"FM\",\"t\",\"d\"",         // a quoted comma stays one cell
        "garbage",
    });
    // The nine-cell line, the eleven-cell line and "garbage" are the three skipped.
    QCOMPARE(skipped, 3);
    // The kept lines stay in file order, and the quoted "a,b" comes back as one NAME cell.
    QCOMPARE(rows(broken), (QStringList{"LOG,S/G,,1,,4,one", "LOG,S/G,,4,,4,a,b"}));

    // A missing file leaves the history empty.
    open_grid(&broken, dir.filePath(QStringLiteral("none.ini")));
    // broken held two rows before, so open_grid empties the history even when the file is missing.
    QCOMPARE(broken.used_rows(), 0);
}

void TestHitHistory::scanner_text_survives_the_file_data()
{
    QTest::addColumn<QByteArray>("reply");
    // Every byte from 0x80 to 0x9F goes straight into the group field of a GLG reply.
    QByteArray every;
    for (int b = 0x80; b <= 0x9F; ++b)
        every.append(char(b));
    QTest::newRow("every byte 0x80..0x9F in a group")
        << QByteArray("GLG,1234,FM,,,Metro,") + every + QByteArray(",Car,,0\r");
    QTest::newRow("bytes cp1252 leaves undefined") << QByteArray("GLG,1234,FM,,,M\x81\x8d,G\x8f\x90,C\x9d,,0\r");
    QTest::newRow("Latin-1 letters beside them") << QByteArray("GLG,01544300,NFM,,,S\xe9\x80,G\xff,\x9c\xe0,,0\r");
}

// A hit read from the scanner, kept in loggrid.ini and read back at the next
// opening, is the same hit: it finds its row and counts on.
void TestHitHistory::scanner_text_survives_the_file()
{
    QFETCH(QByteArray, reply);
    live::HitFields got;
    // decode_glg must accept each reply before the round trip is checked.
    QVERIFY(live::decode_glg(reply, &got));
    QTemporaryDir dir;
    const QString path = loggrid_path(dir.path());
    HitHistory h;
    HitLogger logger(h);
    logger.set_hit(got);
    logger.logger_step();
    QVERIFY(save_grid(h, path));

    HitHistory back;
    open_grid(&back, path);
    QCOMPARE(rows(back), rows(h));
    HitLogger again(back);
    again.set_hit(got);
    again.logger_step();
    // After save and reload the same decoded hit finds its row, so there is still one row and its
    // count is 2.
    QCOMPARE(back.used_rows(), 1);
    QCOMPARE(back.cell(1, kCount), QStringLiteral("2"));
}

void TestHitHistory::counts_from_the_file_bounded_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("next");
    // The next count is stored + 1, capped at 2147483647 (the 32-bit int maximum) for any larger
    // or overlong stored text. Negative, non-numeric and empty counts start again at 1.
    QTest::newRow("ordinary") << "41" << "42";
    QTest::newRow("one below the limit") << "2147483646" << "2147483647";
    QTest::newRow("at the limit") << "2147483647" << "2147483647";
    QTest::newRow("largest 64-bit number") << "9223372036854775807" << "2147483647";
    QTest::newRow("more digits than any number") << "99999999999999999999999" << "2147483647";
    QTest::newRow("negative") << "-9223372036854775808" << "1";
    QTest::newRow("no number") << "many" << "1";
    QTest::newRow("empty") << "" << "1";
}

void TestHitHistory::counts_from_the_file_bounded()
{
    QFETCH(QString, stored);
    QFETCH(QString, next);
    QTemporaryDir dir;
    const QString path = loggrid_path(dir.path());
    // A one-line grid file holding the stored count cell as given by the row.
    QVERIFY(write_text_lines(path, {QStringLiteral("\"LOG\",\"S/G\",\"\",\"1234\",\"\",\"%1\",\"Car\",\"FM\",\"t\",\"d\"").arg(stored)}));
    HitHistory h;
    open_grid(&h, path);
    const Lookup found = h.gethitcount(QStringLiteral("1234"), QStringLiteral("S/G"));
    // A bad count never hides the row: the hit is still found in row 1.
    QCOMPARE(found.row, 1);
    QCOMPARE(found.count, next);
    // The logger writes that count back with the hit.
    HitLogger logger(h);
    logger.set_hit(hit("1234||S|G|Car||FM"));
    logger.logger_step();
    // The logger stores the same bounded next count in the row.
    QCOMPARE(h.cell(1, kCount), next);
}

void TestHitHistory::event_log_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    HitHistory h;
    HitLogger logger(h);
    // log_failed must never fire in this test, even when opening a log file is refused.
    QSignalSpy failed(&logger, &HitLogger::log_failed);
    // Switching logging on writes the two heading lines. Switching off writes nothing, so the file
    // holds two headings, one record and two more headings.
    QVERIFY(logger.set_logging(true, path));
    // The quotes in the name are dropped in the file, giving "Car 5".
    logger.set_hit(hit("1234||A|B|Car \"5\"||FM"));
    logger.logger_step();
    QVERIFY(logger.set_logging(false, path));
    QVERIFY(logger.set_logging(true, path)); // switched on again: the heading again
    QVERIFY(logger.set_logging(false, path));
    bool ok = false;
    QCOMPARE(read_text_lines(path, &ok),
             (QStringList{"ZEKsoftware,Vurel, The Netherlands", "INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE",
                          "LOG,A/B,,1234,,1,Car 5,FM,14:05:09,03-07-2026", "ZEKsoftware,Vurel, The Netherlands",
                          "INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE"}));

    // A folder that is not there, and a device that takes nothing: refused with a reason.
    QFile plain(dir.filePath(QStringLiteral("file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString &bad : {dir.filePath(QStringLiteral("file/log.csv")), QStringLiteral("/dev/full")}) {
        QString why;
        // A refused switch-on returns false, gives a reason and leaves logging off.
        QVERIFY2(!logger.set_logging(true, bad, &why), qPrintable(bad));
        QVERIFY(!why.isEmpty());
        QVERIFY(!logger.logging());
    }
    // The history goes on without the file.
    logger.hit_ended();
    logger.logger_step();
    QCOMPARE(h.cell(1, kCount), QStringLiteral("2"));
    QCOMPARE(failed.count(), 0);
}

void TestHitHistory::special_trace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("testlog.txt"));
    HitHistory h;
    HitLogger logger(h);
    const QString glg = QStringLiteral("GLG,01-234,FM,,0,A,B,x,,0");
    const QString gid = QStringLiteral("GID,TGID,01-234,0,,A,B,x");
    // Before special tracing is on, replies are not written.
    logger.trace_reply(glg); // not ticked
    logger.set_special_trace(true, path);
    logger.set_hit(hit("01-234||A|B|x||FM", false));
    // A reply while the hit is not busy is not written either.
    logger.trace_reply(glg); // hit busy not shown
    logger.set_hit(hit("01-234||A|B|x||FM"));
    // A reply is written only when it differs from the previous reply of its own kind. Of these
    // six, only the first GLG, the first GID and the changed GLG appear.
    for (const QString &line : {glg, gid, glg, gid, glg + QStringLiteral("1"), gid})
        logger.trace_reply(line);
    bool ok = false;
    // Each written line is prefixed with its reply kind and a comma.
    QCOMPARE(read_text_lines(path, &ok), (QStringList{"GLG," + glg, "GID," + gid, "GLG," + glg + "1"}));
}

void TestHitHistory::emergency_lists_and_watch()
{
    QTemporaryDir dir;
    const QString tg = emergency::tgid_path(dir.path());
    // A list file that does not exist reads as an empty list.
    QVERIFY(emergency::read_list(tg).isEmpty());

    QStringList list;
    // add accepts up to kMaxEntries entries; "11" is the first one refused, so kMaxEntries is 10
    // here, and the list does not grow.
    for (int i = 1; i <= emergency::kMaxEntries; ++i)
        QVERIFY(emergency::add(&list, QString::number(i)));
    QVERIFY(!emergency::add(&list, QStringLiteral("11")));
    QCOMPARE(list.size(), emergency::kMaxEntries);
    QVERIFY(emergency::write_list(tg, list));
    QCOMPARE(emergency::read_list(tg), list);
    // Writing an empty list leaves a file that reads back as empty.
    QVERIFY(emergency::write_list(tg, {}));
    QVERIFY(emergency::read_list(tg).isEmpty());
    // A file edited by hand with more entries than "Add" allows loses none of
    // them on the way through the window (read at open, written at close).
    const QStringList twelve{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    // The entry limit is kept only by add: read_list and write_list pass all twelve hand-written
    // entries through unchanged.
    QVERIFY(write_text_lines(tg, twelve));
    QCOMPARE(emergency::read_list(tg), twelve);
    QVERIFY(emergency::write_list(tg, emergency::read_list(tg)));
    QCOMPARE(emergency::read_list(tg), twelve);
    // build_emerid keeps the twelfth entry, at index 11.
    QCOMPARE(emergency::build_emerid(twelve)[11], QStringLiteral("12"));
    // filter_tgid drops the "a" from "12a3". In the second case the trailing space and "x" go,
    // while "i", "I", "-", ".", "/" and the backspace stay.
    QCOMPARE(emergency::filter_tgid(QStringLiteral("12a3")), QStringLiteral("123"));
    QCOMPARE(emergency::filter_tgid(QStringLiteral("i01-2.3/4I\b x")), QStringLiteral("i01-2.3/4I\b"));

    emergency::Watch w;
    w.set_ids({QStringLiteral("01-234"), QString(), QStringLiteral("5000")});
    // The raise command carries this level as "VOL, 10" (with a space), while restoring sends
    // "VOL,3".
    w.set_level(10);
    QStringList sent;
    // Only commands that report ok() count as sent; the rest stand for "nothing to send".
    auto note = [&](const proto::Command &c) {
        if (c.ok())
            sent << c.line();
    };
    // Heard twice with the end of the hit between: raised and put back twice.
    for (int round = 0; round < 2; ++round) {
        // Per round: the first check raises the volume and the repeated check sends nothing. Of
        // the three restores only one sends a command, so each round adds one raise and one
        // restore.
        note(w.check(QStringLiteral("01-234")));
        note(w.check(QStringLiteral("01-234"))); // still active: once
        note(w.restore(QStringLiteral("01-234"), 3));
        note(w.restore(QString(), 3));
        note(w.restore(QString(), 3));
    }
    // An ID that is not in the list raises nothing.
    note(w.check(QStringLiteral("7777")));
    note(w.check(QString())); // an empty entry never matches an empty ID
    // Exactly two raise-and-restore pairs, one per round.
    QCOMPARE(sent, (QStringList{"VOL, 10", "VOL,3", "VOL, 10", "VOL,3"}));
}

QTEST_GUILESS_MAIN(TestHitHistory)
#include "test_hit_history.moc"
