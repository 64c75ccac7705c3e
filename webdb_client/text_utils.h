#pragma once
#include <QString>

// Small text routines of the web database client.
namespace webdb {

// The leading decimal number of a text, "." being the decimal point whatever
// the system's settings; leading blanks are skipped; 0 when the text does not
// begin with a number. "154.4300" gives 154.43, " 12.5 MHz" gives 12.5.
double text_to_double(const QString &text);

// 0 for "CSQ"; for a CTCSS tone text such as "67.0 PL" its place 1..51 in the
// 51 tones (the 50 standard tones with 71.0 after 69.3); 0 for anything else.
int tone_pl_index(const QString &text);
// 0 for "CSQ"; for a DCS code text such as "23 DPL" its place 1..104 (ascending,
// "274 DPL" between "244 DPL" and "245 DPL"); 0 for anything else.
int tone_dpl_index(const QString &text);

// "A" Analog, "D" Digital, "E" Encrypted, "M" Mixed Mode; other texts unchanged.
QString mode_letter_text(const QString &text);
// "d" " Control", "a" " Alternate", anything else empty.
QString site_use_text(const QString &text);
// "&amp;" to "&", then "&quot;" to a double quote.
QString xml_unescape(const QString &text);
// Commas to semicolons, so that a text from the database stays one field of
// the comma-separated tables it goes into.
inline QString commas_to_semicolons(QString text) { return text.replace(QLatin1Char(','), QLatin1Char(';')); }
inline double mhz_to_hz(double mhz) { return mhz * 1000000.0; }
inline QString default_mode() { return QStringLiteral("FM"); }

} // namespace webdb
