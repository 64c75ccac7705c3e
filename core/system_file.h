#pragma once
#include "core/file_result.h"
#include "platform/prompts.h"

#include <QList>
#include <QString>

#include <utility>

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
