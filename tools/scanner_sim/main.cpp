// scanner_sim: plays a scanner on a pseudo-terminal, so that the program and
// its tests can talk to "a scanner" through the real serial layer. See README.md.
#include "sim_link.h"
#include "sim_scanner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Self-pipe for signals. The handler writes to the write end [1], and main watches the read end
// [0] with a QSocketNotifier, so the quit runs in the event loop instead of inside the handler.
// Both ends stay -1 when pipe() fails, and then no handler is installed.
int g_signal_pipe[2] = {-1, -1};

// The handler only calls write(), which may be used inside a signal handler. The byte's value does
// not matter, because the notifier only needs the read end to become readable. The result is
// deliberately ignored.
void on_signal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &c, 1);
}

// Each answer is flushed at once, so a process reading stdout through a pipe sees every line (the
// device path first) as soon as it is written, not when the buffer fills.
void say(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Each entry may hold several positions separated by commas, and empty pieces are skipped. For
// example, {"MDL:2,,5"} gives two rules of `action`, for "MDL:2" and "5". It stops at the first
// position FaultRule::parse rejects, but rules already appended by this call stay in link.rules.
bool add_rules(SimLink &link, FaultRule::Action action, const QStringList &positions, QString *error)
{
    for (const QString &list : positions)
        for (const QString &where : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            FaultRule r;
            if (!FaultRule::parse(action, where, &r)) {
                *error = QStringLiteral("bad fault position: ") + where;
                return false;
            }
            link.rules << r;
        }
    return true;
}

// "live load FILE", "live frame LINE", "live status".
QString live_control(const QString &key, const QString &value, SimLive &live)
{
    QString error;
    if (key == "load")
        return live.load_script(value, &error) ? "ok" : "error: " + error;
    if (key == "frame")
        return live.add_line(value, &error) ? "ok" : "error: " + error;
    if (key == "status")
        return QStringLiteral("ok frame=%1 frames=%2 volume=%3 squelch=%4")
            .arg(live.shown())
            .arg(live.frames())
            .arg(live.volume)
            .arg(live.squelch);
    return "error: live load FILE|frame LINE|status";
}

// One control line from stdin; the answer goes to stdout.
QString control(const QString &line, SimScanner &scanner, SimLink &link, const QString &dump_path)
{
    // The line "fault drop MDL:2" splits into cmd "fault", arg "drop MDL:2", key "drop" and value
    // "MDL:2". Only cmd and key are lowercased. For a one-word line, arg, key and value are all
    // empty.
    const QString cmd = line.section(QLatin1Char(' '), 0, 0).toLower();
    const QString arg = line.section(QLatin1Char(' '), 1).trimmed();
    const QString key = arg.section(QLatin1Char(' '), 0, 0).toLower();
    const QString value = arg.section(QLatin1Char(' '), 1).trimmed();
    QString error;
    if (cmd == "dump") {
        // A bare "dump" falls back to the --dump file. With neither, nothing is written and an
        // error is answered.
        const QString path = arg.isEmpty() ? dump_path : arg;
        if (path.isEmpty())
            return "error: no file";
        return scanner.dump(path, &error) ? "ok" : "error: " + error;
    }
    if (cmd == "sync") {
        // Whatever the other end wrote before this line is in the log when "ok" comes.
        link.take_pending();
        return "ok";
    }
    if (cmd == "load")
        return scanner.load(arg, &error) ? "ok" : "error: " + error;
    if (cmd == "clear") {
        scanner.clear();
        return "ok";
    }
    if (cmd == "program") {
        // Any argument other than exactly "1" turns program mode off, and so does no argument.
        scanner.set_program_mode(arg == "1");
        return "ok";
    }
    if (cmd == "status")
        return QStringLiteral("ok program=%1 systems=%2 used=%3 baud=%4")
            .arg(scanner.program_mode() ? 1 : 0)
            .arg(scanner.systems().size())
            .arg(scanner.used())
            .arg(link.line_baud());
    if (cmd == "fault") {
        // The text after the kind goes through the same add_rules path as the command-line
        // options, so "fault ng MDL,3+" adds two Ng rules at once.
        static const QHash<QString, FaultRule::Action> kinds = {{"drop", FaultRule::Action::Drop},
                                                               {"garble", FaultRule::Action::Garble},
                                                               {"err", FaultRule::Action::Err},
                                                               {"ng", FaultRule::Action::Ng},
                                                               {"short", FaultRule::Action::Short},
                                                               {"late", FaultRule::Action::Late}};
        // This removes every rule, including those given on the command line.
        if (key == "clear") {
            link.rules.clear();
            return "ok";
        }
        if (!kinds.contains(key))
            return "error: fault drop|garble|err|ng|short|late WHERE, or fault clear";
        return add_rules(link, kinds.value(key), {value}, &error) ? "ok" : "error: " + error;
    }
    if (cmd == "set") {
        // The number is parsed before the key is looked at. The text settings model, firmware and
        // cloneid are handled first, so they take any value, even an empty one. Negative numbers
        // are not rejected here, unlike in main's number().
        bool ok = false;
        const int n = value.toInt(&ok);
        if (key == "model") {
            scanner.model = value;
            return "ok";
        }
        if (key == "firmware") {
            scanner.firmware = value;
            return "ok";
        }
        if (key == "cloneid") {
            link.clone.identity = value;
            return "ok";
        }
        if (!ok)
            return "error: set latency|split|gap|late|silent|baud|capacity|published N, or set model|firmware|cloneid TEXT";
        if (key == "latency")
            link.latency_ms = n;
        else if (key == "split")
            link.split_bytes = n;
        else if (key == "gap")
            link.split_gap_ms = n;
        else if (key == "late")
            link.late_ms = n;
        else if (key == "silent")
            link.silent = n != 0;
        else if (key == "baud")
            link.only_baud = n;
        else if (key == "capacity")
            scanner.capacity = n;
        else if (key == "published")
            link.published = n != 0;
        else
            return "error: unknown setting " + key;
        return "ok";
    }
    if (cmd == "clone") {
        // The person at the scanner: "master" is Wired Clone / Master and SCAN
        // pressed, "slave" is Wired Clone / Slave waiting.
        if (key == "master") {
            // Any second word other than "sum" makes the master finish with "END" instead of a SUM
            // record.
            link.clone.end_with_sum = value == "sum";
            // The clone sends the scanner's current dump lines. start_master answers either the
            // first message or an "error:" text when the memory is too large. In the error case
            // nothing goes on the line and the clone mode is already off.
            const QString first = link.clone.start_master(scanner.dump_lines());
            if (first.startsWith("error:"))
                return first;
            // The master opens the exchange itself, so its first message is put on the line here
            // without waiting for anything from the other side.
            link.send(first);
            return "ok";
        }
        if (key == "slave") {
            link.clone.start_slave();
            return "ok";
        }
        if (key == "off") {
            link.clone.stop();
            return "ok";
        }
        if (key == "status")
            return "ok " + link.clone.state();
        return "error: clone master [sum]|slave|off|status";
    }
    if (cmd == "live")
        return live_control(key, value, scanner.live);
    if (cmd == "quit") {
        // quit() only asks the event loop to stop. "ok" is still printed, and main writes the
        // --dump file after exec() returns.
        QCoreApplication::quit();
        return "ok";
    }
    return "error: unknown command " + cmd;
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before the parser processes the arguments and before any
    // QSocketNotifier is created.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("scanner_sim"));

    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Plays a BCD396T scanner on a pseudo-terminal. Prints the device path "
                                                "on the first line of stdout; stops when stdin closes or on SIGTERM."));
    cl.addHelpOption();
    const QCommandLineOption o_load("load", "Start with the memory in FILE.", "FILE");
    const QCommandLineOption o_dump("dump", "Write the memory to FILE when stopping (and for a bare 'dump').", "FILE");
    const QCommandLineOption o_log("log", "Log every line in (<) and out (>) to FILE.", "FILE");
    const QCommandLineOption o_path("path-file", "Also write the device path to FILE.", "FILE");
    const QCommandLineOption o_model("model", "Model name MDL reports (default BCD396T).", "TEXT");
    const QCommandLineOption o_fw("firmware", "Version text VER reports.", "TEXT");
    const QCommandLineOption o_latency("latency", "Wait MS before every reply.", "MS");
    const QCommandLineOption o_split("split", "Write replies in pieces of N bytes.", "N");
    const QCommandLineOption o_gap("split-gap", "Pause MS between pieces (default 5).", "MS");
    const QCommandLineOption o_drop("drop", "Send no reply at WHERE (WORD, WORD:K, WORD:K+, K, K+).", "WHERE");
    const QCommandLineOption o_garble("garble", "Send a garbled reply at WHERE.", "WHERE");
    const QCommandLineOption o_err("err", "Answer WORD,ERR at WHERE.", "WHERE");
    const QCommandLineOption o_ng("ng", "Answer WORD,NG at WHERE.", "WHERE");
    const QCommandLineOption o_short("short", "Cut the reply at WHERE after its second field.", "WHERE");
    const QCommandLineOption o_late("late", "Hold the reply at WHERE back by the late time.", "WHERE");
    const QCommandLineOption o_late_ms("late-ms", "How long --late holds a reply back (default 1000).", "MS");
    const QCommandLineOption o_capacity("capacity", "Memory holds at most N records (default 6000).", "N");
    const QCommandLineOption o_silent("silent", "Never answer.");
    const QCommandLineOption o_baud("baud", "Answer only while the line runs at BAUD.", "BAUD");
    const QCommandLineOption o_program("program-mode", "Start in program mode.");
    const QCommandLineOption o_pace("pace", "Hold every reply back by the time it and its command take on the line at "
                                            "the speed the port is set to.");
    const QCommandLineOption o_published("published", "Answer in the published reply layout (bare ERR/NG, extra trailing fields).");
    const QCommandLineOption o_live("live", "Play the display script in FILE (STS, GID, GLG, WIN lines).", "FILE");
    const QCommandLineOption o_frame("frame", "Add one script line after the --live file (repeatable).", "LINE");
    const QCommandLineOption o_nostdin("ignore-stdin", "Don't read control lines from stdin (run in the background).");
    cl.addOptions({o_load, o_dump, o_log, o_path, o_model, o_fw, o_latency, o_split, o_gap, o_drop, o_garble, o_err,
                   o_ng, o_short, o_late, o_late_ms, o_capacity, o_silent, o_baud, o_program, o_pace, o_nostdin, o_live,
                   o_frame});
    cl.addOption(o_published);
    const QCommandLineOption o_loop("loop-back", "The last record of every WORD chain (CIN, TIN, GIN, TFQ) leads back "
                                                 "to the first one asked for.", "WORD");
    cl.addOption(o_loop);
    cl.process(app);

    // Returns `def` when the option is absent. Otherwise the value must be a non-negative integer,
    // or the program exits with status 2 like the other setup errors. For example, "--latency 50"
    // gives 50, while "--latency -1" or "--latency x" stops the program.
    auto number = [&](const QCommandLineOption &o, int def) {
        if (!cl.isSet(o))
            return def;
        bool ok = false;
        const int v = cl.value(o).toInt(&ok);
        if (!ok || v < 0) {
            std::fprintf(stderr, "scanner_sim: bad number for --%s\n", qPrintable(o.names().first()));
            std::exit(2);
        }
        return v;
    };

    SimScanner scanner;
    SimLink link(scanner);
    QString error;
    if (cl.isSet(o_model))
        scanner.model = cl.value(o_model);
    if (cl.isSet(o_fw))
        scanner.firmware = cl.value(o_fw);
    // Without --capacity, the scanner's own default capacity stays.
    scanner.capacity = number(o_capacity, scanner.capacity);
    // This is called even without the option, so the starting mode always follows the command
    // line.
    scanner.set_program_mode(cl.isSet(o_program));
    link.latency_ms = number(o_latency, 0);
    link.split_bytes = number(o_split, 0);
    link.split_gap_ms = number(o_gap, 5);
    link.late_ms = number(o_late_ms, 1000);
    link.only_baud = number(o_baud, 0);
    link.silent = cl.isSet(o_silent);
    link.pace.on = cl.isSet(o_pace);
    link.published = cl.isSet(o_published);
    // value() is empty when --loop-back is not given.
    link.loop_back.word = cl.value(o_loop);
    // The || chain stops at the first bad position. `error` then holds its text, and the program
    // exits with 2 before the port is opened. Rules keep this kind order in link.rules.
    if (!add_rules(link, FaultRule::Action::Drop, cl.values(o_drop), &error)
        || !add_rules(link, FaultRule::Action::Garble, cl.values(o_garble), &error)
        || !add_rules(link, FaultRule::Action::Err, cl.values(o_err), &error)
        || !add_rules(link, FaultRule::Action::Ng, cl.values(o_ng), &error)
        || !add_rules(link, FaultRule::Action::Short, cl.values(o_short), &error)
        || !add_rules(link, FaultRule::Action::Late, cl.values(o_late), &error)) {
        std::fprintf(stderr, "scanner_sim: %s\n", qPrintable(error));
        return 2;
    }
    // The memory, script, extra frames and log are each checked in turn, and a failure exits with
    // 2 before the link is started.
    if (cl.isSet(o_load) && !scanner.load(cl.value(o_load), &error)) {
        std::fprintf(stderr, "scanner_sim: %s: %s\n", qPrintable(cl.value(o_load)), qPrintable(error));
        return 2;
    }
    if (cl.isSet(o_live) && !scanner.live.load_script(cl.value(o_live), &error)) {
        std::fprintf(stderr, "scanner_sim: %s\n", qPrintable(error));
        return 2;
    }
    for (const QString &line : cl.values(o_frame))
        if (!scanner.live.add_line(line, &error)) {
            std::fprintf(stderr, "scanner_sim: --frame: %s\n", qPrintable(error));
            return 2;
        }
    if (cl.isSet(o_log) && !link.set_log(cl.value(o_log), &error)) {
        std::fprintf(stderr, "scanner_sim: %s\n", qPrintable(error));
        return 2;
    }
    // Starting the link comes last among the setup steps. Its failure exits with 1 rather than 2,
    // so a caller can tell a port problem from a bad option.
    if (!link.start(&error)) {
        std::fprintf(stderr, "scanner_sim: %s\n", qPrintable(error));
        return 1;
    }

    // SIGTERM and SIGINT are only caught when the pipe was made. Otherwise they keep their default
    // action and end the process without the final dump.
    if (::pipe(g_signal_pipe) == 0) {
        std::signal(SIGTERM, on_signal);
        std::signal(SIGINT, on_signal);
        auto *sig = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &app);
        QObject::connect(sig, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    // With SIGPIPE ignored, writing an answer after stdout's reader has gone returns an error
    // instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    // The device path is the first stdout line, ahead of any control answer, so a caller reads one
    // line to learn which device to open.
    say(link.device_path());
    // The path file is written after the link has started. A file that cannot be opened is skipped
    // without a message.
    if (cl.isSet(o_path)) {
        QFile f(cl.value(o_path));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(link.device_path().toLocal8Bit() + '\n');
    }

    const QString dump_path = cl.value(o_dump);
    // Holds a control line not yet ended by a newline across reads. For example, reading "stat"
    // and then "us\n" answers one "status" line.
    QByteArray stdin_buffer;
    if (!cl.isSet(o_nostdin)) {
        auto *in = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        // Capturing by reference works because scanner, link, dump_path and stdin_buffer live in
        // main until exec() returns, which is after the last call of this lambda.
        QObject::connect(in, &QSocketNotifier::activated, &app, [&, in] {
            char buf[1024];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            // End of input (0) or a read error quits. The notifier is disabled first so that the
            // closed descriptor does not keep firing before the loop stops.
            if (n <= 0) {
                in->setEnabled(false);
                QCoreApplication::quit();
                return;
            }
            stdin_buffer.append(buf, static_cast<int>(n));
            int nl;
            // Every complete line of one read is answered in order. A partial line waits in
            // stdin_buffer, and blank lines get no answer.
            while ((nl = stdin_buffer.indexOf('\n')) >= 0) {
                const QString line = QString::fromLocal8Bit(stdin_buffer.left(nl)).trimmed();
                stdin_buffer.remove(0, nl + 1);
                if (!line.isEmpty())
                    say(control(line, scanner, link, dump_path));
            }
        });
    }

    // However the loop ends (quit command, end of stdin or signal), the memory is then written to
    // the --dump file. A failed dump is reported, but the exit code stays that of the loop.
    const int rc = app.exec();
    if (!dump_path.isEmpty() && !scanner.dump(dump_path, &error))
        std::fprintf(stderr, "scanner_sim: %s\n", qPrintable(error));
    return rc;
}
