/*
 * Reads and writes the web database settings through a SettingsStore under one key. Saving appends
 * "x" and reading drops the last character, so an empty text is stored as "x" and read back as
 * empty. The application key is read on its own, because a hand-typed key may lack the trailing
 * "x".
 */
#include "webdb_client/webdb_settings.h"

#include "platform/settings_store.h"

namespace webdb {

QString get_webdb_setting(const SettingsStore &s, const QString &name, const QString &def)
{
    const QVariant v = s.read_regvalue(kWebdbSettingsKey, name);
    QString text = v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
    if (text.isEmpty())
        text = def;
    // The default goes through the same chop, so a default of "5x" yields "5".
    text.chop(1);
    return text;
}

void save_webdb_setting(SettingsStore &s, const QString &name, const QString &text)
{
    s.write_regvalue(kWebdbSettingsKey, name, text + QLatin1Char('x'));
}

QString read_app_key(const SettingsStore &s)
{
    const QVariant v = s.read_regvalue(kWebdbSettingsKey, kAppKeySetting);
    QString key = v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString().trimmed();
    if (key.endsWith(QLatin1Char('x')))
        key.chop(1);
    return key.trimmed();
}

QString no_app_key_text(const SettingsStore &s)
{
    const SettingsStore::HandLine at =
        s.hand_line(kWebdbSettingsKey, kAppKeySetting, QStringLiteral("<your application key>"));
    return QStringLiteral("No application key for the web database. Add the line\n    %1\nunder the section %2 "
                          "of the settings file\n    %3\n(put a line %2 above it when the file has no such "
                          "section), then connect again.")
        .arg(at.line, at.section, s.file_name());
}

} // namespace webdb
