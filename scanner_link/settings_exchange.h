#pragma once
#include "core/scanner_settings.h"

#include <QString>
#include <QStringList>
#include <functional>

struct AppState;
class SerialPort;

// The read and the write of the scanner's global settings over a port of
// their own (the settings window's "Read From Scanner" and "Send To Scanner").
// Each opens the shared comport, puts the scanner into program mode, runs its
// commands one at a time, each waiting for its own reply, leaves program mode
// and closes the port again. No widgets: the window passes callbacks.
namespace settings_exchange {

struct Hooks
{
    std::function<void(bool on)> busy;                   // hourglass pointer
    std::function<void(int value)> progress;             // 0..100; -1 hides the bar
    std::function<void(const QString &line)> status;     // the command going out
    std::function<void(const QString &caption)> connection; // "connect", or "NC" after a failed connect
    // A message for the user (OK button); the window shows it. Also in Outcome::message.
    std::function<void(const QString &text)> message;
};

enum class Result {
    Done,         // every step ran (see Outcome::skipped for what did not take)
    PortError,    // "Error, comport not available" (also while the virtual control or the band scope holds the port)
    NotConnected, // "Scanner not connected."
    NoReply,      // the scanner stopped answering part-way
    Refused,      // "NG": the scanner is not in program mode any more
    Busy,         // another read, write or link holds the port (their pauses let clicks through); nothing done
};

struct Outcome
{
    Result result = Result::Done;
    bool ok() const { return result == Result::Done; }
    // Read: the settings were replaced by what was read. Write: at least one
    // set line went out.
    bool changed = false;
    QString message;     // what the user is told (through Hooks::message); empty when nothing
    QStringList skipped; // "SSP,3 (refused)", "CSP,0 (garbled reply)", ...
};

// Messages.
QString port_error_text();    // "Error, comport not available"
QString not_connected_text(); // "Scanner not connected."

// Read From Scanner: fills `s` from the scanner. A read that stops part-way
// leaves `s` as it was; a request the scanner refuses ("ERR") or answers
// garbled leaves the fields of that request as they were and is listed. The
// firmware read is stored as the setting firmwarescanner when it has at least
// 4 characters.
Outcome read_settings(AppState &st, ScannerSettings &s, const Hooks &hooks = {});
// The same over `port` (closed on return), e.g. the one of a LinkSession.
Outcome read_settings(AppState &st, SerialPort &port, ScannerSettings &s, const Hooks &hooks = {});

// Send To Scanner: runs the check on `s` (so the caller shows the normalised
// fields afterwards, whatever the outcome) and sends every setting.
Outcome write_settings(AppState &st, ScannerSettings &s, const Hooks &hooks = {});
Outcome write_settings(AppState &st, SerialPort &port, ScannerSettings &s, const Hooks &hooks = {});

// The same on a port that is open and in program mode; the caller leaves
// program mode and closes. reply_secs: how long one reply may take.
Outcome read_from(SerialPort &port, ScannerSettings &s, const Hooks &hooks, double reply_secs);
Outcome write_to(SerialPort &port, const ScannerSettings &s, const Hooks &hooks, double reply_secs);

} // namespace settings_exchange
