/*
 * Provides the Easy Fill dialog's lists, its range defaults, the frequency and name arithmetic and
 * the fill itself. apply first normalises the form texts and then runs the frequency fill, which
 * alone may grow the current grid. After that come the name, tone and fixed-value fills, each
 * bounded by the grid's row count. All writes go to one group of the staging copy; the grid
 * supplies only that bound and, when it grows, the row numbers.
 */
#include "core/easy_fill.h"

#include "core/grid.h"
#include "core/numtext.h"
#include "core/table_ops.h"
#include "core/validators.h"
#include "core/values.h"

#include <cmath>
#include <functional>

namespace easyfill {

namespace {

// Conventional-layout positions, the same as convcol.
constexpr int kFreqCol = 1, kNameCol = 2, kLockoutCol = 3, kToneCol = 4, kToneLockoutCol = 5, kAttCol = 6,
              kModeCol = 10;

// Accepts ASCII digits only, so that the run counted in series_name parses with toLongLong.
bool ascii_digit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Writes a cell of the group in the staging copy, only where the grid has the row.
void fill_column(tableops::GridCopy &copy, const Grid &current, int group, int col, int first, int last,
                 const std::function<QString(int k)> &value)
{
    // k is 0 at the first channel. Rows the grid doesn't have yet are not written, which is why
    // the frequency fill, the only one that can grow the grid, runs first.
    for (int c = first; c <= last && c < current.rows(); ++c)
        copy.set(col, c, group, value(c - first));
}

} // namespace

QStringList step_entries()
{
    return {QStringLiteral("Auto"), QStringLiteral("5.0"),  QStringLiteral("6.25"), QStringLiteral("7.50"),
            QStringLiteral("8.33"), QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("15.0"),
            QStringLiteral("20.0"), QStringLiteral("25.0"), QStringLiteral("30.0"), QStringLiteral("50.0"),
            QStringLiteral("100.0")};
}

QStringList tone_entries()
{
    QStringList out{QStringLiteral("Search")};
    // The CTCSS table is taken from its second entry on; mid returns fewer entries when a table is
    // shorter.
    out << ctcss_table().mid(1, 50);
    out << dcs_table().mid(0, 104);
    return out;
}

QStringList onoff_entries() { return {QStringLiteral("Off"), QStringLiteral("On")}; }

QStringList mode_entries()
{
    return {QStringLiteral("Auto"), QStringLiteral("FM"), QStringLiteral("AM"), QStringLiteral("NFM")};
}

void initial_range(Form &f, const Grid &current)
{
    // Equal anchor and selection rows mean a single selected row, so the range becomes the whole
    // group, 1..rows-1, since row 0 holds headings. A selection made upward gives from > to, which
    // apply swaps.
    if (current.row_sel() == current.row()) {
        f.from = QStringLiteral("1");
        f.to = QString::number(current.rows() - 1);
    } else {
        f.from = QString::number(current.row());
        f.to = QString::number(current.row_sel());
    }
}

void default_range(Form &f, int group_rows)
{
    f.from = QStringLiteral("1");
    f.to = QString::number(group_rows);
}

double step_units(const QString &step_text)
{
    const double khz = qBound(5.0, num::val(step_text), 10000.0);
    // Multiplying kHz by 100 gives 10 Hz units, so 12.5 kHz becomes 1250.
    double units = khz * 100.0;
    // A third of 25 kHz, so that three steps land on the 25 kHz raster again.
    if (std::fabs(units - 833.0) < 1e-6)
        units = 833.333333333333;
    return units;
}

QString fill_freq_text(double start_units, double step, int k)
{
    // The 15-digit text absorbs the binary noise of the sum (118.025 stays 118.025).
    const double mhz = (start_units + step * k) / kUnitsPerMHz;
    return format_freq(num::text(mhz), 8, 5);
}

QString series_name(const QString &tag, bool series, int offset)
{
    // Trailing spaces are trimmed only for the digit test; the plain-tag result is cut from the
    // untrimmed tag.
    QString t = tag;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (!series || t.isEmpty() || !ascii_digit(t.back()))
        return tag.left(16);
    int digits = 0;
    while (digits < t.size() && ascii_digit(t.at(t.size() - 1 - digits)))
        ++digits;
    // An all-digit tag counts only its last six digits and the head keeps the rest, so "12345678"
    // with offset 1 gives "12" + "345679".
    if (digits == t.size())
        digits = qMin(digits, 6);
    const QString head = t.left(t.size() - digits);
    const qlonglong run = t.right(digits).toLongLong();
    // Leading zeros of the run are lost: "Ch007" with offset 2 gives "Ch9", and "Tower 09 " with
    // offset 3 gives "Tower 12".
    return head + QString::number(run + offset);
}

void apply(Form &f, tableops::GridCopy &copy, Grid &current, int group, int max_rows)
{
    f.start = check_freq(f.start);
    f.stop = check_freq(f.stop);
    f.tag_text = clean_name(f.tag_text);

    // An empty end becomes 1 or 200 and the pair is ordered by value. Then from is raised to at
    // least 1 and to is lowered to at most max_rows.
    if (f.from.isEmpty())
        f.from = QStringLiteral("1");
    if (f.to.isEmpty())
        f.to = QStringLiteral("200");
    if (num::val(f.to) < num::val(f.from))
        std::swap(f.from, f.to);
    if (num::val(f.from) < 1)
        f.from = QStringLiteral("1");
    if (num::val(f.to) > max_rows)
        f.to = QString::number(max_rows);
    const int first = num::ival(f.from);
    int last = num::ival(f.to);

    // A step outside 5..10000 kHz is written back as the nearer bound, so the dialog shows the
    // step that was used.
    const double step_khz = num::val(f.step);
    if (step_khz > 10000)
        f.step = QStringLiteral("10000");
    else if (step_khz < 5)
        f.step = QStringLiteral("5");

    if (f.freq) {
        const double start = num::val(f.start) * kUnitsPerMHz;
        const double step = step_units(f.step);
        const double stop = num::nearest(num::val(f.stop) * kUnitsPerMHz);
        // Counts the steps from start to stop. For 118.000 to 118.100 MHz by 25 kHz, (11810000 -
        // 11800000) / 2500 = 4, so with stop on the last channel is first + 4: five lines
        // including both ends. A stop below the start puts last before first, and then no fill
        // writes anything.
        double n = (stop - start) / step;
        if (n > max_rows)
            n = max_rows;
        // The channel on which the stop frequency is reached, counted from the first one.
        if (f.stop_on)
            last = qMin(max_rows, first + static_cast<int>(num::nearest(n)));

        // Grid rows run 0..rows-1, so reaching channel last needs last + 1 rows. The new row
        // numbers are copied into column 0 of the staging copy for every row.
        if (last >= current.rows() && last >= 1) {
            current.set_rows(last + 1);
            current.number_rows();
            for (int r = 1; r < current.rows(); ++r)
                copy.set(0, r, group, current.text(r, 0));
        }
        for (int c = first; c <= last && c < current.rows(); ++c) {
            copy.set(0, c, group, QString::number(c));
            copy.set(kFreqCol, c, group, check_freq(fill_freq_text(start, step, c - first)));
        }
    }

    if (f.tag) {
        const QString tag = f.tag_text;
        const bool series = f.series;
        fill_column(copy, current, group, kNameCol, first, last,
                    [&](int k) { return series_name(tag, series, k); });
    }

    if (f.tone.on) {
        const QStringList tones = tone_entries();
        // The start index is kept inside the list, and with auto increase each later channel takes
        // the next entry.
        const int base = qBound(0, f.tone.index, int(tones.size()) - 1);
        const bool climb = f.auto_increase;
        // Past the end of the list the tone stays on its last entry.
        fill_column(copy, current, group, kToneCol, first, last, [&](int k) {
            return tones.at(qMin(int(tones.size()) - 1, base + (climb ? k : 0)));
        });
    }

    const QStringList onoff = onoff_entries();
    const QStringList modes = mode_entries();
    const struct
    {
        const Item &item;
        int col;
        const QStringList &list;
    } fixed[] = {{f.lockout, kLockoutCol, onoff},
                 {f.tlockout, kToneLockoutCol, onoff},
                 {f.att, kAttCol, onoff},
                 {f.mode, kModeCol, modes}};
    for (const auto &x : fixed) {
        if (!x.item.on)
            continue;
        // An index outside its list falls back to the first entry, "Off" or "Auto".
        const QString value = x.list.value(x.item.index, x.list.first());
        fill_column(copy, current, group, x.col, first, last, [&](int) { return value; });
    }
}

bool channel_key(int code) { return code == 8 || (code >= '0' && code <= '9'); }

bool freq_key(int code)
{
    return (code >= 0 && code <= 9) || (code >= '0' && code <= '9') || code == '.' || code == '-';
}

bool tag_key(int code)
{
    // Codes 0..8 pass. Of the rest, only printable ASCII 32..126 is accepted, minus the listed
    // characters, which include the double quote.
    if (code >= 0 && code <= 8)
        return true;
    if (code < 32 || code > 126)
        return false;
    return !QStringLiteral("\"&<>@[\\]^`{|}").contains(QChar(code));
}

} // namespace easyfill
