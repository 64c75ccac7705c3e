/*
 * Base dialog shared by the XML page import windows: it builds the account row, reads the saved
 * account, page address and country, and runs one page request at a time. request() records the
 * kind, shows the URL, disables the subclass's lists and hands the fetch to m_fetch. Its reply
 * either goes to page_arrived() or, on failure, is shown to the user and passed to page_failed().
 * Subclasses place m_account in their own layout and react through these hooks. Closing the window
 * cancels the transfer and writes the settings back.
 */
#include "webdb_import/xml_page_window.h"

#include "core/appstate.h"
#include "platform/http.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "webdb_client/webdb_settings.h"
#include "platform/gradient_band.h"

#include <QComboBox>
#include <QDir>
#include "webdb_client/import_settings.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

XmlPageWindow::XmlPageWindow(AppState &state, const xmlpage::SystemTarget &target, const QString &name,
                             const QString &caption, QWidget *parent)
    : QDialog(parent), m_st(state), m_target(target)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Each label is set as the buddy of its box, and the box takes the label's text as its
    // accessible name.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
        return l;
    };
    m_url = widgets::edit(QStringLiteral("url"), this);
    m_url->setReadOnly(true);
    m_user = widgets::edit(QStringLiteral("user"), this);
    m_pass = widgets::edit(QStringLiteral("pass"), this);
    m_pass->setEchoMode(QLineEdit::Password);
    m_connect = widgets::dialog_button(QStringLiteral("Connect"), QStringLiteral("Connect"), this);
    m_country = widgets::combo(QStringLiteral("country"), this);
    m_country->addItems({QStringLiteral("USA"), QStringLiteral("Canada")});
    m_qkey = widgets::combo(QStringLiteral("qkey"), this, QStringLiteral("System QuickKey"));
    m_status = widgets::label(QStringLiteral("status"), QString(), this);
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);

    m_account = new QGridLayout;
    m_account->addWidget(label(QStringLiteral("URL:"), m_url), 0, 0);
    m_account->addWidget(m_url, 0, 1, 1, 3);
    m_account->addWidget(label(QStringLiteral("Username:"), m_user), 1, 0);
    m_account->addWidget(m_user, 1, 1);
    m_account->addWidget(label(QStringLiteral("Password:"), m_pass), 1, 2);
    m_account->addWidget(m_pass, 1, 3);
    m_account->addWidget(label(QStringLiteral("Country:"), m_country), 2, 0);
    m_account->addWidget(m_country, 2, 1);
    m_account->addWidget(m_connect, 2, 3);

    connect(m_connect, &QPushButton::clicked, this, [this] { connect_Click(); });
    connect(m_user, &QLineEdit::returnPressed, this, [this] { connect_Click(); });
    connect(m_pass, &QLineEdit::returnPressed, this, [this] { connect_Click(); });

    // Load: the account, the page address and the country.
    const SettingsStore &s = *m_st.settings;
    m_user->setText(webdb::get_webdb_setting(s, QStringLiteral("user"), QString()));
    m_pass->setText(secrets::read(webdb::password_secret_key()).value_or(QString()));
    // The stored page address wins; the built-in base is used only when no setting exists.
    m_base = webdb::get_webdb_setting(s, QStringLiteral("url2"), xmlpage::default_base() + QLatin1Char('x'));
    // Only a stored value of 2 selects Canada (index 1). Any other number, or text toInt can't
    // read (which gives 0), selects USA.
    const int country = webdb::get_webdb_setting(s, QStringLiteral("country"), QStringLiteral("1x")).toInt();
    m_country->setCurrentIndex(country == 2 ? 1 : 0);
    rebuild_qkeys();
    forms::register_form(this);

    // Connects on its own only when both a username and a password were loaded. The timer's
    // context is this window, so it won't fire after the window is gone.
    if (!m_user->text().trimmed().isEmpty() && !m_pass->text().isEmpty())
        QTimer::singleShot(timing::ms(500), this, [this] { connect_Click(); });
}

XmlPageWindow::~XmlPageWindow() = default;

QString XmlPageWindow::status_text() const { return m_status->text(); }

void XmlPageWindow::set_status(const QString &text)
{
    m_status->setText(text);
    m_status->setToolTip(text);
}

// The country index is sent one-based: USA gives "1" and Canada gives "2", the same numbering
// close_down() stores.
void XmlPageWindow::connect_Click() { request(xmlpage::Kind::States, QString::number(m_country->currentIndex() + 1)); }

void XmlPageWindow::request(xmlpage::Kind kind, const QString &value)
{
    // m_kind is set before the fetch so request_kind() reports the pending page while it loads.
    m_kind = kind;
    const QUrl url = xmlpage::request_url(m_base, kind, value);
    m_url->setText(url.toString());
    set_status(QStringLiteral("WAIT"));
    set_lists_enabled(false);
    m_fetch.fetch(kind, url, m_user->text(), m_pass->text(), [this](const xmlpage::PageReply &r) {
        // Lists and status are restored before either hook runs, so page_arrived() or
        // page_failed() can disable them again or set their own status.
        set_lists_enabled(true);
        set_status(QString());
        if (!r.ok) {
            // A failed request clears the kind and re-enables Connect so the user can retry.
            m_kind = xmlpage::Kind::None;
            m_connect->setEnabled(true);
            // The status line shows only the text before the first '\r'; the message box shows all
            // of it.
            set_status(r.message.section(QLatin1Char('\r'), 0, 0));
            ui::msgbox(r.message, ui::Buttons::Ok, ui::Icon::None, r.title, this);
            page_failed(r.kind);
            return;
        }
        page_arrived(r.kind, r.raw);
    });
}

void XmlPageWindow::rebuild_qkeys()
{
    // The previous index is put back after the refill; -1 (empty list) or 0 both fall back to the
    // first entry.
    const int was = m_qkey->currentIndex();
    m_qkey->clear();
    m_qkey->addItems(xmlpage::system_qkey_entries(m_st));
    m_qkey->setCurrentIndex(was > 0 ? was : 0);
}

void XmlPageWindow::open_site_page(const QString &query) { shell::open_url(xmlpage::site_page(query)); }

QString XmlPageWindow::temppage_path() const
{
    return QDir(m_st.dirs.work_dir).filePath(QStringLiteral("temppage.txt"));
}

void XmlPageWindow::close_down()
{
    // The pending transfer is cancelled first, then the username, page address, country and save
    // flag are written; the password is not written here.
    m_fetch.cancel();
    SettingsStore &s = *m_st.settings;
    webdb::save_webdb_setting(s, QStringLiteral("user"), m_user->text());
    webdb::save_webdb_setting(s, QStringLiteral("url2"), m_base);
    webdb::save_webdb_setting(s, QStringLiteral("country"), QString::number(m_country->currentIndex() + 1));
    webdb::save_webdb_setting(s, QStringLiteral("save"), QStringLiteral("1"));
}

void XmlPageWindow::paintEvent(QPaintEvent *event)
{
    paint_gradient_band(this);
    QDialog::paintEvent(event);
}

void XmlPageWindow::showEvent(QShowEvent *event)
{
    // Refilled on every show, so the QuickKey list follows the current systems each time the
    // window appears.
    rebuild_qkeys();
    QDialog::showEvent(event);
}

void XmlPageWindow::closeEvent(QCloseEvent *event)
{
    // Settings are saved before the base close, which deletes the window because of
    // WA_DeleteOnClose.
    close_down();
    QDialog::closeEvent(event);
}
