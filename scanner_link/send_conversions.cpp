#include "scanner_link/send_conversions.h"

#include "core/image.h"
#include "core/numtext.h"
#include "core/validators.h"
#include "scanner_link/records.h"

using proto::Param;
using proto::Params;

namespace conv {

namespace {

long long ival(const QString &text) { return static_cast<long long>(num::val(text)); }

Param clamped(const QString &text, long long lo, long long hi) { return Param::number(ival(text), lo, hi); }

int type_code(const Image &image, int slot) { return num::ival(image.sysdata[slot][10]); }

bool priority_on(const QString &cell)
{
    return cell == QLatin1String("On") || cell == QLatin1String("Pri") || cell == QLatin1String("PRI");
}

} // namespace

std::optional<Param> system_keyword(const QString &type_code)
{
    const QString t = type_code.trimmed();
    if (!num::is_numeric(t) || num::val(t) != num::ival(t))
        return std::nullopt;
    const int code = num::ival(t);
    if (proto::type_keyword(code).isEmpty())
        return std::nullopt;
    return Param::keyword(code);
}

Params system_params(Image &image, int slot)
{
    auto &sd = image.sysdata[slot];
    sd[1] = clean_name(sd[1]);
    return {
        Param::name(sd[1], proto::kNameLength),
        Param::raw(rec::sys_qkey_to_scanner(sd[2])),
        clamped(sd[4], 0, 255),
        clamped(sd[3], 0, 1),
        clamped(sd[5], 0, 5),
        clamped(sd[7], 0, 1),
        Param::raw(rec::sys_mode_to_scanner(num::ival(sd[15]))),
        clamped(sd[6], 0, 1),
        Param::raw(rec::apco_mode_to_scanner(num::ival(sd[16]))),
        clamped(sd[17], 0, 20),
    };
}

Params trunk_params(const Image &image, int slot)
{
    const int type = type_code(image, slot);
    if (!rec::is_trunk_type(type))
        return {};
    const auto &t = image.trsdata[slot];
    Params p;
    for (int i = 1; i <= 6; ++i)
        p << clamped(t[i], 0, 1);
    // Alert tones run 0..9 and levels 0..15; anything else is sent as 0 (off, automatic).
    const long long tone = ival(t[18]);
    p << Param::number(tone < 0 || tone > 9 ? 0 : tone, 0, 9);
    const long long level = ival(t[19]);
    p << Param::number(level < 0 || level > 15 ? 0 : level, 0, 15);

    if (type == 1 || type == 2) {
        const long long map = ival(t[7]) - 1;
        p << Param::raw(map < 0 || map > 16 ? QStringLiteral("16") : QString::number(map));
        p << Param::raw(t[8]);
    } else {
        p << Param::raw(type >= 3 && type <= 5 ? QStringLiteral("16") : QString());
        p << Param::raw(type == 3 || type == 5 || type == 6 ? QStringLiteral("00000000") : QString());
    }

    for (int r = 0; r < 3; ++r) {
        if (type == 6 || type == 7) {
            p << Param::raw(rec::freq_to_scanner(t[9 + 3 * r]));
            p << Param::raw(rec::step_to_scanner(t[10 + 3 * r]));
            p << clamped(t[11 + 3 * r], 380, 759);
        } else {
            p << Param::empty() << Param::empty() << Param::empty();
        }
    }
    p << clamped(t[20], 0, 1);
    return p;
}

Params trunk_freq_params(const Image &image, int slot, int row)
{
    if (row < 1 || row >= Image::kTrunkRows)
        return {};
    const int type = type_code(image, slot);
    if (!rec::is_trunk_type(type))
        return {};
    const auto &r = image.trunkfreqs[slot][row];
    if (r[1].isEmpty() || num::val(r[1]) == 0)
        return {};
    const bool lcn = type >= 8 && type <= 11;
    return {Param::raw(rec::freq_to_scanner(r[1])), Param::raw(lcn ? r[3] : QString()), Param::empty()};
}

Params bandplan_params(const Image &image, int slot)
{
    if (type_code(image, slot) != 14)
        return {};
    const auto &b = image.bandplan[slot];
    Params p;
    for (int r = 0; r < 6; ++r) {
        for (int e = 1; e <= 2; ++e) {
            const QString f = rec::freq_to_scanner(b[4 * r + e]);
            p << Param::raw(f == QLatin1String("00000000") ? QString() : f);
        }
        p << Param::raw(rec::bandplan_step_code(b[4 * r + 3]));
        p << Param::raw(b[4 * r + 4]);
    }
    return p;
}

Params group_params(const Image &image, int slot, int group)
{
    const auto &g = image.groupdata[slot][group];
    return {Param::name(g[1], proto::kNameLength), Param::raw(rec::group_qkey_to_scanner(g[3])), clamped(g[4], 0, 1)};
}

Params channel_params(const QString &line)
{
    auto cell = [&](int k) { return get_field_q(line, k, 12); };
    const QString digits = only_digits(cell(1));
    if (num::val(digits) == 0)
        return {};
    const QString mode = cell(10);
    QString mod = QStringLiteral("AUTO");
    if (mode == QLatin1String("FM") || mode == QLatin1String("NFM") || mode == QLatin1String("AM")
        || mode == QLatin1String("WFM"))
        mod = mode;
    const QString alert = cell(7);
    const QString level = cell(8);
    return {
        Param::name(cell(2), proto::kNameLength),
        Param::raw(rec::freq_to_scanner(digits)),
        Param::raw(mod),
        Param::raw(rec::tone_to_scanner(cell(4))),
        Param::raw(rec::switch_field(cell(5))),
        Param::raw(rec::switch_field(cell(3))),
        Param::raw(priority_on(cell(11)) ? QStringLiteral("1") : QStringLiteral("0")),
        Param::raw(rec::switch_field(cell(6))),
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
    const QString id = clean_id(cell(1)).trimmed();
    if (id.isEmpty())
        return {};
    const QString alert = cell(4);
    const QString level = cell(5);
    const bool auto_level = level.isEmpty() || level == QLatin1String("Auto") || level == QLatin1String("AUTO");
    return {
        Param::name(cell(2), proto::kNameLength),
        Param::raw(id),
        Param::raw(rec::switch_field(cell(3))),
        Param::raw(priority_on(cell(6)) ? QStringLiteral("1") : QStringLiteral("0")),
        Param::raw(alert == QLatin1String("Off") ? QStringLiteral("0") : alert),
        Param::raw(auto_level ? QStringLiteral("0") : level),
    };
}

Params groupkeys_params(const Image &image, int slot)
{
    QString keys = image.sysdata[slot][14];
    keys.replace(QLatin1Char('0'), QLatin1Char('2'));
    return {Param::raw(keys)};
}

Params syskeys_params(const Image &image)
{
    Params p;
    for (int k = 0; k < 10; ++k)
        p << Param::raw(image.sysqkeys.mid(10 * k, 10));
    return p;
}

} // namespace conv
