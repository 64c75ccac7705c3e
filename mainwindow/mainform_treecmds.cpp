// The commands of the system tree: Add Group, Rename Group, the sorts, the
// quick key in system names, copy and paste of systems and groups, the
// System Creator, and the channel editor's dialogs the editor asks for by name.
#include "mainwindow/mainform.h"

#include "channel_editor/copy_move_swap.h"
#include "channel_editor/default_data_dialog.h"
#include "channel_editor/easy_fill_dialog.h"
#include "channel_editor/find_replace.h"
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/group_ops.h"
#include "core/image_fields.h"
#include "core/system_creator.h"
#include "core/system_tree.h"
#include "core/tree_commands.h"
#include "mainwindow/system_creator.h"
#include "mainwindow/system_tree_view.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "system_editor/form_general.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

namespace {

using widgets::BusyPointer;

} // namespace

// Connects each named action that action() finds to its handler; names with no action are skipped.
// The delegate's closeEditor ends an in-place rename: the RevertModelCache hint counts as a
// cancel, and any other hint keeps the typed text.
void MainForm::wire_tree_commands()
{
    const std::pair<const char *, void (MainForm::*)()> entries[] = {
        {"tree_rename_group", &MainForm::rename_group_Click},
        {"tree_copy_group", &MainForm::copy_group_Click},
        {"tree_paste_group", &MainForm::paste_group_Click},
        {"tree_copy_system", &MainForm::copy_system_Click},
        {"tree_paste_system", &MainForm::paste_system_Click},
        {"tree_sort_name", &MainForm::sort_tree_by_name},
        {"tree_sort_qk", &MainForm::sort_tree_by_quickkey},
        {"tree_sort_qk_scanner", &MainForm::sort_tree_by_scanner_quickkey},
        {"tree_qkey_name", &MainForm::copy_qkey_in_names},
    };
    for (const auto &[name, slot] : entries)
        if (QAction *a = action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    connect(m_tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                rename_finished(hint == QAbstractItemDelegate::RevertModelCache);
            });
}

// ---------------------------------------------------------------- groups

void MainForm::ad_gr_Click()
{
    // Adds the next free group to the browser's selected system. It writes the node, the image
    // fields (name, empty quick key, in use) and the system's modified flag.
    const int n = browser_system_value();
    if (!tree::is_system_slot(m_st, n))
        return;
    const int g = free_group_index(n);
    // 0 means the system has no free group number left.
    if (g == 0)
        return;
    const QString name = treecmd::new_group_name(g);
    m_tree->add_node(tree::system_key(n), tree::group_key(n, g), name, tree::kGroupPicture,
                     tree::kGroupSelectedPicture);
    auto &gd = m_st.image.groupdata[size_t(n)][size_t(g)];
    gd[grpf::name] = name;
    gd[grpf::qkey].clear();
    gd[grpf::in_use] = QStringLiteral("1");
    m_st.image.sys_modified[size_t(n)] = 1;
    // The editor's tabs belong to the shown system.
    if (m_freq && n == m_st.cur_syst) {
        if (g <= FormFreq::kTabCount) {
            m_freq->set_tab_visible(g - 1, true);
            m_freq->tabs()->setTabText(g - 1, name);
        }
        // groupie receives the list of groups in use, scanned up to 99 for class 2 and up to 20
        // otherwise.
        m_freq->groupie(groups::groups_in_use(m_st.image, n, m_st.syst_class == 2 ? 99 : 20));
    }
    m_timer2.start();
    m_st.data_changed = 1;
}

// Starts an in-place edit of the selected group node; this is not allowed for class 2 systems. The
// node first shows the stored name without any quick-key marks, so the plain name is what gets
// edited. The key is kept in m_renaming_key for rename_finished.
void MainForm::rename_group_Click()
{
    if (m_browser_kind != QLatin1String("GROUP") || m_st.syst_class == 2)
        return;
    QTreeWidgetItem *item = m_tree->currentItem();
    const QString key = SystemTreeView::key_of(item);
    if (!tree::is_group_key(key))
        return;
    const int slot = tree::slot_of_group_key(key), group = tree::group_of_key(key);
    if (!tree::is_system_slot(m_st, slot) || group < 1 || group >= Image::kGroups)
        return;
    item->setText(0, m_st.image.groupdata[size_t(slot)][size_t(group)][grpf::name]);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_renaming_key = key;
    m_tree->editItem(item, 0);
}

// Ends an edit started by rename_group_Click. The node is found again by its saved key, so the
// edit lands on that group even if another node is now selected. The node is made read-only again.
// It then gets the stored name back on cancel, or the typed text cleaned by
// treecmd::group_name_typed otherwise. The tab text changes only when the group belongs to the
// shown system.
void MainForm::rename_finished(bool cancelled)
{
    const QString key = m_renaming_key;
    m_renaming_key.clear();
    QTreeWidgetItem *item = m_tree->find(key);
    if (!item)
        return;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // Stored for the group whose node was edited, whatever was clicked since.
    const int slot = tree::slot_of_group_key(key), group = tree::group_of_key(key);
    if (!tree::is_system_slot(m_st, slot) || group < 1 || group >= Image::kGroups)
        return;
    QString &name = m_st.image.groupdata[size_t(slot)][size_t(group)][grpf::name];
    if (!cancelled) {
        name = treecmd::group_name_typed(item->text(0));
        m_st.image.sys_modified[size_t(slot)] = 1;
        if (m_freq && slot == m_st.cur_syst && group <= FormFreq::kTabCount)
            m_freq->tabs()->setTabText(group - 1, name);
    }
    item->setText(0, name);
    m_st.data_changed = 1;
    if (m_st.quickkey_labels == 1)
        m_timer2.start();
}

// Copies a group of m_st.cur_syst, the system the editor shows, into m_group_clip. The copy holds
// the group's grid, the system's type, and the group's name and quick key. Groups beyond the
// editor's tabs cannot be copied.
void MainForm::copy_group_Click()
{
    const int g = browser_group_value();
    const int s = m_st.cur_syst;
    if (!m_freq || g < 1 || g > FormFreq::kTabCount || !tree::is_system_slot(m_st, s))
        return;
    const auto &gd = m_st.image.groupdata[size_t(s)][size_t(g)];
    m_group_clip.copy_from(m_freq->memtabel(g - 1), m_st.image.sysdata[size_t(s)][sysf::type], gd[grpf::name], gd[grpf::qkey]);
}

// Pastes m_group_clip as a new group of the browser's selected system. A free group number is
// found first, then the type pairing is checked. The lines go into that group's grid before the
// node and image fields are written.
void MainForm::paste_group_Click()
{
    const int t = browser_system_value();
    if (!m_group_clip.filled() || !tree::is_system_slot(m_st, t))
        return;
    const int g = free_group_index(t);
    if (g == 0)
        return;
    // group_paste_allowed compares the target system's type with the type the copy came from; a
    // refusal shows a message and pastes nothing.
    if (!sysclip::group_paste_allowed(m_st.image.sysdata[size_t(t)][sysf::type], m_group_clip.source_type())) {
        ui::msgbox(sysclip::type_refused_text(), ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    // The lines go into the editor's grid, which holds the shown system only.
    if (!m_freq || t != m_st.cur_syst || g > FormFreq::kGridCount)
        return;
    m_group_clip.paste_into(m_freq->memtabel(g - 1));
    const QString name = m_group_clip.name();
    m_tree->add_node(tree::system_key(t), tree::group_key(t, g), name, tree::kGroupPicture,
                     tree::kGroupSelectedPicture);
    auto &gd = m_st.image.groupdata[size_t(t)][size_t(g)];
    gd[grpf::name] = name;
    gd[grpf::qkey] = m_group_clip.qkey();
    gd[grpf::in_use] = QStringLiteral("1");
    m_st.image.sys_modified[size_t(t)] = 1;
    if (g <= FormFreq::kTabCount) {
        m_freq->set_tab_visible(g - 1, true);
        m_freq->tabs()->setTabText(g - 1, name);
    }
    m_st.data_changed = 1;
    m_timer2.start();
}

// ---------------------------------------------------------------- systems

void MainForm::copy_system_Click()
{
    // Remembers the browser's selected system for paste_system_Click. A slot that is not a system
    // slot or has no node clears any earlier copy.
    const int s = browser_system_value();
    if (!tree::is_system_slot(m_st, s) || !m_tree->find(tree::system_key(s))) {
        m_copied_system.forget();
        return;
    }
    m_copied_system.remember(m_st.image, s);
    // Only the shown system has grids and a parameters window to store.
    if (s == m_st.cur_syst) {
        bewaar_fdata(s);
        bewaar_global(s);
    }
}

// Copies the remembered system into the next free slot. The shown system is stored, the work file
// and image tables are copied across, a node is added, and the copy is opened. The remembered copy
// is forgotten after a paste and after each failure, so one copy pastes at most once.
void MainForm::paste_system_Click()
{
    const int source = m_copied_system.source(m_st.image);
    if (!tree::is_system_slot(m_st, source) || !m_tree->find(tree::system_key(source))) {
        // Closed or cleared since it was copied: the copy is gone with it.
        m_copied_system.forget();
        return;
    }
    if (tree::is_system_slot(m_st, m_st.cur_syst)) {
        bewaar_fdata(m_st.cur_syst);
        bewaar_global(m_st.cur_syst);
    }
    const int t = free_system_index();
    if (t == 0) {
        m_copied_system.forget();
        return;
    }
    copy_tempfile(m_st, source, t);
    sysclip::copy_system_tables(m_st.image, source, t);
    auto pics = tree::system_pictures(m_st.image.sysdata[size_t(t)][sysf::type]);
    // A type with no picture pair of its own falls back to pictures 1 and 2.
    if (pics.first == 0)
        pics = {1, 2};
    m_tree->add_node(QString(), tree::system_key(t), m_st.image.sysdata[size_t(t)][sysf::name], pics.first, pics.second);
    // Only the system node is added here; open_system_params builds its group nodes from the
    // copied tables.
    open_system_params(t);
    m_copied_system.forget();
    m_st.data_changed = 1;
    m_timer2.start();
}

// ---------------------------------------------------------------- sorts and names

void MainForm::reorder_top_level(const std::vector<int> &order)
{
    // Puts the top-level nodes in the order given by indexes into their current order; order {2,
    // 0, 1} makes the third node first. Each node's expanded state and the current selection,
    // found again by key, are restored afterwards. An order whose length differs from the node
    // count changes nothing.
    const QString current = SystemTreeView::key_of(m_tree->currentItem());
    QList<QTreeWidgetItem *> items;
    QList<bool> expanded;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        items << m_tree->topLevelItem(i);
        expanded << items.last()->isExpanded();
    }
    if (int(order.size()) != items.size())
        return;
    // takeChildren detaches the nodes without deleting them, so the same items can be added back.
    m_tree->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem *> ordered;
    for (int i : order)
        ordered << items[i];
    m_tree->addTopLevelItems(ordered);
    for (int i = 0; i < items.size(); ++i)
        items[i]->setExpanded(expanded[i]);
    if (QTreeWidgetItem *item = m_tree->find(current))
        m_tree->setCurrentItem(item);
}

namespace {

// Takes the top-level nodes in tree order as pairs of key and shown text. The treecmd order
// functions turn this into the index list that reorder_top_level takes.
std::vector<treecmd::TopNode> top_nodes(const SystemTreeView *tree)
{
    std::vector<treecmd::TopNode> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.push_back({SystemTreeView::key_of(tree->topLevelItem(i)), tree->topLevelItem(i)->text(0)});
    return out;
}

} // namespace

void MainForm::sort_tree_by_name() { reorder_top_level(treecmd::name_order(top_nodes(m_tree))); }

// Unlike name_order, treecmd::quickkey_order also receives m_st; scanner_order picks between the
// two quick-key sorts.
void MainForm::quickkey_sort(bool scanner_order)
{
    BusyPointer wait;
    reorder_top_level(treecmd::quickkey_order(m_st, top_nodes(m_tree), scanner_order));
}

void MainForm::sort_tree_by_quickkey() { quickkey_sort(false); }
void MainForm::sort_tree_by_scanner_quickkey() { quickkey_sort(true); }

// Passes each system's name and quick key through treecmd::qkey_name, for every slot from 1 to
// max_systems. Only names that change are stored; those systems are flagged modified and their
// nodes relabelled. The general form's name box is then refreshed for the shown system, since that
// system may have been renamed.
void MainForm::copy_qkey_in_names()
{
    for (int i = 1; i <= m_st.max_systems(); ++i) {
        auto &sd = m_st.image.sysdata[size_t(i)];
        const QString name = treecmd::qkey_name(sd[sysf::name], sd[sysf::qkey]);
        if (name == sd[sysf::name])
            continue;
        sd[sysf::name] = name;
        m_st.image.sys_modified[size_t(i)] = 1;
        if (QTreeWidgetItem *item = m_tree->find(tree::system_key(i)))
            item->setText(0, name);
    }
    if (m_general && m_general->systext() && tree::is_system_slot(m_st, m_st.cur_syst))
        m_general->systext()->setText(m_st.image.sysdata[size_t(m_st.cur_syst)][sysf::name]);
    m_st.data_changed = 1;
    m_timer2.start();
}

void MainForm::Command9_Click()
{
    m_list2->clear();
    for (const QString &key : m_tree->top_level_keys()) {
        if (!tree::is_system_key(key))
            continue;
        const int slot = tree::slot_of_system_key(key);
        // A node whose slot fails is_system_slot gets an empty line, so the rows stay in step with
        // the system nodes.
        m_list2->addItem(tree::is_system_slot(m_st, slot) ? m_st.image.memfiles[size_t(slot)][0] : QString());
    }
}

// ---------------------------------------------------------------- System Creator

void MainForm::run_system_creator()
{
    // The creator is not offered while m_st.live_open is set.
    if (m_st.live_open)
        return;
    FormNewsys dlg(m_st, this);
    // create_systems runs from inside the dialog through on_create, and its bool result goes back
    // to the dialog.
    dlg.on_create = [this](const creator::Request &r) { return create_systems(r); };
    dlg.exec();
}

// Replaces the whole image with new systems, each with r.groups group nodes, after storing the
// shown system. The count is capped at max_systems: 30 requested with a maximum of 20 gives 20. A
// request with no name or no systems returns false before anything is touched. System 1 is opened
// at the end.
bool MainForm::create_systems(const creator::Request &r)
{
    if (r.name.isEmpty() || r.systems < 1)
        return false;
    if (tree::is_system_slot(m_st, m_st.cur_syst)) {
        bewaar_fdata(m_st.cur_syst);
        bewaar_global(m_st.cur_syst);
    }
    // The whole image goes: the user may save it first, and a backup is kept anyway.
    bool open_systems = false;
    // Any system key counts; the Configuration node alone does not make the tree count as holding
    // systems.
    for (const QString &key : m_tree->keys())
        open_systems = open_systems || tree::is_system_key(key);
    if (open_systems) {
        automatic_backup();
        // With unsaved editor work the user may quick-save first, or cancel, which returns false
        // with the image still intact.
        if (m_freq && m_freq->unsaved_work()) {
            const ui::Answer a = ui::msgbox(QStringLiteral("Quick Save System Files First?"), ui::Buttons::YesNoCancel,
                                            ui::Icon::Critical, QStringLiteral("Warning"), this);
            if (a == ui::Answer::Cancel)
                return false;
            if (a == ui::Answer::Yes)
                m_freq->quick_save();
        }
    }

    BusyPointer wait;
    clear_all();
    // clear_all removes the Configuration node along with the rest, so it is added back before the
    // systems.
    add_config_node();
    const int count = qMin(r.systems, m_st.max_systems());
    for (int n = 1; n <= count; ++n) {
        creator::create_system(m_st, r, n);
        auto pics = tree::system_pictures(m_st.image.sysdata[size_t(n)][sysf::type]);
        if (pics.first == 0)
            pics = {1, 2};
        m_tree->add_node(QString(), tree::system_key(n), m_st.image.sysdata[size_t(n)][sysf::name], pics.first, pics.second);
        for (int j = 1; j <= r.groups; ++j)
            m_tree->add_node(tree::system_key(n), tree::group_key(n, j), creator::group_name(n, j),
                             tree::kGroupPicture, tree::kGroupSelectedPicture);
    }
    // open_system_params rebuilds system 1's group nodes from the image, replacing the ones added
    // above for it.
    open_system_params(1);
    return true;
}

// ---------------------------------------------------------------- editor dialogs

bool MainForm::show_editor_dialog(const QString &name)
{
    // Opens one of the channel editor's dialogs by name and returns whether the name is one of
    // defdata, easy2, editmenu, find or replace. A known name returns true even when nothing
    // opens, such as defdata while live_open is set, or any editor dialog when there is no channel
    // editor.
    if (name == QLatin1String("defdata")) {
        if (!m_st.live_open) {
            DefData dlg(m_st, this);
            dlg.exec();
        }
        return true;
    }
    const bool editor_dialog = name == QLatin1String("easy2") || name == QLatin1String("editmenu")
                               || name == QLatin1String("find") || name == QLatin1String("replace");
    if (!editor_dialog)
        return false;
    if (!m_freq)
        return true;
    if (name == QLatin1String("easy2")) {
        // cur_group is clamped to a valid tab index; for example, -1 gives 0.
        const int g = qBound(0, m_st.cur_group, FormFreq::kTabCount - 1);
        Easy2 dlg(m_st, m_freq->memtabel(g), m_freq->gridcopy(), this);
        dlg.exec();
    } else if (name == QLatin1String("editmenu")) {
        // editmenu_mode 2 opens the group mode, and any other value opens the channel mode.
        EditMenu dlg(m_st, *m_freq, m_freq->editmenu_mode() == 2 ? EditMenu::Mode::Groups : EditMenu::Mode::Channels,
                     this);
        dlg.exec();
    } else {
        // find and replace share one window; the flag is true for find.
        FindWindow::open(m_st, *m_freq, name == QLatin1String("find"), this);
    }
    return true;
}
