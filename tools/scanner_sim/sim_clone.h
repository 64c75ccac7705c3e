#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The scanner's wired-clone mode. As master (a backup) the scanner asks "MDL",
// waits for the slave's identity and sends its memory record by record, each
// after the "OK" of the one before, then "END" (or a "SUM" record). As slave (a
// restore) it answers "MDL" with its identity, takes every line with "OK" and,
// at "END", replaces its memory with what it received.
//
// The simulator's records: "CLN," four digits of the record number, ",", the
// memory text (its dump lines joined by LF) as 136 hex digits, and ",": 146
// characters, 147 with the CR. Unused records carry zeros.
class SimClone
{
public:
    static constexpr int kRecords = 4215;
    static constexpr int kBytesPerRecord = 68;

    enum class Mode { Off, Master, Slave };

    QString identity = QStringLiteral("BCXXXDGT1");
    QString model_line = QStringLiteral("BCD396T");
    bool end_with_sum = false;

    Mode mode() const { return m_mode; }
    QString state() const;

    // Master: the memory to send; returns the first message ("MDL"), or an
    // error text starting "error:" when the memory does not fit.
    QString start_master(const QStringList &memory);
    void start_slave();
    void stop() { m_mode = Mode::Off; }

    // The answer to one line from the other side (without its CR); empty for none.
    QString handle(const QString &line);

    // Slave: true once a complete memory came in; take it with take_memory().
    bool has_memory() const { return m_done; }
    QStringList take_memory();
    QString last_error() const { return m_error; }

    static std::vector<QString> records_of(const QStringList &memory, QString *error);
    static bool memory_of(const std::vector<QString> &records, QStringList *memory, QString *error);

private:
    Mode m_mode = Mode::Off;
    // master
    std::vector<QString> m_out;
    int m_next = -1; // -1: waiting for the identity; kRecords: ending sent
    bool m_ending_sent = false;
    // slave
    std::vector<QString> m_in;
    bool m_done = false;
    bool m_restored = false; // a complete memory came in (and was taken)
    QStringList m_memory;
    QString m_error;
};
