#pragma once
#include <QWidget>

struct AppState;

// The system parameters window `form_general`.
class FormGeneral : public QWidget
{
    Q_OBJECT
public:
    explicit FormGeneral(AppState &state, QWidget *parent = nullptr);
    ~FormGeneral() override;

    // Fills the window from the system table of a slot (form_general.vulmetdata).
    void vulmetdata(int slot);
    // Writes the window's controls back into the system table (form_general.bewaar_global).
    void bewaar_global();

private:
    AppState &m_st;
};
