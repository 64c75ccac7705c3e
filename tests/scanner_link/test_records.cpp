// Reply records read into the image's value forms, the read buffers and the
// slot choice of a read.
#include "core/image.h"
#include "scanner_link/protocol.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/records.h"

#include <QTest>

using proto::reply_fields;

namespace {

// Reads one census position into slot 2 of a fresh image and returns that image.
std::unique_ptr<Image> read_into_slot2(const QString &sin, const QString &trn = QString())
{
    // Fields 15 and 16 start at "1" so the rows for an unknown modulation or APCO mode can show
    // that the read keeps the old value. Field 18 starts at "kept" so a row can show that the read
    // leaves it alone.
    auto img = std::make_unique<Image>();
    img->sysdata[2][15] = QStringLiteral("1");
    img->sysdata[2][16] = QStringLiteral("1");
    img->sysdata[2][18] = QStringLiteral("kept");
    ReadBuffers b;
    // The reply goes to census position 5 while the image slot is 2, so a result can only reach
    // slot 2 through the read_slots mapping, not by matching numbers.
    store_sin(b, 5, reply_fields(sin));
    if (!trn.isEmpty())
        store_trn(b, 5, reply_fields(trn));
    // Every call stores the same QGL reply; its ten digits are what the "group keys from QGL" row
    // expects in image field 14.
    store_qgl(b, 5, reply_fields(QStringLiteral("QGL,1212121212\r")));
    b.read_slots[2] = 5;
    // Copies what census position read_slots[2] (here 5) holds in the buffers into slot 2 of the
    // image.
    convert_read_slot(b, *img, 2);
    return img;
}

// Placeholders: %1 is the fleet map (reply field 9), %2 the first base (field 11), %3 the first
// step (field 12) and %4 the second step (field 15). The third base is the seven-digit "0000000"
// at field 17 and the third step, field 18, is empty.
const QString kTrnBase = QStringLiteral("TRN,1,0,1,0,2,0,4,9,%1,2A3F0000,%2,%3,400,08510000,%4,380,0000000,,380,1,12,14");

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT
private slots:
    void system_record_data();
    void system_record();
    void trunk_record_data();
    void trunk_record();
    void group_record_data();
    void group_record();
    void channel_record_data();
    void channel_record();
    void talkgroup_record_data();
    void talkgroup_record();
    void trunk_frequency_record_data();
    void trunk_frequency_record();
    void bandplan_record();
    void quickkey_status();
    void read_slot_conversion();
    void slot_choice();
    void list_texts_data();
    void list_texts();
    void created_index_data();
    void created_index();
    void send_site_index();
};

void TestRecords::system_record_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("image");
    // Counting the word as field 0: the type is 1, the name 2, the QuickKey 3, hold 4, lockout 5,
    // delay 6, data skip 7, modulation 8, attenuator 9, APCO mode 10 and APCO threshold 11.
    const QString sin = QStringLiteral("SIN,%1,Police,%2,7,1,3,0,%3,1,%4,12,-1,44,17,25,0\r");
    auto row = [&](const char *name, const QString &type, const QString &key, const QString &mode, const QString &apco,
                   int field, const char *image) {
        QTest::newRow(name) << sin.arg(type, key, mode, apco) << field << QString::fromLatin1(image);
    };
    // QuickKeys are stored one higher than the scanner's number: "." becomes 0, key 0 becomes 1
    // and key 99 becomes 100. An empty key reads the same as key 0.
    row("QuickKey . is none", "CNV", ".", "AUTO", "AUTO", 2, "0");
    row("QuickKey 0 is key 0", "CNV", "0", "AUTO", "AUTO", 2, "1");
    row("QuickKey 99", "CNV", "99", "AUTO", "AUTO", 2, "100");
    row("QuickKey empty", "CNV", "", "AUTO", "AUTO", 2, "1");
    row("name", "CNV", ".", "AUTO", "AUTO", 1, "Police");
    row("hold time", "CNV", ".", "AUTO", "AUTO", 4, "7");
    row("lockout", "CNV", ".", "AUTO", "AUTO", 3, "1");
    row("delay", "CNV", ".", "AUTO", "AUTO", 5, "3");
    row("attenuator is field 9", "CNV", ".", "AUTO", "AUTO", 6, "1");
    row("data skip", "CNV", ".", "AUTO", "AUTO", 7, "0");
    row("alert stays empty", "CNV", ".", "AUTO", "AUTO", 8, "");
    row("APCO threshold", "CNV", ".", "AUTO", "AUTO", 17, "12");
    row("group keys from QGL", "CNV", ".", "AUTO", "AUTO", 14, "1212121212");
    // Each type word gives a code in image field 10 and a class in field 11, for example CNV gives
    // 0 and 1 and RACE gives 12 and 3.
    row("CNV code", "CNV", ".", "AUTO", "AUTO", 10, "0");
    row("CNV class", "CNV", ".", "AUTO", "AUTO", 11, "1");
    row("MOT2 code", "MOT2", ".", "AUTO", "AUTO", 10, "3");
    row("MOT2 class", "MOT2", ".", "AUTO", "AUTO", 11, "2");
    row("RACE code", "RACE", ".", "AUTO", "AUTO", 10, "12");
    row("RACE class", "RACE", ".", "AUTO", "AUTO", 11, "3");
    row("M82C code", "M82C", ".", "AUTO", "AUTO", 10, "14");
    // An unknown word gets the CNV code 0 but class 2, not CNV's class 1.
    row("unknown word code", "XYZ", ".", "AUTO", "AUTO", 10, "0");
    row("unknown word class", "XYZ", ".", "AUTO", "AUTO", 11, "2");
    row("mode NFM", "CNV", ".", "NFM", "AUTO", 15, "2");
    row("mode AUTO", "CNV", ".", "AUTO", "AUTO", 15, "0");
    // WFM is neither AUTO nor NFM, so field 15 keeps the "1" that read_into_slot2 set before the
    // read.
    row("unknown mode keeps", "CNV", ".", "WFM", "AUTO", 15, "1");
    row("APCO DFLT", "CNV", ".", "AUTO", "DFLT", 16, "2");
    row("unknown APCO mode keeps", "CNV", ".", "AUTO", "ON", 16, "1");
    row("location kept", "CNV", ".", "AUTO", "AUTO", 18, "kept");
}

void TestRecords::system_record()
{
    QFETCH(QString, reply);
    QFETCH(int, field);
    QFETCH(QString, image);
    // Every row reads a fresh image, so no row sees values left by another.
    QCOMPARE(read_into_slot2(reply)->sysdata[2][field], image);
}

void TestRecords::trunk_record_data()
{
    QTest::addColumn<QString>("fleet");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("image");
    // The fleet map is stored one higher than the scanner's value: 16 becomes 17, and 0 becomes 1.
    // An empty value is read the same as 0.
    QTest::newRow("fleet map 16 is custom") << "16" << "" << "" << 7 << "17";
    QTest::newRow("fleet map 0") << "0" << "" << "" << 7 << "1";
    QTest::newRow("fleet map empty") << "" << "" << "" << 7 << "1";
    QTest::newRow("custom map") << "0" << "" << "" << 8 << "2A3F0000";
    QTest::newRow("ID search") << "0" << "" << "" << 1 << "1";
    QTest::newRow("alert tone is field 7") << "0" << "" << "" << 18 << "4";
    QTest::newRow("alert level is field 8") << "0" << "" << "" << 19 << "9";
    QTest::newRow("end tone") << "0" << "" << "" << 20 << "1";
    // Only an eight-digit base gets a decimal point after its fourth digit: 01380000 becomes
    // 0138.0000. Any other length, such as 138, and the seven-digit third base are stored as read.
    QTest::newRow("base of eight digits") << "0" << "01380000" << "" << 9 << "0138.0000";
    QTest::newRow("base of other length as read") << "0" << "138" << "" << 9 << "138";
    QTest::newRow("second base") << "0" << "" << "" << 12 << "0851.0000";
    QTest::newRow("third base, seven digits") << "0" << "" << "" << 15 << "0000000";
    QTest::newRow("offset") << "0" << "" << "" << 11 << "400";
    // A step is the reply value divided by 100 and padded to three integer digits: 2500 gives
    // 025.0 and 1250 gives 012.5. 625 and 1875 keep both decimals, giving 006.25 and 018.75.
    QTest::newRow("step 2500") << "0" << "" << "2500" << 10 << "025.0";
    QTest::newRow("step 1250") << "0" << "" << "1250" << 10 << "012.5";
    QTest::newRow("step 625 keeps its second decimal") << "0" << "" << "625" << 10 << "006.25";
    QTest::newRow("step 1875") << "0" << "" << "1875" << 10 << "018.75";
    // Field 16 is the third step, which is empty in kTrnBase, so the row shows that an empty step
    // is stored as 000.0.
    QTest::newRow("step empty") << "0" << "" << "" << 16 << "000.0";
}

void TestRecords::trunk_record()
{
    QFETCH(QString, fleet);
    QFETCH(QString, base);
    QFETCH(QString, step);
    QFETCH(int, field);
    QFETCH(QString, image);
    const QString trn = kTrnBase.arg(fleet, base, step, QStringLiteral("1250"));
    // The SIN reply names the type M82S, and the trunk values come from the TRN built for the row.
    const auto img = read_into_slot2(QStringLiteral("SIN,M82S,T,.,2,0,2,0,AUTO,0,AUTO,8,-1,-1,9,9,0"), trn);
    QCOMPARE(img->trsdata[2][field], image);
}

void TestRecords::group_record_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lockout");
    // Group keys are stored with key 0 as 10 and no key (".") as 0, and other digits unchanged. A
    // key that is not a number, such as x, is stored empty.
    QTest::newRow("key 0 is 10") << "GIN,C,Fire,0,1,3,-1,-1,8,9" << "10" << "1";
    QTest::newRow("no key") << "GIN,C,Fire,.,0,3,-1,-1,8,9" << "0" << "0";
    // A lockout of "00" is stored as 0, the same as "0".
    QTest::newRow("key 3") << "GIN,C,Fire,3,00,3,-1,-1,8,9" << "3" << "0";
    QTest::newRow("garbage key") << "GIN,C,Fire,x,1,3,-1,-1,8,9" << "" << "1";
    // A reply cut after the name still stores the name, with an empty key and lockout 0.
    QTest::newRow("short reply") << "GIN,C,Fire" << "" << "0";
}

void TestRecords::group_record()
{
    QFETCH(QString, reply);
    QFETCH(QString, key);
    QFETCH(QString, lockout);
    ReadBuffers b;
    // The record is stored as group 2 of system 3.
    store_group(b, 3, 2, reply_fields(reply));
    QCOMPARE(b.group(3, 2, 1), QStringLiteral("Fire"));
    QCOMPARE(b.group(3, 2, 3), key);
    QCOMPARE(b.group(3, 2, 4), lockout);
    // Field 5 is "1" for every stored record, even the short reply, while group 1, never stored,
    // stays empty.
    QCOMPARE(b.group(3, 2, 5), QStringLiteral("1"));
    QCOMPARE(b.group(3, 1, 5), QString());
    // Records beyond the buffers are dropped, not stored elsewhere.
    store_group(b, 3, 101, reply_fields(reply));
    store_group(b, 401, 1, reply_fields(reply));
    // group() also answers an empty string for indices past the buffers.
    QCOMPARE(b.group(3, 101, 1), QString());
}

void TestRecords::channel_record_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("line");
    // The CIN frequency 01625500 gets a point after four digits. Tone code 127 is Search, priority
    // 1 is PRI, and alert 3 and level 5 pass through. A 0 in those two fields would give Off and
    // Auto.
    QTest::newRow("tone search, priority")
        << "CIN,Main,01625500,NFM,127,0,1,1,0,3,5,4,-1,-1\r"
        << R"(CHN,"0162.5500","Main","On","Search","Off","Off","3","5","","NFM","PRI","")";
    QTest::newRow("a trailing field more than we read")
        << "CIN,Main,01625500,NFM,127,0,1,1,0,3,5,4,-1,-1,0\r"
        << R"(CHN,"0162.5500","Main","On","Search","Off","Off","3","5","","NFM","PRI","")";
    QTest::newRow("no tone, alert off, level auto, mode auto")
        << "CIN,Tac,04605000,AUTO,0,1,0,0,1,0,0,4,12,-1"
        << R"(CHN,"0460.5000","Tac","Off","","On","On","Off","Auto","","Auto","","")";
    // Code 64 is the first CTCSS tone (67.0) and code 231 the last DCS code (754). A code like 120
    // that lies between the two tables gives an empty tone cell.
    QTest::newRow("first CTCSS and last DCS code")
        << "CIN,A,01554500,FM,64,00,0,0,0,0,0,4,12,-1" << R"(CHN,"0155.4500","A","Off","67.0","Off","Off","Off","Auto","","FM","","")";
    QTest::newRow("DCS 754") << "CIN,A,01554500,FM,231,0,0,0,0,0,0,4,12,-1"
                             << R"(CHN,"0155.4500","A","Off","754","Off","Off","Off","Auto","","FM","","")";
    QTest::newRow("code between the tables") << "CIN,A,01554500,FM,120,0,0,0,0,0,0,4,12,-1"
                                             << R"(CHN,"0155.4500","A","Off","","Off","Off","Off","Auto","","FM","","")";
    // Values outside the known words pass through as read: lockout 2, an empty field and x all
    // keep their text, and a level of 15 stays 15.
    QTest::newRow("other values stay") << "CIN,A,01554500,WFM,64,2,,x,0,0,15,4,12,-1"
                                       << R"(CHN,"0155.4500","A","","67.0","2","Off","Off","15","","WFM","x","")";
}

void TestRecords::channel_record()
{
    QFETCH(QString, reply);
    QFETCH(QString, line);
    // Compares the whole CHN line, quotes included, so cell order and count are tested too.
    QCOMPARE(rec::channel_line_from_cin(reply_fields(reply)), line);
}

void TestRecords::talkgroup_record_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("line");
    // The TIN lockout 0 gives Off, alert 3 stays 3 and level 0 gives Auto. The second row shows
    // lockout 1 as On, alert 0 as Off and level 15 as 15.
    QTest::newRow("plain") << "TIN,Fire Disp,1234,0,1,3,0,7,-1,-1" << R"(CHN,"1234","Fire Disp","Off","3","Auto","","")";
    QTest::newRow("locked, alert off, level 15") << "TIN,Ops,i2015,1,0,0,15,7,9,-1"
                                                 << R"(CHN,"i2015","Ops","On","Off","15","","")";
}

void TestRecords::talkgroup_record()
{
    QFETCH(QString, reply);
    QFETCH(QString, line);
    QCOMPARE(rec::talkgroup_line_from_tin(reply_fields(reply)), line);
}

void TestRecords::trunk_frequency_record_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("lcn");
    QTest::addColumn<int>("next");
    // The next record index comes from TFQ field 5; -1 there marks the last frequency of the
    // chain.
    QTest::newRow("EDACS with LCN") << "TFQ,08510125,3,,,17,-1" << "0851.0125" << "3" << 17;
    QTest::newRow("last one") << "TFQ,08512375,,,,-1,16" << "0851.2375" << "" << -1;
    // A six-digit frequency empties the row, the LCN included, but the chain still goes on to
    // record 18.
    QTest::newRow("short frequency gives an empty row") << "TFQ,851012,3,,,18,-1" << "" << "" << 18;
    // An error reply gives next 0, so reading stops there.
    QTest::newRow("error reply ends the chain") << "TFQ,ERR" << "" << "" << 0;
}

void TestRecords::trunk_frequency_record()
{
    QFETCH(QString, reply);
    QFETCH(QString, freq);
    QFETCH(QString, lcn);
    QFETCH(int, next);
    const rec::TrunkFreqRow r = rec::trunk_freq_from_tfq(reply_fields(reply));
    QCOMPARE(r.freq, freq);
    // The TFQ read never fills a name.
    QCOMPARE(r.name, QString());
    QCOMPARE(r.lcn, lcn);
    QCOMPARE(r.next, next);
}

void TestRecords::bandplan_record()
{
    // Six bands of four values each: lower edge, upper edge, step and offset.
    const QString mcp = QStringLiteral("MCP,08510000,08660000,625,380,00000000,00000000,0,0,08660000,08699875,1250,-12,"
                                       "00000000,00000000,500,0,09350000,09400000,777,4,00000000,00000000,10000,0\r");
    const QStringList plan = rec::bandplan_from_mcp(reply_fields(mcp));
    // Index 0 holds no band value; the 24 band values fill indices 1 to 24.
    QCOMPARE(plan.size(), 25);
    QCOMPARE(plan.mid(1, 4), (QStringList{"0851.0000", "0866.0000", "6.25", "380"}));
    // Both edges of eight zeros give empty cells, while the step and offset 0 stay "0".
    QCOMPARE(plan.mid(5, 4), (QStringList{"", "", "0", "0"}));   // eight zeros: an empty row
    // Band plan steps use two decimals here, 1250 giving 12.50, unlike the 012.5 of a TRN step.
    // 625 gives 6.25 with no padding.
    QCOMPARE(plan.mid(9, 4), (QStringList{"0866.0000", "0869.9875", "12.50", "-12"}));
    // A step of 500 gives 5.0.
    QCOMPARE(plan.mid(13, 4), (QStringList{"", "", "5.0", "0"}));
    // 777 is not one of the step values above and is kept as read.
    QCOMPARE(plan.mid(17, 4), (QStringList{"0935.0000", "0940.0000", "777", "4"}));
    // Index 23 is the sixth band's step: 10000 gives 100.0.
    QCOMPARE(plan.at(23), QStringLiteral("100.0"));
}

void TestRecords::quickkey_status()
{
    ReadBuffers b;
    // The quotes around the ten digits are stripped before storing.
    store_qgl(b, 1, reply_fields(QStringLiteral("QGL,\"1111122222\"\r")));
    // A QGL answer split into two fields is not taken as keys; "0" is stored instead.
    store_qgl(b, 2, reply_fields(QStringLiteral("QGL,11,22\r")));
    store_qsl(b, 2, reply_fields(QStringLiteral("QSL,1111111111\r")));
    // A QSL answer with more than one field is stored as "0", just like the split QGL.
    store_qsl(b, 3, reply_fields(QStringLiteral("QSL,1111111111,1111111111\r")));
    QCOMPARE(b.read_sysdata[1][10], QStringLiteral("1111122222"));
    QCOMPARE(b.read_sysdata[2][10], QStringLiteral("0"));
    QCOMPARE(b.read_sysdata[2][18], QStringLiteral("1111111111"));
    QCOMPARE(b.read_sysdata[3][18], QStringLiteral("0"));
    // Firmware answers "0" for a key no group holds: read as not set, like any other unknown digit.
    store_qgl(b, 4, reply_fields(QStringLiteral("QGL,1020120000\r")));
    // Digit by digit: 0 becomes 2, 1 stays 1 and 2 stays 2, so 1020120000 becomes 1222122222.
    QCOMPARE(b.read_sysdata[4][10], QStringLiteral("1222122222"));
}

void TestRecords::read_slot_conversion()
{
    Image img;
    // Rows 7 and 1 of slot 3 and row 50 of slot 4 are filled before the read, so the checks below
    // can see what the conversion clears and what it leaves.
    img.trunkfreqs[4][7][1] = QStringLiteral("0460.0000");
    img.trunkfreqs[3][1][1] = QStringLiteral("other slot");
    img.groupdata[4][50][1] = QStringLiteral("old car");
    img.groupdata[4][0][0] = QStringLiteral("carried");
    ReadBuffers b;
    // The system record sits at census position 2, while the frequency and group below are stored
    // under image slot 4.
    store_sin(b, 2, reply_fields(QStringLiteral("SIN,RACE,Daytona,.,2,0,2,0,AUTO,0,AUTO,8,-1,-1,5,6,0")));
    store_tfreq(b, 4, 1, reply_fields(QStringLiteral("TFQ,08510125,3,,,17,-1")));
    store_group(b, 4, 1, reply_fields(QStringLiteral("GIN,C,Car 1,.,0,3,6,-1,8,9")));
    // Field 2 is set by hand because the GIN read above does not fill it; the check below shows it
    // reaches the image.
    b.group(4, 1, 2) = QStringLiteral("12");
    b.read_slots[4] = 2;
    convert_read_slot(b, img, 4);
    convert_read_slot(b, img, 5); // not read: untouched
    // A RACE type gives class 3 in field 11.
    QCOMPARE(img.sysdata[4][11], QStringLiteral("3"));
    QCOMPARE(img.trunkfreqs[4][1][1], QStringLiteral("0851.0125"));
    QCOMPARE(img.trunkfreqs[4][1][3], QStringLiteral("3"));
    // The read replaces the slot's whole frequency table, so row 7, which the read did not fill,
    // is empty afterwards.
    QCOMPARE(img.trunkfreqs[4][7][1], QString());           // a row the read did not fill
    QCOMPARE(img.trunkfreqs[3][1][1], QStringLiteral("other slot"));
    QCOMPARE(img.groupdata[4][1][1], QStringLiteral("Car 1"));
    QCOMPARE(img.groupdata[4][1][2], QStringLiteral("12"));
    // Group rows up to 99 are copied from the buffers for a race system, so row 50 is overwritten
    // with the buffers' empty value.
    QCOMPARE(img.groupdata[4][50][1], QString());            // race: cars up to 99 copied
    // Row 0 is outside the copied range and keeps its value.
    QCOMPARE(img.groupdata[4][0][0], QStringLiteral("carried"));
    // Slot 5 has no census position in read_slots, so its call writes nothing there.
    QCOMPARE(img.sysdata[5][1], QString());

    // The buffers outlive the window; dropping them keeps read_slots.
    b.drop();
    // drop() clears the stored records, but the slot mapping stays for later use.
    QCOMPARE(b.read_slots[4], 2);
    QCOMPARE(b.tfreq(4, 1, 1), QString());
    // Only start_read() resets the mapping, back to 0 for each slot.
    b.start_read();
    QCOMPARE(b.read_slots[4], 0);
}

void TestRecords::slot_choice()
{
    SlotTable t;
    // The names SYSTEM1, SYSTEM2 and SYSTEM5 mark slots 1, 2 and 5 as taken; the other names do
    // not take 3 or 4. Slots run up to 400.
    t.build_free_system_index({"SYSTEM1", "settings1", "SYSTEM2", "group-5- 1", "SYSTEM5"}, 400);
    // An add read of two systems takes slots 3 and 4.
    int s = t.get_index();
    QCOMPARE(s, 3);
    t.take(s);
    s = t.get_index();
    QCOMPARE(s, 4);
    t.take(s);
    // Slot 5 is taken, so after 3 and 4 the next free slot is 6.
    QCOMPARE(t.get_index(), 6);
    QVERIFY(t.taken(5));

    // A replace read frees every slot first: census position k goes to slot k.
    t.free_all(400);
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(t.get_index(), k);
        t.take(k);
    }

    // Every slot of the edition taken: the next read system lands beyond it.
    QStringList all;
    for (int n = 1; n <= 400; ++n)
        all << QStringLiteral("SYSTEM%1").arg(n);
    SlotTable full;
    full.build_free_system_index(all, 400);
    // With all 400 taken, get_index() answers 401, one past the last slot.
    QCOMPARE(full.get_index(), 401);
}

void TestRecords::list_texts_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("CNV") << "CNV" << "Conv.";
    // CNV matches only as the whole word, so CNVX comes back unchanged.
    QTest::newRow("CNV must match whole") << "CNVX" << "CNVX";
    QTest::newRow("M82P") << "M82P" << "Mot. Type2 S - 800";
    QTest::newRow("M82C") << "M82C" << "Mot. Type2 - 800 - Custom";
    // EDS matches on its first three letters, so EDSX still gives the EDACS text.
    QTest::newRow("EDS on three letters") << "EDSX" << "Edacs - Sct";
    QTest::newRow("LT") << "LTR" << "LTR";
    QTest::newRow("RA") << "RACE" << "Race";
    // A word with no text of its own comes back as given.
    QTest::newRow("other") << "SITE" << "SITE";
}

void TestRecords::list_texts()
{
    QFETCH(QString, word);
    QFETCH(QString, text);
    QCOMPARE(rec::type_list_text(word), text);
}

void TestRecords::created_index_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("index"); // -99: no index in the reply
    // The leading space is skipped before the word is matched.
    QTest::newRow("new system 12") << " CSY,12\r" << "CSY" << 12;
    QTest::newRow("no memory") << "CSY,-1\r" << "CSY" << -1;
    // The word with no digits after the comma gives index 0, not no index.
    QTest::newRow("echo without digits") << "AGC,\r" << "AGC" << 0;
    // Reading stops at the first character that is not a digit, so 345x gives 345.
    QTest::newRow("digits then junk") << "ACC,345x\r" << "ACC" << 345;
    // ACT does not match the expected ACC, so there is no index.
    QTest::newRow("other word") << "ACT,7\r" << "ACC" << -99;
    // NG after the right word gives 0, like the echo without digits.
    QTest::newRow("refused") << "CSY,NG\r" << "CSY" << 0;
    QTest::newRow("error alone") << "ERR\r" << "CSY" << -99;
}

void TestRecords::created_index()
{
    QFETCH(QString, reply);
    QFETCH(QString, word);
    QFETCH(int, index);
    const auto got = rec::created_index(reply, word);
    QCOMPARE(got.has_value(), index != -99);
    if (got)
        QCOMPARE(*got, index);
}

void TestRecords::send_site_index()
{
    // The site index is field 15 of a 17-field SIN reply, here 34.
    QCOMPARE(rec::send_site_index(reply_fields("SIN,M82S,T,.,2,0,2,0,AUTO,0,AUTO,8,-1,-1,33,34,0\r")), 34);
    // With only 16 fields the answer is 0, even though field 15 still holds 34.
    QCOMPARE(rec::send_site_index(reply_fields("SIN,M82S,T,.,2,0,2,0,AUTO,0,AUTO,8,-1,-1,33,34\r")), 0);
    QCOMPARE(rec::send_site_index(reply_fields("SIN,ERR\r")), 0);
}

QTEST_MAIN(TestRecords)
#include "test_records.moc"
