/*
 * Declares a widget holding the recording controls together with the recorder they drive. As a
 * RecorderHook it forwards squelch and hit changes from the live window to that recorder, and it
 * reports the recorder's state text back.
 */
#pragma once
#include "live/recorder_hook.h"

#include <QWidget>
#include <memory>

struct AppState;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The "Recording:" controls of the virtual control, with the recorder they steer.
class RecorderPanel : public QWidget, public RecorderHook
{
    Q_OBJECT
public:
    // `device`: the sound input; the machine's own when null.
    RecorderPanel(AppState &state, std::unique_ptr<audio::CaptureDevice> device = nullptr, QWidget *parent = nullptr);
    ~RecorderPanel() override;

    void load_settings();
    void save_settings();

    recorder::Recorder &engine() { return *m_rec; }
    recorder::Options options() const;

    // "Start Recorder" / "Stop Recorder".
    void Command11_Click();

    // An open squelch marks the recorder busy and a closed one clears it; the hit is handed on as
    // given.
    void squelch_changed(bool open) override { m_rec->set_busy(open); }
    void hit_changed(const recorder::Hit &hit) override { m_rec->set_hit(hit); }
    void live_closing() override;
    QString recording_state() const override { return m_rec->state(); }

private:
    void apply_options();
    void choose_folder();

    AppState &m_st;
    // Owned here; engine() and the hook overrides dereference it without a check, so it must be
    // set.
    std::unique_ptr<recorder::Recorder> m_rec;
    QPushButton *m_start = nullptr;
    QCheckBox *m_auto = nullptr, *m_custom = nullptr, *m_sysgrp = nullptr, *m_day = nullptr, *m_hour = nullptr,
              *m_channel = nullptr, *m_short = nullptr;
    QComboBox *m_rate = nullptr, *m_delay = nullptr;
    QLabel *m_path = nullptr, *m_lengths = nullptr, *m_state = nullptr;
    QTimer *m_autostart = nullptr;
};
