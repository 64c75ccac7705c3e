#pragma once
#include <QString>

struct AppState;

// Operations on the scanner image that keep its tables consistent.

// Empties one slot (working file, file name, band plan, groups, system and trunk
// records, trunk rows' columns 0..3). A slot above max_systems is left alone.
void clear_system(AppState &st, int slot);
// Empties the whole image and deletes every working file; prev_syst becomes 0.
void clear_alldata(AppState &st);
// Every system quick key on.
void init_sysqkeys(AppState &st);
// Removes the system quick key of every system; the status string stays.
void clear_sysqkeys(AppState &st);

enum class SystemKind { Conventional = 0, Trunk = 1 };
// Table side of a new system in a free slot: groups, system and trunk
// records and the default custom band plan.
void add_system(AppState &st, const QString &prefix, int group_count, int slot, SystemKind kind);

// Start-up system 1 of an empty image.
void prepare_startup_system(AppState &st);
// Sets the default custom band plan of a slot.
void set_default_bandplan(AppState &st, int slot);
