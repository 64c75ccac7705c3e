#pragma once
#include <QString>
#include <QStringList>
#include <array>

struct Image;
class Grid;

// The rules of the system parameters window as plain code: the system types
// and what each one shows, the fill and the store of the system and trunk
// records, fleet maps, base configurations, the quick-key board and the
// small text rules of the name box. The window only moves values between its
// controls and the structures below.
namespace sysparams {

// ---- system types ----------------------------------------------------------

constexpr int kTypeCount = 15;
constexpr int kRaceType = 12;

// Entries of the full type list (position = type code 0..14).
const QStringList &type_entries();
// Entries of the visible type list: the same without "Race".
const QStringList &listed_type_entries();
// Visible list position of a type code; -1 for the race type (no entry).
int listed_position_of_type(int code);
// Type code of a visible list position; -1 outside the list.
int type_of_listed_position(int position);

// Class field of a type: "1" conventional, "2" trunk, "3" race.
QString class_of_type(int code);
// syst_class of a type: 0 conventional, 1 trunk, 2 race.
int syst_class_of_type(int code);
// Trunk family of a type: 1 Motorola Type 1, 2 Motorola Type 2 / APCO 25,
// 3 EDACS, 4 LTR; conventional and race keep `current`.
int trunk_family_of_type(int code, int current);

// Type code a stored system is shown with: a race system (class "3", as a
// race file gives it, or type "12") is shown as race; "0".."14" as that code;
// anything else as conventional.
int shown_type(const QString &type_field, const QString &class_field);
// Type field to store for the shown type. A race system keeps the type code
// it came with (a race file's "0" stays), every other type writes its code.
QString stored_type_field(int shown, const QString &old_type_field, const QString &old_class_field);

// What the window shows for a type.
struct TypeView
{
    bool trunk_tabs = false;     // "Trunk System Parameters" and "Trunk Frequencies"
    bool quickkey = true;        // quick-key caption, list, EasyPick caption and arrow
    bool motorola = false;       // end code, status bit, control channel only, digital end tone
    bool fleetmap = false;
    bool base_configs = false;
    bool afs = false;
    bool alert = false;          // alert tone, play button, alert level
    bool apco = false;           // APCO panel of the General tab
    bool mode_trunk = false;     // "Mode (Trunk):" and its list
    bool attenuator = false;
    bool icall = false;
    bool reband = false;
    bool edit_bandplan = false;
    bool threshold_default = false; // the threshold box is set to "8"
    int lcn_width = 0;           // twips of the trunk frequency grid's LCN column
    int grid_rows = 201;         // rows of the trunk frequency grid, heading included
};
TypeView view_of_type(int code);

// ---- fleet maps --------------------------------------------------------------

constexpr int kCustomFleetmap = 17;
// "None", "Preset 1" .. "Preset 16", "Custom".
const QStringList &fleetmap_entries();
// Block size codes of preset 1..16; preset 0 gives eight zeros.
const std::array<int, 8> &fleet_preset(int preset);

using MapBoxes = std::array<QString, 8>;
// The eight boxes after choosing fleet map position q: none (0) empties them,
// a preset writes its codes, "Custom" (17) or no choice (-1) keeps them.
void apply_fleet_preset(int q, MapBoxes &boxes);
// The custom map rules on the box texts: a 14 in block 0 fills all blocks,
// a 12 in an even block takes the next one too, a 13 in block 0 or 4 takes
// the next three; then codes above 14 become 14.
void normalise_custom_map(MapBoxes &boxes);
// Eight hexadecimal digits, one per box ("CC44DDDD"); a box that is not a
// number counts as 0.
QString custom_map_text(const MapBoxes &boxes);
// The boxes of a stored custom map: "0".."9" as they are, "A".."F" as "10".."15".
MapBoxes custom_map_boxes(const QString &field);

// ---- base configurations (Motorola Type 2 VHF and UHF) -----------------------

struct BaseConfig
{
    QString base, step, offset;
};
// Puts one row into shape for a type: the base clamped into the band of
// types 6 and 7 and written "0136.0000"; a row without a base loses its step
// and offset; a missing step becomes 12.5 kHz, a missing offset 380; steps are
// at most 100 kHz, written "012.5" (or "006.25" when the step needs two
// decimals); offsets are clamped to 380..759.
void normalise_base_config(BaseConfig &row, int type_code);
// Step text of a value in kHz: "012.5", "100.0", "006.25".
QString step_text(double khz);

// ---- the window's values -------------------------------------------------------

// What the controls of the window hold. A list position of -1 is a list
// without a selection. Default values are those of a freshly built window.
struct GeneralValues
{
    QString systext, webtekst, filetext;
    int combo2 = 0;                // system quick key: 0 none, k + 1 key k
    QString text6;                 // hold time
    int combo1 = 2;                // channel delay
    std::array<bool, 4> check2{};  // lockout, attenuator, data skip, alert
    int combo8 = 0;                // type code
    std::array<bool, 10> check3{}; // group quick keys 1..9, 0
    int combo12 = 0;               // mode (trunk)
    int combo13 = 0;               // APCO mode
    QString text9;                 // APCO threshold
    QString location, callsign;    // sysf::location and sysf::callsign
    int combo9 = -1;               // alert tone (trsf::alert_tone)
    int combo10 = -1;              // alert level (trsf::alert_level)
};

struct TrunkValues
{
    int combo7 = 0;   // ID scan / search
    int combo3 = 1;   // end code
    int combo4 = 1;   // AFS / decimal
    int combo5 = 0;   // I-call
    int combo17 = 0;  // digital end tone
    int combo6 = -1;  // fleet map
    bool sbitcheck = false, cccheck = false;
    MapBoxes text4;
    std::array<BaseConfig, 3> base;
};

// Fill of the General values from system `slot`, starting from a freshly
// built window so that nothing of the previously shown system stays. Writes
// the fill's repairs back into the record (empty quick key "0", empty delay
// "2", the group quick key status as ten digits, empty mode fields "0",
// empty alert fields "0").
GeneralValues fill_general(Image &img, int slot);
// Fill of the trunk values, starting from the built defaults.
TrunkValues fill_trunk(const Image &img, int slot);

// Stores the General values into system `slot` (check_data): cleans the
// values in place as the window's boxes take them, writes the system fields
// sysf::name..sysf::callsign (not the carried ones), the trunk alert tone and
// level and the file name.
void check_data(GeneralValues &v, Image &img, int slot);
// Stores the trunk values of a system of type `type_code` (check_data_trunk):
// normalises the boxes in place and writes every trunk field but the alert
// tone and level.
void check_data_trunk(TrunkValues &v, Image &img, int slot, int type_code);

// Hold time and threshold as the store writes them: the number of the text,
// clamped to 0..255 and 0..20.
QString hold_text(const QString &text);
QString threshold_text(const QString &text);
// Field 14 as the fill reads it: a number written with ten digits.
QString group_qkey_field(const QString &field);
// Field 14 from the ten boxes: "1" ticked, "2" not.
QString group_qkey_text(const std::array<bool, 10> &ticked);

// ---- trunk frequency grid ----------------------------------------------------

// Headings, widths and row numbers of the grid for a type.
void init_trunk_grid(Grid &grid, int type_code);
// The grid from the trunk frequency table of a slot: cleared, set up, rows
// 1..200 columns 1..3 copied into the rows the grid has.
void fill_trunk_grid(Grid &grid, const Image &img, int slot, int type_code);
// Rows 1..200 columns 1..3 of the grid into the table; commas in names become
// "_"; rows the grid does not have keep their table values.
void store_trunk_grid(const Grid &grid, Image &img, int slot);

// ---- system name ---------------------------------------------------------------

constexpr int kNameLength = 16;
// "Justify": a name starting with a blank is left-justified, any other is
// centred in 16 characters.
QString justify_system_name(const QString &name);
// The quick-key entry put in front of a name of at most 14 characters;
// the name unchanged for "None" or a longer name.
QString prefix_quickkey(const QString &name, const QString &entry);

// Key filters of the edit boxes (code = character code of a typed key).
enum class KeyFilter { Name, Web, Digits, BaseStep, Offset };
bool key_accepted(KeyFilter filter, int code);

// ---- quick keys ----------------------------------------------------------------

constexpr int kQuickKeys = 100;
// How many systems use each quick key 0..99 (sysf::qkey above 0 is key + 1).
std::array<int, kQuickKeys> quickkey_counts(const Image &img, int max_systems);
// Board colour of a key used by `count` systems, as 0xRRGGBB.
int quickkey_colour(int count);
constexpr int kColourFree = 0xC0FFC0;
constexpr int kColourSingle = 0xFFE0C0;
constexpr int kColourMultiple = 0xFFC0C0;
constexpr int kColourMany = 0xFF8080;
// Entry of the quick-key list for key k: "12", or "12    /Free" when unused.
QString quickkey_entry(int key, int count);
// "5:Police" for every system on key `key`, in slot order.
QStringList systems_of_key(const Image &img, int max_systems, int key);
// List position after a double-click on the board cell of `key`: "None" when
// it is the shown system's key (position key + 1), else that key.
int double_click_position(int current_position, int key);

// Group quick keys used by a group of the slot (groups 1..20) whose box is not
// ticked: true at box index q - 1 (key 0 at index 9).
std::array<bool, 10> unenabled_group_keys(const Image &img, int slot, const std::array<bool, 10> &ticked);
constexpr int kColourWarning = 0xFFC0C0;
inline const char *kGroupKeyWarning = "red = Qkey is assigned to a group but not enabled";

} // namespace sysparams
