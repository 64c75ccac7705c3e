// The "Location" tab: position in and out of the system field, the map page,
// and the address lookup against a local stand-in of the geocoding service.
#include "core/appstate.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "support/http_stub.h"
#include "support/testenv.h"
#include "system_editor/location_tab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// Each test builds its own TestEnv and state inside the test, so the class needs no init or
// cleanup.
class TestLocationTab : public QObject
{
    Q_OBJECT
private slots:
    void fill_store_and_map();
    void address_lookup();
};

void TestLocationTab::fill_store_and_map()
{
    TestEnv env;
    auto st = env.make_state();
    LocationTab tab(*st);
    auto *state = tab.findChild<QComboBox *>(QStringLiteral("Combo1s"));
    QCOMPARE(state->currentText(), QStringLiteral("AL")); // first use
    // The store text reads LAT, LON and ZLV in turn; ZLV10 shows as "11" in Combo16, and
    // store_text returns the same string unchanged.
    tab.fill(QStringLiteral("LAT40.7128LON-74.006ZLV10"));
    QCOMPARE(tab.findChild<QLineEdit *>(QStringLiteral("Text7"))->text(), QStringLiteral("40.7128"));
    QCOMPARE(tab.findChild<QComboBox *>(QStringLiteral("Combo16"))->currentText(), QStringLiteral("11"));
    QCOMPARE(tab.store_text(), QStringLiteral("LAT40.7128LON-74.006ZLV10"));
    // Text that does not parse gives LAT0LON0 with ZLV10.
    tab.fill(QStringLiteral("garbage"));
    QCOMPARE(tab.store_text(), QStringLiteral("LAT0LON0ZLV10"));

    QList<QUrl> opened;
    // The opener is replaced by a recorder, so nothing really opens; it is reset before the
    // checks, so a failing compare does not leave it set.
    shell::set_opener([&](const QUrl &u) { opened << u; });
    tab.findChild<QLineEdit *>(QStringLiteral("Text7"))->setText(QStringLiteral("1.5"));
    // Return in Text8 opens the map page once. Its ll value is the 1.5 typed into Text7, followed
    // by an empty second part after the comma.
    QTest::keyClick(tab.findChild<QLineEdit *>(QStringLiteral("Text8")), Qt::Key_Return);
    shell::set_opener({});
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().query(), QStringLiteral("ie=UTF8&om=1&ll=1.5,&spn=0.024282,0.040255"));

    state->setCurrentIndex(5);
    tab.save_state();
    // The state combo is saved as its index, 5.
    QCOMPARE(st->settings->get_setting(QStringLiteral("gpsstate"), QStringLiteral("1x")), QStringLiteral("5"));
}

void TestLocationTab::address_lookup()
{
    TestEnv env;
    auto st = env.make_state();
    HttpStub server;
    // The geocoding address points at the local stub. The request has to match the stored page key
    // exactly: '+' for spaces in the street, %20 in the city, an empty zip and the appid.
    st->settings->save_setting(QStringLiteral("url_geocode"), server.url(QString()));
    st->settings->save_setting(QStringLiteral("geocode_appid"), QStringLiteral("abc"));
    server.pages.insert(QStringLiteral("/MapsService/V1/geocode?appid=abc&street=12+Main+Street&city=San%20Jose&zip=&state=CA"),
                        QByteArray("<ResultSet><Result><Latitude>37.33</Latitude><Longitude>-121.89</Longitude>"
                                   "<Address>12 Main St</Address><Zip>95113-2034</Zip></Result></ResultSet>"));
    LocationTab tab(*st);
    tab.findChild<QLineEdit *>(QStringLiteral("Text1s"))->setText(QStringLiteral("12 Main Street"));
    tab.findChild<QLineEdit *>(QStringLiteral("Text2s"))->setText(QStringLiteral("San Jose"));
    tab.findChild<QComboBox *>(QStringLiteral("Combo1s"))->setCurrentText(QStringLiteral("CA"));
    QSignalSpy done(&tab, &LocationTab::lookup_finished);
    tab.find_address();
    QVERIFY(done.wait(5000));
    QCOMPARE(done.first().first().toBool(), true);
    // The reply's coordinates replace the position while ZLV10 stays, the zip is cut to its first
    // five digits, and the street takes the service's spelling.
    QCOMPARE(tab.store_text(), QStringLiteral("LAT37.33LON-121.89ZLV10"));
    QCOMPARE(tab.findChild<QLineEdit *>(QStringLiteral("Text3s"))->text(), QStringLiteral("95113"));
    QCOMPARE(tab.findChild<QLineEdit *>(QStringLiteral("Text1s"))->text(), QStringLiteral("12 Main St"));

    // An address the service does not know: nothing changes.
    tab.findChild<QLineEdit *>(QStringLiteral("Text1s"))->setText(QStringLiteral("Nowhere"));
    // The stub has no page for this address, so the lookup reports false and the position is
    // unchanged.
    tab.find_address();
    QVERIFY(done.wait(5000));
    QCOMPARE(done.last().first().toBool(), false);
    QCOMPARE(tab.store_text(), QStringLiteral("LAT37.33LON-121.89ZLV10"));
}

QTEST_MAIN(TestLocationTab)
#include "test_location_tab.moc"
