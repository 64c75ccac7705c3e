#pragma once
#include "scanner_link/lockout_list.h"

#include <QString>

class SerialPort;

// The system quick-key status exchange of the QuickKey status dialog, over the
// dialog's own port: connect in program mode, "QSL" to read the ten pages,
// "QSL,<page>,...,<page>" to write them, then "EPG" and the port closed.
namespace qsl_link {

using lockout::Connect;

// Opens `comport` at `baud` and enters program mode ("KEY,H,P", "PRG", 0.2 s
// apart); a reply of at most one character means no scanner.
Connect connect(SerialPort &port, int comport, int baud);

struct Outcome
{
    bool ok = false;
    QString status;  // read: the 100 characters reported
    QString message; // what the user is told when !ok
};

// The ten pages of a QSL reply as one status of 100 characters; empty unless
// the reply is "QSL" and ten pages of ten characters "0", "1" or "2".
QString parse_reply(const QString &reply);
// "QSL" followed by the ten pages of `status`; a refused command when the
// status is not 100 characters of "0", "1", "2".
QString command_line(const QString &status);

// Reads the status. NG, ERR, an unreadable reply or silence end with a message.
Outcome read_status(SerialPort &port, double timeout_secs);
// What came back for "QSL" (`complete`: a line of the word arrived): the
// status, or the message for NG, ERR, an unreadable reply or silence.
Outcome read_outcome(const QString &reply, bool complete);
// Writes `status` and expects "QSL,OK"; anything else ends with a message.
Outcome write_status(SerialPort &port, const QString &status, double timeout_secs);
// What came back for the write: ok only for "QSL,OK".
Outcome write_outcome(const QString &reply, bool complete);

// Leaves program mode and closes the port (nothing when it is closed).
void close_link(SerialPort &port);

} // namespace qsl_link
