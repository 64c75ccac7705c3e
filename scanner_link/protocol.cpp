/*
 * Builds every command line written to the scanner and reads the replies in three ways.
 * CommandBuilder appends fields one at a time and keeps the first reason to refuse; build copies
 * word, line and error into a Command, which send writes only when it is ok. sync_query,
 * waited_step/paced_step and assemble_reply gather port input under limits from timing::reply_ms.
 * with_word rewrites bare ERR/NG lines with the command word, so replies can be matched by word.
 * The program-mode helpers send KEY, PRG and EPG with fixed pauses.
 */
#include "scanner_link/protocol.h"

#include "core/numtext.h"
#include "core/validators.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/wait.h"

#include <QElapsedTimer>
#include <algorithm>

namespace proto {

namespace {

// Indexed by type code; type_keyword checks the range 0..14 before indexing.
const char *const kTypeWords[15] = {"CNV", "M81S", "M81P", "M82S", "M82P", "M92", "MV2", "MU2",
                                    "EDN", "EDW", "EDS", "LTR", "RACE", "MP25", "M82C"};

bool valid_word(const QString &w)
{
    // Exactly three ASCII capitals: "GLF" passes, "glf" and "QSLX" do not.
    return w.size() == 3
           && std::all_of(w.begin(), w.end(), [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); });
}

bool breaks_framing(const QString &text)
{
    // A CR or LF would end the line early and a comma would shift the fields after it.
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char(','));
}

QString printable(QString text)
{
    // For messages only, so a refused field shows its CR/LF as "<CR>"/"<LF>".
    text.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<LF>"));
    return text;
}

} // namespace

Param Param::raw(const QString &text)
{
    Param p;
    p.kind = Kind::Raw;
    p.text = text;
    return p;
}

Param Param::name(const QString &text, int cut)
{
    Param p;
    p.kind = Kind::Name;
    p.text = text;
    p.cut = cut;
    return p;
}

Param Param::number(long long value, long long lo, long long hi)
{
    Param p;
    p.kind = Kind::Number;
    p.value = value;
    p.lo = lo;
    p.hi = hi;
    return p;
}

Param Param::keyword(int type_code)
{
    Param p;
    p.kind = Kind::Keyword;
    p.value = type_code;
    return p;
}

QString type_keyword(int type_code)
{
    if (type_code < 0 || type_code > 14)
        return QString();
    return QString::fromLatin1(kTypeWords[type_code]);
}

CommandBuilder::CommandBuilder(const QString &word) : m_word(word), m_line(word)
{
    // The line still starts with the bad word and fields are still added, but the Command will not
    // be ok.
    if (!valid_word(word))
        refuse(QStringLiteral("not a command word: ") + printable(word));
}

void CommandBuilder::refuse(const QString &why)
{
    // Only the first reason is kept; later refusals do not overwrite it.
    if (m_error.isEmpty())
        m_error = why;
}

CommandBuilder &CommandBuilder::index(int index)
{
    m_line += QLatin1Char(',') + QString::number(index);
    ++m_count;
    return *this;
}

CommandBuilder &CommandBuilder::chain_index(int index)
{
    // The chain form is comma plus space, "WORD, 3", and is refused after any other parameter.
    if (m_count != 0)
        refuse(QStringLiteral("the chain index must come first"));
    m_line += QStringLiteral(", ") + QString::number(index);
    ++m_count;
    return *this;
}

CommandBuilder &CommandBuilder::add(const Param &p)
{
    QString text;
    switch (p.kind) {
    case Param::Kind::Raw:
        text = p.text;
        break;
    case Param::Kind::Name:
        text = clean_name(p.text);
        // A cut of -1 keeps the whole cleaned name.
        if (p.cut >= 0)
            text = text.left(p.cut);
        break;
    case Param::Kind::Number:
        // std::max keeps clamp's range valid when hi is below lo; number(50, 10, 5) then sends
        // "10".
        text = QString::number(std::clamp(p.value, p.lo, std::max(p.lo, p.hi)));
        break;
    case Param::Kind::Keyword:
        text = type_keyword(static_cast<int>(p.value));
        // An out-of-range code leaves an empty field in the line and refuses the command.
        if (text.isEmpty())
            refuse(QStringLiteral("no system type %1").arg(p.value));
        break;
    }
    // Checked after conversion, so Raw and Name text alike are caught; the field is still appended
    // but the Command carries the error.
    if (breaks_framing(text))
        refuse(QStringLiteral("field %1 holds a CR, LF or comma: %2").arg(m_count + 1).arg(printable(text)));
    m_line += QLatin1Char(',') + text;
    ++m_count;
    return *this;
}

CommandBuilder &CommandBuilder::add(const Params &ps)
{
    for (const Param &p : ps)
        add(p);
    return *this;
}

Command CommandBuilder::build() const
{
    Command c;
    c.m_word = m_word;
    c.m_line = m_line;
    c.m_error = m_error;
    return c;
}

Command plain(const QString &word) { return CommandBuilder(word).build(); }
Command indexed(const QString &word, int index) { return CommandBuilder(word).index(index).build(); }
Command chain_request(const QString &word, int index) { return CommandBuilder(word).chain_index(index).build(); }

QStringList reply_fields(const QString &reply)
{
    QString t = reply;
    // CRs are removed everywhere, not split at, so "A,1\rB,2\r" becomes "A,1B,2" and fields "A",
    // "1B", "2"; callers pass one line.
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.split(QLatin1Char(','));
}

QString two_field_value(const QString &reply)
{
    const QStringList f = reply_fields(reply);
    // "SCT,12" gives "12"; "SCT,1,2" gives empty text.
    return f.size() == 2 ? f.at(1) : QString();
}

bool is_bare_refusal(const QString &line)
{
    QString t = line;
    t.remove(QLatin1Char('\n'));
    t = t.trimmed();
    return t == QLatin1String("ERR") || t == QLatin1String("NG");
}

QString with_word(const QString &text, const QString &word)
{
    // Quick return when neither text occurs anywhere.
    if (!text.contains(QLatin1String("ERR")) && !text.contains(QLatin1String("NG")))
        return text;
    // The trailing empty piece after the last CR makes join restore that CR: "ERR\r" with word
    // "QSL" becomes "QSL,ERR\r".
    QStringList lines = text.split(QLatin1Char('\r'));
    for (QString &l : lines)
        if (is_bare_refusal(l))
            l = word + QLatin1Char(',') + l.trimmed();
    return lines.join(QLatin1Char('\r'));
}

bool is_refusal(const QStringList &fields)
{
    if (fields.size() != 2)
        return false;
    const QString v = fields.at(1).trimmed();
    return v == QLatin1String("ERR") || v == QLatin1String("NG");
}

QString ReplyAssembler::take_reply()
{
    const qsizetype cr = m_text.indexOf(QLatin1Char('\r'));
    // No CR yet: empty result and the buffer is unchanged.
    if (cr < 0)
        return QString();
    QString reply = m_text.left(cr);
    m_text.remove(0, cr + 1);
    reply.remove(QLatin1Char('\n'));
    return reply;
}

QString ReplyAssembler::take_latest()
{
    QString last;
    while (has_reply())
        last = take_reply();
    return last;
}

int open_port(SerialPort &port, int comport, int baud)
{
    // Closed first so the port reopens with the new settings; bad settings give kBadSettings with
    // the port left closed.
    port.close();
    port.set_comm_port(comport);
    if (!port.set_settings(serial::line_settings(baud)))
        return serial::kBadSettings;
    port.set_rthreshold(0);
    return port.open();
}

bool send(SerialPort &port, const Command &cmd)
{
    if (!cmd.ok())
        return false;
    return port.output(cmd.text());
}

int step_timeout(const QString &readtimeout)
{
    const double v = num::val(readtimeout);
    // The bounds are checked before truncation: "2.5" passes and gives 2, "29.9" gives 29, "30"
    // gives 8.
    return v > 2 && v < 30 ? static_cast<int>(v) : 8;
}

int step_timeout(const SettingsStore &settings)
{
    return step_timeout(settings.get_setting(QStringLiteral("readtimeout"), QStringLiteral("6x")));
}

QString input_within(SerialPort &port, const QElapsedTimer &since, double pause_secs,
                     const std::function<bool(const QString &)> &enough, QString got)
{
    got += port.input();
    // The limit counts on the caller's clock, so a pause the caller has already waited out is part
    // of it.
    const int limit = timing::reply_ms(static_cast<int>(pause_secs * 1000));
    while (!enough(got) && port.is_open()) {
        const qint64 left = limit - since.elapsed();
        if (left <= 0)
            break;
        // Waits at most 50 ms at a time, so `enough` and a closed port are checked again often.
        port.wait_for_input(static_cast<int>(std::min<qint64>(left, 50)), true);
        got += port.input();
    }
    return got;
}

namespace {
// Whole lines (ended by CR) whose word is `word`, and bare refusals.
int reply_lines(const QString &text, const QString &word)
{
    const QStringList lines = text.split(QLatin1Char('\r'));
    int n = 0;
    // The last split piece is not followed by a CR and is never counted: "QSL,1\rQSL" counts 1.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString l = lines.at(i).trimmed();
        if (l.section(QLatin1Char(','), 0, 0) == word || is_bare_refusal(l))
            ++n;
    }
    return n;
}
} // namespace

QString sync_query(SerialPort &port, const Command &cmd, double pause_secs, bool clear_first)
{
    port.set_rthreshold(0);
    // Input already waiting is part of the reply unless it is cleared first.
    QString waiting;
    if (clear_first)
        port.discard_input();
    else
        waiting = port.input();
    QElapsedTimer clock;
    clock.start();
    if (!send(port, cmd))
        return QString();
    wait_secs(pause_secs);
    const QString word = cmd.word();
    const int had = reply_lines(waiting, word);
    return with_word(
        input_within(port, clock, pause_secs, [&](const QString &in) { return reply_lines(in, word) > had; }, waiting),
        word);
}

QString query_value(SerialPort &port, const Command &cmd, double pause_secs, bool clear_first)
{
    return two_field_value(sync_query(port, cmd, pause_secs, clear_first));
}

StepResult waited_step(SerialPort &port, const Command &cmd, const QStringList &echo_words, double timeout_secs,
                       bool run_events)
{
    StepResult r;
    port.set_rthreshold(0);
    // Input is discarded first, so an earlier reply is not taken for this one.
    port.discard_input();
    if (!send(port, cmd)) {
        r.refused = true;
        return r;
    }
    const int limit = timing::reply_ms(static_cast<int>(timeout_secs * 1000));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        r.reply += port.input();
        if (r.reply.endsWith(QLatin1Char('\r'))) {
            const QString named = with_word(r.reply, cmd.word());
            // Once the input ends with a CR, it is taken when no echo words are given, when
            // with_word changed it (a bare refusal), or when any echo word appears anywhere in it.
            if (echo_words.isEmpty() || named != r.reply
                || std::any_of(echo_words.begin(), echo_words.end(), [&](const QString &w) { return r.reply.contains(w); })) {
                r.reply = named;
                r.complete = true;
                return r;
            }
        }
        const qint64 left = limit - clock.elapsed();
        if (left > 0)
            port.wait_for_input(static_cast<int>(std::min<qint64>(left, 50)), run_events);
        // The time-out is checked after the wait; the partial reply still gets with_word.
        if (left <= 0 || !port.is_open()) {
            r.reply = with_word(r.reply, cmd.word());
            r.timed_out = true;
            return r;
        }
    }
}

StepResult paced_step(SerialPort &port, const Command &cmd, const QStringList &echo_words, double pause_secs,
                      bool run_events)
{
    QElapsedTimer clock;
    clock.start();
    StepResult r = waited_step(port, cmd, echo_words, pause_secs, run_events);
    // The pause counts from before the write, so time spent waiting for the reply is part of it:
    // with a 0.3 s pause and a reply after 0.1 s, about 0.2 s more is waited. A refused command
    // returns at once.
    const qint64 rest = timing::ms(static_cast<int>(pause_secs * 1000)) - clock.elapsed();
    if (!r.refused && rest > 0)
        wait_secs(rest / 1000.0 / timing::scale());
    return r;
}

bool assemble_reply(SerialPort &port, ReplyAssembler &rx, int timeout_ms)
{
    const int limit = timing::reply_ms(timeout_ms);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        rx.feed(port.input());
        // Complete means the text ends with a CR; a read that ends inside a second reply keeps the
        // wait going.
        if (rx.complete())
            return true;
        const qint64 left = limit - clock.elapsed();
        if (left <= 0 || !port.is_open())
            return false;
        // The whole remaining time goes to one wait, with no events run.
        port.wait_for_input(static_cast<int>(left), false);
    }
}

void enter_program_mode(SerialPort &port, double pause_secs)
{
    port.set_rthreshold(0);
    // The send results are not checked; the input is discarded afterwards, so the replies to KEY
    // and PRG do not reach the next command.
    send(port, CommandBuilder(QStringLiteral("KEY")).field(QStringLiteral("H")).field(QStringLiteral("P")).build());
    wait_secs(pause_secs);
    send(port, plain(QStringLiteral("PRG")));
    wait_secs(pause_secs);
    port.discard_input();
}

void leave_program_mode(SerialPort &port, double pause_secs)
{
    port.set_rthreshold(0);
    // No discard here: the reply to EPG stays waiting on the port.
    send(port, plain(QStringLiteral("EPG")));
    wait_secs(pause_secs);
}

void repeat_prg(SerialPort &port, double pause_secs)
{
    port.set_rthreshold(0);
    send(port, plain(QStringLiteral("PRG")));
    wait_secs(pause_secs);
    port.discard_input();
}

} // namespace proto
