// The map position of a system, the map page and the street-address lookup.
#include "core/system_location.h"

#include <QTest>

// Each slot ending in _data fills a QTest data table. The slot of the same name without the suffix
// runs once per row and reads the columns back with QFETCH, in the order they were added.
class TestSystemLocation : public QObject
{
    Q_OBJECT
private slots:
    void parse_field_data();
    void parse_field();
    void compose_field_data();
    void compose_field();
    void request_keeps_its_keys();
    void reply_cleaned_and_read();
};

void TestSystemLocation::parse_field_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<int>("zoom");
    // The LAT, LON and ZLV tags come in that order, each followed by its value. Latitude and
    // longitude come back as the same text, and zoom comes back as an int.
    QTest::newRow("whole") << "LAT40.7128LON-74.006ZLV10" << true << "40.7128" << "-74.006" << 10;
    // ZLV25 comes back as zoom 18, so a zoom above 18 is capped there.
    QTest::newRow("zoom rounded and clamped") << "LAT1LON2ZLV25" << true << "1" << "2" << 18;
    // LON before LAT gives no position, and so does a missing ZLV or an empty field.
    QTest::newRow("out of order") << "LON-74LAT40ZLV3" << false << "" << "" << 0;
    QTest::newRow("no zoom") << "LAT40LON-74" << false << "" << "" << 0;
    QTest::newRow("empty") << "" << false << "" << "" << 0;
}

void TestSystemLocation::parse_field()
{
    QFETCH(QString, field);
    QFETCH(bool, found);
    const auto p = location::parse(field);
    QCOMPARE(p.has_value(), found);
    // lat, lon and zoom are read and compared only when a position is expected.
    if (!found)
        return;
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(int, zoom);
    QCOMPARE(p->latitude, lat);
    QCOMPARE(p->longitude, lon);
    QCOMPARE(p->zoom, zoom);
}

void TestSystemLocation::compose_field_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QString>("field");
    QTest::newRow("unchanged") << "40.7128" << "-74.006" << 10 << "LAT40.7128LON-74.006ZLV10";
    // Numbers are rewritten from their value: 40.50 becomes 40.5, -74 stays -74 and zoom 0 is
    // written as ZLV0.
    QTest::newRow("trailing zero") << "40.50" << "-74" << 0 << "LAT40.5LON-74ZLV0";
    // Empty boxes, or boxes that hold no number such as - and ., are written as 0, while the zoom
    // is kept as given.
    QTest::newRow("empty boxes") << "" << "" << 10 << "LAT0LON0ZLV10";
    QTest::newRow("not a number") << "-" << "." << 18 << "LAT0LON0ZLV18";
}

void TestSystemLocation::compose_field()
{
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(int, zoom);
    QFETCH(QString, field);
    QCOMPARE(location::compose(lat, lon, zoom), field);
}

void TestSystemLocation::request_keeps_its_keys()
{
    // The city holds & and =, so this checks whether the city can add a second zip key to the
    // query.
    const QUrl url = location::geocode_url(QStringLiteral("http://geo.example/"), QStringLiteral("id-1.2"),
                                           QStringLiteral("12 Main Street"), QStringLiteral("San Jose&zip=1"),
                                           QStringLiteral("95113"), QStringLiteral("CA"));
    // The service path is added after the base address.
    QCOMPARE(url.path(), QStringLiteral("/MapsService/V1/geocode"));
    // The encoding is pinned exactly. Spaces in the street become +, the city's & and = become %26
    // and %3D and its space becomes %20. The keys stay in the order appid, street, city, zip,
    // state.
    QCOMPARE(url.query(QUrl::FullyEncoded),
             QStringLiteral("appid=id-1.2&street=12+Main+Street&city=San%20Jose%26zip%3D1&zip=95113&state=CA"));
    const QUrl map = location::map_url(QStringLiteral("https://maps.example/maps"), QStringLiteral("40.7"),
                                       QStringLiteral("-74"));
    // Latitude and longitude are joined by a comma in ll, after the fixed ie and om keys and
    // before a fixed spn span.
    QCOMPARE(map.query(), QStringLiteral("ie=UTF8&om=1&ll=40.7,-74&spn=0.024282,0.040255"));
    // The list has 56 entries and the entry at index 1 is AL; index 0 is not checked.
    QCOMPARE(location::state_codes().size(), 56);
    QCOMPARE(location::state_codes().at(1), QStringLiteral("AL"));
}

void TestSystemLocation::reply_cleaned_and_read()
{
    // The reply carries a CRLF, an &amp; entity, the control character 0x01 and a trailing é
    // (0xe9), so cleaning and reading each meet one of them.
    const QString reply = QStringLiteral("<Result>\r\n<Latitude>37.3</Latitude><Longitude>-121.9</Longitude>"
                                         "<Address>12 Main St, Suite &amp; \x01more</Address><Zip>95113-1234</Zip>"
                                         "</Result>\xe9");
    const QString cleaned = location::clean_reply(reply);
    // clean_reply drops both the 0x01 and the é.
    QVERIFY(!cleaned.contains(QLatin1Char('\x01')));
    QVERIFY(!cleaned.contains(QChar(0xe9)));
    const location::Found f = location::parse_reply(cleaned);
    QCOMPARE(f.latitude.value_or(QString()), QStringLiteral("37.3"));
    QCOMPARE(f.longitude.value_or(QString()), QStringLiteral("-121.9"));
    // The comma in the address becomes a semicolon and &amp; is read as &. Dropping the 0x01
    // leaves "& more".
    QCOMPARE(f.address.value_or(QString()), QStringLiteral("12 Main St; Suite & more"));
    // The ZIP+4 value 95113-1234 is cut to its first five digits.
    QCOMPARE(f.zip.value_or(QString()), QStringLiteral("95113"));
    // A closing tag placed before its opening tag yields no field, so all four optionals stay
    // empty.
    const location::Found none = location::parse_reply(QStringLiteral("</Latitude><Latitude>1"));
    QVERIFY(!none.latitude && !none.zip && !none.address && !none.longitude);
}

QTEST_GUILESS_MAIN(TestSystemLocation)
#include "test_system_location.moc"
