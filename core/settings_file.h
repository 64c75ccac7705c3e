#pragma once
#include "core/scanner_settings.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The scanner settings file (.cgf): the line "[test]" and one "KEY=value" line
// per field of ScannerSettings, 427 lines in a fixed order. Positions are
// written as numbers (-1 nothing chosen), tick boxes as 0, 1 or 2, texts as
// they stand (the check is not run first).
namespace scanset {

// Every key in the order written.
QStringList settings_file_keys();

// The lines of the file, "[test]" first, without line ends.
QStringList settings_file_lines(const ScannerSettings &s);

// Writes the file (CR LF, replacing an existing one only when every byte was
// written). False when it could not be written.
bool save_settings_file(const QString &path, const ScannerSettings &s);

// One section of an INI-style file, read once and then asked key by key:
// section and key names compared without regard to case, the first key of a
// name counts, blanks around a value and one pair of surrounding double quotes
// dropped, a value taken up to its first NUL and at most 254 characters.
class IniSection
{
public:
    IniSection() = default;
    IniSection(const QString &path, const QString &section);

    bool file_found() const { return m_found; }
    // `form_closecall.getdata`: the key's value, or `def` when it is missing.
    QString getdata(const QString &key, const QString &def) const;

private:
    QHash<QString, QString> m_values; // lower-case key -> value
    bool m_found = false;
};

struct OpenResult
{
    bool file_found = false;
    // The file was too large to read (too_large): nothing was changed, and
    // this is what to tell.
    QString error;
    // Keys whose value could not be applied (not a whole number, or a position
    // or tick state that the control does not have); those fields keep their
    // values.
    QStringList skipped;
};

// Reads every key of the file into `s`. A missing key takes its read
// default, so a missing file sets every field to the read defaults. A file
// too large to read changes nothing (OpenResult::error).
// Label4, Label5 and clc_command are not in the file and stay as they are.
OpenResult open_settings_file(const QString &path, ScannerSettings &s);

// The values a file without any key gives.
ScannerSettings read_defaults();

} // namespace scanset
