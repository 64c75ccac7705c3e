// bench_profile: times the main window's work with large profiles and prints
// each figure beside its floor measured in the same run. Not a test: nothing
// here passes or fails.
//
//   bench_profile [--tree 10,100,400] [--profile 50,200,400] [--clicks K] [--runs R]
//
// For each profile size: Open Profile from an empty window against one cat
// of its system files, Quick Save against one cp of them and a sync of each
// copy, and Open Profile
// over the same profile with unsaved work (the automatic backup, the question
// answered No) against two opens from empty plus the backup's copy.
// For each tree size: a left click on a system node against the click at the
// smallest size.
//
// Everything is written under the temporary folder (TMPDIR). The file figures
// depend on its filesystem: ext4 without a journal searches past every inode
// freed in the last minutes before it hands out a new one, which each save
// that replaces a file needs, while a copy into a fresh folder does not; on
// such a disk Quick Save runs far above its floor. Point TMPDIR at the disk
// the profiles are kept on to see what a user sees.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/profile_file.h"
#include "core/system_file.h"
#include "core/workfile_paths.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QList<int> sizes(const QString &list)
{
    QList<int> out;
    for (const QString &s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const int n = s.toInt(); n >= 1 && n <= 500)
            out << n;
    return out;
}

// One profile of `systems` system files of about 14 kB each (12 channels in
// three groups; every second system a trunked one with ten frequencies), as a
// user with a large collection keeps them.
struct Fixture
{
    QStringList files;
    QString profile;
    qint64 bytes = 0;
};

Fixture make_profile(const QString &root, int systems)
{
    Fixture fx;
    const QString data = folders::join(root, QStringLiteral("data"));
    const QString scratch = folders::join(root, QStringLiteral("scratch"));
    QDir().mkpath(data);
    QDir().mkpath(folders::join(scratch, QStringLiteral("temp")));
    AppState st;
    st.settings = std::make_unique<SettingsStore>(folders::join(scratch, QStringLiteral("s.ini")));
    st.dirs.work_dir = scratch;
    st.dirs.datadir = data;
    for (int s = 1; s <= systems; ++s) {
        const bool trunk = s % 2 == 0;
        add_system(st, QStringLiteral("X"), 3, 1, trunk ? SystemKind::Trunk : SystemKind::Conventional);
        st.image.sysdata[1][sysf::name] = QStringLiteral("System %1").arg(s);
        new_channelfile(st, 1, 20, 3, trunk ? 1 : 0);
        bool ok = false;
        QStringList lines = read_text_lines(channel_workfile(st, 1), &ok);
        QStringList out = lines.mid(0, 2);
        for (int g = 1; g <= 3; ++g)
            for (int c = 1; c <= 4; ++c) {
                const QString name = QStringLiteral("Ch %1-%2").arg(g).arg(c);
                out << (trunk ? QStringLiteral("CHN,\"%1\",\"%2\",\"Off\",\"Off\",\"Auto\",\"\",\"\"").arg(g * 100 + c).arg(name)
                              : QStringLiteral("CHN,\"15%1.%2\",\"%3\",\"Off\",\"\",\"Off\",\"Off\",\"Off\",\"Auto\",\"\","
                                               "\"FM\",\"Off\",\"\"")
                                    .arg(g)
                                    .arg(c * 125, 4, 10, QLatin1Char('0'))
                                    .arg(name));
            }
        // Lines in use per group: four each.
        out[1] = out[1].left(1);
        for (int g = 1; g <= 20; ++g)
            out[1] += QStringLiteral(",\"%1\"").arg(g <= 3 ? 4 : 0);
        write_text_lines(channel_workfile(st, 1), out);
        if (trunk)
            for (int t = 1; t <= 10; ++t)
                st.image.trunkfreqs[1][t][trkf::freq] = QStringLiteral("0851.%1").arg(t * 125, 4, 10, QLatin1Char('0'));
        const QString path = folders::join(data, QStringLiteral("sys%1.mem").arg(s));
        save_memfile(st, path, 1);
        fx.files << path;
        fx.bytes += QFileInfo(path).size();
        clear_system(st, 1);
    }
    fx.profile = folders::join(root, QStringLiteral("big.pfl"));
    save_profile(st, fx.profile, fx.files);
    return fx;
}

// Runs a tool with its output thrown away; false when it could not run or failed.
bool run_tool(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor of Open Profile: one cat of all the system files.
double cat_seconds(const QStringList &files)
{
    std::vector<std::string> args{"cat"};
    for (const QString &p : files)
        args.push_back(p.toStdString());
    QElapsedTimer t;
    t.start();
    run_tool(args);
    return t.nsecsElapsed() / 1e9;
}

// The floor of Quick Save: one cp of all the system files, then one sync of each copy.
double copy_sync_seconds(const QStringList &files, const QString &into)
{
    QDir().mkpath(into);
    std::vector<std::string> args{"cp", "-t", into.toStdString()};
    for (const QString &p : files)
        args.push_back(p.toStdString());
    QElapsedTimer t;
    t.start();
    run_tool(args);
    for (const QString &p : files) {
        const int fd = ::open(QFile::encodeName(folders::join(into, QFileInfo(p).fileName())).constData(), O_WRONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
    return t.nsecsElapsed() / 1e9;
}

struct World
{
    QTemporaryDir dir;
    std::unique_ptr<Application> app;
    ui::ScriptedService boxes;

    World()
    {
        for (auto [kind, name] : {std::pair{folders::Special::Documents, "Documents"},
                                  std::pair{folders::Special::AppData, "AppData"},
                                  std::pair{folders::Special::Program, "Program"}}) {
            const QString d = folders::join(dir.path(), QString::fromLatin1(name));
            QDir().mkpath(d);
            folders::set_override(kind, d);
        }
    }
    ~World()
    {
        app.reset();
        folders::clear_overrides();
    }
    MainForm *start()
    {
        // The start-up's one-second pause is not what is measured here.
        timing::set_scale(0.001);
        app = std::make_unique<Application>(folders::join(dir.path(), QStringLiteral("registry.ini")));
        app->start();
        timing::set_scale(1.0);
        MainForm *m = app->mainform();
        for (const char *t : {"Timer2", "Timer6", "Timer7"})
            if (QTimer *timer = m->timer(QString::fromLatin1(t)))
                timer->stop();
        return m;
    }
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds_of(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

// Mean time of `clicks` left clicks on system nodes, spread over the tree.
double click_seconds(MainForm *m, int clicks)
{
    SystemTreeView *tree = m->TreeView1();
    QList<QTreeWidgetItem *> systems;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (SystemTreeView::key_of(tree->topLevelItem(i)).startsWith(QLatin1String("SYSTEM")))
            systems << tree->topLevelItem(i);
    if (systems.size() < 2)
        return 0;
    // Nodes near the top, so that no scrolling enters the figure.
    const int spread = std::min<int>(systems.size(), 8);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(systems[1]).center());
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < clicks; ++i) {
        QTreeWidgetItem *item = systems[i % spread];
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    return t.nsecsElapsed() / 1e9 / clicks;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Times tree clicks, Open Profile and Quick Save of large profiles."));
    cl.addHelpOption();
    const QCommandLineOption o_tree("tree", "Systems of the tree-click runs (default 10,100,400).", "LIST",
                                    "10,100,400");
    const QCommandLineOption o_profile("profile", "Systems of the profile runs (default 50,200,400).", "LIST",
                                       "50,200,400");
    const QCommandLineOption o_clicks("clicks", "Clicks per tree size (default 40).", "K", "40");
    const QCommandLineOption o_runs("runs", "Runs of each size; figures are medians (default 3).", "R", "3");
    cl.addOptions({o_tree, o_profile, o_clicks, o_runs});
    cl.process(qapp);
    const QList<int> tree_sizes = sizes(cl.value(o_tree));
    const QList<int> profile_sizes = sizes(cl.value(o_profile));
    const int clicks = std::max(1, cl.value(o_clicks).toInt());
    const int runs = std::max(1, cl.value(o_runs).toInt());

    QList<int> all = tree_sizes + profile_sizes;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());

    std::map<int, double> click;
    for (int n : all) {
        QTemporaryDir fixture_dir;
        const Fixture fx = make_profile(fixture_dir.path(), n);
        std::vector<double> cat, open, cp, save, backup_cp, reopen, clicks_at;
        int opened = 0;
        for (int r = 0; r < runs; ++r) {
            World w;
            MainForm *m = w.start();
            FormFreq *freq = m->form_freq();
            cat.push_back(cat_seconds(fx.files));
            open.push_back(seconds_of([&] { freq->open_profie2(fx.profile); }));
            opened = 0;
            for (int s = 1; s <= w.app->state().max_systems(); ++s)
                opened += w.app->state().image.memfiles[s][0].isEmpty() ? 0 : 1;
            if (tree_sizes.contains(n))
                clicks_at.push_back(click_seconds(m, clicks));
            if (!profile_sizes.contains(n))
                continue;
            cp.push_back(copy_sync_seconds(fx.files, folders::join(w.dir.path(), QStringLiteral("cp"))));
            save.push_back(seconds_of([&] { freq->quick_save(); }));
            // Unsaved work, then the same profile again: the backup runs and
            // the question is answered No.
            w.app->state().data_changed = 1;
            w.boxes.answers = {ui::Answer::No};
            backup_cp.push_back(copy_sync_seconds(fx.files, folders::join(w.dir.path(), QStringLiteral("cp2"))));
            reopen.push_back(seconds_of([&] { freq->open_profie2(fx.profile); }));
        }
        if (!clicks_at.empty())
            click[n] = median(clicks_at);
        if (!profile_sizes.contains(n))
            continue;
        const double t_cat = median(cat), t_open = median(open), t_cp = median(cp), t_save = median(save),
                     t_backup_cp = median(backup_cp), t_reopen = median(reopen);
        std::printf("profile of %d systems (%d opened, %.1f MB of system files), medians of %d runs\n", n, opened,
                    fx.bytes / 1e6, runs);
        std::printf("  open profile   %8.3f s   floor cat of the files           %8.3f s   ratio %.2f\n", t_open,
                    t_cat, t_cat > 0 ? t_open / t_cat : 0.0);
        std::printf("  quick save     %8.3f s   floor cp + a sync of each file   %8.3f s   ratio %.2f\n", t_save,
                    t_cp, t_cp > 0 ? t_save / t_cp : 0.0);
        const double reopen_floor = 2 * t_open + t_backup_cp;
        std::printf("  reopen profile %8.3f s   floor 2 opens + backup copy      %8.3f s   ratio %.2f\n", t_reopen,
                    reopen_floor, reopen_floor > 0 ? t_reopen / reopen_floor : 0.0);
        std::fflush(stdout);
    }
    if (!click.empty()) {
        const double base = click.begin()->second;
        for (const auto &[n, t] : click)
            std::printf("tree click at %3d systems %8.2f ms   floor (click at %d) %8.2f ms   ratio %.2f\n", n, t * 1e3,
                        click.begin()->first, base * 1e3, base > 0 ? t / base : 0.0);
    }
    return 0;
}
