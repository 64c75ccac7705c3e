#pragma once
#include "webdb_client/xml_pages.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct AppState;

// Turns what the XML page windows read into systems of the image: trunked
// systems from a system page (one per site or one for all), a conventional
// system from the frequencies of a preview. Each system is built whole first
// and goes into its free slot (tables, working file, tree nodes) only when complete.
namespace xmlpage {

// The system tree as the conversions see it.
struct SystemTarget
{
    // Keys of the tree's nodes (a slot with a system node is taken).
    std::function<QStringList()> tree_keys;
    std::function<void(const QString &parent_key, const QString &key, const QString &text, int picture,
                       int selected_picture)>
        add_node;
    // The system parameters window refreshes its quick-key list; may be empty.
    std::function<void()> quickkeys_changed;
};

// The System QuickKey list: "None", then every key 0..99, "    /Free" after
// the keys no system uses. Its index is what a system stores (key + 1).
QStringList system_qkey_entries(const AppState &st);

struct TrsOptions
{
    bool control_only = true;   // "Control Channel Only"
    bool per_site = true;       // "Create System Per Site"
    bool site_names = false;    // "Use Site Names"
    bool rebanded = false;      // "Rebanded MOT 800 System"
    int qkey_index = 0;         // index of the System QuickKey list
};

struct Outcome
{
    QList<int> made;     // the systems made, in order
    QStringList notices; // what the user is told, in order
};

// "Create System" for the ticked sites and groups (indexes into the page's
// lists, in list order). Clears options.control_only for EDACS and LTR and
// options.rebanded once it was used.
Outcome create_trs_systems(AppState &st, const TrsPage &page, const QList<int> &sites, const QList<int> &groups,
                           TrsOptions &options, const SystemTarget &target);

// The alpha tag of a talkgroup, its description and its ID as stored.
QString trs_tag(const Talkgroup &tg);
QString trs_description(const Talkgroup &tg);
QString trs_id(const Talkgroup &tg, const QString &type_name);

// A frequency of the conventional preview: its row and the group (1..) of the
// subcategory it was fetched for.
struct ConvRow
{
    ConvFreq freq;
    int group = 0;
    bool ticked = true;
};
struct ConvInput
{
    QString name;
    int qkey_index = 0;
    QString page_address; // sysf::web_page
    QStringList labels;   // label of group 1, 2, .. (the subcategories in preview order)
    QList<ConvRow> rows;
};
Outcome create_conv_system(AppState &st, const ConvInput &in, const SystemTarget &target);

// The tag of a conventional frequency: its description, shortened when longer than 16.
QString conv_tag(const QString &description);
// The tone field of a conventional frequency (digits, point and slash; empty for 0).
QString conv_tone(const QString &tone);

} // namespace xmlpage
