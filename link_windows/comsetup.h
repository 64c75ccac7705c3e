#pragma once
#include "scanner_link/comsetup_rules.h"

#include <QDialog>
#include <array>
#include <memory>

struct AppState;
class LinkSession;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The serial port set-up `comsetup` ("RS232C setup:"): port and speed of every
// serial window, the UBCD396T variant, and the autodetect. Autodetect sets
// comport and baudrate at once; com246.ini and the setting usbc change only on Ok.
class Comsetup : public QDialog
{
    Q_OBJECT
public:
    explicit Comsetup(AppState &state, QWidget *parent = nullptr);
    ~Comsetup() override;

    // Tries every port 1..99 and marks com1..com8 blue (opens) or red (doesn't).
    void scanports();
    const comsetup::Availability &availability() const { return m_avail; }

    void Command1_Click(); // Ok
    void Command2_Click(); // Cancel
    void Command3_Click(); // AutoDetect Scanner
    void Command4_Click(); // Open DeviceManager

    QRadioButton *option3d1(int i) const { return m_option[static_cast<size_t>(i)]; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select_port(int port);
    void select_speed(int baud);
    int chosen_port() const; // 0 when no option is chosen

    AppState &m_st;
    std::unique_ptr<LinkSession> m_link;
    comsetup::Availability m_avail{};
    bool m_busy = false;

    std::array<QRadioButton *, 9> m_option{};
    QLineEdit *m_other_port = nullptr;
    QComboBox *m_speed = nullptr;
    QCheckBox *m_usbc_model = nullptr;
    QPushButton *m_ok = nullptr, *m_cancel = nullptr, *m_detect = nullptr, *m_devmgr = nullptr;
    QPlainTextEdit *m_instructions = nullptr;
};
