#pragma once
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct AppState;

// Saving every open system at once: the user's Quick Save, and the program's
// automatic backup into a new time-stamped folder.

// File name of a system: its name made safe, "unknown" for an empty name, ".mem".
QString system_file_name(const QString &system_name);

// Backup folder of one automatic backup: "D" day "_T" hh_mm_ss (D7_T09_05_03).
QString backup_folder_name(const QDateTime &when);

// The paths one save has handed out, in order, and the same case folded.
struct SavePaths
{
    SavePaths() = default;
    explicit SavePaths(const QStringList &paths);
    bool taken(const QString &path) const { return folded.contains(path.toCaseFolded()); }
    void add(const QString &path);

    QStringList list;
    QSet<QString> folded;
};

// Makes `path` differ from every name already used in this run: each equal
// name met in order turns ".mem" into "_<j>.mem" (Fire.mem, Fire_1.mem,
// Fire_1_2.mem). A name that still matches one used, ignoring case, gets a
// further number until it is unique. The result is added to `used`.
QString unique_save_path(QString path, SavePaths &used);

struct QuickSaveResult
{
    QStringList written;   // paths written
    QStringList failed;    // paths that could not be written
    QStringList messages;  // what to tell about the failures, in order (none in an automatic backup)
    QString folder;        // backup folder of an automatic backup
};

// Writes the systems of `systems` (the tree's system nodes in the order they
// were added). With st.autobackup 1 it writes into a new folder under the
// backup folder and changes no file name of the image; otherwise each system
// goes to its own file or a new one in the data folder, which is recorded.
// The caller stores the editors into the image first.
QuickSaveResult quick_save_systems(AppState &st, const QList<int> &systems);
