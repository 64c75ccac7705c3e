#pragma once
#include "scanner_link/comsetup_rules.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/erase_engine.h"
#include "scanner_link/lockout_list.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/read_engine.h"
#include "scanner_link/send_engine.h"
#include "scanner_link/settings_exchange.h"
#include "scanner_link/sysqkey_link.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct AppState;
class Census;
class SerialPort;

// One session with the scanner: the one owner of the port a window talks to
// the scanner through. It opens no window and asks no question: the window
// asks first and then starts the step.
//
// A transfer session (Read Data, Send Data) also owns the reply dispatcher,
// the census and the read, erase and send engines. It connects (port, model
// check, census), runs one engine at a time, leaves program mode, switches the
// scanner off when asked and releases the port; what it has to say goes out by
// signals. What a read gathers goes to the ReadBuffers and ReadOutcome given
// to it; the image is not touched here (apply_read does that once the session
// is over).
//
// An exchange session (lockout list, QuickKey status, scanner settings, port
// setup) runs the small exchanges, each of which returns its outcome.
//
// A live session (the virtual control with its QuickKey screen, the band
// scope) opens the port with open_port() and holds it until it ends; its
// engines (LivePoll, ScopeLink) talk through port().
//
// One session holds the port at a time (port_hold.h): a link or exchange
// session from the moment it opens the port until it closes it, a live one
// from open_port() to its end. A session that finds the port held by another
// opens nothing and says so.
class LinkSession : public QObject
{
    Q_OBJECT
public:
    // How a connect or census ended without a connection.
    enum class Failure {
        PortError,       // the port could not be opened; the message says why
        NoScanner,       // no model reply: the session ends
        NoCommunication, // the census got no answer
        GaveUp,          // the census stopped part-way
    };
    Q_ENUM(Failure)

    enum class Use {
        Link, // a link window or dialog
        Live, // the virtual control or the band scope: `live_open` while it holds the port
    };

    // An exchange session: the port only.
    explicit LinkSession(AppState &state, QObject *parent = nullptr);
    // A session of the port only, for `use`.
    LinkSession(AppState &state, Use use, QObject *parent = nullptr);
    // A transfer session that reads into the caller's buffers.
    LinkSession(AppState &state, ReadBuffers &buffers, ReadOutcome &outcome, QObject *parent = nullptr);
    // Closes without the pause; a transfer session removes the read's scratch files.
    ~LinkSession() override;
    bool transfer() const { return m_census != nullptr; }

    // ---- the live windows (live sessions) ----
    // Takes the port and opens it with the shared `comport` and `baudrate`
    // (a speed the scanner does not offer keeps the port's settings); a port
    // error number, or serial::kNoError. serial::kPortInUse when another
    // session holds the port: then nothing is opened and the session holds nothing.
    int open_port();
    // The text for the user of an open_port() error; empty for none.
    static QString open_error_text(int error);
    // Takes the port without opening it; false when another session holds it.
    bool hold_port();
    // Whether this session holds the port.
    bool holds_port() const;
    // Closes the port and lets it go (a live window closing).
    void release_port();

    // ---- the small exchanges (exchange sessions) ----
    // Opens the port and enters program mode ("KEY,H,P", "PRG"); a port error
    // when another session holds the port.
    lockout::Connect enter_program_mode();
    // Leaves program mode, closes the port and lets it go; nothing when it is closed.
    void leave_program_mode();
    lockout::Outcome read_lockouts(const std::function<void(const QString &digits)> &entry,
                                   const std::function<bool()> &stop = {});
    lockout::Outcome lock_out(const QList<lockout::Entry> &list);
    lockout::Outcome release_lockouts(const QList<lockout::Entry> &list);
    qsl_link::Outcome read_quickkeys();
    qsl_link::Outcome write_quickkeys(const QString &status);
    // The settings window's read and write: each connects, runs and closes.
    settings_exchange::Outcome read_settings(ScannerSettings &s, const settings_exchange::Hooks &hooks);
    settings_exchange::Outcome write_settings(ScannerSettings &s, const settings_exchange::Hooks &hooks);
    // The port setup: which ports open, and where a scanner answers (nothing
    // while another session holds the port).
    comsetup::Availability scan_ports();
    comsetup::Detected autodetect(const comsetup::Availability &avail,
                                  const std::function<void(int port, int baud)> &probing = {});

    void set_periods(const LinkPeriods &periods);
    const LinkPeriods &periods() const { return m_periods; }
    // The request delay (1..100 ms) of the SIN, TRN, trunk frequency and group/channel requests.
    void set_request_delay(int ms);
    // Keys of the system tree: the slots they name are taken.
    void set_tree_keys(const QStringList &keys);
    // Channel names read go here (name auto-completion of the channel editor).
    void set_name_sink(std::function<void(const QString &)> sink);
    int step_timeout() const { return m_step_timeout; }

    // ---- connect ----
    // Opens the port, asks for the model and starts the census. Ends in
    // connected() or failed() (a port error when another session holds the
    // port); nothing while a read runs or after stop().
    void connect_scanner();
    bool is_connected() const { return m_connected; }

    // ---- read ----
    // Free system slots for a read that adds to the browser.
    int free_slots() const;
    int max_systems() const;
    // Starts the read of `request`; `no_room` are the chosen systems left out
    // beforehand for want of a slot. Ends in read_ended().
    void start_read(const ReadRequest &request, const QList<LeftOut> &no_room = {});
    bool reading() const { return m_reading; }

    // ---- erase and reset ----
    void start_erase(const QList<EraseEngine::Row> &rows);
    // The reset of the scanner's whole memory; a port error number, or serial::kNoError.
    int start_reset();
    bool erasing() const { return m_erase->erasing(); }

    // ---- send ----
    // Asks the model before a send: empty when the scanner may be written,
    // else the refusal to show.
    QString send_model_check();
    // A send waits for the erase and the new census; send_due() says when it may go.
    void set_send_after_erase(bool on) { m_send_after_erase = on; }
    bool send_after_erase() const { return m_send_after_erase; }
    // Sends every ticked row in the order given, then the system QuickKey
    // status when asked; runs to its end (or until close()).
    send::Outcome send(const QList<send::UploadRow> &rows, const send::Options &options);
    bool sending() const { return m_sending; }
    const send::Outcome &send_outcome() const { return m_send_outcome; }
    // "Overwrite Systems with same name": which of the scanner's systems to
    // erase; overwrite.log in the work folder's temp folder.
    send::MatchResult match_by_name(const QStringList &scanner_names, const QList<send::UploadRow> &rows);

    // ---- leaving ----
    // Stops the dispatcher's chains (the session's timers end).
    void stop();
    bool stopped() const;
    // Leaves program mode ("EPG") and pauses 0.3 s; the port stays open.
    void end_progmode();
    // Stops the chains and switches the scanner off ("POF") when asked.
    void power_off(bool switch_off);
    // Stops every engine, leaves program mode (with its pause when `pause`)
    // and closes and lets go of the port. Once closed, nothing starts again.
    void close(bool pause);
    bool closed() const { return m_closed; }
    // A line of the read trace (tread.txt).
    void trace(const QString &text);

    SerialPort &port() { return *m_port; }
    LinkDispatcher &dispatcher() { return *m_disp; }
    Census &census() { return *m_census; }
    ReadEngine &read_engine() { return *m_read; }
    EraseEngine &erase_engine() { return *m_erase; }
    ReadBuffers &buffers() { return *m_buf; }
    const ReadOutcome &outcome() const { return *m_out; }
    const SlotTable &slot_table() const { return m_slots; }

signals:
    void scanner_status(const QString &text); // upper status line (census, erase per system)
    void work_status(const QString &text);    // lower status line (erase, reset, send)
    void census_range(int census_max, int systems);
    void census_progress(int value);
    void system_progress(int position);       // read and send: the system being handled
    void lights(int n);
    void memory_used(int percent);
    void memory_unknown();                    // a send's memory reply carried no value
    void scanner_row(int position, const QString &name, const QString &type_text);
    void row_erased(int row);                 // 1-based row of the scanner list
    // The model answered; the census starts right after this.
    void census_started();
    // The census is in; `message` is a notice to show (empty for none).
    void connected(const QString &message);
    void failed(LinkSession::Failure failure, const QString &message);
    // The census after an erase is in and a send waits for it.
    void send_due();
    void read_ended();
    // `completed` when every row was visited; else `message` says why it stopped.
    void erase_ended(bool completed, const QString &message);
    void reset_cleared();
    void reset_ended();
    // A send's notice part-way (shown with OK, the send goes on after it).
    void message(const QString &text);
    void system_created(int position, int index);
    void group_created(int index);

private:
    void build();
    void census_finished(int end, const QString &message);
    void let_go();

    AppState &m_st;
    Use m_use = Use::Link;
    ReadBuffers *m_buf = nullptr;
    ReadOutcome *m_out = nullptr;
    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<LinkDispatcher> m_disp;
    std::unique_ptr<Census> m_census;
    std::unique_ptr<ReadEngine> m_read;
    std::unique_ptr<EraseEngine> m_erase;
    SlotTable m_slots;
    LinkPeriods m_periods;
    send::Outcome m_send_outcome;
    int m_step_timeout = 8;
    bool m_connected = false;
    bool m_reading = false;
    bool m_sending = false;
    bool m_send_after_erase = false;
    bool m_closed = false;
};
