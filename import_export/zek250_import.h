#pragma once
#include <QString>
#include <functional>

struct AppState;
class QWidget;

// Bank files of the ZEK250 edition (".mem", ten banks of 100 channels): each
// bank becomes a conventional system for its conventional channels and a
// trunk system for its trunk frequencies, in free slots.
struct Zek250Host
{
    // Lowest free slot (no system node), 0 when none.
    std::function<int()> free_system_index;
    // Adds the system node of the slot with its group nodes, so that the slot
    // is taken for the next free_system_index.
    std::function<void(int slot)> add_system_nodes;
    // The channel editor's list of typed names.
    std::function<void(const QString &name)> add_autocomplete;
};

// False when the file is missing or not a ZEK250 file ("File is not ZEK250
// format file" is shown for the latter). Banks for which no slot is free are
// left out with one message.
bool import_zek250(AppState &st, const QString &path, const Zek250Host &host, QWidget *parent = nullptr);
