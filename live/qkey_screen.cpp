/*
 * Shows the scanner's system QuickKeys as a ten-by-ten grid of check boxes and moves their state
 * to and from the scanner through LiveQkeys. Read_Click starts a read, and the link's read_done
 * signal lands in on_read, which ticks the boxes, turns the keys reported off green and records
 * which keys are in use. Send_Click first rewrites `sysqkeys` from the boxes through maak_string,
 * and send_done lands in on_sent. While a transfer runs both buttons are disabled, and Send is
 * refused until one read has succeeded.
 */
#include "live/qkey_screen.h"
#include "live/live_controls.h"

#include "core/appstate.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "scanner_link/live_qkeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kReportedOffGreen(0xC0, 0xFF, 0xC0); // reported off
const QColor kGrey(0xE0, 0xE0, 0xE0);

} // namespace

// `hold_shown` may be empty; the clicks then pass false to the link.
QkeyScreen::QkeyScreen(AppState &state, LiveQkeys &link, std::function<bool()> hold_shown, QWidget *parent)
    : QWidget(parent), m_st(state), m_link(link), m_hold_shown(std::move(hold_shown))
{
    setObjectName(QStringLiteral("qkey_screen"));
    init_qkeyscreen();
    connect(&m_link, &LiveQkeys::read_done, this, &QkeyScreen::on_read);
    connect(&m_link, &LiveQkeys::send_done, this, &QkeyScreen::on_sent);
}

void QkeyScreen::init_qkeyscreen()
{
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Box c sits at row c / 10, column c % 10, so box 37 is in row 3, column 7, and its tip reads
    // 38.
    for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 10; ++k) {
            const int c = 10 * r + k;
            // Captions 1..9, 0 / 11..19, 10 / ...: the key; the tip is its place.
            const QString caption = sysqk::box_caption(c);
            QCheckBox *b = widgets::check(QStringLiteral("sCheck1(%1)").arg(c), caption, this);
            b->setToolTip(QString::number(c + 1));
            b->setAccessibleName(QStringLiteral("QuickKey %1").arg(caption));
            m_boxes[size_t(c)] = b;
            set_green(c, false);
            grid->addWidget(b, r, k);
        }
        // Each row ends with On and Off buttons in columns 10 and 11, which tick or clear just
        // that row's ten boxes.
        QPushButton *on = widgets::button(QStringLiteral("sCommand1(%1)").arg(r), QStringLiteral("On"), this);
        QPushButton *off = widgets::button(QStringLiteral("sCommand2(%1)").arg(r), QStringLiteral("Off"), this);
        on->setAccessibleName(QStringLiteral("Row %1 On").arg(r + 1));
        off->setAccessibleName(QStringLiteral("Row %1 Off").arg(r + 1));
        connect(on, &QPushButton::clicked, this, [this, r] { set_row(r, true); });
        connect(off, &QPushButton::clicked, this, [this, r] { set_row(r, false); });
        grid->addWidget(on, r, 10);
        grid->addWidget(off, r, 11);
    }
    root->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    m_read = widgets::button(QStringLiteral("qk_read"), QStringLiteral("Read from Scanner"), this);
    m_send = widgets::button(QStringLiteral("qk_send"), QStringLiteral("Send To Scanner"), this);
    QPushButton *all = widgets::button(QStringLiteral("qk_all"), QStringLiteral("Enable All"), this);
    QPushButton *autoen = widgets::button(QStringLiteral("qk_auto"), QStringLiteral("Auto Enable Qkeys"), this);
    // Send follows a read: the boxes then stand for what the scanner holds.
    m_send->setEnabled(false);
    connect(m_read, &QPushButton::clicked, this, &QkeyScreen::Read_Click);
    connect(m_send, &QPushButton::clicked, this, &QkeyScreen::Send_Click);
    connect(all, &QPushButton::clicked, this, &QkeyScreen::EnableAll_Click);
    connect(autoen, &QPushButton::clicked, this, &QkeyScreen::AutoEnable_Click);
    for (QPushButton *b : {m_read, m_send, all, autoen})
        buttons->addWidget(b);
    buttons->addStretch();
    root->addLayout(buttons);

    m_reply = widgets::edit(QStringLiteral("qk_reply"), this);
    m_reply->setReadOnly(true);
    m_reply->setAccessibleName(QStringLiteral("QuickKey status read"));
    auto *reply_label = new QLabel(QStringLiteral("Read:"), this);
    reply_label->setBuddy(m_reply);
    auto *reply_row = new QHBoxLayout;
    reply_row->addWidget(reply_label);
    reply_row->addWidget(m_reply, 1);
    root->addLayout(reply_row);
    root->addStretch();
}

void QkeyScreen::set_green(int c, bool on)
{
    // Keeps m_green, which is_green reports, in step with the colour: green for a key reported
    // off, grey otherwise.
    m_green[size_t(c)] = on;
    m_boxes[size_t(c)]->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; }").arg((on ? kReportedOffGreen : kGrey).name()));
}

void QkeyScreen::set_row(int row, bool on)
{
    // Row r covers boxes 10r to 10r + 9, so row 2 is boxes 20 to 29.
    for (int c = 10 * row; c < 10 * row + 10; ++c)
        m_boxes[size_t(c)]->setChecked(on);
}

void QkeyScreen::maak_string()
{
    // Only the ticks count; the green marks and the in-use flags from the last read never reach
    // the string.
    sysqk::Flags ticked{};
    for (int c = 0; c < sysqk::kKeys; ++c)
        ticked[size_t(c)] = m_boxes[size_t(c)]->isChecked();
    m_st.image.sysqkeys = sysqk::make_string(ticked);
}

void QkeyScreen::EnableAll_Click()
{
    for (QCheckBox *b : m_boxes)
        b->setChecked(true);
}

// Before any successful read m_in_use is all false, so this clears every box.
void QkeyScreen::AutoEnable_Click()
{
    // Every key the scanner reported in use, whether it was on or off.
    for (int c = 0; c < sysqk::kKeys; ++c)
        m_boxes[size_t(c)]->setChecked(m_in_use[size_t(c)]);
}

void QkeyScreen::exchange_started(bool started)
{
    // A request the link refused leaves both buttons as they were; an accepted one disables them
    // until on_read or on_sent enables them again.
    if (!started)
        return;
    m_read->setEnabled(false);
    m_send->setEnabled(false);
}

void QkeyScreen::Read_Click()
{
    // A click while a transfer runs is dropped, not queued.
    if (m_link.busy())
        return;
    exchange_started(m_link.read(m_hold_shown && m_hold_shown()));
}

void QkeyScreen::Send_Click()
{
    // Before a successful read the boxes hold no scanner state, so nothing is sent.
    if (m_link.busy() || !m_read_once)
        return;
    // The string is written to `sysqkeys` first, and that same value is what gets sent.
    maak_string();
    exchange_started(m_link.send(m_st.image.sysqkeys, m_hold_shown && m_hold_shown()));
}

void QkeyScreen::on_read(const qsl_link::Outcome &out, const QString &reply)
{
    // Read comes back whatever the outcome, because exchange_started disabled it.
    m_read->setEnabled(true);
    if (!out.ok) {
        // Boxes, status and Send stay as they were.
        m_send->setEnabled(m_read_once);
        ui::msgbox(out.message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        return;
    }
    m_reply->setText(reply);
    // `sysqkeys` takes the raw read status, and the ticks, green marks and in-use flags are all
    // derived from that same text.
    m_st.image.sysqkeys = out.status;
    const sysqk::Flags ticked = sysqk::ticked_from_read(out.status);
    const sysqk::Flags off = live_qkeys::reported_off(out.status);
    m_in_use = sysqk::used_from_read(out.status);
    for (int c = 0; c < sysqk::kKeys; ++c) {
        m_boxes[size_t(c)]->setChecked(ticked[size_t(c)]);
        set_green(c, off[size_t(c)]);
    }
    m_read_once = true;
    m_send->setEnabled(true);
}

void QkeyScreen::on_sent(const qsl_link::Outcome &out)
{
    // A failed send leaves the boxes and `sysqkeys` as they were before sending; only the message
    // tells the user.
    m_read->setEnabled(true);
    m_send->setEnabled(true);
    if (!out.ok)
        ui::msgbox(out.message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
}
