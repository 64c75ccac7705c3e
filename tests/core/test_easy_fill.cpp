/*
 * Tests the easy-fill logic: frequency texts on a step raster, range normalisation, step limits,
 * growing a group, series names, tone runs, fixed menu values, the opening range and key filters.
 * Fixture owns a 13-column conventional grid and a tableops::GridCopy staged from it. run applies
 * a Form to that copy and puts the copy back into the grid, so every check reads the grid after a
 * full apply-and-write cycle. apply also writes the normalised from, to and step texts back into
 * the Form.
 */
#include "core/easy_fill.h"
#include "core/grid.h"
#include "core/table_ops.h"
#include "core/validators.h"

#include <QTest>

using namespace easyfill;

namespace {

// A conventional group grid of `lines` channel lines, staged as group 0.
struct Fixture
{
    Grid grid;
    tableops::GridCopy copy;

    // lines + 1 rows for the heading; number_rows fills column 0 with channel numbers before the
    // copy is taken.
    explicit Fixture(int lines)
        : grid(lines + 1, 13)
    {
        grid.number_rows();
        copy.take({&grid}, 13);
    }
    // Applies and writes the copy back, as the editor does when the dialog closes.
    void run(Form &f)
    {
        // The grid is passed as group 0, the group the copy was staged for.
        apply(f, copy, grid, 0);
        copy.put({&grid}, 0);
    }
    // Joins rows first to last of column c with "|", so empty cells show up as adjacent bars.
    QString col(int c, int first, int last) const
    {
        QStringList out;
        for (int r = first; r <= last; ++r)
            out << grid.text(r, c);
        return out.join(QLatin1Char('|'));
    }
};

} // namespace

class TestEasyFill : public QObject
{
    Q_OBJECT
private slots:
    void frequency_texts_data();
    void frequency_texts();
    void range_and_stop_data();
    void range_and_stop();
    void step_is_held_to_5_10000();
    void frequency_fill_grows_the_group();
    void other_items_reach_existing_rows_only();
    void series_names_data();
    void series_names();
    void tones_climb_and_stop_at_the_end();
    void fixed_values();
    void opening_range();
    void key_filters_data();
    void key_filters();
};

// The start is in MHz and the step in kHz. Texts have four decimals and four zero-padded integer
// digits. With 8.33 kHz, two steps give 118.0166, and the third lands exactly on 118.0250.
void TestEasyFill::frequency_texts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("88 by 100 kHz") << "88" << "100.0"
                                   << QStringList{"0088.0000", "0088.1000", "0088.2000", "0088.3000"};
    QTest::newRow("8.33 kHz lands on 25 kHz") << "118" << "8.33"
                                              << QStringList{"0118.0000", "0118.0083", "0118.0166", "0118.0250"};
    QTest::newRow("6.25 kHz") << "851.0125" << "6.25"
                              << QStringList{"0851.0125", "0851.0187", "0851.0250", "0851.0312"};
}

void TestEasyFill::frequency_texts()
{
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(QStringList, texts);
    // kUnitsPerMHz turns the typed MHz into the units that step_units also uses.
    const double s = start.toDouble() * kUnitsPerMHz;
    for (int k = 0; k < texts.size(); ++k)
        QCOMPARE(fill_freq_text(s, step_units(step), k), texts.at(k));
    // Far along the run the steps still sit on the raster: 201 steps of 8.33 kHz are 1.675 MHz.
    QCOMPARE(fill_freq_text(11800000, step_units("8.33"), 201), QStringLiteral("0119.6750"));
}

// Ranges are held to channels 1 to 200, swapped when reversed, and default to 1..200 when empty.
// With a stop frequency the fill runs from "from" until that frequency, ignoring "to". It still
// ends at channel 200, and fills nothing when the stop lies below the start.
void TestEasyFill::range_and_stop_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("stop_on");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("from_after");
    QTest::addColumn<QString>("to_after");
    QTest::addColumn<int>("first_filled");
    QTest::addColumn<int>("last_filled");
    QTest::newRow("1..210 held to 200") << "1" << "210" << false << "" << "1" << "200" << 1 << 200;
    QTest::newRow("30..10 swapped") << "30" << "10" << false << "" << "10" << "30" << 10 << 30;
    QTest::newRow("empty ends") << "" << "" << false << "" << "1" << "200" << 1 << 200;
    QTest::newRow("0 becomes 1") << "0" << "3" << false << "" << "1" << "3" << 1 << 3;
    // 400 to 401 MHz by 12.5 kHz: 80 steps, the stop frequency on channel 81.
    QTest::newRow("stop at from 1") << "1" << "10" << true << "401" << "1" << "10" << 1 << 81;
    // Counted from the first channel, so the stop frequency is reached there too.
    QTest::newRow("stop at from 5") << "5" << "10" << true << "401" << "5" << "10" << 5 << 85;
    // 512 MHz is 112 MHz above the start, far more steps than the 200 channels allow.
    QTest::newRow("stop past 200 channels") << "1" << "10" << true << "512" << "1" << "10" << 1 << 200;
    QTest::newRow("stop below start fills nothing") << "1" << "10" << true << "399" << "1" << "10" << 0 << 0;
}

void TestEasyFill::range_and_stop()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, stop_on);
    QFETCH(QString, stop);
    QFETCH(QString, from_after);
    QFETCH(QString, to_after);
    QFETCH(int, first_filled);
    QFETCH(int, last_filled);

    Fixture fx(200);
    Form f;
    f.from = from;
    f.to = to;
    f.freq = true;
    f.start = "400";
    f.step = "12.5";
    f.stop_on = stop_on;
    f.stop = stop;
    fx.run(f);
    QCOMPARE(f.from, from_after);
    QCOMPARE(f.to, to_after);
    for (int r = 1; r <= 200; ++r) {
        // Checks every channel in both directions: filled inside the range, empty outside it.
        const bool filled = first_filled > 0 && r >= first_filled && r <= last_filled;
        QVERIFY2(filled != fx.grid.text(r, 1).isEmpty(), qPrintable(QString::number(r)));
    }
    if (first_filled > 0) {
        // check_freq gives the same text the table check would, so the comparison matches the
        // grid's normalised form.
        QCOMPARE(fx.grid.text(first_filled, 1), check_freq("0400.0000"));
        if (stop_on && last_filled < 200)
            QCOMPARE(fx.grid.text(last_filled, 1), check_freq("0401.0000"));
    }
}

void TestEasyFill::step_is_held_to_5_10000()
{
    const struct
    {
        const char *typed, *shown;
        double units;
    } cases[] = {{"Auto", "5", 500}, {"2", "5", 500}, {"20000", "10000", 1000000}, {"12.5", "12.5", 1250}};
    for (const auto &c : cases) {
        Fixture fx(4);
        Form f;
        f.from = "1";
        f.to = "2";
        f.freq = true;
        f.start = "146";
        f.step = c.typed;
        fx.run(f);
        QCOMPARE(f.step, QString::fromLatin1(c.shown));
        QCOMPARE(step_units(f.step), c.units);
    }
}

// A frequency fill past the last line adds lines: 50 lines filled to 60 gives 61 rows, numbered 1
// to 60.
void TestEasyFill::frequency_fill_grows_the_group()
{
    Fixture fx(50);
    fx.grid.set_text(50, 2, QStringLiteral("kept"));
    // The copy is taken again after the edit; otherwise putting it back would restore the old,
    // empty cell.
    fx.copy.take({&fx.grid}, 13);
    Form f;
    f.from = "41";
    f.to = "60";
    f.freq = true;
    f.start = "146";
    fx.run(f);
    QCOMPARE(fx.grid.rows(), 61);
    for (int r = 1; r <= 60; ++r)
        QCOMPARE(fx.grid.text(r, 0), QString::number(r));
    // With the Form's default step, row 60 is the 20th channel, 19 steps of 10 kHz above 146.
    QCOMPARE(fx.grid.text(60, 1), check_freq("0146.1900"));
    QCOMPARE(fx.grid.text(50, 2), QStringLiteral("kept"));
    QVERIFY(fx.grid.text(40, 1).isEmpty());
}

void TestEasyFill::other_items_reach_existing_rows_only()
{
    Fixture fx(5);
    Form f;
    f.from = "3";
    f.to = "9";
    f.tag = true;
    f.tag_text = "Fire";
    // Menu items are pairs of an on flag and a list index; index 1 gives "On".
    f.lockout = {true, 1};
    fx.run(f);
    QCOMPARE(fx.grid.rows(), 6);
    QCOMPARE(fx.col(2, 1, 5), QStringLiteral("||Fire|Fire|Fire"));
    QCOMPARE(fx.col(3, 1, 5), QStringLiteral("||On|On|On"));
}

// With series on, the trailing number counts up and drops leading zeros. Trailing blanks are
// trimmed, and a tag with no trailing digit repeats unchanged. Plain tags stop at 16 characters,
// but series names may grow past that.
void TestEasyFill::series_names_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("series");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Ch007") << "Ch007" << true << QStringList{"Ch7", "Ch8", "Ch9"};
    QTest::newRow("no trailing digit") << "Unit" << true << QStringList{"Unit", "Unit", "Unit"};
    QTest::newRow("without series") << "Ch007" << false << QStringList{"Ch007", "Ch007", "Ch007"};
    QTest::newRow("trailing blanks") << "Unit 9  " << true << QStringList{"Unit 9", "Unit 10", "Unit 11"};
    QTest::newRow("only digits: last 6") << "12345678" << true << QStringList{"12345678", "12345679", "12345680"};
    QTest::newRow("long run kept whole") << "A1999999" << true << QStringList{"A1999999", "A2000000", "A2000001"};
    QTest::newRow("17 characters cut to 16") << "ABCDEFGHIJKLMNOPQ" << false
                                             << QStringList{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"};
    QTest::newRow("series names not cut") << "ABCDEFGHIJKLMNOP9" << true
                                          << QStringList{"ABCDEFGHIJKLMNOP9", "ABCDEFGHIJKLMNOP10", "ABCDEFGHIJKLMNOP11"};
}

void TestEasyFill::series_names()
{
    QFETCH(QString, tag);
    QFETCH(bool, series);
    QFETCH(QStringList, names);
    Fixture fx(10);
    Form f;
    f.from = "5";
    f.to = "7";
    f.tag = true;
    f.tag_text = tag;
    f.series = series;
    fx.run(f);
    QCOMPARE(fx.col(2, 5, 7), names.join(QLatin1Char('|')));
}

void TestEasyFill::tones_climb_and_stop_at_the_end()
{
    Fixture fx(10);
    Form f;
    f.from = "1";
    f.to = "3";
    // Index 0 of the tone list is "Search", and each following line takes the next entry.
    f.tone = {true, 0};
    f.auto_increase = true;
    fx.run(f);
    QCOMPARE(fx.col(4, 1, 3), QStringLiteral("Search|67.0|69.3"));

    // From the second-to-last DCS code: the last one, then it stays there.
    const int last = int(tone_entries().size()) - 1;
    QCOMPARE(tone_entries().at(last), QStringLiteral("754"));
    // Starting one before the last entry gives the last one, and the run then stays there.
    f.tone = {true, last - 1};
    f.from = "4";
    f.to = "7";
    fx.run(f);
    QCOMPARE(fx.col(4, 4, 7), QStringLiteral("743|754|754|754"));

    f.auto_increase = false;
    // Without auto increase every line gets the same entry; index 51 reads "023".
    f.tone = {true, 51};
    f.from = "8";
    f.to = "9";
    fx.run(f);
    QCOMPARE(fx.col(4, 8, 9), QStringLiteral("023|023"));
}

// Fixed menu values go into their own columns only; the L/Out column, not set in the form, stays
// empty.
void TestEasyFill::fixed_values()
{
    Fixture fx(3);
    Form f;
    f.from = "1";
    f.to = "3";
    f.tlockout = {true, 1};
    f.att = {true, 0};
    f.mode = {true, 3};
    fx.run(f);
    QCOMPARE(fx.col(5, 1, 3), QStringLiteral("On|On|On"));
    QCOMPARE(fx.col(6, 1, 3), QStringLiteral("Off|Off|Off"));
    QCOMPARE(fx.col(10, 1, 3), QStringLiteral("NFM|NFM|NFM"));
    QCOMPARE(fx.col(3, 1, 3), QStringLiteral("||"));
}

void TestEasyFill::opening_range()
{
    // 31 rows, i.e. 30 lines below the heading.
    Grid g(31, 13);
    Form f;
    // A selection of one row opens on every line of the grid. A selection over several rows opens
    // on just those rows, here 4 to 9.
    g.select(4, 1, 4, 1);
    initial_range(f, g);
    QCOMPARE(f.from + "-" + f.to, QStringLiteral("1-30"));
    g.select(4, 1, 9, 1);
    initial_range(f, g);
    QCOMPARE(f.from + "-" + f.to, QStringLiteral("4-9"));
    default_range(f, 30);
    QCOMPARE(f.from + "-" + f.to, QStringLiteral("1-30"));
}

// Codes 8 and 13 are Backspace and Enter. Channel fields take digits and Backspace; frequency
// fields also take point and minus; tag fields also take slash and letters. None of them take &, a
// double quote, a backslash or Enter.
void TestEasyFill::key_filters_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("channel");
    QTest::addColumn<bool>("freq");
    QTest::addColumn<bool>("tag");
    QTest::newRow("digit") << int('7') << true << true << true;
    QTest::newRow("backspace") << 8 << true << true << true;
    QTest::newRow("point") << int('.') << false << true << true;
    QTest::newRow("minus") << int('-') << false << true << true;
    QTest::newRow("slash") << int('/') << false << false << true;
    QTest::newRow("letter") << int('a') << false << false << true;
    QTest::newRow("ampersand") << int('&') << false << false << false;
    QTest::newRow("double quote") << int('"') << false << false << false;
    QTest::newRow("backslash") << int('\\') << false << false << false;
    QTest::newRow("Enter") << 13 << false << false << false;
}

void TestEasyFill::key_filters()
{
    QFETCH(int, code);
    QFETCH(bool, channel);
    QFETCH(bool, freq);
    QFETCH(bool, tag);
    QCOMPARE(channel_key(code), channel);
    QCOMPARE(freq_key(code), freq);
    QCOMPARE(tag_key(code), tag);
}

QTEST_GUILESS_MAIN(TestEasyFill)
#include "test_easy_fill.moc"
