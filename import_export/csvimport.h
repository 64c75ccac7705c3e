#pragma once
#include "import_export/csv_mapper.h"

#include <QMainWindow>
#include <array>

struct AppState;
class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

// The CSV Mapper workbench `csvimport`: a text file or the clipboard goes into
// a grid, lines that don't look like channel data stay out, and the user
// reshapes the cells and copies them (TAB between cells, CR between rows) for
// the channel editor's Paste. It never touches the image.
class CsvImport : public QMainWindow
{
    Q_OBJECT
public:
    explicit CsvImport(AppState &state, QWidget *parent = nullptr);
    ~CsvImport() override;

    CsvMapper &mapper() { return m_map; }
    Grid &trunkgrid() { return m_map.trunkgrid; }
    GridView *grid_view() const { return m_view; }
    QLineEdit *text7() const { return m_cell_editor; }

    // File menu.
    void mnu_new_Click();
    void mnu_open_Click();
    void mnu_clipboard_Click();
    void mnu_save_Click();
    // Edit menu and the right-click menu.
    void copy_grid_clip();
    void cut_grid_clip();
    void paste_grid_clip();
    void select_all();
    void delete_cells();
    void remove_selected_lines();
    void fill_down();
    void remove_empty_lines();
    void add_column();
    void apply_click();
    // Double-click in the grid (Text7 editor or the column sort).
    void grid_double_click();
    // Double-click on a column's header cell: the column's rows sorted.
    void header_double_click(int col);
    void statbar();

    // The line rules as the controls hold them.
    csvmap::LineRules line_rules() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build_menus();
    QWidget *build_panel();
    void restore_position();
    void store_position();
    void lay_out();
    void place_text7();
    void commit_text7();
    void selection_moved();

    AppState &m_st;
    CsvMapper m_map;
    GridView *m_view = nullptr;
    QWidget *m_central = nullptr;
    QPushButton *m_add_column = nullptr;
    QWidget *m_panel = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::array<QCheckBox *, 5> m_check{};
    QComboBox *m_digits = nullptr;
    QLineEdit *m_string = nullptr;
    std::array<QRadioButton *, 3> m_option{};
    QLineEdit *m_find = nullptr;
    QLineEdit *m_by = nullptr;
    QLineEdit *m_cell_editor = nullptr;
    int m_edit_row = -1, m_edit_col = -1;
    QMenu *m_popup = nullptr;
    std::array<QLabel *, 6> m_panels{};
};

// Shows the one CSV Mapper window (created on first use, modeless) and returns
// it. The main window's "CSV Files" calls it only while no live window holds
// the port; the channel editor's "CSV File" always.
CsvImport *run_csv_mapper(AppState &st, QWidget *parent);
