/*
 * Simulates the band-scope search. CSC turns the sample stream on or off in any mode, while CSP
 * works only in program mode and is passed on to the shared settings after its frequencies are
 * padded. When the settings accept a CSP set line, handle keeps the range and step that
 * next_samples then walks sample by sample, wrapping into a new sweep at the end of the range.
 */
#include "sim_scope.h"
#include "sim_settings.h"

#include <cmath>

namespace {
// True only for 1 to max_len ASCII digits, so an empty or signed value is left as it is.
bool digits(const QString &s, int max_len)
{
    if (s.isEmpty() || s.size() > max_len)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
} // namespace

bool SimScope::handles(const QString &word) { return word == QLatin1String("CSC") || word == QLatin1String("CSP"); }

QString SimScope::handle(const QString &word, const QStringList &params, bool program, SimSettings &settings)
{
    if (word == QLatin1String("CSC")) {
        const QString arg = params.value(0).trimmed();
        if (params.size() != 1 || (arg != QLatin1String("ON") && arg != QLatin1String("OFF")))
            return QStringLiteral("CSC,ERR");
        m_on = arg == QLatin1String("ON");
        // Turning the stream on or off always restarts it at the first step of sweep 0.
        m_pos = 0;
        m_sweep = 0;
        return QStringLiteral("CSC,OK");
    }
    if (!program)
        return word + QStringLiteral(",NG");
    QStringList p = params;
    // Fields 2 and 3 are the low and high frequencies after the record number and name; "1250000"
    // becomes "01250000" so the settings' eight-digit check passes.
    if (p.size() >= 5) {
        for (int i : {2, 3})
            if (digits(p.at(i), 8))
                p[i] = p.at(i).rightJustified(8, QLatin1Char('0'));
    }
    const QString reply = settings.handle(word, p);
    if (reply.endsWith(QLatin1String(",OK")) && p.size() >= 5) {
        m_lo = p.at(2).toLongLong();
        m_hi = p.at(3).toLongLong();
        m_step_code = p.at(4).toInt();
        // With lo 01250000, hi 01260000 (100 Hz units) and step 500 (10 Hz units), steps =
        // 10000*10/500 = 200. A step of "AUTO" or "0" reads as 0 and leaves steps at 0, so nothing
        // streams.
        m_steps = m_step_code > 0 && m_hi > m_lo ? static_cast<int>((m_hi - m_lo) * 10 / m_step_code) : 0;
    }
    return reply;
}

int SimScope::level_at(int step, int steps, int sweep)
{
    // With 200 steps the carrier sits at step 50, and the even-sweep one at step 120.
    if (steps > 0 && step == steps / 4)
        return 800;
    if (steps > 0 && step == steps * 6 / 10 && sweep % 2 == 0)
        return 500;
    return 20 + (step * 37 + sweep * 11) % 60;
}

QStringList SimScope::next_samples(int n)
{
    QStringList out;
    // Returns fewer than n lines, or none, once streaming stops; m_pos runs 0..m_steps inclusive,
    // so each sweep has steps+1 samples.
    while (streaming() && n-- > 0) {
        const long long f = m_lo + std::llround(m_pos * m_step_code / 10.0);
        const int level = level_at(m_pos, m_steps, m_sweep);
        out << QStringLiteral("CSC,%1,%2,%3").arg(level).arg(f, 8, 10, QLatin1Char('0')).arg(level >= 300 ? 1 : 0);
        if (++m_pos > m_steps) {
            m_pos = 0;
            ++m_sweep;
        }
    }
    return out;
}
