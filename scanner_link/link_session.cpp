/*
 * Owns the serial port and the engines that share it, and passes their signals on as its own. A
 * full session builds a dispatcher, a census, a read engine and an erase engine over buffers and
 * an outcome supplied by the caller. The other constructors make only the port and its hold. Every
 * exchange first takes the port through port_hold, and close or failure gives it back.
 * connect_scanner checks the model with MDL and starts the census. A Connected census enables
 * reads and can release a send that waits on an erase. send runs the send engine to its end inside
 * the call.
 */
#include "scanner_link/link_session.h"

#include "core/appstate.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "core/numtext.h"
#include "platform/wait.h"
#include "scanner_link/census.h"
#include "scanner_link/port_hold.h"
#include "scanner_link/protocol.h"

#include <QFile>
#include <algorithm>

// Delegates with Use::Link; no engines are built here.
LinkSession::LinkSession(AppState &state, QObject *parent) : LinkSession(state, Use::Link, parent) {}

// Only the port is made; m_use decides what hold_port asks of port_hold.
LinkSession::LinkSession(AppState &state, Use use, QObject *parent)
    : QObject(parent), m_st(state), m_use(use), m_port(std::make_unique<SerialPort>())
{
    m_port->set_store(m_st.settings.get());
}

// The buffers and outcome stay owned by the caller and must outlive the session.
LinkSession::LinkSession(AppState &state, ReadBuffers &buffers, ReadOutcome &outcome, QObject *parent)
    : QObject(parent), m_st(state), m_buf(&buffers), m_out(&outcome)
{
    build();
}

LinkSession::~LinkSession()
{
    // Stops here when transfer() is false, before the close and the removal of the temp files.
    if (!transfer()) {
        let_go(); // the port closes with it
        return;
    }
    // close(false) skips the 0.3 s pause after EPG.
    if (!m_closed)
        close(false);
    // The temp files are removed under both the program folder and the work folder; an empty
    // folder path is skipped.
    for (const QString &base : {m_st.dirs.program, m_st.dirs.work_dir}) {
        if (base.isEmpty())
            continue;
        const QString temp = folders::join(base, QStringLiteral("temp"));
        QFile::remove(folders::join(temp, QStringLiteral("tread.txt")));
        QFile::remove(folders::join(temp, QStringLiteral("trunkpars.txt")));
    }
}

void LinkSession::build()
{
    // The dispatcher, census, read engine and erase engine all hold references to this port, so it
    // is made first and the engines follow in order of what they depend on.
    m_port = std::make_unique<SerialPort>();
    m_port->set_store(m_st.settings.get());
    m_disp = std::make_unique<LinkDispatcher>(*m_port);
    m_census = std::make_unique<Census>(m_st, *m_port, *m_disp, *m_buf);
    m_read = std::make_unique<ReadEngine>(m_st, *m_port, *m_disp, *m_buf, *m_census, m_slots, *m_out);
    m_erase = std::make_unique<EraseEngine>(*m_port, *m_disp);
    // Dispatcher traces go into the read engine's trace.
    m_disp->set_trace([this](const QString &t) { m_read->trace(t); });

    connect(m_census.get(), &Census::status, this, &LinkSession::scanner_status);
    connect(m_census.get(), &Census::progress_max, this, &LinkSession::census_range);
    connect(m_census.get(), &Census::progress, this, &LinkSession::census_progress);
    connect(m_census.get(), &Census::lights, this, &LinkSession::lights);
    connect(m_census.get(), &Census::memory_used, this, &LinkSession::memory_used);
    connect(m_census.get(), &Census::row_added, this, &LinkSession::scanner_row);
    // The census end is passed on as an int and converted back in census_finished.
    connect(m_census.get(), &Census::finished, this,
            [this](Census::End end, const QString &message) { census_finished(static_cast<int>(end), message); });
    connect(m_read.get(), &ReadEngine::system_started, this, &LinkSession::system_progress);
    connect(m_read.get(), &ReadEngine::finished, this, [this] {
        // m_reading is cleared before read_ended, so a handler can start the next read at once.
        m_reading = false;
        emit read_ended();
    });

    connect(m_erase.get(), &EraseEngine::status, this, &LinkSession::work_status);
    connect(m_erase.get(), &EraseEngine::system_status, this, &LinkSession::scanner_status);
    connect(m_erase.get(), &EraseEngine::reset_status, this, &LinkSession::work_status);
    connect(m_erase.get(), &EraseEngine::memory_used, this, &LinkSession::memory_used);
    connect(m_erase.get(), &EraseEngine::row_erased, this, &LinkSession::row_erased);
    connect(m_erase.get(), &EraseEngine::erase_finished, this, [this] {
        emit erase_ended(true, QString());
    });
    connect(m_erase.get(), &EraseEngine::erase_failed, this, [this](const QString &message) {
        // A failed erase drops the send that was waiting on it.
        m_send_after_erase = false;
        emit erase_ended(false, message);
    });
    connect(m_erase.get(), &EraseEngine::reset_cleared, this, &LinkSession::reset_cleared);
    connect(m_erase.get(), &EraseEngine::reset_ended, this, &LinkSession::reset_ended);

    // The step timeout is read from the settings once here and later overrides the one a caller
    // passes to send.
    m_step_timeout = proto::step_timeout(*m_st.settings);
    m_buf->create();
    m_buf->read_mode = 0;
    m_out->reset();
    // groupdata.txt receives the group records of a read; channeldata.txt stays empty.
    const QString temp = folders::join(m_st.dirs.work_dir, QStringLiteral("temp"));
    folders::make_dir(temp);
    // Each file is created or truncated to empty; one that cannot be opened is passed over.
    for (const char *name : {"groupdata.txt", "channeldata.txt"}) {
        QFile f(folders::join(temp, QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.close();
    }
    // Starts with no tree keys and the default periods, which set_periods also hands to the
    // dispatcher.
    set_tree_keys({});
    set_periods(LinkPeriods{});
}

void LinkSession::set_periods(const LinkPeriods &periods)
{
    m_periods = periods;
    m_disp->set_periods(periods);
}

void LinkSession::set_request_delay(int ms)
{
    // The delay is held to 1..100 ms: 0 becomes 1 and 250 becomes 100.
    m_periods.request = std::clamp(ms, 1, 100);
    m_disp->set_periods(m_periods);
}

void LinkSession::set_tree_keys(const QStringList &keys)
{
    // The free-system index is rebuilt from the tree keys up to the edition's system limit.
    m_slots.build_free_system_index(keys, m_st.max_systems());
}

void LinkSession::set_name_sink(std::function<void(const QString &)> sink) { m_read->set_name_sink(std::move(sink)); }

// ---------------------------------------------------------------- holding the port

bool LinkSession::hold_port() { return port_hold::take(m_st, *m_port, m_use == Use::Live); }

void LinkSession::let_go() { port_hold::give_back(m_st, *m_port); }

bool LinkSession::holds_port() const { return port_hold::held_by(m_st, *m_port); }

// Returns serial::kPortInUse when the hold fails; otherwise it returns the result of the port's
// open.
int LinkSession::open_port()
{
    if (!hold_port())
        return serial::kPortInUse;
    // Closing first means a port that is already open is reopened with the current store, speed
    // and comm port.
    m_port->close();
    m_port->set_store(m_st.settings.get());
    // Only the speeds the scanner offers; another keeps the port's settings.
    static const int kSpeeds[] = {9600, 19200, 38400, 57600, 115200};
    if (std::find(std::begin(kSpeeds), std::end(kSpeeds), m_st.baudrate) != std::end(kSpeeds))
        m_port->set_settings(serial::line_settings(m_st.baudrate));
    m_port->set_comm_port(m_st.comport);
    m_port->set_rthreshold(0);
    return m_port->open();
}

void LinkSession::release_port()
{
    m_port->close();
    let_go();
}

// kPortInUse gets the port_hold text; every other code gets the serial library's text.
QString LinkSession::open_error_text(int error)
{
    return error == serial::kPortInUse ? port_hold::busy_text() : serial::open_error_text(error);
}

// ---------------------------------------------------------------- connect

void LinkSession::connect_scanner()
{
    // Ignored while the dispatcher is stopped, during a read or after close. m_connected is
    // cleared before the attempt, so a failed attempt leaves reads refused.
    if (m_disp->stopped() || m_reading || m_closed)
        return;
    m_connected = false;
    if (!hold_port()) {
        emit failed(Failure::PortError, port_hold::busy_text());
        return;
    }
    const int err = proto::open_port(*m_port, m_st.comport, m_st.baudrate);
    if (err != serial::kNoError) {
        emit failed(Failure::PortError, serial::open_error_text(err));
        return;
    }
    // The model query answers at once or within its second.
    const proto::StepResult mdl = proto::waited_step(*m_port, proto::plain(QStringLiteral("MDL")),
                                                     {QStringLiteral("BCD396T")}, 1.0);
    // A stop or close during the wait ends the attempt without any signal.
    if (m_disp->stopped() || m_closed)
        return;
    // Any reply that lacks the model text, an empty one included, counts as no scanner.
    if (!mdl.reply.contains(QLatin1String("BCD396T"))) {
        emit failed(Failure::NoScanner, QStringLiteral("No ") + m_st.edition.scanner_model()
                                            + QStringLiteral(" detected. Check scanner is connected and switched on."));
        return;
    }
    emit census_started();
    m_census->start();
}

void LinkSession::census_finished(int end, const QString &message)
{
    // Stopped emits nothing and leaves a pending send as it was.
    switch (static_cast<Census::End>(end)) {
    case Census::End::Connected:
        m_connected = true;
        emit connected(message);
        // The send waits for the census that follows an erase, so it starts only once the
        // scanner's list is current.
        if (m_send_after_erase) {
            // The erase is done and the scanner's list is read again: now the port is free for the send.
            m_send_after_erase = false;
            emit send_due();
        }
        break;
    case Census::End::NoCommunication:
        m_send_after_erase = false;
        emit failed(Failure::NoCommunication, message);
        break;
    case Census::End::GaveUp:
        m_send_after_erase = false;
        emit failed(Failure::GaveUp, message);
        break;
    case Census::End::Stopped:
        break;
    }
}

// ---------------------------------------------------------------- read

int LinkSession::free_slots() const { return m_slots.free_count(m_st.max_systems()); }

int LinkSession::max_systems() const { return m_st.max_systems(); }

void LinkSession::start_read(const ReadRequest &request, const QList<LeftOut> &no_room)
{
    // A read needs a finished connect; a second request while one runs is dropped.
    if (!m_connected || m_reading || m_closed || m_disp->stopped())
        return;
    m_reading = true;
    m_read->start(request);
    // Rows with no room still count as chosen and are added to left_out, e.g. three such rows add
    // 3 to chosen.
    m_out->chosen += static_cast<int>(no_room.size());
    m_out->left_out += no_room;
}

// ---------------------------------------------------------------- erase and reset

void LinkSession::start_erase(const QList<EraseEngine::Row> &rows)
{
    // A request is refused while an erase or a read runs, after close, or while the dispatcher is
    // stopped.
    if (m_erase->erasing() || m_reading || m_closed || m_disp->stopped())
        return;
    m_erase->start_erase(rows);
}

// Returns the erase engine's result code unchanged.
int LinkSession::start_reset() { return m_erase->start_reset(m_st.comport, m_st.baudrate); }

// ---------------------------------------------------------------- send

QString LinkSession::send_model_check()
{
    // The dispatcher's pending work is cancelled first, so its traffic does not mix with the MDL
    // reply.
    m_disp->cancel();
    const proto::StepResult mdl = proto::waited_step(*m_port, proto::plain(QStringLiteral("MDL")),
                                                     {QStringLiteral("MDL")}, 1.0);
    // A close during the wait gives an empty text.
    if (m_closed)
        return QString();
    return send::model_check_message(mdl);
}

send::Outcome LinkSession::send(const QList<send::UploadRow> &rows, const send::Options &options)
{
    // A call during a send or after close returns a default Outcome; m_sending keeps a second send
    // from starting while one runs.
    if (m_sending || m_closed)
        return {};
    m_sending = true;
    m_disp->cancel();
    m_port->set_rthreshold(0);

    send::Hooks hooks;
    // The engine asks this hook whether to stop, so close() ends a running send.
    hooks.stopped = [this] { return m_closed; };
    hooks.status = [this](const QString &t) { emit work_status(t); };
    hooks.message = [this](const QString &t) { emit message(t); };
    hooks.position = [this](int p) { emit system_progress(p); };
    hooks.system_created = [this](int p, int index) { emit system_created(p, index); };
    hooks.group_created = [this](int index) { emit group_created(index); };
    // An empty memory value emits memory_unknown; any other value goes through num::ival to
    // memory_used.
    hooks.memory = [this](const QString &value) {
        if (value.isEmpty())
            emit memory_unknown();
        else
            emit memory_used(num::ival(value));
    };
    send::Options opt = options;
    opt.step_timeout = m_step_timeout;

    // The engine runs to its end inside this call; its outcome is also kept in m_send_outcome.
    send::Engine engine(m_st, *m_port, hooks);
    m_send_outcome = engine.run(rows, opt);
    m_sending = false;
    return m_send_outcome;
}

send::MatchResult LinkSession::match_by_name(const QStringList &scanner_names, const QList<send::UploadRow> &rows)
{
    QStringList census_names;
    // Census positions start at 1, and at most 400 names are taken.
    for (int p = 1; p <= m_census->count() && p <= 400; ++p)
        census_names << m_census->name(p);
    send::MatchResult m = send::match_by_name(scanner_names, rows, census_names, m_st.image);
    const QString temp = folders::join(m_st.dirs.work_dir, QStringLiteral("temp"));
    folders::make_dir(temp);
    // overwrite.log is rewritten on each match with the match log, in CP1252 with CRLF line ends;
    // if it cannot be opened, no log is written.
    QFile f(folders::join(temp, QStringLiteral("overwrite.log")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const QString &line : m.log)
            f.write(to_cp1252(line) + "\r\n");
    return m;
}

// ---------------------------------------------------------------- leaving

void LinkSession::stop()
{
    m_port->set_rthreshold(0);
    m_disp->stop();
}

bool LinkSession::stopped() const { return m_disp->stopped(); }

// EPG is followed by a 0.3 s wait before any further traffic.
void LinkSession::end_progmode()
{
    m_port->set_rthreshold(0);
    m_read->trace(QStringLiteral("end progmode"));
    proto::send(*m_port, proto::plain(QStringLiteral("EPG")));
    wait_secs(0.3);
}

void LinkSession::power_off(bool switch_off)
{
    m_disp->stop();
    // The dispatcher stops either way; POF goes out only when switch_off is set.
    if (switch_off)
        proto::send(*m_port, proto::plain(QStringLiteral("POF")));
}

void LinkSession::close(bool pause)
{
    // m_closed is set first, so the send hook and the waits in connect and the model check see the
    // close.
    m_closed = true;
    m_send_after_erase = false;
    m_read->stop();
    m_erase->stop();
    stop();
    // EPG goes out only on an open port, but the hold is given back in either case.
    if (m_port->is_open()) {
        m_port->set_rthreshold(0);
        proto::send(*m_port, proto::plain(QStringLiteral("EPG")));
        if (pause)
            wait_secs(0.3);
        m_port->close();
    }
    let_go();
}

void LinkSession::trace(const QString &text) { m_read->trace(text); }

// ---------------------------------------------------------------- the small exchanges

lockout::Connect LinkSession::enter_program_mode()
{
    // The hold is given back only on PortError; otherwise it stays until leave_program_mode.
    if (!hold_port())
        return lockout::Connect::PortError;
    const lockout::Connect c = lockout::connect(*m_port, m_st.comport, m_st.baudrate);
    if (c == lockout::Connect::PortError)
        let_go();
    return c;
}

void LinkSession::leave_program_mode()
{
    lockout::close_link(*m_port);
    let_go();
}

lockout::Outcome LinkSession::read_lockouts(const std::function<void(const QString &)> &entry,
                                            const std::function<bool()> &stop)
{
    return lockout::read_list(*m_port, entry, stop);
}

lockout::Outcome LinkSession::lock_out(const QList<lockout::Entry> &list) { return lockout::lock_out(*m_port, list); }

lockout::Outcome LinkSession::release_lockouts(const QList<lockout::Entry> &list)
{
    return lockout::release_all(*m_port, list);
}

qsl_link::Outcome LinkSession::read_quickkeys()
{
    // The quick-key exchanges read the step timeout from the settings on each call, not the one
    // stored by build.
    return qsl_link::read_status(*m_port, proto::step_timeout(*m_st.settings));
}

qsl_link::Outcome LinkSession::write_quickkeys(const QString &status)
{
    return qsl_link::write_status(*m_port, status, proto::step_timeout(*m_st.settings));
}

settings_exchange::Outcome LinkSession::read_settings(ScannerSettings &s, const settings_exchange::Hooks &hooks)
{
    return settings_exchange::read_settings(m_st, *m_port, s, hooks);
}

settings_exchange::Outcome LinkSession::write_settings(ScannerSettings &s, const settings_exchange::Hooks &hooks)
{
    return settings_exchange::write_settings(m_st, *m_port, s, hooks);
}

comsetup::Availability LinkSession::scan_ports()
{
    // When the hold cannot be taken, no port is probed and an empty Availability is returned.
    const port_hold::Guard hold(m_st, *m_port);
    if (!hold.ok())
        return {};
    return comsetup::scan_ports(*m_port);
}

comsetup::Detected LinkSession::autodetect(const comsetup::Availability &avail,
                                           const std::function<void(int, int)> &probing)
{
    const port_hold::Guard hold(m_st, *m_port);
    // As in scan_ports, nothing is probed without the hold and an empty result comes back.
    if (!hold.ok())
        return {};
    return comsetup::autodetect(*m_port, avail, probing);
}
