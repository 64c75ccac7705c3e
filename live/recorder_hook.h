#pragma once
#include "core/recorder.h"

// The recorder's side of the virtual control: the live window calls these
// from its display decoding and when it closes. This is the only way the
// recorder is wired into the live window.
class RecorderHook
{
public:
    virtual ~RecorderHook() = default;
    // The hit busy indicator shows (squelch open) or is hidden.
    virtual void squelch_changed(bool open) = 0;
    // New hit fields from the scanner's GLG reply.
    virtual void hit_changed(const recorder::Hit &hit) = 0;
    // The live window closes: a recording in progress is saved first.
    virtual void live_closing() = 0;
    // The recorder label of the live display: "RECORDING", "NOAUDIO" or empty.
    virtual QString recording_state() const = 0;
};
