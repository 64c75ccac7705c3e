#pragma once
#include "core/sysqkey_status.h"
#include "scanner_link/live_keys.h"
#include "scanner_link/sysqkey_link.h"

#include <QObject>
#include <QString>

class LivePoll;
class SerialPort;

// The system QuickKey status exchange of the virtual control, run on its live
// link: "PRG", "QSL" (read) or "QSL,<ten pages>" (write), "EPG", then
// "KEY,S,P" unless the display shows HOLD, so the scanner scans on. The
// commands go as one macro through the key queue: no poll command and no key
// click comes between them. The replies are judged by the QuickKey status
// exchange of the status dialog (qsl_link).
namespace live_qkeys {

constexpr int kPause = 100;     // after "PRG", "EPG" and the write
constexpr int kReadPause = 200; // after "QSL"

// The commands of a read (`write_line` empty) or a write.
live::KeySequence exchange(const QString &write_line, bool hold_shown);

// What a read shows: box c ticked for a key reported "1", green for a key
// reported "2" (on the scanner but off). Auto Enable ticks every key the
// scanner reported in use ("1" or "2").
sysqk::Flags reported_off(const QString &status);

} // namespace live_qkeys

// Reads and writes the status while the live poll runs; one exchange at a
// time. The result comes after the last command and its pause, outside the
// link's own steps (a window may show a message box from it).
class LiveQkeys : public QObject
{
    Q_OBJECT
public:
    LiveQkeys(LivePoll &link, LiveKeys &keys, QObject *parent = nullptr);

    // False (and nothing sent) while an exchange runs; a link that gave up
    // answers at once with a message.
    bool read(bool hold_shown);
    bool send(const QString &status, bool hold_shown);
    bool busy() const { return m_busy; }
    // Closing while an exchange may have the scanner in program mode: "EPG"
    // straight to the port (the poll is stopped by then), so the scanner is
    // not left there. Nothing when no exchange is between "PRG" and "EPG".
    void leave_program_mode(SerialPort &port);

signals:
    // `reply` is the QSL line that came back (empty when none did).
    void read_done(const qsl_link::Outcome &out, const QString &reply);
    void send_done(const qsl_link::Outcome &out);

private:
    bool start(const QString &write_line, bool hold_shown);
    void finish(const qsl_link::Outcome &out);

    LivePoll &m_link;
    LiveKeys &m_keys;
    bool m_busy = false;
    bool m_writing = false;
    QString m_reply;
    bool m_answered = false;
    bool m_in_program = false; // from the start until the reply to "EPG"
};
