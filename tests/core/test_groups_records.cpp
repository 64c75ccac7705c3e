/*
 * Tests the groups functions that keep group and car records in Image::groupdata for one slot in
 * step with the channel grids. They cover tab layout, the name key filter, reading and saving a
 * group's bar with the quick-key string in sysdata, and channel counts. They also cover adding and
 * removing lines, deleting and sorting groups, and car names built from number and driver. Fixture
 * owns 20 three-line grids and an Image on the heap. Prompts are answered by ui::ScriptedPrompts,
 * which records each prompt it shows.
 */
#include "core/grid.h"
#include "core/group_ops.h"
#include "core/image.h"
#include "platform/prompts.h"

#include <QTest>
#include <memory>

using namespace groups;

namespace {

// All records in these tests live in slot 3 of groupdata and sysdata.
constexpr int kSlot = 3;

Grid group(int lines, int cols = 13)
{
    Grid g(lines + 1, cols);
    for (int c = 1; c < cols; ++c)
        g.set_text(0, c, QStringLiteral("H%1").arg(c));
    g.number_rows();
    return g;
}

// 20 group grids and the records of slot kSlot.
struct Fixture
{
    std::unique_ptr<Image> img = std::make_unique<Image>();
    std::vector<Grid> grids;

    explicit Fixture(int cols = 13)
    {
        for (int i = 0; i < 20; ++i)
            grids.push_back(group(3, cols));
    }
    void use(int g, const QString &name, const QString &qkey = QString())
    {
        auto &rec = img->groupdata[kSlot][g];
        rec[1] = name;
        rec[3] = qkey;
        rec[4] = QStringLiteral("0");
        // Field 5 is '1' here, and tests expect '0' there after delete_group or delete_car; field
        // 4 is the lockout flag that group_opslaan writes.
        rec[5] = QStringLiteral("1");
    }
    std::vector<Grid *> ptrs()
    {
        std::vector<Grid *> out;
        for (Grid &g : grids)
            out.push_back(&g);
        return out;
    }
    std::vector<const Grid *> cptrs()
    {
        std::vector<const Grid *> out;
        for (Grid &g : grids)
            out.push_back(&g);
        return out;
    }
    QString names(int last = 6) const
    {
        QStringList out;
        for (int g = 1; g <= last; ++g)
            out << img->groupdata[kSlot][g][1];
        return out.join(QLatin1Char('|'));
    }
};

} // namespace

class TestGroupsRecords : public QObject
{
    Q_OBJECT
private slots:
    void tabs_per_row_data();
    void tabs_per_row();
    void name_keys_data();
    void name_keys();
    void group_bar_round_trip();
    void counts_and_total_ids();
    void more_and_fewer_channels();
    void delete_then_sort_groups();
    void sort_groups_by_name();
    void sort_cars_by_number();
    void car_rules_data();
    void car_rules();
    void car_records_and_navigation();
};

void TestGroupsRecords::tabs_per_row_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("per_row");
    // With the option on, the count is half the groups rounded up but never below 5: 11 and 12
    // give 6, 17 gives 9. With it off, 12 groups give 10.
    QTest::newRow("option off") << 12 << false << 10;
    QTest::newRow("1") << 1 << true << 5;
    QTest::newRow("10") << 10 << true << 5;
    QTest::newRow("11") << 11 << true << 6;
    QTest::newRow("12") << 12 << true << 6;
    QTest::newRow("14") << 14 << true << 7;
    QTest::newRow("16") << 16 << true << 8;
    QTest::newRow("17") << 17 << true << 9;
    QTest::newRow("19") << 19 << true << 10;
    QTest::newRow("20") << 20 << true << 10;
}

void TestGroupsRecords::tabs_per_row()
{
    QFETCH(int, groups);
    QFETCH(bool, option);
    QFETCH(int, per_row);
    QCOMPARE(groups::tabs_per_row(groups, option), per_row);
}

void TestGroupsRecords::name_keys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("accepted");
    // Codes below 32 other than 8 and 22 are refused, as are comma, quote, 127 and 0xE9; -1, a key
    // with no character, passes.
    QTest::newRow("letter") << int('a') << true;
    QTest::newRow("blank") << 32 << true;
    QTest::newRow("backspace") << 8 << true;
    QTest::newRow("ctrl+v") << 22 << true;
    QTest::newRow("no character") << -1 << true;
    QTest::newRow("enter") << 13 << false;
    QTest::newRow("26") << 26 << false;
    QTest::newRow("31") << 31 << false;
    QTest::newRow("comma") << int(',') << false;
    QTest::newRow("quote") << int('"') << false;
    QTest::newRow("127") << 127 << false;
    QTest::newRow("e acute") << 0xE9 << false;
}

void TestGroupsRecords::name_keys()
{
    QFETCH(int, code);
    QFETCH(bool, accepted);
    QCOMPARE(name_key(code), accepted);
}

void TestGroupsRecords::group_bar_round_trip()
{
    Image img;
    auto &rec = img.groupdata[kSlot][2];
    rec[1] = QStringLiteral("Police");
    rec[3] = QStringLiteral("10");
    rec[4] = QStringLiteral("1");
    GroupBar bar = showgroup(img, kSlot, 2);
    QCOMPARE(bar.name, QStringLiteral("Police"));
    // Quick key text '10' reads as 10, and entry 10 of the list shows '0'; text outside 0 to 10,
    // such as '.' or '11', reads as 0.
    QCOMPARE(bar.qkey, 10);
    QCOMPARE(qkey_entries().at(bar.qkey), QStringLiteral("0"));
    QVERIFY(bar.lockout);
    rec[3] = QStringLiteral(".");
    QCOMPARE(showgroup(img, kSlot, 2).qkey, 0);
    rec[3] = QStringLiteral("11");
    QCOMPARE(showgroup(img, kSlot, 2).qkey, 0);

    img.sysdata[kSlot][14] = QStringLiteral("2222222222");
    bar.name = QStringLiteral("Fire, \"North\" district 9");
    bar.qkey = 10;
    bar.lockout = false;
    // The saved name loses its comma and quotes and is cut to 16 characters: 'Fire North district
    // 9' becomes 'Fire North distr'.
    QCOMPARE(group_opslaan(img, kSlot, 2, bar), QStringLiteral("Fire North distr"));
    QCOMPARE(rec[1], QStringLiteral("Fire North distr"));
    QCOMPARE(rec[3], QStringLiteral("10"));
    QCOMPARE(rec[4], QStringLiteral("0"));
    // Saving quick key k sets character k of sysdata[14] to '1': key 10 marks the tenth, then key
    // 3 the third while the tenth stays; key 0 changes nothing.
    QCOMPARE(img.sysdata[kSlot][14], QStringLiteral("2222222221"));

    bar.qkey = 3;
    group_opslaan(img, kSlot, 2, bar);
    QCOMPARE(img.sysdata[kSlot][14], QStringLiteral("2212222221"));
    bar.qkey = 0;
    group_opslaan(img, kSlot, 2, bar);
    QCOMPARE(rec[3], QStringLiteral("0"));
    QCOMPARE(img.sysdata[kSlot][14], QStringLiteral("2212222221"));
}

void TestGroupsRecords::counts_and_total_ids()
{
    Fixture f(8);
    std::vector<bool> visible(20, false);
    int ids = 0;
    for (int k = 0; k < 3; ++k) {
        visible[k] = true;
        Grid &g = f.grids[k];
        // Each of the first three groups gets 19 IDs in rows 1 to 19, 57 in all.
        g.set_rows(20 + 1);
        for (int r = 1; r <= 19; ++r, ++ids)
            g.set_text(r, 1, QString::number(100 + r));
    }
    QCOMPARE(ids, 57);
    f.grids[4].set_text(1, 1, QStringLiteral("999")); // hidden: not counted
    f.img->groupdata[kSlot][5][0] = QStringLiteral("1");
    f.img->groupdata[kSlot][6][0] = QStringLiteral("1");
    visible[5] = true; // shown but empty
    // Only shown groups count. Field 0 becomes '1' for a shown group with IDs and '0' for a shown
    // empty one (record 6), while hidden record 5 keeps its '1'. A last argument of 0 gives no
    // text.
    QCOMPARE(count_channels(*f.img, kSlot, f.cptrs(), visible, 1), QStringLiteral("Total ID's:57 / 200"));
    QCOMPARE(f.img->groupdata[kSlot][1][0], QStringLiteral("1"));
    QCOMPARE(f.img->groupdata[kSlot][5][0], QStringLiteral("1"));
    QCOMPARE(f.img->groupdata[kSlot][6][0], QStringLiteral("0"));
    QCOMPARE(count_channels(*f.img, kSlot, f.cptrs(), visible, 0), QString());
}

void TestGroupsRecords::more_and_fewer_channels()
{
    Grid g = group(200);
    // A group at 200 lines takes no more: -1 and no new row.
    QCOMPARE(add_channel(g), -1);
    QCOMPARE(g.rows(), 201);

    Grid s = group(11);
    s.set_top_row(3);
    // The new line is numbered 12, and the top row moves from 3 to 5.
    QCOMPARE(add_channel(s), 12);
    QCOMPARE(s.text(12, 0), QStringLiteral("12"));
    QCOMPARE(s.top_row(), 5);

    Grid one = group(1);
    one.set_text(1, 1, QStringLiteral("146.52"));
    // Removing the only line leaves 0 lines, and with none left the result is -1. A line added
    // back is blank: the removed frequency does not return.
    QCOMPARE(rem_channel(one), 0);
    QCOMPARE(one.rows(), 1);
    QCOMPARE(rem_channel(one), -1);
    QCOMPARE(add_channel(one), 1);
    QCOMPARE(one.text(1, 1), QString());
    QCOMPARE(one.text(1, 0), QStringLiteral("1"));
}

void TestGroupsRecords::delete_then_sort_groups()
{
    Fixture f;
    const QStringList names = {"A", "B", "C", "D", "E"};
    for (int g = 1; g <= 5; ++g) {
        f.use(g, names[g - 1], QString::number(g));
        Grid &grid = f.grids[g - 1];
        for (int c = 1; c <= 12; ++c)
            grid.set_text(1, c, names[g - 1] + QString::number(c));
    }
    ui::ScriptedPrompts svc;
    svc.answers = {ui::Answer::No, ui::Answer::Yes};
    // The scripted answers No then Yes give false then true.
    QVERIFY(!confirm_delete_group(svc));
    QVERIFY(confirm_delete_group(svc));
    QCOMPARE(svc.shown.first().text, QStringLiteral("Data in group will be lost. Are you sure?"));
    QCOMPARE(svc.shown.first().title, QStringLiteral("Delete Group?"));
    QCOMPARE(svc.shown.first().icon, ui::Icon::Critical);
    QCOMPARE(svc.shown.first().buttons, ui::Buttons::YesNo);

    f.grids[2].select(3, 4, 2, 2);
    // Deleting group 3 keeps its name and quick key and sets fields 4 and 5 to '0'. It empties
    // columns 1 to 10 while 11 and 12 stay, resets the selection to row 1, column 1, and hides its
    // tab.
    delete_group(*f.img, kSlot, 3, f.grids[2], 0);
    const auto &c = f.img->groupdata[kSlot][3];
    QCOMPARE(c[1], QStringLiteral("C"));
    QCOMPARE(c[3], QStringLiteral("3"));
    QCOMPARE(c[4], QStringLiteral("0"));
    QCOMPARE(c[5], QStringLiteral("0"));
    QCOMPARE(f.grids[2].text(1, 1), QString());
    QCOMPARE(f.grids[2].text(1, 10), QString());
    QCOMPARE(f.grids[2].text(1, 11), QStringLiteral("C11"));
    QCOMPARE(f.grids[2].text(1, 12), QStringLiteral("C12"));
    QCOMPARE((QList<int>{f.grids[2].row(), f.grids[2].col(), f.grids[2].row_sel(), f.grids[2].col_sel()}),
             (QList<int>{1, 1, 1, 1}));
    QCOMPARE(tab_states(*f.img, kSlot)[2].visible, false);

    f.grids[3].set_rows(7); // D has more lines
    // Sorting with mode 1 puts used groups in name order and the freed group last. D's record,
    // quick key '4', 7 rows and cells move to the third place while heading row 0 stays.
    sorteercar(*f.img, kSlot, f.ptrs(), 1);
    QCOMPARE(f.names(), QStringLiteral("A|B|D|E||"));
    QCOMPARE(f.img->groupdata[kSlot][3][3], QStringLiteral("4"));
    QCOMPARE(f.img->groupdata[kSlot][5][5], QString());
    QCOMPARE(f.grids[2].text(1, 1), QStringLiteral("D1"));
    QCOMPARE(f.grids[2].rows(), 7);
    QCOMPARE(f.grids[2].text(0, 1), QStringLiteral("H1"));
    QCOMPARE(f.grids[3].text(1, 12), QStringLiteral("E12"));
    // Group 5's lines moved to group 4: none are left behind.
    QCOMPARE(f.grids[4].text(1, 1), QString());
    QCOMPARE(f.grids[4].text(1, 12), QString());
    const auto tabs = tab_states(*f.img, kSlot);
    QCOMPARE(tabs[3].caption, QStringLiteral("E"));
    QVERIFY(tabs[3].visible);
    QVERIFY(!tabs[4].visible);
    QCOMPARE(groups_in_use(*f.img, kSlot), 4);
}

void TestGroupsRecords::sort_groups_by_name()
{
    Fixture f;
    f.use(1, QStringLiteral("b"));
    f.use(2, QStringLiteral("A"));
    f.use(3, QStringLiteral("c"));
    f.use(4, QStringLiteral("a"));
    for (int g = 1; g <= 4; ++g)
        f.grids[g - 1].set_text(1, 1, QString::number(g));
    sorteercar(*f.img, kSlot, f.ptrs(), 1);
    // 'A' sorts before 'a', both before 'b', and each grid moves with its name: the first grid now
    // holds group 2's line.
    QCOMPARE(f.names(4), QStringLiteral("A|a|b|c"));
    QCOMPARE(f.grids[0].text(1, 1), QStringLiteral("2"));
    QCOMPARE(f.grids[1].text(1, 1), QStringLiteral("4"));
    QCOMPARE(f.grids[2].text(1, 1), QStringLiteral("1"));
    QCOMPARE(f.grids[3].text(1, 1), QStringLiteral("3"));
}

void TestGroupsRecords::sort_cars_by_number()
{
    Fixture f;
    f.use(1, QStringLiteral(" 12 Jones"));
    f.use(2, QStringLiteral("  7 Smith"));
    f.use(3, QStringLiteral("AB"));
    f.use(4, QStringLiteral("  3 Brown"));
    f.use(5, QStringLiteral("100 Long"));
    sorteercar(*f.img, kSlot, f.ptrs(), 4);
    // Mode 4 orders by car number, with a name lacking one first: AB, then 3, 7, 12, 100.
    QCOMPARE(f.names(5), QStringLiteral("AB|  3 Brown|  7 Smith| 12 Jones|100 Long"));
}

void TestGroupsRecords::car_rules_data()
{
    QTest::addColumn<QString>("car");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("name");
    // A car number is trimmed, loses leading zeros and is right-aligned in three characters, and
    // is left blank for zero or no number. The whole name is cut to 16 characters, with the
    // driver's comma turned into ';' and quotes dropped.
    QTest::newRow("7") << "7" << "Smith" << "  7 Smith";
    QTest::newRow("007") << " 007 " << " Smith " << "  7 Smith";
    QTest::newRow("no number") << "ab" << "Smith" << "    Smith";
    QTest::newRow("zero") << "0" << "Smith" << "    Smith";
    QTest::newRow("cut") << "1234" << "Driver, \"Long\" Name" << "123 Driver; Long";
}

void TestGroupsRecords::car_rules()
{
    QFETCH(QString, car);
    QFETCH(QString, driver);
    QFETCH(QString, name);
    QCOMPARE(car_name(car_number_text(car), car_driver_text(driver)), name);
}

void TestGroupsRecords::car_records_and_navigation()
{
    Image img;
    // add_car writes a default name that car_panel splits into number '001' and driver 'New Car'.
    add_car(img, kSlot, 4);
    QCOMPARE(img.groupdata[kSlot][4][1], QStringLiteral("001 New Car"));
    QCOMPARE(img.groupdata[kSlot][4][5], QStringLiteral("1"));

    CarPanel p = car_panel(img, kSlot, 4);
    QCOMPARE(p.car, QStringLiteral("001"));
    QCOMPARE(p.driver, QStringLiteral("New Car"));
    p.car = QStringLiteral("42");
    p.driver = QStringLiteral("Petty");
    p.lockout = true;
    p.qkey = 10;
    // Saving builds the name from the panel, 42 right-aligned as ' 42', and stores quick key and
    // lockout; reading the panel back gives the number with its leading blank.
    QCOMPARE(race_opslaan2(img, kSlot, 4, p), QStringLiteral(" 42 Petty"));
    QCOMPARE(img.groupdata[kSlot][4][3], QStringLiteral("10"));
    QCOMPARE(img.groupdata[kSlot][4][4], QStringLiteral("1"));
    p = car_panel(img, kSlot, 4);
    QCOMPARE(p.car, QStringLiteral(" 42"));
    QCOMPARE(p.driver, QStringLiteral("Petty"));
    QCOMPARE(p.qkey, 10);
    QVERIFY(p.lockout);

    ui::ScriptedPrompts svc;
    svc.answers = {ui::Answer::No};
    QVERIFY(!confirm_delete_car(svc));
    QCOMPARE(svc.last_text(), QStringLiteral("This will delete the current car.\r\nAre you sure?"));
    QCOMPARE(svc.shown.last().title, QStringLiteral(" "));
    QCOMPARE(svc.shown.last().icon, ui::Icon::Question);
    delete_car(img, kSlot, 4);
    QCOMPARE(img.groupdata[kSlot][4][1], QString());
    QCOMPARE(img.groupdata[kSlot][4][5], QStringLiteral("0"));

    const std::vector<bool> visible = {true, false, true, false, false};
    // step_car moves to the next shown car in the given direction and returns -1 when there is
    // none; it does not wrap.
    QCOMPARE(step_car(visible, 2, -1), 0);
    QCOMPARE(step_car(visible, 0, 1), 2);
    QCOMPARE(step_car(visible, 2, 1), -1);
    QCOMPARE(step_car(visible, 0, -1), -1);
}

QTEST_GUILESS_MAIN(TestGroupsRecords)
#include "test_groups_records.moc"
