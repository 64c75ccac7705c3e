#pragma once

struct AppState;

// The automatic backup: every open system saved into a new time-stamped folder
// under backup_dir, silently, without changing which file a system belongs to
// (form_freq.quick_save with autobackup 1). The caller sets autobackup.
// For now this writes nothing: the system file writer comes with the system
// file commands, which put the save in here.
void quick_save_all_backup(AppState &st);
