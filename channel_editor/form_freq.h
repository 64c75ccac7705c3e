#pragma once
#include "channel_editor/grid_layouts.h"
#include "core/channel_workfile.h"
#include "core/grid.h"
#include "core/namelist.h"
#include "core/table_ops.h"

#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

struct AppState;
struct FileResult;
struct MemFileContent;
class GridView;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QPrinter;
class WheelHook;
namespace entry {
struct EditorState;
}
struct PrintDocument;

// What the channel editor asks of the main window and of windows built
// elsewhere. The main window fills it in; a command left empty does nothing.
struct FreqHost
{
    // Main window commands the editor's menus run unchanged.
    std::function<void()> add_newsys, add_newtrunk, ad_gr_Click, mnu_exit_Click, mnu_read_Click, mnu_send_Click,
        mnu_bands_Click, vc_1_Click, vw_cfed_Click, set_slof_Click, mnu_cls_allkeys_Click, check_upd_Click,
        mn_about_Click;
    // Switches on the main window's one-second refresh (mainform.Timer2).
    std::function<void()> start_refresh_timer;
    // The "System Browser" check mark went off (false) or on (true): the main
    // window parks its splitter at 10 and brings it back.
    std::function<void(bool on)> browser_toggled;
    std::function<void(const QString &caption)> set_main_caption;
    std::function<QString()> profiel;
    // The serial set-up changed the scanner variant: the Scanner menu titles of
    // the system parameters window and the main window take this text.
    std::function<void(const QString &title)> set_scanner_titles;
    // Shows a window or dialog of another part by its name ("bplan",
    // "setup_datadir", "banknamen", "defdata", "softset", "qviews",
    // "form_sysqkeys", "profcreator", "csvimport", "exportcsv", "csvfile",
    // "trawlix", "FrmImportRR", "comsetup", "lo_editor", "find", "replace",
    // "easy2", "editmenu"); modal ones return when closed.
    std::function<void(const QString &name)> show_window;
    // The quick-key overview of the current system only (qview with qview_single 1).
    std::function<void()> qview_single;

    // ---- the system tree, the selection and the other editors, for the
    // system and profile commands and the group commands ----
    std::function<int()> free_system_index, first_system_index;
    // Slots of the system nodes: in the order the nodes were added (false) or
    // in the order the tree shows them (true).
    std::function<QList<int>(bool tree_order)> system_slots;
    std::function<bool(int slot)> has_system_node;
    std::function<void(const QString &parent_key, const QString &key, const QString &text, int picture,
                       int selected_picture)>
        add_tree_node;
    std::function<void(int slot, int group, const QString &text)> group_node_text;
    std::function<void(int slot)> remove_system_node, open_system, open_system_params, bewaar_global,
        build_group_nodes, select_system_node;
    // clear_tree1; add_config_node; form_general's "Apply"; hides form_general;
    // empties form_general.systext; the tree's sort by name when "AutoSort By Name" is ticked.
    std::function<void()> clear_tree1, add_config_node, apply_general, hide_general, clear_system_name, autosort_tree;
    // browser_system; form_general.filetext; form_general.Label7; mainform.profiel (the caption is set apart).
    std::function<void(const QString &)> set_browser_system, show_file_name, show_datadir, set_profiel;
    std::function<QString()> browser_kind;
    // Selected index of form_general's type list (Combo8); -1 when none.
    std::function<int()> shown_type;
    std::function<void(int view)> laatzien;
    // Ticks form_general.Check3(index) (index 0..8 keys 1..9, 9 key 0).
    std::function<void(int index)> tick_group_qkey;
    // Reads a UASD system file into an empty slot with its tree nodes; false
    // when nothing was read.
    std::function<bool(const QString &path, int slot)> import_uasd;
};

// The channel editor window `form_freq`: the groups of the shown system as
// tabs, each group's channel lines in a grid, the editor's menus, toolbar,
// status bar, timers, name history and alert tones.
class FormFreq : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGridCount = 21; // memtabel(0..20)
    static constexpr int kTabCount = 20;

    explicit FormFreq(AppState &state, QWidget *parent = nullptr);
    ~FormFreq() override;

    void set_host(FreqHost host) { m_host = std::move(host); }
    FreqHost &host() { return m_host; }

    // ---- grids and layouts ----
    // Switches the grids to the layout of a system class (0 conventional, 1 trunk, 2 race).
    void set_layout(int syst_class);
    void switch_conv();
    void switch_trunk();
    void switch_race();
    void init_grids();
    void init_gridst();
    void init_gridsr();
    void init_colmanagement();
    void init_colmanagementt();
    void init_colmanagementr();
    // Logical column id of the current grid's current column, 999 when none.
    int getcol() const;
    void init_combos();
    // Takes grid `index`'s widths into the current layout's table and saves all three.
    void wijd_opslaan(int index);
    // Default widths for the current layout ("Reset Table Width").
    void reset_table();

    Grid &memtabel(int index) { return *m_grids.at(index); }
    const Grid &memtabel(int index) const { return *m_grids.at(index); }
    // The grid of group tab `group` (0..kTabCount - 1) for other windows; null outside.
    Grid *group_grid(int group) { return group >= 0 && group < kTabCount ? &memtabel(group) : nullptr; }
    GridView *grid_view() const { return m_view; }
    // Shows grid `index` in the grid area; hide_grids hides the grid area.
    void show_grid(int index);
    void hide_grids();
    int shown_grid() const { return m_shown_grid; }

    const layouts::ColWidths &colwidths() const { return m_widths; }
    const layouts::ColumnNames &column_names() const { return m_column_names; }
    const layouts::ColumnOptions &column_options() const { return m_column_options; }
    int line_last_col() const { return m_line_last_col; }
    const layouts::OptionLists &option_lists() const { return m_lists; }

    // ---- channel working file ----
    // Writes the group grids to the slot's channel working file (mainform.bewaar_fdata).
    void bewaar_fdata(int slot);
    // Fills the group grids and tabs from the slot's channel working file (mainform.show_fdata).
    void show_fdata(int slot);
    // Empties the cells of group grids 0..19, row counts kept.
    void refresh_grids();
    // Checks and normalises every group grid; false when a check refused.
    bool check_memtab();
    // Normalises one group grid.
    void check_memtab(int group);

    // ---- group tabs ----
    QTabBar *tabs() const { return m_tabs; }
    // The tab strip's click: leaves the current group and shows tab `index`.
    void SSTab1_Click(int index);
    bool tab_visible(int index) const;
    void set_tab_visible(int index, bool visible);
    // Tabs per row for a group count (software option 17).
    void groupie(int group_count);
    int tabs_per_row() const { return m_tabs_per_row; }
    void showgroup();
    void group_opslaan();

    // ---- name history ----
    NameList &List5() { return m_names; }
    QString history_path() const;
    void laad_combo4();
    void save_history();
    void add_autocomplete(const QString &name);

    // ---- sound, wheel, misc ----
    void playme(int n);
    void ScrollUp();
    void scrolldown();
    int wheel_row() const { return m_wheel_row; }
    // Form_Activate: the layout of syst_class again, list-pick flag set.
    void form_activate();
    // Stores the widths and writes history.txt; runs once, at program end.
    void form_unload();
    void set_scanner_title(const QString &title);
    QString status_text(int panel) const;
    void set_status_text(int panel, const QString &text);
    QTimer *timer(int n);
    QAction *menu_action(const QString &caption) const;
    QMenu *menu(const QString &title) const;
    QMenu *grid_popup() const { return m_grid_popup; }
    QMenu *tab_menu() const { return m_tab_menu; }
    QToolButton *toolbar_button(const QString &key) const;
    // Tooltips of toolbar items in creation order ("|" for a separator), per row.
    QStringList toolbar_row(int row) const;
    bool loading() const { return m_loading; }

    // The window's file dialog settings: flags (4102: file must exist, no
    // read-only box, prompt before overwriting), initial folder, filter, name.
    struct FileDialogState
    {
        int flags = 0;
        QString init_dir;
        QString filter;
        QString file_name;
    } CommonDialog1;

    // ---- commands of the editor's menus ----
    void comset_Click();
    void keyboard_shortcuts();
    void open_manual();
    void print_dispatch(int which); // 0 current group, 1 all groups, 2 trunk system settings
    void catcher_dispatch();
    void browser_toggle();

    // Commands built with the subsystems that own them; until then they do nothing.
    void quick_save();
    void tabopen_Click();
    void savenu_Click();
    void tabsaveas_Click();
    void cls_sys_Click();
    void cs_syst_Click();
    void open_prof_Click();
    void save_prof_Click();
    void save_prof_ass_Click();
    void close_prof_Click();
    void open_profie2(const QString &path);
    void imp_btm_Click();
    void imp_usad_Click();
    void imp_uasdbatch_Click();
    void print_list(int group);
    void print_system_sheet(int group);
    void table_command(const QString &name);
    void sort_nu_a();
    void sort_nu_d();
    void sort_column(int column, int code);
    void add_channel();
    void rem_channel();
    void del_groupie();
    void sorteercar(int column);
    // ---- race car panel (form_freq_cars.cpp) ----
    // Fills the car panel from the current car's record; car_edited goes to 0.
    void showcar();
    // Stores the car panel into the current car of system `slot` (0: cur_syst)
    // when the user edited it.
    void race_opslaan2(int slot);
    void add_car();
    void delete_car();
    // Stores the panel, then shows the previous (-1) or next (+1) car.
    void step_car(int direction);
    int car_edited() const { return m_car_edited; }
    void count_channels();
    void tab_watchdog();

    // ---- system and profile commands (form_freq_files.cpp) ----
    // Loads one system file into slot n with its tree nodes; false (after
    // "Not found: ") when it could not be loaded.
    bool addsystem_imp(const QString &path, int slot);
    // The same with the file already read (read_memfile).
    bool addsystem_imp(MemFileContent &&content, int slot);
    bool import_uasd(const QString &path, int slot);
    // Timer1: opens the profile mainform.profiel names, once, at start-up.
    void startup_profile();
    // The open systems hold changes that no file has yet.
    bool unsaved_work() const;
    // A slot that holds an open system (a system node in the tree).
    bool live_system(int slot) const;

    // ---- table, group and print commands (form_freq_commands.cpp) ----
    // Setup > "&Groups": the Setup/Enable Groups dialog.
    void setup_groups();
    int &sort_up() { return m_sort_up; }
    // The staging copy of the group grids for Easy Fill and Copy/Move/Swap,
    // taken before their dialog ("easy2", "editmenu") opens and written back after.
    tableops::GridCopy &gridcopy() { return m_gridcopy; }
    int group_rows() const { return m_group_rows; }
    // 1 Copy/Move/Swap Memory Channels, 2 Copy/Move/Swap Groups, 0 otherwise.
    int editmenu_mode() const { return m_editmenu_mode; }
    // Lets the user pick the printer (the print dialog, which offers printing to
    // a PDF file). Tests put their own chooser in place; false cancels.
    std::function<bool(QPrinter &printer)> choose_printer;
    // A print command's jobs share one printer choice.
    void begin_print();
    void end_print();

    // ---- cell editing: edit bar, in-place editors, grid keys and mouse (form_freq_input.cpp) ----
    // Sets up the edit bar for the current selection of the shown grid.
    void edittabel();
    // Lays the in-place editors over the current cell (shows none) and focuses the grid.
    void position_edit();
    // Hides every control of the edit bar's text frame.
    void edit_alldisable();
    // Hides the in-place editors without writing them (another group tab).
    void hide_edit();
    // Commits an open in-place editor into its cell (true when one was open).
    bool commit_edit();
    // Status bar panels 1 and 4..6 for the current column.
    void show_column_help();
    // Default channel data into the current row of the current grid.
    void fil_defdata();
    void fil_defdatat();
    // Option columns: the next option button, and the selected one written.
    void cycle_option();
    void apply_option();
    // The band plan on the current row of a group grid.
    void check_bandplan(const QString &freq, int group);
    entry::EditorState &editor_state();
    // Setup > "BandPlan": the software band plan dialog, unless live_open.
    void bplan_Click();
    // The Motorola custom band plan dialog of the current system (the system
    // window's "Edit Bandplan").
    void edit_bandplan();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The tree nodes of a system just loaded, or the messages of a load that failed.
    bool system_added(const FileResult &loaded, int slot);
    void build_window();
    void build_menus();
    void build_toolbar();
    void build_timers();
    void addtoolbar(int row, int image, int left = 0);
    void toolbar_clicked(const QString &key);
    void show_highlight(QToolButton *button, bool pressed);
    void hide_highlight();
    void apply_layout_to(int first, int last, int syst_class);
    std::vector<Grid *> grid_list(int count);
    void open_dialog(const QString &name, bool even_when_live = false);
    void run(const std::function<void()> &f) const
    {
        if (f)
            f();
    }
    QAction *add_action(QMenu *menu, const QString &caption, std::function<void()> slot,
                        const QKeySequence &key = QKeySequence(), const QString &name = QString());
    // Set up at the end of the window load: the group bar's controls.
    void wire_commands();
    void build_car_panel();
    // File commands.
    enum class SlotOpen { NoSlot, Failed, Opened };
    SlotOpen open_into_free_slot(const QString &path, bool uasd);
    int free_slot() const;
    bool commit_current();
    bool save_current_system(bool ask_path);
    bool run_quick_save();
    void automatic_backup();
    bool confirm_discard(bool always_ask);
    void discard_all();
    void open_first_system(bool with_params);
    void add_system_nodes(int slot);
    bool open_profile_file(const QString &path, bool ask_first);
    void show_profile(const QString &path);
    void write_profile(const QString &path);
    // Group and table commands.
    int type_code() const;
    void mark_modified();
    void staged_dialog(const QString &window, int mode);
    void print_document(const PrintDocument &doc, int group);

    AppState &m_st;
    FreqHost m_host;
    std::vector<std::unique_ptr<Grid>> m_grids;
    GridView *m_view = nullptr;
    int m_shown_grid = 0;
    layouts::ColWidths m_widths;
    layouts::ColumnNames m_column_names;
    layouts::ColumnOptions m_column_options;
    layouts::OptionLists m_lists;
    int m_line_last_col = 11;
    CarriedGroups m_carried;
    NameList m_names;
    bool m_loading = false;
    bool m_tabs_quiet = false; // tabs shown or hidden by code: no tab switch
    bool m_unloaded = false;
    bool m_list_pick = false;
    int m_wheel_row = 1;
    int m_tabs_per_row = 10;
    std::array<bool, 20> m_tab_visible{};
    bool m_group_edited = false;
    bool m_group_filling = false; // the group bar is being filled, not edited
    int m_sort_up = 0;
    int m_profile_slot = 0; // slot counter of a profile opening
    tableops::GridCopy m_gridcopy;
    int m_group_rows = 0;
    int m_editmenu_mode = 0;
    struct PrintSession;
    std::shared_ptr<PrintSession> m_print;

    // Controls.
    QMenuBar *m_menubar = nullptr;
    QMenu *m_scanner_menu = nullptr;
    QMenu *m_tab_menu = nullptr;
    QMenu *m_grid_popup = nullptr;
    QAction *m_play = nullptr;
    QAction *m_browser_check = nullptr;
    QAction *m_print_trunk = nullptr;
    QAction *m_new_race = nullptr;
    QHash<QString, QAction *> m_actions;
    QWidget *m_band = nullptr;
    QFrame *m_highlight = nullptr;
    std::array<int, 3> m_toolbar_left{{0, -150, -150}};
    std::array<bool, 3> m_toolbar_after_icon{{false, true, true}};
    std::array<QStringList, 3> m_toolbar_tips;
    QHash<QString, QToolButton *> m_toolbar_buttons;
    QFrame *m_edit_band = nullptr;    // Picture2
    QFrame *m_text_frame = nullptr;   // tekstframe
    QFrame *m_option_frame = nullptr; // optionframe
    std::array<QRadioButton *, 5> m_options{};
    QFrame *m_group_bar = nullptr;    // Picture6
    QFrame *m_alert_bar = nullptr;    // Picture7
    QFrame *m_car_panel = nullptr;
    QLineEdit *m_car_number = nullptr, *m_car_driver = nullptr, *m_car_text = nullptr;
    QCheckBox *m_car_lockout = nullptr;
    QComboBox *m_car_qkey = nullptr;
    int m_car_edited = 0;
    bool m_car_filling = false;
    QFrame *m_tone_panel = nullptr;   // Picture5
    QComboBox *m_ctc_combo = nullptr, *m_step_combo = nullptr, *m_combo3 = nullptr, *m_alert = nullptr;
    QComboBox *m_ctcss_edit = nullptr, *m_step_edit = nullptr, *m_group_qkey = nullptr;
    QListWidget *m_list1 = nullptr, *m_list4 = nullptr;
    QTreeWidget *m_sort_list = nullptr;
    QTabBar *m_tabs = nullptr;        // SSTab1
    QStatusBar *m_status = nullptr;   // StatusBar1
    std::array<QLabel *, 7> m_panels{};
    QTimer m_timer1, m_timer2, m_timer3, m_timer4, m_timer5;
    WheelHook *m_wheel = nullptr;

    // Cell editing (form_freq_input.cpp); a child object, gone before the controls.
    struct Input;
    Input *m_input = nullptr;
    void init_input();
    void end_input();
};
