#pragma once
#include "import_export/trawlex_rules.h"

#include <QMainWindow>
#include <array>

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

// Trawlex (`trawlix`, "Trawlex "): the talkgroup catcher. Takes clipboard text
// in, cuts it into columns, cleans it with filter rules and hands the chosen
// cells back through the clipboard for the channel editor's Paste. It never
// touches the scanner image. Modeless; one window at a time.
class TrawlexWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit TrawlexWindow(QWidget *parent = nullptr);
    ~TrawlexWindow() override;

    trawlex::Workbench &workbench() { return m_work; }
    GridView *grid_view() const { return m_view; }

public slots:
    void Command8_Click(); // "&Import From Clipboard"
    void Command4_Click(); // filter "Apply"
    void Command1_Click(); // "Combine 2 columns:" "Apply"
    void Command6_Click(); // "Clear Column:" "Apply"
    void Command3_Click(); // "Undo"
    void Command5_Click(); // "Clear"
    void Command2_Click(); // "Copy Selection to Clipboard"
    void Command7_Click(); // rebuild the line list from the grid
    void split_clicked();  // a choice in the split count list
    void cut_grid_clip();
    void copy_grid_clip();
    void paste_grid_clip();
    void select_all();
    void delete_cells();
    void Fill_down();
    void save_csv();
    void grid_double_click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build_menus();
    QWidget *build_filter_tab();
    QWidget *build_columns_tab();
    void fill_column_lists(bool with_clear_list);
    void copytext();
    // The user moved the current cell: a shown editor is written back and the
    // line list follows the grid.
    void selection_moved();
    // Program moves: remember where the current cell is now.
    void sync_current();
    // Writes a shown editor into its cell (true when it was shown).
    bool commit_editor();
    void discard_editor();
    void hide_editor();
    void place_editor();
    void show_editor();
    void show_status();
    void set_char_count(const QString &text);

    trawlex::Workbench m_work;
    GridView *m_view = nullptr;
    QLineEdit *m_editor = nullptr;
    int m_edit_row = -1, m_edit_col = -1;
    int m_cur_row = -1, m_cur_col = -1;
    int m_split_ready = 0;

    QTabWidget *m_tabs = nullptr;
    // Filter tab: check boxes in the order the rules run, the divisible box last.
    QCheckBox *m_rule_contains = nullptr, *m_rule_number = nullptr, *m_rule_remove = nullptr,
              *m_rule_replace = nullptr, *m_rule_not = nullptr, *m_rule_digits = nullptr, *m_rule_16 = nullptr,
              *m_rule_upper = nullptr, *m_rule_lower = nullptr;
    QLineEdit *m_contains_text = nullptr, *m_remove_text = nullptr, *m_replace_from = nullptr,
              *m_replace_to = nullptr, *m_not_text = nullptr;
    QComboBox *m_digit_count = nullptr;
    QComboBox *m_combine_first = nullptr, *m_combine_second = nullptr, *m_combine_target = nullptr;
    QComboBox *m_clear_column = nullptr;
    QComboBox *m_split = nullptr;
    QPushButton *m_import = nullptr, *m_undo = nullptr;
    QLabel *m_char_count = nullptr;
    std::array<QLabel *, 6> m_panels{};
    QMenu *m_popup = nullptr;
};

// The channel editor's "Web/Trunk &Catcher" for a trunk system: shows the
// Trawlex window (a new one, or the loaded one brought to the front).
TrawlexWindow *show_trawlex(QWidget *parent = nullptr);
