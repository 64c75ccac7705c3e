/*
 * Drives the system parameters window offscreen against a private application state, then checks
 * both the controls and the image it writes. Each test seeds one or more system slots with
 * make_system, fills the window with vulmetdata, works its controls as a user would, and stores
 * with bewaar_global or Command7_Click. The links set in init record every layout change, relabel,
 * node text and icon refresh, so the tests can check what the window asked its owner to do. init
 * and cleanup give every test a fresh environment, state and window.
 */
#include "core/appstate.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/easypick_panel.h"
#include "system_editor/form_general.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

// The system parameters window, offscreen, on a private image.
class TestSysparamWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void type_switch_follows_into_the_image();
    void switch_writes_class_at_once_and_hides_trunk_tabs();
    void ltr_grid_and_lcn_column();
    void reband_and_apco();
    void race_systems_stay_race_data();
    void race_systems_stay_race();
    void fill_resets_trunk_controls();
    void apply_cleans_cuts_and_relabels();
    void enter_in_name_box_applies();
    void key_filters_and_hold_bar();
    void easypick_board_list_and_double_click();
    void group_key_warning();

private:
    // qFatal stops the run at once when a control name is missing, so a renamed widget gives a
    // clear message rather than a null dereference later.
    template <typename T> T *child(const QString &name)
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Not hidden by the window (a page of another tab counts as shown).
    bool shown(const QString &name) { return !child<QWidget>(name)->isHidden(); }
    // A user's choice in the visible type list.
    void choose_type(int listed_position)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only on user choice, so
        // the signal is emitted by hand to take the same path as a click in the list.
        auto *c = child<QComboBox>("Combo14");
        c->setCurrentIndex(listed_position);
        emit c->activated(listed_position);
    }
    // Fields 1, 10 and 11 get the name, type code and class; field 4 is the one the hold time box
    // stores, and field 14 is set to ten 1s.
    void make_system(int slot, const QString &name, const QString &type, const QString &klass)
    {
        auto &s = m_st->image.sysdata[slot];
        s[1] = name;
        s[10] = type;
        s[11] = klass;
        s[4] = "2";
        s[14] = "1111111111";
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedService> m_boxes;
    std::unique_ptr<FormGeneral> m_form;
    // Arguments the links received, in call order; init clears them for each test.
    QList<int> m_layouts;
    QList<int> m_relabels;
    QStringList m_node_texts;
    int m_icon_calls = 0;
};

void TestSysparamWindow::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_boxes = std::make_unique<ui::ScriptedService>();
    // A fresh window is built for each test, on the state made just above.
    m_form = std::make_unique<FormGeneral>(*m_st);
    m_layouts.clear();
    m_relabels.clear();
    m_node_texts.clear();
    m_icon_calls = 0;
    FormGeneralLinks links;
    // Each link only records its call, so the tests can see what the window asked for and in what
    // order.
    links.layout_change = [this](int c) { m_layouts << c; };
    links.relabel = [this](int slot) { m_relabels << slot; };
    links.node_text = [this](int slot, const QString &t) { m_node_texts << QString::number(slot) + ":" + t; };
    links.set_system_icons = [this] { ++m_icon_calls; };
    m_form->set_links(links);
    m_form->resize(900, 700);
    m_form->show();
}

void TestSysparamWindow::cleanup()
{
    // The window is destroyed before the state it was built on, and the state before the
    // environment that made it.
    m_form.reset();
    m_boxes.reset();
    m_st.reset();
    m_env.reset();
}

// Image class 2 gives layout 1 here and, in the race test, class 3 gives layout 2, so the layout
// passed on is one below the stored class.
void TestSysparamWindow::type_switch_follows_into_the_image()
{
    make_system(1, "County", "1", "2");
    m_st->image.trsdata[1][7] = "3";
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    QCOMPARE(m_layouts, QList<int>{1});
    QVERIFY(shown("fleetmap_panel"));
    QCOMPARE(child<QLineEdit>("Text4(6)")->text(), QString("12"));

    // Listed position 6 gives type code 6 and trunk family 2; the layout stays 1, and the base
    // configuration panel replaces the fleet map panel.
    choose_type(6); // Motorola Type 2 VHF
    QCOMPARE(m_form->type_code(), 6);
    QCOMPARE(m_layouts.last(), 1);
    QVERIFY(shown("baseconfig_panel"));
    QVERIFY(!shown("fleetmap_panel"));
    QCOMPARE(m_st->trunk_family, 2);

    child<QLineEdit>("Text1(0)")->setText("100");
    child<QLineEdit>("Text1(1)")->setText("150");
    child<QLineEdit>("Text2(1)")->setText("6.25");
    child<QLineEdit>("Text3(1)")->setText("900");
    // The store writes the new type into field 10 at once, keeps class 2, and triggers one icon
    // refresh.
    m_form->bewaar_global(1);

    const auto &s = m_st->image.sysdata[1];
    const auto &t = m_st->image.trsdata[1];
    QCOMPARE(s[10], QString("6"));
    QCOMPARE(s[11], QString("2"));
    // The typed 100 is not kept: the first band is stored as 0136.0000, 012.5 and 380. The second
    // band keeps the typed 150 and 6.25 but pads them, and 900 comes back as 759. Fields 7 and 8
    // are emptied.
    QCOMPARE((QStringList{t[9], t[10], t[11]}), (QStringList{"0136.0000", "012.5", "380"}));
    QCOMPARE((QStringList{t[12], t[13], t[14]}), (QStringList{"0150.0000", "006.25", "759"}));
    QVERIFY(t[7].isEmpty());
    QVERIFY(t[8].isEmpty());
    QCOMPARE(child<QLineEdit>("Text1(0)")->text(), QString("0136.0000"));
    QCOMPARE(m_icon_calls, 1);

    // Filled again, the window shows what was stored.
    m_form->vulmetdata(1);
    // A refill reads back the stored values, so the list returns to position 6 and the padded step
    // shows.
    QCOMPARE(child<QComboBox>("Combo14")->currentIndex(), 6);
    QCOMPARE(child<QLineEdit>("Text2(1)")->text(), QString("006.25"));
}

// The class is written into the image when the type is chosen, before any store. The tabs at index
// 2 and 3 are shown only while the system is trunked.
void TestSysparamWindow::switch_writes_class_at_once_and_hides_trunk_tabs()
{
    make_system(2, "Trunk", "3", "2");
    m_st->cur_syst = 2;
    m_form->vulmetdata(2);
    auto *tabs = child<QTabWidget>("SSTab1");
    QVERIFY(tabs->isTabVisible(2));
    QVERIFY(tabs->isTabVisible(3));

    choose_type(0);
    // Position 0 writes image class 1 and sets syst_class 0, one less than the stored class, as
    // elsewhere.
    QCOMPARE(m_st->image.sysdata[2][11], QString("1")); // before any store
    QCOMPARE(m_st->syst_class, 0);
    QCOMPARE(m_layouts.last(), 0);
    QVERIFY(!tabs->isTabVisible(2));
    QVERIFY(!tabs->isTabVisible(3));
    QVERIFY(shown("apco_panel"));
    m_form->bewaar_global(2);
    QCOMPARE(m_st->image.sysdata[2][10], QString("0"));

    // Position 8 gives trunk family 3, hides the APCO panel and shows the AFS panel.
    choose_type(8); // EDACS: no APCO panel, AFS shown
    QVERIFY(!shown("apco_panel"));
    QVERIFY(shown("afs_panel"));
    QCOMPARE(m_st->trunk_family, 3);
}

// Type 11 gives a 21-row grid numbered 0 to 20 with the column 3 width set to 1500 and combo5
// hidden. Switching to type 1 gives 201 rows with column 3 at width 0. Going back renumbers the
// shorter grid.
void TestSysparamWindow::ltr_grid_and_lcn_column()
{
    make_system(3, "Ltr", "11", "2");
    m_st->image.trunkfreqs[3][25][1] = "0851.0125";
    m_st->cur_syst = 3;
    m_form->vulmetdata(3);
    Grid &g = m_form->trunk_grid();
    QCOMPARE(g.rows(), 21);
    QCOMPARE(g.text(20, 0), QString("20"));
    QCOMPARE(g.col_width(3), 1500);
    QVERIFY(!shown("combo5"));
    QCOMPARE(m_st->trunk_family, 4);
    m_form->bewaar_global(3);
    // Row 25 lies beyond the 21-row grid, so the store leaves that entry in the image as it was.
    QCOMPARE(m_st->image.trunkfreqs[3][25][1], QString("0851.0125")); // no grid row: kept

    choose_type(1);
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.text(200, 0), QString("200"));
    QCOMPARE(g.col_width(3), 0);
    QVERIFY(shown("combo5"));
    choose_type(11);
    QCOMPARE(g.rows(), 21);
    QCOMPARE(g.text(1, 0), QString("1"));
    QCOMPARE(g.text(20, 0), QString("20"));
}

// Clicking reband moves type 3 to type 14 and swaps which of the two buttons is shown.
void TestSysparamWindow::reband_and_apco()
{
    make_system(4, "Metro", "3", "2");
    m_st->cur_syst = 4;
    m_form->vulmetdata(4);
    auto *reband = child<QPushButton>("reband");
    QVERIFY(shown("reband"));
    QVERIFY(!shown("Command24"));
    QTest::mouseClick(reband, Qt::LeftButton);
    QCOMPARE(m_form->type_code(), 14);
    QCOMPARE(child<QComboBox>("Combo14")->currentText(), QString("Motorola Type 2 800 MHz Custom"));
    QVERIFY(shown("Command24"));
    QVERIFY(!shown("reband"));

    // APCO 25 sets the threshold to 8 at each choice; a fill shows the stored one.
    auto *text9 = child<QLineEdit>("Text9");
    text9->setText("3");
    choose_type(12);
    // Listed position 12 gives type code 13, so a list position and the stored code can differ.
    QCOMPARE(m_form->type_code(), 13);
    QCOMPARE(text9->text(), QString("8"));
    text9->setText("5");
    m_form->bewaar_global(4);
    m_form->vulmetdata(4);
    // A store and refill show the stored 5, not 8, so the threshold is forced only when the type
    // is chosen.
    QCOMPARE(text9->text(), QString("5"));
    QCOMPARE(m_st->image.sysdata[4][10], QString("13"));
}

// Both the race code 12 and type 0 with class 3 must be treated as race systems.
void TestSysparamWindow::race_systems_stay_race_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("klass");
    QTest::newRow("race code 12") << "12" << "3";
    QTest::newRow("race file") << "0" << "3";
}

// Either row opens with layout 2, syst_class 2 and type code 12, with Combo2 and trunk tab 2
// hidden. Storing keeps the seeded type and class 3 and writes 0 to field 2.
void TestSysparamWindow::race_systems_stay_race()
{
    QFETCH(QString, type);
    QFETCH(QString, klass);
    make_system(5, "Speedway", type, klass);
    m_st->image.sysdata[5][2] = "8";
    m_st->cur_syst = 5;
    m_form->vulmetdata(5);
    QCOMPARE(m_layouts, QList<int>{2});
    QCOMPARE(m_st->syst_class, 2);
    QCOMPARE(m_form->type_code(), 12);
    QVERIFY(!shown("Combo2"));
    QVERIFY(!child<QTabWidget>("SSTab1")->isTabVisible(2));
    m_form->bewaar_global(5);
    m_form->Command7_Click();
    QCOMPARE(m_st->image.sysdata[5][10], type);
    QCOMPARE(m_st->image.sysdata[5][11], QString("3"));
    QCOMPARE(m_st->image.sysdata[5][2], QString("0")); // a race system has no system quick key
}

// Slot 1 leaves trunk controls set; filling slot 2, whose trunk record is empty, must reset them
// rather than carry them over.
void TestSysparamWindow::fill_resets_trunk_controls()
{
    make_system(1, "Search", "8", "2");
    auto &t1 = m_st->image.trsdata[1];
    t1[1] = "1";
    t1[5] = "2";
    t1[2] = "1";
    t1[3] = "0";
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    QCOMPARE(child<QComboBox>("Combo7")->currentIndex(), 1);

    make_system(2, "Plain", "0", "1"); // trunk record empty, as a conventional system has it
    m_st->cur_syst = 2;
    m_form->vulmetdata(2);
    QCOMPARE(child<QComboBox>("Combo7")->currentIndex(), 0);
    QCOMPARE(child<QCheckBox>("sbitcheck")->isChecked(), false);
    m_form->bewaar_global(2);
    const auto &t2 = m_st->image.trsdata[2];
    // The reset controls are stored as 0 in fields 1, 5 and 2 and as 1 in field 3.
    QCOMPARE(t2[1], QString("0"));
    QCOMPARE(t2[5], QString("0"));
    QCOMPARE(t2[2], QString("0"));
    QCOMPARE(t2[3], QString("1"));
}

// The name box counts and mirrors what is typed, 24 characters for this name, and sends the text
// to the node at once.
void TestSysparamWindow::apply_cleans_cuts_and_relabels()
{
    make_system(1, "Old", "0", "1");
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    m_node_texts.clear();
    auto *name = child<QLineEdit>("systext");
    // A longer limit lets the full 24 characters in, so the cut to 16 seen below comes from the
    // apply step and not from the box.
    name->setMaxLength(40); // as another window may leave it
    name->setText("Police, Central Dispatch");
    QCOMPARE(child<QLabel>("Label3")->text(), QString("24"));
    QCOMPARE(child<QLabel>("Label2")->text(), QString("Police, Central Dispatch"));
    QCOMPARE(m_node_texts.last(), QString("1:Police, Central Dispatch"));
    child<QLineEdit>("Text6")->setText("300");
    m_form->Command7_Click();
    // The comma is stored as a semicolon and the name is cut to 16 characters, trailing space
    // kept; a hold time of 300 is stored as 255. Applying relabels slot 1 once and makes no icon
    // refresh.
    QCOMPARE(m_st->image.sysdata[1][1], QString("Police; Central "));
    QCOMPARE(m_st->image.sysdata[1][4], QString("255"));
    QCOMPARE(m_relabels, QList<int>{1});
    QCOMPARE(m_icon_calls, 0);
}

void TestSysparamWindow::enter_in_name_box_applies()
{
    make_system(1, "Old", "0", "1");
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    auto *name = child<QLineEdit>("systext");
    name->setFocus();
    name->selectAll();
    // Keys are typed over a full selection, so the new name replaces "Old".
    QTest::keyClicks(name, "Fire North");
    m_node_texts.clear();
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(m_st->image.sysdata[1][1], QString("Fire North"));
    QCOMPARE(m_relabels, QList<int>{1});
    QCOMPARE(m_node_texts, QStringList{"1:Fire North"});
    // Return applies the name as the apply button does, but here the icon refresh also runs once.
    QCOMPARE(m_icon_calls, 1);
}

void TestSysparamWindow::key_filters_and_hold_bar()
{
    make_system(1, "Old", "0", "1");
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    auto *name = child<QLineEdit>("systext");
    name->clear();
    // The name box drops typed commas and double quotes.
    QTest::keyClicks(name, "a,b\"c");
    QCOMPARE(name->text(), QString("abc"));

    auto *hold = child<QLineEdit>("Text6");
    auto *bar = m_form->findChild<QScrollBar *>("HScroll1");
    hold->clear();
    // The hold box keeps digits only, and its text and the HScroll1 bar follow each other both
    // ways.
    QTest::keyClicks(hold, "1x2");
    QCOMPARE(hold->text(), QString("12"));
    QCOMPARE(bar->value(), 12);
    bar->setValue(40);
    QCOMPARE(hold->text(), QString("40"));

    // A stored negative hold time shows red and is stored as 0.
    m_st->image.sysdata[1][4] = "-5";
    m_form->vulmetdata(1);
    QCOMPARE(hold->palette().color(QPalette::Base), QColor(255, 192, 192));
    m_form->bewaar_global(1);
    QCOMPARE(m_st->image.sysdata[1][4], QString("0"));

    auto *threshold = child<QLineEdit>("Text9");
    // A threshold of 0 turns the box red; 8 clears the red.
    threshold->setText("0");
    QCOMPARE(threshold->palette().color(QPalette::Base), QColor(255, 192, 192));
    threshold->setText("8");
    QVERIFY(threshold->palette().color(QPalette::Base) != QColor(255, 192, 192));
}

// Systems 1 and 2 share the value 6 in field 2, and system 3 holds 1. The stored value is one
// above the board cell and list entry: value 6 shows as cell 5 and as Combo2 entry 6, reading "5",
// and double-clicking cell 42 stores 43.
void TestSysparamWindow::easypick_board_list_and_double_click()
{
    make_system(1, "Alpha", "0", "1");
    make_system(2, "Bravo", "0", "1");
    make_system(3, "Charlie", "0", "1");
    m_st->image.sysdata[1][2] = "6";
    m_st->image.sysdata[2][2] = "6";
    m_st->image.sysdata[3][2] = "1";
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    // Filling the window counts as one data change and starts Timer4; the wait covers the refresh
    // the board depends on.
    QCOMPARE(m_st->data_changed, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->timer("Timer4")->isActive(), 20000); // the refresh ran

    auto *combo2 = child<QComboBox>("Combo2");
    EasyPickPanel *board = m_form->Picture6();
    QCOMPARE(combo2->itemText(6), QString("5"));
    QCOMPARE(combo2->itemText(3), QString("2    /Free"));
    // Cell 5, shared by the shown system and another, is red and framed; cell 0, used only by
    // system 3, is 0xFFE0C0; unused cell 2 is 0xC0FFC0.
    QCOMPARE(board->cell_colour(5), 0xFFC0C0);
    QCOMPARE(board->cell_colour(0), 0xFFE0C0);
    QCOMPARE(board->cell_colour(2), 0xC0FFC0);
    QVERIFY(board->cell_framed(5));
    QVERIFY(!board->cell_framed(0));

    // The board opens over the caption and closes over the frame around it.
    auto move_over = [](QWidget *w) {
        // A bare move with no button pressed is enough for the board to open or close.
        QMouseEvent ev(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    };
    QVERIFY(board->isHidden());
    move_over(child<QLabel>("easypick_caption"));
    QVERIFY(board->isVisible());
    move_over(board->cell(7));
    QVERIFY(board->isVisible());
    move_over(child<QWidget>("Frame1"));
    QVERIFY(board->isHidden());

    QTest::mousePress(board->cell(5), Qt::LeftButton);
    // Pressing a cell lists every system on that key as key:name; the list fills later, so the
    // test waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(board->List2()->count(), 2, 20000);
    QCOMPARE(board->List2()->item(0)->text(), QString("5:Alpha"));
    QCOMPARE(board->List2()->item(1)->text(), QString("5:Bravo"));

    // Double-clicking the shown system's own key takes it off at once.
    QTest::mouseDClick(board->cell(5), Qt::LeftButton);
    // The double click clears field 2 for slot 1 and resets Combo2 at once. Cell 5 then loses its
    // frame and takes the colour of a key used by one other system.
    QCOMPARE(combo2->currentIndex(), 0);
    QCOMPARE(m_st->image.sysdata[1][2], QString("0"));
    QTRY_VERIFY_WITH_TIMEOUT(!board->cell_framed(5), 20000);
    QCOMPARE(board->cell_colour(5), 0xFFE0C0);

    QTest::mouseDClick(board->cell(42), Qt::LeftButton);
    QCOMPARE(m_st->image.sysdata[1][2], QString("43"));
    QTRY_VERIFY_WITH_TIMEOUT(board->cell_framed(42), 20000);
}

void TestSysparamWindow::group_key_warning()
{
    // Field 14 has a 2 at positions 2 and 9, and groups assign keys 3 and 10, which the test reads
    // from Check3(2) and Check3(9).
    make_system(1, "Alpha", "0", "1");
    m_st->image.sysdata[1][14] = "1121111112";
    m_st->image.groupdata[1][2][3] = "3";
    m_st->image.groupdata[1][7][3] = "10";
    m_st->cur_syst = 1;
    m_form->vulmetdata(1);
    QCheckBox *box3 = m_form->Check3(2);
    QCheckBox *box0 = m_form->Check3(9);
    QVERIFY(!box3->isChecked());
    const QColor red(255, 192, 192);
    // The warning colour comes later than the fill, so the test waits for it; Check3(0) stays
    // white with no warning.
    QTRY_COMPARE_WITH_TIMEOUT(box3->palette().color(QPalette::Window), red, 20000);
    QCOMPARE(box0->palette().color(QPalette::Window), red);
    QCOMPARE(box3->toolTip(), QString("red = Qkey is assigned to a group but not enabled"));
    QCOMPARE(m_form->Check3(0)->palette().color(QPalette::Window), QColor(Qt::white));

    // all_on checks every box, which clears the red and the tooltip, and the store then writes ten
    // 1s.
    QTest::mouseClick(child<QPushButton>("all_on"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(box3->palette().color(QPalette::Window), QColor(Qt::white), 20000);
    QVERIFY(box3->toolTip().isEmpty());
    m_form->bewaar_global(1);
    QCOMPARE(m_st->image.sysdata[1][14], QString("1111111111"));
}

QTEST_MAIN(TestSysparamWindow)
#include "test_sysparam_window.moc"
