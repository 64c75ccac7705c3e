#pragma once
#include "core/grid.h"
#include "core/trunk_table.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

struct AppState;
class EasyPickPanel;
class GridView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QMenuBar;
class LocationTab;
class QPushButton;
class QScrollBar;
class QTabWidget;
namespace sysparams {
struct GeneralValues;
struct TrunkValues;
}

// What the window asks of the other windows. The application connects them;
// an empty function is skipped.
struct FormGeneralLinks
{
    // The system node of `slot` gets its label by the main window's rule: the
    // quick-key form while the tree shows quick keys and the system has one,
    // else the plain name (mainform.relabel_system_node).
    std::function<void(int slot)> relabel;
    // The system node of `slot` shows `text` as it is (the name being typed).
    std::function<void(int slot, const QString &text)> node_text;
    // Icons of all system nodes from their types (mainform.set_system_icons).
    std::function<void()> set_system_icons;
    // The channel editor's layout for a class: 0 conventional, 1 trunk, 2 race
    // (form_freq.set_layout).
    std::function<void(int syst_class)> layout_change;
    // Plays alert tone n (1..9) (form_freq.playme).
    std::function<void(int n)> play_tone;
    // The Motorola custom band plan dialog, modal (motplan).
    std::function<void()> edit_bandplan;
    // A command of the main window or the channel editor, by its handler's
    // name ("add_newsys", "savenu_Click", "mnu_send_Click", ...): the window's
    // own menu forwards most of its entries.
    std::function<void(const QString &name)> command;
};

// The system parameters window `form_general`: the parameters, type, trunk
// settings and quick keys of the shown system. The rules live in
// core/system_params; this class moves values between controls and image.
class FormGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit FormGeneral(AppState &state, QWidget *parent = nullptr);
    ~FormGeneral() override;

    void set_links(FormGeneralLinks links) { m_links = std::move(links); }
    FormGeneralLinks &links() { return m_links; }

    // Fills the window from system `slot` (form_general.vulmetdata).
    void vulmetdata(int slot);
    // Stores the window into the slot it was last filled from.
    void bewaar_global();
    // Stores the window into system `slot` (form_general.bewaar_global).
    void bewaar_global(int slot);
    // "Apply": stores into cur_syst and relabels its tree node.
    void Command7_Click();
    // The two halves of a store.
    void check_data(int slot);
    void check_data_trunk(int slot);
    // Empties the name and file boxes and puts the quick key on "None"
    // without storing it (the image has just been cleared).
    void clear_general_fields();

    // Type switch on the position of Combo8; acts on cur_syst.
    void switch_system_type();
    // A choice in the visible type list.
    void select_listed_type(int position);
    void reband_Click();
    // The fleet map list's choice into the eight block boxes.
    void apply_fleet_preset();

    void refresh_quickkey_picker();   // Timer4
    void list_quickkey_systems();     // Timer5
    void mark_unenabled_group_keys(); // Timer3
    void select_quickkey_cell(int key);
    void all_on();
    void all_off();
    void justify_system_name();
    void prefix_quickkey();
    void show_easypick(bool on);

    // Slot the window was last filled from (0 before the first fill).
    int shown_slot() const { return m_shown; }
    // Type code of the shown system (Combo8's position), read by the channel editor.
    int type_code() const;
    QCheckBox *Check3(int i) const { return m_check3.at(i); }
    QComboBox *Combo8() const { return m_combo8; }
    QComboBox *Combo2() const { return m_combo2; }
    QLineEdit *systext() const { return m_systext; }
    QLineEdit *filetext() const { return m_filetext; }
    QLabel *Label7() const { return m_label7; }
    QMenuBar *menu_bar() const { return m_menubar; }
    QTabWidget *SSTab1() const { return m_tabs; }
    EasyPickPanel *Picture6() const { return m_picker; }
    Grid &trunk_grid() { return m_tgrid; }
    QTimer *timer(const QString &name);

    // ---- trunk frequency grid (form_general_trunk.cpp) ----
    // Headings, widths and row numbers for the shown type.
    void init_fgrid();
    // The grid from the trunk frequency table of system `slot`.
    void vul_f_data(int slot);
    // The grid check of a store.
    void check_grid();
    // The grid store into the trunk frequency table of system `slot`.
    void check_f_data(int slot);
    // Logical column of the current grid column (1..4, 999 none).
    int getcol() const;
    // The cell text bar for the current cell.
    void edittabel();
    // The in-place editor of the current column laid over the current cell.
    void position_edit();
    void remove_empty_line();
    // Edit menu commands.
    void cut_grid_clip();
    void copy_grid_clip();
    void paste_grid_clip();
    void paste_frequencies();
    void select_grid_lines();
    void fill_grid_down();
    void clear_grid_lines();
    void insert_line();
    void remove_selected_lines();
    QMenu *tabpop() const { return m_tabpop; }
    trunktable::EditState &trunk_edit_state() { return m_tst; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build_menus();
    // Own commands of the window's menu and buttons.
    void clear_filenames();
    void enable_all_group_keys();
    void choose_datadir();
    void open_website();
    void run_command(const QString &name);
    QWidget *build_general_tab();
    QWidget *build_trunk_tab();
    QWidget *build_freq_tab();
    void build_timers();
    void init_combos();
    void store_quickkey();
    void name_changed(const QString &text);
    void hold_changed(const QString &text);
    void hold_scrolled(int value);
    void threshold_changed(const QString &text);
    void delay_changed(int position);
    sysparams::GeneralValues read_general() const;
    void write_general(const sysparams::GeneralValues &v);
    sysparams::TrunkValues read_trunk() const;
    void write_trunk(const sysparams::TrunkValues &v);
    void place_easypick();
    // Panels, lists and grid shape of a type; touches no record.
    void show_type_view(int type_code);

    // Trunk frequency grid input.
    void build_trunk_input();
    void build_edit_menu();
    void trunk_tab_changed(int index);
    void trunk_perform(const trunktable::Outcome &o);
    void trunk_mirror();
    void trunk_track();
    void trunk_selection_event();
    void trunk_commit_editor();
    void trunk_modified();
    bool trunk_grid_key(QKeyEvent *k);
    bool trunk_filter(QObject *watched, QEvent *event);
    void trunk_mouse_press(QMouseEvent *e);
    void trunk_mouse_move(QMouseEvent *e);
    void trunk_double_click();

    AppState &m_st;
    FormGeneralLinks m_links;
    int m_shown = 0;
    int m_quiet = 0; // above 0 while code sets lists whose handlers must not run
    int m_key_under_mouse = 0;
    int m_key_last_over = -1;

    QMenuBar *m_menubar = nullptr;
    QLabel *m_label7 = nullptr;
    QTabWidget *m_tabs = nullptr;
    LocationTab *m_location = nullptr;
    QWidget *m_general_tab = nullptr, *m_location_tab = nullptr, *m_trunk_tab = nullptr, *m_freq_tab = nullptr;

    // General tab.
    QGroupBox *m_frame_general = nullptr;
    QLineEdit *m_systext = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_qk_caption = nullptr;
    QComboBox *m_combo2 = nullptr;
    QWidget *m_easypick_box = nullptr;
    QLabel *m_easypick_caption = nullptr, *m_easypick_arrow = nullptr;
    QComboBox *m_combo14 = nullptr, *m_combo8 = nullptr;
    QPushButton *m_reband = nullptr;
    QLineEdit *m_webtekst = nullptr, *m_filetext = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_seconds = nullptr;
    QLineEdit *m_text6 = nullptr;
    QScrollBar *m_hscroll1 = nullptr;
    std::array<QCheckBox *, 4> m_check2{};
    std::array<QCheckBox *, 10> m_check3{};
    QWidget *m_apco_panel = nullptr;
    QComboBox *m_combo13 = nullptr;
    QLineEdit *m_text9 = nullptr;
    QLabel *m_label2 = nullptr, *m_label4 = nullptr, *m_label8 = nullptr;
    QPushButton *m_apply = nullptr; // Command7, never shown
    EasyPickPanel *m_picker = nullptr;

    // Trunk tab.
    QComboBox *m_combo7 = nullptr, *m_combo5 = nullptr, *m_combo12 = nullptr, *m_combo9 = nullptr,
              *m_combo10 = nullptr, *m_combo3 = nullptr, *m_combo17 = nullptr, *m_combo4 = nullptr,
              *m_combo6 = nullptr;
    QLabel *m_icall_label = nullptr, *m_mode_label = nullptr, *m_tone_label = nullptr, *m_level_label = nullptr;
    QPushButton *m_play = nullptr, *m_bandplan = nullptr, *m_clr = nullptr;
    QCheckBox *m_sbitcheck = nullptr, *m_cccheck = nullptr;
    QWidget *m_motorola_panel = nullptr, *m_fleet_panel = nullptr, *m_base_panel = nullptr, *m_afs_panel = nullptr,
            *m_alert_panel = nullptr;
    QLabel *m_custom_label = nullptr;
    std::array<QLineEdit *, 8> m_text4{};
    std::array<QLabel *, 8> m_block_labels{};
    std::array<QLineEdit *, 3> m_text1{}, m_text2{}, m_text3{};

    // Trunk frequency tab.
    Grid m_tgrid;
    GridView *m_memtabel = nullptr;
    trunktable::EditState m_tst;
    QLineEdit *m_freq_edit = nullptr, *m_name_edit = nullptr, *m_lcn_edit = nullptr;
    QFrame *m_tekstframe = nullptr;
    QLineEdit *m_freqText = nullptr, *m_nametext = nullptr, *m_lcntext = nullptr;
    QMenu *m_tabpop = nullptr;
    // The cell an open in-place editor belongs to.
    int m_track_row = -1, m_track_col = -1;
    QTimer m_timer1, m_timer2;

    QTimer m_timer3, m_timer4, m_timer5;
};
