#pragma once
#include "core/sysqkey_status.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

struct AppState;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class LinkSession;

// The system quick-key status dialog `form_sysqkeys` ("System Quickkeys "):
// the on/off status of the 100 system quick keys, the keys systems use, and
// the exchange of the status with the scanner over the dialog's own port.
// Its effect is the new value of sysqkeys (Ok, Read, Send); nothing else of
// the image changes.
class FormSysqkeys : public QDialog
{
    Q_OBJECT
public:
    explicit FormSysqkeys(AppState &state, QWidget *parent = nullptr);
    ~FormSysqkeys() override;

    QCheckBox *box(int c) const { return m_boxes.at(size_t(c)); }
    // The box marks a key that systems use (green background).
    bool is_green(int c) const { return m_green.at(size_t(c)); }
    sysqk::Flags ticked() const;
    QStringList listed_systems() const;
    QString shown_key_text() const;
    bool scanner_buttons_shown() const;
    bool busy() const { return m_busy; }

    void maak_string();
    void row_on(int row);
    void row_off(int row);
    void AutoEnable_Click();
    void Read_Click();
    void Send_Click();
    void Ok_Click();
    // The mouse over box c: the key label, then the system list after 500 ms.
    void point_at(int c);
    // Timer1: the systems of the key shown.
    void list_systems();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void set_green(int c, bool on);
    bool connect_scanner();
    void tell(const QString &text);
    void finish_exchange();
    void enable_buttons(bool on);

    AppState &m_st;
    std::unique_ptr<LinkSession> m_link;
    std::array<QCheckBox *, sysqk::kKeys> m_boxes{};
    sysqk::Flags m_green{};
    int m_shown_key = -1;
    bool m_busy = false;
    bool m_close_pending = false;
    QTimer m_timer1;

    QLabel *m_key_label = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_read = nullptr, *m_send = nullptr, *m_auto = nullptr, *m_cancel = nullptr, *m_ok = nullptr;
};

// Opens the dialog modally; nothing while the virtual control or the band
// scope holds the port (live_open).
void run_sysqkeys_dialog(AppState &state, QWidget *parent);
