/*
 * Builds the statistics report of a sweep run from ScopeStats as text lines, and names the file it
 * is saved in. report_lines first holds each step's hit count to the sweep count and writes that
 * held value back into the stats. It then emits, in order: a comma-separated table of active
 * steps, a header, maximum signal per frequency, hit counts with bars, the low- and high-occupancy
 * lists, per-frequency detail by hour, level bin and weekday, and finally the sweep counts per
 * hour and per day. Line lays items out at print columns, and held and pct keep every share within
 * 0..100 %.
 */
#include "scanner_link/scope_report.h"

#include "scanner_link/scope_sweep.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace scope {

namespace {

// Index 0 is unused, so weekdays 1..7 (Sunday..Saturday, the numbering Sweep::tick produces) index
// the table directly.
const char *const kDays[] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// A print line: items at print columns, numbers with a blank for their sign
// and one after them.
class Line
{
public:
    // Pads with blanks so the next item starts at the given 1-based column. If the text already
    // reaches that column, one blank is added instead. For example, "ab" with tab(5) becomes "ab
    // ". An empty line with tab(1) stays empty.
    Line &tab(int column)
    {
        const int at = column - 1;
        if (m_text.size() < at)
            m_text += QString(at - m_text.size(), QLatin1Char(' '));
        else if (!m_text.isEmpty())
            m_text += QLatin1Char(' ');
        return *this;
    }
    Line &text(const QString &t)
    {
        m_text += t;
        return *this;
    }
    Line &num(long long v)
    {
        // A blank stands in for the sign of a non-negative number: 42 becomes " 42 " and -3
        // becomes "-3 ".
        m_text += (v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v)) + QLatin1Char(' ');
        return *this;
    }
    Line &num(double v)
    {
        // Up to 15 significant digits are shown, so 66.6 prints as " 66.6 " rather than with
        // binary noise.
        const QString t = QString::number(std::fabs(v), 'g', 15);
        m_text += (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + t + QLatin1Char(' ');
        return *this;
    }
    QString str() const { return m_text; }

private:
    QString m_text;
};

// A count held to its whole: the hits of a sweep not yet ended, or of one
// that ended in the next hour, never make a share above the whole.
long long held(long long part, long long whole) { return std::clamp(part, 0LL, std::max(0LL, whole)); }
// Integer division truncates: 2 of 3 gives 66, and a whole of 0 gives 0.
long long pct(long long part, long long whole) { return whole > 0 ? held(part, whole) * 100 / whole : 0; }

} // namespace

// The cast truncates: 100 gives 40 asterisks and 7 gives 2. A negative percent gives none.
QString bar(long long percent) { return QString(static_cast<int>(std::max(0.0, percent / 2.5)), QLatin1Char('*')); }

QString report_path(const QString &folder, const QTime &time)
{
    // The fraction of the day is scaled to 0..100000 and rounded. For example, 12:00 gives
    // REPORT50000.TXT. Two calls within the same 0.864 s slot get the same name.
    const double frac = time.msecsSinceStartOfDay() / 86400000.0;
    return QDir(folder).filePath(QStringLiteral("REPORT%1.TXT").arg(std::llround(frac * 100000)));
}

QStringList report_lines(ScopeStats &st, long long start_freq, int step_size, long long sweeps,
                         const QDateTime &now)
{
    // A negative count is also treated as 1, so every later division has a positive divisor.
    if (sweeps <= 0)
        sweeps = 1;
    QStringList out;
    const int steps = st.steps;
    // The tables have steps + 1 entries, so k runs 0..steps inclusive. The held counts are written
    // back into the stats.
    for (int k = 0; k <= steps; ++k)
        st.step_hits[k] = held(st.step_hits[k], sweeps);

    // The list of active frequencies: one row per step with a hit, by frequency.
    QList<int> active;
    for (int k = 0; k <= steps; ++k)
        if (st.step_hits[k] > 0)
            active << k;
    // Active steps are ordered by comparing their stored frequency texts.
    std::sort(active.begin(), active.end(), [&](int a, int b) { return st.step_freq[a] < st.step_freq[b]; });
    if (!active.isEmpty()) {
        // Each row fills Frequency, Hits, Occupancy and High, leaves the hour, day and low fields
        // empty, and splits the last hit into a date field and a time field.
        out << QStringLiteral("Frequency:,Hits:,Occupancy (%):,Occ. (%) this hour:,Occ. (%) this day:,Low:,High:,"
                              "Last Hit Date:");
        for (int k : active) {
            const QDateTime &t = st.last_hit[k];
            out << QStringList{st.step_freq[k],
                               QString::number(st.step_hits[k]),
                               QString::number(pct(st.step_hits[k], sweeps)),
                               QString(),
                               QString(),
                               QString(),
                               QString::number(st.step_max[k]),
                               t.date().toString(QStringLiteral("dd-MM-yyyy")),
                               t.time().toString(QStringLiteral("HH:mm:ss"))}
                       .join(QLatin1Char(','));
        }
    }

    out << QStringLiteral("End Time: ") + now.time().toString(QStringLiteral("HH:mm:ss"))
        << QStringLiteral("End Date: ") + now.date().toString(QStringLiteral("dd-MM-yyyy")) << QStringLiteral(" ")
        << QStringLiteral("Total number of scans: %1").arg(sweeps) << QStringLiteral(" ")
        << QStringLiteral("This report contains following data:") << QStringLiteral("- maximal signal per frequency")
        << QStringLiteral("- hitcount per frequency") << QStringLiteral("- frequencies without traffic")
        << QStringLiteral("Statistical Data:") << QStringLiteral("- S-meter data")
        << QStringLiteral("- frequency occupancy per hour") << QStringLiteral("- frequency occupancy per day")
        << QStringLiteral(" ");

    out << QStringLiteral("Maximum signal per frequency:");
    // Here the frequency is computed rather than taken from the stored text. For example, start
    // 1440000, step 125 and k 4 give 1440500.
    for (int k = 0; k <= steps; ++k)
        if (st.step_max[k] >= 1)
            out << Line().tab(1).num(start_freq + static_cast<long long>(step_size) * k).text(QStringLiteral(" : "))
                       .tab(15).num(st.step_max[k]).str();

    const QString scans = QStringLiteral("(%1 scans) :").arg(sweeps);
    out << QStringLiteral(" ") << QStringLiteral("Hitcount per frequency sorted by frequency: ") + scans;
    for (int k = 0; k <= steps; ++k) {
        if (st.step_hits[k] < 1)
            continue;
        // The share is cut down to a tenth of a percent: 2 hits of 3 sweeps gives floor(666.67) /
        // 10 = 66.6.
        const double tenth = std::floor(double(st.step_hits[k]) / sweeps * 1000) / 10;
        out << Line().tab(1).text(st.step_freq[k] + QStringLiteral(" : ")).tab(15).num(st.step_hits[k])
                   .text(QStringLiteral(" ")).tab(25).num(tenth).text(QStringLiteral(" % ")).tab(40)
                   .text(bar(pct(st.step_hits[k], sweeps))).str();
    }
    out << QStringLiteral(" ") << QStringLiteral("Hitcount per frequency sorted by hit-ratio: ") + scans
        << QStringLiteral(" ");

    out << QStringLiteral("Frequencies with low traffic occupancy ( < 5 % ):");
    for (int k = 0; k <= steps; ++k) {
        // Only shares of 1..4 % are listed. A step whose hits round down to 0 % is left out.
        const long long p = pct(st.step_hits[k], sweeps);
        if (p > 0 && p < 5)
            out << st.step_freq[k];
    }
    out << QStringLiteral(" ") << QStringLiteral("Frequencies with high occupancy ( >= 95 % ):");
    for (int k = 0; k <= steps; ++k)
        if (st.step_hits[k] > 0 && pct(st.step_hits[k], sweeps) >= 95)
            out << st.step_freq[k];
    out << QStringLiteral(" ");

    out << QStringLiteral("Statistical data:") << QStringLiteral(" ");
    for (int k = 0; k <= steps; ++k) {
        const long long hits = st.step_hits[k];
        if (hits < 1)
            continue;
        const double tenth = std::floor(double(hits) / sweeps * 1000) / 10;
        // A row of 112 plus signs separates the frequencies.
        out << QStringLiteral(" ") << QString(112, QLatin1Char('+')) << QStringLiteral("Frequency: ") + st.step_freq[k]
            << QStringLiteral("Total hits: %1 / %2 / %3 %").arg(hits).arg(sweeps).arg(tenth)
            << QStringLiteral("Maximum signal: %1").arg(st.step_max[k]) << QStringLiteral(" ");

        // Each line shows its count held to the whole its share is of.
        auto hour_line = [&](int d, int h, long long whole) {
            // The same line serves two lists. In the relative list the whole is the step's total
            // hits; in the other it is the sweeps counted in that weekday and hour slot.
            const long long n = held(st.hour_hit(h, d, k), whole), p = pct(n, whole);
            return Line().text(QString::fromLatin1(kDays[d]) + QStringLiteral(" : ")).tab(7).num(static_cast<long long>(h))
                .text(QStringLiteral(" : ")).tab(14).num(n).tab(20).num(st.hour_sweeps[h][d])
                .tab(27).num(p).text(QStringLiteral(" %")).tab(40).text(bar(p)).str();
        };
        out << QStringLiteral("Relative Frequency occupancy per hour:") << QStringLiteral(" ");
        // Lines run weekday by weekday, Sunday first, and within each day by hour 0..23.
        for (int d = 1; d <= 7; ++d)
            for (int h = 0; h < 24; ++h)
                if (st.hour_hit(h, d, k) >= 1)
                    out << hour_line(d, h, hits);
        out << QStringLiteral(" ") << QStringLiteral("Frequency occupancy per hour:") << QStringLiteral(" ");
        // Every slot with a sweep is listed, including those where this step had no hit.
        for (int d = 1; d <= 7; ++d)
            for (int h = 0; h < 24; ++h)
                if (st.hour_sweeps[h][d] >= 1)
                    out << hour_line(d, h, st.hour_sweeps[h][d]);

        out << QStringLiteral(" ") << QStringLiteral("S-meter data:") << QStringLiteral(" ");
        // Bin b covers the levels level_bin puts there: bin 1 holds levels up to 100 (and those at
        // or below 0), and bin 10 holds everything above 900.
        for (int b = 1; b <= 10; ++b) {
            const long long n = held(st.bin(b, k), hits), p = pct(n, hits);
            out << Line().text(QStringLiteral("%1 - %2 : ").arg((b - 1) * 100).arg(b * 100)).tab(13).num(n)
                       .tab(20).num(p).text(QStringLiteral(" %")).tab(40).text(bar(p)).str();
        }
        // As with hour_line, the whole is either the step's hits or the sweeps counted on that
        // weekday.
        auto day_line = [&](int d, long long whole) {
            const long long n = held(st.day_hit(d, k), whole), p = pct(n, whole);
            return Line().text(QString::fromLatin1(kDays[d]) + QStringLiteral(" : ")).tab(7).num(n)
                .tab(20).num(p).text(QStringLiteral(" %")).tab(40).text(bar(p)).str();
        };
        out << QStringLiteral(" ") << QStringLiteral("Relative Frequency occupancy per weekday:") << QStringLiteral(" ");
        for (int d = 1; d <= 7; ++d)
            out << day_line(d, hits);
        out << QStringLiteral(" ") << QStringLiteral("Frequency occupancy per weekday:") << QStringLiteral(" ");
        for (int d = 1; d <= 7; ++d)
            if (st.day_sweeps[d] >= 1)
                out << day_line(d, st.day_sweeps[d]);
    }

    // These lines count sweeps, not hits, per weekday and hour.
    out << QStringLiteral(" ") << QStringLiteral("Hourly scancount:") << QStringLiteral(" ");
    for (int d = 1; d <= 7; ++d)
        for (int h = 0; h < 24; ++h)
            if (st.hour_sweeps[h][d] >= 1)
                out << Line().text(QStringLiteral("Hits:")).tab(7).text(QString::fromLatin1(kDays[d])).tab(30)
                           .num(static_cast<long long>(h)).tab(40).num(st.hour_sweeps[h][d]).str();
    // These are the weekday totals of the same sweep counts.
    for (int d = 1; d <= 7; ++d)
        if (st.day_sweeps[d] >= 1)
            out << Line().text(QStringLiteral("Daily Hits:")).tab(20).text(QString::fromLatin1(kDays[d])).tab(40)
                       .num(st.day_sweeps[d]).str();
    return out;
}

} // namespace scope
