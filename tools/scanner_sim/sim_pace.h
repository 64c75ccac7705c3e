#pragma once
#include <QtGlobal>

// Wire time of a serial line: a pseudo-terminal delivers at once, a real line
// takes ten bit times per byte (start, eight data bits, stop). With pacing on,
// a reply leaves only after the command it answers and the reply itself would
// have crossed the line at its speed, so that a benchmark's floor holds the
// real time on the wire.
class LinePacer
{
public:
    bool on = false;

    // Whole milliseconds to hold a reply of `reply_bytes` to a command of
    // `command_bytes` back at `baud`; fractions are carried into the next
    // reply so that the sum over a run stays exact. 0 when off or the speed is unknown.
    int delay_ms(qint64 command_bytes, qint64 reply_bytes, int baud);

private:
    qint64 m_carry_us = 0;
};
