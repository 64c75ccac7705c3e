/*
 * Splits the text in m_text into comma-separated items or whole lines, advancing one shared
 * position m_pos through it. open replaces the text with a file's decoded contents and rewinds.
 * item and line can then be called in any mix, each starting where the last call stopped. Both
 * report the end of the text through the optional ok pointer and an empty result.
 */
#include "core/item_reader.h"

#include "platform/textfile.h"

#include <QFile>

ItemReader::ItemReader(QString text) : m_text(std::move(text)) {}

bool ItemReader::open(const QString &path)
{
    QFile f(path);
    // The size is checked before opening, so an oversized file is refused without being read.
    if (too_large(path) || !f.open(QIODevice::ReadOnly))
        return false;
    m_text = from_cp1252(f.readAll());
    m_pos = 0;
    return true;
}

void ItemReader::skip_line_end()
{
    // CR, LF or CR LF each count as one line end, while LF followed by CR counts as two.
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
}

static bool is_eol(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

QString ItemReader::item(bool *ok)
{
    const qsizetype n = m_text.size();
    // An item may start on the next line when the previous one ended a line.
    while (m_pos < n && (m_text.at(m_pos) == QLatin1Char(' ') || m_text.at(m_pos) == QLatin1Char('\t')))
        ++m_pos;
    if (m_pos >= n) {
        if (ok)
            *ok = false;
        return QString();
    }
    if (ok)
        *ok = true;
    QString out;
    if (m_text.at(m_pos) == QLatin1Char('"')) {
        ++m_pos;
        // A missing closing quote makes the item run to the end of the text: '"ab,c' gives 'ab,c'
        // and leaves the reader at the end.
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos);
        const qsizetype end = close < 0 ? n : close;
        out = m_text.mid(m_pos, end - m_pos);
        m_pos = close < 0 ? n : close + 1;
        // Anything between the closing quote and the delimiter is dropped.
        while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !is_eol(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !is_eol(m_text.at(m_pos)))
            ++m_pos;
        out = m_text.mid(start, m_pos - start);
        // Only trailing blanks are chopped here, because leading ones were skipped above.
        while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('\t')))
            out.chop(1);
    }
    // A comma ends only this item, but a line end is consumed too. Reaching a line end directly
    // gives an empty item, so "a,\n" yields "a" and then "".
    if (m_pos < n && m_text.at(m_pos) == QLatin1Char(','))
        ++m_pos;
    else
        skip_line_end();
    return out;
}

QString ItemReader::line(bool *ok)
{
    const qsizetype n = m_text.size();
    if (m_pos >= n) {
        if (ok)
            *ok = false;
        return QString();
    }
    if (ok)
        *ok = true;
    const qsizetype start = m_pos;
    // Reading starts at the current position, so after item() this returns the rest of that line.
    while (m_pos < n && !is_eol(m_text.at(m_pos)))
        ++m_pos;
    const QString out = m_text.mid(start, m_pos - start);
    skip_line_end();
    return out;
}
