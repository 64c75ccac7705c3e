/*
 * Records in AppState which SerialPort holds the scanner port, so that one session at a time talks
 * to it; take and give_back are the only writers, and Guard wraps one exchange.
 */
#include "scanner_link/port_hold.h"

#include "core/appstate.h"
#include "platform/serial_port.h"

namespace port_hold {

bool take(AppState &st, const SerialPort &port, bool live)
{
    // The same port object may take it again; that rewrites live_open.
    if (st.port_holder && st.port_holder != &port)
        return false;
    st.port_holder = &port;
    st.live_open = live ? 1 : 0;
    return true;
}

void give_back(AppState &st, const SerialPort &port)
{
    if (st.port_holder != &port)
        return;
    st.port_holder = nullptr;
    st.live_open = 0;
}

bool held(const AppState &st) { return st.port_holder != nullptr; }

bool held_by(const AppState &st, const SerialPort &port) { return st.port_holder == &port; }

QString busy_text() { return serial::open_error_text(serial::kPortInUse); }

Guard::Guard(AppState &st, const SerialPort &port) : m_st(st), m_port(port)
{
    // Worked out before take: a port that already held it keeps it after this Guard ends.
    m_took = !held_by(st, port);
    m_ok = take(st, port, false);
    m_took = m_took && m_ok;
}

Guard::~Guard()
{
    if (m_took)
        give_back(m_st, m_port);
}

} // namespace port_hold
