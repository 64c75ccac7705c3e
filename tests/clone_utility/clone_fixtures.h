#pragma once
// Clone files written for the tests: records in the simulator's own layout
// ("CLN," number "," 136 hex digits ","), each followed by " - " and its count.
#include "clone_utility/clone_model.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace fixtures {

inline QString record(int n, QChar fill = QLatin1Char('0'))
{
    return QStringLiteral("CLN,%1,").arg(n, 4, 10, QLatin1Char('0')) + QString(136, fill) + QLatin1Char(',');
}

// `records` record lines and then `tail` lines, CR LF after each.
inline QStringList clone_lines(int records = mirrex::kRecords, const QStringList &tail = {QStringLiteral("BCD396T")})
{
    QStringList out;
    for (int i = 1; i <= records; ++i)
        out << record(i) + QStringLiteral(" - %1").arg(i + 1);
    return out + tail;
}

inline bool write_raw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline bool write_lines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toLatin1() + "\r\n";
    return write_raw(path, bytes);
}

} // namespace fixtures
