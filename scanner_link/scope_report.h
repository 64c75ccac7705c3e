#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace scope {

class ScopeStats;

// The statistics report of a sweep run, as text lines (written CR LF).
// `sweep_count` 0 counts as 1. A step's hits are held to the sweep count
// before any figure is made of them (the sweep still running may have added
// one more; the statistics keep the held value), and every share of a count
// in its whole is held to 100 %, so no line outgrows its columns.
QStringList report_lines(ScopeStats &stats, long long start_freq, int step_size, long long sweep_count,
                         const QDateTime &now);

// "REPORT" + the time of day as hundred-thousandths of a day + ".TXT" in `folder`.
QString report_path(const QString &folder, const QTime &time);

// A percentage as a bar: one asterisk per 2.5 %.
QString bar(long long percent);

} // namespace scope
