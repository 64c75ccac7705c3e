/*
 * Simulates the scanner's global settings commands from a table of layouts, one per command word,
 * each giving its record-number range, per-field checks and defaults. Values live in a map keyed
 * by the word, plus ",record" for commands that take one. clear fills every key with defaults,
 * handle answers a query with the stored values or validates and stores a set line, and dump_lines
 * writes every record back out in set-line form, in table order.
 */
#include "sim_settings.h"

#include <QList>
#include <algorithm>
#include <functional>

namespace simfield {
// Up to 16 printable ASCII characters; an empty name passes.
bool is_name(const QString &s)
{
    return s.size() <= 16 && std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}
bool is_freq(const QString &s)
{
    return s.size() == 8 && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}
} // namespace simfield

namespace {

using simfield::is_freq;
using simfield::is_name;

using ValueCheck = std::function<bool(const QString &)>;

// Beyond the range check, a leading '+' or any space is rejected, so "+3" and " 3" fail.
bool int_in(const QString &s, int lo, int hi)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok && !s.startsWith(QLatin1Char('+')) && !s.contains(QLatin1Char(' ')) && v >= lo && v <= hi;
}

ValueCheck range(int lo, int hi)
{
    return [lo, hi](const QString &s) { return int_in(s, lo, hi); };
}
ValueCheck one_of(const QStringList &words)
{
    return [words](const QString &s) { return words.contains(s); };
}
// Exactly n characters, each '0' or '1'.
ValueCheck bits(int n)
{
    return [n](const QString &s) {
        return s.size() == n && std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('1'); });
    };
}

// Six characters of digits or '-', so the default "------" passes.
bool is_fips(const QString &s)
{
    return s.size() == 6
           && std::all_of(s.begin(), s.end(), [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'); });
}

const ValueCheck kName = is_name;
const ValueCheck kFreq = is_freq;
const ValueCheck kFips = is_fips;
const ValueCheck kSwitch = bits(1);
const ValueCheck kDelay = range(0, 5);
const ValueCheck kStep = one_of({"AUTO", "500", "625", "750", "833", "1000", "1250", "1500", "2000", "2500", "5000", "10000"});
const ValueCheck kMode = one_of({"AUTO", "AM", "FM", "NFM", "WFM"});
const ValueCheck kApco = one_of({"AUTO", "MAN", "DFLT"});

// checks and defaults hold one entry per value field, in set-line order; rec_lo..rec_hi is
// inclusive.
struct Layout
{
    QString word;
    int rec_lo = -1, rec_hi = -1; // record numbers taken; -1: no record number
    bool echo_record = false;     // the reply repeats the record number
    bool trailing_empty = false;  // the set line ends with an empty field
    QList<ValueCheck> checks;
    QStringList defaults;
};

const QList<Layout> &layouts()
{
    // Built once on first use; its order is the order dump_lines writes.
    static const QList<Layout> list = [] {
        QList<Layout> l;
        l.append({"PWT", -1, -1, false, false, {one_of({"0", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"})}, {"400"}});
        l.append({"AGS", -1, -1, false, false,
                  {range(-4, 6), range(-5, 5), range(0, 15), range(-5, 5), range(-5, 5), range(0, 6)},
                  {"0", "0", "6", "0", "0", "0"}});
        l.append({"CNT", -1, -1, false, false, {range(1, 15)}, {"8"}});
        l.append({"SSP", 1, 12, true, false, {kDelay, kSwitch, range(0, 255), kSwitch}, {"2", "0", "2", "1"}});
        l.append({"CSG", -1, -1, false, false, {bits(10)}, {"0000000000"}});
        l.append({"SGP", 1, 5, false, false, {kName, kFips, kFips, kFips, kFips, kFips, kFips, kFips, kFips},
                  {"", "------", "------", "------", "------", "------", "------", "------", "------"}});
        l.append({"AGV", -1, -1, false, false, {kSwitch, kSwitch}, {"0", "0"}});
        l.append({"SCO", -1, -1, false, false,
                  {kStep, kMode, kSwitch, kDelay, kSwitch, kSwitch, bits(16), kSwitch, kApco, range(0, 20), range(0, 256)},
                  {"AUTO", "AUTO", "0", "2", "0", "0", "0000000000000000", "0", "AUTO", "8", "256"}});
        l.append({"BBS", 0, 9, false, false, {kFreq, kFreq}, {"00000000", "00000000"}});
        l.append({"TON", 0, 9, true, true,
                  {kName, kFreq, one_of({"AUTO", "FM", "NFM"}), kSwitch, one_of({"0", "1", "2", "3", "4", "5", "30", "INF"}),
                   range(0, 9), range(0, 15), range(0, 35000), range(0, 99999), range(0, 35000), range(0, 99999)},
                  {"", "00000000", "AUTO", "0", "0", "0", "0", "0", "0", "0", "0"}});
        l.append({"BLT", -1, -1, false, false, {one_of({"IF", "10", "30", "KY", "SQ"})}, {"IF"}});
        l.append({"WXS", -1, -1, false, false, {kDelay, kSwitch, kSwitch}, {"2", "0", "0"}});
        l.append({"BSV", -1, -1, false, false, {kSwitch}, {"1"}});
        // KBP takes 0..15 or the separate value 99.
        l.append({"KBP", -1, -1, false, false, {[](const QString &s) { return s == QLatin1String("99") || int_in(s, 0, 15); }}, {"0"}});
        l.append({"PRI", -1, -1, false, false, {range(0, 2)}, {"0"}});
        l.append({"OMS", -1, -1, false, false, {kName, kName, kName, kName}, {"_", "_", "_", "_"}});
        l.append({"CLC", -1, -1, false, false,
                  {range(0, 2), kSwitch, one_of({"N", "B", "L", "A"}), range(0, 9), range(0, 15),
                   one_of({"3", "5", "10", "15", "30", "45", "60", "INF"}), bits(7)},
                  {"2", "0", "A", "0", "0", "INF", "1111111"}});
        // The step field also accepts "0", which SimScope reads as a zero step and so streams
        // nothing.
        l.append({"CSP", 0, 9, false, false,
                  {kName, kFreq, kFreq, [](const QString &v) { return v == QLatin1String("0") || kStep(v); }, kMode, kSwitch, kDelay, kSwitch, range(0, 255), kSwitch, kSwitch, kApco, range(0, 20)},
                  {"", "00000000", "00000000", "AUTO", "AUTO", "0", "2", "0", "2", "1", "0", "AUTO", "8"}});
        return l;
    }();
    return list;
}

// Linear search; nullptr marks a word that is not a settings command.
const Layout *layout_of(const QString &word)
{
    for (const Layout &s : layouts())
        if (s.word == word)
            return &s;
    return nullptr;
}

QString key_of(const Layout &s, int record)
{
    // For example "PWT" for a command without a record, or "SSP,3" for record 3 of SSP.
    return s.rec_lo < 0 ? s.word : s.word + QLatin1Char(',') + QString::number(record);
}

// Records of a command in the order the scanner lists them (1..9, then 0).
QList<int> records_of(const Layout &s)
{
    QList<int> out;
    // A single -1 stands for the one record of a command without record numbers; BBS (0..9) yields
    // 1..9 then 0.
    if (s.rec_lo < 0)
        return {-1};
    for (int r = std::max(1, s.rec_lo); r <= s.rec_hi; ++r)
        out << r;
    if (s.rec_lo == 0)
        out << 0;
    return out;
}

} // namespace

bool SimSettings::handles(const QString &word) { return layout_of(word) != nullptr; }

void SimSettings::clear()
{
    // handle writes into the stored list by index, so every key must already hold its full default
    // list.
    m_values.clear();
    for (const Layout &s : layouts())
        for (int r : records_of(s))
            m_values[key_of(s, r)] = s.defaults;
}

QString SimSettings::handle(const QString &word, const QStringList &params)
{
    const Layout *s = layout_of(word);
    // An unknown word gets a bare "ERR", since there is no layout to name.
    if (!s)
        return QStringLiteral("ERR");
    const QString err = word + QStringLiteral(",ERR");
    QStringList p = params;
    int record = -1;
    if (s->rec_lo >= 0) {
        if (p.isEmpty())
            return err;
        bool ok = false;
        record = p.takeFirst().trimmed().toInt(&ok);
        if (!ok || record < s->rec_lo || record > s->rec_hi)
            return err;
    }
    QStringList &stored = m_values[key_of(*s, record)];
    // With no values left the line is a query: "SSP,3" after clear answers "SSP,3,2,0,2,1", and
    // "PWT" answers "PWT,400".
    if (p.isEmpty()) {
        QStringList reply{word};
        if (s->echo_record)
            reply << QString::number(record);
        return (reply + stored).join(QLatin1Char(','));
    }
    // TON set lines must end with one empty field beyond its 11 values, which is dropped before
    // counting.
    if (s->trailing_empty) {
        if (p.size() != s->checks.size() + 1 || !p.constLast().isEmpty())
            return err;
        p.removeLast();
    }
    if (p.size() != s->checks.size())
        return err;
    // Every field is checked before any is stored, so one bad value leaves the whole record
    // unchanged.
    for (int i = 0; i < p.size(); ++i)
        if (!p.at(i).isEmpty() && !s->checks.at(i)(p.at(i)))
            return err;
    // An empty field keeps its stored value, so "AGV,,1" changes only the second switch.
    for (int i = 0; i < p.size(); ++i)
        if (!p.at(i).isEmpty())
            stored[i] = p.at(i);
    return word + QStringLiteral(",OK");
}

QStringList SimSettings::dump_lines() const
{
    QStringList out;
    // Each record becomes a line in set-command form, with TON's trailing empty field restored.
    for (const Layout &s : layouts()) {
        for (int r : records_of(s)) {
            QStringList line{s.word};
            if (r >= 0)
                line << QString::number(r);
            line << m_values.value(key_of(s, r));
            if (s.trailing_empty)
                line << QString();
            out << line.join(QLatin1Char(','));
        }
    }
    return out;
}
