#pragma once
#include "platform/table_source.h"
#include "platform/twips.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

// Qt model and view over a table of text cells (TableSource, such as the
// program's Grid). The fixed heading row and fixed column become the view's
// headers; every other cell is an item. Widths are
// kept in twips in the grid and shown at 15 twips per pixel; a width of 0
// hides the column.

class GridModel : public QAbstractTableModel, public TableSource::Listener
{
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void set_grid(TableSource *grid);
    TableSource *grid() const { return m_grid; }
    // Cells are read-only unless this is set; then an edit writes the grid.
    void set_editable(bool on) { m_editable = on; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Grid cell of a model index and back.
    int grid_row(int model_row) const;
    int grid_col(int model_col) const;

signals:
    void selection_set();   // the grid's selection was set by code
    void widths_set();
    void top_row_set();

private:
    void grid_cells_changed(int top, int left, int bottom, int right) override;
    void grid_reset_begin() override;
    void grid_reset_end() override;
    void grid_selection_changed() override;
    void grid_widths_changed() override;
    void grid_top_row_changed() override;
    void grid_destroyed() override;

    TableSource *m_grid = nullptr;
    bool m_editable = false;
    int m_resetting = 0;
};

class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    // Shows another grid (nullptr: none); widths, selection and top row follow it.
    void set_grid(TableSource *grid);
    TableSource *grid() const { return m_model->grid(); }
    GridModel *grid_model() const { return m_model; }

    // Reads the grid's widths, selection and top row into the view.
    void apply_widths();
    void apply_selection();
    void apply_top_row();

    // Input hooks for a window that handles the grid's keys and mouse itself.
    // A key hook returning true takes the key from the view; the mouse and
    // focus hooks run after the view's own handling (selection already moved).
    std::function<bool(QKeyEvent *)> key_press_hook;
    std::function<void(QKeyEvent *)> key_release_hook;
    std::function<void(QMouseEvent *)> mouse_press_hook, mouse_move_hook, mouse_release_hook, double_click_hook;
    std::function<void()> focus_in_hook;

    // Ctrl+Tab and Ctrl+Shift+Tab take the focus out of a grid, as in any
    // Qt table; plain Tab stays the grid's own cell walk.
    static bool is_leave_key(const QKeyEvent *event);
    // For such a key: hands the focus to the next (with Shift the previous)
    // widget of the window's tab order after the grid. An in-place editor
    // that has the focus gives it up first, so that it commits as when any
    // other widget takes the focus.
    void leave_grid(const QKeyEvent *event);

signals:
    // The user moved the selection (mouse or keys).
    void user_selection_changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void take_selection();
    void take_width(int logical, int new_px);
    void take_top_row(int value);

    GridModel *m_model;
    bool m_syncing = false;
};
