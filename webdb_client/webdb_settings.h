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

// The application key. It is usually written into the settings file by hand,
// without the "x" the program appends to what it stores itself: a text that
// ends in "x" loses it, any other text (or a number value) stays whole.
// Blanks around it go.
QString read_app_key(const SettingsStore &s);
// What the user is told when no key is set: the settings file and the line to
// add to it. The key itself is never part of it.
QString no_app_key_text(const SettingsStore &s);

} // namespace webdb
