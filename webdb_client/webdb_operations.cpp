// The operations of the web database and how each reads its answer.
#include "webdb_client/soap_client.h"
#include "webdb_client/text_utils.h"

#include <limits>

namespace webdb {

namespace {
// Operation indexes in the table of operation names.
enum Op {
    kGetTrsTalkgroups = 0, kGetTrsTalkgroupCats = 1, kGetTrsDetails = 2, kGetTrsSites = 4, kGetTag = 7,
    kGetMode = 8, kGetTrsType = 9, kGetTrsFlavor = 10, kGetTrsVoice = 11, kGetCountryInfo = 13,
    kGetStateInfo = 14, kGetCountyInfo = 15, kGetAgencyInfo = 16, kGetSubcatFreqs = 17,
    kGetZipcodeInfo = 24, kGetUserData = 28
};

// Field readers: a missing, nil or unreadable field gives empty or 0.
QString txt(const XmlNode &n, const char *name) { return n.child_text(QLatin1String(name)); }

// Parses the trimmed text as a 64-bit integer. Unreadable or out-of-range text gives 0, so i16 of
// "40000" is 0, the same as a real 0.
qint64 whole(const XmlNode &n, const char *name, qint64 lo, qint64 hi)
{
    bool ok = false;
    const qint64 v = txt(n, name).trimmed().toLongLong(&ok);
    return ok && v >= lo && v <= hi ? v : 0;
}
int i16(const XmlNode &n, const char *name) { return int(whole(n, name, -32768, 32767)); }
qint32 i32(const XmlNode &n, const char *name)
{
    return qint32(whole(n, name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
double dbl(const XmlNode &n, const char *name)
{
    bool ok = false;
    // Unreadable text gives 0.
    const double v = txt(n, name).trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The items of a list field; none for a missing or nil one.
QList<XmlNode> items(const XmlNode &list)
{
    // A present list gives all its children, whatever their element names.
    return list.is_null() || list.nil ? QList<XmlNode>() : list.children;
}
QList<XmlNode> items(const XmlNode &n, const char *name) { return items(n.child(QLatin1String(name))); }

TrsEntry read_trs(const XmlNode &n)
{
    return TrsEntry{i32(n, "sid"), txt(n, "sName"), i16(n, "sType"), i16(n, "sFlavor"), i16(n, "sVoice"),
                    txt(n, "sCity"), txt(n, "lastUpdated")};
}
AgencyEntry read_agency(const XmlNode &n) { return AgencyEntry{i32(n, "aid"), txt(n, "aName"), i16(n, "aType")}; }
CountyEntry read_county(const XmlNode &n)
{
    return CountyEntry{i32(n, "ctid"), txt(n, "countyName"), txt(n, "countyHeader")};
}
// Only tag ids are read; the descriptions stay empty.
QList<Tag> read_tag_ids(const XmlNode &n)
{
    QList<Tag> out;
    for (const XmlNode &t : items(n, "tags"))
        out.append(Tag{i32(t, "tagId"), QString()});
    return out;
}

SubcatFreq read_subcat_freq(const XmlNode &n)
{
    SubcatFreq f;
    f.fid = i32(n, "fid");
    // Frequencies are read through text_to_double, not dbl.
    f.out = text_to_double(txt(n, "out"));
    f.in = text_to_double(txt(n, "in"));
    f.callsign = txt(n, "callsign");
    // Commas in the description and alpha tag become semicolons; the other text fields are kept as
    // sent.
    f.descr = commas_to_semicolons(txt(n, "descr"));
    f.alpha = commas_to_semicolons(txt(n, "alpha"));
    f.tone = txt(n, "tone");
    f.mode = txt(n, "mode");
    f.klass = txt(n, "class");
    f.tags = read_tag_ids(n);
    f.sort = i16(n, "sort");
    f.lastUpdated = txt(n, "lastUpdated");
    return f;
}

Site read_site(const XmlNode &n)
{
    Site s;
    s.siteId = i16(n, "siteId");
    s.sid = i32(n, "sid");
    s.siteNumber = i32(n, "siteNumber");
    s.siteDescr = txt(n, "siteDescr");
    s.siteNeighbors = txt(n, "siteNeighbors");
    s.siteLocation = txt(n, "siteLocation");
    const QString ctid = txt(n, "siteCtid");
    // The literal text "Null" leaves siteCtid at its default.
    if (ctid != QLatin1String("Null"))
        s.siteCtid = ctid;
    s.siteCt = txt(n, "siteCt");
    s.siteModulation = txt(n, "siteModulation");
    s.siteNotes = txt(n, "siteNotes");
    s.lat = dbl(n, "lat");
    s.lon = dbl(n, "lon");
    s.range = dbl(n, "range");
    for (const XmlNode &l : items(n, "siteLicenses"))
        s.licenses << txt(l, "license");
    for (const XmlNode &f : items(n, "siteFreqs"))
        s.freqs.append(SiteFreq{i16(f, "lcn"), text_to_double(txt(f, "freq")), txt(f, "use"), 0});
    return s;
}

TalkgroupCat read_tgcat(const XmlNode &n)
{
    TalkgroupCat c;
    c.tgCid = i32(n, "tgCid");
    c.sid = i32(n, "sid");
    c.tgCname = txt(n, "tgCname");
    // A category without a name is shown as "All".
    if (c.tgCname.isEmpty())
        c.tgCname = QStringLiteral("All");
    c.tgSort = i16(n, "tgSort");
    c.tgSortBy = i16(n, "tgSortBy");
    c.lat = dbl(n, "lat");
    c.lon = dbl(n, "lon");
    c.range = dbl(n, "range");
    c.lastUpdated = txt(n, "lastUpdated");
    return c;
}
} // namespace

QString state_name_by_id(const Tables &t, qint32 stid)
{
    for (const StateEntry &s : t.states)
        if (s.stid == stid)
            return s.stateName;
    // An id not in the table gives "Unknown"; tgcat_name_by_id gives an empty string instead.
    return QStringLiteral("Unknown");
}

QString county_name_by_id(const Tables &t, qint32 ctid)
{
    for (const CountyEntry &c : t.state_info.counties)
        if (c.ctid == ctid)
            return c.countyName;
    return QStringLiteral("Unknown");
}

QString tgcat_name_by_id(const Tables &t, qint32 tgCid)
{
    for (const TalkgroupCat &c : t.tgcats)
        if (c.tgCid == tgCid)
            return c.tgCname;
    return QString();
}

bool Client::ws_getUserData()
{
    // Reset first, so a failed or nil answer leaves empty user data; a nil answer still returns
    // true when the call succeeded.
    tables.user = UserData();
    const Answer a = call(kGetUserData, {});
    if (a.ok && !a.nil) {
        tables.user.username = txt(a.result, "username");
        tables.user.sub_expire_date = txt(a.result, "subExpireDate");
    }
    return a.ok;
}

template <typename T, typename Read>
bool Client::list_operation(int index, const QList<Param> &params, QList<T> &table, Read read)
{
    // The table is emptied before the call and refilled from the answer's items whatever a.ok is;
    // the return value only reports a.ok.
    table.clear();
    const Answer a = call(index, params);
    for (const XmlNode &n : items(a.result))
        table.append(read(n));
    return a.ok;
}

bool Client::ws_getTrsType(qint32 id)
{
    return list_operation(kGetTrsType, {Param::i32(QStringLiteral("id"), id)}, tables.trstype,
                          [](const XmlNode &n) { return TrsType{i16(n, "sType"), txt(n, "sTypeDescr")}; });
}

bool Client::ws_getTrsFlavor(qint32 id)
{
    return list_operation(kGetTrsFlavor, {Param::i32(QStringLiteral("id"), id)}, tables.trsflavor,
                          [](const XmlNode &n) {
                              return TrsFlavor{i16(n, "sType"), i16(n, "sFlavor"), txt(n, "sFlavorDescr")};
                          });
}

bool Client::ws_getTrsVoice(qint32 id)
{
    return list_operation(kGetTrsVoice, {Param::i32(QStringLiteral("id"), id)}, tables.trsvoice,
                          [](const XmlNode &n) {
                              return TrsVoice{i16(n, "sType"), i16(n, "sVoice"), txt(n, "sVoiceDescr")};
                          });
}

bool Client::ws_getMode(qint32 mode)
{
    return list_operation(kGetMode, {Param::i32(QStringLiteral("mode"), mode)}, tables.modes,
                          [](const XmlNode &n) { return Mode{i16(n, "mode"), txt(n, "modeName")}; });
}

bool Client::ws_getTag(qint32 id)
{
    return list_operation(kGetTag, {Param::i32(QStringLiteral("id"), id)}, tables.tags,
                          [](const XmlNode &n) { return Tag{i32(n, "tagId"), txt(n, "tagDescr")}; });
}

bool Client::ws_getCountryInfo(qint32 coid)
{
    return list_operation(kGetCountryInfo, {Param::i32(QStringLiteral("coid"), coid)}, tables.states,
                          [](const XmlNode &n) {
                              return StateEntry{i32(n, "stid"), txt(n, "stateName"), txt(n, "stateCode")};
                          });
}

bool Client::ws_getStateInfo(qint32 stid)
{
    tables.state_info = StateInfo();
    const Answer a = call(kGetStateInfo, {Param::i32(QStringLiteral("stid"), stid)});
    const XmlNode &r = a.result;
    // An answer with no child fields leaves the reset state_info and reports only whether the call
    // succeeded.
    if (!a.ok || a.nil || r.children.isEmpty())
        return a.ok;
    StateInfo &s = tables.state_info;
    s.stid = i32(r, "stid");
    s.stateName = txt(r, "stateName");
    s.stateEntityType = txt(r, "stateEntityType");
    for (const XmlNode &n : items(r, "trsList"))
        s.trs.append(read_trs(n));
    for (const XmlNode &n : items(r, "agencyList"))
        s.agencies.append(read_agency(n));
    for (const XmlNode &n : items(r, "countyList"))
        s.counties.append(read_county(n));
    return a.ok;
}

bool Client::ws_getCountyInfo(qint32 ctid)
{
    tables.county_info = CountyInfo();
    // This operation's method element lives in the target namespace followed by "/".
    const Answer a = call(kGetCountyInfo, {Param::i32(QStringLiteral("ctid"), ctid)}, true);
    const XmlNode &r = a.result;
    if (!a.ok || a.nil)
        return a.ok;
    CountyInfo &c = tables.county_info;
    c.ctid = i32(r, "ctid");
    c.countyName = txt(r, "countyName");
    c.countyHeader = txt(r, "countyHeader");
    c.stid = i32(r, "stid");
    c.lat = dbl(r, "lat");
    c.lon = dbl(r, "lon");
    c.range = dbl(r, "range");
    c.lastUpdated = txt(r, "lastUpdated");
    for (const XmlNode &n : items(r, "cats")) {
        // County categories fill only subcategory ids and names; their other fields and frequency
        // lists start empty or 0.
        Category cat{i32(n, "cid"), txt(n, "cName"), {}, 0, 0};
        for (const XmlNode &sc : items(n, "subcats"))
            cat.subcats.append(Subcategory{i32(sc, "scid"), txt(sc, "scName"), 0, 0, 0, {}, 0, 0});
        c.cats.append(cat);
    }
    for (const XmlNode &n : items(r, "trsList"))
        c.trs.append(read_trs(n));
    for (const XmlNode &n : items(r, "agencyList"))
        c.agencies.append(read_agency(n));
    return a.ok;
}

bool Client::ws_getAgencyInfo(qint32 aid)
{
    tables.agency_info = AgencyInfo();
    const Answer a = call(kGetAgencyInfo, {Param::i32(QStringLiteral("aid"), aid)});
    const XmlNode &r = a.result;
    if (!a.ok || a.nil)
        return a.ok;
    AgencyInfo &g = tables.agency_info;
    g.aid = i32(r, "aid");
    g.agencyName = commas_to_semicolons(txt(r, "agencyName"));
    g.agencyType = txt(r, "agencyType");
    g.ctid = i32(r, "ctid");
    g.stid = i32(r, "stid");
    g.lat = dbl(r, "lat");
    g.lon = dbl(r, "lon");
    g.range = dbl(r, "range");
    g.lastUpdated = txt(r, "lastUpdated");
    for (const XmlNode &n : items(r, "cats")) {
        Category cat{i32(n, "cid"), txt(n, "cName"), {}, 0, 0};
        for (const XmlNode &sc : items(n, "subcats"))
            cat.subcats.append(Subcategory{i32(sc, "scid"), commas_to_semicolons(txt(sc, "scName")), dbl(sc, "lat"), dbl(sc, "lon"),
                                           dbl(sc, "range"), {}, 0, 0});
        g.cats.append(cat);
    }
    return a.ok;
}

bool Client::ws_getSubcatFreqs(qint32 scid)
{
    return list_operation(kGetSubcatFreqs, {Param::i32(QStringLiteral("scid"), scid)}, tables.subcat_freqs,
                          read_subcat_freq);
}

bool Client::ws_getZipcodeInfo(qint32 zip)
{
    tables.zip_info = ZipInfo();
    const Answer a = call(kGetZipcodeInfo, {Param::i32(QStringLiteral("zipcode"), zip)});
    const XmlNode &r = a.result;
    if (!a.ok || a.nil || r.children.isEmpty())
        return a.ok;
    // Latitude and longitude are kept as text here, not parsed as numbers.
    tables.zip_info = ZipInfo{i32(r, "zipCode"), txt(r, "lat"), txt(r, "lon"), txt(r, "city"), i32(r, "stid"),
                              i32(r, "ctid")};
    return a.ok;
}

bool Client::ws_getTrsDetails(qint32 sid)
{
    tables.trs_details = TrsDetails();
    const Answer a = call(kGetTrsDetails, {Param::i32(QStringLiteral("sid"), sid)});
    const XmlNode &r = a.result;
    if (!a.ok || a.nil)
        return a.ok;
    TrsDetails &d = tables.trs_details;
    d.sName = txt(r, "sName");
    d.sType = i16(r, "sType");
    d.sFlavor = i16(r, "sFlavor");
    d.sVoice = i16(r, "sVoice");
    d.sCity = txt(r, "sCity");
    for (const XmlNode &n : items(r, "sCounty"))
        d.county_ids.append(i32(n, "ctid"));
    for (const XmlNode &n : items(r, "sState"))
        d.state_ids.append(i32(n, "stid"));
    d.sCountry = txt(r, "sCountry");
    d.lat = dbl(r, "lat");
    d.lon = dbl(r, "lon");
    d.range = dbl(r, "range");
    d.lastUpdated = txt(r, "lastUpdated");
    for (const XmlNode &n : items(r, "sysid"))
        d.sysids.append(SysId{txt(n, "sysid"), txt(n, "ct"), txt(n, "wacn")});
    for (const XmlNode &n : items(r, "bandplan")) {
        BandplanEntry b{txt(n, "base"), txt(n, "spacing"), txt(n, "offset")};
        // A band plan row without an offset gets "0".
        if (b.offset.isEmpty())
            b.offset = QStringLiteral("0");
        d.bandplan.append(b);
    }
    const XmlNode &fm = r.child(QStringLiteral("fleetmap"));
    // A present fleet map always gives eight entries, b0..b7, with missing blocks as empty text.
    if (!fm.is_null() && !fm.nil) {
        d.has_fleetmap = true;
        for (int i = 0; i < 8; ++i)
            d.fleetmap << fm.child_text(QStringLiteral("b%1").arg(i));
    }
    return a.ok;
}

bool Client::ws_getTrsSites(qint32 sid)
{
    return list_operation(kGetTrsSites, {Param::i32(QStringLiteral("sid"), sid)}, tables.sites, read_site);
}

bool Client::ws_getTrsTalkgroupCats(qint32 sid)
{
    return list_operation(kGetTrsTalkgroupCats, {Param::i32(QStringLiteral("sid"), sid)}, tables.tgcats, read_tgcat);
}

bool Client::ws_getTrsTalkgroups(int category, qint32 sid, qint32 tgCid, qint32 tgTag, qint32 tgDec)
{
    // With a category index outside tgcats, the call is still made but its answer is dropped and
    // nothing is cleared.
    const bool known = category >= 0 && category < tables.tgcats.size();
    if (known)
        tables.tgcats[category].talkgroups.clear();
    const Answer a = call(kGetTrsTalkgroups,
                          {Param::i32(QStringLiteral("sid"), sid), Param::i32(QStringLiteral("tgCid"), tgCid),
                           Param::i32(QStringLiteral("tgTag"), tgTag), Param::i32(QStringLiteral("tgDec"), tgDec)});
    if (!known)
        return a.ok;
    for (const XmlNode &n : items(a.result)) {
        Talkgroup t;
        t.tgId = i32(n, "tgId");
        t.tgDec = i32(n, "tgDec");
        t.tgSubfleet = txt(n, "tgSubfleet");
        const QString ltr = txt(n, "tgLtr").trimmed();
        // tgLtr is 1 for the text "true" or a nonzero integer, else 0.
        t.tgLtr = ltr == QLatin1String("true") || i16(n, "tgLtr") != 0 ? 1 : 0;
        t.tgDescr = commas_to_semicolons(txt(n, "tgDescr"));
        t.tgAlpha = commas_to_semicolons(txt(n, "tgAlpha"));
        t.tgMode = txt(n, "tgMode");
        t.tags = read_tag_ids(n);
        // The category id from the answer is what add_trunk_rows compares to leave out talkgroups
        // of another category.
        t.tgCid = i32(n, "tgCid");
        t.tgSort = i16(n, "tgSort");
        t.tgDate = txt(n, "tgDate");
        tables.tgcats[category].talkgroups.append(t);
    }
    return a.ok;
}

} // namespace webdb
