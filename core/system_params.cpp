/*
 * Translates between a system's stored string fields (sysdata, trsdata, trunkfreqs, groupdata in
 * Image) and the values the system editor shows, and holds the fixed lists and clamping rules
 * between them. fill_general and fill_trunk read a slot into value structs, with fill_general also
 * writing defaults into empty fields; check_data and check_data_trunk then clamp those values in
 * place and write them back. The type code decides what the editor shows (view_of_type), which
 * trunk fields survive a store and the trunk grid's size. Race is recorded through the class field
 * "3" and left out of the listed types, so list positions and type codes differ above it.
 */
#include "core/system_params.h"

#include "core/grid.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/validators.h"

#include <algorithm>
#include <cmath>

namespace sysparams {

namespace {

// List position held in a record field: an integer 0..max, else -1.
int list_position(const QString &text, int max)
{
    // Fractions and out-of-range values fail: with max 5, "3" gives 3, while "2.5" and "6" give
    // -1.
    if (!num::is_numeric(text))
        return -1;
    const double v = num::val(text);
    if (v != std::floor(v) || v < 0 || v > max)
        return -1;
    return static_cast<int>(v);
}

QString position_text(int position, int when_none)
{
    // A -1 (no choice) is stored as when_none: position_text(-1, 1) is "1".
    return QString::number(position < 0 ? when_none : position);
}

// Blanks only, as the name rules have always trimmed.
QString trim_blanks(const QString &text)
{
    // Only spaces are trimmed; tabs and other white space stay.
    qsizetype a = 0, b = text.size();
    while (a < b && text.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && text.at(b - 1) == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

// Slot 0 is never valid; the bound is checked against sysdata only, though callers then index
// trsdata and memfiles with the same slot.
bool valid_slot(const Image &img, int slot) { return slot >= 1 && slot < static_cast<int>(img.sysdata.size()); }

} // namespace

// ---- system types ----------------------------------------------------------

const QStringList &type_entries()
{
    static const QStringList list = {
        QStringLiteral("Conventional"),
        QStringLiteral("Motorola Type 1 Standard"),
        QStringLiteral("Motorola Type 1 Splinter"),
        QStringLiteral("Motorola Type 2 800 MHz Standard"),
        QStringLiteral("Motorola Type 2 800 MHz Splinter"),
        QStringLiteral("Motorola Type 2 900 MHz"),
        QStringLiteral("Motorola Type 2 VHF"),
        QStringLiteral("Motorola Type 2 UHF"),
        QStringLiteral("Edacs Narrow"),
        QStringLiteral("Edacs Standard/Wide"),
        QStringLiteral("Edacs SCT"),
        QStringLiteral("LT"),
        QStringLiteral("Race"),
        QStringLiteral("Motorola APCO25"),
        QStringLiteral("Motorola Type 2 800 MHz Custom"),
    };
    return list;
}

const QStringList &listed_type_entries()
{
    static const QStringList list = [] {
        QStringList l = type_entries();
        // Race is removed from the list the user picks from, so every type after it appears one
        // position earlier.
        l.removeAt(kRaceType);
        return l;
    }();
    return list;
}

int listed_position_of_type(int code)
{
    if (code < 0 || code >= kTypeCount || code == kRaceType)
        return -1;
    // Race has no listed position; the code just after Race takes the position Race would have
    // had.
    return code < kRaceType ? code : code - 1;
}

int type_of_listed_position(int position)
{
    if (position < 0 || position >= kTypeCount - 1)
        return -1;
    // The inverse of listed_position_of_type: positions from Race's onward map one code higher.
    return position < kRaceType ? position : position + 1;
}

QString class_of_type(int code)
{
    // The class field is "1" for code 0, "3" for Race and "2" for every other code; shown_type
    // recognises Race from this field alone.
    if (code == 0)
        return QStringLiteral("1");
    if (code == kRaceType)
        return QStringLiteral("3");
    return QStringLiteral("2");
}

int syst_class_of_type(int code)
{
    if (code == 0)
        return 0;
    // The same three classes as class_of_type, numbered 0, 1 and 2.
    return code == kRaceType ? 2 : 1;
}

int trunk_family_of_type(int code, int current)
{
    // Codes in none of the four families, such as 0 or 12, return current unchanged.
    if (code == 1 || code == 2)
        return 1;
    if ((code >= 3 && code <= 7) || code == 13 || code == 14)
        return 2;
    if (code >= 8 && code <= 10)
        return 3;
    if (code == 11)
        return 4;
    return current;
}

int shown_type(const QString &type_field, const QString &class_field)
{
    // Class "3" wins over the type field; otherwise an unreadable or out-of-range type field shows
    // as 0.
    if (class_field == QLatin1String("3"))
        return kRaceType;
    const int code = list_position(type_field, kTypeCount - 1);
    return code < 0 ? 0 : code;
}

QString stored_type_field(int shown, const QString &old_type_field, const QString &old_class_field)
{
    // A system already stored as Race keeps its old type field, so the code kept there survives a
    // save; any other choice writes the shown code.
    if (shown == kRaceType && old_class_field == QLatin1String("3"))
        return old_type_field;
    return QString::number(shown);
}

TypeView view_of_type(int code)
{
    // Every flag comes from the code alone: code 11 gets a 21-row grid, a 1500-wide LCN column and
    // no icall, while code 14 turns on apco, alert, motorola and edit_bandplan.
    TypeView v;
    const bool race = code == kRaceType;
    v.quickkey = !race;
    v.trunk_tabs = code != 0 && !race;
    v.mode_trunk = v.trunk_tabs;
    v.attenuator = code != 0;
    v.icall = code != 11;
    v.apco = (code >= 0 && code <= 7) || code == 13 || code == 14;
    v.alert = (code >= 1 && code <= 10) || code == 13 || code == 14;
    v.motorola = (code >= 1 && code <= 7) || code == 14;
    v.fleetmap = code == 1 || code == 2;
    v.base_configs = code == 6 || code == 7;
    v.afs = code == 8 || code == 9;
    v.reband = code == 3;
    v.edit_bandplan = code == 14;
    v.threshold_default = code == 13;
    v.lcn_width = (code >= 8 && code <= 11) ? 1500 : 0;
    v.grid_rows = code == 11 ? 21 : 201;
    return v;
}

// ---- fleet maps --------------------------------------------------------------

const QStringList &fleetmap_entries()
{
    static const QStringList list = [] {
        // "None", then "Preset 1".."Preset 16", then "Custom" at index 17, so a list position
        // equals its preset number.
        QStringList l{QStringLiteral("None")};
        for (int i = 1; i <= 16; ++i)
            l << QStringLiteral("Preset ") + QString::number(i);
        l << QStringLiteral("Custom");
        return l;
    }();
    return list;
}

const std::array<int, 8> &fleet_preset(int preset)
{
    static const std::array<std::array<int, 8>, 17> presets = {{
        {0, 0, 0, 0, 0, 0, 0, 0},
        {11, 11, 11, 11, 11, 11, 11, 11},
        {4, 4, 4, 4, 4, 4, 4, 4},
        {4, 4, 4, 4, 4, 4, 12, 12},
        {12, 12, 4, 4, 4, 4, 4, 4},
        {4, 4, 12, 12, 4, 4, 4, 4},
        {3, 10, 4, 4, 12, 12, 12, 12},
        {10, 10, 11, 4, 4, 4, 4, 4},
        {1, 1, 2, 2, 3, 3, 4, 4},
        {4, 4, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 4, 4},
        {4, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 4},
        {3, 3, 11, 4, 4, 0, 0, 0},
        {4, 3, 10, 4, 4, 4, 12, 12},
        {4, 4, 4, 11, 11, 0, 12, 12},
        {3, 10, 10, 11, 0, 0, 12, 12},
    }};
    // Any number outside 1..16 gets row 0.
    return presets[(preset >= 1 && preset <= 16) ? preset : 0];
}

void apply_fleet_preset(int q, MapBoxes &boxes)
{
    // A negative position and Custom leave the boxes alone; None empties all eight; positions
    // above 16 also change nothing.
    if (q < 0 || q == kCustomFleetmap)
        return;
    if (q == 0) {
        boxes.fill(QString());
        return;
    }
    if (q > 16)
        return;
    const auto &codes = fleet_preset(q);
    for (int i = 0; i < 8; ++i)
        boxes[i] = QString::number(codes[i]);
}

void normalise_custom_map(MapBoxes &b)
{
    // Rules run in this order, so later ones override earlier ones: {13,4,12,0,12,1,2,3} first
    // gets 12 copied into boxes 3 and 5, then the 13 in box 0 fills boxes 1..3, giving
    // {13,13,13,13,12,12,2,3}.
    const QString c12 = QStringLiteral("12"), c13 = QStringLiteral("13"), c14 = QStringLiteral("14");
    if (b[0] == c14)
        for (int i = 1; i < 8; ++i)
            b[i] = c14;
    for (int i = 0; i < 8; i += 2)
        if (b[i] == c12)
            b[i + 1] = c12;
    if (b[0] == c13)
        for (int i = 1; i <= 3; ++i)
            b[i] = c13;
    if (b[4] == c13)
        for (int i = 5; i <= 7; ++i)
            b[i] = c13;
    for (auto &box : b)
        if (num::val(box) > 14)
            box = c14;
}

QString custom_map_text(const MapBoxes &boxes)
{
    QString out;
    for (const auto &box : boxes) {
        // Each box becomes one uppercase hex digit after clamping to 0..15, so boxes
        // 12,12,4,4,4,4,4,4 write "CC444444".
        const int v = std::clamp(num::ival(box), 0, 15);
        out += QString::number(v, 16).toUpper();
    }
    return out;
}

MapBoxes custom_map_boxes(const QString &field)
{
    MapBoxes boxes;
    // The inverse of custom_map_text: A..F (either case) become "10".."15", any other character is
    // copied as written, and boxes past a short field stay as constructed.
    for (int k = 0; k < 8 && k < field.size(); ++k) {
        const QChar c = field.at(k).toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            boxes[k] = QString::number(c.unicode() - 'A' + 10);
        else
            boxes[k] = QString(field.at(k));
    }
    return boxes;
}

// ---- base configurations -------------------------------------------------------

QString step_text(double khz)
{
    const QString t = num::text(khz);
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    // A step such as 6.25 kHz needs its second decimal: cut to one it would
    // reach the scanner as 6.2 kHz.
    const bool two = p >= 0 && p + 2 < t.size() && t.at(p + 2) != QLatin1Char('0');
    return two ? format_freq(t, 5, 4) : format_freq(t, 4, 4);
}

void normalise_base_config(BaseConfig &row, int type_code)
{
    double base = num::val(row.base);
    // A base of zero or less marks an unused row: step and offset are cleared and the base is left
    // as typed.
    if (base <= 0) {
        row.step.clear();
        row.offset.clear();
        return;
    }
    if (type_code == 6 || type_code == 7) {
        // Only types 6 and 7 clamp and reformat the base: 6 to 136..174 and 7 to 406..512, so 130
        // under type 6 becomes 136.
        base = type_code == 6 ? std::clamp(base, 136.0, 174.0) : std::clamp(base, 406.0, 512.0);
        row.base = format_freq(num::text(base), 8, 5);
    }

    double step = num::val(row.step);
    // A non-positive step falls back to 12.5, and steps above 100 are capped at 100.
    if (step <= 0)
        step = 12.5;
    if (step > 100)
        step = 100;
    row.step = step_text(step);

    const double offset = num::val(row.offset);
    // The offset is pulled into 380..759; a value inside keeps its typed text.
    if (offset < 380)
        row.offset = QStringLiteral("380");
    else if (offset > 759)
        row.offset = QStringLiteral("759");
}

// ---- fill and store ------------------------------------------------------------

QString hold_text(const QString &text)
{
    // The hold is clamped to 0..255, so "300" gives "255"; a value in range is rewritten through
    // num::text.
    const double v = num::val(text);
    if (v < 0)
        return QStringLiteral("0");
    if (v > 255)
        return QStringLiteral("255");
    return num::text(v);
}

QString threshold_text(const QString &text)
{
    // The threshold is clamped to 0..20 in the same way.
    const double v = num::val(text);
    if (v < 0)
        return QStringLiteral("0");
    if (v > 20)
        return QStringLiteral("20");
    return num::text(v);
}

QString group_qkey_field(const QString &field)
{
    // A field that is all digits after trimming is zero-padded on the left to ten, so "121"
    // becomes "0000000121" and a blank field becomes ten zeros; longer digit runs are not cut, and
    // a field with any other character is returned untrimmed.
    const QString t = field.trimmed();
    for (QChar c : t)
        if (!c.isDigit())
            return field;
    return t.rightJustified(10, QLatin1Char('0'));
}

QString group_qkey_text(const std::array<bool, 10> &ticked)
{
    // "1" marks a ticked key and "2" an unticked one; fill_general treats anything but "1", the
    // pad zeros included, as unticked.
    QString out(10, QLatin1Char('2'));
    for (int i = 0; i < 10; ++i)
        if (ticked[i])
            out[i] = QLatin1Char('1');
    return out;
}

// Not only a read: it writes defaults into the slot's empty fields (quick key "0", delay "2",
// trunk and APCO mode "0", alert tone and level "0") and pads the group quick-key field.
GeneralValues fill_general(Image &img, int slot)
{
    GeneralValues v;
    if (!valid_slot(img, slot))
        return v;
    auto &s = img.sysdata[slot];
    auto &t = img.trsdata[slot];

    v.combo8 = shown_type(s[sysf::type], s[sysf::cls]);
    v.systext = s[sysf::name];
    v.webtekst = s[sysf::web_page];
    v.filetext = img.memfiles[slot][0];

    if (s[sysf::qkey].isEmpty())
        s[sysf::qkey] = QStringLiteral("0");
    // An unreadable quick key shows as position 0, never -1.
    v.combo2 = std::max(0, list_position(s[sysf::qkey], kQuickKeys));

    v.text6 = s[sysf::hold];
    if (s[sysf::delay].isEmpty())
        s[sysf::delay] = QStringLiteral("2");
    // When a field does not parse, the combo keeps the value GeneralValues starts with.
    if (const int p = list_position(s[sysf::delay], 5); p >= 0)
        v.combo1 = p;

    v.check2 = {sys_flag(s, sysf::lockout), sys_flag(s, sysf::attenuator), sys_flag(s, sysf::data_skip),
                sys_flag(s, sysf::alert)};

    s[sysf::group_qkeys] = group_qkey_field(s[sysf::group_qkeys]);
    for (int k = 0; k < 10; ++k)
        v.check3[k] = k < s[sysf::group_qkeys].size() && s[sysf::group_qkeys].at(k) == QLatin1Char('1');

    if (s[sysf::trunk_mode].isEmpty())
        s[sysf::trunk_mode] = QStringLiteral("0");
    if (s[sysf::apco_mode].isEmpty())
        s[sysf::apco_mode] = QStringLiteral("0");
    if (const int p = list_position(s[sysf::trunk_mode], 2); p >= 0)
        v.combo12 = p;
    if (const int p = list_position(s[sysf::apco_mode], 2); p >= 0)
        v.combo13 = p;
    v.text9 = s[sysf::apco_threshold];

    v.location = s[sysf::location];
    v.callsign = s[sysf::callsign];

    if (t[trsf::alert_tone].isEmpty())
        t[trsf::alert_tone] = QStringLiteral("0");
    if (t[trsf::alert_level].isEmpty())
        t[trsf::alert_level] = QStringLiteral("0");
    if (const int p = list_position(t[trsf::alert_tone], 9); p >= 0)
        v.combo9 = p;
    if (const int p = list_position(t[trsf::alert_level], 15); p >= 0)
        v.combo10 = p;
    return v;
}

TrunkValues fill_trunk(const Image &img, int slot)
{
    TrunkValues v;
    if (!valid_slot(img, slot))
        return v;
    const auto &t = img.trsdata[slot];
    auto pick = [](const QString &field, int max, int &position) {
        const int p = list_position(field, max);
        // A choice is taken only when the trimmed field is exactly the number, so "1" counts but
        // "01" and "1.0" do not; otherwise the TrunkValues default stays.
        if (p >= 0 && field.trimmed() == QString::number(p))
            position = p;
    };
    auto tick = [](const QString &field, bool &box) {
        // Only "0" and "1" change the box; any other text leaves its default.
        if (field == QLatin1String("0"))
            box = false;
        else if (field == QLatin1String("1"))
            box = true;
    };
    pick(t[trsf::id_search], 1, v.combo7);
    tick(t[trsf::status_bit], v.sbitcheck);
    pick(t[trsf::end_code], 1, v.combo3);
    pick(t[trsf::afs_decimal], 1, v.combo4);
    pick(t[trsf::icall], 2, v.combo5);
    tick(t[trsf::cc_only], v.cccheck);
    pick(t[trsf::end_tone], 1, v.combo17);

    pick(t[trsf::fleet_map], kCustomFleetmap, v.combo6);
    // The preset fills the boxes first; for Custom, apply_fleet_preset does nothing and the boxes
    // come from the stored hex field instead.
    apply_fleet_preset(v.combo6, v.text4);
    if (v.combo6 == kCustomFleetmap)
        v.text4 = custom_map_boxes(t[trsf::custom_map]);

    for (int k = 0; k < 3; ++k)
        v.base[k] = {t[trsf::base_freq(k)], t[trsf::base_step(k)], t[trsf::base_offset(k)]};
    return v;
}

void check_data(GeneralValues &v, Image &img, int slot)
{
    if (!valid_slot(img, slot))
        return;
    auto &s = img.sysdata[slot];
    auto &t = img.trsdata[slot];

    // Writes the values back and normalises the struct in place, so the editor can show what was
    // stored. A -1 stores delay 2, trunk mode 2, APCO mode 1, alert tone 0 and alert level 1.
    img.memfiles[slot][0] = v.filetext;

    v.systext = clean_name(v.systext);
    // The record keeps at most kNameLength characters, while v.systext keeps the whole cleaned
    // name.
    s[sysf::name] = v.systext.left(kNameLength);
    v.webtekst = clean_url(v.webtekst);
    s[sysf::web_page] = v.webtekst;
    s[sysf::qkey] = position_text(v.combo2, 0);

    v.text6 = hold_text(v.text6);
    s[sysf::hold] = v.text6;
    if (v.combo1 < 0)
        v.combo1 = 2;
    s[sysf::delay] = QString::number(v.combo1);
    s[sysf::lockout] = flag_text(v.check2[0]);
    s[sysf::attenuator] = flag_text(v.check2[1]);
    s[sysf::data_skip] = flag_text(v.check2[2]);
    s[sysf::alert] = flag_text(v.check2[3]);

    if (v.combo12 < 0)
        v.combo12 = 2;
    s[sysf::trunk_mode] = QString::number(v.combo12);
    if (v.combo13 < 0)
        v.combo13 = 1;
    s[sysf::apco_mode] = QString::number(v.combo13);
    v.text9 = threshold_text(v.text9);
    s[sysf::apco_threshold] = v.text9;

    s[sysf::location] = v.location;
    v.callsign = clean_url(v.callsign);
    s[sysf::callsign] = v.callsign;

    if (v.combo9 < 0)
        v.combo9 = 0;
    t[trsf::alert_tone] = QString::number(v.combo9);
    if (v.combo10 < 0)
        v.combo10 = 1;
    t[trsf::alert_level] = QString::number(v.combo10);

    // The type field is computed from the old type and class fields before the class is
    // overwritten; storing the class first would lose a Race system's kept type field.
    const QString type = stored_type_field(v.combo8, s[sysf::type], s[sysf::cls]);
    s[sysf::type] = type;
    s[sysf::cls] = class_of_type(v.combo8);

    s[sysf::group_qkeys] = group_qkey_text(v.check3);
}

void check_data_trunk(TrunkValues &v, Image &img, int slot, int type_code)
{
    if (!valid_slot(img, slot))
        return;
    auto &t = img.trsdata[slot];

    // The custom map and base rows are normalised in the struct before storing, so the editor and
    // the record hold the same text.
    normalise_custom_map(v.text4);
    for (auto &row : v.base)
        normalise_base_config(row, type_code);

    t[trsf::id_search] = position_text(v.combo7, 0);
    t[trsf::end_code] = position_text(v.combo3, 1);
    t[trsf::end_tone] = position_text(v.combo17, 0);
    t[trsf::afs_decimal] = position_text(v.combo4, 1);
    t[trsf::icall] = position_text(v.combo5, 0);
    t[trsf::status_bit] = flag_text(v.sbitcheck);
    t[trsf::cc_only] = flag_text(v.cccheck);

    // No choice in the fleet map list counts as "None" (the scanner is sent the same).
    t[trsf::fleet_map] = position_text(v.combo6, 0);
    t[trsf::custom_map] = custom_map_text(v.text4);
    // The fleet map survives only for types 1 and 2, and the custom map text only when Custom is
    // chosen; every other type clears both.
    if (type_code == 1 || type_code == 2) {
        if (t[trsf::fleet_map] != QString::number(kCustomFleetmap))
            t[trsf::custom_map].clear();
    } else {
        t[trsf::fleet_map].clear();
        t[trsf::custom_map].clear();
    }

    // Base configurations are stored only for types 6 and 7; all three rows are emptied for every
    // other type.
    const bool bases = type_code == 6 || type_code == 7;
    for (int k = 0; k < 3; ++k) {
        t[trsf::base_freq(k)] = bases ? v.base[k].base : QString();
        t[trsf::base_step(k)] = bases ? v.base[k].step : QString();
        t[trsf::base_offset(k)] = bases ? v.base[k].offset : QString();
    }
}

// ---- trunk frequency grid ----------------------------------------------------

void init_trunk_grid(Grid &grid, int type_code)
{
    // One fixed header row and one fixed column; the row count includes the header, so 201 leaves
    // rows 1..200 for frequencies and 21 leaves 1..20. The LCN column's width is 0 except for
    // codes 8..11.
    const TypeView view = view_of_type(type_code);
    grid.set_fixed_rows(1);
    grid.set_fixed_cols(1);
    grid.set_cols(5);
    grid.set_rows(view.grid_rows);
    const char *heads[] = {"#", "Frequency", "Name", "LCN", "L/O"};
    const int widths[] = {500, 1500, 1500, view.lcn_width, 500};
    for (int c = 0; c < 5; ++c) {
        grid.set_text(0, c, QString::fromLatin1(heads[c]));
        grid.set_col_width(c, widths[c]);
    }
    grid.number_rows();
}

void fill_trunk_grid(Grid &grid, const Image &img, int slot, int type_code)
{
    Grid::UpdateBlock block(grid);
    // The grid is cleared and rebuilt before the slot check, so an invalid slot still leaves an
    // empty grid with headers.
    grid.clear();
    init_trunk_grid(grid, type_code);
    if (slot < 0 || slot >= static_cast<int>(img.trunkfreqs.size()))
        return;
    const auto &rows = img.trunkfreqs[slot];
    // Stored row 0 is not used, and copying stops at the smaller of kTrunkRows and the grid's
    // rows; each trkf index from freq to lcn serves as both record field and grid column.
    for (int i = 1; i < Image::kTrunkRows && i < grid.rows(); ++i)
        for (int c = trkf::freq; c <= trkf::lcn; ++c)
            grid.set_text(i, c, rows[i][c]);
}

void store_trunk_grid(const Grid &grid, Image &img, int slot)
{
    if (slot < 0 || slot >= static_cast<int>(img.trunkfreqs.size()))
        return;
    auto &rows = img.trunkfreqs[slot];
    for (int i = 1; i < Image::kTrunkRows && i < grid.rows(); ++i) {
        rows[i][trkf::freq] = grid.text(i, trkf::freq);
        // Commas in names become underscores before storing. Rows the grid does not have keep
        // their stored values.
        rows[i][trkf::name] = grid.text(i, trkf::name).replace(QLatin1Char(','), QLatin1Char('_'));
        rows[i][trkf::lcn] = grid.text(i, trkf::lcn);
    }
}

// ---- system name ---------------------------------------------------------------

QString justify_system_name(const QString &name)
{
    // A name shorter than kNameLength is centred by putting half the spare width, rounded down, in
    // front: with 7 spare places, 3 blanks go before it. Names typed with a leading blank, as well
    // as empty and full-length names, are only trimmed.
    const QString t = trim_blanks(name.left(kNameLength));
    if (name.startsWith(QLatin1Char(' ')) || t.isEmpty() || t.size() >= kNameLength)
        return t;
    return QString((kNameLength - t.size()) / 2, QLatin1Char(' ')) + t;
}

QString prefix_quickkey(const QString &name, const QString &entry)
{
    // The entry's first word, the key number, is put in front, so entry "3    /Free" and name
    // "FIRE" give "3FIRE".
    if (name.size() > 14 || entry.isEmpty() || entry == QLatin1String("None"))
        return name;
    // The entry of an unused key carries "    /Free"; only the number goes in front.
    return entry.section(QLatin1Char(' '), 0, 0) + name;
}

bool key_accepted(KeyFilter filter, int code)
{
    // Codes 0..25 pass as control keys in every filter except Web, which refuses only the comma.
    // Name boxes also take printable ASCII except the comma and the double quote.
    const bool control = code >= 0 && code <= 25;
    const bool digit = code >= '0' && code <= '9';
    switch (filter) {
    case KeyFilter::Name:
        return control || (code >= 32 && code <= 126 && code != ',' && code != '"');
    case KeyFilter::Web:
        return code != ',';
    case KeyFilter::Digits:
    case KeyFilter::Offset:
        return control || digit;
    case KeyFilter::BaseStep:
        return control || digit || code == '-' || code == '.';
    }
    return false;
}

// ---- quick keys ----------------------------------------------------------------

std::array<int, kQuickKeys> quickkey_counts(const Image &img, int max_systems)
{
    std::array<int, kQuickKeys> counts{};
    // Systems 1 through the smaller of max_systems and the last slot are counted; a field holding
    // k counts toward index k - 1, so "1" counts at index 0 and "0" counts nowhere.
    const int last = std::min(max_systems, static_cast<int>(img.sysdata.size()) - 1);
    for (int n = 1; n <= last; ++n) {
        const QString &f = img.sysdata[n][sysf::qkey];
        if (f.isEmpty())
            continue;
        const int key = num::ival(f) - 1;
        if (num::val(f) > 0 && key >= 0 && key < kQuickKeys)
            ++counts[key];
    }
    return counts;
}

int quickkey_colour(int count)
{
    // No systems is free, one is single, 2..10 is multiple and more than 10 is many.
    if (count > 10)
        return kColourMany;
    if (count > 1)
        return kColourMultiple;
    if (count == 1)
        return kColourSingle;
    return kColourFree;
}

QString quickkey_entry(int key, int count)
{
    // The quick-key field stores key + 1, so a system whose field is "4" is listed under key 3 as
    // "3:NAME".
    return count == 0 ? QString::number(key) + QStringLiteral("    /Free") : QString::number(key);
}

QStringList systems_of_key(const Image &img, int max_systems, int key)
{
    QStringList out;
    const int last = std::min(max_systems, static_cast<int>(img.sysdata.size()) - 1);
    for (int n = 1; n <= last; ++n) {
        const double v = num::val(img.sysdata[n][sysf::qkey]);
        if (v > 0 && v == key + 1)
            out << QString::number(key) + QLatin1Char(':') + img.sysdata[n][sysf::name];
    }
    return out;
}

int double_click_position(int current_position, int key)
{
    // Double-clicking the key already chosen clears the choice: from position 4, key 3 gives 0,
    // while key 5 gives 6.
    if (current_position > 0 && current_position - 1 == key)
        return 0;
    return key + 1;
}

std::array<bool, 10> unenabled_group_keys(const Image &img, int slot, const std::array<bool, 10> &ticked)
{
    std::array<bool, 10> marks{};
    if (slot < 0 || slot >= static_cast<int>(img.groupdata.size()))
        return marks;
    // Groups 1..20 are checked; a group naming quick key q in 1..10 whose system box q - 1 is
    // unticked marks that box.
    for (int g = 1; g <= 20; ++g) {
        const int q = num::ival(img.groupdata[slot][g][grpf::qkey]);
        if (q >= 1 && q <= 10 && !ticked[q - 1])
            marks[q - 1] = true;
    }
    return marks;
}

} // namespace sysparams
