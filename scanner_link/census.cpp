/*
 * Runs the scanner census as a chain driven by dispatcher replies. start() makes blocking status
 * queries, then each SIN reply stores one system at the next position and requests the system its
 * field 13 points to. The chain ends on an ERR reply, a negative forward index or max_systems. TRN
 * and then QGL requests go out one position at a time from 1 to m_count, each reply sending the
 * next, and a blocking QSL query closes the run. m_running gates both dispatcher slots, and every
 * end passes through finish().
 */
#include "scanner_link/census.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/records.h"

namespace {

QString silence_text(const QString &command)
{
    // The command shown is the dispatcher's last command line, so the message names whichever
    // request went unanswered.
    return QStringLiteral("No reply from the scanner to \"%1\" after %2 tries; the census stopped.\n"
                          "time-out, check baudrate settings match in scanner and software.")
        .arg(command)
        .arg(comlink::kMaxTries);
}

} // namespace

Census::Census(AppState &st, SerialPort &port, LinkDispatcher &dispatcher, ReadBuffers &buffers, QObject *parent)
    : QObject(parent), m_st(st), m_port(port), m_disp(dispatcher), m_buf(buffers), m_table(kPositions)
{
    connect(&m_disp, &LinkDispatcher::reply, this, &Census::on_reply);
    connect(&m_disp, &LinkDispatcher::gave_up, this, &Census::on_gave_up);
}

QString Census::no_communication_text(const QString &model)
{
    const QChar lf(10);
    return QStringLiteral("No communication:") + lf + QStringLiteral("- check scanner is switched ON") + lf
           + QStringLiteral("- check cable is properly connected") + lf
           + QStringLiteral("- check a baudrate is selected in the scanner") + lf + lf + QStringLiteral("Select ") + model
           + QStringLiteral(" _ Rs232 setup to setup serial communication parameters.") + lf;
}

int Census::table(int position, int column) const
{
    // An out-of-range position or column reads as 0, the same as an unset cell; column 9 is
    // accepted although no Column names it.
    if (position < 0 || position >= kPositions || column < 0 || column > 9)
        return 0;
    return m_table[position][column];
}

QString Census::name(int position) const { return m_names.value(position); }

void Census::clear_counters() { m_sin_replies = m_trn_replies = m_qgl_replies = 0; }

void Census::start()
{
    m_disp.cancel();
    m_running = true;
    // Position 0 is never filled: systems occupy positions 1 to m_count.
    m_table.assign(kPositions, {});
    // sin_step writes m_names[p] by index, so the list must have an entry for every position up to
    // max_systems.
    m_names = QStringList(ReadBuffers::kPositions);
    m_buf.create();
    m_count = m_reported = m_next_sin = m_trn_position = m_qgl_position = 0;
    m_note.clear();
    clear_counters();
    m_port.set_rthreshold(0);

    // The status queries wait with events running: the window may close meanwhile.
    auto stopped = [this] {
        if (!m_disp.stopped())
            return false;
        finish(End::Stopped, QString());
        return true;
    };
    comlink::enter_program_mode(m_port);
    if (stopped())
        return;
    // A negative SCT value is clamped to 0. Each system yields a SIN, a TRN and a QGL reply, so 20
    // reported systems give a progress maximum of 3*20+10 = 70.
    m_reported = std::max(0, num::ival(comlink::query(m_port, proto::plain(QStringLiteral("SCT")), 0.3)));
    if (m_reported > 0)
        emit progress_max(3 * m_reported + 10, m_reported);
    if (stopped())
        return;
    comlink::repeat_prg(m_port);
    // SIH gives the index of the first system; 0 ends the census as NoCommunication below.
    m_next_sin = num::ival(comlink::query(m_port, proto::plain(QStringLiteral("SIH")), 0.3));
    if (stopped())
        return;
    comlink::repeat_prg(m_port);
    const QString mem = comlink::query(m_port, proto::plain(QStringLiteral("MEM")), 0.3);
    if (!mem.isEmpty())
        emit memory_used(num::ival(mem));
    if (stopped())
        return;
    const QString firmware = comlink::query(m_port, proto::plain(QStringLiteral("VER")), 0.5);
    m_st.settings->save_setting(QStringLiteral("firmwarescanner"), firmware);
    if (stopped())
        return;

    if (m_next_sin == 0) {
        finish(End::NoCommunication, no_communication_text(m_st.edition.scanner_model()));
        return;
    }
    emit status(QString());
    // The first request goes out at once, watched like every other.
    m_table[1][kIndex] = m_next_sin;
    // Same request as request_sin, but passes 0 where request_sin passes the dispatcher's request
    // period.
    m_disp.request(proto::chain_request(QStringLiteral("SIN"), m_next_sin), comlink::kSin, 0, m_next_sin, 13);
}

void Census::request_sin()
{
    // The index goes into the row this SIN's reply will fill, matching p in sin_step.
    m_table[m_count + 1][kIndex] = m_next_sin;
    m_disp.request(proto::chain_request(QStringLiteral("SIN"), m_next_sin), comlink::kSin, m_disp.periods().request,
                   m_next_sin, 13);
}

void Census::request_trn()
{
    m_disp.request(proto::chain_request(QStringLiteral("TRN"), m_table[m_trn_position][kIndex]), comlink::kTrn,
                   m_disp.periods().request);
}

void Census::request_qgl()
{
    m_disp.request(proto::chain_request(QStringLiteral("QGL"), m_table[m_qgl_position][kIndex]), comlink::kQgl,
                   m_disp.periods().qgl_request);
}

void Census::on_reply(int kind, const QStringList &f, const QString &)
{
    if (!m_running)
        return;
    switch (kind) {
    case comlink::kSin: sin_step(f); break;
    case comlink::kTrn: trn_step(f); break;
    case comlink::kQgl: qgl_step(f); break;
    default: break;
    }
}

void Census::sin_step(const QStringList &f)
{
    // Checked before any counting, so an ERR reply adds nothing to replies().
    if (rec::field(f, 1).trimmed() == QLatin1String("ERR")) {
        // No system at that index: the chain ends here, as at its last system.
        end_of_chain();
        return;
    }
    // m_count only advances once the forward index proves usable, so a rejected reply is asked for
    // again at the same position.
    const int p = m_count + 1;
    ++m_sin_replies;
    emit status(QStringLiteral("WAIT reading data from scanner - %1").arg(p));
    emit lights(m_sin_replies);
    emit progress(replies());

    const QString forward = rec::field(f, 13);
    const int next = num::ival(forward);
    if (!num::is_numeric(forward) || next == 0) {
        m_disp.reject(QStringLiteral("no forward index in field 13"));
        return;
    }

    m_count = p;
    const QString type = rec::field(f, 1).trimmed();
    // RACE counts as conventional: "RACE" gives kind 0 with kRace 1, "CNV" gives kind 0 with kRace
    // 0, and any other type gives kind 1 with its site from field 14.
    const bool race = type == QLatin1String("RACE");
    const bool conventional = type == QLatin1String("CNV") || race;
    auto &row = m_table[p];
    row[kNext] = next;
    row[kKind] = conventional ? 0 : 1;
    row[kRace] = race ? 1 : 0;
    if (conventional) {
        row[kGroupHead] = rec::index_field(f, 14);
        row[kGroupTail] = rec::index_field(f, 15);
    } else {
        row[kSite] = rec::index_field(f, 14);
    }
    store_sin(m_buf, p, f);
    // Names go on into files whose items are quoted and comma-separated.
    const QString name = clean_name(rec::field(f, 2));
    m_buf.read_sysdata[p][rsysf::name] = name;
    m_names[p] = name;
    emit row_added(p, name, rec::type_list_text(type));

    // With max_systems 500, a reply at p = 500 whose forward index is still positive stops here;
    // if SCT reported 512, the note adds "12 of the scanner's 512 systems are not read".
    if (next > 0 && p < m_st.max_systems()) {
        m_next_sin = next;
        request_sin();
        return;
    }
    if (next > 0) {
        m_note = QStringLiteral("The scanner holds more systems than the %1 this program keeps; "
                                "only the first %1 are listed.")
                     .arg(m_st.max_systems());
        if (m_reported > p)
            m_note += QStringLiteral(" %1 of the scanner's %2 systems are not read.").arg(m_reported - p).arg(m_reported);
    }
    end_of_chain();
}

void Census::end_of_chain()
{
    // With no systems there is nothing to ask TRN or QGL for, so the census ends connected at
    // once.
    if (m_count == 0) {
        end_connected();
        return;
    }
    m_trn_position = 1;
    request_trn();
}

void Census::trn_step(const QStringList &f)
{
    const int q = m_trn_position;
    ++m_trn_replies;
    emit lights(m_trn_replies);
    emit progress(replies());
    emit status(QStringLiteral("WAIT reading data from scanner - %1").arg(q));
    store_trn(m_buf, q, f);
    // Trunk group indices exist only for kind 1 rows; conventional rows keep their SIN group
    // fields.
    if (m_table[q][kKind] == 1) {
        m_table[q][kTrunkGroupHead] = rec::index_field(f, 21);
        m_table[q][kTrunkGroupTail] = rec::index_field(f, 22);
    }
    // After the last listed position the QGL pass starts over at position 1.
    if (q >= m_count) {
        m_qgl_position = 1;
        request_qgl();
        emit status(QStringLiteral("WAIT reading settings from scanner"));
        return;
    }
    m_trn_position = q + 1;
    request_trn();
}

void Census::qgl_step(const QStringList &f)
{
    const int r = m_qgl_position;
    emit progress(replies());
    store_qgl(m_buf, r, f);
    emit lights(m_qgl_replies);
    ++m_qgl_replies;
    if (r < m_count) {
        m_qgl_position = r + 1;
        emit status(QStringLiteral("WAIT reading data from scanner - %1").arg(r + 1));
        request_qgl();
        return;
    }
    emit status(QString());
    // Blocking, so the stop check after it decides whether the census still ends connected.
    const QString qsl = comlink::query_line(m_port, proto::plain(QStringLiteral("QSL")), 0.5);
    if (m_disp.stopped()) {
        finish(End::Stopped, QString());
        return;
    }
    store_qsl(m_buf, m_count, proto::reply_fields(qsl));
    end_connected();
}

void Census::end_connected()
{
    emit status(QStringLiteral("OK"));
    emit progress(0);
    finish(End::Connected, m_note);
}

void Census::on_gave_up(int kind)
{
    if (!m_running)
        return;
    // The scanner did answer, and m_count is unchanged, so p is the failed position: with m_count
    // 7 and 10 reported, the note names system 8 and "7 of the 10".
    if (kind == comlink::kSin && m_disp.last_failure_rejected()) {
        // The scanner answers, but not with a record that leads on: end the chain here.
        const int p = m_count + 1;
        m_note = QStringLiteral("The scanner's record of system %1 could not be used after %2 tries; "
                                "the list ends before it.")
                     .arg(p)
                     .arg(comlink::kMaxTries);
        if (m_reported > m_count)
            m_note += QStringLiteral(" Systems listed: %1 of the %2 the scanner reports.").arg(m_count).arg(m_reported);
        end_of_chain();
        return;
    }
    // Give-ups for any other request kind are ignored here.
    if (kind == comlink::kSin || kind == comlink::kTrn || kind == comlink::kQgl)
        finish(End::GaveUp, silence_text(m_disp.command_line()));
}

void Census::finish(End end, const QString &message)
{
    // Cleared first so that replies or give-ups arriving later are dropped by the slots.
    m_running = false;
    if (!m_disp.stopped())
        m_disp.cancel();
    emit finished(end, message);
}
