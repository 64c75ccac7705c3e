#pragma once
// The clone file: what a backup writes and what a restore checks and sends.
// Lines end with CR LF. A record line is the record without its CR, " - " and
// the reply count it arrived at; the file closes with the model line (and,
// after a "SUM" ending, the "SUM" line before it, which ends in CR CR LF).
#include "clone_utility/clone_model.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace mirrex {

// The line a record taken at reply `rec_count` leaves in the file (line end not included).
inline QString record_line(const QString &reply, int rec_count)
{
    return reply.left(kRecLen - 1) + QStringLiteral(" - ") + QString::number(rec_count);
}

// The "SUM" line: its first 146 characters (its own CR too when shorter), then a CR.
inline QString sum_line(const QString &reply)
{
    return reply.left(kRecLen - 1) + QLatin1Char('\r');
}

// A chosen name without "." in its file name gets `ext`; a one-character name stays.
inline QString with_extension(const QString &name, const QString &ext)
{
    if (name.size() > 1 && !QFileInfo(name).fileName().contains(QLatin1Char('.')))
        return name + ext;
    return name;
}
// A backup adds ".C24" whatever the model (restore adds the model's own).
inline QString backup_file_name(const QString &name) { return with_extension(name, QStringLiteral(".C24")); }
inline QString restore_file_name(const QString &name, const ModelRow &m) { return with_extension(name, m.restore_ext); }

// The lines of a text as a line-by-line read gives them: a line ends at CR LF,
// at a lone CR or at a lone LF; text after the last line end is a line of its own.
inline QStringList split_lines(const QByteArray &bytes)
{
    QStringList out;
    int start = 0;
    const int n = bytes.size();
    for (int i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        out << QString::fromLatin1(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        out << QString::fromLatin1(bytes.mid(start));
    return out;
}

// Items as comma-separated list input counts them: one per line and one per
// comma; an empty file counts 1.
inline int count_items(const QStringList &lines)
{
    if (lines.isEmpty())
        return 1;
    int n = 0;
    for (const QString &l : lines)
        n += 1 + static_cast<int>(l.count(QLatin1Char(',')));
    return n;
}

// A clone file read for a restore: its lines when it passes, else the message
// to show. Nothing may go to the scanner before this has passed.
struct RestoreFile
{
    bool ok = false;
    int items = 1;
    QString message;
    QStringList lines;
};

inline RestoreFile check_restore_file(const QString &path, const ModelRow &m)
{
    RestoreFile r;
    // A clone file is well under a megabyte: a far larger one is not read.
    if (too_large(path)) {
        r.message = too_large_text(path);
        return r;
    }
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    r.lines = split_lines(bytes);
    r.items = count_items(r.lines);
    const bool count_ok = m.exact_count ? r.items == m.item_count : r.items >= m.item_count;
    if (!count_ok) {
        r.message = m.count_message + QString::number(r.items);
        return r;
    }
    // The count alone lets through a short file with many commas, which would
    // send its last line over and over: every record must be there.
    const int needed = m.model_line.isEmpty() ? kRecords : kFileLines;
    if (r.lines.size() < needed) {
        r.message = m.count_message + QStringLiteral("It holds %1 lines, %2 are needed.").arg(r.lines.size()).arg(needed);
        return r;
    }
    for (int i = 0; i < kRecords; ++i) {
        const QString &l = r.lines.at(i);
        if (l.size() < kRecLen - 1 || !l.startsWith(QLatin1String("CLN"))) {
            r.message = m.count_message + QStringLiteral("Line %1 is not a clone record.").arg(i + 1);
            return r;
        }
    }
    r.ok = true;
    return r;
}

} // namespace mirrex
