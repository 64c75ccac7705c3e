#pragma once
#include "core/grid.h"

#include <QString>

struct Image;

// Copy and paste of systems and groups inside the scanner image. Nothing goes
// through the desktop clipboard: a system copy is a reference to its slot, a
// group copy a snapshot of its grid and record.
namespace sysclip {

// True when a group copied from a system of type `source_type` may go into a
// system of type `target_type` (type codes as text): both must hold the same
// kind of lines. Conventional and race lines go together; talkgroup IDs only
// within their family (Motorola Type 1; Motorola Type 2 and APCO 25; EDACS; LTR).
bool group_paste_allowed(const QString &target_type, const QString &source_type);

// The message of a refused paste.
QString type_refused_text();

// The group clipboard (`form_clip`).
class GroupClipboard
{
public:
    bool filled() const { return m_filled; }
    // Takes the grid's row and column counts and the cells of its channel
    // rows (every column); the heading row is not copied.
    void copy_from(const Grid &g, const QString &source_type, const QString &name, const QString &qkey);
    // The grid takes the clipboard's counts and cells; its heading row stays.
    void paste_into(Grid &g) const;

    QString source_type() const { return m_type; }
    QString name() const { return m_name; }
    QString qkey() const { return m_qkey; }

private:
    Grid m_grid;
    QString m_type, m_name, m_qkey;
    bool m_filled = false;
};

// The system remembered by "Copy System": a slot and what it held then.
class SystemCopy
{
public:
    void remember(const Image &img, int slot);
    // The remembered slot; 0 when none, or when the slot was emptied since.
    int source(const Image &img) const;
    void forget() { m_slot = 0; }

private:
    int m_slot = 0;
    unsigned m_generation = 0;
};

// Paste System's table side: every table of the source slot (system and
// trunk records, band plan, trunk frequencies, every group record) copied to
// the target slot, which belongs to no system file and counts as changed.
void copy_system_tables(Image &img, int source, int target);

} // namespace sysclip
