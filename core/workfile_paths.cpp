#include "core/workfile_paths.h"

#include "core/appstate.h"
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

namespace {
// Unlinks only what is there: a profile of hundreds of systems would
// otherwise cost thousands of calls on names that were never written.
void remove_existing(const QString &path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}
} // namespace

void delete_workfile(const AppState &st, int slot)
{
    remove_existing(program_workfile(st, slot));
    remove_existing(channel_workfile(st, slot));
}

void kill_tempfiles(const AppState &st)
{
    for (const QString &base : {st.dirs.work_dir, st.dirs.program}) {
        if (base.isEmpty())
            continue;
        const QString dir = temp_dir(base);
        // One listing of the folder; only the names of the set below that are there go.
        const QStringList present = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (present.isEmpty())
            continue;
        QSet<QString> names;
        for (int i = 1; i <= st.max_systems(); ++i) {
            names.insert(QStringLiteral("temp%1.txt").arg(i));
            names.insert(QStringLiteral("newtemp%1.txt").arg(i));
        }
        for (int i = 1; i <= 20; ++i)
            names.insert(QStringLiteral("upl%1.txt").arg(i));
        for (int i = 0; i <= 9; ++i) {
            names.insert(QStringLiteral("zek250c%1.tmp").arg(i));
            names.insert(QStringLiteral("zek250t%1.tmp").arg(i));
        }
        names.insert(QStringLiteral("lotemp.dat"));
        for (const QString &name : present)
            if (names.contains(name))
                QFile::remove(folders::join(dir, name));
    }
}
