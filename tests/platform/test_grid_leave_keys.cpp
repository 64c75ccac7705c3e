// Ctrl+Tab and Ctrl+Shift+Tab take the keyboard out of every grid of the
// program (the channel grid, the trunk frequency table, the CSV Mapper), also
// from an open in-place editor, whose text goes into its cell; the cursor
// stays where it was.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/grid.h"
#include "import_export/csvimport.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "system_editor/form_general.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

namespace {

// Picks the window Shown builds; Q_DECLARE_METATYPE below lets it be a data column.
enum class Window { Channel, Trunk, Csv };

// One of the windows, shown and active, with its grid.
struct Shown
{
    // env and boxes are declared before st, so members are destroyed in reverse order and both
    // outlive the state.
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st;
    std::unique_ptr<FormFreq> freq;
    std::unique_ptr<FormGeneral> general;
    // window, view and grid are non-owning pointers into the window that was built.
    QWidget *window = nullptr;
    GridView *view = nullptr;
    Grid *grid = nullptr;

    explicit Shown(Window which)
    {
        // Message boxes go to boxes until the destructor resets the service.
        ui::set_service(&boxes);
        st = env.make_state();
        switch (which) {
        case Window::Channel:
            // Switches on the listed softoptions entries before FormFreq is built from the state.
            for (int i : {1, 5, 6, 7, 8, 10, 11, 14})
                st->softoptions[static_cast<size_t>(i)] = 1;
            st->cur_syst = 1;
            freq = std::make_unique<FormFreq>(*st);
            freq->set_layout(0);
            window = freq.get();
            view = freq->grid_view();
            grid = &freq->memtabel(0);
            break;
        case Window::Trunk: {
            // Fields 1, 10 and 11 of system 2 are set before FormGeneral loads it with
            // vulmetdata(2); tab 3 is shown so the trunk grid is visible for the check in
            // ctrl_tab_leaves.
            auto &s = st->image.sysdata[2];
            s[1] = QStringLiteral("Edacs");
            s[10] = QStringLiteral("9");
            s[11] = QStringLiteral("2");
            st->cur_syst = 2;
            general = std::make_unique<FormGeneral>(*st);
            general->vulmetdata(2);
            general->SSTab1()->setCurrentIndex(3);
            window = general.get();
            view = general->findChild<GridView *>(QStringLiteral("memtabel(0)"));
            grid = &general->trunk_grid();
            break;
        }
        case Window::Csv: {
            // The CSV mapper is not held here; the destructor unloads it by name.
            CsvImport *w = run_csv_mapper(*st, nullptr);
            window = w;
            view = w->grid_view();
            grid = &w->trunkgrid();
            break;
        }
        }
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
    }
    ~Shown()
    {
        // The forms go first, then the deferred deletes are flushed while st still exists, and
        // only then is the service removed.
        freq.reset();
        general.reset();
        unload_form_by_name(QStringLiteral("csvimport"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::set_service(nullptr);
    }
    // True for the view or any widget inside it, such as an open in-place editor; null gives
    // false.
    bool in_grid(const QWidget *w) const { return w && (w == view || view->isAncestorOf(w)); }
};

} // namespace

Q_DECLARE_METATYPE(Window)

class TestGridLeaveKeys : public QObject
{
    Q_OBJECT
private slots:
    void ctrl_tab_leaves_data();
    void ctrl_tab_leaves();
};

void TestGridLeaveKeys::ctrl_tab_leaves_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("typed"); // into the cell first; an in-place editor opens
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("back");
    for (bool back : {false, true}) {
        const char *key = back ? "Ctrl+Shift+Tab" : "Ctrl+Tab";
        QTest::addRow("channel grid %s", key) << Window::Channel << QString() << QString() << back;
        QTest::addRow("channel name editor %s", key) << Window::Channel << "Tower" << "Tower" << back;
        QTest::addRow("trunk table %s", key) << Window::Trunk << QString() << QString() << back;
        // The typed 851.5 is stored reformatted as 0851.5000.
        QTest::addRow("trunk frequency editor %s", key) << Window::Trunk << "851.5" << "0851.5000" << back;
        QTest::addRow("csv mapper %s", key) << Window::Csv << QString() << QString() << back;
    }
}

void TestGridLeaveKeys::ctrl_tab_leaves()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, back);
    Shown w(window);
    QVERIFY(QTest::qWaitForWindowActive(w.window));
    QVERIFY(w.view && w.view->isVisible());
    // Row 2, the Name column of the channel grid, the first column of the others.
    const int row = 2, col = window == Window::Channel ? 2 : 1;
    // Grid coordinates include fixed rows and columns, and the model does not: with one fixed row,
    // grid row 2 is model row 1.
    const QModelIndex at = w.view->grid_model()->index(row - w.grid->fixed_rows(), col - w.grid->fixed_cols());
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.view->visualRect(at).center());
    // Focus only counts once it sits in the view or one of its descendants.
    QTRY_VERIFY_WITH_TIMEOUT(w.in_grid(QApplication::focusWidget()), 10000);
    for (QChar c : typed)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    if (!typed.isEmpty())
        QVERIFY(QApplication::focusWidget() != w.view); // the in-place editor has the keys
    // A user's Ctrl+Shift+Tab arrives as Backtab.
    if (back)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    // Focus must leave the grid but stay in the same window, and the grid cursor must stay on the
    // clicked cell.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && !w.in_grid(QApplication::focusWidget()), 10000);
    QVERIFY(w.window->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(w.grid->row(), row);
    QCOMPARE(w.grid->col(), col);
    if (!typed.isEmpty())
        QCOMPARE(w.grid->text(row, col), stored);
}

QTEST_MAIN(TestGridLeaveKeys)
#include "test_grid_leave_keys.moc"
