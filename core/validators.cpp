/*
 * Text rules shared by the grids and the reply readers. check_freq and check_trunkfreq clamp a
 * frequency into fixed bands, shape it with format_freq and restore a fifth decimal lost in the
 * cut. Each then keeps the value only when it lies on a channel raster, else rounds it down to 5
 * kHz. The other functions filter or replace characters in names, IDs, addresses and file names,
 * or split comma-separated reply lines into fields.
 */
#include "core/validators.h"

#include "core/numtext.h"

#include <QStringList>

namespace {

const QLatin1Char kPoint('.');

// Characters d..e places after the first "." (empty where the text is shorter).
QString decimals(const QString &t, int d, int e)
{
    // Places count from the first decimal as 1: "0851.0062" with 3..4 gives "62".
    const qsizetype dot = t.indexOf(kPoint);
    if (dot < 0)
        return QString();
    return t.mid(dot + d, e - d + 1);
}

int whole(const QString &text)
{
    // The value is floored and clamped to the int range, so very large texts still compare.
    const double v = num::int_floor(num::val(text));
    if (v < -2147483647.0)
        return -2147483647;
    if (v > 2147483647.0)
        return 2147483647;
    return static_cast<int>(v);
}

// A frequency text that format_freq can cut into shape: digits with at most
// one point after any leading blanks. Anything else (a comma, a letter, a
// blank inside) would be carried into the result and on into comma-separated
// records, so such a text is replaced by its numeric value first.
QString plain_number(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool digit = false;
    bool point = false;
    // Text that is empty or only blanks is not plain and goes through its numeric value.
    bool plain = i < text.size();
    for (; plain && i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (u == '.' && !point)
            point = true;
        else
            plain = false;
    }
    // Plain text comes back unchanged, leading blanks included; format_freq strips them.
    if (plain && digit)
        return text;
    return num::text(num::val(text));
}

qint64 mod_nearest(double x, int m)
{
    // Rounding before the remainder lets a product like 85100624.9999 still count as on the
    // raster.
    return static_cast<qint64>(num::nearest(x)) % m;
}

struct Rasters
{
    bool r625, r75, r50, r75b; // true where the remainder is 0
};

Rasters rasters(double f)
{
    // f*100000 counts 10 Hz units, so 625 is a 6.25 kHz step; f*10000 counts 100 Hz units, so 75
    // and 50 are 7.5 and 5 kHz, and the last test is the 7.5 kHz raster moved by 5 kHz. 851.0125
    // gives 85101250, exactly 136162 steps of 625.
    return {mod_nearest(f * 100000, 625) == 0, mod_nearest(f * 10000, 75) == 0, mod_nearest(f * 10000, 50) == 0,
            mod_nearest(f * 10000 - 50, 75) == 0};
}

// Rounded down to the 5 kHz raster, as plain decimal text.
QString down_to_5khz(double f)
{
    // 851.0133 gives 8510133, 170202 whole steps of 50, back to 851.01.
    const qint64 steps = static_cast<qint64>(num::int_floor(f * 10000)) / 50;
    return num::text(static_cast<double>(steps * 50) / 10000);
}

// 6.25 kHz and 12.5 kHz channels lose their fifth decimal in the four-decimal form.
void restore_fifth_decimal(QString &t)
{
    // "0851.0062", cut from 851.00625, has "62" there and becomes "0851.00625".
    const QString d = decimals(t, 3, 4);
    if (d == QLatin1String("12") || d == QLatin1String("62") || d == QLatin1String("37") || d == QLatin1String("87"))
        t += QLatin1Char('5');
}

QString keep_only(const QString &text, bool (*keep)(char16_t))
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (keep(c.unicode()))
            out += c;
    return out;
}

bool is_digit(char16_t u) { return u >= '0' && u <= '9'; }
bool is_letter(char16_t u) { return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }

QStringList split_line(const QString &line)
{
    QString l = line;
    l.remove(QLatin1Char('\r'));
    l.remove(QLatin1Char('\n'));
    return l.split(QLatin1Char(','));
}

} // namespace

QString format_freq(const QString &text, int w, int q)
{
    QString t = text;
    qsizetype lead = 0;
    // Leading blanks and zeros go first, so "0.5" starts again as ".5" and ends as "0000.5000".
    while (lead < t.size() && (t.at(lead) == QLatin1Char(' ') || t.at(lead) == QLatin1Char('0')))
        ++lead;
    t.remove(0, lead);
    if (!t.contains(kPoint))
        t += kPoint;
    // q is the 1-based place the point must reach, w+1 the length kept: with w 8 and q 5,
    // "851.0125" gets one leading zero, "0851.0125", and "851" becomes "0851.0000".
    const int p = static_cast<int>(t.indexOf(kPoint)) + 1;
    if (p < q)
        t.prepend(QString(q - p, QLatin1Char('0')));
    if (t.size() < w + 1)
        t += QString(w + 1 - t.size(), QLatin1Char('0'));
    return t.left(w + 1);
}

QString pad_freq(const QString &text, int n)
{
    QString t = text;
    qsizetype lead = 0;
    while (lead < t.size() && (t.at(lead) == QLatin1Char(' ') || t.at(lead) == QLatin1Char('0')))
        ++lead;
    t.remove(0, lead);
    if (!t.contains(kPoint))
        t += kPoint;
    // Zeros are only added up to n decimals; nothing is cut and the whole part is not padded:
    // "851.5" with n 4 gives "851.5000".
    const qsizetype have = t.size() - t.indexOf(kPoint) - 1;
    if (have < n)
        t += QString(n - have, QLatin1Char('0'));
    return t;
}

QString check_freq(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QString t = text;
    // Clamps by the whole part: below 25 to 25, 513..763 to 512, 957..1239 to 956, above 1300 to
    // 1300; each test reads the text left by the one before.
    if (whole(t) < 25)
        t = QStringLiteral("25");
    const int i = whole(t);
    if (i > 512 && i < 764)
        t = QStringLiteral("512");
    if (whole(t) > 956 && whole(t) < 1240)
        t = QStringLiteral("956");
    if (whole(t) > 1300)
        t = QStringLiteral("1300");
    t = format_freq(plain_number(t), 8, 5);

    restore_fifth_decimal(t);
    bool mark833 = false;
    // Second to fourth decimals matching these patterns get one more digit and let the value stand
    // off the other rasters outside the 150.81..154.6275 band.
    const QString d = decimals(t, 2, 4);
    if (d == QLatin1String("083") || d == QLatin1String("333") || d == QLatin1String("583") || d == QLatin1String("833")) {
        t += QLatin1Char('3');
        mark833 = true;
    } else if (d == QLatin1String("166") || d == QLatin1String("416") || d == QLatin1String("666")
               || d == QLatin1String("916")) {
        t += QLatin1Char('6');
        mark833 = true;
    }

    const double f = num::val(t);
    const Rasters r = rasters(f);
    bool stands;
    // Inside that band the 5 kHz-shifted 7.5 kHz raster counts instead of that mark.
    if (f < 150.81 || f > 154.6275)
        stands = r.r625 || r.r75 || r.r50 || mark833;
    else
        stands = r.r625 || r.r75 || r.r50 || r.r75b;
    if (!stands)
        t = down_to_5khz(f);

    t = format_freq(t, 8, 5);
    // Up to three leading zeros go: "0851.0125" gives "851.0125", "0025.0000" gives "25.0000".
    if (t.startsWith(QLatin1String("00")))
        t.remove(0, 2);
    if (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

QString check_trunkfreq(const QString &text)
{
    QString t = text;
    // Clamps the whole part: below 136 to 136, 513..763 to 512, above 956 to 956. Unlike
    // check_freq the leading zero stays: "860" comes back as "0860.0000".
    if (whole(t) < 136)
        t = QStringLiteral("136");
    const int i = whole(t);
    if (i > 512 && i < 764)
        t = QStringLiteral("512");
    if (whole(t) > 956)
        t = QStringLiteral("956");
    t = format_freq(plain_number(t), 8, 5);
    restore_fifth_decimal(t);

    const double f = num::val(t);
    const Rasters r = rasters(f);
    if (!(r.r625 || r.r75 || r.r50 || r.r75b))
        t = down_to_5khz(f);
    return format_freq(t, 8, 5);
}

QString clean_name(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    t.remove(QLatin1Char('"'));
    // After commas become ";" and quotes go, only codes 32..122 remain, so "{", "|", "}", "~" and
    // non-ASCII are dropped.
    return keep_only(t, [](char16_t u) { return u >= 32 && u <= 122; });
}

QStringList line_fields(const QString &line)
{
    QStringList f = split_line(line);
    // At most 26 fields; get_field gives empty text for a field past the end.
    if (f.size() > 26)
        f.resize(26);
    return f;
}

QString get_field(const QString &line, int k) { return line_fields(line).value(k); }

QString get_field_q(const QString &line, int k, int n)
{
    const QStringList f = split_line(line);
    // An empty line has no fields at all; it reads as a failed reply.
    if (f.size() == 1 && f.at(0).isEmpty())
        return QStringLiteral("0");
    // With n above 0 the line must hold exactly n commas, else "0"; an index outside 0..25 or past
    // the fields gives empty text.
    if (n > 0 && f.size() - 1 != n)
        return QStringLiteral("0");
    if (k < 0 || k > 25 || k >= f.size())
        return QString();
    QString v = f.at(k);
    // A closing quote is removed only after an opening one.
    if (v.startsWith(QLatin1Char('"'))) {
        v.remove(0, 1);
        if (v.endsWith(QLatin1Char('"')))
            v.chop(1);
    }
    return v;
}

QString dec_to_afs(int id)
{
    if (id <= 0)
        return QStringLiteral("00-000");
    if (id >= 2047)
        return QStringLiteral("15-157");
    // Bits 7..10 give the first part, bits 3..6 the second and bits 0..2 the last digit: 1000
    // gives 7, 13 and 0, "07-130".
    const int a = (id & 0x780) / 128;
    const int f = (id & 0x78) / 8;
    const int s = id & 7;
    return QString::asprintf("%02d-%02d%d", a, f, s);
}

QString clean_id(const QString &text)
{
    return keep_only(text, [](char16_t u) { return is_digit(u) || u == '.' || u == '-' || u == 'I' || u == 'i'; });
}

QString only_digits(const QString &text)
{
    return keep_only(text, [](char16_t u) { return is_digit(u) || u == '.'; });
}

QString clean_alnum(const QString &text)
{
    return keep_only(text, [](char16_t u) { return is_digit(u) || is_letter(u) || u == '_'; });
}

QString compact_name(const QString &text)
{
    QString t = keep_only(text, [](char16_t u) {
        return !(u == '*' || u == ';' || u == ':' || u == '\\' || u == '/' || u == ' ' || u == '-' || u == '.');
    });
    // The "__" pass takes part of any "___" first: "a___b" becomes "a_b".
    t.replace(QLatin1String("__"), QString());
    t.replace(QLatin1String("___"), QString());
    return t;
}

QString safe_filename(const QString &text)
{
    QString t = text;
    // Each listed character becomes "_" in place, so the length never changes.
    for (QChar &c : t) {
        switch (c.unicode()) {
        case ',': case '-': case ':': case ';': case '/': case '\\': case '?': case '*': case '"': case '>': case '<':
            c = QLatin1Char('_');
            break;
        default:
            break;
        }
    }
    return t;
}

QString clean_url(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('_'));
    t.replace(QLatin1Char('"'), QLatin1Char('_'));
    // Keeps "#", "&" and codes 46..122, which include ":", "/", "?" and "=", while blanks and "%"
    // are dropped.
    return keep_only(t, [](char16_t u) { return u == '#' || u == '&' || (u >= 46 && u <= 122); });
}

QString rec_filename(const QString &text)
{
    QString t = text;
    for (const char *s : {">", "<", "?", "*", ";", ":", "\\", "/"})
        t.replace(QLatin1String(s), QLatin1String("_"));
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char('-'), QLatin1Char('_'));
    t.replace(QLatin1Char('.'), QLatin1Char('_'));

    struct Step
    {
        const char *from;
        const char *to;
    };
    // Each step runs once, in this order, over the whole text, the underscore runs last:
    // "ID_Freq_851.0125" is "ID_Freq_851_0125" after the replacements above and "Freq_851_0125"
    // after the first step.
    static const Step steps[] = {
        {"ID_Freq_", "Freq_"},
        {"ID__Freq_", "Freq_"},
        {"ID___Freq_", "Freq_"},
        {"Freq__", ""},
        {"_sub_0_", "_"},
        {"_ID_freq_", "_freq_"},
        {"_ID__freq_", "_freq_"},
        {"_ID___freq_", "_freq_"},
        {"freq____sys_", "sys_"},
        {"freq___sys_", "sys_"},
        {"freq__sys_", "sys_"},
        {"freq_sys_", "sys_"},
        {"_sys_grp_", "_grp_"},
        {"_grp_name_", "_name_"},
        {"_name_s_", "_s_"},
        {"___", "_"},
        {"__", "_"},
    };
    for (const Step &s : steps)
        t.replace(QLatin1String(s.from), QLatin1String(s.to));
    return t;
}
