#pragma once
#include <functional>

// Runs the event loop until `done` holds or `timeout_ms` have passed; what
// `done` says at the end. It checks every millisecond (QTest::qWaitFor sleeps
// 10 ms between rounds, slower than the simulator answers).
bool wait_until(const std::function<bool()> &done, int timeout_ms);
