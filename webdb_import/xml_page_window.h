#pragma once
#include "webdb_client/xml_convert.h"
#include "webdb_client/xml_page_fetch.h"

#include <QDialog>

struct AppState;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two XML page import windows share: the account boxes and Connect,
// the country list, page requests with their messages, the System QuickKey
// list, the status line, the settings and the gradient band.
class XmlPageWindow : public QDialog
{
    Q_OBJECT
public:
    XmlPageWindow(AppState &state, const xmlpage::SystemTarget &target, const QString &name, const QString &caption,
                  QWidget *parent);
    ~XmlPageWindow() override;

    xmlpage::Kind request_kind() const { return m_kind; }
    bool fetching() const { return m_fetch.busy(); }
    QString status_text() const;
    // The system tree and the windows the conversions tell.
    const xmlpage::SystemTarget &target() const { return m_target; }
    // Connect: the state list of the chosen country.
    virtual void connect_Click();

protected:
    // Sends a request; the page comes to page_arrived() once whole. A page that
    // can't be read is reported here and ends the request.
    void request(xmlpage::Kind kind, const QString &value);
    virtual void page_arrived(xmlpage::Kind kind, const QString &raw) = 0;
    // After a page that could not be read (the message was shown).
    virtual void page_failed(xmlpage::Kind kind) {}
    // Busy with a page: the lists wait.
    virtual void set_lists_enabled(bool on) {}
    void set_status(const QString &text);
    void rebuild_qkeys();
    void open_site_page(const QString &query);
    // Cancels the transfer and stores the settings.
    void close_down();
    QString temppage_path() const;

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    AppState &m_st;
    xmlpage::SystemTarget m_target;
    xmlpage::PageFetcher m_fetch;
    xmlpage::Kind m_kind = xmlpage::Kind::None;
    QString m_base;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_pass = nullptr;
    QPushButton *m_connect = nullptr;
    QComboBox *m_country = nullptr;
    QComboBox *m_qkey = nullptr;
    QLabel *m_status = nullptr;
    // The account row (URL, user, password, Connect, country) for the subclass's layout.
    QGridLayout *m_account = nullptr;
};
