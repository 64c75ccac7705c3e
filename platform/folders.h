#pragma once
#include <QString>

// The user's special folders and the program folder. Tests point them at
// private folders with set_override.
namespace folders {

enum class Special { Documents = 5, AppData = 26, Program = 0 };

// Path of the folder without a trailing separator, or empty when unknown.
QString special_folder(Special which);
void set_override(Special which, const QString &path);
void clear_overrides();

// Creates the folder (and its parents); false when it can't be made. An
// existing folder counts as success.
bool make_dir(const QString &path);
// Deletes the folder with everything in it, read-only files included.
bool delete_folder(const QString &path);
// Number of direct subfolders, 0 for a missing folder.
int subfolder_count(const QString &path);

// Joins folder and name with the separator the program uses in its paths.
QString join(const QString &dir, const QString &name);

} // namespace folders
