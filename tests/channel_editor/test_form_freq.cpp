/*
 * Drives the FormFreq channel editor through a fixture that installs a scripted message box
 * service and builds the window only when first asked. This lazy build lets a test seed settings
 * or files first. The tests cover the three table layouts, how the grid and its view keep in step,
 * column widths read from and written to settings, and channel workfiles through the window. They
 * also cover the name history, alert tones, the wheel, the guards while live_open is set, the
 * serial setup, the toolbar, the timers and the trunk ID count.
 */
#include "channel_editor/form_freq.h"
#include "channel_editor/setup_groups.h"
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/workfile_paths.h"
#include "platform/grid_view.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

namespace {

// One window over a private world; message boxes answered by a script.
struct Fixture
{
    Fixture()
    {
        // The scripted service goes in before any state or window exists, so every box the window
        // raises is answered by the script.
        ui::set_service(&ui);
        st = env.make_state();
    }
    ~Fixture()
    {
        // The window is destroyed while the scripted service is still installed. The global
        // service and sound player are then reset so later tests start without them.
        form.reset();
        ui::set_service(nullptr);
        sound::set_player({});
    }
    FormFreq &window()
    {
        if (!form)
            form = std::make_unique<FormFreq>(*st);
        return *form;
    }
    TestEnv env;
    ui::ScriptedService ui;
    std::unique_ptr<AppState> st;
    std::unique_ptr<FormFreq> form;
};

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to real
// content.
QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFormFreq : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void view_follows_grid();
    void widths_from_settings();
    void reset_and_activation();
    void getcol();
    void new_system_file_shows_its_groups();
    void other_kind_keeps_grids();
    void race_file_through_window();
    void name_history();
    void alert_tones();
    void wheel();
    void keyboard_shortcuts_text();
    void live_open_guards();
    void serial_setup();
    void toolbar_rows();
    void timers();
    void trunk_id_count();
};

void TestFormFreq::layouts_data()
{
    QTest::addColumn<int>("cls");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    // Class 0 is conventional, 1 trunk and 2 race. Widths are in twips, and 0 marks a hidden
    // column.
    QTest::newRow("conventional")
        << 0
        << QStringList{"Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT", "Alert", "Alert Level", "Step",
                       "Mode", "Priority", "Comments:"}
        << QList<int>{1080, 1695, 600, 1110, 975, 495, 495, 1080, 0, 555, 675, 2895};
    QTest::newRow("trunk") << 1
                           << QStringList{"Trunk ID", "Name", "L/Out", "Alert", "Alert Level", "Priority", "Comments:"}
                           << QList<int>{1080, 2160, 600, 495, 945, 0, 2890};
    QTest::newRow("race")
        << 2
        << QStringList{"Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT", "Alert", "Alert Level", "Step",
                       "Mode", "Priority", "Comments:"}
        << QList<int>{1050, 0, 600, 1110, 975, 495, 495, 700, 0, 555, 675, 2895};
}

void TestFormFreq::layouts()
{
    QFETCH(int, cls);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    Fixture fx;
    FormFreq &w = fx.window();
    w.set_layout(cls);
    QCOMPARE(fx.st->syst_class, cls);
    QCOMPARE(w.tabs()->isHidden(), cls == 2);
    // Race uses one more grid (21, 0 to 20) and hides the tab bar.
    const int last_grid = cls == 2 ? 20 : 19;
    for (int g : {0, 7, last_grid}) {
        const Grid &grid = w.memtabel(g);
        // Column 0 is the row number column, 500 wide, so there is one column more than there are
        // headings.
        QCOMPARE(grid.cols(), headers.size() + 1);
        QCOMPARE(grid.col_width(0), 500);
        for (int j = 1; j <= headers.size(); ++j) {
            QCOMPARE(grid.text(0, j), headers.at(j - 1));
            QCOMPARE(grid.col_width(j), widths.at(j - 1));
        }
        QCOMPARE(grid.text(5, 0), QStringLiteral("5"));
    }
    // The view shows the same: headings, widths at 15 twips a pixel, hidden
    // columns; a column whose heading needs more is as wide as the heading.
    GridView *view = w.grid_view();
    const QHeaderView *header = view->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int j = 1; j <= headers.size(); ++j) {
        QCOMPARE(view->model()->headerData(j - 1, Qt::Horizontal).toString(), headers.at(j - 1));
        QCOMPARE(view->isColumnHidden(j - 1), widths.at(j - 1) == 0);
        if (widths.at(j - 1) == 0)
            continue;
        // The heading text's advance plus the header margin on both sides.
        const int need = header->fontMetrics().horizontalAdvance(headers.at(j - 1)) + 2 * margin;
        // At 15 twips a pixel, for example, 1080 becomes at least 72 pixels.
        QVERIFY2(view->columnWidth(j - 1) >= qMax(widths.at(j - 1) / 15, need), qPrintable(headers.at(j - 1)));
        // The width is exact only when the header's own size hint fits inside the table width.
        if (header->sectionSizeHint(j - 1) <= widths.at(j - 1) / 15)
            QCOMPARE(view->columnWidth(j - 1), widths.at(j - 1) / 15);
    }
    QCOMPARE(w.line_last_col(), cls == 1 ? 7 : 11);
    QCOMPARE(w.column_options()[3][1], QStringLiteral("On"));
    QCOMPARE(w.column_options()[9][3], cls == 1 ? QString() : QStringLiteral("AM"));
    if (cls != 1) // the trunk switch empties options 0..3 only
        QCOMPARE(w.column_options()[9][4], cls == 0 ? QStringLiteral("WFM") : QString());
}

// Grid coordinates count the header row and column, so grid cell (3, 2) is model cell (2, 1), and
// 31 grid rows give 30 model rows.
void TestFormFreq::view_follows_grid()
{
    Fixture fx;
    FormFreq &w = fx.window();
    GridView *v = w.grid_view();
    Grid &g = w.memtabel(0);
    QCOMPARE(v->grid(), &g);
    auto idx = [v](int r, int c) { return v->model()->index(r, c); };
    g.set_text(3, 2, QStringLiteral("Fire"));
    QCOMPARE(idx(2, 1).data().toString(), QStringLiteral("Fire"));
    g.set_rows(31);
    g.number_rows();
    QCOMPARE(v->model()->rowCount(), 30);
    QCOMPARE(v->model()->headerData(29, Qt::Vertical).toString(), QStringLiteral("30"));

    // A drag upward and leftward: the anchor stays below right of the other end.
    v->selectionModel()->setCurrentIndex(idx(1, 0), QItemSelectionModel::NoUpdate);
    v->selectionModel()->select(QItemSelection(idx(4, 1), idx(1, 0)), QItemSelectionModel::ClearAndSelect);
    // The anchor at model (4, 1) is grid (5, 2); the far end at model (1, 0) is grid (2, 1).
    QCOMPARE(g.row(), 5);
    QCOMPARE(g.col(), 2);
    QCOMPARE(g.row_sel(), 2);
    QCOMPARE(g.col_sel(), 1);

    // A selection made by code shows in the view.
    g.select(7, 3, 9, 4);
    // The view's current index is the (row_sel, col_sel) end: grid (9, 4) is model (8, 3). The
    // selection spans 3 rows by 2 columns, 6 cells.
    QCOMPARE(v->selectionModel()->currentIndex(), idx(8, 3));
    QCOMPARE(v->selectionModel()->selectedIndexes().size(), 6);

    // A column sized by the user keeps its width in twips.
    v->horizontalHeader()->resizeSection(0, 100);
    // 100 pixels × 15 gives 1500 twips.
    QCOMPARE(g.col_width(1), 1500);
    w.show_grid(3);
    QCOMPARE(v->grid(), &w.memtabel(3));
}

void TestFormFreq::widths_from_settings()
{
    Fixture fx;
    SettingsStore &s = *fx.st->settings;
    // Bad stored widths each fall back, all to 100 here: "50" is too small, "abc" is not a number
    // and "40000" is too large. "1500abc" keeps its leading 1500.
    s.save_setting(QStringLiteral("wf2"), QStringLiteral("50"));
    s.save_setting(QStringLiteral("wf3"), QStringLiteral("abc"));
    s.save_setting(QStringLiteral("wf4"), QStringLiteral("1500abc"));
    s.save_setting(QStringLiteral("wf5"), QStringLiteral("40000"));
    s.save_setting(QStringLiteral("wf9"), QStringLiteral("900"));
    s.save_setting(QStringLiteral("wt1"), QStringLiteral("1234.5"));
    FormFreq &w = fx.window();
    const auto &conv = w.colwidths().conv;
    QCOMPARE(conv[2], 100);
    QCOMPARE(conv[3], 100);
    QCOMPARE(conv[4], 1500);
    QCOMPARE(conv[5], 100);
    // Column 9 (Step) stays 0 whatever wf9 holds.
    QCOMPARE(conv[9], 0);
    QCOMPARE(w.colwidths().trunk[1], 1234); // half to even
    w.memtabel(0).set_col_width(1, 1300);
    // One store writes the keys for all three tables: wf for conventional, wt for trunk and wr for
    // race.
    w.wijd_opslaan(0);
    QCOMPARE(s.get_setting(QStringLiteral("wf1"), QStringLiteral("x")), QStringLiteral("1300"));
    QCOMPARE(s.get_setting(QStringLiteral("wf9"), QStringLiteral("x")), QStringLiteral("0"));
    QCOMPARE(s.get_setting(QStringLiteral("wt7"), QStringLiteral("x")), QStringLiteral("2890"));
    QCOMPARE(s.get_setting(QStringLiteral("wr8"), QStringLiteral("x")), QStringLiteral("700"));
}

void TestFormFreq::reset_and_activation()
{
    Fixture fx;
    FormFreq &w = fx.window();
    w.set_layout(2);
    // Race grid 20 gets 1080 for columns 1 and 8, where its table held 1050 and 700; its hidden
    // Name column stays 0.
    w.menu_action(QStringLiteral("Reset Table Width"))->trigger();
    QCOMPARE(w.memtabel(20).col_width(1), 1080);
    QCOMPARE(w.memtabel(20).col_width(8), 1080);
    QCOMPARE(w.memtabel(0).col_width(2), 0);
    w.set_layout(1);
    w.reset_table();
    // After the reset, trunk column 7 is 2895 rather than the 2890 it starts with.
    QCOMPARE(w.memtabel(3).col_width(7), 2895);
    // A width dragged with the mouse goes back to the table on activation.
    w.memtabel(0).set_col_width_quiet(2, 3000);
    // set_col_width_quiet changes only the grid, which form_activate then overwrites from the
    // trunk table (2160 for Name).
    w.form_activate();
    QCOMPARE(w.memtabel(0).col_width(2), 2160);
    // The reset table is what the next store saves.
    w.wijd_opslaan(0);
    QCOMPARE(fx.st->settings->get_setting(QStringLiteral("wt7"), QStringLiteral("x")), QStringLiteral("2895"));
}

void TestFormFreq::getcol()
{
    Fixture fx;
    FormFreq &w = fx.window();
    fx.st->cur_group = 0;
    w.memtabel(0).select(1, 0, 1, 0);
    // Column 0 gives 999. Otherwise the result depends on the layout: conventional column 8 gives
    // 12, trunk column 7 gives 5.
    QCOMPARE(w.getcol(), 999);
    w.memtabel(0).select(1, 8, 1, 8);
    QCOMPARE(w.getcol(), 12); // "Alert Level"
    w.set_layout(1);
    w.memtabel(0).select(1, 7, 1, 7);
    QCOMPARE(w.getcol(), 5); // "Comments:"
}

void TestFormFreq::new_system_file_shows_its_groups()
{
    Fixture fx;
    FormFreq &w = fx.window();
    AppState &st = *fx.st;
    // All twenty groups of system 5 are named and visible before the file is made.
    for (int g = 1; g <= 20; ++g) {
        st.image.groupdata[5][g][1] = QStringLiteral("Group%1").arg(g);
        st.image.groupdata[5][g][5] = QStringLiteral("1");
    }
    // With these arguments the new file gives three groups of 20 channel rows, and show_fdata
    // hides groups 4 to 20.
    QVERIFY(new_channelfile(st, 5, 20, 3, 0));
    st.cur_syst = 5;
    w.show_fdata(5);
    for (int t = 0; t < 20; ++t) {
        QCOMPARE(w.tab_visible(t), t < 3);
        QCOMPARE(w.memtabel(t).rows(), 21);
        QCOMPARE(st.image.groupdata[5][t + 1][5], t < 3 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QCOMPARE(w.tabs()->tabText(2), QStringLiteral("Group3"));

    // Turning to another tab shows its grid; the widths of the grid left go with it.
    w.memtabel(0).set_col_width(2, 2000);
    w.tabs()->setCurrentIndex(2);
    QCOMPARE(st.cur_group, 2);
    QCOMPARE(w.grid_view()->grid(), &w.memtabel(2));
    QCOMPARE(w.memtabel(2).col_width(2), 2000);
    // Status field 4 shows the 20 data rows of the grid now shown.
    QCOMPARE(w.status_text(4), QStringLiteral("20"));

    // Edits go to the file; hidden tabs store nothing.
    w.memtabel(1).set_text(4, 1, QStringLiteral("155.3400"));
    w.memtabel(1).set_text(4, 2, QStringLiteral("Dispatch"));
    w.memtabel(5).set_text(1, 1, QStringLiteral("460.0000"));
    w.bewaar_fdata(5);
    const QStringList lines = read_text_lines(channel_workfile(st, 5));
    QCOMPARE(lines.at(1), QStringLiteral("C,\"1\",\"4\",\"1\"") + QStringLiteral(",\"0\"").repeated(17));
    QCOMPARE(lines.size(), 2 + 6);
    QVERIFY(lines.at(6).startsWith(QLatin1String("CHN,\"155.3400\",\"Dispatch\",")));

    // A missing file empties the grids, row counts kept.
    st.cur_syst = 8;
    w.show_fdata(8);
    QCOMPARE(w.memtabel(1).rows(), 21);
    QCOMPARE(w.memtabel(1).text(4, 1), QString());
}

void TestFormFreq::other_kind_keeps_grids()
{
    Fixture fx;
    FormFreq &w = fx.window();
    // The trunk file, last argument 1, is read while the window holds the conventional layout; the
    // grids keep their text, rows and tabs.
    QVERIFY(new_channelfile(*fx.st, 2, 10, 1, 1)); // trunk
    w.memtabel(0).set_text(1, 1, QStringLiteral("146.5200"));
    fx.st->cur_syst = 2;
    w.show_fdata(2);
    QCOMPARE(w.memtabel(0).text(1, 1), QStringLiteral("146.5200"));
    QCOMPARE(w.memtabel(0).rows(), 21);
    QVERIFY(w.tab_visible(5));
}

void TestFormFreq::race_file_through_window()
{
    Fixture fx;
    FormFreq &w = fx.window();
    AppState &st = *fx.st;
    const QByteArray original = file_bytes(QStringLiteral(ZEK_TEST_DATA "/workfile_race.txt"));
    {
        QFile f(channel_workfile(st, 6));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    w.set_layout(2);
    st.cur_syst = 6;
    w.show_fdata(6);
    // The file marks cars 21 and 30 visible, even though the race grids stop at 20.
    QCOMPARE(st.image.groupdata[6][30][5], QStringLiteral("1"));
    QCOMPARE(st.image.groupdata[6][21][5], QStringLiteral("1"));
    QCOMPARE(st.image.groupdata[6][2][5], QStringLiteral("0"));
    // Cars 22..99 have no grid here; a save gives them back unchanged.
    w.bewaar_fdata(6);
    QCOMPARE(file_bytes(channel_workfile(st, 6)), original);
    // Not to another slot, and not after the grids were emptied for another system.
    w.bewaar_fdata(7);
    // The text "thirty" from the test data must not leak into slot 7, nor back into slot 6 once
    // refresh_grids has emptied the grids.
    QVERIFY(!read_text_lines(channel_workfile(st, 7)).join(QLatin1Char('\n')).contains(QLatin1String("thirty")));
    w.refresh_grids();
    w.bewaar_fdata(6);
    QVERIFY(!read_text_lines(channel_workfile(st, 6)).join(QLatin1Char('\n')).contains(QLatin1String("thirty")));
}

void TestFormFreq::name_history()
{
    {
        Fixture fx;
        const QString path = fx.st->dirs.settings_dir + QStringLiteral("/history.txt");
        // 4001 lines with "name0002" twice.
        QStringList names{QStringLiteral("name0002")}; // doubles are kept
        for (int i = 1; i <= 4000; ++i)
            names << QStringLiteral("name%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(write_text_lines(path, names));
        FormFreq &w = fx.window();
        // 3500 entries stay, in sorted order: name0001, the two name0002, then up to name3499.
        QCOMPARE(w.List5().size(), 3500);
        QCOMPARE(w.List5().names().mid(0, 4),
                 (QStringList{"name0001", "name0002", "name0002", "name0003"}));
        QCOMPARE(w.List5().names().last(), QStringLiteral("name3499"));
        // Leading and trailing spaces are trimmed. "name0010" is already present, so only "aaa"
        // adds one.
        w.add_autocomplete(QStringLiteral("  aaa "));
        w.add_autocomplete(QStringLiteral("name0010"));
        QCOMPARE(w.List5().size(), 3501);
        w.close(); // the window's unload writes the file, capped as the next start reads it
        const QStringList saved = read_text_lines(path);
        QCOMPARE(saved.size(), 3500);
        QCOMPARE(saved.first(), QStringLiteral("aaa"));
        // Of the 3501 sorted entries the first 3500 are written, which drops name3499.
        QCOMPARE(saved.last(), QStringLiteral("name3498"));
    }
    {
        // An empty file gives one empty entry, a missing one none.
        Fixture fx;
        QVERIFY(write_text_lines(fx.st->dirs.settings_dir + QStringLiteral("/history.txt"), {}));
        QCOMPARE(fx.window().List5().names(), QStringList{QString()});
    }
    {
        Fixture fx;
        QCOMPARE(fx.window().List5().size(), 0);
    }
}

void TestFormFreq::alert_tones()
{
    Fixture fx;
    QStringList played;
    sound::set_player([&](const QString &p) { played << QFileInfo(p).fileName(); });
    FormFreq &w = fx.window();
    // 0, 10 and -3 play nothing; 9 plays alert9.wav.
    w.playme(0);
    w.playme(10);
    w.playme(-3);
    QVERIFY(played.isEmpty());
    w.playme(9);
    QCOMPARE(played, QStringList{"alert9.wav"});

    // The grid pop-up's "Play" plays the tone the selected Alert cell holds.
    played.clear();
    fx.st->cur_group = 0;
    Grid &g = w.memtabel(0);
    g.set_text(2, 7, QStringLiteral("Off"));
    g.set_text(3, 7, QStringLiteral("7"));
    QAction *play = w.grid_popup()->actions().first();
    QCOMPARE(play->text(), QStringLiteral("Play"));
    // Column 7 is Alert: "Off" plays nothing and "7" plays alert7.wav.
    g.select(2, 7, 2, 7);
    play->trigger();
    g.select(3, 7, 3, 7);
    play->trigger();
    QCOMPARE(played, QStringList{"alert7.wav"});
    // A real player with no such file plays nothing and returns.
    sound::set_player({});
    w.playme(3);
}

void TestFormFreq::wheel()
{
    Fixture fx;
    FormFreq &w = fx.window();
    fx.st->cur_group = 0;
    // Six rows are the header plus five data rows. The wheel row cannot go above 1, and ten steps
    // down stop at 5.
    w.memtabel(0).set_rows(6);
    QCOMPARE(w.wheel_row(), 1);
    w.ScrollUp();
    QCOMPARE(w.wheel_row(), 1);
    for (int i = 0; i < 10; ++i)
        w.scrolldown();
    QCOMPARE(w.wheel_row(), 5);
    QCOMPARE(w.memtabel(0).top_row(), 5);
    w.ScrollUp();
    QCOMPARE(w.memtabel(0).top_row(), 4);
}

void TestFormFreq::keyboard_shortcuts_text()
{
    Fixture fx;
    fx.window().menu_action(QStringLiteral("&Keyboard Shortcuts"))->trigger();
    QCOMPARE(fx.ui.shown.size(), 1);
    const QString text = fx.ui.shown.first().text;
    // Lines end in CRLF, and several carry a trailing space before it.
    QVERIFY(text.startsWith(QLatin1String("You can use these keyboard shortcuts,\r\ndepending on which column is active:\r\nA = AM \r\n")));
    QVERIFY(text.contains(QLatin1String("N = NFM \r\n\r\nCTRL + D = shift channel down \r\n")));
    QVERIFY(text.endsWith(QLatin1String("Shift-Space = scroll list down\r\n\r\n \r\nF2 = Edit mode (frequency/trunk id/tag/subtone)\r\nF3 = FCC search\r\n")));
    QCOMPARE(fx.ui.shown.first().title, ui::program_title());
    QCOMPARE(fx.ui.shown.first().buttons, ui::Buttons::Ok);
}

void TestFormFreq::live_open_guards()
{
    Fixture fx;
    FormFreq &w = fx.window();
    QStringList opened;
    w.host().show_window = [&](const QString &n) { opened << n; };
    fx.st->live_open = 1;
    // With live_open set, these seven commands open only the csvimport window between them.
    for (const char *caption : {"BandPlan", "&Software Options", "Profile Creator", "&Export CSV Data", "RadioReference",
                                "Web/Trunk &Catcher", "CSV File"})
        w.menu_action(QString::fromLatin1(caption))->trigger();
    QCOMPARE(opened, QStringList{"csvimport"});
    w.set_layout(1);
    // In the trunk layout the catcher opens trawlix even while live_open is set.
    w.catcher_dispatch();
    QCOMPARE(opened.last(), QStringLiteral("trawlix"));
    fx.st->live_open = 0;
    opened.clear();
    w.set_layout(2);
    w.menu_action(QStringLiteral("&Groups"))->trigger(); // not for race systems
    // With the race layout, the catcher opens csvfile.
    w.catcher_dispatch();
    w.set_layout(0);
    // "&Groups" opens its modal dialog itself; here only whether it may open.
    QVERIFY(SetupGroupsDialog::may_open(*fx.st));
    fx.st->live_open = 1;
    QVERIFY(!SetupGroupsDialog::may_open(*fx.st));
    fx.st->live_open = 0;
    QCOMPARE(opened, (QStringList{"csvfile"}));
}

void TestFormFreq::serial_setup()
{
    Fixture fx;
    FormFreq &w = fx.window();
    QCOMPARE(w.menu(QStringLiteral("BCD396T")) != nullptr, true);
    QStringList opened, titles;
    w.host().show_window = [&](const QString &n) {
        opened << n;
        // The stub stands in for the setup dialog picking a model, so the re-title after it can be
        // seen.
        fx.st->edition.usbc_model = 1; // the dialog picked the UBCD396T
    };
    w.host().set_scanner_titles = [&](const QString &t) { titles << t; };
    w.menu_action(QStringLiteral("RS232 &Communication Setup"))->trigger();
    QCOMPARE(opened, QStringList{"comsetup"});
    QCOMPARE(titles, QStringList{"UBCD396T"});
    QVERIFY(w.menu(QStringLiteral("UBCD396T")));
    fx.st->live_open = 1;
    fx.st->edition.usbc_model = 0;
    // With live_open set, comset_Click opens no window but still re-titles from usbc_model, 0
    // giving BCD396T.
    w.comset_Click();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(titles.last(), QStringLiteral("BCD396T"));
}

void TestFormFreq::toolbar_rows()
{
    Fixture fx;
    FormFreq &w = fx.window();
    QCOMPARE(w.toolbar_row(1).join(QLatin1Char(';')),
             QStringLiteral("Open System File;Save;|;Cut;Copy;Paste;|;Clear Selected Lines;Insert Empty Line;|;"
                            "Remove Empty Lines;Remove Selected Lines;|;Fill Down;Fill Series;Fill Line with default data;|;"
                            "Read data from scanner;Send data to scanner;|;Virtual Control;|;Get Help"));
    QCOMPARE(w.toolbar_row(2).join(QLatin1Char(';')),
             QStringLiteral("Print;SystemBrowser On/Off;Setup QuickKeys;|;Cut Line;Copy Line;Paste Lines;|;"
                            "Decrease number of channels;Increase number of channels;|;Move Channel Down;Move Channel Up;|;"
                            "Delete;|;Name Justify Center;Sort Freq/TGID Ascending;Sort Freq/TGID Descending;"
                            "Find Duplicate;Remove Duplicates"));
    // Icons advance 450 twips after an icon, 180 after a separator; the first sits at 300.
    QCOMPARE(w.toolbar_button(QStringLiteral("K44"))->x(), 300 / 15);
    // 300 + 450 = 750 twips, 50 pixels. K5 follows a separator, so it sits at 750 + 450 + 180 =
    // 1380 twips, 92 pixels.
    QCOMPARE(w.toolbar_button(QStringLiteral("K37"))->x(), 750 / 15);
    QCOMPARE(w.toolbar_button(QStringLiteral("K5"))->x(), (750 + 450 + 180) / 15);
    QList<bool> toggles;
    w.host().browser_toggled = [&](bool on) { toggles << on; };
    // Each click flips the browser: the first reports off, the second on.
    w.toolbar_button(QStringLiteral("K22"))->click();
    w.toolbar_button(QStringLiteral("K22"))->click();
    QCOMPARE(toggles, (QList<bool>{false, true}));
}

void TestFormFreq::timers()
{
    Fixture fx;
    FormFreq &w = fx.window();
    // Timers 2, 4 and 5 run from the start; 1 and 3 wait.
    QVERIFY(!w.timer(1)->isActive());
    QVERIFY(w.timer(2)->isActive());
    QVERIFY(!w.timer(3)->isActive());
    QVERIFY(w.timer(4)->isActive());
    QVERIFY(w.timer(5)->isActive());
    QString caption;
    w.host().set_main_caption = [&](const QString &c) { caption = c; };
    w.timer(1)->start();
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("Wait... Loading Profile"), 20000);
    // Timer 1 stops itself after its one firing, once it has set the caption.
    QVERIFY(!w.timer(1)->isActive());
}

void TestFormFreq::trunk_id_count()
{
    Fixture fx;
    FormFreq &w = fx.window();
    fx.st->cur_syst = 3;
    w.set_layout(1);
    w.memtabel(0).set_text(1, 1, QStringLiteral("1234"));
    // Grid 0 holds two IDs. Grid 4's ID sits in a tab hidden just below, so the count is 2, shown
    // against 200.
    w.memtabel(0).set_text(9, 1, QStringLiteral("77"));
    w.memtabel(4).set_text(2, 1, QStringLiteral("55"));
    w.set_tab_visible(4, false);
    w.count_channels();
    QCOMPARE(w.status_text(3), QStringLiteral("Total ID's:2 / 200"));
    // Field 0 of a visible group is "1" with IDs and "0" without. Hidden group 5 is left empty.
    QCOMPARE(fx.st->image.groupdata[3][1][0], QStringLiteral("1"));
    QCOMPARE(fx.st->image.groupdata[3][2][0], QStringLiteral("0"));
    QCOMPARE(fx.st->image.groupdata[3][5][0], QString());
    w.set_layout(0);
    w.count_channels();
    // In the conventional layout the count leaves status field 3 empty.
    QCOMPARE(w.status_text(3), QString());
}

QTEST_MAIN(TestFormFreq)
#include "test_form_freq.moc"
