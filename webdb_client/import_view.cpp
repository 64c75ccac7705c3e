/*
 * Holds what the import window shows as plain data and fills it from the web database tables.
 * CheckTree keeps nodes in a flat list linked by index, with a lookup by key. ImportView fills its
 * two trees and five SelectionLists in step, giving each list row the same key as its tree node.
 * sync_listviews then copies the user's ticks from nodes to rows by that key, and fill_request
 * turns rows, ticks and detail labels into the Import command's request. Each show_ function
 * clears the trees and lists first.
 */
#include "webdb_client/import_view.h"

#include "webdb_client/import_text.h"
#include "webdb_client/text_utils.h"
#include "webdb_client/web_import_rows.h"

#include <algorithm>

namespace webdb {

// ---- CheckTree -------------------------------------------------------------

void CheckTree::clear()
{
    m_nodes.clear();
    m_top.clear();
    m_by_key.clear();
}

int CheckTree::add(int parent, const QString &key, const QString &text, const QString &tag)
{
    const int i = int(m_nodes.size());
    CheckNode n;
    n.key = key;
    n.text = text;
    n.tag = tag;
    // A parent that is negative or not yet added makes the node top-level, so a parent's index is
    // always below its children's.
    n.parent = parent >= 0 && parent < i ? parent : -1;
    m_nodes.append(n);
    if (n.parent >= 0)
        m_nodes[n.parent].children.append(i);
    else
        m_top.append(i);
    // With a duplicate key the first node keeps the entry, so find returns the earliest node added
    // under that key.
    if (!m_by_key.contains(key))
        m_by_key.insert(key, i);
    return i;
}

QList<int> CheckTree::sorted_children(int parent) const
{
    // stable_sort keeps nodes of equal text (case ignored) in adding order.
    QList<int> out = parent >= 0 ? m_nodes.at(parent).children : m_top;
    std::stable_sort(out.begin(), out.end(), [this](int a, int b) {
        return QString::compare(m_nodes.at(a).text, m_nodes.at(b).text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

void CheckTree::tick_subtree(int node, bool state, bool top)
{
    if (node < 0 || node >= m_nodes.size())
        return;
    // A leaf clicked directly is ticked whatever `state` says; inside a subtree it takes `state`
    // like the others.
    if (top && m_nodes.at(node).children.isEmpty()) {
        m_nodes[node].checked = true;
        return;
    }
    QList<int> todo{node};
    // Depth-first through a list used as a stack: the last index is taken and its children pushed.
    while (!todo.isEmpty()) {
        const int i = todo.takeLast();
        m_nodes[i].checked = state;
        todo.append(m_nodes.at(i).children);
    }
}

void CheckTree::set_all(bool state)
{
    for (CheckNode &n : m_nodes)
        n.checked = state;
}

QPair<int, int> CheckTree::count(const QString &prefix) const
{
    int ticked = 0, total = 0;
    for (const CheckNode &n : m_nodes) {
        // An empty prefix matches every key, so it counts the whole tree.
        if (!n.key.startsWith(prefix))
            continue;
        ++total;
        if (n.checked)
            ++ticked;
    }
    return {ticked, total};
}

int SelectionList::count_checked() const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const ListRow &r) { return r.checked; }));
}

// ---- ImportView --------------------------------------------------------------

TrsDetailLabels::TrsDetailLabels()
    : fm_codes(8), bp_base(3), bp_offset(3), bp_spacing(3)
{
}

ImportView::ImportView()
{
    // The column positions match the cells added by show_county_trs and show_conv, and
    // fill_request reads the cells by these positions.
    lv1.headers = {"#", "Talkgroup:", "Description:", "Display:", "Group:", "Subfleet:", ""};
    lv2.headers = {"#", "Site:", "Freq:", "LCN:", "Data", "key", "id"};
    lv3.headers = {"Frequencies:", "Description:", "Display:", "Subtone:", "SubCategory/Category:", "Callsign:",
                   "SubCategory:"};
    lv4.headers = {"#", "Site:", "ID:", "key:"};
    lv5.headers = {"Groups:", "# TGid's:", ""};
}

void ImportView::clear_views()
{
    tv1.clear();
    tv2.clear();
    // Only rows go; the headers, tv1_tag and detail labels stay.
    for (SelectionList *l : {&lv1, &lv2, &lv3, &lv4, &lv5})
        l->clear();
    partly_loaded = false;
}

void ImportView::show_trs_details(const Tables &t)
{
    const TrsDetails &d = t.trs_details;
    TrsDetailLabels &l = details;
    // Type, flavor, band, band plan rows and block codes as the Import command names them.
    const TrunkDetails named = trunk_details(t);
    if (d.sType != 0 && !t.trstype.isEmpty())
        l.type = named.type_name;
    if (d.sFlavor != 0 && !t.trsflavor.isEmpty())
        l.flavor = named.flavor_name;
    // A voice number beyond the table uses the first entry, and one below 1 counts as 1. With two
    // entries, 3 gives entry 0 and 2 gives entry 1.
    if (d.sVoice != 0 && !t.trsvoice.isEmpty())
        l.voice = (d.sVoice > t.trsvoice.size() ? t.trsvoice.first() : t.trsvoice.at(qMax(1, d.sVoice) - 1)).sVoiceDescr;
    l.band = named.band;
    l.fm_codes = QStringList(named.fleet_codes.begin(), named.fleet_codes.end());
    l.bp_base = QStringList(named.base.begin(), named.base.end());
    l.bp_offset = QStringList(named.offset.begin(), named.offset.end());
    l.bp_spacing = QStringList(named.spacing.begin(), named.spacing.end());

    if (d.has_fleetmap) {
        QStringList blocks;
        for (int b = 0; b < 8; ++b) {
            // value() gives empty text for an absent block and each empty block shows as a blank,
            // so the label always has eight parts joined by "-".
            const QString block = d.fleetmap.value(b);
            blocks << (block.isEmpty() ? QStringLiteral(" ") : block);
        }
        l.fleetmap = blocks.join(QLatin1Char('-'));
    } else {
        l.fleetmap = QStringLiteral(" - - - - - - - - ");
    }
    l.updated = d.lastUpdated;
    // Only the first system id's sysid, ct and wacn are shown; with none, all three are empty.
    l.sysid = d.sysids.isEmpty() ? QString() : d.sysids.first().sysid;
    l.sites.clear();
    l.groups.clear();
    l.ct = d.sysids.isEmpty() ? QString() : d.sysids.first().ct;
    l.wacn = d.sysids.isEmpty() ? QString() : d.sysids.first().wacn;
    l.lat = double_text(d.lat);
    l.lon = double_text(d.lon);
    l.bandplan.clear();
    for (const BandplanEntry &e : d.bandplan)
        l.bandplan.append({e.base, e.offset, e.spacing});
}

namespace {
// Part `done` of `total` as 0..100.
int percent(qsizetype done, qsizetype total)
{
    // Rounded to the nearest percent: 1 of 3 gives (100+1)/3 = 33, and 2 of 3 gives (200+1)/3 =
    // 67. A total of 0 gives 100.
    return total > 0 ? int(std::clamp<qsizetype>((done * 100 + total / 2) / total, 0, 100)) : 100;
}
} // namespace

void ImportView::show_county_trs(Tables &t, const FetchTalkgroupsFn &fetch, const StatusFn &status,
                                 const ProgressFn &progress)
{
    clear_views();
    tv1_tag = QStringLiteral("CountyTrs");

    if (!t.sites.isEmpty()) {
        // Keys encode position: the root is "cc1", site i is "cc1s<i+1>" and its frequency k is
        // "cc1s<i+1>d<k+1>". The list rows reuse these keys so ticks can be matched.
        const int root = tv1.add(-1, QStringLiteral("cc1"), QStringLiteral("Sites: %1").arg(t.sites.size()));
        for (int i = 0; i < t.sites.size(); ++i) {
            if (status)
                status(QStringLiteral("Wait retrieving data from database %1").arg(i));
            const Site &s = t.sites.at(i);
            const QString skey = QStringLiteral("cc1s%1").arg(i + 1);
            // The channel count is padded with zeros to two digits, so 5 channels show as "05".
            tv1.add(root, skey,
                    s.siteDescr + QStringLiteral("  Channels: ") +
                        QStringLiteral("%1").arg(s.freqs.size(), 2, 10, QLatin1Char('0')) + QStringLiteral("  ") +
                        s.siteNotes,
                    s.siteCtid);
            // The views were just cleared and site keys are unique, so find returns the node just
            // added.
            const int site_node = tv1.find(skey);
            lv4.add(skey, {QString::number(lv4.rows.size()), s.siteDescr, QString::number(i), skey});
            for (int k = 0; k < s.freqs.size(); ++k) {
                const SiteFreq &f = s.freqs.at(k);
                const QString fkey = skey + QStringLiteral("d%1").arg(k + 1);
                const QString ftext = double_text(f.freq);
                tv1.add(site_node, fkey,
                        QStringLiteral("Frequency: ") + pad_left(ftext, 11) + QStringLiteral("  LCN: ") +
                            QString::number(f.lcn) + QStringLiteral("   / ") + f.use);
                // The row number is the count before adding, starting at 0. The id cell holds the
                // site position and its channel count, e.g. "0/5".
                lv2.add(fkey, {QString::number(lv2.rows.size()), s.siteDescr, ftext, QString::number(f.lcn), f.use,
                               fkey, QStringLiteral("%1/%2").arg(i).arg(s.freqs.size())});
            }
        }
    }

    int total = 0;
    if (!t.tgcats.isEmpty()) {
        const int root = tv2.add(-1, QStringLiteral("c2"), QString());
        for (int j = 0; j < t.tgcats.size(); ++j) {
            if (status)
                status(QStringLiteral("Wait retrieving data from database%1").arg(j));
            if (progress)
                progress(percent(j, t.tgcats.size()));
            const QString ckey = QStringLiteral("c2s%1").arg(j + 1);
            const int cat_node = tv2.add(root, ckey, t.tgcats.at(j).tgCname, QString::number(t.tgcats.at(j).tgCid));
            lv5.add(ckey, {t.tgcats.at(j).tgCname, QString(), QString()});
            // fetch fills this category's talkgroup list, so the reference below is taken after
            // it.
            if (fetch)
                fetch(j);
            TalkgroupCat &cat = t.tgcats[j];
            int listed = 0;
            for (Talkgroup &tg : cat.talkgroups) {
                // total counts every fetched talkgroup, while listed counts only those whose tgCid
                // matches the category. Keys use listed, so they run 1, 2, 3 without gaps.
                ++total;
                if (tg.tgCid != cat.tgCid)
                    continue;
                tg.tgDescr = clean_list_text(tg.tgDescr);
                tg.tgAlpha = clean_list_text(tg.tgAlpha);
                ++listed;
                // The "tgr-" prefix is what count_label counts in tv2.
                const QString key = QStringLiteral("tgr-") + ckey + QStringLiteral("d%1").arg(listed);
                tv2.add(cat_node, key,
                        QStringLiteral("ID: ") + pad_left(QString::number(tg.tgDec), 5) + QStringLiteral("  [") +
                            center12(tg.tgAlpha) + QStringLiteral("]  ") + tg.tgDescr,
                        QString::number(tg.tgId));
                lv1.add(key, {QString::number(lv1.rows.size()), QString::number(tg.tgDec), tg.tgDescr, tg.tgAlpha,
                              clean_list_text(cat.tgCname, false), QString(), QString()});
            }
            // A category with no matching talkgroup keeps its bare name.
            if (listed > 0)
                tv2.set_text(cat_node, cat.tgCname + QStringLiteral(" /%1").arg(listed));
        }
        tv2.set_text(root, QStringLiteral("TalkGroups: %1").arg(total));
    }
    details.sites = QString::number(t.sites.size());
    // groups uses total, which includes talkgroups skipped for belonging to another category.
    details.groups = QString::number(total);
    if (progress)
        progress(100);
}

QString ImportView::conv_line(const SubcatFreq &f, const QList<Mode> &modes, int &m) const
{
    // m belongs to the caller and carries over. A mode text outside -32768.5..32767.5 keeps the
    // previous line's mode, and an index outside 1..modes.size() becomes 1. "2.6" gives 3 when
    // there are at least three modes.
    const double v = text_to_double(f.mode);
    if (v >= -32768.5 && v < 32767.5)
        m = int(qRound(v));
    if (m <= 0 || m > modes.size())
        m = 1;
    const QString mode = modes.isEmpty() ? QString() : modes.at(m - 1).modeName;
    // Fixed widths keep the columns aligned: the output is 11 wide padded in front, the mode 4 and
    // the tone 8.
    return pad_left(double_text(f.out), 11) + QStringLiteral("  ") + pad_right(mode, 4) + QStringLiteral("  CT: ") +
           spc_ct(f.tone, 8) + QStringLiteral("  [") + f.alpha + QStringLiteral("]  / ") + f.descr;
}

void ImportView::show_conv(QList<Category> &cats, const QList<Mode> &modes, bool agency, bool loaded,
                           const FetchFreqsFn &fetch, const StatusFn &status, const ProgressFn &progress)
{
    clear_views();
    tv1_tag = agency ? QStringLiteral("CountyAgency") : QStringLiteral("StateConv");
    int m = 0;
    const int n = int(cats.size());
    // The bar moves with every subcategory: a county of few categories can
    // hold hundreds of them, each one fetch.
    qsizetype subcats = 0, done = 0;
    for (const Category &c : cats)
        subcats += c.subcats.size();
    for (int i = 0; i < n; ++i) {
        Category &cat = cats[i];
        // Only a county shows the share of categories done; i 1 of n 3 gives "33.3333333333333"
        // through double_text's 15 digits.
        if (status && !agency)
            status(QStringLiteral("Wait retrieving data from database.....") + double_text(double(i) / n * 100));
        const QString ckey = QStringLiteral("c%1").arg(i + 1);
        const int cat_node = tv1.add(-1, ckey, cat.cName, agency ? QString::number(cat.cid) : QString());
        for (int j = 0; j < cat.subcats.size(); ++j) {
            Subcategory &sub = cat.subcats[j];
            const QString skey = ckey + QStringLiteral("s%1").arg(j + 1);
            const int sub_node = tv1.add(cat_node, skey, sub.scName, QString::number(sub.scid));
            // Reported before the fetch, with the subcategories already done, so the first one
            // shows 0.
            if (progress)
                progress(percent(done++, subcats));
            // The fetched list replaces sub.freqs; a loaded county keeps the frequencies it
            // already has. Zero frequencies leave the bare subcategory name.
            if ((agency || !loaded) && fetch)
                sub.freqs = fetch(sub.scid);
            const int count = int(sub.freqs.size());
            if (count == 1)
                tv1.set_text(sub_node, sub.scName + QStringLiteral(" / 1 Frequency"));
            else if (count > 1)
                tv1.set_text(sub_node, sub.scName + QStringLiteral(" / %1 Frequencies").arg(count));
            for (int k = 0; k < count; ++k) {
                SubcatFreq &f = sub.freqs[k];
                if (status && agency)
                    status(QStringLiteral("Wait retrieving data from database......."));
                // Tabs and line breaks are removed only for a county; an agency's texts keep them,
                // with only commas and double quotes replaced.
                f.descr = clean_list_text(f.descr, !agency);
                f.alpha = clean_list_text(f.alpha, !agency);
                const QString key = QStringLiteral("cvfr-") + skey + QStringLiteral("d%1").arg(k + 1);
                tv1.add(sub_node, key, conv_line(f, modes, m), QString::number(f.fid));
                const QString sub_name = clean_list_text(sub.scName, false);
                // The callsign cell stays empty, and the category cell reads
                // "subcategory/category".
                lv3.add(key, {double_text(f.out), f.descr, f.alpha, spc_ct(f.tone, 8),
                              sub_name + QLatin1Char('/') + clean_list_text(cat.cName, false), QString(), sub_name});
            }
        }
    }
    if (progress)
        progress(100);
}

void ImportView::sync_listviews(bool trunk)
{
    // Every row is unticked first, so a row ends up ticked only when some ticked node shares its
    // key.
    for (SelectionList *l : {&lv1, &lv2, &lv3, &lv4, &lv5})
        for (ListRow &r : l->rows)
            r.checked = false;
    auto tick_rows = [](const CheckTree &tree, std::initializer_list<SelectionList *> lists) {
        for (SelectionList *l : lists) {
            QHash<QString, QList<int>> by_key;
            // Rows are grouped by key, so every row with a ticked node's key is ticked, duplicates
            // included.
            for (int i = 0; i < l->rows.size(); ++i)
                by_key[l->rows.at(i).key].append(i);
            for (int n = 0; n < tree.size(); ++n) {
                if (!tree.node(n).checked)
                    continue;
                for (int i : by_key.value(tree.node(n).key))
                    l->rows[i].checked = true;
            }
        }
    };
    if (trunk) {
        // The site and frequency nodes of tv1 match rows of lv2 and lv4; the talkgroup and
        // category nodes of tv2 match rows of lv1 and lv5.
        tick_rows(tv1, {&lv2, &lv4});
        tick_rows(tv2, {&lv1, &lv5});
    } else {
        tick_rows(tv1, {&lv3});
    }
}

QString ImportView::count_label(bool trunk) const
{
    // With 3 of 10 talkgroup nodes ticked this gives "3 / 10"; nodes without the prefix, such as
    // sites or categories, are not counted.
    const QPair<int, int> c = trunk ? tv2.count(QStringLiteral("tgr-")) : tv1.count(QStringLiteral("cvfr-"));
    return QStringLiteral("%1 / %2").arg(c.first).arg(c.second);
}

void ImportView::fill_request(ImportRequest &req) const
{
    // value() gives empty text for an absent cell.
    auto cell = [](const ListRow &r, int c) { return r.cells.value(c); };
    // Rows are appended to the request's lists. Column 0 of lv1, lv2 and lv4 is the row number and
    // is skipped, and lv3's callsign and subcategory columns are not passed.
    for (const ListRow &r : lv1.rows)
        req.talkgroups.append(
            TalkgroupRow{cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5), r.key, r.checked});
    for (const ListRow &r : lv2.rows)
        req.site_freqs.append(SiteFreqRow{cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), r.key, r.checked});
    for (const ListRow &r : lv4.rows)
        req.sites.append(SiteRow{cell(r, 1), r.key, r.checked});
    for (const ListRow &r : lv5.rows)
        req.categories.append(CategoryRow{cell(r, 0), r.key, r.checked});
    for (const ListRow &r : lv3.rows)
        req.frequencies.append(
            ConvRow{cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), r.key, r.checked});
    req.partly_loaded = partly_loaded;
    TrunkDetails &d = req.details;
    d.type_name = details.type;
    d.flavor_name = details.flavor;
    d.band = details.band;
    // The constructor sized the labels to 3 band plan rows and 8 fleet codes; value() still gives
    // empty text should a list be shorter.
    for (int r = 0; r < 3; ++r) {
        d.base[r] = details.bp_base.value(r);
        d.offset[r] = details.bp_offset.value(r);
        d.spacing[r] = details.bp_spacing.value(r);
    }
    for (int b = 0; b < 8; ++b)
        d.fleet_codes[b] = details.fm_codes.value(b);
}

} // namespace webdb
