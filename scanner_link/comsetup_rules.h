#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class SerialPort;

// The serial port set-up: the speed list, the "other:" port rule, the
// com246.ini text, the comdetect.txt report and the autodetect probe.
namespace comsetup {

constexpr int kMaxPort = 99;
// Availability per port number 1..99 (index 0 unused): 1 = it opened at the last scan.
using Availability = std::array<int, kMaxPort + 1>;

// The speeds in the order of the "Baudrate:" list, and the order autodetect tries them.
const std::array<int, 5> &list_speeds();
const std::array<int, 5> &probe_speeds();
// List position of a speed (57600 -> 3); -1 for a speed not in the list.
int speed_position(int baud);
// Speed of a list position; 57600 for a position outside the list.
int position_speed(int position);

// The port of the "other:" text: its numeric value, whole, kept within 1..99.
int other_port(const QString &text);

// com246.ini: "[com]", "port=<n>", "baud=<speed>", "usbc=1|0".
QString ini_path(const QString &settings_dir);
QStringList ini_lines(int port, int baud, bool usbc);
bool write_ini(const QString &settings_dir, int port, int baud, bool usbc);

// comdetect.txt: 99 lines "comport#<n> Status: Available" / " Status: Not Available".
QString report_path(const QString &work_dir);
QStringList report_lines(const Availability &avail);

// Tries to open every port 1..99 on `port` (closed again after each try).
Availability scan_ports(SerialPort &port);

// What the scanner's answer to "MDL" says: only a BCD396T or UBCD396T counts.
struct ModelReply
{
    bool scanner = false; // an "MDL" reply naming BCD396T or UBCD396T
    bool ubcd = false;    // it named UBCD396T
};
ModelReply judge_model_reply(const QString &received);

struct Detected
{
    bool found = false;
    int port = 0;
    int baud = 0;
    bool ubcd = false;     // some reply named UBCD396T
    QString last_received; // the text of the last probe (empty when nothing came)
};
// Probes every available port at the probe speeds with "MDL" twice, 0.2 s
// apart; the first port and speed with a scanner's reply win. `probing` is
// told each port and speed before it is tried. The port is closed at the end.
Detected autodetect(SerialPort &port, const Availability &avail,
                    const std::function<void(int port, int baud)> &probing = {});

// The messages of the autodetect.
QString found_text(const QString &edition_name);
QString not_found_text(const QString &last_received);

} // namespace comsetup
