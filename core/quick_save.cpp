/*
 * Saves a set of system slots to .mem files in one pass, either over their own files or into a
 * fresh backup folder. A path is chosen for each slot and made unique through a SavePaths record
 * of this run's paths. All paths go to save_memfiles together, and the results, taken in the same
 * order, are split into written and failed.
 */
#include "core/quick_save.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/system_file.h"
#include "core/validators.h"
#include "platform/folders.h"
#include "platform/timing.h"

QString system_file_name(const QString &system_name)
{
    const QString base = safe_filename(system_name + QStringLiteral(".mem"));
    // Only a name that is nothing but the extension after safe_filename becomes "unknown.mem".
    return base == QLatin1String(".mem") ? QStringLiteral("unknown.mem") : base;
}

QString backup_folder_name(const QDateTime &when)
{
    return safe_filename(QStringLiteral("D") + QString::number(when.date().day()) + QStringLiteral("_T") +
                         when.time().toString(QStringLiteral("HH:mm:ss")));
}

SavePaths::SavePaths(const QStringList &paths)
{
    for (const QString &p : paths)
        add(p);
}

void SavePaths::add(const QString &path)
{
    // list keeps the exact order that the renaming rule walks; folded lets taken() ignore letter
    // case.
    list << path;
    folded.insert(path.toCaseFolded());
}

QString unique_save_path(QString path, SavePaths &used)
{
    int j = 0;
    // path changes as the loop goes, so later used names are compared with the renamed path.
    // Example: with Fire.mem and Fire_1.mem used, Fire.mem becomes Fire_1.mem, then Fire_1_2.mem.
    for (const QString &u : used.list) {
        if (u == path) {
            ++j;
            path.replace(QLatin1String(".mem"), QStringLiteral("_%1.mem").arg(j));
        }
    }
    // What the rule above leaves equal (other letter case, ".MEM") still must not collide.
    if (used.taken(path)) {
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        // The number goes before the last dot only when that dot lies in the file name and not in
        // a folder. Example: with "/d/Fire.mem" used, "/d/FIRE.MEM" becomes "/d/FIRE_1.MEM".
        const QString stem = dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path;
        const QString ext = dot > path.lastIndexOf(QLatin1Char('/')) ? path.mid(dot) : QString();
        int k = 1;
        QString candidate;
        do {
            candidate = stem + QStringLiteral("_%1").arg(k++) + ext;
        } while (used.taken(candidate));
        path = candidate;
    }
    used.add(path);
    return path;
}

QuickSaveResult quick_save_systems(AppState &st, const QList<int> &systems)
{
    QuickSaveResult res;
    const bool backup = st.autobackup == 1;
    QString dir;
    if (backup) {
        res.folder = backup_folder_name(timing::now());
        folders::make_dir(st.dirs.backup_dir);
        dir = folders::join(st.dirs.backup_dir, res.folder);
        folders::make_dir(dir);
    }
    SavePaths used;
    QList<std::pair<QString, int>> files;
    for (int slot : systems) {
        if (slot < 1 || slot > st.max_systems())
            continue;
        // A backup ignores the stored file name and always builds one from the system name in the
        // backup folder.
        QString path = backup ? QString() : st.image.memfiles[slot][0];
        if (path.isEmpty()) {
            const QString name = system_file_name(st.image.sysdata[slot][sysf::name]);
            if (backup) {
                path = folders::join(dir, name);
            } else {
                folders::make_dir(st.dirs.datadir);
                path = folders::join(st.dirs.datadir, name);
            }
        }
        // Each slot is paired with its path so that each result can be traced back to its slot.
        files.append({unique_save_path(path, used), slot});
    }
    const QList<FileResult> saved = save_memfiles(st, files);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto &[path, slot] = files[i];
        if (saved[i]) {
            res.written << path;
        } else {
            res.failed << path;
            const QString text = message_text(saved[i]);
            if (!text.isEmpty())
                res.messages << text;
        }
        // The path is recorded for the slot whether or not it was written.
        if (!backup) {
            st.image.memfiles[slot][0] = path;
            st.image.memfiles[slot][1] = QStringLiteral("1");
        }
    }
    return res;
}
