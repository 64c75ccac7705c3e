#pragma once
#include <QString>
#include <QStringList>
#include <array>

struct Image;

// The on/off status of the 100 system quick keys (`sysqkeys`) and the 100 key
// boxes that show it. The string runs in the scanner's page order: ten blocks
// of ten, block b holding keys 10b+1 .. 10b+9 and then 10b. Box c (0..99)
// shows position c+1, so row r of boxes reads 10r+1 .. 10r+9, 10r.
namespace sysqk {

constexpr int kKeys = 100;
using Flags = std::array<bool, kKeys>;

// Key 0..99 of position p (1..100): p, or p-10 when p is a multiple of 10.
int key_at_position(int p);
// Position 1..100 of key k (0..99); 0 for a key out of range.
int position_of_key(int k);
// Caption of box c: the key number it stands for.
QString box_caption(int box);

// Box c ticked when character c+1 of the status is "1" ("0", "2", anything
// else or a missing character leave it unticked).
Flags ticked_from(const QString &sysqkeys);
// The status the boxes stand for: "1" ticked, "2" not; never "0".
QString make_string(const Flags &ticked);

// Boxes whose key at least one system of slots 1..max_systems uses (sysf::qkey
// holds key + 1; empty, "0" or a text that is no number marks nothing).
Flags used_boxes(const Image &image, int max_systems);
// "key:name" of every system that uses `key`, sorted as a sorted list shows
// them (letter case ignored).
QStringList systems_of_key(const Image &image, int max_systems, int key);

// A status as the scanner reports it: exactly 100 characters of "0", "1", "2".
bool is_status(const QString &text);
// Boxes of a status read from the scanner: ticked for "1"; marked as used for
// "1" and "2" (the scanner reports "0" for a key that no system uses).
Flags ticked_from_read(const QString &status);
Flags used_from_read(const QString &status);

} // namespace sysqk
