/*
 * Qt Test cases for the system tree's pure rules. They cover how system, group and configuration
 * keys are built and parsed back, and finding the lowest free system slot or group number. They
 * also cover listing systems in tree order and building labels padded to a pane width through a
 * caller-supplied width function. The remaining cases check which pictures a stored type gets and
 * which slot numbers count as systems. Labels are measured with fixed_width, so every blank count
 * in the expected text follows from 100 twips per character.
 */
#include "core/appstate.h"
#include "core/system_tree.h"

#include <QTest>

// Keys, labels, pictures and the free slot and group searches of the system tree.
class TestTreeRules : public QObject
{
    Q_OBJECT
private slots:
    void keys_read_back_data();
    void keys_read_back();
    void group_prefix_keeps_systems_apart();
    void free_system_index_data();
    void free_system_index();
    void free_group_index_data();
    void free_group_index();
    void first_system_in_added_order();
    void system_order_skips_other_nodes();
    void labels_data();
    void labels();
    void label_wider_than_pane_gets_no_blanks();
    void pictures_by_type_data();
    void pictures_by_type();
    void no_system_slots();
};

void TestTreeRules::keys_read_back_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("key");
    // Group keys read "group-", the slot, "-", then a blank before the group number, and each must
    // parse back to the same slot and group.
    QTest::newRow("slot 12 group 3") << 12 << 3 << "group-12- 3";
    QTest::newRow("slot 7 group 10") << 7 << 10 << "group-7- 10";
    QTest::newRow("slot 312 group 20") << 312 << 20 << "group-312- 20";
    QTest::newRow("slot 1 group 1") << 1 << 1 << "group-1- 1";
    QTest::newRow("race car 99 of slot 400") << 400 << 99 << "group-400- 99";
}

void TestTreeRules::keys_read_back()
{
    QFETCH(int, slot);
    QFETCH(int, group);
    QFETCH(QString, key);
    QCOMPARE(tree::group_key(slot, group), key);
    QVERIFY(tree::is_group_key(key));
    QVERIFY(!tree::is_system_key(key));
    QCOMPARE(tree::slot_of_group_key(key), slot);
    QCOMPARE(tree::group_of_key(key), group);
    const QString sys = tree::system_key(slot);
    QCOMPARE(sys, QStringLiteral("SYSTEM%1").arg(slot));
    QVERIFY(tree::is_system_key(sys));
    QCOMPARE(tree::slot_of_system_key(sys), slot);
    QVERIFY(tree::is_config_key(tree::config_key()));
    QVERIFY(!tree::is_system_key(QStringLiteral("system1"))); // letter case counts
}

void TestTreeRules::group_prefix_keeps_systems_apart()
{
    // The dash after the slot keeps slot 1's prefix from matching slots 10, 11, 19, 100, 150 or
    // 199.
    QVERIFY(tree::is_group_of(tree::group_key(1, 5), 1));
    for (int other : {10, 11, 19, 100, 150, 199})
        QVERIFY2(!tree::is_group_of(tree::group_key(other, 5), 1), qPrintable(QString::number(other)));
}

void TestTreeRules::free_system_index_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected");
    // The lowest slot from 1 to max without a SYSTEM key is returned, or 0 when all are taken;
    // group and other keys are ignored.
    QTest::newRow("empty tree") << QStringList() << 400 << 1;
    QTest::newRow("1, 2, 4") << QStringList{"SYSTEM1", "group-1- 1", "SYSTEM2", "SYSTEM4"} << 400 << 3;
    // A longer key never takes a shorter slot.
    QTest::newRow("only SYSTEM12") << QStringList{"SYSTEM12", "group-12- 1"} << 400 << 1;
    QTest::newRow("1 and 10..19") << QStringList{"SYSTEM1", "SYSTEM10", "SYSTEM11", "SYSTEM12", "SYSTEM13", "SYSTEM14",
                                                  "SYSTEM15", "SYSTEM16", "SYSTEM17", "SYSTEM18", "SYSTEM19"}
                                   << 400 << 2;
    QTest::newRow("configuration node only") << QStringList{"settings1"} << 400 << 1;
    QStringList all;
    for (int s = 1; s <= 400; ++s)
        all << tree::system_key(s);
    QTest::newRow("all 400 taken") << all << 400 << 0;
}

void TestTreeRules::free_system_index()
{
    QFETCH(QStringList, keys);
    QFETCH(int, max);
    QFETCH(int, expected);
    QCOMPARE(tree::free_system_index(keys, max), expected);
}

void TestTreeRules::free_group_index_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("race");
    QTest::addColumn<int>("expected");
    // A gap below the top is found first, so 6 is returned though 20 is the limit for an ordinary
    // system.
    QStringList five_and_seven{"SYSTEM3"};
    for (int g : {1, 2, 3, 4, 5, 7})
        five_and_seven << tree::group_key(3, g);
    QTest::newRow("1..5 and 7") << five_and_seven << false << 6;
    QStringList twenty{"SYSTEM3"};
    for (int g = 1; g <= 20; ++g)
        twenty << tree::group_key(3, g);
    QTest::newRow("all 20") << twenty << false << 0;
    // A RACE system allows more groups, up to 98, so it still has room after 20.
    QTest::newRow("race system has room after 20") << twenty << true << 21;
    // Keys of slots 30 and 31 begin with "group-3" as well, and must not be counted for slot 3.
    QStringList others{"SYSTEM3", tree::group_key(30, 1), tree::group_key(31, 1)};
    QTest::newRow("groups of slots 30, 31 do not count") << others << false << 1;
    QStringList cars{"SYSTEM3"};
    for (int g = 1; g <= 98; ++g)
        cars << tree::group_key(3, g);
    QTest::newRow("race: 98 is the last") << cars << true << 0;
}

void TestTreeRules::free_group_index()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, race);
    QFETCH(int, expected);
    QCOMPARE(tree::free_group_index(keys, 3, race), expected);
}

void TestTreeRules::first_system_in_added_order()
{
    // The first SYSTEM key in list order wins, not the lowest slot; an empty list gives 0.
    QCOMPARE(tree::first_system_index({}), 0);
    QCOMPARE(tree::first_system_index({"settings1", "SYSTEM7", "group-7- 1", "SYSTEM2"}), 7);
}

void TestTreeRules::system_order_skips_other_nodes()
{
    // Tree order, not slot order; the Configuration node and stray keys are no systems.
    QCOMPARE(tree::system_order({tree::config_key(), "SYSTEM12", "system3", "SYSTEM2", "SYSTEM100"}),
             (QList<int>{12, 2, 100}));
    // An empty tree gives an empty list.
    QVERIFY(tree::system_order({}).isEmpty());
}

namespace {
// Every character 100 twips wide, a blank too.
int fixed_width(const QString &t) { return static_cast<int>(t.size()) * 100; }
} // namespace

void TestTreeRules::labels_data()
{
    // Group label columns: name, key, lockout, has-channels; system rows leave lockout empty
    // and put "system" in kind.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lockout");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("label");
    // System: (4000 - 900 - 400 - 300) / 100 = 24 blanks; "Q:" + stored - 1.
    QTest::newRow("system key 0") << "system" << "Fire" << "1" << "" << "" << 4000 << "Fire" + QString(24, ' ') + "Q:0";
    QTest::newRow("system key 99") << "system" << "Fire" << "100" << "" << "" << 4000
                                   << "Fire" + QString(22, ' ') + "Q:99";
    // Group: (4000 - 1400 - 400 - 300) / 100 = 19 blanks.
    QTest::newRow("group key 0 locked") << "group" << "Fire" << "10" << "1" << "1" << 4000
                                        << "Fire" + QString(19, ' ') + "Q:0/L";
    QTest::newRow("group locked, no key") << "group" << "Fire" << "" << "1" << "1" << 4000
                                          << "Fire" + QString(20, ' ') + "L";
    QTest::newRow("group key 4 empty") << "group" << "Fire" << "4" << "0" << "0" << 4000
                                       << "Fire" + QString(19, ' ') + "Q:4/E";
    // With no quick key, lockout or empty flag the name is only padded.
    QTest::newRow("group plain") << "group" << "Fire" << "0" << "" << "" << 4000 << "Fire" + QString(19, ' ');
    QTest::newRow("group key 5 not locked") << "group" << "EMS" << "5" << "0" << "1" << 3000
                                            << "EMS" + QString(10, ' ') + "Q:5";
}

void TestTreeRules::labels()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, lockout);
    QFETCH(QString, channels);
    QFETCH(int, width);
    QFETCH(QString, label);
    // Rows with kind "system" go to system_label and all others to group_label, which also takes
    // lockout and channels.
    if (kind == QLatin1String("system"))
        QCOMPARE(tree::system_label(name, key, width, fixed_width), label);
    else
        QCOMPARE(tree::group_label(name, key, lockout, channels, width, fixed_width), label);
}

void TestTreeRules::label_wider_than_pane_gets_no_blanks()
{
    // When the text is wider than the pane no blanks are inserted and the suffix follows the name
    // directly; stored "6" shows as Q:5.
    QCOMPARE(tree::system_label(QStringLiteral("A very long system name"), QStringLiteral("6"), 1000, fixed_width),
             QStringLiteral("A very long system nameQ:5"));
    QCOMPARE(tree::group_label(QStringLiteral("Group1"), QStringLiteral("2"), QStringLiteral("1"), QString(), 0, fixed_width),
             QStringLiteral("Group1Q:2/L"));
    // An empty or "0" stored key means no quick key.
    QVERIFY(!tree::has_quickkey(QString()));
    QVERIFY(!tree::has_quickkey(QStringLiteral("0")));
    QVERIFY(tree::has_quickkey(QStringLiteral("1")));
}

void TestTreeRules::pictures_by_type_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("pic");
    QTest::addColumn<int>("selected");
    // Each type gives a pair of normal and selected picture numbers, and types of one family share
    // a pair.
    QTest::newRow("CNV") << "0" << 1 << 2;
    QTest::newRow("M81S") << "1" << 12 << 13;
    QTest::newRow("MU2") << "7" << 12 << 13;
    QTest::newRow("M82C") << "14" << 12 << 13;
    QTest::newRow("EDN") << "8" << 14 << 15;
    QTest::newRow("EDS") << "10" << 14 << 15;
    QTest::newRow("LTR") << "11" << 10 << 11;
    QTest::newRow("RACE") << "12" << 16 << 17;
    QTest::newRow("MP25") << "13" << 20 << 21;
    // An unknown type gives 0 for both pictures, per the row name leaving whatever picture was
    // shown.
    QTest::newRow("unknown keeps") << "15" << 0 << 0;
}

void TestTreeRules::pictures_by_type()
{
    QFETCH(QString, type);
    QFETCH(int, pic);
    QFETCH(int, selected);
    const auto p = tree::system_pictures(type);
    QCOMPARE(p.first, pic);
    QCOMPARE(p.second, selected);
}

void TestTreeRules::no_system_slots()
{
    AppState st;
    // Slots 1 to 400 are valid in a default AppState; 0, negatives and anything above 400 are not.
    QVERIFY(tree::is_system_slot(st, 1));
    QVERIFY(tree::is_system_slot(st, 400));
    for (int s : {0, -1, 401, 9999})
        QVERIFY(!tree::is_system_slot(st, s));
    // Labels of slots that hold no system are empty, never a table read.
    QCOMPARE(tree::system_label(st, 9999, 4000, fixed_width), QString());
    // Slot 0 is not a system slot, so even group 1 there gets an empty label.
    QCOMPARE(tree::group_label(st, 0, 1, 4000, fixed_width), QString());
}

QTEST_MAIN(TestTreeRules)
#include "test_tree_rules.moc"
