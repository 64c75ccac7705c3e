/*
 * Records scanner audio into WAV files. A capture runs into one temporary WAV and is restarted
 * every two seconds while nothing is received. When a transmission begins, trigger_tick fixes the
 * file name and folders and sets the RECORDING state. Once the busy signal has been gone for the
 * save delay, save copies the temporary file to its final folder and a new capture starts.
 * WavWriter keeps the header sizes in step with the data, and m_unavailable latches a failed sound
 * input until the next start.
 */
#include "core/recorder.h"

#include "core/validators.h"
#include "core/values.h"
#include "platform/textfile.h"
#include "platform/timing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>
#include <QtEndian>

namespace recorder {

int sample_rate(int index)
{
    static const int rates[] = {6000, 8000, 11025, 22050, 44100};
    // Indexes 0..4 choose a rate; any other index falls back to 6000.
    return index >= 0 && index < 5 ? rates[index] : 6000;
}

int save_delay_ms(int index)
{
    static const int delays[] = {250, 500, 1000, 2000};
    // Any index outside 0..3 gives 500 ms.
    return index >= 0 && index < 4 ? delays[index] : 500;
}

QString date_text(const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString channel_folder(const Hit &h)
{
    QString out;
    if (!h.id.isEmpty()) {
        // Dots and dashes go first, then any other non-digits. The lookahead strips leading zeros
        // but keeps the last digit, so "000" stays "0". Example: "12-34" gives "ID001234".
        QString digits = h.id;
        digits.remove(QLatin1Char('.'));
        digits.remove(QLatin1Char('-'));
        digits = only_digits(digits);
        digits.remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
        out = QStringLiteral("ID") + digits.rightJustified(6, QLatin1Char('0'));
    } else {
        // Example: "154.4150" gives "1544150", padded to seven digits as "F1544150".
        QString digits = h.freq;
        digits.remove(QLatin1Char('.'));
        digits = only_digits(digits);
        digits.remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
        out = QStringLiteral("F") + digits.rightJustified(7, QLatin1Char('0'));
    }
    const QString name = clean_alnum(h.channel);
    if (!name.isEmpty())
        out += QLatin1Char('_') + name;
    return out;
}

QString tone_text(const QString &tone_code)
{
    const QString code = tone_code.trimmed();
    // An empty or "0" code, or one with no tone text, gives "0", which tone_detected later looks
    // for.
    if (code.isEmpty() || code == QLatin1String("0"))
        return QStringLiteral("0");
    QString t = tonecode_text(code.toInt());
    if (t.isEmpty())
        return QStringLiteral("0");
    // A text with a dot gets "C" and has its dots turned to "_", so "88.5" gives "C88_5"; a text
    // without a dot gets "D".
    const QString kind = t.contains(QLatin1Char('.')) ? QStringLiteral("C") : QStringLiteral("D");
    return kind + t.replace(QLatin1Char('.'), QLatin1Char('_'));
}

QString pending_name(const Hit &h, const QString &tone, bool short_names, const QTime &started)
{
    if (short_names)
        return QStringLiteral("ID_") + h.id + QStringLiteral("_Freq_") + h.freq;
    // Only this long form holds "_sub_<tone>_", so only it can be changed by tone_detected.
    return QStringLiteral("audio_ID_") + h.id + QStringLiteral("_freq_") + h.freq + QStringLiteral("_sub_") + tone +
           QStringLiteral("_sys_") + h.system + QStringLiteral("_grp_") + h.group + QStringLiteral("_name_") +
           h.channel + QStringLiteral("_s_") + compact_name(started.toString(QStringLiteral("HH:mm:ss")));
}

QString safe_name(const QString &text)
{
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Every character other than ASCII letters, digits and "_" becomes "_". The result is cut
        // to 150 characters, and an empty one becomes "audio".
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        out += ok ? c : QLatin1Char('_');
    }
    out = out.left(150);
    return out.isEmpty() ? QStringLiteral("audio") : out;
}

QString complete_name(const QString &pending, bool short_names, const QDateTime &now)
{
    const QString time = compact_name(now.time().toString(QStringLiteral("HH:mm:ss")));
    // Short names get the end time and date appended. Long names get "_e-" and the end time, after
    // the start time already in the pending name.
    const QString name = short_names ? pending + QLatin1Char('_') + time + QLatin1Char('_') +
                                           compact_name(date_text(now.date()))
                                     : pending + QStringLiteral("_e-") + time;
    return safe_name(rec_filename(name));
}

QString target_folder(const QString &root, const Options &o, const QDateTime &now, const QString &system_folder,
                      const QString &group_folder, const QString &channel)
{
    QString p = root + QStringLiteral("/audio");
    // Per hour implies the day folder as well. Example: 9:15 with per hour gives
    // ".../audio/<date>/T9", with the hour not zero-padded.
    if (o.per_day || o.per_hour)
        p += QLatin1Char('/') + date_text(now.date());
    if (o.per_hour)
        p += QStringLiteral("/T") + QString::number(now.time().hour());
    // Every part below comes from scanner text: letters, digits and "_" only.
    if (o.per_system_group) {
        const QString sys = clean_alnum(system_folder), grp = clean_alnum(group_folder);
        if (!sys.isEmpty())
            p += QLatin1Char('/') + sys;
        if (!grp.isEmpty())
            p += QLatin1Char('/') + grp;
    }
    if (o.per_channel) {
        const QString ch = clean_alnum(channel);
        if (!ch.isEmpty())
            p += QLatin1Char('/') + ch;
    }
    return p;
}

QString unique_path(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".wav"));
    // Names are tried as "name.wav", then "name_2.wav", "name_3.wav" and so on, until one does not
    // exist on disk.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2.wav").arg(name).arg(n));
    return path;
}

bool WavWriter::open(QFile *file, const audio::Format &f)
{
    m_file = file;
    m_bytes = 0;
    // The RIFF size at offset 4 and the data size at offset 40 stay zero here; finish fills them
    // in from the bytes counted.
    QByteArray h(44, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    h.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, static_cast<quint16>(f.channels));
    put32(24, static_cast<quint32>(f.rate));
    put32(28, static_cast<quint32>(f.bytes_per_sec()));
    put16(32, static_cast<quint16>(f.block_align()));
    put16(34, static_cast<quint16>(f.bits));
    h.replace(36, 4, "data");
    // Truncating first lets each capture cycle reuse the same temporary file.
    return file->resize(0) && file->seek(0) && file->write(h) == h.size();
}

bool WavWriter::write(const QByteArray &pcm)
{
    // An empty chunk counts as success when a file is open.
    if (!m_file || pcm.isEmpty())
        return m_file != nullptr;
    const bool ok = m_file->write(pcm) == pcm.size();
    if (ok)
        m_bytes += pcm.size();
    return ok;
}

bool WavWriter::finish()
{
    if (!m_file)
        return false;
    QByteArray v(4, '\0');
    const qint64 end = m_file->pos();
    // The RIFF size is the data size plus the 36 header bytes after the first 8. Both fields are
    // 32-bit.
    qToLittleEndian<quint32>(static_cast<quint32>(36 + m_bytes), v.data());
    bool ok = m_file->seek(4) && m_file->write(v) == 4;
    qToLittleEndian<quint32>(static_cast<quint32>(m_bytes), v.data());
    ok = ok && m_file->seek(40) && m_file->write(v) == 4;
    // Returning to the end leaves the file positioned for further writes.
    ok = ok && m_file->seek(end) && m_file->flush();
    return ok;
}

Recorder::Recorder(std::unique_ptr<audio::CaptureDevice> device, QString rec_root, QString log_file, QObject *parent)
    : QObject(parent), m_dev(std::move(device)), m_rec_root(std::move(rec_root)), m_log(std::move(log_file)),
      m_trigger(new QTimer(this)), m_delay(new QTimer(this)), m_idle(new QTimer(this)), m_pull(new QTimer(this))
{
    // Only the idle timer is single-shot; the trigger, save delay and pull timers repeat until
    // stopped.
    m_idle->setSingleShot(true);
    connect(m_trigger, &QTimer::timeout, this, &Recorder::trigger_tick);
    connect(m_delay, &QTimer::timeout, this, &Recorder::save_delay_tick);
    connect(m_idle, &QTimer::timeout, this, &Recorder::idle_tick);
    connect(m_pull, &QTimer::timeout, this, &Recorder::pull);
}

Recorder::~Recorder()
{
    if (m_dev)
        m_dev->stop();
}

QString Recorder::root() const
{
    // A blank custom root counts as none.
    return m_opt.use_custom && !m_opt.custom_root.trimmed().isEmpty() ? m_opt.custom_root : m_rec_root;
}

QString Recorder::temp_path() const { return m_temp ? m_temp->fileName() : QString(); }

void Recorder::set_state(const QString &s)
{
    // state_changed fires only when the text actually changes.
    if (s == m_state)
        return;
    m_state = s;
    emit state_changed();
}

void Recorder::start()
{
    if (m_running)
        return;
    m_unavailable = false; // a failed sound input may be back: try again
    m_running = true;
    set_state(QString());
    start_cycle();
    m_trigger->start(timing::ms(500));
}

void Recorder::start_cycle()
{
    if (m_unavailable || !m_running)
        return;
    // Each cycle reopens the WAV over the same temporary file, which discards what the previous
    // cycle captured.
    m_dev->stop();
    m_capturing = false;
    m_format = audio::format_for_rate(sample_rate(m_opt.rate_index));
    QString why;
    if (!m_temp) {
        // Private to this user and this run, removed when the recorder goes.
        m_temp = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("zek396p-rec-XXXXXX.wav")));
        if (!m_temp->open()) {
            m_temp.reset();
            why = QStringLiteral("the temporary recording could not be created");
        }
    }
    if (why.isEmpty() && !m_wav.open(m_temp.get(), m_format))
        why = QStringLiteral("the temporary recording could not be written");
    // A device that fails without giving a reason gets a generic one.
    if (why.isEmpty() && !m_dev->start(m_format, &why) && why.isEmpty())
        why = QStringLiteral("the sound input refused to record");
    if (!why.isEmpty()) {
        // The flag stays set until start(), so later ticks report NOAUDIO instead of trying again.
        m_unavailable = true;
        emit failed(QStringLiteral("No recording audio device available, recording disabled/ ") + why);
        return;
    }
    m_capturing = true;
    m_pull->start(timing::ms(50));
    m_idle->start(timing::ms(2000));
}

void Recorder::pull()
{
    if (m_capturing)
        m_wav.write(m_dev->take());
}

void Recorder::idle_tick()
{
    m_idle->stop();
    // While recording, the capture is left running and the idle timer, just stopped, is not
    // restarted.
    if (m_state == QLatin1String("RECORDING") && m_running)
        return; // the capture goes on and becomes the recording
    // No transmission: start a fresh capture, so a recording holds at most
    // about two seconds from before the squelch opened.
    m_dev->stop();
    m_capturing = false;
    m_pull->stop();
    start_cycle();
}

void Recorder::trigger_tick()
{
    if (m_unavailable) {
        set_state(QStringLiteral("NOAUDIO"));
        return;
    }
    // The save delay is held off while the channel is busy and starts once it is quiet. The save
    // therefore comes about one delay after the transmission ends, within one 500 ms tick.
    if (m_busy)
        m_delay->stop();
    else if (!m_delay->isActive())
        m_delay->start(timing::ms(save_delay_ms(m_opt.delay_index)));
    // A recording is named only once per transmission. An existing pending name, a hit without a
    // system, or a stopped recorder leave it alone.
    if (!m_busy || !m_pending.isEmpty() || m_hit.system.isEmpty() || !m_running)
        return;
    // The channel folder stays as first set until save clears it.
    if (m_channel_folder.isEmpty())
        m_channel_folder = channel_folder(m_hit);
    m_sys_folder = clean_alnum(m_hit.system);
    m_grp_folder = clean_alnum(m_hit.group);
    m_pending = pending_name(m_hit, tone_text(m_hit.tone), m_opt.short_names, timing::now().time());
    set_state(QStringLiteral("RECORDING"));
}

void Recorder::save_delay_tick()
{
    // There is nothing to save unless the trigger has set a state.
    if (m_state.isEmpty() || !m_running)
        return;
    save();
    set_state(QString());
    m_pending.clear();
}

void Recorder::tone_detected(const QString &tone)
{
    // Only a pending name whose tone was "0" gets the detected tone, and only once, because the
    // marker is gone afterwards.
    if (m_running && m_pending.contains(QLatin1String("_sub_0_")))
        m_pending.replace(QLatin1String("_sub_0_"), QStringLiteral("_sub_det_") + tone + QLatin1Char('_'));
}

void Recorder::log_lines(const QStringList &lines)
{
    // The log folder is created first, and lines are appended in cp1252 with CRLF endings. If the
    // file cannot be opened, the lines are dropped.
    QDir().mkpath(QFileInfo(m_log).path());
    QFile f(m_log);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    for (const QString &l : lines)
        f.write(to_cp1252(l) + "\r\n");
}

void Recorder::save()
{
    if (m_unavailable)
        return;
    // The last buffered audio is taken before the device stops, so the end of the transmission is
    // kept.
    pull();
    m_dev->stop();
    m_capturing = false;
    m_pull->stop();
    m_idle->stop();

    const QDateTime now = timing::now();
    // This copy of the pending name goes into the error logs.
    const QString started_as = m_pending;
    const QString name = complete_name(m_pending, m_opt.short_names, now);
    const QString base = root() + QStringLiteral("/audio");
    if (!QDir().mkpath(base))
        log_lines({QStringLiteral("make_path_error:"), QStringLiteral("path: ") + base, QStringLiteral("padje: ") + root(),
                   QStringLiteral("error: 75"), QStringLiteral("error$: the folder could not be created"),
                   QStringLiteral(" ")});
    const QString folder = target_folder(root(), m_opt, now, m_sys_folder, m_grp_folder, m_channel_folder);
    QDir().mkpath(folder);
    const QString target = unique_path(folder, name);
    // Folders of 241 or more characters are logged, but the save goes on.
    if (folder.size() >= 241)
        log_lines({QString(), QStringLiteral("path is too long! %1").arg(folder.size()), QStringLiteral("path:") + folder,
                   QStringLiteral("paad:") + target});
    // The folders are made, and logged, even when no copy follows.
    if (!m_running || !m_temp)
        return;

    auto copy_error = [&](const QString &path, const QString &what) {
        log_lines({QStringLiteral("wave_copy_error3:"), QStringLiteral("path: ") + path,
                   QStringLiteral("txt7: ") + started_as, QStringLiteral("txt8: "),
                   QStringLiteral("name: ") + m_temp->fileName(), QStringLiteral("error: 53"),
                   QStringLiteral("error$: ") + what, QStringLiteral("  ")});
    };
    // A failed header update is logged, and the copy is still tried.
    if (!m_wav.finish()) {
        log_lines({QStringLiteral("wave_save_error1:"), QStringLiteral("path: ") + target,
                   QStringLiteral("txt7: ") + started_as, QStringLiteral("txt8: "),
                   QStringLiteral("name: ") + m_temp->fileName(), QStringLiteral("error: 0"),
                   QStringLiteral("error$: ") + m_temp->errorString(), QStringLiteral("  ")});
    }
    QString done;
    // The temporary file is copied rather than moved, so the next cycle can reuse it.
    if (QFile::copy(m_temp->fileName(), target)) {
        done = target;
    } else {
        // The name may be too long for the file system: a plain time and date name instead.
        const QString fallback = unique_path(
            folder, safe_name(rec_filename(now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('_') +
                                           date_text(now.date()))));
        if (QFile::copy(m_temp->fileName(), fallback))
            done = fallback;
        else
            copy_error(target, QStringLiteral("the recording could not be copied"));
    }
    if (!done.isEmpty()) {
        // The saved file is readable by everyone and writable only by its owner.
        QFile::setPermissions(done, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        m_last_saved = done;
        emit saved(done, folder);
    }
    m_channel_folder.clear();
    // The next capture starts right away; start_cycle does nothing once the recorder is no longer
    // running.
    start_cycle();
}

void Recorder::stop()
{
    if (!m_running)
        return;
    // A recording in progress is kept: save what was heard so far.
    if (m_state == QLatin1String("RECORDING"))
        save();
    m_running = false;
    m_trigger->stop();
    m_delay->stop();
    m_idle->stop();
    m_pull->stop();
    m_dev->stop();
    m_capturing = false;
    m_pending.clear();
    m_channel_folder.clear();
    set_state(QString());
}

void Recorder::closing()
{
    stop();
    // Destroying the QTemporaryFile also removes its file, since auto-remove is on by default.
    m_temp.reset(); // the temporary recording goes with the window
}

} // namespace recorder
