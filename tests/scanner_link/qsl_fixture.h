#pragma once
// The system QuickKey status in the simulator's memory, for the QuickKey tests.
#include "platform/textfile.h"
#include "scanner_link/sim_process.h"

#include <QString>
#include <QStringList>

// The ten pages of a status, comma-separated, as the QSL line holds them.
inline QString qsl_pages(const QString &status)
{
    QStringList p;
    for (int k = 0; k < 10; ++k)
        p << status.mid(10 * k, 10);
    return p.join(QLatin1Char(','));
}

// A memory file for --load holding only the status.
inline bool write_qsl_memory(const QString &path, const QString &status)
{
    return write_text_lines(path, {"QSL," + qsl_pages(status)});
}

// The status the simulator's memory holds now (dumped to `dump_path`).
inline QString sim_qsl_status(SimProcess &sim, const QString &dump_path)
{
    if (!sim.control("dump " + dump_path).startsWith(QLatin1String("ok")))
        return QString();
    for (const QString &line : read_text_lines(dump_path))
        if (line.startsWith(QLatin1String("QSL,")))
            return line.mid(4).remove(QLatin1Char(','));
    return QString();
}
