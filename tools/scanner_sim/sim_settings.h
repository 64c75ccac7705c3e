#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// Field checks the memory records and the settings share.
namespace simfield {
bool is_name(const QString &s); // at most 16 printable ASCII characters
bool is_freq(const QString &s); // eight digits
} // namespace simfield

// The scanner's global settings (search and Close Call options, custom search
// ranges, tone-out records, SAME groups, display and sound settings) as the
// settings commands read and set them. Records live under "WORD" or
// "WORD,<record>", holding the values of the set line after the record number.
class SimSettings
{
public:
    SimSettings() { clear(); }

    static bool handles(const QString &word);

    // The answer to a request ("CSP,3") or a set line ("CSP,3,name,...").
    // A set line needs every field; an empty field keeps the stored value; a
    // value the scanner would not take answers "WORD,ERR" and changes nothing.
    QString handle(const QString &word, const QStringList &params);

    // Every record as its set line, in a fixed order (memory file lines).
    QStringList dump_lines() const;
    void clear();

private:
    QMap<QString, QStringList> m_values;
};
