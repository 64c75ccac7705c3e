#pragma once
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
struct AppState;

// The "Software Setup:" dialog `softset`: the software options, the default
// number of groups, the start-up profile switch and the two folders.
class SoftSet : public QDialog
{
    Q_OBJECT
public:
    explicit SoftSet(AppState &state, QWidget *parent = nullptr);

    QCheckBox *option_box(int option) const { return m_box[option]; }
    QLabel *datadir_label() const { return m_datadir; }
    QLabel *uasddir_label() const { return m_uasddir; }
    QComboBox *groups_list() const { return m_groups; }
    QCheckBox *loadlast_box() const { return m_loadlast; }
    QTabWidget *tabs() const { return m_tabs; }

    // Called with a folder chosen for "Default Path For Files:" (the system
    // parameters window shows it at once).
    std::function<void(const QString &)> on_datadir_shown;

public slots:
    void ok_clicked();
    void cancel_clicked();
    void browse_datadir();
    void browse_uasddir();

private:
    void box_clicked();

    AppState &m_st;
    std::array<QCheckBox *, 20> m_box{};
    bool m_applying = false;
    QCheckBox *m_loadlast = nullptr;
    QComboBox *m_groups = nullptr;
    QLabel *m_datadir = nullptr;
    QLabel *m_uasddir = nullptr;
    QTabWidget *m_tabs = nullptr;
};

// The data folder dialog `setup_datadir` ("Select Default Path For Scanner Files:").
class SetupDatadir : public QDialog
{
    Q_OBJECT
public:
    explicit SetupDatadir(AppState &state, QWidget *parent = nullptr);
    QLabel *datadir_label() const { return m_label; }

    // Called with the new data folder (the system parameters window shows it).
    std::function<void(const QString &)> on_datadir_shown;

public slots:
    void browse();

private:
    AppState &m_st;
    QLabel *m_label = nullptr;
};
