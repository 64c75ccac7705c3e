#pragma once
#include "platform/audio_capture.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryFile;
class QTimer;

// The voice-activated recorder: while it runs, the sound input is captured
// continuously into a private temporary wave file; an open squelch with a hit
// starts a recording, and once the squelch has stayed closed for the save
// delay the recording is copied into the recordings folder tree under a name
// made from the hit. Plain code: the window shows what it reports.
namespace recorder {

// "Audio Sample rate:" index 0..4 → 6000, 8000, 11025, 22050, 44100 (else 6000).
int sample_rate(int index);
// "Save Delay (Sec.):" index 0..3 → 250, 500, 1000, 2000 ms (else 500).
int save_delay_ms(int index);

struct Options
{
    bool per_system_group = true; // "Auto Create Folders per System/Group"
    bool per_day = false;
    bool per_hour = false;        // implies per_day
    bool per_channel = false;     // "Auto Create Folders per Frequency/Talkgroup"
    bool short_names = true;      // "Use Short Filename"
    bool use_custom = false;      // "Use Custom Path:"
    QString custom_root;
    int rate_index = 2;
    int delay_index = 1;
};

// What the live display shows of the hit being heard.
struct Hit
{
    QString id;      // talkgroup ID; empty on a conventional hit
    QString freq;    // "0154.4300"; empty on a talkgroup hit
    QString system;
    QString group;
    QString channel;
    QString tone;    // the scanner's tone code; "0" or empty for none
};

// The fixed date form of folders and names ("31-12-2008"; no locale, no "/").
QString date_text(const QDate &d);
// "ID002013_FireDisp", "F0465000".
QString channel_folder(const Hit &h);
// "0", "C67_0", "D023".
QString tone_text(const QString &tone_code);
// The start part of a recording's name, from the raw hit texts.
QString pending_name(const Hit &h, const QString &tone, bool short_names, const QTime &started);
// The finished file name (without ".wav"): time (and date) added, made safe
// by rec_filename and then reduced to letters, digits and "_".
QString complete_name(const QString &pending, bool short_names, const QDateTime &now);
// Letters, digits and "_" only, at most 150 characters; "audio" when nothing is left.
QString safe_name(const QString &text);
// The folder of a recording under `root` (always root/audio/...), not created.
QString target_folder(const QString &root, const Options &o, const QDateTime &now, const QString &system_folder,
                      const QString &group_folder, const QString &channel);
// folder/name.wav, or folder/name_2.wav, _3, ... when that exists.
QString unique_path(const QString &folder, const QString &name);

// A wave file written as samples come: the header's sizes are filled in by finish().
class WavWriter
{
public:
    bool open(QFile *file, const audio::Format &f); // file already open for writing
    bool write(const QByteArray &pcm);
    bool finish();
    qint64 data_bytes() const { return m_bytes; }

private:
    QFile *m_file = nullptr;
    qint64 m_bytes = 0;
};

class Recorder : public QObject
{
    Q_OBJECT
public:
    // `log_file`: the recorder log (work folder/log/recorderlog.txt).
    Recorder(std::unique_ptr<audio::CaptureDevice> device, QString rec_root, QString log_file,
             QObject *parent = nullptr);
    ~Recorder() override;

    void set_options(const Options &o) { m_opt = o; }
    const Options &options() const { return m_opt; }
    QString root() const;

    // "Start Recorder" / "Stop Recorder". Starting clears an earlier failure,
    // so a machine that got its sound input back can try again. Stopping during
    // a recording saves what was recorded so far.
    void start();
    void stop();
    bool running() const { return m_running; }
    bool unavailable() const { return m_unavailable; }

    // Fed by the live display: the hit busy indicator and the hit fields.
    void set_busy(bool busy) { m_busy = busy; }
    void set_hit(const Hit &h) { m_hit = h; }
    const Hit &hit() const { return m_hit; }
    bool busy() const { return m_busy; }
    // The virtual control closes: a recording in progress is saved first.
    void closing();
    // The hit logger heard a tone after the recording began: its name says so
    // ("_sub_0_" becomes "_sub_det_" + the tone text + "_").
    void tone_detected(const QString &tone);
    // The hit logger moves the scanner on: a recording in progress is saved now.
    void end_recording() { save_delay_tick(); }

    // "RECORDING", "NOAUDIO" or empty.
    QString state() const { return m_state; }
    QString pending() const { return m_pending; }
    QString last_saved() const { return m_last_saved; }
    QString temp_path() const;

    // The timers' steps, public for tests that step them by hand.
    void trigger_tick();
    void save_delay_tick();
    void idle_tick();

signals:
    void failed(const QString &message);
    // The full path and its folder, after each save.
    void saved(const QString &path, const QString &folder);
    void state_changed();

private:
    void start_cycle();
    void pull();
    void save();
    void log_lines(const QStringList &lines);
    void set_state(const QString &s);

    std::unique_ptr<audio::CaptureDevice> m_dev;
    QString m_rec_root;
    QString m_log;
    Options m_opt;
    Hit m_hit;
    bool m_busy = false;
    bool m_running = false;
    bool m_unavailable = false;
    bool m_capturing = false;
    QString m_state, m_pending, m_channel_folder, m_sys_folder, m_grp_folder, m_last_saved;
    audio::Format m_format;
    std::unique_ptr<QTemporaryFile> m_temp;
    WavWriter m_wav;
    QTimer *m_trigger, *m_delay, *m_idle, *m_pull;
};

} // namespace recorder
