/*
 * Tests of the sysparams rules that move values between the control values (GeneralValues,
 * TrunkValues) and the Image tables sysdata, trsdata, memfiles, trunkfreqs and groupdata, without
 * opening the window. check_data and check_data_trunk store control values into one system's
 * fields, clamping, cleaning or defaulting them and writing the stored values back into the
 * controls, while fill_general and fill_trunk read a system back and repair bad fields. The
 * remaining tests cover the type tables and each type's view, the trunk frequency grid, the quick
 * key board, name and number texts, and the key filters for typed characters.
 */
#include "core/grid.h"
#include "core/image.h"
#include "core/system_params.h"

#include <QTest>

using namespace sysparams;

// The stores, fills and small rules of the system parameters window, without the window.
class TestSysparamRules : public QObject
{
    Q_OBJECT
private slots:
    void check_data_fields_data();
    void check_data_fields();
    void check_data_cleans_boxes();
    void type_fields_data();
    void type_fields();
    void shown_type_data();
    void shown_type();
    void base_config_data();
    void base_config();
    void base_config_only_for_vhf_uhf();
    void custom_map_data();
    void custom_map();
    void fleetmap_fields_data();
    void fleetmap_fields();
    void fill_general_repairs();
    void fill_trunk_starts_from_defaults();
    void fill_trunk_reads_maps();
    void type_view_data();
    void type_view();
    void listed_types();
    void trunk_grid_round_trip();
    void quickkey_board();
    void group_key_warning();
    void name_rules_data();
    void name_rules();
    void key_filters_data();
    void key_filters();
};

namespace {

// Sets one value of the General controls by its control name.
void set_value(GeneralValues &v, const QString &control, const QString &value)
{
    // Numeric controls take toInt of the text, so a text that is not a number becomes 0.
    const int n = value.toInt();
    // Check3 reads ten characters, with '1' meaning ticked, so its value must be at least ten
    // long. An unknown name makes QFAIL mark the test failed and return from this helper only.
    if (control == "systext") v.systext = value;
    else if (control == "webtekst") v.webtekst = value;
    else if (control == "Text6") v.text6 = value;
    else if (control == "Text9") v.text9 = value;
    else if (control == "Combo1") v.combo1 = n;
    else if (control == "Combo2") v.combo2 = n;
    else if (control == "Combo12") v.combo12 = n;
    else if (control == "Combo13") v.combo13 = n;
    else if (control == "Combo9") v.combo9 = n;
    else if (control == "Combo10") v.combo10 = n;
    else if (control == "callsign") v.callsign = value;
    else if (control == "Check3")
        for (int i = 0; i < 10; ++i)
            v.check3[i] = value.at(i) == '1';
    else QFAIL(qPrintable("unknown control " + control));
}

} // namespace

// Each row sets one control, stores system 7 and compares one field of sysdata or trsdata. Text6
// is held to 0–255 and Text9 is capped at 20, with empty or non-numeric text stored as 0. In
// systext a comma becomes ';' and quotes are dropped before the name is cut to 16 characters. A
// comma becomes '_' in webtekst and callsign, and callsign also loses its blanks.
void TestSysparamRules::check_data_fields_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("stored");
    QTest::newRow("hold 300") << "Text6" << "300" << "sys" << 4 << "255";
    QTest::newRow("hold -5") << "Text6" << "-5" << "sys" << 4 << "0";
    QTest::newRow("hold 12") << "Text6" << "12" << "sys" << 4 << "12";
    QTest::newRow("hold empty") << "Text6" << "" << "sys" << 4 << "0";
    QTest::newRow("threshold 25") << "Text9" << "25" << "sys" << 17 << "20";
    QTest::newRow("threshold 8") << "Text9" << "8" << "sys" << 17 << "8";
    QTest::newRow("threshold not a number") << "Text9" << "x" << "sys" << 17 << "0";
    QTest::newRow("name comma and quote") << "systext" << "Fire, \"North\"" << "sys" << 1 << "Fire; North";
    QTest::newRow("name cut to 16") << "systext" << "County Sheriff Dispatch" << "sys" << 1 << "County Sheriff D";
    QTest::newRow("web address comma") << "webtekst" << "www.a,b.org" << "sys" << 12 << "www.a_b.org";
    QTest::newRow("call sign cleaned") << "callsign" << "KA 1,B" << "sys" << 19 << "KA1_B";
    QTest::newRow("quick key 99") << "Combo2" << "100" << "sys" << 2 << "100";
    // An index of -1, meaning nothing chosen, stores a default: 2 for Combo1 and Combo12, 1 for
    // Combo13 and Combo10, and 0 for Combo9.
    QTest::newRow("delay none") << "Combo1" << "-1" << "sys" << 5 << "2";
    QTest::newRow("delay off") << "Combo1" << "0" << "sys" << 5 << "0";
    QTest::newRow("mode none") << "Combo12" << "-1" << "sys" << 15 << "2";
    QTest::newRow("apco mode none") << "Combo13" << "-1" << "sys" << 16 << "1";
    // Ticked group key boxes are stored as '1' and unticked ones as '2'.
    QTest::newRow("group keys") << "Check3" << "1110000001" << "sys" << 14 << "1112222221";
    QTest::newRow("alert tone none") << "Combo9" << "-1" << "trs" << 18 << "0";
    QTest::newRow("alert tone 9") << "Combo9" << "9" << "trs" << 18 << "9";
    QTest::newRow("alert level none") << "Combo10" << "-1" << "trs" << 19 << "1";
}

void TestSysparamRules::check_data_fields()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, table);
    QFETCH(int, field);
    QFETCH(QString, stored);
    Image img;
    GeneralValues v;
    set_value(v, control, value);
    check_data(v, img, 7);
    const QString got = table == "sys" ? img.sysdata[7][field] : img.trsdata[7][field];
    QCOMPARE(got, stored);
}

// Fields 9 and 13 hold values that check_data must not overwrite, and the file name goes to
// memfiles[3][0].
void TestSysparamRules::check_data_cleans_boxes()
{
    Image img;
    img.sysdata[3][9] = "keep9";
    img.sysdata[3][13] = "keep13";
    GeneralValues v;
    v.systext = "Police, Central Dispatch";
    v.text6 = "300";
    v.text9 = "25";
    v.filetext = "/data/a.mem";
    check_data(v, img, 3);
    // The boxes take the cleaned values; the name box keeps its whole length.
    QCOMPARE(v.systext, QString("Police; Central Dispatch"));
    QCOMPARE(v.text6, QString("255"));
    QCOMPARE(v.text9, QString("20"));
    QCOMPARE(img.memfiles[3][0], QString("/data/a.mem"));
    QCOMPARE(img.sysdata[3][9], QString("keep9"));
    QCOMPARE(img.sysdata[3][13], QString("keep13"));
}

// The shown type, combo8, goes to field 10 and its class to field 11: "1" for type 0, "2" for the
// trunk types and "3" for type 12. When the old fields are type "0" with class "3", choosing 12
// keeps type "0"; coming from class "1", 12 is stored.
void TestSysparamRules::type_fields_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("old_type");
    QTest::addColumn<QString>("old_class");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("klass");
    QTest::newRow("conventional") << 0 << "3" << "2" << "0" << "1";
    QTest::newRow("trunk") << 3 << "0" << "1" << "3" << "2";
    QTest::newRow("APCO 25") << 13 << "0" << "1" << "13" << "2";
    QTest::newRow("custom 800") << 14 << "3" << "2" << "14" << "2";
    QTest::newRow("race stays race") << 12 << "12" << "3" << "12" << "3";
    QTest::newRow("race file keeps its code") << 12 << "0" << "3" << "0" << "3";
    QTest::newRow("new race") << 12 << "0" << "1" << "12" << "3";
}

void TestSysparamRules::type_fields()
{
    QFETCH(int, shown);
    QFETCH(QString, old_type);
    QFETCH(QString, old_class);
    QFETCH(QString, type);
    QFETCH(QString, klass);
    Image img;
    img.sysdata[2][10] = old_type;
    img.sysdata[2][11] = old_class;
    GeneralValues v;
    v.combo8 = shown;
    check_data(v, img, 2);
    QCOMPARE(img.sysdata[2][10], type);
    QCOMPARE(img.sysdata[2][11], klass);
}

// The reverse of type_fields: type 12, or type "0" with class "3", shows as 12. Types 13 and 14
// show as themselves, while 15, text and empty show as 0.
void TestSysparamRules::shown_type_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("klass");
    QTest::addColumn<int>("shown");
    QTest::newRow("race code") << "12" << "3" << 12;
    QTest::newRow("race code, class lost") << "12" << "" << 12;
    QTest::newRow("race file") << "0" << "3" << 12;
    QTest::newRow("APCO 25") << "13" << "2" << 13;
    QTest::newRow("custom 800") << "14" << "2" << 14;
    QTest::newRow("out of range") << "15" << "2" << 0;
    QTest::newRow("not a number") << "abc" << "2" << 0;
    QTest::newRow("empty") << "" << "" << 0;
}

void TestSysparamRules::shown_type()
{
    QFETCH(QString, type);
    QFETCH(QString, klass);
    QFETCH(int, shown);
    QCOMPARE(sysparams::shown_type(type, klass), shown);
}

// Row 1 of the base table for types 6 and 7 goes to trsdata fields 12 to 14. A base outside the
// range goes to its nearer end: 136 or 174 for type 6, 406 or 512 for type 7. Bases are written
// with four digits before and four after the point.
void TestSysparamRules::base_config_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("in");
    QTest::addColumn<QStringList>("out");
    QTest::newRow("VHF base 100") << 6 << QStringList{"100", "", ""} << QStringList{"0136.0000", "012.5", "380"};
    QTest::newRow("VHF base 200") << 6 << QStringList{"200", "5", "400"} << QStringList{"0174.0000", "005.0", "400"};
    QTest::newRow("UHF base 520") << 7 << QStringList{"520", "", ""} << QStringList{"0512.0000", "012.5", "380"};
    QTest::newRow("UHF base 300") << 7 << QStringList{"300", "25", "500"} << QStringList{"0406.0000", "025.0", "500"};
    QTest::newRow("VHF base 150 empty step")
        << 6 << QStringList{"150", "", ""} << QStringList{"0150.0000", "012.5", "380"};
    // A base of "0" stays "0" and empties step and offset, while an empty base empties all three.
    QTest::newRow("base 0 empties the row") << 6 << QStringList{"0", "12.5", "400"} << QStringList{"0", "", ""};
    QTest::newRow("empty base") << 7 << QStringList{"", "12.5", "400"} << QStringList{"", "", ""};
    // Steps are empty or negative → 012.5, above 100 → 100.0 and 6.25 → 006.25. Offsets are above
    // 759 → 759 and 100 or empty → 380.
    QTest::newRow("6.25 kHz keeps its value")
        << 6 << QStringList{"150", "6.25", "400"} << QStringList{"0150.0000", "006.25", "400"};
    QTest::newRow("step above 100") << 6 << QStringList{"150", "150", "400"} << QStringList{"0150.0000", "100.0", "400"};
    QTest::newRow("negative step") << 6 << QStringList{"150", "-5", "400"} << QStringList{"0150.0000", "012.5", "400"};
    QTest::newRow("offset 900") << 6 << QStringList{"150", "12.5", "900"} << QStringList{"0150.0000", "012.5", "759"};
    QTest::newRow("offset 759") << 7 << QStringList{"450", "12.5", "759"} << QStringList{"0450.0000", "012.5", "759"};
    QTest::newRow("offset 100") << 7 << QStringList{"450", "12.5", "100"} << QStringList{"0450.0000", "012.5", "380"};
}

void TestSysparamRules::base_config()
{
    QFETCH(int, type);
    QFETCH(QStringList, in);
    QFETCH(QStringList, out);
    Image img;
    TrunkValues v;
    v.base[1] = {in[0], in[1], in[2]};
    // System 5 is stored as type 6 or 7; the second check shows the stored texts are also written
    // back into the boxes.
    check_data_trunk(v, img, 5, type);
    QCOMPARE((QStringList{img.trsdata[5][12], img.trsdata[5][13], img.trsdata[5][14]}), out);
    // The boxes show what was stored.
    QCOMPARE((QStringList{v.base[1].base, v.base[1].step, v.base[1].offset}), out);
}

void TestSysparamRules::base_config_only_for_vhf_uhf()
{
    Image img;
    // Type 3 clears trsdata fields 9 to 17 of the system, even with base row 0 filled in.
    for (int f = 9; f <= 17; ++f)
        img.trsdata[4][f] = "x";
    TrunkValues v;
    v.base[0] = {"851", "12.5", "400"};
    check_data_trunk(v, img, 4, 3);
    for (int f = 9; f <= 17; ++f)
        QVERIFY2(img.trsdata[4][f].isEmpty(), qPrintable(QString::number(f)));
}

// The eight boxes become one eight-place field. A 12 fills two places with C, a 13 four with D,
// and a 14 in box 0 all eight with E; the boxes it covers are skipped. A 20 or 15 alone gives one
// E, 10 gives A, and "x" or empty gives 0.
void TestSysparamRules::custom_map_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("field");
    QTest::newRow("block 0 size 14") << QStringList{"14", "", "", "", "", "", "", ""} << "EEEEEEEE";
    QTest::newRow("12 and 13 blocks") << QStringList{"12", "4", "4", "4", "13", "4", "4", "4"} << "CC44DDDD";
    QTest::newRow("13 in block 0") << QStringList{"13", "1", "2", "3", "4", "5", "6", "7"} << "DDDD4567";
    QTest::newRow("above 14") << QStringList{"20", "3", "x", "", "15", "0", "9", "10"} << "E300E09A";
}

void TestSysparamRules::custom_map()
{
    QFETCH(QStringList, boxes);
    QFETCH(QString, field);
    Image img;
    TrunkValues v;
    // Choosing the custom fleet map stores "17" in field 7 for type 1.
    v.combo6 = kCustomFleetmap;
    for (int i = 0; i < 8; ++i)
        v.text4[i] = boxes[i];
    check_data_trunk(v, img, 1, 1);
    QCOMPARE(img.trsdata[1][7], QString("17"));
    QCOMPARE(img.trsdata[1][8], field);
    // Read back into the boxes it gives the same map.
    QCOMPARE(custom_map_text(custom_map_boxes(field)), field);
}

// Type 1 with preset 3 stores "3" and an empty map. Type 2 with the custom map stores "17" and the
// eight box digits, and no choice stores "0". Types 3 and 8 store both fields empty, even with the
// custom map chosen.
void TestSysparamRules::fleetmap_fields_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("fleetmap");
    QTest::addColumn<QString>("field7");
    QTest::addColumn<QString>("field8");
    QTest::newRow("type 1 preset 3 edited") << 1 << 3 << "3" << "";
    QTest::newRow("type 2 custom") << 2 << 17 << "17" << "12345678";
    QTest::newRow("type 1 no choice") << 1 << -1 << "0" << "";
    QTest::newRow("type 3 custom") << 3 << 17 << "" << "";
    QTest::newRow("EDACS") << 8 << 5 << "" << "";
}

void TestSysparamRules::fleetmap_fields()
{
    QFETCH(int, type);
    QFETCH(int, fleetmap);
    QFETCH(QString, field7);
    QFETCH(QString, field8);
    Image img;
    TrunkValues v;
    v.combo6 = fleetmap;
    v.text4 = {"1", "2", "3", "4", "5", "6", "7", "8"};
    check_data_trunk(v, img, 9, type);
    QCOMPARE(img.trsdata[9][7], field7);
    QCOMPARE(img.trsdata[9][8], field8);
}

// Field 2 is missing, field 14 has only seven digits, field 5 holds a delay that is not listed,
// and type 13 has class 2. The repairs are field 2 becomes "0", field 14 gets three leading zeros,
// so boxes 0 to 2 are unticked, and trsdata field 18 becomes "0".
void TestSysparamRules::fill_general_repairs()
{
    Image img;
    auto &s = img.sysdata[6];
    s[1] = "Alpha";
    s[14] = "1111111";
    s[5] = "9";
    s[10] = "13";
    s[11] = "2";
    const GeneralValues v = fill_general(img, 6);
    QCOMPARE(s[2], QString("0"));
    QCOMPARE(v.combo2, 0);
    QCOMPARE(s[14], QString("0001111111"));
    QCOMPARE(v.check3[0], false);
    QCOMPARE(v.check3[2], false);
    QCOMPARE(v.check3[3], true);
    QCOMPARE(v.check3[9], true);
    QCOMPARE(v.combo1, 2); // a delay outside the list stays on the default
    QCOMPARE(v.combo8, 13);
    QCOMPARE(img.trsdata[6][18], QString("0"));
    QCOMPARE(v.combo9, 0);

    // The next store writes three "2" and seven "1".
    GeneralValues copy = v;
    check_data(copy, img, 6);
    QCOMPARE(s[14], QString("2221111111"));
}

void TestSysparamRules::fill_trunk_starts_from_defaults()
{
    // An empty field 1 and the value 7 in field 5 leave those controls on the values a
    // default-built TrunkValues holds. With no map stored, combo6 is -1 and the map boxes are
    // empty.
    Image img;
    img.trsdata[2][1] = "";
    img.trsdata[2][5] = "7";
    const TrunkValues v = fill_trunk(img, 2);
    const TrunkValues built;
    QCOMPARE(v.combo7, built.combo7);
    QCOMPARE(v.combo5, built.combo5);
    QCOMPARE(v.combo3, built.combo3);
    QCOMPARE(v.combo6, -1);
    for (const auto &b : v.text4)
        QVERIFY(b.isEmpty());
}

void TestSysparamRules::fill_trunk_reads_maps()
{
    Image img;
    // Field 7 "17" with field 8 "CC44DDDD" gives each box the size of the block that covers it:
    // two 12s, two 4s and four 13s.
    img.trsdata[1][7] = "17";
    img.trsdata[1][8] = "CC44DDDD";
    img.trsdata[1][1] = "1";
    img.trsdata[1][5] = "2";
    TrunkValues v = fill_trunk(img, 1);
    QCOMPARE(v.combo7, 1);
    QCOMPARE(v.combo5, 2);
    QCOMPARE(v.text4, (MapBoxes{"12", "12", "4", "4", "13", "13", "13", "13"}));

    // Preset 3 fills the boxes from its own layout: six 4s and two 12s.
    img.trsdata[1][7] = "3";
    v = fill_trunk(img, 1);
    QCOMPARE(v.text4, (MapBoxes{"4", "4", "4", "4", "4", "4", "12", "12"}));
}

void TestSysparamRules::type_view_data()
{
    // code: tabs, motorola, fleet, base, afs, alert, apco, icall, reband, bandplan, lcn, rows, class, family
    QTest::addColumn<int>("code");
    // lcn is the column width of the trunk grid, rows includes row 0, and family comes from
    // trunk_family_of_type with 9 passed as the value for non-trunk types, as codes 0 and 12 show.
    // The LCN width is 1500 only for codes 8 to 11, and only code 11 has 21 rows.
    QTest::addColumn<QString>("flags"); // tabs motorola fleet base afs alert apco icall reband bandplan
    QTest::addColumn<int>("lcn");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("klass");
    QTest::addColumn<int>("family");
    QTest::newRow("0 CNV") << 0 << "0000001100" << 0 << 201 << 0 << 9;
    QTest::newRow("1 M81S") << 1 << "1110011100" << 0 << 201 << 1 << 1;
    QTest::newRow("2 M81P") << 2 << "1110011100" << 0 << 201 << 1 << 1;
    QTest::newRow("3 M82S") << 3 << "1100011110" << 0 << 201 << 1 << 2;
    QTest::newRow("4 M82P") << 4 << "1100011100" << 0 << 201 << 1 << 2;
    QTest::newRow("5 M92") << 5 << "1100011100" << 0 << 201 << 1 << 2;
    QTest::newRow("6 MV2") << 6 << "1101011100" << 0 << 201 << 1 << 2;
    QTest::newRow("7 MU2") << 7 << "1101011100" << 0 << 201 << 1 << 2;
    QTest::newRow("8 EDN") << 8 << "1000110100" << 1500 << 201 << 1 << 3;
    QTest::newRow("9 EDW") << 9 << "1000110100" << 1500 << 201 << 1 << 3;
    QTest::newRow("10 EDS") << 10 << "1000010100" << 1500 << 201 << 1 << 3;
    QTest::newRow("11 LTR") << 11 << "1000000000" << 1500 << 21 << 1 << 4;
    QTest::newRow("12 RACE") << 12 << "0000000100" << 0 << 201 << 2 << 9;
    QTest::newRow("13 MP25") << 13 << "1000011100" << 0 << 201 << 1 << 2;
    QTest::newRow("14 M82C") << 14 << "1100011101" << 0 << 201 << 1 << 2;
}

void TestSysparamRules::type_view()
{
    QFETCH(int, code);
    QFETCH(QString, flags);
    QFETCH(int, lcn);
    QFETCH(int, rows);
    QFETCH(int, klass);
    QFETCH(int, family);
    const TypeView v = view_of_type(code);
    // The flags are read in the same order as the flags column, one '0' or '1' each.
    const bool got[] = {v.trunk_tabs, v.motorola, v.fleetmap, v.base_configs, v.afs,
                        v.alert,      v.apco,     v.icall,    v.reband,       v.edit_bandplan};
    QString g;
    for (bool b : got)
        g += b ? '1' : '0';
    QCOMPARE(g, flags);
    QCOMPARE(v.lcn_width, lcn);
    QCOMPARE(v.grid_rows, rows);
    // The quick key shows for every code except 12, and the threshold default applies only to 13.
    // class_of_type is the text of the class plus one, which matches the class fields in
    // type_fields.
    QCOMPARE(v.quickkey, code != 12);
    QCOMPARE(v.threshold_default, code == 13);
    QCOMPARE(syst_class_of_type(code), klass);
    QCOMPARE(class_of_type(code), QString::number(klass + 1));
    QCOMPARE(trunk_family_of_type(code, 9), family);
}

void TestSysparamRules::listed_types()
{
    // Of the 15 types, 14 are listed; only kRaceType has no listed position. Listed position and
    // code convert both ways for every other code, and a position past the list gives -1.
    QCOMPARE(type_entries().size(), 15);
    QCOMPARE(listed_type_entries().size(), 14);
    QCOMPARE(listed_type_entries().at(12), QString("Motorola APCO25"));
    QCOMPARE(listed_type_entries().at(13), QString("Motorola Type 2 800 MHz Custom"));
    for (int code = 0; code < kTypeCount; ++code) {
        const int pos = listed_position_of_type(code);
        if (code == kRaceType) {
            QCOMPARE(pos, -1);
            continue;
        }
        QCOMPARE(type_of_listed_position(pos), code);
        QCOMPARE(listed_type_entries().at(pos), type_entries().at(code));
    }
    QCOMPARE(type_of_listed_position(14), -1);
}

void TestSysparamRules::trunk_grid_round_trip()
{
    Image img;
    // Frequency row 30 lies past the 20 lines of the LTR grid filled next; "Site, A" is stored
    // with its comma.
    img.trunkfreqs[4][1] = {"", "0851.0125", "Site, A", "3", "", ""};
    img.trunkfreqs[4][30] = {"", "0852.0125", "B", "", "", ""};
    Grid g;
    fill_trunk_grid(g, img, 4, 11); // LTR: 20 rows
    QCOMPARE(g.rows(), 21);
    QCOMPARE(g.text(20, 0), QString("20"));
    QCOMPARE(g.text(1, 1), QString("0851.0125"));
    // Column 3 is 1500 wide for type 11 and hidden, width 0, for type 3.
    QCOMPARE(g.col_width(3), 1500);
    g.set_text(1, 2, "North, East");
    // Storing replaces commas in the grid with '_' and leaves image rows past the grid's end
    // unchanged.
    store_trunk_grid(g, img, 4);
    QCOMPARE(img.trunkfreqs[4][1][2], QString("North_ East"));
    QCOMPARE(img.trunkfreqs[4][30][1], QString("0852.0125")); // beyond the grid: kept

    fill_trunk_grid(g, img, 4, 3);
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.col_width(3), 0);
    QCOMPARE(g.text(30, 1), QString("0852.0125"));
}

void TestSysparamRules::quickkey_board()
{
    Image img;
    img.sysdata[1][1] = "Alpha";
    img.sysdata[1][2] = "6";
    img.sysdata[3][1] = "Bravo";
    img.sysdata[3][2] = "6";
    img.sysdata[4][2] = "1";
    img.sysdata[5][2] = "0";
    img.sysdata[6][2] = "101"; // no such key
    // Field 2 of each system holds its quick key. Stored keys from 1 to 100 are counted at index
    // key - 1, so "6" counts at 5 and "100" at 99, while "0" and "101" are not counted; 400
    // systems are scanned.
    for (int n = 10; n < 21; ++n)
        img.sysdata[n][2] = "100";
    const auto counts = quickkey_counts(img, 400);
    QCOMPARE(counts[5], 2);
    QCOMPARE(counts[0], 1);
    QCOMPARE(counts[99], 11);
    QCOMPARE(counts[1], 0);
    // A count of 0 is free, 1 single, 2 to 10 multiple and 11 or more many. An entry with a count
    // of 0 gets the "/Free" suffix.
    QCOMPARE(quickkey_colour(counts[1]), kColourFree);
    QCOMPARE(quickkey_colour(counts[0]), kColourSingle);
    QCOMPARE(quickkey_colour(counts[5]), kColourMultiple);
    QCOMPARE(quickkey_colour(10), kColourMultiple);
    QCOMPARE(quickkey_colour(counts[99]), kColourMany);
    QCOMPARE(quickkey_entry(5, 2), QString("5"));
    QCOMPARE(quickkey_entry(1, 0), QString("1    /Free"));
    // systems_of_key returns "number:name" for each system its count covers, and nothing for an
    // unused key.
    QCOMPARE(systems_of_key(img, 400, 5), (QStringList{"5:Alpha", "5:Bravo"}));
    QVERIFY(systems_of_key(img, 400, 1).isEmpty());
    QCOMPARE(double_click_position(6, 5), 0);  // the shown system's key: "None"
    QCOMPARE(double_click_position(6, 7), 8);
    QCOMPARE(double_click_position(0, 0), 1);
}

void TestSysparamRules::group_key_warning()
{
    Image img;
    // Field 3 of each group line holds a group key. "3" marks index 2 and "10" index 9, while "0"
    // and the empty text mark nothing.
    img.groupdata[2][1][3] = "3";
    img.groupdata[2][4][3] = "10";
    img.groupdata[2][5][3] = "0";
    img.groupdata[2][6][3] = "";
    std::array<bool, 10> ticked{};
    auto marks = unenabled_group_keys(img, 2, ticked);
    QCOMPARE(marks[2], true);
    QCOMPARE(marks[9], true);
    QCOMPARE(std::count(marks.begin(), marks.end(), true), 2);
    // Ticking box 2 removes its mark, so only keys whose box is unticked are marked.
    ticked[2] = true;
    marks = unenabled_group_keys(img, 2, ticked);
    QCOMPARE(marks[2], false);
}

void TestSysparamRules::name_rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("out");
    // justify pads the four-character "Fire" with six leading blanks, moves a name with leading
    // blanks to the left, and leaves a sixteen-character name alone.
    QTest::newRow("centre 4 chars") << "justify" << "Fire" << "" << "      Fire";
    QTest::newRow("left two blanks") << "justify" << "  Fire" << "" << "Fire";
    QTest::newRow("centred goes left") << "justify" << "      Fire" << "" << "Fire";
    QTest::newRow("16 chars stay") << "justify" << "ABCDEFGHIJKLMNOP" << "" << "ABCDEFGHIJKLMNOP";
    QTest::newRow("empty") << "justify" << "" << "" << "";
    // prefix puts the key text before the first blank in front of the name, so "5    /Free" gives
    // "5". Names of up to 14 characters are prefixed, a 15-character name is left alone, and
    // "None" adds nothing.
    QTest::newRow("prefix") << "prefix" << "Police" << "5" << "5Police";
    QTest::newRow("prefix free entry") << "prefix" << "Police" << "5    /Free" << "5Police";
    QTest::newRow("prefix 14 chars") << "prefix" << "ABCDEFGHIJKLMN" << "7" << "7ABCDEFGHIJKLMN";
    QTest::newRow("prefix 15 chars") << "prefix" << "ABCDEFGHIJKLMNO" << "7" << "ABCDEFGHIJKLMNO";
    QTest::newRow("prefix none") << "prefix" << "Police" << "None" << "Police";
    // step_text writes three digits before the point and one or two after it, while hold_text
    // keeps its text.
    QTest::newRow("step 6.25") << "step" << "6.25" << "" << "006.25";
    QTest::newRow("step 12.5") << "step" << "12.5" << "" << "012.5";
    QTest::newRow("step 100") << "step" << "100" << "" << "100.0";
    QTest::newRow("hold 12.5") << "hold" << "12.5" << "" << "12.5";
    // group_qkey_field pads with leading zeros to ten digits, so an empty text gives ten zeros.
    QTest::newRow("group keys 7 digits") << "qkeys" << "1111111" << "" << "0001111111";
    QTest::newRow("group keys empty") << "qkeys" << "" << "" << "0000000000";
}

void TestSysparamRules::name_rules()
{
    QFETCH(QString, rule);
    QFETCH(QString, in);
    QFETCH(QString, extra);
    QFETCH(QString, out);
    QString got;
    if (rule == "justify") got = justify_system_name(in);
    else if (rule == "prefix") got = prefix_quickkey(in, extra);
    else if (rule == "step") got = step_text(in.toDouble());
    else if (rule == "hold") got = hold_text(in);
    else got = group_qkey_field(in);
    QCOMPARE(got, out);
}

void TestSysparamRules::key_filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("refused");
    // Name refuses comma, double quote and DEL but takes letters, digits, blank, '~', '-' and
    // backspace. Web refuses only the comma of those tried. Digits takes only digits and
    // backspace. BaseStep adds '-', '.' and Enter. Offset takes digits and Enter but not '-' or
    // '.'.
    QTest::newRow("name") << int(KeyFilter::Name) << "aZ 9~-\b" << ",\"\x7f";
    QTest::newRow("web") << int(KeyFilter::Web) << "a:/\"\r" << ",";
    QTest::newRow("digits") << int(KeyFilter::Digits) << "09\b" << "-.a ";
    QTest::newRow("base/step") << int(KeyFilter::BaseStep) << "09-.\r" << "a,";
    QTest::newRow("offset") << int(KeyFilter::Offset) << "09\r" << "-.a";
}

void TestSysparamRules::key_filters()
{
    QFETCH(int, filter);
    QFETCH(QString, accepted);
    QFETCH(QString, refused);
    // On failure the message gives the character's code number, since some characters tried, such
    // as '\b' and '\r', do not print.
    for (QChar c : accepted)
        QVERIFY2(key_accepted(KeyFilter(filter), c.unicode()), qPrintable(QString::number(c.unicode())));
    for (QChar c : refused)
        QVERIFY2(!key_accepted(KeyFilter(filter), c.unicode()), qPrintable(QString::number(c.unicode())));
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object, so none of them may
// need one.
QTEST_APPLESS_MAIN(TestSysparamRules)
#include "test_sysparam_rules.moc"
