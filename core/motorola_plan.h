#pragma once
#include "core/image.h"

#include <QString>
#include <QStringList>
#include <array>

// The Motorola custom band plan of one trunked system (type 14): six rows of
// lower and upper frequency, step and offset in the system's band plan record
// (row r at fields 4r+1..4r+4). These are the rules of the "Motorola Custom
// Plan:" dialog.
namespace motplan {

constexpr int kRows = 6;
constexpr int kMinOffset = -1024;
constexpr int kMaxOffset = 1024;

// The 32 steps in kHz a row may have: every multiple of 5 and of 6.25 kHz up to 100.
const QStringList &step_list();
// Entry of the step list a stored step stands for: its exact text, else the
// entry of equal numeric value ("12.5" is "12.50"); -1 for none (empty, 0,
// or a value not on the list).
int step_index(const QString &stored);

struct Row
{
    QString lower;
    QString upper;
    int step = -1;   // index into step_list(), -1 none selected
    QString offset;
};
using Rows = std::array<Row, kRows>;

// The dialog's rows as loaded from a band plan record.
Rows load_rows(const Image::BandRecord &rec);

enum class Preset { Rebanded, Standard800, Splinter800 };
// Empties every row's frequencies and offset (steps stay as chosen), then
// fills the preset's rows with step "25.0".
void apply_preset(Rows &rows, Preset preset);

// An offset kept within -1024..1024 as a whole number; empty stays empty.
QString clamp_offset(const QString &offset);
// "Ok": frequencies through check_freq, offsets clamped, and the six rows
// written into the record (an unselected step as the empty text).
void store_rows(Rows &rows, Image::BandRecord &rec);

// Keys the boxes take: control codes 0..23 except Enter, "-" and digits;
// the frequency boxes also ".".
bool freq_key(int code);
bool offset_key(int code);

} // namespace motplan
