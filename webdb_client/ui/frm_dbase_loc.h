#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace webdb {
class Client;
}

// The database location dialog `FrmDBaseLoc` ("DataBase Location"): points
// the web database client at the web service or at a local server with the
// same interface. "Save" changes the client's location until the import
// window loads again and stays open; "Cancel" closes it.
class FrmDBaseLoc : public QDialog
{
    Q_OBJECT
public:
    explicit FrmDBaseLoc(webdb::Client &client, QWidget *parent = nullptr);

    int chosen_index() const { return m_index; }
    void LocationOpt_Click(int index);
    // "Save": false (and a message) when the address is not an http(s) address.
    bool save();

signals:
    // After a saved change: the import window empties its lists, sets the
    // client up again and enables "Connect".
    void location_saved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void text_changed(const QString &text);
    void refill_when_empty();

    webdb::Client &m_client;
    int m_index = 0;
    QRadioButton *m_opt[2] = {nullptr, nullptr};
    QLineEdit *m_local = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};
