/*
 * Reads chosen systems from the scanner one census position at a time, driven by a single-shot
 * timer and by LinkDispatcher replies. start prepares the buffers, slot table and staging folder,
 * then arms the timer. Each read_step takes the next queued position, and read_dat assigns it the
 * lowest free slot. Systems of census kind 1 first walk their trunk frequency chain (TFQ); every
 * system then walks its group chain and, inside each group, its channel (CIN) or talkgroup (TIN)
 * chain, one request per reply. A finished system is staged as temp<slot>.txt and listed as
 * delivered, while a failing one is left out. end_of_read closes the link and completes the
 * ReadOutcome, which apply_read later moves into the image and working files.
 */
#include "scanner_link/read_engine.h"

#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_ops.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/wait.h"
#include "scanner_link/census.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/records.h"

#include <QDir>
#include <algorithm>

namespace {

// m_lines and m_counts are indexed 1..100 with 0 unused; later groups are still counted in m_read,
// but their lines are not kept.
constexpr int kKeptGroups = 100; // read_groups holds groups 1..100

bool is_error_reply(const QStringList &f) { return proto::is_refusal(f); }

// What a reply may carry into a quoted, comma-separated working file: no double
// quotes anywhere, and the name made safe.
QStringList clean_fields(QStringList f)
{
    // Quotes are removed from every field, and element 1 also passes through clean_name; a list of
    // one element only loses its quotes.
    for (QString &x : f)
        x.remove(QLatin1Char('"'));
    if (f.size() > 1)
        f[1] = clean_name(f[1]);
    return f;
}

int row_count_for(int lines)
{
    // Rounds a line count up to the next row size: 35 gives 40, 151 gives 200, and 0 gives 10.
    for (int n : {10, 20, 30, 40, 50, 100, 150})
        if (lines <= n)
            return n;
    return 200;
}

// Produces a leading comma and the text in double quotes, for example ,"40".
QString quoted(const QString &text) { return QStringLiteral(",\"") + text + QLatin1Char('"'); }

} // namespace

// Every field returns to its default, so a reused outcome carries nothing over from an earlier
// read.
void ReadOutcome::reset() { *this = ReadOutcome(); }

ReadEngine::ReadEngine(AppState &st, SerialPort &port, LinkDispatcher &dispatcher, ReadBuffers &buffers,
                       const Census &census, SlotTable &slot_table, ReadOutcome &outcome, QObject *parent)
    : QObject(parent), m_st(st), m_port(port), m_disp(dispatcher), m_buf(buffers), m_census(census), m_slots(slot_table),
      m_out(outcome)
{
    // Single-shot: it is armed anew after each system ends, so only one system is in progress at a
    // time.
    m_read_timer.setSingleShot(true);
    connect(&m_read_timer, &QTimer::timeout, this, &ReadEngine::read_step);
    // Every dispatcher reply and give-up reaches this engine; on_reply and on_gave_up filter them
    // by kind and state.
    connect(&m_disp, &LinkDispatcher::reply, this, &ReadEngine::on_reply);
    connect(&m_disp, &LinkDispatcher::gave_up, this, &ReadEngine::on_gave_up);
}

ReadEngine::~ReadEngine() { m_trace.close(); }

// Static, so apply_read can find a slot's staged file from the staging folder alone.
QString ReadEngine::staged_file(const QString &staging_dir, int slot)
{
    return folders::join(staging_dir, QStringLiteral("temp%1.txt").arg(slot));
}

void ReadEngine::trace(const QString &text)
{
    // When the trace file could not be opened in start, tracing is skipped silently.
    if (!m_trace.isOpen())
        return;
    m_trace.write(to_cp1252(text) + "\r\n");
}

QString ReadEngine::name_of(int position) const { return m_census.name(position); }

QString ReadEngine::system_label() const
{
    const QString name = name_of(m_pos);
    return name.isEmpty() ? QStringLiteral("System %1").arg(m_pos) : QLatin1Char('"') + name + QLatin1Char('"');
}

int ReadEngine::system_class() const
{
    // Class 3 (race) takes precedence over the kind; otherwise kind 0 gives class 1 and any other
    // kind class 2. The class picks the staged file's letter and group count.
    if (m_census.table(m_pos, Census::kRace) == 1)
        return 3;
    return m_census.table(m_pos, Census::kKind) == 0 ? 1 : 2;
}

void ReadEngine::start(const ReadRequest &request)
{
    // The outcome is cleared first, so nothing from an earlier read is reported.
    m_out.reset();
    m_out.started = true;
    m_out.chosen = static_cast<int>(request.positions.size());
    // apply_read and finish_outcome treat modes 1 and 3 as replace reads.
    m_buf.read_mode = request.all ? (request.add ? 2 : 1) : (request.add ? 4 : 3);
    m_buf.start_read();
    // A replace read frees slots 1..max_systems so systems land in the lowest slots; an add read
    // keeps the slots already taken.
    if (!request.add)
        m_slots.free_all(m_st.max_systems());
    // Only a read of all systems retries a failed chain; a selected read leaves a failing system
    // out at once.
    m_retry = request.all;

    const QString temp = folders::join(m_st.dirs.work_dir, QStringLiteral("temp"));
    folders::make_dir(temp);
    m_out.staging_dir = folders::join(temp, QStringLiteral("readstage"));
    // Deleting and recreating the staging folder ensures that no staged file from an earlier read
    // remains.
    folders::delete_folder(m_out.staging_dir);
    folders::make_dir(m_out.staging_dir);
    m_groupdata_path = folders::join(temp, QStringLiteral("groupdata.txt"));

    m_trace.close();
    m_trace.setFileName(folders::join(m_st.dirs.work_dir, QStringLiteral("readdata.txt")));
    (void)m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate);

    m_queue = request.positions;
    m_queue_pos = 0;
    m_pos = m_slot = 0;
    m_running = true;
    // The first system is read on the first timer tick, not within start.
    m_read_timer.start(timing::ms(m_disp.periods().read_step));
}

void ReadEngine::read_step()
{
    m_read_timer.stop();
    if (!m_running)
        return;
    // A stopped dispatcher ends the read through stop, which leaves every remaining position out.
    if (m_disp.stopped()) {
        stop();
        return;
    }
    // p is 0 once the queue is used up; it is traced before the end is checked.
    const int p = m_queue_pos < m_queue.size() ? m_queue.at(m_queue_pos) : 0;
    trace(QString());
    trace(QStringLiteral("readtimer readpointer:%1").arg(p));
    if (m_queue_pos >= m_queue.size()) {
        end_of_read();
        return;
    }
    ++m_queue_pos;
    read_dat(p);
}

void ReadEngine::read_dat(int position)
{
    m_pos = position;
    // Attempts, record count and frequency row are reset per system, so each system gets its own
    // retry budget and record limit.
    m_attempts = 0;
    m_records = 0;
    m_tf_row = 0;
    const int s = m_slots.get_index();
    // get_index may return 0 or a slot above max_systems; either way the system is left out and
    // the next one is scheduled.
    if (s < 1 || s > m_st.max_systems()) {
        m_slot = 0;
        leave_out_current(QStringLiteral("no free system slot"));
        m_read_timer.start(timing::ms(m_disp.periods().read_step));
        return;
    }
    // The slot is taken and mapped to its census position before any request, so leave_out_current
    // can undo all of it if the system fails.
    m_slots.take(s);
    m_slot = s;
    m_buf.read_slots[s] = position;
    clear_slot_buffers(s);
    // Any staged file already in this slot is removed before the system is read.
    QFile::remove(staged_file(m_out.staging_dir, s));
    trace(QStringLiteral("readdat gindex:%1").arg(s));
    trace(QStringLiteral("readdat tfreqreadindex:%1").arg(position));
    emit system_started(position);
    // Census kind 1 systems read their trunk frequency list first; every system then reads its
    // groups.
    if (m_census.table(position, Census::kKind) == 1)
        start_trunk_freqs();
    else
        read_group();
}

void ReadEngine::clear_slot_buffers(int slot)
{
    // Goes through the non-const accessors, so the slot's buffers are allocated here even if
    // nothing is read into them.
    for (int g = 0; g <= kKeptGroups; ++g)
        for (int f = 0; f <= 5; ++f)
            m_buf.group(slot, g, f).clear();
    for (int r = 0; r < ReadBuffers::kRows; ++r)
        for (int c = 1; c <= 3; ++c)
            m_buf.tfreq(slot, r, c).clear();
}

// ---------------------------------------------------------------- trunk frequencies

void ReadEngine::start_trunk_freqs()
{
    // The head of the frequency list is field 8 of the site's group record.
    m_phase = Phase::Freqs;
    // The site's group record is fetched synchronously, up to comlink::kMaxTries times, until its
    // field 8 is numeric.
    const int site = m_census.table(m_pos, Census::kSite);
    const proto::Command cmd = proto::chain_request(QStringLiteral("GIN"), site);
    bool ok = false;
    int first = 0;
    for (int t = 0; t < comlink::kMaxTries && !ok; ++t) {
        const QString line = comlink::query_line(m_port, cmd, 0.4);
        const QStringList f = proto::reply_fields(line);
        // The read may have been stopped during the query; if so, nothing more is done.
        if (!m_running)
            return;
        // A refusal counts as a chain failure, which may restart this phase.
        if (is_error_reply(f)) {
            chain_failure(QStringLiteral("the scanner answered %1").arg(line.trimmed()));
            return;
        }
        if (num::is_numeric(rec::field(f, 8))) {
            ok = true;
            first = rec::index_field(f, 8);
        }
    }
    // Running out of tries without a usable reply ends the whole read, not just this system.
    if (!ok) {
        give_up(QStringLiteral("no usable reply from the scanner to \"%1\"").arg(cmd.line()));
        return;
    }
    trace(QStringLiteral("cmd2 read tfreq"));
    // Cleared again because a retry re-enters here after rows may already have been stored.
    for (int r = 0; r < ReadBuffers::kRows; ++r)
        for (int c = 1; c <= 3; ++c)
            m_buf.tfreq(m_slot, r, c).clear();
    m_tf_row = 0;
    m_seen_tf.clear();
    // An index below 1 means an empty list; a refused visit, from the record limit or a repeated
    // index, also goes straight to the groups.
    if (first < 1 || !visit(m_seen_tf, first, QStringLiteral("trunk frequency"))) {
        read_group();
        return;
    }
    m_tf_next = first;
    // The reply comes back through on_reply as kind kTfq and continues in tfq_reply.
    m_disp.request(proto::chain_request(QStringLiteral("TFQ"), first), comlink::kTfq, m_disp.periods().request, first, 5);
}

void ReadEngine::tfq_reply(const QStringList &f)
{
    if (is_error_reply(f)) {
        chain_failure(QStringLiteral("the scanner answered %1 to \"TFQ, %2\"").arg(f.join(QLatin1Char(','))).arg(m_tf_next));
        return;
    }
    // A reply without a numeric forward index is handed back through reject instead of ending the
    // chain.
    if (!num::is_numeric(rec::field(f, 5))) {
        m_disp.reject(QStringLiteral("no forward index in field 5"));
        return;
    }
    // Rows are numbered from 1. Past row 200 the count still rises, so note_not_kept can report
    // the dropped rows, but nothing more is stored.
    ++m_tf_row;
    ++m_records;
    if (m_tf_row < ReadBuffers::kRows)
        store_tfreq(m_buf, m_slot, m_tf_row, f);
    const int next = rec::index_field(f, 5);
    // A forward index below 1 ends the list, and the groups follow.
    if (next < 1 || !visit(m_seen_tf, next, QStringLiteral("trunk frequency"))) {
        read_group();
        return;
    }
    m_tf_next = next;
    m_disp.request(proto::chain_request(QStringLiteral("TFQ"), next), comlink::kTfq, m_disp.periods().request, next, 5);
}

// ---------------------------------------------------------------- groups and channels

void ReadEngine::read_group()
{
    const int p = m_pos;
    m_phase = Phase::Groups;
    // All group-chain state restarts here, so a retry from chain_failure begins again from the
    // first group.
    m_chain_state = 0;
    m_group = 0;
    m_next_group = m_next_channel = 0;
    m_lines.assign(kKeptGroups + 1, QStringList());
    m_counts.assign(kKeptGroups + 1, 0);
    // m_read and m_group_names start with one placeholder, so entry g lines up with group g.
    m_read.assign(1, 0);
    m_group_names = QStringList(1);
    m_seen.clear();
    for (int g = 0; g <= kKeptGroups; ++g)
        for (int f = 0; f <= 5; ++f)
            m_buf.group(m_slot, g, f).clear();
    trace(QStringLiteral("cmd3 rmode0"));
    trace(QStringLiteral("cmd3 readpointer%1").arg(p));
    trace(QStringLiteral("readgroup: invoer%1").arg(p));

    const bool conventional = m_census.table(p, Census::kKind) == 0;
    // Conventional and trunk systems keep their first group in different census columns; -1 means
    // the system has no groups.
    const int head = m_census.table(p, conventional ? Census::kGroupHead : Census::kTrunkGroupHead);
    const QString what = conventional ? QStringLiteral("conv") : QStringLiteral("trunk");
    if (head == -1) {
        trace(QStringLiteral("readgroup %1 no groups").arg(what));
        const int cls = system_class();
        // The kind of the file follows the system: a race system gets a race file.
        const QStringList lines = new_channelfile_lines(10, 0, cls - 1);
        // If the file cannot be written, the system is left out and the next one is scheduled,
        // since nothing could be staged for it.
        if (!write_scratch_lines(staged_file(m_out.staging_dir, m_slot), lines)) {
            leave_out_current(QStringLiteral("its channel working file could not be written"));
            m_read_timer.start(timing::ms(m_disp.periods().read_step));
            return;
        }
        // Field 5 of groups 1..99 (conventional) or 1..20 (otherwise) is set to "0"; here the
        // count follows the kind, not the class.
        const int last = conventional ? 99 : 20;
        for (int g = 1; g <= last; ++g)
            m_buf.group(m_slot, g, 5) = QStringLiteral("0");
        system_complete();
        return;
    }
    trace(QStringLiteral("readgroup %1 not empty sending GIN %2").arg(what).arg(head));
    // The head is recorded as seen, so a chain that leads back to it stops there.
    visit(m_seen, head, QStringLiteral("group"));
    m_disp.request(proto::indexed(QStringLiteral("GIN"), head), comlink::kChain, m_disp.periods().request, head, 6);
}

void ReadEngine::on_reply(int kind, const QStringList &f, const QString &line)
{
    // m_slot is 0 between systems, so a late reply for a finished or left-out system is ignored.
    if (!m_running || m_slot == 0)
        return;
    if (kind == comlink::kTfq)
        tfq_reply(f);
    else if (kind == comlink::kChain)
        chain_reply(f, line);
}

void ReadEngine::chain_reply(const QStringList &raw, const QString &line)
{
    trace(QStringLiteral("comm"));
    trace(line);
    if (is_error_reply(raw)) {
        chain_failure(QStringLiteral("the scanner answered %1").arg(line.trimmed()));
        return;
    }
    const QStringList f = clean_fields(raw);
    const bool conventional = m_census.table(m_pos, Census::kKind) == 0;

    // State 0 expects a group record, 1 a channel record and 2 a talkgroup record; the state set
    // at the end of this method picks the next request.
    if (m_chain_state == 0) {
        // Field 6 is the next group and field 8 the first channel or talkgroup; without both, the
        // reply is rejected.
        if (!num::is_numeric(rec::field(f, 6)) || !num::is_numeric(rec::field(f, 8))) {
            m_disp.reject(QStringLiteral("no chain indexes in the group record"));
            return;
        }
        // Each raw group line is appended to groupdata.txt; a failure to open the file is ignored.
        QFile gd(m_groupdata_path);
        if (gd.open(QIODevice::Append))
            gd.write(to_cp1252(line) + "\r\n");
        // m_group keeps counting past 100 so every group can be reported, but store_group drops
        // the fields of any group beyond 100.
        const int g = ++m_group;
        ++m_records;
        m_read.push_back(0);
        m_group_names << rec::field(f, 2);
        store_group(m_buf, m_slot, g, f);
        m_next_group = rec::index_field(f, 6);
        m_next_channel = rec::index_field(f, 8);
        trace(QStringLiteral(" "));
        trace(QStringLiteral("GROUP"));
        trace(QStringLiteral("INDUX:%1").arg(g));
        trace(QStringLiteral("comm gsystemindex: %1").arg(m_next_group));
        trace(QStringLiteral("comm csystemindex: %1").arg(m_next_channel));
        trace(rec::field(f, 8));
        trace(rec::field(f, 9));
        // Fields 8 and 9 both -1 mark an empty group, which still gets one empty line so it keeps
        // a row in the working file; field 2 holds the group's line count.
        if (rec::index_field(f, 8) == -1 && rec::index_field(f, 9) == -1) {
            trace(QStringLiteral("comm group is leeg, enkele lijn schrijven%1 %2").arg(m_slot).arg(g));
            trace(QStringLiteral("CHN,,,,,"));
            if (g <= kKeptGroups) {
                m_lines[g] << rec::empty_channel_line(!conventional);
                m_counts[g] = 1;
            }
            m_buf.group(m_slot, g, 2) = QStringLiteral("1");
        }
    } else {
        const bool channel = m_chain_state == 1;
        // Channel records carry their forward index in field 12, talkgroup records in field 8.
        const int next_field = channel ? 12 : 8;
        if (!num::is_numeric(rec::field(f, next_field))) {
            m_disp.reject(QStringLiteral("no forward index in field %1").arg(next_field));
            return;
        }
        trace(channel ? QStringLiteral("com in rmode1") : QStringLiteral("com in rmode2"));
        m_next_channel = rec::index_field(f, next_field);
        const QString chn = channel ? rec::channel_line_from_cin(f) : rec::talkgroup_line_from_tin(f);
        // Field 1 of each channel goes to m_name_sink when one is set.
        if (channel && m_name_sink)
            m_name_sink(rec::field(f, 1));
        trace(chn);
        const int g = m_group;
        ++m_records;
        // m_read counts every record of the group, kept or not, for note_not_kept.
        if (g >= 1 && g < static_cast<int>(m_read.size()))
            ++m_read[g];
        if (g >= 1 && g <= kKeptGroups) {
            // Lines beyond workfile::kMaxLines are counted but not kept, so field 2 never exceeds
            // that limit.
            if (m_counts[g] < workfile::kMaxLines) {
                ++m_counts[g];
                m_lines[g] << chn;
            } else {
                trace(QStringLiteral("more than %1 lines in group %2: line not kept").arg(workfile::kMaxLines).arg(g));
            }
            m_buf.group(m_slot, g, 2) = QString::number(m_counts[g]);
        }
    }

    // A pending channel or talkgroup index keeps the chain inside the current group; -1 returns it
    // to the group chain.
    if (m_next_channel != -1) {
        m_chain_state = conventional ? 1 : 2;
        trace(conventional ? QStringLiteral("com-st1 rmode:1") : QStringLiteral("com-st3 rmode:2"));
    } else {
        m_chain_state = 0;
        trace(conventional ? QStringLiteral("com-st2 rmode leeg/einde:0") : QStringLiteral("com-st4 rmode leeg/einde: 0"));
    }
    // The groups end when no channel is pending and the next group index is 0 or below, for
    // example a last group whose next group and last channel are both -1.
    if (m_next_channel < 0 && m_next_group <= 0) {
        end_groups();
        return;
    }
    trace(QStringLiteral("com gtimer om volgende te lezem"));
    request_next();
}

void ReadEngine::end_groups()
{
    trace(QStringLiteral("com einde lezen, temp maken"));
    if (!write_staged_file()) {
        leave_out_current(QStringLiteral("its channel working file could not be written"));
        m_read_timer.start(timing::ms(m_disp.periods().read_step));
        return;
    }
    system_complete();
}

// Returns false, with a note in not_kept and the trace, when the system's record count reaches
// kMemoryRecords or the index was seen before; callers then end that chain and keep what was read.
bool ReadEngine::visit(std::set<int> &seen, int index, const QString &chain)
{
    const QString sys = system_label();
    if (m_records >= kMemoryRecords) {
        const QString note = QStringLiteral("%1: more records than the scanner's memory holds (%2); the read of the system "
                                            "stopped there, keeping what was read.")
                                 .arg(sys)
                                 .arg(kMemoryRecords);
        trace(note);
        m_out.not_kept << note;
        return false;
    }
    // A repeated index would loop without end, so the chain stops at the record already read.
    if (!seen.insert(index).second) {
        const QString note = QStringLiteral("%1: the %2 chain leads back to record %3, read before; the read of the chain "
                                            "stopped there, keeping what was read.")
                                 .arg(sys, chain)
                                 .arg(index);
        trace(note);
        m_out.not_kept << note;
        return false;
    }
    return true;
}

void ReadEngine::note_not_kept()
{
    const QString sys = system_label();
    // Rows 1..200 are stored, so with 230 rows read, 30 are reported as not kept.
    const int kept_rows = ReadBuffers::kRows - 1;
    if (m_tf_row > kept_rows)
        m_out.not_kept << QStringLiteral("%1: %2 trunk frequencies read, %3 not kept (a system holds %4).")
                              .arg(sys)
                              .arg(m_tf_row)
                              .arg(m_tf_row - kept_rows)
                              .arg(kept_rows);
    // Race systems keep groups 1..99 and others 1..20, matching write_staged_file.
    const int kept_groups = system_class() == 3 ? 99 : 20;
    const QString what = m_census.table(m_pos, Census::kKind) == 0 ? QStringLiteral("channels") : QStringLiteral("talkgroups");
    for (int g = 1; g < static_cast<int>(m_read.size()); ++g) {
        const QString group = m_group_names.value(g).isEmpty()
                                  ? QStringLiteral("%1, group %2").arg(sys).arg(g)
                                  : QStringLiteral("%1, group %2 \"%3\"").arg(sys).arg(g).arg(m_group_names.value(g));
        if (g > kept_groups) {
            m_out.not_kept << QStringLiteral("%1: not kept, with its %2 %3 (a system holds %4 groups).")
                                  .arg(group)
                                  .arg(m_read[g])
                                  .arg(what)
                                  .arg(kept_groups);
        } else if (m_read[g] > workfile::kMaxLines) {
            m_out.not_kept << QStringLiteral("%1: %2 %3 read, %4 not kept (a group holds %5).")
                                  .arg(group)
                                  .arg(m_read[g])
                                  .arg(what)
                                  .arg(m_read[g] - workfile::kMaxLines)
                                  .arg(workfile::kMaxLines);
        }
    }
}

void ReadEngine::request_next()
{
    const int delay = m_disp.periods().request;
    trace(QStringLiteral("in gtimer"));
    // State 0 follows the group chain; states 1 and 2 follow the channel or talkgroup chain of the
    // current group.
    const int index = m_chain_state == 0 ? m_next_group : m_next_channel;
    const QString chain = m_chain_state == 0   ? QStringLiteral("group")
                          : m_chain_state == 1 ? QStringLiteral("channel")
                                               : QStringLiteral("talkgroup");
    // A refused visit ends the groups with what was read so far, and the staged file is still
    // written.
    if (!visit(m_seen, index, chain)) {
        end_groups();
        return;
    }
    switch (m_chain_state) {
    case 0:
        trace(QStringLiteral("gtimer GIN zenden%1").arg(m_next_group));
        m_disp.request(proto::chain_request(QStringLiteral("GIN"), m_next_group), comlink::kChain, delay, m_next_group, 6);
        break;
    case 1:
        trace(QStringLiteral("gtimer CIN zenden%1").arg(m_next_channel));
        m_disp.request(proto::chain_request(QStringLiteral("CIN"), m_next_channel), comlink::kChain, delay, m_next_channel,
                       12);
        break;
    default:
        trace(QStringLiteral("gtimer TIN zenden%1").arg(m_next_channel));
        m_disp.request(proto::chain_request(QStringLiteral("TIN"), m_next_channel), comlink::kChain, delay, m_next_channel,
                       8);
        break;
    }
}

void ReadEngine::chain_failure(const QString &reason)
{
    trace(reason);
    // m_records is reset so the retried attempt gets the full record limit.
    ++m_attempts;
    m_records = 0;
    // Only an all-systems read retries, with at most kMaxAttempts attempts per system; after that
    // the system is left out and the next one is scheduled.
    if (m_retry && m_attempts < kMaxAttempts) {
        trace(QStringLiteral("read again, attempt %1").arg(m_attempts + 1));
        // A trunk frequency chain starts again from its head, a group chain from the first group.
        if (m_phase == Phase::Freqs)
            start_trunk_freqs();
        else
            read_group();
        return;
    }
    leave_out_current(reason);
    m_read_timer.start(timing::ms(m_disp.periods().read_step));
}

bool ReadEngine::write_staged_file()
{
    const int cls = system_class();
    const int groups = cls == 3 ? 99 : 20;
    const QString letter = cls == 1 ? QStringLiteral("C") : cls == 2 ? QStringLiteral("T") : QStringLiteral("R");
    QString line1 = letter, line2 = letter;
    for (int g = 1; g <= groups; ++g) {
        const QString stored = m_buf.group(m_slot, g, 2);
        line1 += quoted(QString::number(row_count_for(num::ival(stored))));
        line2 += quoted(stored);
    }
    QStringList out{line1, line2};
    // Then come the kept lines of each group in order; groups beyond 100 have none.
    for (int g = 1; g <= groups && g <= kKeptGroups; ++g)
        out += m_lines[g];
    return write_scratch_lines(staged_file(m_out.staging_dir, m_slot), out);
}

bool ReadEngine::read_bandplan()
{
    // The MCP request is indexed by the system's census index column.
    const int index = m_census.table(m_pos, Census::kIndex);
    const proto::Command cmd = proto::indexed(QStringLiteral("MCP"), index);
    for (int t = 0; t < comlink::kMaxTries; ++t) {
        const QStringList f = proto::reply_fields(comlink::query_line(m_port, cmd, 0.5));
        if (!m_running)
            return false;
        // A reply needs at least 25 fields and must not be a refusal; it is stored by slot for
        // apply_read.
        if (f.size() >= 25 && !is_error_reply(f)) {
            m_out.bandplans[m_slot] = rec::bandplan_from_mcp(f);
            return true;
        }
    }
    return false;
}

void ReadEngine::system_complete()
{
    // M82C systems need their band plan; if it cannot be read, the whole read is given up unless
    // it was stopped in the meantime.
    if (m_buf.read_sysdata[m_pos][rsysf::type_word].trimmed() == QLatin1String("M82C") && !read_bandplan()) {
        if (m_running)
            give_up(QStringLiteral("no usable reply from the scanner to \"MCP,%1\"")
                        .arg(m_census.table(m_pos, Census::kIndex)));
        return;
    }
    if (!m_running)
        return;
    note_not_kept();
    trace(QStringLiteral("system complete in slot %1").arg(m_slot));
    // The slot counts as read only here, after its staged file exists; apply_read takes only
    // delivered slots.
    m_out.delivered << m_slot;
    // Clearing both makes on_reply ignore anything arriving before the next system, and makes
    // leave_out_current do nothing.
    m_pos = m_slot = 0;
    m_read_timer.start(timing::ms(m_disp.periods().read_step));
}

// ---------------------------------------------------------------- ending

void ReadEngine::leave_out_current(const QString &reason)
{
    // m_pos 0 means no system is in progress, so a second call does nothing.
    if (m_pos <= 0)
        return;
    // The system's traces are undone: read_slots is zeroed so apply_read skips the slot, the slot
    // is released, and its buffers, staged file and band plan are dropped.
    if (m_slot > 0) {
        m_buf.read_slots[m_slot] = 0;
        m_slots.release(m_slot);
        clear_slot_buffers(m_slot);
        QFile::remove(staged_file(m_out.staging_dir, m_slot));
        m_out.bandplans.erase(m_slot);
    }
    m_out.left_out << LeftOut{m_pos, name_of(m_pos), reason};
    trace(QStringLiteral("left out: position %1 (%2)").arg(m_pos).arg(reason));
    m_pos = m_slot = 0;
}

void ReadEngine::on_gave_up(int kind)
{
    // Only give-ups for the request kinds this engine makes end the read.
    if (!m_running || (kind != comlink::kTfq && kind != comlink::kChain))
        return;
    // last_failure_rejected separates replies that arrived but were rejected from no reply at all.
    const QString what = m_disp.last_failure_rejected() ? QStringLiteral("no usable reply") : QStringLiteral("no reply");
    give_up(QStringLiteral("%1 from the scanner to \"%2\"").arg(what, m_disp.command_line()));
}

void ReadEngine::give_up(const QString &reason)
{
    trace(QStringLiteral("read given up: ") + reason);
    m_out.gave_up = true;
    leave_out_current(reason);
    // Every queued position not yet started is left out as not read.
    for (; m_queue_pos < m_queue.size(); ++m_queue_pos) {
        const int p = m_queue.at(m_queue_pos);
        m_out.left_out << LeftOut{p, name_of(p), QStringLiteral("not read")};
    }
    // The message is set before end_of_read, so finish_outcome starts its text with it.
    m_out.message = QStringLiteral("The read ended early: %1.").arg(reason);
    end_of_read();
}

void ReadEngine::end_of_read()
{
    // m_running goes false before the dispatcher stops, so on_reply ignores anything arriving now;
    // the outcome is complete before finished is emitted.
    m_read_timer.stop();
    trace(QStringLiteral("readtimer ending read%1").arg(m_queue_pos));
    m_running = false;
    m_disp.stop();
    trace(QStringLiteral("end progmode"));
    m_port.set_rthreshold(0);
    // EPG is sent here whether the read ended normally or was given up.
    proto::send(m_port, proto::plain(QStringLiteral("EPG")));
    finish_outcome();
    m_out.finished = true;
    m_trace.close();
    wait_secs(0.3);
    emit finished();
}

void ReadEngine::finish_outcome()
{
    // The read counts as complete when no position was left out, even if some records were not
    // kept.
    m_out.complete = m_out.left_out.isEmpty();
    // At most 20 entries of each list are named; the rest are only counted.
    constexpr int kNamed = 20;
    QString kept;
    if (!m_out.not_kept.isEmpty()) {
        kept = QStringLiteral("Read from the scanner but not kept:");
        for (int i = 0; i < m_out.not_kept.size() && i < kNamed; ++i)
            kept += QStringLiteral("\n- ") + m_out.not_kept.at(i);
        if (m_out.not_kept.size() > kNamed)
            kept += QStringLiteral("\n- and %1 more (see readdata.txt)").arg(m_out.not_kept.size() - kNamed);
    }
    if (m_out.complete) {
        // A complete read with nothing dropped gives an empty message.
        m_out.message = kept.isEmpty() ? QString() : QStringLiteral("Every chosen system was read.\n\n") + kept;
        return;
    }
    QString text = m_out.message.isEmpty() ? QStringLiteral("Not every system could be read.") : m_out.message;
    text += QStringLiteral("\n\nSystems read completely: %1 of %2.\nLeft out:")
                .arg(m_out.delivered.size())
                .arg(m_out.chosen);
    for (int i = 0; i < m_out.left_out.size() && i < kNamed; ++i) {
        const LeftOut &l = m_out.left_out.at(i);
        text += QStringLiteral("\n- %1 (%2)").arg(l.name.isEmpty() ? QStringLiteral("system %1").arg(l.position) : l.name,
                                                  l.reason);
    }
    if (m_out.left_out.size() > kNamed)
        text += QStringLiteral("\n- and %1 more").arg(m_out.left_out.size() - kNamed);
    if (!kept.isEmpty())
        text += QStringLiteral("\n\n") + kept;
    // A replace read takes nothing in by itself: say so, rather than let the
    // count above read as systems that came in.
    if (m_buf.read_mode == 1 || m_buf.read_mode == 3)
        text += m_out.delivered.isEmpty()
                    ? QStringLiteral("\n\nNothing in the program was changed.")
                    : QStringLiteral("\n\nNothing in the program was changed: you choose next whether the systems "
                                     "read completely replace those in the browser.");
    m_out.message = text;
}

void ReadEngine::stop()
{
    // The current system and every queued one are left out with the same reason.
    if (!m_running)
        return;
    m_running = false;
    m_read_timer.stop();
    const QString reason = QStringLiteral("the read was stopped");
    leave_out_current(reason);
    for (; m_queue_pos < m_queue.size(); ++m_queue_pos) {
        const int p = m_queue.at(m_queue_pos);
        m_out.left_out << LeftOut{p, name_of(p), reason};
    }
    m_out.message = QStringLiteral("The read was stopped.");
    finish_outcome();
    trace(QStringLiteral("read stopped"));
    m_trace.close();
}

// ---------------------------------------------------------------- into the image

QList<int> apply_read(AppState &st, ReadBuffers &buffers, const ReadOutcome &outcome)
{
    // Delivered slots are sorted and filtered to those within max_systems that are still mapped in
    // read_slots.
    QList<int> done = outcome.delivered;
    std::sort(done.begin(), done.end());
    done.erase(std::remove_if(done.begin(), done.end(),
                               [&](int s) { return s < 1 || s > st.max_systems() || buffers.read_slots[s] == 0; }),
                done.end());
    // With nothing to apply, the image is untouched and only the staging folder is removed.
    if (done.isEmpty()) {
        discard_read(outcome);
        return done;
    }
    // A replace read calls clear_alldata before any slot is converted.
    if (buffers.read_mode == 1 || buffers.read_mode == 3)
        clear_alldata(st);
    for (int s : done) {
        convert_read_slot(buffers, st.image, s);
        const QString staged = ReadEngine::staged_file(outcome.staging_dir, s);
        const QString target = channel_workfile(st, s);
        QFile::remove(target);
        // The staged file replaces the slot's working file; when the rename fails, it is copied
        // instead.
        if (!QFile::rename(staged, target))
            QFile::copy(staged, target);
        // Band plan fields 1..kBandFields-1 are copied only for slots with a stored band plan,
        // which read_bandplan gives only to M82C systems.
        auto it = outcome.bandplans.find(s);
        if (it != outcome.bandplans.end())
            for (int i = 1; i < Image::kBandFields; ++i)
                st.image.bandplan[s][i] = it->second.value(i);
    }
    // The buffers are dropped only after every slot is converted; read_slots stays as it is.
    buffers.drop();
    discard_read(outcome);
    return done;
}

void discard_read(const ReadOutcome &outcome)
{
    // An outcome from a read that never started has no staging folder, so nothing is deleted.
    if (!outcome.staging_dir.isEmpty())
        folders::delete_folder(outcome.staging_dir);
}
