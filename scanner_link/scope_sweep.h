#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <limits>
#include <vector>

// The band scope's sweep: the sample stream "CSC,<level>,<freq>,<sql>" turned
// into four levels per search step, sweep ends, and the hit statistics.
namespace scope {

// Rows of graph_data.
enum Row { kSignal = 0, kPeak = 1, kLast = 2, kMinimum = 3 };

// graph_data: 4 rows x steps 0..step_count. Step 0 (the start frequency) is
// kept but never drawn.
struct GraphData
{
    std::array<std::vector<int>, 4> rows;
    void resize(int step_count); // all zero
    int steps() const { return rows[0].empty() ? 0 : static_cast<int>(rows[0].size()) - 1; }
    int at(int row, int step) const
    {
        return step >= 0 && step < static_cast<int>(rows[row].size()) ? rows[row][step] : 0;
    }
    void clear_row(int row);
};

struct Sample
{
    int level = 0;
    long long freq = 0;  // 100 Hz units
    QString freq_text;   // as received
    bool open = false;   // squelch flag "1"
};
// A sample line (without CR): "CSC," and exactly three more fields, numbers
// where numbers belong. False for anything else.
bool parse_sample(const QString &line, Sample *out);

// Hit counts per step, hour and weekday. A step counts one hit per sweep at
// most: samples that keep coming on one step within a sweep (a scanner that
// dwells, a repeated line) update its last hit and highest level, never its
// counts, so hits never outrun the sweeps.
class ScopeStats
{
public:
    ScopeStats() { resize(0); }
    void resize(int step_count);
    // Hit test of one sample at table index `step` (0..step_count).
    void sample(const Sample &s, int step, int hour, int weekday, const GraphData &g);
    // A sweep has ended; sweep_count is the new count.
    void sweep_end(int hour, int weekday);

    // Histogram bin 1..10 of a hit's level: 0-100 is bin 1, 900-1000 and above bin 10.
    static int level_bin(int level);

    int steps = 0;
    std::vector<long long> step_hits, step_max;
    std::vector<QString> step_freq;
    std::vector<QDateTime> last_hit;
    // [hour 0..24][weekday 0..7][step], [weekday 0..7][step], [bin 0..10][step]
    std::vector<long long> hour_hits, day_hits, level_bins;
    std::array<std::array<long long, 8>, 25> hour_sweeps{};
    std::array<long long, 8> day_sweeps{};
    long long hit_total = 0;
    int freq_total = 0;
    int threshold = 0; // log threshold; 0 in this edition, where the squelch flag counts
    // Sweeps ended since resize(): the number of the sweep running now.
    long long sweep_no = 0;
    // Per step, the number of the sweep of its last counted hit; -1 for none.
    std::vector<long long> hit_sweep;

    long long &hour_hit(int hour, int weekday, int step) { return hour_hits[(hour * 8 + weekday) * (steps + 1) + step]; }
    long long hour_hit(int hour, int weekday, int step) const { return hour_hits[(hour * 8 + weekday) * (steps + 1) + step]; }
    long long &day_hit(int weekday, int step) { return day_hits[weekday * (steps + 1) + step]; }
    long long day_hit(int weekday, int step) const { return day_hits[weekday * (steps + 1) + step]; }
    long long &bin(int b, int step) { return level_bins[b * (steps + 1) + step]; }
    long long bin(int b, int step) const { return level_bins[b * (steps + 1) + step]; }
};

// The sweep: parameters of the running range, the tables and the reader of
// the stream. The window calls tick() with what the port received.
class Sweep
{
public:
    // A line longer than this without its CR is noise and is dropped.
    static constexpr int kMaxLine = 256;
    // What one tick takes at most; older text beyond it is dropped.
    static constexpr int kMaxTick = 1 << 20;

    // Start/Update: fresh tables for the range; the sweep count and the
    // statistics start again. The highest frequency of the last sweep stays.
    void start(long long start_freq, int step_size, int step_count);

    struct TickInfo
    {
        QString first_freq; // frequency field of the tick's first sample, as received
        int marker = -1;    // step index of the last sample above step 0; -1 for none
        int sweep_ends = 0;
    };
    // Hooks of a sweep end: `before` while row 0 still holds the sweep (the
    // waterfall's newest row is drawn then), `after` once the count grew and
    // row 0 was emptied.
    std::function<void()> on_sweep_end_before;
    std::function<void()> on_sweep_end_after;

    // Everything received since the last tick; a line cut across two reads is
    // joined with its rest at the next tick. `now` gives the hour and weekday.
    TickInfo tick(const QString &received, const QDateTime &now);

    GraphData graph;
    ScopeStats stats;
    long long start_freq = 0;
    int step_size = 1;
    int step_count = 0;
    long long sweep_count = 0;
    // Highest frequency of the current sweep; before any sample it is above
    // every frequency, so the first sample above the start ends a sweep.
    long long sweep_top = std::numeric_limits<long long>::max();

private:
    void handle(const Sample &s, int hour, int weekday, TickInfo &info);

    QString m_partial;
};

} // namespace scope
