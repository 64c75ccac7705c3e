#pragma once
#include <QString>
#include <optional>

struct Image;

// Setting the channel delay, hold time, data skip and lockout of every system
// slot at once (the change-all dialog's rules).
namespace change_all {

// The dialog's choices: a value is set only when its box is ticked.
struct Choice
{
    bool set_hold = false;
    QString hold_text;      // Text1, seconds
    bool set_delay = false;
    QString delay_text;     // Text2, position in "Off", "1" .. "5"
    bool set_dataskip = false;
    bool dataskip_on = false;
    bool set_lockout = false;
    bool lockout_on = false;
};

// A box's text made a whole number within 0..hi (a text that is no number
// counts as 0; a negative value becomes 0, a fraction the nearest whole number).
QString normal_value(const QString &text, int hi);
inline QString normal_hold(const QString &text) { return normal_value(text, 255); }
inline QString normal_delay(const QString &text) { return normal_value(text, 5); }

// What Apply did: the normalised box texts and the values written, for the
// system parameters window to show.
struct Applied
{
    QString hold_text;
    QString delay_text;
    std::optional<int> hold;     // seconds, when set
    std::optional<int> delay;    // list position, when set
    std::optional<bool> dataskip;
    std::optional<bool> lockout;
    int systems_changed = 0;     // named systems whose record changed
};

// Writes the ticked settings into sysdata of every slot 1..max_systems, empty
// slots included (hold, delay, data skip, lockout). A named
// system whose record changed is marked modified, so that closing it asks to
// save.
Applied apply(Image &image, int max_systems, const Choice &choice);

} // namespace change_all
