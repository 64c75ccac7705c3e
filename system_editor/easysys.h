#pragma once
#include "core/change_all.h"

#include <QDialog>
#include <functional>

struct AppState;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The change-all dialog `easysys` ("Change System Settings:"): channel delay,
// hold time, data skip and lockout of every system slot in one step. What Apply
// wrote is handed to `on_applied`, which puts it into the system parameters
// window so that the next store of the shown system keeps it.
class Easysys : public QDialog
{
    Q_OBJECT
public:
    using AppliedHook = std::function<void(const change_all::Applied &)>;
    Easysys(AppState &state, AppliedHook on_applied, QWidget *parent = nullptr);

    QCheckBox *Check1() const { return m_set_hold; } // "Set System Hold Time:"
    QCheckBox *Check2() const { return m_set_delay; } // "Set Channel Delay Time:"
    QCheckBox *Check3() const { return m_set_dataskip; } // "Set Dataskip:"
    QCheckBox *Check5() const { return m_set_lockout; } // "Set Lockout:"
    QLineEdit *Text1() const { return m_hold; }
    QLineEdit *Text2() const { return m_delay; }
    QComboBox *Combo2() const { return m_dataskip; }
    QComboBox *Combo3() const { return m_lockout; }

    void Command1_Click(); // "Apply"
    void Command2_Click(); // "Ok"
    void Command3_Click(); // "Cancel"

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    change_all::Choice choice() const;

    AppState &m_st;
    AppliedHook m_on_applied;
    QCheckBox *m_set_hold = nullptr, *m_set_delay = nullptr, *m_set_dataskip = nullptr, *m_set_lockout = nullptr;
    QLineEdit *m_hold = nullptr, *m_delay = nullptr;
    QComboBox *m_dataskip = nullptr, *m_lockout = nullptr;
};

// Puts what Apply wrote into the system parameters window (form_general):
// the hold-time bar HScroll1 (and so its box Text6), the delay list Combo1,
// "Data Skip" Check2(2) and "Lockout System" Check2(0). Controls are found by
// name; a missing one is skipped.
void show_in_general(QWidget *form_general, const change_all::Applied &applied);

// Opens the dialog modally; nothing while the virtual control or the band
// scope holds the port (live_open). `on_applied` may be empty.
void run_change_all(AppState &state, QWidget *parent, Easysys::AppliedHook on_applied);
