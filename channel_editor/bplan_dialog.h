#pragma once
#include "core/soft_bandplan.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct AppState;

// The software band plan dialog `bplan` ("Software Bandplan:"): ten rules
// that set Mode and Step of conventional channel lines by frequency range.
// "Apply" stores the rules and rewrites bplan.dat; "Ok" applies and closes.
class BplanDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BplanDialog(AppState &state, QWidget *parent = nullptr);

    QCheckBox *rule_box(int i) const { return m_rule[static_cast<size_t>(i)]; }
    QLineEdit *from_text(int i) const { return m_from[static_cast<size_t>(i)]; }
    QLineEdit *to_text(int i) const { return m_to[static_cast<size_t>(i)]; }
    QComboBox *mode_list(int i) const { return m_mode[static_cast<size_t>(i)]; }
    QComboBox *step_list(int i) const { return m_step[static_cast<size_t>(i)]; }

public slots:
    // False when bplan.dat couldn't be written (the dialog says nothing).
    bool apply_clicked();
    void ok_clicked();
    void cancel_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BplanRows rows_from_controls() const;
    void show_rows(const BplanRows &rows);

    AppState &m_st;
    std::array<QCheckBox *, SoftBandplan::kRules> m_rule{};
    std::array<QLineEdit *, SoftBandplan::kRules> m_from{};
    std::array<QLineEdit *, SoftBandplan::kRules> m_to{};
    std::array<QComboBox *, SoftBandplan::kRules> m_mode{};
    std::array<QComboBox *, SoftBandplan::kRules> m_step{};
};
