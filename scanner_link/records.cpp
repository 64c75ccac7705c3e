/*
 * Converts between the field forms of the scanner's replies and commands and the value forms the
 * image keeps: type words, frequencies, switches, quick keys, tones, band steps and modes. It also
 * builds channel and talkgroup lines, trunk frequency rows and band plans from reply fields. Reply
 * fields are always fetched through field() and index_field(), so a reply shorter than expected
 * gives empty texts or 0 rather than failing. The functions keep no state; the only shared data
 * are the constant step and type-word tables.
 */
#include "scanner_link/records.h"

#include "core/numtext.h"
#include "core/validators.h"
#include "core/values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rec {

namespace {

struct StepEntry
{
    // The step in hundredths of a kHz as the scanner sends it, e.g. 625 for 6.25 kHz.
    int code;
    const char *text;
};
// The scanner's band steps (kHz x 100) and the texts the band plan editor lists.
const StepEntry kSteps[] = {{500, "5.0"},    {625, "6.25"},   {1000, "10.0"},  {1250, "12.50"}, {1500, "15.0"},
                            {1875, "18.75"}, {2000, "20.0"},  {2500, "25.0"},  {3000, "30.0"},  {3125, "31.25"},
                            {3500, "35.0"},  {3750, "37.50"}, {4000, "40.0"},  {4375, "43.75"}, {4500, "45.0"},
                            {5000, "50.0"},  {5500, "55.0"},  {5625, "56.25"}, {6000, "60.0"},  {6250, "62.50"},
                            {6500, "65.0"},  {6875, "68.75"}, {7000, "70.0"},  {7500, "75.0"},  {8000, "80.0"},
                            {8125, "81.25"}, {8500, "85.0"},  {8750, "87.50"}, {9000, "90.0"},  {9375, "93.75"},
                            {9500, "95.0"},  {10000, "100.0"}};

// The index of each word is its type code, so CNV is 0 and M82C is 14; type_code_of_word searches
// this table first.
const char *const kWords[15] = {"CNV", "M81S", "M81P", "M82S", "M82P", "M92", "MV2", "MU2",
                                "EDN", "EDW", "EDS", "LTR", "RACE", "MP25", "M82C"};

// Each cell is written after a comma and inside double quotes, so {"a", ""} gives CHN,"a","".
QString quoted_line(const QStringList &cells)
{
    QString line = QStringLiteral("CHN");
    for (const QString &c : cells)
        line += QStringLiteral(",\"") + c + QLatin1Char('"');
    return line;
}

// The field reads as the number n ("0", "00", " 1"); an empty field never does.
bool reads_as(const QString &field, int n)
{
    return num::is_numeric(field) && num::val(field) == n;
}

// A field that reads as 0 becomes the given word, e.g. "00" with "Off" gives "Off"; any other
// field, empty included, is kept as received.
QString zero_word(const QString &field, const QString &word)
{
    return reads_as(field, 0) ? word : field;
}

} // namespace

int type_code_of_word(const QString &word)
{
    // The current words are found first; the older words then map to the codes of their current
    // counterparts: MOT1 to M81S (1), MOT2 to M82S (3), EDC to EDN (8).
    for (int i = 0; i < 15; ++i)
        if (word == QLatin1String(kWords[i]))
            return i;
    if (word == QLatin1String("MOT1"))
        return 1;
    if (word == QLatin1String("MOT2"))
        return 3;
    if (word == QLatin1String("EDC"))
        return 8;
    return -1;
}

QString class_of_word(const QString &word)
{
    if (word == QLatin1String("CNV"))
        return QStringLiteral("1");
    if (word == QLatin1String("RACE"))
        return QStringLiteral("3");
    return QStringLiteral("2");
}

bool is_trunk_type(int type_code)
{
    // The code -1 for an unknown word, CNV (0) and RACE (12) all give false.
    return type_code >= 1 && type_code <= 14 && type_code != 12;
}

QString type_list_text(const QString &word)
{
    struct Entry
    {
        const char *key;
        const char *text;
    };
    static const Entry kFour[] = {{"M81S", "Mot. Type1"},         {"M82S", "Mot. Type2 - 800"},
                                  {"M81P", "Mot. Type1 S"},       {"M82P", "Mot. Type2 S - 800"},
                                  {"MP25", "Mot. Apco25"},        {"M82C", "Mot. Type2 - 800 - Custom"}};
    static const Entry kThree[] = {{"M92", "Mot. Type2 - 900"}, {"MV2", "Mot. Type2 - VHF"}, {"MU2", "Mot. Type2 - UHF"},
                                   {"EDN", "Edacs - Narrow"},   {"EDW", "Edacs - Wide"},     {"EDS", "Edacs - Sct"}};
    if (word == QLatin1String("CNV"))
        return QStringLiteral("Conv.");
    // Matching is on the leading characters, so "M82SX" still shows "Mot. Type2 - 800"; no
    // three-character key is a prefix of a four-character key, so the order of the two tables
    // decides nothing.
    for (const Entry &e : kFour)
        if (word.left(4) == QLatin1String(e.key))
            return QString::fromLatin1(e.text);
    for (const Entry &e : kThree)
        if (word.left(3) == QLatin1String(e.key))
            return QString::fromLatin1(e.text);
    if (word.left(2) == QLatin1String("LT"))
        return QStringLiteral("LTR");
    if (word.left(2) == QLatin1String("RA"))
        return QStringLiteral("Race");
    return word;
}

QString freq_to_scanner(const QString &mhz)
{
    return format_freq(mhz, 8, 5).remove(QLatin1Char('.'));
}

QString freq_from_scanner(const QString &digits)
{
    // There is no length check: any text is split after its fourth character, so "08510125" gives
    // "0851.0125".
    return digits.left(4) + QLatin1Char('.') + digits.mid(4, 4);
}

bool is_freq8(const QString &text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

QString switch_word(const QString &field)
{
    // Because reads_as needs a number, "00" and " 1" are recognised while an empty field comes
    // back empty.
    if (reads_as(field, 0))
        return QStringLiteral("Off");
    if (reads_as(field, 1))
        return QStringLiteral("On");
    return field;
}

QString switch_field(const QString &word)
{
    return word == QLatin1String("On") ? QStringLiteral("1") : QStringLiteral("0");
}

QString sys_qkey_from_scanner(const QString &field)
{
    // Key k is stored as k + 1 so that a stored 0 can mean "none": "5" gives "6".
    if (field == QLatin1String("."))
        return QStringLiteral("0");
    return num::text(num::val(field) + 1);
}

QString sys_qkey_to_scanner(const QString &stored)
{
    // A stored "0" (none) gives -1 and "101" gives 100; both fall outside 0..99 and are sent as
    // ".".
    const int key = num::ival(stored) - 1;
    return key < 0 || key > 99 ? QStringLiteral(".") : QString::number(key);
}

QString group_qkey_from_scanner(const QString &field)
{
    // The scanner's key 0 is stored as 10, which leaves 0 to mean "none"; a field below 1 that is
    // neither "0" nor "." gives empty.
    if (field == QLatin1String("0"))
        return QStringLiteral("10");
    if (field == QLatin1String("."))
        return QStringLiteral("0");
    if (num::val(field) >= 1)
        return field;
    return QString();
}

QString group_qkey_to_scanner(const QString &stored)
{
    const double v = num::val(stored);
    if (v == 10)
        return QStringLiteral("0");
    if (v < 1 || v > 9)
        return QStringLiteral(".");
    return QString::number(num::ival(stored));
}

QString tone_from_scanner(const QString &field)
{
    // Only 127 and the codes 64..113 and 128..231 give a text; other codes, e.g. 0 or 120, give
    // empty.
    const double v = num::val(field);
    if (v == 127)
        return QStringLiteral("Search");
    if ((v >= 64 && v <= 113) || (v >= 128 && v <= 231))
        return tonecode_text(static_cast<int>(v));
    return QString();
}

QString tone_to_scanner(const QString &text)
{
    if (text == QLatin1String("Search"))
        return QStringLiteral("127");
    const int code = tonecode_find(text);
    // A text that tonecode_find does not know (a negative result) gives empty.
    return code >= 0 ? QString::number(code) : QString();
}

QString fleet_from_scanner(const QString &field)
{
    // "0" gives "1" and "16" gives "17".
    return num::text(num::val(field) + 1);
}

QString step_from_scanner(const QString &field)
{
    // kHz in the "000.0" form; a step with a second decimal keeps it ("006.25"),
    // as the system parameters window writes it: 6.3 would be another step.
    const long long hundredths = std::llround(num::val(field));
    if (hundredths % 10 == 0)
        return QString::asprintf("%05.1f", hundredths / 100.0);
    return QString::asprintf("%06.2f", hundredths / 100.0);
}

QString step_to_scanner(const QString &stored)
{
    // Negative values are clamped to 0. For "5", 5 * 100 = 500 matches the 5.0 step and is sent as
    // "0500". For "0", no step lies within 5, so it is sent as "0000". The steps are at least 125
    // apart, so at most one can match.
    long long v = std::llround(num::val(stored) * 100);
    if (v < 0)
        v = 0;
    for (const StepEntry &e : kSteps)
        if (std::llabs(v - e.code) <= 5) {
            v = e.code;
            break;
        }
    return QString::number(v).rightJustified(4, QLatin1Char('0'));
}

QString bandplan_step_text(const QString &code)
{
    // The code must equal the plain number text, so "0625", with its leading zero, is not
    // recognised and comes back unchanged.
    for (const StepEntry &e : kSteps)
        if (code == QString::number(e.code))
            return QString::fromLatin1(e.text);
    return code;
}

QString bandplan_step_code(const QString &text)
{
    // Only an exact table text matches: "6.25" gives "625", while "6.250" comes back unchanged.
    for (const StepEntry &e : kSteps)
        if (text == QLatin1String(e.text))
            return QString::number(e.code);
    return text;
}

QString sys_mode_from_scanner(const QString &word)
{
    if (word == QLatin1String("AUTO"))
        return QStringLiteral("0");
    if (word == QLatin1String("FM"))
        return QStringLiteral("1");
    if (word == QLatin1String("NFM"))
        return QStringLiteral("2");
    return QString();
}

QString apco_mode_from_scanner(const QString &word)
{
    if (word == QLatin1String("AUTO"))
        return QStringLiteral("0");
    if (word == QLatin1String("MAN"))
        return QStringLiteral("1");
    if (word == QLatin1String("DFLT"))
        return QStringLiteral("2");
    return QString();
}

QString sys_mode_to_scanner(int position)
{
    static const char *const kModes[] = {"AUTO", "FM", "NFM"};
    // A position outside 0..2 takes the nearest mode: -1 gives AUTO and 5 gives NFM.
    return QString::fromLatin1(kModes[std::clamp(position, 0, 2)]);
}

QString apco_mode_to_scanner(int position)
{
    static const char *const kModes[] = {"AUTO", "MAN", "DFLT"};
    return QString::fromLatin1(kModes[std::clamp(position, 0, 2)]);
}

int index_field(const QStringList &fields, int k)
{
    return num::ival(field(fields, k));
}

QString field(const QStringList &fields, int k)
{
    return k >= 0 && k < fields.size() ? fields.at(k) : QString();
}

std::optional<int> created_index(const QString &reply, const QString &word)
{
    const QString echo = word + QLatin1Char(',');
    const qsizetype at = reply.indexOf(echo);
    if (at < 0)
        return std::nullopt;
    // For a reply "ACC,123\r", the echo "ACC," is found and the text after it, up to the first
    // carriage return, is read as 123; only the first echo counts.
    return num::ival(reply.mid(at + echo.size()).section(QLatin1Char('\r'), 0, 0));
}

int send_site_index(const QStringList &sin)
{
    return sin.size() == 17 ? index_field(sin, 15) : 0;
}

QString channel_line_from_cin(const QStringList &f)
{
    const QString pri = field(f, 7);
    const QString mode = field(f, 3);
    // The cells are not in reply order: the frequency (field 2) comes before the name (field 1),
    // and the ninth and twelfth cells are always empty. A priority of 0 gives empty, 1 gives
    // "PRI", and any other value is kept as received.
    return quoted_line({
        freq_from_scanner(field(f, 2)),
        field(f, 1),
        switch_word(field(f, 6)),
        tone_from_scanner(field(f, 4)),
        switch_word(field(f, 5)),
        switch_word(field(f, 8)),
        zero_word(field(f, 9), QStringLiteral("Off")),
        zero_word(field(f, 10), QStringLiteral("Auto")),
        QString(),
        mode == QLatin1String("AUTO") ? QStringLiteral("Auto") : mode,
        reads_as(pri, 0) ? QString() : reads_as(pri, 1) ? QStringLiteral("PRI") : pri,
        QString(),
    });
}

QString talkgroup_line_from_tin(const QStringList &f)
{
    // The ID (field 2) comes before the name (field 1); the last two of the seven cells are always
    // empty.
    return quoted_line({
        field(f, 2),
        field(f, 1),
        switch_word(field(f, 3)),
        zero_word(field(f, 5), QStringLiteral("Off")),
        zero_word(field(f, 6), QStringLiteral("Auto")),
        QString(),
        QString(),
    });
}

QString empty_channel_line(bool trunk)
{
    // The number of commas matches the cell count of each kind: seven empty cells for a talkgroup
    // line, twelve for a channel line.
    return trunk ? QStringLiteral("CHN,,,,,,,") : QStringLiteral("CHN,,,,,,,,,,,,");
}

TrunkFreqRow trunk_freq_from_tfq(const QStringList &f)
{
    TrunkFreqRow row;
    const QString freq = field(f, 1);
    // The frequency and LCN are taken only from an eight-character field 1. The next index is read
    // in every case, so the chain can go on past a row with no frequency.
    if (freq.size() == 8) {
        row.freq = freq_from_scanner(freq);
        row.lcn = field(f, 2);
    }
    row.next = index_field(f, 5);
    return row;
}

QStringList bandplan_from_mcp(const QStringList &f)
{
    QStringList plan(25);
    // Range r occupies MCP fields 4r+1..4r+4 (for r = 2, fields 9..12): two edges, a step code and
    // an offset. An all-zero edge reads as "0000.0000" and is stored as empty.
    for (int r = 0; r < 6; ++r) {
        for (int e = 1; e <= 2; ++e) {
            const QString edge = freq_from_scanner(field(f, 4 * r + e));
            plan[4 * r + e] = edge == QLatin1String("0000.0000") ? QString() : edge;
        }
        plan[4 * r + 3] = bandplan_step_text(field(f, 4 * r + 3));
        plan[4 * r + 4] = field(f, 4 * r + 4);
    }
    return plan;
}

QString status_from_reply(const QStringList &fields)
{
    // The quotes are removed, so a field 1 of "\"1122\"" gives 1122.
    if (fields.size() != 2)
        return QStringLiteral("0");
    QString v = fields.at(1);
    v.remove(QLatin1Char('"'));
    return v;
}

QString group_keys_from_scanner(const QString &status)
{
    // Only a status of exactly ten characters is mapped: "1021111100" becomes "1221111122".
    if (status.size() != 10)
        return status;
    QString keys = status;
    for (QChar &c : keys)
        if (c != QLatin1Char('1'))
            c = QLatin1Char('2');
    return keys;
}

} // namespace rec
