// The channel editor's Edit, Options, Setup and Print commands through the window.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "platform/printer.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

namespace {

// Builds one shown FormFreq for system 1, with two sysdata fields of system 1 filled before the
// window is built.
struct Fixture
{
    Fixture()
    {
        st = env.make_state();
        st->cur_syst = 1;
        st->image.sysdata[1][1] = QStringLiteral("County");
        st->image.sysdata[1][11] = QStringLiteral("1");
        form = std::make_unique<FormFreq>(*st);
        form->show();
    }
    // Group 0 unless told otherwise; column 1 holds the frequency and column 2 the name, as the
    // conventional headings run.
    Grid &grid(int g = 0) { return form->memtabel(g); }
    void fill(int row, const QString &freq, const QString &name, int g = 0)
    {
        grid(g).set_text(row, 1, freq);
        grid(g).set_text(row, 2, name);
    }
    // A missing action fails with its caption as the message; the failed check returns only from
    // this helper, though the failure is still recorded.
    void trigger(const QString &caption)
    {
        QAction *a = form->menu_action(caption);
        QVERIFY2(a, qPrintable(caption));
        a->trigger();
    }
    void print_to(const QString &path)
    {
        // Replaces the printer choice so every print lands in a PDF at path without a dialog;
        // returning true lets the print go ahead.
        form->choose_printer = [path](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path);
            return true;
        };
    }
    // Members are destroyed in reverse order, so form goes before st, which it refers to, and env
    // goes last.
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st;
    std::unique_ptr<FormFreq> form;
};

// QFileInfo reports 0 for a missing file, so a check of > 0 proves the file exists and has
// content.
qint64 file_size(const QString &path) { return QFileInfo(path).size(); }

} // namespace

class TestFilecmdEditor : public QObject
{
    Q_OBJECT
private slots:
    void clipboard_through_the_edit_menu();
    void print_current_group_to_pdf();
    void print_all_groups_and_failure();
    void print_goes_to_default_printer();
    void table_commands_reach_the_grid();
    void group_bar_stores_the_name();
    void sort_groups_reorders_the_tabs();
    void delete_group_from_the_tab_menu();
};

void TestFilecmdEditor::clipboard_through_the_edit_menu()
{
    Fixture fx;
    fx.fill(1, QStringLiteral("155.3400"), QStringLiteral("Fire"));
    // Row 1, columns 1 to 2 copy as one tab-separated line.
    fx.grid().select(1, 1, 1, 2);
    fx.trigger(QStringLiteral("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("155.3400\tFire"));

    fx.grid().select(4, 1, 4, 1);
    // Pasting at a single cell fills as many cells as the clipboard holds and marks system 1
    // modified.
    fx.trigger(QStringLiteral("&Paste"));
    QCOMPARE(fx.grid().text(4, 1), QStringLiteral("155.3400"));
    QCOMPARE(fx.grid().text(4, 2), QStringLiteral("Fire"));
    QCOMPARE(fx.st->image.sys_modified[1], 1);

    // Copying one empty cell leaves the clipboard alone; Cut empties what it copies.
    fx.grid().select(9, 1, 9, 1);
    fx.trigger(QStringLiteral("&Copy"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("155.3400\tFire"));
    fx.grid().select(4, 2, 4, 2);
    fx.trigger(QStringLiteral("Cu&t"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Fire"));
    QVERIFY(fx.grid().text(4, 2).isEmpty());
}

void TestFilecmdEditor::print_current_group_to_pdf()
{
    Fixture fx;
    fx.fill(1, QStringLiteral("155.34"), QStringLiteral("Fire"));
    const QString pdf = fx.env.root() + QStringLiteral("/group.pdf");
    fx.print_to(pdf);
    fx.form->findChild<QAction *>(QStringLiteral("print_group"))->trigger();
    QVERIFY(file_size(pdf) > 0);
    QVERIFY2(fx.boxes.shown.isEmpty(), qPrintable(fx.boxes.texts().join('|')));
    // The table check ran first.
    QCOMPARE(fx.grid().text(1, 1), QStringLiteral("155.3400"));

    // A cancelled printer choice prints nothing.
    QFile::remove(pdf);
    fx.form->choose_printer = [](QPrinter &) { return false; };
    fx.form->print_dispatch(0);
    QVERIFY(!QFile::exists(pdf));
}

void TestFilecmdEditor::print_all_groups_and_failure()
{
    Fixture fx;
    // Only tabs 0 and 2 stay visible.
    for (int t = 0; t < FormFreq::kTabCount; ++t)
        fx.form->set_tab_visible(t, t == 0 || t == 2);
    const QString pdf = fx.env.root() + QStringLiteral("/all.pdf");
    int asked = 0;
    fx.form->choose_printer = [&](QPrinter &p) {
        ++asked;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    fx.form->findChild<QAction *>(QStringLiteral("print_all"))->trigger();
    // One printer choice serves all groups. Tab 0 prints to all.pdf and tab 2 to all_3.pdf (the
    // tab number plus one), while hidden tab 1 gives no all_2.pdf.
    QCOMPARE(asked, 1);
    QVERIFY(file_size(pdf) > 0);
    QVERIFY(file_size(fx.env.root() + QStringLiteral("/all_3.pdf")) > 0);
    QVERIFY(!QFile::exists(fx.env.root() + QStringLiteral("/all_2.pdf")));

    // A printer that can't start: the message names the group and the error.
    fx.print_to(fx.env.root() + QStringLiteral("/missing/dir/x.pdf"));
    fx.st->cur_group = 2;
    fx.form->print_dispatch(0);
    QCOMPARE(fx.boxes.shown.size(), 1);
    // The bank in the message is cur_group, 2 here.
    QVERIFY2(fx.boxes.last_text().startsWith(QStringLiteral("Problem in printerroutine bank: 2 Err = 482 Error: ")),
             qPrintable(fx.boxes.last_text()));
}

// No print dialog: a print goes where the platform layer sends it, and with
// no printer set up the user is told so.
void TestFilecmdEditor::print_goes_to_default_printer()
{
    Fixture fx;
    fx.fill(1, QStringLiteral("155.34"), QStringLiteral("Fire"));
    const QString pdf = fx.env.root() + QStringLiteral("/default.pdf");
    // The PDF redirect is cleared right after the print so the second print below really goes to
    // the default printer.
    printing::set_pdf_output(pdf);
    fx.form->findChild<QAction *>(QStringLiteral("print_group"))->trigger();
    printing::set_pdf_output(QString());
    QVERIFY(file_size(pdf) > 0);
    QVERIFY2(fx.boxes.shown.isEmpty(), qPrintable(fx.boxes.texts().join('|')));

    // The no-printer message can only be checked where no default printer exists.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a printer set up");
    fx.form->findChild<QAction *>(QStringLiteral("print_group"))->trigger();
    QCOMPARE(fx.boxes.texts(), QStringList{printing::no_printer_message()});
}

void TestFilecmdEditor::table_commands_reach_the_grid()
{
    Fixture fx;
    fx.fill(2, QStringLiteral("160.0000"), QStringLiteral("B"));
    fx.fill(5, QStringLiteral("150.0000"), QStringLiteral("A"));
    // Rows 2 and 5 close up to rows 1 and 2, which leaves three rows counting the header row 0.
    fx.form->toolbar_button(QStringLiteral("K15"))->click(); // Remove Empty Lines
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("B"));
    QCOMPARE(fx.grid().text(2, 2), QStringLiteral("A"));
    QCOMPARE(fx.grid().rows(), 3);

    fx.grid().select(1, 1, 1, 1);
    // The sort follows the selected column 1 (the frequencies), so "A" at 150 comes first.
    fx.form->toolbar_button(QStringLiteral("K39"))->click(); // Sort ascending
    QCOMPARE(fx.grid().text(1, 2), QStringLiteral("A"));
    QCOMPARE(fx.form->sort_up(), 1);

    fx.form->toolbar_button(QStringLiteral("K31"))->click(); // Increase channels
    QCOMPARE(fx.grid().rows(), 4);
    // Status field 4 shows the data row count: four rows less the header.
    QCOMPARE(fx.form->status_text(4), QStringLiteral("3"));
    fx.form->toolbar_button(QStringLiteral("K26"))->click(); // Decrease channels
    QCOMPARE(fx.grid().rows(), 3);

    fx.form->toolbar_button(QStringLiteral("K9"))->click(); // Find duplicates, all groups
    // With no duplicates, the command answers with one message box.
    QCOMPARE(fx.boxes.texts(), QStringList{QStringLiteral("No duplicates found.")});
}

void TestFilecmdEditor::group_bar_stores_the_name()
{
    Fixture fx;
    QTabBar *tabs = fx.form->tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    auto *name = fx.form->findChild<QLineEdit *>(QStringLiteral("group_name"));
    QVERIFY(name->isVisible());
    name->clear();
    // The comma and quotes are dropped and the name stops at 16 characters: "North East Side
    // Dispatch Ops" becomes "North East Side ".
    QTest::keyClicks(name, QStringLiteral("North, \"East\" Side Dispatch Ops"));
    QTest::keyClick(name, Qt::Key_Return);
    const QString stored = QStringLiteral("North East Side ");
    QCOMPARE(fx.st->image.groupdata[1][1][1], stored);
    QCOMPARE(tabs->tabText(0), stored);

    // A key picked in the list is stored with the bar, "0" as 10.
    auto *qkey = fx.form->findChild<QComboBox *>(QStringLiteral("group_qkey"));
    qkey->setCurrentIndex(10);
    emit qkey->activated(10);
    fx.form->group_opslaan();
    QCOMPARE(fx.st->image.groupdata[1][1][3], QStringLiteral("10"));

    // Filling the bar is no edit.
    fx.st->image.groupdata[1][1][1] = QStringLiteral("Other");
    fx.form->showgroup();
    fx.form->group_opslaan();
    QCOMPARE(fx.st->image.groupdata[1][1][1], QStringLiteral("Other"));
    QCOMPARE(name->text(), QStringLiteral("Other"));
}

void TestFilecmdEditor::sort_groups_reorders_the_tabs()
{
    Fixture fx;
    const QStringList names{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")};
    // Groups 1 to 3 are named and marked visible by field 5; the other seventeen are empty and
    // hidden.
    for (int g = 1; g <= 20; ++g) {
        fx.st->image.groupdata[1][g][1] = g <= 3 ? names[g - 1] : QString();
        fx.st->image.groupdata[1][g][5] = g <= 3 ? QStringLiteral("1") : QStringLiteral("0");
    }
    // The channel goes into grid 1, group "A", to show that rows travel with their group.
    fx.fill(1, QStringLiteral("151.0000"), QStringLiteral("in A"), 1);
    fx.form->sorteercar(1);
    // "A" sorts before "b", so the order ignores case.
    QCOMPARE(fx.form->tabs()->tabText(0), QStringLiteral("A"));
    QCOMPARE(fx.form->tabs()->tabText(1), QStringLiteral("b"));
    QVERIFY(!fx.form->tab_visible(3));
    QCOMPARE(fx.grid(0).text(1, 2), QStringLiteral("in A"));
    // After the sort the current group is back at 0.
    QCOMPARE(fx.st->cur_group, 0);
}

void TestFilecmdEditor::delete_group_from_the_tab_menu()
{
    Fixture fx;
    QString kind = QStringLiteral("SYSTEM");
    QList<int> rebuilt;
    // The browser kind and the node rebuild are host callbacks; the test swaps in closures to
    // steer and record them.
    fx.form->host().browser_kind = [&] { return kind; };
    fx.form->host().build_group_nodes = [&](int slot) { rebuilt << slot; };
    // Group record 3 is tab 2: name "Fire", key "4", both flags set.
    fx.st->image.groupdata[1][3] = {QString(), QStringLiteral("Fire"), QString(), QStringLiteral("4"), QStringLiteral("1"),
                                    QStringLiteral("1")};
    fx.form->tabs()->setCurrentIndex(2);
    QCOMPARE(fx.st->cur_group, 2);
    fx.fill(1, QStringLiteral("151.0000"), QStringLiteral("Engine"), 2);
    fx.grid(2).set_text(1, 11, QStringLiteral("On"));

    // Only after a click on a group node.
    fx.form->del_groupie();
    QVERIFY(fx.boxes.shown.isEmpty());

    kind = QStringLiteral("GROUP");
    fx.boxes.answers << ui::Answer::Yes;
    fx.form->del_groupie();
    QCOMPARE(fx.boxes.last_text(), QStringLiteral("Data in group will be lost. Are you sure?"));
    // A confirmed delete hides the tab and zeroes record fields 4 and 5, but keeps the name and
    // key.
    QVERIFY(!fx.form->tab_visible(2));
    const auto &rec = fx.st->image.groupdata[1][3];
    QCOMPARE(rec[1], QStringLiteral("Fire"));
    QCOMPARE(rec[3], QStringLiteral("4"));
    QCOMPARE(rec[4], QStringLiteral("0"));
    QCOMPARE(rec[5], QStringLiteral("0"));
    // The frequency is cleared, but column 11 keeps its "On".
    QVERIFY(fx.grid(2).text(1, 1).isEmpty());
    QCOMPARE(fx.grid(2).text(1, 11), QStringLiteral("On"));
    // Nodes are rebuilt exactly once, with 1, the same number as cur_syst here.
    QCOMPARE(rebuilt, QList<int>{1});
}

QTEST_MAIN(TestFilecmdEditor)
#include "test_filecmd_editor.moc"
