/*
 * Turns bytes on the wire into whole milliseconds of delay at ten bit times per byte.
 */
#include "sim_pace.h"

int LinePacer::delay_ms(qint64 command_bytes, qint64 reply_bytes, int baud)
{
    if (!on || baud <= 0)
        return 0;
    // At 9600 baud, 10 + 20 bytes give 31250 us: 31 ms is returned and 250 us is carried to the
    // next reply.
    m_carry_us += (command_bytes + reply_bytes) * 10 * 1000000 / baud;
    const qint64 ms = m_carry_us / 1000;
    m_carry_us -= ms * 1000;
    return static_cast<int>(ms);
}
