/*
 * Holds process-wide settings that tests change: a scale for timer periods, extra slack for reply
 * time-outs, and a replaceable clock. Its functions only read and write these globals.
 */
#include "platform/timing.h"

#include <cmath>

namespace {
double g_scale = 1.0;
int g_reply_slack = 0;
std::function<QDateTime()> g_clock;
}

namespace timing {

double scale() { return g_scale; }

void set_scale(double factor) { g_scale = factor < 0 ? 0 : factor; }

int ms(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    // With scale 0.001, 500 ms rounds to 1 and 300 ms rounds to 0 and is raised to 1, so a
    // non-zero period never becomes zero.
    const double v = std::round(milliseconds * g_scale);
    return v < 1 ? 1 : static_cast<int>(v);
}

int reply_ms(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    return ms(milliseconds) + g_reply_slack;
}

void set_reply_slack(int milliseconds) { g_reply_slack = milliseconds < 0 ? 0 : milliseconds; }

int reply_slack() { return g_reply_slack; }

QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

void set_clock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

} // namespace timing
