#pragma once
#include "core/image.h"
#include "core/numtext.h"

#include <QString>

// Field numbers of the image records (core/image.h) and small getters for the
// fields that hold a number or a flag. Every field is stored as text: a flag
// is "1" on and "0" off (empty when never set), a number its decimal text.
// Field 0 of the system, trunk and group records and column 0 of a trunk
// frequency row receive the line keyword when a system file is read; they
// are never written to a file.

// sysdata[slot][field]: the system settings.
namespace sysf {
constexpr int tag = 0;             // line keyword after a system file read
constexpr int name = 1;            // system name (16 characters at most)
constexpr int qkey = 2;            // system quick key stored as key + 1 ("1".."100"); "0" or empty: none
constexpr int lockout = 3;         // flag: system locked out
constexpr int hold = 4;            // system hold time, seconds ("2" in a new system)
constexpr int delay = 5;           // channel delay time, list position 0..5 ("2" in a new system)
constexpr int attenuator = 6;      // flag: attenuator on
constexpr int data_skip = 7;       // flag: data skip on
constexpr int alert = 8;           // flag: alert (kept, not offered by this scanner)
constexpr int carried9 = 9;        // carried through files as read; "0" in a new system
constexpr int type = 10;           // system type code 0..14 (sysparams::type_entries order)
constexpr int cls = 11;            // system class: "1" conventional, "2" trunk, "3" race
constexpr int web_page = 12;       // address of the system's web page
constexpr int carried13 = 13;      // carried through files as read; "10" in a new system
constexpr int group_qkeys = 14;    // group quick key status, ten characters "1" on, "2" off, "0" unused
constexpr int trunk_mode = 15;     // modulation of a trunk system, list position 0..2
constexpr int apco_mode = 16;      // APCO25 mode, list position 0..2
constexpr int apco_threshold = 17; // APCO25 threshold 0..20 ("8" in a new system)
constexpr int location = 18;       // location text
constexpr int callsign = 19;       // callsign text
constexpr int carried20 = 20;      // carried through files as read
} // namespace sysf

// trsdata[slot][field]: the trunk settings.
namespace trsf {
constexpr int tag = 0;         // line keyword after a system file read
constexpr int id_search = 1;   // "0" ID scan, "1" ID search
constexpr int status_bit = 2;  // flag: Motorola status bit on
constexpr int end_code = 3;    // Motorola end code, list position 0..1 ("1" detect)
constexpr int afs_decimal = 4; // EDACS ID format, list position 0..1 ("1" decimal)
constexpr int icall = 5;       // I-call, list position 0..2
constexpr int cc_only = 6;     // flag: control channel only
constexpr int fleet_map = 7;   // Motorola type 1 fleet map, list position (17 custom)
constexpr int custom_map = 8;  // custom fleet map, eight size codes
constexpr int alert_tone = 18; // alert tone 0..9
constexpr int alert_level = 19; // alert level 0..15
constexpr int end_tone = 20;   // Motorola digital end tone, list position 0..1
// Three base rows (row 0..2) of a Motorola VHF/UHF system: base frequency
// (MHz text), step (kHz text) and offset (380..759).
constexpr int kBaseRows = 3;
constexpr int base_freq(int row) { return 9 + 3 * row; }
constexpr int base_step(int row) { return 10 + 3 * row; }
constexpr int base_offset(int row) { return 11 + 3 * row; }
} // namespace trsf

// groupdata[slot][group][field]: a group (a car in a race system).
namespace grpf {
constexpr int has_channels = 0; // flag: the group's grid has a line (set by the counts timer)
constexpr int name = 1;         // group name (16 characters at most)
constexpr int carried2 = 2;     // carried through files as read; "10" for a group the imports fill
constexpr int qkey = 3;         // group quick key, list index: "1".."9", "10" for key 0; "0" or empty: none
constexpr int lockout = 4;      // flag: group locked out
constexpr int in_use = 5;       // flag: the group is in use (its tab shows)
} // namespace grpf

// trunkfreqs[slot][row][column]: a trunk frequency row (rows 1..200).
namespace trkf {
constexpr int tag = 0;      // line keyword of row 1 after a system file read
constexpr int freq = 1;     // frequency, MHz text ("0851.1250")
constexpr int name = 2;     // name of the frequency
constexpr int lcn = 3;      // logical channel number (EDACS and LTR types)
constexpr int carried4 = 4; // carried through files as read
constexpr int carried5 = 5; // carried through files as read
} // namespace trkf

// bandplan[slot][field]: six rows (row 0..5) of lower and upper frequency,
// step and offset of the custom band plan.
namespace bandf {
constexpr int kRows = 6;
constexpr int lower(int row) { return 4 * row + 1; }
constexpr int upper(int row) { return 4 * row + 2; }
constexpr int step(int row) { return 4 * row + 3; }
constexpr int offset(int row) { return 4 * row + 4; }
} // namespace bandf

// ---- getters ---------------------------------------------------------------

// A flag field: true only for "1".
inline bool field_on(const QString &field) { return field == QLatin1String("1"); }
// Text of a flag as stored.
inline QString flag_text(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// System type code; 0 for an empty or unreadable field.
inline int sys_type(const Image::SysRecord &s) { return num::ival(s[sysf::type]); }
// Layout class of the stored class: 0 conventional, 1 trunk, 2 race; -1 for
// anything else (a slot never used).
inline int sys_class(const Image::SysRecord &s)
{
    const QString &c = s[sysf::cls];
    if (c == QLatin1String("1"))
        return 0;
    if (c == QLatin1String("2"))
        return 1;
    if (c == QLatin1String("3"))
        return 2;
    return -1;
}
inline bool is_race(const Image::SysRecord &s) { return s[sysf::cls] == QLatin1String("3"); }
inline bool sys_flag(const Image::SysRecord &s, int field) { return field_on(s[field]); }

inline bool group_in_use(const Image::GroupRecord &g) { return field_on(g[grpf::in_use]); }
inline bool group_lockout(const Image::GroupRecord &g) { return field_on(g[grpf::lockout]); }
