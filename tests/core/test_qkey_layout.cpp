/*
 * Tests for the qkeys helpers that place systems and groups on quick-key lists, move entries
 * between lists, write key numbers back into the image, offer view choices and build print
 * documents. Index i of a Lists holds the entries on key page*10 + i, and index 10 holds those
 * with no key. The image field stores key + 1, with "0" meaning none, so list 7 of page 0 is
 * stored as "8". Each entry pairs its shown text with a key string that the write functions use to
 * find the record to update: "a" plus a slot or group, or "s" plus slot and "a" plus group.
 */
#include "core/appstate.h"
#include "core/qkey_layout.h"
#include "support/testenv.h"

#include <QTest>

using qkeys::Entry;
using qkeys::Lists;

namespace {

// Field 1 is the system name and field 2 its quick-key field.
void name_system(AppState &st, int slot, const QString &name, const QString &key)
{
    st.image.sysdata[slot][1] = name;
    st.image.sysdata[slot][2] = key;
}

// Group fields: 1 is the name, 3 the quick-key field, 4 the lockout flag and 5 the in-use flag;
// the defaults give an unlocked group in use.
void make_group(AppState &st, int slot, int g, const QString &name, const QString &key, const QString &lockout = "0",
                const QString &in_use = "1")
{
    auto &gd = st.image.groupdata[slot][g];
    gd[1] = name;
    gd[3] = key;
    gd[4] = lockout;
    gd[5] = in_use;
}

// Index of the list holding the key, -1 when none.
int list_of(const Lists &lists, const QString &key)
{
    for (int i = 0; i < qkeys::kLists; ++i)
        for (const Entry &e : lists[i])
            if (e.key == key)
                return i;
    return -1;
}

// Each page comes back as one string with its lines joined by '\n', as the tests split it.
QStringList plain(const PrintDocument &doc) { return doc.plain_pages(); }

} // namespace

class TestQkeyLayout : public QObject
{
    Q_OBJECT
private slots:
    void system_placement_data();
    void system_placement();
    void system_write_back_and_moves();
    void group_lists_and_write_back();
    void per_key_view();
    void move_rules();
    void print_all_systems();
    void print_page_break_keeps_names_going();
    void print_groups();
};

void TestQkeyLayout::system_placement_data()
{
    // field goes into slot 400's key field; page is the page listed; list is the expected list
    // index, 10 for no key and -1 for absent.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("list");
    QTest::newRow("empty: no key") << "" << 0 << 10;
    QTest::newRow("zero: no key") << "0" << 3 << 10;
    QTest::newRow("no number counts as 0") << "abc" << 0 << 10;
    QTest::newRow("1 is key 0") << "1" << 0 << 0;
    QTest::newRow("10 is key 9") << "10" << 0 << 9;
    // "11" is key 10, which is list 0 of page 1, so page 0 leaves it out.
    QTest::newRow("11 on another page") << "11" << 0 << -1;
    QTest::newRow("11 is key 10 on page 1") << "11" << 1 << 0;
    // "100" is key 99, the last list of page 9; "101" would be key 100, which has no list.
    QTest::newRow("100 is key 99") << "100" << 9 << 9;
    QTest::newRow("above 100 fits nowhere") << "101" << 9 << -1;
    QTest::newRow("negative fits nowhere") << "-3" << 0 << -1;
}

void TestQkeyLayout::system_placement()
{
    QFETCH(QString, field);
    QFETCH(int, page);
    QFETCH(int, list);
    TestEnv env;
    auto st = env.make_state();
    name_system(*st, 400, QStringLiteral(" Far Slot "), field); // the highest slot counts like any other
    const Lists lists = qkeys::systems_page(*st, page);
    QCOMPARE(list_of(lists, QStringLiteral("a400")), list);
    // The shown text is the name with its outer blanks trimmed.
    if (list >= 0)
        QCOMPARE(lists[list].first().text, QStringLiteral("Far Slot"));
    // A value that fits no list is left alone by the write-back.
    qkeys::write_systems_page(*st, page, lists);
    // A system on list 10 is written back as "0", so an empty or "abc" field becomes "0"; a value
    // placed on a key is written back unchanged.
    QCOMPARE(st->image.sysdata[400][2], list == 10 ? QStringLiteral("0") : field);
}

void TestQkeyLayout::system_write_back_and_moves()
{
    TestEnv env;
    auto st = env.make_state();
    name_system(*st, 1, QStringLiteral("Alpha"), QStringLiteral("3"));  // key 2
    name_system(*st, 2, QStringLiteral("Bravo"), QString());            // no key
    name_system(*st, 3, QStringLiteral("Charlie"), QStringLiteral("15")); // key 14, page 1
    st->image.sysdata[4][2] = QStringLiteral("5");                       // unnamed: never listed

    Lists l = qkeys::systems_page(*st, 0);
    // Bravo's empty field puts it on the no-key list; Charlie's key 14 belongs to page 1 and slot
    // 4 has no name, so neither of them shows.
    QCOMPARE(l[2], (QList<Entry>{{QStringLiteral("Alpha"), QStringLiteral("a1")}}));
    QCOMPARE(l[10], (QList<Entry>{{QStringLiteral("Bravo"), QStringLiteral("a2")}}));
    QCOMPARE(list_of(l, QStringLiteral("a3")), -1);
    QCOMPARE(list_of(l, QStringLiteral("a4")), -1);

    // Alpha to key 7, then written back; Bravo's empty field becomes "0".
    QVERIFY(qkeys::move_entries(l, 2, 7, {0}));
    qkeys::write_systems_page(*st, 0, l);
    // Slots not on page 0 and unnamed slots keep their fields through the write-back.
    QCOMPARE(st->image.sysdata[1][2], QStringLiteral("8"));
    QCOMPARE(st->image.sysdata[2][2], QStringLiteral("0"));
    QCOMPARE(st->image.sysdata[3][2], QStringLiteral("15"));
    QCOMPARE(st->image.sysdata[4][2], QStringLiteral("5"));

    // To another page: to "No Key Assigned:", page switch, then onto the new page.
    l = qkeys::systems_page(*st, 0);
    // Once moved to the no-key list and written as "0", Alpha appears on page 5 beside Bravo.
    QVERIFY(qkeys::move_entries(l, 7, 10, {0}));
    qkeys::write_systems_page(*st, 0, l);
    l = qkeys::systems_page(*st, 5);
    QCOMPARE(l[10].size(), 2);
    // The row is looked up by value, so the test does not rely on the order of the no-key list.
    const int alpha_row = l[10].indexOf(Entry{QStringLiteral("Alpha"), QStringLiteral("a1")});
    QVERIFY(qkeys::move_entries(l, 10, 3, {alpha_row}));
    qkeys::write_systems_page(*st, 5, l);
    QCOMPARE(st->image.sysdata[1][2], QStringLiteral("54")); // key 53

    // The chooser lists named slots only, carrying their slot.
    const QList<qkeys::Choice> c = qkeys::qview_choices(*st);
    // The first choice covers all systems; Alpha, Bravo and Charlie follow, slot 4 being unnamed,
    // each carrying its slot as value.
    QCOMPARE(c.size(), 4);
    QCOMPARE(c.at(0).text, QStringLiteral("All Systems QuickKeys"));
    QCOMPARE(c.at(3).text, QStringLiteral("Group Qkeys for System: Charlie"));
    QCOMPARE(c.at(3).value, 3);
}

void TestQkeyLayout::group_lists_and_write_back()
{
    TestEnv env;
    auto st = env.make_state();
    name_system(*st, 7, QStringLiteral("Sys"), QStringLiteral("1"));
    make_group(*st, 7, 1, QStringLiteral(" Fire "), QStringLiteral("10"), QStringLiteral("1")); // key 0, locked out
    make_group(*st, 7, 2, QStringLiteral("Police"), QStringLiteral("1"));
    make_group(*st, 7, 3, QStringLiteral("EMS"), QString());
    make_group(*st, 7, 4, QStringLiteral("Odd"), QStringLiteral("11"));               // fits nowhere
    make_group(*st, 7, 5, QStringLiteral("Unused"), QStringLiteral("2"), "0", "0");   // not in use
    make_group(*st, 7, 6, QString(), QStringLiteral("2"));                            // no name
    make_group(*st, 7, 21, QStringLiteral("Past 20"), QStringLiteral("2"));           // beyond group 20

    // Groups have a single page: key fields "1" to "10" map to lists 0 to 9, entries are keyed "a"
    // plus the group number, and a lockout adds "/L" to the trimmed name.
    Lists l = qkeys::system_groups(*st, 7);
    QCOMPARE(l[9], (QList<Entry>{{QStringLiteral("Fire/L"), QStringLiteral("a1")}}));
    QCOMPARE(l[0], (QList<Entry>{{QStringLiteral("Police"), QStringLiteral("a2")}}));
    QCOMPARE(l[10], (QList<Entry>{{QStringLiteral("EMS"), QStringLiteral("a3")}}));
    for (const char *k : {"a4", "a5", "a6", "a21"})
        QCOMPARE(list_of(l, QString::fromLatin1(k)), -1);

    // Police onto key 0 beside Fire, EMS onto key 5; Fire written back as "10", its name untouched.
    QVERIFY(qkeys::move_entries(l, 0, 9, {0}));
    QVERIFY(qkeys::move_entries(l, 10, 4, {0}));
    qkeys::write_system_groups(*st, 7, l);
    const auto &g = st->image.groupdata[7];
    // Fire stays on list 9 and is written as "10"; the "/L" and the trimming in its shown text
    // never reach the stored name.
    QCOMPARE(g[1][3], QStringLiteral("10"));
    QCOMPARE(g[1][1], QStringLiteral(" Fire "));
    QCOMPARE(g[2][3], QStringLiteral("10"));
    QCOMPARE(g[3][3], QStringLiteral("5"));
    // Groups that were never listed keep their key fields, here "11" and "2".
    QCOMPARE(g[4][3], QStringLiteral("11"));
    QCOMPARE(g[5][3], QStringLiteral("2"));
}

void TestQkeyLayout::per_key_view()
{
    TestEnv env;
    auto st = env.make_state();
    name_system(*st, 12, QStringLiteral("Zulu "), QStringLiteral("5"));  // key 4
    name_system(*st, 3, QStringLiteral("Metro"), QStringLiteral("5"));
    name_system(*st, 9, QStringLiteral("Solo"), QStringLiteral("100"));  // key 99
    name_system(*st, 10, QStringLiteral("None"), QStringLiteral("0"));
    make_group(*st, 12, 3, QStringLiteral("Ops"), QStringLiteral("2"), QStringLiteral("1"));
    make_group(*st, 3, 11, QStringLiteral("Tac"), QString());

    // After the prompt comes one choice per key in use, with its system count and "System" or
    // "Systems"; a field of "0" is left out.
    const QList<qkeys::Choice> c = qkeys::qviews_choices(*st);
    QCOMPARE(c.size(), 3);
    QCOMPARE(c.at(0).text, QStringLiteral("Select System Qkey"));
    QCOMPARE(c.at(1).text, QStringLiteral("System Qkey: 4   : 2 Systems"));
    QCOMPARE(c.at(1).value, 4);
    QCOMPARE(c.at(2).text, QStringLiteral("System Qkey: 99   : 1 System"));

    QStringList systems;
    // key_groups gathers the groups of every system on key 4 and fills systems with those systems'
    // trimmed names.
    Lists l = qkeys::key_groups(*st, 4, &systems);
    QCOMPARE(systems, (QStringList{QStringLiteral("Metro"), QStringLiteral("Zulu")}));
    // Text joins system and group with " / " and adds "/L" for a locked group; the key is "s", the
    // slot in three digits, "a" and the group in two. Ops' field "2" puts it on list 1.
    QCOMPARE(l[1], (QList<Entry>{{QStringLiteral("Zulu / Ops/L"), QStringLiteral("s012a03")}}));
    QCOMPARE(l[10], (QList<Entry>{{QStringLiteral("Metro / Tac"), QStringLiteral("s003a11")}}));

    QVERIFY(qkeys::move_entries(l, 1, 8, {0}));
    qkeys::write_key_groups(*st, l);
    QCOMPARE(st->image.groupdata[12][3][3], QStringLiteral("9"));
    // Tac came from the no-key list, so its empty field is written as "0".
    QCOMPARE(st->image.groupdata[3][11][3], QStringLiteral("0"));

    // A key nobody uses gives empty lists.
    const Lists none = qkeys::key_groups(*st, 50, &systems);
    QVERIFY(systems.isEmpty());
    for (const auto &list : none)
        QVERIFY(list.isEmpty());
}

void TestQkeyLayout::move_rules()
{
    Lists l;
    for (const char *t : {"A", "B", "C", "D"})
        l[0] << Entry{QString::fromLatin1(t), QStringLiteral("a") + QString::fromLatin1(t)};
    l[3] << Entry{QStringLiteral("X"), QStringLiteral("aX")};
    const Lists before = l;
    QVERIFY(!qkeys::move_entries(l, 0, 0, {0, 1})); // back onto its own list
    // A target of 11 is past the last list and an empty selection moves nothing; all three refused
    // moves leave the lists as they were.
    QVERIFY(!qkeys::move_entries(l, 0, 11, {0}));
    QVERIFY(!qkeys::move_entries(l, 0, 3, {}));
    QCOMPARE(l, before);
    // Taken from the last selected to the first, each appended to the target.
    QVERIFY(qkeys::move_entries(l, 0, 3, {3, 1, 9}));
    // Row 9 does not exist and is skipped; D then B are appended after X, and A and C stay on list
    // 0.
    QCOMPARE(l[0].size(), 2);
    QCOMPARE(l[0].at(0).text, QStringLiteral("A"));
    QCOMPARE(l[0].at(1).text, QStringLiteral("C"));
    QCOMPARE(l[3].size(), 3);
    QCOMPARE(l[3].at(1).text, QStringLiteral("D"));
    QCOMPARE(l[3].at(2).text, QStringLiteral("B"));
}

void TestQkeyLayout::print_all_systems()
{
    TestEnv env;
    auto st = env.make_state();
    const QString date = QStringLiteral("12/14/2026");
    const QString title = QStringLiteral("Zephyr Equipment Keeper for Duvuvo BCD396T - 12/14/2026");
    name_system(*st, 1, QStringLiteral("Nokey"), QStringLiteral("0"));
    // A system whose field is "0" is not printed, so the page holds only the title line.
    QCOMPARE(plain(qkeys::systems_print(*st, date, {})), QStringList{title + QStringLiteral("\n")});

    name_system(*st, 2, QStringLiteral("Beta "), QStringLiteral("13")); // key 12
    name_system(*st, 5, QStringLiteral("Alpha"), QStringLiteral("1"));  // key 0
    name_system(*st, 7, QStringLiteral("Gamma"), QStringLiteral("13"));
    const PrintDocument doc = qkeys::systems_print(*st, date, {});
    // The default metrics fit all of this on one page.
    QCOMPARE(doc.pages.size(), 1);
    // Keys print in ascending order, each as a rule, a blank line, "Quickkey: n", a blank line,
    // its names and a blank line; names print as stored, so "Beta " keeps its blank.
    const QStringList expected{title, "", "", "----", "", "Quickkey: 0", "", "Alpha", "",
                               "", "----", "", "Quickkey: 12", "", "Beta ", "Gamma", ""};
    QCOMPARE(doc.pages.first().size(), expected.size());
    QCOMPARE(plain(doc).first().split(QLatin1Char('\n')), expected);
    QCOMPARE(doc.pages.first().at(3).rule_length, 0); // a long rule: to the right margin
}

void TestQkeyLayout::print_page_break_keeps_names_going()
{
    TestEnv env;
    auto st = env.make_state();
    for (int s = 1; s <= 6; ++s)
        name_system(*st, s, QStringLiteral("S%1").arg(s), QStringLiteral("2"));
    // Lines of 1000 twips on a page of 9000: the heading fits at 3000 (+4500),
    // names go on while the position + 2000 stays within the page.
    const qkeys::PrintMetrics m{12240, 9000, 1000};
    const QStringList pages = plain(qkeys::systems_print(*st, QStringLiteral("d"), m));
    // The second page carries on with the names and repeats no heading.
    QCOMPARE(pages.size(), 2);
    // heading at 4000 (+4500 fits), names from 6000; at 8000 a name no longer fits (+2000)
    QCOMPARE(pages.at(0).split('\n').last(), QStringLiteral("S2"));
    QCOMPARE(pages.at(1).split('\n'), (QStringList{"S3", "S4", "S5", "S6", ""}));
}

void TestQkeyLayout::print_groups()
{
    TestEnv env;
    auto st = env.make_state();
    name_system(*st, 4, QStringLiteral("County"), QString());
    const QString heading = QStringLiteral("Group Qkeys for System: County");
    // 12240 by 15840 twips is 8.5 by 11 inches at 1440 twips per inch, with lines of 210 twips.
    const qkeys::PrintMetrics m{12240, 15840, 210};

    // No group keys: after the long rule and its empty line, twelve empty lines.
    Lists l;
    l[10] << Entry{QStringLiteral("Loose"), QStringLiteral("a1")};
    QStringList lines = plain(qkeys::groups_print(*st, 4, heading, l, QStringLiteral("d"), m)).first().split('\n');
    QCOMPARE(lines.at(2), heading);
    // The label shows the system's field minus 1, so an empty field prints -1 and "8" prints 7.
    QCOMPARE(lines.at(3), QStringLiteral("System QuickKey: -1"));
    QCOMPARE(lines.mid(4, 3), (QStringList{"", "----", ""}));
    // Entries on the no-key list are not printed.
    QCOMPARE(lines.mid(7), QStringList(12, QString()));

    st->image.sysdata[4][2] = QStringLiteral("8");
    l[9] << Entry{QStringLiteral("Fire/L"), QStringLiteral("a2")} << Entry{QStringLiteral("EMS"), QStringLiteral("a3")};
    l[0] << Entry{QStringLiteral("Police"), QStringLiteral("a4")};
    const PrintDocument doc = qkeys::groups_print(*st, 4, heading, l, QStringLiteral("d"), m);
    lines = plain(doc).first().split('\n');
    QCOMPARE(lines.at(3), QStringLiteral("System QuickKey: 7"));
    // List 0 prints first as "QuicKey 1 :" and list 9 last as "QuicKey 0 :"; the empty lists
    // between them print nothing.
    const QStringList expected_tail{"",       "----", "", "QuicKey 1 :", "", "Police", "", "", "", "", "", "", "", "", "",
                                    "----",   "",     "QuicKey 0 :", "", "Fire/L", "EMS", "", ""};
    QCOMPARE(lines.mid(7), expected_tail);
    // The key rules are short: they end 10000 twips before the page's right edge.
    QCOMPARE(doc.pages.first().at(8).rule_length, 12240 - 10000);
}

QTEST_GUILESS_MAIN(TestQkeyLayout)
#include "test_qkey_layout.moc"
