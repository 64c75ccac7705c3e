// bench_csv_mapper: the CSV Mapper's import of a generated file (by default
// 10,000 lines) into its grid, in lines per second, next to its floor: a tenth
// of the rate at which the same lines are only checked and split, measured in
// the same run. The import grows the grid once per file, so its rate stays
// near the split rate whatever the number of lines; a grid grown line by line
// falls far below the floor as the file gets longer. Not a test: nothing here
// passes or fails.
//
//   bench_csv_mapper [--lines N]
#include "import_export/csv_mapper.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

QStringList make_lines(int n)
{
    QStringList lines;
    lines.reserve(n);
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("%1.%2,Channel %3,NFM,%4,County %5")
                     .arg(150 + i % 300)
                     .arg(i % 10000, 4, 10, QLatin1Char('0'))
                     .arg(i)
                     .arg(i % 2 ? QStringLiteral("100.0") : QString())
                     .arg(i % 50);
    return lines;
}

double per_second(int lines, qint64 nsecs) { return nsecs > 0 ? lines * 1e9 / double(nsecs) : 0; }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("CSV Mapper import rate against its floor."));
    cl.addHelpOption();
    const QCommandLineOption o_lines("lines", "Lines in the file (default 10000).", "N", "10000");
    cl.addOption(o_lines);
    cl.process(app);
    const int n = std::max(1, cl.value(o_lines).toInt());
    const QStringList lines = make_lines(n);

    // The floor: the lines checked and split only, nothing stored.
    CsvMapper rules_only;
    QElapsedTimer clock;
    clock.start();
    qsizetype cells = 0;
    for (const QString &line : lines)
        if (csvmap::passes(line, rules_only.rules))
            cells += csvmap::split_line(line).size();
    const double split_rate = per_second(n, clock.nsecsElapsed());

    CsvMapper mapper;
    mapper.load();
    clock.restart();
    mapper.fill_from_lines(lines);
    const double fill_rate = per_second(n, clock.nsecsElapsed());

    const double floor = split_rate / 10;
    std::printf("lines: %d (cells %lld, grid rows %d)\n", n, static_cast<long long>(cells), mapper.trunkgrid.rows());
    std::printf("import: %.0f lines/s   floor: %.0f lines/s (a tenth of check and split alone: %.0f lines/s)  %s\n",
                fill_rate, floor, split_rate, fill_rate >= floor ? "above floor" : "BELOW FLOOR");
    return 0;
}
