#pragma once
#include <QDateTime>
#include <functional>
// One place that hands out the periods of the program's timers and pauses.
// Tests scale them down so that nothing waits real seconds.
namespace timing {

// Factor applied to every timer period and pause; 1.0 in the program.
double scale();
void set_scale(double factor);

// A period in milliseconds after scaling, never below 1 ms for a non-zero period.
int ms(int milliseconds);

// The time of day used for log lines and backup names; tests put a clock of their own.
QDateTime now();
void set_clock(std::function<QDateTime()> clock); // empty: the real clock

} // namespace timing
