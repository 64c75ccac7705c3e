#pragma once
#include <QString>

struct AppState;
class SerialPort;

// Who holds the scanner port. AppState::port_holder names the SerialPort of
// the session that holds it (null when free) and is written here only;
// `live_open` follows from it: 1 while the holder is the virtual control or
// the band scope. A port object that holds the port may take it again.
namespace port_hold {

// Takes the port for `port`; false when another holds it.
bool take(AppState &st, const SerialPort &port, bool live);
// Gives the port back when `port` holds it; nothing otherwise.
void give_back(AppState &st, const SerialPort &port);
bool held(const AppState &st);
bool held_by(const AppState &st, const SerialPort &port);
// What a session says when another holds the port.
QString busy_text();

// Holds the port for one exchange: gives it back at the end only when it took it.
class Guard
{
public:
    Guard(AppState &st, const SerialPort &port);
    ~Guard();
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;
    bool ok() const { return m_ok; }

private:
    AppState &m_st;
    const SerialPort &m_port;
    bool m_ok = false;
    bool m_took = false;
};

} // namespace port_hold
