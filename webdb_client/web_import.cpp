/*
 * Turns the rows the import window collected from the web database into one new system of the
 * image. import_selection checks the request in order: a choice read only in part, the ticked
 * sites and a free slot. It then settles the name, has a builder make the whole system and writes
 * it with put_system. The other functions are the text rules for names, tags, IDs, type codes and
 * tones.
 */
#include "webdb_client/web_import.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/validators.h"
#include "core/numtext.h"
#include "webdb_client/web_import_build.h"

namespace webdb {

namespace {

bool ltr_or_edacs(const QString &type_name)
{
    // The comparison is done in upper case, so "Edacs" matches as well as "EDACS".
    const QString t = type_name.toUpper();
    return t == QLatin1String("EDACS") || t == QLatin1String("LTR");
}

} // namespace

QString filter_sp(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // The entities are replaced first, so "Fire &amp; EMS, North" becomes "Fire & EMS; North".
    t.replace(QLatin1String("&quot;"), QLatin1String("'"));
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    QString out;
    out.reserve(t.size());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        // Drops control characters except NUL and line feed, and every character from 128 up, so
        // accented letters are removed, not replaced.
        if ((u >= 1 && u <= 9) || (u >= 11 && u <= 31) || u >= 128)
            continue;
        out += c;
    }
    return out;
}

QString clean_import_name(const QString &text)
{
    QString t = filter_sp(text);
    t.remove(QLatin1Char('\n'));
    return t;
}

QString create_systekst(NameOption option, QString &text1, QString &text10, int tag_length)
{
    switch (option) {
    case NameOption::AgencyCounty:
        // Spaces and commas go before the cut: "Lake County, Fire" with length 16 gives
        // "LakeCounty;Fire", and text1 keeps this form for the window.
        text1.remove(QLatin1Char(' '));
        text1.replace(QLatin1Char(','), QLatin1Char(';'));
        text1 = text1.left(tag_length);
        return clean_import_name(text1);
    case NameOption::Custom:
        // The cut custom name is written back into text10; cleaning may make the returned name
        // shorter still.
        text10 = safe_filename(text10).left(tag_length);
        return clean_import_name(text10);
    case NameOption::DontChange:
        break;
    }
    return QString();
}

QString trunk_id(const TalkgroupRow &row, bool ltr)
{
    QString id = row.talkgroup;
    if (id.isEmpty() || id == QLatin1String("0"))
        id = row.subfleet;
    // An empty or "0" talkgroup has already fallen back to the subfleet. LTR IDs are padded only
    // at 4 or 5 characters: "1234" becomes "001234", while "123" stays as it is.
    if (ltr && (id.size() == 4 || id.size() == 5))
        id = id.rightJustified(6, QLatin1Char('0'));
    return id;
}

QString trunk_description(const QString &description)
{
    QString d = description;
    d.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Unlike filter_sp, an encoded quote is removed here rather than turned into an apostrophe.
    d.remove(QLatin1String("&quot;"));
    d.replace(QLatin1Char('"'), QLatin1Char('\''));
    // A line break would end the channel line in the working file.
    d.remove(QLatin1Char('\r'));
    d.remove(QLatin1Char('\n'));
    return d;
}

QString trunk_tag(const TalkgroupRow &row, const ImportOptions &o, int tag_length)
{
    const QString descr = trunk_description(row.description);
    QString tag = row.display.isEmpty() ? descr : row.display;
    if (!o.display_tags) {
        tag = descr;
        // Spaces are removed only when the description would not fit, for example a 20-character
        // description at length 16.
        if (o.remove_spaces && descr.size() > tag_length)
            tag.remove(QLatin1Char(' '));
    }
    // The tag is cut first and cleaned after, so it can end up shorter than tag_length when it
    // held filtered characters.
    tag = clean_import_name(tag.left(tag_length));
    if (o.upper_case)
        tag = tag.toUpper();
    return tag;
}

QString trunk_type_code(const TrunkDetails &d, std::array<QString, 21> *trs)
{
    // Later tests override earlier ones: "3" is the default, the flavor may give "1", the type
    // name "11", "9" or "13", and a VHF or UHF band beats them all.
    QString type = QStringLiteral("3");
    if (d.flavor_name == QLatin1String("Type I") || d.flavor_name == QLatin1String("Type IIi")) {
        type = QStringLiteral("1");
        QString blocks;
        for (const QString &code : d.fleet_codes) {
            if (code.isEmpty())
                continue;
            // Each fleet code is clamped to 0..14 and written as one upper-case hex digit, so the
            // codes "4", "11" and "" give the map "4B".
            const int n = qBound(0, num::ival(code), 14);
            blocks += QString::number(n, 16).toUpper();
        }
        if (trs) {
            (*trs)[trsf::fleet_map] = QStringLiteral("17");
            (*trs)[trsf::custom_map] = blocks;
        }
    }
    const QString name = d.type_name.toUpper();
    if (name == QLatin1String("LTR"))
        type = QStringLiteral("11");
    if (name == QLatin1String("EDACS"))
        type = QStringLiteral("9");
    if (name == QLatin1String("PROJECT 25"))
        type = QStringLiteral("13");
    if (d.band == QLatin1String("VHF"))
        type = QStringLiteral("6");
    if (d.band == QLatin1String("UHF"))
        type = QStringLiteral("7");
    // Base rows are copied only for VHF or UHF bands, so other systems leave those trsdata fields
    // empty.
    if (trs && (d.band == QLatin1String("VHF") || d.band == QLatin1String("UHF"))) {
        for (int r = 0; r < 3; ++r) {
            (*trs)[trsf::base_freq(r)] = d.base[r];
            (*trs)[trsf::base_step(r)] = d.spacing[r];
            (*trs)[trsf::base_offset(r)] = d.offset[r];
        }
    }
    return type;
}

QString conv_tag(const ConvRow &row, const ImportOptions &o)
{
    constexpr int kLen = 16;
    QString descr = row.description;
    descr.remove(QLatin1Char('"'));
    // Descriptions that fit in 16 characters keep their spaces and words. Longer ones lose their
    // spaces if that option is chosen, and common words are shortened by substring replacement in
    // the listed order.
    if (descr.size() > kLen) {
        if (o.remove_spaces)
            descr.remove(QLatin1Char(' '));
        static const std::pair<const char *, const char *> kShort[] = {
            {"East", "E"},         {"West", "W"},        {"North", "N"},     {"South", "S"},
            {"Police", "PD"},      {"Fire", "FD"},       {"Tactical", "Tac"}, {"Channel", "Ch."},
            {"Chan.", "Ch."},      {"Dispatch", "Disp."}, {"Operations", "Ops."},
        };
        for (const auto &[from, to] : kShort)
            descr.replace(QLatin1String(from), QLatin1String(to));
    }
    QString tag = row.display;
    // The display tag is used only when it is present and display_tags is on; otherwise the
    // shortened description is used.
    if (tag.isEmpty() || !o.display_tags)
        tag = descr;
    tag = tag.left(kLen);
    if (o.upper_case)
        tag = tag.toUpper();
    return clean_import_name(tag);
}

QString conv_tone(const QString &subtone)
{
    enum class Kind { None, Search, Ctcss, Dcs, P25 } kind = Kind::None;
    if (subtone.contains(QLatin1String("CSQ")))
        kind = Kind::Search;
    if (subtone.contains(QLatin1String(" PL")))
        kind = Kind::Ctcss;
    if (subtone.contains(QLatin1String(" DPL")))
        kind = Kind::Dcs;
    if (subtone.contains(QLatin1String(" NAC")))
        kind = Kind::P25;
    // A text containing " NAC" counts as P25 whatever else it holds. Only digits, '.' and '/' are
    // kept: "123.0 PL" gives "123.0", while "CSQ" keeps nothing and gives an empty result.
    QString left;
    for (const QChar c : subtone) {
        const char16_t u = c.unicode();
        if (u == '.' || u == '/' || (u >= '0' && u <= '9'))
            left += c;
    }
    if (kind == Kind::P25 || num::val(left) == 0)
        return QString();
    return left;
}

ImportResult import_selection(AppState &st, const ImportRequest &in, const ImportHost &host)
{
    ImportResult res;
    // A choice read only in part is refused before any filtering, so the name boxes come back
    // exactly as the window sent them.
    if (in.partly_loaded) {
        res.outcome = ImportResult::Outcome::PartlyLoaded;
        res.text1 = in.text1;
        res.text10 = in.text10;
        res.messages << ImportMessage{QString(), QStringLiteral("Part of this system could not be read from the "
                                                                "database, so nothing was imported. Please choose "
                                                                "the system again.")};
        return res;
    }
    ImportRequest req = in;
    const bool trunked = req.data_kind == DataKind::TrunkSystems;

    // Trunked systems and agencies take their name from the system box; conventional imports take
    // it from the county box.
    req.text1 = filter_sp(trunked || req.data_kind == DataKind::Agencies ? req.system_text : req.county_text);
    const QString system_name = create_systekst(req.name_option, req.text1, req.text10, req.tag_length);
    res.system_name = system_name;
    res.text1 = req.text1;
    res.text10 = req.text10;

    if (trunked) {
        // A one-site system always brings all its frequencies along.
        if (req.sites.size() == 1) {
            req.sites[0].ticked = true;
            for (SiteFreqRow &f : req.site_freqs)
                f.ticked = true;
        }
        // The sites are counted after the one-site rule, so a lone unticked site never causes this
        // refusal.
        int sites_ticked = 0;
        for (const SiteRow &s : req.sites)
            sites_ticked += s.ticked ? 1 : 0;
        if (sites_ticked == 0) {
            res.outcome = ImportResult::Outcome::NoSiteTicked;
            res.messages << ImportMessage{QString(), QStringLiteral("Please select at least one site.")};
            return res;
        }
        if (sites_ticked > 1 && ltr_or_edacs(req.details.type_name)) {
            // Told before anything is made; the import then goes on.
            const ImportMessage warning{
                QStringLiteral("Edacs/LTR LCN warning"),
                QStringLiteral("Warning: You selected more than one site, your scanner may not trunk this system "
                               "properly.\rPlease select only one site.")};
            if (host.warn)
                host.warn(warning);
            else
                res.messages << warning;
        }
    }

    // Without a free_system_index callback the slot is 0, and the import is refused as having no
    // free slot.
    const int slot = host.free_system_index ? host.free_system_index() : 0;
    if (slot < 1 || slot > st.max_systems()) {
        res.outcome = ImportResult::Outcome::NoFreeSlot;
        res.messages << ImportMessage{QString(), QStringLiteral("No free system slot: every system slot is taken. "
                                                                "Delete a system and import again.")};
        return res;
    }

    SystemBuild b = trunked ? build_trunk_system(req, system_name) : build_conv_system(req);
    QString error;
    // Nothing before this call writes to st, so each earlier refusal leaves the state as it was.
    if (!put_system(st, slot, b, &error)) {
        res.outcome = ImportResult::Outcome::WriteFailed;
        res.messages << ImportMessage{QString(), error};
        return res;
    }
    res.slot = slot;
    // The builder's messages follow any warning already queued, keeping the order in which the
    // window shows them.
    res.messages << b.messages;
    res.nodes = system_nodes(slot, b);
    return res;
}

} // namespace webdb
