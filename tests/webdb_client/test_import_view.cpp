// What the import window shows, as plain data: the tick walk of the check
// trees, the selection lists after ticks, the tree texts and the detail labels.
#include "webdb_client/import_text.h"
#include "webdb_client/import_view.h"
#include "webdb_client/web_import_rows.h"

#include <QTest>

using namespace webdb;

namespace {
// A trunked system: two sites (two and one frequencies), two talkgroup
// categories; the second category's fetch brings a talkgroup of another category.
Tables trunk_tables()
{
    // Only the fields the view reads are set. The second site has no county id, and the category
    // ids 31 and 32 are the ones the fetched talkgroups point back to.
    Tables t;
    Site a;
    a.siteDescr = "Hilltop";
    a.siteCtid = "201";
    a.freqs = {SiteFreq{1, 851.0125, "d"}, SiteFreq{2, 852.5, ""}};
    Site b;
    b.siteDescr = "Valley";
    b.freqs = {SiteFreq{1, 853.25, "a"}};
    t.sites = {a, b};
    TalkgroupCat p;
    p.tgCid = 31;
    p.tgCname = "Police, North";
    TalkgroupCat f;
    f.tgCid = 32;
    f.tgCname = "Fire";
    t.tgcats = {p, f};
    return t;
}

void fetch_talkgroups(Tables &t, int j)
{
    // tg builds a talkgroup whose id and decimal number are both dec, so the key of a tree node
    // and the number shown agree.
    auto tg = [](qint32 dec, const QString &descr, const QString &alpha, qint32 cid) {
        Talkgroup g;
        g.tgId = dec;
        g.tgDec = dec;
        g.tgDescr = descr;
        g.tgAlpha = alpha;
        g.tgCid = cid;
        return g;
    };
    // j is the position of the category whose talkgroups the view asks for. The first list's
    // description holds a tab and double quotes to exercise the text cleaning. The second list
    // holds a talkgroup of category 99, which the view counts but does not list.
    if (j == 0)
        t.tgcats[0].talkgroups = {tg(1200, "Dispatch\t\"N\"", "PD N", 31), tg(1232, "Tac, 2", "PD TAC", 31)};
    else
        t.tgcats[1].talkgroups = {tg(1500, "Fire 1", "FD", 32), tg(1600, "Stray", "X", 99)};
}

ImportView trunk_view(Tables &t)
{
    ImportView v;
    // show_county_trs calls back with each category index. The lambda captures t by reference, so
    // the fetched lists land in the same tables the view reads and later cleans.
    v.show_county_trs(t, [&t](int j) { fetch_talkgroups(t, j); }, {});
    return v;
}

// Keys of the ticked rows, in list order.
QStringList checked_keys(const SelectionList &l)
{
    QStringList out;
    for (const ListRow &r : l.rows)
        if (r.checked)
            out << r.key;
    return out;
}
} // namespace

class TestImportView : public QObject
{
    Q_OBJECT
private slots:
    void tick_walk_data();
    void tick_walk();
    void tick_walk_deep_tree();
    void trunk_trees_and_lists();
    void selection_lists_after_ticks();
    void partly_loaded_until_next_choice();
    void conventional_tree_and_refetch();
    void detail_labels_data();
    void detail_labels();
    void text_rules_data();
    void text_rules();
    void node_keys_data();
    void node_keys();
};

// Tree: root "r" with children "a" (leaves a1, a2) and "b" (leaf b1).
void TestImportView::tick_walk_data()
{
    QTest::addColumn<QStringList>("clicks"); // "+key" ticks, "-key" unticks
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("root ticks everything") << QStringList{"+r"} << QStringList{"r", "a", "a1", "a2", "b", "b1"};
    QTest::newRow("parent ticks its subtree, not its siblings") << QStringList{"+a"} << QStringList{"a", "a1", "a2"};
    QTest::newRow("leaf alone") << QStringList{"+a2"} << QStringList{"a2"};
    // Unticking a leaf on its own is ignored. Unticking a parent clears its whole subtree but not
    // the nodes above it: "+r" then "-a" leaves r, b and b1.
    QTest::newRow("leaf can't be unticked by itself") << QStringList{"+a1", "-a1"} << QStringList{"a1"};
    QTest::newRow("unticking a parent unticks its leaves")
        << QStringList{"+r", "-a"} << QStringList{"r", "b", "b1"};
}

void TestImportView::tick_walk()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, ticked);
    // add returns each new node's index and nodes are added parent first, so walking 0..size()
    // yields the keys in insertion order, the order the expected lists use.
    CheckTree t;
    const int r = t.add(-1, "r", "root");
    const int a = t.add(r, "a", "A");
    t.add(a, "a1", "A1");
    t.add(a, "a2", "A2");
    const int b = t.add(r, "b", "B");
    t.add(b, "b1", "B1");
    for (const QString &c : clicks)
        t.tick_subtree(t.find(c.mid(1)), c.startsWith('+'));
    QStringList got;
    for (int i = 0; i < t.size(); ++i)
        if (t.node(i).checked)
            got << t.node(i).key;
    QCOMPARE(got, ticked);
}

void TestImportView::tick_walk_deep_tree()
{
    // A chain far deeper than a recursive walk survives.
    CheckTree t;
    // Each node is the only child of the one before, giving a single chain 200000 levels deep.
    int parent = -1;
    for (int i = 0; i < 200000; ++i)
        parent = t.add(parent, QString::number(i), QString());
    // count with an empty text returns a pair whose first member is the number of ticked nodes;
    // ticking from the root reaches all 200000.
    t.tick_subtree(0, true);
    QCOMPARE(t.count(QString()).first, 200000);
    // Unticking node 5 clears it and everything below it, so only nodes 0 to 4 stay ticked: 5.
    t.tick_subtree(5, false);
    QCOMPARE(t.count(QString()).first, 5);
}

void TestImportView::trunk_trees_and_lists()
{
    Tables t = trunk_tables();
    ImportView v = trunk_view(t);
    // tv1 holds the sites. It is keyed cc1 for the root, cc1sN for site N and cc1sNdM for that
    // site's M-th frequency, all counted from 1.
    QCOMPARE(v.tv1_tag, QStringLiteral("CountyTrs"));

    QCOMPARE(v.tv1.node(v.tv1.find("cc1")).text, QStringLiteral("Sites: 2"));
    // The channel count is zero-padded to two digits, and the site node's tag carries the site's
    // county id.
    QCOMPARE(v.tv1.node(v.tv1.find("cc1s1")).text, QStringLiteral("Hilltop  Channels: 02  "));
    QCOMPARE(v.tv1.node(v.tv1.find("cc1s1")).tag, QStringLiteral("201"));
    QCOMPARE(v.tv1.node(v.tv1.find("cc1s1d1")).text, QStringLiteral("Frequency:    851.0125  LCN: 1   / d"));
    // lv2 has one row per frequency across all sites, so row 2 is Valley's only frequency and
    // carries its tree key cc1s2d1.
    QCOMPARE(v.lv2.rows.at(2).cells,
             (QStringList{"2", "Valley", "853.25", "1", "a", "cc1s2d1", "1/1"}));
    // lv4 has one row per site. Row 1 is Valley, keyed by its site node cc1s2.
    QCOMPARE(v.lv4.rows.at(1).cells, (QStringList{"1", "Valley", "1", "cc1s2"}));

    // Every talkgroup counts; only those of their own category are listed.
    QCOMPARE(v.tv2.node(v.tv2.find("c2")).text, QStringLiteral("TalkGroups: 4"));
    // The detail labels take the same counts: four talkgroups and two sites.
    QCOMPARE(v.details.groups, QStringLiteral("4"));
    QCOMPARE(v.details.sites, QStringLiteral("2"));
    // A category node shows its name and the number of talkgroups listed under it; tree texts keep
    // commas.
    QCOMPARE(v.tv2.node(v.tv2.find("c2s1")).text, QStringLiteral("Police, North /2"));
    QCOMPARE(v.tv2.node(v.tv2.find("c2s2")).text, QStringLiteral("Fire /1"));
    // The talkgroup of category 99 got no node, so the Fire category has only d1.
    QCOMPARE(v.tv2.find("tgr-c2s2d2"), -1);
    // The id is padded and the alpha tag is centred in twelve columns, four blanks on each side of
    // "PD N". The tab is dropped and the double quotes became single ones.
    QCOMPARE(v.tv2.node(v.tv2.find("tgr-c2s1d1")).text, QStringLiteral("ID:  1200  [    PD N    ]  Dispatch'N'"));
    // lv1 holds only the three listed talkgroups. In its cells commas become semicolons, as in
    // "Tac; 2" and "Police; North", while lv5 keeps the category name with its comma.
    QCOMPARE(v.lv1.rows.size(), 3);
    QCOMPARE(v.lv1.rows.at(1).cells,
             (QStringList{"1", "1232", "Tac; 2", "PD TAC", "Police; North", QString(), QString()}));
    QCOMPARE(v.lv5.rows.at(0).cells.at(0), QStringLiteral("Police, North"));
    // The cleaned texts are kept in the tables as well.
    QCOMPARE(t.tgcats.at(0).talkgroups.at(0).tgDescr, QStringLiteral("Dispatch'N'"));
}

void TestImportView::selection_lists_after_ticks()
{
    Tables t = trunk_tables();
    ImportView v = trunk_view(t);
    v.tv1.tick_subtree(v.tv1.find("cc1s2"), true);   // a site with its frequency
    v.tv1.tick_subtree(v.tv1.find("cc1s1d2"), true); // one frequency of the other site
    v.tv2.tick_subtree(v.tv2.find("c2s1"), true);    // a category
    v.tv2.tick_subtree(v.tv2.find("tgr-c2s1d2"), false); // clicking a ticked talkgroup keeps it
    v.tv2.tick_subtree(v.tv2.find("tgr-c2s2d1"), true);
    // Ticking c2s1 brings both of its talkgroups; with tgr-c2s2d1 that gives three ticked out of
    // the three listed.
    QCOMPARE(v.count_label(true), QStringLiteral("3 / 3"));

    // Tree ticks reach the lists only through sync_listviews, which copies the tick of each node
    // to the row with the same key.
    v.sync_listviews(true);
    QCOMPARE(checked_keys(v.lv2), (QStringList{"cc1s1d2", "cc1s2d1"}));
    QCOMPARE(checked_keys(v.lv4), QStringList{"cc1s2"}); // a lone frequency leaves its site unticked
    QCOMPARE(checked_keys(v.lv1), (QStringList{"tgr-c2s1d1", "tgr-c2s1d2", "tgr-c2s2d1"}));
    // The Police category is ticked as a whole; Fire has only one talkgroup ticked, so its
    // category row stays unticked.
    QCOMPARE(checked_keys(v.lv5), QStringList{"c2s1"});
    QCOMPARE(v.lv4.count_checked(), 1);

    // Unticking takes the rows back at the next copy.
    v.tv2.tick_subtree(v.tv2.find("c2"), false);
    v.sync_listviews(true);
    QVERIFY(checked_keys(v.lv1).isEmpty());
    QCOMPARE(v.count_label(true), QStringLiteral("0 / 3"));
}

void TestImportView::partly_loaded_until_next_choice()
{
    Tables t = trunk_tables();
    ImportView v = trunk_view(t);
    v.partly_loaded = true; // as the window marks it after a failed call
    ImportRequest req;
    // fill_request copies the mark into the request.
    v.fill_request(req);
    QVERIFY(req.partly_loaded);

    // The next choice read whole takes the mark away, and so does emptying the views.
    v.show_county_trs(t, [&t](int j) { fetch_talkgroups(t, j); }, {});
    QVERIFY(!v.partly_loaded);
    v.partly_loaded = true;
    v.clear_views();
    ImportRequest again;
    v.fill_request(again);
    QVERIFY(!again.partly_loaded);
}

void TestImportView::conventional_tree_and_refetch()
{
    // Subcategory 71 yields one frequency and 72 none. fetches counts the calls, to show when the
    // view reuses its kept copies.
    Category c;
    c.cName = "Fire, County";
    Subcategory one;
    one.scid = 71;
    one.scName = "Dispatch";
    Subcategory none;
    none.scid = 72;
    none.scName = "Empty";
    c.subcats = {one, none};
    QList<Category> cats{c};
    const QList<Mode> modes{{1, "FM"}, {2, "NFM"}};
    int fetches = 0;
    auto fetch = [&](qint32 scid) {
        ++fetches;
        QList<SubcatFreq> out;
        if (scid == 71) {
            SubcatFreq f;
            f.fid = 1001;
            f.out = 154.43;
            f.descr = "Main, \"A\"\t";
            f.alpha = "FD";
            f.tone = "CSQ";
            f.mode = "7"; // beyond the mode table: its first entry
            out << f;
        }
        return out;
    };
    ImportView v;
    v.show_conv(cats, modes, false, false, fetch, {});
    QCOMPARE(v.tv1_tag, QStringLiteral("StateConv"));
    // One fetch for each of the two subcategories.
    QCOMPARE(fetches, 2);
    // A subcategory with frequencies shows their count, while an empty one shows only its name.
    QCOMPARE(v.tv1.node(v.tv1.find("c1s1")).text, QStringLiteral("Dispatch / 1 Frequency"));
    QCOMPARE(v.tv1.node(v.tv1.find("c1s2")).text, QStringLiteral("Empty"));
    // In the frequency line the tab is dropped, the quotes become single, the comma becomes a
    // semicolon, and the mode "7" is shown as FM.
    QCOMPARE(v.tv1.node(v.tv1.find("cvfr-c1s1d1")).text,
             QStringLiteral("     154.43  FM    CT: CSQ       [FD]  / Main; 'A'"));
    // In lv3 the tone is padded to eight columns by spc_ct, and the fifth cell joins the
    // subcategory and category names with '/'.
    QCOMPARE(v.lv3.rows.at(0).cells,
             (QStringList{"154.43", "Main; 'A'", "FD", "CSQ     ", "Dispatch/Fire; County", QString(), "Dispatch"}));

    // Shown again for the same county: the kept copies, no new fetch.
    v.show_conv(cats, modes, false, true, fetch, {});
    QCOMPARE(fetches, 2);
    QCOMPARE(v.lv3.rows.size(), 1);
    v.tv1.tick_subtree(v.tv1.find("c1"), true);
    v.sync_listviews(false);
    // Ticking the category reaches its one frequency, and the sync ticks the matching lv3 row.
    QCOMPARE(checked_keys(v.lv3), QStringList{"cvfr-c1s1d1"});
    QCOMPARE(v.count_label(false), QStringLiteral("1 / 1"));

    // An agency fetches every time and keeps tabs in its texts.
    v.show_conv(cats, modes, true, true, fetch, {});
    // Two more fetches: in agency mode every subcategory is fetched again, even when shown again
    // for the same place.
    QCOMPARE(fetches, 4);
    QCOMPARE(v.tv1_tag, QStringLiteral("CountyAgency"));
    // Agency texts keep the trailing tab, while the comma and quotes are still replaced.
    QCOMPARE(v.lv3.rows.at(0).cells.at(1), QStringLiteral("Main; 'A'\t"));
}

void TestImportView::detail_labels_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("band");
    // The band follows the first bandplan row's base: 150 gives VHF, 451 and 851.0125 give UHF,
    // and 50 gives no band.
    QTest::newRow("VHF") << "150" << "VHF";
    QTest::newRow("UHF 451") << "451" << "UHF";
    QTest::newRow("UHF 851") << "851.0125" << "UHF";
    QTest::newRow("low") << "50" << "";
}

void TestImportView::detail_labels()
{
    QFETCH(QString, base);
    QFETCH(QString, band);
    Tables t;
    t.trstype = {{1, "Motorola Type II"}, {2, "EDACS"}};
    t.trs_details.sType = 2;
    t.trs_details.sFlavor = 5; // beyond the (empty) flavor table: left as it was
    t.trs_details.sVoice = 9;
    t.trsvoice = {{1, 2, "Analog"}};
    t.trs_details.has_fleetmap = true;
    // The eight fleetmap entries feed both the fleetmap label and the list of codes checked below.
    t.trs_details.fleetmap = {"A", "", "L", "Q", "2", "", "", ""};
    t.trs_details.sysids = {{"1A2B", "1", "BEE00"}};
    t.trs_details.bandplan = {{base, "0.025", "380"}, {"2", "3", "4"}, {"5", "6", "7"}, {"8", "9", "10"}};
    ImportView v;
    v.details.flavor = "kept";
    v.show_trs_details(t);
    QCOMPARE(v.details.type, QStringLiteral("EDACS"));
    QCOMPARE(v.details.flavor, QStringLiteral("kept"));
    QCOMPARE(v.details.voice, QStringLiteral("Analog")); // beyond the table: its first entry
    // Entries are joined with '-' and each empty one is shown as a blank. The codes come from
    // lookup_fm for each entry, with "L" and empty entries giving empty codes.
    QCOMPARE(v.details.fleetmap, QStringLiteral("A- -L-Q-2- - - "));
    QCOMPARE(v.details.fm_codes, (QStringList{"1", "", "", "14", "0", "", "", ""}));
    QCOMPARE(v.details.sysid, QStringLiteral("1A2B"));
    QCOMPARE(v.details.wacn, QStringLiteral("BEE00"));
    QCOMPARE(v.details.band, band);
    QCOMPARE(v.details.bandplan.size(), 4); // every row in the list, three in the labels
    // The base labels take the first field of only the first three rows.
    QCOMPARE(v.details.bp_base, (QStringList{base, "2", "5"}));
    // A bandplan row holds base, spacing and offset, so {base, "0.025", "380"} gives spacing 0.025
    // and offset 380.
    QCOMPARE(v.details.bp_offset.at(0), QStringLiteral("380"));
    QCOMPARE(v.details.bp_spacing.at(0), QStringLiteral("0.025"));
}

void TestImportView::text_rules_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // "PD123" is five characters in twelve, so the padding is four before and three after: the odd
    // blank goes to the right. Longer texts are kept whole, and empty gives twelve blanks.
    QTest::newRow("center12 odd") << center12("PD123") << "    PD123   ";
    QTest::newRow("center12 long") << center12("ABCDEFGHIJKLM") << "ABCDEFGHIJKLM";
    QTest::newRow("center12 empty") << center12("") << "            ";
    // spc_ct left-aligns "CSQ" and right-aligns a numeric tone in eight columns.
    QTest::newRow("tone CSQ") << spc_ct("CSQ", 8) << "CSQ     ";
    QTest::newRow("tone PL") << spc_ct("100.0", 8) << "   100.0";
    QTest::newRow("fm 2") << lookup_fm("2") << "0";
    QTest::newRow("fm Q") << lookup_fm("Q") << "14";
    QTest::newRow("fm L") << lookup_fm("L") << "";
    QTest::newRow("type 8") << trs_type_name(8) << "Project 25";
    // Unlisted ids give either "Unknown" or an empty text, as these rows record.
    QTest::newRow("type 91") << trs_type_name(91) << "Unknown";
    QTest::newRow("type 11") << trs_type_name(11) << "";
    QTest::newRow("flavor 24") << trs_flavor_name(24) << "Type II Smartnet";
    QTest::newRow("flavor 30") << trs_flavor_name(30) << "";
    QTest::newRow("double") << double_text(460.025) << "460.025";
}

void TestImportView::text_rules()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void TestImportView::node_keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("d");
    QTest::newRow("frequency: its first c is that of cvfr") << "cvfr-c3s12d7" << 0 << 12 << 7;
    QTest::newRow("site root") << "cc1" << 0 << 9 << 9;
    QTest::newRow("talkgroup") << "tgr-c2s4d15" << 2 << 4 << 15;
}

void TestImportView::node_keys()
{
    QFETCH(QString, key);
    QFETCH(int, c);
    QFETCH(int, s);
    QFETCH(int, d);
    // Each number defaults to 9 when the key lacks it. In "cc1" there is no s or d, so both stay
    // 9, and c reads 0 from the first 'c', which is followed by a letter, not digits.
    const NodeKeyNumbers n = parse_node_key(key, NodeKeyNumbers{9, 9, 9});
    QCOMPARE(n.c, c);
    QCOMPARE(n.s, s);
    QCOMPARE(n.d, d);
}

QTEST_GUILESS_MAIN(TestImportView)
#include "test_import_view.moc"
