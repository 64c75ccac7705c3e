// Typing, keys and the mouse in the channel editor's real window: the entry
// rules reach the grids through the edit bar, the in-place editors and the
// grid's own key and mouse events.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/validators.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>
#include <QTest>

namespace {

// Options on by default, as the software options dialog leaves them.
const QList<int> kDefaultOptions{1, 5, 6, 7, 8, 10, 11, 14};

// Per-test setup: it builds an AppState with the listed soft options, the system class and the
// type code, then shows a FormFreq and waits for it to become the active window. Each test makes
// its own Fixture, so no state is shared between tests.
struct Fixture
{
    // Only the listed option indices end up set to 1. For example, Fixture(kDefaultOptions +
    // QList<int>{0}) turns on options 0, 1, 5, 6, 7, 8, 10, 11 and 14 and leaves the rest 0.
    // syst_class goes to set_layout, and type_code is stored as text for system 1.
    explicit Fixture(const QList<int> &on = kDefaultOptions, int syst_class = 0, int type_code = 0)
    {
        // The service is installed before the form is built, so any call the form makes while it
        // is constructed or shown already finds it.
        ui::set_service(&ui);
        st = env.make_state();
        // Everything is cleared first, so an option missing from the list is off whatever
        // make_state filled in.
        st->softoptions.fill(0);
        for (int i : on)
            st->softoptions[static_cast<size_t>(i)] = 1;
        st->cur_syst = 1;
        // Column 10 of the current system's row holds the type code as text. trunk_id_checked
        // varies it per row.
        st->image.sysdata[1][10] = QString::number(type_code);
        form = std::make_unique<FormFreq>(*st);
        form->set_layout(syst_class);
        // Clicks aim at the centre of visualRect, so the cells the tests use must lie inside the
        // viewport; this size keeps the first rows and all twelve columns on screen.
        form->resize(1500, 800);
        form->show();
        // Keys go to the focus widget, which is only meaningful in an active window. That is why
        // every test checks active before doing anything.
        active = QTest::qWaitForWindowActive(form.get());
    }
    ~Fixture()
    {
        // The body runs before the members are destroyed, so without this reset the form would
        // outlive the cleared service pointer.
        form.reset();
        ui::set_service(nullptr);
    }
    Grid &grid() { return form->memtabel(0); }
    GridView *view() { return form->grid_view(); }
    template <typename T> T *child(const char *name) { return form->findChild<T *>(QLatin1String(name)); }

    // A left click on a cell of the shown grid.
    void click(int row, int col)
    {
        // Grid coordinates are 1-based and model indexes 0-based, so click(1, 1) hits index(0, 0).
        const QModelIndex i = view()->grid_model()->index(row - 1, col - 1);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(i).center());
    }
    // Keys go where the focus is, as they do for the user.
    QWidget *target()
    {
        // Falls back to the view when nothing has focus, so a key click never goes to a null
        // widget.
        QWidget *f = QApplication::focusWidget();
        return f ? f : view();
    }
    // Each character is a separate key click sent to the focus widget of that moment. When the
    // first key opens an in-place editor, the rest therefore land in that editor, as they would
    // for a user. Only Latin-1 characters survive toLatin1.
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(target(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(target(), k, mods); }
    // Row and column of the grid's own cursor, 1-based, as the expected Cell values are written.
    QPair<int, int> cursor() { return {grid().row(), grid().col()}; }

    // Declared before st, which make_state builds from it, so it is destroyed after the state.
    TestEnv env;
    ui::ScriptedService ui;
    std::unique_ptr<AppState> st;
    std::unique_ptr<FormFreq> form;
    bool active = false;
};

using Cell = QPair<int, int>;

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class TestInputEditor : public QObject
{
    Q_OBJECT
private slots:
    void enter_moves_data();
    void enter_moves();
    void name_length_data();
    void name_length();
    void option_keys_data();
    void option_keys();
    void double_click_cycles();
    void tab_skips_hidden_columns();
    void escape_restores();
    void frequency_normalised_data();
    void frequency_normalised();
    void tone_normalised_data();
    void tone_normalised();
    void tone_autocomplete();
    void trunk_id_checked_data();
    void trunk_id_checked();
    void name_suggestions();
    void leaving_cell_commits_editor();
    void leave_keys_commit_data();
    void leave_keys_commit();
    void tab_after_typing_goes_on();
    void rows_typed_one_after_another_data();
    void rows_typed_one_after_another();
    void pasted_quotes_and_commas_dropped();
    void check_data_in_table();
    void bandplan_menu();
};

void TestInputEditor::enter_moves_data()
{
    // Each row gives the start column, the options added to the defaults, the text typed and the
    // cell that Enter lands on. With the defaults alone Enter goes one row down; the extra options
    // change that, as the rows show (from column 1, option 0 lands on (1,2) and options 0 and 16
    // together on (1,5)).
    QTest::addColumn<int>("col");
    QTest::addColumn<QList<int>>("extra");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Cell>("lands");
    QTest::newRow("freq down") << 1 << QList<int>{} << "146.52" << Cell(2, 1);
    QTest::newRow("freq opt0") << 1 << QList<int>{0} << "146.52" << Cell(1, 2);
    QTest::newRow("freq opt16") << 1 << QList<int>{16} << "146.52" << Cell(1, 4);
    QTest::newRow("freq opt0+16") << 1 << QList<int>{0, 16} << "146.52" << Cell(1, 5);
    QTest::newRow("name down") << 2 << QList<int>{} << "Abc" << Cell(2, 2);
    QTest::newRow("name opt2") << 2 << QList<int>{2} << "Abc" << Cell(1, 4);
    QTest::newRow("name opt2+3") << 2 << QList<int>{2, 3} << "Abc" << Cell(1, 1);
    QTest::newRow("comment down") << 12 << QList<int>{2, 3} << "xyz" << Cell(2, 12);
}

void TestInputEditor::enter_moves()
{
    QFETCH(int, col);
    QFETCH(QList<int>, extra);
    QFETCH(QString, typed);
    QFETCH(Cell, lands);
    // QList's operator+ appends the extra options; a duplicate index would simply set the same
    // flag twice.
    Fixture fx(kDefaultOptions + extra);
    QVERIFY(fx.active);
    fx.click(1, col);
    fx.type(typed);
    // The first key opened the column's in-place editor; the rest went there.
    QVERIFY(QApplication::focusWidget() != fx.view());
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.cursor(), lands);
    QCOMPARE(QApplication::focusWidget(), fx.view());
    // The frequency column stores the normalised text, so the expectation is built with the same
    // check_freq; other columns keep exactly what was typed.
    QCOMPARE(fx.grid().text(1, col), col == 1 ? check_freq(typed) : typed);
}

void TestInputEditor::name_length_data()
{
    QTest::addColumn<bool>("edit_box");
    QTest::newRow("straight into the grid") << false;
    QTest::newRow("through name_edit") << true;
}

void TestInputEditor::name_length()
{
    QFETCH(bool, edit_box);
    // With only option 1 on, name_edit stays hidden and the keys go straight into the cell; the
    // defaults make name_edit open instead.
    Fixture fx(edit_box ? kDefaultOptions : QList<int>{1});
    QVERIFY(fx.active);
    fx.click(1, 2);
    fx.type(QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // In both paths the name holds at most 17 characters here: A to Q are kept and R is refused.
    fx.type(QStringLiteral("R")); // the 18th character
    auto *name_edit = fx.child<QLineEdit>("name_edit");
    if (edit_box) {
        QCOMPARE(name_edit->text(), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
        fx.key(Qt::Key_Return);
        // The box holds 17; the table check cuts to 16 later.
        QCOMPARE(fx.grid().text(1, 2), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    } else {
        QVERIFY(name_edit->isHidden());
        QCOMPARE(fx.grid().text(1, 2), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
        // In the direct path the over-long name is flagged light yellow at once, and Enter then
        // cuts it to 16 characters, A to P.
        QCOMPARE(fx.grid().cell_color(1, 2), entry::kLightYellow);
        fx.key(Qt::Key_Return);
        QCOMPARE(fx.grid().text(1, 2), QStringLiteral("ABCDEFGHIJKLMNOP"));
    }
    // Either way Enter moves one row down, as it does with the default options.
    QCOMPARE(fx.cursor(), Cell(2, 2));
}

void TestInputEditor::option_keys_data()
{
    // Single keys set the option-like columns in place: column 10 (mode), column 3 (L/Out) and
    // column 7. Space steps to the next value, for example NFM to AM, Off to On and empty to Off.
    // A key with no meaning, such as 5 on L/Out, changes nothing.
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("mode W") << 10 << "Auto" << int(Qt::Key_W) << "FM";
    QTest::newRow("mode N") << 10 << "Auto" << int(Qt::Key_N) << "NFM";
    QTest::newRow("mode A") << 10 << "FM" << int(Qt::Key_A) << "AM";
    QTest::newRow("mode U") << 10 << "AM" << int(Qt::Key_U) << "Auto";
    QTest::newRow("mode space") << 10 << "NFM" << int(Qt::Key_Space) << "AM";
    QTest::newRow("lout N") << 3 << "Off" << int(Qt::Key_N) << "On";
    QTest::newRow("lout 0") << 3 << "On" << int(Qt::Key_0) << "Off";
    QTest::newRow("lout space") << 3 << "Off" << int(Qt::Key_Space) << "On";
    QTest::newRow("alert space") << 7 << "" << int(Qt::Key_Space) << "Off";
    QTest::newRow("lout digit 5 ignored") << 3 << "Off" << int(Qt::Key_5) << "Off";
}

void TestInputEditor::option_keys()
{
    QFETCH(int, col);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, after);
    Fixture fx;
    QVERIFY(fx.active);
    fx.grid().set_text(1, col, before);
    fx.click(1, col);
    fx.key(static_cast<Qt::Key>(key));
    QCOMPARE(fx.grid().text(1, col), after);
    // These keys change the value without moving the cursor.
    QCOMPARE(fx.cursor(), Cell(1, col));
}

void TestInputEditor::double_click_cycles()
{
    Fixture fx;
    QVERIFY(fx.active);
    Grid &g = fx.grid();
    g.set_text(1, 3, QStringLiteral("Off"));
    // Model index (0, 2) is grid cell (1, 3), with the same 0-based offset that click() applies.
    const QRect lout = fx.view()->visualRect(fx.view()->grid_model()->index(0, 2));
    QTest::mouseDClick(fx.view()->viewport(), Qt::LeftButton, {}, lout.center());
    QCOMPARE(g.text(1, 3), QStringLiteral("On"));
    const QRect pri = fx.view()->visualRect(fx.view()->grid_model()->index(0, 10));
    QTest::mouseDClick(fx.view()->viewport(), Qt::LeftButton, {}, pri.center());
    // Column 11 gets PRI from a double click without any text being set first.
    QCOMPARE(g.text(1, 11), QStringLiteral("PRI"));
    // Frequency with option 8: freq_edit opens on the cell's text.
    g.set_text(1, 1, QStringLiteral("146.5200"));
    const QRect freq = fx.view()->visualRect(fx.view()->grid_model()->index(0, 0));
    QTest::mouseDClick(fx.view()->viewport(), Qt::LeftButton, {}, freq.center());
    auto *freq_edit = fx.child<QLineEdit>("freq_edit");
    // Unlike the L/Out and PRI cells, the frequency cell does not cycle a value on a double click;
    // it opens the in-place editor.
    QVERIFY(!freq_edit->isHidden());
    QCOMPARE(freq_edit->text(), QStringLiteral("146.5200"));
}

void TestInputEditor::tab_skips_hidden_columns()
{
    {
        Fixture fx;
        QVERIFY(fx.active);
        fx.click(1, 8);
        // The window's activation asked for one Tab that only refocuses.
        fx.key(Qt::Key_Tab);
        // The first Tab after the click leaves the cursor on column 8.
        QCOMPARE(fx.cursor(), Cell(1, 8));
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.cursor(), Cell(1, 10)); // Step (9) has no width
        fx.key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(fx.cursor(), Cell(1, 8));
        fx.click(1, 12);
        fx.key(Qt::Key_Tab);
        // Tab on the last column, 12, wraps to column 1 of the next row, and Shift+Tab wraps back.
        QCOMPARE(fx.cursor(), Cell(2, 1));
        fx.key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(fx.cursor(), Cell(1, 12));
        // Esc asks for the refocus-only Tab again.
        fx.key(Qt::Key_Escape);
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.cursor(), Cell(1, 12));
    }
    {
        // Layout class 2 hides Name as well, so from column 1 the second Tab (the first only
        // refocuses) skips to column 3.
        Fixture fx(kDefaultOptions, 2); // race: Name is hidden too
        QVERIFY(fx.active);
        fx.click(1, 1);
        fx.key(Qt::Key_Tab);
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.cursor(), Cell(1, 3));
    }
}

void TestInputEditor::escape_restores()
{
    {
        // With no options, digits typed after the click are appended to the existing text, not
        // replacing it. The cell takes at most 10 characters: "146.5200" plus "12" is 10, so "3"
        // is dropped.
        Fixture fx(QList<int>{}); // typing straight into the cell
        QVERIFY(fx.active);
        fx.grid().set_text(1, 1, QStringLiteral("146.5200"));
        fx.click(1, 1);
        fx.type(QStringLiteral("12"));
        QCOMPARE(fx.grid().text(1, 1), QStringLiteral("146.520012"));
        fx.type(QStringLiteral("3")); // an eleventh character is refused
        QCOMPARE(fx.grid().text(1, 1), QStringLiteral("146.520012"));
        fx.key(Qt::Key_Escape);
        QCOMPARE(fx.grid().text(1, 1), QStringLiteral("146.5200"));
    }
    {
        // With the defaults, freq_edit opens holding the old text plus the typed digits. Escape
        // hides it, puts back the original text and returns focus to the grid.
        Fixture fx;
        QVERIFY(fx.active);
        fx.grid().set_text(1, 1, QStringLiteral("146.5200"));
        fx.click(1, 1);
        fx.type(QStringLiteral("12"));
        auto *freq_edit = fx.child<QLineEdit>("freq_edit");
        QVERIFY(!freq_edit->isHidden());
        QCOMPARE(freq_edit->text(), QStringLiteral("146.520012"));
        fx.key(Qt::Key_Escape);
        QVERIFY(freq_edit->isHidden());
        QCOMPARE(fx.grid().text(1, 1), QStringLiteral("146.5200"));
        QCOMPARE(QApplication::focusWidget(), fx.view());
    }
}

void TestInputEditor::frequency_normalised_data()
{
    // yellow marks rows whose typed frequency is out of range and gets changed by check_freq. As
    // leave_keys_commit_data shows, "10" becomes "25.0000"; "146.52" only gains digits, to
    // "146.5200".
    QTest::addColumn<bool>("edit_box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("editor, kept") << true << "146.52" << false;
    QTest::newRow("editor, clamped") << true << "10" << true;
    QTest::newRow("grid, kept") << false << "460.0125" << false;
    QTest::newRow("grid, clamped") << false << "1400" << true;
}

void TestInputEditor::frequency_normalised()
{
    QFETCH(bool, edit_box);
    QFETCH(QString, typed);
    QFETCH(bool, yellow);
    // Option 9 is on in every row and option 1 only when the editor is wanted. The checks below
    // expect Enter to fill the name with the frequency plus " MHz", L/Out from the defaults and
    // mode Auto.
    QList<int> opts{9};
    if (edit_box)
        opts << 1;
    Fixture fx(opts);
    QVERIFY(fx.active);
    fx.st->defdata.use[0] = 1; // L/Out default "On"
    fx.st->defdata.value[0] = 1;
    fx.click(1, 1);
    fx.type(typed);
    fx.key(Qt::Key_Return);
    Grid &g = fx.grid();
    const QString freq = check_freq(typed);
    QCOMPARE(g.text(1, 1), freq);
    QCOMPARE(g.cell_color(1, 1) == entry::kLightYellow, yellow);
    QCOMPARE(g.text(1, 2), freq + QStringLiteral(" MHz"));
    QCOMPARE(g.text(1, 3), QStringLiteral("On"));
    QCOMPARE(g.text(1, 10), QStringLiteral("Auto"));
}

void TestInputEditor::tone_normalised_data()
{
    // A tone that is not stored as typed is changed and marked yellow: CTCSS 88.6 is kept as 88.5,
    // and DCS 67 and 22 become three-digit codes 065 and 023. An exact 88.5 stays unmarked.
    QTest::addColumn<bool>("edit_box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("editor ctcss") << true << "88.6" << "88.5" << true;
    QTest::newRow("editor dcs") << true << "67" << "065" << true;
    QTest::newRow("editor exact") << true << "88.5" << "88.5" << false;
    QTest::newRow("grid ctcss") << false << "254.2" << "254.1" << true;
    QTest::newRow("grid dcs") << false << "22" << "023" << true;
}

void TestInputEditor::tone_normalised()
{
    QFETCH(bool, edit_box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, yellow);
    // Completion off, so that the typed text reaches Enter unchanged.
    Fixture fx(edit_box ? QList<int>{11} : QList<int>{});
    QVERIFY(fx.active);
    fx.click(1, 4);
    fx.type(typed);
    auto *ctcss_edit = fx.child<QComboBox>("ctcss_edit");
    QCOMPARE(ctcss_edit->isHidden(), !edit_box);
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.grid().text(1, 4), stored);
    QCOMPARE(fx.grid().cell_color(1, 4) == entry::kLightYellow, yellow);
    // Enter hides the box in both paths and moves one row down.
    QVERIFY(ctcss_edit->isHidden());
    QCOMPARE(fx.cursor(), Cell(2, 4));
}

void TestInputEditor::tone_autocomplete()
{
    Fixture fx; // options 11 and 14 on
    QVERIFY(fx.active);
    fx.click(1, 4);
    fx.type(QStringLiteral("9"));
    auto *ctcss_edit = fx.child<QComboBox>("ctcss_edit");
    // With options 11 and 14 the first digit opens ctcss_edit and gives it focus.
    QCOMPARE(QApplication::focusWidget(), ctcss_edit);
    // The first key went into the cell and the box; the next is completed.
    fx.type(QStringLiteral("1"));
    // After "9" and "1" the box completes to 91.5 and selects the completed ".5", so Enter commits
    // the whole value.
    QCOMPARE(ctcss_edit->currentText(), QStringLiteral("91.5"));
    QCOMPARE(ctcss_edit->lineEdit()->selectedText(), QStringLiteral(".5"));
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.grid().text(1, 4), QStringLiteral("91.5"));
}

void TestInputEditor::trunk_id_checked_data()
{
    // The type code goes into the system row through the Fixture, with layout class 1. An ID that
    // is changed when stored is marked yellow: 65536 on type 3 becomes "0", and the I-prefixed and
    // short entries take the stored forms listed.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("yellow");
    QTest::newRow("type 2 in range") << 3 << "12345" << "12345" << false;
    QTest::newRow("type 2 too high") << 3 << "65536" << "0" << true;
    QTest::newRow("type 2 i-call") << 3 << "I1" << "700001" << true;
    QTest::newRow("type 1 i-call") << 1 << "I5" << "i00005" << true;
    QTest::newRow("ltr short") << 11 << "1" << "001001" << true;
}

void TestInputEditor::trunk_id_checked()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, yellow);
    Fixture fx(kDefaultOptions, 1, type);
    QVERIFY(fx.active);
    // Old text is placed first so the test can see it replaced, not appended to: freq_edit shows
    // exactly what was typed.
    fx.grid().set_text(1, 1, QStringLiteral("999"));
    fx.click(1, 1);
    // The first key after the click replaces the old ID.
    fx.type(typed);
    QCOMPARE(fx.child<QLineEdit>("freq_edit")->text(), typed);
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.grid().text(1, 1), stored);
    QCOMPARE(fx.grid().cell_color(1, 1) == entry::kLightYellow, yellow);
    QCOMPARE(fx.cursor(), Cell(2, 1));
}

void TestInputEditor::name_suggestions()
{
    Fixture fx;
    QVERIFY(fx.active);
    // Three suggestions, two of which start with "Pol", so the list should offer Police and Polka
    // in that order.
    for (const char *n : {"Fire", "Police", "Polka"})
        fx.form->List5().add_item(QString::fromLatin1(n));
    fx.click(1, 2);
    fx.type(QStringLiteral("Pol"));
    auto *list1 = fx.child<QListWidget>("List1");
    QVERIFY(!list1->isHidden());
    QCOMPARE(list1->count(), 2);
    QCOMPARE(list1->item(1)->text(), QStringLiteral("Polka"));
    // Clicking a suggestion fills both the cell and name_edit and hides the list.
    QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(list1->item(1)).center());
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("Polka"));
    QCOMPARE(fx.child<QLineEdit>("name_edit")->text(), QStringLiteral("Polka"));
    QVERIFY(list1->isHidden());
}

void TestInputEditor::leaving_cell_commits_editor()
{
    Fixture fx;
    QVERIFY(fx.active);
    fx.click(1, 2);
    fx.type(QStringLiteral("Tower"));
    // Only the first key reached the cell before name_edit took focus.
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("T")); // the rest is in name_edit
    fx.click(3, 1);
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("Tower"));
    QVERIFY(fx.child<QLineEdit>("name_edit")->isHidden());
    // A frequency left in freq_edit goes through the normaliser.
    fx.type(QStringLiteral("10"));
    // Leaving by a click commits freq_edit as Enter would: "10" is normalised and flagged yellow.
    fx.click(4, 2);
    QCOMPARE(fx.grid().text(3, 1), check_freq(QStringLiteral("10")));
    QCOMPARE(fx.grid().cell_color(3, 1), entry::kLightYellow);
}

// How the cell is left while its in-place editor holds typed text.
enum class Leave { Tab, BackTab, Up, Down, OtherCell, BarClick, MenuKey, Group };
// QTest::addColumn and QFETCH need the enum registered as a metatype.
Q_DECLARE_METATYPE(Leave)

void TestInputEditor::leave_keys_commit_data()
{
    // Each row gives the layout class, the column typed in on row 2, the text, the way the cell is
    // left, the text expected in table 0 and the cell the cursor should land on. For example,
    // Shift+Tab from (2,1) wraps to (1,12), and Tab from comment column 12 goes to (3,1).
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Cell>("lands"); // (0, 0): the old group is no longer shown
    // Every row starts on row 2; Step (9) has no width.
    QTest::newRow("freq Tab") << 0 << 1 << "155.55" << Leave::Tab << "155.5500" << Cell(2, 2);
    QTest::newRow("freq Shift+Tab") << 0 << 1 << "155.55" << Leave::BackTab << "155.5500" << Cell(1, 12);
    QTest::newRow("freq Down") << 0 << 1 << "155.55" << Leave::Down << "155.5500" << Cell(3, 1);
    QTest::newRow("freq Up") << 0 << 1 << "155.55" << Leave::Up << "155.5500" << Cell(1, 1);
    // An out-of-range frequency still goes through the normaliser when a click leaves the cell:
    // "10" is stored as "25.0000".
    QTest::newRow("freq clamped, other cell") << 0 << 1 << "10" << Leave::OtherCell << "25.0000" << Cell(4, 1);
    QTest::newRow("freq bar click") << 0 << 1 << "155.55" << Leave::BarClick << "155.5500" << Cell(2, 1);
    QTest::newRow("freq menu key") << 0 << 1 << "155.55" << Leave::MenuKey << "155.5500" << Cell(2, 1);
    QTest::newRow("freq group") << 0 << 1 << "155.55" << Leave::Group << "155.5500" << Cell(0, 0);
    QTest::newRow("name Tab") << 0 << 2 << "Tower" << Leave::Tab << "Tower" << Cell(2, 3);
    QTest::newRow("name Shift+Tab") << 0 << 2 << "Tower" << Leave::BackTab << "Tower" << Cell(2, 1);
    QTest::newRow("name Up") << 0 << 2 << "Tower" << Leave::Up << "Tower" << Cell(1, 2);
    QTest::newRow("name bar click") << 0 << 2 << "Tower" << Leave::BarClick << "Tower" << Cell(2, 2);
    QTest::newRow("name group") << 0 << 2 << "Tower" << Leave::Group << "Tower" << Cell(0, 0);
    QTest::newRow("comment Tab") << 0 << 12 << "Dispatch" << Leave::Tab << "Dispatch" << Cell(3, 1);
    QTest::newRow("tone Tab") << 0 << 4 << "88.6" << Leave::Tab << "88.5" << Cell(2, 5);
    QTest::newRow("tone Shift+Tab") << 0 << 4 << "88.6" << Leave::BackTab << "88.5" << Cell(2, 3);
    QTest::newRow("tone other cell") << 0 << 4 << "67" << Leave::OtherCell << "065" << Cell(4, 1);
    QTest::newRow("tone menu key") << 0 << 4 << "88.6" << Leave::MenuKey << "88.5" << Cell(2, 4);
    QTest::newRow("tone group") << 0 << 4 << "88.6" << Leave::Group << "88.5" << Cell(0, 0);
    QTest::newRow("trunk id Tab") << 1 << 1 << "I1" << Leave::Tab << "700001" << Cell(2, 2);
    QTest::newRow("trunk id Down") << 1 << 1 << "12345" << Leave::Down << "12345" << Cell(3, 1);
}

void TestInputEditor::leave_keys_commit()
{
    QFETCH(int, syst_class);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    QFETCH(QString, stored);
    QFETCH(Cell, lands);
    // Tone completion off, so that the typed text is what is left in the box.
    Fixture fx({1, 5, 6, 7, 8, 10, 11}, syst_class, syst_class == 1 ? 3 : 0);
    QVERIFY(fx.active);
    // A line without a frequency is emptied by the table check of a group change.
    if (col != 1)
        fx.grid().set_text(2, 1, QStringLiteral("460.0125"));
    fx.click(2, col);
    fx.type(typed);
    QVERIFY(QApplication::focusWidget() != fx.view()); // an in-place editor has it
    switch (leave) {
    case Leave::Tab:
        fx.key(Qt::Key_Tab);
        break;
    case Leave::BackTab:
        // Shift+Tab arrives as Key_Backtab with the Shift modifier, as Qt delivers it.
        fx.key(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Leave::Up:
        fx.key(Qt::Key_Up);
        break;
    case Leave::Down:
        fx.key(Qt::Key_Down);
        break;
    case Leave::OtherCell:
        fx.click(4, 1);
        break;
    case Leave::BarClick: {
        // BarClick rows use only columns 1 and 2; the edit-bar box for the frequency is freqText
        // and for the name nametext. Focus must move to the box, and the editor's text must still
        // be committed.
        auto *box = fx.child<QLineEdit>(col == 1 ? "freqText" : "nametext");
        QVERIFY(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        break;
    }
    case Leave::MenuKey:
        fx.key(Qt::Key_D, Qt::ControlModifier); // Fill Down
        break;
    case Leave::Group: {
        auto *tabs = fx.child<QTabBar>("SSTab1");
        // The click switches to tab 1, another group. The cursor then belongs to a table that is
        // no longer shown, so those rows expect (0, 0) and skip the cursor check.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        break;
    }
    }
    // Reads table 0 directly, the table typed in, even after a group change.
    QCOMPARE(fx.form->memtabel(0).text(2, col), stored);
    // Whichever editor took the keys, all three must be hidden after leaving.
    for (const char *e : {"freq_edit", "name_edit", "ctcss_edit"})
        QVERIFY2(fx.child<QWidget>(e)->isHidden(), e);
    // Only frequency rows in class 0 check this, because committing a frequency also fills the
    // line's defaults.
    if (col == 1 && syst_class == 0)
        QCOMPARE(fx.form->memtabel(0).text(2, 10), QStringLiteral("Auto")); // the line's defaults, as Enter
    if (lands != Cell(0, 0))
        QCOMPARE(fx.cursor(), lands);
}

// Typing a frequency, Tab, a name and Enter fills both cells, also as the
// first keys after the window became active.
void TestInputEditor::tab_after_typing_goes_on()
{
    Fixture fx;
    QVERIFY(fx.active);
    fx.click(1, 1);
    fx.type(QStringLiteral("155.55"));
    // Here the first Tab after typing moves on to column 2, unlike tab_skips_hidden_columns, where
    // the first Tab after a bare click only refocused.
    fx.key(Qt::Key_Tab);
    QCOMPARE(fx.cursor(), Cell(1, 2));
    fx.type(QStringLiteral("Tower"));
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.grid().text(1, 1), QStringLiteral("155.5500"));
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("Tower"));
}

// How a user gets to the next line, and the in-place editor left with Tab.
enum class Reach { Click, DownHome, EnterAbove };
// Freq types in column 1, Tone in column 4, and Name and List in column 2; List picks the name
// from the suggestion list instead of finishing it by keys.
enum class Editor { Freq, Name, Tone, List };
// Registered so that the data rows can carry these enums through addColumn and QFETCH.
Q_DECLARE_METATYPE(Reach)
Q_DECLARE_METATYPE(Editor)

void TestInputEditor::rows_typed_one_after_another_data()
{
    // 3 line counts × 3 ways of reaching a line × 4 editors give 36 rows, named like "rows 1-2,
    // click, name".
    QTest::addColumn<int>("rows");
    QTest::addColumn<Reach>("reach");
    QTest::addColumn<Editor>("editor");
    const std::pair<Reach, const char *> reaches[] = {
        {Reach::Click, "click"}, {Reach::DownHome, "Down+Home"}, {Reach::EnterAbove, "Enter above"}};
    const std::pair<Editor, const char *> editors[] = {
        {Editor::Freq, "frequency"}, {Editor::Name, "name"}, {Editor::Tone, "tone"}, {Editor::List, "list pick"}};
    for (int rows = 1; rows <= 3; ++rows)
        for (const auto &[reach, rname] : reaches)
            for (const auto &[editor, ename] : editors)
                QTest::addRow("rows 1-%d, %s, %s", rows, rname, ename) << rows << reach << editor;
}

// Line after line is typed as a user does: the line is reached (a click, Down
// and Home, or the Enter that ended the line above), a value goes into the
// column's in-place editor, Tab lands on the next column and the next keys
// go there. Every line keeps both values, whatever went before.
void TestInputEditor::rows_typed_one_after_another()
{
    QFETCH(int, rows);
    QFETCH(Reach, reach);
    QFETCH(Editor, editor);
    Fixture fx;
    QVERIFY(fx.active);
    // Three suggestions all match "Pol", so on line k the list offers all three and the test picks
    // "Police k".
    for (int k = 1; k <= 3; ++k)
        fx.form->List5().add_item(QStringLiteral("Police %1").arg(k));
    // The column typed in, and the one Tab goes to (Step is the hidden column).
    const int col = editor == Editor::Freq ? 1 : editor == Editor::Tone ? 4 : 2;
    // Freq goes on to Name (2), Name and List go to L/Out (3), and Tone goes to column 5.
    const int next = col + 1;
    const QString freq = QStringLiteral("46%1.125");
    const QString name = QStringLiteral("Unit %1");
    // For Tone (column 4) this is Down, Home and three Rights, from column 1 to column 4.
    auto keys_to = [&](int row) {
        // From the line above (row 1: from the cell the window opened on).
        if (row > 1)
            fx.key(Qt::Key_Down);
        fx.key(Qt::Key_Home);
        for (int c = 1; c < col; ++c)
            fx.key(Qt::Key_Right);
    };
    if (reach != Reach::Click)
        fx.view()->setFocus();
    for (int row = 1; row <= rows; ++row) {
        if (reach == Reach::Click || (reach == Reach::EnterAbove && row == 1))
            fx.click(row, col);
        else if (reach == Reach::DownHome)
            keys_to(row);
        else
            fx.key(Qt::Key_Left); // Enter above went down in the column typed last
        QCOMPARE(fx.cursor(), Cell(row, col));
        switch (editor) {
        case Editor::Freq:
            fx.type(freq.arg(row));
            break;
        case Editor::Name:
            fx.type(name.arg(row));
            break;
        case Editor::Tone:
            fx.key(Qt::Key_F2);
            fx.type(QStringLiteral("88.5"));
            break;
        case Editor::List: {
            fx.type(QStringLiteral("Pol"));
            auto *list1 = fx.child<QListWidget>("List1");
            // Polls the event loop for up to 10000 ms until the list is shown with all three
            // matches.
            QTRY_VERIFY_WITH_TIMEOUT(list1->isVisible() && list1->count() == 3, 10000);
            QListWidgetItem *item = list1->findItems(QStringLiteral("Police %1").arg(row), Qt::MatchExactly).value(0);
            QVERIFY(item);
            QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, list1->visualItemRect(item).center());
            break;
        }
        }
        QVERIFY(QApplication::focusWidget() != fx.view()); // an in-place editor has the keys
        fx.key(Qt::Key_Tab);
        QCOMPARE(fx.cursor(), Cell(row, next));
        if (editor == Editor::Freq)
            fx.type(name.arg(row)); // into Name
        else
            fx.type(QStringLiteral("1")); // L/Out or Tone L/Out: On
        // The last line, and the line above the next one reached by Enter, end with Enter.
        if (row == rows || reach == Reach::EnterAbove)
            fx.key(Qt::Key_Return);
    }
    // All lines are checked only after all are typed, so a later line that overwrote an earlier
    // one is caught.
    for (int row = 1; row <= rows; ++row) {
        const QString first = fx.grid().text(row, col), second = fx.grid().text(row, next);
        switch (editor) {
        case Editor::Freq:
            QCOMPARE(first + " | " + second, freq.arg(row) + "0 | " + name.arg(row));
            break;
        case Editor::Name:
            QCOMPARE(first + " | " + second, name.arg(row) + " | On");
            break;
        case Editor::Tone:
            QCOMPARE(first + " | " + second, QStringLiteral("88.5 | On"));
            break;
        case Editor::List:
            QCOMPARE(first + " | " + second, QStringLiteral("Police %1 | On").arg(row));
            break;
        }
    }
    // Nothing went into the line below the last one.
    for (int c = 1; c <= 5; ++c)
        QVERIFY2(fx.grid().text(rows + 1, c).isEmpty() || c == 3 || c == 5,
                 qPrintable(fx.grid().text(rows + 1, c)));
}

void TestInputEditor::pasted_quotes_and_commas_dropped()
{
    Fixture fx;
    QVERIFY(fx.active);
    fx.click(1, 2);
    fx.type(QStringLiteral("A"));
    auto *name_edit = fx.child<QLineEdit>("name_edit");
    // insert() stands in for a paste into the box. The comma and the quote are dropped, so "A"
    // followed by "b,\"c" leaves "Abc".
    name_edit->insert(QStringLiteral("b,\"c"));
    QCOMPARE(name_edit->text(), QStringLiteral("Abc"));
    fx.key(Qt::Key_Return);
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("Abc"));
}

void TestInputEditor::check_data_in_table()
{
    Fixture fx;
    QVERIFY(fx.active);
    Grid &g = fx.grid();
    g.set_text(1, 1, QStringLiteral("146.52"));
    g.set_text(1, 2, QStringLiteral("Po\"li,ce"));
    g.set_text(1, 12, QStringLiteral("a,b\"c"));
    g.set_text(2, 2, QStringLiteral("no frequency"));
    // Triggering the menu action runs the table check on every row at once.
    fx.form->menu_action(QStringLiteral("Check &Data In Table"))->trigger();
    for (int c = 1; c < g.cols(); ++c) {
        QVERIFY2(!g.text(1, c).contains(QLatin1Char('"')), qPrintable(g.text(1, c)));
        QVERIFY2(!g.text(1, c).contains(QLatin1Char(',')), qPrintable(g.text(1, c)));
    }
    QCOMPARE(g.text(1, 1), check_freq(QStringLiteral("146.52")));
    // Only the start is checked: the quote and comma are removed, and the loop above already made
    // sure neither is left.
    QVERIFY(g.text(1, 2).startsWith(QLatin1String("Poli")));
    // A line with a name but no frequency is emptied by the check.
    QCOMPARE(g.text(2, 2), QString());
}

void TestInputEditor::bandplan_menu()
{
    Fixture fx;
    QVERIFY(fx.active);
    QString opened;
    // Arms a zero-delay timer before trigger(). It fires inside the modal dialog's own event loop,
    // records the dialog's objectName and rejects it, so trigger() returns. The timer must be
    // armed again before each call that should open a dialog.
    auto close_modal = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                opened = m->objectName();
                // Rejecting via a cast assumes the modal widget is a QDialog.
                static_cast<QDialog *>(m)->reject();
            }
        });
    };
    // With live_open set, BandPlan opens no modal, so opened stays empty and no timer is needed.
    fx.st->live_open = 1;
    fx.form->menu_action(QStringLiteral("BandPlan"))->trigger();
    QCOMPARE(opened, QString());
    fx.st->live_open = 0;
    close_modal();
    fx.form->menu_action(QStringLiteral("BandPlan"))->trigger();
    QCOMPARE(opened, QStringLiteral("bplan"));
    close_modal();
    fx.form->edit_bandplan();
    QCOMPARE(opened, QStringLiteral("motplan"));
}

// Creates the application object and runs each private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInputEditor)
#include "test_input_editor.moc"
