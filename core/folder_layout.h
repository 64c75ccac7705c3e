#pragma once

struct AppState;

// The folder layout of the program's files.

// Per-user layout: work folder under the application-data folder, data,
// backup and recordings folders under the documents folder. Creates the
// folders in their order; a folder that can't be made is skipped.
void make_user_layout(AppState &st);

// Program-folder layout (software option 19 off): work, settings, user data
// and backup folders become the program folder, the data folder its "data".
void make_program_layout(AppState &st);
