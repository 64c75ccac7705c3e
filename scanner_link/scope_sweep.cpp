/*
 * Parses the scanner's "CSC" sample lines and folds them into the graph rows and the hit
 * statistics. Sweep::start sizes both tables for the step count. tick then joins each batch of
 * received text to the unfinished line kept from the previous batch, splits it on CR, and hands
 * each valid sample to handle. handle detects a sweep's end when the frequency falls back, maps
 * the frequency to a step, and updates the signal, last, peak and minimum rows. It then passes the
 * sample to ScopeStats::sample, which counts at most one hit per step per sweep.
 */
#include "scanner_link/scope_sweep.h"

#include "core/numtext.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace scope {

void GraphData::resize(int step_count)
{
    // There are step_count + 1 entries, so indexes 0..step_count are valid.
    for (auto &r : rows)
        r.assign(static_cast<size_t>(std::max(0, step_count) + 1), 0);
}

void GraphData::clear_row(int row) { std::fill(rows[row].begin(), rows[row].end(), 0); }

bool parse_sample(const QString &line, Sample *out)
{
    const QStringList f = line.split(QLatin1Char(','));
    // A valid line has exactly four fields: tag, level, frequency and squelch, as in
    // "CSC,120,1440500,1".
    if (f.size() != 4 || f.at(0) != QLatin1String("CSC"))
        return false;
    const QString level = f.at(1).trimmed(), freq = f.at(2).trimmed(), sql = f.at(3).trimmed();
    // The length limits keep the conversions in range: 9 digits always fit an int, and 12 digits
    // fit a long long.
    if (!num::all_digits(level) || !num::all_digits(freq) || level.size() > 9 || freq.size() > 12)
        return false;
    out->level = level.toInt();
    out->freq = freq.toLongLong();
    out->freq_text = f.at(2);
    out->open = sql == QLatin1String("1");
    return true;
}

void ScopeStats::resize(int step_count)
{
    steps = std::max(0, step_count);
    const size_t n = static_cast<size_t>(steps + 1);
    step_hits.assign(n, 0);
    step_max.assign(n, 0);
    step_freq.assign(n, QString());
    last_hit.assign(n, QDateTime());
    hit_sweep.assign(n, -1);
    sweep_no = 0;
    // Each step gets 25 × 8 hour-and-weekday slots, 8 weekday slots and 11 level-bin slots.
    hour_hits.assign(25 * 8 * n, 0);
    day_hits.assign(8 * n, 0);
    level_bins.assign(11 * n, 0);
    for (auto &h : hour_sweeps)
        h.fill(0);
    day_sweeps.fill(0);
    hit_total = 0;
    freq_total = 0;
}

int ScopeStats::level_bin(int level)
{
    // Levels 1..100 go to bin 1 and 101 to bin 2. Anything at or below 0 goes to bin 1, and
    // anything above 900 to bin 10.
    if (level <= 0)
        return 1;
    return std::min(10, (level - 1) / 100 + 1);
}

void ScopeStats::sample(const Sample &s, int step, int hour, int weekday, const GraphData &)
{
    if (step < 0 || step > steps)
        return;
    // Only samples with the squelch open and a level above the threshold count.
    if (!(s.open && s.level > threshold))
        return;
    step_freq[step] = s.freq_text;
    if (s.level > step_max[step])
        step_max[step] = s.level;
    last_hit[step] = QDateTime::currentDateTime();
    // The text, maximum and time are updated on every hit, but the counters move once per sweep.
    // hit_sweep holds the sweep number of the last counted hit, and its -1 start lets the first
    // hit count.
    if (hit_sweep[step] == sweep_no)
        return; // this sweep's hit on the step is counted already
    hit_sweep[step] = sweep_no;
    ++hit_total;
    ++bin(level_bin(s.level), step);
    if (step_hits[step] == 0)
        ++freq_total;
    ++step_hits[step];
    ++hour_hit(hour, weekday, step);
    ++day_hit(weekday, step);
}

void ScopeStats::sweep_end(int hour, int weekday)
{
    // Advancing sweep_no lets every step count one hit again.
    ++sweep_no;
    ++hour_sweeps[hour][weekday];
    ++day_sweeps[weekday];
}

void Sweep::start(long long start, int size, int count)
{
    start_freq = start;
    // A size of 0 or below becomes 1, so the division in handle stays defined.
    step_size = size > 0 ? size : 1;
    step_count = std::max(0, count);
    graph.resize(step_count);
    stats.resize(step_count);
    sweep_count = 0;
    m_partial.clear();
}

Sweep::TickInfo Sweep::tick(const QString &received, const QDateTime &now)
{
    TickInfo info;
    QString text = m_partial + received;
    // Only the newest kMaxTick characters are kept.
    if (text.size() > kMaxTick)
        text = text.right(kMaxTick);
    QStringList lines = text.split(QLatin1Char('\r'));
    // The last piece has no CR yet: keep it for the next tick.
    m_partial = lines.takeLast();
    m_partial.remove(QLatin1Char('\n'));
    // An unfinished piece longer than kMaxLine is dropped rather than carried over.
    if (m_partial.size() > kMaxLine)
        m_partial.clear();

    const int hour = now.time().hour();
    // Qt numbers days 1 Monday..7 Sunday, so Sunday 7 maps to 1, Monday 1 to 2 and Saturday 6 to
    // 7.
    const int weekday = now.date().dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    for (QString line : lines) {
        line.remove(QLatin1Char('\n'));
        Sample s;
        if (parse_sample(line, &s))
            handle(s, hour, weekday, info);
    }
    return info;
}

void Sweep::handle(const Sample &s, int hour, int weekday, TickInfo &info)
{
    // sweep_top is the highest frequency of the current sweep. A sample below it yet above the
    // start marks a new sweep. For example, with top 1460000 and start 1440000, a sample at
    // 1440125 ends the sweep.
    if (s.freq > sweep_top)
        sweep_top = s.freq;
    if (s.freq < sweep_top && s.freq > start_freq) {
        if (on_sweep_end_before)
            on_sweep_end_before();
        ++sweep_count;
        // Only the signal row is cleared per sweep; peak, minimum and last carry on.
        graph.clear_row(kSignal);
        stats.sweep_end(hour, (weekday));
        sweep_top = s.freq;
        ++info.sweep_ends;
        if (on_sweep_end_after)
            on_sweep_end_after();
    }
    if (info.first_freq.isNull())
        info.first_freq = s.freq_text;

    // A frequency below the start maps to step 0. For example, 1440130 with start 1440000 and size
    // 125 gives 1.04, which becomes step 1.
    double index = double(s.freq - start_freq) / step_size;
    if (index < 0)
        index = 0;
    const long long k = static_cast<long long>(std::nearbyint(index));
    if (index > 0)
        info.marker = static_cast<int>(std::min<long long>(k, std::numeric_limits<int>::max()));
    // A step past the last one still moves the marker but touches no table.
    if (k > step_count)
        return;
    const int i = static_cast<int>(k);
    auto &g = graph.rows;
    // With the squelch closed, the signal row keeps its value and only the last level is stored.
    if (s.open)
        g[kSignal][i] = s.level;
    g[kLast][i] = s.level;
    if (g[kSignal][i] > g[kPeak][i])
        g[kPeak][i] = g[kSignal][i];
    // The first signal seeds the minimum. After that, only smaller positive signals lower it.
    if (g[kMinimum][i] == 0)
        g[kMinimum][i] = g[kSignal][i];
    else if (g[kSignal][i] > 0 && g[kSignal][i] < g[kMinimum][i])
        g[kMinimum][i] = g[kSignal][i];
    stats.sample(s, i, hour, weekday, graph);
}

} // namespace scope
