#pragma once
#include "core/sysqkey_status.h"
#include "scanner_link/sysqkey_link.h"

#include <QWidget>
#include <array>
#include <functional>

struct AppState;
class LiveQkeys;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The "System Quickkey Status:" page of the virtual control: the scanner's 100
// system QuickKeys as boxes, read from and sent to the scanner over the live
// link. A read sets `sysqkeys`, a send writes it from the boxes first.
class QkeyScreen : public QWidget
{
    Q_OBJECT
public:
    // `hold_shown` tells whether the display shows HOLD when a transfer starts.
    QkeyScreen(AppState &state, LiveQkeys &link, std::function<bool()> hold_shown, QWidget *parent = nullptr);

    // `sysqkeys` from the boxes: "1" ticked, "2" not.
    void maak_string();

    QCheckBox *box(int c) const { return m_boxes[size_t(c)]; }
    bool is_green(int c) const { return m_green[size_t(c)]; }

    void Read_Click();
    void Send_Click();
    void EnableAll_Click();
    void AutoEnable_Click();

private:
    void init_qkeyscreen();
    void set_green(int c, bool on);
    void set_row(int row, bool on);
    void on_read(const qsl_link::Outcome &out, const QString &reply);
    void on_sent(const qsl_link::Outcome &out);
    void exchange_started(bool started);

    AppState &m_st;
    LiveQkeys &m_link;
    std::function<bool()> m_hold_shown;
    std::array<QCheckBox *, sysqk::kKeys> m_boxes{}; // sCheck1(0..99)
    sysqk::Flags m_green{};
    sysqk::Flags m_in_use{}; // keys the last read reported "1" or "2"
    QPushButton *m_read = nullptr;
    QPushButton *m_send = nullptr;
    QLineEdit *m_reply = nullptr;
    bool m_read_once = false;
};
