/*
 * Makes the import window's rows and labels from the client's result tables, and runs the web
 * calls that fill those tables for a trunked system. Sites, site frequencies, talkgroup categories
 * and talkgroups each get a key built from 1-based positions, such as "cc1s2d3" for the third
 * frequency of site 2 or "tgr-c2s1d4" for the fourth kept talkgroup of category 1. Conventional
 * rows get "cvfr-c<i>s<j>d<k>". Every row starts unticked.
 */
#include "webdb_client/web_import_rows.h"

#include "webdb_client/import_text.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/text_utils.h"

namespace webdb {

namespace {

// The entry of a lookup table for a number: the first entry when the number
// is beyond the table, else entry number - 1; empty for 0 or an empty table.
template <typename T, typename Get>
QString lookup(const QList<T> &table, int number, Get get)
{
    // Numbers are 1-based: with three entries, 2 gives at(1) and 5 gives the first entry.
    if (number <= 0 || table.isEmpty())
        return QString();
    return get(number > table.size() ? table.first() : table.at(number - 1));
}

} // namespace

QString lookup_fm(const QString &block)
{
    static const QString kLetters = QStringLiteral("ABCDEFGHIJK");
    // "2" is checked first; then a letter's position in kLetters gives its code, so "C" at index 2
    // gives "3".
    if (block == QLatin1String("2"))
        return QStringLiteral("0");
    if (block.size() == 1) {
        const qsizetype i = kLetters.indexOf(block.at(0));
        if (i >= 0)
            return QString::number(i + 1);
    }
    // "M", "O" and "Q" are single characters too, but they are not in kLetters and reach these
    // checks.
    if (block == QLatin1String("M"))
        return QStringLiteral("12");
    if (block == QLatin1String("O"))
        return QStringLiteral("13");
    if (block == QLatin1String("Q"))
        return QStringLiteral("14");
    return QString();
}

TrunkDetails trunk_details(const Tables &t)
{
    const TrsDetails &d = t.trs_details;
    TrunkDetails out;
    out.type_name = lookup(t.trstype, d.sType, [](const TrsType &e) { return e.sTypeDescr; });
    out.flavor_name = lookup(t.trsflavor, d.sFlavor, [](const TrsFlavor &e) { return e.sFlavorDescr; });
    // Only the first eight fleet map blocks are read, fewer if the list is shorter.
    if (d.has_fleetmap)
        for (int b = 0; b < 8 && b < d.fleetmap.size(); ++b)
            out.fleet_codes[b] = lookup_fm(d.fleetmap.at(b));
    // The first three band plan rows fill base, offset and spacing. The band comes from the first
    // row's base: 200 or above is "UHF", 136 to below 200 is "VHF", and e.g. 851.0125 gives "UHF".
    // A lower or unreadable base, or no band plan at all, leaves the band empty.
    for (int r = 0; r < d.bandplan.size(); ++r) {
        if (r < 3) {
            out.base[r] = d.bandplan[r].base;
            out.offset[r] = d.bandplan[r].offset;
            out.spacing[r] = d.bandplan[r].spacing;
        }
        const double base0 = out.base[0].toDouble();
        if (base0 >= 136)
            out.band = QStringLiteral("VHF");
        if (base0 >= 200)
            out.band = QStringLiteral("UHF");
    }
    return out;
}

void add_trunk_rows(const Tables &t, ImportRequest &req)
{
    for (int i = 0; i < t.sites.size(); ++i) {
        const Site &s = t.sites[i];
        // Site keys number sites from 1 in table order; a site's frequency keys extend its key.
        const QString key = QStringLiteral("cc1s%1").arg(i + 1);
        req.sites << SiteRow{s.siteDescr, key, false};
        for (int k = 0; k < s.freqs.size(); ++k) {
            const SiteFreq &f = s.freqs[k];
            req.site_freqs << SiteFreqRow{s.siteDescr, double_text(f.freq), QString::number(f.lcn), f.use,
                                          key + QStringLiteral("d%1").arg(k + 1), false};
        }
    }
    for (int j = 0; j < t.tgcats.size(); ++j) {
        const TalkgroupCat &c = t.tgcats[j];
        const QString key = QStringLiteral("c2s%1").arg(j + 1);
        req.categories << CategoryRow{c.tgCname, key, false};
        int k = 0;
        // k counts only kept talkgroups, so their keys are numbered without gaps.
        for (const Talkgroup &g : c.talkgroups) {
            if (g.tgCid != c.tgCid)
                continue;
            // Swaps commas for semicolons and double quotes for single ones, and drops tabs and
            // line breaks.
            auto tidy = [](QString s) {
                s.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('"'), QLatin1Char('\''));
                s.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
                return s;
            };
            // The category name with commas replaced becomes the talkgroup's group, which
            // build_trunk_system uses to share one group per category.
            req.talkgroups << TalkgroupRow{QString::number(g.tgDec), tidy(g.tgDescr), tidy(g.tgAlpha),
                                           commas_to_semicolons(c.tgCname), QString(),
                                           QStringLiteral("tgr-%1d%2").arg(key).arg(++k), false};
        }
    }
}

QList<ConvRow> conv_rows(const QList<Category> &cats)
{
    QList<ConvRow> out;
    for (int i = 0; i < cats.size(); ++i) {
        const Category &c = cats[i];
        for (int j = 0; j < c.subcats.size(); ++j) {
            const Subcategory &sc = c.subcats[j];
            // The label is "subcategory/category", with commas in either name turned into
            // semicolons.
            const QString label = commas_to_semicolons(sc.scName) + QLatin1Char('/') + commas_to_semicolons(c.cName);
            for (int k = 0; k < sc.freqs.size(); ++k) {
                const SubcatFreq &f = sc.freqs[k];
                out << ConvRow{double_text(f.out), f.descr, f.alpha, spc_ct(f.tone, 8), label,
                               QStringLiteral("cvfr-c%1s%2d%3").arg(i + 1).arg(j + 1).arg(k + 1), false};
            }
        }
    }
    return out;
}

bool fetch_trunk_system(Client &client, qint32 sid, QString *message)
{
    // The calls short-circuit, so a failed call stops all later calls.
    bool ok = client.ws_getTrsSites(sid) && client.ws_getTrsDetails(sid) && client.ws_getTrsTalkgroupCats(sid);
    for (int j = 0; ok && j < client.tables.tgcats.size(); ++j) {
        const TalkgroupCat &c = client.tables.tgcats[j];
        // Index j makes each category's talkgroups land in that category's list; tgTag and tgDec
        // are passed as 0.
        ok = client.ws_getTrsTalkgroups(j, c.sid, c.tgCid, 0, 0);
    }
    if (!ok && message)
        *message = client.message();
    return ok;
}

} // namespace webdb
