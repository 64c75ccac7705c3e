/*
 * Maps system type codes to trunk families and repairs talkgroup IDs with the family's check:
 * verid picks one of the four check_id functions through trunk_family. The checks share the small
 * helpers above it: I-call padding, clamping of the unit digits, in-place overwriting and digit
 * reading through num::val. versub moves a typed tone onto the dcs_table or ctcss_table list, and
 * status_comment names the low four bits of a Type 2 ID. The rest builds the status bar's column
 * help and the ID hint; nothing keeps state between calls.
 */
#include "core/talkgroup_id.h"

#include "core/grid.h"
#include "core/numtext.h"
#include "core/values.h"

#include <QStringList>
#include <cmath>

namespace {

// A leading 'i' in either case marks an I-call; an empty text gives false.
bool starts_i(const QString &t)
{
    return t.startsWith(QLatin1Char('i')) || t.startsWith(QLatin1Char('I'));
}

// `lead` followed by zeros and the text after its first character, six
// characters in all (the I-call form).
QString pad_icall(QChar lead, const QString &t)
{
    const QString rest = t.mid(1);
    // Example: "i42" gives rest "42" and three zeros, so "i00042"; callers pass only lengths 2..5,
    // which keep the zero count between 1 and 4.
    return QString(lead) + QString(5 - rest.size(), QLatin1Char('0')) + rest;
}

// Characters 2..6 (the unit ID of an I-call) become "00000" when their value is above max.
void clamp_unit(QString &t, double max)
{
    // The slice may be shorter than five characters; the text from position 6 on is kept as it is.
    if (num::val(t.mid(1, 5)) > max)
        t = t.left(1) + QStringLiteral("00000") + t.mid(6);
}

// Replaces the characters from position `from` (0-based) with `with`, as far as the text reaches.
void put(QString &t, int from, const QString &with)
{
    for (int i = 0; i < with.size() && from + i < t.size(); ++i)
        t[from + i] = with.at(i);
}

int digit_value(const QString &t, int from, int n)
{
    return static_cast<int>(num::val(t.mid(from, n)));
}

} // namespace

int trunk_family(int type_code)
{
    // Codes 13 and 14 join 3..7 in family 2; every code not listed, 12 included, gives 0 and so no
    // ID check in verid.
    switch (type_code) {
    case 1:
    case 2:
        return 1;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 13:
    case 14:
        return 2;
    case 8:
    case 9:
    case 10:
        return 3;
    case 11:
        return 4;
    default:
        return 0;
    }
}

QString check_id_mot1(const QString &id)
{
    if (num::val(id) > 65536)
        return QStringLiteral("0");
    QString t = id;
    if (starts_i(t)) {
        if (t.size() >= 2 && t.size() <= 5)
            t = pad_icall(QLatin1Char('i'), t);
        clamp_unit(t, 65536);
    }
    return t;
}

QString check_id_mot2(const QString &id)
{
    const double v = num::val(id);
    // Values from 700000 to 765535 pass because they are the 7-prefixed form that the I-call
    // handling below produces.
    if ((v > 65535 && v < 700000) || v > 765535)
        return QStringLiteral("0");
    QString t = id.trimmed();
    if (t.size() > 6)
        t = t.right(6);
    // A short ID starting with 7, such as "7123", is taken as a plain number and returned
    // unpadded.
    if (t.size() >= 1 && t.size() <= 4 && t.startsWith(QLatin1Char('7')))
        return t;
    if (starts_i(t) || t.startsWith(QLatin1Char('7'))) {
        // Example: "i42" becomes "700042"; a six-character "i..." gets its 'i' swapped for '7'
        // after the clamp, so every I-call leaves in the 7 form.
        if (t.size() >= 2 && t.size() <= 5)
            t = pad_icall(QLatin1Char('7'), t);
        clamp_unit(t, 65535);
        if (starts_i(t))
            t[0] = QLatin1Char('7');
    }
    return t;
}

QString check_id_edacs(const QString &id)
{
    // t stays the untouched input and r the result, so the dash branch below rebuilds r from the
    // input and drops any I-call padding.
    const QString &t = id;
    QString r = t;
    if (starts_i(t)) {
        if (t.size() >= 2 && t.size() <= 5)
            r = pad_icall(QLatin1Char('i'), t);
        clamp_unit(r, 16383);
    }
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    // p is the dash's 1-based position: "-345" becomes "00-345", "1-345" becomes "01-345",
    // "012-345" loses its first character, and a dash after position 4 empties the ID.
    if (dash >= 0) {
        const qsizetype p = dash + 1;
        if (p > 4)
            r.clear();
        else if (p == 4)
            r = t.mid(1);
        else if (p == 3)
            r = t;
        else if (p == 2)
            r = QLatin1Char('0') + t;
        else
            r = QStringLiteral("00") + t;
        // Worked: "3-209" becomes "03-209", agency 03 stays, fleet "20" is clamped to "15" and
        // subfleet '9' to '7', giving "03-157"; a four-character "12-3" becomes "12-03".
        if (digit_value(r, 0, 2) > 15)
            put(r, 0, QStringLiteral("15"));
        r = r.left(6);
        if (r.size() == 4)
            r.insert(3, QLatin1Char('0'));
        if (digit_value(r, 3, 2) > 15)
            put(r, 3, QStringLiteral("15"));
        // The subfleet is compared as a character, so anything above '7' becomes '7'.
        if (r.size() >= 6 && r.at(5) > QLatin1Char('7'))
            r[5] = QLatin1Char('7');
        if (r == QLatin1String("00----"))
            r.clear();
    } else if (!t.contains(QLatin1Char('i')) && !t.contains(QLatin1Char('I'))) {
        // Without a dash or an 'i' the ID is a plain number, kept only when it lies between 1 and
        // 2047.
        const double v = num::val(t);
        if (v == 0 || v > 2047)
            r = QStringLiteral("0");
    }
    return r;
}

QString check_id_ltr(const QString &id)
{
    if (id.contains(QLatin1Char('-')))
        return id;
    QString t = id.left(6);
    static const char *const kPad[] = {"", "00100", "0010", "001", "00", "0"};
    // Short IDs are padded to six: "5" becomes "001005" and "12345" becomes "012345"; an empty ID
    // stays empty.
    if (t.size() < 6)
        t.prepend(QLatin1String(kPad[t.size()]));
    if (t.isEmpty())
        return t;
    // Checked part by part: area 0..1, home tens digit 0..2, home 01..20, user 000..254; e.g.
    // "012345" ends as "012254".
    if (digit_value(t, 0, 1) > 1)
        put(t, 0, QStringLiteral("1"));
    if (digit_value(t, 1, 1) > 2)
        put(t, 1, QStringLiteral("2"));
    if (digit_value(t, 1, 2) < 1)
        put(t, 1, QStringLiteral("01"));
    if (digit_value(t, 1, 2) > 20)
        put(t, 1, QStringLiteral("20"));
    if (digit_value(t, 3, 3) > 254)
        put(t, 3, QStringLiteral("254"));
    return t;
}

QString verid(const QString &id, int type_code, int *family)
{
    const int f = trunk_family(type_code);
    if (family)
        *family = f;
    switch (f) {
    case 1:
        return check_id_mot1(id);
    case 2:
        return check_id_mot2(id);
    case 3:
        return check_id_edacs(id);
    case 4:
        return check_id_ltr(id);
    default:
        return QString();
    }
}

QString versub(const QString &tone)
{
    if (!tone.contains(QLatin1Char('.'))) {
        // DCS codes are compared by their decimal reading ("023" is 23).
        const double v = num::int_floor(num::val(tone));
        const QStringList &dcs = dcs_table();
        if (v < 23)
            return dcs.at(0);
        if (v > 754)
            return dcs.at(103);
        QString best = dcs.at(0);
        // Without an exact match the result is the last entry, in table order, whose value lies
        // below v.
        for (int i = 0; i <= 103; ++i) {
            const double c = num::val(dcs.at(i));
            if (c == v)
                return dcs.at(i);
            if (c < v)
                best = dcs.at(i);
        }
        return best;
    }
    // Tones in tenths of a hertz, so that equal distances compare equal.
    const qint64 v = static_cast<qint64>(num::nearest(num::val(tone) * 10));
    const QStringList &ctcss = ctcss_table();
    auto tenths = [&](int i) { return static_cast<qint64>(num::nearest(num::val(ctcss.at(i)) * 10)); };
    if (v < tenths(1))
        return ctcss.at(1);
    if (v > tenths(50))
        return ctcss.at(50);
    for (int i = 1; i <= 50; ++i) {
        const qint64 t = tenths(i);
        if (t == v)
            return ctcss.at(i);
        // At the first entry above v the nearer of it and its lower neighbour wins; equal
        // distances return the lower one.
        if (t > v) {
            const qint64 below = v - tenths(i - 1);
            const qint64 above = t - v;
            return above < below ? ctcss.at(i) : ctcss.at(i - 1);
        }
    }
    return ctcss.at(50);
}

QString status_comment(const QString &id, int type_code)
{
    // Only type codes 3..7 get a status comment; 13 and 14, though in family 2, get none.
    if (type_code < 3 || type_code > 7)
        return QString();
    const double n = num::nearest(num::val(id));
    if (n <= 0 || n > 2147483647.0)
        return QString();
    const qint64 whole = static_cast<qint64>(n);
    // Worked: 4101 splits into 4096 and status 5, giving "4096+5=" and name 5; a multiple of 16
    // has no status.
    const int s = static_cast<int>(whole % 16);
    if (s == 0)
        return QString();
    return QString::number(whole - s) + QLatin1Char('+') + QString::number(s) + QLatin1Char('=')
           + tgstatus_names().value(s);
}

QString id_format_hint(int type_code)
{
    switch (type_code) {
    case 1:
    case 2:
        return QStringLiteral("MOT Type 1 Format: xx-nnn");
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return QStringLiteral("Format: nnnnn (00000-65536) or innnnn (icall)");
    case 8:
    case 9:
        return QStringLiteral("Format: AA-FFS A=Agency(00-15) F=Fleet(00-15) S=Subfleet(0-7)");
    case 11:
        return QStringLiteral("Format: AHHUU: A=AREA (0-1) HH=HOME (01-20) UUU=User ID (000-254)");
    default:
        return QString();
    }
}

namespace {

// The characters a name may hold besides letters and digits, as the help lists them.
QString name_extra_chars()
{
    QString s;
    s += QChar(33);
    for (int c = 35; c <= 47; ++c)
        if (c != 44)
            s += QChar(c);
    s += QLatin1Char('_');
    for (int c = 58; c <= 64; ++c)
        s += QChar(c);
    for (int c = 123; c <= 126; ++c)
        s += QChar(c);
    return s;
}

} // namespace

QString column_help_text(ColKind kind, int syst_class)
{
    // Every layout other than trunk (1) counts as conventional here, so race grids get the
    // conventional help.
    const bool conv = syst_class != 1;
    const QString toggle = QStringLiteral("Use double click or spacebar to toggle between Off/On");
    switch (kind) {
    case ColKind::Frequency:
    case ColKind::TrunkId:
        return QStringLiteral("Enter frequency or trunk id. Use <ENTER> to jump to next channel.");
    case ColKind::Name:
        return QStringLiteral("Enter tag. Maximum 16 characters are stored. A-Z a-z 0-9 ") + name_extra_chars();
    case ColKind::LOut:
        return toggle;
    case ColKind::Ctcss:
        return conv ? QStringLiteral("Select from list or use double click/spacebar to scroll up the list. TIP: Use "
                                     "SHIFT_SPACEBAR for scroll down. Use + / - for fast scroll. Use L for lockout.")
                    : QString();
    case ColKind::ToneLOut:
    case ColKind::Att:
        return conv ? toggle : QString();
    case ColKind::Alert:
        return QStringLiteral("Use double click or spacebar to toggle between Off/On. Beep alert will sound a beep "
                              "when scanner stops at this channel");
    case ColKind::Step:
        return conv ? QStringLiteral("Select from list or use double click/spacebar to scroll the list.") : QString();
    case ColKind::Mode:
        return conv ? QStringLiteral("Use double click/spacebar to change mode or select from list in top frame. "
                                     "Shortcuts: W=WFM N=NFM A=AM F=FM")
                    : QString();
    case ColKind::Priority:
        return conv ? QStringLiteral("Use double click to set priority") : QString();
    case ColKind::Comments:
        return QStringLiteral("Enter comment. Comment is only stored in file! Maximum 32 characters.");
    default:
        return QString();
    }
}

ColumnHelp show_column_help(const Grid &g, int syst_class)
{
    ColumnHelp h;
    h.help = column_help_text(current_kind(g), syst_class);
    // Row 0 holds the headings, so the count shown is one less than the grid's rows.
    h.rows = QString::number(g.rows() - 1);
    h.row = QString::number(g.row());
    h.row_sel = QString::number(g.row_sel());
    return h;
}
