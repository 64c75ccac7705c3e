/*
 * Builds, edits and writes profile lists as plain path strings, without opening the system files
 * they name. Entries are made by joining a folder and a file name. import_all and drop_allowed
 * hold the list to max_systems, while remove_rows and clean_up shrink it. read_draft loads a
 * profile back into entries plus a data folder, and save writes the list through profile_lines
 * under the name save_name gives.
 */
#include "core/profile_creator.h"

#include "core/profile_file.h"
#include "platform/folders.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace profcreator {

QStringList mem_files(const QString &folder)
{
    // An empty folder gives no files instead of the listing of the current directory that QDir
    // would give.
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*.mem")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QString entry_path(const QString &folder, const QString &name) { return folders::join(folder, name); }

void add_files(QStringList &entries, const QString &folder, const QStringList &names)
{
    for (const QString &n : names)
        entries << entry_path(folder, n);
}

int import_all(QStringList &entries, const QString &folder, const QStringList &files, int max_systems)
{
    // free is zero or negative when the list is already full; n is then not positive, the loop
    // adds nothing and 0 is returned. Example: max 10, 7 entries and 5 files give free 3, so only
    // the first 3 files are added.
    const int free = max_systems - static_cast<int>(entries.size());
    const int n = std::min(static_cast<int>(files.size()), free);
    for (int i = 0; i < n; ++i)
        entries << entry_path(folder, files.at(i));
    return std::max(n, 0);
}

bool drop_allowed(const QStringList &entries, int max_systems) { return entries.size() <= max_systems; }

void remove_rows(QStringList &entries, const QList<int> &rows)
{
    // Sorting, dropping duplicates and then removing from the highest row down keeps the lower row
    // numbers valid. Example: rows {3, 1, 3} become {1, 3}; row 3 goes first, then row 1. Rows
    // outside the list are skipped.
    QList<int> r = rows;
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    for (auto it = r.crbegin(); it != r.crend(); ++it)
        if (*it >= 0 && *it < entries.size())
            entries.removeAt(*it);
}

int clean_up(QStringList &entries)
{
    int removed = 0;
    // Walking from the end means removeAt only shifts entries that were already checked.
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const QString &e = entries.at(i);
        if (e.trimmed().isEmpty())
            continue; // no file name: never "not found"
        const QFileInfo fi(e);
        if (fi.exists())
            continue;
        // A name the file system refuses (a "SYSQKEYS#:" line taken over from a
        // profile) is a bad name, not a missing file.
        const QString name = fi.fileName();
        bool bad_name = false;
        for (const char c : {':', '*', '?', '"', '<', '>', '|'})
            bad_name = bad_name || name.contains(QLatin1Char(c));
        if (bad_name)
            continue;
        // Only a file missing from a folder that is there counts as gone.
        if (!fi.absoluteDir().exists())
            continue;
        entries.removeAt(i);
        ++removed;
    }
    return removed;
}

Draft read_draft(const QString &path)
{
    Draft d;
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    if (!ok)
        return d;
    d.readable = true;
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const bool folder_line = line.startsWith(QLatin1String("DATADIR#"));
        if (!line.isEmpty() && !folder_line)
            d.entries << line;
        d.datadir = folder_line ? line.mid(9) : QString();
    }
    return d;
}

QStringList profile_lines(const QStringList &entries, const QString &datadir, int max_systems)
{
    QStringList out{kProfileHeader};
    // Example: max_systems 3 and one entry give the header, the entry, two empty lines and the
    // DATADIR line. Entries beyond max_systems are not written.
    for (int i = 0; i < max_systems; ++i)
        out << (i < entries.size() ? entries.at(i) : QString());
    out << QStringLiteral("DATADIR#:") + datadir;
    return out;
}

QString save_name(const QString &chosen)
{
    // Any four-character name starting with a dot, ".pfl" or otherwise, is replaced whole.
    if (chosen.size() == 4 && chosen.startsWith(QLatin1Char('.')))
        return QStringLiteral("246profile.pfl");
    return chosen;
}

bool save(const QString &path, const QStringList &entries, const QString &datadir, int max_systems)
{
    if (path.isEmpty())
        return false;
    return write_text_lines(save_name(path), profile_lines(entries, datadir, max_systems));
}

} // namespace profcreator
