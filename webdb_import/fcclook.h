#pragma once
#include <QDialog>

struct AppState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The FCC lookup window `fcclook`: opens the licence database's frequency
// search for one state and one frequency in the user's browser.
class FccLook : public QDialog
{
    Q_OBJECT
public:
    explicit FccLook(AppState &state, QWidget *parent = nullptr);

    // "Go": nothing for an empty frequency; a message for one that is not a
    // frequency in MHz; else the search page in the browser.
    void go_Click();
    QString address() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void store_state();

    AppState &m_st;
    QComboBox *m_state = nullptr;
    QLineEdit *m_freq = nullptr;
    QPushButton *m_go = nullptr;
    QLabel *m_address = nullptr;
};

// Shows the one FCC lookup window (created on first use, modeless).
FccLook *open_fcclook(AppState &state, QWidget *parent);
