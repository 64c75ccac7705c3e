#pragma once
#include "core/group_setup.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct AppState;

// What the dialog reads and sets in the channel editor and the main window.
// A member left empty reads as an empty caption / hidden tab and does nothing.
struct SetupGroupsHost
{
    std::function<QString(int tab)> tab_caption;
    std::function<bool(int tab)> tab_visible;
    std::function<void(int tab, const QString &caption, bool visible)> set_tab;
    std::function<void(int group_count)> groupie;        // form_freq.groupie
    std::function<void()> build_group_nodes;             // the system's group nodes
    std::function<void()> start_refresh_timer;           // the main window's one-second refresh
};

// The Setup/Enable Groups dialog `banknamen` ("Setup/Enable Groups:"): the 20
// groups of the current system at once, with bulk tools for names and
// QuickKeys. Nothing reaches the records before "Ok".
class SetupGroupsDialog : public QDialog
{
    Q_OBJECT
public:
    SetupGroupsDialog(AppState &state, SetupGroupsHost host, QWidget *parent = nullptr);

    // Race systems have no groups here, and the live windows keep it closed.
    static bool may_open(const AppState &state);
    // Setup > "&Groups" and the tree's "Edit Groups": shows the dialog modally
    // when it may open. True when it was shown.
    static bool run(AppState &state, SetupGroupsHost host, QWidget *parent = nullptr);

    QCheckBox *active_box(int i) const { return m_active[static_cast<size_t>(i)]; }
    QLineEdit *name_box(int i) const { return m_name[static_cast<size_t>(i)]; }
    QLabel *count_label(int i) const { return m_count[static_cast<size_t>(i)]; }
    QComboBox *qkey_list(int i) const { return m_qkey[static_cast<size_t>(i)]; }
    QCheckBox *lockout_box(int i) const { return m_lockout[static_cast<size_t>(i)]; }
    QLineEdit *fill_text() const { return m_fill; }
    QCheckBox *fill_series() const { return m_series; }

    groupsetup::Rows rows() const;
    void show_rows(const groupsetup::Rows &rows);

public slots:
    void select_all_clicked();
    void deselect_all_clicked();
    void clear_names_clicked();
    void default_names_clicked();
    void justify_clicked();
    void center_clicked();
    void copy_in_name_clicked();
    void clear_keys_clicked();
    void go_clicked();
    void ok_clicked();
    void cancel_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(void (*op)(groupsetup::Rows &));

    AppState &m_st;
    SetupGroupsHost m_host;
    std::array<QCheckBox *, groupsetup::kRows> m_active{};
    std::array<QLineEdit *, groupsetup::kRows> m_name{};
    std::array<QLabel *, groupsetup::kRows> m_count{};
    std::array<QComboBox *, groupsetup::kRows> m_qkey{};
    std::array<QCheckBox *, groupsetup::kRows> m_lockout{};
    QLineEdit *m_fill = nullptr;
    QLabel *m_fill_count = nullptr;
    QCheckBox *m_series = nullptr;
};
