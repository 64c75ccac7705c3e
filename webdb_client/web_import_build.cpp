/*
 * Turns an import request into a finished SystemBuild (system, trunk and group records, the
 * working file's channel lines, trunk frequency rows and messages) without touching the image.
 * build_trunk_system places ticked talkgroups into up to twenty groups by category, and
 * build_conv_system places ticked frequencies the scanner takes into groups by subcategory. Both
 * report what did not fit through left_out_messages and share the system fields set by
 * common_sys_fields. put_system then writes the working file and copies the records into a slot
 * only once the file is written, and system_nodes gives the tree nodes for that slot.
 */
#include "webdb_client/web_import_build.h"

#include "core/appstate.h"
#include "core/freq_fit.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/system_tree.h"
#include "core/validators.h"
#include "core/numtext.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace webdb {

namespace {

// Groups are numbered 1..20; arrays sized kGroups + 1 leave index 0 unused.
constexpr int kGroups = 20;
// Counts ticked talkgroup rows, placed or not; the 501st ticked row stops the trunk loop with a
// message.
constexpr int kMaxTalkgroups = 500;
// With the counting in add_trunk_frequencies this allows 99 rows without control channel choice
// and 100 with it.
constexpr int kMaxTrunkRows = 100;
// Group and system names are cut to this many characters.
constexpr int kNameLength = 16;

// Pictures of the group nodes: trunk groups, and conventional groups of this edition.
constexpr int kTrunkGroupPicture = 7;
constexpr int kTrunkGroupSelectedPicture = 8;

// A group not in use has an empty name and "0" in the third, fifth and sixth fields, where a made
// group holds "10", "0" and "1".
Image::GroupRecord unused_group()
{
    return {QString(), QString(), QStringLiteral("0"), QString(), QStringLiteral("0"), QStringLiteral("0")};
}

// System fields both conversions write alike.
void common_sys_fields(Image::SysRecord &sd, const ImportOptions &o)
{
    // A quick key position of 0 or below leaves the field empty.
    sd[sysf::qkey] = o.quickkey_position > 0 ? QString::number(o.quickkey_position) : QString();
    sd[sysf::lockout] = QStringLiteral("0");
    sd[sysf::hold] = QStringLiteral("2");
    sd[sysf::delay] = QStringLiteral("2");
    for (int f : {sysf::attenuator, sysf::data_skip, sysf::alert, sysf::carried9})
        sd[f] = QStringLiteral("0");
    sd[sysf::carried13] = QStringLiteral("10");
    sd[sysf::group_qkeys] = QStringLiteral("1111111111");
    sd[sysf::apco_threshold] = QStringLiteral("8");
}

// Keeps a channel description on one line by dropping CR and LF.
QString no_line_breaks(QString t)
{
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

// Appends the ticked site frequencies as trunk rows. Control channel mode is never used for EDACS
// or LTR. In that mode only "d" rows (primary), "a" rows (alternate), or every ticked row (all)
// are kept, each without an LCN. Otherwise every ticked row is kept, and EDACS and LTR rows also
// carry their LCN.
void add_trunk_frequencies(SystemBuild &b, const ImportRequest &req)
{
    const QString type = req.details.type_name.toUpper();
    // The comparison ignores case, so "edacs" also counts as an LCN type.
    const bool lcn_type = type == QLatin1String("EDACS") || type == QLatin1String("LTR");
    const ImportOptions &o = req.options;
    int cc_ticked = 0;
    for (const SiteFreqRow &f : req.site_freqs)
        if (f.ticked && (f.data == QLatin1String("d") || f.data == QLatin1String("a")))
            ++cc_ticked;
    // With only "all" chosen and no ticked "d" or "a" row, cc_mode is false, and every ticked row
    // goes in by the non-control-channel path.
    const bool cc_mode = !lcn_type && (o.cc_primary || o.cc_alternate || (o.cc_all && cc_ticked > 0));

    int count = 0;
    for (const SiteFreqRow &f : req.site_freqs) {
        // Once 100 rows are counted, the loop still runs but skips every remaining row.
        if (!f.ticked || count >= kMaxTrunkRows)
            continue;
        const QString freq = format_freq(f.freq, 8, 5);
        // A frequency that formats to all zeros is skipped and does not use up a row.
        if (freq == QLatin1String("0000.0000"))
            continue;
        if (!cc_mode) {
            // Without control channel choice the table takes 99 rows.
            if (++count < kMaxTrunkRows) {
                QString lcn;
                if (lcn_type && !f.lcn.trimmed().isEmpty())
                    lcn = QString::number(num::ival(f.lcn)).rightJustified(3, QLatin1Char('0'));
                b.trunk_rows.emplace_back(freq, lcn);
            }
        } else if (o.cc_all || (f.data == QLatin1String("d") && o.cc_primary)
                   || (f.data == QLatin1String("a") && o.cc_alternate)) {
            ++count;
            b.trunk_rows.emplace_back(freq, QString());
        }
    }
}

} // namespace

SystemBuild build_trunk_system(const ImportRequest &req, const QString &system_name)
{
    SystemBuild b;
    // Class 1 picks the trunk working file kind, and "categories" in left_out_messages.
    b.syst_class = 1;
    b.group_picture = kTrunkGroupPicture;
    b.group_selected_picture = kTrunkGroupSelectedPicture;
    // trunk_type_code is given b.trs along with the details.
    b.sys[sysf::type] = trunk_type_code(req.details, &b.trs);
    // For LTR systems trunk_id gets true, which changes how each talkgroup id is formed.
    const bool ltr = req.details.type_name.toUpper() == QLatin1String("LTR");

    // owner[g] holds the category name that group g was made for and is used to find that group
    // again.
    std::array<QString, kGroups + 1> owner; // category that owns each group
    for (int g = 1; g <= kGroups; ++g) {
        b.groups[g] = unused_group();
        // The editor's largest group; talkgroup groups are made as large as it reads.
        b.lines.groups[g].rows = workfile::kMaxLines;
    }

    int counted = 0, groups_made = 0, tg_left = 0;
    QStringList cats_left;
    // Group number to the count of its talkgroups dropped for a full group; the map orders the
    // messages by group.
    std::map<int, int> over;
    for (const TalkgroupRow &row : req.talkgroups) {
        if (!row.ticked)
            continue;
        // The limit counts ticked rows seen, including those later left out for a full or missing
        // group.
        if (++counted > kMaxTalkgroups) {
            b.messages << ImportMessage{QString(), QStringLiteral("TG Limit reached")};
            break;
        }
        int group = 0;
        // Looks for the category among the groups made so far; a group number of 0 means none was
        // found.
        for (int g = 1; g <= groups_made && group == 0; ++g)
            if (owner[g] == row.group)
                group = g;
        // A new category takes the next group while fewer than twenty exist. Its cleaned name, cut
        // to 16 characters, becomes the group name.
        if (group == 0 && groups_made < kGroups) {
            group = ++groups_made;
            owner[group] = row.group;
            b.groups[group] = {QString(), clean_import_name(row.group).left(kNameLength), QStringLiteral("10"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
        }
        // From the 21st distinct category on, talkgroups are only counted so the message can name
        // them.
        if (group == 0) {
            ++tg_left;
            if (!cats_left.contains(row.group))
                cats_left << row.group;
            continue;
        }
        auto &lines = b.lines.groups[group].lines;
        // A group already holding kMaxLines lines drops further talkgroups and counts them in
        // over.
        if (static_cast<int>(lines.size()) >= workfile::kMaxLines) {
            ++over[group];
            continue;
        }
        lines.push_back({trunk_id(row, ltr), trunk_tag(row, req.options, req.tag_length), QString(), QString(),
                         QString(), QString(), trunk_description(row.description)});
    }
    // Talkgroups after a break at the 500 limit are in neither tg_left nor over.
    left_out_messages(b, static_cast<int>(cats_left.size()), tg_left, over, QStringLiteral("talkgroups"));

    b.sys[sysf::name] = system_name;
    // common_sys_fields runs after the name is set and before the trunk-only fields, and it
    // overwrites none of them.
    common_sys_fields(b.sys, req.options);
    // Class "2" here, where the conventional build writes "1".
    b.sys[sysf::cls] = QStringLiteral("2");
    b.trs[trsf::end_code] = QStringLiteral("1");
    b.trs[trsf::afs_decimal] = QStringLiteral("0");
    b.trs[trsf::cc_only] = QStringLiteral("1");
    add_trunk_frequencies(b, req);
    return b;
}

// Builds a conventional system: each ticked frequency the scanner takes becomes one channel line
// in the group of its subcategory, with up to twenty groups in order of first appearance.
SystemBuild build_conv_system(const ImportRequest &req)
{
    SystemBuild b;
    b.syst_class = 0;
    b.group_picture = tree::kGroupPicture;
    b.group_selected_picture = tree::kGroupSelectedPicture;

    // A frequency goes in as it is listed or not at all: one the scanner
    // cannot take is left out and named in one message.
    QList<freqfit::Checked> checked;
    freqfit::Report unfit;
    // checked holds one entry per row, unticked rows too, so checked.at(i) always matches
    // req.frequencies.at(i). Only ticked rows that do not fit are reported.
    for (const ConvRow &row : req.frequencies) {
        checked << freqfit::check(row.freq.trimmed());
        if (row.ticked && checked.last().fit != freqfit::Fit::Takes)
            unfit.add(row.subcategory, row.freq);
    }
    auto takes = [&](qsizetype i) { return req.frequencies.at(i).ticked && checked.at(i).fit == freqfit::Fit::Takes; };

    // One group per subcategory, in the order first met.
    QStringList labels, labels_left;
    int freqs_left = 0;
    // The first twenty distinct subcategories of taken rows become groups; later distinct ones go
    // to labels_left once each.
    for (qsizetype i = 0; i < req.frequencies.size(); ++i) {
        const ConvRow &row = req.frequencies.at(i);
        if (!takes(i))
            continue;
        if (labels.contains(row.subcategory))
            continue;
        if (labels.size() < kGroups)
            labels << row.subcategory;
        else if (!labels_left.contains(row.subcategory))
            labels_left << row.subcategory;
    }

    std::map<int, int> over;
    for (int g = 1; g <= kGroups; ++g) {
        b.groups[g] = unused_group();
        CarriedGroup &cg = b.lines.groups[g];
        // Groups past the last subcategory stay unused with 5 rows.
        if (g > labels.size()) {
            cg.rows = 5;
            continue;
        }
        const QString &label = labels.at(g - 1);
        QString name = label;
        // Spaces are removed before cleaning and cutting, so "Fire Dispatch/County" becomes
        // "FireDispatch/County" and then its first 16 characters.
        name.remove(QLatin1Char(' '));
        // The fourth field cycles 1..10: group 1 gets "1", group 10 gets "10", group 11 gets "1"
        // again.
        b.groups[g] = {QString(), clean_import_name(name).left(kNameLength), QStringLiteral("10"),
                       QString::number((g - 1) % 10 + 1), QStringLiteral("0"), QStringLiteral("1")};
        // Every row is scanned again for each group, so channels keep the list's order within
        // their subcategory.
        for (qsizetype i = 0; i < req.frequencies.size(); ++i) {
            const ConvRow &row = req.frequencies.at(i);
            if (!takes(i) || row.subcategory != label)
                continue;
            if (static_cast<int>(cg.lines.size()) >= workfile::kMaxLines) {
                ++over[g];
                continue;
            }
            const QString tag = conv_tag(row, req.options);
            // The channel takes the value the fit check returned; the description is tag, "/",
            // subcategory.
            cg.lines.push_back({checked.at(i).value, tag, QString(), conv_tone(row.subtone), QString(),
                                QString(), QString(), QString(), QString(), QString(), QString(),
                                no_line_breaks(tag + QLatin1Char('/') + row.subcategory)});
        }
        // Five spare rows beyond the lines, e.g. 12 channels give 17 rows.
        cg.rows = static_cast<int>(cg.lines.size()) + 5;
    }
    // Counts the taken rows of the left-out subcategories for the group limit message.
    for (qsizetype i = 0; i < req.frequencies.size(); ++i)
        if (takes(i) && labels_left.contains(req.frequencies.at(i).subcategory))
            ++freqs_left;
    // The unfit-frequency message comes before the group and line limit messages.
    if (!unfit.empty())
        b.messages << ImportMessage{QString(), unfit.left_out_message()};
    left_out_messages(b, static_cast<int>(labels_left.size()), freqs_left, over, QStringLiteral("frequencies"));

    // The name is cut to 16 characters before cleaning.
    b.sys[sysf::name] = clean_import_name(req.text1.left(kNameLength));
    common_sys_fields(b.sys, req.options);
    b.sys[sysf::type] = QStringLiteral("0");
    b.sys[sysf::cls] = QStringLiteral("1");
    b.sys[sysf::trunk_mode].clear();
    b.sys[sysf::apco_mode] = QStringLiteral("0");
    return b;
}

// Adds at most one message for the group limit, then one per entry of over. The group limit
// message reads, e.g., "Only 20 groups can be made: 3 more subcategories (14 frequencies) were
// left out."
void left_out_messages(SystemBuild &b, int groups_left, int items_left, const std::map<int, int> &over,
                       const QString &items)
{
    if (groups_left > 0)
        b.messages << ImportMessage{QString(), QStringLiteral("Only 20 groups can be made: %1 more %2 (%3 %4) were "
                                                              "left out.")
                                                   .arg(groups_left)
                                                   .arg(b.syst_class == 1 ? QStringLiteral("categories")
                                                                          : QStringLiteral("subcategories"))
                                                   .arg(items_left)
                                                   .arg(items)};
    // std::map iterates in ascending group number, so the messages follow group order.
    for (const auto &[group, count] : over)
        b.messages << ImportMessage{QString(), QStringLiteral("Group %1 holds at most %2 channels: %3 %4 were left "
                                                              "out.")
                                                   .arg(group)
                                                   .arg(workfile::kMaxLines)
                                                   .arg(count)
                                                   .arg(items)};
}

// The working file is composed before the slot is touched. The slot is cleared and the file
// written, and only after a successful write are the records copied into the image. error is set
// only when it is not null.
bool put_system(AppState &st, int slot, const SystemBuild &b, QString *error)
{
    WorkfileSource src;
    src.syst_class = b.syst_class;
    // src points at b.lines and is only used inside compose_channel_workfile.
    src.carried = &b.lines;
    const QStringList lines = compose_channel_workfile(src);

    // Clearing first drops whatever system held the slot before.
    clear_system(st, slot);
    const QString wf = channel_workfile(st, slot);
    // Creates the working file's folder if it does not exist.
    QDir().mkpath(QFileInfo(wf).absolutePath());
    if (!write_scratch_lines(wf, lines)) {
        // After a failed write the slot is cleared again, so it holds no part of the new system.
        clear_system(st, slot);
        if (error)
            *error = QStringLiteral("Cannot write the working file ") + wf;
        return false;
    }
    Image &im = st.image;
    im.sysdata[slot] = b.sys;
    im.trsdata[slot] = b.trs;
    // All twenty group records are copied, unused ones included, so no group of an earlier system
    // remains.
    for (int g = 1; g <= kGroups; ++g)
        im.groupdata[slot][g] = b.groups[g];
    // Trunk rows are 1-based in the image; only rows 1..trunk_rows.size() are written here.
    for (size_t r = 0; r < b.trunk_rows.size(); ++r) {
        im.trunkfreqs[slot][r + 1][trkf::freq] = b.trunk_rows[r].first;
        im.trunkfreqs[slot][r + 1][trkf::lcn] = b.trunk_rows[r].second;
    }
    return true;
}

// The first node is the system, with an empty parent key and pictures chosen by system type. It is
// followed by a node under it for each group that group_in_use accepts, with the build's group
// pictures.
QList<TreeNode> system_nodes(int slot, const SystemBuild &b)
{
    const auto pics = tree::system_pictures(b.sys[sysf::type]);
    QList<TreeNode> out{{QString(), tree::system_key(slot), b.sys[sysf::name], pics.first, pics.second}};
    for (int g = 1; g <= kGroups; ++g)
        if (group_in_use(b.groups[g]))
            out << TreeNode{tree::system_key(slot), tree::group_key(slot, g), b.groups[g][grpf::name], b.group_picture,
                            b.group_selected_picture};
    return out;
}

} // namespace webdb
