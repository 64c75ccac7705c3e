#pragma once
#include "webdb_client/web_import.h"
#include "webdb_client/webdb_tables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What the import window shows of the web database, held as plain data: the
// two check trees (sites or frequencies, talkgroups), the selection lists the
// Import command reads (one row per shown item, keyed as its tree node), and
// the detail labels of a trunked system. The window draws the trees and
// forwards the user's ticks here.
namespace webdb {

struct CheckNode
{
    QString key, text, tag;
    bool checked = false;
    int parent = -1;
    QList<int> children; // in the order of adding
};

class CheckTree
{
public:
    void clear();
    // Adds a node under `parent` (-1: a top-level node); its index.
    int add(int parent, const QString &key, const QString &text, const QString &tag = QString());
    void set_text(int node, const QString &text) { m_nodes[node].text = text; }

    int size() const { return int(m_nodes.size()); }
    const CheckNode &node(int i) const { return m_nodes.at(i); }
    const QList<int> &top_level() const { return m_top; }
    int find(const QString &key) const { return m_by_key.value(key, -1); }
    // Children (or top-level nodes for -1) ordered by their text, as shown.
    QList<int> sorted_children(int parent) const;

    // The user's tick on a node: a node without children clicked directly
    // stays ticked; otherwise the node and its whole subtree take `state`.
    // Walks with its own stack, so a deep tree can't exhaust the call stack.
    void tick_subtree(int node, bool state, bool top = true);
    void set_all(bool state);
    // Nodes whose key begins with `prefix`: how many are ticked, how many there are.
    QPair<int, int> count(const QString &prefix) const;

private:
    QList<CheckNode> m_nodes;
    QList<int> m_top;
    QHash<QString, int> m_by_key;
};

struct ListRow
{
    QString key;
    QStringList cells; // the item text first, then the sub-items
    bool checked = false;
};

struct SelectionList
{
    QStringList headers;
    QList<ListRow> rows;
    void clear() { rows.clear(); }
    int count_checked() const;
    void add(const QString &key, const QStringList &cells) { rows.append(ListRow{key, cells, false}); }
};

// Detail labels of a trunked system.
struct TrsDetailLabels
{
    QString type, flavor, voice, fleetmap, updated, sysid, sites, groups, ct, wacn, lat, lon;
    QStringList fm_codes;                  // eight size codes of the fleet map blocks, or empty
    QString band;                          // "VHF", "UHF" or empty
    QStringList bp_base, bp_offset, bp_spacing; // band plan rows 0..2
    QList<QStringList> bandplan;           // every row: base, offset, step
    TrsDetailLabels();
};

// Progress texts for the status line while the trees are filled.
using StatusFn = std::function<void(const QString &)>;
// Fetches the talkgroups of category position `j` into the category's list.
using FetchTalkgroupsFn = std::function<void(int j)>;
// Fetches the frequencies of a subcategory; what came back.
using FetchFreqsFn = std::function<QList<SubcatFreq>(qint32 scid)>;
// How far the trees are filled, 0..100, before each fetch and at the end.
using ProgressFn = std::function<void(int percent)>;

class ImportView
{
public:
    ImportView();

    CheckTree tv1, tv2;
    QString tv1_tag = QStringLiteral("*");
    // Talkgroups, site frequencies, conventional frequencies, sites, talkgroup categories.
    SelectionList lv1, lv2, lv3, lv4, lv5;
    TrsDetailLabels details;
    // A web call failed while the choice shown was read: the trees hold only
    // part of it, and the Import command refuses it. Cleared with the views.
    bool partly_loaded = false;

    // Both trees and all five lists emptied.
    void clear_views();

    // The detail labels from a system's details and the lookup tables; a
    // type, flavor or voice number of 0 leaves that label as it was.
    void show_trs_details(const Tables &t);
    // Sites with their frequencies into tv1, lv2, lv4; categories with their
    // talkgroups into tv2, lv1, lv5 (fetching each category's talkgroups).
    // The talkgroup texts are cleaned in the tables themselves.
    void show_county_trs(Tables &t, const FetchTalkgroupsFn &fetch, const StatusFn &status,
                         const ProgressFn &progress = {});
    // A county's conventional frequencies (tag "StateConv") or an agency's
    // (tag "CountyAgency") into tv1 and lv3. `fetch` is called for every
    // subcategory of an agency and, for a county, only when `loaded` is false;
    // the subcategories keep their own copies.
    void show_conv(QList<Category> &cats, const QList<Mode> &modes, bool agency, bool loaded,
                   const FetchFreqsFn &fetch, const StatusFn &status, const ProgressFn &progress = {});

    // Copies the ticks of the trees onto the rows of the same key: tv1 to
    // lv2 and lv4 and tv2 to lv1 and lv5 for a trunked system, else tv1 to lv3.
    void sync_listviews(bool trunk);
    // "ticked / total" of the talkgroup nodes (trunk) or the frequency nodes.
    QString count_label(bool trunk) const;

    // The lists with their ticks, the detail labels and partly_loaded as the
    // Import command takes them (the name sources and options are the window's to add).
    void fill_request(ImportRequest &req) const;

private:
    QString conv_line(const SubcatFreq &f, const QList<Mode> &modes, int &mode_index) const;
};

} // namespace webdb
