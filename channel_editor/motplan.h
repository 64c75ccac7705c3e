#pragma once
#include "core/motorola_plan.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
struct AppState;

// The Motorola custom band plan dialog `motplan` ("Motorola Custom Plan:"):
// the six rows of the current system's band plan, three presets, "Ok"
// stores the rows into the image (no file, no changed mark), "Cancel" drops them.
class Motplan : public QDialog
{
    Q_OBJECT
public:
    explicit Motplan(AppState &state, QWidget *parent = nullptr);

    QLineEdit *lower_text(int r) const { return m_lower[static_cast<size_t>(r)]; }
    QLineEdit *upper_text(int r) const { return m_upper[static_cast<size_t>(r)]; }
    QComboBox *step_list(int r) const { return m_step[static_cast<size_t>(r)]; }
    QLineEdit *offset_text(int r) const { return m_offset[static_cast<size_t>(r)]; }

public slots:
    void load_preset(motplan::Preset preset);
    void ok_clicked();
    void cancel_clicked();

private:
    motplan::Rows rows_from_controls() const;
    void show_rows(const motplan::Rows &rows);

    AppState &m_st;
    std::array<QLineEdit *, motplan::kRows> m_lower{};
    std::array<QLineEdit *, motplan::kRows> m_upper{};
    std::array<QComboBox *, motplan::kRows> m_step{};
    std::array<QLineEdit *, motplan::kRows> m_offset{};
};
