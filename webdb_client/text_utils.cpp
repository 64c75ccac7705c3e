/*
 * Turns web database text into plain values: a leading-number reader that ignores the system's
 * locale, CTCSS and DCS tone positions built once from the core tone tables, and small lookups
 * from database codes to display text.
 */
#include "webdb_client/text_utils.h"

#include "core/values.h"

#include <QStringList>

namespace webdb {

double text_to_double(const QString &text)
{
    // The number is read by hand so that trailing text stops the scan: " 12.5 MHz" skips one
    // blank, takes "12.5" and stops at the space.
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    // Digits are counted on both sides of the point, so a lone "-" or "." has none and gives 0;
    // only ASCII digits count.
    int digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    QString number = text.mid(start, i - start);
    // A trailing point is dropped before conversion, so "7." reads as 7.
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const double v = number.toDouble(&ok); // QString::toDouble always reads "." as the point
    return ok ? v : 0;
}

namespace {
const QStringList &pl_list()
{
    // Built on first use from entries 1..50 of the CTCSS table with " PL" added, and "71.0 PL" put
    // right after "69.3 PL"; indexOf gives a 0-based place, which the callers make 1-based.
    static const QStringList list = [] {
        QStringList l;
        const QStringList &ctcss = ctcss_table();
        for (int i = 1; i <= 50; ++i) {
            l << ctcss.at(i) + QStringLiteral(" PL");
            if (ctcss.at(i) == QLatin1String("69.3"))
                l << QStringLiteral("71.0 PL");
        }
        return l;
    }();
    return list;
}

const QStringList &dpl_list()
{
    static const QStringList list = [] {
        QStringList l;
        const QStringList &dcs = dcs_table();
        // Each code goes through toInt, so leading zeros vanish and "023" becomes "23 DPL"; "274"
        // is skipped where the table has it and added again right after "244".
        for (int i = 0; i < 104; ++i) {
            const QString code = QString::number(dcs.at(i).toInt());
            if (code == QLatin1String("274"))
                continue;
            l << code + QStringLiteral(" DPL");
            if (code == QLatin1String("244"))
                l << QStringLiteral("274 DPL");
        }
        return l;
    }();
    return list;
}
} // namespace

int tone_pl_index(const QString &text)
{
    return pl_list().indexOf(text) + 1; // not found and "CSQ" give 0
}

int tone_dpl_index(const QString &text) { return dpl_list().indexOf(text) + 1; }

QString mode_letter_text(const QString &text)
{
    if (text == QLatin1String("A"))
        return QStringLiteral("Analog");
    if (text == QLatin1String("D"))
        return QStringLiteral("Digital");
    if (text == QLatin1String("E"))
        return QStringLiteral("Encrypted");
    if (text == QLatin1String("M"))
        return QStringLiteral("Mixed Mode");
    return text;
}

QString site_use_text(const QString &text)
{
    if (text == QLatin1String("d"))
        return QStringLiteral(" Control");
    if (text == QLatin1String("a"))
        return QStringLiteral(" Alternate");
    return QString();
}

QString xml_unescape(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return s;
}

} // namespace webdb
