// The CSV Mapper window: opening a file through the dialog with the rules the
// check boxes hold, the line limit message, copy and paste through the
// clipboard, the in-place editor and column sort, saving and the stored
// position.
#include "core/appstate.h"
#include "import_export/csvimport.h"
#include "platform/grid_view.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "platform/window_registry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

// Each test drives one CsvImport window through its menu and click handlers, while file dialogs
// and messages go to the scripted UI service installed in init.
class TestCsvImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void one_window_with_default_rules();
    void open_uses_ticked_rules();
    void line_limit_message();
    void copy_paste_and_clipboard_import();
    void cell_editor_and_sort();
    void apply_and_status_bar();
    void save_as_csv();
    void position_is_kept();

private:
    QString fixture(const QString &name, const QByteArray &bytes);
    CsvImport *open_window();

    // The test environment supplies the root folder for fixtures and builds the application state.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<AppState> m_st;
    // file_answers feeds the file dialog, and file_requests and shown record what the window asked
    // for and displayed.
    std::unique_ptr<ui::ScriptedService> m_ui;
};

void TestCsvImport::init()
{
    m_env = std::make_unique<TestEnv>();
    m_st = m_env->make_state();
    m_ui = std::make_unique<ui::ScriptedService>();
    // The service is installed globally before any window opens, since the window reaches dialogs
    // through it.
    ui::set_service(m_ui.get());
}

void TestCsvImport::cleanup()
{
    // The form is unloaded and deferred deletes are flushed so the window is gone before its
    // service and state are released. The service is cleared before m_ui is destroyed so that no
    // pointer to it stays installed.
    unload_form_by_name(QStringLiteral("csvimport"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::set_service(nullptr);
    m_ui.reset();
    m_st.reset();
    m_env.reset();
}

QString TestCsvImport::fixture(const QString &name, const QByteArray &bytes)
{
    // The file is written under the environment root, and the path is returned even if the write
    // failed.
    const QString path = m_env->root() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// run_csv_mapper returns the open window, creating one only when none exists.
CsvImport *TestCsvImport::open_window() { return run_csv_mapper(*m_st, nullptr); }

void TestCsvImport::one_window_with_default_rules()
{
    CsvImport *w = open_window();
    QCOMPARE(w->objectName(), QStringLiteral("csvimport"));
    QCOMPARE(w->windowTitle(), QStringLiteral("CSV Mapper: Import And Modify CSV Files .104"));
    // Only one window exists: asking again returns the same object.
    QCOMPARE(run_csv_mapper(*m_st, nullptr), w);
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("Check1_0"))->isChecked());
    for (int i = 1; i < 5; ++i)
        QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("Check1_%1").arg(i))->isChecked());
    QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(), QStringLiteral("2"));
    QVERIFY(!w->text7()->isVisible());
    // A new grid shows column numbers in row 0.
    QCOMPARE(w->trunkgrid().text(0, 3), QStringLiteral("3"));

    // Closed and opened again: a new window with the defaults.
    w->findChild<QCheckBox *>(QStringLiteral("Check1_3"))->setChecked(true);
    QPointer<CsvImport> old = w;
    w->close();
    // close only schedules the deletion, so deferred deletes are flushed before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    w = open_window();
    QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("Check1_3"))->isChecked());
}

void TestCsvImport::open_uses_ticked_rules()
{
    const QString path = fixture(QStringLiteral("f.csv"), "Ch,Freq,Name\r\n146.520,Repeater\r\n1,146.520,Repeater\r\n"
                                                          "1,1300.0,X\r\n2,155.475,Fire\r\n");
    CsvImport *w = open_window();
    // With Check1_1 ticked, only 1,146.520,Repeater and 2,155.475,Fire survive, as the frequency
    // rule in line_rules would leave them. The header, the first-field frequency and 1300.0 are
    // dropped.
    w->findChild<QCheckBox *>(QStringLiteral("Check1_1"))->setChecked(true);
    m_ui->file_answers = {path};
    w->mnu_open_Click();
    QCOMPARE(m_ui->file_requests.size(), 1);
    QVERIFY(m_ui->file_requests.at(0).filter.startsWith(QStringLiteral("CSV Files|*.csv|Text Files|*.txt")));
    const Grid &g = w->trunkgrid();
    // Two kept lines plus 10 give 12 rows, and the lines sit in rows 2 and 3.
    QCOMPARE(g.rows(), 12);
    QCOMPARE(g.text(2, 2), QStringLiteral("146.520"));
    QCOMPARE(g.text(3, 3), QStringLiteral("Fire"));
    // A normal open shows no message.
    QVERIFY(m_ui->shown.isEmpty());

    // Cancelled dialog: nothing changes.
    w->mnu_open_Click();
    QCOMPARE(g.rows(), 12);

    w->mnu_new_Click();
    // g still refers to the window's grid, which New resets in place to 5 × 5.
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.cols(), 5);
    QCOMPARE(g.text(2, 2), QString());
}

void TestCsvImport::line_limit_message()
{
    QByteArray big;
    for (int i = 1; i <= 20000; ++i)
        big += QByteArray::number(i) + ",146.52,X\n";
    CsvImport *w = open_window();
    m_ui->file_answers = {fixture(QStringLiteral("big.csv"), big)};
    w->mnu_open_Click();
    // The limit message is shown once, and the lines up to the limit are still loaded.
    QCOMPARE(m_ui->texts(), QStringList{QStringLiteral("File too large, quiting import.")});
    QCOMPARE(w->trunkgrid().rows(), 10 + 14501);
    QCOMPARE(w->trunkgrid().text(14502, 1), QStringLiteral("14501"));
}

void TestCsvImport::copy_paste_and_clipboard_import()
{
    CsvImport *w = open_window();
    Grid &g = w->trunkgrid();
    QClipboard *cb = QGuiApplication::clipboard();

    cb->setText(QStringLiteral("146.52 Fire Dept North\r\nAlpha\r\n"));
    // Clipboard import splits each line at its first run of blanks and starts at row 1.
    w->mnu_clipboard_Click();
    QCOMPARE(g.cols(), 10);
    QCOMPARE(g.text(1, 2), QStringLiteral("Fire Dept North"));
    QCOMPARE(g.text(2, 1), QStringLiteral("Alpha"));

    g.select(1, 1, 2, 2);
    w->copy_grid_clip();
    // Copy joins cells with tabs and rows with a single CR, with no break after the last row.
    // Alpha's empty neighbour leaves a trailing tab.
    QCOMPARE(cb->text(), QStringLiteral("146.52\tFire Dept North\rAlpha\t"));

    // An empty cell copies nothing; the clipboard keeps its text.
    g.select(5, 5, 5, 5);
    w->copy_grid_clip();
    QCOMPARE(cb->text(), QStringLiteral("146.52\tFire Dept North\rAlpha\t"));

    g.select(4, 3, 4, 3);
    // Paste starts at the selected cell and spreads the two-row block over rows 4 and 5, columns 3
    // and 4.
    w->paste_grid_clip();
    QCOMPARE(g.text(4, 4), QStringLiteral("Fire Dept North"));
    QCOMPARE(g.text(5, 3), QStringLiteral("Alpha"));

    g.select(1, 1, 1, 2);
    // Cut copies the selection and then empties its cells.
    w->cut_grid_clip();
    QCOMPARE(cb->text(), QStringLiteral("146.52\tFire Dept North"));
    QCOMPARE(g.text(1, 1), QString());
}

void TestCsvImport::cell_editor_and_sort()
{
    CsvImport *w = open_window();
    // The window is shown so that isVisible on the editor can report true.
    w->show();
    Grid &g = w->trunkgrid();
    g.set_text(1, 1, QStringLiteral("10"));
    g.set_text(2, 1, QStringLiteral("9"));
    g.set_text(3, 1, QStringLiteral("100"));
    g.set_text(4, 1, QStringLiteral("55"));

    g.select(2, 1, 2, 1);
    // Double-click opens the editor over the selected cell with that cell's text, and Return
    // writes the text back and hides the editor.
    w->grid_double_click();
    QVERIFY(w->text7()->isVisible());
    QCOMPARE(w->text7()->text(), QStringLiteral("9"));
    w->text7()->setText(QStringLiteral("8"));
    emit w->text7()->returnPressed();
    QVERIFY(!w->text7()->isVisible());
    QCOMPARE(g.text(2, 1), QStringLiteral("8"));

    // Leaving the cell writes the edit into the cell left.
    w->grid_double_click();
    w->text7()->setText(QStringLiteral("9"));
    g.select(3, 2, 3, 2);
    QVERIFY(!w->text7()->isVisible());
    QCOMPARE(g.text(2, 1), QStringLiteral("9"));

    // Double-clicks on the column header: ascending, then descending.
    w->header_double_click(1);
    // Column 1 now holds 10, 9, 100, 55, and the numeric sort gives 9, 10, 55, 100. The second
    // double-click reverses the order while column 0 stays numbered.
    QCOMPARE(g.text(1, 1) + "," + g.text(2, 1) + "," + g.text(3, 1) + "," + g.text(4, 1),
             QStringLiteral("9,10,55,100"));
    w->header_double_click(1);
    QCOMPARE(g.text(1, 1) + "," + g.text(2, 1), QStringLiteral("100,55"));
    QCOMPARE(g.text(1, 0), QStringLiteral("1"));
}

void TestCsvImport::apply_and_status_bar()
{
    CsvImport *w = open_window();
    Grid &g = w->trunkgrid();
    g.set_text(1, 1, QStringLiteral("fire"));
    g.set_text(2, 1, QStringLiteral("police"));
    g.select(1, 1, 2, 2);
    w->apply_click();   // no option chosen
    QCOMPARE(g.text(1, 1), QStringLiteral("fire"));
    // Option1_2 upper-cases the selected cells.
    w->findChild<QRadioButton *>(QStringLiteral("Option1_2"))->setChecked(true);
    w->apply_click();
    QCOMPARE(g.text(2, 1), QStringLiteral("POLICE"));
    w->findChild<QRadioButton *>(QStringLiteral("Option1_0"))->setChecked(true);
    w->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("FI"));
    w->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("Hi"));
    // Option1_0 replaces the Text2 text with the Text3 text inside each cell, so FIRE becomes
    // HiRE.
    w->apply_click();
    QCOMPARE(g.text(1, 1), QStringLiteral("HiRE"));

    // The status panels follow the selection of rows 1 to 2 and columns 1 to 2.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Panel2"))->text(), QStringLiteral("Selection: 2 Rows x 2 Cols"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Panel6"))->text(), QStringLiteral("ColSel:2"));
}

void TestCsvImport::save_as_csv()
{
    CsvImport *w = open_window();
    w->mnu_new_Click();
    const QString base = m_env->root() + QStringLiteral("/grid");
    m_ui->file_answers = {base};
    // Save writes the catcher CSV lines of the current grid and adds .csv to a name that has none.
    w->mnu_save_Click();
    QCOMPARE(read_text_lines(base + QStringLiteral(".csv")),
             (QStringList{"Netrawlex,data,Vurel,The Netherlands", ",,,,,", ",,,,,", ",,,,,", ",,,,,"}));
    QCOMPARE(m_ui->file_requests.at(0).filter, QStringLiteral("CSV Files|*.csv"));
}

void TestCsvImport::position_is_kept()
{
    SettingsStore &reg = *m_st->settings;
    reg.save_setting(QStringLiteral("csvleft"), QStringLiteral("2010"));
    reg.save_setting(QStringLiteral("csvtop"), QStringLiteral("1500"));
    reg.save_setting(QStringLiteral("csvwidth"), QStringLiteral("9000"));
    reg.save_setting(QStringLiteral("csvheight"), QStringLiteral("7005"));
    // The stored left and top are the frame's, title bar included.
    CsvImport *w = open_window();
    // Stored values are divided by 15: 2010 → 134, 1500 → 100, 9000 → 600 and 7005 → 467.
    QCOMPARE(QRect(w->frameGeometry().topLeft(), w->size()), QRect(134, 100, 600, 467));
    w->move(140, 110);
    w->resize(620, 480);
    w->close();
    // Closing stores the geometry multiplied by 15, so left 140 → 2100 and height 480 → 7200.
    QCOMPARE(reg.get_setting(QStringLiteral("csvleft"), QStringLiteral("x")), QStringLiteral("2100"));
    QCOMPARE(reg.get_setting(QStringLiteral("csvheight"), QStringLiteral("x")), QStringLiteral("7200"));

    // A left of 0 and a width that is no number are not applied.
    reg.save_setting(QStringLiteral("csvleft"), QStringLiteral("0"));
    reg.save_setting(QStringLiteral("csvwidth"), QStringLiteral("wide"));
    // Flushing deferred deletes destroys the closed window, so the next open builds a new one and
    // reads the settings again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The designed left (40) then, moved left as far as the frame needs to
    // fit this 800 px wide screen.
    w = open_window();
    QVERIFY2(w->frameGeometry().x() > 0 && w->frameGeometry().x() <= 40, qPrintable(QString::number(w->frameGeometry().x())));
    QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
    // The width falls back to 11640 / 15 = 776 pixels. The top of 110 comes from the value stored
    // at close (110 × 15 = 1650).
    QCOMPARE(w->width(), 11640 / 15);
    QCOMPARE(w->frameGeometry().top(), 110);
}

QTEST_MAIN(TestCsvImport)
#include "test_csvimport.moc"
