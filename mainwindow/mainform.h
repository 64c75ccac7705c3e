#pragma once
#include "core/system_clipboard.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidgetItem;
class QGridLayout;
struct AppState;
class FormFreq;
struct FreqHost;
struct FormGeneralLinks;
class FormGeneral;
class FormCloseCall;
class FormIndex;
class FormInet;
class FormClip;
class Pastel;
class SystemTreeView;
class QTreeWidget;
class QListWidget;
class Sizer;
namespace creator {
struct Request;
}

// Periods of the main window's timers in milliseconds (before timing::ms scaling).
struct MainTimerPeriods
{
    int refresh = 1000;       // Timer2
    int autobackup = 60000;   // Timer6, a backup at every 31st tick
    int notice_blink = 1500;  // Timer7
    int notice_clear = 60000; // Timer5
    int update_fetch = 500;   // Timer8
    int diagnostics = 1000;
};

// The main window `mainform`: browser pane with the system tree, the client
// area that shows one editor window at a time, the menus and the timers. Its
// start-up and shutdown sequences live in mainform_startup.cpp, the tree and
// the selection of systems in mainform_tree.cpp.
class MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainForm(AppState &state, QWidget *parent = nullptr);
    ~MainForm() override;

    AppState &state() { return m_st; }

    // ---- start-up and shutdown ----
    void startup();
    // The shutdown sequence (the close request runs it once).
    void shutdown();
    // Closes every loaded window but this one, the most recently loaded first.
    void unload_all();
    void set_timer_periods(const MainTimerPeriods &periods);
    const MainTimerPeriods &timer_periods() const { return m_periods; }
    // What the automatic backup runs (tests put their own in place).
    void set_backup_action(std::function<void()> action) { m_backup_action = std::move(action); }

    // ---- windows ----
    FormFreq *form_freq() const;
    FormGeneral *form_general() const;
    // Built on first use: most sessions never open the scanner settings.
    FormCloseCall *form_closecall();
    FormIndex *form_index() const;
    FormClip *form_clip() const;
    FormInet *form_inet() const;
    QWidget *pastel() const;
    SystemTreeView *TreeView1() const { return m_tree; }
    QTreeWidget *TreeView2() const { return m_tree2; }
    QListWidget *List2() const { return m_list2; }
    QListWidget *List3() const { return m_list3; }
    QWidget *client_area() const { return m_client; }

    // hide_child_windows, then shows window 3 (system parameters), 2 or 12
    // (scanner settings editor) or 7 (channel editor).
    void laatzien(int view);
    void hide_child_windows();
    // Shows the channel editor maximised in the client area.
    void show_channel_editor();

    // ---- state of the main window ----
    QString profiel() const { return m_profiel; }
    // The path of the open profile; also sets the caption.
    void set_profiel(const QString &path);
    bool autosort_checked() const;
    int panewidth() const { return m_panewidth; }
    // Moves the splitter to a left edge in twips (taken only from 1000 to the
    // window width minus 1000, as when dragged).
    bool drag_sizer_to(int left_twips);
    void sizer_released();
    int autosave_ticks() const { return m_autosave_ticks; }
    int browser_showset() const { return m_browser_showset; }
    QString notice_text() const;
    void set_notice_text(const QString &text);
    QTimer *timer(const QString &name) const;
    QMenu *tree_menu() const { return m_tree_menu; }
    QAction *action(const QString &name) const;

    // ---- browser state (Part of the selection rules) ----
    QString browser_kind() const { return m_browser_kind; }
    QString browser_system() const { return m_browser_system; }
    QString browser_group() const { return m_browser_group; }
    void set_browser_system(const QString &s) { m_browser_system = s; }
    void set_browser_group(const QString &g) { m_browser_group = g; }
    int browser_system_value() const;
    int browser_group_value() const;

    // ---- system tree ----
    void vulstartnode();
    void add_config_node();
    // The tree side of a new system in an empty slot (and its table defaults).
    void add_system(const QString &prefix, int group_count, int slot, int kind);
    void vulnode1(int slot);
    void build_group_nodes(int slot);
    void refresh_tree_labels();
    void plain_tree_labels();
    void set_system_icons();
    QString system_label(int slot) const;
    QString group_label(int slot, int group) const;
    int free_system_index() const;
    int free_group_index(int slot) const;
    int first_system_index() const;
    void select_system_node(int slot);
    void remove_system_node(int slot);
    void sync_group_tabs(int slot);
    void clear_node();
    void clear_all();
    void tree_clear_Click();
    // Gives the node of a system its label (QuickKey form or bare name).
    void relabel_system_node(int slot);
    // Slots of the system nodes in tree order (List3, for Send Data).
    void list_tree_order();

    // ---- selecting systems ----
    // A click on a node (left button, or the right press before the Tree menu).
    void node_click(QTreeWidgetItem *item);
    void display_data();
    void open_system(int slot);
    void open_system_params(int slot);
    // The channel grids to and from a slot's working file.
    void bewaar_fdata(int slot);
    void show_fdata(int slot);
    // Stores the system parameters window into the slot the editors hold.
    void bewaar_global(int slot);
    // The system parameters window's "Apply" for the shown system.
    void apply_general();

    // ---- commands ----
    void mnu_exit_Click();
    void mnu_read_Click();
    void mnu_send_Click();
    void mnu_bands_Click();
    void vc_1_Click();
    void comset_Click();
    void set_slof_Click();
    void softset_Click();
    void mnu_cls_allkeys_Click();
    void clear_backups_Click();
    void check_upd_Click();
    void mn_about_Click();
    // Opens the scanner maker's support download page in the browser.
    void open_support_page();
    void open_manual();
    void radioreference_Click();
    // The FCC lookup window.
    void fcclook_Click();
    void csv_import_Click();
    void profcreator_Click();
    void create_systems_Click();
    void qview_per_quickkey_Click();
    void sysqkeys_Click();
    void vw_sysed_Click();
    void vw_cfed_Click();
    void Command1_Click(); // "Show"/"Hide"
    void Command2_Click(); // "Overview"
    // A command named by the system parameters window's menu.
    void general_command(const QString &name);
    void add_newsys();
    void add_newtrunk();
    void ad_gr_Click();
    void collapse_all();

    // ---- tree commands (mainform_treecmds.cpp) ----
    // "Rename Group": edits the label of the selected group node; the edit is
    // stored for that node's group when it ends.
    void rename_group_Click();
    void sort_tree_by_name();
    void sort_tree_by_quickkey();
    void sort_tree_by_scanner_quickkey();
    // "Copy Qkey in SystemName".
    void copy_qkey_in_names();
    // List2: the system file of every system node, in tree order (for the profile writer).
    void Command9_Click();
    void copy_group_Click();
    void paste_group_Click();
    void copy_system_Click();
    void paste_system_Click();
    // The System Creator: shows it modally unless a live window holds the port.
    void run_system_creator();
    // Its "Create": asks about unsaved work (false: the user cancelled), makes
    // an automatic backup, replaces the image with the requested systems and opens system 1.
    bool create_systems(const creator::Request &request);
    // The channel editor's dialogs by name ("easy2", "editmenu", "defdata",
    // "find", "replace"); false for any other name.
    bool show_editor_dialog(const QString &name);
    void expand_all();
    // Shows a window of another part by its name, for the editors' menus.
    void show_window(const QString &name);
    // The channel editor's "System Browser" check mark: the pane is parked and brought back.
    void browser_toggled(bool on);

    // ---- timer ticks ----
    void refresh_tick();
    void autobackup_tick();
    void blink_tick();
    void notice_clear_tick();
    void update_fetch_tick();
    void diagnostics_tick();
    // True while the automatic backup must wait (modal dialog, link window, long command).
    bool backup_blocked() const;
    // The automatic backup: autobackup 1, the backup action, autobackup 0.
    void automatic_backup();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_layout();
    void build_menus();
    void build_timers();
    void layout_container();
    void apply_panewidth();
public:
    // The View check marks: "System Editor" (true) or "Configuration Editor".
    void set_view_checks(bool system_editor);

private:
    void add_editor(QWidget *w);
    // One menu bar at a time: while an editor with menus of its own is shown,
    // the window's bar holds that editor's menus in place of its own.
    void update_menu_bar();
    void new_system(int kind);
    void update_diag();
    void set_tree_menu_for(const QString &kind);
    // Runs a channel editor command from a menu entry of this window.
    void freq_command(QAction *a, void (FormFreq::*command)());
    FreqHost freq_host();
    // What the channel editor's system and profile commands need of this window.
    void fill_file_host(FreqHost &h);
    FormGeneralLinks general_links();
    void show_datadir(const QString &path);

    AppState &m_st;
    MainTimerPeriods m_periods;
    std::function<void()> m_backup_action;
    bool m_shutdown_done = false;

    // Windows.
    QPointer<FormFreq> m_freq;
    QPointer<FormGeneral> m_general;
    QPointer<FormCloseCall> m_closecall;
    QPointer<FormIndex> m_index;
    QPointer<FormClip> m_clip;
    QPointer<FormInet> m_inet;
    QPointer<Pastel> m_pastel;

    // Layout.
    QWidget *m_pane = nullptr;        // Picture2
    QWidget *m_container = nullptr;   // container1
    Sizer *m_sizer = nullptr;
    SystemTreeView *m_tree = nullptr; // TreeView1
    QTreeWidget *m_tree2 = nullptr;   // TreeView2 (sort scratch, hidden)
    QListWidget *m_list2 = nullptr;
    QListWidget *m_list3 = nullptr;
    QLabel *m_qk_label = nullptr;
    QPushButton *m_show_hide = nullptr; // Command1
    QPushButton *m_overview = nullptr;  // Command2
    QFrame *m_line_top = nullptr;
    QFrame *m_line_bottom = nullptr;
    QLabel *m_add_label = nullptr;
    QPushButton *m_add_system = nullptr;
    QPushButton *m_add_group = nullptr;
    QPushButton *m_add_site = nullptr;
    QWidget *m_diag = nullptr;
    QLabel *m_diag_kind = nullptr, *m_diag_group = nullptr, *m_diag_system = nullptr, *m_diag_prev = nullptr,
           *m_diag_active = nullptr, *m_diag_focus = nullptr;
    QWidget *m_client = nullptr;
    QGridLayout *m_client_layout = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_notice = nullptr; // Label1

    // Menus.
    QMenu *m_scanner_menu = nullptr;
    QMenu *m_tree_menu = nullptr;
    QAction *m_autosort = nullptr;
    QAction *m_vw_sysed = nullptr;
    QAction *m_vw_cfed = nullptr;
    QPointer<QMenuBar> m_own_bar;
    QList<QAction *> m_main_menus;      // the bar's own entries
    struct EditorBar
    {
        QPointer<QWidget> editor;
        QPointer<QMenuBar> bar;
    };
    std::vector<EditorBar> m_editor_bars;

    // Timers.
    QTimer m_timer2, m_timer6, m_timer7, m_timer5, m_timer8, m_timer_diag;

    // State.
    QString m_profiel;
    QString m_browser_kind;
    QString m_browser_system = QStringLiteral("1");
    QString m_browser_group;
    int m_browser_showset = 0;
    int m_panewidth = 3000;
    int m_parked_panewidth = 0;
    int m_autosave_ticks = 0;
    int m_qview_single = 0;
    int m_clicked_position = 0;
    QString m_user_backup_dir;

    // Tree commands.
    void wire_tree_commands();
    void rename_finished(bool cancelled);
    void reorder_top_level(const std::vector<int> &order);
    void quickkey_sort(bool scanner_order);
    sysclip::SystemCopy m_copied_system;
    sysclip::GroupClipboard m_group_clip;
    QString m_renaming_key;
};
