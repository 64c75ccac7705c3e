#pragma once
#include <QString>
#include <QStringList>

struct AppState;
struct Folders;

// The start-up and shutdown rules of the main program that need no window:
// settings ranges, serial settings, the move of an older installation and the
// pruning of the automatic backup folders.
namespace startup {

// panewidth in twips: 1000..10000; a text that is not a number gives 1000.
int panewidth_from(const QString &text);
// defgroupie: 1..20, anything else 10.
int defgroupie_from(const QString &text);
// winstate: 2 maximised, anything else 0 (normal).
int winstate_from(const QString &text);
// winleft / wintop: taken when above 0 and below screen extent - 500 (twips), else 100.
int winpos_from(const QString &text, int screen_extent);
// winwidth / winheight: taken when above 1000, else the default.
int winsize_from(const QString &text, int def);
// A grid sort code: ascending 1, 3, 5, 7; descending 2, 4, 6, 8; else the default.
int sort_code_from(const QString &text, bool ascending, int def);
// "AutoSort By Name": checked for "True" (the reading default, so also when nothing is stored).
bool autosort_from(const QString &text);

// Reads the eight sort codes of subkey "sort", repairs them and writes them back.
void read_sort_codes(AppState &st);

// Serial settings from com246.ini in settings_dir: "port" and "baud" of [com],
// the whole number at the start of each value. A missing file gives port 1 at
// 115200; a port outside 1..99 or an unknown speed gives those defaults too.
void read_serial_settings(AppState &st);

// The profile start-up opens: empty unless loadlast is "1" and lastprofile is set (not "0").
QString profile_to_load(const QString &loadlast, const QString &lastprofile);

// One-time move of an older installation: when `updatedV200` is not 1, every
// "*.ini" of the program folder goes to the settings folder (software option 19
// becomes 1 when there was one), then history.txt; `updatedV200` becomes 1.
// A file is deleted from the program folder only after it was copied.
void move_old_installation(AppState &st);

// True when a folder may be deleted with everything in it: a real folder that is
// not a root, not the home folder, not the program, documents or application-data
// folder and not above any of them.
bool safe_to_delete_tree(const QString &path, const Folders &dirs);

// Deletes the oldest subfolders of a backup folder until at most `keep` remain.
// The folder itself stays. Returns the number of subfolders deleted.
int prune_backup_folder(const QString &folder, int keep, const Folders &dirs);

// Start-up pruning: the program folder's "backup" keeps 20 subfolders, the
// per-user backup folder 100.
void prune_backups(const Folders &dirs, const QString &user_backup_dir);

// "Clear All Backup Files": empties the program folder's "backup" and the
// backup folder; a backup folder that is the program folder is left alone.
void clear_backup_folders(const Folders &dirs);

} // namespace startup
