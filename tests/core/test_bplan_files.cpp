/*
 * Checks the soft band plan: its rules load from a comma-separated file, become editable rows, go
 * back into the table through bplan_apply and save as exactly ten CR LF lines. It also checks the
 * key filters of both editors, and the motplan rows: presets, step matching by value, offset
 * clamping, and storing into and loading from an Image::BandRecord. Each test builds its own state
 * or plain values, so the tests need no order between them.
 */
#include "core/appstate.h"
#include "core/motorola_plan.h"
#include "core/soft_bandplan.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>

class TestBplanFiles : public QObject
{
    Q_OBJECT
private slots:
    void load_missing_and_short_file();
    void apply_and_exact_lines();
    void rows_from_odd_values();
    void keys();

    void presets_data();
    void presets();
    void preset_keeps_steps_and_ok_stores();
    void step_matched_by_value_data();
    void step_matched_by_value();
    void offsets_kept_in_range();
};

void TestBplanFiles::load_missing_and_short_file()
{
    TestEnv env;
    auto st = env.make_state();
    // With no plan file present, every rule field stays empty, and a row built from an empty rule
    // is unticked with mode 0.
    load_bplan(*st);
    for (const auto &rule : st->soft_bandplan.rules)
        for (const QString &f : rule)
            QVERIFY(f.isEmpty());
    const BplanRows rows = bplan_rows(st->soft_bandplan);
    QVERIFY(!rows[0].ticked);
    QCOMPARE(rows[0].mode, 0);

    // A short file fills its rules; the others keep what they held.
    st->soft_bandplan.rules[7] = {"1", "400", "410", "2", "0"};
    // Fields are taken by position: "1,118" fills only the first three, and fields past the fifth
    // are ignored.
    QVERIFY(write_text_lines(bplan_path(*st), {"1,150.0000,160.0000,1,2", "0,,,0,0", "1,118", "1,200,210,3,4,extra"}));
    load_bplan(*st);
    const auto &r = st->soft_bandplan.rules;
    QCOMPARE(r[0], (SoftBandplan::Rule{"1", "150.0000", "160.0000", "1", "2"}));
    QCOMPARE(r[2], (SoftBandplan::Rule{"1", "118", "", "", ""}));
    QCOMPARE(r[3], (SoftBandplan::Rule{"1", "200", "210", "3", "4"}));
    QCOMPARE(r[4], SoftBandplan::Rule{});
    QCOMPARE(r[7], (SoftBandplan::Rule{"1", "400", "410", "2", "0"}));
}

void TestBplanFiles::apply_and_exact_lines()
{
    TestEnv env;
    auto st = env.make_state();
    SoftBandplan &plan = st->soft_bandplan;
    plan.rules[2] = {"1", "1", "2", "1", "1"};
    BplanRows rows = bplan_rows(plan);
    rows[0] = {true, "136.975", "118", 3, 0};   // reversed range
    // Mode and step are both 0, and the table stores this rule unticked.
    rows[1] = {true, "150", "160", 0, 0};        // would change nothing
    rows[2] = {true, "151", "", 2, 0};           // no upper bound
    rows[3] = {false, "162", "174", 1, 5};       // unticked
    bplan_apply(rows, plan);
    // save_bplan writes the rows, not the table. That is why the file's third line holds row 2's
    // values while rule 2 in the table keeps its old ones.
    QVERIFY(save_bplan(rows, bplan_path(*st)));

    // A reversed range is stored low to high, with four decimals.
    QCOMPARE(plan.rules[0], (SoftBandplan::Rule{"1", "118.0000", "136.9750", "3", "0"}));
    QCOMPARE(plan.rules[1][0], QStringLiteral("0"));
    // An unticked rule keeps its other fields in the table.
    QCOMPARE(plan.rules[2], (SoftBandplan::Rule{"0", "1", "2", "1", "1"}));

    QFile f(bplan_path(*st));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes,
             QByteArray("1,118.0000,136.9750,3,0\r\n"
                        "0,150.0000,160.0000,0,0\r\n"
                        "0,,151.0000,2,0\r\n" // an empty To reads 0, so the two swap
                        "0,162.0000,174.0000,1,5\r\n"
                        "0,,,0,0\r\n0,,,0,0\r\n0,,,0,0\r\n0,,,0,0\r\n0,,,0,0\r\n0,,,0,0\r\n"));

    SoftBandplan back;
    QVERIFY(load_bplan(back, bplan_path(*st)));
    QCOMPARE(back.rules[0], plan.rules[0]);
    QCOMPARE(back.rules[3], (SoftBandplan::Rule{"0", "162.0000", "174.0000", "1", "5"}));
}

void TestBplanFiles::rows_from_odd_values()
{
    SoftBandplan plan;
    // Mode "7" and step "x" both read as 0; "yes" does not tick a row, while mode "3" and step
    // "10" are kept.
    plan.rules[0] = {"1", "150", "160", "7", "x"};
    plan.rules[1] = {"yes", "150", "160", "3", "10"};
    const BplanRows rows = bplan_rows(plan);
    QVERIFY(rows[0].ticked);
    QCOMPARE(rows[0].mode, 0);
    QCOMPARE(rows[0].step, 0);
    QVERIFY(!rows[1].ticked);
    QCOMPARE(rows[1].mode, 3);
    QCOMPARE(rows[1].step, 10);
}

void TestBplanFiles::keys()
{
    // The soft plan accepts control codes 0, 8, 22 and 25, minus, dot and digits, and refuses 26,
    // space, comma, slash and letters.
    for (int c : std::initializer_list<int>{0, 8, 22, 25, '-', '.', '0', '9'})
        QVERIFY(bplan_freq_key(c));
    for (int c : std::initializer_list<int>{26, ' ', ',', '/', 'a'})
        QVERIFY(!bplan_freq_key(c));
    // Only the frequency filter takes a dot. Both filters refuse 13, 24, 25 and 'e', and the
    // offset filter takes 8 and minus.
    QVERIFY(motplan::freq_key('.'));
    QVERIFY(!motplan::offset_key('.'));
    for (int c : std::initializer_list<int>{13, 24, 25, 'e'}) {
        QVERIFY(!motplan::freq_key(c));
        QVERIFY(!motplan::offset_key(c));
    }
    QVERIFY(motplan::offset_key(8));
    QVERIFY(motplan::offset_key('-'));
}

void TestBplanFiles::presets_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Rebanded") << int(motplan::Preset::Rebanded)
                              << QStringList{"851.025 854.000 440", "851.0125 868.9875 0", "", "", "", ""};
    QTest::newRow("Standard 800") << int(motplan::Preset::Standard800)
                                  << QStringList{"851.0125 868.9875 0",   "866.0000 866.9750 720",
                                                 "867.0000 867.4000 815", "867.4250 868.9500 961",
                                                 "868.9750 868.9750 958", ""};
    QTest::newRow("Splinter 800") << int(motplan::Preset::Splinter800)
                                  << QStringList{"851.0000 865.9750 0",   "866.0125 868.9875 600",
                                                 "866.0000 866.9750 720", "867.0000 867.4000 815",
                                                 "867.4250 868.9500 961", "868.9750 868.9750 958"};
}

void TestBplanFiles::presets()
{
    QFETCH(int, preset);
    QFETCH(QStringList, lines);
    motplan::Rows rows;
    motplan::apply_preset(rows, motplan::Preset(preset));
    for (int r = 0; r < motplan::kRows; ++r) {
        const auto &row = rows[static_cast<size_t>(r)];
        // Each row is rendered as "lower upper offset", or as empty when lower is empty. Every
        // filled row must use the "25.0" step.
        const QString got = row.lower.isEmpty() ? QString()
                                                : row.lower + QLatin1Char(' ') + row.upper + QLatin1Char(' ') + row.offset;
        QCOMPARE(got, lines[r]);
        if (!got.isEmpty())
            QCOMPARE(motplan::step_list().at(row.step), QStringLiteral("25.0"));
    }
}

void TestBplanFiles::preset_keeps_steps_and_ok_stores()
{
    Image::BandRecord rec{};
    for (int i = 0; i < 8; ++i)
        rec[static_cast<size_t>(i + 1)] = QLatin1String(kDefaultBandplan[i]);
    motplan::Rows rows = motplan::load_rows(rec);
    motplan::apply_preset(rows, motplan::Preset::Splinter800);
    // Splinter800 fills all six rows. Row 5 is then given step 3, and Standard800, which leaves
    // row 5 empty, must not reset that step.
    rows[5].step = 3;
    motplan::apply_preset(rows, motplan::Preset::Standard800);
    QVERIFY(rows[5].lower.isEmpty() && rows[5].offset.isEmpty());
    QCOMPARE(rows[5].step, 3);
    // Row r is stored in fields 4r + 1 to 4r + 4 (lower, upper, step, offset). Row 5 therefore
    // lands in 21 to 24, and step index 3 is stored as "12.50".
    motplan::store_rows(rows, rec);
    QCOMPARE(rec[21], QString());
    QCOMPARE(rec[22], QString());
    QCOMPARE(rec[23], QStringLiteral("12.50"));
    QCOMPARE(rec[24], QString());
    // Row 0's upper bound goes in field 2 and its step in field 3; row 1's offset, 720, goes in
    // field 8.
    QCOMPARE(rec[2], QStringLiteral("868.9875"));
    QCOMPARE(rec[3], QStringLiteral("25.0"));
    QCOMPARE(rec[8], QStringLiteral("720"));

    // "Rebanded" is the plan a new system gets.
    motplan::Rows fresh;
    motplan::apply_preset(fresh, motplan::Preset::Rebanded);
    Image::BandRecord def{};
    for (int i = 0; i < 8; ++i)
        def[static_cast<size_t>(i + 1)] = QLatin1String(kDefaultBandplan[i]);
    const motplan::Rows loaded = motplan::load_rows(def);
    // The first two rows loaded from kDefaultBandplan must match the Rebanded preset field by
    // field.
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(loaded[r].lower, fresh[r].lower);
        QCOMPARE(loaded[r].upper, fresh[r].upper);
        QCOMPARE(loaded[r].step, fresh[r].step);
        QCOMPARE(loaded[r].offset, fresh[r].offset);
    }
}

void TestBplanFiles::step_matched_by_value_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << "12.50" << "12.50";
    QTest::newRow("12.5") << "12.5" << "12.50";
    QTest::newRow("25") << "25" << "25.0";
    QTest::newRow("6.250") << "6.250" << "6.25";
    QTest::newRow("not on list") << "12.6" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("zero") << "0" << "";
}

void TestBplanFiles::step_matched_by_value()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    const int i = motplan::step_index(stored);
    // step_index matches by numeric value, so "12.5" finds "12.50" and "25" finds "25.0". A value
    // not on the list, an empty string or "0" gives an index below 0.
    QCOMPARE(i < 0 ? QString() : motplan::step_list().at(i), shown);
}

void TestBplanFiles::offsets_kept_in_range()
{
    // Offsets are clamped to the range -1024 to 1024, and an empty offset stays empty.
    QCOMPARE(motplan::clamp_offset("2000"), QStringLiteral("1024"));
    QCOMPARE(motplan::clamp_offset("-5000"), QStringLiteral("-1024"));
    QCOMPARE(motplan::clamp_offset("-1024"), QStringLiteral("-1024"));
    QCOMPARE(motplan::clamp_offset("440"), QStringLiteral("440"));
    QCOMPARE(motplan::clamp_offset(""), QString());
    motplan::Rows rows;
    rows[0] = {"851", "852", 7, "99999"};
    Image::BandRecord rec{};
    // store_rows also clamps the offset (99999 becomes 1024) and writes the lower bound with four
    // decimals.
    motplan::store_rows(rows, rec);
    QCOMPARE(rec[4], QStringLiteral("1024"));
    QCOMPARE(rec[1], QStringLiteral("851.0000"));
}

QTEST_GUILESS_MAIN(TestBplanFiles)
#include "test_bplan_files.moc"
