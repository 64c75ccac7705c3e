#pragma once

// A pause that keeps the user interface running: window events, timers and
// serial-port events are handled while it waits. At most 5 seconds. It runs
// on a monotonic clock, so a pause that spans midnight lasts as long as any other.
void wait_secs(double seconds);

// Blocks without handling events (the start-up pause that repaints nothing).
void sleep_secs(double seconds);
