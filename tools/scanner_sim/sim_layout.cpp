/*
 * Rewrites the simulator's default reply into the published layout, working only on the reply
 * text. Only QGL also needs the command and the group records in the scanner's memory.
 */
#include "sim_layout.h"

#include "sim_scanner.h"

#include <QStringList>

namespace sim_layout {

namespace {

// Keys 1..9 and 0 held by the groups of system `index`, as QGL positions 0..9.
QString keys_held(const SimScanner &scanner, int index)
{
    // Position k holds key k + 1 for keys 1 to 9, and position 9 holds key 0.
    QString held(10, QLatin1Char('0'));
    const SimScanner::Record *sys = scanner.record(index);
    if (!sys)
        return held;
    for (int child : sys->children) {
        const SimScanner::Record *g = scanner.record(child);
        // Children that are not groups, or that lack field 1, hold no key.
        if (!g || g->kind != SimScanner::Kind::Group || g->f.size() < 2)
            continue;
        bool ok = false;
        const int key = g->f.at(1).toInt(&ok);
        // A group whose field 1 is "3" marks position 2, "0" marks position 9, and values outside
        // 0..9 mark nothing.
        if (ok && key >= 0 && key <= 9)
            held[key == 0 ? 9 : key - 1] = QLatin1Char('1');
    }
    return held;
}

} // namespace

QString published(const QString &command, const QString &reply, const SimScanner &scanner)
{
    const QStringList f = reply.split(QLatin1Char(','));
    const QString word = f.value(0);
    // Only a two-field refusal is stripped to its bare word. Longer replies keep their word.
    if (f.size() == 2 && (f.at(1) == QLatin1String("ERR") || f.at(1) == QLatin1String("NG")))
        return f.at(1);
    const bool record = f.size() > 2; // a set command's "WORD,OK" stays as it is
    // A single MEM value gets the system count and three zeros appended.
    if (word == QLatin1String("MEM") && f.size() == 2)
        return reply + QStringLiteral(",%1,0,0,0").arg(scanner.systems().size());
    if (record && (word == QLatin1String("GIN") || word == QLatin1String("CIN") || word == QLatin1String("TIN")
                   || word == QLatin1String("TFQ")))
        return reply + QStringLiteral(",0");
    if (record && word == QLatin1String("TRN"))
        return reply + QStringLiteral(",0,0");
    if (word == QLatin1String("QGL") && f.size() == 2 && f.at(1).size() == 10) {
        // The system index is the command's second field, so "QGL,5" gives index 5, and a missing
        // field gives 0. For example, "QGL,1111111111" with groups only on keys 1 and 0 becomes
        // "QGL,1000000001".
        const QString held = keys_held(scanner, command.section(QLatin1Char(','), 1, 1).trimmed().toInt());
        QString keys = f.at(1);
        for (int k = 0; k < 10; ++k)
            if (held.at(k) == QLatin1Char('0'))
                keys[k] = QLatin1Char('0');
        return word + QLatin1Char(',') + keys;
    }
    return reply;
}

} // namespace sim_layout
