#pragma once
#include <QString>

class SettingsStore;

// Update and firmware notices read from the maker's plain text pages. Only a
// few fixed keys are looked for; nothing fetched is ever run or shown as rich text.
namespace update {

// Addresses, kept in the settings store so that they can be pointed elsewhere.
QString status_url(const SettingsStore &s);
QString version_url(const SettingsStore &s);
QString support_url(const SettingsStore &s);
QString maker_web_address();

// The message Check for Updates shows for a status page, or empty for none.
QString status_message(const QString &page, const QString &version_text);

struct VersionPage
{
    QString firmware;   // latest scanner firmware, empty when the key is missing
    QString newversion; // newest software version, empty when the key is missing
    bool has_firmware = false;
    bool has_newversion = false;
};
VersionPage parse_version_page(const QString &page);

inline const QString kChecking = QStringLiteral("Checking for latest version of firmware.");

// The notice after a version page: "Latest BCD396T Firmware = " and the
// version when the scanner's firmware text doesn't hold it; empty otherwise.
QString firmware_notice(const QString &latest, const QString &scanner_firmware);

} // namespace update
