#pragma once
#include <QString>

struct AppState;

// Path of the channel working file of a slot: work folder "temp/temp<n>.txt".
QString channel_workfile(const AppState &st, int slot);
// The file of the same name in the program folder's "temp" folder.
QString program_workfile(const AppState &st, int slot);
// Deletes a slot's working file in both temp folders; a missing file is ignored.
void delete_workfile(const AppState &st, int slot);
// Deletes every working and scratch file in both temp folders.
void kill_tempfiles(const AppState &st);
