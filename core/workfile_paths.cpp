#include "core/workfile_paths.h"

#include "core/appstate.h"
#include "platform/folders.h"

#include <QFile>

namespace {
QString temp_dir(const QString &base) { return folders::join(base, QStringLiteral("temp")); }
}

QString channel_workfile(const AppState &st, int slot)
{
    return folders::join(temp_dir(st.dirs.work_dir), QStringLiteral("temp%1.txt").arg(slot));
}

QString program_workfile(const AppState &st, int slot)
{
    return folders::join(temp_dir(st.dirs.program), QStringLiteral("temp%1.txt").arg(slot));
}

void delete_workfile(const AppState &st, int slot)
{
    QFile::remove(program_workfile(st, slot));
    QFile::remove(channel_workfile(st, slot));
}

void kill_tempfiles(const AppState &st)
{
    for (const QString &base : {st.dirs.work_dir, st.dirs.program}) {
        if (base.isEmpty())
            continue;
        const QString dir = temp_dir(base);
        auto kill = [&](const QString &name) { QFile::remove(folders::join(dir, name)); };
        for (int i = 1; i <= st.max_systems(); ++i) {
            kill(QStringLiteral("temp%1.txt").arg(i));
            kill(QStringLiteral("newtemp%1.txt").arg(i));
        }
        for (int i = 1; i <= 20; ++i)
            kill(QStringLiteral("upl%1.txt").arg(i));
        for (int i = 0; i <= 9; ++i) {
            kill(QStringLiteral("zek250c%1.tmp").arg(i));
            kill(QStringLiteral("zek250t%1.tmp").arg(i));
        }
        kill(QStringLiteral("lotemp.dat"));
    }
}
