#pragma once
#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

// The per-user store of named values, in place of the registry hive of the
// current user. Values live under key paths such as
// "Software\Vurel\ZEK396PRO\settings"; the program's values go through
// get_setting/save_setting, which store every value as text with an "x"
// appended so that an empty value can be told from a missing one.
class SettingsStore
{
public:
    // file empty: the user's own store; otherwise a private INI file (tests).
    explicit SettingsStore(const QString &file = QString(),
                           const QString &main_key = QStringLiteral("Software\\Vurel\\ZEK396PRO\\settings"));
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    QString main_key() const { return m_main_key; }
    QString file_name() const;

    QString get_setting(const QString &key, const QString &def) const;
    void save_setting(const QString &key, const QString &value);
    QString get_setting_sub(const QString &subkey, const QString &key, const QString &def) const;
    void save_setting_sub(const QString &subkey, const QString &key, const QString &value);

    // Raw access: a text value comes back as QString, a number value as int,
    // anything else (or nothing) as an empty text.
    QVariant read_regvalue(const QString &key_path, const QString &name) const;
    // A numeric value is stored as a number value, any other as trimmed text.
    void write_regvalue(const QString &key_path, const QString &name, const QString &value);
    // Stores a value of a type the program never reads (for tests of the reading rule).
    void write_other_type(const QString &key_path, const QString &name, const QString &value);
    void remove(const QString &key_path, const QString &name);
    // Reads the file again when it was changed by hand, and writes pending values.
    void sync();

    // Where a value written into the file by hand goes: the section, such as
    // "[Software]", and the line "key=value" to put under it.
    struct HandLine
    {
        QString section;
        QString line;
    };
    HandLine hand_line(const QString &key_path, const QString &name, const QString &value) const;

private:
    QString read_text(const QString &key_path, const QString &name, const QString &def) const;
    void write_text(const QString &key_path, const QString &name, const QString &value);

    std::unique_ptr<QSettings> m_settings;
    QString m_main_key;
};

// Text of key `key` of section `section` in an INI-style file (com246.ini), or
// `def` when the file, the section or the key is missing. At most 255 characters.
QString read_ini_value(const QString &file, const QString &section, const QString &key, const QString &def);
