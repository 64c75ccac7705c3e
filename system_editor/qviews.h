#pragma once
#include "system_editor/qkey_lists.h"

class QComboBox;
class QListWidget;

// The QuickKey overview per system key `qviews` ("Groups per SystemQuickKey:"):
// for one system key in use, the groups of all its systems under their group
// keys. Only "Ok" writes back; choosing another key drops moves on screen.
class QViews : public QkeyOverviewBase
{
    Q_OBJECT
public:
    explicit QViews(AppState &state, QWidget *parent = nullptr);
    ~QViews() override;

    // Choosing chooser entry `entry` (0 = "Select System Qkey").
    void choose(int entry);
    void show_datas();
    void process_new_keys();

    void Ok_Click();
    void Cancel_Click();

    QComboBox *chooser() const { return m_chooser; }
    QListWidget *systems_list() const { return m_systems; }

private:
    QList<qkeys::Choice> m_choices;
    QComboBox *m_chooser = nullptr;
    QListWidget *m_systems = nullptr;
};

// The "Overview per QuickKey" commands: the window, modal; nothing while the
// virtual control or band scope holds the port.
void run_qviews(AppState &st, QWidget *parent);
