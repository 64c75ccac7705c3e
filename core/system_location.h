#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The map position a system keeps (sysf::location, "LAT<lat>LON<lon>ZLV<zoom>"),
// the map page it opens, and the street-address lookup of a geocoding service.
namespace location {

struct Position
{
    QString latitude;  // the text between "LAT" and "LON"
    QString longitude; // the text between "LON" and "ZLV"
    int zoom = 10;     // zoom position 0..18
};

// The position held by a field; nothing unless "LAT", "LON" and "ZLV" appear in that order.
std::optional<Position> parse(const QString &field);
// The field written from the boxes: each box as its numeric value ("0" when empty
// or not a number), the zoom position clamped to 0..18.
QString compose(const QString &latitude, const QString &longitude, int zoom);

// The 56 state codes of the state list, in list order.
const QStringList &state_codes();

// The map page at the boxes' texts as they stand. `site` is the map site's page address.
QUrl map_url(const QString &site, const QString &latitude, const QString &longitude);

// The geocoding request: site + "/MapsService/V1/geocode" with appid, street
// (blanks as "+"), city, zip and state, in that order. Every value is
// percent-encoded, so an address can never add or change a query key.
QUrl geocode_url(const QString &site, const QString &appid, const QString &street, const QString &city,
                 const QString &zip, const QString &state);

// The reply as the parse reads it: carriage returns dropped, entities and commas
// replaced, control and high characters removed.
QString clean_reply(const QString &reply);

// What a reply fills; a field is empty when its element pair is missing.
struct Found
{
    std::optional<QString> zip, address, latitude, longitude;
};
Found parse_reply(const QString &cleaned);

} // namespace location
