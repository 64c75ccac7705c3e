/*
 * Lets the user pick the serial port and speed the link windows use, and finds a scanner by
 * autodetect. The constructor builds nine port options (com1..com8, plus "other:" with a number
 * field), loads the current comport, baudrate and model flag from AppState, then colours the
 * options by scan_ports. Ok writes the choice to AppState, the usbc setting and the ini file.
 * AutoDetect writes comport and baudrate to AppState at once. While m_busy is raised by an
 * autodetect, Ok, Cancel, Escape and closing the window do nothing.
 */
#include "link_windows/comsetup.h"

#include "core/appstate.h"
#include "platform/gradient_band.h"
#include "platform/serial_port.h"
#include "platform/widgets.h"
#include "scanner_link/link_session.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char *const kPortTip = "Blue=Port Available  Red=Port Not Available";

// Builds the read-only help text that is shown after a failed autodetect; each line ends with CR
// LF.
QString instructions()
{
    const char *const lines[] = {"How to Check Scanner Communication Settings:", "- Switch On Scanner", "- Press MENU",
                                 "- Scroll to SETTINGS", "- Press E", "- Scroll to PC CONTROL", "- Press E",
                                 "- Select 57600 bps or 115200 bps", "- Press E", "- Press MENU triwe to leave menu",
                                 "- Press software AUTODETECT button"};
    QString t;
    for (const char *l : lines)
        t += QString::fromLatin1(l) + QStringLiteral("\r\n");
    return t;
}

// Keeps the pointer an hourglass for as long as it lives.
using widgets::BusyPointer;

} // namespace

Comsetup::Comsetup(AppState &state, QWidget *parent) : QDialog(parent), m_st(state), m_link(std::make_unique<LinkSession>(state))
{
    setObjectName(QStringLiteral("comsetup"));
    setWindowTitle(QStringLiteral("RS232C setup:"));
    setModal(true);

    auto *frame = widgets::group(QStringLiteral("Frame1"), QStringLiteral("Comport:"));
    auto *ports = new QGridLayout(frame);
    // Options fill a three-row grid column by column: i % 3 is the row and i / 3 the column. So
    // com5 (i = 4) sits at row 1, column 1, "other:" (i = 8) sits at row 2, column 2, and Text1
    // goes below it at row 3.
    for (int i = 0; i < 9; ++i) {
        auto *b = widgets::radio(QStringLiteral("option3d1_%1").arg(i),
                                 i < 8 ? QStringLiteral("com%1").arg(i + 1) : QStringLiteral("other:"));
        b->setAccessibleName(b->text());
        m_option[static_cast<size_t>(i)] = b;
        ports->addWidget(b, i % 3, i / 3);
        // Only switching an option on enables Ok. Since Ok starts disabled, it stays off until
        // some option is chosen, by the user or by select_port below.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                m_ok->setEnabled(true);
        });
    }
    m_other_port = widgets::edit(QStringLiteral("Text1"), nullptr, 3, QStringLiteral("other:"));
    m_other_port->setToolTip(QStringLiteral("enter comport number 9 - 19"));
    // The filter swallows Return and Enter typed in Text1; see eventFilter.
    m_other_port->installEventFilter(this);
    ports->addWidget(m_other_port, 3, 2);

    auto *speed_label = new QLabel(QStringLiteral("Baudrate:"));
    m_speed = widgets::combo(QStringLiteral("Combo1"), nullptr, QStringLiteral("Baudrate:"));
    speed_label->setBuddy(m_speed);
    // Entries follow list_speeds order, so a combo index is a position that speed_position and
    // position_speed translate to and from a speed.
    for (int s : comsetup::list_speeds())
        m_speed->addItem(QString::number(s));

    m_usbc_model = widgets::check(QStringLiteral("Check1"), QStringLiteral("UBCD396T model"));

    // No button takes Enter: Enter in Text1 must not press one.
    m_detect = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("AutoDetect Scanner"));
    m_detect->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
    m_devmgr = widgets::dialog_button(QStringLiteral("Command4"), QStringLiteral("Open DeviceManager"));
#ifndef Q_OS_WIN
    m_devmgr->setEnabled(false); // the Device Manager is a Windows tool
#endif
    m_cancel = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    m_ok = widgets::dialog_button(QStringLiteral("Command1"), QStringLiteral("Ok"));
    m_ok->setEnabled(false);

    m_instructions = new QPlainTextEdit;
    m_instructions->setObjectName(QStringLiteral("Text2"));
    m_instructions->setAccessibleName(QStringLiteral("How to Check Scanner Communication Settings:"));
    m_instructions->setReadOnly(true);
    m_instructions->setPlainText(instructions());
    m_instructions->hide(); // comes into sight when an autodetect fails

    auto *right = new QVBoxLayout;
    right->addWidget(speed_label);
    right->addWidget(m_speed);
    right->addWidget(m_usbc_model);
    right->addWidget(m_detect);
    right->addWidget(m_devmgr);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(frame);
    top->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    main->addWidget(m_instructions);

    connect(m_ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_detect, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_devmgr, &QPushButton::clicked, this, [this] { Command4_Click(); });

    // Loading the stored port toggles an option and so enables Ok. A stored port below 1 checks
    // nothing and leaves Ok off.
    select_port(m_st.comport);
    select_speed(m_st.baudrate);
    if (m_st.edition.usbc_model == 1)
        m_usbc_model->setChecked(true);
    scanports();
}

Comsetup::~Comsetup() = default;

// Ports 1..8 check their own option. Anything above 8 goes into Text1 with "other:" checked, so 12
// shows "12". A port of 0 or less leaves every option as it was.
void Comsetup::select_port(int port)
{
    if (port >= 1 && port <= 8) {
        m_option[static_cast<size_t>(port - 1)]->setChecked(true);
    } else if (port > 8) {
        m_other_port->setText(QString::number(port));
        m_option[8]->setChecked(true);
    }
}

void Comsetup::select_speed(int baud)
{
    // Index 3 is set first so that a speed speed_position does not know (a negative position)
    // still leaves an entry chosen.
    m_speed->setCurrentIndex(3);
    const int pos = comsetup::speed_position(baud);
    if (pos >= 0)
        m_speed->setCurrentIndex(pos);
}

int Comsetup::chosen_port() const
{
    // The first checked option among com1..com8 wins. With "other:" checked, the number comes from
    // other_port's reading of Text1.
    for (int i = 0; i < 8; ++i)
        if (m_option[static_cast<size_t>(i)]->isChecked())
            return i + 1;
    if (m_option[8]->isChecked())
        return comsetup::other_port(m_other_port->text());
    return 0;
}

void Comsetup::scanports()
{
    // m_avail is indexed by port number, so com1 reads element 1. A value of 1 paints the option
    // blue, anything else red.
    m_avail = m_link->scan_ports();
    for (int n = 1; n <= 8; ++n) {
        QRadioButton *b = m_option[static_cast<size_t>(n - 1)];
        b->setStyleSheet(m_avail[static_cast<size_t>(n)] == 1 ? QStringLiteral("color: blue;") : QStringLiteral("color: red;"));
        b->setToolTip(QString::fromLatin1(kPortTip));
    }
}

// Ok does nothing while an autodetect runs or when no port is chosen (port 0), so the window stays
// open. Otherwise the choice goes to AppState, the usbc setting and the ini file, in that order. A
// failed ini write is reported, but the window still accepts and keeps the AppState values.
void Comsetup::Command1_Click()
{
    if (m_busy)
        return;
    const int port = chosen_port();
    if (port == 0)
        return;
    const int baud = comsetup::position_speed(m_speed->currentIndex());
    const bool usbc = m_usbc_model->isChecked();
    m_st.comport = port;
    m_st.baudrate = baud;
    m_st.edition.usbc_model = usbc ? 1 : 0;
    m_st.settings->save_setting(QStringLiteral("usbc"), usbc ? QStringLiteral("1") : QStringLiteral("0"));
    if (!comsetup::write_ini(m_st.dirs.settings_dir, port, baud, usbc))
        ui::msgbox(QStringLiteral("The serial settings could not be saved in ") + comsetup::ini_path(m_st.dirs.settings_dir),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
    accept();
}

// Cancel closes the window only when no autodetect is running.
void Comsetup::Command2_Click()
{
    if (!m_busy)
        QDialog::reject();
}

// Escape and the title bar's close route through here, so they obey the same busy guard as Cancel.
void Comsetup::reject() { Command2_Click(); }

void Comsetup::closeEvent(QCloseEvent *event)
{
    // The autodetect runs with events; the window stays until it has finished.
    if (m_busy)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void Comsetup::Command3_Click()
{
    if (m_busy)
        return;
    // m_busy is raised first, so Ok, Cancel and closing are refused until the very end, including
    // while the result message is open.
    m_busy = true;
    CommandBusyScope scope(m_st);
    comsetup::Detected d;
    {
        // The busy pointer lives only in this inner block, so it is gone before any message box
        // appears.
        BusyPointer pointer;
        // All four buttons are off while the scan and autodetect run. Afterwards Ok returns only
        // if a port is still chosen, and the Device Manager button returns only on Windows, where
        // the constructor left it enabled.
        for (QPushButton *b : {m_ok, m_cancel, m_detect, m_devmgr})
            b->setEnabled(false);
        scanports();
        // The availability report is written from the fresh scan, before autodetect runs.
        write_text_lines(comsetup::report_path(m_st.dirs.work_dir), comsetup::report_lines(m_avail));
        d = m_link->autodetect(m_avail);
        m_cancel->setEnabled(true);
        m_detect->setEnabled(true);
#ifdef Q_OS_WIN
        m_devmgr->setEnabled(true);
#endif
        m_ok->setEnabled(chosen_port() != 0);
    }
    // A UBCD answer ticks the model box, but AppState's model flag and the usbc setting change
    // only on Ok.
    if (d.ubcd)
        m_usbc_model->setChecked(true);
    // A found scanner's port and speed go into AppState straight away, without waiting for Ok; the
    // ini file is not written here.
    if (d.found) {
        m_st.comport = d.port;
        m_st.baudrate = d.baud;
        ui::msgbox(comsetup::found_text(m_st.edition.edition_name), ui::Buttons::Ok, ui::Icon::None, QString(), this);
    } else {
        ui::msgbox(comsetup::not_found_text(d.last_received), ui::Buttons::Ok, ui::Icon::None, QString(), this);
        // On failure the instructions are revealed, and adjustSize grows the window to make room
        // for them.
        m_instructions->show();
        adjustSize();
    }
    // The options are reloaded from AppState: the detected values after a success, the unchanged
    // ones after a failure.
    select_port(m_st.comport);
    select_speed(m_st.baudrate);
    m_busy = false;
}

void Comsetup::Command4_Click()
{
#ifdef Q_OS_WIN
    // Started detached, so this window neither waits for the console nor owns its process.
    QProcess::startDetached(QStringLiteral("mmc.exe"), {QStringLiteral("devmgmt.msc")});
#endif
}

bool Comsetup::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter in Text1 are swallowed, so they cannot press a dialog button; every
    // other key, and every other widget, passes on.
    if (watched == m_other_port && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Comsetup::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Light cyan at the top edge fading to white at 30 % of the height.
    paint_gradient_band(this);
}
