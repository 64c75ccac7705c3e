#pragma once
#include <QString>
#include <QStringList>

struct AppState;

// The radio's fixed value tables. They are built on first use and never
// change afterwards, so every caller may hold on to the references.

// Index 0..51: "0", the 50 CTCSS tones "67.0".."254.1", "0".
const QStringList &ctcss_table();
// Index 0..104: the 104 DCS codes "023".."754", then the empty text.
const QStringList &dcs_table();
// Index = the scanner's tone code 0..255: codes 64..113 hold the CTCSS tones,
// codes 128..231 the DCS codes, every other code the empty text. Code 127
// ("Search") is not in the table; the scanner link handles it itself.
const QStringList &tonecode_table();
// Index = system type code 0..13 ("Conventional" .. "Mot. Apco 25"); type 14 has no entry.
const QStringList &systype_names();
// Index 1..15: name of the status in the low four bits of a Motorola talkgroup
// ID (ID mod 16); entry 0 is empty.
const QStringList &tgstatus_names();

// Tone text of a scanner tone code; empty for a code without a tone.
QString tonecode_text(int code);
// The tone code whose text equals `text` exactly, searched in 64..113 and
// 128..231; -1 when there is none (the empty text and "Search" included).
int tonecode_find(const QString &text);

// Default channel data in defdata.ini of the settings folder: eight use flags,
// then eight values, one integer per line.
QString defdata_path(const AppState &st);
// Without the file every item is in use with value 0. A use flag other than
// 0/1 and a value outside the item's list read as 0; lines missing at the end
// leave their entries as they were. Never shows a message.
void load_defdata(AppState &st);
// Writes the file; false when it can't be written (callers ignore that).
bool save_defdata(const AppState &st);
// Highest value item 0..7 takes (its list in the default data dialog runs 0..max).
int defdata_max_value(int item);
