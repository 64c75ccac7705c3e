#pragma once
#include <QList>
#include <QString>
#include <array>
#include <functional>

struct AppState;

// The import window's "Import" command as plain code: the ticked talkgroups,
// site frequencies or conventional frequencies become one new system of the
// image in the first free slot, with its channel working file and tree nodes.
//
// How the window uses it:
//
//   webdb::ImportRequest req;                // fill it from the window's state
//   req.data_kind = ...;                     // 0 trunked system, 1 conventional, 2 agency
//   req.system_text = CboSystem text; req.county_text = CboCounty text;
//   req.name_option / text1 / text10;        // the "Bank Name:" frame
//   req.talkgroups / site_freqs / sites / categories / frequencies;  // hidden lists,
//                                            // ticked as the trees are (sync_listviews)
//   req.details = trunk_details(client.tables);   // trunked systems (web_import_rows.h)
//   req.options = ...;                       // tag, control channel and QuickKey choices
//   webdb::ImportHost host;
//   host.free_system_index = [&] { return main->free_system_index(); };
//   const webdb::ImportResult r = webdb::import_selection(state, req, host);
//   for (const auto &n : r.nodes) tree->add_node(n.parent_key, n.key, n.text, n.picture, n.selected_picture);
//   for (const auto &m : r.messages) show an OK box with m.text, titled m.title;
//   put r.text1 / r.text10 back into the name boxes.
//
// A refusal (a choice read only in part, no site ticked, no free slot, working
// file not written) leaves the image, the working files and the tree as they
// were: the system is built whole first and goes into the image only when its
// working file is written. Nothing here shows anything; every text for the
// user comes back in the result. web_import_rows.h turns the client's result
// tables into the rows below.
namespace webdb {

// One row of the talkgroup list (ListView1).
struct TalkgroupRow
{
    QString talkgroup;   // "Talkgroup:" decimal id
    QString description; // "Description:"
    QString display;     // "Display:" alpha tag
    QString group;       // "Group:" category name
    QString subfleet;    // "Subfleet:"
    QString key;         // key of its tree node
    bool ticked = false;
};

// One row of the site frequency list (ListView2).
struct SiteFreqRow
{
    QString site; // "Site:"
    QString freq; // "Freq:" MHz
    QString lcn;  // "LCN:"
    QString data; // "Data": "d" primary, "a" alternate control channel
    QString key;
    bool ticked = false;
};

// One row of the site list (ListView4).
struct SiteRow
{
    QString site;
    QString key;
    bool ticked = false;
};

// One row of the talkgroup category list (ListView5).
struct CategoryRow
{
    QString name;
    QString key;
    bool ticked = false;
};

// One row of the conventional frequency list (ListView3).
struct ConvRow
{
    QString freq;        // MHz as the list shows it
    QString description; // "Description:"
    QString display;     // "Display:"
    QString subtone;     // "Subtone:"
    QString subcategory; // "SubCategory/Category:"
    QString key;
    bool ticked = false;
};

// The detail labels of a trunked system that the conversion reads.
struct TrunkDetails
{
    QString type_name;   // Label2(0), e.g. "EDACS"
    QString flavor_name; // Label2(1), e.g. "Type I"
    QString band;        // Label20: "VHF", "UHF" or empty
    // Band plan rows 0..2 (Label21 base, Label22 offset, Label23 spacing).
    std::array<QString, 3> base, offset, spacing;
    // Fleet map size codes of blocks 0..7 (Label24), "0".."14" or empty.
    std::array<QString, 8> fleet_codes;
};

struct ImportOptions
{
    bool upper_case = false;   // "Convert To Upper Case"
    bool display_tags = true;  // "Use Display tags (if available)"
    bool keep_short = true;    // "Do not modify tags smaller than 16 characters" (changes nothing)
    bool remove_spaces = true; // "Automatically Remove Spaces from Tags"
    bool cc_primary = true;    // "Import Primary Control Channels"
    bool cc_alternate = true;  // "Import Alternate Control Channels"
    bool cc_all = false;       // "Import All Control Channels"
    // Position of the chosen "QuickKey:" entry: 0 "None", k + 1 for key k.
    int quickkey_position = 0;
};

// "Bank Name:" options (option1).
enum class NameOption { DontChange = 0, AgencyCounty = 1, Custom = 2 };

enum class DataKind { TrunkSystems = 0, Conventional = 1, Agencies = 2 };

// Everything the Import command takes from the window.
struct ImportRequest
{
    DataKind data_kind = DataKind::TrunkSystems;
    QString system_text; // CboSystem: "sName / type name" or the agency name
    QString county_text; // CboCounty
    NameOption name_option = NameOption::AgencyCounty;
    QString text1;  // name box beside "Use Agency/County Name:" (refilled by the command)
    QString text10; // "Custom:" name box
    QList<TalkgroupRow> talkgroups;
    QList<SiteFreqRow> site_freqs;
    QList<SiteRow> sites;
    QList<CategoryRow> categories;
    QList<ConvRow> frequencies;
    TrunkDetails details;
    ImportOptions options;
    int tag_length = 16;
    // A web call failed while the choice was read: the lists lack part of it.
    bool partly_loaded = false;
};

struct ImportMessage;

struct ImportHost
{
    // Lowest slot without a system node in the tree; 0 when every slot is taken.
    std::function<int()> free_system_index;
    // Shows a warning at once, before the system is made (the Edacs/LTR site
    // warning). Unset: the warning comes first in the result's messages.
    std::function<void(const ImportMessage &)> warn;
};

struct TreeNode
{
    QString parent_key; // empty for a system node
    QString key;
    QString text;
    int picture = 0;
    int selected_picture = 0;
};

struct ImportMessage
{
    QString title; // empty: the program's own title
    QString text;
};

struct ImportResult
{
    enum class Outcome {
        Imported,
        NoSiteTicked, // "Please select at least one site."
        PartlyLoaded, // the choice was not read whole from the database
        NoFreeSlot,   // every system slot is taken
        WriteFailed,  // the working file could not be written
    } outcome = Outcome::Imported;
    int slot = 0;               // the new system's slot when imported
    QString system_name;        // import_system_name as settled
    QString text1, text10;      // the name boxes as the command leaves them
    QList<ImportMessage> messages; // to show, in order (warnings, or the refusal)
    QList<TreeNode> nodes;      // to add to the system tree, in order
    bool ok() const { return outcome == Outcome::Imported; }
};

// The Import command.
ImportResult import_selection(AppState &st, const ImportRequest &req, const ImportHost &host);

// ---- the rules it is made of, for the window and the tests

// "&amp;" to "&", "&quot;" to "'", "," to ";", '"' to "'"; then characters
// 1..9, 11..31 and every one outside ASCII go. A line feed stays.
QString filter_sp(const QString &text);
// A name or tag for the image: filter_sp, and no line feed either.
QString clean_import_name(const QString &text);

// Settles import_system_name from the name options; may rewrite text1 or text10.
QString create_systekst(NameOption option, QString &text1, QString &text10, int tag_length = 16);

// Trunk talkgroup ID of a row: its talkgroup, else its subfleet; LTR IDs of
// 4 or 5 digits get leading zeros up to 6.
QString trunk_id(const TalkgroupRow &row, bool ltr);
// Talkgroup description as written into the comment field.
QString trunk_description(const QString &description);
// Talkgroup tag.
QString trunk_tag(const TalkgroupRow &row, const ImportOptions &o, int tag_length = 16);
// System type code of a trunked system and the trunk fields it sets
// (the fleet map fields and the base rows of a trsdata record; others left empty).
QString trunk_type_code(const TrunkDetails &d, std::array<QString, 21> *trs = nullptr);

// Conventional channel tag (16 characters at most).
QString conv_tag(const ConvRow &row, const ImportOptions &o);
// Tone number from a "Subtone:" text: "123.0 PL" 123.0, "023 DPL" 023, a NAC, "CSQ" or "NA" empty.
QString conv_tone(const QString &subtone);

} // namespace webdb
