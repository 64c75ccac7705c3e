#pragma once
#include "core/system_creator.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct AppState;

// The System Creator window `form_newsys`: names, type, groups, lines per
// group and the number of equal systems for a fresh image. "Create" hands the
// request to the main window, which replaces the image.
class FormNewsys : public QDialog
{
    Q_OBJECT
public:
    explicit FormNewsys(AppState &state, QWidget *parent = nullptr);

    // Runs the request; false keeps the window open (the user cancelled).
    std::function<bool(const creator::Request &)> on_create;

    creator::Request request() const;
    QLineEdit *name_box() const { return m_name; }
    QComboBox *type_list() const { return m_type; }
    QComboBox *group_list() const { return m_groups; }
    QComboBox *line_list() const { return m_lines; }
    QComboBox *system_list() const { return m_systems; }
    QLabel *lines_label() const { return m_lines_label; }
    QLabel *total_label() const { return m_total; }
    // The colour of the total as 0xRRGGBB.
    int total_color() const { return m_total_color; }

public slots:
    void create_clicked();
    void recompute();

private:
    AppState &m_st;
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr, *m_groups = nullptr, *m_lines = nullptr, *m_systems = nullptr;
    QCheckBox *m_testdata = nullptr;
    QLabel *m_lines_label = nullptr, *m_total = nullptr;
    int m_total_color = 0;
};
