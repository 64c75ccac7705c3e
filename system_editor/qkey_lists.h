#pragma once
#include "core/qkey_layout.h"

#include <QDialog>
#include <QTreeWidget>
#include <array>
#include <functional>

struct AppState;
class QLabel;
class QPushButton;
class QComboBox;

// One of the eleven lists of a QuickKey overview: a "Name" column whose
// entries can be dragged, several at a time, onto another list of the window.
class QkeyList : public QTreeWidget
{
    Q_OBJECT
public:
    QkeyList(int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void show_entries(const QList<qkeys::Entry> &entries);
    QList<int> selected_rows() const;

    std::function<void(int source)> on_drag_start;
    std::function<void(int source, int target)> on_drop;

    static QString mime_type();

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_index;
};

// What both overview windows share: the eleven lists, their labels, moving
// entries between them and the colour ramp of the background.
class QkeyOverviewBase : public QDialog
{
    Q_OBJECT
public:
    QkeyOverviewBase(AppState &state, QWidget *parent);

    // Moves the selected entries of list `source` to list `target` (a drop of a drag that started on `source`).
    void move_key(int source, int target);
    const qkeys::Lists &lists() const { return m_lists; }
    QkeyList *list(int i) const { return m_view[static_cast<size_t>(i)]; }
    QLabel *list_label(int i) const { return m_label[static_cast<size_t>(i)]; }
    int drag_source() const { return m_drag_source; }

protected:
    // Creates list i with its label 240 twips above it; positions in twips.
    void make_list(int i, int x, int y, int w, int h, const QString &caption);
    void show_lists();
    void paintEvent(QPaintEvent *event) override;
    static int px(int twips) { return twips / 15; }
    // A command button of 1335 x 375 twips at x, y.
    QPushButton *make_button(const char *name, const QString &caption, int x, int y);
    // The chooser's entries; a later change of the choice runs on_choose (not while filling).
    void fill_chooser(QComboBox *chooser, const QList<qkeys::Choice> &choices, std::function<void(int)> on_choose);
    bool m_filling = false;

    AppState &m_st;
    qkeys::Lists m_lists;
    int m_drag_source = -1;
    // The ramp: from `ramp_from` (fraction of the height) to the bottom (down) or to the top (!down).
    double m_ramp_from = 0.5;
    bool m_ramp_down = true;

private:
    std::array<QkeyList *, qkeys::kLists> m_view{};
    std::array<QLabel *, qkeys::kLists> m_label{};
};
