/*
 * Qt Test cases for the system tree's commands. They cover ordering top-level nodes by name or
 * quick key and building quick-key and group names. They check which stored system types may
 * receive pasted groups, the group clipboard's snapshot and paste, and when a remembered system
 * copy is forgotten. They also check copying every table of one slot to another, and what the
 * system creator writes and saves as choices. The helper systems() fills AppState image sysdata
 * with each node's name and stored key, which the sort functions then read back by slot. Tests
 * that touch files or settings build state through TestEnv.
 */
#include "core/appstate.h"
#include "core/grid.h"
#include "core/image_ops.h"
#include "core/system_clipboard.h"
#include "core/system_creator.h"
#include "core/system_tree.h"
#include "core/tree_commands.h"
#include "core/workfile_paths.h"
#include "platform/settings_store.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

using treecmd::TopNode;

namespace {

// Top-level nodes of systems named and keyed as given ("name=stored key").
std::vector<TopNode> systems(AppState &st, const QStringList &nodes)
{
    std::vector<TopNode> out;
    // Slots start at 1 and advance only for system entries, so the Configuration node takes no
    // slot and no sysdata row.
    int slot = 0;
    for (const QString &s : nodes) {
        if (s == QLatin1String("Configuration")) {
            out.push_back({tree::config_key(), s});
            continue;
        }
        ++slot;
        // Column 1 holds the name and column 2 the stored key, which is the quick key plus one
        // ("Five=6" is key 5).
        st.image.sysdata[size_t(slot)][1] = s.section('=', 0, 0);
        // section with no end index keeps everything after the first '=', so "None=" stores an
        // empty key.
        st.image.sysdata[size_t(slot)][2] = s.section('=', 1);
        out.push_back({tree::system_key(slot), s.section('=', 0, 0)});
    }
    return out;
}

QStringList texts(const std::vector<TopNode> &nodes, const std::vector<int> &order)
{
    // Turns an order of indices back into node texts so a whole order compares in one QCOMPARE.
    QStringList out;
    for (int i : order)
        out << nodes[size_t(i)].text;
    return out;
}

} // namespace

class TestTreeCommands : public QObject
{
    Q_OBJECT
private slots:
    void sort_orders_data();
    void sort_orders();
    void qkey_name_data();
    void qkey_name();
    void group_names();
    void paste_type_table_data();
    void paste_type_table();
    void group_clipboard_round_trip();
    void system_copy_forgotten_when_slot_cleared();
    void system_tables_copied_whole();
    void creator_names_and_keys_data();
    void creator_names_and_keys();
    void creator_tables();
    void creator_choices_and_total();
};

void TestTreeCommands::sort_orders_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<int>("sort"); // 0 name, 1 quick key, 2 scanner's quick-key order
    QTest::addColumn<QStringList>("expected");
    // Keys 5, none, 0, 2 are stored as 6, empty, 1, 3.
    const QStringList four{"Five=6", "None=", "Zero=1", "Two=3"};
    QTest::newRow("by name") << four << 0 << QStringList{"Five", "None", "Two", "Zero"};
    // Ascending quick key, with nodes that have none placed last.
    QTest::newRow("quick key") << four << 1 << QStringList{"Zero", "Two", "Five", "None"};
    // In scanner order each ten lists keys ending 1 to 9 before the one ending 0: 9 then 0, then
    // 11, 19 before 10, then 99 before 90.
    QTest::newRow("scanner order") << four << 2 << QStringList{"Two", "Five", "Zero", "None"};
    QTest::newRow("scanner decades") << QStringList{"k10=11", "k19=20", "k11=12", "k90=91", "k99=100", "k0=1", "k9=10"}
                                     << 2 << QStringList{"k9", "k0", "k11", "k19", "k10", "k99", "k90"};
    // Equal keys fall back to name order without regard to case, so Alpha precedes bravo.
    QTest::newRow("same key stays alphabetical") << QStringList{"bravo=3", "Alpha=3", "charlie=3", "Zulu=1"} << 1
                                                 << QStringList{"Zulu", "Alpha", "bravo", "charlie"};
    QTest::newRow("same key, scanner order") << QStringList{"bravo=3", "Alpha=3", "x=11"} << 2
                                             << QStringList{"Alpha", "bravo", "x"};
    QTest::newRow("name ignores case") << QStringList{"beta=", "Alpha=", "ALPHA2="} << 0
                                       << QStringList{"Alpha", "ALPHA2", "beta"};
    // The Configuration node is kept, ahead of the systems.
    QTest::newRow("configuration node kept") << QStringList{"Configuration", "B=3", "A="} << 1
                                             << QStringList{"Configuration", "B", "A"};
    // A stored key that is not a number, or one past the range ("101" would be key 100), counts as
    // no key and sorts last.
    QTest::newRow("odd stored keys count as none") << QStringList{"a=abc", "b=101", "c=2"} << 1
                                                   << QStringList{"c", "a", "b"};
}

void TestTreeCommands::sort_orders()
{
    QFETCH(QStringList, nodes);
    QFETCH(int, sort);
    QFETCH(QStringList, expected);
    AppState st;
    const auto top = systems(st, nodes);
    // Sort 0 uses name order; 1 and 2 use quick-key order, with the scanner flag set only for 2.
    const auto order = sort == 0 ? treecmd::name_order(top) : treecmd::quickkey_order(st, top, sort == 2);
    // The order must be a permutation covering every node, the Configuration node included.
    QCOMPARE(int(order.size()), int(top.size()));
    QCOMPARE(texts(top, order), expected);
}

void TestTreeCommands::qkey_name_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // The quick key prefix is stored minus one. An empty or "0" stored key adds none, and a name
    // already starting with its key is left alone. Results over 16 characters lose their blanks
    // first and are then cut to 16, as in "12CountyFireDepa".
    QTest::newRow("Fire on key 5") << "Fire" << "6" << "5Fire";
    QTest::newRow("already carried") << "5Fire" << "6" << "5Fire";
    QTest::newRow("no key") << "Fire" << "" << "Fire";
    QTest::newRow("stored 0 is none") << "Fire" << "0" << "Fire";
    QTest::newRow("empty name") << "" << "6" << "";
    QTest::newRow("key 0") << "Fire" << "1" << "0Fire";
    QTest::newRow("two-digit key carried") << "12 Ops" << "13" << "12 Ops";
    QTest::newRow("two-digit key") << "Ops" << "13" << "12Ops";
    QTest::newRow("long with blanks") << "Fire Dept North" << "13" << "12FireDeptNorth";
    QTest::newRow("still too long: cut") << "County Fire Department" << "13" << "12CountyFireDepa";
    QTest::newRow("long without blanks: cut") << "ABCDEFGHIJKLMNOP" << "3" << "2ABCDEFGHIJKLMNO";
}

void TestTreeCommands::qkey_name()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QCOMPARE(treecmd::qkey_name(name, stored), expected);
}

void TestTreeCommands::group_names()
{
    // Typed group names are cut to 16 characters, commas become semicolons and double quotes are
    // dropped.
    QCOMPARE(treecmd::new_group_name(11), QStringLiteral("New Group11"));
    QCOMPARE(treecmd::group_name_typed("Twenty characters!!!"), QStringLiteral("Twenty character"));
    QCOMPARE(treecmd::group_name_typed("Fire, \"EMS\""), QStringLiteral("Fire; EMS"));
}

void TestTreeCommands::paste_type_table_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("allowed");
    // Types are the stored type texts. Conventional (0) and RACE (12) accept each other. Among
    // trunk types only these pairs or sets mix: 1 and 2, 6 and 7, 8 and 10, and 3, 13 and 14. An
    // empty type is refused, but two identical unknown texts are allowed.
    QTest::newRow("conv into conv") << "0" << "0" << true;
    QTest::newRow("conv into trunk") << "3" << "0" << false;
    QTest::newRow("trunk into conv") << "0" << "3" << false;
    QTest::newRow("M81P into M81S") << "1" << "2" << true;
    QTest::newRow("M81S into M82S") << "3" << "1" << false;
    QTest::newRow("MV2 into MU2") << "7" << "6" << true;
    QTest::newRow("EDS into EDN") << "8" << "10" << true;
    QTest::newRow("LTR into LTR") << "11" << "11" << true;
    QTest::newRow("EDACS into LTR") << "11" << "8" << false;
    QTest::newRow("conv into race") << "12" << "0" << true;
    QTest::newRow("race into conv") << "0" << "12" << true;
    QTest::newRow("trunk into race") << "12" << "4" << false;
    QTest::newRow("M82S into APCO 25") << "13" << "3" << true;
    QTest::newRow("APCO 25 into M82C") << "14" << "13" << true;
    QTest::newRow("EDACS into APCO 25") << "13" << "9" << false;
    QTest::newRow("conv into M82C") << "14" << "0" << false;
    QTest::newRow("unknown source") << "0" << "" << false;
    QTest::newRow("unknown target, same text") << "99" << "99" << true;
    QTest::newRow("unknown target") << "" << "0" << false;
}

void TestTreeCommands::paste_type_table()
{
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, allowed);
    QCOMPARE(sysclip::group_paste_allowed(target, source), allowed);
}

void TestTreeCommands::group_clipboard_round_trip()
{
    Grid src(4, 13);
    // Column 0 gets row numbers, which the paste is expected to carry along.
    src.number_rows();
    src.set_text(0, 1, QStringLiteral("Frequency"));
    src.set_text(3, 1, QStringLiteral("155.5"));
    src.set_text(3, 12, QStringLiteral("note"));
    sysclip::GroupClipboard clip;
    QVERIFY(!clip.filled());
    clip.copy_from(src, QStringLiteral("0"), QStringLiteral("Fire"), QStringLiteral("10"));
    src.set_text(3, 1, QStringLiteral("changed")); // a snapshot, not a reference

    // The target starts larger than the source; pasting resizes it to the source's 4 rows, drops
    // row 40, and keeps the target's own heading row.
    Grid dst(51, 13);
    dst.set_text(0, 1, QStringLiteral("Own heading"));
    dst.set_text(40, 1, QStringLiteral("gone"));
    clip.paste_into(dst);
    QCOMPARE(dst.rows(), 4);
    QCOMPARE(dst.text(0, 1), QStringLiteral("Own heading"));
    QCOMPARE(dst.text(3, 1), QStringLiteral("155.5"));
    QCOMPARE(dst.text(3, 12), QStringLiteral("note"));
    QCOMPARE(dst.text(2, 0), QStringLiteral("2"));
    // Concatenated so one check covers the name, quick key and source type given to copy_from.
    QCOMPARE(clip.name() + clip.qkey() + clip.source_type(), QStringLiteral("Fire100"));
}

void TestTreeCommands::system_copy_forgotten_when_slot_cleared()
{
    TestEnv env;
    auto st = env.make_state();
    sysclip::SystemCopy copy;
    // A source of 0 means nothing is remembered; clearing another slot keeps it, while clearing
    // that slot, all data, or calling forget resets it.
    QCOMPARE(copy.source(st->image), 0);
    copy.remember(st->image, 3);
    QCOMPARE(copy.source(st->image), 3);
    clear_system(*st, 4);
    QCOMPARE(copy.source(st->image), 3);
    clear_system(*st, 3);
    QCOMPARE(copy.source(st->image), 0);

    copy.remember(st->image, 3);
    clear_alldata(*st);
    QCOMPARE(copy.source(st->image), 0);
    copy.remember(st->image, 3);
    copy.forget();
    QCOMPARE(copy.source(st->image), 0);
}

void TestTreeCommands::system_tables_copied_whole()
{
    Image img;
    // Slot 2 gets a value in every table and slot 7 one stale entry, to show the target row is
    // replaced rather than merged.
    img.sysdata[2][1] = "Source";
    img.sysdata[2][18] = "Location";
    img.sysdata[2][20] = "last";
    img.trsdata[2][7] = "t7";
    img.bandplan[2][13] = "plan";
    img.trunkfreqs[2][200][5] = "carried";
    img.groupdata[2][50][1] = "Car 50";
    img.memfiles[2][0] = "C:/data/source.mem";
    img.sysdata[7][19] = "old";
    sysclip::copy_system_tables(img, 2, 7);
    // The whole sysdata row is copied, so the old value at column 19 is gone. memfiles is not
    // carried over, and the target is flagged modified.
    QCOMPARE(img.sysdata[7], img.sysdata[2]);
    QCOMPARE(img.trsdata[7][7], QStringLiteral("t7"));
    QCOMPARE(img.bandplan[7][13], QStringLiteral("plan"));
    QCOMPARE(img.trunkfreqs[7][200][5], QStringLiteral("carried"));
    QCOMPARE(img.groupdata[7][50][1], QStringLiteral("Car 50"));
    QVERIFY(img.memfiles[7][0].isEmpty());
    QCOMPARE(img.sys_modified[7], 1);
}

void TestTreeCommands::creator_names_and_keys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("stored_key");
    // With one system the name stays plain. Otherwise the slot number n is appended, and the
    // stored key follows n modulo 100 across the rows shown: 3 stays 3, 100 and 200 give 0, and
    // 101 gives 1.
    QTest::newRow("one system") << "Police" << 1 << 1 << "Police" << "1";
    QTest::newRow("third of three") << "Police" << 3 << 3 << "Police3" << "3";
    QTest::newRow("100th: no key") << "T" << 100 << 200 << "T100" << "0";
    QTest::newRow("101st: key 0 again") << "T" << 101 << 200 << "T101" << "1";
    QTest::newRow("200th") << "T" << 200 << 200 << "T200" << "0";
}

void TestTreeCommands::creator_names_and_keys()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(int, count);
    QFETCH(QString, system);
    QFETCH(QString, stored_key);
    TestEnv env;
    auto st = env.make_state();
    creator::Request r;
    r.name = name;
    r.systems = count;
    r.groups = 1;
    r.lines = 10;
    // create_system fills slot n directly, using the request's count only to choose naming.
    creator::create_system(*st, r, n);
    QCOMPARE(st->image.sysdata[size_t(n)][1], system);
    QCOMPARE(st->image.sysdata[size_t(n)][2], stored_key);
}

void TestTreeCommands::creator_tables()
{
    TestEnv env;
    auto st = env.make_state();
    creator::Request r;
    r.name = "Police";
    r.type_index = 8; // "Edacs Wide"
    r.groups = 10;
    r.lines = 50;
    r.systems = 3;
    for (int n = 1; n <= 3; ++n)
        creator::create_system(*st, r, n);
    const auto &sd = st->image.sysdata[2];
    QCOMPARE(sd[1], QStringLiteral("Police2"));
    QCOMPARE(sd[10], QStringLiteral("9"));
    QCOMPARE(sd[11], QStringLiteral("2"));
    // Joined with '|' so five columns are checked in a single comparison.
    QCOMPARE(QStringList({sd[4], sd[5], sd[14], sd[16], sd[17]}).join('|'), QStringLiteral("2|2|1111111111|0|8"));
    // The defaults of a new system: lockout and friends, trunk settings, band plan.
    QCOMPARE(sd[3], QStringLiteral("0"));
    QCOMPARE(sd[13], QStringLiteral("10"));
    QCOMPARE(st->image.trsdata[2][20], QStringLiteral("1"));
    QCOMPARE(st->image.bandplan[2][1], QStringLiteral("851.025"));
    const auto &gd = st->image.groupdata[3];
    QCOMPARE(gd[1][1], QStringLiteral("Group 3 1"));
    QCOMPARE(gd[10][1], QStringLiteral("Group 3 10"));
    // Group keys 1..9, none for group 10.
    QCOMPARE(QStringList({gd[1][3], gd[9][3], gd[10][3]}).join('|'), QStringLiteral("1|9|0"));
    // Column 5 is "1" for each of the ten created groups and "0" for the first row past them.
    QCOMPARE(gd[10][5], QStringLiteral("1"));
    QCOMPARE(gd[11][5], QStringLiteral("0"));
    // The creator also writes a channel workfile for each system it makes.
    QVERIFY(QFile::exists(channel_workfile(*st, 3)));

    r.type_index = 9; // "Edacs Narrow"
    // Creating again on slot 1 overwrites its stored type, which differs between these type
    // indices.
    creator::create_system(*st, r, 1);
    QCOMPARE(st->image.sysdata[1][10], QStringLiteral("8"));
    r.type_index = 12; // "RACE"
    creator::create_system(*st, r, 1);
    QCOMPARE(st->image.sysdata[1][10] + st->image.sysdata[1][11], QStringLiteral("123"));
}

void TestTreeCommands::creator_choices_and_total()
{
    TestEnv env;
    // The store reads the test environment's settings file, which starts with no saved choices, so
    // the defaults appear.
    SettingsStore store(env.settings_file());
    creator::Choices c = creator::load_choices(store);
    QCOMPARE(creator::type_entries().at(c.type), QStringLiteral("Conventional"));
    QCOMPARE(creator::group_entries().at(c.groups), QStringLiteral("10"));
    QCOMPARE(creator::line_entries().at(c.lines), QStringLiteral("20"));
    // The total is groups times lines: 10 × 20 = 200.
    QCOMPARE(creator::total("10", "20"), 200);
    // The colour switches from green to red for 400 entries with type 6, yet stays green for 400
    // with type 0, so the limit depends on the type.
    QCOMPARE(creator::total_color(200, 6), 0x00C000);
    QCOMPARE(creator::total_color(400, 6), 0xFF0000);
    QCOMPARE(creator::total_color(400, 0), 0x00C000);
    QCOMPARE(creator::lines_caption(0), QStringLiteral("Channels/Group"));
    QCOMPARE(creator::lines_caption(12), QStringLiteral("Channels/Group"));
    QCOMPARE(creator::lines_caption(1), QStringLiteral("ID's/Group"));

    // Choices are {type, groups, lines} in that order; the combined number checks all three after
    // a save and reload.
    creator::save_choices(store, {6, 19, 4});
    c = creator::load_choices(store);
    QCOMPARE(c.type * 100 + c.groups * 10 + c.lines, 6 * 100 + 19 * 10 + 4);
    // An out-of-range type or a non-numeric lines entry falls back alone (type to 0, lines to 1)
    // while the valid groups value is kept.
    store.save_setting(QStringLiteral("f_newsys1"), QStringLiteral("13"));
    store.save_setting(QStringLiteral("f_newsys3"), QStringLiteral("x"));
    c = creator::load_choices(store);
    QCOMPARE(c.type, 0);
    QCOMPARE(c.lines, 1);
    QCOMPARE(c.groups, 19);
}

QTEST_GUILESS_MAIN(TestTreeCommands)
#include "test_tree_commands.moc"
