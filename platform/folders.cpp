/*
 * Resolves the user's special folders and the program folder, and does small folder chores. A path
 * stored with set_override wins over the system's answer until clear_overrides. Every returned
 * folder path goes through strip, so callers can join names without doubling separators.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

namespace {
QHash<int, QString> &overrides()
{
    static QHash<int, QString> h;
    return h;
}

QString strip(QString p)
{
    // Trailing slashes and backslashes are cut while more than one character is left, so
    // "C:\Docs\" becomes "C:\Docs" and a lone "/" stays.
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}
} // namespace

namespace folders {

QString special_folder(Special which)
{
    const auto it = overrides().constFind(static_cast<int>(which));
    if (it != overrides().constEnd())
        return strip(*it);
    switch (which) {
    case Special::Documents:
        return strip(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    case Special::AppData:
        return strip(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    case Special::Program:
        // Without an application object the current directory stands in for the program folder.
        return QCoreApplication::instance() ? strip(QCoreApplication::applicationDirPath()) : strip(QDir::currentPath());
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

void set_override(Special which, const QString &path) { overrides().insert(static_cast<int>(which), path); }

void clear_overrides() { overrides().clear(); }

bool make_dir(const QString &path)
{
    if (path.isEmpty())
        return false;
    // mkpath creates missing parents too and reports true for a folder that already exists.
    return QDir().mkpath(path);
}

bool delete_folder(const QString &path)
{
    QDir d(path);
    if (path.isEmpty() || !d.exists())
        return false;
    // Every file, hidden and system ones included and in every subfolder, is made writable first,
    // so removeRecursively can delete read-only files.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }
    return d.removeRecursively();
}

int subfolder_count(const QString &path)
{
    // A missing folder lists nothing, so the count is 0; hidden subfolders count, "." and ".." do
    // not.
    return static_cast<int>(QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).size());
}

QString join(const QString &dir, const QString &name)
{
    if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

} // namespace folders
