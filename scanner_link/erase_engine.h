#pragma once
#include "scanner_link/dispatcher.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class SerialPort;

// The erase of ticked scanner systems and the reset of the scanner's memory,
// both as chains of timer ticks and dispatched replies.
//
// The erase walks the scanner list from its last row to its first, so a row
// removed after its "DSY,OK" never moves a row still to be visited. It ends
// when every row was visited, or at the first "DSY" the scanner refuses or
// does not answer (the systems not yet erased stay).
//
// The reset writes "CLR" and waits for "CLR,OK"; the fallback ends the wait
// after reset_fallback ms whether or not it came.
class EraseEngine : public QObject
{
    Q_OBJECT
public:
    struct Row
    {
        bool ticked = false;
        int index = 0;  // the scanner's own index of the system (census_table column 0)
        QString name;
    };
    struct Periods
    {
        int tick = 100;             // startdeltimer
        int reset_fallback = 35000; // Timer1
        int reply_timeout = 6000;   // a "DSY" without any answer ends the erase
    };

    EraseEngine(SerialPort &port, LinkDispatcher &dispatcher, QObject *parent = nullptr);

    void set_periods(const Periods &p) { m_periods = p; }
    const Periods &periods() const { return m_periods; }

    // Starts the chain over `rows` (scanner-list order, row 1 first).
    void start_erase(const QList<Row> &rows);
    bool erasing() const { return m_erasing; }
    int erase_position() const { return m_position; }

    // Opens the port afresh and writes "CLR". The result is the port's open
    // error (serial::kNoError when the reset was started).
    int start_reset(int comport, int baud);
    bool resetting() const { return m_reset_fallback.isActive(); }

    // Ends both chains (the window closes).
    void stop();

signals:
    void status(const QString &text);        // lower status line
    void system_status(const QString &text); // upper status line
    void memory_used(int percent);
    void row_erased(int row);                // 1-based; remove it from the list
    // The chain walked every row.
    void erase_finished();
    // The chain stopped at a row; `message` says why.
    void erase_failed(const QString &message);
    void reset_status(const QString &text);
    void reset_cleared();  // "CLR,OK"
    void reset_ended();    // the fallback: the frames come back

private:
    void erase_tick();
    void on_reply(int kind, const QStringList &fields, const QString &line);
    void on_reply_timeout();
    void fail(const QString &message);
    void request_quiet(const proto::Command &cmd, int kind, int wait_ms);
    void restore_watchdog();

    SerialPort &m_port;
    LinkDispatcher &m_disp;
    Periods m_periods;
    QTimer m_tick;           // startdeltimer
    QTimer m_reply_timeout;
    QTimer m_reset_fallback; // Timer1
    QList<Row> m_rows;
    int m_position = 0;
    bool m_erasing = false;
    bool m_awaiting_clr = false;
    int m_saved_watchdog = 0;
    bool m_watchdog_raised = false;
};
