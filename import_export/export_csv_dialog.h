#pragma once
#include <QDialog>
#include <vector>

struct AppState;
class Grid;
class QRadioButton;

// The group grids the export reads: grids[i] is group i + 1 (null when
// missing), shown[i] its tab is shown.
struct ExportGroups
{
    std::vector<const Grid *> grids;
    std::vector<bool> shown;
    int active = 0; // cur_group
};

// The export dialog `exportcsv` ("Export To Csv:"): the active group or all
// shown groups of the current system into a CSV file.
class ExportCsvDialog : public QDialog
{
    Q_OBJECT
public:
    ExportCsvDialog(AppState &state, ExportGroups groups, QWidget *parent = nullptr);

    // "Ok": asks for the file, writes it and closes the dialog.
    void Command1_Click();
    // The save chooser; empty when cancelled, ".CSV" added when needed.
    QString ask_export_file();
    bool export_all() const;
    void set_export_all(bool all);

private:
    AppState &m_st;
    ExportGroups m_groups;
    QRadioButton *m_active = nullptr;
    QRadioButton *m_all = nullptr;
};

// The channel editor's "&Export CSV Data": the dialog over the editor's
// group grids, modal; nothing while the virtual control is open.
void run_exportcsv(AppState &st, ExportGroups groups, QWidget *parent = nullptr);
