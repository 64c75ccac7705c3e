#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SerialPort;

// The scanner's global lockout list of search frequencies: the entries the
// lockout dialog shows, and the exchanges over the dialog's own port
// (connect in program mode, GLF to read, LOF to lock out, ULF to release).
namespace lockout {

struct Entry
{
    QString key;  // 8 digits, "#", the entry count when it was added
    QString text; // "0400.1000"
    bool ticked = false; // to be removed from the scanner's list
    QString digits() const { return key.left(8); }
};

// "0400.1000" for "04001000"; empty unless the text is exactly 8 characters.
QString display_text(const QString &digits);
QString make_key(const QString &digits, int count);
// Appends an entry unless its key is already there; false when it was.
bool add_entry(QList<Entry> &list, const QString &digits, const QString &text);

// A typed frequency: check_freq, then 4 integer digits, a point and 4 decimals.
struct Typed
{
    QString text;   // "0400.1000"; empty for an empty entry
    QString digits; // "04001000"
};
Typed typed_frequency(const QString &typed);

// Messages of the dialog.
QString port_error_text();     // "Error, comport not available"
QString not_connected_text();  // "Scanner not connected."

enum class Connect { Ok, PortError, NotConnected };
// Opens `comport` at `baud` (closing it first), sends "KEY,H,P" and "PRG"
// 0.2 s apart and takes what came back: at most one character is no scanner.
Connect connect(SerialPort &port, int comport, int baud);
// The message for a failed connect; empty for Ok.
QString connect_error_text(Connect result);

// How an exchange ended. `message` is set whenever it did not end well.
struct Outcome
{
    bool ok = true;
    bool timed_out = false; // no complete reply within the reply limit
    QString message;        // what the user is told; empty for a silent stop
};

// Seconds a reply may take once the request is out.
constexpr double kReplySecs = 10.0;

// Reads the list with "GLF" until the scanner answers "-1". Each entry read is
// handed to `entry` (8 digits) as it comes. Only "GLF,<8 digits>" and "GLF,-1"
// are taken; "NG", "ERR" or any other reply ends the read with a message, a
// missing reply ends it silently. `stop` (may be empty) ends it between requests.
Outcome read_list(SerialPort &port, const std::function<void(const QString &digits)> &entry,
                  const std::function<bool()> &stop = {});

// "LOF,<8 digits>" for every unticked entry, in list order, 0.3 s apart.
Outcome lock_out(SerialPort &port, const QList<Entry> &list);
// "ULF,<8 digits>" for every entry, ticked or not, 0.3 s apart.
Outcome release_all(SerialPort &port, const QList<Entry> &list);

// Leaves program mode and closes the port; nothing is read.
void close_link(SerialPort &port);

} // namespace lockout
