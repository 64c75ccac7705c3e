#pragma once
// The offscreen platform with one screen of the given size, for the window
// tests that look at a window at its real size. Call before the application
// is made; `dir` keeps the screen's description while the test runs.
#include <QTemporaryDir>

bool use_offscreen_screen(const QTemporaryDir &dir, int width, int height);
