/*
 * Builds the addresses of the web database's XML page requests and reads the pages that come back
 * without an XML parser. The text is cut at ">" into pieces or split into lines, and attribute
 * values are picked out by searching for their names. Two cleaning routines turn a raw page into
 * the copy that the trunk window or the conventional window keeps. parse_system_page turns a
 * cleaned trunked system page into band plan, fleet map, sites and talkgroup groups, which
 * system_csv and system_csv_path write out as a comma separated listing. County, category and
 * frequency pages feed the conventional side, and the last routines build browser and licence
 * search addresses.
 */
#include "webdb_client/xml_pages.h"

#include "webdb_client/text_utils.h"
#include "webdb_client/trs_names.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <functional>

namespace xmlpage {

QString web_site() { return QStringLiteral("https://www.radioreference.com"); }
QString default_base() { return web_site() + QStringLiteral("/apps/xml1.1/"); }

// Each kind has its own parameter name; Kind::None gives an empty query, so its address is the
// base alone.
QString query(Kind kind, const QString &value)
{
    switch (kind) {
    case Kind::States: return QStringLiteral("?sl=") + value;
    case Kind::Counties: return QStringLiteral("?cl=") + value;
    case Kind::CountySystems: return QStringLiteral("?ctid=") + value;
    case Kind::TrsSystem: return QStringLiteral("?sid=") + value;
    case Kind::SubcatFreqs: return QStringLiteral("?scid=") + value;
    case Kind::StateAgencies: return QStringLiteral("?stid=") + value;
    case Kind::AgencyCats: return QStringLiteral("?aid=") + value;
    case Kind::None: break;
    }
    return {};
}

// judge_reply looks for this text in the body, so a page cut off in transfer is refused instead of
// being read in part.
QString end_marker(Kind kind)
{
    switch (kind) {
    case Kind::States: return QStringLiteral("</state_result>");
    case Kind::Counties: return QStringLiteral("</county_result>");
    case Kind::CountySystems: return QStringLiteral("</county_trs_result>");
    case Kind::TrsSystem: return QStringLiteral("</talkgroups>");
    case Kind::SubcatFreqs: return QStringLiteral("</scid_result>");
    case Kind::StateAgencies: return QStringLiteral("</state_agency_result");
    case Kind::AgencyCats: return QStringLiteral("</agency_conv_cat_result");
    case Kind::None: break;
    }
    return {};
}

QUrl request_url(const QString &base, Kind kind, const QString &value)
{
    // Ids come from the pages: only digits go into an address.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    // A value such as "12a", an empty one or thirteen digits gives an empty, invalid QUrl, which
    // fetch answers with "no URL".
    if (!digits.match(value).hasMatch())
        return {};
    // The base is used as given after trimming: with the default base, Kind::Counties and "12"
    // give ".../apps/xml1.1/?cl=12".
    return QUrl(base.trimmed() + query(kind, value));
}

// ---------------------------------------------------------------- routines

QStringList xml_pieces(const QString &text)
{
    // Piece n is the text after the n-th ">" up to the next one; e.g. "<a><b x=\"1\"/>" gives
    // "<a", "<b x=\"1\"/" and an empty last piece.
    QStringList all = text.split(QLatin1Char('>'));
    // At most kMaxPieces + 1 pieces (0..300) are kept, so no routine that uses the pieces reads
    // text after the 300th ">".
    if (all.size() > kMaxPieces + 1)
        all.resize(kMaxPieces + 1);
    return all;
}

QString xml_piece(const QString &text, int n)
{
    // A negative n, or one past 300, returns empty without cutting the text.
    if (n < 0 || n > kMaxPieces)
        return {};
    return xml_pieces(text).value(n);
}

namespace {
// Where the value after the first `name` starts (just past its opening double
// quote); -1 when there is none.
int value_start(const QString &piece, const QString &name)
{
    if (piece.isEmpty() || name.isEmpty())
        return -1;
    // The first occurrence of the name wins; e.g. "sid=" in "<trs sid=\"42\"" is found at 5, the
    // quote at 9, and 10 is returned.
    const int at = piece.indexOf(name);
    const int open = at < 0 ? -1 : piece.indexOf(QLatin1Char('"'), at + name.size());
    return open < 0 ? -1 : open + 1;
}
} // namespace

QString xml_attr(const QString &piece, const QString &name)
{
    // value_start points just past the opening quote, so subtracting 1 gives the quote's own
    // index; its -1 becomes -2 and is refused here.
    const int open = value_start(piece, name) - 1;
    if (open < 0)
        return {};
    // A value without a closing quote gives empty, not the rest of the piece.
    const int close = piece.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return piece.mid(open + 1, close - open - 1);
}

QString xml_group_attr(const QString &piece) { return xml_attr(piece, QStringLiteral("group=")); }

QString xml_inner_text(const QString &line)
{
    // The first character is skipped so that the opening "<" is passed over: "<state>Ohio</state>"
    // leaves "state>Ohio</state>", where ">" is at 5 and "<" at 10, giving "Ohio".
    const QString rest = line.mid(1);
    const int gt = rest.indexOf(QLatin1Char('>'));
    const int lt = rest.indexOf(QLatin1Char('<'));
    // A line with no text between tags, or whose next "<" comes before the first ">", gives empty.
    if (gt < 0 || lt < 0 || lt < gt)
        return {};
    return rest.mid(gt + 1, lt - gt - 1);
}

QString read_id(const QString &piece, const QString &name)
{
    const int open = value_start(piece, name) - 1;
    if (open < 0)
        return {};
    int end = open + 1;
    // Only ASCII digits are taken, because QChar::isDigit also accepts the digits of other
    // scripts; "\"42x\"" gives "42" and "\"x\"" gives empty.
    while (end < piece.size() && piece.at(end).isDigit() && piece.at(end).unicode() < 128)
        ++end;
    const QString id = piece.mid(open + 1, end - open - 1);
    // More than 12 digits gives empty, the same limit that request_url applies, so a non-empty id
    // read here can go into an address.
    return id.size() > 12 ? QString() : id;
}

namespace {
QString drop_high(QString s, bool controls)
{
    s.removeIf([controls](QChar c) {
        const ushort u = c.unicode();
        if (u >= 128)
            return true; // the page's special characters have no place in the image's 8-bit text
        // With controls set, every C0 control except line feed (10) and carriage return (13) is
        // removed as well.
        return controls && ((u >= 1 && u <= 9) || u == 11 || u == 12 || (u >= 14 && u <= 31));
    });
    return s;
}

// The steps both windows take: line ends, commas (the files are comma
// separated), escaped ampersands, band plan lines each on a line of their own.
QString clean_common(const QString &raw)
{
    QString s = raw;
    // Carriage returns go first, so the ">\n" replacement below ends each tag line with exactly
    // "\r\n", not "\r\r\n", when the page was sent with CRLF.
    s.remove(QLatin1Char('\r'));
    // This keeps the fields that system_csv joins with "," from shifting its columns.
    s.replace(QLatin1Char(','), QLatin1Char(';'));
    s.replace(QStringLiteral(">\n"), QStringLiteral(">\r\n"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // Band plan elements that sit together on one line are split, because parse_system_page reads
    // line by line and takes one band plan row per line.
    s.replace(QStringLiteral("/><bandplan"), QStringLiteral("/>\r\n<bandplan"));
    return s;
}
} // namespace

// The trunk copy drops non-ASCII characters but keeps control characters.
QString clean_page(const QString &raw) { return drop_high(clean_common(raw), false); }

QString clean_page_conv(const QString &raw)
{
    QString s = clean_common(raw);
    // Quotation entities become single quotes, and a line break just before a double quote is
    // removed, so the quote joins the line before it for the line-based parse_freq_page.
    s.replace(QStringLiteral("&quot;"), QStringLiteral("'"));
    s.replace(QStringLiteral("\n\""), QStringLiteral("\""));
    return drop_high(s, true);
}

// ---------------------------------------------------------------- lists

namespace {
// Scans pieces 1..last, since piece 0 precedes any tag end, and pairs entry(piece) with each piece
// that holds the mark, so the piece can be read again after a choice.
QList<ListEntry> pieces_with(const QString &page, const QString &mark, int last,
                             const std::function<QString(const QString &)> &entry)
{
    QList<ListEntry> out;
    const QStringList pieces = xml_pieces(page);
    for (int n = 1; n <= last && n < pieces.size(); ++n)
        if (pieces[n].contains(mark))
            out.append({entry(pieces[n]), pieces[n]});
    return out;
}
} // namespace

QList<ListEntry> parse_states(const QString &page)
{
    // States are read only from the first 200 pieces, fewer than the other lists; state_code "OH"
    // with name "Ohio" lists as "OH / Ohio".
    return pieces_with(page, QStringLiteral("state stid"), 200, [](const QString &p) {
        return xml_attr(p, QStringLiteral("state_code")) + QStringLiteral(" / ") + xml_attr(p, QStringLiteral("name"));
    });
}

QList<ListEntry> parse_counties(const QString &page)
{
    return pieces_with(page, QStringLiteral("county ctid"), kMaxPieces,
                       [](const QString &p) { return xml_attr(p, QStringLiteral("name")); });
}

QList<ListEntry> parse_systems(const QString &page)
{
    QList<ListEntry> out = pieces_with(page, QStringLiteral("trs sid"), kMaxPieces, [](const QString &p) {
        QString name = xml_attr(p, QStringLiteral("name"));
        // "A &amp; B" becomes "A & B" before " - " and the type name are added.
        name.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return name + QStringLiteral(" - ") + webdb::trs_type_name(xml_attr(p, QStringLiteral("type")).toInt());
    });
    // stable_sort keeps the page's order among equal texts, and because entry and piece move
    // together, each piece still belongs to its shown text.
    std::stable_sort(out.begin(), out.end(), [](const ListEntry &a, const ListEntry &b) { return a.text < b.text; });
    return out;
}

QList<ListEntry> parse_agencies(const QString &page)
{
    return pieces_with(page, QStringLiteral("agency aid="), kMaxPieces,
                       [](const QString &p) { return xml_attr(p, QStringLiteral("name")); });
}

// ---------------------------------------------------------------- trunked system

QString Site::entry() const
{
    return callsign.isEmpty() ? desc : desc + QStringLiteral(" / ") + callsign;
}

QString Talkgroup::id() const
{
    // e.g. dec "0" with subfleet "0103" gives "0103".
    return (dec.isEmpty() || dec == QLatin1String("0")) ? subfleet : dec;
}

QString fleet_code(const QString &value)
{
    // A value is looked up by its position in letters and mapped to the code at the same position:
    // "A" gives "1", "K" (index 10) gives "B", "Q" gives "E". A longer value, "L" or a lowercase
    // letter gives "0".
    static const QString letters = QStringLiteral("ABCDEFGHIJKMOQ");
    static const QStringList codes = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E"};
    if (value.size() == 1) {
        const int at = letters.indexOf(value);
        if (at >= 0)
            return codes[at];
    }
    return QStringLiteral("0");
}

TrsPage parse_system_page(const QString &cleaned)
{
    TrsPage page;
    bool site_kept = false; // channel lines of a site beyond the last kept one are dropped
    auto attr = [](const QString &line, const char *name) { return xml_attr(line, QString::fromLatin1(name)); };
    // Lines without "<" are skipped, and the rest are kept for system_csv; the tests below are
    // independent, so one line can feed several parts.
    for (QString line : cleaned.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (!line.contains(QLatin1Char('<')))
            continue;
        page.lines << line;
        if (line.contains(QLatin1String("<trs "))) {
            page.sid = read_id(line, QStringLiteral("sid="));
            page.name = attr(line, "name=").replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            page.type_name = webdb::trs_type_name(attr(line, "type=").toInt());
            page.flavor_name = webdb::trs_flavor_name(attr(line, "flavor=").toInt());
            page.updated = attr(line, "updated=");
        }
        // Only the first three band plan rows are kept, and band follows the last of them whose
        // base is at least 136; bases 851.0125 then 154 give "UHF" and then "VHF".
        if (line.contains(QLatin1String("<bandplan")) && page.bandplan.size() < 3) {
            const BandRow row{attr(line, "base="), attr(line, "offset="), attr(line, "spacing=")};
            page.bandplan << row;
            const double base = webdb::text_to_double(row.base);
            if (base >= 200)
                page.band = QStringLiteral("UHF");
            else if (base >= 136)
                page.band = QStringLiteral("VHF");
        }
        if (line.contains(QLatin1String("<fleetmap")))
            for (int b = 0; b < 8; ++b)
                page.fleet[size_t(b)] = fleet_code(xml_attr(line, QStringLiteral("b%1=").arg(b)));
        if (line.contains(QLatin1String("<site num"))) {
            // site_kept is worked out again at every site line: once kMaxSites sites are held,
            // that site and every later one is dropped together with its channels, instead of
            // those channels going to the last kept site.
            site_kept = page.sites.size() < kMaxSites;
            if (site_kept)
                page.sites << Site{attr(line, "desc="), attr(line, "callsign="), {}};
        }
        // Channels are capped per site at kMaxSiteChannels; channel lines before any site line are
        // dropped, since site_kept starts false.
        if (line.contains(QLatin1String("<channel ")) && site_kept &&
            page.sites.last().channels.size() < kMaxSiteChannels)
            page.sites.last().channels << Channel{attr(line, "lcn="), attr(line, "freq="), attr(line, "use=")};
        if (line.contains(QLatin1String("<tg "))) {
            Talkgroup tg{attr(line, "dec="), attr(line, "subfleet="), attr(line, "disp="), attr(line, "desc="),
                         xml_group_attr(line)};
            // An empty group attribute files the talkgroup under "unknown".
            if (tg.group.isEmpty())
                tg.group = QStringLiteral("unknown");
            // all_tgs and the groups have separate caps, so a talkgroup may reach its group while
            // all_tgs is full, or the reverse.
            if (page.all_tgs.size() < kMaxAllTgs)
                page.all_tgs << tg;
            auto it = std::find_if(page.groups.begin(), page.groups.end(),
                                   [&](const TrsGroup &g) { return g.name == tg.group; });
            // A new group is made only below kMaxGroups; past that, it stays at end() and
            // talkgroups of groups not yet seen are kept only in all_tgs.
            if (it == page.groups.end() && page.groups.size() < kMaxGroups) {
                page.groups << TrsGroup{tg.group, {}};
                it = page.groups.end() - 1;
            }
            if (it != page.groups.end() && it->tgs.size() < kMaxGroupTgs)
                it->tgs << tg;
        }
    }
    return page;
}

namespace {
QString tg_row(const Talkgroup &tg)
{
    // With a page from clean_page, the fields hold ";" where the page had commas, so the four
    // columns do not shift.
    return QStringList{tg.id(), tg.disp, tg.desc, tg.group}.join(QLatin1Char(','));
}
} // namespace

QStringList system_csv(const TrsPage &page)
{
    QStringList out;
    auto attr = [](const QString &line, const char *name) { return xml_attr(line, QString::fromLatin1(name)); };
    // Header rows follow the order of the page's lines; the sites, groups and full talkgroup list
    // come after them, taken from the parsed parts.
    for (const QString &line : page.lines) {
        if (line.contains(QLatin1String("<country")))
            out << QStringLiteral("Country,") + xml_inner_text(line);
        if (line.contains(QLatin1String("<state")))
            out << QStringLiteral("State,") + xml_inner_text(line);
        if (line.contains(QLatin1String("<county")))
            out << QStringLiteral("County,") + xml_inner_text(line);
        if (line.contains(QLatin1String("<city")))
            out << QStringLiteral("City,") + xml_inner_text(line);
        if (line.contains(QLatin1String("<trs "))) {
            out << QStringLiteral("Listing of one trunked system of the web database,")
                << QStringLiteral("for your own use only: check it before you rely on it.");
            out << QStringLiteral("Sid:,") + page.sid << QStringLiteral("Name:,") + page.name
                << QStringLiteral("Type: ,") + page.type_name << QStringLiteral("Flavor:,") + page.flavor_name
                << QStringLiteral("Updated:,") + page.updated;
        }
        if (line.contains(QLatin1String("<bandplan")))
            out << QStringLiteral("Base:,") + attr(line, "base=") << QStringLiteral("Offset:,") + attr(line, "offset=")
                << QStringLiteral("Step:,") + attr(line, "spacing=");
        if (line.contains(QLatin1String("<fleetmap")))
            for (int b = 0; b < 8; ++b) {
                const QString v = xml_attr(line, QStringLiteral("b%1=").arg(b));
                QString row = QStringLiteral("Block%1,").arg(b) + v;
                if (v == QLatin1String("0") || v.isEmpty())
                    row += QStringLiteral(",0,0");
                else
                    row += QStringLiteral(",%1,%2").arg(v.at(0).unicode() - 64).arg(QString::number(v.at(0).unicode() - 65, 16).toUpper());
                out << row;
            }
    }
    for (const Site &site : page.sites) {
        // A site without a description still lists its channels, only without the blank, site and
        // column header rows.
        if (!site.desc.isEmpty())
            out << QStringLiteral(" ") << QStringLiteral("Site: ") + site.desc << QStringLiteral("LCN, Frequency");
        for (const Channel &c : site.channels) {
            QString row = c.lcn + QLatin1Char(',') + c.freq;
            if (c.use == QLatin1String("d"))
                row += QStringLiteral(",datachannel");
            else if (c.use == QLatin1String("a"))
                row += QStringLiteral(",alternate control channel");
            out << row;
        }
    }
    for (const TrsGroup &g : page.groups) {
        out << QStringLiteral(" ") << QStringLiteral("Group:") + g.name << QStringLiteral("ID,Display,Description,Group");
        // Each group lists at most 99 talkgroups; the full list below is limited by kMaxAllTgs
        // instead.
        for (int i = 0; i < g.tgs.size() && i < 99; ++i)
            out << tg_row(g.tgs[i]);
    }
    out << QStringLiteral(" ") << QStringLiteral("List of All TalkGroups:");
    for (const Talkgroup &tg : page.all_tgs)
        out << tg_row(tg);
    return out;
}

QString system_csv_path(const QString &work_dir, const QString &state_code, const QString &entry, const QString &sid)
{
    const QDir dir(QDir(work_dir).filePath(QStringLiteral("radiorefdownload")));
    // An empty work directory or a missing radiorefdownload folder gives no file name; the folder
    // is not created here.
    if (work_dir.isEmpty() || !dir.exists())
        return {};
    QString name = QStringLiteral("output_") + state_code + QLatin1Char('_') + entry + QStringLiteral("_sid") + sid;
    // Page text makes the name: anything but a letter, digit or "-" becomes "_",
    // so the file stays inside the folder whatever the page says.
    for (QChar &c : name)
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))))
            c = QLatin1Char('_');
    // The name is cut to 180 characters before ".csv" is added; "OH", "Some System - P25" and
    // "1234" give output_OH_Some_System_-_P25_sid1234.csv.
    return dir.filePath(name.left(180) + QStringLiteral(".csv"));
}

// ---------------------------------------------------------------- conventional

CountyPage parse_category_page(const QString &page)
{
    CountyPage out;
    QString category;
    const QStringList pieces = xml_pieces(page);
    // Category names carry forward: each subcategory gets the name of the last category piece
    // before it, and an empty name before the first one.
    for (int n = 1; n < pieces.size(); ++n) {
        const QString &p = pieces[n];
        // The subcat test keeps a subcategory piece from being taken as a category.
        if (p.contains(QLatin1String("cat cid=")) && !p.contains(QLatin1String("subcat")))
            category = xml_attr(p, QStringLiteral("name="));
        if (p.contains(QLatin1String("subcat scid="))) {
            QString name = xml_attr(p, QStringLiteral("name="));
            name.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            out.subcats << Subcat{name, category, p};
        }
        // Agency pieces are gathered in the same pass, so one routine reads both county pages and
        // agency category pages.
        if (p.contains(QLatin1String("agency aid=")))
            out.agencies << ListEntry{xml_attr(p, QStringLiteral("name")), p};
    }
    return out;
}

FreqPage parse_freq_page(const QString &page, const QString &label)
{
    FreqPage out;
    for (const QString &line : page.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("<freq ")))
            continue;
        // count also includes lines that are dropped later for lacking a positive frequency.
        ++out.count;
        ConvFreq f;
        f.freq = xml_attr(line, QStringLiteral("freq_out="));
        f.desc = xml_attr(line, QStringLiteral("desc="));
        f.tone = xml_attr(line, QStringLiteral("tone="));
        f.callsign = xml_attr(line, QStringLiteral("fcc="));
        f.label = label;
        // A NAC tone is dropped whole; in other tones the words PL and CSQ are removed and the
        // number stays, so "123.0 PL" gives "123.0 " and "CSQ" gives empty.
        if (f.tone.contains(QLatin1String("NAC")))
            f.tone.clear();
        for (const char *word : {"PL", "CSQ", "NAC"})
            f.tone.remove(QLatin1String(word));
        // Rows whose freq_out is empty, zero or not a number are not listed.
        if (webdb::text_to_double(f.freq) > 0)
            out.rows << f;
    }
    return out;
}

// ---------------------------------------------------------------- browser pages

QUrl site_page(const QString &query) { return QUrl(web_site() + QStringLiteral("/modules.php?") + query); }

QStringList fcc_states()
{
    return {"AK", "AL", "AR", "AS", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "GU", "HI",
            "IA", "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MP",
            "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
            "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VI", "VT", "WA", "WI", "WV", "WY"};
}

QUrl fcc_search_url(const QString &state, const QString &freq)
{
    // The trimmed frequency must have 1 to 5 digits with up to 6 decimals and be above zero, and
    // the state must be in fcc_states; " 154.4300 " passes as "154.4300", while "0", "154," or an
    // unlisted state give an invalid, empty QUrl.
    static const QRegularExpression mhz(QStringLiteral("^[0-9]{1,5}(\\.[0-9]{1,6})?$"));
    const QString f = freq.trimmed();
    if (!fcc_states().contains(state) || !mhz.match(f).hasMatch() || webdb::text_to_double(f) <= 0)
        return {};
    QUrl url(QStringLiteral("https://wireless2.fcc.gov/cgi-bin/ws.exe/genmen/uls/freq_st_res.hts"));
    // QUrlQuery builds the query, so the state and frequency are encoded by Qt rather than pasted
    // into the address.
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("db_id"), QStringLiteral("19"));
    q.addQueryItem(QStringLiteral("rows"), QStringLiteral("0"));
    q.addQueryItem(QStringLiteral("state"), state);
    q.addQueryItem(QStringLiteral("freq"), f);
    url.setQuery(q);
    return url;
}

} // namespace xmlpage
