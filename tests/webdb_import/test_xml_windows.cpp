// The XML page windows against the stand-in, and the FCC lookup window.
#include "core/appstate.h"
#include "core/workfile_paths.h"
#include "platform/http.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"
#include "support/webdb_stub_process.h"
#include "webdb_client/import_settings.h"
#include "webdb_client/webdb_settings.h"
#include "webdb_import/fcclook.h"
#include "webdb_import/rr_form1.h"
#include "webdb_import/rr_form1_conv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

namespace {

// Pages are served from the xmlpages folder under the directory the build passes in as
// ZEK_TEST_DATA.
QString data_dir() { return QStringLiteral(ZEK_TEST_DATA "/xmlpages"); }

// Holds one test's environment, application state, local web process and scripted message boxes;
// keys collects, in order, each node key a window adds through target().
struct World
{
    TestEnv env;
    // Declared after env, so env is already built when make_state runs.
    std::unique_ptr<AppState> st = env.make_state();
    WebdbStubProcess stub;
    ui::ScriptedService boxes;
    QStringList keys;

    // Lets a window read and add tree nodes without a real tree: tree_keys returns the keys added
    // so far, and add_node keeps only its key argument and drops the other four.
    xmlpage::SystemTarget target()
    {
        xmlpage::SystemTarget t;
        t.tree_keys = [this] { return keys; };
        t.add_node = [this](const QString &, const QString &key, const QString &, int, int) { keys << key; };
        return t;
    }
    // The stand-in as the page address, an account whose password the import
    // window remembered.
    bool start()
    {
        // The account given to the process must match the user saved and the secret written below;
        // if the process fails to start, nothing is saved.
        if (!stub.start({"--data", data_dir(), "--auth", "scanner:pw,\"x"}))
            return false;
        // The address uses the port the process reports, so each run can get a different port.
        webdb::save_webdb_setting(*st->settings, "url2", QStringLiteral("http://127.0.0.1:%1/apps/xml1.1/").arg(stub.port()));
        webdb::save_webdb_setting(*st->settings, "user", "scanner");
        secrets::write(webdb::password_secret_key(), "pw,\"x");
        return true;
    }
};

// Waits up to 20 seconds until the window has no fetch running; returns false on timeout.
bool idle(XmlPageWindow &w) { return QTest::qWaitFor([&] { return !w.fetching(); }, 20000); }

} // namespace

class TestXmlWindows : public QObject
{
    Q_OBJECT
private slots:
    // Set once before any test, so each World's secrets::write goes to the memory store.
    void initTestCase() { secrets::use_memory_store(); }
    void trunk_window_creates_systems();
    void conventional_window_imports_county();
    void fcc_lookup_data();
    void fcc_lookup();
};

void TestXmlWindows::trunk_window_creates_systems()
{
    World w;
    QVERIFY(w.start());
    QDir(w.st->dirs.work_dir).mkpath("radiorefdownload");
    RrForm1 win(*w.st, w.target());
    // Both account boxes filled: it connects by itself.
    QVERIFY(QTest::qWaitFor([&] { return win.findChild<QComboBox *>("states")->count() == 3; }, 20000));
    QVERIFY(idle(win));
    // Each choice starts a fetch, and waiting for idle between choices keeps one load from
    // overlapping the next.
    win.state_chosen(2);
    QVERIFY(idle(win));
    win.county_chosen(1);
    QVERIFY(idle(win));
    auto *systems = win.findChild<QComboBox *>("systems");
    QCOMPARE(systems->itemText(2), QString("Rhode Island Statewide & Comms - Motorola"));
    // Index 2 is set on the combo and also passed to system_chosen, so both agree on the chosen
    // system.
    systems->setCurrentIndex(2);
    win.system_chosen(2);
    QVERIFY(idle(win));
    QCOMPARE(win.status_text(), QString("Done, data was saved"));
    // No message box may appear; on failure the texts of the boxes shown are printed joined by
    // '|'.
    QVERIFY2(w.boxes.shown.isEmpty(), qPrintable(w.boxes.texts().join('|')));

    auto *sites = win.findChild<QListWidget *>("sites");
    auto *groups = win.findChild<QListWidget *>("groups");
    QCOMPARE(sites->count(), 2);
    QCOMPARE(groups->count(), 3);
    groups->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(win.findChild<QLabel *>("selected_groups")->text(), QString("Selected Groups: 1"));
    // The file name comes from the state code and the system name with each space and '&' turned
    // into '_', so "Statewide & Comms" becomes "Statewide___Comms".
    QVERIFY(QFileInfo(win.listing_path()).fileName().startsWith("output_RI_Rhode_Island_Statewide___Comms"));
    QVERIFY(QFile::exists(win.listing_path()));

    // One system for the second site only.
    sites->item(1)->setCheckState(Qt::Checked);
    // With per_site off, the checked site and the checked group give one system key and one group
    // key.
    win.findChild<QCheckBox *>("per_site")->setChecked(false);
    win.findChild<QPushButton *>("create")->click();
    QCOMPARE(w.keys, QStringList({"SYSTEM1", "group-1- 1"}));
    // The system name is stored cut to 16 characters: "Rhode Island Statewide..." becomes "Rhode
    // Island Sta".
    QCOMPARE(w.st->image.sysdata[1][1], QString("Rhode Island Sta"));
    QCOMPARE(w.st->image.groupdata[1][1][1], QString("Fire"));
    QVERIFY(QFile::exists(channel_workfile(*w.st, 1)));
    // No password reaches an address; the settings never hold it.
    for (const QJsonObject &o : w.stub.requests())
        QVERIFY(!o.value("path").toString().contains("pw"));
    // Turned off so close() does not delete win, which is destroyed again when it leaves scope.
    win.setAttribute(Qt::WA_DeleteOnClose, false);
    win.close();
    QVERIFY(webdb::get_webdb_setting(*w.st->settings, "pass", QString()).isEmpty());
    QVERIFY(!QFile::exists(QDir(w.st->dirs.work_dir).filePath("temppage.txt")));
}

void TestXmlWindows::conventional_window_imports_county()
{
    World w;
    QVERIFY(w.start());
    RrForm1Conv win(*w.st, w.target());
    auto *states = win.findChild<QComboBox *>("states");
    QVERIFY(QTest::qWaitFor([&] { return states->count() == 3; }, 20000));
    QVERIFY(idle(win));
    states->setCurrentIndex(2);
    win.state_chosen(2);
    // Choosing a state also loads its agencies; the test waits for two before it chooses a county.
    QVERIFY(QTest::qWaitFor([&] { return win.findChild<QComboBox *>("agencies")->count() == 2; }, 20000));
    QVERIFY(idle(win));
    win.findChild<QComboBox *>("counties")->setCurrentIndex(1);
    win.county_chosen(1);
    QVERIFY(idle(win));
    QCOMPARE(win.findChild<QLineEdit *>("systemname")->text(), QString("Bristol"));
    auto *subcats = win.findChild<QTreeWidget *>("subcats");
    QCOMPARE(subcats->topLevelItemCount(), 2);
    // The window checks the second subcategory by itself; nothing in the test checks it.
    QCOMPARE(subcats->topLevelItem(1)->checkState(0), Qt::Checked);
    QVERIFY(!win.findChild<QComboBox *>("county_agencies")->isHidden());

    // Create System runs the preview first, then the conversion.
    win.create_Click();
    // Waits until the conversion has added its first node.
    QVERIFY(QTest::qWaitFor([&] { return !w.keys.isEmpty(); }, 20000));
    QCOMPARE(win.status_word(), QString("KLAAR"));
    QCOMPARE(win.findChild<QTreeWidget *>("freqs")->topLevelItemCount(), 3);
    QCOMPARE(w.keys, QStringList({"SYSTEM1", "group-1- 1", "group-1- 2"}));
    QCOMPARE(w.st->image.sysdata[1][1], QString("Bristol"));
    // Field 12 keeps the county's page address, built from its ctid.
    QCOMPARE(w.st->image.sysdata[1][12], QString("https://www.radioreference.com/modules.php?name=RR&ctid=123456"));
    bool ok = false;
    QCOMPARE(read_text_lines(channel_workfile(*w.st, 1), &ok).size(), 5);
    QVERIFY(ok);
    QVERIFY2(w.boxes.shown.isEmpty(), qPrintable(w.boxes.texts().join('|')));
}

// Each row holds the frequency typed, the address expected to open (empty means none) and the
// number of message boxes expected.
void TestXmlWindows::fcc_lookup_data()
{
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("boxes");
    QTest::newRow("state and frequency")
        << "154.430"
        << "https://wireless2.fcc.gov/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts?db_id=19&rows=0&state=RI&freq=154.430"
        << 0;
    QTest::newRow("empty does nothing") << "" << "" << 0;
    // Text with '&' and "state=" is rejected with one box, and no address is opened.
    QTest::newRow("not a frequency") << "154&state=CA" << "" << 1;
}

void TestXmlWindows::fcc_lookup()
{
    QFETCH(QString, freq);
    QFETCH(QString, opened);
    QFETCH(int, boxes);
    TestEnv env;
    auto st = env.make_state();
    ui::ScriptedService service;
    QStringList urls;
    // The opener records each address, fully encoded, and opens nothing.
    shell::set_opener([&](const QUrl &u) { urls << u.toString(QUrl::FullyEncoded); });
    auto *win = new FccLook(*st);
    auto *state = win->findChild<QComboBox *>("Combo1");
    // With fresh settings, the first state offered is AK.
    QCOMPARE(state->currentText(), QString("AK"));
    state->setCurrentIndex(state->findText("RI"));
    win->findChild<QLineEdit *>("Text1")->setText(freq);
    win->findChild<QPushButton *>("Command1")->click();
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(win->address(), opened);
    QCOMPARE(service.shown.size(), boxes);
    win->close(); // the state chosen is the one offered next time
    auto *again = new FccLook(*st);
    QCOMPARE(again->findChild<QComboBox *>("Combo1")->currentText(), QString("RI"));
    delete again;
    // Clearing the opener keeps later tests from writing to urls after it goes out of scope.
    shell::set_opener({});
}

QTEST_MAIN(TestXmlWindows)
#include "test_xml_windows.moc"
