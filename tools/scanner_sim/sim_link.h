#pragma once
#include "sim_clone.h"
#include "sim_pace.h"
#include "sim_loop.h"
#include "sim_scanner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;
class QFile;

// A fault to play at chosen commands. Where: "WORD" every command of that word,
// "WORD:K" its K-th occurrence, "WORD:K+" the K-th and every later one, "K" the
// K-th command line of any word, "K+" from that line on.
struct FaultRule
{
    enum class Action { Drop, Garble, Err, Ng, Short, Late };
    Action action = Action::Drop;
    QString word; // empty: any word
    int nth = 0;  // 0: every occurrence
    bool onwards = false;

    static bool parse(Action action, const QString &where, FaultRule *out);
    bool matches(const QString &word, int word_count, int line_count) const;
};

// The simulator's end of the pseudo-terminal: reads command lines, has the
// scanner answer them, and writes the replies with the faults asked for.
class SimLink : public QObject
{
    Q_OBJECT
public:
    explicit SimLink(SimScanner &scanner, QObject *parent = nullptr);
    ~SimLink() override;

    bool start(QString *error);
    QString device_path() const { return m_path; }
    bool set_log(const QString &path, QString *error);

    // Fault switches.
    int latency_ms = 0;   // before every reply
    int split_bytes = 0;  // write replies in pieces of this size (0: whole)
    int split_gap_ms = 5; // between pieces
    bool silent = false;  // never answer
    int late_ms = 1000;   // extra wait of a reply the Late fault holds back
    int only_baud = 0;    // answer only while the line runs at this speed (0: any)
    bool published = false; // answer in the published reply layout (sim_layout.h)
    SimLoopBack loop_back;  // a chain that leads back into itself (sim_loop.h)
    QList<FaultRule> rules;
    LinePacer pace; // replies at the line's own speed

    // The line speed the other end has set, 0 when unknown.
    int line_baud() const;

    // Wired-clone mode: while it is on, lines go to the clone instead of the
    // memory commands (a fault "ng"/"err" then answers a bare "NG"/"ERR").
    SimClone clone;
    // Sends a message of our own (the clone master's "MDL"), CR added.
    void send(const QString &text);
    // Takes in (logs and answers) every line the other end has written so far.
    void take_pending() { on_readable(); }

private:
    void on_readable();
    void answer(const QString &line);
    QString clone_answer(const QString &line);
    void queue_write(const QByteArray &bytes, int extra_ms = 0);
    void pump();
    void log(const QString &text);

    SimScanner &m_scanner;
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_pump = nullptr;
    QFile *m_log = nullptr;
    QByteArray m_in;
    struct Pending
    {
        qint64 due;
        QByteArray bytes;
    };
    QList<Pending> m_out;
    QElapsedTimer m_clock;
    qint64 m_last_due = 0;
    int m_lines = 0;
    QHash<QString, int> m_word_counts;
};
