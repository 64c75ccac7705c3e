/*
 * Reads the update addresses from the settings store, each with a fixed default, and turns fetched
 * plain text pages into notices. status_message compares a status page with the running version,
 * parse_version_page takes version fields at fixed offsets after their keys, and firmware_notice
 * compares the latest firmware with the scanner's own text.
 */
#include "core/update_check.h"

#include "platform/settings_store.h"

namespace update {

namespace {
// Only printable characters of a fetched text are kept.
QString printable(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (c.isPrint())
            out += c;
    return out;
}
} // namespace

QString status_url(const SettingsStore &s)
{
    return s.get_setting(QStringLiteral("url_status"), QStringLiteral("http://www.vurel.nl/status/zek396.htmlx"));
}

QString version_url(const SettingsStore &s)
{
    return s.get_setting(QStringLiteral("url_version"), QStringLiteral("http://www.vurel.nl/version.htmlx"));
}

QString support_url(const SettingsStore &s)
{
    return s.get_setting(QStringLiteral("url_support"),
                         QStringLiteral("http://www.duvuvo.com/rn_productsupport_downloads.cfm?product=BCD396Tx"));
}

QString maker_web_address() { return QStringLiteral("http://www.vurel.nl"); }

QString status_message(const QString &page, const QString &version_text)
{
    // Only the first blank-separated word of the version is used: "2.1 beta" looks for
    // "LATESTVERSIONP=2.1".
    const QString latest = QStringLiteral("LATESTVERSIONP=") + version_text.section(QLatin1Char(' '), 0, 0);
    if (page.contains(latest))
        return QStringLiteral("You are running the latest release.");
    // Any other version after the key counts as a new release; the message breaks its lines with
    // CR.
    if (page.contains(QLatin1String("LATESTVERSIONP=")))
        return QStringLiteral("A new version is now available!\rYou can download the latest version from:\r") + maker_web_address();
    return QString();
}

VersionPage parse_version_page(const QString &page)
{
    VersionPage v;
    const int fw = page.indexOf(QLatin1String("BCD396TV"));
    if (fw >= 0) {
        v.has_firmware = true;
        // 7 characters from 10 past the key's start, 2 after the end of the 8-character key,
        // non-printable ones dropped.
        v.firmware = printable(page.mid(fw + 10, 7));
    }
    const int sw = page.indexOf(QLatin1String("versionsoft396"));
    if (sw >= 0) {
        v.has_newversion = true;
        // 5 characters from 16 past the start of the 14-character key.
        v.newversion = printable(page.mid(sw + 16, 5));
    }
    return v;
}

QString firmware_notice(const QString &latest, const QString &scanner_firmware)
{
    // No notice when the latest version is empty or the scanner's text already contains it.
    if (latest.isEmpty() || scanner_firmware.contains(latest))
        return QString();
    return QStringLiteral("Latest BCD396T Firmware = ") + latest;
}

} // namespace update
