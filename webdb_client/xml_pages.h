#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>

// The web database's XML page interface: plain pages fetched by GET, one query
// each, read by cutting the text at ">" and picking attributes out of the
// pieces. What the XML page windows show and convert comes from here.
namespace xmlpage {

// The web database's site (pages opened in the browser) and the default base
// address of its page interface.
QString web_site();
QString default_base();

// What a request asks for; a page is read only when its end marker is there.
enum class Kind {
    None = 0,
    States = 1,
    Counties = 2,
    CountySystems = 3,
    TrsSystem = 4,
    SubcatFreqs = 5,
    StateAgencies = 6,
    AgencyCats = 7,
};
// "?sl=" + value and so on.
QString query(Kind kind, const QString &value);
// "</state_result>" and so on; empty for Kind::None.
QString end_marker(Kind kind);
// The address of a request: the base address followed by the query.
QUrl request_url(const QString &base, Kind kind, const QString &value);

// ---- page routines ----
constexpr int kMaxPieces = 300;
// Piece n (0..300) of the text cut at ">"; empty beyond.
QString xml_piece(const QString &text, int n);
QStringList xml_pieces(const QString &text);
// The text between the two double quotes after the first `name` in the piece.
QString xml_attr(const QString &piece, const QString &name);
QString xml_group_attr(const QString &piece);
// Skipping the first character, the text between the first ">" and the first "<".
QString xml_inner_text(const QString &line);
// The whole number after the double quote that follows `name` ("ctid=", "sid=",
// "aid="); empty when there is none.
QString read_id(const QString &piece, const QString &name);

// The cleaned copy of a page as the trunk window keeps it, and the one of the
// conventional window.
QString clean_page(const QString &raw);
QString clean_page_conv(const QString &raw);

// ---- lists ----
// A list entry and the page piece it came from.
struct ListEntry
{
    QString text;
    QString piece;
};
// "AL / Alabama" per state; counties by name; trunked systems as "name - type"
// sorted by that text (the piece moves with its entry).
QList<ListEntry> parse_states(const QString &page);
QList<ListEntry> parse_counties(const QString &page);
QList<ListEntry> parse_systems(const QString &page);
// Statewide agencies: name, and name + " / " + piece.
QList<ListEntry> parse_agencies(const QString &page);

// ---- a trunked system page ----
constexpr int kMaxSites = 400;
constexpr int kMaxSiteChannels = 199;
constexpr int kMaxGroups = 400;
constexpr int kMaxGroupTgs = 1000;
constexpr int kMaxAllTgs = 1000;

struct Channel
{
    QString lcn, freq, use;
};
struct Site
{
    QString desc, callsign;
    QList<Channel> channels;
    // The site list's entry: description, and " / " + call sign when it has one.
    QString entry() const;
};
struct Talkgroup
{
    QString dec, subfleet, disp, desc, group;
    // "dec=", or "subfleet=" when that is empty or "0".
    QString id() const;
};
struct BandRow
{
    QString base, offset, spacing;
};
struct TrsGroup
{
    QString name;
    QList<Talkgroup> tgs;
};

struct TrsPage
{
    QString sid, name, type_name, flavor_name, updated;
    QString band; // "VHF", "UHF" or empty
    QList<BandRow> bandplan; // at most 3 rows
    std::array<QString, 8> fleet{"0", "0", "0", "0", "0", "0", "0", "0"};
    QList<Site> sites;
    QList<TrsGroup> groups;
    QList<Talkgroup> all_tgs;
    QStringList lines; // the page lines that hold a "<", for the listing
    // The first 16 characters of the name.
    QString system_name() const { return name.left(16); }
};
TrsPage parse_system_page(const QString &cleaned);
// Size code of one fleet map block value ("A" 1 .. "Q" "E"; anything else "0").
QString fleet_code(const QString &value);

// The CSV listing of a parsed page.
QStringList system_csv(const TrsPage &page);
// Its file: <work_dir>/radiorefdownload/output_<state>_<entry>_sid<id>.csv,
// the name made of letters, digits, "-" and "_" only; empty when the folder
// does not exist.
QString system_csv_path(const QString &work_dir, const QString &state_code, const QString &entry,
                        const QString &sid);

// ---- conventional pages ----
struct Subcat
{
    QString name, category, piece;
    QString scid() const { return xml_attr(piece, QStringLiteral("scid=")); }
};
struct CountyPage
{
    QList<Subcat> subcats;
    QList<ListEntry> agencies; // agencies in the county
};
// A county page or an agency's category page.
CountyPage parse_category_page(const QString &page);

struct ConvFreq
{
    QString freq, desc, label, tone, callsign;
};
struct FreqPage
{
    int count = 0; // lines holding a frequency, listed or not
    QList<ConvFreq> rows;
};
// A subcategory's frequency page; each row carries `label`.
FreqPage parse_freq_page(const QString &page, const QString &label);

// ---- pages in the browser ----
QUrl site_page(const QString &query);
// The licence search of one state and frequency; invalid when the frequency is
// empty or not a frequency in MHz.
QUrl fcc_search_url(const QString &state, const QString &freq);
QStringList fcc_states();

} // namespace xmlpage
