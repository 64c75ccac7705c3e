/*
 * Fills the folder paths in AppState::dirs for one of two layouts and creates those folders on
 * disk. make_user_layout takes the platform's documents, application-data and program folders and
 * adds the edition key to each per-user path. make_program_layout reads d.program as it stands,
 * which make_user_layout sets, and points the work, settings, user-data, backup and data paths at
 * it.
 */
#include "core/folder_layout.h"

#include "core/appstate.h"
#include "platform/folders.h"

void make_user_layout(AppState &st)
{
    Folders &d = st.dirs;
    const QString key = st.edition.edition_key;
    d.documents = folders::special_folder(folders::Special::Documents);
    d.appdata = folders::special_folder(folders::Special::AppData);
    d.program = folders::special_folder(folders::Special::Program);

    d.work_dir = d.appdata + QStringLiteral("/Vurel/") + key;
    d.settings_dir = d.work_dir + QStringLiteral("/settings");
    d.userdata_dir = d.documents + QStringLiteral("/My Scanner Data Files/") + key;
    d.backup_dir = d.documents + QStringLiteral("/My Scanner Data Files/Backup/") + key;
    d.rec_dir = d.documents + QStringLiteral("/My Scanner Recordings/") + key;
    // A data or database folder that is already chosen is kept; only an empty one gets the
    // default.
    if (d.datadir.isEmpty())
        d.datadir = d.userdata_dir;
    if (d.uasddir.isEmpty())
        d.uasddir = d.documents + QStringLiteral("/UASD_DataBase/UASD_Systems");

    // In this list each parent folder comes before its children.
    folders::make_dir(d.appdata + QStringLiteral("/Vurel"));
    folders::make_dir(d.work_dir);
    for (const char *sub : {"settings", "data", "temp", "audio", "test", "log"})
        folders::make_dir(folders::join(d.work_dir, QString::fromLatin1(sub)));
    // Recordings folders are made only when is_pro is exactly 1, although rec_dir is set for every
    // edition.
    if (st.edition.is_pro == 1) {
        folders::make_dir(d.documents + QStringLiteral("/My Scanner Recordings"));
        folders::make_dir(d.rec_dir);
    }
    folders::make_dir(d.documents + QStringLiteral("/My Scanner Data Files"));
    folders::make_dir(d.userdata_dir);
    folders::make_dir(d.documents + QStringLiteral("/My Scanner Data Files/Backup"));
    folders::make_dir(d.backup_dir);
}

void make_program_layout(AppState &st)
{
    Folders &d = st.dirs;
    for (const char *sub : {"temp", "data", "audio", "backup", "log"})
        folders::make_dir(folders::join(d.program, QString::fromLatin1(sub)));
    d.work_dir = d.program;
    d.settings_dir = d.program;
    d.userdata_dir = d.program;
    d.backup_dir = d.program;
    // Unlike the user layout, datadir is overwritten here even when it was already set; rec_dir
    // and uasddir keep their values.
    d.datadir = d.program + QStringLiteral("/data");
}
