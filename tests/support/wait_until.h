#pragma once
#include <functional>

// Runs the event loop until `done` holds or `timeout_ms` have passed; what
// `done` says at the end. It checks every millisecond (QTest::qWaitFor sleeps
// 10 ms between rounds, slower than the simulator answers).
bool wait_until(const std::function<bool()> &done, int timeout_ms);

// Delivers the layout requests posted so far, and those they post in turn.
// A widget shown, hidden, given a new text or resized inside a parent that
// places its children itself only posts a request to that parent; the
// window's layout hears of the change, and drops the size hint it keeps,
// when the request is handled. Size hints read after this are current.
void settle_layouts();
