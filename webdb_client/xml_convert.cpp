/*
 * Builds scanner systems from parsed XML pages: trunked systems from a system page, either one per
 * ticked site or one covering all ticked sites, and one conventional system from preview rows.
 * Each run fills a Built record (system fields, trunk rows, group table, grid lines, band plan).
 * commit then checks the slot, writes it through put_system, copies the band plan, marks the slot
 * modified, adds tree nodes and collects notices. free_slot reads the tree keys and is asked again
 * for each site, after the previous commit has added its nodes. TrsRun keeps frequency counters
 * that create_trs_systems resets per site.
 */
#include "webdb_client/xml_convert.h"

#include "core/appstate.h"
#include "core/freq_fit.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/system_params.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"
#include "webdb_client/text_utils.h"
#include "webdb_client/web_import.h"
#include "webdb_client/web_import_build.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <memory>

namespace xmlpage {

namespace {

// Groups are indexed 1..kGroups, so index 0 of the group tables stays unused; counts in
// create_conv_system is sized kGroups + 1 for that.
constexpr int kGroups = 20;
// Row size of each trunked group grid, and also the cap on talkgroups written per group.
constexpr int kGridRows = 200;

// A system as built before it goes into its slot, with the band plan the
// trunked systems of these pages get.
struct Built : webdb::SystemBuild
{
    // Set only by create_data; commit copies it into the slot's band plan only when present, so a
    // conventional system leaves the slot's band plan as it was.
    std::unique_ptr<Image::BandRecord> band;
};

QStringList cells(std::initializer_list<QString> items) { return QStringList(items); }

// Without a tree_keys callback an empty key list is passed to the search.
int free_slot(const AppState &st, const SystemTarget &target)
{
    return tree::free_system_index(target.tree_keys ? target.tree_keys() : QStringList(), st.max_systems());
}

// Puts a built system into its slot: working file and tables, then the tree
// nodes (which take the slot). False with a notice when it can't.
bool commit(AppState &st, int slot, const Built &b, const SystemTarget &target, Outcome &out)
{
    // A slot that is not a system slot, as when none was free, stops the commit before anything is
    // written.
    if (!tree::is_system_slot(st, slot)) {
        out.notices << QStringLiteral("No free system slot is left; the system was not created.");
        return false;
    }
    QString error;
    // On failure the error text becomes the notice, and the slot gets no band plan, modified flag
    // or tree nodes.
    if (!webdb::put_system(st, slot, b, &error)) {
        out.notices << error;
        return false;
    }
    if (b.band)
        st.image.bandplan[slot] = *b.band;
    st.image.sys_modified[slot] = 1;
    if (target.add_node)
        for (const webdb::TreeNode &n : webdb::system_nodes(slot, b))
            target.add_node(n.parent_key, n.key, n.text, n.picture, n.selected_picture);
    // Recorded only after the system was written, so made lists only systems that went in.
    out.made << slot;
    // What did not fit; systems made per site tell the same once.
    for (const webdb::ImportMessage &m : b.messages)
        if (!out.notices.contains(m.text))
            out.notices << m.text;
    return true;
}

void set_common_sysdata(Built &b, const QString &name, int qkey_index)
{
    auto &s = b.sys;
    s[sysf::name] = name;
    // Index 0 is the "None" entry of the quick-key list and stores an empty key; index 5 stores
    // "5".
    s[sysf::qkey] = qkey_index > 0 ? QString::number(qkey_index) : QStringLiteral("");
    s[sysf::lockout] = QStringLiteral("0");
    s[sysf::hold] = QStringLiteral("2");
    s[sysf::delay] = QStringLiteral("2");
    for (int f : {sysf::attenuator, sysf::data_skip, sysf::alert, sysf::carried9})
        s[size_t(f)] = QStringLiteral("0");
    s[sysf::carried13] = QStringLiteral("10");
    s[sysf::group_qkeys] = QStringLiteral("1111111111");
    s[sysf::apco_threshold] = QStringLiteral("8");
}

// Resets all 20 groups to an unused entry; use_group later overwrites the ones that get content.
void empty_groups(Built &b)
{
    for (int g = 1; g <= kGroups; ++g)
        b.groups[size_t(g)] = {QString(), QStringLiteral(""), QStringLiteral("0"), QStringLiteral(""),
                               QStringLiteral("0"), QStringLiteral("0")};
}

// Besides the group entry, this sets the group pictures for the whole system whenever any group is
// used.
void use_group(Built &b, int g, const QString &name, int qkey)
{
    b.groups[size_t(g)] = {QString(), name, QStringLiteral("10"), QString::number(qkey), QStringLiteral("0"),
                           QStringLiteral("1")};
    b.group_picture = tree::kGroupPicture;
    b.group_selected_picture = tree::kGroupSelectedPicture;
}

// Replacements run in list order, each over the result of the previous one, so an earlier word can
// change what a later one matches.
QString replace_all(QString s, const std::initializer_list<std::pair<const char *, const char *>> &words)
{
    for (const auto &w : words)
        s.replace(QLatin1String(w.first), QLatin1String(w.second));
    return s;
}

} // namespace

// Counts how many systems use each key over max_systems slots; each entry is built from its key
// and that count.
QStringList system_qkey_entries(const AppState &st)
{
    QStringList out{QStringLiteral("None")};
    const auto counts = sysparams::quickkey_counts(st.image, st.max_systems());
    for (int k = 0; k < sysparams::kQuickKeys; ++k)
        out << sysparams::quickkey_entry(k, counts[size_t(k)]);
    return out;
}

// ---------------------------------------------------------------- trunked

QString trs_id(const Talkgroup &tg, const QString &type_name)
{
    QString id = tg.id();
    // LTR ids of 4 or 5 characters are zero-padded to 6: "1234" becomes "001234", "12345" becomes
    // "012345"; other lengths and types stay as given.
    if (type_name == QLatin1String("LTR") && (id.size() == 4 || id.size() == 5))
        id = QString(6 - id.size(), QLatin1Char('0')) + id;
    return id;
}

QString trs_tag(const Talkgroup &tg)
{
    // A display name, when present, is used unshortened in place of the description.
    if (!tg.disp.isEmpty())
        return tg.disp;
    // Descriptions up to 16 characters are returned raw, entities included; only longer ones are
    // unescaped and abbreviated.
    if (tg.desc.size() <= 16)
        return tg.desc;
    QString t = tg.desc;
    t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    t.remove(QStringLiteral("&quot;"));
    // Matches are case-sensitive and need the trailing space. Example: "Northern Dispatch
    // Operations Center" becomes "NOR DISP.Ops Center", cut to "NOR DISP.Ops Cen".
    t = replace_all(t, {{"Dispatch ", "DISP."}, {"DISPATCHER ", "DISP."}, {"Northern ", "NOR "},
                        {"Western ", "WES "}, {"Eastern ", "EAS "}, {"Southern ", "SOU "},
                        {"Central ", "CEN "}, {"Phone Patch ", "PATCH "}, {"Tactical", "TAC"},
                        {"Ground ", "GND "}, {"Operations ", "Ops "}});
    return t.left(16);
}

QString trs_description(const Talkgroup &tg)
{
    // Same unescaping as the tag, without shortening; other entities stay as they are.
    QString d = tg.desc;
    d.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    d.remove(QStringLiteral("&quot;"));
    return d;
}

namespace {

// Counters here carry across sites when all sites go into one system, and are reset per site
// otherwise.
struct TrsRun
{
    AppState &st;
    const TrsPage &page;
    TrsOptions &opt;
    Outcome &out;
    // Counts every kept channel, including ones past the limit, and is compared with
    // kMaxSiteChannels.
    int freq_count = 0;
    // Set when a kept frequency is above 935 MHz; turns a type 3 system into type 5.
    bool has_900 = false;
    // Keeps the over-limit notice to one per system.
    bool told_limit = false;

    // Types whose trunk rows carry the channel's LCN next to its frequency.
    bool lcn_types() const
    {
        return page.type_name == QLatin1String("Edacs") || page.type_name == QLatin1String("LTR");
    }

    // One site's trunk frequencies and call sign.
    void createsystem(Built &b, int site_index)
    {
        const Site &site = page.sites[site_index];
        b.sys[sysf::callsign] = site.callsign;
        // Only the first kMaxSiteChannels channels of a site are looked at, whatever they hold.
        for (int i = 0; i < site.channels.size() && i < kMaxSiteChannels; ++i) {
            const Channel &c = site.channels[i];
            const bool control = c.use == QLatin1String("d") || c.use == QLatin1String("a");
            // A channel is kept when it is a control channel (use "d" or "a"), even if its
            // frequency does not parse as positive, or when it has a positive frequency and
            // control_only is off.
            if (!((webdb::text_to_double(c.freq) > 0 && !opt.control_only) || control))
                continue;
            ++freq_count;
            // The count spans every site added to the same Built, so with all sites in one system
            // the limit holds for the whole system.
            if (freq_count > kMaxSiteChannels) {
                if (!told_limit)
                    out.notices << QStringLiteral("Cannot import more than %1 trunkfreq's.").arg(kMaxSiteChannels);
                told_limit = true;
                continue;
            }
            b.trunk_rows.emplace_back(c.freq, lcn_types() ? c.lcn : QString());
            // The row keeps the frequency text as given; only this check parses it.
            if (webdb::text_to_double(c.freq) > 935)
                has_900 = true;
        }
    }

    void create_data(Built &b, const QString &name, const QList<int> &groups)
    {
        QString type = QStringLiteral("3");
        if (page.flavor_name == QLatin1String("Type I") || page.flavor_name == QLatin1String("Type IIi")) {
            type = QStringLiteral("1");
            b.trs[trsf::fleet_map] = QStringLiteral("17");
            b.trs[trsf::custom_map] = QStringList(page.fleet.begin(), page.fleet.end()).join(QString());
        }
        if (page.type_name == QLatin1String("LTR"))
            type = QStringLiteral("11");
        if (page.type_name == QLatin1String("Edacs"))
            type = QStringLiteral("9");
        if (page.type_name == QLatin1String("Project 25"))
            type = QStringLiteral("13");
        if (!page.band.isEmpty()) {
            type = page.band == QLatin1String("VHF") ? QStringLiteral("6") : QStringLiteral("7");
            // Three band plan rows are always written; value() gives empty rows when the page has
            // fewer.
            for (int r = 0; r < 3; ++r) {
                const BandRow row = page.bandplan.value(r);
                b.trs[size_t(trsf::base_freq(r))] = row.base;
                b.trs[size_t(trsf::base_step(r))] = row.spacing;
                b.trs[size_t(trsf::base_offset(r))] = row.offset;
            }
        }
        if (type == QLatin1String("3") && has_900)
            type = QStringLiteral("5");
        // rebanded is cleared once used, so in per-site mode only the first type 3 system becomes
        // "14".
        if (type == QLatin1String("3") && opt.rebanded) {
            type = QStringLiteral("14");
            opt.rebanded = false;
        }
        b.sys[sysf::type] = type;
        b.syst_class = 1;
        // Each trunked system gets a new band record with the 8 default entries at indexes 1..8.
        b.band = std::make_unique<Image::BandRecord>();
        for (int f = 0; f < 8; ++f)
            (*b.band)[size_t(f + 1)] = QString::fromLatin1(kDefaultBandplan[f]);

        empty_groups(b);
        QList<int> used;
        int groups_left = 0, tgs_left = 0;
        // Out-of-range group indexes are skipped silently; the first 20 valid ones are used, and
        // the rest are only counted for the left-out message.
        for (int gi : groups) {
            if (gi < 0 || gi >= page.groups.size())
                continue;
            if (used.size() < kGroups) {
                used << gi;
            } else {
                ++groups_left;
                tgs_left += int(page.groups[gi].tgs.size());
            }
        }
        for (int n = 0; n < used.size(); ++n)
            use_group(b, n + 1, page.groups[used[n]].name.left(16), n % 10 + 1);

        int written = 0;
        bool warned = false;
        std::map<int, int> over;
        // Every group grid gets kGridRows rows, whatever it holds.
        for (int g = 1; g <= kGroups; ++g)
            b.lines.groups[g].rows = kGridRows;
        for (int n = 0; n < used.size(); ++n) {
            const QList<Talkgroup> &tgs = page.groups[used[n]].tgs;
            // Talkgroups past 200 in one group are not written; over records how many per group
            // for the left-out message.
            if (tgs.size() > kGridRows)
                over[n + 1] = int(tgs.size()) - kGridRows;
            for (int t = 0; t < tgs.size() && t < kGridRows; ++t) {
                // written counts across all groups, so the warning fires once, just before the
                // 201st talkgroup of the system, and that talkgroup is still written.
                if (written == kGridRows && !warned) {
                    out.notices << QStringLiteral("WARNING: You are importing more than 200 trunk id's but your "
                                                  "scanner can only store 200 TG id's per system!");
                    warned = true;
                }
                const Talkgroup &tg = tgs[t];
                // Seven cells: id, tag, four empty fields, then the full description.
                b.lines.groups[n + 1].lines.push_back(cells({trs_id(tg, page.type_name), trs_tag(tg), QString(),
                                                              QString(), QString(), QString(), trs_description(tg)}));
                ++written;
            }
        }
        webdb::left_out_messages(b, groups_left, tgs_left, over, QStringLiteral("talkgroups"));

        // Set after the type; it writes neither type nor class.
        set_common_sysdata(b, name, opt.qkey_index);
        b.sys[sysf::cls] = QStringLiteral("2");
        b.sys[sysf::web_page] = site_page(QStringLiteral("name=TRSDB&sid=") + page.sid).toString();
        b.trs[trsf::status_bit] = QStringLiteral("0");
        b.trs[trsf::end_code] = QStringLiteral("1");
        b.trs[trsf::afs_decimal] = QStringLiteral("0");
        b.trs[trsf::cc_only] = QStringLiteral("1");
    }
};

} // namespace

Outcome create_trs_systems(AppState &st, const TrsPage &page, const QList<int> &sites, const QList<int> &groups,
                           TrsOptions &options, const SystemTarget &target)
{
    Outcome out;
    // EDACS and LTR always take every channel, and the cleared flag stays cleared for the caller.
    if (page.type_name == QLatin1String("Edacs") || page.type_name == QLatin1String("LTR"))
        options.control_only = false;
    TrsRun run{st, page, options, out};
    QList<int> ticked;
    // Out-of-range site indexes are dropped; the rest keep their order and any duplicates.
    for (int s : sites)
        if (s >= 0 && s < page.sites.size())
            ticked << s;
    if (options.per_site) {
        for (int s : ticked) {
            const int slot = free_slot(st, target);
            // Reset so each site's system has its own channel limit, 900 MHz flag and notice.
            run.freq_count = 0;
            run.has_900 = false;
            run.told_limit = false;
            auto b = std::make_unique<Built>();
            const QString name = options.site_names ? page.sites[s].entry() : page.system_name();
            run.createsystem(*b, s);
            run.create_data(*b, name, groups);
            // The first failed commit stops the loop; systems already made stay.
            if (!commit(st, slot, *b, target, out))
                break;
        }
    } else {
        const int slot = free_slot(st, target);
        auto b = std::make_unique<Built>();
        QString name = page.system_name();
        for (int s : ticked) {
            // With site_names the name of the last ticked site wins.
            if (options.site_names)
                name = page.sites[s].entry();
            // All ticked sites add their trunk rows to one system and share its channel limit.
            run.createsystem(*b, s);
        }
        run.create_data(*b, name, groups);
        // A failed commit shows only as its notice in out.
        commit(st, slot, *b, target, out);
    }
    // Called even when no system was made.
    if (target.quickkeys_changed)
        target.quickkeys_changed();
    return out;
}

// ---------------------------------------------------------------- conventional

QString conv_tag(const QString &description)
{
    // Only double quotes go before the length check; a description of up to 16 characters after
    // that keeps its spaces.
    QString t = description;
    t.remove(QLatin1Char('"'));
    if (t.size() <= 16)
        return t;
    // Longer ones lose every space first, so replacements match inside run-together words: "North
    // Police Dispatch Channel" becomes "NPDDisp.Ch.".
    t.remove(QLatin1Char(' '));
    t = replace_all(t, {{"East", "E"}, {"West", "W"}, {"North", "N"}, {"South", "S"}, {"Police", "PD"},
                        {"Fire", "FD"}, {"Tactical", "Tac"}, {"Channel", "Ch."}, {"Chan.", "Ch."},
                        {"Dispatch", "Disp."}, {"Operations", "Ops."}});
    return t.left(16);
}

QString conv_tone(const QString &tone)
{
    // The page reader already took "PL", "CSQ" and NAC tones out: what is left
    // is the digits, point and slash of the tone, as the import keeps them.
    return webdb::conv_tone(tone);
}

Outcome create_conv_system(AppState &st, const ConvInput &in, const SystemTarget &target)
{
    Outcome out;
    const int slot = free_slot(st, target);
    auto b = std::make_unique<Built>();
    // The conventional name is cut to 16 characters; the trunked path passes names whole.
    const QString name = in.name.left(16);

    // As in the import window: a frequency the scanner cannot take is left
    // out and named, never moved.
    QList<freqfit::Checked> checked;
    freqfit::Report unfit;
    for (const ConvRow &r : in.rows) {
        // Every row is checked, ticked or not, so checked lines up with rows by index.
        checked << freqfit::check(r.freq.freq.trimmed());
        // Only ticked rows in groups 1..20 that the scanner cannot take are named as unfit; rows
        // in higher groups are counted as left out instead.
        if (r.ticked && r.group >= 1 && r.group <= kGroups && checked.last().fit != freqfit::Fit::Takes)
            unfit.add(r.freq.label, r.freq.freq);
    }
    auto takes = [&](qsizetype i) { return in.rows.at(i).ticked && checked.at(i).fit == freqfit::Fit::Takes; };

    QList<int> counts(kGroups + 1, 0);
    QList<int> groups_left;
    int freqs_left = 0;
    for (qsizetype i = 0; i < in.rows.size(); ++i) {
        const ConvRow &r = in.rows.at(i);
        // Skipped are unticked rows, rows in group 0 or below, and ticked rows in groups 1..20
        // that do not fit. Rows in groups above 20 are counted whether or not they fit.
        if (!in.rows.at(i).ticked || r.group < 1 || (r.group <= kGroups && !takes(i)))
            continue;
        if (r.group <= kGroups) {
            ++counts[r.group];
        } else {
            ++freqs_left;
            if (!groups_left.contains(r.group))
                groups_left << r.group;
        }
    }
    empty_groups(*b);
    int qkey = 0;
    // Only groups with at least one written row are used. Labels come from labels[g - 1] without
    // spaces, and a missing label gives an empty name. Keys go out in group order among used
    // groups, so used groups 2 and 5 get keys 1 and 2.
    for (int g = 1; g <= kGroups; ++g)
        if (counts[g] > 0)
            use_group(*b, g, in.labels.value(g - 1).remove(QLatin1Char(' ')).left(16), qkey++ % 10 + 1);

    set_common_sysdata(*b, name, in.qkey_index);
    b->sys[sysf::type] = QStringLiteral("0");
    b->sys[sysf::cls] = QStringLiteral("1");
    b->sys[sysf::web_page] = in.page_address;
    b->sys[sysf::trunk_mode] = QStringLiteral("");
    b->sys[sysf::apco_mode] = QStringLiteral("0");

    b->syst_class = 0;
    std::map<int, int> over;
    for (int g = 1; g <= kGroups; ++g) {
        // Each grid gets five spare rows beyond its frequency count, so an empty group still gets
        // 5.
        b->lines.groups[g].rows = counts[g] + 5;
        for (qsizetype i = 0; i < in.rows.size(); ++i) {
            const ConvRow &r = in.rows.at(i);
            if (!takes(i) || r.group != g)
                continue;
            // Past kMaxLines a group's further frequencies are counted in over, not written.
            if (int(b->lines.groups[g].lines.size()) >= workfile::kMaxLines) {
                ++over[g];
                continue;
            }
            const QString tag = conv_tag(r.freq.desc);
            // Twelve cells: the value freqfit::check gave, the tag, the tone in the fourth cell,
            // and tag "/" label last; tag "Fire Disp" with label "Main" gives "Fire Disp/Main".
            b->lines.groups[g].lines.push_back(cells({checked.at(i).value, tag, QString(), conv_tone(r.freq.tone), QString(),
                                                      QString(), QString(), QString(), QString(), QString(), QString(),
                                                      tag + QLatin1Char('/') + r.freq.label}));
        }
    }
    // The unfit list becomes one message with an empty first field, added before the left-out
    // counts.
    if (!unfit.empty())
        b->messages << webdb::ImportMessage{QString(), unfit.left_out_message()};
    webdb::left_out_messages(*b, int(groups_left.size()), freqs_left, over, QStringLiteral("frequencies"));
    // A failed commit shows only as its notice.
    commit(st, slot, *b, target, out);
    if (target.quickkeys_changed)
        target.quickkeys_changed();
    return out;
}

} // namespace xmlpage
