/*
 * Records each scanner transmission once, for a window that keeps it fed through set_hit,
 * set_display and hit_ended and presses the keys it asks for. A repeating step timer watches the
 * cleaned hit fields. At the start of a hit it looks up the history row the hit counts on, writes
 * a LOG record to the event log, and either updates and raises that row or adds a new one. A
 * second timer counts the seconds of the hit and turns the dial past the chosen limit. A one-shot
 * timer can put off the lockout or dial key. hit_ended clears the per-hit state, so the next busy
 * step starts a new hit.
 */
#include "scanner_link/hit_logger.h"

#include "core/recorder.h"
#include "platform/textfile.h"
#include "platform/timing.h"

#include <QFile>

using namespace hitlog;

HitLogger::HitLogger(HitHistory &history, QObject *parent) : QObject(parent), m_history(history)
{
    // Only the delayed action fires once; the step and resume timers repeat until stopped.
    m_delayed.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, &HitLogger::logger_step);
    connect(&m_resume, &QTimer::timeout, this, &HitLogger::resume_step);
    connect(&m_delayed, &QTimer::timeout, this, &HitLogger::delayed_action);
}

HitLogger::~HitLogger() = default;

const QStringList &HitLogger::resume_choices()
{
    static const QStringList c{QStringLiteral("Disabled"), QStringLiteral("1"),  QStringLiteral("2"),
                               QStringLiteral("3"),        QStringLiteral("4"),  QStringLiteral("5"),
                               QStringLiteral("10"),       QStringLiteral("30"), QStringLiteral("60")};
    return c;
}

bool HitLogger::set_logging(bool on, const QString &path, QString *error)
{
    // Closing first means that switching logging on again reopens the file and writes the heading
    // lines once more; the path is kept for the failure message.
    m_log.close();
    if (!on)
        return true;
    m_log_path = path;
    return m_log.open(path, error);
}

void HitLogger::set_special_trace(bool on, const QString &path)
{
    m_special = on;
    m_special_path = path;
}

void HitLogger::trace_reply(const QString &line)
{
    // Replies are traced only during a hit, and a reply equal to the last one of its kind is
    // skipped, so GID and GLG each remember their own last line.
    if (!m_special || !m_hit.busy)
        return;
    const bool gid = line.startsWith(QLatin1String("GID"));
    QString &last = gid ? m_last_gid : m_last_glg;
    if (line == last)
        return;
    last = line;
    // The trace is for diagnosis: a failed write is passed over.
    QFile f(m_special_path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(to_cp1252((gid ? QStringLiteral("GID,") : QStringLiteral("GLG,")) + line) + "\r\n");
}

void HitLogger::start() { m_step.start(timing::ms(m_periods.step)); }

void HitLogger::stop()
{
    for (QTimer *t : {&m_step, &m_resume, &m_delayed})
        t->stop();
    m_log.close();
}

void HitLogger::write_log(const QString &record)
{
    // With no event log open nothing is written and neither signal is emitted.
    if (!m_log.is_open())
        return;
    QString why;
    if (!m_log.write(record, &why))
        emit log_failed(event_log_failed_text(m_log_path, why));
    else
        emit logged(record);
}

void HitLogger::quick_action()
{
    // When both options are on, the lockout key wins. Clearing busy also stops the SUB check in
    // logger_step until set_hit reports busy again.
    if (!m_opt.lockout && !m_opt.resume)
        return;
    emit key(m_opt.lockout ? kLockoutKey : kDialKey);
    m_hit.busy = false;
    emit hit_busy_hidden();
}

void HitLogger::logger_step()
{
    // Nothing is logged while the display is in four-line mode.
    if (m_display.four_line)
        return;
    const live::HitFields &h = m_hit;
    // A new hit needs busy, a System field and no hit in progress; m_in_hit then stays true until
    // hit_ended, so one transmission gives one LOG record.
    if (h.busy && !m_in_hit && !h.system.isEmpty()) {
        m_resume.start(timing::ms(m_periods.resume));
        m_in_hit = true;

        // The row this hit counts on is looked up now, for this hit alone.
        Lookup found;
        if (!h.freq.isEmpty())
            found = m_history.gethitcountfa(h.freq, h.name);
        // When both fields are set, the ID lookup replaces the frequency one, so a talkgroup
        // counts on its ID and system/group row.
        if (!h.id.isEmpty())
            found = m_history.gethitcount(h.id, system_group(h));
        const QString count = found.count.isEmpty() ? QStringLiteral("1") : found.count;
        // A tone that is already shown at the start of a hit goes into the LOG record, so no
        // separate SUB record follows for it.
        if (!tone_text(h.subtone).isEmpty())
            m_subtone_logged = true;

        const QDateTime now = timing::now();
        const QString rec = log_record(h, m_freq_line, count, now);
        write_log(rec);
        // A matched row, e.g. row 5 with count 3, gets count 4 and the new time and date, then
        // becomes row 1. With every_event set, a new row is added instead, still carrying the
        // counted-on value.
        if (found.row <= kRows && !m_opt.every_event) {
            m_history.update(found.row, count, time_text(now), date_text(now));
            m_history.to_top(found.row);
        } else {
            m_history.add(rec);
        }
        emit history_changed();

        // The delay leaves busy set for the delayed period, so a tone that shows up meanwhile can
        // still produce its SUB record before the quick action clears busy.
        if (m_opt.subtone_delay)
            m_delayed.start(timing::ms(m_periods.delayed));
        else
            quick_action();
    }

    // A tone detected later in the hit gives one SUB record per hit, which is also passed on to
    // the recorder.
    if (m_opt.detect_subtones && !m_subtone_logged && m_hit.busy && !tone_text(m_hit.subtone).isEmpty()) {
        m_subtone_logged = true;
        const QString tone = tone_text(m_hit.subtone);
        const QString rec = sub_record(m_hit, timing::now());
        write_log(rec);
        m_history.add(rec);
        emit history_changed();
        if (m_rec)
            m_rec->tone_detected(tone);
    }
}

void HitLogger::delayed_action()
{
    m_delayed.stop();
    quick_action();
}

void HitLogger::hit_ended()
{
    m_in_hit = false;
    m_subtone_logged = false;
    m_counter = 0;
    m_resume.stop();
}

void HitLogger::resume_step()
{
    // Hold or four-line mode resets the count, so only uninterrupted steps add up to the resume
    // time.
    if (m_display.hold || m_display.four_line) {
        m_counter = 0;
        return;
    }
    ++m_counter;
    // An index outside the list counts as "Disabled". With "5", the dial key goes out on the sixth
    // step and again on each step after that until hit_ended stops the timer.
    const QString choice = resume_choices().value(m_opt.resume_index, QStringLiteral("Disabled"));
    if (choice == QLatin1String("Disabled") || choice.toInt() >= m_counter)
        return;
    const QString line5 = m_display.text[4];
    // No dial step is sent while the fifth display line shows a volume or squelch level being set.
    if (line5.contains(QLatin1String("VOLUME LEVEL")) || line5.contains(QLatin1String("SQUELCH LEVEL")))
        return;
    // A running recording with a state is ended before the dial moves off the channel.
    if (m_rec && m_rec->running() && !m_rec->state().isEmpty())
        m_rec->end_recording();
    emit key(kDialKey);
}
