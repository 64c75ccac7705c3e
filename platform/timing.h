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
// For pauses and steps that only pace the program: nothing real has to beat them.
int ms(int milliseconds);

// A time-out that a real answer has to beat (a reply of the scanner, a line from
// another process): scaled like ms(), plus the reply slack. The slack is 0 in the
// program, where reply_ms equals ms; tests give seconds of real time so that a busy
// machine never loses the race against a scaled clock. A wait on such a time-out
// ends as soon as the answer is there, and time-outs keep their order (a longer
// one stays longer).
int reply_ms(int milliseconds);
void set_reply_slack(int milliseconds);
int reply_slack();

// The time of day used for log lines and backup names; tests put a clock of their own.
QDateTime now();
void set_clock(std::function<QDateTime()> clock); // empty: the real clock

} // namespace timing
