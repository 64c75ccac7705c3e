// The XML page interface: page routines, list and system page parsers, the
// listing, the conversions into systems, and page fetches against the stand-in.
#include "core/appstate.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "support/freq_rows.h"
#include "support/testenv.h"
#include "support/webdb_stub_process.h"
#include "webdb_client/xml_convert.h"
#include "webdb_client/xml_page_fetch.h"
#include "webdb_client/xml_pages.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace xmlpage;

namespace {

QString data_dir() { return QStringLiteral(ZEK_TEST_DATA "/xmlpages"); }

// Reads a fixture page as UTF-8 and gives an empty string when the file cannot be opened, so a
// missing fixture shows up as a failed size or text check further on.
QString page_file(const QString &name)
{
    QFile f(data_dir() + QStringLiteral("/xml/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The system tree as the main window keeps it: keys in the order added.
struct FakeTree
{
    QStringList keys;
    QStringList texts;
    QStringList parents;
    // The lambdas capture this, so the FakeTree must outlive the returned SystemTarget and every
    // call made through it; each add_node appends one entry to all three lists, and the two int
    // picture arguments are ignored.
    SystemTarget target()
    {
        SystemTarget t;
        t.tree_keys = [this] { return keys; };
        // Seeded keys never reach texts or parents, so those lists are offset from keys by the
        // number of seeded entries.
        t.add_node = [this](const QString &parent, const QString &key, const QString &text, int, int) {
            keys << key;
            texts << text;
            parents << parent;
        };
        return t;
    }
};

} // namespace

class TestXmlPages : public QObject
{
    Q_OBJECT

private:
    // Fetches one page from the stand-in and waits for its end.
    PageReply fetch(PageFetcher &f, const WebdbStubProcess &stub, Kind kind, const QString &value,
                    const QString &user = {}, const QString &pass = {})
    {
        // The callback writes into out and done by reference, and qWaitFor runs the event loop
        // until done is set or 20 s pass; on a time-out only a warning is logged, and the default
        // PageReply is returned for the caller's r.ok check to judge.
        PageReply out;
        bool done = false;
        // Every fetch goes to the stub's local port under the xml1.1 path; request_url adds the
        // kind and the value to this base.
        const QString base = QStringLiteral("http://127.0.0.1:%1/apps/xml1.1/").arg(stub.port());
        f.fetch(kind, request_url(base, kind, value), user, pass, [&](const PageReply &r) {
            out = r;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning("no end of the fetch");
        return out;
    }

private slots:
    // QtTest runs these slots in declaration order, and each *_data slot supplies the rows for the
    // slot of the same name without the suffix.
    void page_routines_data();
    void page_routines();
    void lists();
    void system_page();
    void tags_data();
    void tags();
    void browse_and_create_data();
    void browse_and_create();
    void credentials();
    void page_fails_data();
    void page_fails();
    void conventional_county();
    void conv_frequencies_data();
    void conv_frequencies();
    void left_out_lines_told_data();
    void left_out_lines_told();
    void listing_name_stays_in_folder();
    void fcc_address_data();
    void fcc_address();
};

void TestXmlPages::page_routines_data()
{
    // One table drives four routines; arg is the attribute name for attr, the id prefix for id,
    // the piece index for piece, and is unused for inner.
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("attr") << "attr" << "<state stid=\"4\" state_code=\"RI\"" << "state_code" << "RI";
    // When an attribute appears twice, the first value is the one returned.
    QTest::newRow("attr first of two") << "attr" << "<a name=\"x\" name=\"y\"" << "name" << "x";
    QTest::newRow("attr absent") << "attr" << "<a b=\"1\"" << "name" << "";
    // With no closing quote, no value is returned.
    QTest::newRow("attr unclosed") << "attr" << "<a name=\"x" << "name" << "";
    QTest::newRow("inner text") << "inner" << "<state>Rhode Island</state>" << "" << "Rhode Island";
    QTest::newRow("inner text missing") << "inner" << "<state/>" << "" << "";
    QTest::newRow("id of six digits whole") << "id" << "<county ctid=\"123456\" name=\"B\"" << "ctid=" << "123456";
    QTest::newRow("id of two digits") << "id" << "<trs sid=\"77\" name=\"x\"" << "sid=" << "77";
    // An id whose text does not start with digits reads as empty.
    QTest::newRow("id not a number") << "id" << "<trs sid=\"x1\"" << "sid=" << "";
    // Pieces split on '>' and count from 0: "a>b>c" gives a=0, b=1, c=2.
    QTest::newRow("piece 2") << "piece" << "a>b>c" << "2" << "c";
    // 400 '>' followed by "x" makes 401 pieces, yet index 301 still reads empty, which shows the
    // 300-piece cap.
    QTest::newRow("piece beyond 300") << "piece" << QString(400, '>') + "x" << "301" << "";
}

void TestXmlPages::page_routines()
{
    QFETCH(QString, routine);
    QFETCH(QString, text);
    QFETCH(QString, arg);
    QFETCH(QString, expected);
    QString got;
    // The last branch covers "piece", turning arg into the index with toInt.
    if (routine == "attr")
        got = xml_attr(text, arg);
    else if (routine == "inner")
        got = xml_inner_text(text);
    else if (routine == "id")
        got = read_id(text, arg);
    else
        got = xml_piece(text, arg.toInt());
    QCOMPARE(got, expected);
}

void TestXmlPages::lists()
{
    const auto states = parse_states(page_file("sl_1.xml"));
    QCOMPARE(states.size(), 2);
    // Index 1 is the second state; its raw piece still carries the stid attribute for read_id.
    QCOMPARE(states[1].text, QString("RI / Rhode Island"));
    QCOMPARE(read_id(states[1].piece, "stid="), QString("40"));

    // Sorted by their text; each piece stays with its entry.
    const auto systems = parse_systems(page_file("ctid_123456.xml"));
    // "Bristol…" sorts before "Rhode…", and each piece's sid moves with its text, so sorting never
    // mixes up ids.
    QCOMPARE(systems.size(), 2);
    QCOMPARE(systems[0].text, QString("Bristol LTR - LTR"));
    QCOMPARE(read_id(systems[0].piece, "sid="), QString("77"));
    QCOMPARE(systems[1].text, QString("Rhode Island Statewide & Comms - Motorola"));
    QCOMPARE(read_id(systems[1].piece, "sid="), QString("60001"));

    // Only pieces 1..300 are read.
    QString many = "<county_result>";
    // Piece 0 is the "<county_result" opening, so the 310 counties sit in pieces 1 to 310 and only
    // the first 300 of them are kept.
    for (int i = 0; i < 310; ++i)
        many += QStringLiteral("<county ctid=\"%1\" name=\"C%1\"/>").arg(i + 1);
    QCOMPARE(parse_counties(many).size(), 300);
}

void TestXmlPages::system_page()
{
    // clean_page must run before parse_system_page; the parser is given the cleaned text.
    const TrsPage p = parse_system_page(clean_page(page_file("sid_60001.xml")));
    QCOMPARE(p.sid, QString("60001"));
    // system_name gives the first 16 characters of the system name, here "Rhode Island Sta".
    QCOMPARE(p.system_name(), QString("Rhode Island Sta"));
    QCOMPARE(p.type_name, QString("Motorola"));
    QCOMPARE(p.flavor_name, QString("Type II"));
    QCOMPARE(p.sites.size(), 2);
    // entry() joins the site name and call sign with " / " and gives the name alone when there is
    // no call sign.
    QCOMPARE(p.sites[0].entry(), QString("Providence Simulcast / WPXY123"));
    QCOMPARE(p.sites[1].entry(), QString("Bristol/Warren"));
    QCOMPARE(p.sites[0].channels.size(), 3);
    QCOMPARE(p.sites[0].channels[2].use, QString("a"));
    // Groups in order of first appearance; a talkgroup without a group is "unknown".
    QStringList groups;
    for (const TrsGroup &g : p.groups)
        groups << g.name;
    QCOMPARE(groups, QStringList({"Police", "Fire", "unknown"}));
    QCOMPARE(p.groups[2].tgs[0].id(), QString("3003"));
    QCOMPARE(p.all_tgs.size(), 4);
    QCOMPARE(p.groups[1].tgs[0].desc, QString("Fire; Dispatch")); // commas never reach the files

    // Band plan and fleet map.
    const TrsPage b = parse_system_page(clean_page(
        "<trs sid=\"5\" name=\"V\" type=\"0\" flavor=\"1\">\n<fleetmap b0=\"A\" b1=\"J\" b2=\"Q\" b3=\"L\"/>\n"
        "<bandplan base=\"136.0\" offset=\"380\" spacing=\"12.5\"/><bandplan base=\"210.0\" offset=\"0\" spacing=\"25\"/>\n"
        "</talkgroups>"));
    QCOMPARE(b.band, QString("UHF"));
    QCOMPARE(b.bandplan.size(), 2);
    // Five fleet slots, joined, read "1AE00"; b0 to b3 of the fleetmap line feed them.
    QCOMPARE(b.fleet[0] + b.fleet[1] + b.fleet[2] + b.fleet[3] + b.fleet[4], QString("1AE00"));
}

void TestXmlPages::tags_data()
{
    // The meaning of "in" depends on kind: "disp|desc" for trs, the decimal id for ltr, the
    // channel name for conv and the raw tone field for tone.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trunk disp wins") << "trs" << "PD|Police Dispatch Main" << "PD";
    // With no display text, a description of 15 characters is kept as it is.
    QTest::newRow("trunk short desc kept") << "trs" << "|Police Dispatch" << "Police Dispatch";
    // A longer description becomes a 16-character tag: "NOR Police TAC O".
    QTest::newRow("trunk long desc shortened") << "trs" << "|Northern Police Tactical Ops" << "NOR Police TAC O";
    // LTR ids of four or five digits are zero-padded to six; three-digit ids and six-digit ids are
    // left unchanged.
    QTest::newRow("LTR five digits") << "ltr" << "10203" << "010203";
    QTest::newRow("LTR four digits") << "ltr" << "1020" << "001020";
    QTest::newRow("LTR six digits") << "ltr" << "102030" << "102030";
    QTest::newRow("LTR three digits") << "ltr" << "102" << "102";
    QTest::newRow("conv short kept") << "conv" << "Police Dispatch" << "Police Dispatch";
    // The 30-character name is shortened to exactly 16 characters, "NPrecinctPDDisp.".
    QTest::newRow("conv long") << "conv" << "North Precinct Police Dispatch" << "NPrecinctPDDisp.";
    QTest::newRow("tone PL") << "tone" << "123.0 " << "123.0";
    // Only the code before the space is kept, so "023 D" gives "023"; a tone made only of spaces
    // gives an empty string.
    QTest::newRow("tone DCS") << "tone" << "023 D" << "023";
    QTest::newRow("tone empty") << "tone" << " " << "";
}

void TestXmlPages::tags()
{
    QFETCH(QString, kind);
    QFETCH(QString, in);
    QFETCH(QString, expected);
    QString got;
    if (kind == "trs") {
        Talkgroup tg;
        // section 0 is the text before '|', and section(…, 1) is everything after it, so a leading
        // '|' leaves disp empty.
        tg.disp = in.section('|', 0, 0);
        tg.desc = in.section('|', 1);
        got = trs_tag(tg);
    } else if (kind == "ltr") {
        Talkgroup tg;
        tg.dec = in;
        got = trs_id(tg, "LTR");
    } else if (kind == "conv") {
        got = conv_tag(in);
    } else {
        got = conv_tone(in);
    }
    QCOMPARE(got, expected);
}

void TestXmlPages::browse_and_create_data()
{
    QTest::addColumn<bool>("per_site");
    QTest::newRow("a system per site") << true;
    QTest::newRow("one system") << false;
}

void TestXmlPages::browse_and_create()
{
    QFETCH(bool, per_site);
    // env is declared before st so that the state is destroyed before its environment.
    TestEnv env;
    auto st = env.make_state();
    WebdbStubProcess stub;
    QVERIFY(stub.start({"--data", data_dir()}));
    PageFetcher f;

    // Country, state, county, system, each from the page before.
    PageReply r = fetch(f, stub, Kind::States, "1");
    QVERIFY2(r.ok, qPrintable(r.message));
    // Each id comes from parsing the page fetched just before, so a parser fault shows up at the
    // first fetch that depends on it.
    const QString stid = read_id(parse_states(r.raw)[1].piece, "stid=");
    r = fetch(f, stub, Kind::Counties, stid);
    QVERIFY2(r.ok, qPrintable(r.message));
    const QString ctid = read_id(parse_counties(r.raw)[0].piece, "ctid=");
    QCOMPARE(ctid, QString("123456"));
    r = fetch(f, stub, Kind::CountySystems, ctid);
    QVERIFY2(r.ok, qPrintable(r.message));
    const auto systems = parse_systems(r.raw);
    // systems[1] is the system with sid 60001, as the lists test showed.
    r = fetch(f, stub, Kind::TrsSystem, read_id(systems[1].piece, "sid="));
    QVERIFY2(r.ok, qPrintable(r.message));
    const TrsPage page = parse_system_page(clean_page(r.raw));

    FakeTree tree;
    // With SYSTEM1 taken, the first system made lands in slot 2.
    tree.keys << "SYSTEM1"; // slot 1 is taken
    TrsOptions opt;
    opt.per_site = per_site;
    opt.qkey_index = 4;
    // Sites 0 and 1 are ticked, with groups 0 and 2 out of Police, Fire and unknown, so Police and
    // unknown are imported and Fire is skipped.
    const Outcome out = create_trs_systems(*st, page, {0, 1}, {0, 2}, opt, tree.target());
    QCOMPARE(out.notices, QStringList());
    const Image &im = st->image;
    if (per_site) {
        QCOMPARE(out.made, QList<int>({2, 3}));
        // Field 19 holds the site's call sign: WPXY123 for site 0 and empty for site 1, which has
        // none.
        QCOMPARE(im.sysdata[2][19], QString("WPXY123"));
        QCOMPARE(im.sysdata[3][19], QString(""));
        // Control channels only: the "d" and "a" lines of each site.
        QCOMPARE(im.trunkfreqs[2][1][1], QString("851.0125"));
        QCOMPARE(im.trunkfreqs[2][2][1], QString("853.2500"));
        QCOMPARE(im.trunkfreqs[2][3][1], QString());
        QCOMPARE(im.trunkfreqs[3][1][1], QString("854.1000"));
        // Each system's group nodes follow it before the next system is added, with group keys
        // numbered within that system.
        QCOMPARE(tree.keys, QStringList({"SYSTEM1", "SYSTEM2", "group-2- 1", "group-2- 2", "SYSTEM3", "group-3- 1",
                                         "group-3- 2"}));
    } else {
        QCOMPARE(out.made, QList<int>({2}));
        // In one system the second site's control channel follows site 0's two, in slot 3.
        QCOMPARE(im.trunkfreqs[2][3][1], QString("854.1000"));
        QCOMPARE(im.sysdata[2][19], QString("")); // the last site's call sign
        QCOMPARE(tree.keys, QStringList({"SYSTEM1", "SYSTEM2", "group-2- 1", "group-2- 2"}));
    }
    // The checks below hold for both rows, because slot 2 is filled either way.
    QCOMPARE(im.sysdata[2][1], QString("Rhode Island Sta"));
    QCOMPARE(im.sysdata[2][2], QString("4"));
    QCOMPARE(im.sysdata[2][10], QString("3"));
    QCOMPARE(im.sysdata[2][11], QString("2"));
    QCOMPARE(im.sysdata[2][12], QString("https://www.radioreference.com/modules.php?name=TRSDB&sid=60001"));
    QCOMPARE(im.groupdata[2][1][1], QString("Police"));
    QCOMPARE(im.groupdata[2][2][1], QString("unknown"));
    QCOMPARE(im.groupdata[2][2][3], QString("2"));
    QCOMPARE(im.groupdata[2][3][5], QString("0"));
    QCOMPARE(im.sys_modified[2], 1);
    // parents holds no entry for the seeded SYSTEM1, so index 2 is the second group node, whose
    // parent is SYSTEM2.
    QCOMPARE(tree.parents[2], QString("SYSTEM2"));

    bool ok = false;
    const QStringList work = read_text_lines(channel_workfile(*st, 2), &ok);
    QVERIFY(ok);
    // Two header lines, then one CHN line for each ticked talkgroup: 1001 and 1002 from Police and
    // 3003 from unknown.
    QCOMPARE(work.size(), 5);
    QVERIFY(work[0].startsWith("T,\"200\",\"200\","));
    QVERIFY(work[1].startsWith("T,\"2\",\"1\",\"0\","));
    // When a talkgroup has display text, that text becomes the tag, and the full description goes
    // in the last field.
    QCOMPARE(work[2], QString("CHN,\"1001\",\"PD Disp\",\"\",\"\",\"\",\"\",\"Police Dispatch\""));
    QCOMPARE(work[3], QString("CHN,\"1002\",\"NOR Police TAC O\",\"\",\"\",\"\",\"\",\"Northern Police Tactical Operations\""));
    QCOMPARE(work[4], QString("CHN,\"3003\",\"Misc\",\"\",\"\",\"\",\"\",\"Misc & Other\""));

    // Nothing is free any more: nothing is made, the user is told.
    const int max = st->max_systems();
    for (int s = 4; s <= max; ++s)
        tree.keys << QStringLiteral("SYSTEM%1").arg(s);
    if (!per_site)
        tree.keys << "SYSTEM3";
    // One site and one group with no free slot: made stays empty and a single notice explains why.
    const Outcome none = create_trs_systems(*st, page, {0}, {0}, opt, tree.target());
    QVERIFY(none.made.isEmpty());
    QCOMPARE(none.notices.size(), 1);
}

void TestXmlPages::credentials()
{
    // Passwords with any characters; never in an address.
    const QString pass = QStringLiteral("p@ss#w:rd&?=");
    WebdbStubProcess stub;
    QVERIFY(stub.start({"--data", data_dir(), "--auth", "scanner:" + pass}));
    PageFetcher f;
    // A user name padded with spaces still logs in against the stub's "scanner" account.
    PageReply r = fetch(f, stub, Kind::States, "1", " scanner ", pass);
    QVERIFY2(r.ok, qPrintable(r.message));
    r = fetch(f, stub, Kind::States, "1", "scanner", "wrong");
    QVERIFY(!r.ok);
    // A wrong password sets refused, and the fixed message below is what the user sees.
    QVERIFY(r.refused);
    QCOMPARE(r.message, QString("Radioreference server refused connection, check username/password."));
    // "ss" appears in the password but not in "scanner", so no recorded path may contain it.
    for (const QJsonObject &o : stub.requests())
        QVERIFY(!o.value("path").toString().contains("ss"));
}

void TestXmlPages::page_fails_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("message");
    // Each row gives stub switches, a sid, and the text the failure message must contain; sid 999
    // is cut short and sid 12 has no page.
    QTest::newRow("cut short") << QStringList() << "999" << "incomplete";
    QTest::newRow("no answer in time") << QStringList({"--slow", "4000"}) << "60001" << "did not answer in time";
    QTest::newRow("missing page") << QStringList() << "12" << "404";
}

void TestXmlPages::page_fails()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, sid);
    QFETCH(QString, message);
    TestEnv env;
    // A slow stub is meant to answer after the time-out: no slack for that fetch.
    if (switches.contains(QStringLiteral("--slow")))
        timing::set_reply_slack(0);
    WebdbStubProcess stub;
    QVERIFY(stub.start(QStringList({"--data", data_dir()}) + switches));
    PageFetcher f;
    const PageReply r = fetch(f, stub, Kind::TrsSystem, sid);
    QVERIFY(!r.ok);
    QVERIFY2(r.message.contains(message), qPrintable(r.message));
    // After a failure the fetcher is no longer busy, so a later fetch can start.
    QVERIFY(!f.busy());
}

void TestXmlPages::conventional_county()
{
    TestEnv env;
    auto st = env.make_state();
    WebdbStubProcess stub;
    QVERIFY(stub.start({"--data", data_dir()}));
    PageFetcher f;
    PageReply r = fetch(f, stub, Kind::CountySystems, "123456");
    QVERIFY2(r.ok, qPrintable(r.message));
    // County pages go through clean_page_conv, not clean_page, before they are parsed.
    const CountyPage county = parse_category_page(clean_page_conv(r.raw));
    QCOMPARE(county.subcats.size(), 2);
    QCOMPARE(county.subcats[0].name, QString("Police & Fire"));
    QCOMPARE(county.subcats[0].category, QString("Bristol County"));
    QCOMPARE(county.agencies.size(), 1);

    ConvInput in;
    in.name = "Bristol";
    // This address ends up in the new system's field 12.
    in.page_address = site_page("name=RR&ctid=123456").toString();
    int listed = 0, counted = 0;
    for (const Subcat &s : county.subcats) {
        const QString label = s.name + "/" + s.category;
        in.labels << label;
        r = fetch(f, stub, Kind::SubcatFreqs, s.scid());
        QVERIFY2(r.ok, qPrintable(r.message));
        const FreqPage fp = parse_freq_page(clean_page_conv(r.raw), label);
        counted += fp.count;
        for (const ConvFreq &c : fp.rows)
            in.rows << ConvRow{c, int(in.labels.size()), true};
        listed += fp.rows.size();
    }
    QCOMPARE(counted, 4);
    QCOMPARE(listed, 3); // the line without an output frequency is counted, not listed
    FakeTree tree;
    const Outcome out = create_conv_system(*st, in, tree.target());
    // The tree starts empty, so the conventional system takes slot 1.
    QCOMPARE(out.made, QList<int>({1}));
    QCOMPARE(tree.keys, QStringList({"SYSTEM1", "group-1- 1", "group-1- 2"}));
    const Image &im = st->image;
    QCOMPARE(im.sysdata[1][10], QString("0"));
    QCOMPARE(im.sysdata[1][11], QString("1"));
    QCOMPARE(im.sysdata[1][12], QString("https://www.radioreference.com/modules.php?name=RR&ctid=123456"));
    // The group name is the label with its spaces removed, cut to 16 characters:
    // "Police&Fire/Bris".
    QCOMPARE(im.groupdata[1][1][1], QString("Police&Fire/Bris"));
    QCOMPARE(im.groupdata[1][2][3], QString("2"));
    bool ok = false;
    const QStringList work = read_text_lines(channel_workfile(*st, 1), &ok);
    QVERIFY(ok);
    QCOMPARE(work.size(), 5);
    QVERIFY(work[0].startsWith("C,\"7\",\"6\",\"5\","));
    QVERIFY(work[1].startsWith("C,\"2\",\"1\",\"0\","));
    // Frequencies are written with four decimals, and the last field joins the tag with the
    // subcategory label.
    QCOMPARE(work[2], QString("CHN,\"154.4300\",\"BristolPDDisp.N\",\"\",\"123.0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                              "\"BristolPDDisp.N/Police & Fire/Bristol County\""));
    QVERIFY(work[3].contains("\"155.1000\",\"Fire\",\"\",\"\","));     // a NAC is no tone
    QVERIFY(work[4].contains("\"453.2500\",\"Public Works\",\"\",\"023\",")); // DCS
}

// The freq and written columns come from the shared freq_rows_data rows.
void TestXmlPages::conv_frequencies_data() { freq_rows_data(); }

// As in the import window: the value goes in as the page lists it, or the
// frequency is left out and named with its group.
void TestXmlPages::conv_frequencies()
{
    QFETCH(QString, freq);
    QFETCH(QString, written);
    TestEnv env;
    auto st = env.make_state();
    ConvInput in;
    in.name = "Lake";
    in.labels = {"Dispatch/Fire"};
    // The first row is always valid and is written as 146.5200; only the second row's frequency
    // changes between rows.
    in.rows = {ConvRow{ConvFreq{"146.52", "Before", "Dispatch/Fire", "", ""}, 1, true},
               ConvRow{ConvFreq{freq, "Tried", "Dispatch/Fire", "", ""}, 1, true}};
    FakeTree tree;
    const Outcome out = create_conv_system(*st, in, tree.target());
    QCOMPARE(out.made, QList<int>({1}));
    const QStringList work = read_text_lines(channel_workfile(*st, 1));
    // A left-out frequency leaves the two header lines and "Before"; an accepted one adds a fourth
    // line.
    QCOMPARE(work.size(), written.isEmpty() ? 3 : 4);
    QVERIFY(work[1].startsWith(written.isEmpty() ? "C,\"1\",\"0\"," : "C,\"2\",\"0\","));
    QVERIFY(work[2].startsWith("CHN,\"146.5200\",\"Before\","));
    if (written.isEmpty()) {
        // The expected notice is built with left_out_text, so the wording comes from the same
        // routine the import uses.
        QCOMPARE(out.notices, QStringList{left_out_text("Dispatch/Fire", freq)});
    } else {
        QVERIFY(work[3].startsWith("CHN,\"" + written + "\",\"Tried\","));
        QVERIFY(out.notices.isEmpty());
    }
}

void TestXmlPages::left_out_lines_told_data()
{
    QTest::addColumn<bool>("trunked");
    QTest::addColumn<bool>("per_site");    // a trunked system for each of two sites
    QTest::addColumn<QList<int>>("sizes"); // lines of the ticked groups, in order
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("written");      // channel lines in the working file
    const QString warning = QStringLiteral("WARNING: You are importing more than 200 trunk id's but your scanner can "
                                           "only store 200 TG id's per system!");
    // Twenty groups of one line and a 21st group of three: only 20 groups are made, and the 21st
    // group's 3 lines are reported.
    QList<int> twenty_one(20, 1);
    twenty_one << 3;
    QTest::newRow("trunked, 21 groups") << true << false << twenty_one
                                        << QStringList{"Only 20 groups can be made: 1 more categories (3 talkgroups) "
                                                       "were left out."}
                                        << 20;
    // Per site there are two systems, yet the 50 left-out talkgroups above the 200 limit are
    // reported only once.
    QTest::newRow("trunked per site, one group of 250")
        << true << true << QList<int>{250}
        << QStringList{"Group 1 holds at most 200 channels: 50 talkgroups were left out."} << 200;
    // 260 talkgroups trigger the 200-id warning first; group 1 is cut to 200, so 200 + 10 = 210
    // lines are written.
    QTest::newRow("trunked, 250 and 10")
        << true << false << QList<int>{250, 10}
        << QStringList{warning, "Group 1 holds at most 200 channels: 50 talkgroups were left out."} << 210;
    QTest::newRow("conventional, 21 groups")
        << false << false << twenty_one
        << QStringList{"Only 20 groups can be made: 1 more subcategories (3 frequencies) were left out."} << 20;
    // 205 frequencies in one group: 200 are written and 5 are reported.
    QTest::newRow("conventional, one group of 205")
        << false << false << QList<int>{205}
        << QStringList{"Group 1 holds at most 200 channels: 5 frequencies were left out."} << 200;
}

void TestXmlPages::left_out_lines_told()
{
    QFETCH(bool, trunked);
    QFETCH(bool, per_site);
    QFETCH(QList<int>, sizes);
    QFETCH(QStringList, notices);
    QFETCH(int, written);
    TestEnv env;
    auto st = env.make_state();
    FakeTree tree;
    Outcome out;
    if (trunked) {
        // Two sites; with a system for each, what was left out is told once.
        TrsPage page;
        page.sid = "77";
        page.name = "Metro";
        page.type_name = "Motorola";
        for (const char *name : {"North", "South"})
            page.sites << Site{name, QString(), {Channel{"1", "851.0125", "d"}}};
        QList<int> ticked;
        for (int g = 0; g < sizes.size(); ++g) {
            TrsGroup group{QStringLiteral("Group %1").arg(g + 1), {}};
            for (int t = 0; t < sizes[g]; ++t)
                group.tgs << Talkgroup{QString::number(1000 * (g + 1) + t), QString(), "TG", "Talkgroup", group.name};
            page.groups << group;
            ticked << g;
        }
        TrsOptions opt;
        opt.per_site = per_site;
        out = create_trs_systems(*st, page, {0, 1}, ticked, opt, tree.target());
        // The tree starts empty, so per-site systems land in slots 1 and 2.
        QCOMPARE(out.made, per_site ? QList<int>({1, 2}) : QList<int>({1}));
    } else {
        ConvInput in;
        in.name = "County";
        for (int g = 0; g < sizes.size(); ++g) {
            in.labels << QStringLiteral("Sub %1/County").arg(g + 1);
            for (int t = 0; t < sizes[g]; ++t)
                in.rows << ConvRow{ConvFreq{QString::number(151.1 + g + 0.0125 * t, 'f', 4), "Ch", in.labels.last(),
                                            QString(), QString()},
                                   g + 1, true};
        }
        out = create_conv_system(*st, in, tree.target());
        QCOMPARE(out.made, QList<int>({1}));
    }
    QCOMPARE(out.notices, notices);
    // The last group made, capped at group 20, has its field 5 set to "1".
    QCOMPARE(st->image.groupdata[1][qMin(20, int(sizes.size()))][5], QString("1"));
    bool ok = false;
    const QStringList work = read_text_lines(channel_workfile(*st, 1), &ok);
    QVERIFY(ok);
    // The channel lines always follow two header lines.
    QCOMPARE(work.size(), 2 + written);
}

void TestXmlPages::listing_name_stays_in_folder()
{
    TestEnv env;
    QDir(env.root()).mkpath("work/radiorefdownload");
    const QString work = env.root() + "/work";
    // The name tries to climb out of the folder and contains a comma.
    const QString path = system_csv_path(work, "RI", "../../etc/x,y.z - LTR", "77");
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(work + "/radiorefdownload").absolutePath());
    // Slashes, dots, the comma and spaces each become '_' while '-' is kept: "../../" turns into
    // six underscores after the "RI_" separator.
    QCOMPARE(QFileInfo(path).fileName(), QString("output_RI_______etc_x_y_z_-_LTR_sid77.csv"));
    // When there is no download folder under the work path, no path is given.
    QVERIFY(system_csv_path(env.root() + "/nowhere", "RI", "x", "1").isEmpty());

    // system_csv writes the parsed page as plain lines, ending with the last talkgroup and its
    // group name.
    const QStringList csv = system_csv(parse_system_page(clean_page(page_file("sid_60001.xml"))));
    QVERIFY(csv.contains("State,Rhode Island"));
    QVERIFY(csv.contains("Sid:,60001"));
    QVERIFY(csv.contains("1,851.0125,datachannel"));
    QVERIFY(csv.contains("3,853.2500,alternate control channel"));
    QVERIFY(csv.contains("Group:unknown"));
    QCOMPARE(csv.last(), QString("3003,Misc,Misc & Other,unknown"));
}

void TestXmlPages::fcc_address_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("expected");
    QTest::newRow("state and frequency")
        << "RI" << " 154.430 "
        << "https://wireless2.fcc.gov/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts?db_id=19&rows=0&state=RI&freq=154.430";
    QTest::newRow("empty") << "RI" << "" << "";
    // Extra query text, text that is not a number, zero and an unknown state each give an invalid
    // address.
    QTest::newRow("more query") << "RI" << "154.43&state=CA" << "";
    QTest::newRow("not a number") << "RI" << "abc" << "";
    QTest::newRow("zero") << "RI" << "0" << "";
    QTest::newRow("unknown state") << "XX" << "154.43" << "";
}

void TestXmlPages::fcc_address()
{
    QFETCH(QString, state);
    QFETCH(QString, freq);
    QFETCH(QString, expected);
    const QUrl url = fcc_search_url(state, freq);
    // An invalid address is compared as an empty string; FullyEncoded shows any escaping in the
    // frequency.
    QCOMPARE(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), expected);
}

// No widgets are built here, so the GUI-less main is enough; the moc include is needed because the
// test class is declared in this file.
QTEST_GUILESS_MAIN(TestXmlPages)
#include "test_xml_pages.moc"
