#pragma once
#include <QString>

class SettingsStore;

// The settings of the web database windows, shared by every edition, kept
// with the "x" rule: written as the text followed by "x" and read back
// without the last character.
namespace webdb {

inline const QString kWebdbSettingsKey = QStringLiteral("Software\\Vurel\\Kovalt\\settings");
// The value that holds the application key sent with every request.
inline const QString kAppKeySetting = QStringLiteral("appkey");

// A text value gives its text, a number value its number; a missing or empty
// value gives `def`; either without its last character.
QString get_webdb_setting(const SettingsStore &s, const QString &name, const QString &def);
void save_webdb_setting(SettingsStore &s, const QString &name, const QString &text);

} // namespace webdb
