#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SerialPort;
class SettingsStore;
class QElapsedTimer;

// The scanner's PC command protocol: one command line out ("WORD,field,...<CR>"),
// one reply line back, and the three ways the program waits for that reply.
//
// Every line written to the scanner is a proto::Command, and a Command can only
// come out of proto::CommandBuilder, which refuses any field that holds a CR,
// a LF or a comma. Nothing read from a file, an import or the scanner can so
// start a second command or shift the fields of the first.
namespace proto {

// The longest name or text the scanner takes in a field.
constexpr int kNameLength = 16;

// One parameter of a command, as the conversions hand it to the builder.
struct Param
{
    enum class Kind { Raw, Name, Number, Keyword };
    Kind kind = Kind::Raw;
    QString text;       // Raw: sent as it is; Name: cleaned, then cut
    long long value = 0; // Number: clamped to lo..hi; Keyword: the type code
    long long lo = 0, hi = 0;
    int cut = kNameLength; // Name: at most this many characters (-1: no cut)

    static Param raw(const QString &text);
    static Param empty() { return raw(QString()); }
    // clean_name applied, then cut to `cut` characters when cut >= 0: a longer
    // name is refused by the scanner, which leaves the record created before it empty.
    static Param name(const QString &text, int cut = kNameLength);
    static Param number(long long value, long long lo, long long hi);
    // The system type keyword of a type code 0..14 (CNV .. M82C).
    static Param keyword(int type_code);
};
using Params = QList<Param>;

class Command
{
public:
    Command() = default;
    bool ok() const { return m_error.isEmpty() && !m_word.isEmpty(); }
    // Why the builder refused the command; empty when ok.
    QString error() const { return m_error; }
    QString word() const { return m_word; }
    // The line with its CR; empty for a refused command.
    QString text() const { return ok() ? m_line + QLatin1Char('\r') : QString(); }
    // The line without its CR, for traces and the status line.
    QString line() const { return ok() ? m_line : QString(); }

private:
    friend class CommandBuilder;
    QString m_word, m_line, m_error;
};

class CommandBuilder
{
public:
    // word: three capital letters.
    explicit CommandBuilder(const QString &word);
    // "," + index, or in the chain form ", " + index (only as the first parameter).
    CommandBuilder &index(int index);
    CommandBuilder &chain_index(int index);
    CommandBuilder &add(const Param &p);
    CommandBuilder &add(const Params &ps);
    CommandBuilder &field(const QString &raw) { return add(Param::raw(raw)); }
    Command build() const;

private:
    void refuse(const QString &why);
    QString m_word, m_line, m_error;
    int m_count = 0;
};

// Shorthands: "WORD" alone, "WORD," + index, and the chain request "WORD, " + index.
Command plain(const QString &word);
Command indexed(const QString &word, int index);
Command chain_request(const QString &word, int index);

// System type keyword of a type code 0..14; empty for any other code.
QString type_keyword(int type_code);

// ---- replies ----

// The fields of a reply: CR and LF removed, split at commas (field 0 is the word).
QStringList reply_fields(const QString &reply);
// Field 1 of a reply of exactly two fields, else empty (the status queries).
QString two_field_value(const QString &reply);

// Real firmware refuses a command with a bare "ERR" or "NG" line (no command
// word); it answers the command awaited exactly as "WORD,ERR"/"WORD,NG" would.
bool is_bare_refusal(const QString &line);
// `text` with every bare "ERR"/"NG" line written as `word` + ",ERR"/",NG".
QString with_word(const QString &text, const QString &word);
// A line of `fields` that refuses its command: "WORD,ERR" or "WORD,NG".
bool is_refusal(const QStringList &fields);

// Joins the pieces that come off the line into replies. A reply is complete at
// its CR; pieces may split a reply anywhere, and one read may hold several.
class ReplyAssembler
{
public:
    void feed(const QString &piece) { m_text += piece; }
    // The text so far ends with a CR (the rule of the reply event chain).
    bool complete() const { return !m_text.isEmpty() && m_text.endsWith(QLatin1Char('\r')); }
    // At least one CR-ended reply is waiting.
    bool has_reply() const { return m_text.contains(QLatin1Char('\r')); }
    // The first waiting reply without its CR (line feeds dropped), removed.
    QString take_reply();
    // The last waiting reply; earlier complete ones (late answers to a request
    // that was written again) are dropped. An incomplete rest stays.
    QString take_latest();
    QString pending() const { return m_text; }
    void clear() { m_text.clear(); }

private:
    QString m_text;
};

// ---- the serial line ----

// Closes the port if open, then opens `comport` at `baud`,n,8,1 with receive
// threshold 0. The result is a serial:: error number (0 when open).
int open_port(SerialPort &port, int comport, int baud);

// Writes a built command; a refused command writes nothing and gives false.
bool send(SerialPort &port, const Command &cmd);

// Seconds a waited step waits: the setting readtimeout when above 2 and below
// 30, else 8 (a text that isn't a number counts as 0).
int step_timeout(const QString &readtimeout);
int step_timeout(const SettingsStore &settings);

// What came in (added to `got`) by `pause_secs` after `since` was started: the
// time the scanner has to answer in, waited out by the caller. Where the reply
// time-out is longer than that pause (timing::reply_ms, a test clock) it waits on
// until `enough` holds for what came, at most that time-out; in the program the
// two are the same and it returns what is there at once.
QString input_within(SerialPort &port, const QElapsedTimer &since, double pause_secs,
                     const std::function<bool(const QString &)> &enough, QString got = {});

// 1. Synchronous query: threshold 0, optionally discard waiting input, write,
//    pause (events run), then everything received is the reply (input_within:
//    under a test clock it waits on for the reply itself).
QString sync_query(SerialPort &port, const Command &cmd, double pause_secs, bool clear_first = true);
// The status queries (SCT, SIH, MEM, VER): field 1 of a two-field reply, else empty.
QString query_value(SerialPort &port, const Command &cmd, double pause_secs, bool clear_first = true);

// 2. Waited step: threshold 0, discard input, write, then gather input until it
//    ends with a CR and holds one of `echo_words` (CR alone when none are given)
//    or a bare refusal, or `timeout_secs` have passed. A bare refusal in the
//    reply is written with the command's word (with_word).
struct StepResult
{
    QString reply;       // everything gathered (CRs included)
    bool complete = false;
    bool timed_out = false;
    bool refused = false; // the builder refused the command; nothing was written
};
StepResult waited_step(SerialPort &port, const Command &cmd, const QStringList &echo_words, double timeout_secs,
                       bool run_events = true);

// A command that changes the scanner's mode or state (KEY, PRG, EPG, POF, CLR,
// DSY): a waited step whose `pause_secs` is also the least wait. A reply that
// comes sooner ends the wait for it, not the pause: the scanner needs that time
// to change over before the next command.
StepResult paced_step(SerialPort &port, const Command &cmd, const QStringList &echo_words, double pause_secs,
                      bool run_events = true);

// 3. Reply event chain: gather input into `rx` without running events until a
//    reply is complete (ends with a CR). False on time-out (6 s in the link window).
bool assemble_reply(SerialPort &port, ReplyAssembler &rx, int timeout_ms);

// Program mode: "KEY,H,P", pause, "PRG", pause, input discarded; and "EPG", pause.
void enter_program_mode(SerialPort &port, double pause_secs = 0.3);
void leave_program_mode(SerialPort &port, double pause_secs = 0.3);
// "PRG" again before a status query or a delete, input discarded.
void repeat_prg(SerialPort &port, double pause_secs = 0.3);

} // namespace proto
