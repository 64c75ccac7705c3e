/*
 * Turns stored settings text into checked start-up values and handles start-up file chores. Each
 * *_from helper maps a text to a value in a fixed range, with a fallback. read_sort_codes and
 * read_serial_settings apply these helpers to the settings store and to com246.ini.
 * move_old_installation moves .ini files and history.txt out of the program folder, guarded by the
 * updatedV200 flag. The backup routines delete a folder only after safe_to_delete_tree accepts it;
 * that check refuses any folder that is or contains the home, root, program, documents or appdata
 * folder.
 */
#include "core/startup_rules.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "platform/folders.h"
#include "platform/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace startup {

namespace {

int whole(double v)
{
    // The test is negated so that NaN also returns 0. Values beyond ±1e9 are kept away from the
    // int cast.
    if (!(v > -1e9 && v < 1e9))
        return 0;
    return static_cast<int>(v);
}

// Canonical form of an existing path, or the cleaned absolute path otherwise.
QString canonical(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool same_path(const QString &a, const QString &b)
{
    // Two empty paths never count as the same, so one unset folder is not taken for another.
    return !a.isEmpty() && !b.isEmpty() && canonical(a) == canonical(b);
}

// Moves one file of the program folder into the settings folder; the source
// goes only when the copy is complete.
void move_file(const QString &from, const QString &to)
{
    if (!QFile::exists(from) || same_path(from, to))
        return;
    // Copying to a side file first means a failed copy leaves the existing target in place. The
    // source is removed only after the rename succeeds.
    const QString tmp = to + QStringLiteral(".moving");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return;
    QFile::remove(to);
    if (!QFile::rename(tmp, to)) {
        QFile::remove(tmp);
        return;
    }
    QFile::remove(from);
}

} // namespace

int panewidth_from(const QString &text)
{
    if (!num::is_numeric(text))
        return 1000;
    const double v = num::val(text);
    // Clamped to 1000 through 10000: "12000" gives 10000, while "500" and non-numeric text give
    // 1000.
    if (v < 1000)
        return 1000;
    if (v > 10000)
        return 10000;
    return whole(num::nearest(v));
}

int defgroupie_from(const QString &text)
{
    if (!num::is_numeric(text))
        return 10;
    const int v = whole(num::nearest(num::val(text)));
    // Out-of-range values fall back to 10 rather than being clamped: "25" gives 10, "3" gives 3.
    return v >= 1 && v <= 20 ? v : 10;
}

int winstate_from(const QString &text) { return num::val(text) == 2 ? 2 : 0; }

int winpos_from(const QString &text, int screen_extent)
{
    const double v = num::val(text);
    // The position must leave 500 units of the screen. With screen_extent 1920, 1400 is kept, but
    // 1500 gives 100, as do 0 and negative values.
    return v > 0 && v < screen_extent - 500 ? whole(v) : 100;
}

int winsize_from(const QString &text, int def)
{
    const double v = num::val(text);
    return v > 1000 && v < 1e9 ? whole(v) : def;
}

int sort_code_from(const QString &text, bool ascending, int def)
{
    if (!num::is_numeric(text))
        return def;
    const double v = num::val(text);
    const int c = whole(v);
    // A fractional value such as "3.5" is refused. Ascending codes are odd, 1 to 7, and descending
    // codes are even, 2 to 8, so "4" for an ascending key gives def.
    if (c != v)
        return def;
    const bool ok = ascending ? (c == 1 || c == 3 || c == 5 || c == 7) : (c == 2 || c == 4 || c == 6 || c == 8);
    return ok ? c : def;
}

bool autosort_from(const QString &text) { return text == QLatin1String("True"); }

void read_sort_codes(AppState &st)
{
    struct Code
    {
        const char *key;
        int *value;
        bool asc;
        int def;
    };
    const Code codes[] = {
        {"freq_asc", &st.freq_asc, true, 3}, {"freq_des", &st.freq_des, false, 4},
        {"mot_asc", &st.mot_asc, true, 3},   {"mot_des", &st.mot_des, false, 4},
        {"eda_asc", &st.eda_asc, true, 5},   {"eda_des", &st.eda_des, false, 6},
        {"ltr_asc", &st.ltr_asc, true, 5},   {"ltr_des", &st.ltr_des, false, 6},
    };
    const QString sub = QStringLiteral("sort");
    for (const Code &c : codes) {
        const QString key = QString::fromLatin1(c.key);
        // The 'x' appended to the default makes a missing key non-numeric, so it takes def.
        const QString text = st.settings->get_setting_sub(sub, key, QString::number(c.def) + QLatin1Char('x'));
        *c.value = sort_code_from(text, c.asc, c.def);
        // The checked code is written back, so the store holds a valid code after this runs.
        st.settings->save_setting_sub(sub, key, QString::number(*c.value));
    }
}

void read_serial_settings(AppState &st)
{
    const QString file = folders::join(st.dirs.settings_dir, QStringLiteral("com246.ini"));
    const int port = whole(num::val(read_ini_value(file, QStringLiteral("com"), QStringLiteral("port"), QStringLiteral("1"))));
    const int baud = whole(num::val(read_ini_value(file, QStringLiteral("com"), QStringLiteral("baud"), QStringLiteral("115200"))));
    // A port outside 1 to 99 gives 1, and a baud rate other than the five known values gives
    // 115200.
    st.comport = port >= 1 && port <= 99 ? port : 1;
    const bool known = baud == 9600 || baud == 19200 || baud == 38400 || baud == 57600 || baud == 115200;
    st.baudrate = known ? baud : 115200;
}

QString profile_to_load(const QString &loadlast, const QString &lastprofile)
{
    // Returns the stored name only when loadlast is exactly "1" and the name is neither empty nor
    // "0". Otherwise the empty result means no profile.
    if (loadlast != QLatin1String("1") || lastprofile.isEmpty() || lastprofile == QLatin1String("0"))
        return QString();
    return lastprofile;
}

void move_old_installation(AppState &st)
{
    // Proceeds only when the flag is exactly "0". A missing flag reads as "0x" and returns at
    // once.
    if (st.settings->get_setting(QStringLiteral("updatedV200"), QStringLiteral("0x")) != QLatin1String("0"))
        return;
    const Folders &d = st.dirs;
    // Skipped when the program folder is the settings folder, since each move would have nothing
    // to do.
    if (!d.program.isEmpty() && !d.settings_dir.isEmpty() && !same_path(d.program, d.settings_dir)) {
        const QDir prog(d.program);
        QStringList inis;
        for (const QString &name : prog.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (name.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive))
                inis << name;
        for (const QString &name : inis)
            move_file(folders::join(d.program, name), folders::join(d.settings_dir, name));
        if (!inis.isEmpty())
            st.softoptions[19] = 1;
        move_file(folders::join(d.program, QStringLiteral("history.txt")), folders::join(d.settings_dir, QStringLiteral("history.txt")));
    }
    // The flag is written even when the folders were skipped or a move failed.
    st.settings->save_setting(QStringLiteral("updatedV200"), QStringLiteral("1"));
}

bool safe_to_delete_tree(const QString &path, const Folders &dirs)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isDir() || fi.isSymLink())
        return false;
    const QString target = canonical(path);
    if (target.isEmpty() || QDir(target).isRoot())
        return false;
    const QStringList guarded = {QDir::homePath(), QDir::rootPath(), dirs.program, dirs.documents, dirs.appdata};
    for (const QString &g : guarded) {
        const QString c = canonical(g);
        if (c.isEmpty())
            continue;
        // A guarded folder equal to the target, or lying below it, blocks deletion. With documents
        // at /home/u/Documents, the target /home/u is refused.
        if (c == target || c.startsWith(target + QLatin1Char('/')))
            return false;
    }
    return true;
}

int prune_backup_folder(const QString &folder, int keep, const Folders &dirs)
{
    if (folder.isEmpty() || keep < 0 || !safe_to_delete_tree(folder, dirs))
        return 0;
    const QString base = canonical(folder);
    QFileInfoList subs = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    if (subs.size() <= keep)
        return 0;
    // Sorts oldest first by modification time, then by name for equal times, so the loop below
    // takes the oldest excess folders.
    std::stable_sort(subs.begin(), subs.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb)
            return ta < tb;
        return a.fileName() < b.fileName();
    });
    int deleted = 0;
    // With keep 20 and 23 subfolders, the three oldest are candidates. A skipped candidate is not
    // replaced by a newer folder.
    const int excess = static_cast<int>(subs.size()) - keep;
    for (int i = 0; i < excess; ++i) {
        const QFileInfo &sub = subs.at(i);
        // Only real subfolders directly below the backup folder are ever deleted.
        if (sub.isSymLink() || canonical(sub.absolutePath()) != base || !safe_to_delete_tree(sub.absoluteFilePath(), dirs))
            continue;
        if (folders::delete_folder(sub.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

void prune_backups(const Folders &dirs, const QString &user_backup_dir)
{
    if (!dirs.program.isEmpty())
        prune_backup_folder(folders::join(dirs.program, QStringLiteral("backup")), 20, dirs);
    prune_backup_folder(user_backup_dir, 100, dirs);
}

void clear_backup_folders(const Folders &dirs)
{
    auto renew = [&](const QString &folder) {
        if (!safe_to_delete_tree(folder, dirs))
            return;
        // The folder is deleted and recreated empty, and only after the check has passed.
        folders::delete_folder(folder);
        folders::make_dir(folder);
    };
    if (!dirs.program.isEmpty())
        renew(folders::join(dirs.program, QStringLiteral("backup")));
    // Skipped when backup_dir is the program folder itself, a path safe_to_delete_tree would
    // refuse anyway.
    if (!same_path(dirs.backup_dir, dirs.program))
        renew(dirs.backup_dir);
}

} // namespace startup
