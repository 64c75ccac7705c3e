// The web database client against the stand-in service: log-in, every
// operation's request and result table, and the failure roads.
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "support/testenv.h"
#include "support/webdb_stub_process.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/webdb_settings.h"

#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>

using namespace webdb;

namespace {
// The password holds '<' and '&', so requests must escape it in XML, and the logs are checked
// against both its raw and its escaped forms.
const QString kPassword = QStringLiteral("s3cret<&pw");
const QString kAppKey = QStringLiteral("87654321");
// Time-outs go through the timing layer, which TestEnv scales by 1/1000:
// these give 10 s and 1 s.
constexpr int kCallTimeout = 10000 * 1000;
constexpr int kShortTimeout = 1000 * 1000;

// Children of the request's method element: name and text, authInfo's own
// children as "authInfo/username" and so on.
QStringList method_children(const QString &body)
{
    // Depth counts open elements: envelope 1, body 2, the method element 3, its parameters 4, and
    // the fields inside a parameter 5.
    QStringList out;
    QXmlStreamReader r(body);
    int depth = 0;
    QString parent, name, text;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 4)
                parent = r.name().toString();
            // The name is reset at each element of depth 4 or 5, and text collects across
            // character events until that element's end tag.
            if (depth >= 4) {
                name = (depth == 5 ? parent + "/" : QString()) + r.name().toString();
                text.clear();
            }
        } else if (t == QXmlStreamReader::Characters) {
            text += r.text();
        } else if (t == QXmlStreamReader::EndElement) {
            // A plain parameter or a field of authInfo is emitted as name=text when it closes.
            // authInfo itself emits just "authInfo" after its fields, which tests use to check it
            // comes last.
            if (depth == 5 || (depth == 4 && parent != QLatin1String("authInfo")))
                out << name + "=" + text;
            if (depth == 4 && parent == QLatin1String("authInfo"))
                out << QStringLiteral("authInfo");
            --depth;
        }
    }
    return out;
}

// The members are built in order: the environment, the state from it, then the stub process. start
// must succeed before client is used.
struct Fixture
{
    TestEnv env;
    std::unique_ptr<AppState> st = env.make_state();
    WebdbStubProcess stub;
    std::unique_ptr<Client> client;

    bool start(const QStringList &switches = {}, bool with_key = true)
    {
        // with_key false leaves the application key unset, for the tests about its absence.
        if (with_key)
            save_webdb_setting(*st->settings, kAppKeySetting, kAppKey);
        if (!stub.start(switches))
            return false;
        client = std::make_unique<Client>(st->settings.get());
        // Index 1 is the local address choice, pointed at the stub's own base address.
        client->location = Location{1, stub.base_address()};
        client->username = QStringLiteral("dummy");
        client->password = kPassword;
        client->soap_folder = env.appdata() + QStringLiteral("/vurelsoap/ZEK396Pro");
        client->documents_folder = env.documents();
        client->timeout_ms = kCallTimeout;
        return true;
    }
    // Gives an empty text for a missing file, so an empty result covers both no file and an empty
    // one.
    QString read(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// One operation: how to call it, the parameters it must send and a check of its table.
struct OpCase
{
    // tag names the data row. operation is the SOAP operation the stub must record. params are the
    // expected method children before the authInfo username, and check inspects the tables
    // afterwards.
    const char *tag;
    const char *operation;
    std::function<bool(Client &)> call;
    QStringList params;
    std::function<void(const Tables &)> check;
};

const QList<OpCase> &op_cases()
{
    // Built once and shared by operations_data and operations, so a row's index picks the same
    // case in both.
    static const QList<OpCase> cases = {
        {"getUserData", "getUserData", [](Client &c) { return c.ws_getUserData(); }, {},
         [](const Tables &t) {
             QCOMPARE(t.user.username, QStringLiteral("dummy"));
             QCOMPARE(t.user.sub_expire_date, QStringLiteral("12-31-2030"));
         }},
        {"getMode", "getMode", [](Client &c) { return c.ws_getMode(0); }, {"mode=0"},
         [](const Tables &t) {
             QCOMPARE(t.modes.size(), 3);
             QCOMPARE(t.modes[0].mode, 1);
             QCOMPARE(t.modes[1].mode, 0); // above 32767
             QCOMPARE(t.modes[2].mode, 0); // not a number
             QCOMPARE(t.modes[2].modeName, QStringLiteral("NFM"));
         }},
        {"getTrsFlavor", "getTrsFlavor", [](Client &c) { return c.ws_getTrsFlavor(0); }, {"id=0"},
         [](const Tables &t) {
             QCOMPARE(t.trsflavor.size(), 1);
             QCOMPARE(t.trsflavor[0].sFlavor, 3);
             QCOMPARE(t.trsflavor[0].sFlavorDescr, QStringLiteral("Smartnet"));
         }},
        {"getCountryInfo", "getCountryInfo", [](Client &c) { return c.ws_getCountryInfo(1); }, {"coid=1"},
         [](const Tables &t) {
             QCOMPARE(t.states.size(), 3);
             QCOMPARE(t.states[1].stateCode, QStringLiteral("FL"));
             QCOMPARE(t.states[2].stid, 0); // an item without fields
             QCOMPARE(state_name_by_id(t, 6), QStringLiteral("California"));
             QCOMPARE(state_name_by_id(t, 99), QStringLiteral("Unknown"));
         }},
        {"getStateInfo", "getStateInfo", [](Client &c) { return c.ws_getStateInfo(6); }, {"stid=6"},
         [](const Tables &t) {
             QCOMPARE(t.state_info.stateEntityType, QStringLiteral("County"));
             QCOMPARE(t.state_info.trs.size(), 0);
             QCOMPARE(t.state_info.agencies.size(), 1);
             QCOMPARE(t.state_info.agencies[0].aName, QStringLiteral("CHP, Coastal")); // list names unchanged
             QCOMPARE(county_name_by_id(t, 202), QStringLiteral("Orange, South"));
         }},
        {"getCountyInfo", "getCountyInfo", [](Client &c) { return c.ws_getCountyInfo(201); }, {"ctid=201"},
         [](const Tables &t) {
             const CountyInfo &c = t.county_info;
             QCOMPARE(c.countyName, QStringLiteral("Los Angeles, City"));
             QCOMPARE(c.lon, -118.25);
             QCOMPARE(c.cats.size(), 1);
             QCOMPARE(c.cats[0].subcats.size(), 2);
             QCOMPARE(c.cats[0].subcats[1].scName, QStringLiteral("Tac"));
             QCOMPARE(c.trs.size(), 0);
             QCOMPARE(c.agencies.size(), 2);
         }},
        {"getAgencyInfo", "getAgencyInfo", [](Client &c) { return c.ws_getAgencyInfo(50); }, {"aid=50"},
         [](const Tables &t) {
             const AgencyInfo &a = t.agency_info;
             QCOMPARE(a.agencyName, QStringLiteral("Sheriff; County"));
             QCOMPARE(a.cats.size(), 2);
             QCOMPARE(a.cats[0].subcats[0].scName, QStringLiteral("North; East"));
             QCOMPARE(a.cats[0].subcats[0].range, 10.0);
             QCOMPARE(a.cats[1].subcats.size(), 0);
         }},
        {"getSubcatFreqs", "getSubcatFreqs", [](Client &c) { return c.ws_getSubcatFreqs(71); }, {"scid=71"},
         [](const Tables &t) {
             QCOMPARE(t.subcat_freqs.size(), 2);
             const SubcatFreq &f = t.subcat_freqs[0];
             QCOMPARE(f.out, 154.43);
             QCOMPARE(f.in, 0.0);
             QCOMPARE(f.descr, QStringLiteral("Dispatch; main"));
             QCOMPARE(f.alpha, QStringLiteral("FD;DISP"));
             QCOMPARE(f.tags.size(), 1);
             QCOMPARE(f.tags[0].tagId, 3);
             QCOMPARE(t.subcat_freqs[1].out, 460.025);
             QCOMPARE(t.subcat_freqs[1].tags.size(), 0);
             QCOMPARE(t.subcat_freqs[1].sort, 2);
         }},
        {"getZipcodeInfo", "getZipcodeInfo", [](Client &c) { return c.ws_getZipcodeInfo(90210); }, {"zipcode=90210"},
         [](const Tables &t) {
             QCOMPARE(t.zip_info.city, QStringLiteral("Beverly Hills"));
             QCOMPARE(t.zip_info.lat, QStringLiteral("34.09"));
             QCOMPARE(t.zip_info.ctid, 201);
         }},
        {"getTrsDetails", "getTrsDetails", [](Client &c) { return c.ws_getTrsDetails(900); }, {"sid=900"},
         [](const Tables &t) {
             const TrsDetails &d = t.trs_details;
             QCOMPARE(d.sName, QStringLiteral("County Trunk"));
             QCOMPARE(d.county_ids, (QList<qint32>{201, 202}));
             QCOMPARE(d.state_ids, QList<qint32>{6});
             QCOMPARE(d.sysids.size(), 1);
             QCOMPARE(d.sysids[0].wacn, QStringLiteral("BEE00"));
             QCOMPARE(d.bandplan.size(), 2);
             QCOMPARE(d.bandplan[1].offset, QStringLiteral("0"));
             QVERIFY(!d.has_fleetmap);
             QVERIFY(d.fleetmap.isEmpty());
         }},
        {"getTrsSites", "getTrsSites", [](Client &c) { return c.ws_getTrsSites(900); }, {"sid=900"},
         [](const Tables &t) {
             QCOMPARE(t.sites.size(), 2);
             const Site &s = t.sites[0];
             QCOMPARE(s.siteNumber, 11);
             QVERIFY(s.siteCtid.isEmpty()); // "Null"
             QCOMPARE(s.licenses, QStringList{"WQA123"});
             QCOMPARE(s.freqs.size(), 2);
             QCOMPARE(s.freqs[0].freq, 851.0125);
             QCOMPARE(s.freqs[0].use, QStringLiteral("d"));
             QCOMPARE(t.sites[1].siteCtid, QStringLiteral("201"));
             QCOMPARE(t.sites[1].freqs.size(), 0);
         }},
        {"getTrsTalkgroupCats", "getTrsTalkgroupCats", [](Client &c) { return c.ws_getTrsTalkgroupCats(900); },
         {"sid=900"},
         [](const Tables &t) {
             QCOMPARE(t.tgcats.size(), 2);
             QCOMPARE(t.tgcats[0].tgCname, QStringLiteral("Police"));
             QCOMPARE(t.tgcats[1].tgCname, QStringLiteral("All"));
             QCOMPARE(tgcat_name_by_id(t, 31), QStringLiteral("Police"));
         }},
        {"getTrsTalkgroups", "getTrsTalkgroups",
         [](Client &c) {
             // The first argument, 1, picks the category slot for the results and is not sent.
             // tgcats must therefore already hold two entries, and the answer lands in tgcats[1]
             // while tgcats[0] stays empty.
             c.tables.tgcats = {TalkgroupCat{}, TalkgroupCat{}};
             return c.ws_getTrsTalkgroups(1, 900, 31, 0, 0);
         },
         {"sid=900", "tgCid=31", "tgTag=0", "tgDec=0"},
         [](const Tables &t) {
             QCOMPARE(t.tgcats[0].talkgroups.size(), 0);
             const QList<Talkgroup> &g = t.tgcats[1].talkgroups;
             QCOMPARE(g.size(), 2);
             QCOMPARE(g[0].tgDescr, QStringLiteral("Dispatch; North"));
             QCOMPARE(g[0].tgAlpha, QStringLiteral("PD;N"));
             QCOMPARE(g[0].tags.size(), 1);
             QCOMPARE(g[1].tags.size(), 0);
             QCOMPARE(g[1].tgDate, QStringLiteral("2022-02-03")); // read after a nil tag list
         }},
    };
    return cases;
}
} // namespace

class TestSoapClient : public QObject
{
    Q_OBJECT
private slots:
    void login_fetches_description_and_lookups();
    void operations_data();
    void operations();
    void description_failures_data();
    void description_failures();
    void call_failures_data();
    void call_failures();
    void missing_operation_sends_nothing();
    void no_application_key_sends_nothing();
    void app_key_as_written_data();
    void app_key_as_written();
    void debug_log_masks_secrets();
    void one_call_at_a_time();
};

void TestSoapClient::login_fetches_description_and_lookups()
{
    Fixture fx;
    QVERIFY(fx.start({"--auth", "dummy:" + kPassword}));
    Client &c = *fx.client;
    // init_soap fetches the service description and keeps a copy in the cache file; message stays
    // empty on success.
    QVERIFY2(c.init_soap(), qPrintable(c.message()));
    QVERIFY2(c.message().isEmpty(), qPrintable(c.message()));
    QCOMPARE(c.description().target_namespace, QStringLiteral("urn:webdb-stub"));
    QVERIFY(c.description_cache_path().endsWith("Local.wsdl"));
    QVERIFY(fx.read(c.description_cache_path()).contains("<definitions"));

    // The lookups are called in a fixed order, which the per-request check below compares against.
    QVERIFY(c.ws_getUserData());
    QCOMPARE(c.tables.user.sub_expire_date, QStringLiteral("12-31-2030"));
    QVERIFY(c.ws_getTrsFlavor(0));
    QVERIFY(c.ws_getTrsType(0));
    QVERIFY(c.ws_getTrsVoice(0));
    QVERIFY(c.ws_getMode(0));
    QVERIFY(c.ws_getTag(0));
    QCOMPARE(c.tables.trstype.size(), 2);
    QCOMPARE(c.tables.trstype[1].sTypeDescr, QStringLiteral("EDACS"));
    QCOMPARE(c.tables.trsvoice[0].sVoice, 2);
    QCOMPARE(c.tables.tags[0].tagDescr, QStringLiteral("Law Dispatch"));

    // The description: GET of "?wsdl&v=4", answered once the account is given as HTTP credentials.
    QList<QJsonObject> gets;
    for (const QJsonObject &r : fx.stub.requests())
        if (r.value("method") == "GET")
            gets << r;
    QVERIFY(!gets.isEmpty());
    for (const QJsonObject &g : gets)
        QCOMPARE(g.value("path").toString(), QStringLiteral("/soap2/?wsdl&v=4"));
    // Only the last description request must carry credentials, so the earlier ones may have gone
    // out without them.
    QVERIFY(gets.last().value("authorized").toBool());
    const QList<QJsonObject> soap = fx.stub.soap_requests();
    const QStringList ops = {"getUserData", "getTrsFlavor", "getTrsType", "getTrsVoice", "getMode", "getTag"};
    QCOMPARE(soap.size(), ops.size());
    // Each call sends exactly one SOAP request, in the order made, with the target namespace, a
    // quoted SOAPAction of namespace#operation, and the password and application key in full.
    for (int i = 0; i < ops.size(); ++i) {
        const QJsonObject &r = soap[i];
        QCOMPARE(r.value("operation").toString(), ops[i]);
        QCOMPARE(r.value("namespace").toString(), QStringLiteral("urn:webdb-stub"));
        QCOMPARE(r.value("soapaction").toString(), "\"urn:webdb-stub#" + ops[i] + "\"");
        const QJsonObject auth = r.value("auth").toObject();
        QCOMPARE(auth.value("username").toString(), QStringLiteral("dummy"));
        QCOMPARE(auth.value("password").toString(), kPassword);
        QCOMPARE(auth.value("appKey").toString(), kAppKey);
        QCOMPARE(auth.value("version").toString(), QStringLiteral("4"));
        // authInfo must be the method's last child, with username, password, appKey and version in
        // that order.
        const QStringList children = method_children(r.value("body").toString());
        QCOMPARE(children.last(), QStringLiteral("authInfo"));
        const int a = children.indexOf("authInfo/username=dummy");
        QVERIFY(a >= 0);
        QVERIFY(children.at(a + 1).startsWith("authInfo/password="));
        QVERIFY(children.at(a + 2).startsWith("authInfo/appKey="));
        QCOMPARE(children.at(a + 3), QStringLiteral("authInfo/version=4"));
        QVERIFY(r.value("body").toString().contains("Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""));
    }
}

void TestSoapClient::operations_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("utf16"); // the answer in UTF-16 behind a byte-order mark
    // Every case runs once in UTF-8, and getUserData and getSubcatFreqs run a second time with the
    // answer in UTF-16.
    for (int i = 0; i < op_cases().size(); ++i)
        QTest::newRow(op_cases()[i].tag) << i << false;
    for (int i = 0; i < op_cases().size(); ++i)
        if (QLatin1String(op_cases()[i].tag) == "getUserData" || QLatin1String(op_cases()[i].tag) == "getSubcatFreqs")
            QTest::newRow(qPrintable(QString::fromLatin1(op_cases()[i].tag) + ", UTF-16")) << i << true;
}

void TestSoapClient::operations()
{
    QFETCH(int, index);
    const OpCase &oc = op_cases()[index];
    QFETCH(bool, utf16);
    Fixture fx;
    // --utf16 names the one operation whose answer the stub encodes that way.
    QVERIFY(fx.start(utf16 ? QStringList{"--utf16", QString::fromLatin1(oc.operation)} : QStringList{}));
    QVERIFY(fx.client->init_soap());
    QVERIFY2(oc.call(*fx.client), qPrintable(fx.client->message()));
    QVERIFY(fx.client->message().isEmpty());
    const QList<QJsonObject> soap = fx.stub.soap_requests();
    QCOMPARE(soap.size(), 1);
    QCOMPARE(soap[0].value("operation").toString(), QString::fromLatin1(oc.operation));
    // getCountyInfo alone goes to the target namespace followed by "/".
    QCOMPARE(soap[0].value("namespace").toString(),
             QStringLiteral("urn:webdb-stub") + (QLatin1String(oc.operation) == "getCountyInfo" ? "/" : ""));
    QStringList children = method_children(soap[0].value("body").toString());
    // The children before the authInfo username are the operation's own parameters, compared in
    // order with the case's list.
    QCOMPARE(children.mid(0, children.indexOf("authInfo/username=dummy")), oc.params);
    oc.check(fx.client->tables);
}

void TestSoapClient::description_failures_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("message");
    // Each row breaks the description fetch in a different way, and its message is matched as a
    // substring of the whole text.
    QTest::newRow("not found") << QStringList{"--wsdl-status", "404"} << "HTTP connect error: HTTP status 404";
    QTest::newRow("html page") << QStringList{"--wsdl-html"} << "can't be read: not well-formed";
    QTest::newRow("doctype") << QStringList{"--wsdl-doctype"} << "document type declaration";
    QTest::newRow("wrong credentials") << QStringList{"--auth", "other:pw"} << "HTTP connect error";
    QTest::newRow("closed port") << QStringList{"--closed"} << "Error, Can not connect to server.";
}

void TestSoapClient::description_failures()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, message);
    Fixture fx;
    QVERIFY(fx.start(switches));
    Client &c = *fx.client;
    // A cache file and earlier fetched text are set up first, to show that a failed fetch leaves
    // the old file untouched and still empties the description.
    QDir().mkpath(c.soap_folder);
    QFile old(c.description_cache_path());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier description\r\n");
    old.close();
    c.set_fetched_text("earlier");

    QVERIFY(!c.init_soap());
    QVERIFY2(c.message().contains(message), qPrintable(c.message()));
    QVERIFY(c.message().contains("Error, can't load WSDL site, check firewall settings"));
    QCOMPARE(fx.read(c.description_cache_path()), QStringLiteral("earlier description\r\n"));
    QVERIFY(c.description().empty());
    // A call afterwards sends nothing.
    QVERIFY(!c.ws_getUserData());
    QVERIFY(c.message().contains("getUserData"));
    QVERIFY(fx.stub.soap_requests().isEmpty());
}

void TestSoapClient::call_failures_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("fault_logged");
    QTest::addColumn<bool>("short_timeout");
    // ok is what the call must return. A nil result counts as success with an empty table and no
    // message. fault_logged marks the rows that must write the fault log.
    QTest::newRow("soap fault") << QStringList{"--fault", "getTrsType"} << false
                                << "FaultCode:   SOAP-ENV:Client\r\nFaultActor:  stub\r\n"
                                   "FaultString: Invalid user or password\r\nFaultDetail: operation getTrsType"
                                << true << false;
    QTest::newRow("html error page") << QStringList{"--html", "getTrsType"} << false
                                     << "Error, the web service sent no SOAP answer (HTTP status 500)." << false << false;
    QTest::newRow("nil result") << QStringList{"--nil", "getTrsType"} << true << "" << false << false;
    QTest::newRow("unexpected element") << QStringList{"--unexpected", "getTrsType"} << false
                                        << "Unexpected Return:getModeResponse - getTrsType" << false << false;
    // The late reply row sets short_timeout, so the call gives up before the delayed answer
    // arrives.
    QTest::newRow("late reply") << QStringList{"--slow", "3000"} << false
                                << "Error, the web service did not answer within" << false << true;
    // Under the size cap, but the reader would spend seconds on it.
    QByteArray crowded = "<item";
    for (int i = 0; i < 100000; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"1\"";
    crowded += "><sType>1</sType></item>";
    // A file name with its content: call_failures writes the file and turns the pair into a --data
    // switch.
    QTest::newRow("element of 100000 attributes") << QStringList{"getTrsType.xml", QString::fromLatin1(crowded)}
                                                  << false
                                                  << "Error, the web service sent no SOAP answer (HTTP status 200)."
                                                  << false << false;
    // The same in UTF-16, with names beginning with U+013E: each name holds
    // a byte 0x3E, ">" to a reader of bytes.
    QString crowded16 = QStringLiteral("<item");
    for (int i = 0; i < 100000; ++i)
        crowded16 += QStringLiteral(" \u013E%1=\"1\"").arg(i);
    crowded16 += QStringLiteral("><sType>1</sType></item>");
    QTest::newRow("element of 100000 attributes, UTF-16")
        << QStringList{"getTrsType.xml", crowded16, "--utf16", "getTrsType"} << false
        << "Error, the web service sent no SOAP answer (HTTP status 200)." << false << false;
    // 65 attributes behind an instruction holding a quote after its first ">".
    QByteArray hidden = "<?p > <x ' ?><item";
    for (int i = 0; i < 65; ++i)
        hidden += " a" + QByteArray::number(i) + "=\"1\"";
    hidden += "><sType>1</sType></item>";
    QTest::newRow("element of 65 attributes behind an instruction")
        << QStringList{"getTrsType.xml", QString::fromLatin1(hidden)} << false
        << "Error, the web service sent no SOAP answer (HTTP status 200)." << false << false;
}

void TestSoapClient::call_failures()
{
    QFETCH(QStringList, switches);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(bool, fault_logged);
    QFETCH(bool, short_timeout);
    Fixture fx;
    if (switches.value(0).endsWith(".xml")) {
        // A file name and its content: the stand-in answers with it.
        QFile f(fx.env.root() + "/" + switches[0]);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(switches[1].toUtf8());
        f.close();
        // The first two entries are replaced by --data and the folder holding the file. Any
        // further switches, such as "--utf16 getTrsType", follow after them.
        switches = QStringList{"--data", fx.env.root()} + switches.mid(2);
    }
    QVERIFY(fx.start(switches));
    Client &c = *fx.client;
    QVERIFY(c.init_soap());
    if (short_timeout) {
        // The stub is meant to answer after the time-out: no slack for this call.
        timing::set_reply_slack(0);
        c.timeout_ms = kShortTimeout;
    }
    // A failed call must not leave the previous answer in the table.
    c.tables.trstype = {TrsType{7, QStringLiteral("from the call before")}};
    QCOMPARE(c.ws_getTrsType(0), ok);
    QVERIFY(c.tables.trstype.isEmpty());
    // An empty expected message requires an empty one; otherwise the message must begin with it.
    QVERIFY2(message.isEmpty() ? c.message().isEmpty() : c.message().startsWith(message), qPrintable(c.message()));

    // Of these rows only a SOAP fault writes the fault log, so the log is empty for every other
    // row.
    const QString log = fx.read(c.fault_log_path());
    QCOMPARE(!log.isEmpty(), fault_logged);
    if (fault_logged) {
        const QStringList lines = log.split("\r\n");
        QCOMPARE(lines.size(), 8); // seven lines, each ended
        // The first line is a timestamp: two two-digit fields and a four-digit year, then the
        // time.
        QVERIFY(QRegularExpression("^\\d\\d-\\d\\d-\\d{4}/\\d\\d:\\d\\d:\\d\\d$").match(lines[0]).hasMatch());
        QCOMPARE(lines[1], QStringLiteral("Application: 330"));
        // The application key and the password both appear only as eight asterisks.
        QCOMPARE(lines[2], QStringLiteral("Key:********"));
        QCOMPARE(lines[3], QStringLiteral("USer:dummy"));
        QCOMPARE(lines[4], QStringLiteral("PW:********"));
        QCOMPARE(lines[5], QStringLiteral("Version:4"));
        QVERIFY(lines[6].contains("getTrsType"));
        // Neither the raw nor the XML-escaped password, nor the key, appears anywhere in the log.
        QVERIFY(!log.contains(kPassword) && !log.contains(kPassword.toHtmlEscaped()) && !log.contains(kAppKey));
    }
}

void TestSoapClient::missing_operation_sends_nothing()
{
    Fixture fx;
    // --drop removes getTrsType from the description the stub serves.
    QVERIFY(fx.start({"--drop", "getTrsType"}));
    Client &c = *fx.client;
    QVERIFY(c.init_soap());
    // A successful call just before shows that the failed selection clears the previous operation:
    // its SOAPAction is empty afterwards.
    QVERIFY(c.ws_getMode(0)); // a full selection just before
    QVERIFY(!c.ws_getTrsType(0));
    QCOMPARE(c.message(), QStringLiteral("The service description has no operation \"getTrsType\"; nothing was sent."));
    QVERIFY(c.current_operation().binding.soap_action.isEmpty());
    // Only the getMode request reached the stub.
    QCOMPARE(fx.stub.soap_requests().size(), 1);
}

void TestSoapClient::no_application_key_sends_nothing()
{
    Fixture fx;
    QVERIFY(fx.start({}, false));
    // With no key stored, init_soap fails before any request, including the description fetch, and
    // app_key_missing reports why.
    QVERIFY(!fx.client->init_soap());
    QVERIFY(fx.client->app_key_missing());
    // The box names the settings file and the line to put into it.
    const QString text = fx.client->message();
    QVERIFY2(text.contains("Vurel\\Kovalt\\settings\\appkey=<your application key>"), qPrintable(text));
    QVERIFY2(text.contains("[Software]"), qPrintable(text));
    QVERIFY2(text.contains(fx.env.settings_file()), qPrintable(text));
    QVERIFY(fx.stub.requests().isEmpty());
}

void TestSoapClient::app_key_as_written_data()
{
    QTest::addColumn<QString>("line"); // the value as it stands in the settings file
    QTest::addColumn<QString>("sent"); // the key every request carries; empty: none set
    QTest::newRow("written by hand") << "12345678" << "12345678";
    QTest::newRow("by hand, with blanks") << "  12345678  " << "12345678";
    // These rows trace how the key is read: blanks are trimmed, a trailing 'x' and a leading
    // "dword, " are dropped, and an empty value or a lone 'x' counts as no key.
    QTest::newRow("stored by the program") << "12345678x" << "12345678";
    QTest::newRow("stored as a number value") << "dword, 12345678" << "12345678";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("only the mark") << "x" << "";
}

// The user follows the box: the line goes into the settings file by hand, and
// the next log-in sends the key whole.
void TestSoapClient::app_key_as_written()
{
    QFETCH(QString, line);
    QFETCH(QString, sent);
    Fixture fx;
    QVERIFY(fx.start({}, false));
    // hand_line gives the section header and the line as they would be written for this value, and
    // both are appended raw to the settings file.
    const SettingsStore::HandLine at = fx.st->settings->hand_line(kWebdbSettingsKey, kAppKeySetting, line);
    {
        QFile f(fx.env.settings_file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(("\n" + at.section + "\n" + at.line + "\n").toUtf8());
    }
    Client &c = *fx.client;
    // init_soap succeeds exactly when a key is read back. Then one call shows the key the stub
    // received.
    QCOMPARE(c.init_soap(), !sent.isEmpty());
    QCOMPARE(c.app_key_missing(), sent.isEmpty());
    if (sent.isEmpty())
        return;
    QVERIFY(c.ws_getMode(0));
    QCOMPARE(fx.stub.soap_requests().last().value("auth").toObject().value("appKey").toString(), sent);
}

void TestSoapClient::debug_log_masks_secrets()
{
    Fixture fx;
    QVERIFY(fx.start({"--fault", "getTag"}));
    Client &c = *fx.client;
    // With debug on, each request and answer is written to the SOAP log, and the fault on getTag
    // adds an error entry.
    c.debug = true;
    QVERIFY(c.init_soap());
    QVERIFY(c.ws_getUserData());
    QVERIFY(!c.ws_getTag(0));
    // Text passed to soap_log goes through the same masking, so the password typed into it must
    // not appear either.
    c.soap_log("Login dummy " + kPassword);
    const QString log = fx.read(c.soap_log_path());
    // Each log entry begins with a blank followed by CR LF; the second marker carries the service
    // address ending in "index.php".
    QVERIFY(log.contains(" \r\nSET_HTTP\r\n"));
    QVERIFY(log.contains(" \r\nSET_HTTP2 " + fx.stub.base_address() + "index.php\r\n"));
    QVERIFY(log.contains(" \r\nSET_HTTP RESPONSE:"));
    QVERIFY(log.contains("getUserDataResponse"));
    // The password element of each request body is written with eight asterisks in place of its
    // text.
    QVERIFY(log.contains("<password xsi:type=\"xsd:string\">********</password>"));
    QVERIFY(!log.contains(kPassword) && !log.contains(kPassword.toHtmlEscaped()) && !log.contains(kAppKey));
    QVERIFY(!c.message().contains(kPassword));

    // delete_soap_log removes the file, and with debug off soap_log writes nothing, so no file
    // reappears.
    c.delete_soap_log();
    QVERIFY(!QFile::exists(c.soap_log_path()));
    c.debug = false;
    c.soap_log("nothing");
    QVERIFY(!QFile::exists(c.soap_log_path()));
}

void TestSoapClient::one_call_at_a_time()
{
    Fixture fx;
    // The stub answers late, so the timer set for 50 fires while the first call is still waiting.
    QVERIFY(fx.start({"--slow", "400"}));
    Client &c = *fx.client;
    QVERIFY(c.init_soap());
    QList<bool> busy;
    connect(&c, &Client::busyChanged, this, [&busy](bool b) { busy << b; });
    bool second = true;
    QString second_message;
    // The window keeps running during a call; a second call then is refused.
    QTimer::singleShot(50, this, [&] {
        second = c.ws_getTag(0);
        second_message = c.message();
    });
    QVERIFY(c.ws_getTrsType(0));
    QVERIFY(!second);
    QVERIFY(second_message.contains("still answering"));
    // busyChanged fires once with true when the call starts and once with false when it ends; the
    // refused call adds nothing.
    QCOMPARE(busy, (QList<bool>{true, false}));
    // The refused call sent no request of its own.
    QCOMPARE(fx.stub.soap_requests().size(), 1);
    // The first call's table is filled as usual; the refused call did not empty it.
    QCOMPARE(c.tables.trstype.size(), 2);
}

QTEST_GUILESS_MAIN(TestSoapClient)
#include "test_soap_client.moc"
