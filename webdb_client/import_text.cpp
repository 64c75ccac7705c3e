#include "webdb_client/import_text.h"

namespace webdb {

QString trs_type_name(int type)
{
    static const char *const names[] = {"Motorola",   "Motorola", "Edacs", "LTR",      "MPT-1327", "TETRA",
                                        "Midland CMS", "OpenSky",  "Project 25", "iDEN", "SmarTrunk"};
    if (type >= 0 && type <= 10)
        return QString::fromLatin1(names[type]);
    if (type == 90)
        return QStringLiteral("Other");
    if (type == 91)
        return QStringLiteral("Unknown");
    return QString();
}

QString trs_flavor_name(int flavor)
{
    static const char *const names[] = {"-",
                                        "Type I",
                                        "Type II",
                                        "Type IIi",
                                        "Type II SmartZone",
                                        "Type II SmartZone Omnilinx",
                                        "Standard",
                                        "Standard w/ESK",
                                        "Networked",
                                        "Networked w/ESK",
                                        "Narrowband",
                                        "Narrowband",
                                        "Standard",
                                        "Multinet",
                                        "Passport",
                                        "Standard and Passport",
                                        "Standard",
                                        "Standard",
                                        "Standard",
                                        "Standard",
                                        "Standard",
                                        "Standard",
                                        "Scat",
                                        "Type II",
                                        "Type II Smartnet",
                                        "Standard",
                                        "Standard",
                                        "Standard",
                                        "Unknown",
                                        "Unknown"};
    if (flavor >= 0 && flavor <= 29)
        return QString::fromLatin1(names[flavor]);
    return QString();
}

QString double_text(double value) { return QString::number(value, 'g', 15); }

QString pad_left(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString pad_right(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString spc_ct(const QString &tone, int width)
{
    if (tone == QLatin1String("NA") || tone == QLatin1String("CSQ"))
        return pad_right(tone, width);
    return pad_left(tone, width);
}

QString center12(const QString &text)
{
    if (text.size() >= 12)
        return text;
    const QString side((12 - text.size()) / 2, QLatin1Char(' '));
    QString out = side + text + side;
    if (out.size() < 12)
        out.prepend(QLatin1Char(' '));
    return out;
}

namespace {
// The number right after position `at` of `key`; 0 when no digit follows.
int number_after(const QString &key, int at)
{
    int i = at + 1;
    int v = 0;
    while (i < key.size() && key.at(i).isDigit() && v < 100000000)
        v = v * 10 + key.at(i++).digitValue();
    return v;
}
} // namespace

NodeKeyNumbers parse_node_key(const QString &key, NodeKeyNumbers start)
{
    NodeKeyNumbers n = start;
    QString rest = key;
    int at = rest.indexOf(QLatin1Char('d'));
    if (at >= 0) {
        n.d = number_after(rest, at);
        rest.truncate(at);
    }
    at = rest.indexOf(QLatin1Char('s'));
    if (at >= 0) {
        n.s = number_after(rest, at);
        rest.truncate(at);
    }
    at = rest.indexOf(QLatin1Char('c'));
    if (at >= 0)
        n.c = number_after(rest, at);
    return n;
}

QString clean_list_text(const QString &text, bool drop_controls)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char(';'));
    out.replace(QLatin1Char('"'), QLatin1Char('\''));
    if (drop_controls) {
        out.remove(QLatin1Char('\t'));
        out.remove(QLatin1Char('\n'));
        out.remove(QLatin1Char('\r'));
    }
    return out;
}

} // namespace webdb
