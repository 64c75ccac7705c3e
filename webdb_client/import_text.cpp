/*
 * Formats the texts of the import window's tree lines and list cells: number text, fixed-width
 * padding, a centred tag field and the cleaning of list texts. It also parses the numbers back out
 * of tree keys.
 */
#include "webdb_client/import_text.h"

namespace webdb {

// 'g' with 15 significant digits drops trailing zeros, so 146.52 stays "146.52" and 3.0 gives "3".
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
    // With "ABCDE", (12-5)/2 = 3 blanks on each side make 11 characters, so one more goes in
    // front: 4 before and 3 after.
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
    // Stops once the value reaches 100000000, so at most one more digit is read and the int cannot
    // overflow; any later digits are dropped.
    while (i < key.size() && key.at(i).isDigit() && v < 100000000)
        v = v * 10 + key.at(i++).digitValue();
    return v;
}
} // namespace

NodeKeyNumbers parse_node_key(const QString &key, NodeKeyNumbers start)
{
    NodeKeyNumbers n = start;
    QString rest = key;
    // Letters are taken from the end. "tgr-c2s4d7" gives d 7 and leaves "tgr-c2s4", then s 4
    // leaving "tgr-c2", then c 2. Truncating keeps the digits of a later letter out of an earlier
    // search.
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
