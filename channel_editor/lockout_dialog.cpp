/*
 * The constructor builds the widgets and connects each button to a handler. m_entries holds the
 * keys and texts while the tick state lives only in the tree view, and entries() merges the two by
 * row. Each scanner exchange goes through the dialog's own LinkSession: read_Click refills the
 * list through a callback, and send_list runs one lock-out or release exchange followed by a next
 * step, so an update releases, then locks out, then reads back. m_busy blocks re-entry during an
 * exchange, and a close asked for meanwhile sets m_stop and m_close_pending so that finish_close
 * closes the dialog once the exchange is over.
 */
#include "channel_editor/lockout_dialog.h"

#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/widgets.h"
#include "scanner_link/link_session.h"
#include "platform/ui_service.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using widgets::BusyPointer;

// Marks the dialog busy for one exchange; a close asked for meanwhile waits for its end.
using widgets::BusyFlag;

} // namespace

// The session belongs to this dialog alone and is destroyed with it.
LoEditor::LoEditor(AppState &state, QWidget *parent) : QDialog(parent), m_st(state), m_link(std::make_unique<LinkSession>(state))
{
    setObjectName(QStringLiteral("lo_editor"));
    setWindowTitle(QStringLiteral("Global L/O Frequencies:"));
    setModal(true);


    auto *add_label = new QLabel(QStringLiteral("Add Frequency:"));
    m_add_text = widgets::edit(QStringLiteral("add_freq"), nullptr, 0, QStringLiteral("Add Frequency:"));
    add_label->setBuddy(m_add_text);
    // Digits, "." and "-" only; control keys pass anyway.
    m_add_text->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), m_add_text));
    // No button takes Enter: Enter in the frequency text adds, nothing else.
    QPushButton *add = widgets::dialog_button(QStringLiteral("add"), QStringLiteral("Add"));

    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("lo_list"));
    m_list->setAccessibleName(QStringLiteral("Global L/O Frequencies:"));
    // Column 0 carries only the tick box and column 1 the frequency text.
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Delete:"), QStringLiteral("Frequency:")});
    m_list->setRootIsDecorated(false);

    QPushButton *sel = widgets::dialog_button(QStringLiteral("select_all"), QStringLiteral("Select All"));
    QPushButton *unsel = widgets::dialog_button(QStringLiteral("unselect_all"), QStringLiteral("UnSelect All"));
    QPushButton *to_scanner =
        widgets::dialog_button(QStringLiteral("add_to_scanner"), QStringLiteral("Add To Scanners LockOut List"));
    QPushButton *read =
        widgets::dialog_button(QStringLiteral("read_list"), QStringLiteral("Read L/O List From Scanner"));
    QPushButton *update =
        widgets::dialog_button(QStringLiteral("update_list"), QStringLiteral("Update L/O list in Scanner"));

    auto *add_row_l = new QHBoxLayout;
    add_row_l->addWidget(add_label);
    add_row_l->addWidget(m_add_text);
    add_row_l->addWidget(add);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(sel);
    ticks->addWidget(unsel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(add_row_l);
    main->addWidget(m_list);
    main->addLayout(ticks);
    main->addWidget(to_scanner);
    main->addWidget(read);
    main->addWidget(update);

    connect(add, &QPushButton::clicked, this, [this] { add_Click(); });
    connect(m_add_text, &QLineEdit::returnPressed, this, [this] { add_Click(); });
    connect(sel, &QPushButton::clicked, this, [this] { select_all_Click(true); });
    connect(unsel, &QPushButton::clicked, this, [this] { select_all_Click(false); });
    connect(to_scanner, &QPushButton::clicked, this, [this] { add_to_scanner_Click(); });
    connect(read, &QPushButton::clicked, this, [this] { read_Click(); });
    connect(update, &QPushButton::clicked, this, [this] { update_Click(); });
}

LoEditor::~LoEditor()
{
    // Program mode is left here as well, on top of closeEvent and reject, so destroying the dialog
    // without closing it also ends it.
    m_link->leave_program_mode();
}

QList<lockout::Entry> LoEditor::entries() const
{
    QList<lockout::Entry> out = m_entries;
    // Ticks are matched by row position, which holds because add_row appends to m_entries and to
    // the view together; entries beyond the view's item count keep their stored tick.
    for (int i = 0; i < out.size() && i < m_list->topLevelItemCount(); ++i)
        out[i].ticked = m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
    return out;
}

void LoEditor::set_ticked(int row, bool ticked)
{
    // A row outside the list gives a null item, and then nothing happens.
    if (QTreeWidgetItem *it = m_list->topLevelItem(row))
        it->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void LoEditor::add_row(const QString &digits, const QString &text)
{
    // When add_entry refuses, no item is added either, so the view and m_entries keep the same
    // length and order.
    if (!lockout::add_entry(m_entries, digits, text))
        return;
    auto *it = new QTreeWidgetItem(m_list, QStringList{QString(), text});
    it->setCheckState(0, Qt::Unchecked);
}

void LoEditor::tell(const QString &text) { ui::msgbox(text, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this); }

void LoEditor::add_Click()
{
    const lockout::Typed t = lockout::typed_frequency(m_add_text->text());
    if (!t.digits.isEmpty())
        add_row(t.digits, t.text);
    // The field is cleared and refocused even when nothing was added, ready for the next
    // frequency.
    m_add_text->clear();
    m_add_text->setFocus();
}

void LoEditor::select_all_Click(bool ticked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        set_ticked(i, ticked);
}

bool LoEditor::connect_scanner()
{
    const lockout::Connect result = m_link->enter_program_mode();
    if (result == lockout::Connect::Ok)
        return true;
    tell(lockout::connect_error_text(result));
    return false;
}

void LoEditor::read_Click()
{
    if (m_busy)
        return;
    lockout::Outcome out;
    {
        BusyFlag busy(m_busy);
        CommandBusyScope scope(m_st);
        BusyPointer pointer;
        // The old list is dropped before connecting, so a failed connection leaves the dialog
        // empty.
        m_list->clear();
        m_entries.clear();
        if (!connect_scanner()) {
            finish_close();
            return;
        }
        // Each frequency read arrives as a row through the first callback, and the second lets a
        // close request (m_stop) end the read early.
        out = m_link->read_lockouts(
            [this](const QString &digits) { add_row(digits, lockout::display_text(digits)); },
            [this] { return m_stop; });
    }
    // The beep is reserved for a full read that was not stopped; otherwise a message is shown if
    // the outcome carries one.
    if (out.ok && !m_stop)
        QApplication::beep();
    else if (!out.message.isEmpty())
        tell(out.message);
    // Here the busy scope has ended, so a close requested during the read completes now.
    finish_close();
}

void LoEditor::add_to_scanner_Click()
{
    // Locking out is followed by a fresh read of the scanner's list.
    send_list(&LinkSession::lock_out, [this] { read_Click(); });
}

void LoEditor::update_Click()
{
    // Every entry is released first, then the unticked ones are locked out again.
    send_list(&LinkSession::release_lockouts, [this] { add_to_scanner_Click(); });
}

void LoEditor::send_list(lockout::Outcome (LinkSession::*exchange)(const QList<lockout::Entry> &),
                         const std::function<void()> &then)
{
    if (m_busy)
        return;
    lockout::Outcome out;
    {
        BusyFlag busy(m_busy);
        CommandBusyScope scope(m_st);
        if (!connect_scanner()) {
            finish_close();
            return;
        }
        BusyPointer pointer;
        // The exchange is called through the member pointer on the owned session with a snapshot
        // that includes the current ticks.
        out = (m_link.get()->*exchange)(entries());
    }
    // The next step runs only after success, and never once a close is pending; it starts after
    // the busy flag is released, so its own busy check passes.
    if (!out.ok)
        tell(out.message);
    else if (!m_close_pending)
        then();
    finish_close();
}

void LoEditor::finish_close()
{
    if (m_close_pending && !m_busy) {
        m_close_pending = false;
        close();
    }
}

void LoEditor::closeEvent(QCloseEvent *event)
{
    // An exchange runs with events; the dialog goes once it has stopped.
    if (m_busy) {
        m_stop = true;
        m_close_pending = true;
        // Ignoring keeps the window open; the later close() from finish_close comes back here with
        // m_busy false and goes through.
        event->ignore();
        return;
    }
    m_link->leave_program_mode();
    QDialog::closeEvent(event);
}

void LoEditor::reject()
{
    // Escape and other rejects are held back the same way while busy: the base reject is not
    // called, so the dialog stays open.
    if (m_busy) {
        m_stop = true;
        m_close_pending = true;
        return;
    }
    m_link->leave_program_mode();
    QDialog::reject();
}
