// bench_write: writes a full image into an empty simulated scanner through the
// send engine (Send Data without the window) and prints how long it took next
// to what the fixed pauses of the send and the line rate allow. Not a test:
// nothing here passes or fails.
//
//   bench_write [--systems N] [--groups G] [--channels C] [--baud B] [--scale F]
//
// --scale scales every timer and pause (as tests do); the bound is scaled alike.
#include "core/appstate.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/protocol.h"
#include "scanner_link/send_engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Port number whose comdevice setting is pointed at the simulator's terminal further down, so that
// open_port reaches the simulator through the settings store.
constexpr int kPort = 9;
// Serves both as the wait given to the model check and as one fixed second in the bound, so the
// two stay equal.
constexpr double kModelCheck = 1.0; // the Send Data window's model check

// Prefixes a comma and wraps the item in double quotes: quoted("Off") gives ,"Off" and an empty
// item gives ,"".
QString quoted(const QString &item) { return QLatin1String(",\"") + item + QLatin1Char('"'); }

// Working file of one system: `groups` groups in use of 20, `channels` lines each.
QStringList workfile_lines(bool trunk, int groups, int channels)
{
    // The first two lines start with the kind letter and carry one quoted number for each of the
    // 20 groups.
    const QString letter = trunk ? QStringLiteral("T") : QStringLiteral("C");
    QString line1 = letter, line2 = letter;
    for (int g = 1; g <= 20; ++g) {
        // The first line gives every group max(channels, 10). With channels 4 each entry is "10";
        // with 28 each is "28".
        line1 += quoted(QString::number(std::max(channels, 10)));
        // The second line holds the lines in use: `channels` for the first `groups` groups and 0
        // after them. With groups 10 and channels 28 that is ten "28" entries, then ten "0"
        // entries.
        line2 += quoted(QString::number(g <= groups ? channels : 0));
    }
    QStringList out{line1, line2};
    // Channel lines follow the two header lines group by group, in the same order as the counts on
    // the second line.
    for (int g = 1; g <= groups; ++g)
        for (int c = 1; c <= channels; ++c) {
            const QString name = QStringLiteral("%1 %2-%3").arg(trunk ? "Talk" : "Chan").arg(g).arg(c);
            if (trunk) {
                // The trunk ID is g * 100 + c, so group 2, channel 3 gets 203.
                out << QStringLiteral("CHN") + quoted(QString::number(g * 100 + c)) + quoted(name)
                           + quoted("Off") + quoted("Off") + quoted("Auto") + quoted("") + quoted("");
            } else {
                // Group 1, channel 1 gives 1500000 + 1000 + 125 = 1501125. That is split into f /
                // 10000 = 150 and f % 10000 = 1125 and written as "0150.1125".
                const int f = 1500000 + g * 1000 + c * 125; // 100 Hz units
                const QString freq = QStringLiteral("%1.%2")
                                         .arg(f / 10000, 4, 10, QLatin1Char('0'))
                                         .arg(f % 10000, 4, 10, QLatin1Char('0'));
                out << QStringLiteral("CHN") + quoted(freq) + quoted(name) + quoted("Off") + quoted("")
                           + quoted("Off") + quoted("Off") + quoted("Off") + quoted("Auto") + quoted("")
                           + quoted("NFM") + quoted("") + quoted("");
            }
        }
    return out;
}

// Half conventional systems, half EDACS wide systems with ten trunk frequencies.
bool build_image(AppState &st, int systems, int groups, int channels)
{
    init_sysqkeys(st);
    for (int s = 1; s <= systems; ++s) {
        const bool trunk = s % 2 == 0;
        // Each system goes to its own slot s, the same number the upload rows name later.
        add_system(st, QStringLiteral("System "), groups, s, trunk ? SystemKind::Trunk : SystemKind::Conventional);
        auto &sd = st.image.sysdata[s];
        sd[sysf::type] = trunk ? QStringLiteral("9") : QStringLiteral("0"); // EDACS wide or conventional
        for (int g = 1; g <= groups; ++g) {
            st.image.groupdata[s][g][grpf::name] = QStringLiteral("Group %1").arg(g);
            // Every generated group is marked in use, matching the counts on the working file's
            // second line.
            st.image.groupdata[s][g][grpf::in_use] = QStringLiteral("1");
        }
        if (trunk)
            for (int t = 0; t < 10; ++t) {
                // Trunk frequencies fill slots 1 to 10, from "0851.0000" in steps of 125 up to
                // "0851.1125", with LCNs 1 to 10.
                st.image.trunkfreqs[s][t + 1][trkf::freq] = QStringLiteral("0851.%1").arg(t * 125, 4, 10, QLatin1Char('0'));
                st.image.trunkfreqs[s][t + 1][trkf::lcn] = QString::number(t + 1);
            }
        // On the first failed write the image stays part built; main then reports and exits with
        // 1.
        if (!write_text_lines(channel_workfile(st, s), workfile_lines(trunk, groups, channels)))
            return false;
    }
    return true;
}

// This is the record count expected in the scanner. Each system has one SYS, each trunk system has
// ten TFQ, and each group has one GRP plus its channels. The defaults give 20 + 10 * 10 + 20 * 10
// * 29 = 5920.
int records(int systems, int groups, int channels)
{
    const int trunk = systems / 2;
    return systems + trunk * 10 + systems * groups * (1 + channels);
}

// Systems, trunk frequencies, groups and channels the simulator held when it stopped.
int records_in(const QString &dump)
{
    int n = 0;
    bool ok = false;
    // The five tags have different prefixes, so a dump line is counted at most once.
    for (const QString &l : read_text_lines(dump, &ok))
        for (const char *tag : {"SYS,", "TFQ,", "GRP,", "CIN,", "TIN,"})
            if (l.startsWith(QLatin1String(tag)))
                ++n;
    return n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Times a full write of a simulated scanner memory."));
    cl.addHelpOption();
    const QCommandLineOption o_systems("systems", "Systems in the image (default 20).", "N", "20");
    const QCommandLineOption o_groups("groups", "Groups per system, at most 20 (default 10).", "G", "10");
    const QCommandLineOption o_channels("channels", "Channels or IDs per group, at most 200 (default 28).", "C", "28");
    const QCommandLineOption o_baud("baud", "Line speed (default 115200).", "B", "115200");
    const QCommandLineOption o_scale("scale", "Factor on every timer and pause (default 1).", "F", "1");
    const QCommandLineOption o_sim("sim", "Path of scanner_sim.", "PATH", QStringLiteral(ZEK_SIM_PATH));
    cl.addOptions({o_systems, o_groups, o_channels, o_baud, o_scale, o_sim});
    cl.process(app);
    // Systems are numbered from 1, so the highest slot is kSlots - 1. Text that is not a number
    // converts to 0 and is clamped up to 1.
    const int systems = std::clamp(cl.value(o_systems).toInt(), 1, Image::kSlots - 1);
    const int groups = std::clamp(cl.value(o_groups).toInt(), 1, 20);
    const int channels = std::clamp(cl.value(o_channels).toInt(), 1, 200);
    const int baud = cl.value(o_baud).toInt();
    const double scale = cl.value(o_scale).toDouble();

    QTemporaryDir dir;
    AppState st;
    st.settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("registry.ini")));
    st.dirs.work_dir = dir.filePath(QStringLiteral("work"));
    folders::make_dir(folders::join(st.dirs.work_dir, QStringLiteral("temp")));
    if (!build_image(st, systems, groups, channels)) {
        std::fprintf(stderr, "bench_write: can't write the working files in %s\n", qPrintable(st.dirs.work_dir));
        return 1;
    }

    const QString log = dir.filePath(QStringLiteral("sim.log"));
    const QString dump = dir.filePath(QStringLiteral("sim.mem"));
    QProcess sim;
    // Replies paced at the line's speed: the wire time in the bound is real.
    sim.start(cl.value(o_sim), {QStringLiteral("--log"), log, QStringLiteral("--dump"), dump,
                                QStringLiteral("--capacity"), QStringLiteral("32767"), QStringLiteral("--pace")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_write: scanner_sim did not start (%s)\n", qPrintable(cl.value(o_sim)));
        return 1;
    }
    // The simulator's first output line is the path of its terminal, which waitForReadyRead waited
    // for.
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();
    st.settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), pty);
    // Scaling starts only here, so building the image is not affected and only the link's timers
    // and pauses are.
    timing::set_scale(scale);

    send::Options opt;
    send::Outcome outcome;
    qint64 t_send = 0;
    {
        SerialPort port;
        port.set_store(st.settings.get());
        if (proto::open_port(port, kPort, baud) != serial::kNoError) {
            std::fprintf(stderr, "bench_write: can't open %s\n", qPrintable(pty));
            return 1;
        }
        QList<send::UploadRow> rows;
        for (int s = 1; s <= systems; ++s)
            rows << send::UploadRow{s, true};
        send::Engine engine(st, port, send::Hooks{});

        QElapsedTimer clock;
        // The clock starts before the model check, so that second is inside the measured figure
        // just as it is inside the bound.
        clock.start();
        // Send Data begins with the model check the window makes (up to a second).
        const bool model = proto::waited_step(port, proto::plain(QStringLiteral("MDL")), {QStringLiteral("MDL")},
                                              kModelCheck)
                               .reply.contains(QLatin1String("396"));
        if (!model) {
            std::fprintf(stderr, "bench_write: the model check failed\n");
            return 1;
        }
        // Program mode is entered before the engine runs, and its exchange counts toward the
        // measured time.
        comlink::enter_program_mode(port);
        outcome = engine.run(rows, opt);
        t_send = clock.elapsed();
        port.close();
    }
    // Closing the simulator's input lets it stop and write the dump that records_in reads. The
    // wait for it is capped at ten seconds.
    sim.closeWriteChannel();
    sim.waitForFinished(10000);

    // What the traffic and the fixed pauses of the send allow.
    qint64 bytes = 0;
    QFile f(log);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &l : f.readAll().split('\n')) {
            if (l.startsWith("< "))
                bytes += l.size() - 2 + 1;
            else if (l.startsWith("> "))
                bytes += l.size() - 2 - 4 + 1; // "<CR>" stands for one byte
        }
    // The model check is paid once. Each system adds two memory pauses and one group pause per
    // group, for example 1 + 20 * (2 * memory_pause + 10 * group_pause) with the defaults.
    const double pauses = kModelCheck + systems * (2 * opt.memory_pause + groups * opt.group_pause);
    // Each byte takes ten bits on the line: 100000 bytes at 115200 baud is about 8.68 s.
    const double line = bytes * 10.0 / baud;
    // Only the pauses are scaled, because the simulator paces its replies at the real line speed.
    const double bound = pauses * scale + line;

    std::printf("image: %d systems, %d records (%d groups of %d per system)\n", systems,
                records(systems, groups, channels), groups, channels);
    // The sent systems are compared with outcome.ticked, the count the engine reports for the rows
    // it was given.
    std::printf("written: %d records in the scanner, %d of %d systems sent completely\n", records_in(dump),
                int(outcome.sent.size()), outcome.ticked);
    std::printf("traffic: %lld bytes at %d baud = %.2f s on the line\n", static_cast<long long>(bytes), baud, line);
    std::printf("fixed pauses (x%.3g, the model check's %.1f s included): %.2f s\n", scale, kModelCheck,
                pauses * scale);
    std::printf("measured: %.2f s\n", t_send / 1000.0);
    std::printf("bound (pauses + line): %.2f s; measured / bound = %.2f\n", bound,
                bound > 0 ? t_send / 1000.0 / bound : 0.0);
    std::printf("failures: %d\n", int(outcome.failures.size()));
    if (!outcome.failures.isEmpty())
        std::printf("first failure: %s\n", qPrintable(outcome.failures.first()));
    // The run exits with 1 when any row failed or the send ended early, as well as on the earlier
    // setup failures.
    return outcome.failures.isEmpty() && !outcome.ended_early ? 0 : 1;
}
