/*
 * Turns the systems, groups and band plans of the image, and the channel and talkgroup lines of
 * the working file, into the parameter lists of the scanner's set commands. Cell text is read as
 * numbers through num::val. Numeric fields carry their allowed range with them, while mode, key
 * and frequency fields go through the rec converters as raw text. The type code held with each
 * system decides which records apply and how their fields are filled: trunk records for trunk
 * types, a band plan for type 14. An empty list means nothing to send, and system_params alone
 * writes back into the image.
 */
#include "scanner_link/send_conversions.h"

#include "core/column_kind.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "scanner_link/records.h"

using proto::Param;
using proto::Params;

namespace conv {

namespace {

// Whatever num::val yields is cut toward zero by the cast, so a value of 12.7 becomes 12.
long long ival(const QString &text) { return static_cast<long long>(num::val(text)); }

// The range lo..hi goes into the Param together with the value.
Param clamped(const QString &text, long long lo, long long hi) { return Param::number(ival(text), lo, hi); }

int type_code(const Image &image, int slot) { return sys_type(image.sysdata[slot]); }

// Only these three exact spellings mean on; "pri", "on" or an empty cell send 0.
bool priority_on(const QString &cell)
{
    return cell == QLatin1String("On") || cell == QLatin1String("Pri") || cell == QLatin1String("PRI");
}

} // namespace

std::optional<Param> system_keyword(const QString &type_code)
{
    // Rejects text that is not a whole number: "3.5" fails because its value and its integer part
    // differ, while " 7 " passes once trimmed.
    const QString t = type_code.trimmed();
    if (!num::is_numeric(t) || num::val(t) != num::ival(t))
        return std::nullopt;
    const int code = num::ival(t);
    // A whole number for which proto::type_keyword has no keyword also gives nothing.
    if (proto::type_keyword(code).isEmpty())
        return std::nullopt;
    return Param::keyword(code);
}

Params system_params(Image &image, int slot)
{
    auto &sd = image.sysdata[slot];
    // The name is cleaned and written back before the list is built, so the engine can read the
    // cleaned name from the image after this call.
    sd[sysf::name] = clean_name(sd[sysf::name]);
    return {
        Param::name(sd[sysf::name], proto::kNameLength),
        Param::raw(rec::sys_qkey_to_scanner(sd[sysf::qkey])),
        clamped(sd[sysf::hold], 0, 255),
        clamped(sd[sysf::lockout], 0, 1),
        clamped(sd[sysf::delay], 0, 5),
        clamped(sd[sysf::data_skip], 0, 1),
        Param::raw(rec::sys_mode_to_scanner(num::ival(sd[sysf::trunk_mode]))),
        clamped(sd[sysf::attenuator], 0, 1),
        Param::raw(rec::apco_mode_to_scanner(num::ival(sd[sysf::apco_mode]))),
        clamped(sd[sysf::apco_threshold], 0, 20),
    };
}

Params trunk_params(const Image &image, int slot)
{
    const int type = type_code(image, slot);
    if (!rec::is_trunk_type(type))
        return {};
    const auto &t = image.trsdata[slot];
    Params p;
    // Every field from trsf::id_search through trsf::cc_only is taken, in index order, as a 0/1
    // switch.
    for (int i = trsf::id_search; i <= trsf::cc_only; ++i)
        p << clamped(t[i], 0, 1);
    // Alert tones run 0..9 and levels 0..15; anything else is sent as 0 (off, automatic).
    const long long tone = ival(t[trsf::alert_tone]);
    // An out-of-range tone becomes 0 rather than the nearest bound: 12 is sent as 0, not 9.
    p << Param::number(tone < 0 || tone > 9 ? 0 : tone, 0, 9);
    const long long level = ival(t[trsf::alert_level]);
    p << Param::number(level < 0 || level > 15 ? 0 : level, 0, 15);

    // Types 1 and 2 store the fleet map one above what is sent. A stored 1 goes out as 0, while a
    // blank or 0 (giving -1) and anything above 17 go out as "16".
    if (type == 1 || type == 2) {
        const long long map = ival(t[trsf::fleet_map]) - 1;
        p << Param::raw(map < 0 || map > 16 ? QStringLiteral("16") : QString::number(map));
        p << Param::raw(t[trsf::custom_map]);
    } else {
        // Other types put fixed text or empty fields in the same two places, so later fields keep
        // their positions: "16" for types 3..5, and the eight zeros for types 3, 5 and 6.
        p << Param::raw(type >= 3 && type <= 5 ? QStringLiteral("16") : QString());
        p << Param::raw(type == 3 || type == 5 || type == 6 ? QStringLiteral("00000000") : QString());
    }

    // Each base row gives three fields. Only types 6 and 7 fill them; other types send three empty
    // fields per row, so the record keeps its length.
    for (int r = 0; r < trsf::kBaseRows; ++r) {
        if (type == 6 || type == 7) {
            p << Param::raw(rec::freq_to_scanner(t[trsf::base_freq(r)]));
            p << Param::raw(rec::step_to_scanner(t[trsf::base_step(r)]));
            p << clamped(t[trsf::base_offset(r)], 380, 759);
        } else {
            p << Param::empty() << Param::empty() << Param::empty();
        }
    }
    p << clamped(t[trsf::end_tone], 0, 1);
    return p;
}

Params trunk_freq_params(const Image &image, int slot, int row)
{
    // Row 0 is never sent; only rows 1 to kTrunkRows-1 can give a record.
    if (row < 1 || row >= Image::kTrunkRows)
        return {};
    const int type = type_code(image, slot);
    if (!rec::is_trunk_type(type))
        return {};
    const auto &r = image.trunkfreqs[slot][row];
    // A blank or zero frequency gives an empty list, which the engine uses to decide which rows to
    // send.
    if (r[trkf::freq].isEmpty() || num::val(r[trkf::freq]) == 0)
        return {};
    // The LCN field is filled only for types 8..11 and is sent empty for the other trunk types.
    const bool lcn = type >= 8 && type <= 11;
    return {Param::raw(rec::freq_to_scanner(r[trkf::freq])), Param::raw(lcn ? r[trkf::lcn] : QString()), Param::empty()};
}

Params bandplan_params(const Image &image, int slot)
{
    // Only custom-plan systems, type code 14, have this record.
    if (type_code(image, slot) != 14)
        return {};
    const auto &b = image.bandplan[slot];
    Params p;
    // Each row gives four fields in order: lower bound, upper bound, step code, offset.
    for (int r = 0; r < bandf::kRows; ++r) {
        for (int e : {bandf::lower(r), bandf::upper(r)}) {
            const QString f = rec::freq_to_scanner(b[e]);
            // A bound that converts to all zeros is sent as an empty field.
            p << Param::raw(f == QLatin1String("00000000") ? QString() : f);
        }
        p << Param::raw(rec::bandplan_step_code(b[bandf::step(r)]));
        p << Param::raw(b[bandf::offset(r)]);
    }
    return p;
}

Params group_params(const Image &image, int slot, int group)
{
    const auto &g = image.groupdata[slot][group];
    return {Param::name(g[grpf::name], proto::kNameLength), Param::raw(rec::group_qkey_to_scanner(g[grpf::qkey])),
            clamped(g[grpf::lockout], 0, 1)};
}

Params channel_params(const QString &line)
{
    // The cells of a working file line are the columns of its group grid.
    auto cell = [&](int k) { return get_field_q(line, k, 12); };
    // Only the digits of the frequency cell are kept; a line whose digits are zero or absent gives
    // nothing to send.
    const QString digits = only_digits(cell(convcol::freq));
    if (num::val(digits) == 0)
        return {};
    const QString mode = cell(convcol::mode);
    QString mod = QStringLiteral("AUTO");
    // The mode must match one of these four exactly, including case; anything else is sent as
    // AUTO.
    if (mode == QLatin1String("FM") || mode == QLatin1String("NFM") || mode == QLatin1String("AM")
        || mode == QLatin1String("WFM"))
        mod = mode;
    // Alert "Off" and level "Auto" become "0"; other values, empty ones included, pass through
    // unchanged.
    const QString alert = cell(convcol::alert);
    const QString level = cell(convcol::alert_level);
    return {
        Param::name(cell(convcol::name), proto::kNameLength),
        Param::raw(rec::freq_to_scanner(digits)),
        Param::raw(mod),
        Param::raw(rec::tone_to_scanner(cell(convcol::tone))),
        Param::raw(rec::switch_field(cell(convcol::tone_lockout))),
        Param::raw(rec::switch_field(cell(convcol::lockout))),
        Param::raw(priority_on(cell(convcol::priority)) ? QStringLiteral("1") : QStringLiteral("0")),
        Param::raw(rec::switch_field(cell(convcol::att))),
        Param::raw(alert == QLatin1String("Off") ? QStringLiteral("0") : alert),
        Param::raw(level == QLatin1String("Auto") ? QStringLiteral("0") : level),
    };
}

Params talkgroup_params(const QString &line)
{
    // A line that is not seven cells would read as ID "0" named "0": skip it.
    if (proto::reply_fields(line).size() != 8)
        return {};
    auto cell = [&](int k) { return get_field_q(line, k, 7); };
    // The ID is cleaned and trimmed, and a line whose ID ends up empty is skipped.
    const QString id = clean_id(cell(trunkcol::id)).trimmed();
    if (id.isEmpty())
        return {};
    const QString alert = cell(trunkcol::alert);
    const QString level = cell(trunkcol::alert_level);
    // Unlike channel lines, an empty level is also sent as "0" here, and both "Auto" and "AUTO"
    // are recognised.
    const bool auto_level = level.isEmpty() || level == QLatin1String("Auto") || level == QLatin1String("AUTO");
    return {
        Param::name(cell(trunkcol::name), proto::kNameLength),
        Param::raw(id),
        Param::raw(rec::switch_field(cell(trunkcol::lockout))),
        Param::raw(priority_on(cell(trunkcol::priority)) ? QStringLiteral("1") : QStringLiteral("0")),
        Param::raw(alert == QLatin1String("Off") ? QStringLiteral("0") : alert),
        Param::raw(auto_level ? QStringLiteral("0") : level),
    };
}

Params groupkeys_params(const Image &image, int slot)
{
    // Only a copy is changed, so the image keeps its "0"s; a stored "1020" would be sent as
    // "1222".
    QString keys = image.sysdata[slot][sysf::group_qkeys];
    keys.replace(QLatin1Char('0'), QLatin1Char('2'));
    return {Param::raw(keys)};
}

Params syskeys_params(const Image &image)
{
    Params p;
    // The string is cut into ten slices of ten characters each. A shorter string gives short or
    // empty pages: at 95 characters the last page holds five characters.
    for (int k = 0; k < 10; ++k)
        p << Param::raw(image.sysqkeys.mid(10 * k, 10));
    return p;
}

} // namespace conv
