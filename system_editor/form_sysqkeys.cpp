/*
 * Runs the modal dialog that shows and edits the status of the system quick keys, one check box
 * per key, ten boxes to a row. The constructor fills the boxes from the image's sysqkeys string
 * and paints green the keys that systems use. Hovering a box names its key at once, and lists that
 * key's systems once Timer1 fires. Ok and Send write the boxes back into sysqkeys through
 * maak_string, and Read replaces them from the scanner. During an exchange m_busy blocks the other
 * commands and defers any close until finish_exchange runs.
 */
#include "system_editor/form_sysqkeys.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "scanner_link/protocol.h"
#include "scanner_link/link_session.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The window's measures are kept in twips; 15 twips make a pixel.
QRect twips_rect(int left, int top, int width, int height) { return {twips_px(left), twips_px(top), twips_px(width), twips_px(height)}; }

const QColor kGreen(192, 255, 192);
const QColor kCyan(192, 255, 255);

using widgets::BusyPointer;

using widgets::BusyFlag;

void paint_background(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

} // namespace

FormSysqkeys::FormSysqkeys(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state), m_link(std::make_unique<LinkSession>(state))
{
    setObjectName(QStringLiteral("form_sysqkeys"));
    setWindowTitle(QStringLiteral("System Quickkeys "));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips_px(10470), twips_px(4770));
    paint_background(this, Qt::white);
    forms::register_form(this);

    auto *frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("System Quickkeys Preset Status:"), this);
    frame->setGeometry(twips_rect(60, 60, 10335, 4155));

    // Boxes and row buttons: box c shows position c+1 of the status string.
    const sysqk::Flags ticks = sysqk::ticked_from(m_st.image.sysqkeys);
    // Green marks keys that systems in the image use; it is worked out once here and changes again
    // only after a successful Read.
    const sysqk::Flags used = sysqk::used_boxes(m_st.image, m_st.max_systems());
    for (int c = 0; c < sysqk::kKeys; ++c) {
        // Ten boxes per row, so box 37 is row 3, column 7, placed at left 300 + 600*7 = 4500 and
        // top 420 + 300*3 = 1320 twips.
        const int r = c / 10, col = c % 10;
        auto *b = widgets::check(QStringLiteral("Check1(%1)").arg(c), sysqk::box_caption(c), frame);
        b->setAccessibleName(QStringLiteral("Quickkey %1").arg(b->text()));
        b->setToolTip(QString::number(c + 1));
        b->setGeometry(twips_rect(300 + 600 * col, 420 + 300 * r, 555, 195));
        b->setChecked(ticks[size_t(c)]);
        // eventFilter reads this property back to learn which box the mouse is over; widgets
        // without it are ignored.
        b->setProperty("box", c);
        // Without mouse tracking, MouseMove would reach the filter only while a button is held.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        m_boxes[size_t(c)] = b;
        set_green(c, used[size_t(c)]);
    }
    // Row r's On and Off buttons line up with boxes 10r to 10r+9 and set all ten at once.
    for (int r = 0; r < 10; ++r) {
        auto *on = widgets::dialog_button(QStringLiteral("on(%1)").arg(r), QStringLiteral("On"), frame);
        on->setAccessibleName(QStringLiteral("Row %1 On").arg(r + 1));
        on->setGeometry(twips_rect(6400, 360 + 300 * r, 435, 255));
        paint_background(on, kCyan);
        auto *off = widgets::dialog_button(QStringLiteral("off(%1)").arg(r), QStringLiteral("Off"), frame);
        off->setAccessibleName(QStringLiteral("Row %1 Off").arg(r + 1));
        off->setGeometry(twips_rect(7000, 360 + 300 * r, 435, 255));
        connect(on, &QPushButton::clicked, this, [this, r] { row_on(r); });
        connect(off, &QPushButton::clicked, this, [this, r] { row_off(r); });
    }

    auto *vline = new QFrame(frame);
    vline->setFrameShape(QFrame::VLine);
    vline->setGeometry(twips_rect(7560, 120, 15, 3960));
    auto *hline = new QFrame(frame);
    hline->setFrameShape(QFrame::HLine);
    hline->setGeometry(twips_rect(60, 3480, 7500, 15));

    auto *note1 =
        widgets::label(QStringLiteral("Label1"),
                       QStringLiteral("Green background: One or more systems are assigned to this QuickKey."), frame);
    paint_background(note1, kGreen);
    note1->move(twips_px(180), twips_px(3600));
    note1->adjustSize();
    auto *note2 = widgets::label(
        QStringLiteral("Label2"),
        QStringLiteral("Move mouse over System QuickKey to see systems assigned to that quickkey."), frame);
    note2->move(twips_px(180), twips_px(3840));
    note2->adjustSize();

    auto *heading = widgets::label(QStringLiteral("Label3"), QStringLiteral("Systems assigned to Qkey: "), frame);
    heading->move(twips_px(7740), twips_px(180));
    heading->adjustSize();
    m_key_label = widgets::label(QStringLiteral("Label4"), QStringLiteral("--"), frame,
                                 QStringLiteral("Systems assigned to Qkey: "));
    m_key_label->setGeometry(twips_rect(9720, 180, 600, 240));

    m_list = widgets::list(QStringLiteral("List1"), frame, QStringLiteral("Systems assigned to Qkey: "));
    m_list->setToolTip(QStringLiteral("Systemlist, click Qkeynumber to see list of systems"));
    m_list->setGeometry(twips_rect(7740, 480, 2475, 3570));

    // A caption wider than its place in twips widens the button and moves
    // the next ones along the row.
    int next_x = 0;
    // Each button starts at its twips position or at next_x, whichever lies further right, and is
    // at least its caption's width plus 16 pixels. Example: a 120-pixel button whose caption needs
    // 110 pixels becomes 126 wide, so at left 4 its right() is 129 and the next button starts no
    // earlier than 134.
    auto button = [this, &next_x](const char *name, const QString &caption, int left, int width) {
        auto *b = widgets::dialog_button(QString::fromLatin1(name), caption, this);
        QRect r = twips_rect(left, 4320, width, 315);
        r.moveLeft(qMax(r.left(), next_x));
        r.setWidth(qMax(r.width(), b->fontMetrics().horizontalAdvance(caption) + 16));
        b->setGeometry(r);
        next_x = r.right() + 5;
        return b;
    };
    m_read = button("Command1", QStringLiteral("Read From Scanner"), 60, 1800);
    m_send = button("Command2", QStringLiteral("Send To Scanner"), 1920, 1800);
    m_auto = button("Command3", QStringLiteral("AutoEnable  Qkeys"), 4620, 1800);
    m_cancel = button("Command4", QStringLiteral("Cancel"), 6480, 720);
    m_ok = button("Command5", QStringLiteral("Ok"), 7260, 720);

    // A setting only a person edits by hand hides the scanner exchange.
    const bool hide = num::val(m_st.settings->get_setting(QStringLiteral("qkeysrs"), QStringLiteral("0x"))) != 0;
    // Only Read and Send are hidden; AutoEnable, Cancel and Ok stay, so the boxes can still be
    // edited and kept.
    m_read->setVisible(!hide);
    m_send->setVisible(!hide);

    connect(m_read, &QPushButton::clicked, this, &FormSysqkeys::Read_Click);
    connect(m_send, &QPushButton::clicked, this, &FormSysqkeys::Send_Click);
    connect(m_auto, &QPushButton::clicked, this, &FormSysqkeys::AutoEnable_Click);
    // Cancel goes through the reject override, which defers the close while an exchange runs.
    connect(m_cancel, &QPushButton::clicked, this, &FormSysqkeys::reject);
    connect(m_ok, &QPushButton::clicked, this, &FormSysqkeys::Ok_Click);

    // Single shot, so the list is filled once per start; point_at starts it again only when the
    // key under the mouse changes.
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &FormSysqkeys::list_systems);
}

// Leaves program mode on every way out, including a dialog closed while the link is still open
// after a failed connect.
FormSysqkeys::~FormSysqkeys() { m_link->leave_program_mode(); }

sysqk::Flags FormSysqkeys::ticked() const
{
    sysqk::Flags f{};
    for (int c = 0; c < sysqk::kKeys; ++c)
        f[size_t(c)] = m_boxes[size_t(c)]->isChecked();
    return f;
}

QStringList FormSysqkeys::listed_systems() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

QString FormSysqkeys::shown_key_text() const { return m_key_label->text(); }

bool FormSysqkeys::scanner_buttons_shown() const { return !m_read->isHidden() && !m_send->isHidden(); }

// m_green keeps the colour as a flag so that AutoEnable_Click and is_green can read it back
// without inspecting the palette.
void FormSysqkeys::set_green(int c, bool on)
{
    m_green[size_t(c)] = on;
    paint_background(m_boxes[size_t(c)], on ? kGreen : QColor(Qt::white));
}

// Used by Ok and Send; the boxes overwrite the whole status string.
void FormSysqkeys::maak_string() { m_st.image.sysqkeys = sysqk::make_string(ticked()); }

void FormSysqkeys::row_on(int row)
{
    for (int c = 10 * row; c < 10 * row + 10; ++c)
        m_boxes[size_t(c)]->setChecked(true);
}

void FormSysqkeys::row_off(int row)
{
    for (int c = 10 * row; c < 10 * row + 10; ++c)
        m_boxes[size_t(c)]->setChecked(false);
}

// Ticks exactly the green boxes and unticks every other box, so earlier manual choices are lost.
void FormSysqkeys::AutoEnable_Click()
{
    for (int c = 0; c < sysqk::kKeys; ++c)
        m_boxes[size_t(c)]->setChecked(m_green[size_t(c)]);
}

void FormSysqkeys::point_at(int c)
{
    // Guards against a property value outside the box range.
    if (c < 0 || c >= sysqk::kKeys)
        return;
    // Box c is position c+1 of the status string, and key_at_position maps that position to the
    // key number shown.
    const int key = sysqk::key_at_position(c + 1);
    m_key_label->setText(QString::number(key));
    // m_shown_key starts at -1, so the first hover always starts the timer. Moving across several
    // keys restarts it each time, so only the last key's systems get listed, 500 ms after reaching
    // it.
    if (key != m_shown_key) {
        m_shown_key = key;
        m_timer1.start(timing::ms(500));
    }
}

void FormSysqkeys::list_systems()
{
    // Stops the timer too, for the case where the list is filled directly rather than by the
    // timeout.
    m_timer1.stop();
    m_list->clear();
    m_list->addItems(sysqk::systems_of_key(m_st.image, m_st.max_systems(), m_shown_key));
}

bool FormSysqkeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const QVariant c = watched->property("box");
        if (c.isValid())
            point_at(c.toInt());
    }
    // The event is always passed on, so the boxes keep their normal hover and click behaviour.
    return QDialog::eventFilter(watched, event);
}

void FormSysqkeys::tell(const QString &text) { ui::msgbox(text, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this); }

void FormSysqkeys::enable_buttons(bool on)
{
    // Cancel is left out so the user can still ask to close during an exchange.
    for (QPushButton *b : {m_read, m_send, m_auto, m_ok})
        b->setEnabled(on);
}

bool FormSysqkeys::connect_scanner()
{
    // Returns false on failure so the caller skips the exchange and shows no second message.
    const qsl_link::Connect result = m_link->enter_program_mode();
    if (result == qsl_link::Connect::Ok)
        return true;
    // After "not connected" the port stays open until the next exchange or the dialog closes.
    tell(lockout::connect_error_text(result));
    return false;
}

void FormSysqkeys::Read_Click()
{
    // The exchange lets events run, so a second click could otherwise start a nested exchange.
    if (m_busy)
        return;
    bool connected = false;
    qsl_link::Outcome out;
    {
        BusyFlag busy(m_busy);
        CommandBusyScope scope(m_st);
        enable_buttons(false);
        connected = connect_scanner();
        if (connected) {
            BusyPointer pointer;
            out = m_link->read_quickkeys();
            m_link->leave_program_mode();
        }
    }
    // Nothing is applied unless the connection succeeded and the read reported ok.
    if (connected && out.ok) {
        m_st.image.sysqkeys = out.status;
        // Ticks and green now come from the status the scanner returned, not from the systems in
        // the image.
        const sysqk::Flags ticks = sysqk::ticked_from_read(out.status);
        const sysqk::Flags used = sysqk::used_from_read(out.status);
        for (int c = 0; c < sysqk::kKeys; ++c) {
            m_boxes[size_t(c)]->setChecked(ticks[size_t(c)]);
            set_green(c, used[size_t(c)]);
        }
    } else if (connected) {
        // A failed read changes neither the boxes nor the status.
        tell(out.message);
    }
    finish_exchange();
}

void FormSysqkeys::Send_Click()
{
    if (m_busy)
        return;
    bool connected = false;
    qsl_link::Outcome out;
    {
        BusyFlag busy(m_busy);
        CommandBusyScope scope(m_st);
        enable_buttons(false);
        connected = connect_scanner();
        if (connected) {
            // The status takes the boxes now, whatever the scanner answers.
            maak_string();
            BusyPointer pointer;
            out = m_link->write_quickkeys(m_st.image.sysqkeys);
            m_link->leave_program_mode();
        }
    }
    // A failed connect has already shown its own message, so only a failed write is reported here.
    if (connected && !out.ok)
        tell(out.message);
    finish_exchange();
}

void FormSysqkeys::finish_exchange()
{
    // While m_busy is still set the buttons stay disabled and any pending close waits.
    if (m_busy)
        return;
    enable_buttons(true);
    // Carries out a Cancel or window close that arrived while the exchange ran.
    if (m_close_pending) {
        m_close_pending = false;
        reject();
    }
}

void FormSysqkeys::Ok_Click()
{
    // Ignored during an exchange, even when called directly rather than through the disabled
    // button.
    if (m_busy)
        return;
    maak_string();
    m_link->leave_program_mode();
    accept();
}

void FormSysqkeys::reject()
{
    // An exchange runs with events; the dialog goes once it has ended.
    if (m_busy) {
        m_close_pending = true;
        return;
    }
    m_link->leave_program_mode();
    QDialog::reject();
}

void FormSysqkeys::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        m_close_pending = true;
        // Ignoring the event keeps the window open; finish_exchange later closes it through
        // reject.
        event->ignore();
        return;
    }
    m_link->leave_program_mode();
    QDialog::closeEvent(event);
}

void run_sysqkeys_dialog(AppState &state, QWidget *parent)
{
    if (state.live_open)
        return;
    // The dialog lives on the stack, so its destructor leaves program mode as soon as exec
    // returns.
    FormSysqkeys dlg(state, parent);
    dlg.exec();
}
