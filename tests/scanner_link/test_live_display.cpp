// The decoders of the virtual control's live replies: the scanner's display
// font, the hit fields, the frequency line and the level bars.
#include "scanner_link/live_display.h"

#include <QTest>

using namespace live;

namespace {

// "\141" in a fixture stands for the display character 141.
QByteArray bytes(const char *text)
{
    // Builds the fixture's bytes one character at a time, turning each backslash escape into one
    // byte and copying everything else unchanged.
    QByteArray out;
    for (const char *p = text; *p; ++p) {
        // The three checks keep the read inside the string, so a backslash with fewer than three
        // characters after it is copied as is. Otherwise the three characters are taken as decimal
        // digits: "\141" gives 1*100 + 4*10 + 1 = 141.
        if (*p == '\\' && p[1] && p[2] && p[3]) {
            out.append(static_cast<char>((p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0')));
            // Skips the three digits; the loop's ++p then moves past the last one.
            p += 3;
        } else {
            out.append(*p);
        }
    }
    return out;
}

// Writes the per-line flags as '1' and '0' in line order, so a whole array can be checked against
// a string such as "101100".
QString mask(const std::array<bool, kLines> &a)
{
    QString s;
    for (bool b : a)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Does the same as mask for the icon flags, whose array has kIcons entries.
QString icon_mask(const std::array<bool, kIcons> &a)
{
    QString s;
    for (bool b : a)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// These are 16-character attribute fields. The "attributes" row shows that 16 underscores
// underline a line and 16 asterisks invert it, while 15 underscores set neither.
const QByteArray kUnder(16, '_');
const QByteArray kInverse(16, '*');

} // namespace

// QtTest runs each slot once for every row its _data slot adds, and fetches the columns by name.
class TestLiveDisplay : public QObject
{
    Q_OBJECT
private slots:
    void status_lines_data();
    void status_lines();
    void status_indicators_data();
    void status_indicators();
    void status_refused_data();
    void status_refused();
    void glg_hit_fields_data();
    void glg_hit_fields();
    void frequency_line_data();
    void frequency_line();
    void levels_data();
    void levels();
    void page_heights_data();
    void page_heights();
};

// Each row is an STS reply followed by what decode_status must put into the six texts, the three
// per-line masks and the tail.
void TestLiveDisplay::status_lines_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("lines"); // texts joined by '|'
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("underline");
    QTest::addColumn<QString>("inverse");
    QTest::addColumn<QString>("tail");

    // After the visibility string, each line's text is followed by its attribute field. Here all
    // attribute fields are empty, so no line is underlined or inverted.
    QTest::newRow("six digits show all lines")
        << bytes("STS,111111,L1,,L2,,L3,,L4,,L5,,L6,,,1\r") << QString("L1|L2|L3|L4|L5|L6") << QString("111111") << QString("000000")
        << QString("000000") << QString("L1");
    QTest::newRow("a blank hides its line, four characters hide 5 and 6")
        << bytes("STS,1 01,A,,B,,C,,D,,E,,F,,,1\r") << QString("A|B|C|D|E|F") << QString("101100") << QString("000000") << QString("000000") << QString("A");
    QTest::newRow("attributes")
        << QByteArray("STS,111111,A," + kUnder + ",B," + kInverse + ",C,_______________,D,,E,,F,,,1\r")
        << QString("A|B|C|D|E|F") << QString("111111") << QString("100000") << QString("010000") << QString("A");
    QTest::newRow("mode and status words of the font")
        << bytes("STS,111111,\\141\\142\\143\\144 SCAN,,\\157\\158\\156\\154x\\159\\160\\156\\154,,"
                 "\\149\\150\\151 \\155\\156\\154\\152\\153\\154,,\\163\\164\\165\\161\\162\\017,,,,,,,1\r")
        << QString("HOLD SCAN|NFM xWFM |L/O FM AM |ATTPRD||") << QString("111111") << QString("000000") << QString("000000") << QString("SCAN");
    QTest::newRow("codes 170 and up blank, other codes from 123 dropped")
        << bytes("STS,111111,ab\\200\\255cd,,x{|}~\\123\\127\\130\\169y,,,,,,,,,,,1\r")
        << QString("ab  cd|xy||||") << QString("111111") << QString("000000") << QString("000000") << QString("  cd");
    // With only two visibility characters, every line still counts as visible and every text stays
    // empty.
    QTest::newRow("a short reply leaves the rest empty") << bytes("STS,11\r") << QString("|||||") << QString("111111") << QString("000000")
                                                         << QString("000000") << QString("");
}

// Each row is decoded into a fresh DisplayModel. Joining the texts with '|' shows an empty line as
// nothing between two bars.
void TestLiveDisplay::status_lines()
{
    QFETCH(QByteArray, reply);
    DisplayModel d;
    QVERIFY(decode_status(reply, &d));
    QStringList texts;
    for (const QString &t : d.text)
        texts << t;
    QFETCH(QString, lines);
    QCOMPARE(texts.join(QLatin1Char('|')), lines);
    QFETCH(QString, visible);
    QCOMPARE(mask(d.visible), visible);
    QFETCH(QString, underline);
    QCOMPARE(mask(d.underline), underline);
    QFETCH(QString, inverse);
    QCOMPARE(mask(d.inverse), inverse);
    QFETCH(QString, tail);
    QCOMPARE(d.tail, tail);
}

// A -1 in the int columns means "no reading".
void TestLiveDisplay::status_indicators_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("smeter");
    QTest::addColumn<QString>("icons");
    QTest::addColumn<bool>("four_line");
    QTest::addColumn<bool>("hold");
    QTest::addColumn<bool>("f_key");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("squelch");

    QTest::newRow("busy with bar codes: the last found wins")
        << bytes("STS,111111,\\166 \\172\\173\\139,,,,,,,,,,,,,0\r") << true << 4 << QString("0000") << false << false << true
        << -1 << -1;
    QTest::newRow("muted: no bars") << bytes("STS,111111,\\166\\167\\168\\169,,,,,,,,,,,,,1\r") << false << -1 << QString("0000")
                                    << false << false << false << -1 << -1;
    QTest::newRow("two bars") << bytes("STS,111111,\\167,,,,,,,,,,,,,0\r") << true << 1 << QString("0000") << false << false
                              << false << -1 << -1;
    QTest::newRow("icons of lines 3 and 4")
        << bytes("STS,111111,,,,,a\\129b\\130,,\\135\\136 \\181\\182,,,,,,,1\r") << false << -1 << QString("1111") << false
        << false << false << -1 << -1;
    // A four-character visibility string sets four_line, and HOLD written in plain letters is
    // enough for hold.
    QTest::newRow("four-line form, HOLD typed in letters")
        << bytes("STS,1111,HOLD 1,,,,,,,,,,,,,0\r") << true << -1 << QString("0000") << true << true << false << -1 << -1;
    QTest::newRow("volume screen 12") << bytes("STS,111111,,,,,,,,,VOLUME LEVEL 12,,,,,1\r") << false << -1 << QString("0000")
                                      << false << false << false << 12 << -1;
    // The trailing blank after the number still reads as 3.
    QTest::newRow("squelch screen 3") << bytes("STS,111111,,,,,,,,,SQUELCH LEVEL 3 ,,,,,1\r") << false << -1 << QString("0000")
                                      << false << false << false << -1 << 3;
    // The screen matches, but 99 is outside the level range, so volume stays -1.
    QTest::newRow("volume screen out of range") << bytes("STS,111111,,,,,,,,,VOLUME LEVEL 99,,,,,1\r") << false << -1
                                                << QString("0000") << false << false << false << -1 << -1;
}

void TestLiveDisplay::status_indicators()
{
    QFETCH(QByteArray, reply);
    DisplayModel d;
    QVERIFY(decode_status(reply, &d));
    QFETCH(bool, busy);
    QCOMPARE(d.busy, busy);
    QFETCH(int, smeter);
    QCOMPARE(d.smeter, smeter);
    QFETCH(QString, icons);
    QCOMPARE(icon_mask(d.icons), icons);
    QFETCH(bool, four_line);
    QCOMPARE(d.four_line, four_line);
    QFETCH(bool, hold);
    QCOMPARE(d.hold, hold);
    QFETCH(bool, f_key);
    QCOMPARE(d.f_key, f_key);
    QFETCH(int, volume);
    QCOMPARE(d.volume, volume);
    QFETCH(int, squelch);
    QCOMPARE(d.squelch, squelch);
    // Only the icons row sets icon 1 or 2, so this text check applies to that row alone.
    if (d.icons[1] || d.icons[2])
        QCOMPARE(d.text[2], QStringLiteral("a b "));
}

// None of these replies starts with STS.
void TestLiveDisplay::status_refused_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("key acknowledgement") << QByteArray("KEY,OK\r");
    QTest::newRow("another word") << QByteArray("GLG,,,,,,,,,\r");
    QTest::newRow("empty") << QByteArray();
}

void TestLiveDisplay::status_refused()
{
    // The model is filled in beforehand so the test can show that a refused reply leaves it
    // untouched.
    DisplayModel d;
    d.text[0] = QStringLiteral("kept");
    QFETCH(QByteArray, reply);
    QVERIFY(!decode_status(reply, &d));
    QCOMPARE(d.text[0], QStringLiteral("kept"));

    DisplayModel cc;
    QVERIFY(decode_status("STS,111111,,,CC Found!,,,,,,,,,,,1\r", &cc));
    QVERIFY(cc.cc_found);
}

// Rows are GLG replies. The expected fields come from these positions: 1 frequency or ID, 2 mode,
// 4 subtone, 5 system, 6 group, 7 name and 9 busy.
void TestLiveDisplay::glg_hit_fields_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("rest"); // system|group|name|subtone|mode
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("empty");

    // Eight digits are a frequency, written as four digits, a dot and four digits with the leading
    // zero kept. A 0 in field 9 means busy.
    QTest::newRow("frequency") << QByteArray("GLG,01544300,NFM,,67,County,Fire,Dispatch,,0\r") << QString("") << QString("0154.4300")
                               << QString("County|Fire|Dispatch|67|NFM") << true << false;
    QTest::newRow("1000 MHz and up") << QByteArray("GLG,12400000,FM,,0,Air,Sat,Down,,1\r") << QString("") << QString("1240.0000")
                                     << QString("Air|Sat|Down|0|FM") << false << false;
    // A value that is not eight digits, such as this one with a hyphen or the seven digits below,
    // goes into id and leaves freq empty.
    QTest::newRow("agency-fleet ID") << QByteArray("GLG,01-234,FM,,,EDACS,Police,Car 5,,0\r") << QString("01-234") << QString("")
                                     << QString("EDACS|Police|Car 5||FM") << true << false;
    QTest::newRow("seven-digit talkgroup") << QByteArray("GLG,1234567,FM,,,Metro,,,,1\r") << QString("1234567") << QString("")
                                           << QString("Metro||||FM") << false << false;
    // When every field is empty the hit is marked empty; the next two rows show that the number of
    // commas does not matter.
    QTest::newRow("empty reply ends the hit") << QByteArray("GLG,,,,,,,,,\r") << QString("") << QString("") << QString("||||") << false << true;
    QTest::newRow("empty reply in the published layout") << QByteArray("GLG,,,,,,,,,,,,\r") << QString("") << QString("")
                                                          << QString("||||") << false << true;
    QTest::newRow("fewer empty fields") << QByteArray("GLG,,,,\r") << QString("") << QString("") << QString("||||") << false << true;
    QTest::newRow("published layout with a hit: named fields read, the rest ignored")
        << QByteArray("GLG,01544300,NFM,,67,County,Fire,Dispatch,,0,,,1,2\r") << QString("") << QString("0154.4300")
        << QString("County|Fire|Dispatch|67|NFM") << true << false;
    // A single non-empty field is enough to clear the empty flag.
    QTest::newRow("one filled field is a hit") << QByteArray("GLG,,,,,,,Dispatch,,,,\r") << QString("") << QString("")
                                               << QString("||Dispatch||") << false << false;
    // Bytes 0x80..0x9F of a name read as the program's text files write them.
    QTest::newRow("high bytes of a name") << QByteArray("GLG,1234,FM,,,Sys\x80,Grp\x9f,Ch\x85\x99,,1\r") << QString("1234")
                                          << QString("") << QString::fromUtf8("Sys\u20ac|Grp\u0178|Ch\u2026\u2122||FM") << false << false;
    // Only field 1 is present: the frequency is read, the other fields stay empty, and the reply
    // counts as neither empty nor busy.
    QTest::newRow("short reply") << QByteArray("GLG,01544300\r") << QString("") << QString("0154.4300") << QString("||||") << false << false;
}

// decode_glg must accept every row, empty replies included.
void TestLiveDisplay::glg_hit_fields()
{
    HitFields h;
    QFETCH(QByteArray, reply);
    QVERIFY(decode_glg(reply, &h));
    QFETCH(QString, id);
    QCOMPARE(h.id, id);
    QFETCH(QString, freq);
    QCOMPARE(h.freq, freq);
    QFETCH(QString, rest);
    // This order matches the rest column: system, group, name, subtone, mode.
    QCOMPARE(QStringList({h.system, h.group, h.name, h.subtone, h.mode}).join(QLatin1Char('|')), rest);
    QFETCH(bool, busy);
    QCOMPARE(h.busy, busy);
    QFETCH(bool, empty);
    QCOMPARE(h.empty, empty);
}

// win_frequency reads field 2 only when it has exactly eight digits and drops the leading zero:
// "01544300" gives "154.4300". Anything else gives an empty string.
void TestLiveDisplay::frequency_line_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("154.43 MHz") << QByteArray("WIN,0,01544300\r") << QString("154.4300");
    QTest::newRow("1240 MHz whole") << QByteArray("WIN,0,12400000\r") << QString("1240.0000");
    QTest::newRow("not eight digits") << QByteArray("WIN,0,1544300\r") << QString("");
    QTest::newRow("no field 2") << QByteArray("WIN\r") << QString("");
}

void TestLiveDisplay::frequency_line()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    QCOMPARE(win_frequency(reply), shown);
}

// level_after reads the number after the given word. complete reports whether the carriage return
// followed it. volume_bar is the 15-segment drawing of the level that was read.
void TestLiveDisplay::levels_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("volume_bar"); // segments: . off, g green, r red
    QTest::newRow("zero") << QByteArray("VOL,0\r") << 0 << true << QString("...............");
    // Segment i is lit when i is below the level, so 5 lights the first five.
    QTest::newRow("one digit, complete") << QByteArray("VOL,5\r") << 5 << true << QString("ggggg..........");
    // With red enabled, lit segments from the twelfth on are red: 12 gives 11 green and 1 red, and
    // 15 gives 11 green and 4 red.
    QTest::newRow("twelve: the twelfth red") << QByteArray("VOL,12\r") << 12 << true << QString("gggggggggggr...");
    QTest::newRow("fifteen: last four red") << QByteArray("VOL,15\r") << 15 << true << QString("gggggggggggrrrr");
    // Without the carriage return the digit is still read, but complete stays false.
    QTest::newRow("first characters only") << QByteArray("VOL,1") << 1 << false << QString("g..............");
    // A level outside the range comes back as -1, which draws every segment off.
    QTest::newRow("out of range") << QByteArray("VOL,99\r") << -1 << true << QString("...............");
    // The buffer holds SQL rather than the VOL word being looked for, so no level is found.
    QTest::newRow("word missing") << QByteArray("SQL,4\r") << -1 << true << QString("...............");
}

// whole starts false, so the complete column shows what level_after itself reported.
void TestLiveDisplay::levels()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, level);
    QFETCH(bool, complete);
    bool whole = false;
    QCOMPARE(level_after(buffer, "VOL,", &whole), level);
    QCOMPARE(whole, complete);
    QString drawn;
    // The true argument asks for the volume bar, which has a red part.
    for (Segment s : level_segments(level, true))
        drawn += s == Segment::Off ? QLatin1Char('.') : s == Segment::Green ? QLatin1Char('g') : QLatin1Char('r');
    QFETCH(QString, volume_bar);
    QCOMPARE(drawn, volume_bar);
    // The squelch bar has no red part.
    for (Segment s : level_segments(15, false))
        QCOMPARE(s, Segment::Green);
}

// height is the window's height and above is what stands above the pages. tabs is the expected
// page height.
void TestLiveDisplay::page_heights_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("above"); // what the display block needs in the desktop's font
    QTest::addColumn<int>("tabs");  // -1: the heights stay as they were
    // 8955 - 4500 = 4455.
    QTest::newRow("opening size") << 8955 << 4500 << 4455;
    // A block that needs only 3600 still takes 4500, so the result is again 4455.
    QTest::newRow("a block lower than its room") << 8955 << 3600 << 4455;
    // 8955 - 4845 = 4110.
    QTest::newRow("a taller font: the pages give way") << 8955 << 4845 << 4110;
    // When the window is no taller than what stands above, no heights are given.
    QTest::newRow("no higher than the room") << 4500 << 4500 << -1;
    QTest::newRow("no higher than the taller block") << 4845 << 4845 << -1;
    // 4860 - 4845 = 15: any positive remainder is enough to give heights.
    QTest::newRow("just higher than the taller block") << 4860 << 4845 << 15;
}

// The pages take the window's height less what stands above them: 4500
// twips, or what the display block needs in a taller font.
void TestLiveDisplay::page_heights()
{
    QFETCH(int, height);
    QFETCH(int, above);
    QFETCH(int, tabs);
    // The width is the same in every row; the tab width must come out 300 less, at 10590.
    const PageLayout l = page_layout(10890, height, above);
    QCOMPARE(l.tab_width, 10590);
    QCOMPARE(l.heights, tabs >= 0);
    if (tabs >= 0) {
        QCOMPARE(l.tab_height, tabs);
        // The grid and the panel both sit 500 below the tab height, so 4455 gives 3955.
        QCOMPARE(l.grid_height, tabs - 500);
        QCOMPARE(l.panel_height, tabs - 500);
    }
}

// QTEST_APPLESS_MAIN runs the slots without an application object, because these decoders are
// plain functions.
QTEST_APPLESS_MAIN(TestLiveDisplay)
#include "test_live_display.moc"
