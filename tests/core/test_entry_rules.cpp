/*
 * Tests the rule functions in the `entry` namespace that sit below the key handlers: where Enter
 * moves the cursor, how editor and edit-bar values are normalised and written, how default data
 * fills a row, how option buttons cycle, which characters each input box takes, and how tone and
 * name completion choose their text. `layout_grid` sets no column widths, and `context` leaves the
 * alert and level lists empty unless a test fills them. Most tests select a cell, call one rule
 * function and compare cells, cursor and `EditorState` flags.
 */
#include "core/entry_rules.h"
#include "core/grid.h"
#include "core/soft_bandplan.h"
#include "core/values.h"

#include <QTest>

namespace {

// Column headings by index. Column 0 is the row-number column, so conventional grids have 13
// columns and trunk grids 8.
const char *const kConvHead[] = {"", "Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT",
                                 "Alert", "Alert Level", "Step", "Mode", "Priority", "Comments:"};
const char *const kTrunkHead[] = {"", "Trunk ID", "Name", "L/Out", "Alert", "Alert Level", "Priority", "Comments:"};

Grid layout_grid(int syst_class, int rows = 6)
{
    // Class 1 gets the trunk layout. Unlike the grid-input tests, no column widths are set here.
    const int cols = syst_class == 1 ? 8 : 13;
    Grid g(rows, cols);
    for (int c = 1; c < cols; ++c)
        g.set_text(0, c, QLatin1String(syst_class == 1 ? kTrunkHead[c] : kConvHead[c]));
    g.number_rows();
    return g;
}

std::array<int, 20> options(const QList<int> &on)
{
    // Twenty option flags, with each listed index set to 1 and all the others 0.
    std::array<int, 20> o{};
    for (int i : on)
        o[static_cast<size_t>(i)] = 1;
    return o;
}

// The edit bar's tone list: empty entry, "Search", the tones, the codes.
QStringList tone_list()
{
    QStringList l{QString(), QStringLiteral("Search")};
    l << ctcss_table().mid(1, 50) << dcs_table().mid(0, 104);
    return l;
}

entry::Context context(int syst_class, const QList<int> &on = {})
{
    entry::Context c;
    c.syst_class = syst_class;
    c.opts = options(on);
    c.tones = tone_list();
    return c;
}

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT
private slots:
    void enter_moves_data();
    void enter_moves();
    void freq_edit_commit();
    void freq_edit_trunk_commit();
    void tone_editors_normalise();
    void edit_bar_values();
    void default_data_data();
    void default_data();
    void option_cycle();
    void edit_bar_setup();
    void box_keys_data();
    void box_keys();
    void autocomplete_data();
    void autocomplete();
    void tone_suggestions();
    void name_suggestions();
};

void TestEntryRules::enter_moves_data()
{
    // `col` is the starting column on row 2 and `on` lists the options switched on. `editor` says
    // whether Enter came from an open editor or the grid, and `to` is the expected cell as
    // (column, row).
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<QPoint>("to"); // (column, row)
    const QList<int> none;
    QTest::newRow("freq down") << 0 << 1 << none << false << QPoint(1, 3);
    // With option 0, Enter from the frequency editor stays on the row and moves to Name.
    QTest::newRow("freq opt0") << 0 << 1 << QList<int>{0} << true << QPoint(2, 2);
    QTest::newRow("freq opt16") << 0 << 1 << QList<int>{16} << false << QPoint(4, 2);
    // Option 16 sends a frequency Enter to column 4. Adding option 0 makes it column 5 instead.
    QTest::newRow("freq opt0+16") << 0 << 1 << QList<int>{0, 16} << false << QPoint(5, 2);
    // Class 2 ignores option 0 and just goes down a row.
    QTest::newRow("race freq ignores opt0") << 2 << 1 << QList<int>{0} << false << QPoint(1, 3);
    QTest::newRow("race freq opt16") << 2 << 1 << QList<int>{16} << false << QPoint(4, 2);
    QTest::newRow("trunk id editor") << 1 << 1 << none << true << QPoint(1, 3);
    QTest::newRow("trunk id editor opt0") << 1 << 1 << QList<int>{0} << true << QPoint(2, 2);
    // A trunk ID typed in the grid keeps the cursor in place even with option 0, while the same
    // Enter from the editor moves to Name.
    QTest::newRow("trunk id typed stays") << 1 << 1 << QList<int>{0} << false << QPoint(1, 2);
    QTest::newRow("name down") << 0 << 2 << none << false << QPoint(2, 3);
    QTest::newRow("name opt2 to tone") << 0 << 2 << QList<int>{2} << false << QPoint(4, 2);
    // With options 2 and 3, Enter from the name editor goes back to the frequency on the same row.
    QTest::newRow("name opt2+3") << 0 << 2 << QList<int>{2, 3} << true << QPoint(1, 2);
    QTest::newRow("name opt3") << 0 << 2 << QList<int>{3} << false << QPoint(1, 3);
    QTest::newRow("comments ignore opt2") << 0 << 12 << QList<int>{2} << false << QPoint(12, 3);
    QTest::newRow("tone opt12") << 0 << 4 << QList<int>{12} << false << QPoint(2, 2);
    QTest::newRow("tone opt12+13") << 0 << 4 << QList<int>{12, 13} << false << QPoint(1, 3);
    QTest::newRow("tone opt13") << 0 << 4 << QList<int>{13} << false << QPoint(1, 3);
    // Enter from the tone editor ignores option 12 and goes down a row.
    QTest::newRow("tone editor ignores opt12") << 0 << 4 << QList<int>{12} << true << QPoint(4, 3);
    // Alert Level keeps the cursor in place in the conventional layout, but moves down in the
    // trunk layout.
    QTest::newRow("alert level conv stays") << 0 << 8 << none << false << QPoint(8, 2);
    QTest::newRow("alert level trunk down") << 1 << 5 << none << false << QPoint(5, 3);
    QTest::newRow("mode down") << 0 << 10 << none << false << QPoint(10, 3);
}

void TestEntryRules::enter_moves()
{
    QFETCH(int, syst_class);
    QFETCH(int, col);
    QFETCH(QList<int>, on);
    QFETCH(bool, editor);
    QFETCH(QPoint, to);
    Grid g = layout_grid(syst_class);
    g.select(2, col, 2, col);
    // `current_kind` takes the column kind from the selected cell. `enter_moves` turns it into a
    // list of moves, and `move_cursor` applies them and collapses the selection to one cell.
    const ColKind kind = current_kind(g);
    entry::move_cursor(g, entry::enter_moves(kind, syst_class, options(on),
                                             editor ? entry::EnterFrom::Editor : entry::EnterFrom::Grid));
    QCOMPARE(QPoint(g.col(), g.row()), to);
    QCOMPARE(g.col_sel(), g.col());
    QCOMPARE(g.row_sel(), g.row());

    // On the last row a move down stays where it is.
    g.select(g.rows() - 1, 3, g.rows() - 1, 3);
    // A Down move from the last row is clamped, so the cursor stays on that row.
    entry::move_cursor(g, {{entry::MoveKind::Down, 0}});
    QCOMPARE(g.row(), g.rows() - 1);
}

void TestEntryRules::freq_edit_commit()
{
    SoftBandplan plan;
    plan.rules[0] = {"1", "150", "160", "3", "0"};
    entry::Context ctx = context(0, {9});
    ctx.plan = &plan;
    ctx.defdata.use.fill(1);
    // All defaults are in use. Item 0 = 1 gives L/Out "On", item 3 = 3 gives Alert "3" and item 6
    // = 15 gives Alert Level "15".
    ctx.defdata.value = {1, 0, 0, 3, 0, 0, 15, 0};
    Grid g = layout_grid(0);
    entry::EditorState st;
    g.select(1, 1, 1, 1);
    st.freq_edit = true;
    const entry::Outcome o = entry::freq_edit_enter(g, st, ctx, QStringLiteral("155.5"));
    QCOMPARE(g.text(1, 1), QStringLiteral("155.5000"));
    QCOMPARE(g.text(1, 2), QStringLiteral("155.5000 MHz"));
    QCOMPARE(g.text(1, 3), QStringLiteral("On"));
    QCOMPARE(g.text(1, 7), QStringLiteral("3"));
    QCOMPARE(g.text(1, 8), QStringLiteral("15"));
    QCOMPARE(g.text(1, 9), QStringLiteral("Auto"));
    QCOMPARE(g.text(1, 10), QStringLiteral("AM")); // the band plan applies on this road too
    QCOMPARE(g.row(), 2);
    QVERIFY(!st.freq_edit);
    QCOMPARE(o.focus, entry::Outcome::Focus::Grid);

    // An empty frequency leaves the Name empty.
    st.freq_edit = true;
    // The editor commits an empty frequency, and the Name cell stays empty with it.
    entry::freq_edit_enter(g, st, ctx, QString());
    QCOMPARE(g.text(2, 1), QString());
    QCOMPARE(g.text(2, 2), QString());

    // A hidden editor writes nothing, but the line is still completed.
    g.select(4, 1, 4, 1);
    g.set_text(4, 1, QStringLiteral("151"));
    entry::freq_edit_enter(g, st, ctx, QStringLiteral("999"));
    QCOMPARE(g.text(4, 1), QStringLiteral("151"));
    QCOMPARE(g.text(4, 2), QStringLiteral("151 MHz"));
}

void TestEntryRules::freq_edit_trunk_commit()
{
    entry::Context ctx = context(1);
    ctx.type_code = 3;
    ctx.shown_type = 3;
    ctx.defdata.use.fill(1);
    // Item 4 = 1 gives L/Out "On" and item 7 = 15 gives Alert Level "15". Item 5 = 8 is not
    // applied.
    ctx.defdata.value = {0, 0, 0, 0, 1, 8, 0, 15};
    Grid g = layout_grid(1);
    entry::EditorState st;
    g.select(1, 1, 1, 1);
    st.freq_edit = true;
    entry::freq_edit_enter(g, st, ctx, QStringLiteral("4101"));
    QCOMPARE(g.text(1, 1), QStringLiteral("4101"));
    QCOMPARE(g.text(1, 3), QStringLiteral("On"));
    QCOMPARE(g.text(1, 4), QString());   // a trunk Alert default of 8 is not applied
    QCOMPARE(g.text(1, 5), QStringLiteral("15"));
    // 4101 = 4096 + 5, so the Comments cell reads "4096+5=" followed by status name 5.
    QCOMPARE(g.text(1, 7), QStringLiteral("4096+5=") + tgstatus_names().at(5));
    QCOMPARE(g.row(), 2);

    // Type 13 gets no status comment; an existing comment is never replaced.
    ctx.type_code = ctx.shown_type = 13;
    st.freq_edit = true;
    entry::freq_edit_enter(g, st, ctx, QStringLiteral("4101"));
    QCOMPARE(g.text(2, 7), QString());
    ctx.type_code = ctx.shown_type = 3;
    g.set_text(3, 7, QStringLiteral("mine"));
    st.freq_edit = true;
    entry::freq_edit_enter(g, st, ctx, QStringLiteral("4101"));
    QCOMPARE(g.text(3, 7), QStringLiteral("mine"));
}

void TestEntryRules::tone_editors_normalise()
{
    Grid g = layout_grid(0);
    entry::EditorState st;
    g.select(1, 4, 1, 4);
    st.ctcss_edit = true;
    // The tone editor commit normalises "67" to "065", colours the cell light yellow, moves down a
    // row and closes the editor.
    entry::ctcss_edit_enter(g, st, QStringLiteral("67"));
    QCOMPARE(g.text(1, 4), QStringLiteral("065"));
    QCOMPARE(g.cell_color(1, 4), entry::kLightYellow);
    QCOMPARE(g.row(), 2);
    QVERIFY(!st.ctcss_edit);
    // "Search" and an exact tone such as "88.5" are stored as typed and left uncoloured.
    entry::ctcss_edit_enter(g, st, QStringLiteral("Search"));
    QCOMPARE(g.text(2, 4), QStringLiteral("Search"));
    QCOMPARE(g.cell_color(2, 4), -1);
    entry::ctcss_edit_enter(g, st, QStringLiteral("88.5"));
    QCOMPARE(g.text(3, 4), QStringLiteral("88.5"));
    QCOMPARE(g.cell_color(3, 4), -1);
}

void TestEntryRules::edit_bar_values()
{
    Grid g = layout_grid(0);
    g.select(1, 4, 3, 4);
    // `ctc_combo_enter` returns the normalised value and writes it into every selected row. The
    // loop checks that the last value, "88.5", reached rows 1 to 3.
    QCOMPARE(entry::ctc_combo_enter(g, QStringLiteral("Search")), QStringLiteral("Search"));
    QCOMPARE(entry::ctc_combo_enter(g, QString()), QString());
    QCOMPARE(entry::ctc_combo_enter(g, QStringLiteral("67")), QStringLiteral("065"));
    QCOMPARE(entry::ctc_combo_enter(g, QStringLiteral("88")), QStringLiteral("074"));
    QCOMPARE(entry::ctc_combo_enter(g, QStringLiteral("88.6")), QStringLiteral("88.5"));
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(g.text(r, 4), QStringLiteral("88.5"));

    g.select(1, 1, 2, 1);
    // The formatted frequency goes into both selected rows and is also returned.
    QCOMPARE(entry::freqtext_enter(g, context(0), QStringLiteral("146.52")), QStringLiteral("146.5200"));
    QCOMPARE(g.text(2, 1), QStringLiteral("146.5200"));
    entry::Context trunk = context(1);
    trunk.shown_type = 11;
    // With trunk `shown_type` 11, "5" becomes "001005".
    QCOMPARE(entry::freqtext_enter(g, trunk, QStringLiteral("5")), QStringLiteral("001005"));

    entry::EditorState st;
    st.list4 = true;
    g.select(1, 2, 1, 2);
    // With a limit of 17, the 17-character name is cut to 16 and the `list4` name list closes. A
    // limit of 33 likewise gives 32.
    entry::nametext_enter(g, st, QString(17, QLatin1Char('n')), 17);
    QCOMPARE(g.text(1, 2), QString(16, QLatin1Char('n')));
    QVERIFY(!st.list4);
    g.select(1, 12, 1, 12);
    entry::nametext_enter(g, st, QString(33, QLatin1Char('c')), 33);
    QCOMPARE(g.text(1, 12), QString(32, QLatin1Char('c')));

    // Choosing a list value writes it into every selected row of the column.
    entry::Context ctx = context(0);
    ctx.levels = QStringList{"Auto", "1", "2"};
    g.select(2, 8, 4, 8);
    // Index 2 of the levels list ("2") goes into rows 2 to 4 of Alert Level, and `level_index`
    // becomes 2.
    entry::list_choose(g, st, ctx, entry::BarList::Levels, 2);
    QCOMPARE(g.text(2, 8), QStringLiteral("2"));
    QCOMPARE(g.text(4, 8), QStringLiteral("2"));
    QCOMPARE(st.level_index, 2);
}

void TestEntryRules::default_data_data()
{
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("out");
    // `item` indexes `DefaultData`. `col` is the column expected to change, and an `out` of "x"
    // means the cell is left as it was.
    QTest::newRow("lout off") << 0 << 0 << 0 << 3 << "Off";
    QTest::newRow("tone lout on") << 0 << 1 << 1 << 5 << "On";
    QTest::newRow("att 2 writes nothing") << 0 << 2 << 2 << 6 << "x";
    QTest::newRow("alert 7") << 0 << 3 << 7 << 7 << "7";
    QTest::newRow("alert 8 nothing") << 0 << 3 << 8 << 7 << "x";
    QTest::newRow("level 0") << 0 << 6 << 0 << 8 << "Auto";
    QTest::newRow("level 15") << 0 << 6 << 15 << 8 << "15";
    QTest::newRow("trunk lout on") << 1 << 4 << 1 << 3 << "On";
    QTest::newRow("trunk alert 0") << 1 << 5 << 0 << 4 << "Off";
    QTest::newRow("trunk alert 8 nothing") << 1 << 5 << 8 << 4 << "x";
    QTest::newRow("trunk level 15") << 1 << 7 << 15 << 5 << "15";
}

void TestEntryRules::default_data()
{
    QFETCH(int, syst_class);
    QFETCH(int, item);
    QFETCH(int, value);
    QFETCH(int, col);
    QFETCH(QString, out);
    Grid g = layout_grid(syst_class);
    // Every column from 3 on starts as "x", so any cell written by mistake shows up.
    for (int c = 3; c < g.cols(); ++c)
        g.set_text(1, c, QStringLiteral("x"));
    DefaultData d;
    d.use[static_cast<size_t>(item)] = 1;
    d.value[static_cast<size_t>(item)] = value;
    // Trunk rows are filled by `fil_defdatat`, which takes one more argument, passed as 0 here.
    // Other classes use `fil_defdata`.
    if (syst_class == 1)
        entry::fil_defdatat(g, 1, d, 0);
    else
        entry::fil_defdata(g, 1, d);
    QCOMPARE(g.text(1, col), out);
    // Only the item in use is written.
    for (int c = 3; c < g.cols(); ++c)
        if (c != col)
            QCOMPARE(g.text(1, c), QStringLiteral("x"));
    // With the item out of use, the "y" must survive a second fill.
    d.use[static_cast<size_t>(item)] = 0;
    g.set_text(1, col, QStringLiteral("y"));
    syst_class == 1 ? entry::fil_defdatat(g, 1, d, 0) : entry::fil_defdata(g, 1, d);
    QCOMPARE(g.text(1, col), QStringLiteral("y"));
}

void TestEntryRules::option_cycle()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.set_text(1, 10, QStringLiteral("Auto"));
    g.select(1, 10, 1, 10);
    // The cell's "Auto" matches label 0, so the option buttons show with the first one selected.
    entry::edittabel(g, st, ctx, {"Auto", "FM", "NFM", "AM", "WFM"});
    QVERIFY(st.options.shown);
    QCOMPARE(st.options.selected, 0);
    QStringList seen;
    // Five cycles go through the five labels and end back at "Auto".
    for (int i = 0; i < 5; ++i) {
        entry::cycle_option(g, st);
        seen << g.text(1, 10);
    }
    QCOMPARE(seen, (QStringList{"FM", "NFM", "AM", "WFM", "Auto"}));

    // Race modes have no WFM; L/Out toggles; several columns are narrowed to one.
    g = layout_grid(2);
    g.set_text(1, 10, QStringLiteral("AM"));
    g.select(1, 10, 1, 10);
    // The fifth label is empty, so cycling from "AM" skips it and wraps to "Auto".
    entry::edittabel(g, st, ctx, {"Auto", "FM", "NFM", "AM", ""});
    entry::cycle_option(g, st);
    QCOMPARE(g.text(1, 10), QStringLiteral("Auto"));
    g.set_text(2, 3, QStringLiteral("Off"));
    g.select(2, 3, 2, 3);
    entry::edittabel(g, st, ctx, {"Off", "On", "", "", ""});
    // The selection spans columns 3 to 5 on rows 2 and 3. Cycling narrows it to column 3 and
    // writes "On" into both rows there.
    g.select(2, 3, 3, 5);
    entry::cycle_option(g, st);
    QCOMPARE(g.text(2, 3), QStringLiteral("On"));
    QCOMPARE(g.text(3, 3), QStringLiteral("On"));
    QCOMPARE(g.text(2, 4), QString());
    QCOMPARE(g.col_sel(), 3);
}

void TestEntryRules::edit_bar_setup()
{
    entry::Context ctx = context(1);
    ctx.shown_type = 8;
    entry::EditorState st;
    Grid g = layout_grid(1);
    g.set_text(1, 1, QStringLiteral("01-015"));

    g.select(1, 1, 1, 2); // spans two columns: the bar stays
    // A selection over two columns returns `Frame::Keep`, so the edit bar stays as it was.
    QCOMPARE(entry::edittabel(g, st, ctx, {}).frame, entry::BarSetup::Frame::Keep);

    g.select(1, 1, 1, 1);
    // A single trunk ID cell with `shown_type` 8 gets the frequency text box holding the cell's
    // text, with label 5 and the format hint shown.
    entry::BarSetup b = entry::edittabel(g, st, ctx, {});
    QCOMPARE(b.control, entry::BarSetup::Control::FreqText);
    QCOMPARE(b.text, QStringLiteral("01-015"));
    QVERIFY(b.label5);
    QCOMPARE(b.hint, QStringLiteral("Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)"));

    g.select(1, 7, 1, 7);
    // In trunk Comments (column 7) the name box allows 33 characters and is 3000 twips wide.
    b = entry::edittabel(g, st, ctx, {});
    QCOMPARE(b.control, entry::BarSetup::Control::NameText);
    QCOMPARE(b.max_length, 33);
    QCOMPARE(b.width_twips, 3000);

    g.select(1, 4, 1, 4);
    b = entry::edittabel(g, st, ctx, {"Off", "On", "", "", ""});
    QVERIFY(b.play_bar);
    QCOMPARE(b.control, entry::BarSetup::Control::Alert);

    g.select(1, 6, 1, 6);
    // Column 6 gives `Frame::None`.
    QCOMPARE(entry::edittabel(g, st, ctx, {}).frame, entry::BarSetup::Frame::None);

    // Several rows: no option button is preselected.
    g.set_text(1, 3, QStringLiteral("On"));
    g.select(1, 3, 3, 3);
    // With rows 1 to 3 selected, no button is preselected (-1), even though row 1 reads "On".
    b = entry::edittabel(g, st, ctx, {"Off", "On", "", "", ""});
    QCOMPARE(b.frame, entry::BarSetup::Frame::Option);
    QCOMPARE(st.options.selected, -1);
}

void TestEntryRules::box_keys_data()
{
    using entry::Box;
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<QString>("accepted");
    QTest::addColumn<QString>("refused");
    // Every character in `accepted` must be taken and every one in `refused` turned down. The
    // strings include Backspace (8), Return (13) and Esc (27).
    QTest::newRow("freqText conv") << int(Box::FreqText) << 0 << "0159.-\b" << "/ aI,";
    QTest::newRow("freqText trunk") << int(Box::FreqText) << 1 << "09-./Ii" << "aH:";
    QTest::newRow("nametext") << int(Box::NameText) << 0 << "aZ !~\b" << "\",\x1bé";
    QTest::newRow("ctc_combo") << int(Box::CtcCombo) << 0 << "09.-\b" << "/S ,";
    QTest::newRow("freq_edit conv") << int(Box::FreqEdit) << 0 << "09.-\r\b" << "/a ";
    // In trunk mode the frequency editor takes '/', 'I' and 'i', but not other letters, ':' or a
    // space.
    QTest::newRow("freq_edit trunk") << int(Box::FreqEdit) << 1 << "09.-/Ii\r" << "HJah:j ";
    QTest::newRow("name_edit") << int(Box::NameEdit) << 0 << "a ~\x1b" << "\",é";
    // Unlike the frequency editor, the tone editor refuses Return.
    QTest::newRow("ctcss_edit") << int(Box::CtcssEdit) << 0 << "09.-\b" << "\r/ a";
}

void TestEntryRules::box_keys()
{
    QFETCH(int, box);
    QFETCH(int, syst_class);
    QFETCH(QString, accepted);
    QFETCH(QString, refused);
    for (QChar c : accepted)
        QVERIFY2(entry::box_accepts(entry::Box(box), c.unicode(), syst_class), qPrintable(QString::number(c.unicode())));
    for (QChar c : refused)
        QVERIFY2(!entry::box_accepts(entry::Box(box), c.unicode(), syst_class), qPrintable(QString::number(c.unicode())));
}

void TestEntryRules::autocomplete_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sel_start");
    QTest::addColumn<int>("sel_length");
    // `before` and `caret` give the box's text and cursor, and `key` is the key typed. The result
    // is the text plus a selection (start, length) covering the completed part.
    QTest::newRow("9") << "" << 0 << int('9') << "91.5" << 1 << 3;
    QTest::newRow("1") << "" << 0 << int('1') << "100.0" << 1 << 4;
    QTest::newRow("0") << "" << 0 << int('0') << "023" << 1 << 2;
    // The caret is after "2", so typing '0' makes the prefix "20". "203.5" still matches, and its
    // last three characters stay selected.
    QTest::newRow("20") << "203.5" << 1 << int('0') << "203.5" << 2 << 3;
    // "205" is a complete list entry, so the selection after it is empty.
    QTest::newRow("205") << "203.5" << 2 << int('5') << "205" << 3 << 0;
    // No entry starts with "99", so the text and selection stay as they were.
    QTest::newRow("no entry continues") << "91.5" << 1 << int('9') << "91.5" << 1 << 3;
    QTest::newRow("backspace at 0") << "91.5" << 0 << 8 << "91.5" << 0 << 4;
    // Backspace from caret 2 moves the start back to 1 and selects the rest, 4 characters.
    QTest::newRow("backspace") << "203.5" << 2 << 8 << "203.5" << 1 << 4;
}

void TestEntryRules::autocomplete()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, sel_start);
    QFETCH(int, sel_length);
    // The box's selection runs from the caret to the end of the text.
    entry::ComboText box{before, caret, static_cast<int>(before.size()) - caret};
    const entry::ComboText out = entry::AutoComplete(box, key, tone_list());
    QCOMPARE(out.text, text);
    QCOMPARE(out.sel_start, sel_start);
    // For Backspace at position 0 only the start is checked.
    if (key != 8 || caret != 0)
        QCOMPARE(out.sel_length, sel_length);
}

void TestEntryRules::tone_suggestions()
{
    entry::ToneLabels l;
    // Every slot starts as "?", so slots a call leaves alone stay visible.
    l.fill(QStringLiteral("?"));
    // "88" writes only slots 0 to 4: 88.5 in slot 2 with two tones on each side.
    entry::tone_suggestions(QStringLiteral("88"), l);
    QCOMPARE(l, (entry::ToneLabels{"82.5", "85.4", "88.5", "91.5", "94.8", "?", "?", "?"}));
    // "02" writes only slots 5 to 7, so slots 0 to 4 keep their "88" values.
    entry::tone_suggestions(QStringLiteral("02"), l);
    QCOMPARE(l, (entry::ToneLabels{"82.5", "85.4", "88.5", "91.5", "94.8", "", "023", "025"}));
    l.fill(QStringLiteral("?"));
    entry::tone_suggestions(QString(), l);
    QCOMPARE(l, (entry::ToneLabels{"?", "0", "67.0", "69.3", "71.9", "", "023", "025"}));
    entry::tone_suggestions(QStringLiteral("254.1"), l);
    QCOMPARE(l, (entry::ToneLabels{"241.8", "250.3", "254.1", "0", "71.9", "", "", ""}));
    // "75" puts "743" and "754" in slots 5 and 6 and leaves slot 7 empty.
    entry::tone_suggestions(QStringLiteral("75"), l);
    QCOMPARE(l[5], QStringLiteral("743"));
    QCOMPARE(l[6], QStringLiteral("754"));
    QCOMPARE(l[7], QString());
}

void TestEntryRules::name_suggestions()
{
    const QStringList names{"Fire", "fire dept", "Fire Main", "Police"};
    // Matching is by prefix and case-sensitive, so "fire dept" is left out.
    QCOMPARE(entry::name_suggestions(names, QStringLiteral("Fire")), (QStringList{"Fire", "Fire Main"}));
    QCOMPARE(entry::name_suggestions(names, QStringLiteral("x")), QStringList());
    entry::EditorState st;
    // Text that matches opens `list4` with the matching names. Empty text closes it.
    entry::nametext_key_up(st, names, QStringLiteral("Po"));
    QVERIFY(st.list4);
    QCOMPARE(st.list4_entries, QStringList{"Police"});
    entry::nametext_key_up(st, names, QString());
    QVERIFY(!st.list4);
}

QTEST_GUILESS_MAIN(TestEntryRules)
#include "test_entry_rules.moc"
