#pragma once
#include "scanner_link/link_session.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

struct AppState;
class SerialPort;
class Census;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The scanner link window `com396`, through which Read Data and Send Data talk
// to the scanner. Half a second after it is shown it connects by itself (port,
// model check, program mode, census); then the user reads. It closes itself one
// second after a read has ended or the model check failed; closing it in any
// way leaves program mode and releases the port.
//
// The window only shows and starts things: the port, the census, the read,
// erase and send belong to its LinkSession. What a read gathers goes to the
// ReadBuffers and ReadOutcome given to it; the image is not touched here
// (apply_read does that once the window has closed).
class Com396 : public QDialog
{
    Q_OBJECT
public:
    // A window with read buffers of its own.
    explicit Com396(AppState &state, QWidget *parent = nullptr);
    // A window that reads into the caller's buffers (Read Data).
    Com396(AppState &state, ReadBuffers &buffers, ReadOutcome &outcome, QWidget *parent = nullptr);
    ~Com396() override;

    // "Read Data" shows only the upper half (scanner list, connect and read
    // frames); "Send Data" hides the read frame.
    void set_caption(const QString &caption);
    // Keys of the main window's system tree: the slots they name are taken (buildfreesystemindex).
    void set_tree_keys(const QStringList &keys);
    // The main window's system slots in tree order (List3): the upload list.
    void set_upload_slots(const QList<int> &slots_in_tree_order);
    void set_periods(const LinkPeriods &periods);
    // Channel names read go here (name auto-completion of the channel editor).
    void set_name_sink(std::function<void(const QString &)> sink);
    // The request delay (1..100 ms) of the SIN, TRN, trunk frequency and group/channel requests.
    void set_request_delay(int ms);

    // ---- operations other windows and the engines' callers use ----
    void link_connect();  // Click of "Connect To Scanner"
    void stopcomms();
    void end_progmode();
    void ena_all();
    void dis_all();
    void frames_on();
    void frames_off();
    void statoes(int n);
    void set_memory_gauge(int percent);
    // The lower status line; each change is also a line of the open read trace.
    void set_lower_status(const QString &text);
    void choose_read(int option); // Click of option1(option)
    void start_read();            // Click of "Read from Scanner"
    // Click of "Delete System(s)": the question, then the erase of the ticked
    // rows; its end comes through erase_ended().
    void erase_selected();
    void erase_all();     // Click of "Delete All": every row ticked, then erase_selected
    void reset_scanner(); // Click of "Reset Scanner"
    bool erasing() const { return m_link->erasing(); }
    EraseEngine &erase_engine() { return m_link->erase_engine(); }
    // Click of "Send to Scanner": the guards, the model check, the optional
    // erase, then the send. The erase runs as its own chain; the send starts
    // once the scanner's list has been read again after it.
    void send_to_scanner();
    // Sends every ticked row of the upload list in its current order, then the
    // system QuickKey status; shows what failed and closes the window.
    void send_selected();
    // Ticks the scanner's systems whose names equal a name being sent; overwrite.log.
    void match_by_name();
    // Column click on the upload list (0 "#", 1 "Name", 2 "Type", 3 "Qkey").
    void sort_upload_list(int column);
    void set_send_options(const send::Options &options) { m_send_options = options; }
    const send::Outcome &send_outcome() const { return m_link->send_outcome(); }
    bool sending() const { return m_link->sending(); }
    int get_index() const { return m_link->slot_table().get_index(); }
    int step_timeout() const { return m_link->step_timeout(); }
    bool connected() const { return m_link->is_connected(); }

    LinkSession &session() { return *m_link; }
    SerialPort &port() { return m_link->port(); }
    LinkDispatcher &dispatcher() { return m_link->dispatcher(); }
    Census &census() { return m_link->census(); }
    ReadEngine &read_engine() { return m_link->read_engine(); }
    ReadBuffers &buffers() { return m_link->buffers(); }
    const ReadOutcome &outcome() const { return m_link->outcome(); }
    const SlotTable &slot_table() const { return m_link->slot_table(); }

    // Cells of the upload list.
    static QString type_text(int type_code);
    static QString qkey_text(const QString &stored);
    static QString qkey_sort_key(const QString &stored);

signals:
    // A send has ended (the close timer runs).
    void send_ended();
    // An erase ended: `completed` when every row was visited (the list is
    // being read again), false when it was declined or stopped at a row.
    void erase_ended(bool completed);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void build();
    void link_closing(bool pause);
    void power_off_close();
    void gauge_blink();
    void census_connected(const QString &message);
    void link_failed(LinkSession::Failure failure, const QString &message);
    void read_finished();
    void erase_done(bool completed, const QString &message);
    void select_rows(QTreeWidget *list, bool on);
    QList<int> ticked_positions() const;
    QList<send::UploadRow> upload_rows() const;
    void cancel_pending_send();

    AppState &m_st;
    std::unique_ptr<ReadBuffers> m_own_buf; // Send Data reads nothing for the caller
    std::unique_ptr<ReadOutcome> m_own_out;
    std::unique_ptr<LinkSession> m_link;

    QTimer m_auto_connect; // Timer4
    QTimer m_close_timer;  // utimer
    QTimer m_gauge_timer;

    bool m_sort_descending = false;
    send::Options m_send_options;
    bool m_closing_done = false;
    bool m_auto_connect_started = false;
    int m_gauge = 0;
    QString m_caption;

    // Controls.
    QTreeWidget *m_list1 = nullptr; // ListView1
    QTreeWidget *m_list2 = nullptr; // ListView2
    QLabel *m_label14 = nullptr;
    QLabel *m_label10 = nullptr;
    QLabel *m_label7 = nullptr;
    QLabel *m_label11 = nullptr;
    QLabel *m_label12 = nullptr;
    QCheckBox *m_switch_off = nullptr; // S
    QPushButton *m_connect = nullptr;  // Command4
    QProgressBar *m_prog1 = nullptr;
    QProgressBar *m_prog2 = nullptr;
    QProgressBar *m_mem = nullptr;     // mem246
    std::array<QLabel *, 4> m_lights{}; // stat1
    QGroupBox *m_connect_frame = nullptr;
    QGroupBox *m_read_frame = nullptr;
    QGroupBox *m_reset_frame = nullptr;
    QGroupBox *m_send_frame = nullptr;
    std::array<QRadioButton *, 2> m_option1{};
    QCheckBox *m_add = nullptr;        // Check2
    QPushButton *m_read_button = nullptr; // Command5
    std::array<QRadioButton *, 2> m_send_option{};
    QCheckBox *m_clear_first = nullptr;
    QCheckBox *m_overwrite = nullptr;
    QCheckBox *m_send_qkeys = nullptr; // Check5
    QPushButton *m_send_button = nullptr;  // Command15
    QPushButton *m_send_selected = nullptr; // Command7 (hidden)
    QList<QPushButton *> m_list1_buttons;
    QList<QPushButton *> m_list2_buttons;
    QWidget *m_lower = nullptr;        // upload list and send frame
};
