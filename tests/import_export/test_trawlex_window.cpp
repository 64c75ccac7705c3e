/*
 * Drives the Trawlex window through its named widgets and the scripted UI service. Each test loads
 * rows from the clipboard with the import button and then checks the grid, the stored line list,
 * the combo boxes, or the clipboard and file the window writes. init installs a fresh test
 * environment and the scripted service before each test. cleanup deletes the window and uninstalls
 * both, so every test opens a new window through show_trawlex. Widgets are looked up by object
 * name, so these tests depend on those names staying as they are.
 */
#include "import_export/trawlex_window.h"

#include "platform/grid_view.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Both helpers use the application clipboard, which the window imports from and copies to.
void set_clipboard(const QString &t) { QGuiApplication::clipboard()->setText(t); }
QString clipboard() { return QGuiApplication::clipboard()->text(); }

} // namespace

class TestTrawlexWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opens_once_with_its_controls();
    void import_filter_and_lists();
    void copy_selection_then_undo();
    void cell_editor_writes_back_and_rebuilds();
    void header_double_clicks_sort_both_ways();
    void save_as_csv();
    void replace_too_long_is_refused_with_a_message();

private:
    TrawlexWindow *open();
    // findChild returns null when no child has that name, and m_w is only set once open has run.
    template <class T> T *find(const char *name) { return m_w->findChild<T *>(QLatin1String(name)); }

    std::unique_ptr<TestEnv> m_env;
    ui::ScriptedService m_ui;
    // QPointer turns null if the window is destroyed elsewhere, so cleanup can delete it without
    // touching a freed object.
    QPointer<TrawlexWindow> m_w;
};

void TestTrawlexWindow::init()
{
    m_env = std::make_unique<TestEnv>();
    // Routes message boxes and file dialogs to the scripted service so tests can answer them and
    // read what was shown. All answer queues are emptied so nothing carries over from an earlier
    // test.
    ui::set_service(&m_ui);
    m_ui.clear();
    m_ui.answers.clear();
    m_ui.file_answers.clear();
}

void TestTrawlexWindow::cleanup()
{
    // Undoes init in reverse order: first the window, then the service, then the environment.
    delete m_w;
    ui::set_service(nullptr);
    m_env.reset();
}

TrawlexWindow *TestTrawlexWindow::open()
{
    // Keeps the returned window in the guarded pointer so cleanup can delete it.
    m_w = show_trawlex();
    return m_w;
}

void TestTrawlexWindow::opens_once_with_its_controls()
{
    TrawlexWindow *w = open();
    QCOMPARE(w->objectName(), QStringLiteral("trawlix"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Trawlex "));
    // A second call hands back the window that is already open rather than making another.
    QCOMPARE(show_trawlex(), w);

    auto *split = find<QComboBox>("Combo4");
    // The split combo offers 25 choices starting at 2, with 3 selected.
    QCOMPARE(split->count(), 25);
    QCOMPARE(split->itemText(0), QStringLiteral("2"));
    QCOMPARE(split->currentText(), QStringLiteral("3"));
    QCOMPARE(find<QComboBox>("Combo6")->currentText(), QStringLiteral("2"));
    QCOMPARE(find<QComboBox>("Combo1")->count(), 10);
    // Before any import only the import button is usable; Command3 stays disabled until data is
    // loaded.
    QVERIFY(find<QPushButton>("Command8")->isEnabled());
    QVERIFY(!find<QPushButton>("Command3")->isEnabled());
    QCOMPARE(find<QLabel>("Label_chars")->text(), QStringLiteral("-"));
}

void TestTrawlexWindow::import_filter_and_lists()
{
    TrawlexWindow *w = open();
    // Two CRLF lines. Runs of spaces separate cells, but the tab does not, so "Fire\tDept" ends up
    // in one cell as FireDept.
    set_clipboard(QStringLiteral("ID:1234   Police  Dispatch\r\nID:16 Fire\tDept A B C D E F G H I J\r\n"));
    find<QPushButton>("Command8")->click();
    // Once lines are loaded, import disables itself and Command3 becomes enabled.
    QVERIFY(!find<QPushButton>("Command8")->isEnabled());
    QVERIFY(find<QPushButton>("Command3")->isEnabled());
    const Grid &g = w->workbench().grid;
    QCOMPARE(g.text(1, 1), QStringLiteral("ID:1234"));
    QCOMPARE(g.text(2, 2), QStringLiteral("FireDept"));
    QCOMPARE(find<QComboBox>("Combo5")->count(), g.cols());

    // A wider split rebuilds from the line list and the lists follow the grid.
    auto *split = find<QComboBox>("Combo4");
    // activated is emitted by hand because setCurrentIndex alone never emits it, and the rebuild
    // hangs on that signal.
    split->setCurrentIndex(split->findText(QStringLiteral("26")));
    emit split->activated(split->currentIndex());
    // With split 26 the second line keeps all twelve items (ID:16, FireDept, A to J), so J lands
    // in column 12.
    QCOMPARE(g.text(2, 12), QStringLiteral("J"));
    QCOMPARE(find<QComboBox>("Combo1")->count(), g.cols());

    find<QCheckBox>("Check2")->setChecked(true);
    find<QLineEdit>("Text2")->setText(QStringLiteral("ID:"));
    find<QCheckBox>("Check5")->setChecked(true);
    find<QCheckBox>("Check6")->setChecked(true);
    find<QPushButton>("Command4")->click();
    // One line remains, and the "ID:" text has gone from it: column 1 is empty and 16 sits in
    // column 2.
    QCOMPARE(w->workbench().lines.size(), 1);
    QCOMPARE(g.text(1, 1), QString());
    QCOMPARE(g.text(1, 2), QStringLiteral("16"));
    QVERIFY(!find<QCheckBox>("Check2")->isChecked());
    QVERIFY(!find<QCheckBox>("Check6")->isChecked());
    // 13 is the column count from the split-26 rebuild, as checked against g.cols() above.
    QCOMPARE(find<QComboBox>("Combo1")->count(), 13); // not refilled by Apply
    // No message box was shown anywhere in this test.
    QVERIFY(m_ui.shown.isEmpty());
}

void TestTrawlexWindow::copy_selection_then_undo()
{
    TrawlexWindow *w = open();
    set_clipboard(QStringLiteral("100 North\r\n200 South"));
    find<QPushButton>("Command8")->click();
    // The corners are given as row and column, here rows 1 to 2 and columns 1 to 2.
    w->workbench().grid.select(1, 1, 2, 2);
    find<QPushButton>("Command2")->click();
    // Columns are joined with tabs and rows with a lone CR, with nothing after the last row.
    QCOMPARE(clipboard(), QStringLiteral("100\tNorth\r200\tSouth"));

    find<QPushButton>("Command3")->click();
    // Command3 writes text to the clipboard in exactly this form and leaves the grid as it was.
    QCOMPARE(clipboard(), QStringLiteral("100 North\r\n200 South \r"));
    QCOMPARE(w->workbench().grid.text(2, 2), QStringLiteral("South"));

    // Command5 empties the line list and returns the two buttons to their state before import.
    find<QPushButton>("Command5")->click();
    QVERIFY(!find<QPushButton>("Command3")->isEnabled());
    QVERIFY(find<QPushButton>("Command8")->isEnabled());
    QVERIFY(w->workbench().lines.isEmpty());
}

void TestTrawlexWindow::cell_editor_writes_back_and_rebuilds()
{
    TrawlexWindow *w = open();
    // isVisible on the editor is only true once its window is shown, so the test waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    set_clipboard(QStringLiteral("100 North\r\n200 South"));
    find<QPushButton>("Command8")->click();
    GridView *v = w->grid_view();
    auto *editor = find<QLineEdit>("cell_editor");

    // The model counts from 0 while Grid counts from 1.
    v->setCurrentIndex(v->model()->index(0, 1)); // row 1, column 2
    w->grid_double_click();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("North"));
    editor->setText(QStringLiteral("North Side"));
    // The counter follows the editor's text: "North Side" has 10 characters.
    QCOMPARE(find<QLabel>("Label_chars")->text(), QStringLiteral("10"));
    // Return writes the text to the cell, hides the editor and rebuilds the stored line as each
    // cell followed by a space: "100 " plus "North Side ".
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!editor->isVisible());
    QCOMPARE(w->workbench().grid.text(1, 2), QStringLiteral("North Side"));
    QCOMPARE(w->workbench().lines.first(), QStringLiteral("100 North Side "));

    // Moving to another cell writes a shown editor back first.
    w->grid_double_click();
    editor->setText(QStringLiteral("N"));
    v->setCurrentIndex(v->model()->index(1, 0));
    QVERIFY(!editor->isVisible());
    QCOMPARE(w->workbench().grid.text(1, 2), QStringLiteral("N"));
    QCOMPARE(w->workbench().lines.first(), QStringLiteral("100 N "));
    // Panel3 reports the new current row in grid numbering.
    QCOMPARE(find<QLabel>("Panel3")->text(), QStringLiteral("Row:2"));
}

void TestTrawlexWindow::header_double_clicks_sort_both_ways()
{
    TrawlexWindow *w = open();
    set_clipboard(QStringLiteral("30 C\r\n5 A\r\n100 B"));
    find<QPushButton>("Command8")->click();
    Grid &g = w->workbench().grid;
    // A double click with the whole first column selected sorts by it. The first time gives
    // numeric ascending order, so 5 comes before 30 and 100; text order would have put 100 first.
    g.select(1, 1, 3, 1);
    w->grid_double_click();
    QCOMPARE(g.text(1, 1), QStringLiteral("5"));
    g.select(1, 1, 3, 1);
    w->grid_double_click();
    // The second double click reverses the order, so 100 comes first.
    QCOMPARE(g.text(1, 1), QStringLiteral("100"));
    // Whole rows move together, so B stays beside 100.
    QCOMPARE(g.text(1, 2), QStringLiteral("B"));
}

void TestTrawlexWindow::save_as_csv()
{
    TrawlexWindow *w = open();
    set_clipboard(QStringLiteral("7 Repeater"));
    find<QPushButton>("Command8")->click();
    // The answer has no extension; the file is expected at base plus ".csv".
    const QString base = m_env->documents() + QStringLiteral("/tg");
    m_ui.file_answers << base;
    w->save_csv();
    QCOMPARE(m_ui.file_requests.size(), 1);
    // The filter uses the description|pattern form.
    QCOMPARE(m_ui.file_requests.first().filter, QStringLiteral("CSV Files|*.csv"));
    bool ok = false;
    const QStringList lines = read_text_lines(base + QStringLiteral(".csv"), &ok);
    QVERIFY(ok);
    // The header line counts as a grid row, so lines and rows match one for one.
    QCOMPARE(lines.size(), w->workbench().grid.rows());
    QCOMPARE(lines.at(0), QStringLiteral("Netrawlex,data,Vurel,The Netherlands"));
    // The data line has 1 before the cell texts, and the unused columns are kept as empty fields.
    QCOMPARE(lines.at(1), QStringLiteral("1,7,Repeater,,,,,,,,"));

    w->save_csv(); // cancelled: nothing more
    // The file-answer queue is now empty, so this dialog gets no answer. Only the request is
    // recorded and no file is written.
    QCOMPARE(m_ui.file_requests.size(), 2);
}

void TestTrawlexWindow::replace_too_long_is_refused_with_a_message()
{
    TrawlexWindow *w = open();
    // 50000 characters in one cell. Replacing each a with 200 b's would grow that cell to
    // 10,000,000 characters.
    set_clipboard(QString(50000, QLatin1Char('a')));
    find<QPushButton>("Command8")->click();
    find<QCheckBox>("Check3")->setChecked(true);
    find<QLineEdit>("Text3")->setText(QStringLiteral("a"));
    find<QLineEdit>("Text4")->setText(QString(200, QLatin1Char('b')));
    find<QPushButton>("Command4")->click();
    // One message, the shared too-long text, is shown, and the cell keeps its original 50000
    // characters.
    QCOMPARE(m_ui.shown.size(), 1);
    QCOMPARE(m_ui.last_text(), trawlex::too_long_text());
    QCOMPARE(w->workbench().grid.text(1, 1).size(), 50000);
}

QTEST_MAIN(TestTrawlexWindow)
#include "test_trawlex_window.moc"
