#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The scanner outside program mode, as the virtual control sees it: its
// display (STS), current channel (GID, GLG), tuned frequency (WIN) and the
// volume and squelch levels (VOL, SQL).
//
// The display comes from a script of frames played in order: a frame is an
// STS reply line followed by the GID, GLG and WIN replies that belong to it.
// Every STS asked moves on to the next frame; the last one stays. Display
// characters above 127 are written \NNN (three decimal digits) in a script.
class SimLive
{
public:
    static bool handles(const QString &word);

    // The reply to a live command (word and its fields after the comma).
    QString handle(const QString &word, const QStringList &params);

    // Script lines: STS, GID, GLG or WIN replies; '#' starts a comment.
    bool load_script(const QString &path, QString *error);
    bool add_line(const QString &line, QString *error);
    int frames() const { return static_cast<int>(m_frames.size()); }
    // The frame the last STS showed (1-based; 0 before the first STS).
    int shown() const { return m_current + 1; }

    int volume = 3;
    int squelch = 5;

    // "\141" -> the character 141; "\\" -> a backslash.
    static bool unescape(const QString &text, QString *out, QString *error);

private:
    struct Frame
    {
        QString sts, gid, glg, win;
    };
    const Frame &current() const;

    QList<Frame> m_frames;
    int m_current = -1;
};
