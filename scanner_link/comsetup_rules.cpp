/*
 * Holds the serial setup rules: the speed list shown to the user, the order speeds are probed in,
 * the clamping of a typed port number, the com246.ini text and the port availability report.
 * scan_ports marks each port from 1 to kMaxPort that opens. autodetect then tries only those
 * ports, at each probe speed, sending MDL twice and accepting a reply that names BCD396T or
 * UBCD396T. It stops at the first match and leaves the port closed.
 */
#include "scanner_link/comsetup_rules.h"

#include "core/numtext.h"
#include "platform/serial_port.h"
#include "platform/textfile.h"
#include "platform/wait.h"
#include "scanner_link/protocol.h"

#include <QDir>
#include <QElapsedTimer>

namespace comsetup {

const std::array<int, 5> &list_speeds()
{
    static const std::array<int, 5> s = {9600, 19200, 38400, 57600, 115200};
    return s;
}

const std::array<int, 5> &probe_speeds()
{
    static const std::array<int, 5> s = {115200, 57600, 9600, 19200, 38400};
    return s;
}

int speed_position(int baud)
{
    const auto &s = list_speeds();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == baud)
            return static_cast<int>(i);
    return -1;
}

// Any position outside the list falls back to 57600.
int position_speed(int position)
{
    const auto &s = list_speeds();
    if (position < 0 || position >= static_cast<int>(s.size()))
        return 57600;
    return s[static_cast<size_t>(position)];
}

int other_port(const QString &text)
{
    // Values below 1 give port 1 and values above kMaxPort give kMaxPort; anything between is cut
    // to a whole int.
    const double v = num::nearest(num::val(text));
    if (v < 1)
        return 1;
    if (v > kMaxPort)
        return kMaxPort;
    return static_cast<int>(v);
}

QString ini_path(const QString &settings_dir) { return settings_dir + QStringLiteral("/com246.ini"); }

QStringList ini_lines(int port, int baud, bool usbc)
{
    return {QStringLiteral("[com]"), QStringLiteral("port=%1").arg(port), QStringLiteral("baud=%1").arg(baud),
            usbc ? QStringLiteral("usbc=1") : QStringLiteral("usbc=0")};
}

bool write_ini(const QString &settings_dir, int port, int baud, bool usbc)
{
    return write_text_lines(ini_path(settings_dir), ini_lines(port, baud, usbc));
}

QString report_path(const QString &work_dir) { return work_dir + QStringLiteral("/comdetect.txt"); }

QStringList report_lines(const Availability &avail)
{
    QStringList out;
    // Ports are numbered from 1, so entry 0 of the availability array is never reported.
    for (int n = 1; n <= kMaxPort; ++n)
        out << QStringLiteral("comport#%1 Status: %2")
                   .arg(n)
                   .arg(avail[static_cast<size_t>(n)] == 1 ? QStringLiteral("Available") : QStringLiteral("Not Available"));
    return out;
}

Availability scan_ports(SerialPort &port)
{
    Availability avail{};
    for (int n = 1; n <= kMaxPort; ++n) {
        // Closed before the number changes and again after the test, so no port is left open
        // between tries.
        port.close();
        port.set_comm_port(n);
        if (port.open() == serial::kNoError)
            avail[static_cast<size_t>(n)] = 1;
        port.close();
    }
    return avail;
}

ModelReply judge_model_reply(const QString &received)
{
    ModelReply r;
    // Two requests went out, so up to two replies (and line noise) may be here.
    for (const QString &line : received.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const QStringList f = proto::reply_fields(line);
        // Only two-field replies led by MDL count; noise and any other reply are skipped.
        if (f.size() != 2 || f.at(0).trimmed() != QLatin1String("MDL"))
            continue;
        const QString model = f.at(1).trimmed();
        // UBCD396T marks both flags, BCD396T only the scanner flag; a later line never clears a
        // flag.
        if (model == QLatin1String("UBCD396T")) {
            r.scanner = true;
            r.ubcd = true;
        } else if (model == QLatin1String("BCD396T")) {
            r.scanner = true;
        }
    }
    return r;
}

Detected autodetect(SerialPort &port, const Availability &avail, const std::function<void(int, int)> &probing)
{
    Detected d;
    const proto::Command mdl = proto::plain(QStringLiteral("MDL"));
    // The outer loop stops at the first port where a scanner answered.
    for (int n = 1; n <= kMaxPort && !d.found; ++n) {
        if (avail[static_cast<size_t>(n)] != 1)
            continue;
        for (int baud : probe_speeds()) {
            if (probing)
                probing(n, baud);
            if (proto::open_port(port, n, baud) != serial::kNoError) {
                // Cleared so a failed open leaves no text from an earlier speed for not_found_text
                // to show.
                d.last_received.clear();
                continue;
            }
            port.discard_input();
            QElapsedTimer clock;
            clock.start();
            proto::send(port, mdl);
            wait_secs(0.2);
            proto::send(port, mdl);
            wait_secs(0.2);
            // The 0.4 s wait is measured by the clock started before the first MDL. It ends early
            // once two carriage returns or a scanner reply have arrived.
            d.last_received = proto::input_within(port, clock, 0.4, [](const QString &in) {
                return in.count(QLatin1Char('\r')) >= 2 || judge_model_reply(in).scanner;
            });
            const ModelReply m = judge_model_reply(d.last_received);
            if (m.ubcd)
                d.ubcd = true;
            if (m.scanner) {
                d.found = true;
                d.port = n;
                d.baud = baud;
                break;
            }
        }
        port.close();
    }
    port.close();
    return d;
}

QString found_text(const QString &edition_name)
{
    return edition_name + QStringLiteral(" has succesfully detected your scanner!");
}

QString not_found_text(const QString &last_received)
{
    return last_received
        + QStringLiteral(" Software has not detected your scanner, please check scanner is switched ON and connected. "
                         "Read instructions how to setup scanner communication.");
}

} // namespace comsetup
