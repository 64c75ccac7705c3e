// bench_read: reads a full simulated scanner memory through the census and
// read engines (the link window's own, without the window) and prints how long
// it took next to what the fixed pauses and request delays of the link window
// and the line rate allow. Not a test: nothing here passes or fails.
//
//   bench_read [--systems N] [--groups G] [--channels C] [--baud B] [--scale F]
//
// --scale scales every timer and pause (as tests do); the bound is scaled alike.
#include "core/appstate.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "scanner_link/census.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/protocol.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/read_engine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPort = 9;

// Half conventional systems, half EDACS systems with ten trunk frequencies.
QStringList full_memory(int systems, int groups, int channels)
{
    QStringList m;
    for (int s = 1; s <= systems; ++s) {
        const bool trunk = s % 2 == 0;
        m << QStringLiteral("SYS,%1,System %2").arg(trunk ? "EDW" : "CNV").arg(s);
        if (trunk)
            for (int t = 0; t < 10; ++t)
                m << QStringLiteral("TFQ,0851%1,%2").arg(t * 125, 4, 10, QLatin1Char('0')).arg(t + 1);
        for (int g = 1; g <= groups; ++g) {
            m << QStringLiteral("GRP,Group %1").arg(g);
            for (int c = 1; c <= channels; ++c) {
                if (trunk)
                    m << QStringLiteral("TIN,Talk %1-%2,%3,0,0,0,0").arg(g).arg(c).arg(g * 100 + c);
                else
                    m << QStringLiteral("CIN,Chan %1-%2,0%3,NFM,0,0,0,0,0,0,0")
                             .arg(g)
                             .arg(c)
                             .arg(1500000 + g * 1000 + c * 125, 7, 10, QLatin1Char('0'));
            }
        }
    }
    return m;
}

int records(int systems, int groups, int channels)
{
    const int trunk = systems / 2;
    return systems + trunk * 11 + systems * groups * (1 + channels);
}

// Runs the loop until `finished` comes, as the link window does: no polling
// timer of our own wakes the loop between the engine's own events.
template <class Sender, class Signal>
void run_until(Sender *sender, Signal finished)
{
    QEventLoop loop;
    QObject::connect(sender, finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Times a full read of a simulated scanner memory."));
    cl.addHelpOption();
    const QCommandLineOption o_systems("systems", "Systems in the memory (default 20).", "N", "20");
    const QCommandLineOption o_groups("groups", "Groups per system (default 10).", "G", "10");
    const QCommandLineOption o_channels("channels", "Channels or IDs per group (default 28).", "C", "28");
    const QCommandLineOption o_baud("baud", "Line speed (default 115200).", "B", "115200");
    const QCommandLineOption o_scale("scale", "Factor on every timer and pause (default 1).", "F", "1");
    const QCommandLineOption o_sim("sim", "Path of scanner_sim.", "PATH", QStringLiteral(ZEK_SIM_PATH));
    cl.addOptions({o_systems, o_groups, o_channels, o_baud, o_scale, o_sim});
    cl.process(app);
    const int systems = std::max(1, cl.value(o_systems).toInt());
    const int groups = std::max(1, cl.value(o_groups).toInt());
    const int channels = std::max(1, cl.value(o_channels).toInt());
    const int baud = cl.value(o_baud).toInt();
    const double scale = cl.value(o_scale).toDouble();

    QTemporaryDir dir;
    const QString mem = dir.filePath(QStringLiteral("full.mem"));
    const QString log = dir.filePath(QStringLiteral("sim.log"));
    if (!write_text_lines(mem, full_memory(systems, groups, channels))) {
        std::fprintf(stderr, "bench_read: can't write %s\n", qPrintable(mem));
        return 1;
    }
    QProcess sim;
    // Replies paced at the line's speed: the wire time in the bound is real.
    sim.start(cl.value(o_sim), {QStringLiteral("--load"), mem, QStringLiteral("--log"), log,
                                QStringLiteral("--capacity"), QStringLiteral("32767"), QStringLiteral("--pace")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "bench_read: scanner_sim did not start (%s)\n", qPrintable(cl.value(o_sim)));
        return 1;
    }
    const QString pty = QString::fromLocal8Bit(sim.readLine()).trimmed();

    AppState st;
    st.settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("registry.ini")));
    st.dirs.work_dir = dir.filePath(QStringLiteral("work"));
    folders::make_dir(folders::join(st.dirs.work_dir, QStringLiteral("temp")));
    st.settings->save_setting(QStringLiteral("comdevice%1").arg(kPort), pty);
    timing::set_scale(scale);

    int rc = 0;
    {
        SerialPort port;
        port.set_store(st.settings.get());
        if (proto::open_port(port, kPort, baud) != serial::kNoError) {
            std::fprintf(stderr, "bench_read: can't open %s\n", qPrintable(pty));
            return 1;
        }
        LinkDispatcher disp(port);
        ReadBuffers buffers;
        ReadOutcome outcome;
        SlotTable slot_table;
        Census census(st, port, disp, buffers);
        ReadEngine engine(st, port, disp, buffers, census, slot_table, outcome);

        QElapsedTimer clock;
        clock.start();
        const bool model = proto::waited_step(port, proto::plain(QStringLiteral("MDL")), {QStringLiteral("BCD396T")}, 1.0)
                               .reply.contains(QLatin1String("BCD396T"));
        bool census_done = false;
        Census::End end = Census::End::Stopped;
        QObject::connect(&census, &Census::finished, [&](Census::End e) {
            end = e;
            census_done = true;
        });
        if (model) {
            census.start();
            if (!census_done)
                run_until(&census, &Census::finished);
        }
        const qint64 t_census = clock.elapsed();
        bool read_done = false;
        QObject::connect(&engine, &ReadEngine::finished, [&] { read_done = true; });
        if (model && end == Census::End::Connected && census.count() > 0) {
            ReadRequest req;
            req.all = true;
            for (int p = 1; p <= census.count(); ++p)
                req.positions << p;
            engine.start(req);
            if (!read_done)
                run_until(&engine, &ReadEngine::finished);
        } else {
            std::fprintf(stderr, "bench_read: the census did not connect\n");
            rc = 1;
        }
        const qint64 t_read = clock.elapsed() - t_census;
        port.close();

        // What the traffic and the link window's fixed waits allow.
        qint64 bytes = 0;
        QHash<QString, int> words;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (QByteArray l : f.readAll().split('\n')) {
                if (l.startsWith("< ")) {
                    bytes += l.size() - 2 + 1;
                    ++words[QString::fromLatin1(l.mid(2, 3))];
                } else if (l.startsWith("> ")) {
                    bytes += l.size() - 2 - 4 + 1; // "<CR>" stands for one byte
                }
            }
        const int trunk_systems = census.count() / 2;
        // The first SIN goes out at once; every later request waits its delay.
        const double pauses_census = 0.5 + 1.0 + 0.3 * 7 + 0.5 + 0.5
                                     + (std::max(0, words.value("SIN") - 1) + words.value("TRN")) * 0.010
                                     + words.value("QGL") * 0.050;
        // One read tick before each system and one more that ends the read.
        const double pauses_read = (census.count() + 1) * 0.25 + trunk_systems * 0.4 + 0.3
                                   + (words.value("TFQ") + words.value("CIN") + words.value("TIN") + words.value("GIN")
                                      - trunk_systems) * 0.010;
        const double line = bytes * 10.0 / baud;
        const double bound = (pauses_census + pauses_read) * scale + line;

        std::printf("memory: %d systems, %d records (%d groups of %d per system)\n", census.count(),
                    records(systems, groups, channels), groups, channels);
        std::printf("delivered: %d systems, complete: %s\n", int(outcome.delivered.size()),
                    outcome.complete ? "yes" : "no");
        std::printf("traffic: %lld bytes at %d baud = %.2f s on the line\n", static_cast<long long>(bytes), baud, line);
        std::printf("fixed pauses and request delays (x%.3g): census %.2f s, read %.2f s\n", scale,
                    pauses_census * scale, pauses_read * scale);
        std::printf("measured: census %.2f s, read %.2f s, total %.2f s\n", t_census / 1000.0, t_read / 1000.0,
                    (t_census + t_read) / 1000.0);
        std::printf("bound (pauses + line): %.2f s; measured / bound = %.2f\n", bound,
                    bound > 0 ? (t_census + t_read) / 1000.0 / bound : 0.0);
    }
    sim.closeWriteChannel();
    sim.waitForFinished(3000);
    return rc;
}
