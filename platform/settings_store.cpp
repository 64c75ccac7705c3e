/*
 * Keeps registry-style values in a QSettings INI file, turning a backslash key path plus a name
 * into a slash-separated QSettings key. Number values are stored as a two-item list tagged
 * "dword", values of other types as a list tagged "other", and text as a plain string.
 * read_regvalue turns these back into int, text or empty text. The program's own settings go
 * through read_text and write_text, which add and strip a trailing "x". read_ini_value reads a
 * separate INI-style file line by line, without QSettings.
 */
#include "platform/settings_store.h"

#include "platform/textfile.h"

#include <QSettings>
#include <QStringList>

namespace {

// For example, "Software\Vurel\" with name "a" becomes "Software/Vurel/a"; trailing slashes are
// dropped so that no empty group appears.
QString group_of(const QString &key_path, const QString &name)
{
    QString p = key_path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p + QLatin1Char('/') + name;
}

const QString kNumberTag = QStringLiteral("dword");
const QString kOtherTag = QStringLiteral("other");

bool is_number(const QString &s)
{
    // The text is trimmed first, so " 42 " counts as a number; "4.2" and "42a" do not, since
    // toLongLong takes whole integers only.
    bool ok = false;
    s.trimmed().toLongLong(&ok);
    return ok && !s.trimmed().isEmpty();
}

} // namespace

SettingsStore::SettingsStore(const QString &file, const QString &main_key)
    : m_main_key(main_key)
{
    // An empty file name selects the user-scope INI file that QSettings derives from the two
    // names; any other name is opened as an INI file directly.
    if (file.isEmpty())
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 QStringLiteral("Vurel"), QStringLiteral("registry"));
    else
        m_settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::file_name() const { return m_settings->fileName(); }

QVariant SettingsStore::read_regvalue(const QString &key_path, const QString &name) const
{
    const QVariant v = m_settings->value(group_of(key_path, name));
    // A missing key reads as empty text, never as an invalid QVariant.
    if (!v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList l = v.toStringList();
        // Only a two-item list tagged "dword" is a number; an "other" list or any other list reads
        // as empty text. An unreadable number gives 0 through toInt.
        if (l.size() == 2 && l.at(0) == kNumberTag)
            return l.at(1).toInt();
        return QString();
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        QString s = v.toString();
        // Text stops at the first NUL character, so "ab", NUL, "cd" reads as "ab".
        const int nul = s.indexOf(QChar(0));
        if (nul >= 0)
            s.truncate(nul);
        return s;
    }
    return QString();
}

void SettingsStore::write_regvalue(const QString &key_path, const QString &name, const QString &value)
{
    if (is_number(value))
        m_settings->setValue(group_of(key_path, name), QStringList{kNumberTag, QString::number(value.trimmed().toLongLong())});
    else
        m_settings->setValue(group_of(key_path, name), value.trimmed());
}

void SettingsStore::write_other_type(const QString &key_path, const QString &name, const QString &value)
{
    m_settings->setValue(group_of(key_path, name), QStringList{kOtherTag, value});
}

void SettingsStore::remove(const QString &key_path, const QString &name)
{
    m_settings->remove(group_of(key_path, name));
}

void SettingsStore::sync() { m_settings->sync(); }

SettingsStore::HandLine SettingsStore::hand_line(const QString &key_path, const QString &name,
                                                 const QString &value) const
{
    // The file keeps the first part of a path as its section and the rest,
    // joined by backslashes, as the key.
    const QString path = group_of(key_path, name);
    const int slash = path.indexOf(QLatin1Char('/'));
    // For example, "Software\Vurel\x" with name "k" gives section "[Software]" and key
    // "Vurel\x\k". group_of always adds a slash, so one is always found.
    QString key = path.mid(slash + 1);
    key.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return {QLatin1Char('[') + path.left(slash) + QLatin1Char(']'), key + QLatin1Char('=') + value};
}

QString SettingsStore::read_text(const QString &key_path, const QString &name, const QString &def) const
{
    const QVariant v = read_regvalue(key_path, name);
    // Only a text value counts; a number value or another type reads as absent.
    QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
    if (text.isEmpty())
        text = def;
    // Every value written by write_text ends in "x", so "abcx" reads as "abc" and a stored "x"
    // reads as an empty value. When nothing is stored, the default loses its last character too.
    text.chop(1);
    return text;
}

void SettingsStore::write_text(const QString &key_path, const QString &name, const QString &value)
{
    // The appended "x" keeps the value a text value; leading blanks go, trailing ones stay.
    QString text = value + QLatin1Char('x');
    // For example, "  ab " is stored as "ab x": only the leading blanks are skipped.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    m_settings->setValue(group_of(key_path, name), text.mid(i));
}

QString SettingsStore::get_setting(const QString &key, const QString &def) const
{
    return read_text(m_main_key, key, def);
}

void SettingsStore::save_setting(const QString &key, const QString &value)
{
    write_text(m_main_key, key, value);
}

QString SettingsStore::get_setting_sub(const QString &subkey, const QString &key, const QString &def) const
{
    return read_text(m_main_key + QLatin1Char('\\') + subkey, key, def);
}

void SettingsStore::save_setting_sub(const QString &subkey, const QString &key, const QString &value)
{
    write_text(m_main_key + QLatin1Char('\\') + subkey, key, value);
}

QString read_ini_value(const QString &file, const QString &section, const QString &key, const QString &def)
{
    bool ok = false;
    const QStringList lines = read_text_lines(file, &ok);
    if (!ok)
        return def;
    bool in_section = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Section names ignore case and blanks inside the brackets. Every header line resets
            // in_section, so keys match only under the wanted section, and the first match in the
            // file wins.
            in_section = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!in_section || line.startsWith(QLatin1Char(';')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with it have no key and are skipped.
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            QString v = line.mid(eq + 1).trimmed();
            // One pair of surrounding double quotes is removed; a lone quote character is kept as
            // it is.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            // The value is cut to its first 254 characters.
            return v.left(254);
        }
    }
    return def;
}
