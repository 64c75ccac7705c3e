#pragma once
#include "core/column_kind.h"

#include <QString>

class Grid;

// Repair of talkgroup IDs and CTCSS/DCS tones typed into the channel editor,
// and the hints it shows while they are typed. Nothing here refuses input: an
// ID that can't be repaired becomes "0", parts out of range are clamped, a
// tone is moved onto a table value.

// Trunk family of a system type code: 1 Motorola Type 1, 2 Motorola Type 2 and
// APCO 25, 3 EDACS, 4 LTR, 0 none (conventional, race, unknown codes).
int trunk_family(int type_code);

// The four family checks.
QString check_id_mot1(const QString &id);
QString check_id_mot2(const QString &id);
QString check_id_edacs(const QString &id);
QString check_id_ltr(const QString &id);

// The ID as the check of the type's family leaves it; empty for a type
// without a family. `type_code` is the type the system window's type list
// shows. *family (when given) receives the family.
QString verid(const QString &id, int type_code, int *family = nullptr);

// A tone moved onto the tables: without a point a DCS code ("67" -> "065",
// the highest code not above it), with a point the nearest CTCSS tone (a tie
// goes to the lower one). Callers pass only texts whose numeric value isn't 0.
QString versub(const QString &tone);

// Comment a new talkgroup line of a Motorola Type 2 system (type codes 3..7)
// gets when its ID carries a status in the low four bits: "4096+5=" and the
// status name. Empty when there is none. `type_code` is the system table's.
QString status_comment(const QString &id, int type_code);

// Format hint beside the edit bar's ID box.
QString id_format_hint(int type_code);

// Help text of a column in the status bar (panel 1); empty where a column has none.
QString column_help_text(ColKind kind, int syst_class);

// Everything the status bar shows for the grid's current column: panel 1
// the help, panels 4..6 the channel row count, the current row and the
// selection's end row.
struct ColumnHelp
{
    QString help;
    QString rows;
    QString row;
    QString row_sel;
};
ColumnHelp show_column_help(const Grid &g, int syst_class);
