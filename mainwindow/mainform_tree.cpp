// The system tree of the main window and the selection of systems and groups.
#include "mainwindow/mainform.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/numtext.h"
#include "core/system_tree.h"
#include "mainwindow/system_tree_view.h"
#include "system_editor/form_general.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>

namespace {

using widgets::BusyPointer;

} // namespace

// ---------------------------------------------------------------- builders

void MainForm::add_config_node()
{
    // The Configuration node is added only when m_browser_showset is 1; it has no parent key and
    // uses the same picture whether selected or not.
    if (m_browser_showset != 1)
        return;
    m_tree->add_node(QString(), tree::config_key(), QStringLiteral("Configuration"), tree::kConfigPicture,
                     tree::kConfigPicture);
}

// Sets up the start-up tree and image together: system 1 is named New System 1 with class "1", and
// m_st.defgroupie groups are named Group1, Group2 and so on and marked in use. The tree loop and
// the image loop write the same names. With a channel editor open, each group up to
// FormFreq::kTabCount also gets a visible, named tab.
void MainForm::vulstartnode()
{
    add_config_node();
    m_tree->add_node(QString(), tree::system_key(1), QStringLiteral("New System 1"), 1, 2);
    for (int g = 1; g <= m_st.defgroupie; ++g)
        m_tree->add_node(tree::system_key(1), tree::group_key(1, g), QStringLiteral("Group%1").arg(g),
                         tree::kGroupPicture, tree::kGroupSelectedPicture);
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
        first->setExpanded(true);
    auto &sd = m_st.image.sysdata[1];
    sd[sysf::name] = QStringLiteral("New System 1");
    sd[sysf::cls] = QStringLiteral("1");
    for (int g = 1; g <= m_st.defgroupie; ++g) {
        m_st.image.groupdata[1][g][grpf::name] = QStringLiteral("Group%1").arg(g);
        m_st.image.groupdata[1][g][grpf::in_use] = QStringLiteral("1");
        // Tab index is the group number minus one, so Group1 is tab 0; groups above
        // FormFreq::kTabCount get no tab.
        if (m_freq && g <= FormFreq::kTabCount) {
            m_freq->set_tab_visible(g - 1, true);
            m_freq->tabs()->setTabText(g - 1, QStringLiteral("Group%1").arg(g));
        }
    }
    if (m_freq)
        m_freq->showgroup();
}

// Adds the tree nodes for a new system at slot, labelled prefix plus the slot number, with
// group_count group children. Prefix "New System " and slot 3 give "New System 3". The same values
// then go to the free function ::add_system, which fills the image: kind 1 selects a trunk system
// and any other value a conventional one. A slot that fails is_system_slot adds nothing.
void MainForm::add_system(const QString &prefix, int group_count, int slot, int kind)
{
    if (!tree::is_system_slot(m_st, slot))
        return;
    m_tree->add_node(QString(), tree::system_key(slot), prefix + QString::number(slot), 1, 2);
    for (int g = 1; g <= group_count; ++g)
        m_tree->add_node(tree::system_key(slot), tree::group_key(slot, g), QStringLiteral("Group%1").arg(g),
                         tree::kGroupPicture, tree::kGroupSelectedPicture);
    ::add_system(m_st, prefix, group_count, slot, kind == 1 ? SystemKind::Trunk : SystemKind::Conventional);
}

// Rebuilds the tree nodes of a system already held in the image; a system with an empty name gets
// no node at all.
void MainForm::vulnode1(int slot)
{
    if (!tree::is_system_slot(m_st, slot))
        return;
    const auto &sd = m_st.image.sysdata[slot];
    if (sd[sysf::name].isEmpty())
        return;
    // A type with no picture of its own (first value 0) falls back to pictures 1 and 2, the pair
    // new systems use.
    auto pics = tree::system_pictures(sd[sysf::type]);
    if (pics.first == 0)
        pics = {1, 2};
    m_tree->add_node(QString(), tree::system_key(slot), sd[sysf::name], pics.first, pics.second);
    // Race systems are scanned up to group 99 and others up to 20; a group gets a node only if it
    // has a name and is in use.
    const int last = is_race(sd) ? 99 : 20;
    for (int g = 1; g <= last; ++g) {
        const auto &gd = m_st.image.groupdata[slot][g];
        if (!gd[grpf::name].isEmpty() && group_in_use(gd))
            m_tree->add_node(tree::system_key(slot), tree::group_key(slot, g), gd[grpf::name], tree::kGroupPicture,
                             tree::kGroupSelectedPicture);
    }
}

// Replaces the group nodes under a system. It first removes every group key from the highest
// number down, then re-adds each in-use group whose editor tab is visible, so the nodes end up in
// group-number order. Without a channel editor every in-use group counts as visible. With one,
// groups above FormFreq::kTabCount never get a node. The upper bound, 99 or 20, is read from
// m_st.syst_class; open_system_params calls open_system first, which sets that value from the
// slot.
void MainForm::build_group_nodes(int slot)
{
    if (!tree::is_system_slot(m_st, slot))
        return;
    const int last = m_st.syst_class == 2 ? 99 : 20;
    for (int g = last; g >= 1; --g)
        m_tree->remove(tree::group_key(slot, g));
    for (int g = 1; g <= last; ++g) {
        const auto &gd = m_st.image.groupdata[slot][g];
        const bool tab = !m_freq || (g <= FormFreq::kTabCount && m_freq->tab_visible(g - 1));
        if (tab && group_in_use(gd))
            m_tree->add_node(tree::system_key(slot), tree::group_key(slot, g), gd[grpf::name], tree::kGroupPicture,
                             tree::kGroupSelectedPicture);
    }
}

// ---------------------------------------------------------------- labels and pictures

QString MainForm::system_label(int slot) const
{
    // tree::system_label gets the tree's width in twips and a callback that measures text through
    // m_tree->text_width.
    return tree::system_label(m_st, slot, m_tree->width_twips(),
                              [this](const QString &t) { return m_tree->text_width(t); });
}

QString MainForm::group_label(int slot, int group) const
{
    return tree::group_label(m_st, slot, group, m_tree->width_twips(),
                             [this](const QString &t) { return m_tree->text_width(t); });
}

// Shows the quick-key label only when m_st.quickkey_labels is 1 and the system has a quick key,
// and the plain name otherwise. A slot with no node in the tree is left alone.
void MainForm::relabel_system_node(int slot)
{
    QTreeWidgetItem *item = m_tree->find(tree::system_key(slot));
    if (!item || !tree::is_system_slot(m_st, slot))
        return;
    const auto &sd = m_st.image.sysdata[slot];
    const bool marks = m_st.quickkey_labels == 1 && tree::has_quickkey(sd[sysf::qkey]);
    item->setText(0, marks ? system_label(slot) : sd[sysf::name]);
}

// Rewrites the text of every system and group node in the order the nodes were added;
// m_st.quickkey_labels is not consulted here. Systems without a quick key show their plain name,
// and groups always go through group_label. Nodes with other keys, such as Configuration, are left
// unchanged.
void MainForm::refresh_tree_labels()
{
    for (QTreeWidgetItem *item : m_tree->nodes_in_added_order()) {
        const QString key = SystemTreeView::key_of(item);
        if (tree::is_system_key(key)) {
            const int slot = tree::slot_of_system_key(key);
            if (!tree::is_system_slot(m_st, slot))
                continue;
            const auto &sd = m_st.image.sysdata[slot];
            item->setText(0, tree::has_quickkey(sd[sysf::qkey]) ? system_label(slot) : sd[sysf::name]);
        } else if (tree::is_group_key(key)) {
            const int slot = tree::slot_of_group_key(key);
            const int group = tree::group_of_key(key);
            // The group number is checked against Image::kGroups before groupdata is indexed with
            // it.
            if (tree::is_system_slot(m_st, slot) && group >= 1 && group < Image::kGroups)
                item->setText(0, group_label(slot, group));
        }
    }
}

// Resets to the stored name only those system and group nodes whose system or group has a quick
// key; all other nodes keep their current text.
void MainForm::plain_tree_labels()
{
    for (QTreeWidgetItem *item : m_tree->nodes_in_added_order()) {
        const QString key = SystemTreeView::key_of(item);
        if (tree::is_system_key(key)) {
            const int slot = tree::slot_of_system_key(key);
            if (tree::is_system_slot(m_st, slot) && tree::has_quickkey(m_st.image.sysdata[slot][sysf::qkey]))
                item->setText(0, m_st.image.sysdata[slot][sysf::name]);
        } else if (tree::is_group_key(key)) {
            const int slot = tree::slot_of_group_key(key);
            const int group = tree::group_of_key(key);
            if (!tree::is_system_slot(m_st, slot) || group < 1 || group >= Image::kGroups)
                continue;
            const auto &gd = m_st.image.groupdata[slot][group];
            if (tree::has_quickkey(gd[grpf::qkey]))
                item->setText(0, gd[grpf::name]);
        }
    }
}

// A type whose picture pair starts with 0 leaves the node's current pictures in place.
void MainForm::set_system_icons()
{
    // System nodes are top-level nodes; set_pictures leaves unchanged ones alone.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_tree->topLevelItem(i);
        const QString key = SystemTreeView::key_of(item);
        if (!tree::is_system_key(key))
            continue;
        const int slot = tree::slot_of_system_key(key);
        if (!tree::is_system_slot(m_st, slot))
            continue;
        const auto pics = tree::system_pictures(m_st.image.sysdata[slot][sysf::type]);
        if (pics.first != 0)
            m_tree->set_pictures(item, pics.first, pics.second);
    }
}

// ---------------------------------------------------------------- finders

int MainForm::free_system_index() const { return tree::free_system_index(m_tree->keys(), m_st.max_systems()); }

// Whether the search covers 99 or 20 groups depends on m_st.syst_class == 2, the same test the
// group loops here use.
int MainForm::free_group_index(int slot) const
{
    return tree::free_group_index(m_tree->keys(), slot, m_st.syst_class == 2);
}

int MainForm::first_system_index() const { return tree::first_system_index(m_tree->keys()); }

void MainForm::select_system_node(int slot)
{
    if (QTreeWidgetItem *item = m_tree->find(tree::system_key(slot)))
        m_tree->setCurrentItem(item);
}

// The browser's system selection is cleared together with the node.
void MainForm::remove_system_node(int slot)
{
    m_tree->remove(tree::system_key(slot));
    m_browser_system.clear();
}

// Hides every editor tab, then shows tab g - 1 for each group node found under the system. A
// system missing from the tree leaves all tabs hidden.
void MainForm::sync_group_tabs(int slot)
{
    if (!m_freq || !tree::is_system_slot(m_st, slot))
        return;
    for (int i = 0; i < FormFreq::kTabCount; ++i)
        m_freq->set_tab_visible(i, false);
    // A system's group nodes are its children: no walk over the whole tree.
    const QTreeWidgetItem *system = m_tree->find(tree::system_key(slot));
    for (int i = 0; system && i < system->childCount(); ++i) {
        const QString key = SystemTreeView::key_of(system->child(i));
        if (tree::is_group_of(key, slot))
            m_freq->set_tab_visible(tree::group_of_key(key) - 1, true);
    }
}

// Fills m_list3 with the slot text of each top-level system node in tree order, skipping other
// keys such as Configuration. This is the same mid(6) slice that node_click stores in
// m_browser_system.
void MainForm::list_tree_order()
{
    m_list3->clear();
    for (const QString &key : m_tree->top_level_keys())
        if (tree::is_system_key(key))
            m_list3->addItem(key.mid(6));
}

// ---------------------------------------------------------------- clearing

void MainForm::clear_node() { m_tree->clear_nodes(); }

// Empties the image, the editor grids and the tree, and forgets the profile. The title is reset so
// it ends with an empty profile name. Both browser selections become "0", and cur_syst and
// prev_syst become 0. The next display_data therefore treats any positive system as a switch and
// finds no previous system to commit.
void MainForm::clear_all()
{
    clear_alldata(m_st);
    if (m_freq)
        m_freq->refresh_grids();
    clear_node();
    m_profiel.clear();
    setWindowTitle(m_st.edition.edition_name + QStringLiteral(" for ") + m_st.edition.scanner_fullname()
                   + QStringLiteral(" - Profile: "));
    m_browser_system = QStringLiteral("0");
    m_browser_group = QStringLiteral("0");
    m_st.prev_syst = 0;
    m_st.cur_syst = 0;
}

void MainForm::tree_clear_Click()
{
    clear_node();
    clear_all();
}

// ---------------------------------------------------------------- selecting

int MainForm::browser_system_value() const { return num::ival(m_browser_system); }
int MainForm::browser_group_value() const { return num::ival(m_browser_group); }

// This wrapper and the next three forward to an editor window only when it exists and the slot
// passes is_system_slot. Callers can therefore pass cur_syst or prev_syst even when it is 0 or
// 9999.
void MainForm::bewaar_fdata(int slot)
{
    if (m_freq && tree::is_system_slot(m_st, slot))
        m_freq->bewaar_fdata(slot);
}

void MainForm::show_fdata(int slot)
{
    if (m_freq && tree::is_system_slot(m_st, slot))
        m_freq->show_fdata(slot);
}

void MainForm::bewaar_global(int slot)
{
    if (m_general && tree::is_system_slot(m_st, slot))
        m_general->bewaar_global(slot);
}

// Runs the general form's Command7_Click for the shown system; display_data uses it when a group
// of the same system is clicked.
void MainForm::apply_general()
{
    if (m_general && tree::is_system_slot(m_st, m_st.cur_syst))
        m_general->Command7_Click();
}

// Turns a click on a tree node into browser state. m_browser_kind becomes SYSTEM, GROUP or
// SETTINGS, or stays empty for any other key. m_browser_system and m_browser_group take the slot
// and group text. display_data then commits and shows the data, and update_diag runs last.
void MainForm::node_click(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = SystemTreeView::key_of(item);
    m_clicked_position = m_tree->added_position(item);

    // This check must come before the fields below change, so it reaches the tab of the previously
    // selected group.
    if (browser_group_value() > 0 && m_freq)
        m_freq->check_memtab(browser_group_value() - 1);
    m_browser_kind.clear();
    if (tree::is_system_key(key)) {
        m_browser_kind = QStringLiteral("SYSTEM");
        set_tree_menu_for(m_browser_kind);
        m_browser_system = key.mid(6);
        m_browser_group = QStringLiteral("0");
    }
    if (tree::is_group_key(key)) {
        m_browser_kind = QStringLiteral("GROUP");
        set_tree_menu_for(m_browser_kind);
        const QTreeWidgetItem *parent = item->parent();
        // For a group, the system comes from the parent node's key when there is one, and from the
        // group key otherwise. A click on group 3 under a system leaves that system's slot text
        // and "3".
        m_browser_system = parent ? SystemTreeView::key_of(parent).mid(6)
                                  : QString::number(tree::slot_of_group_key(key));
        m_browser_group = QString::number(tree::group_of_key(key));
    }
    if (tree::is_config_key(key)) {
        m_browser_kind = QStringLiteral("SETTINGS");
        // 9999 marks the Configuration node; m_browser_group keeps whatever value it had.
        m_browser_system = QStringLiteral("9999");
    }
    // cur_syst follows inside display_data, once the shown system is committed.
    display_data();
    update_diag();
}

// Commits and switches systems. When the clicked system s differs from prev_syst and is positive,
// the old system's grids and general data are stored and cur_syst and prev_syst become s. The new
// system's class, layout, general data and grids are then loaded, and the window for the clicked
// kind is shown. Example: prev_syst 2 and a click on a group of system 5 store system 2, make
// cur_syst 5, load system 5, and open the editor on that group's tab.
void MainForm::display_data()
{
    const int s = browser_system_value();
    const int p = m_st.prev_syst;
    m_diag_prev->setText(QString::number(p));

    if (s == p && m_browser_kind == QLatin1String("GROUP"))
        apply_general(); // the race car panel is stored by the channel editor with it

    if (s != p && s > 0) {
        BusyPointer wait;
        // 9999 (the Configuration node) and 0 hold no system: nothing to commit.
        if (tree::is_system_slot(m_st, p)) {
            bewaar_fdata(p);
            bewaar_global(p);
        }
        // Selecting Configuration (9999) also reaches this point: cur_syst becomes 9999, but s <
        // 1000 skips all the loading below.
        m_st.cur_syst = s;
        m_st.prev_syst = s;
        if (m_freq) {
            m_freq->refresh_grids();
            m_freq->wijd_opslaan(m_st.cur_group);
        }
        if (s < 1000 && tree::is_system_slot(m_st, s)) {
            const int cls = sys_class(m_st.image.sysdata[s]);
            if (cls >= 0) {
                m_st.syst_class = cls;
                if (m_freq)
                    m_freq->set_layout(cls);
            }
            if (m_general)
                m_general->vulmetdata(s);
            show_fdata(s);
            if (m_freq)
                m_freq->showgroup();
        }
    }

    if (m_browser_kind == QLatin1String("SETTINGS"))
        laatzien(2);
    if (m_browser_kind == QLatin1String("SYSTEM"))
        laatzien(3);
    // A group click takes the class from its own system even when no switch happened. Only the
    // channel editor is then shown, and the Trunk System settings entry is visible only for class
    // 1.
    if (m_browser_kind == QLatin1String("GROUP")) {
        if (tree::is_system_slot(m_st, s)) {
            const int cls = sys_class(m_st.image.sysdata[s]);
            if (cls >= 0)
                m_st.syst_class = cls;
        }
        hide_child_windows();
        show_channel_editor();
        if (m_freq) {
            if (QAction *a = m_freq->menu_action(QStringLiteral("Trunk System settings")))
                a->setVisible(m_st.syst_class == 1);
            // m_browser_group "3" selects tab 2; group numbers above kTabCount leave the current
            // tab as it is.
            const int tab = browser_group_value() - 1;
            if (tab >= 0 && tab < FormFreq::kTabCount)
                m_freq->tabs()->setCurrentIndex(tab);
        }
    }
}

// Loads a system without storing the previous one, so callers store first, as new_system does. It
// sets the class and layout, selects the node, and makes the slot both cur_syst and prev_syst, so
// a later display_data for the same system does not load it again.
void MainForm::open_system(int slot)
{
    if (!tree::is_system_slot(m_st, slot))
        return;
    const int cls = sys_class(m_st.image.sysdata[slot]);
    if (cls >= 0) {
        m_st.syst_class = cls;
        if (m_freq)
            m_freq->set_layout(cls);
    }
    if (m_freq)
        m_freq->refresh_grids();
    m_browser_system = QString::number(slot);
    m_diag_prev->setText(m_browser_system);
    select_system_node(slot);
    m_st.prev_syst = slot;
    m_st.cur_syst = slot;
    show_fdata(slot);
    if (m_general)
        m_general->vulmetdata(slot);
    update_diag();
    if (m_freq)
        m_freq->showgroup();
}

void MainForm::open_system_params(int slot)
{
    if (!tree::is_system_slot(m_st, slot))
        return;
    // Order matters: open_system sets m_st.syst_class before build_group_nodes reads it for the
    // group range.
    open_system(slot);
    build_group_nodes(slot);
    laatzien(3);
}

// ---------------------------------------------------------------- new systems

void MainForm::new_system(int kind)
{
    // The shown system's open tab, grids and general data are stored before anything is replaced,
    // since open_system does not store the previous system.
    if (tree::is_system_slot(m_st, m_st.cur_syst)) {
        if (m_freq)
            m_freq->wijd_opslaan(m_st.cur_group);
        bewaar_fdata(m_st.cur_syst);
        bewaar_global(m_st.cur_syst);
    }
    const int s = free_system_index();
    // 0 means no free slot was found.
    if (s == 0 || s > m_st.max_systems())
        return;
    clear_system(m_st, s);
    add_system(QStringLiteral("New System "), m_st.defgroupie, s, kind);
    // kind passes through unchanged: 0 from add_newsys, 1 from add_newtrunk.
    new_channelfile(m_st, s, 20, m_st.defgroupie, kind);
    open_system_params(s);
    laatzien(3);
}

void MainForm::add_newsys() { new_system(0); }
void MainForm::add_newtrunk() { new_system(1); }

