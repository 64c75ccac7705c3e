/*
 * Turns the end of a read chain into a loop. When a read of the chosen word returns -1 in its
 * forward field, that -1 is replaced by the first index of that word ever asked for. forward_field
 * gives the field's position per word, and 0 means the word is not handled.
 */
#include "sim_loop.h"

#include <QStringList>

namespace {

// The field of a read reply that holds the next record's index.
int forward_field(const QString &word)
{
    if (word == QLatin1String("CIN"))
        return 12;
    if (word == QLatin1String("TIN"))
        return 8;
    if (word == QLatin1String("GIN"))
        return 6;
    if (word == QLatin1String("TFQ"))
        return 5;
    return 0;
}

} // namespace

QString SimLoopBack::apply(const QString &command, const QString &reply)
{
    const QStringList c = command.split(QLatin1Char(','));
    if (word.isEmpty() || c.value(0).trimmed() != word || c.size() != 2)
        return reply;
    const int asked = c.at(1).trimmed().toInt();
    // Set once and never reset, so every chain end of that word points back to the same record.
    if (m_first == 0)
        m_first = asked;
    QStringList f = reply.split(QLatin1Char(','));
    const int k = forward_field(word);
    if (k == 0 || f.size() <= k || f.at(0) != word || f.at(k) != QLatin1String("-1"))
        return reply;
    f[k] = QString::number(m_first);
    return f.join(QLatin1Char(','));
}
