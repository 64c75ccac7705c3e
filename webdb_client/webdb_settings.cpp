#include "webdb_client/webdb_settings.h"

#include "platform/settings_store.h"

namespace webdb {

QString get_webdb_setting(const SettingsStore &s, const QString &name, const QString &def)
{
    const QVariant v = s.read_regvalue(kWebdbSettingsKey, name);
    QString text = v.typeId() == QMetaType::Int ? QString::number(v.toInt()) : v.toString();
    if (text.isEmpty())
        text = def;
    text.chop(1);
    return text;
}

void save_webdb_setting(SettingsStore &s, const QString &name, const QString &text)
{
    s.write_regvalue(kWebdbSettingsKey, name, text + QLatin1Char('x'));
}

} // namespace webdb
