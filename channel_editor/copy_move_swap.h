#pragma once
#include "core/copy_move_swap.h"

#include <QDialog>
#include <vector>

class FormFreq;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
struct AppState;

// The copy/move/swap dialog `editmenu`: "Edit Memory Data" for single
// channel lines, "Edit Groups" for whole groups. Works on the editor's
// staging copy; the editor writes the copy back when the dialog has closed.
// Row counts of groups that change go to the grids at once.
class EditMenu : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Channels, Groups };
    EditMenu(AppState &state, FormFreq &editor, Mode mode, QWidget *parent = nullptr);

    QListWidget *source_list() const { return m_from_list; }
    QListWidget *target_list() const { return m_to_list; }
    QPushButton *apply_button() const { return m_apply; }

public slots:
    void apply_clicked();
    void ok_clicked();
    void rebuild_lists();

private:
    void changed();
    cms::Op op() const;

    AppState &m_st;
    FormFreq &m_editor;
    Mode m_mode;
    std::vector<int> m_rows;
    cms::Staging m_staging;
    std::vector<cms::ListEntry> m_entries;
    bool m_changed = false;
    bool m_quiet = false;

    QListWidget *m_from_list = nullptr, *m_to_list = nullptr;
    QRadioButton *m_current = nullptr, *m_all = nullptr;
    QRadioButton *m_copy = nullptr, *m_move = nullptr, *m_swap = nullptr;
    QCheckBox *m_tag = nullptr;
    QPushButton *m_apply = nullptr;
};
