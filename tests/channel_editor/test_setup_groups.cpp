/*
 * Drives SetupGroupsDialog, which edits the twenty group records of one system slot. The dialog
 * reports back through SetupGroupsHost callbacks, which FakeEditor records. init fills groups 1 to
 * 3 before every test, so the dialog opens with known names, keys, lockout and active flags;
 * dialog row i shows group i + 1. Buttons are reached by object name, Command1 to Command11. Each
 * test checks the widgets, the stored groupdata fields (1 name, 3 quick key, 4 lockout, 5 active)
 * and which host callbacks ran. Ok writes rows back and calls the host; Cancel and the refused
 * paths change neither.
 */
#include "channel_editor/setup_groups.h"
#include "core/appstate.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// System slot made current in init. Every groupdata lookup below is indexed [kSlot][group], with
// groups counted from 1.
constexpr int kSlot = 4;

// The editor's tab strip and the main window as the dialog sees them.
struct FakeEditor
{
    // Caption and visibility for tabs 0 to 19, one per group. set_tab writes both by index, so the
    // dialog's indices must stay in that range.
    QStringList captions;
    std::vector<bool> visible = std::vector<bool>(20, false);
    // Counts set_tab calls. groupie keeps the last value passed; nodes and timer count their
    // callbacks.
    int set_calls = 0;
    int groupie = -1;
    int nodes = 0;
    int timer = 0;

    FakeEditor()
    {
        for (int i = 0; i < 20; ++i)
            captions << QString();
    }
    // The callbacks capture this, so this FakeEditor must outlive any dialog built from them. The
    // m_ed member does.
    SetupGroupsHost host()
    {
        SetupGroupsHost h;
        // QStringList::value returns an empty string for an index out of range.
        h.tab_caption = [this](int i) { return captions.value(i); };
        h.tab_visible = [this](int i) { return visible[static_cast<size_t>(i)]; };
        h.set_tab = [this](int i, const QString &c, bool v) {
            captions[i] = c;
            visible[static_cast<size_t>(i)] = v;
            ++set_calls;
        };
        h.groupie = [this](int n) { groupie = n; };
        h.build_group_nodes = [this] { ++nodes; };
        h.start_refresh_timer = [this] { ++timer; };
        return h;
    }
};

QPushButton *button(QWidget *w, const QString &name)
{
    return w->findChild<QPushButton *>(name);
}

} // namespace

class TestSetupGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opens_with_tabs_and_records();
    void ok_stores_rows();
    void ok_without_active_group();
    void bulk_name_tools();
    void easy_fill_data();
    void easy_fill();
    void copy_key_in_name_and_clear_keys();
    void name_boxes_refuse_keys();
    void cancel_changes_nothing();
    void not_for_race_or_live();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    // init reassigns it, so each test starts with blank hidden tabs and zeroed counters.
    FakeEditor m_ed;
};

void TestSetupGroups::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_st->cur_syst = kSlot;
    m_ed = FakeEditor();
    for (int g = 1; g <= 3; ++g) {
        auto &rec = m_st->image.groupdata[kSlot][g];
        rec[1] = QStringLiteral("Grp %1").arg(g);
        rec[5] = QStringLiteral("1");
        m_ed.captions[g - 1] = rec[1];
        m_ed.visible[static_cast<size_t>(g - 1)] = true;
    }
    // Group 2's stored quick key "." is expected to appear in the list as "0".
    m_st->image.groupdata[kSlot][2][3] = QStringLiteral(".");
    m_st->image.groupdata[kSlot][3][3] = QStringLiteral("7");
    m_st->image.groupdata[kSlot][3][4] = QStringLiteral("1");
}

void TestSetupGroups::cleanup()
{
    // The state is dropped before the environment that made it.
    m_st.reset();
    m_env.reset();
}

void TestSetupGroups::opens_with_tabs_and_records()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    QCOMPARE(d.objectName(), QStringLiteral("banknamen"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Setup/Enable Groups:"));
    QCOMPARE(d.active_box(0)->text(), QStringLiteral("Group 1"));
    QCOMPARE(d.active_box(19)->text(), QStringLiteral("Group 20"));
    // Label1_12 is the number label of row 13, the thirteenth of the twenty rows.
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label1_12"))->text(), QStringLiteral("13"));
    // Eleven quick-key entries: "None" at index 0 and "0" last at index 10.
    QCOMPARE(d.qkey_list(0)->count(), 11);
    QCOMPARE(d.qkey_list(0)->itemText(10), QStringLiteral("0"));
    QVERIFY(d.active_box(2)->isChecked());
    QVERIFY(!d.active_box(3)->isChecked());
    QCOMPARE(d.name_box(1)->text(), QStringLiteral("Grp 2"));
    // The count label shows the name's length: "Grp 2" has 5 characters.
    QCOMPARE(d.count_label(1)->text(), QStringLiteral("5"));
    QCOMPARE(d.qkey_list(1)->currentText(), QStringLiteral("0")); // stored "."
    QCOMPARE(d.qkey_list(2)->currentText(), QStringLiteral("7"));
    QCOMPARE(d.qkey_list(0)->currentText(), QStringLiteral("None"));
    QVERIFY(d.lockout_box(2)->isChecked());
    for (const char *caption : {"Select All", "DeSelect All", "Default", "Justify Left", "Center", "Copy In Name",
                                "Go", "Ok", "Cancel"}) {
        bool found = false;
        for (QPushButton *b : d.findChildren<QPushButton *>())
            found = found || b->text() == QLatin1String(caption);
        QVERIFY2(found, caption);
    }
    // Every line edit, combo box, check box and button must carry an accessible name; the object
    // name identifies any failure.
    for (QWidget *w : d.findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w)
            || qobject_cast<QPushButton *>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
}

void TestSetupGroups::ok_stores_rows()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    d.qkey_list(1)->setCurrentIndex(10);  // "0"
    d.name_box(0)->setText(QString());
    // The expected stored name follows from the box keeping 16 characters, "Twenty \"chars\", ".
    // The quotes are dropped and the comma becomes a semicolon, giving "Twenty chars; ".
    d.name_box(4)->setText(QStringLiteral("Twenty \"chars\", long name"));
    d.active_box(4)->setChecked(true);
    d.active_box(1)->setChecked(false);
    d.lockout_box(0)->setChecked(true);
    button(&d, QStringLiteral("Command10"))->click();

    QCOMPARE(d.result(), int(QDialog::Accepted));
    const auto &g = m_st->image.groupdata[kSlot];
    // An emptied name is stored as a single space.
    QCOMPARE(g[1][1], QStringLiteral(" "));
    QCOMPARE(g[1][4], QStringLiteral("1"));
    // The quick key is stored as the list index "10", not as the shown text "0".
    QCOMPARE(g[2][3], QStringLiteral("10"));
    QCOMPARE(g[2][5], QStringLiteral("0"));
    QCOMPARE(g[2][1], QStringLiteral("Grp 2"));
    QCOMPARE(g[5][1], QStringLiteral("Twenty chars; "));
    QCOMPARE(g[5][5], QStringLiteral("1"));
    QCOMPARE(g[6][5], QStringLiteral("0"));
    // Row 6 was never touched but is still written, as name " " and inactive.
    QCOMPARE(g[6][1], QStringLiteral(" "));
    QCOMPARE(g[3][3], QStringLiteral("7"));
    QCOMPARE(m_ed.captions[4], QStringLiteral("Twenty chars; "));
    QVERIFY(m_ed.visible[4]);
    QVERIFY(!m_ed.visible[1]);
    // set_tab runs once per row, whether or not the row changed.
    QCOMPARE(m_ed.set_calls, 20);
    // groupie receives 3, matching the active groups 1, 3 and 5.
    QCOMPARE(m_ed.groupie, 3);
    QCOMPARE(m_ed.nodes, 1);
    QCOMPARE(m_ed.timer, 1);
    QCOMPARE(m_st->data_changed, 1);
}

void TestSetupGroups::ok_without_active_group()
{
    ui::ScriptedService svc;
    SetupGroupsDialog d(*m_st, m_ed.host());
    button(&d, QStringLiteral("Command2"))->click(); // DeSelect All
    for (int i = 0; i < 20; ++i)
        QVERIFY(!d.active_box(i)->isChecked());
    button(&d, QStringLiteral("Command10"))->click();
    // With no row active, Ok shows the message under the program title. Group 1 is then stored
    // active and all others inactive.
    QCOMPARE(svc.texts(), QStringList{QStringLiteral("At least one group must be selected")});
    QCOMPARE(svc.shown.first().title, ui::program_title());
    QCOMPARE(m_st->image.groupdata[kSlot][1][5], QStringLiteral("1"));
    for (int g = 2; g <= 20; ++g)
        QCOMPARE(m_st->image.groupdata[kSlot][g][5], QStringLiteral("0"));
    QVERIFY(m_ed.visible[0]);
    QCOMPARE(m_ed.groupie, 1);
}

void TestSetupGroups::bulk_name_tools()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    button(&d, QStringLiteral("Command1"))->click(); // Select All
    QVERIFY(d.active_box(19)->isChecked());
    button(&d, QStringLiteral("Command3"))->click(); // Clear All names
    QCOMPARE(d.name_box(0)->text(), QString());
    QCOMPARE(d.count_label(0)->text(), QStringLiteral("0"));

    button(&d, QStringLiteral("Command4"))->click(); // Default
    QCOMPARE(d.name_box(0)->text(), QStringLiteral("Group: 1"));
    QCOMPARE(d.name_box(19)->text(), QStringLiteral("Group: 20"));

    // Center trims each name and pads it to the middle of 16 characters. "Abcde" gets (16 - 5) / 2
    // = 5 leading spaces and "Group: 4" gets 4. A 15-character name gets 0, and 20 characters are
    // cut to 16.
    d.name_box(0)->setText(QStringLiteral("  Abcde  "));
    d.name_box(1)->setText(QStringLiteral("Abcdefghijklmno"));
    d.name_box(2)->setText(QStringLiteral("Abcdefghijklmnopqrst"));
    button(&d, QStringLiteral("Command6"))->click(); // Center
    QCOMPARE(d.name_box(0)->text(), QStringLiteral("     Abcde"));
    QCOMPARE(d.name_box(1)->text(), QStringLiteral("Abcdefghijklmno"));
    QCOMPARE(d.name_box(2)->text(), QStringLiteral("Abcdefghijklmnop"));
    QCOMPARE(d.name_box(3)->text(), QStringLiteral("    Group: 4"));
    // Justify Left strips the leading spaces Center added.
    button(&d, QStringLiteral("Command5"))->click(); // Justify Left
    QCOMPARE(d.name_box(0)->text(), QStringLiteral("Abcde"));
    QCOMPARE(d.name_box(3)->text(), QStringLiteral("Group: 4"));

    button(&d, QStringLiteral("Command4"))->click();
    button(&d, QStringLiteral("Command10"))->click();
    QCOMPARE(m_st->image.groupdata[kSlot][1][1], QStringLiteral("Group: 1"));
    QCOMPARE(m_st->image.groupdata[kSlot][20][1], QStringLiteral("Group: 20"));
    QCOMPARE(m_st->image.groupdata[kSlot][20][5], QStringLiteral("1"));
    // With all twenty rows selected, groupie receives 20.
    QCOMPARE(m_ed.groupie, 20);
}

void TestSetupGroups::easy_fill_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("series");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // Without series, every row gets the same text.
    QTest::newRow("one text") << "Fire" << false << "Fire" << "Fire";
    // With series, the trailing number rises by one per row, so row 20 of "Fire 1" ends in 20.
    QTest::newRow("series") << "Fire 1" << true << "Fire 1" << "Fire 20";
    // Trailing spaces and the leading zero go: "Unit 09" starts at 9 and row 20 reaches 9 + 19 =
    // 28.
    QTest::newRow("leading zero") << "Unit 09  " << true << "Unit 9" << "Unit 28";
    QTest::newRow("more than 6 digits") << "A1234567" << true << "A1234567" << "A1234586";
    // A series text without a digit fills nothing, so rows keep "Grp 1" and the empty row 20.
    QTest::newRow("series without digit") << "Fire" << true << "Grp 1" << "";
}

void TestSetupGroups::easy_fill()
{
    QFETCH(QString, text);
    QFETCH(bool, series);
    QFETCH(QString, first);
    QFETCH(QString, last);
    SetupGroupsDialog d(*m_st, m_ed.host());
    d.fill_text()->setText(text);
    d.fill_series()->setChecked(series);
    // Label3 shows the fill text's length as typed, trailing spaces included.
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("Label3"))->text(), QString::number(text.size()));
    button(&d, QStringLiteral("Command9"))->click();
    QCOMPARE(d.name_box(0)->text(), first);
    QCOMPARE(d.name_box(19)->text(), last);
}

void TestSetupGroups::copy_key_in_name_and_clear_keys()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    d.name_box(0)->setText(QStringLiteral("Police"));
    d.qkey_list(0)->setCurrentIndex(3);
    button(&d, QStringLiteral("Command7"))->click();
    // The second click is expected to add no second key prefix.
    button(&d, QStringLiteral("Command7"))->click();
    QCOMPARE(d.name_box(0)->text(), QStringLiteral("3Police"));
    QCOMPARE(d.name_box(1)->text(), QStringLiteral("0Grp 2")); // key "0"
    QCOMPARE(d.name_box(2)->text(), QStringLiteral("7Grp 3"));
    // Row 4's key is None, so no prefix is added and its empty name stays empty.
    QCOMPARE(d.name_box(3)->text(), QString()); // None
    // Command8 resets every quick-key list to index 0, None.
    button(&d, QStringLiteral("Command8"))->click();
    for (int i = 0; i < 20; ++i)
        QCOMPARE(d.qkey_list(i)->currentIndex(), 0);
    button(&d, QStringLiteral("Command10"))->click();
    // Index 0 is stored as "0", where index 10 in ok_stores_rows was stored as "10".
    QCOMPARE(m_st->image.groupdata[kSlot][2][3], QStringLiteral("0"));
}

void TestSetupGroups::name_boxes_refuse_keys()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    d.name_box(5)->clear();
    QTest::keyClicks(d.name_box(5), QStringLiteral("a,b\"c"));
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(d.name_box(5), &accented);
    QTest::keyClicks(d.name_box(5), QStringLiteral("d"));
    QTest::keyClick(d.name_box(5), Qt::Key_Return);
    // The comma, the double quote and the accented letter are refused, so only a, b, c and d
    // arrive.
    QCOMPARE(d.name_box(5)->text(), QStringLiteral("abcd"));
    // Return in a name box leaves the dialog open.
    QCOMPARE(d.result(), 0); // Enter didn't close the dialog
    QTest::keyClicks(d.fill_text(), QStringLiteral("x,y"));
    // The fill text box refuses the comma as well.
    QCOMPARE(d.fill_text()->text(), QStringLiteral("xy"));
}

void TestSetupGroups::cancel_changes_nothing()
{
    SetupGroupsDialog d(*m_st, m_ed.host());
    button(&d, QStringLiteral("Command4"))->click();
    button(&d, QStringLiteral("Command2"))->click();
    // Cancel rejects the dialog: no record, tab, node build or data_changed flag is touched, even
    // after Default and DeSelect All.
    button(&d, QStringLiteral("Command11"))->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(m_st->image.groupdata[kSlot][1][1], QStringLiteral("Grp 1"));
    QCOMPARE(m_st->image.groupdata[kSlot][1][5], QStringLiteral("1"));
    QCOMPARE(m_ed.set_calls, 0);
    QCOMPARE(m_ed.nodes, 0);
    QCOMPARE(m_st->data_changed, 0);
}

void TestSetupGroups::not_for_race_or_live()
{
    // may_open refuses when syst_class is 2 or a live session is open. run then returns false and
    // leaves the records as they were.
    QVERIFY(SetupGroupsDialog::may_open(*m_st));
    m_st->syst_class = 2;
    QVERIFY(!SetupGroupsDialog::may_open(*m_st));
    QVERIFY(!SetupGroupsDialog::run(*m_st, m_ed.host()));
    m_st->syst_class = 1;
    m_st->live_open = 1;
    QVERIFY(!SetupGroupsDialog::may_open(*m_st));
    QCOMPARE(m_st->image.groupdata[kSlot][1][1], QStringLiteral("Grp 1"));
}

QTEST_MAIN(TestSetupGroups)
#include "test_setup_groups.moc"
