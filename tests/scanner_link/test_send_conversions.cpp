// The image turned into command lines for a send.
#include "core/image.h"
#include "scanner_link/protocol.h"
#include "scanner_link/records.h"
#include "scanner_link/send_conversions.h"

#include <QTest>

using namespace proto;

namespace {

// The line a send writes for these parameters (index 9), without its CR.
QString line_of(const QString &word, const Params &p)
{
    // Every command is built with index 9, so in each expected line the 9 right after the word is
    // this index, not a value from the image.
    const Command c = CommandBuilder(word).index(9).add(p).build();
    // A refused build gives text starting with "refused", so the tests can tell it from any real
    // line with startsWith.
    return c.ok() ? c.line() : QStringLiteral("refused: ") + c.error();
}

// Counting the word as 0 and the index as 1, the first parameter is field 2. QStringList::value
// answers an empty string for a field past the end.
QString field_of(const QString &word, const Params &p, int k) { return reply_fields(line_of(word, p)).value(k); }

} // namespace

class TestSendConversions : public QObject
{
    Q_OBJECT
private slots:
    void system_params_data();
    void system_params();
    void system_name_stored_back();
    void system_keyword_data();
    void system_keyword();
    void trunk_params_data();
    void trunk_params();
    void step_survives_read_and_send_data();
    void step_survives_read_and_send();
    void trunk_freq_data();
    void trunk_freq();
    void bandplan();
    void group_params_data();
    void group_params();
    void channel_line_data();
    void channel_line();
    void talkgroup_line_data();
    void talkgroup_line();
    void quickkeys();
    void hostile_stored_values_refused();
};

void TestSendConversions::system_params_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("sent");
    // The reverse of the read: a stored QuickKey n goes out as key n-1. Stored values 0, empty and
    // 101, which have no key, go out as ".".
    QTest::newRow("QuickKey 1 is key 0") << 2 << "1" << 3 << "0";
    QTest::newRow("QuickKey 100 is key 99") << 2 << "100" << 3 << "99";
    QTest::newRow("QuickKey 0 is none") << 2 << "0" << 3 << ".";
    QTest::newRow("QuickKey empty is none") << 2 << "" << 3 << ".";
    QTest::newRow("QuickKey 101 is none") << 2 << "101" << 3 << ".";
    // Hold time is held between 0 and 255: 300 goes out as 255 and -3 as 0.
    QTest::newRow("hold 300 clamped") << 4 << "300" << 4 << "255";
    QTest::newRow("hold negative") << 4 << "-3" << 4 << "0";
    QTest::newRow("lockout") << 3 << "1" << 5 << "1";
    // Delay is held at 5 at most: 9 goes out as 5.
    QTest::newRow("delay 9 clamped") << 5 << "9" << 6 << "5";
    QTest::newRow("data skip") << 7 << "1" << 7 << "1";
    QTest::newRow("modulation 2") << 15 << "2" << 8 << "NFM";
    // Stored modulation above 2 is sent as 2, which goes out as NFM.
    QTest::newRow("modulation 7 clamped") << 15 << "7" << 8 << "NFM";
    QTest::newRow("attenuator") << 6 << "1" << 9 << "1";
    QTest::newRow("APCO mode 1") << 16 << "1" << 10 << "MAN";
    QTest::newRow("APCO mode junk") << 16 << "x" << 10 << "AUTO";
    // An APCO threshold of 25 goes out as 20.
    QTest::newRow("APCO threshold 25") << 17 << "25" << 11 << "20";
}

void TestSendConversions::system_params()
{
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(int, k);
    QFETCH(QString, sent);
    Image img;
    img.sysdata[3][1] = QStringLiteral("Police");
    img.sysdata[3][field] = stored;
    const Params p = conv::system_params(img, 3);
    // Ten parameters, which with the word and index make the 12 fields checked below.
    QCOMPARE(p.size(), 10);
    QCOMPARE(field_of("SIN", p, k), sent);
    QCOMPARE(reply_fields(line_of("SIN", p)).size(), 12);
}

void TestSendConversions::system_name_stored_back()
{
    Image img;
    img.sysdata[3][1] = QStringLiteral("County \"Fire\", EMS and Rescue");
    const Params p = conv::system_params(img, 3);
    // Quotes are dropped, the comma becomes a semicolon and the name is cut to 16 characters:
    // "County Fire; EMS".
    QCOMPARE(field_of("SIN", p, 2), QStringLiteral("County Fire; EMS"));
    // system_params also writes the cleaned name back into the image, before the cut.
    QCOMPARE(img.sysdata[3][1], QStringLiteral("County Fire; EMS and Rescue"));
}

void TestSendConversions::system_keyword_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("line");
    QTest::newRow("0") << "0" << "CSY,CNV";
    QTest::newRow("3") << "3" << "CSY,M82S";
    QTest::newRow("12") << "12" << "CSY,RACE";
    QTest::newRow("14") << "14" << "CSY,M82C";
    // Only the numeric codes with a type word map; 15, text, a fraction and an empty code give no
    // keyword.
    QTest::newRow("15 is no type") << "15" << "";
    QTest::newRow("text") << "M82S" << "";
    QTest::newRow("fraction") << "3.5" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSendConversions::system_keyword()
{
    QFETCH(QString, code);
    QFETCH(QString, line);
    const auto kw = conv::system_keyword(code);
    QCOMPARE(kw.has_value(), !line.isEmpty());
    if (kw)
        QCOMPARE(CommandBuilder("CSY").add(*kw).build().line(), line);
}

void TestSendConversions::trunk_params_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("field"); // trunk field set before
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("line");
    // Index 9, then the twenty values.
    QTest::newRow("M81S fleet 0 sends 16")
        << "1" << 7 << "0" << "TRN,9,1,0,1,0,0,1,0,0,16,A0000000,,,,,,,,,,1";
    // For type 1 the fleet map goes out one lower: 5 gives 4. For type 2 the stored 18 goes out as
    // 16.
    QTest::newRow("M81S fleet 5 sends 4") << "1" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,4,A0000000,,,,,,,,,,1";
    QTest::newRow("M81P fleet 18 sends 16") << "2" << 7 << "18" << "TRN,9,1,0,1,0,0,1,0,0,16,A0000000,,,,,,,,,,1";
    // Types 3 and 5 send 16 with a custom map of eight zeros, and type 4 sends 16 with an empty
    // map, whatever map the image holds.
    QTest::newRow("M82S: 16 and zeros") << "3" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,16,00000000,,,,,,,,,,1";
    QTest::newRow("M82P: 16, empty custom map") << "4" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,16,,,,,,,,,,,1";
    QTest::newRow("M92") << "5" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,16,00000000,,,,,,,,,,1";
    // Bases get eight digits (138 gives 01380000, an empty base 00000000) and steps four (12.5
    // gives 1250, 6.25 gives 0625). Offsets are bounded: 300 goes out as 380 and 800 as 759, while
    // 400 stays 400.
    QTest::newRow("MV2: band ranges")
        << "6" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,,00000000,01380000,1250,380,01440000,2500,759,00000000,0625,400,1";
    // Type 7 sends the band ranges but leaves both map fields empty.
    QTest::newRow("MU2: no maps") << "7" << 7 << "5"
                                  << "TRN,9,1,0,1,0,0,1,0,0,,,01380000,1250,380,01440000,2500,759,00000000,0625,400,1";
    // Type 8 leaves fleet map, custom map and all band fields empty.
    QTest::newRow("EDACS") << "8" << 7 << "5" << "TRN,9,1,0,1,0,0,1,0,0,,,,,,,,,,,,1";
    // Alert tones above 9 go out as 0, and tone 9 goes out as 9.
    QTest::newRow("alert tone 11 sent as 0") << "8" << 18 << "11" << "TRN,9,1,0,1,0,0,1,0,0,,,,,,,,,,,,1";
    QTest::newRow("alert tone 10 sent as 0") << "8" << 18 << "10" << "TRN,9,1,0,1,0,0,1,0,0,,,,,,,,,,,,1";
    QTest::newRow("alert tone 9") << "8" << 18 << "9" << "TRN,9,1,0,1,0,0,1,9,0,,,,,,,,,,,,1";
    // Alert levels above 15 go out as 0, and 15 goes out as 15.
    QTest::newRow("alert level 16 sent as 0") << "11" << 19 << "16" << "TRN,9,1,0,1,0,0,1,0,0,,,,,,,,,,,,1";
    QTest::newRow("alert level 15") << "13" << 19 << "15" << "TRN,9,1,0,1,0,0,1,0,15,,,,,,,,,,,,1";
    // A switch value of 7 goes out as 1. In every row the empty field 4 goes out as 0 and field
    // 5's -2 as 0.
    QTest::newRow("switches clamped") << "14" << 2 << "7" << "TRN,9,1,1,1,0,0,1,0,0,,,,,,,,,,,,1";
}

void TestSendConversions::trunk_params()
{
    QFETCH(QString, type);
    QFETCH(int, field);
    QFETCH(QString, stored);
    QFETCH(QString, line);
    Image img;
    img.sysdata[2][10] = type;
    auto &t = img.trsdata[2];
    // Trunk fields 7, 18 and 19 stay empty unless a row sets them.
    t[1] = "1"; t[2] = "0"; t[3] = "1"; t[4] = ""; t[5] = "-2"; t[6] = "1";
    t[8] = "A0000000";
    t[9] = "138"; t[10] = "12.5"; t[11] = "300";
    t[12] = "144.0"; t[13] = "025.0"; t[14] = "800";
    t[15] = ""; t[16] = "6.25"; t[17] = "400";
    t[20] = "1";
    t[field] = stored;
    const Params p = conv::trunk_params(img, 2);
    QCOMPARE(p.size(), 20);
    QCOMPARE(line_of("TRN", p), line);
}

void TestSendConversions::step_survives_read_and_send_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("sent");
    // The stored step is turned back into four digits. 6.25, 006.3 and 6.3 all go out as 0625, and
    // 018.8 as 1875.
    QTest::newRow("6.25 as the editor keeps it") << "6.25" << "0625";
    QTest::newRow("006.3 as a read stores it") << "006.3" << "0625";
    QTest::newRow("6.3") << "6.3" << "0625";
    QTest::newRow("018.8 (18.75 read back)") << "018.8" << "1875";
    QTest::newRow("5 kHz") << "005.0" << "0500";
    QTest::newRow("12.5") << "012.5" << "1250";
    QTest::newRow("100") << "100.0" << "10000";
    // 7.0 is not one of the other steps and goes out as 0700. An empty step gives 0000.
    QTest::newRow("not a scanner step stays") << "7.0" << "0700";
    QTest::newRow("empty") << "" << "0000";
}

void TestSendConversions::step_survives_read_and_send()
{
    QFETCH(QString, stored);
    QFETCH(QString, sent);
    QCOMPARE(rec::step_to_scanner(stored), sent);
    // Read back, the image's form goes out unchanged again.
    QCOMPARE(rec::step_to_scanner(rec::step_from_scanner(sent)), sent);
}

void TestSendConversions::trunk_freq_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("line");
    // Types 9 and 11 send the LCN from column 3; type 3 sends it empty. The third, empty parameter
    // is always there.
    QTest::newRow("EDACS with LCN") << "9" << "851.0125" << "TFQ,9,08510125,3,";
    QTest::newRow("LTR with LCN") << "11" << "851.0125" << "TFQ,9,08510125,3,";
    QTest::newRow("Motorola: no LCN") << "3" << "851.0125" << "TFQ,9,08510125,,";
    // Digits past the fourth decimal are dropped, so 851.012599 goes out as 08510125.
    QTest::newRow("decimals cut, not rounded") << "3" << "851.012599" << "TFQ,9,08510125,,";
    // An empty or zero frequency gives no parameters, and so no TFQ line.
    QTest::newRow("empty frequency skipped") << "9" << "" << "";
    QTest::newRow("zero skipped") << "9" << "0" << "";
    // Types 12 and 0 send no trunk frequencies at all.
    QTest::newRow("race system has none") << "12" << "851.0125" << "";
    QTest::newRow("conventional has none") << "0" << "851.0125" << "";
}

void TestSendConversions::trunk_freq()
{
    QFETCH(QString, type);
    QFETCH(QString, freq);
    QFETCH(QString, line);
    Image img;
    img.sysdata[2][10] = type;
    img.trunkfreqs[2][4][1] = freq;
    img.trunkfreqs[2][4][3] = QStringLiteral("3");
    const Params p = conv::trunk_freq_params(img, 2, 4);
    QCOMPARE(p.isEmpty(), line.isEmpty());
    if (!line.isEmpty())
        QCOMPARE(line_of("TFQ", p), line);
    // Row 201 is past the table and gives no parameters.
    QVERIFY(conv::trunk_freq_params(img, 2, 201).isEmpty());
}

void TestSendConversions::bandplan()
{
    Image img;
    img.sysdata[2][10] = QStringLiteral("14");
    auto &b = img.bandplan[2];
    // Band 3 (indices 9 to 12) and the unset indices 5 to 8 show the empty cases. Band 6 (indices
    // 21 to 24) shows a band plan step that is not converted.
    b[1] = "851.0"; b[2] = "866.0"; b[3] = "6.25"; b[4] = "380";
    b[9] = "0"; b[10] = ""; b[11] = "12.50"; b[12] = "-12";
    b[21] = "935"; b[22] = "940"; b[23] = "006.3"; b[24] = "";
    const Params p = conv::bandplan_params(img, 2);
    QCOMPARE(p.size(), 24);
    // The band plan step 6.25 goes out as 625, not 0625 as in TRN, and 006.3 is sent as stored.
    // The zero edge of band 3 gives an empty cell like the unset ones, and 935 gets eight digits.
    QCOMPARE(line_of("MCP", p), QStringLiteral("MCP,9,08510000,08660000,625,380,,,,,,,1250,-12,,,,,,,,,09350000,09400000,006.3,"));
    img.sysdata[2][10] = QStringLiteral("3");
    // Type 3 sends no band plan.
    QVERIFY(conv::bandplan_params(img, 2).isEmpty());
}

void TestSendConversions::group_params_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lockout");
    QTest::addColumn<QString>("line");
    // Group keys reverse the read: a stored 10 goes out as key 0 and a stored 0 as none. An empty
    // lockout goes out as 0, and a stored 3 as 1.
    QTest::newRow("key 10 is 0") << "Fire" << "10" << "0" << "GIN,9,Fire,0,0";
    QTest::newRow("key 0 is none") << "Fire" << "0" << "1" << "GIN,9,Fire,.,1";
    QTest::newRow("key 5") << "Fire" << "5" << "" << "GIN,9,Fire,5,0";
    QTest::newRow("key 11 is none") << "Fire" << "11" << "3" << "GIN,9,Fire,.,1";
    // Like the system name, quotes are dropped, the comma becomes a semicolon and the result is
    // cut to 16 characters.
    QTest::newRow("name cleaned and cut") << "Fire, \"EMS\" and Rescue" << "1" << "0" << "GIN,9,Fire; EMS and Re,1,0";
}

void TestSendConversions::group_params()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, lockout);
    QFETCH(QString, line);
    Image img;
    img.groupdata[2][3][1] = name;
    img.groupdata[2][3][3] = key;
    img.groupdata[2][3][4] = lockout;
    QCOMPARE(line_of("GIN", conv::group_params(img, 2, 3)), line);
}

void TestSendConversions::channel_line_data()
{
    QTest::addColumn<QString>("chn");
    QTest::addColumn<QString>("line");
    // Cells in order: frequency, name, lockout, tone, two switches, alert, level, an unused cell,
    // mode, priority and a last unused cell. Search goes out as tone 127, and Off and Auto as 0.
    QTest::newRow("tone search")
        << R"(CHN,"162.550","NOAA","Off","Search","Off","Off","Off","Auto","","Auto","","wx")"
        << "CIN,9,NOAA,01625500,AUTO,127,0,0,0,0,0,0";
    QTest::newRow("CTCSS, DCS, switches, priority")
        << R"(CHN,"155.4450","Fire; Disp","On","67.0","On","On","3","12","","NFM","PRI","")"
        << "CIN,9,Fire; Disp,01554450,NFM,64,1,1,1,1,3,12";
    // Cells holding neither On nor Off go out as 0. Priority On goes out as 1, like PRI and Pri,
    // and an empty level stays empty.
    QTest::newRow("DCS 754, priority On") << R"(CHN,"460.5","A","x","754","x","x","Off","","","WFM","On","")"
                                          << "CIN,9,A,04605000,WFM,231,0,0,1,0,0,";
    // An unknown mode goes out as AUTO and an unknown tone as an empty field.
    QTest::newRow("unknown mode and tone") << R"(CHN,"460.5","A","Off","66.6","Off","Off","Off","Auto","","USB","Pri","")"
                                           << "CIN,9,A,04605000,AUTO,,0,0,1,0,0,0";
    // Stray characters are dropped from the frequency before it is padded to eight digits. The
    // empty alert and level cells stay empty rather than 0.
    QTest::newRow("stray characters in the frequency") << R"(CHN,"MHz 0460.5","A","","","","","","","","","","")"
                                                       << "CIN,9,A,04605000,AUTO,,0,0,0,0,,";
    QTest::newRow("empty frequency skipped") << R"(CHN,"","A","Off","","Off","Off","Off","Auto","","Auto","","")" << "";
    QTest::newRow("zero frequency skipped") << R"(CHN,"0.000","A","Off","","Off","Off","Off","Auto","","Auto","","")"
                                            << "";
    // A line without exactly 13 cells gives no parameters.
    QTest::newRow("wrong cell count skipped") << R"(CHN,"460.5","A","Off")" << "";
}

void TestSendConversions::channel_line()
{
    QFETCH(QString, chn);
    QFETCH(QString, line);
    const Params p = conv::channel_params(chn);
    QCOMPARE(p.isEmpty(), line.isEmpty());
    if (!line.isEmpty())
        QCOMPARE(line_of("CIN", p), line);
}

void TestSendConversions::talkgroup_line_data()
{
    QTest::addColumn<QString>("chn");
    QTest::addColumn<QString>("line");
    // Blanks around the ID are trimmed. Lockout On goes out as 1, and alert Off and level Auto as
    // 0.
    QTest::newRow("ID with blanks around") << R"(CHN," i1234 ","Ops","On","Off","Auto","","")" << "TIN,9,Ops,i1234,1,0,0,0";
    // The TIN values after the ID are lockout, priority, alert and level: PRI gives 1, alert 3 and
    // level 15 pass through, and the last cell is not sent.
    QTest::newRow("AFS ID, alert, level") << R"(CHN,"02-051","Fire","Off","3","15","PRI","x")"
                                          << "TIN,9,Fire,02-051,0,1,3,15";
    QTest::newRow("empty level, AUTO") << R"(CHN,"100","A","Off","Off","AUTO","","")" << "TIN,9,A,100,0,0,0,0";
    // Only part of the ID survives: # 1-2a goes out as 1-2.
    QTest::newRow("stray characters in the ID") << R"(CHN,"# 1-2a","A","Off","Off","","Off","")"
                                                << "TIN,9,A,1-2,0,0,0,0";
    QTest::newRow("empty ID skipped") << R"(CHN,"","Ops","Off","Off","Auto","","")" << "";
    // A ninth cell makes the line the wrong length, so it gives no parameters.
    QTest::newRow("wrong cell count skipped") << R"(CHN,"1234","Ops; x","Off","Off","Auto","","","")" << "";
}

void TestSendConversions::talkgroup_line()
{
    QFETCH(QString, chn);
    QFETCH(QString, line);
    const Params p = conv::talkgroup_params(chn);
    QCOMPARE(p.isEmpty(), line.isEmpty());
    if (!line.isEmpty())
        QCOMPARE(line_of("TIN", p), line);
}

void TestSendConversions::quickkeys()
{
    Image img;
    img.sysdata[2][14] = QStringLiteral("1020111111");
    // As in the read, a QGL 0 digit goes out as 2: 1020111111 becomes 1222111111.
    QCOMPARE(line_of("QGL", conv::groupkeys_params(img, 2)), QStringLiteral("QGL,9,1222111111"));
    // 100 QuickKey digits go out as ten fields of ten, in order, with no index before them.
    img.sysqkeys = QString(100, QLatin1Char('1'));
    img.sysqkeys[0] = QLatin1Char('2');
    img.sysqkeys[99] = QLatin1Char('0');
    const Command qsl = CommandBuilder("QSL").add(conv::syskeys_params(img)).build();
    const QStringList f = reply_fields(qsl.line());
    QCOMPARE(f.size(), 11);
    QCOMPARE(f.at(1), QStringLiteral("2111111111"));
    // Unlike the QGL, a 0 in the QSL keys goes out as 0.
    QCOMPARE(f.at(10), QStringLiteral("1111111110"));
}

void TestSendConversions::hostile_stored_values_refused()
{
    // Values stored as they came from a file: the line is refused, not split.
    Image img;
    img.sysdata[2][10] = QStringLiteral("1");
    // A comma in the stored custom map makes build() refuse the whole TRN line rather than send an
    // extra field.
    img.trsdata[2][8] = QStringLiteral("0000,CLR");
    QVERIFY(line_of("TRN", conv::trunk_params(img, 2)).startsWith(QLatin1String("refused")));
    img.sysdata[2][10] = QStringLiteral("9");
    img.trunkfreqs[2][1][1] = QStringLiteral("851.0125");
    // A CR in the LCN is refused the same way.
    img.trunkfreqs[2][1][3] = QStringLiteral("3\rCLR");
    QVERIFY(line_of("TFQ", conv::trunk_freq_params(img, 2, 1)).startsWith(QLatin1String("refused")));
    // A comma in the system keys makes the QSL build fail.
    img.sysqkeys = QStringLiteral("1,") + QString(98, QLatin1Char('1'));
    QVERIFY(!CommandBuilder("QSL").add(conv::syskeys_params(img)).build().ok());
    // A channel cell can't hold a comma (the line would have another cell count), but an alert cell can hold junk.
    QVERIFY(line_of("CIN", conv::channel_params(R"(CHN,"460.5","A","","","","","1;2","","","","","")"))
                .endsWith(QLatin1String(",1;2,")));
}

QTEST_MAIN(TestSendConversions)
#include "test_send_conversions.moc"
