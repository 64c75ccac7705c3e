#pragma once
#include "core/channel_workfile.h"
#include "core/image.h"
#include "webdb_client/web_import.h"

#include <map>
#include <vector>

// The two conversions of the Import command, built apart from the image: a
// system is put into its slot only when it is complete.
namespace webdb {

struct SystemBuild
{
    int syst_class = 0; // working file kind: 0 conventional, 1 trunk
    Image::SysRecord sys{};
    Image::TrsRecord trs{};
    std::array<Image::GroupRecord, 21> groups{}; // 1..20
    // Trunk frequency rows 1..: {frequency, LCN}.
    std::vector<std::pair<QString, QString>> trunk_rows;
    CarriedGroups lines;   // the working file's groups and channel lines
    int group_picture = 0; // pictures of the group nodes
    int group_selected_picture = 0;
    QList<ImportMessage> messages;
};

// Trunked system: system, trunk and group fields, talkgroup lines, trunk frequencies.
SystemBuild build_trunk_system(const ImportRequest &req, const QString &system_name);
// Conventional system: one group per subcategory, one channel per ticked frequency.
SystemBuild build_conv_system(const ImportRequest &req);

// Messages for what did not fit: `groups_left` groups beyond the twentieth
// with `items_left` items (talkgroup categories for a trunk build, else
// subcategories), and per group (`over`: group, count) the lines beyond the
// most a group of the working file holds. `items` names the lines.
void left_out_messages(SystemBuild &b, int groups_left, int items_left, const std::map<int, int> &over,
                       const QString &items);

// Empties the slot, writes its working file and fills its tables. When the
// file cannot be written the slot is left empty and *error says why.
bool put_system(AppState &st, int slot, const SystemBuild &b, QString *error);
// The system node and the nodes of the groups in use.
QList<TreeNode> system_nodes(int slot, const SystemBuild &b);

} // namespace webdb
