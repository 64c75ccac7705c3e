// The Import command: trunked and conventional selections fetched from the
// stand-in service become new systems of the image, their working files and
// tree nodes; the name, tag, ID and type rules; and the refusals.
#include "core/appstate.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "support/freq_rows.h"
#include "support/testenv.h"
#include "support/webdb_stub_process.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/web_import.h"
#include "webdb_client/web_import_rows.h"
#include "webdb_client/webdb_settings.h"

#include <QDir>
#include <QTest>

using namespace webdb;

namespace {

constexpr int kCallTimeout = 10000 * 1000; // 10 s after the test clock's scaling

// Each field becomes a comma followed by the field in double quotes, with no escaping of quotes
// inside a field. For example {"a","b"} gives ,"a","b" and an empty list gives an empty string.
QString q(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields)
        out += QLatin1String(",\"") + f + QLatin1Char('"');
    return out;
}
// "X" and twenty quoted fields: the given ones, then `fill` for the rest.
QString counts_line(const QString &letter, const QStringList &first, const QString &fill)
{
    // The list is only padded, never cut, so more than twenty given fields are all kept. For
    // example, counts_line("T", {"2","1"}, "0") gives T,"2","1" followed by eighteen "0" fields.
    QStringList all = first;
    while (all.size() < 20)
        all << fill;
    return letter + q(all);
}
// A channel line is the CHN prefix followed by the quoted fields. For example, chn({"1","x"})
// gives CHN,"1","x".
QString chn(const QStringList &fields) { return QStringLiteral("CHN") + q(fields); }

// Holds the test environment, an application state made from it, the key list that plays the part
// of the system tree, and the ImportHost handed to every import. The keys grow with each run, so
// successive imports take successive slots.
struct Fixture
{
    TestEnv env;
    // Members initialise in declaration order, so env must stay declared before st, which is made
    // from it.
    std::unique_ptr<AppState> st = env.make_state();
    QStringList keys; // the system tree's keys
    ImportHost host;

    Fixture()
    {
        // free_system_index is answered from the keys list and the state's max_systems, so slots
        // count as taken only once their keys are listed. The lambda captures this, so a copied
        // Fixture's host would still read the original's keys and state.
        host.free_system_index = [this] { return tree::free_system_index(keys, st->max_systems()); };
    }
    ImportResult run(const ImportRequest &req)
    {
        // Each returned node key is appended so the next free_system_index call sees the new
        // system. In site_checks, after imports into slots 1 and 2, the following run lands in
        // slot 3.
        ImportResult r = import_selection(*st, req, host);
        for (const TreeNode &n : r.nodes)
            keys << n.key;
        return r;
    }
    // Reads the slot's channel working file line by line, from the path channel_workfile gives for
    // that slot.
    QStringList workfile(int slot) const { return read_text_lines(channel_workfile(*st, slot)); }
};

// Adds a stub web service process and a Client pointed at it. start must succeed before the member
// trunk_request, which dereferences client.
struct StubFixture : Fixture
{
    WebdbStubProcess stub;
    std::unique_ptr<Client> client;

    bool start(const QStringList &switches = {})
    {
        // The app key is stored in the settings before the Client is constructed from those same
        // settings.
        save_webdb_setting(*st->settings, kAppKeySetting, QStringLiteral("1234"));
        // Extra switches are appended after the data folder, for example the --fault switch in the
        // refusal test. If the process fails to start, start returns before any client exists, so
        // client stays null.
        if (!stub.start(QStringList{QStringLiteral("--data"), QStringLiteral(ZEK_TEST_DATA "/webdb")} + switches))
            return false;
        client = std::make_unique<Client>(st->settings.get());
        client->location = Location{1, stub.base_address()};
        client->username = QStringLiteral("dummy");
        client->password = QStringLiteral("pw");
        client->soap_folder = env.appdata() + QStringLiteral("/vurelsoap/ZEK396Pro");
        client->documents_folder = env.documents();
        client->timeout_ms = kCallTimeout;
        // The && chain short-circuits, so a failed init_soap skips both lookups. The type and
        // flavor calls fill the client tables that trunk_details reads; trunk_type_codes builds
        // the same trstype and trsflavor tables by hand.
        return client->init_soap() && client->ws_getTrsType(0) && client->ws_getTrsFlavor(0);
    }
    // A trunked system as the window shows it, nothing ticked yet.
    ImportRequest trunk_request(qint32 sid)
    {
        ImportRequest req;
        QString why;
        if (!fetch_trunk_system(*client, sid, &why))
            qWarning() << "fetch failed:" << why;
        req.details = trunk_details(client->tables);
        add_trunk_rows(client->tables, req);
        // The system text has the shape "<system name> / <type name>", the same shape the free
        // trunk_request helper builds as "Test / type".
        req.system_text = client->tables.trs_details.sName + QStringLiteral(" / ") + req.details.type_name;
        for (TalkgroupRow &t : req.talkgroups)
            t.ticked = true;
        for (CategoryRow &c : req.categories)
            c.ticked = true;
        return req;
    }
};

} // namespace

// Each slot named X_data fills the rows that QTest runs X with, one run per row. The slots without
// a data partner run once.
class TestWebImport : public QObject
{
    Q_OBJECT
private slots:
    void trunk_systems_data();
    void trunk_systems();
    void conventional_agency();
    void conv_frequencies_data();
    void conv_frequencies();
    void filter_sp_data();
    void filter_sp();
    void system_name_data();
    void system_name();
    void trunk_ids_and_tags_data();
    void trunk_ids_and_tags();
    void trunk_type_codes_data();
    void trunk_type_codes();
    void conv_tags_and_tones_data();
    void conv_tags_and_tones();
    void conv_tones_data();
    void conv_tones();
    void control_channels_data();
    void control_channels();
    void site_checks();
    void twenty_one_groups_data();
    void twenty_one_groups();
    void talkgroup_limits();
    void refusals_leave_image_unchanged_data();
    void refusals_leave_image_unchanged();
};

// ---------------------------------------------------------------- against the stand-in

void TestWebImport::trunk_systems_data()
{
    // Each row names the system ID to fetch and the naming inputs, then the expected sysdata and
    // trsdata fields, group names, per-group counts, channel lines, trunk rows and system-node
    // pictures. The quickkey input reappears as sysdata field 2: 6 gives "6", 1 gives "1", and 0
    // leaves the field empty.
    QTest::addColumn<int>("sid");
    QTest::addColumn<int>("name_option");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<int>("quickkey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("sysdata");   // fields 1, 2, 10, 11
    QTest::addColumn<QStringList>("trsdata");   // fields 3, 4, 6, 7, 8, 9..17
    QTest::addColumn<QStringList>("groups");    // names of the groups made
    QTest::addColumn<QStringList>("counts");    // lines per group
    QTest::addColumn<QStringList>("lines");     // channel lines
    QTest::addColumn<QStringList>("trunkfreqs"); // "freq/lcn" per row
    QTest::addColumn<QList<int>>("pictures");   // system node

    // Motorola Type I: site 1 ticked of two; primary and alternate control
    // channels only; the fleet map's M block is C, its L block has no code.
    QTest::newRow("Motorola") << 101 << 1 << QString() << 6 << "Metro;TypeI/Moto"
                              << QStringList{"Metro;TypeI/Moto", "6", "1", "2"}
                              << QStringList{"1", "0", "1", "17", "1C0", "", "", "", "", "", "", "", "", ""}
                              << QStringList{"Police; City", "Public Works Dep"} << QStringList{"2", "1"}
                              << QStringList{chn({"1234", "PD DISP N", "", "", "", "", "Police Dispatch North Precinct"}),
                                             chn({"1250", "Tac One", "", "", "", "", "Tac One"}),
                                             chn({"2000", "STREETS", "", "", "", "", "Streets"})}
                              << QStringList{"0851.0125/", "0853.7375/"} << QList<int>{12, 13};
    // EDACS, one site: all its frequencies with their LCNs, whatever the options.
    QTest::newRow("EDACS") << 102 << 2 << "Valley/EDACS: 1" << 0 << "Valley_EDACS_ 1"
                           << QStringList{"Valley_EDACS_ 1", "", "9", "2"}
                           << QStringList{"1", "0", "1", "", "", "", "", "", "", "", "", "", "", ""}
                           << QStringList{"Fire"} << QStringList{"1"}
                           << QStringList{chn({"145", "FD DISP", "", "", "", "", "Fire Dispatch"})}
                           << QStringList{"0866.0375/007", "0867.5125/012"} << QList<int>{14, 15};
    // LTR talkgroup IDs are padded to six digits, so 1234 becomes 001234. Trunk rows keep their
    // LCNs as three digits, so 1 becomes 001.
    QTest::newRow("LTR") << 103 << 1 << QString() << 1 << "TaxiLTR/LTR"
                         << QStringList{"TaxiLTR/LTR", "1", "11", "2"}
                         << QStringList{"1", "0", "1", "", "", "", "", "", "", "", "", "", "", ""}
                         << QStringList{"Taxi"} << QStringList{"2"}
                         << QStringList{chn({"001234", "YELLOW", "", "", "", "", "Yellow Cab"}),
                                        chn({"012345", "BLUE", "", "", "", "", "Blue Cab"})}
                         << QStringList{"0461.0125/001", "0461.0375/002"} << QList<int>{10, 11};
    // Project 25 with a VHF band plan: type 6 and its rows.
    QTest::newRow("P25") << 104 << 1 << QString() << 0 << "StateP25/Project"
                         << QStringList{"StateP25/Project", "", "6", "2"}
                         << QStringList{"1", "0", "1", "", "", "136.0", "12.5", "380", "150.0", "6.25", "0", "", "", ""}
                         << QStringList{"State Patrol"} << QStringList{"1"}
                         << QStringList{chn({"401", "TROOP A", "", "", "", "", "Troop A"})}
                         << QStringList{"0155.0000/"} << QList<int>{12, 13};
}

void TestWebImport::trunk_systems()
{
    QFETCH(int, sid);
    QFETCH(int, name_option);
    QFETCH(QString, text10);
    QFETCH(int, quickkey);
    QFETCH(QString, name);
    QFETCH(QStringList, sysdata);
    QFETCH(QStringList, trsdata);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, trunkfreqs);
    QFETCH(QList<int>, pictures);

    StubFixture fx;
    QVERIFY(fx.start());
    // A seeded system key and group key make slot 1 look taken, so the import must choose slot 2.
    fx.keys << QStringLiteral("SYSTEM1") << QStringLiteral("group-1- 1");
    ImportRequest req = fx.trunk_request(sid);
    // The ticking happens only for systems with more than one site. In that case the first site is
    // ticked along with those frequencies whose keys start with that site's key plus 'd'. A
    // one-site system such as EDACS keeps the site-frequency ticks add_trunk_rows set.
    if (req.sites.size() > 1) {
        req.sites[0].ticked = true;
        for (SiteFreqRow &f : req.site_freqs)
            f.ticked = f.key.startsWith(req.sites[0].key + QLatin1Char('d'));
    }
    // The integer from the row is cast to NameOption. As system_name shows, option 1 derives the
    // name from text1 and option 2 derives it from text10.
    req.name_option = NameOption(name_option);
    req.text10 = text10;
    req.options.quickkey_position = quickkey;

    // With name option 2, the custom text "Valley/EDACS: 1" has its ':' and '/' turned into '_'
    // while its blank is kept. That gives the system name "Valley_EDACS_ 1".
    const ImportResult r = fx.run(req);
    QVERIFY(r.ok());
    QCOMPARE(r.slot, 2);
    QCOMPARE(r.system_name, name);
    QVERIFY(r.messages.isEmpty());

    const Image &im = fx.st->image;
    const auto &sd = im.sysdata[2];
    QCOMPARE((QStringList{sd[1], sd[2], sd[10], sd[11]}), sysdata);
    // These six sysdata fields come out the same for all four trunk types.
    QCOMPARE((QStringList{sd[3], sd[4], sd[5], sd[13], sd[14], sd[17]}),
             (QStringList{"0", "2", "2", "10", "1111111111", "8"}));
    QStringList trs;
    // Field 5 is left out of this check. For P25, fields 9 to 14 carry the two band-plan rows in
    // the same layout trunk_type_codes checks for trs[9] to trs[15].
    for (int f : {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17})
        trs << im.trsdata[2][f];
    QCOMPARE(trs, trsdata);
    // All twenty group slots are checked. Groups that were made carry "1" in field 5 and every
    // later slot carries "0".
    for (int g = 1; g <= 20; ++g) {
        const auto &gd = im.groupdata[2][g];
        if (g <= groups.size())
            QCOMPARE((QStringList{gd[1], gd[2], gd[3], gd[4], gd[5]}), (QStringList{groups[g - 1], "10", "0", "0", "1"}));
        else
            QCOMPARE(gd[5], QStringLiteral("0"));
    }
    QStringList freqs;
    // Reads trunk rows from row 1 until the first empty frequency. Frequencies come back with four
    // integer and four decimal digits, as in 0851.0125.
    for (int row = 1; !im.trunkfreqs[2][row][1].isEmpty(); ++row)
        freqs << im.trunkfreqs[2][row][1] + QLatin1Char('/') + im.trunkfreqs[2][row][3];
    QCOMPARE(freqs, trunkfreqs);

    // Working file: grid sizes, counts per group, the lines group by group.
    const QStringList wf = fx.workfile(2);
    // For trunked systems the first line holds twenty grid sizes of 200. The second line holds the
    // channel count per group padded with "0", and the channel lines follow group by group.
    QCOMPARE(wf.value(0), counts_line("T", {}, "200"));
    QCOMPARE(wf.value(1), counts_line("T", counts, "0"));
    QCOMPARE(wf.mid(2), lines);

    // Tree: the system node, then one node per group.
    QCOMPARE(r.nodes.size(), 1 + groups.size());
    QCOMPARE(r.nodes[0].key, QStringLiteral("SYSTEM2"));
    QCOMPARE(r.nodes[0].parent_key, QString());
    QCOMPARE(r.nodes[0].text, name);
    QCOMPARE((QList<int>{r.nodes[0].picture, r.nodes[0].selected_picture}), pictures);
    for (int g = 1; g <= groups.size(); ++g) {
        QCOMPARE(r.nodes[g].parent_key, QStringLiteral("SYSTEM2"));
        QCOMPARE(r.nodes[g].key, tree::group_key(2, g));
        QCOMPARE(r.nodes[g].text, groups[g - 1]);
        QCOMPARE((QList<int>{r.nodes[g].picture, r.nodes[g].selected_picture}), (QList<int>{7, 8}));
    }
}

// Fetches agency 50, then fetches each subcategory's frequencies and attaches them to that
// subcategory before conv_rows flattens the whole tree. The result is three rows in two
// subcategories.
void TestWebImport::conventional_agency()
{
    StubFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.client->ws_getAgencyInfo(50));
    QList<Category> cats = fx.client->tables.agency_info.cats;
    for (Category &c : cats)
        for (Subcategory &sc : c.subcats) {
            QVERIFY(fx.client->ws_getSubcatFreqs(sc.scid));
            sc.freqs = fx.client->tables.subcat_freqs;
        }
    ImportRequest req;
    req.data_kind = DataKind::Agencies;
    req.system_text = fx.client->tables.agency_info.agencyName;
    // For agency imports the system is named from system_text. County_text is set only to show
    // that it is not used; conventional imports, by contrast, take their name from it.
    req.county_text = QStringLiteral("Not this");
    req.frequencies = conv_rows(cats);
    QCOMPARE(req.frequencies.size(), 3);
    for (ConvRow &f : req.frequencies)
        f.ticked = true;
    // The quickkey position 4 shows up as sysdata field 2 below.
    req.options.quickkey_position = 4;

    const ImportResult r = fx.run(req);
    QVERIFY(r.ok());
    QCOMPARE(r.slot, 1);
    QVERIFY(r.messages.isEmpty());
    const Image &im = fx.st->image;
    const auto &sd = im.sysdata[1];
    // Conventional systems store "0" in field 10, where trunked ones store their type code.
    QCOMPARE((QStringList{sd[1], sd[2], sd[10], sd[11], sd[15], sd[16], sd[17], sd[14]}),
             (QStringList{"Sheriff", "4", "0", "1", "", "0", "8", "1111111111"}));
    const auto &g1 = im.groupdata[1][1];
    const auto &g2 = im.groupdata[1][2];
    // A group name is the subcategory path with blanks removed and cut to 16 characters, so "North
    // District/Patrol" becomes "NorthDistrict/Pa". Conventional groups carry their group number in
    // field 3, where trunked groups carry "0".
    QCOMPARE((QStringList{g1[1], g1[2], g1[3], g1[4], g1[5]}), (QStringList{"NorthDistrict/Pa", "10", "1", "0", "1"}));
    QCOMPARE((QStringList{g2[1], g2[2], g2[3], g2[4], g2[5]}), (QStringList{"SouthDistrict/Pa", "10", "2", "0", "1"}));
    QCOMPARE(im.groupdata[1][3][5], QStringLiteral("0"));

    const QStringList wf = fx.workfile(1);
    const QString e;
    // Conventional grid sizes are the count plus 5: group 1 holds 2 channels, giving 7, group 2
    // holds 1, giving 6, and empty groups give 5. The fourth field of a channel line carries the
    // tone, with "123.0" as CTCSS and "023" as DCS keeping its zero. The last field is the tag
    // followed by the subcategory path.
    QCOMPARE(wf, (QStringList{
                     counts_line("C", {"7", "6"}, "5"), counts_line("C", {"2", "1"}, "0"),
                     chn({"154.4450", "NPrecinctPDDisp.", e, "123.0", e, e, e, e, e, e, e,
                          "NPrecinctPDDisp./North District/Patrol"}),
                     chn({"155.1900", "N TAC", e, "023", e, e, e, e, e, e, e, "N TAC/North District/Patrol"}),
                     chn({"460.1250", "South Data", e, e, e, e, e, e, e, e, e, "South Data/South District/Patrol"}),
                 }));

    // The result has three nodes, the system and its two groups. Here the group pictures are
    // checked against the tree's named constants.
    QCOMPARE(r.nodes.size(), 3);
    QCOMPARE((QStringList{r.nodes[0].key, r.nodes[0].text}), (QStringList{"SYSTEM1", "Sheriff"}));
    QCOMPARE((QList<int>{r.nodes[0].picture, r.nodes[0].selected_picture}), (QList<int>{1, 2}));
    QCOMPARE((QStringList{r.nodes[2].parent_key, r.nodes[2].key, r.nodes[2].text}),
             (QStringList{"SYSTEM1", "group-1- 2", "SouthDistrict/Pa"}));
    QCOMPARE((QList<int>{r.nodes[2].picture, r.nodes[2].selected_picture}),
             (QList<int>{tree::kGroupPicture, tree::kGroupSelectedPicture}));
}

// Reuses the shared rows of frequencies and their written forms. An empty written form marks a
// frequency the import must refuse.
void TestWebImport::conv_frequencies_data() { freq_rows_data(); }

// A listed frequency goes in with its value, only written in the file's form;
// one the scanner can't take is left out and named with its subcategory.
void TestWebImport::conv_frequencies()
{
    QFETCH(QString, freq);
    QFETCH(QString, written);
    Fixture fx;
    ImportRequest req;
    req.data_kind = DataKind::Conventional;
    req.county_text = QStringLiteral("Lake");
    const QString sub = QStringLiteral("Dispatch/Fire");
    // The rows are built positionally: frequency, description, two empty fields, subcategory, key
    // and ticked. "146.52" must come out as "146.5200".
    req.frequencies = {ConvRow{"146.52", "Before", "", "", sub, "k1", true},
                       ConvRow{freq, "Tried", "", "", sub, "k2", true},
                       ConvRow{"460.0250", "After", "", "", "Tac/Fire", "k3", true}};
    const ImportResult r = fx.run(req);
    QVERIFY(r.ok());
    const QString e;
    QStringList lines{chn({"146.5200", "Before", e, e, e, e, e, e, e, e, e, "Before/" + sub})};
    if (!written.isEmpty())
        lines << chn({written, "Tried", e, e, e, e, e, e, e, e, e, "Tried/" + sub});
    lines << chn({"460.0250", "After", e, e, e, e, e, e, e, e, e, "After/Tac/Fire"});
    // When the tried frequency is refused, group 1 keeps only "Before", giving a count of 1 and a
    // grid of 6. "After" forms group 2 with a count of 1 and a grid of 6 in either case.
    const int in_group1 = written.isEmpty() ? 1 : 2;
    QCOMPARE(fx.workfile(1), QStringList{counts_line("C", {QString::number(in_group1 + 5), "6"}, "5")}
                                 << counts_line("C", {QString::number(in_group1), "1"}, "0") << lines);
    if (written.isEmpty()) {
        QCOMPARE(r.messages.size(), 1);
        // A refused frequency gives exactly one message, built by left_out_text from its
        // subcategory and its frequency as given.
        QCOMPARE(r.messages[0].text, left_out_text(sub, freq));
    } else {
        QVERIFY(r.messages.isEmpty());
    }
}

// ---------------------------------------------------------------- rules

void TestWebImport::filter_sp_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("filtered");
    QTest::addColumn<QString>("name");
    // The two functions differ only on line feed, which filter_sp keeps and clean_import_name
    // drops. Both turn &amp; into &, &quot; and double quotes into ', and commas into ';'. Both
    // drop tab, CR and non-ASCII letters, so "Café Å" keeps only "Caf ".
    QTest::newRow("escaped ampersand") << "A &amp; B" << "A & B" << "A & B";
    QTest::newRow("escaped quote") << "&quot;x&quot;" << "'x'" << "'x'";
    QTest::newRow("comma and quote") << "a,\"b\"" << "a;'b'" << "a;'b'";
    QTest::newRow("tab and CR go") << "a\tb\rc" << "abc" << "abc";
    QTest::newRow("accented letter goes") << QString::fromUtf8("Caf\u00e9 \u00c5") << "Caf " << "Caf ";
    QTest::newRow("line feed stays in text, not in names") << "a\nb" << "a\nb" << "ab";
}

void TestWebImport::filter_sp()
{
    QFETCH(QString, in);
    QFETCH(QString, filtered);
    QFETCH(QString, name);
    QCOMPARE(webdb::filter_sp(in), filtered);
    QCOMPARE(clean_import_name(in), name);
}

void TestWebImport::system_name_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text1_after");
    QTest::addColumn<QString>("text10_after");
    // Option 1 takes text1, removes its blanks, cuts it to 16 characters and writes the result
    // back into text1. Option 2 turns ':', '/', ',', '-', '"' and '*' in text10 into '_', so the
    // 17-character "My_ sys_a_b_c_d_e" loses its last character. Option 0 returns an empty name
    // and leaves both texts as they were.
    QTest::newRow("agency name loses blanks, cut to 16") << 1 << "Los Angeles County Fire" << "x"
                                                          << "LosAngelesCounty" << "LosAngelesCounty" << "x";
    QTest::newRow("custom keeps blanks, unsafe characters") << 2 << "y" << "My: sys/a,b-c\"d*e" << "My_ sys_a_b_c_d_"
                                                           << "y" << "My_ sys_a_b_c_d_";
    QTest::newRow("custom line break dropped") << 2 << "y" << "Two\nLines" << "TwoLines" << "y" << "Two\nLines";
    QTest::newRow("don't change") << 0 << "Keep Me" << "Custom" << "" << "Keep Me" << "Custom";
}

void TestWebImport::system_name()
{
    QFETCH(int, option);
    QFETCH(QString, text1);
    QFETCH(QString, text10);
    QFETCH(QString, name);
    QFETCH(QString, text1_after);
    QFETCH(QString, text10_after);
    // Text1 and text10 are passed as variables and checked afterwards, because option 1 rewrites
    // text1 in place.
    QCOMPARE(create_systekst(NameOption(option), text1, text10), name);
    QCOMPARE(text1, text1_after);
    QCOMPARE(text10, text10_after);
}

void TestWebImport::trunk_ids_and_tags_data()
{
    QTest::addColumn<QString>("talkgroup");
    QTest::addColumn<QString>("subfleet");
    QTest::addColumn<bool>("ltr");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("options"); // 1 display tags, 2 remove spaces, 4 upper case
    QTest::addColumn<QString>("tag");
    // The options value is a bit mask. LTR IDs shorter than six digits are zero-padded and others
    // are kept, and ID "0" is replaced by the subfleet. With display tags on, a non-empty display
    // text wins. Blanks are removed only from descriptions longer than 16 characters: "North
    // Precinct Patrol Units" becomes "NorthPrecinctPat" while "Fire Ops" stays.
    QTest::newRow("LTR 4 digits") << "1234" << "" << true << "001234" << "d" << "" << 3 << "d";
    QTest::newRow("LTR 5 digits") << "12345" << "" << true << "012345" << "d" << "" << 3 << "d";
    QTest::newRow("LTR 6 digits stay") << "123456" << "" << true << "123456" << "d" << "" << 3 << "d";
    QTest::newRow("Motorola stays") << "1234" << "" << false << "1234" << "d" << "" << 3 << "d";
    QTest::newRow("0 takes the subfleet") << "0" << "100-03" << false << "100-03" << "d" << "" << 3 << "d";
    QTest::newRow("display tag used") << "1" << "" << false << "1" << "Long description here" << "ALPHA" << 3
                                      << "ALPHA";
    QTest::newRow("description, blanks removed when long")
        << "1" << "" << false << "1" << "North Precinct Patrol Units" << "ALPHA" << 2 << "NorthPrecinctPat";
    QTest::newRow("short description keeps blanks") << "1" << "" << false << "1" << "Fire Ops" << "ALPHA" << 2
                                                    << "Fire Ops";
    QTest::newRow("long description, no blank removal")
        << "1" << "" << false << "1" << "North Precinct Patrol" << "" << 0 << "North Precinct P";
    // Upper case is applied after filter_sp, so "a &amp; b, \"c\"" becomes "a & b; 'c'" first and
    // then "A & B; 'C'".
    QTest::newRow("upper case after the filter") << "1" << "" << false << "1" << "a &amp; b, \"c\"" << "" << 4
                                                 << "A & B; 'C'";
}

void TestWebImport::trunk_ids_and_tags()
{
    QFETCH(QString, talkgroup);
    QFETCH(QString, subfleet);
    QFETCH(bool, ltr);
    QFETCH(QString, id);
    QFETCH(QString, description);
    QFETCH(QString, display);
    QFETCH(int, options);
    QFETCH(QString, tag);
    // The subfleet is the fifth positional field of TalkgroupRow, and it is used only when the
    // talkgroup is "0".
    TalkgroupRow row{talkgroup, description, display, QStringLiteral("G"), subfleet, QString(), true};
    ImportOptions o;
    o.display_tags = options & 1;
    o.remove_spaces = options & 2;
    o.upper_case = options & 4;
    QCOMPARE(trunk_id(row, ltr), id);
    QCOMPARE(trunk_tag(row, o), tag);
}

void TestWebImport::trunk_type_codes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("flavor");
    QTest::addColumn<QString>("base0");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("trs8");
    QTest::newRow("Motorola Type II") << "Motorola" << "Type II" << "" << "3" << "";
    QTest::newRow("Type I fleet map") << "Motorola" << "Type I" << "" << "1" << "1C0E";
    QTest::newRow("Type IIi fleet map") << "Motorola" << "Type IIi" << "" << "1" << "1C0E";
    QTest::newRow("LTR") << "LTR" << "Standard" << "" << "11" << "";
    QTest::newRow("EDACS any case") << "Edacs" << "Narrowband" << "" << "9" << "";
    QTest::newRow("P25 without band plan") << "Project 25" << "Phase I" << "" << "13" << "";
    QTest::newRow("P25 VHF") << "Project 25" << "Phase I" << "150" << "6" << "";
    QTest::newRow("Motorola UHF") << "Motorola" << "Type II" << "451" << "7" << "";
}

void TestWebImport::trunk_type_codes()
{
    QFETCH(QString, type);
    QFETCH(QString, flavor);
    QFETCH(QString, base0);
    QFETCH(QString, code);
    QFETCH(QString, trs8);
    Tables t;
    // One type and one flavor, both with ID 1, are what the details point at. The eight-entry
    // fleet map is always present, and the two band-plan rows are added only when a base is given.
    t.trstype = {{1, type}};
    t.trsflavor = {{1, 1, flavor}};
    t.trs_details.sType = 1;
    t.trs_details.sFlavor = 1;
    t.trs_details.has_fleetmap = true;
    t.trs_details.fleetmap = QStringList{"A", "M", "2", "L", "", "Q", "x", ""};
    if (!base0.isEmpty())
        t.trs_details.bandplan = {{base0, "12.5", "380"}, {"160", "6.25", "0"}};
    const TrunkDetails d = trunk_details(t);
    std::array<QString, 21> trs;
    // The code is returned and the trs array is filled through the pointer. Fields the function
    // does not set stay default-constructed empty strings.
    QCOMPARE(trunk_type_code(d, &trs), code);
    QCOMPARE(trs[8], trs8);
    // Band-plan rows go three fields each: the first into fields 9 to 11 and the second into 12 to
    // 14. Field 15 stays empty.
    const QStringList plan{trs[9], trs[10], trs[11], trs[12], trs[13], trs[14], trs[15]};
    if (base0.isEmpty())
        QCOMPARE(plan, QStringList(7, QString()));
    else
        QCOMPARE(plan, (QStringList{base0, "12.5", "380", "160", "6.25", "0", ""}));
}

void TestWebImport::conv_tags_and_tones_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("options"); // 1 display tags, 2 remove spaces, 4 upper case
    QTest::addColumn<QString>("tag");
    // Descriptions up to 16 characters stay as they are, and longer ones are shortened. For
    // example, "North Precinct Police Dispatch" becomes "NPrecinctPDDisp." with blank removal, and
    // "Eastside Fire Operations" becomes "Eside FD Ops." without it. When bit 1 is clear, as in
    // the "not wanted" row, the display text is ignored.
    QTest::newRow("short keeps Police") << "City Police" << "" << 3 << "City Police";
    QTest::newRow("shortened, blanks removed") << "North Precinct Police Dispatch" << "" << 3 << "NPrecinctPDDisp.";
    QTest::newRow("short Eastside stays") << "Eastside Fire" << "" << 1 << "Eastside Fire";
    QTest::newRow("shortened with blanks") << "Eastside Fire Operations" << "" << 1 << "Eside FD Ops.";
    QTest::newRow("display tag") << "Whatever it says" << "PD N" << 1 << "PD N";
    QTest::newRow("display tag not wanted") << "Fire Tactical Channel" << "FD TAC" << 2 << "FDTacCh.";
    // Unlike trunk_tag, this path leaves "&amp;" as text and drops the double quotes before
    // upper-casing.
    QTest::newRow("quotes and upper case") << "\"Ops\" &amp; more" << "" << 4 << "OPS &AMP; MORE";
}

void TestWebImport::conv_tags_and_tones()
{
    QFETCH(QString, description);
    QFETCH(QString, display);
    QFETCH(int, options);
    QFETCH(QString, tag);
    ConvRow row{"154.43", description, display, QString(), "A/B", QString(), true};
    ImportOptions o;
    o.display_tags = options & 1;
    o.remove_spaces = options & 2;
    o.upper_case = options & 4;
    QCOMPARE(conv_tag(row, o), tag);
}

void TestWebImport::conv_tones_data()
{
    QTest::addColumn<QString>("subtone");
    QTest::addColumn<QString>("tone");
    // Only the CTCSS value and the DCS code survive, with leading blanks trimmed and DCS keeping
    // its leading zero. NAC values, CSQ, NA and zero all give an empty tone.
    QTest::newRow("CTCSS") << "123.0 PL" << "123.0";
    QTest::newRow("DCS keeps its zero") << " 023 DPL" << "023";
    QTest::newRow("NAC is no tone") << "293 NAC" << "";
    QTest::newRow("CSQ") << "CSQ     " << "";
    QTest::newRow("NA") << "NA      " << "";
    QTest::newRow("zero") << "       0" << "";
}

void TestWebImport::conv_tones()
{
    QFETCH(QString, subtone);
    QFETCH(QString, tone);
    QCOMPARE(conv_tone(subtone), tone);
}

// ---------------------------------------------------------------- trunk frequencies, sites, limits

namespace {

// A trunked system of one category with `talkgroups` ticked talkgroups and
// one site with the given frequencies ("freq/lcn/use"), all ticked.
ImportRequest trunk_request(const QString &type, int talkgroups = 1, const QStringList &freqs = {"851.0125/1/d"})
{
    // Builds a one-site, one-category request with everything ticked. Each frequency entry must
    // hold two slashes, because p[2] is read unchecked. With talkgroups set to 0 the loop adds no
    // talkgroups, so callers can fill their own.
    ImportRequest req;
    req.system_text = QStringLiteral("Test / ") + type;
    req.details.type_name = type;
    req.sites << SiteRow{QStringLiteral("S1"), QStringLiteral("cc1s1"), true};
    for (const QString &f : freqs) {
        const QStringList p = f.split(QLatin1Char('/'));
        req.site_freqs << SiteFreqRow{QStringLiteral("S1"), p[0], p[1], p[2], QString(), true};
    }
    req.categories << CategoryRow{QStringLiteral("Cat"), QString(), true};
    for (int i = 1; i <= talkgroups; ++i)
        req.talkgroups << TalkgroupRow{QString::number(i), QStringLiteral("TG %1").arg(i), QString(),
                                       QStringLiteral("Cat"), QString(), QString(), true};
    return req;
}

// Stops at the first empty frequency or at Image::kTrunkRows, whichever comes first. Each row is
// joined as "frequency/LCN".
QStringList trunk_rows(const Image &im, int slot)
{
    QStringList out;
    for (int row = 1; row < Image::kTrunkRows && !im.trunkfreqs[slot][row][1].isEmpty(); ++row)
        out << im.trunkfreqs[slot][row][1] + QLatin1Char('/') + im.trunkfreqs[slot][row][3];
    return out;
}

} // namespace

void TestWebImport::control_channels_data()
{
    QTest::addColumn<QString>("type");
    // In these rows, the entry marked 'd' is taken as the primary control channel and the one
    // marked 'a' as the alternate. Both "all control channels" and "no option" keep the plain
    // 852.5 too; they differ only in the cap on extra rows.
    QTest::addColumn<int>("options"); // 1 primary, 2 alternate, 4 all
    QTest::addColumn<int>("extra");   // further plain frequencies
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("first");
    const QStringList all{"0851.0125/", "0852.5000/", "0853.7375/"};
    QTest::newRow("primary and alternate") << "Motorola" << 3 << 0 << 2 << QStringList{"0851.0125/", "0853.7375/"};
    QTest::newRow("primary only") << "Motorola" << 1 << 0 << 1 << QStringList{"0851.0125/"};
    QTest::newRow("alternate only, P25") << "Project 25" << 2 << 0 << 1 << QStringList{"0853.7375/"};
    QTest::newRow("all control channels") << "Motorola" << 4 << 0 << 3 << all;
    QTest::newRow("no option: every frequency") << "Motorola" << 0 << 0 << 3 << all;
    // Three nonzero base frequencies plus 120 extras give 123 candidates. The cap is 99 with no
    // option set and 100 with cc_all set.
    QTest::newRow("no option: at most 99") << "Motorola" << 0 << 120 << 99 << all;
    QTest::newRow("all options: at most 100") << "Motorola" << 4 << 120 << 100 << all;
    QTest::newRow("EDACS ignores the options, keeps LCNs")
        << "EDACS" << 7 << 0 << 3 << QStringList{"0851.0125/001", "0852.5000/012", "0853.7375/003"};
    QTest::newRow("LTR") << "LTR" << 1 << 0 << 3 << QStringList{"0851.0125/001", "0852.5000/012", "0853.7375/003"};
}

void TestWebImport::control_channels()
{
    QFETCH(QString, type);
    QFETCH(int, options);
    QFETCH(int, extra);
    QFETCH(int, count);
    QFETCH(QStringList, first);
    // The zero frequency is never stored.
    QStringList freqs{"851.0125/1/d", "852.5/12/", "0/4/d", "853.7375/3/a"};
    // The extras start at 860.0125 and step by 0.025 MHz, with LCNs from 20 upward, so none
    // repeats a base frequency.
    for (int i = 0; i < extra; ++i)
        freqs << QStringLiteral("%1/%2/").arg(860.0125 + 0.025 * i, 0, 'f', 4).arg(20 + i);
    ImportRequest req = trunk_request(type, 1, freqs);
    req.options.cc_primary = options & 1;
    req.options.cc_alternate = options & 2;
    req.options.cc_all = options & 4;
    Fixture fx;
    QVERIFY(fx.run(req).ok());
    const QStringList rows = trunk_rows(fx.st->image, 1);
    QCOMPARE(rows.size(), count);
    QCOMPARE(rows.mid(0, first.size()), first);
}

void TestWebImport::site_checks()
{
    Fixture fx;
    // Several sites, none ticked: refused, nothing written.
    ImportRequest req = trunk_request(QStringLiteral("EDACS"), 1, {"851.0125/1/", "852.0125/2/"});
    req.sites << SiteRow{QStringLiteral("S2"), QStringLiteral("cc1s2"), false};
    req.site_freqs[1].site = QStringLiteral("S2");
    req.sites[0].ticked = false;
    ImportResult r = fx.run(req);
    QCOMPARE(r.outcome, ImportResult::Outcome::NoSiteTicked);
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].text, QStringLiteral("Please select at least one site."));
    QVERIFY(r.nodes.isEmpty());
    QVERIFY(fx.st->image.sysdata[1][1].isEmpty());
    QVERIFY(!QFile::exists(channel_workfile(*fx.st, 1)));

    // Two EDACS sites ticked: warned once, imported with the frequencies of both.
    req.sites[0].ticked = req.sites[1].ticked = true;
    r = fx.run(req);
    QVERIFY(r.ok());
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].title, QStringLiteral("Edacs/LTR LCN warning"));
    QCOMPARE(r.messages[0].text, QStringLiteral("Warning: You selected more than one site, your scanner may not "
                                                "trunk this system properly.\rPlease select only one site."));
    QCOMPARE(trunk_rows(fx.st->image, 1), (QStringList{"0851.0125/001", "0852.0125/002"}));

    // A window shows the warning itself, before anything of the system is made.
    QStringList warned;
    // The next slot is read before the hook is set and before the run, so it names the slot the
    // import will take. The hook then checks that slot's name field and working file at the moment
    // it is called.
    const int next = fx.host.free_system_index();
    fx.host.warn = [&](const ImportMessage &m) {
        const bool untouched = fx.st->image.sysdata[next][1].isEmpty() && !QFile::exists(channel_workfile(*fx.st, next));
        warned << m.title + (untouched ? " before" : " after");
    };
    r = fx.run(req);
    QVERIFY(r.ok());
    QCOMPARE(warned, QStringList{"Edacs/LTR LCN warning before"});
    QVERIFY(r.messages.isEmpty());
    // Clearing the hook makes later runs return their messages in the result again.
    fx.host.warn = nullptr;

    // The same choice of a Motorola system is not warned about; it takes the next slot.
    req.details.type_name = QStringLiteral("Motorola");
    r = fx.run(req);
    QVERIFY(r.ok());
    QCOMPARE(r.slot, 3);
    QVERIFY(r.messages.isEmpty());
}

void TestWebImport::twenty_one_groups_data()
{
    QTest::addColumn<bool>("trunked");
    QTest::newRow("talkgroup categories") << true;
    QTest::newRow("subcategories") << false;
}

void TestWebImport::twenty_one_groups()
{
    QFETCH(bool, trunked);
    // 21 categories; the first has two entries, the others one each.
    ImportRequest req = trunk_request(QStringLiteral("Motorola"), 0);
    req.data_kind = trunked ? DataKind::TrunkSystems : DataKind::Conventional;
    req.county_text = QStringLiteral("County");
    for (int c = 1; c <= 21; ++c)
        for (int n = 0; n < (c == 1 ? 2 : 1); ++n) {
            const QString cat = QStringLiteral("Cat %1").arg(c);
            const QString descr = c == 21 ? QStringLiteral("LEFT OUT") : QStringLiteral("TG");
            req.talkgroups << TalkgroupRow{QString::number(100 * c + n), descr, QString(), cat, QString(), QString(),
                                           true};
            // The frequencies are 155.1 plus 0.0125 times (10c+n), which differ for every entry.
            // Each one sits in subcategory "Cat c/All".
            req.frequencies << ConvRow{QString::number(155.1 + 0.0125 * (10 * c + n), 'f', 4), descr, QString(),
                                       QString(), cat + QStringLiteral("/All"), QString(), true};
        }
    Fixture fx;
    const ImportResult r = fx.run(req);
    QVERIFY(r.ok());
    const QString what = trunked ? QStringLiteral("categories (1 talkgroups)") : QStringLiteral("subcategories (1 frequencies)");
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].text, QStringLiteral("Only 20 groups can be made: 1 more ") + what +
                                     QStringLiteral(" were left out."));
    // There are twenty-one nodes: the system and twenty groups. The working file has two count
    // lines plus 2 + 19 channel lines.
    QCOMPARE(r.nodes.size(), 21);
    QCOMPARE(r.nodes.last().key, tree::group_key(1, 20));
    for (int g = 1; g <= 20; ++g)
        QCOMPARE(fx.st->image.groupdata[1][g][5], QStringLiteral("1"));

    const QStringList wf = fx.workfile(1);
    QCOMPARE(wf.value(1), counts_line(trunked ? "T" : "C", {"2"}, "1"));
    QCOMPARE(wf.size(), 2 + 21);
    QVERIFY(!wf.join('\n').contains(QStringLiteral("LEFT OUT")));
}

void TestWebImport::talkgroup_limits()
{
    // 501 talkgroups of one category: 500 count, 200 fit the group.
    Fixture fx;
    // Of 501 talkgroups only 500 count, and 200 fit in group 1, so 300 are reported as left out.
    // The file keeps two count lines and the first 200 talkgroups, ending with "TG 200".
    ImportResult r = fx.run(trunk_request(QStringLiteral("Motorola"), 501));
    QVERIFY(r.ok());
    QCOMPARE(r.messages.size(), 2);
    QCOMPARE(r.messages[0].text, QStringLiteral("TG Limit reached"));
    QCOMPARE(r.messages[1].text, QStringLiteral("Group 1 holds at most 200 channels: 300 talkgroups were left out."));
    QStringList wf = fx.workfile(1);
    QCOMPARE(wf.value(1), counts_line("T", {"200"}, "0"));
    QCOMPARE(wf.size(), 202);
    QCOMPARE(wf.last(), chn({"200", "TG 200", "", "", "", "", "TG 200"}));

    // 201 frequencies of one subcategory: the grid size and the lines stop at 200.
    ImportRequest conv;
    conv.data_kind = DataKind::Conventional;
    conv.county_text = QStringLiteral("Big County");
    // There are 201 frequencies from 451.0 in steps of 0.0125. The grid size stops at 200 rather
    // than the count plus 5. County text "Big County" names the system "BigCounty", in slot 2
    // because the first run took slot 1.
    for (int i = 0; i < 201; ++i)
        conv.frequencies << ConvRow{QStringLiteral("%1").arg(451.0 + 0.0125 * i, 0, 'f', 4), QStringLiteral("F"),
                                    QString(), QString(), QStringLiteral("Sub/Cat"), QString(), true};
    r = fx.run(conv);
    QVERIFY(r.ok());
    QCOMPARE(r.slot, 2);
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].text, QStringLiteral("Group 1 holds at most 200 channels: 1 frequencies were left out."));
    wf = fx.workfile(2);
    QCOMPARE(wf.value(0), counts_line("C", {"200"}, "5"));
    QCOMPARE(wf.value(1), counts_line("C", {"200"}, "0"));
    QCOMPARE(wf.size(), 202);
    QCOMPARE(fx.st->image.sysdata[2][1], QStringLiteral("BigCounty"));
}

// ---------------------------------------------------------------- refusals

void TestWebImport::refusals_leave_image_unchanged_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no free slot") << "full";
    QTest::newRow("working file not writable") << "unwritable";
    QTest::newRow("talkgroup call fails") << "call";
    QTest::newRow("choice read in part") << "partly";
}

void TestWebImport::refusals_leave_image_unchanged()
{
    QFETCH(QString, fault);
    StubFixture fx;
    // Slot 1 holds a system; slot 2 is the free one.
    fx.keys << QStringLiteral("SYSTEM1");
    fx.st->image.sysdata[1][1] = QStringLiteral("Existing");
    fx.st->image.groupdata[1][1][1] = QStringLiteral("Group1");
    const auto sysdata = fx.st->image.sysdata;
    const auto trsdata = fx.st->image.trsdata;

    // This calls the free helper, not StubFixture's member, so no stub is needed except in the
    // "call" case.
    ImportRequest req = trunk_request(QStringLiteral("Motorola"), 3);
    ImportResult r;
    if (fault == QLatin1String("full")) {
        // A host that answers 0 reports that no slot is free, and the result's slot then stays 0
        // as well.
        fx.host.free_system_index = [] { return 0; };
        r = fx.run(req);
        QCOMPARE(r.outcome, ImportResult::Outcome::NoFreeSlot);
    } else if (fault == QLatin1String("unwritable")) {
        // A folder created at the working file's path makes the write fail. The message must name
        // that path.
        QVERIFY(QDir().mkpath(channel_workfile(*fx.st, 2))); // a folder where the file goes
        r = fx.run(req);
        QCOMPARE(r.outcome, ImportResult::Outcome::WriteFailed);
        QVERIFY(r.messages.value(0).text.contains(channel_workfile(*fx.st, 2)));
    } else if (fault == QLatin1String("partly")) {
        // Everything ticked, but a call failed while the choice was read.
        req.partly_loaded = true;
        req.text1 = QStringLiteral("Name box");
        for (SiteRow &s : req.sites)
            s.ticked = true;
        r = fx.run(req);
        QCOMPARE(r.outcome, ImportResult::Outcome::PartlyLoaded);
        QCOMPARE(r.messages.size(), 1);
        QVERIFY(r.messages[0].text.contains(QStringLiteral("choose the system again")));
        QCOMPARE(r.text1, QStringLiteral("Name box"));
    } else {
        // The window fetches the whole system before anything can be ticked and
        // imported: a failed call stops it there.
        QVERIFY(fx.start({QStringLiteral("--fault"), QStringLiteral("getTrsTalkgroups")}));
        QString why;
        QVERIFY(!fetch_trunk_system(*fx.client, 101, &why));
        QVERIFY(!why.isEmpty());
    }
    if (fault != QLatin1String("call")) {
        QVERIFY(r.nodes.isEmpty());
        QCOMPARE(r.slot, 0);
    }
    // After every fault the image is unchanged. Slot 2's group data and trunk rows were never
    // built, and no regular file sits at its working-file path; isFile is used because the
    // unwritable case leaves a folder there.
    QVERIFY(fx.st->image.sysdata == sysdata);
    QVERIFY(fx.st->image.trsdata == trsdata);
    QCOMPARE(fx.st->image.groupdata[1][1][1], QStringLiteral("Group1"));
    QVERIFY(!fx.st->image.groupdata.built(2));
    QVERIFY(!fx.st->image.trunkfreqs.built(2));
    QVERIFY(!QFileInfo(channel_workfile(*fx.st, 2)).isFile());
}

// Runs the test slots without a GUI application. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestWebImport)
#include "test_web_import.moc"
