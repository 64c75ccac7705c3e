/*
 * Offscreen tests of the QuickKey overview windows and the profile creator, run on a state from
 * TestEnv with a scripted UI service that answers questions and file choosers in order. Moves made
 * in the views stay in the lists until a page switch, a print or Ok writes them back into the
 * image; Cancel or a refill of the lists discards them. The profile-creator test writes
 * header-only mem files on disk and checks the saved profile's lines.
 */
#include "core/appstate.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/profcreator.h"
#include "system_editor/qview.h"
#include "system_editor/qviews.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>

// The QuickKey overviews and the profile creator, offscreen.
class TestQkeyWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void qview_moves_write_back_on_switch_and_ok();
    void qview_single_shows_current_system_groups();
    void qview_print_to_pdf();
    void qviews_only_ok_commits();
    void profcreator_builds_and_saves();

private:
    // Replaces the list's selection with exactly the given top-level rows; every move_key and drop
    // in these tests follows such a selection.
    void select_rows(QkeyList *l, const QList<int> &rows)
    {
        l->clearSelection();
        for (int r : rows)
            l->topLevelItem(r)->setSelected(true);
    }
    // Field 2 is the system's key plus one, and empty means no key: Alpha's "1" is key 0 and shows
    // in list 0.
    void name_system(int slot, const QString &name, const QString &key)
    {
        m_st->image.sysdata[slot][1] = name;
        m_st->image.sysdata[slot][2] = key;
    }
    // Field 3 is the group's key as stored: Fire's "3" appears in list 2, and after a move to list
    // 9 it is stored as "10", which that list labels Group QuickKey 0.
    void make_group(int slot, int g, const QString &name, const QString &key)
    {
        auto &gd = m_st->image.groupdata[slot][g];
        gd[1] = name;
        gd[3] = key;
        gd[5] = QStringLiteral("1");
    }

    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    ui::ScriptedService m_ui;
};

void TestQkeyWindows::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_ui.answers.clear();
    m_ui.file_answers.clear();
    m_ui.clear();
    ui::set_service(&m_ui);
}

void TestQkeyWindows::cleanup()
{
    ui::set_service(nullptr);
    m_st.reset();
    m_env.reset();
}

void TestQkeyWindows::qview_moves_write_back_on_switch_and_ok()
{
    name_system(1, QStringLiteral("Alpha"), QStringLiteral("1"));
    name_system(2, QStringLiteral("Bravo"), QString());
    make_group(2, 1, QStringLiteral("Fire"), QStringLiteral("3"));
    {
        // In mode 0, Bravo, which has no key, appears in list 10.
        QView w(*m_st, 0);
        QCOMPARE(w.objectName(), QStringLiteral("qview"));
        QCOMPARE(w.chooser()->count(), 3);
        QCOMPARE(w.list(0)->topLevelItem(0)->text(0), QStringLiteral("Alpha"));
        QCOMPARE(w.list(10)->topLevelItem(0)->text(0), QStringLiteral("Bravo"));
        // Bravo dropped on key 4 (a drag that started on list 10); nothing in the
        // image until the page switch writes it back.
        select_rows(w.list(10), {0});
        // The drop is simulated with mime data naming source list 10; the enter event is sent
        // first and has to be accepted, as in a real drag.
        QMimeData mime;
        mime.setData(QkeyList::mime_type(), "10");
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.list(4)->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.list(4)->viewport(), &drop);
        QCOMPARE(w.drag_source(), 10);
        QCOMPARE(w.list(4)->topLevelItem(0)->text(0), QStringLiteral("Bravo"));
        QCOMPARE(m_st->image.sysdata[2][2], QString());
        // Switching to page 3 writes Bravo's list 4 back as "5" (key 4 plus one). The lists then
        // start at key 30, and list 10 is empty because both systems now have keys.
        w.page_button(3)->click();
        QCOMPARE(m_st->image.sysdata[2][2], QStringLiteral("5"));
        QCOMPARE(w.list_label(0)->text(), QStringLiteral("QuickKey:30"));
        QCOMPARE(w.list(10)->topLevelItemCount(), 0);

        // A system's groups: Fire moved to group key 0; Cancel drops it.
        w.chooser()->setCurrentIndex(2);
        QCOMPARE(w.group_slot(), 2);
        QVERIFY(w.page_button(0)->isHidden());
        QCOMPARE(w.list_label(9)->text(), QStringLiteral("Group QuickKey: 0"));
        select_rows(w.list(2), {0});
        w.move_key(2, 9);
        // Cancel drops the unsaved group move and leaves data_changed at 0.
        w.Cancel_Click();
        QCOMPARE(m_st->image.groupdata[2][1][3], QStringLiteral("3"));
        QCOMPARE(m_st->data_changed, 0);
    }
    {
        // A second window repeats the move; Ok writes list 9 as "10" and marks the data changed.
        QView w(*m_st, 0);
        w.choose(2);
        select_rows(w.list(2), {0});
        w.move_key(2, 9);
        w.Ok_Click();
        QCOMPARE(m_st->image.groupdata[2][1][3], QStringLiteral("10"));
        QCOMPARE(m_st->data_changed, 1);
    }
    // Nothing opens while the port is held by the live windows.
    m_st->live_open = 1;
    QVERIFY(!run_qview(*m_st, nullptr, 0));
}

void TestQkeyWindows::qview_single_shows_current_system_groups()
{
    name_system(9, QStringLiteral("Current"), QStringLiteral("2"));
    make_group(9, 2, QStringLiteral("Ops"), QStringLiteral("1"));
    m_st->cur_syst = 9; // slots 1..8 empty
    // Mode 1 takes the group slot from cur_syst and hides the chooser and page buttons; Ops,
    // stored as "1", sits in list 0.
    QView w(*m_st, 1);
    QCOMPARE(w.group_slot(), 9);
    QVERIFY(w.chooser()->isHidden());
    QVERIFY(w.page_button(0)->isHidden());
    QCOMPARE(w.list(0)->topLevelItem(0)->text(0), QStringLiteral("Ops"));
}

void TestQkeyWindows::qview_print_to_pdf()
{
    name_system(1, QStringLiteral("Alpha"), QStringLiteral("1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
    QView w(*m_st, 0);
    // The printer factory is replaced so that Print writes a PDF into a temporary file; no message
    // box may appear.
    w.make_printer = [pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    // The view is written back before it is printed.
    select_rows(w.list(0), {0});
    // The move of Alpha to list 6 reaches the image as "7" through Print alone.
    w.move_key(0, 6);
    w.Print_Click();
    QCOMPARE(m_st->image.sysdata[1][2], QStringLiteral("7"));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QVERIFY(m_ui.shown.isEmpty());
}

void TestQkeyWindows::qviews_only_ok_commits()
{
    name_system(3, QStringLiteral("Metro"), QStringLiteral("5"));
    name_system(4, QStringLiteral("County"), QStringLiteral("5"));
    make_group(3, 1, QStringLiteral("Tac"), QString());
    make_group(4, 2, QStringLiteral("Fire"), QStringLiteral("1"));
    QViews w(*m_st);
    QCOMPARE(w.objectName(), QStringLiteral("qviews"));
    // The entry for key 4 counts both systems stored with "5" (key plus one).
    QCOMPARE(w.chooser()->itemText(1), QStringLiteral("System Qkey: 4   : 2 Systems"));
    w.chooser()->setCurrentIndex(1);
    QCOMPARE(w.systems_list()->count(), 2);
    QCOMPARE(w.systems_list()->item(0)->text(), QStringLiteral("County"));
    // Tac has no group key, so it sits in list 10 under its system's name.
    QCOMPARE(w.list(10)->topLevelItem(0)->text(0), QStringLiteral("Metro / Tac"));
    select_rows(w.list(10), {0});
    w.move_key(10, 2);
    // Choosing the key again refills the lists: the move is gone.
    w.choose(0);
    w.choose(1);
    QCOMPARE(w.list(10)->topLevelItemCount(), 1);
    select_rows(w.list(10), {0});
    w.move_key(10, 2);
    // Ok writes Tac's move to list 2 as "3"; County's Fire, untouched, keeps "1".
    w.Ok_Click();
    QCOMPARE(m_st->image.groupdata[3][1][3], QStringLiteral("3"));
    QCOMPARE(m_st->image.groupdata[4][2][3], QStringLiteral("1"));
    QCOMPARE(m_st->data_changed, 1);
}

void TestQkeyWindows::profcreator_builds_and_saves()
{
    QTemporaryDir data;
    for (const char *n : {"one.mem", "two.mem", "three.mem"})
        QVERIFY(write_text_lines(data.filePath(QString::fromLatin1(n)), {QStringLiteral("ZEK396 MEM V1.03A")}));
    m_st->dirs.datadir = data.path();
    ProfCreator w(*m_st);
    QCOMPARE(w.objectName(), QStringLiteral("profcreator"));
    QCOMPARE(w.findChild<QPushButton *>("Command11")->text(), QStringLiteral("Import All (max.400)"));
    w.refill();
    QCOMPARE(w.ListView1()->topLevelItemCount(), 3);
    // The files are listed by name, one, three, two, so row 2 is two.mem.
    QCOMPARE(w.ListView1()->topLevelItem(0)->text(0), QStringLiteral("one.mem"));

    w.ListView1()->topLevelItem(2)->setSelected(true); // two.mem
    // Command10 adds the selected file and Command11 adds every listed file, giving 4 entries with
    // two.mem first.
    w.Command10_Click();
    w.Command11_Click();
    QCOMPARE(w.entries().size(), 4);
    QCOMPARE(w.entries().first(), data.filePath(QStringLiteral("two.mem")));

    // Clear All asks; No keeps the list.
    m_ui.answers = {ui::Answer::No};
    w.Command1_Click();
    QCOMPARE(m_ui.last_text(), QStringLiteral("Remove All mem files from this profile?"));
    QCOMPARE(w.entries().size(), 4);

    // Close asks to save; Yes saves under the chosen name (".pfl" added).
    const QString target = data.filePath(QStringLiteral("built"));
    m_ui.answers = {ui::Answer::Yes};
    m_ui.file_answers = {target};
    w.Command3_Click();
    QCOMPARE(m_ui.last_text(), QStringLiteral("Save New Profile?"));
    bool ok = false;
    const QStringList lines = read_text_lines(target + QStringLiteral(".pfl"), &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 402);
    QCOMPARE(lines.at(1), data.filePath(QStringLiteral("two.mem")));
    QCOMPARE(lines.at(4), data.filePath(QStringLiteral("two.mem")));
    QCOMPARE(lines.last(), QStringLiteral("DATADIR#:"));
}

QTEST_MAIN(TestQkeyWindows)
#include "test_qkey_windows.moc"
