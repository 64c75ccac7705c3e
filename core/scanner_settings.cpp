/*
 * Gives the settings their load-time defaults, builds the lists the window shows, and normalises
 * the text fields before the settings are used. check_settings first composes the Close Call
 * command from the list and tick-box choices. It then rewrites every free-text field through the
 * number, frequency, name, FIPS and tone helpers. The clamp, filter and warning functions serve
 * single boxes as the user types or leaves them.
 */
#include "core/scanner_settings.h"

#include "core/numtext.h"
#include "core/validators.h"

#include <cmath>
#include <utility>

// Each family is filled whole first, and its element 0 is reset afterwards. Reversing that order
// would let the fills overwrite the unused elements.
ScannerSettings::ScannerSettings()
{
    Combo1.fill(-1);
    Combo1[0] = 3; // "Beep / Light"
    Check15.fill(1);
    Combo2.fill(0);
    dlcombo.fill(-1);
    apco.fill(-1);
    athres.fill(QStringLiteral("8"));
    locheck.fill(1);
    holt.fill(QStringLiteral("2"));
    // Elements 0 of the custom search families belong to no row.
    Check15[0] = 0;
    locheck[0] = 0;
    dlcombo[0] = 0;
    apco[0] = 0;
    athres[0].clear();
    holt[0].clear();

    Combo16 = {4, 4, 5, 6, 5, 5, 0}; // 400, 0, 0, 6, 0, 0, 0

    Combo8.fill(0);
    Combo9.fill(0);
    Combo10.fill(0);
    Combo11.fill(0);

    // -1 leaves every service-search delay list with nothing chosen.
    ssdelay.fill(-1);
    sslock.fill(1);
    ssholt.fill(QStringLiteral("2"));
}

namespace scanset {

namespace {

// Steps from `from` while not past `to`, so numbers(0, 1000, 100) gives the 11 entries
// "0".."1000", and from > to gives an empty list.
QStringList numbers(int from, int to, int step = 1)
{
    QStringList l;
    for (int i = from; i <= to; i += step)
        l << QString::number(i);
    return l;
}

// A list with nothing chosen (-1) gives an empty field.
QString pos_field(int pos) { return pos < 0 ? QString() : QString::number(pos); }

// Cuts to 16 characters before cleaning, so the result can be shorter than 16.
QString name16(const QString &text) { return clean_name(text.left(16)); }

// Lower and upper limits exchanged when the upper one is below the lower one.
void order_limits(QString &low, QString &high)
{
    // Equal values and a high limit above the low one stay where they are.
    if (num::val(high) < num::val(low))
        std::swap(low, high);
}

} // namespace

QStringList ccmode_list() { return {QStringLiteral("Off"), QStringLiteral("CC Priority"), QStringLiteral("CC Do Not Disturb")}; }
QStringList pause_list()
{
    return {QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
            QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("Inf.")};
}
QStringList alert_list() { return {QStringLiteral("None"), QStringLiteral("Beep"), QStringLiteral("Light"), QStringLiteral("Beep / Light")}; }
QStringList alert_tone_list() { return QStringList{QStringLiteral("Off")} + numbers(1, 9); }
QStringList alert_level_list() { return QStringList{QStringLiteral("Auto")} + numbers(1, 15); }
QStringList mode_list()
{
    return {QStringLiteral("Auto"), QStringLiteral("Am"), QStringLiteral("Fm"), QStringLiteral("Nfm"), QStringLiteral("Wfm")};
}
QStringList step_list()
{
    return {QStringLiteral("Auto"), QStringLiteral("5.0"), QStringLiteral("6.25"), QStringLiteral("7.5"),
            QStringLiteral("8.33"), QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("15.0"),
            QStringLiteral("20.0"), QStringLiteral("25.0"), QStringLiteral("50.0"), QStringLiteral("100.0")};
}
QStringList delay_list() { return numbers(0, 5); }
QStringList apco_list() { return {QStringLiteral("Auto"), QStringLiteral("Manual"), QStringLiteral("Default")}; }
QStringList backlight_list()
{
    return {QStringLiteral("Infinite"), QStringLiteral("10 Sec"), QStringLiteral("30 Sec"), QStringLiteral("KeyPress"),
            QStringLiteral("Squelch")};
}
QStringList contrast_list() { return numbers(1, 15); }
QStringList priority_list() { return {QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Plus")}; }
QStringList keybeep_list() { return QStringList{QStringLiteral("Auto")} + numbers(1, 15) + QStringList{QStringLiteral("Off")}; }
QStringList agc_list(int k)
{
    // Cases 2, 4 and 5 fall to the default -5..5 list.
    switch (k) {
    case 0: return numbers(0, 1000, 100);
    case 1: return numbers(-4, 6);
    case 3: return numbers(0, 15);
    case 6: return numbers(0, 6);
    default: return numbers(-5, 5);
    }
}
QStringList tone_mode_list() { return {QStringLiteral("Auto"), QStringLiteral("Fm"), QStringLiteral("Nfm")}; }
QStringList tone_delay_list() { return numbers(0, 5) + QStringList{QStringLiteral("30"), QStringLiteral("Infinite")}; }

// With the defaults plus Combo12 = 3 and Combo15 = 7, the fields are "2", "0", "A", "", "3", "INF"
// and the mask. The scanner gets "INF" where the list shows "Inf.".
QString compose_clc(const ScannerSettings &s)
{
    static const char *const alert_letters[] = {"N", "B", "L", "A"};
    static const char *const pauses[] = {"3", "5", "10", "15", "30", "45", "60", "INF"};
    QStringList f;
    f << pos_field(s.ccmode);
    // A greyed override box (2) gives an empty field, not "0".
    f << (s.Check2 == 1 ? QStringLiteral("1") : s.Check2 == 0 ? QStringLiteral("0") : QString());
    f << (s.Combo1[0] >= 0 && s.Combo1[0] <= 3 ? QString::fromLatin1(alert_letters[s.Combo1[0]]) : QString());
    f << pos_field(s.Combo12);
    f << pos_field(s.Combo13);
    f << (s.Combo15 >= 0 && s.Combo15 <= 7 ? QString::fromLatin1(pauses[s.Combo15]) : QString());
    QString mask;
    // Each Check3 value other than 1, greyed included, becomes '0'. The seven mask characters
    // follow band_mask_order, not the control index.
    for (int k : band_mask_order)
        mask += s.Check3[k] == 1 ? QLatin1Char('1') : QLatin1Char('0');
    f << mask;
    return QStringLiteral("CLC,") + f.join(QLatin1Char(','));
}

// Re-reads and re-writes the text as a number, which drops leading zeros.
QString as_number(const QString &text) { return num::text(num::val(text)); }

QString hold_number(const QString &text)
{
    return num::val(text) > 255 ? QStringLiteral("255") : as_number(text);
}

// "1" becomes "000001" and "0012345" becomes "012345". A numeric text with other characters, such
// as "-12", is rounded and gives "-000012". Text num::is_numeric refuses comes back unchanged.
QString fips_code(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("------");
    if (!num::is_numeric(text))
        return text;
    const QString t = text.trimmed();
    bool digits_only = true;
    for (QChar c : t)
        digits_only = digits_only && c.unicode() >= '0' && c.unicode() <= '9';
    QString digits;
    bool negative = false;
    if (digits_only) {
        // Exact for any length; leading zeros beyond six digits go.
        digits = t;
        // Keeps at least one digit, so "0000000" becomes "0" and then "000000".
        while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
    } else {
        const double v = std::round(num::val(t));
        negative = v < 0;
        digits = num::text(std::fabs(v));
    }
    return (negative ? QStringLiteral("-") : QString()) + digits.rightJustified(6, QLatin1Char('0'));
}

QString tone_text(const QString &text)
{
    double v = num::val(text);
    // Clamps the value to 0..3500 Hz, so "5000" is sent as 3500.
    if (v > 3500)
        v = 3500;
    if (v < 0)
        v = 0;
    return format_freq(num::text(v), 5, 5);
}

void check_settings(ScannerSettings &s)
{
    // Composed first, from lists and tick boxes that the steps below never touch.
    s.clc_command = compose_clc(s);

    for (QString &line : s.opentext) {
        line = clean_name(line).left(16);
        if (line.isEmpty())
            line = QStringLiteral("_");
    }

    for (auto &group : s.samel) {
        for (int k = 1; k <= 8; ++k)
            group[k] = fips_code(group[k]);
        group[0] = name16(group[0]);
    }

    // Only rows 1..10 are checked; element 0 is left as it is. An empty limit skips check_freq but
    // still takes part in the ordering.
    for (int r = 1; r <= kSearchRows; ++r) {
        if (!s.Text1[r].isEmpty())
            s.Text1[r] = check_freq(s.Text1[r]);
        if (!s.Text2[r].isEmpty())
            s.Text2[r] = check_freq(s.Text2[r]);
        order_limits(s.Text1[r], s.Text2[r]);
        s.Text3[r] = name16(s.Text3[r]);
        s.athres[r] = as_number(s.athres[r]);
        s.holt[r] = hold_number(s.holt[r]);
    }

    for (QString &h : s.ssholt)
        h = hold_number(h);

    for (int i = 0; i < kToneRows; ++i) {
        s.Text8[i] = name16(s.Text8[i]);
        if (!s.Text9[i].isEmpty())
            s.Text9[i] = check_freq(s.Text9[i]);
        s.Text10[i] = tone_text(s.Text10[i]);
        s.Text11[i] = tone_text(s.Text11[i]);
        s.Text12[i] = as_number(s.Text12[i]);
        s.Text13[i] = as_number(s.Text13[i]);
        const int k = i;
        // Only a limit that is non-empty and reads above 0 is formatted, so "0" stays as typed.
        for (QString *limit : {&s.bs_low[k], &s.bs_high[k]})
            if (!limit->isEmpty() && num::val(*limit) > 0)
                *limit = check_freq(*limit);
        order_limits(s.bs_low[k], s.bs_high[k]);
    }
}

namespace {
QString digits_of(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c.unicode() >= '0' && c.unicode() <= '9')
            out += c;
    return out;
}
} // namespace

QString clamp_threshold(const QString &text)
{
    const QString t = digits_of(text);
    // Keeps only the digits, so "1a5" becomes "15". A value above 20 falls back to "8", not to 20.
    return !t.isEmpty() && num::val(t) > 20 ? QStringLiteral("8") : t;
}

QString clamp_hold(const QString &text)
{
    const QString t = digits_of(text);
    return !t.isEmpty() && num::val(t) > 255 ? QStringLiteral("255") : t;
}

// Codes up to 25 let control keys such as backspace (8) through.
bool digit_filter(char16_t code) { return code <= 25 || (code >= '0' && code <= '9'); }

bool freq_filter(char16_t code)
{
    return code <= 25 || code == '-' || code == '.' || (code >= '0' && code <= '9');
}

bool text_filter(char16_t code)
{
    // Keeps printable ASCII from space to '~' except ',' and '"'. Codes 26..31 and anything above
    // 126 are refused.
    return code <= 25 || (code >= 32 && code <= 126 && code != ',' && code != '"');
}

// Anything num::val reads as 0, such as "0" or "00", shows the warning.
bool threshold_warning(const QString &text) { return num::val(text) == 0; }

bool firmware_hides_notice(const QString &firmware, const QString &latest)
{
    // The length test keeps short values such as the "-" placeholder from hiding the notice even
    // when both sides match.
    return firmware == latest && firmware.size() > 3;
}

QStringList service_captions(bool usbc)
{
    QStringList c{QStringLiteral("Public Safety:"), QStringLiteral("News:"), QStringLiteral("HAM Radio:"),
                  QStringLiteral("Marine:"), QStringLiteral("Railroad:"), QStringLiteral("Airband:"),
                  QStringLiteral("CB radio:"), QStringLiteral("FRS/GMRS:"), QStringLiteral("Racing:"),
                  QStringLiteral("TV Broadcast:"), QStringLiteral("FM Broadcast:"), QStringLiteral("Special:")};
    // The UBCD396T names replace 5 of the 12 captions, and "-" marks three rows.
    if (usbc) {
        c[0] = QStringLiteral("Police");
        c[1] = QStringLiteral("-");
        c[2] = QStringLiteral("-");
        c[7] = QStringLiteral("-");
        c[11] = QStringLiteral("UHF CB Radio");
    }
    return c;
}

} // namespace scanset
