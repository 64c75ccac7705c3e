// The import window against the web database stand-in: log-in with the
// subscription shown, browsing to a county and a trunked system, ticks in the
// trees, auto-connect with its watchdog, and the remembered password.
#include "core/workfile_paths.h"
#include "core/system_tree.h"
#include "mainwindow/system_tree_view.h"
#include "platform/secret_store.h"
#include "platform/textfile.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/window_registry.h"
#include "support/testenv.h"
#include "support/wait_until.h"
#include "support/webdb_stub_process.h"
#include "webdb_client/import_settings.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/webdb_settings.h"
#include "webdb_import/frm_import_rr.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

using namespace webdb;

namespace {
// The comma and quotes test the quoting of stored values, and "secret" is the text later searched
// for in the log and the settings file.
const QString kPassword = QStringLiteral("pw,\"secret\"");

// A state with a trunked system besides its agency and counties.
const char *const kStateWithTrunk =
    "<stid>6</stid><stateName>California</stateName><stateEntityType>County</stateEntityType>"
    "<trsList><item><sid>900</sid><sName>County Trunk</sName><sType>1</sType><sFlavor>3</sFlavor>"
    "<sVoice>2</sVoice><sCity>Springfield</sCity><lastUpdated>2022-07-08</lastUpdated></item></trsList>"
    "<agencyList><item><aid>50</aid><aName>CHP</aName><aType>1</aType></item></agencyList>"
    "<countyList><item><ctid>201</ctid><countyName>Los Angeles</countyName><countyHeader>LA</countyHeader></item>"
    "</countyList>";

// Members are built in the order declared: the state comes from env, the stub serves the files in
// data, and the window is deleted in the destructor before any member goes.
struct World
{
    TestEnv env;
    std::unique_ptr<AppState> st = env.make_state();
    WebdbStubProcess stub;
    QTemporaryDir data;
    QPointer<FrmImportRR> w;

    // Pass false to leave the application key unset.
    explicit World(bool with_key = true)
    {
        if (with_key)
            save_webdb_setting(*st->settings, kAppKeySetting, "87654321");
    }
    ~World() { delete w.data(); }

    // The data folder is always passed, so pages written with data_file before start are what the
    // stub serves.
    bool start(const QStringList &switches = {})
    {
        return stub.start(switches + QStringList{"--data", data.path()});
    }
    void data_file(const QString &op, const QByteArray &xml)
    {
        // One file per SOAP operation name; the QVERIFY inside this helper returns only from the
        // helper.
        QFile f(data.path() + "/" + op + ".xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    FrmImportRR *open()
    {
        // Each call creates a new window and points w at it; a test that opens twice deletes the
        // earlier window itself.
        w = new FrmImportRR(*st, nullptr, stub.base_address());
        w->client().timeout_ms = 10000 * 1000; // 10 s once the test clock has scaled it
        return w;
    }
    template <typename T>
    T *find(const char *name) const
    {
        // Lookup is by object name, and the result is null when no child has that name.
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    // Chooses an entry of a list as the user does.
    void choose(const char *list, const QString &text)
    {
        auto *c = find<QComboBox>(list);
        const int i = c->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void connect_with(const QString &user, const QString &pass)
    {
        find<QLineEdit>("UNameTxt")->setText(user);
        find<QLineEdit>("UPassTxt")->setText(pass);
        // Tests check logged_in right after this click, so the log-in has finished before
        // mouseClick returns.
        QTest::mouseClick(find<QPushButton>("LogInBtn"), Qt::LeftButton);
    }
    // SOAP operation names are matched in request bodies and "wsdl" in paths; each request is
    // counted once.
    int requests_of(const QString &what) const
    {
        int n = 0;
        for (const QJsonObject &r : stub.requests())
            if (r.value("body").toString().contains(what) || r.value("path").toString().contains(what))
                ++n;
        return n;
    }
    QString status() const { return find<QLabel>("lbl_status")->text(); }
};

QTreeWidgetItem *item_with_text(QTreeWidget *t, const QString &start)
{
    // The iterator walks children as well as top-level items, and the first row whose column 0
    // starts with the prefix is returned; null if none does.
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->text(0).startsWith(start))
            return *it;
    return nullptr;
}
} // namespace

class TestFrmImportRR : public QObject
{
    Q_OBJECT
private slots:
    // Secrets stay in memory for the whole run; each test starts with a cleared message record and
    // no stored password.
    void initTestCase() { secrets::use_memory_store(); }
    void init()
    {
        ui::set_service(&m_ui);
        m_ui.clear();
        secrets::remove(password_secret_key());
    }
    void cleanup() { ui::set_service(nullptr); }
    void log_in_and_browse_to_county();
    void zip_code_chooses_state_and_county();
    void trunked_system_and_ticks();
    void import_trunked_system_into_image_and_tree();
    void partly_loaded_system_not_imported();
    void details_cleared_on_each_new_choice_data();
    void details_cleared_on_each_new_choice();
    void failed_log_in_retried_once_by_watchdog();
    void missing_app_key_told_not_firewall();
    void progress_bar_follows_the_fetches_data();
    void progress_bar_follows_the_fetches();
    void no_second_log_in_while_one_runs();
    void password_remembered_only_when_asked();
    void xml_page_windows_open_from_their_buttons_data();
    void xml_page_windows_open_from_their_buttons();

private:
    // Records each message box the window shows, in shown.
    ui::ScriptedService m_ui;
};

void TestFrmImportRR::log_in_and_browse_to_county()
{
    World g;
    QVERIFY(g.start());
    FrmImportRR *w = g.open();
    // debug turns on the SOAP log that is read at the end of this test.
    w->client().debug = true;
    QVERIFY(!w->logged_in());
    QVERIFY(!g.find<QComboBox>("CboState")->isEnabled());

    g.connect_with("dummy", kPassword);
    QVERIFY(w->logged_in());
    QCOMPARE(g.find<QLabel>("Label2_12")->text(), QStringLiteral("12-31-2030"));
    QCOMPARE(g.status(), QStringLiteral("Please select State."));
    QVERIFY(m_ui.shown.isEmpty());
    // The lookup tables are read once logged in; the stored country's states follow.
    QCOMPARE(w->client().tables.modes.size(), 3);
    auto *states = g.find<QComboBox>("CboState");
    QVERIFY(states->isEnabled());
    QCOMPARE(states->itemText(1), QStringLiteral("CA / California"));

    g.choose("CboState", "CA / California");
    auto *counties = g.find<QComboBox>("CboCounty");
    QCOMPARE(counties->count(), 3);
    // The state has agencies and no trunked systems: "Agencies" is taken.
    QVERIFY(g.find<QRadioButton>("TypeOpt_2")->isChecked());
    QVERIFY(!g.find<QRadioButton>("TypeOpt_0")->isEnabled());
    QCOMPARE(g.find<QLabel>("Label1_6")->text(), QStringLiteral("Agency:"));

    g.choose("CboCounty", "Los Angeles");
    QVERIFY(!g.find<QRadioButton>("TypeOpt_2")->isChecked());
    QVERIFY(g.find<QRadioButton>("TypeOpt_1")->isEnabled());
    QVERIFY(!g.find<QRadioButton>("TypeOpt_0")->isEnabled());
    QTest::mouseClick(g.find<QRadioButton>("TypeOpt_1"), Qt::LeftButton);
    QCOMPARE(w->view().tv1_tag, QStringLiteral("StateConv"));
    auto *tv1 = g.find<QTreeWidget>("TV1");
    QCOMPARE(tv1->topLevelItemCount(), 1);
    QCOMPARE(tv1->topLevelItem(0)->text(0), QStringLiteral("Fire"));
    QCOMPARE(tv1->topLevelItem(0)->child(0)->text(0), QStringLiteral("Dispatch / 2 Frequencies"));
    auto *label3 = g.find<QLabel>("Label3");
    // The ticked/total count updates after the tree does, so it is polled rather than read at
    // once.
    QVERIFY(wait_until([&] { return label3->text() == QLatin1String("0 / 4"); }, 20000));

    // Ticking a subcategory ticks its frequencies, in the window and the lists.
    tv1->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
    QCOMPARE(tv1->topLevelItem(0)->child(1)->child(0)->checkState(0), Qt::Checked);
    QVERIFY(wait_until([&] { return label3->text() == QLatin1String("2 / 4"); }, 20000));
    // The lv lists take their ticks from the trees only when they are synced.
    w->sync_listviews();
    QCOMPARE(w->view().lv3.count_checked(), 2);

    // A new choice above empties the views.
    g.choose("CboCounty", "Los Angeles");
    QCOMPARE(tv1->topLevelItemCount(), 0);
    QCOMPARE(w->view().lv3.rows.size(), 0);

    // The debug record names the account but never holds its password.
    QFile log(w->client().soap_log_path());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY(text.contains("Login dummy"));
    QVERIFY(!text.contains("secret"));
}

void TestFrmImportRR::zip_code_chooses_state_and_county()
{
    World g;
    QVERIFY(g.start());
    FrmImportRR *w = g.open();
    auto *zip = g.find<QLineEdit>("ZipCodeTxt");
    zip->setText("90210");
    // Before log-in Return sends nothing, which the request count of zero shows.
    QTest::keyClick(zip, Qt::Key_Return); // before log-in: nothing asked
    QCOMPARE(g.requests_of("getZipcodeInfo"), 0);

    g.connect_with("dummy", kPassword);
    QVERIFY(w->logged_in());
    zip->setText("90210");
    // After log-in a zip code fills in the city, then chooses the state and county and reads the
    // county's data.
    QTest::keyClick(zip, Qt::Key_Return);
    QCOMPARE(g.find<QLabel>("Label2_15")->text(), QStringLiteral("Beverly Hills"));
    QCOMPARE(g.find<QComboBox>("CboState")->currentText(), QStringLiteral("CA / California"));
    QCOMPARE(g.find<QComboBox>("CboCounty")->currentText(), QStringLiteral("Los Angeles"));
    QVERIFY(g.find<QRadioButton>("TypeOpt_1")->isEnabled()); // the county's data was read
}

void TestFrmImportRR::trunked_system_and_ticks()
{
    World g;
    // The page file must be written before start, since the stub reads its data folder from then
    // on.
    g.data_file("getStateInfo", kStateWithTrunk);
    QVERIFY(g.start());
    FrmImportRR *w = g.open();
    g.connect_with("dummy", kPassword);
    QVERIFY(w->logged_in());
    g.choose("CboState", "CA / California");
    QVERIFY(g.find<QRadioButton>("TypeOpt_0")->isEnabled());
    QTest::mouseClick(g.find<QRadioButton>("TypeOpt_0"), Qt::LeftButton);
    QCOMPARE(g.find<QLabel>("Label1_6")->text(), QStringLiteral("Trunk Systems:"));
    g.choose("CboSystem", "County Trunk / Motorola");

    QCOMPARE(w->view().details.type, QStringLiteral("Motorola Type II"));
    QCOMPARE(w->view().details.sites, QStringLiteral("2"));
    auto *tv1 = g.find<QTreeWidget>("TV1");
    auto *tv2 = g.find<QTreeWidget>("tv2");
    QCOMPARE(tv1->topLevelItem(0)->text(0), QStringLiteral("Sites: 2"));
    QCOMPARE(tv2->topLevelItem(0)->text(0), QStringLiteral("TalkGroups: 4"));
    QVERIFY(tv2->isVisibleTo(w));

    // A talkgroup ticked by itself, clicked again: it stays ticked.
    QTreeWidgetItem *tg = item_with_text(tv2, "ID:  1232");
    QVERIFY(tg);
    tg->setCheckState(0, Qt::Checked);
    tg->setCheckState(0, Qt::Unchecked);
    QCOMPARE(tg->checkState(0), Qt::Checked);
    // A site with its frequencies.
    item_with_text(tv1, "Hilltop")->setCheckState(0, Qt::Checked);
    auto *label3 = g.find<QLabel>("Label3");
    QVERIFY(wait_until([&] { return label3->text() == QLatin1String("1 / 2"); }, 20000));

    w->sync_listviews();
    QCOMPARE(w->view().lv1.count_checked(), 1);
    QCOMPARE(w->view().lv2.count_checked(), 2);
    QCOMPARE(w->view().lv4.count_checked(), 1);
    QCOMPARE(w->view().lv5.count_checked(), 0);

    // "Copy To Clipboard" leaves the whole talkgroup list, ticked or not, headers first.
    w->Command3_Click();
    const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
    QCOMPARE(lines.at(0), QStringLiteral("#\tTalkgroup:\tDescription:\tDisplay:\tGroup:\tSubfleet:\t\t"));
    // Splitting on "\r\n" gives the header, two rows, and the empty string after the final line
    // end.
    QCOMPARE(lines.size(), 4); // two rows, and nothing after the last line end
    QVERIFY(lines.at(1).startsWith("0\t1200\t"));
    QVERIFY(lines.at(1).endsWith("\t\t"));

    // "Select All" of the talkgroups.
    QTest::mouseClick(g.find<QPushButton>("Command1_2"), Qt::LeftButton);
    QVERIFY(wait_until([&] { return label3->text() == QLatin1String("2 / 2"); }, 20000));
}

void TestFrmImportRR::import_trunked_system_into_image_and_tree()
{
    World g;
    g.data_file("getStateInfo", kStateWithTrunk);
    QVERIFY(g.start());
    SystemTreeView tree;
    FrmImportRR *w = g.open();
    int quickkeys_told = 0;
    xmlpage::SystemTarget xml;
    xml.quickkeys_changed = [&] { ++quickkeys_told; };
    // The host supplies a free-slot finder over the real tree view, a node adder, and an xml
    // target whose quickkeys_changed is counted.
    w->set_host({[&] { return tree::free_system_index(tree.keys(), g.st->max_systems()); },
                 [&](const TreeNode &n) { tree.add_node(n.parent_key, n.key, n.text, n.picture, n.selected_picture); },
                 xml});
    g.connect_with("dummy", kPassword);
    g.choose("CboState", "CA / California");
    QTest::mouseClick(g.find<QRadioButton>("TypeOpt_0"), Qt::LeftButton);
    g.choose("CboSystem", "County Trunk / Motorola");

    // Two sites: nothing ticked is refused and leaves everything as it was.
    QTest::mouseClick(g.find<QPushButton>("Command2"), Qt::LeftButton);
    QCOMPARE(m_ui.shown.size(), 1);
    QCOMPARE(m_ui.shown.at(0).text, QStringLiteral("Please select at least one site."));
    QVERIFY(tree.keys().isEmpty());
    QCOMPARE(quickkeys_told, 0);

    item_with_text(g.find<QTreeWidget>("TV1"), "Hilltop")->setCheckState(0, Qt::Checked);
    item_with_text(g.find<QTreeWidget>("tv2"), "Police")->setCheckState(0, Qt::Checked);
    // With this option chosen, the name typed in Text10 becomes the system name.
    QTest::mouseClick(g.find<QRadioButton>("option1_2"), Qt::LeftButton);
    g.find<QLineEdit>("Text10")->setText("My Trunk");
    QTest::mouseClick(g.find<QPushButton>("Command2"), Qt::LeftButton);
    // A successful import adds no further message box.
    QCOMPARE(m_ui.shown.size(), 1);

    QCOMPARE(g.st->image.sysdata[1][1], QStringLiteral("My Trunk"));
    QVERIFY(tree.find(tree::system_key(1)));
    QVERIFY(tree.find(tree::group_key(1, 1)));
    QCOMPARE(tree.find(tree::group_key(1, 1))->parent(), tree.find(tree::system_key(1)));
    const QString file = read_text_lines(channel_workfile(*g.st, 1)).join('\n');
    QVERIFY(file.contains("1200"));
    // Both talkgroup ids are written, since ticking the Police category covers them.
    QVERIFY(file.contains("1232"));
    QVERIFY(!g.st->image.trunkfreqs[1][1][1].isEmpty());
    // The system parameters window recounts its QuickKeys.
    QCOMPARE(quickkeys_told, 1);
}

void TestFrmImportRR::partly_loaded_system_not_imported()
{
    World g;
    g.data_file("getStateInfo", kStateWithTrunk);
    // The getTrsTalkgroups call fails at the stub while the other calls succeed.
    QVERIFY(g.start({"--fault", "getTrsTalkgroups"}));
    SystemTreeView tree;
    FrmImportRR *w = g.open();
    w->set_host({[&] { return tree::free_system_index(tree.keys(), g.st->max_systems()); },
                 [&](const TreeNode &n) { tree.add_node(n.parent_key, n.key, n.text, n.picture, n.selected_picture); },
                 {}});
    g.connect_with("dummy", kPassword);
    g.choose("CboState", "CA / California");
    QTest::mouseClick(g.find<QRadioButton>("TypeOpt_0"), Qt::LeftButton);
    // Snapshots taken before the system is chosen, compared after the refused import.
    const auto sysdata = g.st->image.sysdata;
    const auto trsdata = g.st->image.trsdata;
    g.choose("CboSystem", "County Trunk / Motorola");
    // The failed calls are told once; the sites and categories that came in stay shown.
    QCOMPARE(m_ui.shown.size(), 1);
    QVERIFY(w->view().partly_loaded);
    QTreeWidgetItem *site = item_with_text(g.find<QTreeWidget>("TV1"), "Hilltop");
    QTreeWidgetItem *group = item_with_text(g.find<QTreeWidget>("tv2"), "Police");
    QVERIFY(site && group);
    site->setCheckState(0, Qt::Checked);
    group->setCheckState(0, Qt::Checked);
    const QString text1 = g.find<QLineEdit>("Text1")->text();

    QTest::mouseClick(g.find<QPushButton>("Command2"), Qt::LeftButton);
    // The second box comes from Command2, which refuses to import a partly loaded system.
    QCOMPARE(m_ui.shown.size(), 2);
    QCOMPARE(m_ui.shown.at(1).text, QStringLiteral("Part of this system could not be read from the database, so "
                                                   "nothing was imported. Please choose the system again."));
    QVERIFY(g.st->image.sysdata == sysdata);
    QVERIFY(g.st->image.trsdata == trsdata);
    QVERIFY(!g.st->image.groupdata.built(1));
    QVERIFY(!QFileInfo(channel_workfile(*g.st, 1)).exists());
    QVERIFY(tree.keys().isEmpty());
    // The refusal leaves the text fields as they were.
    QCOMPARE(g.find<QLineEdit>("Text1")->text(), text1);
}

void TestFrmImportRR::details_cleared_on_each_new_choice_data()
{
    QTest::addColumn<QString>("list"); // the list chosen from, or empty for the agency kind
    QTest::addColumn<QString>("entry");
    QTest::newRow("state") << "CboState" << "CA / California";
    QTest::newRow("county") << "CboCounty" << "Los Angeles";
    // An empty list name clicks the agency type option instead of choosing from a list.
    QTest::newRow("kind") << QString() << QString();
    // Choosing the placeholder entry also clears the details.
    QTest::newRow("system") << "CboSystem" << "   >>> Select <<<";
}

void TestFrmImportRR::details_cleared_on_each_new_choice()
{
    QFETCH(QString, list);
    QFETCH(QString, entry);
    World g;
    g.data_file("getStateInfo", kStateWithTrunk);
    QVERIFY(g.start());
    FrmImportRR *w = g.open();
    g.connect_with("dummy", kPassword);
    g.choose("CboState", "CA / California");
    QTest::mouseClick(g.find<QRadioButton>("TypeOpt_0"), Qt::LeftButton);
    g.choose("CboSystem", "County Trunk / Motorola");
    QCOMPARE(w->view().details.type, QStringLiteral("Motorola Type II"));
    QVERIFY(!w->view().details.sites.isEmpty());

    if (list.isEmpty())
        QTest::mouseClick(g.find<QRadioButton>("TypeOpt_2"), Qt::LeftButton);
    else
        g.choose(list.toLatin1().constData(), entry);
    const TrsDetailLabels &d = w->view().details;
    for (const QString &label : {d.type, d.flavor, d.voice, d.fleetmap, d.updated, d.sysid, d.sites, d.groups, d.ct,
                                 d.wacn, d.lat, d.lon, d.band})
        QVERIFY2(label.isEmpty(), qPrintable(label));
    QVERIFY(d.bandplan.isEmpty());
    // After clearing, the fleet map codes are eight empty strings rather than an empty list.
    QCOMPARE(d.fm_codes, QStringList(8));
}

void TestFrmImportRR::failed_log_in_retried_once_by_watchdog()
{
    World g;
    // The stub refuses connections, and saved credentials with the remember flag make the window
    // connect by itself on open.
    QVERIFY(g.start({"--closed"}));
    save_credentials(*g.st->settings, Credentials{"dummy", kPassword, true});
    FrmImportRR *w = g.open();
    // Auto-connect, its failure, then one retry from the watchdog.
    QVERIFY(wait_until([&] { return w->login_runs() == 2; }, 10000));
    QCOMPARE(w->windowTitle(), QStringLiteral("t5"));
    QCOMPARE(g.status(), QStringLiteral("INIT not ok, check firewall settings."));
    QVERIFY(!w->logged_in());
    QVERIFY(!m_ui.shown.isEmpty());
    QTest::qWait(300); // ten watchdog periods at the test clock: nothing more
    QCOMPARE(w->login_runs(), 2);
    // The watchdog fired only once.
    QCOMPARE(w->watchdog_count(), 1);
}

void TestFrmImportRR::missing_app_key_told_not_firewall()
{
    World g(false);
    QVERIFY(g.start());
    FrmImportRR *w = g.open();
    g.connect_with("dummy", kPassword);
    QVERIFY(!w->logged_in());
    // Without an application key, the status names the missing key instead of the firewall.
    QCOMPARE(g.status(), QStringLiteral("INIT not ok, no application key for the web database."));
    // One box: the settings file and the line to add to it.
    QCOMPARE(m_ui.shown.size(), 1);
    const QString text = m_ui.shown.at(0).text;
    QVERIFY2(text.contains("Vurel\\Kovalt\\settings\\appkey=<your application key>"), qPrintable(text));
    QVERIFY2(text.contains(g.env.settings_file()), qPrintable(text));
    QVERIFY(!text.contains("firewall"));
    // Not even the service description is requested when the key is missing.
    QCOMPARE(g.requests_of("wsdl"), 0);

    // Written into the file as the box says, the key is taken on the next Connect.
    const SettingsStore::HandLine at = g.st->settings->hand_line(kWebdbSettingsKey, kAppKeySetting, "12345678");
    {
        QFile f(g.env.settings_file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        // Appended at the end of the file; the next Connect then finds the key.
        f.write(("\n" + at.section + "\n" + at.line + "\n").toUtf8());
    }
    g.connect_with("dummy", kPassword);
    QVERIFY(w->logged_in());
    const QList<QJsonObject> soap = g.stub.soap_requests();
    QVERIFY(!soap.isEmpty());
    // The key written by hand is the one sent in the auth part of the last SOAP request.
    QCOMPARE(soap.last().value("auth").toObject().value("appKey").toString(), QStringLiteral("12345678"));
}

void TestFrmImportRR::progress_bar_follows_the_fetches_data()
{
    QTest::addColumn<bool>("trunk");
    QTest::newRow("county of four subcategories") << false;
    QTest::newRow("system of four talkgroup categories") << true;
}

// The bar moves with each fetch up to 100 and is set back when the trees are
// shown; the window keeps handling events while the fetches wait.
void TestFrmImportRR::progress_bar_follows_the_fetches()
{
    QFETCH(bool, trunk);
    World g;
    g.data_file("getStateInfo", kStateWithTrunk);
    QByteArray subcats, cats;
    for (int i = 1; i <= 4; ++i) {
        // Four subcategories and four talkgroup categories: four fetches either way, each adding
        // 25 to the bar.
        subcats += "<item><scid>7" + QByteArray::number(i) + "</scid><scName>Sub " + QByteArray::number(i) +
                   "</scName></item>";
        cats += "<item><tgCid>3" + QByteArray::number(i) + "</tgCid><sid>900</sid><tgCname>Cat " +
                QByteArray::number(i) + "</tgCname></item>";
    }
    // With nil trunk and agency lists, only the conventional subcategories are fetched for this
    // county.
    g.data_file("getCountyInfo", "<ctid>201</ctid><countyName>Los Angeles</countyName><cats><item><cid>7</cid>"
                                 "<cName>Fire</cName><subcats>" + subcats + "</subcats></item></cats>"
                                 "<trsList xsi:nil=\"true\"/><agencyList xsi:nil=\"true\"/>");
    g.data_file("getTrsTalkgroupCats", cats);
    // Each reply is delayed by 20, so the zero-interval timer can tick while a fetch waits.
    QVERIFY(g.start({"--slow", "20"}));
    FrmImportRR *w = g.open();
    g.connect_with("dummy", kPassword);
    QVERIFY(w->logged_in());
    g.choose("CboState", "CA / California");

    auto *bar = g.find<QProgressBar>("ProgressBar2");
    QList<int> values;
    int ticks = 0, ticks_before_full = -1;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    // The lambdas capture locals declared after g, so the connection is cut before they go out of
    // scope.
    const QMetaObject::Connection seen = connect(bar, &QProgressBar::valueChanged, [&](int v) {
        values << v;
        if (v == 100)
            ticks_before_full = ticks;
    });
    tick.start(0);
    if (trunk) {
        QTest::mouseClick(g.find<QRadioButton>("TypeOpt_0"), Qt::LeftButton);
        g.choose("CboSystem", "County Trunk / Motorola");
        QCOMPARE(g.find<QTreeWidget>("tv2")->topLevelItem(0)->childCount(), 4);
    } else {
        g.choose("CboCounty", "Los Angeles");
        QTest::mouseClick(g.find<QRadioButton>("TypeOpt_1"), Qt::LeftButton);
        QCOMPARE(g.find<QTreeWidget>("TV1")->topLevelItem(0)->childCount(), 4);
    }
    tick.stop();
    disconnect(seen);
    // 25, 50, 75 and 100 for the four fetches, then 0 when the trees are shown.
    QCOMPARE(values, (QList<int>{25, 50, 75, 100, 0}));
    // Ticks before the bar reached 100 show the event loop ran during the fetches.
    QVERIFY(ticks_before_full > 0);
    QCOMPARE(bar->value(), 0);
}

void TestFrmImportRR::no_second_log_in_while_one_runs()
{
    World g;
    // The delay of 120 keeps the automatic log-in waiting while the Connect click at 60 ms
    // arrives.
    QVERIFY(g.start({"--slow", "120"}));
    save_credentials(*g.st->settings, Credentials{"dummy", kPassword, true});
    FrmImportRR *w = g.open();
    // The watchdog runs out, and the user presses Connect, while the first log-in waits.
    QTimer::singleShot(60, w, [w] { w->LogInBtn_Click(); });
    QVERIFY(wait_until([&] { return w->logged_in(); }, 20000));
    QTest::qWait(100);
    QCOMPARE(w->login_runs(), 1);
    // One service description and one user-data request show the second log-in never started.
    QCOMPARE(g.requests_of("wsdl"), 1);
    QCOMPARE(g.requests_of("getUserData"), 1);
    QCOMPARE(w->watchdog_count(), 0);
}

void TestFrmImportRR::password_remembered_only_when_asked()
{
    World g;
    QVERIFY(g.start());
    for (bool remember : {true, false}) {
        FrmImportRR *w = g.open();
        g.find<QLineEdit>("UNameTxt")->setText("dummy");
        g.find<QLineEdit>("UPassTxt")->setText(kPassword);
        g.find<QCheckBox>("chkRemember")->setChecked(remember);
        // Closing deletes the window, which nulls g.w; the loop waits for that before reading the
        // settings.
        QVERIFY(w->close());
        QVERIFY(wait_until([&] { return g.w.isNull(); }, 20000));
        // Flushed so the file read below reflects what the window saved.
        g.st->settings->sync();
        QFile f(g.env.settings_file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The password never reaches the settings file, only the secret store, and only when the
        // box was ticked.
        QVERIFY(!QString::fromUtf8(f.readAll()).contains("secret"));
        QCOMPARE(secrets::read(password_secret_key()).has_value(), remember);

        // Opened again: the password is back only when it was remembered, and
        // only then does the window connect by itself.
        w = g.open();
        QCOMPARE(g.find<QLineEdit>("UNameTxt")->text(), QStringLiteral("dummy"));
        QCOMPARE(g.find<QLineEdit>("UPassTxt")->text(), remember ? kPassword : QString());
        QCOMPARE(g.find<QCheckBox>("chkRemember")->isChecked(), remember);
        if (remember)
            QVERIFY(wait_until([&] { return w->logged_in(); }, 10000));
        else
            QVERIFY(!wait_until([&] { return w->login_runs() > 0; }, 100));
        delete w;
    }
}

void TestFrmImportRR::xml_page_windows_open_from_their_buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("trunked") << "cmdXmlTrunk" << "rrForm1";
    QTest::newRow("conventional") << "cmdXmlConv" << "rrForm1_conv";
}

void TestFrmImportRR::xml_page_windows_open_from_their_buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    World world;
    QVERIFY(world.start());
    // Shown first so the window it opens can be checked for visibility.
    world.open()->show();
    auto *b = world.find<QPushButton>(button.toLatin1().constData());
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    // The opened window is looked up by its registered name.
    QPointer<QWidget> opened = forms::find_form(window);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    // A second click brings the same window forward, not a second one.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(forms::find_form(window), opened.data());
    // Deleted so it does not remain registered for later tests.
    delete opened.data();
}

// The full application main is used because this test builds widgets and uses the clipboard.
QTEST_MAIN(TestFrmImportRR)
#include "test_frm_import_rr.moc"
