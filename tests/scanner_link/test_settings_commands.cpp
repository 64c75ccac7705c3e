// The global settings commands: wire encodings, replies into the settings
// model, set lines out of it, and what a text that would break a line becomes.
#include "core/scanner_settings.h"
#include "scanner_link/settings_commands.h"

#include <QTest>

namespace {

// A reply handed to the apply function of its word.
void apply(ScannerSettings &s, const QString &word, int record, const QString &reply)
{
    using namespace setcmd;
    // Only SSP, SGP, BBS, TON and CSP take the record number. An unknown word fails the running
    // test through QFAIL.
    if (word == "PWT") apply_pwt(s, reply);
    else if (word == "AGS") apply_ags(s, reply);
    else if (word == "CNT") apply_cnt(s, reply);
    else if (word == "SSP") apply_ssp(s, record, reply);
    else if (word == "CSG") apply_csg(s, reply);
    else if (word == "SGP") apply_sgp(s, record, reply);
    else if (word == "AGV") apply_agv(s, reply);
    else if (word == "SCO") apply_sco(s, reply);
    else if (word == "BBS") apply_bbs(s, record, reply);
    else if (word == "TON") apply_ton(s, record, reply);
    else if (word == "MDL") apply_mdl(s, reply);
    else if (word == "VER") apply_ver(s, reply);
    else if (word == "BLT") apply_blt(s, reply);
    else if (word == "WXS") apply_wxs(s, reply);
    else if (word == "BSV") apply_bsv(s, reply);
    else if (word == "KBP") apply_kbp(s, reply);
    else if (word == "PRI") apply_pri(s, reply);
    else if (word == "OMS") apply_oms(s, reply);
    else if (word == "CLC") apply_clc(s, reply);
    else if (word == "CSP") apply_csp(s, record, reply);
    else QFAIL(qPrintable("no such word " + word));
}

// The members a case looks at, as text: "name=value|name=value".
QString probe(const ScannerSettings &s, const QStringList &names)
{
    // Each name reads fixed members of the settings. An unknown name yields "?name", so a typo in
    // an expected string makes the compare fail rather than pass.
    QStringList out;
    for (const QString &n : names) {
        QString v;
        // Arrays are probed at fixed indexes: Combo16 at 0 and 6, index 2 of the ss arrays, index
        // 9 of the band and tone arrays, and index 3 of the search ranges. Check15 is read at 1 to
        // 10 and Check13 at 0 to 15.
        if (n == "Combo7") v = QString::number(s.Combo7);
        else if (n == "Combo16_0") v = QString::number(s.Combo16[0]);
        else if (n == "Combo16_6") v = QString::number(s.Combo16[6]);
        else if (n == "concombo") v = QString::number(s.concombo);
        else if (n == "ssdelay_2") v = QString::number(s.ssdelay[2]);
        else if (n == "ssatt_2") v = QString::number(s.ssatt[2]);
        else if (n == "ssholt_2") v = s.ssholt[2];
        else if (n == "sslock_2") v = QString::number(s.sslock[2]);
        else if (n == "Check15") { for (int i = 1; i <= 10; ++i) v += QString::number(s.Check15[i]); }
        else if (n == "samel1") v = QStringList(s.samel[0].begin(), s.samel[0].end()).join(';');
        else if (n == "Check12") v = QString::number(s.Check12[0]) + QString::number(s.Check12[1]);
        else if (n == "Combo6") v = QString::number(s.Combo6);
        else if (n == "Combo5") v = QString::number(s.Combo5);
        else if (n == "Combo4") v = QString::number(s.Combo4);
        else if (n == "Check13") { for (int k = 0; k < 16; ++k) v += QString::number(s.Check13[k]); }
        else if (n == "Text14") v = s.Text14;
        else if (n == "Text4") v = s.Text4;
        else if (n == "bs_9") v = s.bs_low[9] + "-" + s.bs_high[9];
        else if (n == "bs_0") v = s.bs_low[0] + "-" + s.bs_high[0];
        else if (n == "ton_9") v = QStringList{s.Text8[9], s.Text9[9], QString::number(s.Combo8[9]), QString::number(s.Check14[9]),
                                               QString::number(s.Combo9[9]), s.Text10[9], s.Text11[9]}.join(';');
        else if (n == "Label4") v = s.Label4;
        else if (n == "Label5") v = s.Label5;
        else if (n == "blcombo") v = QString::number(s.blcombo);
        else if (n == "wx") v = QStringList{QString::number(s.wxdelay), QString::number(s.wxatt), QString::number(s.wpcheck)}.join(';');
        else if (n == "Check4") v = QString::number(s.Check4);
        else if (n == "pricombo") v = QString::number(s.pricombo);
        else if (n == "opentext") v = QStringList(s.opentext.begin(), s.opentext.end()).join(';');
        else if (n == "clc") {
            // Six numbers joined by ;, then ; and the seven Check3 boxes as one run of digits, as
            // in clc=2;1;1;3;4;5;1100101.
            v = QStringList{QString::number(s.ccmode), QString::number(s.Check2), QString::number(s.Combo1[0]),
                            QString::number(s.Combo12), QString::number(s.Combo13), QString::number(s.Combo15)}.join(';');
            v += ';';
            for (int k = 0; k < 7; ++k) v += QString::number(s.Check3[k]);
        }
        else if (n == "csp_3") v = QStringList{s.Text3[3], s.Text1[3], s.Text2[3], QString::number(s.Combo2[3]), QString::number(s.Combo1[3]),
                                               QString::number(s.attcheck[3]), QString::number(s.dlcombo[3]), QString::number(s.dscheck[3]),
                                               s.holt[3], QString::number(s.locheck[3]), QString::number(s.cccheck[3]),
                                               QString::number(s.apco[3]), s.athres[3]}.join(';');
        else v = "?" + n;
        out << n + "=" + v;
    }
    return out.join('|');
}

// A model with every list chosen and every box ticked, so that a reply that
// clears or leaves a value shows.
ScannerSettings busy_model()
{
    ScannerSettings s;
    s.Combo7 = 3;
    s.wxdelay = 2;
    s.wxatt = 1;
    s.wpcheck = 0;
    s.pricombo = 1;
    s.Check4 = 1;
    // Rows 1 to 10 of the search-range arrays are set, so a reply for any record can be seen to
    // change or keep them.
    for (int r = 1; r <= 10; ++r) {
        s.Combo1[r] = 2;
        s.apco[r] = 1;
        s.attcheck[r] = s.dscheck[r] = s.cccheck[r] = 1;
        s.Combo2[r] = 5;
        s.dlcombo[r] = 3;
        // "Old" lets the CSP tests see which rows a reply touched.
        s.Text3[r] = "Old";
    }
    s.Combo15 = 2;
    return s;
}

} // namespace

class TestSettingsCommands : public QObject
{
    Q_OBJECT
private slots:
    void encodings_data();
    void encodings();
    void replies_data();
    void replies();
    void csp_reply_with_wrong_field_count();
    void set_lines_data();
    void set_lines();
    void nothing_sent_data();
    void nothing_sent();
    void texts_never_break_a_line();
    void plans();
};

// The kind picks one of the four conversion functions in encodings().
void TestSettingsCommands::encodings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Out: the whole part is padded to four digits and the fraction to four, with no point, so
    // 162.55 gives 0162 then 5500.
    QTest::newRow("162.55 MHz out") << "freq_out" << "162.55" << "01625500";
    QTest::newRow("checked 851.0125 out") << "freq_out" << "851.0125" << "08510125";
    // 1240.123456 keeps 1234 of its fraction, and an empty text gives all zeros.
    QTest::newRow("fraction cut, not rounded") << "freq_out" << "1240.123456" << "12401234";
    QTest::newRow("empty frequency out") << "freq_out" << "" << "00000000";
    // "16,2" reaches the function unchecked; the row pins the digits that come out.
    QTest::newRow("unchecked junk stays digits") << "freq_out" << "16,2" << "00160000";
    // In: a point goes in after the fourth digit, so an empty reply gives only the point.
    QTest::newRow("08510125 in") << "freq_in" << "08510125" << "0851.0125";
    QTest::newRow("empty frequency in") << "freq_in" << "" << ".";
    // Tone out drops the point: 67.5 gives 675, and 0750.0 gives 7500 without its leading zero.
    QTest::newRow("tone 67.5 out") << "tone_out" << "67.5" << "675";
    QTest::newRow("checked tone out") << "tone_out" << "0750.0" << "7500";
    // Tone in makes the last digit the fraction: 675 gives 67.5, and 7500 gives 750, with its
    // fraction of 0 not shown.
    QTest::newRow("tone 675 in") << "tone_in" << "675" << "67.5";
    QTest::newRow("tone 7500 in") << "tone_in" << "7500" << "750";
}

void TestSettingsCommands::encodings()
{
    QFETCH(QString, kind);
    QFETCH(QString, in);
    QFETCH(QString, out);
    if (kind == "freq_out") QCOMPARE(setcmd::freq_to_wire(in), out);
    if (kind == "freq_in") QCOMPARE(setcmd::freq_from_wire(in), out);
    if (kind == "tone_out") QCOMPARE(setcmd::tone_to_wire(in), out);
    if (kind == "tone_in") QCOMPARE(setcmd::tone_from_wire(in), out);
}

// Each row gives a word, a record, a raw reply, and the expected "name=value" pairs after applying
// the reply to busy_model.
void TestSettingsCommands::replies_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("expected");

    // The trailing \r is ignored and 99 maps to entry 16. 17 is outside the list, so busy_model's
    // 3 stays.
    QTest::newRow("KBP,99 is Off") << "KBP" << 0 << "KBP,99\r" << "Combo7=16";
    QTest::newRow("KBP level") << "KBP" << 0 << "KBP,12" << "Combo7=12";
    QTest::newRow("KBP out of the list") << "KBP" << 0 << "KBP,17" << "Combo7=3";
    QTest::newRow("PWT entry") << "PWT" << 0 << "PWT,\"700\"" << "Combo16_0=7";
    QTest::newRow("PWT not an entry") << "PWT" << 0 << "PWT,750" << "Combo16_0=4";
    QTest::newRow("AGS digital range") << "AGS" << 0 << "AGS,0,0,6,0,0,3" << "Combo16_6=3";
    // CNT stores one less than the reply, so 15 gives 14.
    QTest::newRow("CNT is one up") << "CNT" << 0 << "CNT,15" << "concombo=14";
    // SSP record 3 lands at index 2. A delay above 5, or one that is not a number, reads as 1.
    QTest::newRow("SSP delay above 5") << "SSP" << 3 << "SSP,3,7,1,30,0"
                                       << "ssdelay_2=1|ssatt_2=1|ssholt_2=30|sslock_2=0";
    QTest::newRow("SSP delay not a number") << "SSP" << 3 << "SSP,3,x,0,2,1"
                                            << "ssdelay_2=1|ssatt_2=0|ssholt_2=2|sslock_2=1";
    // CSG digits are inverted into Check15[1..10], so 0101111110 becomes 1010000001. A reply of
    // the wrong length leaves the boxes unchanged.
    QTest::newRow("CSG keys, 0 ticks") << "CSG" << 0 << "CSG,0101111110" << "Check15=1010000001";
    QTest::newRow("CSG short is ignored") << "CSG" << 0 << "CSG,000" << "Check15=1111111111";
    // SGP record 1 fills samel[0]. The name keeps all its characters, while the FIPS field keeps
    // only its first 6.
    QTest::newRow("SGP long name whole, FIPS cut to 6")
        << "SGP" << 1 << "SGP,Northern Counties,0123456,------,1,,,,,"
        << "samel1=Northern Counties;012345;------;1;;;;;";
    // A reply with the wrong number of fields sets all nine entries to "0".
    QTest::newRow("SGP wrong field count") << "SGP" << 1 << "SGP,ERR" << "samel1=0;0;0;0;0;0;0;0;0";
    QTest::newRow("AGV clears first") << "AGV" << 0 << "AGV,0,1" << "Check12=01";
    QTest::newRow("SCO") << "SCO" << 0 << "SCO,1250,NFM,1,9,1,1,1000010000000001,1,DFLT,007,12x"
                         << "Combo6=6|Combo5=3|Combo4=1|Check13=1000010000000001|Text14=7|Text4=12";
    QTest::newRow("SCO short mask left alone") << "SCO" << 0 << "SCO,BAD,AUTO,0,4,0,0,11,0,AUTO,,"
                                               << "Combo6=0|Combo5=0|Combo4=4|Check13=0000000000000000|Text14=0|Text4=0";
    // BBS record 0 goes to index 9 and record 1 to index 0. An empty limit comes back as ".".
    QTest::newRow("BBS record 0 is row 10") << "BBS" << 0 << "BBS,08510125,08600000" << "bs_9=0851.0125-0860.0000";
    QTest::newRow("BBS record 1 is row 1") << "BBS" << 1 << "BBS,01080000," << "bs_0=0108.0000-.";
    // TON record 0 goes to index 9; tone 675 is stored as 67.5 and 12345 as 1234.5.
    QTest::newRow("TON record 0, tone 675 is 67.5")
        << "TON" << 0 << "TON,0,Station 9,01625500,NFM,1,INF,2,3,675,0,12345,0" << "ton_9=Station 9;0162.5500;2;1;7;67.5;1234.5";
    QTest::newRow("TON 30 s, unknown mode") << "TON" << 0 << "TON,0,,00000000,XX,2,30,0,0,0,0,0,0" << "ton_9=;0000.0000;0;0;6;0;0";
    QTest::newRow("MDL") << "MDL" << 0 << "MDL,BCD396T" << "Label4=BCD396T";
    QTest::newRow("VER wrong field count") << "VER" << 0 << "VER" << "Label5=0";
    // BLT matches on the first two characters only; no match gives 0.
    QTest::newRow("BLT first two characters") << "BLT" << 0 << "BLT,SQUELCH" << "blcombo=4";
    QTest::newRow("BLT no match") << "BLT" << 0 << "BLT,ZZ" << "blcombo=0";
    // A WXS field that is not a number leaves its member alone: x keeps wxatt at busy_model's 1,
    // while wpcheck takes the reply's 1 over its 0.
    QTest::newRow("WXS leaves odd boxes") << "WXS" << 0 << "WXS,4,x,1" << "wx=4;1;1";
    // BSV reads only the first character; a character it does not know leaves busy_model's 1.
    QTest::newRow("BSV first character") << "BSV" << 0 << "BSV,0x" << "Check4=0";
    QTest::newRow("BSV other leaves") << "BSV" << 0 << "BSV,x" << "Check4=1";
    // PRI 9 is out of range and leaves pricombo at busy_model's 1.
    QTest::newRow("PRI plus") << "PRI" << 0 << "PRI,2" << "pricombo=2";
    QTest::newRow("PRI other leaves") << "PRI" << 0 << "PRI,9" << "pricombo=1";
    QTest::newRow("OMS four lines") << "OMS" << 0 << "OMS,Hello,World,_,Line 4" << "opentext=Hello;World;_;Line 4";
    QTest::newRow("CLC") << "CLC" << 0 << "CLC,2,1,B,3,\"4\",45,1010101" << "clc=2;1;1;3;4;5;1100101";
    QTest::newRow("CLC odd mode, short mask") << "CLC" << 0 << "CLC,7,0,Q,,,99,11" << "clc=0;0;3;0;0;2;1000010";
    // Unlike SSP, CSP record 3 fills index 3.
    QTest::newRow("CSP record 3") << "CSP" << 3 << "CSP,Air,01180000,01370000,833,AM,0,4,1,10,0,1,MAN,12"
                                  << "csp_3=Air;0118.0000;0137.0000;4;1;0;4;1;10;0;1;1;12";
}

void TestSettingsCommands::replies()
{
    QFETCH(QString, word);
    QFETCH(int, record);
    QFETCH(QString, reply);
    QFETCH(QString, expected);
    ScannerSettings s = busy_model();
    apply(s, word, record, reply);
    // The names are the expected string with each "=value" removed, so "ssdelay_2=1|ssatt_2=1"
    // probes ssdelay_2 and ssatt_2, and the whole string must match.
    QCOMPARE(probe(s, QString(expected).replace(QRegularExpression("=[^|]*"), QString()).split('|')), expected);
}

void TestSettingsCommands::csp_reply_with_wrong_field_count()
{
    // Every field reads as 0: name "0", limits "0.", step Auto, delay 0, hold and
    // threshold "0", the boxes cleared; mode and APCO mode stay.
    ScannerSettings s = busy_model();
    // One field short of the CSP reply in replies(), with a trailing \r.
    setcmd::apply_csp(s, 3, QStringLiteral("CSP,Air,01180000,01370000,833,AM,0,4,1,10,0,1,MAN\r"));
    QCOMPARE(probe(s, {"csp_3"}), QStringLiteral("csp_3=0;0.;0.;0;2;0;0;0;0;0;0;1;0"));
    // Other rows are untouched.
    QCOMPARE(s.Text3[4], QStringLiteral("Old"));
}

// Each row names a change the test makes to a default model, and the exact line expected from it.
void TestSettingsCommands::set_lines_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line");

    QTest::newRow("SCO, every screen box clear") << "sco" << "SCO,AUTO,AUTO,0,2,0,0,0000000000000000,0,AUTO,0,0";
    QTest::newRow("SCO, screens and numbers") << "sco2" << "SCO,833,WFM,1,5,1,1,1000000000000001,1,DFLT,8,100";
    QTest::newRow("KBP Off") << "kbp_off" << "KBP,99";
    QTest::newRow("KBP nothing chosen keeps") << "kbp_none" << "KBP,";
    QTest::newRow("TON row 10 is record 0") << "ton" << "TON,0,Fire Dept,01625500,NFM,1,INF,9,15,675,0,17000,0,";
    QTest::newRow("BBS record 1") << "bbs" << "BBS,1,01080000,01370000";
    QTest::newRow("CSP row 10 is record 0") << "csp" << "CSP,0,Air,01180000,01370000,833,AM,1,,0,255,1,0,DFLT,8";
    QTest::newRow("CSG 0 means ticked") << "csg" << "CSG,0100000001";
    QTest::newRow("SGP") << "sgp" << "SGP,2,Home,012345,------,------,------,------,------,------,------";
    QTest::newRow("WXS") << "wxs" << "WXS,,1,1";
    QTest::newRow("CLC from the check") << "clc" << "CLC,2,0,A,,,,0000000";
    QTest::newRow("AGS entries") << "ags" << "AGS,0,0,6,0,0,0";
    QTest::newRow("PWT") << "pwt" << "PWT,400";
    QTest::newRow("CNT") << "cnt" << "CNT,8";
    QTest::newRow("SSP hold as a number") << "ssp" << "SSP,12,3,1,0,0";
    QTest::newRow("OMS") << "oms" << "OMS,Hello,_,_,_";
    QTest::newRow("BLT") << "blt" << "BLT,KY";
    QTest::newRow("PRI") << "pri" << "PRI,2";
}

void TestSettingsCommands::set_lines()
{
    QFETCH(QString, change);
    QFETCH(QString, line);
    ScannerSettings s;
    proto::Command c;
    using namespace setcmd;
    if (change == "sco") c = set_sco(s);
    if (change == "sco2") {
        s.Combo6 = 4; s.Combo5 = 4; s.Check6 = 1; s.Combo4 = 5; s.Check7 = 1; s.Check10 = 1;
        s.Check13[0] = 1; s.Check13[15] = 1; s.Check9 = 1; s.Combo14 = 2; s.Text14 = "08"; s.Text4 = "100";
        c = set_sco(s);
    }
    if (change == "kbp_off") { s.Combo7 = 16; c = set_kbp(s); }
    if (change == "kbp_none") { s.Combo7 = -1; c = set_kbp(s); }
    // Index 9 goes out as record 0: 162.55 becomes 01625500, tone 67.5 becomes 675, and 1700.0
    // becomes 17000.
    if (change == "ton") {
        s.Text8[9] = "Fire Dept"; s.Text9[9] = "162.55"; s.Combo8[9] = 2; s.Check14[9] = 1; s.Combo9[9] = 7;
        s.Combo10[9] = 9; s.Combo11[9] = 15; s.Text10[9] = "67.5"; s.Text11[9] = "1700.0"; s.Text12[9] = "0"; s.Text13[9] = "0";
        c = set_ton(s, 0);
    }
    // Record 1 reads index 0, and 108 is padded to 01080000.
    if (change == "bbs") { s.bs_low[0] = "108"; s.bs_high[0] = "137.0000"; c = *set_bbs(s, 1); }
    if (change == "csp") {
        s.Text3[10] = "Air"; s.Text1[10] = "118"; s.Text2[10] = "137"; s.Combo2[10] = 4; s.Combo1[10] = 1;
        s.attcheck[10] = 1; s.dlcombo[10] = -1; s.holt[10] = "0255"; s.locheck[10] = 1; s.apco[10] = 2;
        // Index 10 goes out as record 0. dlcombo -1 leaves its field empty, and the hold "0255"
        // goes out as 255.
        c = *set_csp(s, 0);
    }
    // Each Check15 box goes out inverted: clearing indexes 2 and 10 puts 1 at places 2 and 10 and
    // 0 everywhere else.
    if (change == "csg") { s.Check15[2] = 0; s.Check15[10] = 0; c = set_csg(s); }
    if (change == "sgp") {
        scanset::check_settings(s);
        s.samel[1][0] = "Home"; s.samel[1][1] = "012345";
        // After check_settings, the SGP fields not set here go out as ------.
        c = set_sgp(s, 2);
    }
    // wxdelay -1 leaves the first field empty.
    if (change == "wxs") { s.wxdelay = -1; s.wxatt = 1; s.wpcheck = 1; c = set_wxs(s); }
    if (change == "clc") { scanset::check_settings(s); c = set_clc(s); }
    if (change == "ags") c = set_ags(s);
    if (change == "pwt") c = set_pwt(s);
    if (change == "cnt") c = set_cnt(s);
    // Record 12 reads index 11, and the empty hold goes out as 0.
    if (change == "ssp") { s.ssdelay[11] = 3; s.ssatt[11] = 1; s.ssholt[11] = ""; s.sslock[11] = 0; c = set_ssp(s, 12); }
    if (change == "oms") { scanset::check_settings(s); s.opentext[0] = "Hello"; c = set_oms(s); }
    if (change == "blt") { s.blcombo = 3; c = *set_blt(s); }
    if (change == "pri") { s.pricombo = 2; c = *set_pri(s); }
    // Every set line must pass its own check; text() is line() with \r appended.
    QVERIFY2(c.ok(), qPrintable(c.error()));
    QCOMPARE(c.line(), line);
    QCOMPARE(c.text(), line + "\r");
}

// Each case must give no command at all rather than a line.
void TestSettingsCommands::nothing_sent_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("band limit of 25 MHz") << "bbs25";
    QTest::newRow("band with an empty limit") << "bbs_empty";
    QTest::newRow("search range with an empty limit") << "csp_empty";
    QTest::newRow("no backlight chosen") << "blt";
    QTest::newRow("no priority chosen") << "pri";
}

void TestSettingsCommands::nothing_sent()
{
    QFETCH(QString, what);
    ScannerSettings s;
    s.bs_low[0] = "25";
    s.bs_high[0] = "300";
    s.bs_low[1] = "300";
    s.Text1[1] = "118";
    s.blcombo = -1;
    s.pricombo = -1;
    std::optional<proto::Command> c;
    // Record 1 reads index 0, whose low limit is 25. Record 2 reads index 1, which has no high
    // limit. Search row 1 has no upper limit.
    if (what == "bbs25") c = setcmd::set_bbs(s, 1);
    if (what == "bbs_empty") c = setcmd::set_bbs(s, 2);
    if (what == "csp_empty") c = setcmd::set_csp(s, 1);
    if (what == "blt") c = setcmd::set_blt(s);
    if (what == "pri") c = setcmd::set_pri(s);
    QVERIFY(!c.has_value());
}

void TestSettingsCommands::texts_never_break_a_line()
{
    // Texts that reach a set line without the check: cleaned, never sent raw.
    ScannerSettings s;
    s.Text8[0] = "Fire,Dept\"North\"\rX";
    s.Text12[0] = "5,0";
    s.samel[0][0] = "Group,1";
    s.samel[0][3] = "12,34";
    s.opentext[1] = "Hi,\nthere";
    s.Text1[1] = "118,5";
    s.Text2[1] = "137";
    s.Text3[1] = "A,very long name that goes on";

    // TON record 1 reads index 0: the comma becomes ; and the quotes and \r are dropped, leaving
    // Fire;DeptNorthX, and the line keeps its 14 fields.
    const QStringList ton = setcmd::set_ton(s, 1).line().split(',');
    QCOMPARE(ton.size(), 14);
    QCOMPARE(ton.at(2), QStringLiteral("Fire;DeptNorthX"));
    QCOMPARE(ton.at(10), QStringLiteral("5;0"));
    // SGP record 1 reads samel[0], and commas in both its texts become ;.
    const QStringList sgp = setcmd::set_sgp(s, 1).line().split(',');
    QCOMPARE(sgp.size(), 11);
    QCOMPARE(sgp.at(2), QStringLiteral("Group;1"));
    QCOMPARE(sgp.at(5), QStringLiteral("12;34"));
    // Only the second line has text: its comma becomes ; and its line break is dropped.
    const QStringList oms = setcmd::set_oms(s).line().split(',');
    QCOMPARE(oms, (QStringList{"OMS", "", "Hi;there", "", ""}));
    // The name's comma becomes ; and it keeps 16 characters, while "118,5" goes out as 01180000.
    const QStringList csp = setcmd::set_csp(s, 1)->line().split(',');
    QCOMPARE(csp.size(), 15);
    QCOMPARE(csp.at(2), QStringLiteral("A;very long name"));
    QCOMPARE(csp.at(3), QStringLiteral("01180000"));

    // A Close Call line with a stray line break is refused, not sent in two.
    s.clc_command = "CLC,2,0,A,0,0,INF\r\nEPG,0000000";
    QVERIFY(!setcmd::set_clc(s).ok());
}

void TestSettingsCommands::plans()
{
    QStringList lines;
    for (const setcmd::ReadStep &st : setcmd::read_plan())
        lines << st.request.line();
    // The slices below pin the read order, with TON records 1 to 9 and then 0, followed by BBS,0
    // and MDL.
    QCOMPARE(lines.size(), 62);
    QCOMPARE(lines.mid(0, 4), (QStringList{"PWT", "AGS", "CNT", "SSP,1"}));
    QCOMPARE(lines.mid(32, 12), (QStringList{"TON,1", "TON,2", "TON,3", "TON,4", "TON,5", "TON,6", "TON,7", "TON,8",
                                             "TON,9", "TON,0", "BBS,0", "MDL"}));
    QCOMPARE(lines.mid(51), (QStringList{"CLC", "CSP,1", "CSP,2", "CSP,3", "CSP,4", "CSP,5", "CSP,6", "CSP,7",
                                         "CSP,8", "CSP,9", "CSP,0"}));

    // A loaded window: no custom band or search range has limits, no priority is chosen.
    ScannerSettings s;
    scanset::check_settings(s);
    QStringList words, tons;
    for (const setcmd::WriteStep &st : setcmd::write_plan(s)) {
        // A step without a command has nothing to send, such as a band row without limits, and is
        // skipped.
        if (!st.command)
            continue;
        // Consecutive steps of the same word count once, so words lists the order of the kinds.
        if (words.isEmpty() || words.last() != st.command->word())
            words << st.command->word();
        if (st.command->word() == "TON")
            tons << st.command->line().section(',', 0, 1);
    }
    // BBS, CSP and PRI are absent, because this model gives them nothing to send.
    QCOMPARE(words.join(' '), QStringLiteral("SCO TON WXS CLC PWT AGS CNT SSP CSG OMS BLT BSV KBP AGV SGP"));
    QCOMPARE(tons.size(), 10);
    // Ten TON lines, the last one for record 0.
    QCOMPARE(tons.last(), QStringLiteral("TON,0"));
}

QTEST_MAIN(TestSettingsCommands)
#include "test_settings_commands.moc"
