/*
 * Drives the data send: each ticked system is created in the scanner (CSY), filled (SIN, then TRN
 * and TFQ or MCP where its type needs them), and gets each group in use (AGC/AGT, GIN) with its
 * channels or talkgroups (ACC/ACT, CIN/TIN), then its group QuickKeys (QGL). When the whole run
 * went through, the system QuickKey status (QSL) follows. Every exchange passes through step(),
 * which goes quiet once the user stops or the link is judged gone, and most go through settled(),
 * which turns timeouts and refusals into failures. Failures gather in the Outcome that run() owns
 * while it runs, and each exchange is traced to senddata.txt. The End values returned by
 * send_system, send_group, send_channels and send_trunkfreqs choose between going on (Next),
 * giving up this system (System) and ending the send (Send).
 */
#include "scanner_link/send_engine.h"

#include "core/appstate.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/item_reader.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/textfile.h"
#include "platform/wait.h"
#include "scanner_link/dispatcher.h"
#include "scanner_link/records.h"
#include "scanner_link/send_conversions.h"


namespace send {

namespace {

// The reply as traces and messages show it: the blank the step starts with,
// then what came, without line ends.
QString shown(const QString &reply)
{
    // A reply "CSY,12\r" is shown as " CSY,12"; callers trim it again where the blank would get in
    // the way.
    QString t = reply;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return QLatin1Char(' ') + t;
}

// A one-line reply of the form "WORD,ERR" or "WORD,NG".
bool refused(const QString &reply) { return proto::is_refusal(proto::reply_fields(reply.trimmed())); }

QString group_label(const Image &image, int slot, int group)
{
    const QString name = image.groupdata[slot][group][grpf::name].trimmed();
    // An unnamed group is labelled by number only, as group 3; a named one as group 3 "Fire".
    return name.isEmpty() ? QStringLiteral("group %1").arg(group) : QStringLiteral("group %1 \"%2\"").arg(group).arg(name);
}

} // namespace

// ---------------------------------------------------------------- outcome

QString Outcome::summary() const
{
    // There is no summary when the user stopped, or when nothing failed and every system was
    // reached.
    if (stopped || (failures.isEmpty() && !ended_early))
        return QString();
    QString text = ended_early ? QStringLiteral("Send Data ended before every system was sent.")
                               : QStringLiteral("Send Data finished, but not everything was sent.");
    text += QStringLiteral("\n\n");
    // Only the first twenty failures are listed; with 25 failures the text ends in "... and 5
    // more".
    constexpr int kShown = 20;
    for (int i = 0; i < failures.size() && i < kShown; ++i)
        text += failures.at(i) + QLatin1Char('\n');
    if (failures.size() > kShown)
        text += QStringLiteral("... and %1 more (see senddata.txt)\n").arg(failures.size() - kShown);
    // Compares the systems that went through without failure against all ticked rows with a valid
    // slot.
    text += QStringLiteral("\nSystems sent completely: %1 of %2.").arg(sent.size()).arg(ticked);
    return text;
}

// ---------------------------------------------------------------- working file

QStringList workfile_group_lines(const QString &path, int group)
{
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    // An unreadable file, or one without the two header lines, gives no lines.
    if (!ok || lines.size() < 2)
        return {};
    // A first line containing 'R' allows groups 1..99; otherwise only 1..20 are allowed.
    const int groups = lines.at(0).contains(QLatin1Char('R')) ? 99 : 20;
    if (group < 1 || group > groups)
        return {};
    // The second line holds a kind letter, then one line count per group. Each count is clamped to
    // 0..200, and an item read without `more` set counts as 0.
    ItemReader counts(lines.at(1));
    (void)counts.item(); // the kind letter
    int skip = 0;
    int count = 0;
    for (int g = 1; g <= group; ++g) {
        bool more = false;
        const QString item = counts.item(&more);
        const int n = more ? std::clamp(num::ival(item), 0, 200) : 0;
        if (g < group)
            skip += n;
        else
            count = n;
    }
    // Group lines follow the two header lines in group order, so group g starts after all lines of
    // groups 1..g-1. With counts 3,5,2, group 2 gives skip 3, first index 5 and five lines; mid()
    // shortens the list when the file ends early.
    const int first = 2 + skip;
    if (first >= lines.size())
        return {};
    return lines.mid(first, count);
}

// ---------------------------------------------------------------- model check

QString model_check_message(const proto::StepResult &mdl)
{
    // Any reply containing "396" passes, and an empty or blank reply means no answer. Anything
    // else is taken as another model.
    if (mdl.reply.contains(QLatin1String("396")))
        return QString();
    if (mdl.reply.trimmed().isEmpty())
        return QStringLiteral("The scanner does not answer. Check that it is switched on and connected; "
                              "nothing was sent.");
    return QStringLiteral("Wrong Scanner Model");
}

// ---------------------------------------------------------------- name matching

MatchResult match_by_name(const QStringList &scanner_names, const QList<UploadRow> &upload,
                          const QStringList &census_names, const Image &image)
{
    MatchResult m;
    // Starts with one tick per scanner name, all false, plus a log of every comparison made.
    m.ticked = QList<bool>(scanner_names.size(), false);
    m.log << QStringLiteral("list1:%1").arg(scanner_names.size()) << QStringLiteral("list2:%1").arg(upload.size());
    for (const UploadRow &row : upload) {
        if (!row.ticked || !Image::valid_slot(row.slot))
            continue;
        const QString name = image.sysdata[row.slot][sysf::name];
        // The software name is compared as the scanner would hold it: cleaned, cut to 16
        // characters and trimmed. An empty result never matches, and every scanner entry equal to
        // it is ticked, so duplicate names all match.
        const QString as_held = clean_name(name).left(16).trimmed();
        for (int j = 1; j <= scanner_names.size(); ++j) {
            const QString theirs = scanner_names.at(j - 1);
            m.log << QStringLiteral("U:%1 / %2 / %3").arg(j).arg(theirs, name);
            if (!as_held.isEmpty() && theirs.trimmed() == as_held) {
                m.ticked[j - 1] = true;
                m.log << QStringLiteral("MATCH U:%1 / %2 / %3").arg(j).arg(theirs, name);
            }
        }
    }
    // The log then lists 400 scanner slots and 400 software slots, empty past the end of the
    // census list or for slots the image does not accept.
    for (int i = 1; i <= 400; ++i)
        m.log << QStringLiteral("sysscanner%1 - %2").arg(i).arg(i <= census_names.size() ? census_names.at(i - 1) : QString());
    for (int i = 1; i <= 400; ++i)
        m.log << QStringLiteral("syssoftware%1 - %2").arg(i).arg(Image::valid_slot(i) ? image.sysdata[i][sysf::name] : QString());
    return m;
}

// ---------------------------------------------------------------- engine

Engine::Engine(AppState &state, SerialPort &port, Hooks hooks) : m_st(state), m_port(port), m_hooks(std::move(hooks)) {}

Engine::~Engine() { m_trace.close(); }

// Without a stopped hook the send never counts as stopped.
bool Engine::stopped() const { return m_hooks.stopped && m_hooks.stopped(); }

void Engine::trace(const QString &line)
{
    // Tracing does nothing when senddata.txt could not be opened; run ignores that open failure.
    if (!m_trace.isOpen())
        return;
    // Each line is written in CP-1252 with CRLF and flushed at once.
    m_trace.write(to_cp1252(line) + "\r\n");
    m_trace.flush();
}

void Engine::set_status(const QString &text)
{
    trace(QStringLiteral("LBL_10: ") + text);
    if (m_hooks.status)
        m_hooks.status(text);
}

void Engine::message(const QString &text)
{
    if (m_hooks.message)
        m_hooks.message(text);
}

void Engine::fail(const QString &what)
{
    // The per-system count lets run list a system as sent only while it stays zero. The text goes
    // to the outcome, prefixed with the current system's name, only while run is active.
    ++m_system_failures;
    trace(QStringLiteral("FAILED: ") + what);
    if (m_out)
        m_out->failures << (m_system.isEmpty() ? what : m_system + QStringLiteral(": ") + what);
}

Engine::Step Engine::step(const proto::Command &cmd, const QStringList &echo, double timeout_secs, bool show,
                          bool run_events)
{
    Step s;
    // Once the user stopped or the link is gone, every step returns an empty Step at once. It is
    // neither complete nor timed out, so settled records nothing for it.
    if (stopped() || m_link_gone)
        return s;
    // A command the builder refused is recorded as a failure and never written to the port.
    if (!cmd.ok()) {
        fail(QStringLiteral("a %1 command could not be built (%2); it was not sent").arg(cmd.word(), cmd.error()));
        return s;
    }
    if (show)
        set_status(cmd.line());
    const proto::StepResult r = proto::waited_step(m_port, cmd, echo, timeout_secs, run_events);
    s.reply = shown(r.reply);
    s.complete = r.complete;
    s.timed_out = r.timed_out;
    // Consecutive timeouts are counted, and a timeout with nothing at all received marks the link
    // gone, which silences every later step. A complete reply resets the count; an incomplete
    // reply without a timeout leaves it.
    if (r.timed_out) {
        ++m_timeout_run;
        if (r.reply.isEmpty()) {
            m_link_gone = true;
            trace(QStringLiteral("no reply at all to ") + cmd.line() + QStringLiteral(": the link is gone"));
        }
    } else if (r.complete) {
        m_timeout_run = 0;
    }
    // Leftover input is dropped so it cannot be read as part of the next reply.
    m_port.discard_input();
    return s;
}

void Engine::settled(const Step &s, const QString &what, const QString &timeout_trace, const QString &reply_trace)
{
    // A timeout is traced and, unless the link is gone, recorded as a failure. A refusal counts
    // only in a complete reply.
    if (s.timed_out) {
        if (!timeout_trace.isEmpty())
            trace(timeout_trace);
        if (!m_link_gone) // said once, at the end of the send
            fail(QStringLiteral("no reply to ") + what);
        return;
    }
    if (!reply_trace.isEmpty())
        trace(reply_trace + s.reply);
    if (s.complete && refused(s.reply))
        fail(QStringLiteral("the scanner refused %1 (%2)").arg(what, s.reply.trimmed()));
}

Outcome Engine::run(const QList<UploadRow> &rows, const Options &options)
{
    Outcome out;
    // The outcome lives on this frame, and m_out points to it only until run returns. The trace
    // file is truncated for each run.
    m_out = &out;
    m_opt = options;
    m_send_abort = false;
    m_link_gone = false;
    m_timeout_run = 0;
    m_trace.close();
    m_trace.setFileName(folders::join(m_st.dirs.work_dir, QStringLiteral("senddata.txt")));
    (void)m_trace.open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_port.set_rthreshold(0);

    // Counted up front: the rows that are ticked and have a valid slot.
    for (const UploadRow &r : rows)
        out.ticked += r.ticked && Image::valid_slot(r.slot) ? 1 : 0;

    // Positions are 1-based, and the position hook sees every row, skipped ones included.
    for (int p = 1; p <= rows.size(); ++p) {
        if (m_hooks.position)
            m_hooks.position(p);
        const UploadRow &row = rows.at(p - 1);
        if (!row.ticked || !Image::valid_slot(row.slot))
            continue;
        if (stopped())
            break;
        m_system = clean_name(m_st.image.sysdata[row.slot][sysf::name]);
        m_system_failures = 0;
        const End end = send_system(p, row.slot);
        // A system is listed as sent only when send_system went on normally and no failure was
        // recorded for it.
        if (end == End::Next && m_system_failures == 0)
            out.sent << row.slot;
        if (stopped())
            break;
        // End::System gives up only this system; End::Send or too many timeouts end the whole
        // send.
        if (end == End::Send || timed_out_too_often()) {
            out.ended_early = true;
            break;
        }
    }
    m_system.clear();
    // After the loop, a stop is reported as such, and too many timeouts add one closing failure.
    // The system QuickKeys go out only after an unbroken run with send_syskeys set, and they count
    // as sent when no failure was added meanwhile.
    if (stopped()) {
        out.stopped = true;
    } else if (timed_out_too_often()) {
        out.ended_early = true;
        fail(QStringLiteral("The scanner stopped answering; the send was ended."));
    } else if (!out.ended_early && m_opt.send_syskeys) {
        const int before = static_cast<int>(out.failures.size());
        send_syskeys();
        out.syskeys_sent = out.failures.size() == before;
    }
    m_trace.close();
    m_out = nullptr;
    return out;
}

Engine::End Engine::send_system(int position, int slot)
{
    Image &im = m_st.image;
    const QString type = im.sysdata[slot][sysf::type].trimmed();
    const int code = num::ival(type);
    trace(QStringLiteral(" "));
    trace(QStringLiteral("send") + im.sysdata[slot][sysf::name]);

    // Before each system the program-mode command is repeated and MEM is queried; the reply goes
    // to the memory hook, and leftover input is discarded.
    comlink::repeat_prg(m_port, m_opt.memory_pause);
    const QString mem = comlink::query(m_port, proto::plain(QStringLiteral("MEM")), m_opt.memory_pause);
    if (m_hooks.memory)
        m_hooks.memory(mem);
    m_port.discard_input();

    // create_system returns -1 for a refusal, for not-program-mode or for no room, which ends the
    // send. A 0 means no index was read, so only this system is given up.
    const int index = create_system(type);
    trace(QStringLiteral("systemindex created:%1").arg(index));
    // The created hook is skipped when the user stopped or the link dropped during creation.
    if (stopped() || m_link_gone)
        return End::Send;
    if (m_hooks.system_created)
        m_hooks.system_created(position, index);
    if (index == -1)
        return End::Send;
    if (index <= 0) {
        fail(QStringLiteral("the scanner did not create the system (no system index came back); nothing of it was sent"));
        return End::System;
    }

    // The system record comes first, then trunk settings and frequencies for trunk types, and the
    // band plan for type 14.
    send_systempars(slot, index);
    if (rec::is_trunk_type(code)) {
        send_trunkpars(slot, index);
        const End e = send_trunkfreqs(slot, index);
        if (e != End::Next)
            return e;
    }
    if (code == 14)
        send_bplan(slot, index);
    if (stopped() || timed_out_too_often())
        return End::Send;

    // Type 12 allows groups 1..99 and other types 1..20, always staying below Image::kGroups.
    // Types 0 and 12 use kind 0 (AGC, ACC, CIN); all other types use kind 1 (AGT, ACT, TIN).
    const int groups = code == 12 ? 99 : 20;
    const int kind = code == 0 || code == 12 ? 0 : 1;
    for (int g = 1; g <= groups && g < Image::kGroups; ++g) {
        if (stopped())
            return End::Send;
        // Groups not in use are skipped without asking the scanner for an index.
        if (!group_in_use(im.groupdata[slot][g]))
            continue;
        const End e = send_group(slot, g, index, kind);
        if (e != End::Next)
            return e;
        // m_send_abort, set when the scanner reports no resources, ends the whole send after this
        // group.
        if (m_send_abort || timed_out_too_often())
            return End::Send;
    }
    // Group QuickKeys go out once, after every group of the system.
    send_groupkeys(slot, index);
    return stopped() || timed_out_too_often() ? End::Send : End::Next;
}

// ---------------------------------------------------------------- creation requests

int Engine::create_system(const QString &type_code)
{
    if (stopped())
        return 0;
    // Unknown type text fails here without touching the port and returns 0.
    const std::optional<proto::Param> kw = conv::system_keyword(type_code);
    if (!kw) {
        trace(QStringLiteral("sys created: unknown type ") + type_code);
        fail(QStringLiteral("unknown system type \"%1\"; the system was not sent").arg(type_code));
        return 0;
    }
    // The keyword text is used only in the trace.
    const QString keyword = proto::type_keyword(static_cast<int>(kw->value));
    const proto::Command cmd = proto::CommandBuilder(QStringLiteral("CSY")).add(*kw).build();
    trace(QStringLiteral("sys created:") + keyword);
    const Step s = step(cmd, {QStringLiteral("CSY")}, m_opt.create_system_timeout, false);
    if (s.timed_out)
        trace(QStringLiteral("timeout create_system"));
    int result = 0;
    bool read = false;
    // The three refusal tests look for their text anywhere in the reply and do not exclude each
    // other; any of them sets -1. Only "-1", the no-resources answer, also sets m_send_abort.
    if (s.reply.contains(QLatin1String("ERR"))) {
        message(QStringLiteral("Error Creating New System"));
        result = -1;
        trace(QStringLiteral("ERR:") + s.reply);
        fail(QStringLiteral("the scanner refused to create the system (%1)").arg(s.reply.trimmed()));
    }
    if (s.reply.contains(QLatin1String("NG"))) {
        message(QStringLiteral("Error Creating New System, Scanner Not in Program Mode"));
        result = -1;
        trace(QStringLiteral("ERR:") + s.reply);
        fail(QStringLiteral("the scanner is not in program mode (%1)").arg(s.reply.trimmed()));
    }
    if (s.reply.contains(QLatin1String("-1"))) {
        message(QStringLiteral("Error: scanner can not create new system, No Resources Available"));
        result = -1;
        trace(QStringLiteral("ERR:") + s.reply);
        m_send_abort = true;
        fail(QStringLiteral("no room for a new system in the scanner"));
    }
    // The index after the CSY echo is read only when no refusal text was found. A reply with
    // nothing readable, such as after a timeout, leaves 0.
    if (result != -1) {
        if (const std::optional<int> idx = rec::created_index(s.reply, QStringLiteral("CSY"))) {
            trace(QStringLiteral("create_system"));
            result = *idx;
            read = true;
        }
    }
    trace(QStringLiteral(" "));
    trace(QStringLiteral("create_system") + keyword);
    trace(QStringLiteral("data:") + (read ? QString::number(result) : s.reply));
    trace(QStringLiteral("system created:%1").arg(result));
    return result;
}

int Engine::create_group(int system_index, int kind)
{
    trace(QStringLiteral("create_groupie"));
    // Without a valid system index nothing is sent, and 0 comes back.
    if (system_index <= 0) {
        trace(QStringLiteral("SINDEX INVALID!!!>create group"));
        return 0;
    }
    if (stopped() || m_link_gone)
        return 0;
    // Waits group_pause seconds, then traces whatever input arrived meanwhile, before AGC or AGT
    // is sent.
    m_port.set_rthreshold(0);
    wait_secs(m_opt.group_pause);
    trace(QStringLiteral("data1") + m_port.input());
    const QString word = kind == 0 ? QStringLiteral("AGC") : QStringLiteral("AGT");
    const Step s = step(proto::indexed(word, system_index), {word}, m_opt.create_group_timeout, false);
    if (s.timed_out)
        trace(QStringLiteral("timeout create_group"));
    int result = 0;
    bool read = false;
    // Codes for send_group: -2 for ERR and -3 for NG, with NG winning if both appear. The
    // no-resources answer returns -1 at once and takes precedence over both.
    if (s.reply.contains(QLatin1String("ERR"))) {
        message(QStringLiteral("Error Creating New Group"));
        result = -2;
        trace(QStringLiteral("ERR:") + s.reply);
    }
    if (s.reply.contains(QLatin1String("NG"))) {
        message(QStringLiteral("Error Creating New Group, Scanner Not in Program Mode"));
        result = -3;
        trace(QStringLiteral("ERR:") + s.reply);
    }
    if (s.reply.contains(QLatin1String("-1"))) {
        message(s.reply + QStringLiteral(" Error: Scanner can not create new group, no resources in scanner available."));
        trace(QStringLiteral("ERR:") + s.reply);
        return -1;
    }
    // A refused request keeps its code: a number after the echo is no index then.
    if (result == 0) {
        const QString echo = word + QLatin1Char(',');
        if (const std::optional<int> idx = rec::created_index(s.reply, word)) {
            trace(QStringLiteral("create_group h%1").arg(s.reply.indexOf(echo) + 1));
            result = *idx;
            read = true;
        }
    }
    trace(QStringLiteral("create_group%1").arg(system_index));
    trace(QStringLiteral("data:") + (read ? QString::number(result) : s.reply));
    trace(QStringLiteral("groupcreated:%1").arg(result));
    return result;
}

int Engine::get_channelindex(int head, int kind)
{
    if (stopped())
        return -1;
    const QString word = kind == 0 ? QStringLiteral("ACC") : QStringLiteral("ACT");
    if (head <= 0) {
        // Never create a record under an index the scanner did not give.
        trace(QStringLiteral("SINDEX INVALID!!! >getchannelindex"));
        return 0;
    }
    Step s;
    int result = 0;
    bool read = false;
    // Asks up to five times while the reply contains ERR, and a fifth ERR gives -1. For example,
    // ERR, ERR, then index 57 returns 57 after three tries. A stop or too many timeouts end the
    // retries early.
    for (int n = 0; n < 5; ++n) {
        s = step(proto::indexed(word, head), {word}, m_opt.step_timeout, false);
        if (s.timed_out)
            trace(QStringLiteral("timeout get_channelindex") + s.reply + QStringLiteral(" /len %1").arg(s.reply.size()));
        if (!s.reply.contains(QLatin1String("ERR")))
            break;
        trace(QStringLiteral("ERR: cloop%1/data:").arg(n) + s.reply);
        if (n == 4)
            result = -1;
        if (stopped() || timed_out_too_often())
            break;
    }
    // NG sets -1. The no-resources answer also sets m_send_abort, which callers use to tell "no
    // room" apart from other failures.
    if (s.reply.contains(QLatin1String("NG"))) {
        message(QStringLiteral("Error Creating New System, Scanner Not in Program Mode"));
        result = -1;
        trace(QStringLiteral("ERR:") + s.reply);
    }
    if (s.reply.contains(QLatin1String("-1"))) {
        m_send_abort = true;
        message(kind == 0 ? QStringLiteral("Error: scanner can not create new channel, No Resources Available")
                          : QStringLiteral("Error: scanner can not create new trunk channel, No Resources Available, "
                                           "A trunk system can only store 200 id's"));
        result = -1;
        trace(QStringLiteral("ERR:") + s.reply);
    }
    // The index is read only when none of the failure checks set -1.
    if (result == 0) {
        if (const std::optional<int> idx = rec::created_index(s.reply, word)) {
            result = *idx;
            read = true;
        }
    }
    trace(QStringLiteral("get_chanelindex"));
    trace(QStringLiteral("sindex:%1").arg(head));
    trace(QStringLiteral("data:") + (read ? QString::number(result) : s.reply));
    trace(QStringLiteral("channel_created%1").arg(result));
    return result;
}

// ---------------------------------------------------------------- set commands

void Engine::send_systempars(int slot, int index)
{
    const proto::Command cmd =
        proto::CommandBuilder(QStringLiteral("SIN")).index(index).add(conv::system_params(m_st.image, slot)).build();
    // Read after building because conv::system_params has stored the cleaned name back into the
    // image.
    m_system = m_st.image.sysdata[slot][sysf::name]; // the cleaned name
    settled(step(cmd, {QStringLiteral("SIN")}, m_opt.step_timeout, true), QStringLiteral("the system settings"),
            QStringLiteral("timeout send systempars"));
}

void Engine::write_trunkpars(int slot, const proto::Command &cmd)
{
    // The TRN line is written, with the system's type code, to temp/trunkpars.txt in the work
    // folder. The file is truncated each time, so it holds only the latest system's line, and an
    // open failure is ignored.
    const QString temp = folders::join(m_st.dirs.work_dir, QStringLiteral("temp"));
    folders::make_dir(temp);
    QFile f(folders::join(temp, QStringLiteral("trunkpars.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(to_cp1252(m_st.image.sysdata[slot][sysf::type].trimmed() + QLatin1Char('-') + cmd.line()) + "\r\n");
}

void Engine::send_trunkpars(int slot, int index)
{
    if (stopped())
        return;
    trace(QStringLiteral("send trunk pars start"));
    const proto::Command cmd =
        proto::CommandBuilder(QStringLiteral("TRN")).index(index).add(conv::trunk_params(m_st.image, slot)).build();
    trace(QStringLiteral("sending trunk pars"));
    write_trunkpars(slot, cmd);
    settled(step(cmd, {QStringLiteral("TRN")}, m_opt.step_timeout, true), QStringLiteral("the trunk settings"),
            QStringLiteral("timeout send trunkpars"), QStringLiteral("send trunk pars reply:"));
}

Engine::End Engine::send_trunkfreqs(int slot, int index)
{
    if (stopped())
        return End::Send;
    trace(QStringLiteral("send trunk freq for system:%1").arg(index));
    QList<int> rows;
    // The rows to send are found first: those whose frequency gives a non-empty record.
    for (int row = 1; row < Image::kTrunkRows; ++row)
        if (!conv::trunk_freq_params(m_st.image, slot, row).isEmpty())
            rows << row;

    // The site the frequencies belong to, from the system's own record.
    const Step s = step(proto::indexed(QStringLiteral("SIN"), index), {}, m_opt.step_timeout, false, false);
    // The record is read back with no echo and without running events. This query is made even
    // when no row needs sending.
    if (s.timed_out && !m_link_gone)
        message(QStringLiteral("No scanner reply, #STF"));
    const int head = rec::send_site_index(proto::reply_fields(comlink::line_of(s.reply, QStringLiteral("SIN"))));
    trace(QStringLiteral("send trunk freq:") + s.reply);
    trace(QStringLiteral("send trunk freq group index:%1").arg(head));
    if (stopped())
        return End::Send;
    if (rows.isEmpty())
        return End::Next;
    if (m_link_gone)
        return End::Send;
    // Without a site index the frequencies are reported lost, but the rest of the system still
    // goes on unless timeouts pile up.
    if (head <= 0) {
        fail(QStringLiteral("trunk frequencies not sent: the scanner did not name the system's site"));
        return timed_out_too_often() ? End::Send : End::Next;
    }

    for (int row : rows) {
        const proto::Params fields = conv::trunk_freq_params(m_st.image, slot, row);
        // Each frequency gets its own index from ACC under the site.
        const int ch = get_channelindex(head, 0);
        trace(QStringLiteral("get_channelindex:%1").arg(ch));
        if (stopped())
            return End::Send;
        if (ch <= 0) {
            if (m_send_abort) {
                // No room: the remaining frequencies would fail the same way.
                m_send_abort = false;
                // With rows 2..7 and no room at row 4, one failure names rows 4..7. The flag is
                // cleared and Next is returned, so the band plan and groups are still sent.
                fail(QStringLiteral("no room for trunk frequency %1 and the rest (rows %2..%3)")
                         .arg(m_st.image.trunkfreqs[slot][row][trkf::freq])
                         .arg(row)
                         .arg(rows.last()));
                return End::Next;
            }
            fail(QStringLiteral("trunk frequency %1 (row %2) was not created; the rest of the system was not sent")
                     .arg(m_st.image.trunkfreqs[slot][row][trkf::freq])
                     .arg(row));
            // An index of -1 (five ERR replies, NG or no resources) ends the send; 0 gives up only
            // the rest of this system.
            return ch == -1 || timed_out_too_often() ? End::Send : End::System;
        }
        const proto::Command cmd = proto::CommandBuilder(QStringLiteral("TFQ")).index(ch).add(fields).build();
        settled(step(cmd, {QStringLiteral("TFQ")}, m_opt.step_timeout, true),
                QStringLiteral("trunk frequency ") + m_st.image.trunkfreqs[slot][row][trkf::freq]);
        if (timed_out_too_often())
            return End::Send;
    }
    return End::Next;
}

void Engine::send_bplan(int slot, int index)
{
    if (stopped())
        return;
    const proto::Command cmd =
        proto::CommandBuilder(QStringLiteral("MCP")).index(index).add(conv::bandplan_params(m_st.image, slot)).build();
    // The band plan is sent with its own timeout.
    settled(step(cmd, {QStringLiteral("MCP")}, m_opt.bandplan_timeout, true), QStringLiteral("the band plan"),
            QStringLiteral("timeout send bplan"));
}

Engine::End Engine::send_group(int slot, int group, int system_index, int kind)
{
    const QString label = group_label(m_st.image, slot, group);
    const int gi = create_group(system_index, kind);
    // The hook receives the raw result, negative codes included.
    if (m_hooks.group_created)
        m_hooks.group_created(gi);
    if (stopped())
        return End::Send;
    // No room (-1) and not in program mode (-3) end the whole send. ERR (-2) or no readable index
    // (0) give up only this system, unless timeouts pile up.
    switch (gi) {
    case -1:
        fail(QStringLiteral("no room for %1; the send was ended").arg(label));
        return End::Send;
    case -3:
        fail(QStringLiteral("%1 was not created: the scanner is not in program mode").arg(label));
        return End::Send;
    default:
        break;
    }
    if (gi <= 0) {
        fail(QStringLiteral("%1 was not created (%2); the rest of the system was not sent")
                 .arg(label, gi == -2 ? QStringLiteral("the scanner answered ERR") : QStringLiteral("no group index came back")));
        return timed_out_too_often() ? End::Send : End::System;
    }

    const proto::Command cmd = proto::CommandBuilder(QStringLiteral("GIN"))
                                   .index(gi)
                                   .add(conv::group_params(m_st.image, slot, group))
                                   .build();
    settled(step(cmd, {QStringLiteral("GIN")}, m_opt.step_timeout, true), QStringLiteral("the settings of ") + label,
            QStringLiteral("timeout send grouppars"));
    if (timed_out_too_often())
        return End::Send;
    // Channels or talkgroups follow only after the group's own settings.
    return send_channels(slot, group, gi, kind);
}

Engine::End Engine::send_channels(int slot, int group, int group_index, int kind)
{
    if (stopped())
        return End::Send;
    trace(QStringLiteral("sendchan%1-%2-%3-%4").arg(slot).arg(group).arg(group_index).arg(kind));
    const QString label = group_label(m_st.image, slot, group);
    const QStringList lines = workfile_group_lines(channel_workfile(m_st, slot), group);
    const int cells = kind == 0 ? 12 : 7;
    const QString word = kind == 0 ? QStringLiteral("CIN") : QStringLiteral("TIN");
    int broken = 0;
    for (const QString &line : lines) {
        // Lines whose first cell is not CHN are counted and reported together after the loop.
        if (get_field_q(line, 0, cells) != QLatin1String("CHN")) {
            trace(QStringLiteral("broken line skipped:") + line);
            ++broken;
            continue;
        }
        const proto::Params fields = kind == 0 ? conv::channel_params(line) : conv::talkgroup_params(line);
        // Lines without a frequency or ID are skipped without asking for an index.
        if (fields.isEmpty())
            continue;
        const int ch = get_channelindex(group_index, kind);
        if (stopped())
            return End::Send;
        if (ch <= 0) {
            const QString what = kind == 0 ? QStringLiteral("channel") : QStringLiteral("talkgroup");
            // Unlike trunk frequencies, no room for a channel or talkgroup ends the whole send,
            // and m_send_abort stays set.
            if (m_send_abort) {
                fail(QStringLiteral("no room for another %1 in %2; the send was ended").arg(what, label));
                return End::Send;
            }
            fail(QStringLiteral("a %1 of %2 was not created; the rest of the system was not sent").arg(what, label));
            return ch == -1 || timed_out_too_often() ? End::Send : End::System;
        }
        const proto::Command cmd = proto::CommandBuilder(word).index(ch).add(fields).build();
        // The timeout trace names the command word, the index and the timeout used.
        settled(step(cmd, {word}, m_opt.step_timeout, true), QStringLiteral("a line of %1 (%2)").arg(label, cmd.line()),
                QStringLiteral("Tout%1%2-%3").arg(word).arg(ch).arg(m_opt.step_timeout));
        if (timed_out_too_often())
            return End::Send;
    }
    // Unreadable lines never stop the group; they add one failure, so the system is not listed as
    // sent.
    if (broken > 0)
        fail(QStringLiteral("%1 line(s) of %2 could not be read from the working file and were not sent")
                 .arg(broken)
                 .arg(label));
    return End::Next;
}

void Engine::send_groupkeys(int slot, int index)
{
    if (stopped())
        return;
    trace(QStringLiteral("send_groupqkeys: data in test") + m_st.image.sysdata[slot][sysf::group_qkeys]);
    const proto::Command cmd = proto::CommandBuilder(QStringLiteral("QGL"))
                                   .index(index)
                                   .add(conv::groupkeys_params(m_st.image, slot))
                                   .build();
    trace(QStringLiteral("send groupQkey:") + cmd.line());
    settled(step(cmd, {QStringLiteral("QGL")}, m_opt.step_timeout, true), QStringLiteral("the group QuickKeys"),
            QStringLiteral("timeout send groupkeys"), QStringLiteral("groupkeys response:"));
}

void Engine::send_syskeys()
{
    if (stopped())
        return;
    trace(QStringLiteral("send_syskeys"));
    // Sent once per run, with no index and without showing the line in the status.
    const proto::Command cmd =
        proto::CommandBuilder(QStringLiteral("QSL")).add(conv::syskeys_params(m_st.image)).build();
    trace(QStringLiteral("send groupQkey:") + cmd.line());
    settled(step(cmd, {QStringLiteral("QSL")}, m_opt.step_timeout, false), QStringLiteral("the system QuickKey status"),
            QStringLiteral("timeout send syskeys"), QStringLiteral("syskeys response:"));
}

} // namespace send
