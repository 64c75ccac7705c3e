#pragma once
#include <QWidget>

struct AppState;

// The channel editor window `form_freq`: the group grids of the shown system.
class FormFreq : public QWidget
{
    Q_OBJECT
public:
    explicit FormFreq(AppState &state, QWidget *parent = nullptr);
    ~FormFreq() override;

    // Switches the grids to the layout of a system class (0 conventional, 1 trunk, 2 race).
    void set_layout(int syst_class);
    // Writes the group grids to the slot's channel working file (mainform.bewaar_fdata).
    void bewaar_fdata(int slot);
    // Fills the group grids and tabs from the slot's channel working file (mainform.show_fdata).
    void show_fdata(int slot);
    // Empties the cells of group grids 0..19, row counts kept.
    void refresh_grids();
    // Checks and normalises every group grid; false when a check refused.
    bool check_memtab();

private:
    AppState &m_st;
};
