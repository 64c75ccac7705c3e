#pragma once
#include <QTime>

// A pause that keeps the user interface running: window events, timers and
// serial-port events are handled while it waits. At most 5 seconds; a pause
// asked for in the last six seconds of the day returns at once.
void wait_secs(double seconds);

// The same with an explicit time of day, so the midnight rule can be tested.
void wait_secs_at(double seconds, const QTime &now);

// Blocks without handling events (the start-up pause that repaints nothing).
void sleep_secs(double seconds);
