/*
 * Turns the range boxes' texts into a checked sweep range, and that range into the scanner
 * commands that run the sweep. compute_range converts the MHz texts to 100 Hz units, picks a step
 * from step_table, and checks the bounds and step count. csp_line and csg_line build the
 * programming commands. ScopeLink sends them over the session's port with a pause after each and
 * keeps a trace of them. connect_scanner comes first: it opens the port and sets the used flag
 * that stop relies on; send_search then programs and starts the search, and stop ends it and
 * closes the port.
 */
#include "scanner_link/scope_setup.h"

#include "core/numtext.h"
#include "platform/serial_port.h"
#include "platform/wait.h"
#include "scanner_link/link_session.h"
#include "scanner_link/protocol.h"

#include <QElapsedTimer>
#include <cmath>
#include <limits>

namespace scope {

const QList<StepChoice> &step_table()
{
    // Each entry is {text, code, size}. For example, 6.25 kHz gives code 625 (10 Hz) and size 62
    // (100 Hz, 62.5 rounded to even).
    static const QList<StepChoice> t = {
        {QStringLiteral("5.0"), 500, 50},       {QStringLiteral("6.25"), 625, 62},
        {QStringLiteral("7.50"), 750, 75},      {QStringLiteral("8.33"), 833, 83},
        {QStringLiteral("10.00"), 1000, 100},   {QStringLiteral("12.50"), 1250, 125},
        {QStringLiteral("15.00"), 1500, 150},   {QStringLiteral("20.00"), 2000, 200},
        {QStringLiteral("25.00"), 2500, 250},   {QStringLiteral("50.00"), 5000, 500},
        {QStringLiteral("100.00"), 10000, 1000},
    };
    return t;
}

const QStringList &mode_words()
{
    static const QStringList w = {QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("FM"),
                                  QStringLiteral("NFM"), QStringLiteral("WFM")};
    return w;
}

namespace {

// A frequency in 100 Hz units, rounded halves to even as every rounding of the
// sweep does; false when it is no number a frequency variable (32 bits) holds.
bool to_freq(double units, long long *out)
{
    // The value is rounded before the test, and NaN or infinity fails isfinite. For example,
    // 1440000.5 becomes 1440000.
    const double r = std::nearbyint(units);
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return false;
    *out = static_cast<long long>(r);
    return true;
}

} // namespace

Range compute_range(const RangeInput &in)
{
    Range r;
    double start = 0, stop = 0;
    if (in.center_span) {
        // MHz times 10000 gives 100 Hz units. For example, centre 145 and span 2 give
        // 1440000..1460000.
        const double c = num::val(in.center) * 10000.0;
        const double s = num::val(in.span) * 10000.0;
        start = c - s / 2;
        stop = c + s / 2;
    } else {
        start = num::val(in.start) * 10000.0;
        stop = num::val(in.stop) * 10000.0;
    }
    long long a = 0, b = 0;
    if (!to_freq(start, &a) || !to_freq(stop, &b)) {
        // Beyond what a frequency holds: the range can't be swept, whatever its order.
        r.error = QStringLiteral("Error, check frequency range.");
        return r;
    }
    r.start_freq = a;
    r.stop_freq = b;
    if (r.start_freq < 0 || r.stop_freq < 0) {
        // No scanner sweeps below 0 Hz (a span of more than twice the centre gets here too).
        r.error = QStringLiteral("Error, check frequency range.");
        return r;
    }
    if (r.stop_freq < r.start_freq) {
        r.error = QStringLiteral("Error, check frequency range");
        return r;
    }
    r.bounds_ok = true;
    // A step index outside the table falls back to entry 7, "20.00".
    const int idx = in.step_index >= 0 && in.step_index < step_table().size() ? in.step_index : 7;
    const StepChoice &st = step_table().at(idx);
    r.step_text = st.text;
    r.step_size = st.size;
    r.step_code = st.code;
    // The count is the distance divided by the step and rounded. For example, 1440000..1460000
    // with size 125 gives 160. It is checked against the 16-bit maximum before conversion to int.
    const double count = std::nearbyint(double(r.stop_freq - r.start_freq) / st.size);
    if (count > std::numeric_limits<qint16>::max()) {
        r.error = QStringLiteral("Error, check frequency range.");
        return r;
    }
    r.step_count = static_cast<int>(count);
    // A count outside 10..1600 still leaves all the step fields filled and bounds_ok true, so the
    // labels can still be drawn.
    if (r.step_count < kMinSteps)
        r.error = QStringLiteral("Search range is too small (%1), please increase range or select smaller step.")
                      .arg(r.step_count);
    else if (r.step_count > kMaxSteps)
        r.error = QStringLiteral(
            "Search range is limited to 1600 steps, please select different range or increase steps.");
    return r;
}

int sweep_period(int step_count)
{
    // For example, 99 steps give 250, 100 and 1000 give 500, and 1001 gives 750.
    if (step_count < 100)
        return 250;
    if (step_count > 1000)
        return 750;
    return 500;
}

namespace {
QString with_point(long long v, int lo, int hi, int decimals)
{
    const QString t = QString::number(v);
    // The result is empty for a negative value or for a digit count outside lo..hi. For example,
    // display(1440000) gives "144.0000", and display(99999) gives "".
    if (v < 0 || t.size() < lo || t.size() > hi)
        return QString();
    return t.left(t.size() - decimals) + QLatin1Char('.') + t.right(decimals);
}
} // namespace

QString display(long long freq100) { return with_point(freq100, 6, 8, 4); }
QString display2(long long freq10) { return with_point(freq10, 7, 9, 5); }

QString csp_line(const SearchSetup &s)
{
    // An item outside 1..10 becomes 10, and item % 10 sends 10 as 0.
    const int item = s.range_item >= 1 && s.range_item <= 10 ? s.range_item : 10;
    // The match is case-sensitive, and any other word becomes AUTO.
    const QString mode = mode_words().contains(s.mode) ? s.mode : QStringLiteral("AUTO");
    return QStringLiteral("CSP,%1,BANDSCOPE,%2,%3,%4,%5,%6,1,0,1,1,0,,")
        .arg(item % 10)
        .arg(s.start_freq)
        .arg(s.stop_freq)
        .arg(s.step_code)
        .arg(mode)
        .arg(s.att ? 1 : 0);
}

QString csg_line(int range_item)
{
    // For example, item 3 gives "1101111111". An item outside 1..10 leaves all ten digits at 1.
    QString bits(10, QLatin1Char('1'));
    if (range_item >= 1 && range_item <= 10)
        bits[range_item - 1] = QLatin1Char('0');
    return QStringLiteral("CSG,") + bits;
}

void ScopeLink::send(const QString &line, double pause_secs)
{
    // The trace keeps the line without the CR that the port receives.
    m_trace << line;
    m_port.output(line + QLatin1Char('\r'));
    wait_secs(pause_secs);
}

ScopeLink::ScopeLink(LinkSession &session) : m_session(session), m_port(session.port()) {}

QString ScopeLink::received() { return m_port.is_open() ? m_port.input() : QString(); }

bool ScopeLink::port_open() const { return m_port.is_open(); }

LinkResult ScopeLink::connect_scanner()
{
    LinkResult r;
    m_used = true;
    m_trace.clear();
    // Any result of 8001 or above counts as failure.
    const int err = m_session.open_port();
    if (err >= 8001) {
        r.message = QStringLiteral("Error#: %1, comport not available or busy, please try again.").arg(err);
        return r;
    }
    QElapsedTimer clock;
    clock.start();
    // Each query is sent twice with 0.2 s pauses. The clock started before the sends is handed on
    // with 0.8 s, and the reply is taken once it holds four CRs.
    for (const char *w : {"MDL", "MDL", "VER", "VER"})
        send(QString::fromLatin1(w), 0.2);
    const QString got =
        proto::input_within(m_port, clock, 0.8, [](const QString &in) { return in.count(QLatin1Char('\r')) >= 4; });
    // Firmware 1 and 2 are refused with their own messages. Otherwise success needs the model name
    // in the reply.
    if (got.contains(QLatin1String("Version 1."))) {
        r.message = QStringLiteral("Firmware V1 detected, Firmware V3 or higher is required for the Bandscope");
        return r;
    }
    if (got.contains(QLatin1String("Version 2."))) {
        r.message = QStringLiteral("Firmware V2 detected, Firmware V3 or higher is required for the Bandscope");
        return r;
    }
    r.ok = got.contains(QLatin1String("BCD396T"));
    return r;
}

LinkResult ScopeLink::send_search(const SearchSetup &s)
{
    LinkResult r;
    QElapsedTimer clock;
    clock.start();
    // The sequence is: search off, hold, program mode, CLC, then the range. After that the code
    // waits up to 1 s, on the clock started before these sends, for a reply containing "CSP,".
    send(QStringLiteral("CSC,OFF"), 0.2);
    send(QStringLiteral("KEY,H,P"), 0.2);
    send(QStringLiteral("PRG"), 0.2);
    send(QStringLiteral("CLC,0,,,,,,"), 0.2);
    send(csp_line(s), 0.2);
    const QString got =
        proto::input_within(m_port, clock, 1.0, [](const QString &in) { return in.contains(QLatin1String("CSP,")); });
    if (!got.contains(QLatin1String("CSP,OK"))) {
        // Leave program mode, or the scanner stays locked on its programming screen.
        send(QStringLiteral("EPG"), 0.2);
        m_port.discard_input();
        QString shown = got;
        shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
        r.message = QStringLiteral("Data upload failure, check comport settings") + shown.trimmed();
        return r;
    }
    // Once the range is accepted, the code enables its item, leaves program mode, and sends SQL
    // twice.
    send(csg_line(s.range_item), 0.2);
    send(QStringLiteral("EPG"), 0.2);
    send(QStringLiteral("SQL"), 0.2);
    send(QStringLiteral("SQL"), 0.2);
    // Replies to the programming commands are dropped here, before search output starts.
    m_port.discard_input();
    send(QStringLiteral("CSC,ON"), 0.2);
    send(QStringLiteral("KEY,>,P"), 0.2);
    r.ok = true;
    return r;
}

void ScopeLink::stop()
{
    if (!m_used)
        return;
    // A closed port is reopened first. If that fails, the flag is cleared and nothing is sent.
    if (!m_port.is_open() && m_session.open_port() != serial::kNoError) {
        m_used = false;
        return;
    }
    send(QStringLiteral("CSC,OFF"), 0.1);
    send(QStringLiteral("KEY,H,P"), 0.1);
    m_port.close();
    // Clearing the flag makes a second stop send nothing until connect_scanner runs again.
    m_used = false;
}

} // namespace scope
