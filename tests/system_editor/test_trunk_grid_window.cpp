/*
 * Tests the trunk frequency grid on the system parameters window: its Edit menu, in-cell typing,
 * duplicate checks, pasting, sorting and line copy. show_edacs seeds slot 2 as an EDACS system
 * with two trunk rows and opens the grid's tab. Typed cells and pastes change the grid at once,
 * and only bewaar_global copies the grid back into the image. Questions go through the scripted
 * service, so each answer must be queued before the action that asks.
 */
#include "core/appstate.h"
#include "core/trunk_table.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

// The trunk frequency tab of the system parameters window, offscreen.
class TestTrunkGridWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void edit_menu_only_on_the_trunk_frequency_tab();
    void typing_duplicates_and_store();
    void menu_paste_and_heading_sort();

private:
    template <typename T> T *child(const QString &name)
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // An EDACS system (LCN column shown) in slot 2, shown on the grid's tab.
    void show_edacs()
    {
        auto &s = m_st->image.sysdata[2];
        s[1] = "Edacs";
        s[10] = "9";
        s[11] = "2";
        // Row 1 holds a frequency with name and LCN; row 2 has only the name "old", so storing it
        // must keep that name.
        m_st->image.trunkfreqs[2][1] = {"", "0851.0125", "Site", "1", "", ""};
        m_st->image.trunkfreqs[2][2] = {"", "", "old", "", "", ""};
        m_st->cur_syst = 2;
        m_form->vulmetdata(2);
        // Tab index 3 holds the trunk frequency grid; the Edit menu is enabled only while it is
        // current.
        m_form->SSTab1()->setCurrentIndex(3);
    }
    void select(int row, int col)
    {
        // Selects one cell, then runs pending events so the window handles the new selection
        // before the next key or action.
        m_form->trunk_grid().select(row, col, row, col);
        QApplication::processEvents();
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    std::unique_ptr<ui::ScriptedService> m_boxes;
    std::unique_ptr<FormGeneral> m_form;
};

void TestTrunkGridWindow::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_boxes = std::make_unique<ui::ScriptedService>();
    m_form = std::make_unique<FormGeneral>(*m_st);
    m_form->resize(900, 700);
    m_form->show();
}

void TestTrunkGridWindow::cleanup()
{
    m_form.reset();
    m_boxes.reset();
    m_st.reset();
    m_env.reset();
}

void TestTrunkGridWindow::edit_menu_only_on_the_trunk_frequency_tab()
{
    // Before any system is shown, both the menu and its paste entry, which has the Ctrl+F
    // shortcut, are disabled.
    QMenu *menu = m_form->tabpop();
    QCOMPARE(menu->title(), QString("Edit"));
    QVERIFY(!menu->isEnabled());
    QAction *paste = child<QAction>("paste_freqs");
    QCOMPARE(paste->text(), QString("Paste Frequenies"));
    QCOMPARE(paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(!paste->isEnabled());

    show_edacs();
    QVERIFY(menu->isEnabled() && paste->isEnabled());
    QCOMPARE(m_form->trunk_grid().col_width(3), 1500);
    // Moving to another tab disables the menu and the paste entry again.
    m_form->SSTab1()->setCurrentIndex(0);
    QVERIFY(!menu->isEnabled() && !paste->isEnabled());
}

void TestTrunkGridWindow::typing_duplicates_and_store()
{
    show_edacs();
    auto *view = child<GridView>("memtabel(0)");
    auto *freq_edit = child<QLineEdit>("freq_edit");
    Grid &g = m_form->trunk_grid();

    select(2, 1);
    // A digit typed on the grid opens freq_edit holding that digit.
    QTest::keyClick(view, '8');
    QVERIFY(freq_edit->isVisible());
    QCOMPARE(freq_edit->text(), QString("8"));
    QTest::keyClicks(freq_edit, "52.0125x");
    QTest::keyClick(freq_edit, Qt::Key_Return);
    // The x is dropped and 852.0125 is stored padded as 0852.0125. Return closes the editor, moves
    // to row 3 and marks slot 2 modified.
    QCOMPARE(g.text(2, 1), QString("0852.0125"));
    QCOMPARE(g.row(), 3);
    QVERIFY(!freq_edit->isVisible());
    QCOMPARE(m_st->image.sys_modified[2], 1);

    // Row 1 already holds 851.0125: asked, and Cancel leaves the cell empty.
    QTest::qWait(20); // the snapshot timer runs scaled down
    // Cancel is queued before the keys so the duplicate question has its answer waiting.
    m_boxes->answers << ui::Answer::Cancel;
    QTest::keyClick(view, '8');
    QTest::keyClicks(freq_edit, "51.0125");
    QTest::keyClick(freq_edit, Qt::Key_Return);
    QCOMPARE(m_boxes->texts(), QStringList{trunktable::duplicate_question()});
    QCOMPARE(g.text(3, 1), QString());

    // An editor still open when the window is stored goes into its cell.
    select(4, 1);
    QTest::keyClick(view, '9');
    QTest::keyClicks(freq_edit, "00");
    // The store commits the open editor first: 900 goes into row 4 as 0900.0000. Rows with a
    // frequency but no LCN get their row number, 2 and 4, and row 2 keeps its name.
    m_form->bewaar_global(2);
    const auto &t = m_st->image.trunkfreqs[2];
    QCOMPARE((QStringList{t[2][1], t[2][2], t[2][3]}), (QStringList{"0852.0125", "old", "2"}));
    QCOMPARE((QStringList{t[4][1], t[4][3]}), (QStringList{"0900.0000", "4"}));
    QCOMPARE(t[1][1], QString("0851.0125"));
}

void TestTrunkGridWindow::menu_paste_and_heading_sort()
{
    show_edacs();
    Grid &g = m_form->trunk_grid();
    select(3, 1);
    // Pasting at row 3 fills downward from the selected cell.
    QGuiApplication::clipboard()->setText("853.5, 852.5 and 151.4");
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
    if (g.text(3, 1).isEmpty()) // no shortcut delivery on this platform: the entry itself
        child<QAction>("paste_freqs")->trigger();
    // 853.5 and 852.5 are pasted in ascending order and stay unpadded; 151.4 is left out, so row 5
    // stays empty.
    QCOMPARE((QStringList{g.text(3, 1), g.text(4, 1), g.text(5, 1)}), (QStringList{"852.5", "853.5", ""}));

    // A double click on the Frequency heading sorts ascending, empty rows last.
    emit child<GridView>("memtabel(0)")->horizontalHeader()->sectionDoubleClicked(0);
    // Names travel with their frequency: Site stays beside 0851.0125, and the empty row sorts
    // last.
    QCOMPARE((QStringList{g.text(1, 1), g.text(2, 1), g.text(3, 1), g.text(4, 1)}),
             (QStringList{"0851.0125", "852.5", "853.5", ""}));
    QCOMPARE(g.text(1, 2), QString("Site"));

    // Copy Line puts the whole line on the clipboard.
    select(1, 2);
    child<QAction>("copy_line")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("0851.0125\tSite\t1\t"));
}

QTEST_MAIN(TestTrunkGridWindow)
#include "test_trunk_grid_window.moc"

