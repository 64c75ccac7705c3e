#pragma once
#include <QString>
#include <QStringList>

class LinkSession;
class SerialPort;

// The band scope's sweep parameters and the command sequences that make the
// scanner sweep a range with its custom search, and stop again. Frequencies
// are in units of 100 Hz (MHz x 10000), the step code in units of 10 Hz.
namespace scope {

struct StepChoice
{
    QString text; // as the "Step:" list shows it (kHz)
    int code;     // step field of the search command (10 Hz)
    int size;     // step of the sweep tables (100 Hz), the text x 10 rounded
};
// The eleven steps of the "Step:" list, index 0..10.
const QList<StepChoice> &step_table();
// "AUTO", "AM", "FM", "NFM", "WFM".
const QStringList &mode_words();

constexpr int kMinSteps = 10;
constexpr int kMaxSteps = 1600;

// The most characters a range box takes: a sign, six digits of MHz, the point
// and four decimals (the frequencies are 32-bit counts of 100 Hz) and room for
// the fifth decimal of a checked frequency.
constexpr int kRangeTextMax = 13;

// What the range boxes hold (texts in MHz) and the choices beside them.
struct RangeInput
{
    bool center_span = false;
    QString start, stop, center, span;
    int step_index = 7;
};

struct Range
{
    long long start_freq = 0;
    long long stop_freq = 0;
    int step_size = 0;
    int step_code = 0;
    int step_count = 0;
    QString step_text;
    // The message that refuses the range; empty when the range can be swept.
    QString error;
    // Start and stop are frequencies in order (the labels under the graph show
    // them), whether or not the steps then fit.
    bool bounds_ok = false;
    bool ok() const { return error.isEmpty(); }
};

// The range and its steps, with the checks of Start/Update: a frequency
// beyond what its variable holds or below 0, a reversed range, a step count
// beyond its variable, under 10 or over 1600 steps. Any text gives a result:
// out-of-range values are refused before they are converted.
Range compute_range(const RangeInput &in);

// Sweep timer period in ms for a step count: 250 under 100 steps, 750 over 1000, else 500.
int sweep_period(int step_count);

// 144 MHz (1440000) as "144.0000": 6..8 digits with a point before the last four.
QString display(long long freq100);
// 144 MHz in 10 Hz units (14400000) as "144.00000": 7..9 digits, point before the last five.
QString display2(long long freq10);

// Set-up of one sweep.
struct SearchSetup
{
    int range_item = 10;  // "Use Custom Search:" item 1..10
    long long start_freq = 0;
    long long stop_freq = 0;
    int step_code = 2000;
    QString mode = QStringLiteral("AUTO");
    bool att = false;
};
// "CSP,<range>,BANDSCOPE,<start>,<stop>,<step>,<mode>,<att>,1,0,1,1,0,,"
QString csp_line(const SearchSetup &s);
// "CSG," and ten digits, "0" at the chosen item's place.
QString csg_line(int range_item);

// Outcome of a step of the link; `message` is what the window shows (may be empty).
struct LinkResult
{
    bool ok = false;
    QString message;
};

// The commands the band scope sends, on the port of the window's session,
// which opens it. Pauses go through wait_secs, so the window stays responsive
// and tests run on a scaled clock.
class ScopeLink
{
public:
    explicit ScopeLink(LinkSession &session);

    // Opens the port and checks the scanner: a BCD396T with firmware 3 or later.
    LinkResult connect_scanner();
    // Program mode, the custom search range, back out of program mode, search
    // on. A refused range leaves program mode again ("EPG") before it returns.
    LinkResult send_search(const SearchSetup &s);
    // Search off and the scanner back to hold ("CSC,OFF", "KEY,H,P"), then the
    // port is closed. Sends nothing when no connection was tried since the last stop.
    void stop();
    // What came in since the last call (empty while the port is closed).
    QString received();
    bool port_open() const;

    bool used() const { return m_used; }
    // Lines sent since the port was opened (without CR), newest last.
    const QStringList &trace() const { return m_trace; }

private:
    void send(const QString &line, double pause_secs);

    LinkSession &m_session;
    SerialPort &m_port;
    bool m_used = false;
    QStringList m_trace;
};

} // namespace scope
