#pragma once
#include <QString>
#include <QStringList>

class SimSettings;

// The scanner's band-scope search: the custom search range the PC sets with
// "CSP" (frequencies as plain integers in 100 Hz units) and the sample stream
// "CSC,<level>,<freq>,<sql>" that "CSC,ON" starts and "CSC,OFF" stops.
//
// The spectrum is deterministic: a carrier at a quarter of the range (level
// 800, squelch open), one at 60 % that is on in even sweeps only (level 500),
// and noise of 20..79 with the squelch closed everywhere else.
class SimScope
{
public:
    static bool handles(const QString &word);
    // The reply to a CSC or CSP line; CSP is stored in `settings` once its
    // frequencies are in the scanner's eight-digit form.
    QString handle(const QString &word, const QStringList &params, bool program, SimSettings &settings);

    bool streaming() const { return m_on && m_steps > 0; }
    // The next `n` sample lines of the sweep (without CR).
    QStringList next_samples(int n);

    static int level_at(int step, int steps, int sweep);

private:
    long long m_lo = 0, m_hi = 0;
    int m_step_code = 0; // 10 Hz units
    int m_steps = 0;
    bool m_on = false;
    int m_pos = 0;
    int m_sweep = 0;
};
