// bench_startup: times the main program from its start to the shown main
// window, and its resident memory then, beside a bare Qt window with a menu
// bar (bench_bare_window) built by the same build. Not a test: nothing here
// passes or fails.
//
//   bench_startup [--runs R]
//
// Each program runs R times in a fresh settings world; the figures are medians.
// The start-up order holds a pause of one second of its own, which the floor
// gets added. `bench_startup --child` is the main program's side of a run.
#include "bench_shown.h"

#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "platform/folders.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kStartupPause = 1.0; // the start-up order's own pause

int child(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    const QString root = qEnvironmentVariable("BENCH_ROOT");
    for (auto [kind, name] : {std::pair{folders::Special::Documents, "Documents"},
                              std::pair{folders::Special::AppData, "AppData"},
                              std::pair{folders::Special::Program, "Program"}}) {
        const QString d = folders::join(root, QString::fromLatin1(name));
        QDir().mkpath(d);
        folders::set_override(kind, d);
    }
    Application app(folders::join(root, QStringLiteral("registry.ini")));
    app.start();
    return bench::report_when_shown(*app.mainform());
}

struct Run
{
    double seconds = 0;
    long rss_kb = 0;
};

Run run_once(const QString &program, const QStringList &args)
{
    QTemporaryDir root;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BENCH_ROOT"), root.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    Run r;
    while (p.waitForReadyRead(20000)) {
        const QByteArray line = p.readLine();
        if (line.startsWith("shown ")) {
            r.seconds = t.nsecsElapsed() / 1e9;
            r.rss_kb = line.mid(6).trimmed().toLong();
            break;
        }
    }
    p.waitForFinished(20000);
    return r;
}

Run median(QList<Run> runs)
{
    if (runs.isEmpty())
        return {};
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    Run m = runs[runs.size() / 2];
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.rss_kb < b.rss_kb; });
    m.rss_kb = runs[runs.size() / 2].rss_kb;
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--child") == 0)
            return child(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Times the start-up of the main program against a bare window."));
    cl.addHelpOption();
    const QCommandLineOption o_runs("runs", "Runs of each program (default 5).", "R", "5");
    const QCommandLineOption o_bare("bare", "Path of bench_bare_window.", "PATH", QStringLiteral(ZEK_BARE_PATH));
    cl.addOptions({o_runs, o_bare});
    cl.process(app);
    const int runs = std::max(1, cl.value(o_runs).toInt());

    QList<Run> program, bare;
    for (int i = 0; i < runs; ++i) {
        bare << run_once(cl.value(o_bare), {});
        program << run_once(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    }
    const Run p = median(program), b = median(bare);
    const double floor = b.seconds + kStartupPause;
    std::printf("start-up to the shown main window (median of %d)\n", runs);
    std::printf("  main program   %7.3f s   bare window %7.3f s + pause %.1f s = %7.3f s   ratio %.2f"
                "   (without the pause: %.2f)\n",
                p.seconds, b.seconds, kStartupPause, floor, floor > 0 ? p.seconds / floor : 0.0,
                b.seconds > 0 ? (p.seconds - kStartupPause) / b.seconds : 0.0);
    std::printf("  resident       %7.1f MiB bare window %7.1f MiB   ratio %.2f\n", p.rss_kb / 1024.0, b.rss_kb / 1024.0,
                b.rss_kb > 0 ? double(p.rss_kb) / b.rss_kb : 0.0);
    return p.seconds > 0 && b.seconds > 0 ? 0 : 1;
}
