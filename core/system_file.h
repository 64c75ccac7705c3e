#pragma once
#include "core/file_result.h"
#include "core/image.h"
#include "platform/prompts.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

struct AppState;

// System files (.mem): one system of the image per file.

// Writes the slot's system (records, the channel working file, trunk rows and
// band plan). The file is replaced only when the new one is complete. On a
// failure outside an automatic backup save.err gets a record and a backup copy
// goes to the user data folder (FileResult::backup); the caller shows
// message_text() of the result. False when the file was not written.
FileResult save_memfile(AppState &st, const QString &path, int slot);
// Saves each (path, slot) as save_memfile does, the files written several at
// a time. One result for each, in the same order.
QList<FileResult> save_memfiles(AppState &st, const QList<std::pair<QString, int>> &files);

// Reads a system file into the slot's records and working file: Missing when
// the file is not there, NotCompatible when it is refused and TooLarge
// when it is too large to read (too_large); neither changes anything.
FileResult load_memfile(AppState &st, const QString &path, int slot);

// A system file read and taken apart but not yet stored in a slot: what
// load_memfile does in two steps, so that many files can be read at once.
struct MemFileContent
{
    MemFileContent() { result.status = FileResult::Status::Missing; }
    FileResult result; // Done, or why the file can't be stored
    Image::SysRecord sys;
    Image::TrsRecord trs;
    std::vector<Image::GroupRecord> groups; // groups 1.. (cars in a race system)
    QStringList work;                       // the channel section: the slot's working file
    QString written_to;                     // the working file it was written to, if any
    std::vector<Image::TrunkRow> trunk;     // rows 1.. when the file has them
    int trunk_cols = 0;
    unsigned row1_cols = 0;                 // the columns of row 1 the file gives
    Image::BandRecord bandplan;
};
// Reads one system file; touches nothing else. Safe on any thread.
MemFileContent read_memfile(const QString &path);
// Reads the files several at a time; one content for each, in the same order.
// The channel section of each file that can be stored is also written as the
// working file of the slot it is to go to (first_slot, first_slot + 1, ...),
// so that store_memfile need not write it there.
QList<MemFileContent> read_memfiles(const AppState &st, const QStringList &paths, int first_slot);
// Stores what was read into the slot as load_memfile does (a content that
// is not Done changes nothing and is returned as it is).
FileResult store_memfile(AppState &st, MemFileContent &&content, int slot);

// Appends a record to log/save.err in the work folder.
void log_save_error(const AppState &st, int error, const QString &path, int slot);

// Name of the backup written after a failed save: hhmmss "D" mmddyyyy ".mem".
QString failed_save_backup_path(const AppState &st);

// The save and open choosers for system files: empty when cancelled; ".mem"
// appended unless the name already has it (any case).
QString ask_mem_save(const AppState &st, ui::Prompts &prompts);
QString ask_mem_open(const AppState &st, ui::Prompts &prompts);
// The same for scanner settings files: action 1 open, 2 save.
QString ask_config_file(const AppState &st, int action, ui::Prompts &prompts);

// The error numbers the save reports.
enum SaveError { kErrBadName = 52, kErrPathNotFound = 76, kErrAccess = 75 };
