#pragma once

struct AppState;

// The automatic backup: every open system saved into a new time-stamped folder
// under backup_dir, silently, without changing which file a system belongs to
// (form_freq.quick_save with autobackup 1, which it sets for its duration).
// Nothing without a main window over this state.
void quick_save_all_backup(AppState &st);
