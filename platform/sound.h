#pragma once
#include <QString>
#include <functional>

// Playing of wave files. A missing file, an unplayable one or a machine
// without an audio device plays nothing and reports nothing.
namespace sound {

// Plays the file and returns when it has ended (at most max_ms, scaled by
// timing::ms), keeping the user interface running meanwhile.
void play_wave_sync(const QString &path, int max_ms = 10000);

// Tests put a player in place to see what would be played; an empty function
// restores the real one.
void set_player(std::function<void(const QString &path)> player);

} // namespace sound
