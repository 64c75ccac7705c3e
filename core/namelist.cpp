/*
 * Keeps m_names in case-insensitive order. add_item inserts at the upper bound, so a text equal to
 * an existing one but for case lands after it. add_autocomplete trims spaces, rejects an exact
 * duplicate and then hands the trimmed name to add_item.
 */
#include "core/namelist.h"

#include <algorithm>

void NameList::add_item(const QString &text)
{
    const auto at = std::upper_bound(m_names.begin(), m_names.end(), text, [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_names.insert(at, text);
}

bool NameList::add_autocomplete(const QString &name)
{
    // Only blanks are trimmed, as the names come from the scanner's records.
    auto trim_blanks = [](const QString &s) {
        qsizetype b = 0;
        qsizetype e = s.size();
        // Only the space character is trimmed; tabs stay.
        while (b < e && s.at(b) == QLatin1Char(' '))
            ++b;
        while (e > b && s.at(e - 1) == QLatin1Char(' '))
            --e;
        return s.mid(b, e - b);
    };
    const QString n = trim_blanks(name);
    // Each entry is trimmed before comparing, because entries added through add_item may carry
    // blanks.
    for (const QString &entry : m_names)
        if (trim_blanks(entry) == n)
            return false;
    add_item(n);
    return true;
}
