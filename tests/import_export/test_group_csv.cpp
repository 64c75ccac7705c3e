/*
 * Qt Test cases for the group CSV export. groupcsv::bank_lines and header_line turn one grid into
 * quoted CSV lines, and export_file_name settles the path that is actually written.
 * ExportCsvDialog ties these to a save chooser and a file. Dialog cases show no real windows: the
 * ScriptedService field holds the chooser's scripted reply in file_answers and records file
 * requests and message boxes, while TestEnv supplies the application state and a scratch root
 * folder. A reply has to be placed before Command1_Click, since that click is where the dialog
 * asks for it.
 */
#include "core/appstate.h"
#include "core/grid.h"
#include "import_export/export_csv_dialog.h"
#include "import_export/group_csv.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {

// Returns n copies of line, and an empty list for n of zero or less; used to spell out runs of
// identical empty-row lines.
QStringList repeat(const QString &line, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << line;
    return out;
}

// Expected line for a conventional row whose frequency is empty, zero or not a number: no row
// number, no quotes, and the same field count as a filled row.
const QString kEmptyConv = QStringLiteral("Empty,,,,,,,,,,,");

} // namespace

class TestGroupCsv : public QObject
{
    Q_OBJECT
private slots:
    void conventional_rows();
    void trunk_rows();
    void file_name_data();
    void file_name();
    void all_groups_to_file();
    void active_group_and_usbc_model();
    void cancel_writes_nothing();
    void unwritable_file_tells();

private:
    // One row more than the channel rows, because row 0 is never exported: 20 channel rows give 20
    // lines.
    static std::unique_ptr<Grid> conv_grid(int rows)
    {
        auto g = std::make_unique<Grid>(rows + 1, 13);
        g->number_rows();
        return g;
    }
    // Returns the path the dialog writes, passed through export_file_name, so a bare root + "/all"
    // is read back as "/all.CSV". The all flag writes every shown group instead of only the active
    // one.
    QString run_dialog(AppState &st, const ExportGroups &groups, bool all, const QString &answer)
    {
        boxes.file_answers = QStringList{answer};
        ExportCsvDialog dlg(st, groups);
        dlg.set_export_all(all);
        dlg.Command1_Click();
        return groupcsv::export_file_name(answer);
    }

    TestEnv env;
    ui::ScriptedService boxes;
};

// Conventional layout (class 0): each cell is quoted and embedded quotes are doubled, the twelfth
// cell ("cmt") is not exported, and a row without a usable frequency becomes kEmptyConv.
void TestGroupCsv::conventional_rows()
{
    auto g = conv_grid(20);
    const QStringList row1{"146.5200", "Fire Dept", "Off", "100.0", "Off", "On", "Off", "Auto", "5", "FM", "On", "cmt"};
    for (int c = 1; c <= 12; ++c)
        g->set_text(1, c, row1.at(c - 1));
    g->set_text(2, 1, QStringLiteral("155.475"));
    g->set_text(2, 2, QStringLiteral("Say \"hi\""));
    // "0" and "abc" are not taken as frequencies, so rows 3 and 4 come out like rows 5 to 20: 18
    // kEmptyConv lines in all.
    g->set_text(3, 1, QStringLiteral("0"));
    g->set_text(3, 2, QStringLiteral("Zero"));
    g->set_text(4, 1, QStringLiteral("abc"));
    g->set_text(4, 2, QStringLiteral("Text"));

    const QStringList lines = groupcsv::bank_lines(*g, 0);
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines.at(0), QStringLiteral(
                              "1,\"146.5200\",\"Fire Dept\",\"Off\",\"100.0\",\"Off\",\"On\",\"Off\",\"Auto\",\"5\","
                              "\"FM\",\"On\""));
    QCOMPARE(lines.at(1), QStringLiteral("2,\"155.475\",\"Say \"\"hi\"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
    QCOMPARE(lines.mid(2), repeat(kEmptyConv, 18));
    // A race system's grids have the conventional columns.
    QCOMPARE(groupcsv::bank_lines(*g, 2), lines);
}

void TestGroupCsv::trunk_rows()
{
    // Trunk layout (class 1) over rows 1..3. A row without an ID writes ",-,,," even when it has a
    // name (row 3), and the seventh cell ("comment") is left out.
    Grid g(4, 8);
    const QStringList cells{"1234", "Disp", "Off", "On", "Auto", "1", "comment"};
    for (int c = 1; c <= 7; ++c)
        g.set_text(2, c, cells.at(c - 1));
    g.set_text(3, 2, QStringLiteral("no id"));
    QCOMPARE(groupcsv::bank_lines(g, 1),
             (QStringList{",-,,,", "2,\"1234\",\"Disp\",\"Off\",\"On\",\"Auto\",\"1\"", ",-,,,"}));
    QCOMPARE(groupcsv::header_line(1), QStringLiteral("#,ID,Name,L/O,Alert,Alert Level,Comment"));
}

// Bare names and a mixed-case ending get ".CSV" appended; a lower-case ".csv" end or an upper-case
// ".CSV" anywhere keeps the name; an empty choice (cancel) stays empty.
void TestGroupCsv::file_name_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("used");
    QTest::newRow("bare") << "list" << "list.CSV";
    QTest::newRow("mixed case") << "list.Csv" << "list.Csv.CSV";
    QTest::newRow("lower") << "list.csv" << "list.csv";
    QTest::newRow("upper inside") << "a.CSV.bak" << "a.CSV.bak";
    QTest::newRow("cancel") << "" << "";
}

void TestGroupCsv::file_name()
{
    QFETCH(QString, chosen);
    QFETCH(QString, used);
    QCOMPARE(groupcsv::export_file_name(chosen), used);
}

// Of twenty two-row groups only 0, 3 and 7 are shown, and with export all on only those are
// written, in order, under one title and one header line; active index 3 plays no part. Group i
// starts with 150 + i, so the file holds 150, 153 and 157, each followed by its empty second row.
void TestGroupCsv::all_groups_to_file()
{
    auto st = env.make_state();
    st->syst_class = 0;
    std::vector<std::unique_ptr<Grid>> grids;
    ExportGroups groups;
    for (int i = 0; i < 20; ++i) {
        grids.push_back(conv_grid(2));
        grids.back()->set_text(1, 1, QString::number(150 + i));
        groups.grids.push_back(grids.back().get());
        groups.shown.push_back(i == 0 || i == 3 || i == 7);
    }
    groups.active = 3;
    const QString path = run_dialog(*st, groups, true, env.root() + QStringLiteral("/all"));
    const QString tail = QStringLiteral(",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
    QCOMPARE(read_text_lines(path),
             (QStringList{"Vurel,Export Data BCD396T",
                          "#,Frequency,Name,L/O,SubTone,SubTone L/O,ATT,Alert,Step,Mode,Pri",
                          "1,\"150\"" + tail, kEmptyConv, "1,\"153\"" + tail, kEmptyConv, "1,\"157\"" + tail,
                          kEmptyConv}));
    // A successful export asks for exactly one save file with this filter and shows no message
    // box.
    QCOMPARE(boxes.file_requests.size(), 1);
    QCOMPARE(boxes.file_requests[0].kind, ui::FileRequest::Save);
    QCOMPARE(boxes.file_requests[0].filter, QStringLiteral("Comma Separated Files (*.csv)|*.csv"));
    QVERIFY(boxes.shown.isEmpty());
}

// With usbc_model 1 the title's model text gains a leading U. With export all off, only active
// group b (index 1) is written, and a is skipped although shown.
void TestGroupCsv::active_group_and_usbc_model()
{
    auto st = env.make_state();
    st->syst_class = 1;
    st->edition.usbc_model = 1;
    Grid a(2, 8), b(2, 8);
    b.set_text(1, 1, QStringLiteral("777"));
    ExportGroups groups{{&a, &b}, {true, true}, 1};
    const QString path = run_dialog(*st, groups, false, env.root() + QStringLiteral("/one.csv"));
    QCOMPARE(read_text_lines(path), (QStringList{"Vurel,Export Data UBCD396T", groupcsv::header_line(1),
                                                 "1,\"777\",\"\",\"\",\"\",\"\",\"\""}));
    // CR LF line ends.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().endsWith("\"\"\r\n"));
}

// An empty file_answers list stands for cancelling the chooser: the dialog ends Rejected, says
// nothing, and the folder listing taken before the click is unchanged.
void TestGroupCsv::cancel_writes_nothing()
{
    auto st = env.make_state();
    Grid a(2, 13);
    ExportCsvDialog dlg(*st, ExportGroups{{&a}, {true}, 0});
    const QStringList before = QDir(env.root()).entryList(QDir::Files);
    boxes.file_answers.clear();
    dlg.Command1_Click();
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(QDir(env.root()).entryList(QDir::Files), before);
}

// The parent folder does not exist, so the write fails; the dialog reports it in one message box
// and no file appears.
void TestGroupCsv::unwritable_file_tells()
{
    auto st = env.make_state();
    Grid a(2, 13);
    const QString path = env.root() + QStringLiteral("/missing_dir/out.csv");
    run_dialog(*st, ExportGroups{{&a}, {true}, 0}, false, path);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No access to file or file used by other software")});
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestGroupCsv)
#include "test_group_csv.moc"
