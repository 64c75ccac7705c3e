#pragma once
#include <QMainWindow>

struct AppState;

// The main window `mainform`: parent of every editor window.
class MainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainForm(AppState &state, QWidget *parent = nullptr);
    ~MainForm() override;

    // The start-up sequence; shows the window.
    void startup();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState &m_st;
};
