#pragma once
#include <functional>
#include "scanner_link/lockout_list.h"

#include <QDialog>
#include <QList>
#include <memory>

struct AppState;
class LinkSession;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The global lockout dialog `lo_editor` ("Global L/O Frequencies:"): the
// scanner's list of locked-out search frequencies, read from the scanner,
// added to and ticked for removal here, and written back. Nothing is kept on
// the PC. The dialog talks over a port of its own (comport, baudrate); once
// connected the scanner stays in program mode until the dialog closes.
class LoEditor : public QDialog
{
    Q_OBJECT
public:
    explicit LoEditor(AppState &state, QWidget *parent = nullptr);
    ~LoEditor() override;

    // The entries as shown, the ticks included.
    QList<lockout::Entry> entries() const;
    void set_ticked(int row, bool ticked);

    void add_Click();           // "Add" (or Enter in "Add Frequency:")
    void select_all_Click(bool ticked);
    void read_Click();          // "Read L/O List From Scanner"
    void add_to_scanner_Click(); // "Add To Scanners LockOut List"
    void update_Click();        // "Update L/O list in Scanner"

    bool busy() const { return m_busy; }

protected:
    void closeEvent(QCloseEvent *event) override;

public slots:
    void reject() override;

private:
    bool connect_scanner();
    void add_row(const QString &digits, const QString &text);
    void tell(const QString &text);
    void finish_close();

    AppState &m_st;
    // Connects, runs one list exchange, then `then` unless it failed or the dialog closes.
    void send_list(lockout::Outcome (LinkSession::*exchange)(const QList<lockout::Entry> &),
                   const std::function<void()> &then);
    std::unique_ptr<LinkSession> m_link;
    QList<lockout::Entry> m_entries; // keys and texts; the ticks live in the list view
    bool m_busy = false;
    bool m_stop = false;
    bool m_close_pending = false;

    QLineEdit *m_add_text = nullptr;
    QTreeWidget *m_list = nullptr;
};
