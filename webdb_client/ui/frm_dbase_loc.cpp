/*
 * Edits the client's Location: two radio options choose the web service or a local server, and a
 * line edit holds the address. The option handler fills and locks the box, the text and focus
 * handlers keep it from staying empty, and a key filter limits what can be typed. Save checks the
 * address, writes it into the client and signals location_saved, but the dialog does not close
 * itself.
 */
#include "webdb_client/ui/frm_dbase_loc.h"

#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "webdb_client/soap_client.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmDBaseLoc::FrmDBaseLoc(webdb::Client &client, QWidget *parent) : QDialog(parent), m_client(client)
{
    setObjectName(QStringLiteral("FrmDBaseLoc"));
    setWindowTitle(QStringLiteral("DataBase Location"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);

    auto *frame = new QGroupBox(QStringLiteral("Location of Radio DataBase"), this);
    m_opt[0] = widgets::radio(QStringLiteral("LocationOpt_0"), webdb::web_service_site_name(), frame);
    m_opt[1] = widgets::radio(QStringLiteral("LocationOpt_1"), QStringLiteral("Local Address:"), frame);
    m_local = widgets::edit(QStringLiteral("LocalTxt"), frame, 0, QStringLiteral("Local Address:"));
    // Each option passes its own index through the lambda, so both buttons share one handler.
    for (int i = 0; i < 2; ++i)
        connect(m_opt[i], &QRadioButton::clicked, this, [this, i] { LocationOpt_Click(i); });
    m_local->setMinimumWidth(260);
    // The filter below sees the box's key presses before the box does.
    m_local->installEventFilter(this);
    connect(m_local, &QLineEdit::textChanged, this, &FrmDBaseLoc::text_changed);
    connect(m_local, &QLineEdit::editingFinished, this, &FrmDBaseLoc::refill_when_empty);

    auto *fl = new QVBoxLayout(frame);
    fl->addWidget(m_opt[0]);
    auto *row = new QHBoxLayout;
    row->addWidget(m_opt[1]);
    row->addWidget(m_local, 1);
    fl->addLayout(row);

    m_save = widgets::dialog_button(QStringLiteral("CmndBtn_0"), QStringLiteral("Save"), this);
    m_cancel = widgets::dialog_button(QStringLiteral("CmndBtn_1"), QStringLiteral("Cancel"), this);
    m_save->setStyleSheet(QStringLiteral("background-color: #c0ffc0;"));
    m_cancel->setStyleSheet(QStringLiteral("background-color: #ffc0c0;"));
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Load: the current location, its option button clicked.
    m_save->setEnabled(false);
    m_local->setEnabled(false);
    m_local->setText(m_client.location.address);
    // Any stored index other than 1 counts as the web service; the click call then fills and locks
    // the box for the chosen option.
    m_index = m_client.location.index == 1 ? 1 : 0;
    m_opt[m_index]->setChecked(true);
    LocationOpt_Click(m_index);
}

void FrmDBaseLoc::LocationOpt_Click(int index)
{
    m_index = index == 1 ? 1 : 0;
    m_opt[m_index]->setChecked(true);
    if (m_index == 1) {
        m_local->setEnabled(true);
        const QString addr = m_client.location.address;
        // A saved local address is kept, but the loopback default is offered when the client still
        // points at the web service or has no address, as on a first switch from option 0.
        m_local->setText(addr != webdb::web_service_endpoint() && !addr.isEmpty() ? addr
                                                                               : webdb::local_default_address());
        m_local->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
        m_save->setEnabled(!m_local->text().isEmpty());
    } else {
        m_local->setEnabled(false);
        m_local->setText(webdb::web_service_endpoint());
        // The locked box shows the web endpoint in inverted colours; Save stays enabled because
        // that address needs no editing.
        m_local->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: white; }"));
        m_save->setEnabled(true);
    }
}

void FrmDBaseLoc::text_changed(const QString &text)
{
    // Clearing the box puts the default back at once, so the box never stays empty while it is
    // being typed in.
    if (text.isEmpty()) {
        m_local->setText(webdb::local_default_address());
        m_save->setEnabled(true);
    }
}

void FrmDBaseLoc::refill_when_empty()
{
    if (m_local->text().isEmpty())
        m_local->setText(webdb::local_default_address());
    // Leaving the box always enables Save again, even when the option handler had disabled it for
    // an empty box.
    m_save->setEnabled(true);
}

bool FrmDBaseLoc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_local && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild(); // Enter moves on, as leaving the box does
            return true;
        }
        const QString t = k->text();
        if (t.size() == 1) {
            const QChar c = t.at(0);
            // Only backspace, '.' and ASCII letters and digits pass; keys with no text, such as
            // the arrows and Delete, fall through to the box unchanged.
            const bool ok = c == QLatin1Char('\b') || c == QLatin1Char('.') ||
                            (c.unicode() < 128 && (c.isDigit() || c.isLetter()));
            return !ok; // anything else typed is dropped; editing keys pass
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmDBaseLoc::save()
{
    QString address = m_local->text().trimmed();
    if (!webdb::valid_location_address(address, &address)) {
        ui::msgbox(QStringLiteral("The database address must be an http or https address, such as ") +
                       webdb::local_default_address(),
                   ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), this);
        return false;
    }
    // The index and the address are written together and only after the check, so a refused
    // address leaves the client's location unchanged.
    m_client.location = webdb::Location{m_index, address};
    emit location_saved();
    return true;
}
