#pragma once
#include "scanner_link/live_display.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class LivePoll;

namespace live {

// One key command of a sequence and the pause that follows it (ms, before
// timing::ms scales it).
struct KeyStep
{
    QString command; // "KEY,S,P", "VOL,4"
    int pause = 0;
    bool operator==(const KeyStep &) const = default;
};

// What a key, a wheel step or a PC key sends. A macro owns the port: the poll
// sends nothing between its commands. An exchange that needs the replies
// (the QuickKey screen) gets each step's reply line (empty when the scanner
// kept silent) and a call when the last pause is over.
struct KeySequence
{
    QList<KeyStep> steps;
    bool macro = false;
    std::function<void(int step, const QString &reply)> reply;
    std::function<void()> done;
    bool empty() const { return steps.isEmpty(); }
};

// What the keys look at on the display.
struct KeyContext
{
    bool f_shown = false;   // the "F" indicator
    bool four_line = false; // the four-line form swaps the dial
    bool hold_shown = false;
    int model_family = 1;
};

constexpr int kFunctionKeys = 18; // kbutton(0..17)
constexpr int kPadKeys = 19;      // keyb(0..18)
constexpr int kKeyPause = 100;    // between the keys of a sequence
constexpr int kFrTimer = 750;     // Shift released: the F key let go

// Key pad indexes with an action of their own (levels and the two toggles).
enum PadKey : int { kVolUp = 12, kVolDown = 13, kSqlUp = 14, kSqlDown = 15, kMute = 16, kMoni = 17, kAtt = 18 };

// The function keys, left (dokey1) and right (dokey1h) button.
KeySequence function_key(int index, bool right, const KeyContext &ctx);
// The key pad keys 0..11 and ATT (dokey2 / dokey2h); the level keys 12..17
// are LiveKeys' own.
KeySequence pad_key(int index, bool right, const KeyContext &ctx);
// A dial step: +1 is key 6 (up), -1 key 7 (down).
KeySequence dial(int direction, const KeyContext &ctx);

// The PC keyboard: Qt key code and modifiers. `frtimer` is set for every key
// pressed with Shift alone (the F key is let go 750 ms later).
struct PcKeyResult
{
    KeySequence seq;
    bool frtimer = false;
};
PcKeyResult pc_key(int qt_key, Qt::KeyboardModifiers mods, const KeyContext &ctx);

} // namespace live

// Runs key sequences through the live poll, one at a time: a click, key or
// wheel step that comes while a sequence runs waits until that sequence is
// done, so nothing is ever sent between a macro's commands. Holds the levels
// (vc_volume and vc_squelch are the poll's) and the MUTE and MONI toggles.
class LiveKeys : public QObject
{
    Q_OBJECT
public:
    explicit LiveKeys(LivePoll &link, QObject *parent = nullptr);

    void set_model_family(int f) { m_ctx.model_family = f; }
    const live::KeyContext &context() const { return m_ctx; }

    void dokey1(int index);
    void dokey1h(int index);
    void dokey2(int index);
    void dokey2h(int index);
    void scrolldown(); // wheel +120: key 6
    void ScrollUp();   // wheel -120: key 7
    // True when the key is one of the map's (it is then consumed).
    bool pc_key(int qt_key, Qt::KeyboardModifiers mods);

    // Appends a sequence; it runs when those before it are done.
    void run(const live::KeySequence &seq);
    bool running() const { return m_running; }
    int waiting() const { return static_cast<int>(m_pending.size()); }

    bool muted() const { return m_muted; }
    bool monitoring() const { return m_monitor; }

signals:
    void volume_set(int level);
    void squelch_set(int level);
    void mute_changed(bool red);
    void monitor_changed(bool red);
    void idle();

private:
    void on_display(const live::DisplayModel &d);
    void next();
    void step();
    void finish();
    void level_key(int index);

    LivePoll &m_link;
    live::KeyContext m_ctx;
    QList<live::KeySequence> m_pending;
    live::KeySequence m_current;
    int m_at = 0;
    bool m_running = false;
    bool m_muted = false;
    bool m_monitor = false;
    QTimer m_pause;
    QTimer m_frtimer;
};
