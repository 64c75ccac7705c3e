/*
 * Plays a wave file and blocks the caller in a local event loop until playback ends, loading fails
 * or a time limit scaled by timing::ms passes. A player installed through set_player is global
 * state that replaces every check and all playback when set.
 */
#include "platform/sound.h"

#include "platform/timing.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {
std::function<void(const QString &)> g_player;
}

namespace sound {

void set_player(std::function<void(const QString &)> player) { g_player = std::move(player); }

void play_wave_sync(const QString &path, int max_ms)
{
    if (g_player) {
        g_player(path);
        return;
    }
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (QMediaDevices::audioOutputs().isEmpty())
        return;

    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(path));
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // QSoundEffect may finish loading after setSource returns: reaching Ready starts playback, and
    // Error ends the wait at once.
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error)
            loop.quit();
        else if (effect.status() == QSoundEffect::Ready && !effect.isPlaying())
            effect.play();
    });
    // Playback stopping while the effect is still Ready means the sound finished, so the loop ends
    // before the guard fires.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying() && effect.status() == QSoundEffect::Ready)
            loop.quit();
    });
    guard.start(timing::ms(max_ms));
    // A source that was already Ready before the connections were made emits no statusChanged, so
    // playback is started here.
    if (effect.status() == QSoundEffect::Ready)
        effect.play();
    // If loading has already failed, no signal would ever end the loop, so it is not entered.
    if (effect.status() != QSoundEffect::Error)
        loop.exec();
    // Stops a sound cut short by the guard timer.
    effect.stop();
}

} // namespace sound
