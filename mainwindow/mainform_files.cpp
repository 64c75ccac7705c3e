// What the channel editor's system and profile commands use of the main
// window: the tree as the map of open systems, the selection, the system
// parameters window and the open profile.
#include "mainwindow/mainform.h"

#include "import_export/uasd_import.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/system_tree.h"
#include "mainwindow/system_tree_view.h"
#include "system_editor/form_general.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// The top-level nodes by their text, ignoring case; each system keeps its
// group nodes in their order.
void sort_systems_by_name(SystemTreeView *tree)
{
    // All taken at once: one by one, every removal walks the view's indexes.
    QList<QTreeWidgetItem *> items = tree->invisibleRootItem()->takeChildren();
    // Stable, so systems whose names differ only in case keep their earlier order: "beta",
    // "Alpha", "alpha" becomes "Alpha", "alpha", "beta". Taking whole nodes keeps each system's
    // group children attached.
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    tree->addTopLevelItems(items);
}

} // namespace

// Each callback captures this and calls into the window when it runs, so it sees the tree and
// windows as they are at that moment, not as they were when the host was filled.
void MainForm::fill_file_host(FreqHost &h)
{
    h.free_system_index = [this] { return free_system_index(); };
    h.first_system_index = [this] { return first_system_index(); };
    // With tree_order the top-level keys in display order, otherwise every key of the tree; keys
    // that are not system keys are skipped, and a slot is kept only if the state still holds a
    // system there.
    h.system_slots = [this](bool tree_order) {
        QList<int> out;
        const QStringList keys = tree_order ? m_tree->top_level_keys() : m_tree->keys();
        for (const QString &key : keys) {
            if (!tree::is_system_key(key))
                continue;
            const int slot = tree::slot_of_system_key(key);
            if (tree::is_system_slot(m_st, slot))
                out << slot;
        }
        return out;
    };
    h.has_system_node = [this](int slot) { return m_tree->find(tree::system_key(slot)) != nullptr; };
    h.add_tree_node = [this](const QString &parent, const QString &key, const QString &text, int pic, int sel) {
        m_tree->add_node(parent, key, text, pic, sel);
    };
    // Takes a copy of add_tree_node as assigned above, so that assignment must come first; a later
    // reassignment of h.add_tree_node would not reach the import.
    h.import_uasd = [this, add = h.add_tree_node](const QString &path, int slot) {
        return run_import_uasd(m_st, path, slot, add, this);
    };
    h.group_node_text = [this](int slot, int group, const QString &text) {
        if (QTreeWidgetItem *item = m_tree->find(tree::group_key(slot, group)))
            item->setText(0, text);
    };
    h.remove_system_node = [this](int slot) { remove_system_node(slot); };
    h.open_system = [this](int slot) { open_system(slot); };
    h.open_system_params = [this](int slot) { open_system_params(slot); };
    h.bewaar_global = [this](int slot) { bewaar_global(slot); };
    h.build_group_nodes = [this](int slot) { build_group_nodes(slot); };
    h.select_system_node = [this](int slot) { select_system_node(slot); };
    h.clear_tree1 = [this] { clear_node(); };
    h.add_config_node = [this] { add_config_node(); };
    h.apply_general = [this] { apply_general(); };
    // The window pointers are guarded and may be null, so this and the following callbacks do
    // nothing when the system parameters window is gone.
    h.hide_general = [this] {
        if (m_general)
            m_general->hide();
    };
    h.clear_system_name = [this] {
        if (m_general && m_general->systext())
            m_general->systext()->clear();
    };
    // Sorts only while the Autosort check is on; otherwise the tree keeps its order.
    h.autosort_tree = [this] {
        if (autosort_checked())
            sort_systems_by_name(m_tree);
    };
    h.set_browser_system = [this](const QString &s) { m_browser_system = s; };
    h.show_file_name = [this](const QString &path) {
        if (m_general && m_general->filetext())
            m_general->filetext()->setText(path);
    };
    h.show_datadir = [this](const QString &path) { show_datadir(path); };
    h.set_profiel = [this](const QString &path) { m_profiel = path; };
    h.browser_kind = [this] { return m_browser_kind; };
    // The type code only when the parameters window shows the current system, for example shown
    // slot 3 with cur_syst 3; otherwise -1.
    h.shown_type = [this] { return m_general && m_general->shown_slot() == m_st.cur_syst ? m_general->type_code() : -1; };
    h.laatzien = [this](int view) { laatzien(view); };
    // Only indexes 0 to 9 with an existing check box are ticked; it never clears one.
    h.tick_group_qkey = [this](int index) {
        if (m_general && index >= 0 && index < 10 && m_general->Check3(index))
            m_general->Check3(index)->setChecked(true);
    };
}
