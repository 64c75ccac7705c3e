/*
 * A dialog that connects to a scanner through a LinkSession and lets the user read its stored
 * systems into the browser, erase or reset them, or send browser systems to it. build lays out the
 * scanner list and the upload list, then routes every session signal to rows, progress bars,
 * activity lights and the memory gauge. Each row keeps a key of "a" plus a scanner position or
 * image slot under kKeyRole, and reads, erases and sends take their numbers from that key. The
 * first show starts the auto-connect timer, which runs the census through link_connect. The long
 * actions disable the controls with dis_all and turn them back on when the session reports an end,
 * and link_closing runs once, from done or from the destructor.
 */
#include "link_windows/com396.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/wait.h"
#include "platform/widgets.h"
#include "scanner_link/census.h"
#include "scanner_link/protocol.h"
#include "platform/window_registry.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using widgets::button;
using widgets::check;
using widgets::label;

// Role of column 0 that holds the row key: "a" followed by a scanner position in the scanner list,
// or an image slot in the upload list. Readers drop the first character with mid(1), so "a12"
// gives 12.
constexpr int kKeyRole = Qt::UserRole;

// A flat list with one header label per column, so its column count follows the length of columns.
// Rows are made checkable by whoever adds them.
QTreeWidget *list_view(const QString &name, const QString &caption, const QStringList &columns, QWidget *parent)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setAccessibleName(caption);
    t->setRootIsDecorated(false);
    t->setColumnCount(static_cast<int>(columns.size()));
    t->setHeaderLabels(columns);
    return t;
}

void set_color(QWidget *w, const char *role_css) { w->setStyleSheet(QString::fromLatin1(role_css)); }

// Fills a 10×10 light label with the colour, keeping a gray border so that a light which is off
// still shows its outline.
void set_light(QLabel *l, const QColor &c)
{
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

} // namespace

// The session is built from this dialog's own buffers and outcome. This depends on m_own_buf and
// m_own_out being declared before m_link, because members are constructed in declaration order.
Com396::Com396(AppState &state, QWidget *parent)
    : QDialog(parent), m_st(state), m_own_buf(std::make_unique<ReadBuffers>()),
      m_own_out(std::make_unique<ReadOutcome>()),
      m_link(std::make_unique<LinkSession>(state, *m_own_buf, *m_own_out))
{
    build();
}

// The session gets the caller's buffers and outcome, and m_own_buf and m_own_out stay empty. The
// caller's objects must therefore live at least as long as this dialog.
Com396::Com396(AppState &state, ReadBuffers &buffers, ReadOutcome &outcome, QWidget *parent)
    : QDialog(parent), m_st(state), m_link(std::make_unique<LinkSession>(state, buffers, outcome))
{
    build();
}

// m_closing_done is set by link_closing itself, so the closing steps run at most once even when
// done has already run them.
Com396::~Com396()
{
    // Destroyed without closing (the program ends): the same steps, without the pause.
    if (!m_closing_done)
        link_closing(false);
    // The session goes while the controls it reports to are still there.
    m_link->disconnect(this);
    m_link.reset();
}

// ---------------------------------------------------------------- building

void Com396::build()
{
    setObjectName(QStringLiteral("com396"));
    setWindowTitle(QStringLiteral("Read Data"));
    setAccessibleName(windowTitle());
    // Fixed size: set_caption calls adjustSize whenever the lower half is shown or hidden, so the
    // window follows its contents.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *root = new QVBoxLayout(this);

    // Upper half: scanner list, connect and read frames.
    auto *upper = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Systems Stored In Scanner:"), this));
    // Scanner list: "#" is the scanner position, and the same number is stored in the row key by
    // the scanner_row handler.
    m_list1 = list_view(QStringLiteral("ListView1"), QStringLiteral("Systems Stored In Scanner:"),
                        {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type")}, this);
    left->addWidget(m_list1);
    auto *buttons1 = new QHBoxLayout;
    // The order is relied on below: 0 Select All, 1 Unselect All, 2 Delete All, 3 Delete
    // System(s).
    m_list1_buttons = {button(QStringLiteral("sel_all1"), QStringLiteral("Select All"), this),
                       button(QStringLiteral("unsel_all1"), QStringLiteral("Unselect All"), this),
                       button(QStringLiteral("Command14"), QStringLiteral("Delete All"), this),
                       button(QStringLiteral("Command8"), QStringLiteral("Delete System(s)"), this)};
    for (QPushButton *b : m_list1_buttons) {
        b->setEnabled(false);
        buttons1->addWidget(b);
    }
    connect(m_list1_buttons[0], &QPushButton::clicked, this, [this] { select_rows(m_list1, true); });
    connect(m_list1_buttons[1], &QPushButton::clicked, this, [this] { select_rows(m_list1, false); });
    connect(m_list1_buttons[2], &QPushButton::clicked, this, &Com396::erase_all);
    connect(m_list1_buttons[3], &QPushButton::clicked, this, &Com396::erase_selected);
    // A double click unticks every row, but only while Unselect All is enabled, that is, between
    // ena_all and dis_all. It does nothing during a read, erase or send.
    connect(m_list1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_list1_buttons[1]->isEnabled())
            select_rows(m_list1, false);
    });
    left->addLayout(buttons1);
    // Shows the session's scanner_status text and the "WAIT reading data" notice of
    // census_started.
    m_label14 = label(QStringLiteral("Label14"), QString(), this);
    set_color(m_label14, "color: #800000;");
    left->addWidget(m_label14);
    upper->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    m_connect_frame = widgets::group(QStringLiteral("Frame_connect"), QString(), this);
    auto *cf = new QHBoxLayout(m_connect_frame);
    m_connect = button(QStringLiteral("Command4"), QStringLiteral("Connect To Scanner"), m_connect_frame);
    // Disabled until something enables it: ena_all after a census, or a link failure other than
    // NoScanner. The first connection is made by the auto-connect timer, not by this button.
    m_connect->setEnabled(false);
    set_color(m_connect, "background-color: #ffc0c0;");
    connect(m_connect, &QPushButton::clicked, this, &Com396::link_connect);
    cf->addWidget(m_connect);
    m_prog1 = new QProgressBar(m_connect_frame);
    m_prog1->setObjectName(QStringLiteral("Prog1"));
    m_prog1->setAccessibleName(QStringLiteral("Census progress"));
    m_prog1->setOrientation(Qt::Vertical);
    m_prog1->setTextVisible(false);
    // Placeholder range only: census_range sets the maximum to the census size once the session
    // knows it.
    m_prog1->setRange(0, 100);
    m_prog1->setValue(0);
    cf->addWidget(m_prog1);
    right->addWidget(m_connect_frame);

    m_read_frame = widgets::group(QStringLiteral("Frame_read"), QStringLiteral("Read Data:"), this);
    auto *rf = new QVBoxLayout(m_read_frame);
    const QStringList read_captions{QStringLiteral("Read All Systems"), QStringLiteral("Read Selected System")};
    for (int i = 0; i < 2; ++i) {
        // Names "option1(0)" and "option1(1)": option 0 reads all systems, option 1 reads the
        // ticked ones. start_read and choose_read depend on that index.
        m_option1[i] = widgets::radio(QStringLiteral("option1(%1)").arg(i), read_captions[i], m_read_frame);
        // Whatever checked it: a click, the keyboard or a screen reader's action.
        connect(m_option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                choose_read(i);
        });
        rf->addWidget(m_option1[i]);
    }
    m_add = check(QStringLiteral("Check2"), QStringLiteral("Add System(s) to Browser"), m_read_frame);
    rf->addWidget(m_add);
    m_read_button = button(QStringLiteral("Command5"), QStringLiteral("Read from Scanner"), m_read_frame);
    // Stays disabled after a connection until a read choice is made (choose_read), so a read never
    // starts without an option.
    m_read_button->setEnabled(false);
    set_color(m_read_button, "background-color: #c0ffc0;");
    connect(m_read_button, &QPushButton::clicked, this, &Com396::start_read);
    rf->addWidget(m_read_button);
    right->addWidget(m_read_frame);
    m_reset_frame = widgets::group(QStringLiteral("Frame_reset"), QString(), this);
    auto *xf = new QVBoxLayout(m_reset_frame);
    auto *reset = button(QStringLiteral("Command11"), QStringLiteral("Reset Scanner"), m_reset_frame);
    connect(reset, &QPushButton::clicked, this, &Com396::reset_scanner);
    xf->addWidget(reset);
    right->addWidget(m_reset_frame);
    right->addStretch();
    upper->addLayout(right, 1);
    root->addLayout(upper);

    // Lower half: upload list and send frame (Send Data only).
    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("lower_half"));
    auto *lower = new QHBoxLayout(m_lower);
    lower->setContentsMargins(0, 0, 0, 0);
    auto *lleft = new QVBoxLayout;
    lleft->addWidget(new QLabel(QStringLiteral("Systems Available For Upload:"), m_lower));
    // Upload list: "#" is the row's place in the order given to set_upload_slots. "Qkey2" holds
    // qkey_sort_key and exists only so that sort_upload_list can order by key.
    m_list2 = list_view(QStringLiteral("ListView2"), QStringLiteral("Systems Available For Upload:"),
                        {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Qkey"),
                         QStringLiteral("Qkey2")},
                        m_lower);
    // Column 4 is a sort key only, so it is not shown.
    m_list2->setColumnHidden(4, true);
    lleft->addWidget(m_list2);
    auto *buttons2 = new QHBoxLayout;
    m_list2_buttons = {button(QStringLiteral("sel_all2"), QStringLiteral("Select All"), m_lower),
                       button(QStringLiteral("unsel_all2"), QStringLiteral("Unselect All"), m_lower)};
    for (QPushButton *b : m_list2_buttons) {
        b->setEnabled(false);
        buttons2->addWidget(b);
    }
    connect(m_list2_buttons[0], &QPushButton::clicked, this, [this] { select_rows(m_list2, true); });
    connect(m_list2_buttons[1], &QPushButton::clicked, this, [this] { select_rows(m_list2, false); });
    lleft->addLayout(buttons2);
    m_label10 = label(QStringLiteral("Label10"), QString(), m_lower);
    set_color(m_label10, "color: #800000;");
    lleft->addWidget(m_label10);
    auto *counters = new QHBoxLayout;
    m_label7 = label(QStringLiteral("Label7"), QStringLiteral("-"), m_lower);
    m_label11 = label(QStringLiteral("Label11"), QStringLiteral("-"), m_lower);
    // Read by power_off_close and passed to the session's power_off when the dialog closes on its
    // own.
    m_switch_off = check(QStringLiteral("S"), QStringLiteral("Switch Scanner Off"), m_lower);
    counters->addWidget(m_label7);
    counters->addWidget(m_label11);
    counters->addStretch();
    counters->addWidget(m_switch_off);
    lleft->addLayout(counters);
    lower->addLayout(lleft, 3);

    m_send_frame = widgets::group(QStringLiteral("Frame_send"), QStringLiteral("Send Data:"), m_lower);
    auto *sf = new QVBoxLayout(m_send_frame);
    const QStringList send_captions{QStringLiteral("Send All Systems"), QStringLiteral("Send Selected Systems")};
    for (int i = 0; i < 2; ++i) {
        m_send_option[i] = widgets::radio(QStringLiteral("option2(%1)").arg(i), send_captions[i], m_send_frame);
        sf->addWidget(m_send_option[i]);
    }
    // Choosing "Send All Systems" ticks every upload row. Choosing "Send Selected" leaves the
    // ticks as they are.
    connect(m_send_option[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            select_rows(m_list2, true);
    });
    m_clear_first = check(QStringLiteral("Check3"), QStringLiteral("Clear All Systems First"), m_send_frame);
    m_overwrite = check(QStringLiteral("Check4"), QStringLiteral("Overwrite Systems with same name"), m_send_frame);
    m_send_qkeys = check(QStringLiteral("Check5"), QStringLiteral("Send System Quickkey Status"), m_send_frame);
    sf->addWidget(m_clear_first);
    sf->addWidget(m_overwrite);
    sf->addWidget(m_send_qkeys);
    // The two erase choices exclude each other.
    connect(m_clear_first, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_overwrite->setChecked(false);
    });
    connect(m_overwrite, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_clear_first->setChecked(false);
    });
    m_send_button = button(QStringLiteral("Command15"), QStringLiteral("Send to Scanner"), m_send_frame);
    set_color(m_send_button, "background-color: #c0ffc0;");
    connect(m_send_button, &QPushButton::clicked, this, &Com396::send_to_scanner);
    sf->addWidget(m_send_button);
    // Hidden steps of the send, kept as buttons as the other windows know them.
    m_send_selected = button(QStringLiteral("Command7"), QStringLiteral("Send Selected Systems"), m_send_frame);
    m_send_selected->setVisible(false);
    connect(m_send_selected, &QPushButton::clicked, this, &Com396::send_selected);
    auto *check_names = button(QStringLiteral("Command16"), QStringLiteral("Check"), m_send_frame);
    check_names->setVisible(false);
    connect(check_names, &QPushButton::clicked, this, &Com396::match_by_name);
    // Header clicks sort the upload list. sort_upload_list ignores "#" and the hidden column, and
    // ignores every click while sending is disabled.
    m_list2->header()->setSectionsClickable(true);
    connect(m_list2->header(), &QHeaderView::sectionClicked, this, &Com396::sort_upload_list);
    // The send frame stays off until frames_on, which runs after a connection, an erase or a
    // reset.
    m_send_frame->setEnabled(false);
    lower->addWidget(m_send_frame, 1);
    root->addWidget(m_lower);

    // Status bar: progress of the systems, activity lights, memory gauge.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    auto *bl = new QHBoxLayout(bar);
    bl->setContentsMargins(4, 4, 4, 4);
    m_prog2 = new QProgressBar(bar);
    m_prog2->setObjectName(QStringLiteral("prog2"));
    m_prog2->setAccessibleName(QStringLiteral("System progress"));
    m_prog2->setTextVisible(false);
    // A range of 0..1 rather than 0..0: QProgressBar shows a busy indicator when minimum and
    // maximum are both zero.
    m_prog2->setRange(0, 1);
    m_prog2->setValue(0);
    bl->addWidget(m_prog2, 3);
    // Four activity lights named "stat1(0)".."stat1(3)", painted by statoes from the session's
    // lights signal.
    for (int i = 0; i < 4; ++i) {
        m_lights[i] = label(QStringLiteral("stat1(%1)").arg(i), QString(), bar);
        m_lights[i]->setFixedSize(10, 10);
        bl->addWidget(m_lights[i]);
    }
    m_label12 = label(QStringLiteral("Label12"), QString(), bar);
    m_label12->setToolTip(QStringLiteral("Scanner Memory Used (0-100%)"));
    m_label12->setAccessibleName(QStringLiteral("Scanner Memory Used (0-100%)"));
    m_label12->setStyleSheet(QStringLiteral("color: #00c000; background-color: black;"));
    bl->addWidget(m_label12);
    m_mem = new QProgressBar(bar);
    m_mem->setObjectName(QStringLiteral("mem246"));
    m_mem->setAccessibleName(QStringLiteral("Scanner Memory Used (0-100%)"));
    m_mem->setRange(0, 100);
    m_mem->setValue(0);
    m_mem->setTextVisible(false);
    bl->addWidget(m_mem, 1);
    root->addWidget(bar);
    // Starts with 1, which is divisible by none of 2, 4, 5 and 10, so all four lights show their
    // off colours.
    statoes(1);

    // Both timers fire once. The gauge timer repeats, so the memory label keeps blinking while the
    // gauge is at 95% or more.
    m_auto_connect.setSingleShot(true);
    m_close_timer.setSingleShot(true);
    connect(&m_auto_connect, &QTimer::timeout, this, [this] {
        m_auto_connect.stop();
        link_connect();
    });
    connect(&m_close_timer, &QTimer::timeout, this, &Com396::power_off_close);
    connect(&m_gauge_timer, &QTimer::timeout, this, &Com396::gauge_blink);

    // What the session reports.
    LinkSession *link = m_link.get();
    connect(link, &LinkSession::scanner_status, m_label14, &QLabel::setText);
    connect(link, &LinkSession::work_status, m_label10, &QLabel::setText);
    // std::max keeps the system bar's range non-empty when the census finds no systems, for the
    // same busy-indicator reason as above.
    connect(link, &LinkSession::census_range, this, [this](int census_max, int systems) {
        m_prog1->setMaximum(census_max);
        m_prog2->setMaximum(std::max(1, systems));
    });
    // Clamped because QProgressBar ignores a value outside its range. A count past the maximum
    // therefore shows a full bar instead of freezing.
    connect(link, &LinkSession::census_progress, this,
            [this](int v) { m_prog1->setValue(std::min(v, m_prog1->maximum())); });
    connect(link, &LinkSession::system_progress, this,
            [this](int p) { m_prog2->setValue(std::min(p, m_prog2->maximum())); });
    connect(link, &LinkSession::lights, this, &Com396::statoes);
    connect(link, &LinkSession::memory_used, this, &Com396::set_memory_gauge);
    connect(link, &LinkSession::memory_unknown, this, [this] { m_label12->setText(QString()); });
    // One checkable, unticked row per system found on the scanner. The key "a" plus p lets
    // ticked_positions and erase_selected recover the position later.
    connect(link, &LinkSession::scanner_row, this, [this](int p, const QString &name, const QString &type) {
        auto *item = new QTreeWidgetItem(m_list1, {QString::number(p), name, type});
        item->setData(0, kKeyRole, QStringLiteral("a%1").arg(p));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    });
    connect(link, &LinkSession::census_started, this, [this] {
        m_label14->setText(QStringLiteral("WAIT reading data from scanner"));
        m_connect->setEnabled(false);
        dis_all();
    });
    connect(link, &LinkSession::connected, this, &Com396::census_connected);
    connect(link, &LinkSession::failed, this, &Com396::link_failed);
    // The send is queued rather than called here, so it starts after this signal handler and the
    // session code that emitted it have returned.
    connect(link, &LinkSession::send_due, this, [this] {
        dis_all();
        QTimer::singleShot(0, this, &Com396::send_selected);
    });
    connect(link, &LinkSession::read_ended, this, &Com396::read_finished);
    // The row number is 1-based, so row 1 removes the first item. A number outside the list is
    // ignored.
    connect(link, &LinkSession::row_erased, this, [this](int row) {
        if (row >= 1 && row <= m_list1->topLevelItemCount())
            delete m_list1->takeTopLevelItem(row - 1);
    });
    connect(link, &LinkSession::erase_ended, this, &Com396::erase_done);
    // After a successful reset the frames return and a message confirms it. reset_ended brings the
    // frames back without the message.
    connect(link, &LinkSession::reset_cleared, this, [this] {
        frames_on();
        ui::msgbox(QStringLiteral("Memory cleared,ok."), ui::Buttons::Ok, ui::Icon::None, QString(), this);
    });
    connect(link, &LinkSession::reset_ended, this, &Com396::frames_on);
    connect(link, &LinkSession::message, this,
            [this](const QString &t) { ui::msgbox(t, ui::Buttons::Ok, ui::Icon::None, QString(), this); });
    // Shows position and index as "p:index", for example "3:17", beside the last group index in
    // the counter labels.
    connect(link, &LinkSession::system_created, this,
            [this](int p, int index) { m_label7->setText(QStringLiteral("%1:%2").arg(p).arg(index)); });
    connect(link, &LinkSession::group_created, this,
            [this](int index) { m_label11->setText(QString::number(index)); });

    // Default periods, which also set the gauge blink interval. Callers can replace them with
    // set_periods before the dialog is shown.
    set_periods(LinkPeriods{});
    // Only the stored text "1" ticks the box. The default "1x" never equals "1", so with no saved
    // setting the box starts unticked.
    m_send_qkeys->setChecked(m_st.settings->get_setting(QStringLiteral("com_updqkeys"), QStringLiteral("1x"))
                             == QLatin1String("1"));
    set_caption(QStringLiteral("Read Data"));
    // Registered under the object name "com396" so that other windows can find the dialog and its
    // named buttons.
    forms::register_form(this);
}

// ---------------------------------------------------------------- load and close

void Com396::set_caption(const QString &caption)
{
    // "Read Data" hides the whole lower half, and "Send Data" hides the read frame. Any other
    // caption shows both halves.
    m_caption = caption;
    setWindowTitle(caption);
    setAccessibleName(caption);
    const bool read = caption == QLatin1String("Read Data");
    m_lower->setVisible(!read);
    m_read_frame->setVisible(caption != QLatin1String("Send Data"));
    adjustSize();
}

void Com396::set_tree_keys(const QStringList &keys) { m_link->set_tree_keys(keys); }

// Rebuilds the upload list from image slots. Slots that fail Image::valid_slot or have no system
// name are skipped, but "#" still counts every input entry: for slots {5, invalid, 7} the rows
// read "0" for slot 5 and "2" for slot 7.
void Com396::set_upload_slots(const QList<int> &slots_in_tree_order)
{
    m_list2->clear();
    for (int i = 0; i < slots_in_tree_order.size(); ++i) {
        const int n = slots_in_tree_order.at(i);
        if (!Image::valid_slot(n))
            continue;
        const auto &sd = m_st.image.sysdata[n];
        if (sd[sysf::name].isEmpty())
            continue;
        // Columns: place, name, type text, the shown quick key, and the hidden sort key built from
        // the same stored value.
        auto *item = new QTreeWidgetItem(m_list2, {QString::number(i), sd[sysf::name], type_text(sys_type(sd)),
                                                   qkey_text(sd[sysf::qkey]), qkey_sort_key(sd[sysf::qkey])});
        item->setData(0, kKeyRole, QStringLiteral("a%1").arg(n));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

// The session keeps the periods, and the gauge timer takes its own copy of the blink interval.
// Periods passed later also change a blink that is already running.
void Com396::set_periods(const LinkPeriods &periods)
{
    m_link->set_periods(periods);
    m_gauge_timer.setInterval(timing::ms(periods.gauge));
}

void Com396::set_name_sink(std::function<void(const QString &)> sink) { m_link->set_name_sink(std::move(sink)); }

void Com396::set_request_delay(int ms) { m_link->set_request_delay(ms); }

// The auto-connect countdown starts on the first show only. Hiding and showing the dialog again
// does not start a second census.
void Com396::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_auto_connect_started) {
        m_auto_connect_started = true;
        m_auto_connect.start(timing::ms(m_link->periods().auto_connect));
    }
}

// Every ordinary close passes through here, and the session closes with its pause. The destructor
// runs the same steps without the pause.
void Com396::done(int result)
{
    if (!m_closing_done)
        link_closing(true);
    QDialog::done(result);
}

// Closes the link and saves the quick-key choice. It also unticks every row in both lists, so a
// later reader of the lists finds nothing ticked.
void Com396::link_closing(bool pause)
{
    // Set first: read_finished and send_selected check this flag and return at once if the dialog
    // closed during their session call.
    m_closing_done = true;
    m_st.settings->save_setting(QStringLiteral("com_updqkeys"), m_send_qkeys->isChecked() ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
    stopcomms();
    for (QTreeWidget *list : {m_list1, m_list2})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    m_link->close(pause);
}

// Fired by the close timer after a read, a send or a NoScanner failure. The session is told
// whether to switch the scanner off, and then the dialog closes.
void Com396::power_off_close()
{
    m_close_timer.stop();
    m_link->power_off(m_switch_off->isChecked());
    close();
}

// Stops the session and all three timers, so that no auto-connect, blink or delayed close fires
// after closing has begun.
void Com396::stopcomms()
{
    m_link->stop();
    m_auto_connect.stop();
    m_gauge_timer.stop();
    m_close_timer.stop();
}

void Com396::end_progmode() { m_link->end_progmode(); }

// ---------------------------------------------------------------- connect

void Com396::link_connect()
{
    // No census while the session is stopped, reading or closed. The auto-connect timer and
    // erase_done also come through this guard.
    if (m_link->stopped() || m_link->reading() || m_link->closed())
        return;
    const QString model = m_st.edition.scanner_model();
    m_connect->setText(QStringLiteral("Connect To ") + model);
    m_connect->setAccessibleName(m_connect->text());
    m_list1->clear();
    // An auto-exclusive radio button cannot be unchecked with setChecked(false), so exclusivity is
    // switched off around the uncheck. Only "Read All" is cleared, and the toggled(false) signal
    // does not reach choose_read.
    m_option1[0]->setAutoExclusive(false);
    m_option1[0]->setChecked(false);
    m_option1[0]->setAutoExclusive(true);
    m_link->connect_scanner();
}

// Every failure reports its message. NoScanner starts the close countdown, the other failures
// enable Connect again so the user can retry, and GaveUp also clears the scanner status line.
void Com396::link_failed(LinkSession::Failure failure, const QString &message)
{
    switch (failure) {
    case LinkSession::Failure::PortError:
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        m_connect->setEnabled(true);
        break;
    case LinkSession::Failure::NoScanner:
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        m_close_timer.start(timing::ms(m_link->periods().close));
        break;
    case LinkSession::Failure::NoCommunication:
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        m_connect->setEnabled(true);
        break;
    case LinkSession::Failure::GaveUp:
        m_label14->setText(QString());
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        m_connect->setEnabled(true);
        break;
    }
}

// Runs after a census: enables the controls and frames, and resets the census bar. The session's
// message, if any, is shown as information.
void Com396::census_connected(const QString &message)
{
    m_connect->setText(QStringLiteral("Connected"));
    m_connect->setAccessibleName(m_connect->text());
    ena_all();
    // A read choice enables the read.
    m_read_button->setEnabled(false);
    // A brighter green than the colour set in build marks the read button as usable once a read
    // choice enables it.
    set_color(m_read_button, "background-color: #00ff00;");
    frames_on();
    m_prog1->setValue(0);
    if (!message.isEmpty())
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::Information, QString(), this);
}

// ---------------------------------------------------------------- read

void Com396::choose_read(int option)
{
    // Only 0 (all) and 1 (selected) exist, and any other index is ignored. Choosing 0 ticks every
    // scanner row, so the list shows what will be read.
    if (option < 0 || option > 1)
        return;
    m_option1[option]->setChecked(true);
    if (option == 0)
        select_rows(m_list1, true);
    if (m_link->is_connected() && !m_link->reading())
        m_read_button->setEnabled(true);
}

// Positions come from the row keys, not from the "#" text, in list order.
QList<int> Com396::ticked_positions() const
{
    QList<int> out;
    for (int i = 0; i < m_list1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            out << num::ival(item->data(0, kKeyRole).toString().mid(1));
    }
    return out;
}

// The read choice decides which rows are read. With "Add" on, the browser's free slots are checked
// first, because systems read beyond the free slots could not be stored.
void Com396::start_read()
{
    const bool all = m_option1[0]->isChecked();
    if (!all && !m_option1[1]->isChecked())
        return;
    if (!m_link->is_connected() || m_link->reading() || m_link->stopped())
        return;
    // Controls go off before any check, and dis_all also clears the census counters.
    dis_all();
    if (all)
        select_rows(m_list1, true);
    QList<int> positions = ticked_positions();
    if (positions.isEmpty()) {
        ui::msgbox(QStringLiteral("No systems selected."), ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    const bool add = m_add->isChecked();
    QList<LeftOut> no_room;
    if (add) {
        // Say it before reading: a system read without a slot would be lost.
        const int max = m_link->max_systems();
        const int free = m_link->free_slots();
        if (free == 0) {
            ui::msgbox(QStringLiteral("There is no free system slot: the browser already holds %1 systems.\n"
                                      "Nothing was read.")
                           .arg(max),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
            ena_all();
            m_read_button->setEnabled(true);
            return;
        }
        // Example: 5 positions ticked and free == 3. The 4th and 5th positions go to no_room with
        // the reason text, their names are listed in the question, and only the first 3 are read
        // if the user agrees.
        if (free < positions.size()) {
            QStringList names;
            for (int i = free; i < positions.size(); ++i) {
                const int p = positions.at(i);
                no_room << LeftOut{p, census().name(p), QStringLiteral("no free system slot")};
                names << census().name(p);
            }
            const ui::Answer a = ui::msgbox(
                QStringLiteral("Only %1 of the %2 chosen systems fit into the free system slots.\n"
                               "Left out: %3\n\nRead the first %1?")
                    .arg(free)
                    .arg(positions.size())
                    .arg(names.join(QStringLiteral(", "))),
                ui::Buttons::OkCancel, ui::Icon::Question, QString(), this);
            if (a != ui::Answer::Ok) {
                ena_all();
                m_read_button->setEnabled(true);
                return;
            }
            // The trimmed positions are the ones read. The left-out list goes to the session with
            // them, so it can report those systems.
            positions = positions.mid(0, free);
        }
    }
    m_read_button->setEnabled(false);
    for (QRadioButton *o : m_option1)
        o->setEnabled(false);
    m_add->setEnabled(false);
    // The system bar runs over the census count, even when fewer positions were chosen.
    m_prog2->setMaximum(std::max(1, census().count()));
    ReadRequest req;
    req.all = all;
    req.add = add;
    req.positions = positions;
    m_link->start_read(req, no_room);
}

// The system bar is reset even when the dialog is closing. Only the message and the close
// countdown depend on the dialog still being open.
void Com396::read_finished()
{
    m_prog2->setValue(0);
    if (m_closing_done)
        return; // closed while the read left program mode
    if (!outcome().message.isEmpty())
        ui::msgbox(outcome().message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
    // After a finished read the dialog powers off and closes on its own once the close period has
    // passed.
    m_close_timer.start(timing::ms(m_link->periods().close));
}

// ---------------------------------------------------------------- erase and reset

void Com396::erase_all()
{
    // Ticks every scanner row and then asks the same Yes/No question as a selective erase.
    select_rows(m_list1, true);
    erase_selected();
}

void Com396::erase_selected()
{
    // Ignored during another erase, a read or a stopped session. A send waiting on the erase is
    // not cancelled by this early return.
    if (m_link->erasing() || m_link->reading() || m_link->stopped())
        return;
    const ui::Answer a = ui::msgbox(QStringLiteral("This will erase the selected System(s), Select YES to continue."),
                                    ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Warning"), this);
    if (a != ui::Answer::Yes) {
        // Declined: nothing is erased, and a send waiting for the erase is cancelled.
        cancel_pending_send();
        ena_all();
        emit erase_ended(false);
        return;
    }
    // Every row goes to the erase engine, ticked or not, with its census index and name. The
    // engine decides from the flag which rows to erase.
    QList<EraseEngine::Row> rows;
    for (int i = 0; i < m_list1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list1->topLevelItem(i);
        // The census is looked up by the position taken from the row key, not by the row's place
        // in the list, which shrinks as row_erased removes items.
        const int n = num::ival(item->data(0, kKeyRole).toString().mid(1));
        rows << EraseEngine::Row{item->checkState(0) == Qt::Checked, census().table(n, Census::kIndex),
                                 census().name(n)};
    }
    dis_all();
    frames_off();
    m_link->start_erase(rows);
}

// The erase is over, whether it completed or not. A send chained to it is dropped unless the erase
// completed, and listeners get the result through erase_ended.
void Com396::erase_done(bool completed, const QString &message)
{
    if (!completed)
        cancel_pending_send();
    frames_on();
    ena_all();
    if (!message.isEmpty())
        ui::msgbox(message, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
    emit erase_ended(completed);
    // The scanner's list is read again: its indexes and memory have changed.
    link_connect();
}

// Erases the whole scanner after a Yes. Unlike an erase, it is refused only while erasing, reading
// or stopped.
void Com396::reset_scanner()
{
    if (m_link->erasing() || m_link->reading() || m_link->stopped())
        return;
    const ui::Answer a = ui::msgbox(QStringLiteral("This will erase all data in the ") + m_st.edition.scanner_model()
                                        + QStringLiteral(", Select YES to Reset your scanner."),
                                    ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Warning"), this);
    if (a != ui::Answer::Yes)
        return;
    // A non-zero result is a port error. Its text comes from serial::open_error_text, and the bare
    // number is shown when that text is empty.
    const int err = m_link->start_reset();
    if (err != serial::kNoError) {
        const QString text = serial::open_error_text(err);
        ui::msgbox(text.isEmpty() ? QString::number(err) : text, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    // Frames stay off until the session reports reset_cleared or reset_ended.
    frames_off();
}

// ---------------------------------------------------------------- send

QList<send::UploadRow> Com396::upload_rows() const
{
    // One row per upload list entry, in the order shown, with the image slot from the key and
    // whether the row is ticked. A sort therefore changes the send order.
    QList<send::UploadRow> rows;
    for (int i = 0; i < m_list2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list2->topLevelItem(i);
        rows << send::UploadRow{num::ival(item->data(0, kKeyRole).toString().mid(1)),
                                item->checkState(0) == Qt::Checked};
    }
    return rows;
}

void Com396::cancel_pending_send()
{
    m_link->set_send_after_erase(false);
}

// Sends the ticked upload rows. With "Clear first" or "Overwrite", the matching scanner systems
// are erased first and the send follows the erase.
void Com396::send_to_scanner()
{
    if (!m_send_option[0]->isChecked() && !m_send_option[1]->isChecked())
        return;
    if (m_link->sending() || m_link->reading() || m_link->erasing() || m_link->stopped())
        return;
    const QList<send::UploadRow> rows = upload_rows();
    if (std::none_of(rows.begin(), rows.end(), [](const send::UploadRow &r) { return r.ticked; })) {
        ui::msgbox(QStringLiteral("No systems selected."), ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    // The session may refuse the send for this scanner model. A non-empty text is that refusal.
    const QString refused = m_link->send_model_check();
    // Checked after the model check: if the dialog was closed in the meantime, nothing more is
    // done.
    if (m_closing_done)
        return;
    if (!refused.isEmpty()) {
        ui::msgbox(refused, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    dis_all();

    const bool clear_all = m_clear_first->isChecked();
    const bool overwrite = m_overwrite->isChecked();
    // "Clear first" ticks every scanner row, and "Overwrite" ticks only the scanner rows whose
    // names match ticked upload rows. The erase runs only if at least one scanner row ends up
    // ticked.
    if (clear_all || overwrite) {
        if (clear_all)
            select_rows(m_list1, true);
        else
            match_by_name();
        bool any = false;
        for (int i = 0; i < m_list1->topLevelItemCount(); ++i)
            any = any || m_list1->topLevelItem(i)->checkState(0) == Qt::Checked;
        if (any) {
            // The erase runs as its own chain; the list is read again after it,
            // and the send starts once that is done (census_finished).
            m_link->set_send_after_erase(true);
            erase_selected();
            return;
        }
    }
    // Nothing to erase, or neither option chosen: the send starts at once.
    send_selected();
}

// The session decides which scanner names match the upload rows. Its answer is applied in row
// order, and scanner rows beyond the length of m.ticked keep their current tick.
void Com396::match_by_name()
{
    QStringList scanner_names;
    for (int i = 0; i < m_list1->topLevelItemCount(); ++i)
        scanner_names << m_list1->topLevelItem(i)->text(1);
    const send::MatchResult m = m_link->match_by_name(scanner_names, upload_rows());
    for (int i = 0; i < m_list1->topLevelItemCount() && i < m.ticked.size(); ++i)
        m_list1->topLevelItem(i)->setCheckState(0, m.ticked.at(i) ? Qt::Checked : Qt::Unchecked);
}

// Sends the ticked upload rows. It refuses to start while a send runs or after closing, which
// guards the queued call from send_due as well.
void Com396::send_selected()
{
    if (m_link->sending() || m_closing_done)
        return;
    const QList<send::UploadRow> rows = upload_rows();
    m_send_selected->setEnabled(false);
    dis_all();
    m_connect_frame->setEnabled(false);
    m_reset_frame->setEnabled(false);
    // One step per upload row plus one, so the bar can reach its end only after all rows.
    m_prog2->setMaximum(static_cast<int>(rows.size()) + 1);
    m_prog2->setValue(0);

    // Starts from the stored send options, and the quick-key checkbox decides whether system quick
    // keys go with the send.
    send::Options opt = m_send_options;
    opt.send_syskeys = m_send_qkeys->isChecked();
    const send::Outcome outcome = m_link->send(rows, opt);
    // The send returns its outcome directly. If the dialog closed during the send, the summary,
    // the signal and the close countdown are all skipped.
    if (m_closing_done)
        return;
    m_send_selected->setEnabled(true);
    const QString summary = outcome.summary();
    if (!summary.isEmpty())
        ui::msgbox(summary, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Send Data"), this);
    emit send_ended();
    if (!m_closing_done)
        m_close_timer.start(timing::ms(m_link->periods().close));
}

void Com396::sort_upload_list(int column)
{
    // Sorts only while sending is enabled, and only by Name (1), Type (2) or Qkey (3). Clicks on
    // "#" are ignored.
    if (!m_send_button->isEnabled() || column < 1 || column > 3)
        return;
    QList<QTreeWidgetItem *> items;
    // Items are taken out, sorted as pointers and put back, so their keys and ticks go with them.
    while (m_list2->topLevelItemCount() > 0)
        items << m_list2->takeTopLevelItem(0);
    auto text_less = [](int col) {
        return [col](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
            return QString::localeAwareCompare(a->text(col), b->text(col)) < 0;
        };
    };
    if (column == 3) {
        // By name, then by key (1..9 before 0 in each ten, no key last), the name order kept among equals.
        std::stable_sort(items.begin(), items.end(), text_less(1));
        // The second pass is stable on the hidden key. With keys "0001", "0010" and "9999", every
        // system with the first key comes first, still in name order.
        std::stable_sort(items.begin(), items.end(), text_less(4));
        m_sort_descending = false;
    } else {
        // Name and Type alternate between ascending and descending on each click. A sort by Qkey
        // resets this, so the next name or type click is descending.
        m_sort_descending = !m_sort_descending;
        std::stable_sort(items.begin(), items.end(), text_less(column));
        if (m_sort_descending)
            std::reverse(items.begin(), items.end());
    }
    // The sorted items go back in their new order.
    m_list2->addTopLevelItems(items);
}

// ---------------------------------------------------------------- displays and enabling

void Com396::select_rows(QTreeWidget *list, bool on)
{
    // Ticks or unticks every row of the list given.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Enables every list button, the send, connect and read buttons, and both lists. The frames are
// handled separately by frames_on.
void Com396::ena_all()
{
    for (QPushButton *b : m_list1_buttons)
        b->setEnabled(true);
    for (QPushButton *b : m_list2_buttons)
        b->setEnabled(true);
    m_send_button->setEnabled(true);
    m_connect->setEnabled(true);
    m_read_button->setEnabled(true);
    m_list1->setEnabled(true);
    m_list2->setEnabled(true);
}

// Turns off the same buttons as ena_all, but leaves both lists enabled.
void Com396::dis_all()
{
    for (QPushButton *b : m_list1_buttons + m_list2_buttons)
        b->setEnabled(false);
    m_send_button->setEnabled(false);
    m_connect->setEnabled(false);
    m_read_button->setEnabled(false);
    // Each disable also clears the census counters, so every read, erase or send starts them from
    // zero.
    census().clear_counters();
}

// Enables all four frames and both lists. It does not enable the buttons inside the frames, which
// ena_all and the read choice handle.
void Com396::frames_on()
{
    m_connect_frame->setEnabled(true);
    m_read_frame->setEnabled(true);
    m_reset_frame->setEnabled(true);
    m_send_frame->setEnabled(true);
    m_list1->setEnabled(true);
    m_list2->setEnabled(true);
}

// Turns off the frames only. The lists and buttons keep their state until frames_on or ena_all.
void Com396::frames_off()
{
    m_connect_frame->setEnabled(false);
    m_read_frame->setEnabled(false);
    m_reset_frame->setEnabled(false);
    m_send_frame->setEnabled(false);
}

// Lights the four lamps from the divisors of n: 2, 4, 5 and 10. Example: n = 20 lights all four,
// and n = 6 lights only the second. Unlit lamps use their own cyan shade.
void Com396::statoes(int n)
{
    static const QColor kOff[4] = {QColor(192, 255, 255), QColor(128, 255, 255), QColor(0, 255, 255),
                                   QColor(0, 192, 192)};
    // Light 0 is the 10s light, and lights 1 to 3 are the 2s, 4s and 5s lights. For n = 0 all four
    // are lit.
    const bool on[4] = {n % 10 == 0, n % 2 == 0, n % 4 == 0, n % 5 == 0};
    for (int i = 0; i < 4; ++i)
        set_light(m_lights[i], on[i] ? QColor(Qt::green) : kOff[i]);
}

void Com396::set_memory_gauge(int percent)
{
    // Out-of-range reports are clamped, so 120 shows 100 and -3 shows 0. The blink timer starts on
    // the first report and then keeps running.
    m_gauge = std::clamp(percent, 0, 100);
    m_label12->setText(QString::number(m_gauge));
    m_mem->setValue(m_gauge);
    if (!m_gauge_timer.isActive())
        m_gauge_timer.start(timing::ms(m_link->periods().gauge));
}

void Com396::gauge_blink()
{
    const QString green = QStringLiteral("color: #00c000; background-color: black;");
    const QString red = QStringLiteral("color: red; background-color: black;");
    const QString black = QStringLiteral("color: black; background-color: black;");
    // Below 95% the label stays green. From 95% on, each timer tick switches between red and black
    // by comparing the current style sheet with the red one.
    if (m_gauge < 95)
        m_label12->setStyleSheet(green);
    else
        m_label12->setStyleSheet(m_label12->styleSheet() == red ? black : red);
}

// Shows the status text and also writes it to the session trace with the "LBL_10: " prefix.
void Com396::set_lower_status(const QString &text)
{
    m_label10->setText(text);
    m_link->trace(QStringLiteral("LBL_10: ") + text);
}

// ---------------------------------------------------------------- upload list cells

QString Com396::type_text(int type_code)
{
    static const char *const kTexts[15] = {"Conv.",
                                           "Mot. Type1",
                                           "Mot. Type1 - Splinter",
                                           "Mot. Type2 - 800",
                                           "Mot. Type2 - 800 - Splinter",
                                           "Mot. Type2 - 900",
                                           "Mot. Type2 - VHF",
                                           "Mot. Type2 - UHF",
                                           "Edacs - Narrow",
                                           "Edacs - Wide",
                                           "Edacs - Sct",
                                           "LTR",
                                           "Race",
                                           "Mot. Apco25",
                                           "Mot. T2 800-Custom"};
    // Codes 0 to 14 map to the texts in order, for example 0 is "Conv." and 11 is "LTR". Any other
    // code gives an empty text.
    return type_code >= 0 && type_code <= 14 ? QString::fromLatin1(kTexts[type_code]) : QString();
}

QString Com396::qkey_text(const QString &stored)
{
    const int v = num::ival(stored);
    // The stored value is one more than the key, so "0" means no key and "1" shows key 0.
    return v == 0 ? QStringLiteral("None") : QString::number(v - 1);
}

QString Com396::qkey_sort_key(const QString &stored)
{
    const int v = num::ival(stored);
    if (v == 0)
        return QStringLiteral("9999");
    // Example: stored "2" gives key 1, shown as "0001". Stored "1" gives key 0, which becomes
    // "0010" and sorts after 1 to 9. Stored "11" gives key 10, which becomes "0020". A system with
    // no key gets "9999" and sorts last.
    const int key = v - 1;
    // Each decade in key-pad order 1..9, 0.
    return QString::number(key % 10 == 0 ? key + 10 : key).rightJustified(4, QLatin1Char('0'));
}
