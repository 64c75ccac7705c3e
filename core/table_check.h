#pragma once
#include <QString>

class Grid;
struct SoftBandplan;

// The channel editor's table check and band-plan check. Both work on one
// group grid (row 0 headings, column 0 channel numbers, columns by the fixed
// positions of the layout of `syst_class`) and never refuse or report
// anything: they blank, repair and cut.

// Normalises a group grid in place before it is stored, saved, printed or
// sent. Lines without a frequency (numeric value 0) or, in trunk grids,
// without a talkgroup ID (empty or holding ".") are blanked; every other line
// is repaired column by column, and every free text loses its double quotes
// and commas. `type_code` is the system's type code (sysf::type).
void check_memtab(Grid &g, int syst_class, int type_code);

// Applies the enabled rules whose range holds `freq` to row `row`: Mode
// (column 10) and Step (column 9) as the rule's indexes say. Rules run in
// order, so the higher-numbered of overlapping rules decides.
void check_bandplan(Grid &g, int row, const QString &freq, const SoftBandplan &plan);

// "Check Table using Bandplan" on one grid: conventional systems only; each
// row in turn becomes the current row and is checked with its Frequency.
// The selection ends on the last row.
void check_table_bandplan(Grid &g, int syst_class, const SoftBandplan &plan);
