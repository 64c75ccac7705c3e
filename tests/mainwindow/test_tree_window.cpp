/*
 * End-to-end tests of the main window's system tree and the editors it opens. Each test builds a
 * Program with a private environment, a scripted message-box service and an Application. It then
 * drives MainForm through named actions, mouse clicks and keys on tree nodes. Finally it checks
 * AppState's image arrays, the tree nodes, the editor grids and the saved settings. The texts of
 * message boxes are read back from p.boxes, and answers are queued there before the action that
 * asks. Modal dialogs are handled by when_modal, which must be armed before the action that opens
 * the dialog, because that action does not return while the dialog is open.
 */
#include "channel_editor/copy_move_swap.h"
#include "channel_editor/default_data_dialog.h"
#include "channel_editor/easy_fill_dialog.h"
#include "channel_editor/find_replace.h"
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/image_ops.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/system_creator.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/grid_view.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "platform/window_services.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"
#include "platform/window_registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

// One run of the program in a private world.
struct Program
{
    // Supplies the settings file path that both the Application and store() use.
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<Application> app;
    // Counts calls of the backup action that start() installs, so tests can check how many quick
    // saves ran.
    int backups = 0;

    // Builds a fresh SettingsStore on the same file on each call. A test can therefore save
    // settings before start() and read them after actions have run.
    SettingsStore store() const { return SettingsStore(env.settings_file()); }

    // Must run before st(), which uses app without a check. A second call replaces the running
    // Application.
    MainForm *start()
    {
        app = std::make_unique<Application>(env.settings_file());
        app->start();
        // Replaces the window's backup action with a counter, so a quick save only bumps backups.
        app->mainform()->set_backup_action([this] { ++backups; });
        return app->mainform();
    }
    AppState &st() { return app->state(); }
};

// Expands the parent and scrolls first, because a collapsed or scrolled-away item gives an empty
// or off-screen rect and the click would miss. A failed QVERIFY2 here ends only this helper, not
// the calling test.
void click(MainForm *m, const QString &key)
{
    SystemTreeView *tree = m->TreeView1();
    QTreeWidgetItem *item = tree->find(key);
    QVERIFY2(item, qPrintable(key));
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Looks the action up by name on the main form and triggers it directly, with no menu involved.
void trigger(MainForm *m, const char *name)
{
    QAction *a = m->action(QString::fromLatin1(name));
    QVERIFY2(a, name);
    a->trigger();
}

// Returns an empty list when no node has the key.
QStringList child_texts(MainForm *m, const QString &key)
{
    QStringList out;
    QTreeWidgetItem *item = m->TreeView1()->find(key);
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

// Runs `work` on the modal dialog of type T as soon as it shows.
template <typename T>
void when_modal(std::function<void(T *)> work)
{
    // A zero-interval timer fires on each pass of the event loop, and the modal dialog's own loop
    // keeps it running. The timer stops and schedules its own deletion before work runs, so work
    // runs once, on the first modal widget of type T.
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w)
            return;
        poll->stop();
        poll->deleteLater();
        work(w);
    });
    poll->start();
}

// The label editor the tree shows (an ended edit leaves a hidden one behind for a while).
QLineEdit *label_editor(MainForm *m)
{
    // Only a visible editor counts, so a finished or cancelled edit reads as nullptr.
    for (QLineEdit *e : m->TreeView1()->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Finds a descendant widget by its objectName. It returns nullptr when none matches.
template <typename W>
W *child(QWidget *parent, const char *name)
{
    return parent->findChild<W *>(QString::fromLatin1(name));
}

} // namespace

class TestTreeWindow : public QObject
{
    Q_OBJECT
private slots:
    void new_trunk_system_and_add_group();
    void rename_group_is_cleaned_and_stored_for_its_node();
    void group_paste_checks_the_type();
    void system_paste_copies_the_whole_slot();
    void quickkey_sorts_keep_every_node();
    void copy_qkey_in_system_names();
    void system_creator_makes_three_systems();
    void system_creator_refuses_an_empty_name();
    void easy_fill_and_find_in_the_editor();
    void group_move_and_default_data_dialogs();
    void manual_missing_is_said();
    void tab_reaches_the_add_buttons();
    void enter_or_space_opens_a_node_data();
    void enter_or_space_opens_a_node();
    void one_menu_bar_at_a_time();
};

void TestTreeWindow::new_trunk_system_and_add_group()
{
    Program p;
    MainForm *m = p.start();
    // Marks group 3 of system 1 to prove that creating system 2 leaves system 1's groups untouched
    // (checked at the end).
    p.st().image.groupdata[1][3][1] = QStringLiteral("edited");
    trigger(m, "mnu_newtrunk");
    const auto &sd = p.st().image.sysdata[2];
    QCOMPARE(sd[1], QStringLiteral("New System 2"));
    // New trunk system 2 stores "3" in field 10 and "2" in field 11, starts with 10 groups and
    // gets its channel workfile at once.
    QCOMPARE(sd[10] + "/" + sd[11], QStringLiteral("3/2"));
    QCOMPARE(p.st().cur_syst, 2);
    QCOMPARE(child_texts(m, "SYSTEM2").size(), 10);
    QVERIFY(QFile::exists(channel_workfile(p.st(), 2)));
    QVERIFY(m->form_general()->isVisible());
    QCOMPARE(p.st().image.groupdata[1][3][1], QStringLiteral("edited"));

    click(m, "SYSTEM1");
    QCOMPARE(p.st().cur_syst, 1);
    // System 1 already has groups 1 to 10, so the new group is number 11 and its grid tab is index
    // 10 (zero-based).
    trigger(m, "tree_add_group");
    QTreeWidgetItem *added = m->TreeView1()->find(QStringLiteral("group-1- 11"));
    QVERIFY(added);
    QCOMPARE(added->parent(), m->TreeView1()->find(QStringLiteral("SYSTEM1")));
    const auto &gd = p.st().image.groupdata[1][11];
    QCOMPARE(gd[1] + "/" + gd[3] + "/" + gd[5], QStringLiteral("New Group11//1"));
    QVERIFY(m->form_freq()->tab_visible(10));
    QCOMPARE(m->form_freq()->tabs()->tabText(10), QStringLiteral("New Group11"));
    QVERIFY(m->timer(QStringLiteral("Timer2"))->isActive());

    // A full system takes no further group.
    for (int i = 0; i < 12; ++i)
        trigger(m, "tree_add_group");
    QCOMPARE(child_texts(m, "SYSTEM1").size(), 20);
    QVERIFY(p.boxes.shown.isEmpty());
}

void TestTreeWindow::rename_group_is_cleaned_and_stored_for_its_node()
{
    Program p;
    MainForm *m = p.start();
    click(m, "group-1- 2");
    trigger(m, "tree_rename_group");
    QLineEdit *editor = label_editor(m);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Group2"));
    editor->setText(QStringLiteral("Fire, Department \"North\""));
    // Points the browser at group 3 while the editor is open for group 2, so the commit must go to
    // the node being edited.
    m->set_browser_group(QStringLiteral("3")); // the edit belongs to its node, whatever the browser says
    QTest::keyClick(editor, Qt::Key_Return);
    // The comma becomes a semicolon and the quoted part is dropped. Group 3's name and tab 1's
    // text are checked alongside.
    QTRY_COMPARE_WITH_TIMEOUT(p.st().image.groupdata[1][2][1], QStringLiteral("Fire; Department"), 20000);
    QCOMPARE(m->form_freq()->tabs()->tabText(1), QStringLiteral("Fire; Department"));
    QCOMPARE(p.st().image.groupdata[1][3][1], QStringLiteral("Group3"));
    click(m, "group-1- 2");

    // Esc leaves the name as it was.
    trigger(m, "tree_rename_group");
    editor = label_editor(m);
    QVERIFY(editor);
    editor->setText(QStringLiteral("Other"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Esc must hide the editor and leave both the stored name and the node text at the earlier
    // value.
    QTRY_VERIFY_WITH_TIMEOUT(!label_editor(m), 20000);
    QCOMPARE(p.st().image.groupdata[1][2][1], QStringLiteral("Fire; Department"));
    QCOMPARE(m->TreeView1()->find(QStringLiteral("group-1- 2"))->text(0).left(16), QStringLiteral("Fire; Department"));

    // Not on a system node.
    click(m, "SYSTEM1");
    // Rename on a system node opens no editor.
    trigger(m, "tree_rename_group");
    QVERIFY(!label_editor(m));
}

void TestTreeWindow::group_paste_checks_the_type()
{
    Program p;
    MainForm *m = p.start();
    click(m, "group-1- 1");
    Grid &g0 = m->form_freq()->memtabel(0);
    g0.set_text(1, 1, QStringLiteral("155.5"));
    g0.set_text(1, 2, QStringLiteral("Fire"));
    // Sets the type field before the copy, so the pasted groups carry "4" in field 3.
    p.st().image.groupdata[1][1][3] = QStringLiteral("4");
    trigger(m, "tree_copy_group");

    trigger(m, "mnu_newtrunk");
    click(m, "SYSTEM2");
    // SYSTEM2 was made by mnu_newtrunk and refuses the group. No node 11 appears and field 5 of
    // its group 11 stays "0".
    trigger(m, "tree_paste_group");
    QCOMPARE(p.boxes.last_text(), QStringLiteral("Can't paste group, system type is different."));
    QVERIFY(!m->TreeView1()->find(QStringLiteral("group-2- 11")));
    QCOMPARE(p.st().image.groupdata[2][11][5], QStringLiteral("0"));

    trigger(m, "mnu_newconv");
    click(m, "SYSTEM3");
    p.boxes.clear();
    trigger(m, "tree_paste_group");
    // One group copy pastes twice into the conventional SYSTEM3, giving groups 11 and 12. Each
    // gets the copied name, type, channels and a visible tab.
    trigger(m, "tree_paste_group");
    QVERIFY(p.boxes.shown.isEmpty());
    for (int g : {11, 12}) {
        QVERIFY(m->TreeView1()->find(QStringLiteral("group-3- %1").arg(g)));
        const auto &gd = p.st().image.groupdata[3][size_t(g)];
        QCOMPARE(gd[1] + "/" + gd[3] + "/" + gd[5], QStringLiteral("Group1/4/1"));
        // Grid and tab indexes are the group number minus one.
        QCOMPARE(m->form_freq()->memtabel(g - 1).text(1, 1), QStringLiteral("155.5"));
        QVERIFY(m->form_freq()->tab_visible(g - 1));
    }
}

void TestTreeWindow::system_paste_copies_the_whole_slot()
{
    Program p;
    MainForm *m = p.start();
    click(m, "group-1- 1");
    m->form_freq()->memtabel(0).set_text(2, 1, QStringLiteral("462.1000"));
    auto &im = p.st().image;
    im.bandplan[1][13] = QStringLiteral("plan");
    im.sysdata[1][19] = QStringLiteral("call");
    im.memfiles[1][0] = QStringLiteral("/data/one.mem");
    click(m, "SYSTEM1");
    trigger(m, "tree_copy_system");
    // Edited after the copy, yet the paste must still match sysdata[1] in full. The paste
    // therefore reads slot 1 as it is at paste time.
    im.sysdata[1][18] = QStringLiteral("edited after copy");
    trigger(m, "tree_paste_system");

    QCOMPARE(p.st().cur_syst, 2);
    QCOMPARE(im.sysdata[2], im.sysdata[1]);
    QCOMPARE(im.bandplan[2][13], QStringLiteral("plan"));
    // The memory-file list is not carried over, while the band plan, system data, groups, grid and
    // workfile lines are.
    QVERIFY(im.memfiles[2][0].isEmpty());
    QCOMPARE(m->TreeView1()->find(QStringLiteral("SYSTEM2"))->text(0), QStringLiteral("New System 1"));
    QCOMPARE(child_texts(m, "SYSTEM2").size(), 10);
    QCOMPARE(m->form_freq()->memtabel(0).text(2, 1), QStringLiteral("462.1000"));
    QCOMPARE(read_text_lines(channel_workfile(p.st(), 2)), read_text_lines(channel_workfile(p.st(), 1)));

    // One paste per copy.
    trigger(m, "tree_paste_system");
    // A second paste without a new copy adds no SYSTEM3.
    QVERIFY(!m->TreeView1()->find(QStringLiteral("SYSTEM3")));

    // A copy whose slot was cleared is forgotten, even when the slot is taken again.
    click(m, "SYSTEM2");
    trigger(m, "tree_copy_system");
    // The copied slot is cleared and its node removed. mnu_newconv then fills slot 2 again, but
    // the old copy still must not paste.
    clear_system(p.st(), 2);
    m->remove_system_node(2);
    trigger(m, "mnu_newconv"); // takes slot 2 again
    QVERIFY(m->TreeView1()->find(QStringLiteral("SYSTEM2")));
    trigger(m, "tree_paste_system");
    QVERIFY(!m->TreeView1()->find(QStringLiteral("SYSTEM3")));
}

void TestTreeWindow::quickkey_sorts_keep_every_node()
{
    Program p;
    // Saved before start() so the tree shows a non-system top-level node first. Every sort must
    // keep that node in front.
    p.store().save_setting(QStringLiteral("browser_showset"), QStringLiteral("1"));
    MainForm *m = p.start();
    for (int i = 0; i < 3; ++i)
        trigger(m, "mnu_newconv");
    auto &im = p.st().image;
    // Slots 3, 4, 1 hold "1", "3", "6", so the quick-key sort gives SYSTEM3, SYSTEM4, SYSTEM1.
    // SYSTEM2, with no key, goes last.
    const char *const keys[] = {"", "6", "", "1", "3"}; // slots 1..4: keys 5, none, 0, 2
    for (int s = 1; s <= 4; ++s)
        im.sysdata[size_t(s)][2] = QString::fromLatin1(keys[s]);
    const QString config = m->TreeView1()->top_level_keys().first();
    QVERIFY(!config.startsWith(QLatin1String("SYSTEM")));

    trigger(m, "tree_sort_qk");
    QCOMPARE(m->TreeView1()->top_level_keys(),
             (QStringList{config, "SYSTEM3", "SYSTEM4", "SYSTEM1", "SYSTEM2"}));
    QVERIFY(m->notice_text().isEmpty());
    QCOMPARE(child_texts(m, "SYSTEM1").size(), 10);
    QVERIFY(m->TreeView1()->find(QStringLiteral("group-1- 10")));
    // Lists the four systems in tree order. Its first entry, "3", matches SYSTEM3 heading the
    // sorted tree.
    m->list_tree_order();
    QCOMPARE(m->List3()->count(), 4);
    QCOMPARE(m->List3()->item(0)->text(), QStringLiteral("3"));

    // The scanner variant of the sort is expected to give a different order from the same keys.
    trigger(m, "tree_sort_qk_scanner");
    QCOMPARE(m->TreeView1()->top_level_keys(),
             (QStringList{config, "SYSTEM4", "SYSTEM1", "SYSTEM3", "SYSTEM2"}));

    im.memfiles[4][0] = QStringLiteral("/data/four.mem");
    // List2 follows the current tree order: SYSTEM4's memory file comes first and SYSTEM1's empty
    // entry comes second.
    m->Command9_Click();
    QCOMPARE(m->List2()->count(), 4);
    QCOMPARE(m->List2()->item(0)->text(), QStringLiteral("/data/four.mem"));
    QCOMPARE(m->List2()->item(1)->text(), QString());

    // Only the node's shown text changes. The name sort must put that node first and keep all five
    // top-level nodes.
    m->TreeView1()->find(QStringLiteral("SYSTEM3"))->setText(0, QStringLiteral("alpha"));
    trigger(m, "tree_sort_name");
    QCOMPARE(m->TreeView1()->top_level_keys().at(0), QStringLiteral("SYSTEM3"));
    QCOMPARE(m->TreeView1()->top_level_keys().size(), 5);
}

void TestTreeWindow::copy_qkey_in_system_names()
{
    Program p;
    MainForm *m = p.start();
    trigger(m, "mnu_newconv");
    auto &im = p.st().image;
    im.sysdata[1][1] = QStringLiteral("Fire");
    im.sysdata[1][2] = QStringLiteral("6");
    im.sysdata[2][1] = QStringLiteral("County Fire Department");
    im.sysdata[2][2] = QStringLiteral("13");
    // Each name gets its stored quick key minus one in front, with spaces removed and a
    // 16-character limit. For example, "13" and "County Fire Department" become "12" +
    // "CountyFireDepa". A second run must not add the prefix again.
    trigger(m, "tree_qkey_name");
    QCOMPARE(im.sysdata[1][1], QStringLiteral("5Fire"));
    QCOMPARE(im.sysdata[2][1], QStringLiteral("12CountyFireDepa"));
    QCOMPARE(m->TreeView1()->find(QStringLiteral("SYSTEM2"))->text(0), QStringLiteral("12CountyFireDepa"));
    QCOMPARE(m->form_general()->systext()->text(), QStringLiteral("12CountyFireDepa")); // the shown system
    trigger(m, "tree_qkey_name");
    QCOMPARE(im.sysdata[1][1], QStringLiteral("5Fire"));
}

void TestTreeWindow::system_creator_makes_three_systems()
{
    Program p;
    MainForm *m = p.start();
    trigger(m, "mnu_newconv");
    // An unsaved change makes the creator ask "Quick Save System Files First?" before building,
    // and the queued No answers it.
    p.st().image.sys_modified[2] = 1; // unsaved work
    p.boxes.answers << ui::Answer::No;
    when_modal<FormNewsys>([](FormNewsys *d) {
        QCOMPARE(d->type_list()->currentText(), QStringLiteral("Conventional"));
        // The defaults show Conventional and a total of 200. The choices below raise it to 400 and
        // turn the label red.
        QCOMPARE(d->total_label()->text(), QStringLiteral("200"));
        d->name_box()->setText(QStringLiteral("Police"));
        d->type_list()->setCurrentIndex(6); // Motorola Type 2 VHF
        d->group_list()->setCurrentIndex(19);
        d->line_list()->setCurrentIndex(1);
        QCOMPARE(d->total_label()->text(), QStringLiteral("400"));
        QCOMPARE(d->total_color(), 0xFF0000);
        QCOMPARE(d->lines_label()->text(), QStringLiteral("ID's/Group:"));
        // Index 2 in both lists means three groups per system and three systems. This gives
        // Police1..3, quick keys 1..3 and type index "6" in field 10.
        d->group_list()->setCurrentIndex(2);
        d->system_list()->setCurrentIndex(2); // "3"
        child<QPushButton>(d, "Command1")->click();
    });
    trigger(m, "mnu_newsys");

    QCOMPARE(p.boxes.texts(), QStringList{"Quick Save System Files First?"});
    QCOMPARE(p.backups, 1);
    QCOMPARE(m->TreeView1()->top_level_keys(), (QStringList{"SYSTEM1", "SYSTEM2", "SYSTEM3"}));
    auto &im = p.st().image;
    for (int n = 1; n <= 3; ++n) {
        QCOMPARE(im.sysdata[size_t(n)][1], QStringLiteral("Police%1").arg(n));
        QCOMPARE(im.sysdata[size_t(n)][2], QString::number(n));
        QCOMPARE(im.sysdata[size_t(n)][10], QStringLiteral("6"));
        QCOMPARE(m->TreeView1()->find(QStringLiteral("SYSTEM%1").arg(n))->text(0).left(7), QStringLiteral("Police%1").arg(n));
    }
    QCOMPARE(child_texts(m, "SYSTEM2").size(), 3);
    QVERIFY(m->TreeView1()->find(QStringLiteral("group-2- 3")));
    QCOMPARE(im.groupdata[2][3][1], QStringLiteral("Group 2 3"));
    QCOMPARE(im.trsdata[3][20], QStringLiteral("1")); // defaults of a new system
    QVERIFY(im.memfiles[1][0].isEmpty());
    QCOMPARE(p.st().cur_syst, 1);
    QVERIFY(m->form_general()->isVisible());
    // Rows 1 to 20 hold channels, so each grid of a new system has 21 rows.
    QCOMPARE(m->form_freq()->memtabel(0).rows(), 21);
    // The chosen type index (6) and group index (2) are saved for the next time the dialog opens.
    QCOMPARE(p.store().get_setting(QStringLiteral("f_newsys1"), QStringLiteral("x")), QStringLiteral("6"));
    QCOMPARE(p.store().get_setting(QStringLiteral("f_newsys2"), QStringLiteral("x")), QStringLiteral("2"));
}

void TestTreeWindow::system_creator_refuses_an_empty_name()
{
    Program p;
    MainForm *m = p.start();
    p.st().image.sys_modified[1] = 1;
    // Ok answers the empty-name message and Cancel answers the quick-save question. Both leave the
    // dialog open, and Command2 closes it without creating anything.
    p.boxes.answers << ui::Answer::Ok << ui::Answer::Cancel;
    when_modal<FormNewsys>([&p](FormNewsys *d) {
        d->name_box()->clear();
        child<QPushButton>(d, "Command1")->click();
        QVERIFY(d->isVisible());
        d->name_box()->setText(QStringLiteral("X"));
        child<QPushButton>(d, "Command1")->click(); // the question: Cancel
        QVERIFY(d->isVisible());
        child<QPushButton>(d, "Command2")->click();
    });
    trigger(m, "mnu_newsys");
    QCOMPARE(p.boxes.texts(),
             (QStringList{"You must enter a name for this new system", "Quick Save System Files First?"}));
    // System 1 keeps its name and all 10 groups.
    QCOMPARE(p.st().image.sysdata[1][1], QStringLiteral("New System 1"));
    QVERIFY(m->TreeView1()->find(QStringLiteral("group-1- 10")));
}

void TestTreeWindow::easy_fill_and_find_in_the_editor()
{
    Program p;
    MainForm *m = p.start();
    click(m, "group-1- 1");
    FormFreq *f = m->form_freq();
    QVERIFY(f->isVisible());
    when_modal<Easy2>([](Easy2 *d) {
        // Easy Fill opens on the whole group, channels 1 to 20.
        QCOMPARE(child<QLineEdit>(d, "from_channel")->text() + "-" + child<QLineEdit>(d, "to_channel")->text(),
                 QStringLiteral("1-20"));
        child<QCheckBox>(d, "chk_frequency")->setChecked(true);
        child<QLineEdit>(d, "start")->setText(QStringLiteral("118"));
        child<QComboBox>(d, "step")->setCurrentText(QStringLiteral("8.33"));
        // Narrowed to channels 1 to 4 from 118 with an 8.33 step: 118.0000, 118.0083, 118.0166,
        // 118.0250. Row 5 stays empty and the system is marked modified.
        child<QLineEdit>(d, "to_channel")->setText(QStringLiteral("4"));
        child<QPushButton>(d, "ok")->click();
    });
    f->menu_action(QStringLiteral("&Easy Fill"))->trigger();
    Grid &g = f->memtabel(0);
    const QStringList texts{"0118.0000", "0118.0083", "0118.0166", "0118.0250"};
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(g.text(r, 1), check_freq(texts.at(r - 1)));
    QVERIFY(g.text(5, 1).isEmpty());
    QCOMPARE(p.st().image.sys_modified[1], 1);

    f->menu_action(QStringLiteral("&Find..."))->trigger();
    auto *find = qobject_cast<FindWindow *>(forms::find_form(QStringLiteral("find")));
    QVERIFY(find);
    QVERIFY(find->compact());
    // The first hit is expected on row 2, shown with kHitColor, and the grid's current row moves
    // there.
    child<QLineEdit>(find, "find_text")->setText(QStringLiteral("118.00"));
    child<QPushButton>(find, "find_button")->click();
    QCOMPARE(g.cell_color(2, 1), findrep::kHitColor);
    QCOMPARE(g.row(), 2);
    child<QLineEdit>(find, "find_text")->setText(QStringLiteral("999"));
    // A search with no hit says "Nothing Found" and clears the earlier hit's colour.
    child<QPushButton>(find, "find_button")->click();
    QCOMPARE(p.boxes.last_text(), QStringLiteral("Nothing Found"));
    QCOMPARE(g.cell_color(2, 1), findrep::kPlainColor);
    g.select(3, 1, 3, 1);
    find->close();
    QCOMPARE(g.row(), 1); // the marks go with the window
    QTRY_VERIFY_WITH_TIMEOUT(!forms::is_loaded(QStringLiteral("find")), 20000);
}

void TestTreeWindow::group_move_and_default_data_dialogs()
{
    Program p;
    MainForm *m = p.start();
    click(m, "group-1- 1");
    FormFreq *f = m->form_freq();
    // 31 rows, with row 30 filled, test that a move carries rows beyond the usual 20. number_rows
    // fills column 0 with row numbers.
    f->memtabel(0).set_rows(31);
    f->memtabel(0).number_rows();
    f->memtabel(0).set_text(30, 1, QStringLiteral("155.5000"));
    f->memtabel(0).set_text(30, 2, QStringLiteral("Fire"));
    when_modal<EditMenu>([](EditMenu *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit Groups"));
        QCOMPARE(d->source_list()->count(), 10);
        QCOMPARE(d->source_list()->item(0)->text(), QStringLiteral("1: Group1"));
        d->target_list()->setCurrentRow(1);
        // Moving group 1 to the second target gives group 2 all 31 rows with the data. Group 1
        // keeps 31 numbered rows with empty frequencies.
        child<QRadioButton>(d, "Option4")->click(); // Move
        QVERIFY(d->apply_button()->isEnabled());
        child<QPushButton>(d, "ok")->click();
    });
    f->menu_action(QStringLiteral("Copy/Move/Swap Groups"))->trigger();
    QCOMPARE(f->memtabel(1).rows(), 31);
    QCOMPARE(f->memtabel(1).text(30, 2), QStringLiteral("Fire"));
    QCOMPARE(f->memtabel(0).rows(), 31);
    QCOMPARE(f->memtabel(0).text(30, 0), QStringLiteral("30"));
    QVERIFY(f->memtabel(0).text(30, 1).isEmpty());

    // Item 4 is set to use 1 and value 1 before the dialog. For a conventional system only the
    // conventional frame shows, and this hidden item must come back as 1*10 + 1 = 11.
    p.st().defdata.use[4] = 1;
    p.st().defdata.value[4] = 1;
    when_modal<DefData>([](DefData *d) {
        QVERIFY(d->conv_frame()->isVisible());
        QVERIFY(!d->trunk_frame()->isVisible());
        QCOMPARE(d->value_list(5)->count(), 16);
        d->use_box(0)->setChecked(false);
        d->value_list(6)->setCurrentIndex(15);
        child<QPushButton>(d, "ok")->click();
    });
    f->menu_action(QStringLiteral("Setup &Default Data"))->trigger();
    QCOMPARE(p.st().defdata.use[0], 0);
    QCOMPARE(p.st().defdata.value[6], 15);
    QCOMPARE(p.st().defdata.use[4] * 10 + p.st().defdata.value[4], 11); // the hidden trunk items stay
}

// "Open Software Manual" without the manual says what is missing.
void TestTreeWindow::manual_missing_is_said()
{
    Program p;
    MainForm *m = p.start();
    p.boxes.clear();
    trigger(m, "mnu_manual");
    // The expected message names the manual's path under the program folder.
    const QString path = folders::join(p.st().dirs.program, QStringLiteral("zek396.pdf"));
    QCOMPARE(p.boxes.texts(), QStringList{document_missing_text(path, QStringLiteral("software manual"))});
}

// On the welcome view the keyboard reaches every button of the browser pane.
void TestTreeWindow::tab_reaches_the_add_buttons()
{
    Program p;
    MainForm *m = p.start();
    QVERIFY(m->form_index()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(m));
    m->TreeView1()->setFocus();
    QStringList reached;
    // Twenty Tab presses, each recording the focused widget's accessible name, must pass all three
    // buttons.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->accessibleName();
    }
    for (const char *name : {"Add System", "Add Group", "Overview"})
        QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join('|')));
}

// Data for the test below: one row each for a system and a group node, pressed with Enter and with
// Space.
void TestTreeWindow::enter_or_space_opens_a_node_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("key");
    for (const auto &[name, key] : {std::pair{"Enter", Qt::Key_Return}, std::pair{"Space", Qt::Key_Space}}) {
        QTest::addRow("system, %s", name) << "SYSTEM1" << int(key);
        QTest::addRow("group, %s", name) << "group-1- 2" << int(key);
    }
}

// A keyboard user walks the tree with the arrow keys and opens a node with
// Enter or Space, as a click opens it.
void TestTreeWindow::enter_or_space_opens_a_node()
{
    QFETCH(QString, node);
    QFETCH(int, key);
    Program p;
    MainForm *m = p.start();
    QVERIFY(QTest::qWaitForWindowActive(m));
    QVERIFY(m->form_index()->isVisible());
    SystemTreeView *tree = m->TreeView1();
    tree->setFocus();
    // Home selects the first node. Right opens a closed parent and Down moves on, with at most 40
    // steps before the key is checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    for (int i = 0; i < 40 && SystemTreeView::key_of(tree->currentItem()) != node; ++i) {
        QTreeWidgetItem *at = tree->currentItem();
        const bool closed = at && at->childCount() > 0 && !at->isExpanded();
        QTest::keyClick(QApplication::focusWidget(), closed ? Qt::Key_Right : Qt::Key_Down);
    }
    QCOMPARE(SystemTreeView::key_of(tree->currentItem()), node);
    // Walking alone opens nothing.
    QVERIFY(m->form_index()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // A system node opens the general editor on system 1. Group 2 opens the channel editor on tab
    // index 1.
    if (node.startsWith(QLatin1String("SYSTEM"))) {
        QTRY_VERIFY_WITH_TIMEOUT(m->form_general()->isVisible(), 10000);
        QCOMPARE(p.st().cur_syst, 1);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(m->form_freq()->isVisible(), 10000);
        QCOMPARE(m->form_freq()->tabs()->currentIndex(), 1);
    }
    QVERIFY(!m->form_index()->isVisible());
}

// The shown editor's menus stand in the window's one menu bar, and their
// shortcuts work; the window's own menus come back with the welcome view.
void TestTreeWindow::one_menu_bar_at_a_time()
{
    Program p;
    MainForm *m = p.start();
    QVERIFY(QTest::qWaitForWindowActive(m));
    // Searches every child of the window, editors included, so a second visible bar would raise
    // the count above 1.
    auto shown_bars = [m] {
        int n = 0;
        for (QMenuBar *b : m->findChildren<QMenuBar *>())
            n += b->isVisible() ? 1 : 0;
        return n;
    };
    auto titles = [](const QMenuBar *b) {
        QStringList out;
        for (const QAction *a : b->actions())
            out << a->text();
        return out;
    };
    const QStringList own = titles(m->menuBar());

    click(m, "group-1- 1");
    QVERIFY(m->form_freq()->isVisible());
    QCOMPARE(shown_bars(), 1);
    QVERIFY(m->menuBar()->isVisible());
    // The window's own bar carries the channel editor's menu titles while that editor shows.
    QCOMPARE(titles(m->menuBar()), titles(m->form_freq()->findChild<QMenuBar *>()));
    // Select All (Ctrl+A) of the editor's Edit menu, from the grid.
    Grid &g = m->form_freq()->memtabel(0);
    g.select(1, 1, 1, 1);
    m->form_freq()->grid_view()->setFocus();
    // Ctrl+A must reach the editor's Select All through the window's bar, widening the one-cell
    // selection.
    QTest::keyClick(m->form_freq()->grid_view(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(g.row_sel() > 1);

    click(m, "SYSTEM1");
    QVERIFY(m->form_general()->isVisible());
    QCOMPARE(shown_bars(), 1);
    QCOMPARE(titles(m->menuBar()), titles(m->form_general()->menu_bar()));

    // laatzien(12) must bring back the window's own menu titles with still only one visible bar.
    m->laatzien(12);
    QCOMPARE(shown_bars(), 1);
    QCOMPARE(titles(m->menuBar()), own);
}

QTEST_MAIN(TestTreeWindow)
#include "test_tree_window.moc"
