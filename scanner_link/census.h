#pragma once
#include "scanner_link/dispatcher.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct AppState;
class SerialPort;
struct ReadBuffers;

// The census of the scanner's systems: the status queries (SCT, SIH, MEM, VER),
// then the SIN chain along the system chain, a TRN and a QGL request for every
// system found, and QSL. It fills the census table the read and the erase
// address the scanner with, and the parameter read buffers.
//
// Every chained request is watched (the first SIN and the QGL requests too),
// and every way the census can fail ends after a bounded number of tries:
//  - "SIN,ERR" ends the system chain as its end does; the systems found so far
//    still get their TRN and QGL requests (none for an empty scanner);
//  - a SIN reply without a usable forward index is asked for again, and after
//    comlink::kMaxTries the chain ends there too, with a message;
//  - silence in any chain ends the census unconnected, with a message;
//  - the chain stops at max_systems; the systems beyond are named as left out.
class Census : public QObject
{
    Q_OBJECT
public:
    // census_table columns.
    enum Column { kIndex = 0, kNext = 1, kGroupHead = 2, kGroupTail = 3, kKind = 4, kTrunkGroupHead = 5,
                  kTrunkGroupTail = 6, kSite = 7, kRace = 8 };
    static constexpr int kPositions = 501;

    enum class End { Connected, NoCommunication, GaveUp, Stopped };

    Census(AppState &st, SerialPort &port, LinkDispatcher &dispatcher, ReadBuffers &buffers, QObject *parent = nullptr);

    // census_start: runs the status queries (they wait with events running)
    // and writes the first SIN request. The end comes through finished().
    void start();
    bool running() const { return m_running; }

    // N: the systems listed.
    int count() const { return m_count; }
    int table(int position, int column) const;
    QString name(int position) const;
    // The number of systems "SCT" reported (0 when unknown).
    int reported_count() const { return m_reported; }
    // Replies received in this census (SIN, TRN and QGL together).
    int replies() const { return m_sin_replies + m_trn_replies + m_qgl_replies; }
    void clear_counters();

    static QString no_communication_text(const QString &model);

signals:
    void status(const QString &text);       // upper status line
    void progress_max(int census_max, int systems); // Prog1 3N + 10, prog2 N
    void progress(int value);               // Prog1
    void lights(int n);                     // activity lights
    void memory_used(int percent);
    void row_added(int position, const QString &name, const QString &type_text);
    // The census ended; `message` is the text to show (empty: nothing to say).
    void finished(Census::End end, const QString &message);

private:
    void on_reply(int kind, const QStringList &f, const QString &line);
    void on_gave_up(int kind);
    void request_sin();
    void request_trn();
    void request_qgl();
    void sin_step(const QStringList &f);
    void trn_step(const QStringList &f);
    void qgl_step(const QStringList &f);
    // The system chain is at its end (or given up) with m_count systems.
    void end_of_chain();
    void finish(End end, const QString &message);
    void end_connected();

    AppState &m_st;
    SerialPort &m_port;
    LinkDispatcher &m_disp;
    ReadBuffers &m_buf;

    std::vector<std::array<int, 10>> m_table;
    QStringList m_names;
    bool m_running = false;
    int m_count = 0;
    int m_reported = 0;
    int m_next_sin = 0;
    int m_trn_position = 0;
    int m_qgl_position = 0;
    int m_sin_replies = 0, m_trn_replies = 0, m_qgl_replies = 0;
    QString m_note; // said when the census ends connected
};
