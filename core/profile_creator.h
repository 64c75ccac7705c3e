#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The profile creator's rules: a profile is put together from system file
// paths without loading any of them, and written as a plain list.
namespace profcreator {

// The .mem files of a folder (letter case of the extension ignored), by name.
QStringList mem_files(const QString &folder);

// The profile entry of a file of the folder.
QString entry_path(const QString &folder, const QString &name);

// Appends the entries of the named files of the folder; no limit.
void add_files(QStringList &entries, const QString &folder, const QStringList &names);

// "Import All": appends the first files of the folder, as many as leave at most
// `max_systems` entries. Returns how many were added.
int import_all(QStringList &entries, const QString &folder, const QStringList &files, int max_systems);

// A drop adds files only while the list holds no more than max_systems entries.
bool drop_allowed(const QStringList &entries, int max_systems);

// Removes the entries at the given rows.
void remove_rows(QStringList &entries, const QList<int> &rows);

// "Clean Up": removes, from the last to the first, the entries that name a
// missing file in an existing folder. Entries that exist, or whose folder is
// gone, or that are no file name at all, stay. Returns how many went.
int clean_up(QStringList &entries);

struct Draft
{
    bool readable = false;
    QStringList entries;
    QString datadir; // of the file's last line when that is a "DATADIR#" line, else empty
};

// Reads a profile for further editing: every line after the first that is
// not empty and is no "DATADIR#" line is an entry, as it stands.
Draft read_draft(const QString &path);

// The profile as the creator writes it: header, exactly max_systems entry
// lines (the first max_systems entries, then empty lines) and the data folder line.
QStringList profile_lines(const QStringList &entries, const QString &datadir, int max_systems);

// The name the file is saved under: a bare ".xxx" becomes "246profile.pfl".
QString save_name(const QString &chosen);

// Writes the profile; false when it could not be written (an existing file then stays as it was).
bool save(const QString &path, const QStringList &entries, const QString &datadir, int max_systems);

} // namespace profcreator
