/*
 * Reads and writes a system's map position field, builds the map-page and geocoding request
 * addresses from the boxes' texts, and takes a geocoding reply apart. A reply is meant to pass
 * through clean_reply before parse_reply, which finds each value between the first opening tag and
 * the first closing tag of its pair. No state is shared; state_codes builds its static list once.
 */
#include "core/system_location.h"

#include "core/numtext.h"

#include <QUrlQuery>
#include <algorithm>
#include <cmath>

namespace location {

std::optional<Position> parse(const QString &field)
{
    const qsizetype p1 = field.indexOf(QLatin1String("LAT"));
    const qsizetype p2 = field.indexOf(QLatin1String("LON"));
    const qsizetype p3 = field.indexOf(QLatin1String("ZLV"));
    // The order check keeps the slice lengths p2 - p1 - 3 and p3 - p2 - 3 from going negative;
    // "LON..LAT..ZLV" gives nothing.
    if (p1 < 0 || p2 < 0 || p3 < 0 || !(p1 < p2 && p2 < p3))
        return std::nullopt;
    Position p;
    p.latitude = field.mid(p1 + 3, p2 - p1 - 3);
    p.longitude = field.mid(p2 + 3, p3 - p2 - 3);
    // The zoom text after "ZLV" goes through num::nearest, then the clamp, so "ZLV25" gives 18 and
    // a negative value gives 0.
    const double z = num::nearest(num::val(field.mid(p3 + 3)));
    p.zoom = static_cast<int>(std::clamp(z, 0.0, 18.0));
    return p;
}

QString compose(const QString &latitude, const QString &longitude, int zoom)
{
    // Each box goes through num::val and back through num::text, so the field holds the number's
    // text, not what was typed; a zoom of 20 writes "ZLV18".
    return QStringLiteral("LAT") + num::text(num::val(latitude)) + QStringLiteral("LON")
           + num::text(num::val(longitude)) + QStringLiteral("ZLV") + QString::number(std::clamp(zoom, 0, 18));
}

const QStringList &state_codes()
{
    static const QStringList codes = {
        "AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "GU", "HI", "IA", "ID", "IL", "IN", "KS",
        "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MP", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY",
        "OH", "OK", "OR", "PA", "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY"};
    return codes;
}

QUrl map_url(const QString &site, const QString &latitude, const QString &longitude)
{
    QUrl url(site.trimmed());
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("ie"), QStringLiteral("UTF8"));
    q.addQueryItem(QStringLiteral("om"), QStringLiteral("1"));
    // The two texts are joined with a comma as they stand, not converted to numbers as compose
    // does.
    q.addQueryItem(QStringLiteral("ll"), latitude + QLatin1Char(',') + longitude);
    q.addQueryItem(QStringLiteral("spn"), QStringLiteral("0.024282,0.040255"));
    url.setQuery(q);
    return url;
}

QUrl geocode_url(const QString &site, const QString &appid, const QString &street, const QString &city,
                 const QString &zip, const QString &state)
{
    QString base = site.trimmed();
    // Trailing slashes are removed, so "site/" and "site" both give one slash before MapsService.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/MapsService/V1/geocode"));
    auto enc = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v.trimmed())); };
    QString street_value = enc(street);
    // Only the street turns encoded blanks into "+"; the other values keep "%20".
    street_value.replace(QLatin1String("%20"), QLatin1String("+"));
    const QString query = QStringLiteral("appid=") + enc(appid) + QStringLiteral("&street=") + street_value
                          + QStringLiteral("&city=") + enc(city) + QStringLiteral("&zip=") + enc(zip)
                          + QStringLiteral("&state=") + enc(state);
    // The query is set as one already-encoded string, so the "+" and the percent escapes stay as
    // built.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

QString clean_reply(const QString &reply)
{
    QString t = reply;
    t.remove(QLatin1Char('\r'));
    // After every CR is removed, only a newline that follows ">" gets a CR back; other line breaks
    // stay bare LF.
    t.replace(QStringLiteral(">\n"), QStringLiteral(">\r\n"));
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.replace(QStringLiteral("&quot;"), QStringLiteral("'"));
    // Every comma becomes a semicolon, including commas inside an address.
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    t.replace(QStringLiteral("/><bandplan"), QStringLiteral("/>\r\n<bandplan"));
    t.replace(QStringLiteral("\"\n"), QStringLiteral("\""));
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        const ushort u = c.unicode();
        // Drops 128..255 and the control characters other than NUL, LF and CR, so tab goes too;
        // characters above 255 pass.
        const bool drop = (u >= 128 && u <= 255) || (u >= 1 && u <= 9) || u == 11 || u == 12 || (u >= 14 && u <= 31);
        if (!drop)
            out += c;
    }
    return out;
}

namespace {

std::optional<QString> between(const QString &text, const QString &open, const QString &close)
{
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf(close);
    // A closing tag found before the end of the first opening tag gives no value;
    // "<Zip>12345-6789</Zip>" gives "12345-6789".
    if (a < 0 || b < 0 || b < a + open.size())
        return std::nullopt;
    return text.mid(a + open.size(), b - a - open.size());
}

} // namespace

Found parse_reply(const QString &cleaned)
{
    Found f;
    if (const auto zip = between(cleaned, QStringLiteral("<Zip>"), QStringLiteral("</Zip>")))
        f.zip = zip->left(5);
    f.address = between(cleaned, QStringLiteral("<Address>"), QStringLiteral("</Address>"));
    f.latitude = between(cleaned, QStringLiteral("<Latitude>"), QStringLiteral("</Latitude>"));
    f.longitude = between(cleaned, QStringLiteral("<Longitude>"), QStringLiteral("</Longitude>"));
    return f;
}

} // namespace location
