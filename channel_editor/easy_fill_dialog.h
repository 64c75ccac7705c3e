#pragma once
#include "core/easy_fill.h"

#include <QDialog>

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct AppState;
namespace tableops {
class GridCopy;
}

// The Easy Fill dialog `easy2`: fills a range of the current group of the
// staging copy (see easyfill::apply). The editor copies the staging copy back
// into its grids when the dialog has closed, so Cancel does not undo an
// earlier Apply.
class Easy2 : public QDialog
{
    Q_OBJECT
public:
    // `current` is the current group's grid; its row count at opening is the
    // group's channel count for "Default".
    Easy2(AppState &state, Grid &current, tableops::GridCopy &copy, QWidget *parent = nullptr);

    easyfill::Form form() const;
    void show_form(const easyfill::Form &f);

    QPushButton *apply_button() const { return m_apply; }

public slots:
    void apply_clicked();
    void ok_clicked();
    void default_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changed();

    AppState &m_st;
    Grid &m_grid;
    tableops::GridCopy &m_copy;
    int m_group_rows = 0;

    QLineEdit *m_from = nullptr, *m_to = nullptr, *m_start = nullptr, *m_stop = nullptr, *m_tag = nullptr;
    QComboBox *m_step = nullptr, *m_lockout = nullptr, *m_tone = nullptr, *m_tlockout = nullptr, *m_att = nullptr,
              *m_mode = nullptr;
    QCheckBox *m_freq_on = nullptr, *m_stop_on = nullptr, *m_tag_on = nullptr, *m_series = nullptr,
              *m_lockout_on = nullptr, *m_tone_on = nullptr, *m_autoinc = nullptr, *m_tlockout_on = nullptr,
              *m_att_on = nullptr, *m_mode_on = nullptr;
    QLabel *m_tag_count = nullptr;
    QPushButton *m_apply = nullptr;
};
