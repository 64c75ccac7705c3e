/*
 * Drives a browse-and-import window over a web database service reached through a webdb::Client.
 * After a log-in, the user drills down from country to state to county and then to a trunk system,
 * conventional frequencies or an agency. Each choice calls a ws_ method whose results land in
 * m_client->tables and fill the next combo box. Chosen data goes into two check trees (m_view.tv1,
 * tv2) drawn as QTreeWidgets, and user ticks flow back into the model. Copy and Import first
 * rebuild the selection lists from those trees. Timers drive a delayed automatic log-in, a retry
 * watchdog and a deferred tick count. Settings are read in load() and written in closeEvent().
 */
#include "webdb_import/frm_import_rr.h"
#include "webdb_import/xml_page_windows.h"

#include "core/appstate.h"
#include "platform/http.h"
#include "platform/secret_store.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "platform/window_services.h"
#include "webdb_client/import_login.h"
#include "webdb_client/import_text.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/web_import.h"
#include "webdb_client/ui/frm_dbase_loc.h"
#include "webdb_client/webdb_settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Stored positions and sizes are in twips. Dividing by 15 gives pixels, so a stored top of 1500
// places the window 100 pixels down.
constexpr int kTwips = 15; // twips per pixel
const char *const kTitle = "RadioReference WebService - build 37";
const QString kSite = QStringLiteral("https://www.radioreference.com");
// The ZIP code of the last log-in or ZIP lookup of this program run, offered again at the next opening.
QString g_last_zipcode;

// Item data of the chosen entry, -1 for none.
int chosen_data(const QComboBox *c)
{
    // Returns -1 for an empty combo or one with nothing chosen. Every prompt entry also stores -1.
    // Real entries store either a 0-based or a 1-based index, depending on the list.
    return c->currentIndex() < 0 ? -1 : c->currentData().toInt();
}

// Runs the code with the list's signals held, so that filling it starts nothing.
template <typename F>
void quietly(QObject *o, F f)
{
    // blockSignals returns the previous state and that state is restored, so a call nested inside
    // another quietly() does not unblock the outer list early.
    const bool was = o->blockSignals(true);
    f();
    o->blockSignals(was);
}

// Messages of the client gathered over one handler, shown once at its end.
class MessageBag
{
public:
    void take(const webdb::Client &c)
    {
        // The same text reported by several calls in one handler is kept only once, and empty
        // messages are skipped.
        if (!c.message().isEmpty() && !m_texts.contains(c.message()))
            m_texts << c.message();
    }
    void show(QWidget *parent)
    {
        if (!m_texts.isEmpty())
            ui::msgbox(m_texts.join(QStringLiteral("\n\n")), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QString::fromLatin1(kTitle), parent);
        // Emptying the list after showing means a second show() with no new take() shows nothing.
        m_texts.clear();
    }

private:
    QStringList m_texts;
};
} // namespace

// An empty endpoint argument falls back to webdb::web_service_endpoint(). The client reads the
// application's settings store.
FrmImportRR::FrmImportRR(AppState &state, QWidget *parent, const QString &service_endpoint)
    : QMainWindow(parent), m_st(state),
      m_client(std::make_unique<webdb::Client>(state.settings.get())),
      m_endpoint(service_endpoint.isEmpty() ? webdb::web_service_endpoint() : service_endpoint)
{
    setObjectName(QStringLiteral("FrmImportRR"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    build_ui();
    forms::register_form(this);
    // load() fills the widgets that build_ui() creates, so it must run after build_ui.
    load();
}

FrmImportRR::~FrmImportRR() = default;

void FrmImportRR::build_ui()
{
    auto *body = new QWidget(this);
    setCentralWidget(body);
    auto *main = new QVBoxLayout(body);
    main->setContentsMargins(6, 2, 6, 4);
    main->setSpacing(4);

    m_menu = new QMenuBar(this);
    QMenu *file = m_menu->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Load XML File"), QKeySequence(QStringLiteral("Ctrl+L")), this,
                    [this] { load_xml_file(); });
    file->addAction(QStringLiteral("&Save XML File"), QKeySequence(QStringLiteral("Ctrl+S")), this,
                    [this] { save_xml_file(); });
    QAction *view_xml = file->addAction(QStringLiteral("Vie&w XML File"));
    view_xml->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    view_xml->setCheckable(true);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Ctrl+X")), this, [this] { close(); });
    QMenu *settings = m_menu->addMenu(QStringLiteral("&Settings"));
    settings->addAction(QStringLiteral("Database Address"), this, [this] { database_address(); });
    main->setMenuBar(m_menu);

    // Log-in bar.
    auto *login = new QHBoxLayout;
    // Each caption made here shows the hidden debug box when right-clicked, and gives its control
    // a keyboard buddy.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(l, &QLabel::customContextMenuRequested, this, [this] { m_debug->setVisible(true); });
        return l;
    };
    UNameTxt = widgets::edit(QStringLiteral("UNameTxt"), this, 0, QStringLiteral("UserName:"));
    UPassTxt = widgets::edit(QStringLiteral("UPassTxt"), this, 0, QStringLiteral("PassWord:"));
    UPassTxt->setEchoMode(QLineEdit::Password);
    m_remember = widgets::check(QStringLiteral("chkRemember"), QStringLiteral("Remember password"), this);
    m_remember->setToolTip(QStringLiteral("Keep the password in the desktop's password store"));
    LogInBtn = widgets::dialog_button(QStringLiteral("LogInBtn"), QStringLiteral("Connect"), this);
    m_expiry = widgets::label(QStringLiteral("Label2_12"), QString(), this);
    m_expiry->setToolTip(QStringLiteral("Expiration Date"));
    m_expiry->setMinimumWidth(90);
    login->addWidget(label(QStringLiteral("UserName:"), UNameTxt));
    login->addWidget(UNameTxt, 1);
    login->addWidget(label(QStringLiteral("PassWord:"), UPassTxt));
    login->addWidget(UPassTxt, 1);
    login->addWidget(m_remember);
    login->addWidget(LogInBtn);
    login->addWidget(new QLabel(QStringLiteral("Subscription expires on:"), this));
    login->addWidget(m_expiry);
    main->addLayout(login);
    // The log-in button goes through LogInBtn_Click, whose m_login_running guard also covers the
    // timers' calls.
    connect(LogInBtn, &QPushButton::clicked, this, [this] { LogInBtn_Click(); });

    // Browse bar.
    auto *browse = new QGridLayout;
    cmb_country = widgets::combo(QStringLiteral("cmb_country"), this, QStringLiteral("Country:"));
    CboState = widgets::combo(QStringLiteral("CboState"), this, QStringLiteral("State:"));
    CboCounty = widgets::combo(QStringLiteral("CboCounty"), this, QStringLiteral("County:"));
    CboSystem = widgets::combo(QStringLiteral("CboSystem"), this, QStringLiteral("Trunk Systems:"));
    CboState->setMinimumContentsLength(16);
    CboCounty->setMinimumContentsLength(16);
    CboSystem->setMinimumContentsLength(24);
    m_system_caption = label(QStringLiteral("Trunk Systems:"), CboSystem);
    m_system_caption->setObjectName(QStringLiteral("Label1_6"));
    m_view_county = widgets::dialog_button(QStringLiteral("Command7_3"), QStringLiteral("View"), this);
    m_view_system = widgets::dialog_button(QStringLiteral("Command7_6"), QStringLiteral("View"), this);
    m_view_county->setAccessibleName(QStringLiteral("View county"));
    m_view_system->setAccessibleName(QStringLiteral("View system"));
    browse->addWidget(label(QStringLiteral("Country:"), cmb_country), 0, 0);
    browse->addWidget(cmb_country, 0, 1);
    browse->addWidget(label(QStringLiteral("State:"), CboState), 0, 2);
    browse->addWidget(CboState, 0, 3);
    browse->addWidget(label(QStringLiteral("County:"), CboCounty), 0, 4);
    browse->addWidget(CboCounty, 0, 5);
    browse->addWidget(m_view_county, 0, 6);
    browse->addWidget(m_system_caption, 1, 0);
    browse->addWidget(CboSystem, 1, 1, 1, 5);
    browse->addWidget(m_view_system, 1, 6);
    ZipCodeTxt = widgets::edit(QStringLiteral("ZipCodeTxt"), this, 0, QStringLiteral("ZipCode:"));
    ZipCodeTxt->setToolTip(QStringLiteral("United States ONLY!"));
    ZipCodeTxt->setMaxLength(5);
    // Only digits and dots can be typed, at most five characters, as the tooltip asks for ZIP
    // codes of the United States.
    ZipCodeTxt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    ZipCodeTxt->setMaximumWidth(70);
    m_zip_lat = widgets::label(QStringLiteral("Label2_13"), QString(), this);
    m_zip_lon = widgets::label(QStringLiteral("Label2_14"), QString(), this);
    m_zip_city = widgets::label(QStringLiteral("Label2_15"), QString(), this);
    // The filter lets a click on the city label choose the ZIP code's county again; see
    // eventFilter.
    m_zip_city->installEventFilter(this);
    auto *zip = new QHBoxLayout;
    zip->addWidget(label(QStringLiteral("ZipCode:"), ZipCodeTxt));
    zip->addWidget(ZipCodeTxt);
    zip->addWidget(new QLabel(QStringLiteral("Latitude:"), this));
    zip->addWidget(m_zip_lat);
    zip->addWidget(new QLabel(QStringLiteral("Longitude:"), this));
    zip->addWidget(m_zip_lon);
    zip->addWidget(new QLabel(QStringLiteral("City:"), this));
    zip->addWidget(m_zip_city, 1);
    browse->addLayout(zip, 2, 0, 1, 7);
    main->addLayout(browse);
    // activated is emitted only for a choice made by the user, so the programmatic fills and
    // setCurrentIndex calls below start no lookups. Where a lookup must follow a programmatic
    // choice, the handler is called directly, as in zip_enter.
    connect(cmb_country, &QComboBox::activated, this, [this] { country_click(); });
    connect(CboState, &QComboBox::activated, this, [this] { state_click(); });
    connect(CboCounty, &QComboBox::activated, this, [this] { county_click(); });
    connect(CboSystem, &QComboBox::activated, this, [this] { system_click(); });
    connect(ZipCodeTxt, &QLineEdit::returnPressed, this, [this] { zip_enter(); });
    connect(m_view_county, &QPushButton::clicked, this, [this] { open_view_page(false); });
    connect(m_view_system, &QPushButton::clicked, this, [this] { open_view_page(true); });

    // Data kind.
    auto *kinds = new QHBoxLayout;
    // The button ids 0 to 2 are the data kinds stored in m_data_kind: trunk systems, conventional
    // frequencies and agencies.
    m_type_group = new QButtonGroup(this);
    const char *const kind_names[] = {"Trunk Systems", "Conventional Frequencies", "Agencies"};
    for (int i = 0; i < 3; ++i) {
        TypeOpt[i] = widgets::radio(QStringLiteral("TypeOpt_%1").arg(i), QString::fromLatin1(kind_names[i]), this);
        m_type_group->addButton(TypeOpt[i], i);
        kinds->addWidget(TypeOpt[i]);
    }
    kinds->addStretch();
    main->addLayout(kinds);
    // idToggled fires for the button losing the check as well as the one gaining it. Only the
    // newly checked kind runs kind_click, and that includes programmatic setChecked calls.
    connect(m_type_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            kind_click(id);
    });

    // Tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *data = new QWidget(SSTab1);
    auto *dl = new QGridLayout(data);
    TV1 = new QTreeWidget(data);
    tv2 = new QTreeWidget(data);
    TV1->setObjectName(QStringLiteral("TV1"));
    tv2->setObjectName(QStringLiteral("tv2"));
    TV1->setAccessibleName(QStringLiteral("Sites and frequencies"));
    tv2->setAccessibleName(QStringLiteral("Talkgroups"));
    // Buttons 0 and 2 read "Select All" and buttons 1 and 3 read "Unselect All". Buttons 0 and 1
    // act on TV1 and buttons 2 and 3 act on tv2.
    const QString select_caps[] = {QStringLiteral("Select All"), QStringLiteral("Unselect All")};
    for (int i = 0; i < 4; ++i)
        m_select_buttons[i] = widgets::dialog_button(QStringLiteral("Command1_%1").arg(i), select_caps[i % 2], data);
    m_selected_count = widgets::label(QStringLiteral("Label3"), QStringLiteral("0 / 0"), data);
    for (QTreeWidget *t : {TV1, tv2}) {
        t->setHeaderHidden(true);
        t->setUniformRowHeights(true);
        connect(t, &QTreeWidget::itemChanged, this, [this, t](QTreeWidgetItem *item, int) { tree_item_changed(t, item); });
    }
    dl->addWidget(TV1, 0, 0, 1, 3);
    dl->addWidget(tv2, 0, 3, 1, 2);
    dl->addWidget(m_select_buttons[0], 1, 0);
    dl->addWidget(m_select_buttons[1], 1, 1);
    dl->addWidget(m_selected_count, 1, 2);
    dl->addWidget(m_select_buttons[2], 1, 3);
    dl->addWidget(m_select_buttons[3], 1, 4);
    for (int i = 0; i < 4; ++i) {
        connect(m_select_buttons[i], &QPushButton::clicked, this, [this, i] {
            QTreeWidget *w = i < 2 ? TV1 : tv2;
            webdb::CheckTree &t = i < 2 ? m_view.tv1 : m_view.tv2;
            // An even index ticks every node of the model, an odd one clears them all. The widget
            // boxes are then redrawn from the model, and the count waits for Timer4.
            t.set_all(i % 2 == 0);
            refresh_checks(w, t);
            Timer4->start();
        });
    }
    SSTab1->addTab(data, QStringLiteral("Data"));

    auto *tags = new QWidget(SSTab1);
    auto *tl = new QVBoxLayout(tags);
    m_upper_case = widgets::check(QStringLiteral("Check7"), QStringLiteral("Convert To Upper Case"), tags);
    m_display_tags = widgets::check(QStringLiteral("Check5"), QStringLiteral("Use Display tags (if available)"), tags);
    m_keep_short_tags =
        widgets::check(QStringLiteral("Check6"), QStringLiteral("Do not modify tags smaller than 16 characters"), tags);
    m_remove_spaces =
        widgets::check(QStringLiteral("Check3"), QStringLiteral("Automatically Remove Spaces from Tags"), tags);
    for (QCheckBox *c : {m_upper_case, m_display_tags, m_keep_short_tags, m_remove_spaces})
        tl->addWidget(c);
    tl->addStretch();
    SSTab1->addTab(tags, QStringLiteral("Alpha Tag Options"));

    auto *trunk = new QWidget(SSTab1);
    auto *trl = new QVBoxLayout(trunk);
    m_control_channels[0] =
        widgets::check(QStringLiteral("Check8_0"), QStringLiteral("Import Primary Control Channels"), trunk);
    m_control_channels[1] =
        widgets::check(QStringLiteral("Check8_1"), QStringLiteral("Import Alternate Control Channels"), trunk);
    // Index 2 of m_control_channels is never created. Only indexes 0, 1 and 3 are used here, in
    // read_option_boxes and in load.
    m_control_channels[3] =
        widgets::check(QStringLiteral("Check8_3"), QStringLiteral("Import All Control Channels"), trunk);
    for (int i : {0, 1, 3})
        trl->addWidget(m_control_channels[i]);
    trl->addStretch();
    SSTab1->addTab(trunk, QStringLiteral("Trunk Options"));
    main->addWidget(SSTab1, 1);

    // Import frame.
    auto *frame = widgets::group(QStringLiteral("Frame_import"), QStringLiteral("System Name:"), this);
    auto *fl = new QGridLayout(frame);
    m_quickkey = widgets::combo(QStringLiteral("Combo8"), frame, QStringLiteral("QuickKey:"));
    m_quickkey->addItem(QStringLiteral("None"));
    // The list is "None" followed by 0 to 99, so list index k stands for QuickKey k-1.
    // Command2_Click passes the list index as it is.
    for (int i = 0; i <= 99; ++i)
        m_quickkey->addItem(QString::number(i));
    auto *qk = new QLabel(QStringLiteral("QuickKey:"), frame);
    qk->setBuddy(m_quickkey);
    auto *bank = new QGroupBox(QStringLiteral("Bank Name:"), frame);
    auto *bl = new QGridLayout(bank);
    const char *const name_opts[] = {"Don't change", "Use Agency/County Name:", "Custom:"};
    for (int i = 0; i < 3; ++i) {
        m_name_option[i] = widgets::radio(QStringLiteral("option1_%1").arg(i), QString::fromLatin1(name_opts[i]), bank);
    }
    m_agency_name = widgets::edit(QStringLiteral("Text1"), bank, 0, QStringLiteral("Use Agency/County Name:"));
    m_custom_name = widgets::edit(QStringLiteral("Text10"), bank, 16, QStringLiteral("Custom:"));
    bl->addWidget(m_name_option[0], 0, 0);
    bl->addWidget(m_name_option[1], 1, 0);
    bl->addWidget(m_agency_name, 1, 1);
    bl->addWidget(m_name_option[2], 2, 0);
    bl->addWidget(m_custom_name, 2, 1);
    m_copy_button = widgets::dialog_button(QStringLiteral("Command3"), QStringLiteral("Copy To Clipboard"), frame);
    m_import_button = widgets::dialog_button(QStringLiteral("Command2"), QStringLiteral("Import"), frame);
    fl->addWidget(qk, 0, 0);
    fl->addWidget(m_quickkey, 0, 1);
    fl->addWidget(bank, 0, 2, 2, 1);
    fl->addWidget(m_copy_button, 0, 3);
    fl->addWidget(m_import_button, 1, 3);
    // The older road into the database: its XML pages, one window each for
    // trunked systems and for a county's conventional frequencies.
    m_xml_trunk = widgets::dialog_button(QStringLiteral("cmdXmlTrunk"), QStringLiteral("XML Pages: Trunked..."), frame);
    m_xml_conv =
        widgets::dialog_button(QStringLiteral("cmdXmlConv"), QStringLiteral("XML Pages: Conventional..."), frame);
    fl->addWidget(m_xml_trunk, 2, 0, 1, 2);
    fl->addWidget(m_xml_conv, 2, 2);
    main->addWidget(frame);
    connect(m_copy_button, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(m_import_button, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(m_xml_trunk, &QPushButton::clicked, this,
            [this] { open_rr_xml_import(m_st, m_host.xml_target, parentWidget()); });
    connect(m_xml_conv, &QPushButton::clicked, this,
            [this] { open_rr_xml_conventional(m_st, m_host.xml_target, parentWidget()); });

    // Status line.
    auto *status = new QHBoxLayout;
    lbl_status = widgets::label(QStringLiteral("lbl_status"), QString(), this);
    lbl_status->setAutoFillBackground(true);
    lbl_status->setMinimumHeight(20);
    // The red "busy" marker is shown by set_status whenever the status text contains "Wait".
    Shape1 = widgets::label(QStringLiteral("Shape1"), QStringLiteral("busy"), this);
    Shape1->setStyleSheet(QStringLiteral("background: red; color: white; padding: 0 4px;"));
    Shape1->hide();
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setMaximumWidth(200);
    // The debug box stays hidden unless the debug option is stored on or a caption is
    // right-clicked. Right-clicking the box itself deletes the cached service description.
    m_debug = widgets::check(QStringLiteral("Check10"), QStringLiteral("debug"), this);
    m_debug->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_debug, &QCheckBox::customContextMenuRequested, this, [this] { delete_wsdl_cache(); });
    status->addWidget(lbl_status, 1);
    status->addWidget(Shape1);
    status->addWidget(ProgressBar2);
    status->addWidget(m_debug);
    main->addLayout(status);

    Timer2 = new QTimer(this);
    Timer4 = new QTimer(this);
    Timer5 = new QTimer(this);
    // All three timers fire once per start(). Each handler or caller must start its timer again
    // when another firing is wanted.
    for (QTimer *t : {Timer2, Timer4, Timer5})
        t->setSingleShot(true);
    // Timer2 waits 2 s, through timing::ms, before the automatic log-in. Timer4 waits 1 s before
    // recounting ticks, and Timer5 waits 30 s before the watchdog looks at the log-in.
    Timer2->setInterval(timing::ms(2000));
    Timer4->setInterval(timing::ms(1000));
    Timer5->setInterval(timing::ms(30000));
    connect(Timer2, &QTimer::timeout, this, [this] { auto_connect(); });
    connect(Timer4, &QTimer::timeout, this, [this] { recount(); });
    connect(Timer5, &QTimer::timeout, this, [this] { watchdog(); });
}

void FrmImportRR::load()
{
    // While this flag is set, country_click returns at once, so filling the country list during
    // loading reads no states.
    m_window_loading = true;
    m_logged_in = false;
    m_is_loaded = false;
    m_zip_found = false;
    m_watchdog_count = 0;
    SettingsStore &s = *m_st.settings;

    // Placement, in twips as stored; the width is the window's own.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const webdb::Placement p = webdb::stored_placement(s, screen.width() * kTwips, screen.height() * kTwips);
    // The width comes from the layout's size hint, not from the stored value. The height is the
    // stored height, and both are capped to the available screen area. For example, a stored
    // height of 12000 twips gives 800 pixels, or less on a shorter screen.
    resize(qMin(sizeHint().width(), screen.width()), qMin(p.height / kTwips, screen.height()));
    place_window(this, QPoint(p.left / kTwips, p.top / kTwips));

    // Service folder of the cache and fault logs.
    const QString base = m_st.dirs.appdata + QStringLiteral("/vurelsoap");
    m_client->soap_folder = base + QLatin1Char('/') + m_st.edition.edition_name;
    m_client->documents_folder = m_st.dirs.documents;
    m_client->application_number = m_st.edition.application_number;
    // A folder that cannot be made is only written to the client's log. Loading goes on.
    if (!QDir().mkpath(m_client->soap_folder))
        m_client->soap_log(QStringLiteral("ERROR CREATING FOLDER2"));
    m_client->location = webdb::Location{0, m_endpoint};

    const webdb::Credentials cred = webdb::load_credentials(s);
    UNameTxt->setText(cred.user);
    UPassTxt->setText(cred.password);
    m_remember->setChecked(cred.remember);
    m_client->set_login_defaults();
    // The location is assigned again after set_login_defaults, so this window's endpoint is in
    // place whatever that call sets.
    m_client->location = webdb::Location{0, m_endpoint};
    ZipCodeTxt->setText(g_last_zipcode);
    m_client->login = webdb::LoginRecord{QString(), cred.user, cred.password, QStringLiteral("90271")};

    ResetControls();
    m_view.tv1_tag = QStringLiteral("*");
    m_is_loaded = true;

    m_name_option[1]->setChecked(true);
    m_quickkey->setCurrentIndex(0);
    // The item data are the country ids passed to ws_getCountryInfo. "Select" carries 0 and is
    // skipped by country_click.
    cmb_country->addItem(QStringLiteral("Select"), 0);
    cmb_country->addItem(QStringLiteral("USA"), 1);
    cmb_country->addItem(QStringLiteral("Canada"), 2);
    cmb_country->addItem(QStringLiteral("Australia"), 16);
    cmb_country->addItem(QStringLiteral("New Zealand"), 165);

    m_opts = webdb::load_import_options(s);
    m_upper_case->setChecked(m_opts.upper_case);
    m_display_tags->setChecked(m_opts.display_tags);
    m_keep_short_tags->setChecked(m_opts.keep_short_tags);
    m_remove_spaces->setChecked(m_opts.remove_spaces);
    m_control_channels[0]->setChecked(m_opts.cc_primary);
    m_control_channels[1]->setChecked(m_opts.cc_alternate);
    m_control_channels[3]->setChecked(m_opts.cc_all);
    m_debug->setChecked(m_opts.debug);
    m_debug->setVisible(m_opts.debug);
    m_client->debug = m_opts.debug;
    // The toggle handler is connected only after the box is set from the stored option. Loading
    // therefore never runs debug_toggled, which deletes the log when debug is off.
    connect(m_debug, &QCheckBox::toggled, this, [this](bool on) { debug_toggled(on); });
    if (m_opts.debug)
        ui::msgbox(QStringLiteral("Warning running debug mode!"), ui::Buttons::Ok, ui::Icon::None, windowTitle(),
                   this);

    const int country = webdb::stored_country_id(s);
    const int at = cmb_country->findData(country);
    // A stored id that is not in the list selects "Select".
    cmb_country->setCurrentIndex(at >= 0 ? at : 0);
    m_window_loading = false;

    // The log-in starts on its own only when both credentials were loaded, 2 s later through
    // Timer2 and auto_connect.
    if (!UNameTxt->text().isEmpty() && !UPassTxt->text().isEmpty())
        Timer2->start();
}

void FrmImportRR::closeEvent(QCloseEvent *event)
{
    m_is_loaded = false;
    SettingsStore &s = *m_st.settings;
    // The password goes to save_credentials with the remember flag. A false result is reported
    // after all other settings have been written.
    const webdb::Credentials cred{UNameTxt->text(), UPassTxt->text(), m_remember->isChecked()};
    const bool kept = webdb::save_credentials(s, cred);
    // qMax turns the -1 for no choice into 0, the "Select" entry's id.
    webdb::save_webdb_setting(s, QStringLiteral("country"), QString::number(qMax(0, chosen_data(cmb_country))));
    // The timers are stopped so that none fires into a window that is being closed and deleted.
    for (QTimer *t : {Timer2, Timer4, Timer5})
        t->stop();
    // The option boxes are read back into m_opts here, so changes made since loading are saved.
    read_option_boxes();
    webdb::save_import_options(s, m_opts);
    webdb::save_placement(s, x() * kTwips, y() * kTwips, width() * kTwips, height() * kTwips);
    if (!kept)
        ui::msgbox(QStringLiteral("The password could not be kept in the desktop's password store: ") +
                       secrets::last_error() + QStringLiteral("\nIt will be asked for again next time."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(), this);
    event->accept();
}

void FrmImportRR::read_option_boxes()
{
    m_opts.upper_case = m_upper_case->isChecked();
    m_opts.display_tags = m_display_tags->isChecked();
    m_opts.keep_short_tags = m_keep_short_tags->isChecked();
    m_opts.remove_spaces = m_remove_spaces->isChecked();
    m_opts.cc_primary = m_control_channels[0]->isChecked();
    m_opts.cc_alternate = m_control_channels[1]->isChecked();
    m_opts.cc_all = m_control_channels[3]->isChecked();
    m_opts.debug = m_debug->isChecked();
}

// ---- status line, log-in -------------------------------------------------------

void FrmImportRR::set_status(const QString &text)
{
    lbl_status->setText(text);
    // Any status containing "Wait" is the busy state. It turns the line red, shows Shape1 and
    // disables the kind buttons. Any other status enables again only the kinds marked available.
    const bool wait = text.contains(QLatin1String("Wait"));
    lbl_status->setStyleSheet(wait ? QStringLiteral("background: red; color: white;")
                                   : QStringLiteral("background: white; color: black;"));
    Shape1->setVisible(wait);
    for (int i = 0; i < 3; ++i)
        TypeOpt[i]->setEnabled(!wait && m_kind_available[i]);
    // An immediate repaint is needed because the handlers that set "Wait" go on to block in
    // service calls before the event loop runs.
    lbl_status->repaint();
}

void FrmImportRR::LogInBtn_Click()
{
    // A log-in can be started by the button, by auto_connect and by the watchdog. The flag turns
    // away a second start while one is still running, for example from a timer firing during a
    // message box.
    if (m_login_running)
        return; // one log-in at a time, whatever started it
    m_login_running = true;
    LogInBtn->setEnabled(false);
    m_logged_in = false;
    const QString user = UNameTxt->text();
    const QString pass = UPassTxt->text();
    // Missing credentials are reported here, but log_in is still called. Its MissingUser or
    // MissingPassword result then ends this handler before any other message is shown.
    if (user.isEmpty())
        ui::msgbox(QStringLiteral("Please enter the user name of your web database account."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, windowTitle(), this);
    else if (pass.isEmpty())
        ui::msgbox(QStringLiteral("Please enter the password of your web database account."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, windowTitle(), this);
    // The wait cursor is set and restored under the same condition, so the override stack stays
    // balanced when a credential is missing.
    if (!user.isEmpty() && !pass.isEmpty())
        QApplication::setOverrideCursor(Qt::WaitCursor);

    const webdb::LoginOutcome o =
        webdb::log_in(*m_client, user, pass, ZipCodeTxt->text(), m_st.edition.edition_name);
    if (!user.isEmpty() && !pass.isEmpty())
        g_last_zipcode = ZipCodeTxt->text();
    if (!user.isEmpty() && !pass.isEmpty())
        QApplication::restoreOverrideCursor();
    if (!o.status.isEmpty())
        set_status(o.status);
    if (!o.expiry.isEmpty())
        m_expiry->setText(o.expiry);
    ++m_login_runs;
    m_login_running = false;
    LogInBtn->setEnabled(true);
    if (o.result == webdb::LoginOutcome::MissingUser || o.result == webdb::LoginOutcome::MissingPassword)
        return;
    // NoAppKey stops the watchdog, so no further retries are made.
    if (o.result == webdb::LoginOutcome::NoAppKey)
        Timer5->stop(); // trying again can't help until the key is set
    if (!o.messages.isEmpty())
        ui::msgbox(o.messages.join(QStringLiteral("\n\n")), ui::Buttons::Ok, ui::Icon::Exclamation, windowTitle(),
                   this);
    // A successful log-in stops the watchdog and reads the states of the country already chosen.
    // country_click does nothing while "Select" is chosen.
    m_logged_in = o.logged_in();
    if (m_logged_in) {
        Timer5->stop();
        country_click();
    } else if (o.result == webdb::LoginOutcome::NoResponse) {
        ui::msgbox(QStringLiteral("No Response From Web Service."), ui::Buttons::Ok, ui::Icon::Critical,
                   windowTitle(), this);
    }
}

void FrmImportRR::auto_connect()
{
    // Timer5 is started before the attempt, so a log-in that fails or hangs is looked at by the
    // watchdog 30 s later.
    Timer2->stop();
    Timer5->start();
    set_status(QStringLiteral("Wait connecting."));
    LogInBtn_Click();
}

void FrmImportRR::watchdog()
{
    setWindowTitle(QStringLiteral("t5"));
    Timer5->stop();
    // While a log-in is still running, the watchdog only re-arms itself and counts nothing.
    if (m_login_running) {
        Timer5->start(); // the log-in is still waiting for its answer: look again later
        return;
    }
    // The count stops growing at 100. Only the first nine firings without a log-in try again, and
    // this path does not restart Timer5. A firing after the ninth shows the error instead.
    if (m_watchdog_count < 100)
        ++m_watchdog_count;
    if (m_watchdog_count < 10 && !m_logged_in) {
        LogInBtn_Click();
        return;
    }
    if (!m_logged_in)
        set_status(QStringLiteral("Error, no response from webservice, check firewall/username/password"));
}

void FrmImportRR::Reload_DBase()
{
    // The service is set up again only when the client already holds both credentials and no
    // log-in is in progress.
    if (!m_client->username.isEmpty() && !m_client->password.isEmpty() && !m_login_running)
        m_client->init_soap();
}

void FrmImportRR::ResetControls()
{
    // The country list is left as it is. The state, county and system lists, the trees and the
    // county info held by the client are all emptied.
    clear_kinds();
    for (QComboBox *c : {CboState, CboCounty, CboSystem}) {
        c->clear();
        c->setEnabled(false);
        c->setToolTip(QString());
    }
    m_view.details = webdb::TrsDetailLabels();
    clear_views();
    m_client->tables.county_info = webdb::CountyInfo();
}

void FrmImportRR::clear_kinds()
{
    quietly(m_type_group, [this] {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while all three are cleared. The signals stay blocked, so no kind_click runs.
        m_type_group->setExclusive(false);
        for (int i = 0; i < 3; ++i) {
            TypeOpt[i]->setChecked(false);
            set_kind_available(i, false);
        }
        m_type_group->setExclusive(true);
    });
}

void FrmImportRR::set_kind_available(int n, bool on)
{
    m_kind_available[n] = on;
    // A kind is enabled only when it is available and the busy marker is hidden. set_status
    // applies the same rule again when the busy state ends.
    TypeOpt[n]->setEnabled(on && Shape1->isHidden());
}

void FrmImportRR::clear_views()
{
    m_view.clear_views();
    TV1->clear();
    tv2->clear();
    m_agency_name->clear();
    ProgressBar2->setValue(0);
    m_selected_count->setText(QStringLiteral("0 / 0"));
}

// ---- browsing ---------------------------------------------------------------------

void FrmImportRR::country_click()
{
    // Clearing m_conv_loaded makes the next conventional view read the county's frequencies again,
    // even if the country choice is then turned down.
    m_conv_loaded = false;
    if (m_window_loading)
        return;
    m_client->soap_log(QStringLiteral("COUNTRY: %1").arg(cmb_country->currentIndex()));
    // Index 0 is the "Select" entry, so choosing it reads nothing and leaves the lower lists as
    // they were.
    if (cmb_country->currentIndex() <= 0)
        return;
    const QString name = cmb_country->currentText();
    ResetControls();
    set_status(QStringLiteral("Reading States for Country ") + name);
    m_client->soap_log(QStringLiteral("COUNTRY: Reading States for Country ") + name);
    MessageBag bag;
    m_client->ws_getCountryInfo(chosen_data(cmb_country));
    bag.take(*m_client);
    bag.show(this);
    const QList<webdb::StateEntry> &states = m_client->tables.states;
    // With no states, the lower lists stay empty and disabled from ResetControls.
    if (states.isEmpty())
        return;
    m_client->soap_log(QStringLiteral("COUNTRY1"));
    set_status(QStringLiteral("Please select State."));
    quietly(CboState, [&] {
        CboState->clear();
        // The prompt stores -1 and each state stores its 0-based index in tables.states.
        // state_click adds 1 to that value.
        CboState->addItem(QStringLiteral(">>>  Select State <<<"), -1);
        for (int i = 0; i < states.size(); ++i)
            CboState->addItem(states.at(i).stateCode + QStringLiteral(" / ") + states.at(i).stateName, i);
        CboState->setEnabled(true);
        CboState->setCurrentIndex(0);
    });
}

void FrmImportRR::state_click()
{
    clear_kinds();
    m_conv_loaded = false;
    m_view.details = webdb::TrsDetailLabels();
    // The prompt's -1 becomes 0 and returns early. The first state's 0 becomes 1 and reads
    // tables.states.at(0).
    m_state_pick = chosen_data(CboState) + 1;
    CboState->setToolTip(CboState->currentText());
    if (m_state_pick <= 0 || m_state_pick > m_client->tables.states.size())
        return;
    set_status(QStringLiteral("Wait retrieving data from database.."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // m_browse_level is 1 for a state, 2 for a county and 3 for a county's conventional view.
    // system_click uses it to choose which agency list to index.
    m_browse_level = 1;
    for (QComboBox *c : {CboCounty, CboSystem}) {
        c->clear();
        c->setEnabled(false);
    }
    clear_views();
    MessageBag bag;
    m_client->ws_getStateInfo(m_client->tables.states.at(m_state_pick - 1).stid);
    bag.take(*m_client);
    const webdb::StateInfo &si = m_client->tables.state_info;
    if (!si.counties.isEmpty()) {
        quietly(CboCounty, [&] {
            CboCounty->addItem(QStringLiteral(">>>  Select  <<<"), -1);
            for (int i = 0; i < si.counties.size(); ++i)
                CboCounty->addItem(si.counties.at(i).countyName, i + 1);
            CboCounty->setEnabled(true);
            CboCounty->setCurrentIndex(0);
        });
        set_status(QStringLiteral("Please select County or Agency"));
    } else {
        set_status(QStringLiteral("Done"));
    }
    QApplication::restoreOverrideCursor();
    bag.show(this);
    // At state level only trunk systems and agencies can be chosen; conventional frequencies are
    // offered at county level. Checking a kind emits idToggled, which fills the system list at
    // once through kind_click, with agencies chosen first.
    set_kind_available(0, !si.trs.isEmpty());
    set_kind_available(2, !si.agencies.isEmpty());
    if (m_kind_available[2])
        TypeOpt[2]->setChecked(true);
    else if (m_kind_available[0])
        TypeOpt[0]->setChecked(true);
}

void FrmImportRR::county_click()
{
    clear_kinds();
    m_conv_loaded = false;
    m_view.details = webdb::TrsDetailLabels();
    // View is enabled only for a real county, not for the prompt at index 0.
    m_view_county->setEnabled(CboCounty->currentIndex() > 0);
    m_county_pick = chosen_data(CboCounty);
    CboCounty->setToolTip(CboCounty->currentText());
    const webdb::StateInfo &si = m_client->tables.state_info;
    if (m_county_pick <= 0 || m_county_pick > si.counties.size())
        return;
    set_status(QStringLiteral("Wait retrieving data from database..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_browse_level = 2;
    CboSystem->clear();
    CboSystem->setEnabled(false);
    clear_views();
    MessageBag bag;
    m_client->ws_getCountyInfo(si.counties.at(m_county_pick - 1).ctid);
    bag.take(*m_client);
    // Only the prompt is added here. The list fills when the user picks one of the kinds made
    // available below, which are not checked automatically at county level.
    quietly(CboSystem, [this] { CboSystem->addItem(QStringLiteral(">>>  Select  <<<"), -1); });
    const webdb::CountyInfo &ci = m_client->tables.county_info;
    set_kind_available(0, !ci.trs.isEmpty());
    set_kind_available(1, !ci.cats.isEmpty());
    set_kind_available(2, !ci.agencies.isEmpty());
    QApplication::restoreOverrideCursor();
    set_status(QStringLiteral("Done"));
    bag.show(this);
}

void FrmImportRR::kind_click(int n)
{
    // The talkgroup tree and its two buttons belong to trunk systems only.
    tv2->setVisible(n == 0);
    m_select_buttons[2]->setVisible(n == 0);
    m_select_buttons[3]->setVisible(n == 0);
    // Every tick left in the site tables from the previous view is cleared before another kind is
    // shown.
    for (auto &c : m_client->tables.sites) {
        c.ticked = c.ticked2 = 0;
        for (auto &f : c.freqs)
            f.ticked = 0;
    }
    m_data_kind = n;
    m_view.details = webdb::TrsDetailLabels();
    clear_views();
    quietly(CboSystem, [this] {
        CboSystem->clear();
        CboSystem->setEnabled(false);
    });
    // With a county chosen, the county's lists are used; otherwise the state's lists are.
    const bool county = m_county_pick > 0 && CboCounty->currentIndex() > 0;
    const webdb::StateInfo &si = m_client->tables.state_info;
    const webdb::CountyInfo &ci = m_client->tables.county_info;
    // Conventional frequencies need no second choice. The combo stays disabled, and
    // show_conv(false) reads the county's categories at once.
    if (n != 1) {
        quietly(CboSystem, [this] {
            CboSystem->setEnabled(true);
            CboSystem->addItem(QStringLiteral("   >>> Select <<<"), -1);
        });
    }
    if (n == 0) {
        const QList<webdb::TrsEntry> &trs = county ? ci.trs : si.trs;
        quietly(CboSystem, [&] {
            for (int i = 0; i < trs.size(); ++i)
                CboSystem->addItem(trs.at(i).sName + QStringLiteral(" / ") + webdb::trs_type_name(trs.at(i).sType), i);
        });
        m_system_caption->setText(QStringLiteral("Trunk Systems:"));
        CboSystem->setAccessibleName(QStringLiteral("Trunk Systems:"));
    } else if (n == 1) {
        m_browse_level = 3;
        m_system_caption->setText(QStringLiteral("Agency:"));
        CboSystem->setAccessibleName(QStringLiteral("Agency:"));
        show_conv(false);
    } else {
        m_system_caption->setText(QStringLiteral("Agency:"));
        CboSystem->setAccessibleName(QStringLiteral("Agency:"));
        // The level records which agency list filled the combo, so system_click indexes the same
        // one.
        m_browse_level = county ? 2 : 1;
        const QList<webdb::AgencyEntry> &ag = county ? ci.agencies : si.agencies;
        quietly(CboSystem, [&] {
            for (int i = 0; i < ag.size(); ++i)
                CboSystem->addItem(ag.at(i).aName, i);
        });
    }
    // A filled list starts on its prompt, and m_system_pick is reset to 0.
    if (CboSystem->isEnabled()) {
        quietly(CboSystem, [this] { CboSystem->setCurrentIndex(0); });
        m_system_pick = 0;
    }
}

void FrmImportRR::system_click()
{
    m_view_system->setEnabled(CboSystem->currentIndex() > 0);
    CboSystem->setToolTip(CboSystem->currentText());
    // The prompt's -1 gives 0 and returns after the views are cleared. Entry data i gives pick
    // i+1, checked against the list size below.
    m_system_pick = chosen_data(CboSystem) + 1;
    m_view.details = webdb::TrsDetailLabels();
    clear_views();
    if (m_system_pick <= 0)
        return;
    const bool county = m_county_pick > 0 && CboCounty->currentIndex() > 0;
    const webdb::StateInfo &si = m_client->tables.state_info;
    const webdb::CountyInfo &ci = m_client->tables.county_info;
    set_status(QStringLiteral("Wait retrieving data from database....."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_data_kind == 0) {
        const QList<webdb::TrsEntry> &trs = county ? ci.trs : si.trs;
        if (m_system_pick <= trs.size()) {
            const qint32 sid = trs.at(m_system_pick - 1).sid;
            MessageBag bag;
            // Each service call runs first and is then ANDed with the flag. Every call is made
            // even after one fails, and whole ends true only if all three succeeded.
            bool whole = m_client->ws_getTrsSites(sid);
            bag.take(*m_client);
            whole = m_client->ws_getTrsDetails(sid) && whole;
            bag.take(*m_client);
            whole = m_client->ws_getTrsTalkgroupCats(sid) && whole;
            bag.take(*m_client);
            m_view.show_trs_details(m_client->tables);
            show_trs(whole);
            bag.show(this);
        }
    } else if (m_data_kind == 2) {
        // This relies on m_browse_level as set by kind_click for agencies, which matches the list
        // the combo was filled from.
        const QList<webdb::AgencyEntry> &ag = m_browse_level == 2 ? ci.agencies : si.agencies;
        if (m_system_pick <= ag.size()) {
            MessageBag bag;
            const bool whole = m_client->ws_getAgencyInfo(ag.at(m_system_pick - 1).aid);
            bag.take(*m_client);
            bag.show(this);
            show_conv(true, whole);
        }
    }
    QApplication::restoreOverrideCursor();
    set_status(QStringLiteral("Done"));
}

void FrmImportRR::show_trs(bool whole)
{
    MessageBag bag;
    webdb::Tables &t = m_client->tables;
    // The first callback is called for each talkgroup category index j to read its talkgroups. As
    // above, a failed read clears whole without stopping the later ones.
    m_view.show_county_trs(
        t,
        [&](int j) {
            whole = m_client->ws_getTrsTalkgroups(j, t.tgcats.at(j).sid, t.tgcats.at(j).tgCid, 0, 0) && whole;
            bag.take(*m_client);
        },
        [this](const QString &s) { set_status(s); }, [this](int p) { ProgressBar2->setValue(p); });
    // partly_loaded records that some service call failed, so the view shows only part of the
    // data.
    m_view.partly_loaded = !whole;
    render_tree(TV1, m_view.tv1);
    render_tree(tv2, m_view.tv2);
    ProgressBar2->setValue(0);
    m_selected_count->setText(QStringLiteral("0 / 0"));
    Timer4->start();
    set_status(QStringLiteral("Done..."));
    bag.show(this);
}

void FrmImportRR::show_conv(bool agency, bool whole)
{
    MessageBag bag;
    webdb::Tables &t = m_client->tables;
    QList<webdb::Category> &cats = agency ? t.agency_info.cats : t.county_info.cats;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_view.show_conv(
        cats, t.modes, agency, m_conv_loaded,
        [&](qint32 scid) {
            // Each read clears whole if it fails. The lambda returns the client's subcategory
            // table by value, because it has no reference return type.
            whole = m_client->ws_getSubcatFreqs(scid) && whole;
            bag.take(*m_client);
            return m_client->tables.subcat_freqs;
        },
        [this](const QString &s) { set_status(s); }, [this](int p) { ProgressBar2->setValue(p); });
    m_view.partly_loaded = !whole;
    render_tree(TV1, m_view.tv1);
    // A county read only in part is read again on its next choice.
    if (!agency && whole)
        m_conv_loaded = true;
    Timer4->start();
    set_status(agency ? QStringLiteral("Done....") : QStringLiteral("Done."));
    ProgressBar2->setValue(0);
    QApplication::restoreOverrideCursor();
    bag.show(this);
}

// ---- trees ------------------------------------------------------------------------

void FrmImportRR::render_tree(QTreeWidget *w, const webdb::CheckTree &t)
{
    // m_rendering makes tree_item_changed ignore the itemChanged signals raised by setCheckState
    // while the tree is rebuilt.
    m_rendering = true;
    w->setUpdatesEnabled(false);
    w->clear();
    QList<QPair<int, QTreeWidgetItem *>> todo;
    for (int n : t.sorted_children(-1))
        todo.append({n, nullptr});
    // Breadth first, each level in the order of its text.
    for (int i = 0; i < todo.size(); ++i) {
        const int n = todo.at(i).first;
        QTreeWidgetItem *parent = todo.at(i).second;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(w);
        item->setText(0, t.node(n).text);
        item->setData(0, Qt::UserRole, n);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, t.node(n).checked ? Qt::Checked : Qt::Unchecked);
        // Only the top level is expanded; deeper levels start collapsed.
        if (!parent)
            item->setExpanded(true);
        for (int c : t.sorted_children(n))
            todo.append({c, item});
    }
    w->setUpdatesEnabled(true);
    m_rendering = false;
}

void FrmImportRR::refresh_checks(QTreeWidget *w, const webdb::CheckTree &t)
{
    m_rendering = true;
    for (QTreeWidgetItemIterator it(w); *it; ++it) {
        const int n = (*it)->data(0, Qt::UserRole).toInt();
        // Items whose stored index is outside the model are left as they are.
        if (n >= 0 && n < t.size())
            (*it)->setCheckState(0, t.node(n).checked ? Qt::Checked : Qt::Unchecked);
    }
    m_rendering = false;
}

void FrmImportRR::tree_item_changed(QTreeWidget *w, QTreeWidgetItem *item)
{
    if (m_rendering || !item)
        return;
    webdb::CheckTree &t = w == TV1 ? m_view.tv1 : m_view.tv2;
    // The clicked node's tick is applied to its subtree in the model. Every box is then redrawn
    // from the model, so children and other items reflect the change.
    t.tick_subtree(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked, true);
    refresh_checks(w, t);
    // Ticks in tv2, or in TV1 outside the trunk view, start the delayed recount. A TV1 tick in the
    // trunk view does not.
    if (w == tv2 || m_data_kind != 0)
        Timer4->start();
}

void FrmImportRR::recount()
{
    m_selected_count->setText(m_view.count_label(m_data_kind == 0));
}

void FrmImportRR::sync_listviews()
{
    set_status(QStringLiteral("Wait processing data"));
    // The selection lists used by Copy and Import are rebuilt from the current tree ticks; the
    // trunk flag chooses how.
    m_view.sync_listviews(m_data_kind == 0);
    set_status(QStringLiteral("Done"));
}

// ---- ZIP code and web pages ---------------------------------------------------------

void FrmImportRR::zip_enter()
{
    m_zip_found = false;
    if (!m_logged_in)
        return;
    // The ZIP code is kept in the client, in its log-in record and for the next opening of the
    // window.
    m_client->zipcode = ZipCodeTxt->text();
    m_client->login.zipcode = ZipCodeTxt->text();
    g_last_zipcode = ZipCodeTxt->text();
    MessageBag bag;
    // toInt gives 0 for an empty box or one containing a dot.
    m_client->ws_getZipcodeInfo(ZipCodeTxt->text().toInt());
    bag.take(*m_client);
    bag.show(this);
    const webdb::ZipInfo &z = m_client->tables.zip_info;
    m_zip_lat->setText(z.lat);
    m_zip_lon->setText(z.lon);
    // A state id of 0 means the ZIP code was not found. The box is then cleared, but the latitude
    // and longitude returned are still shown.
    m_zip_found = z.stid != 0;
    if (!m_zip_found) {
        ZipCodeTxt->clear();
        return;
    }
    if (m_client->tables.states.isEmpty())
        return;
    m_zip_city->setText(z.city);
    for (int i = 0; i < m_client->tables.states.size(); ++i) {
        if (m_client->tables.states.at(i).stid == z.stid) {
            // The state entry whose data is the matching index is chosen. state_click is called
            // directly, since setCurrentIndex emits no activated.
            CboState->setCurrentIndex(CboState->findData(i));
            state_click();
            break;
        }
    }
    // The county is chosen after state_click, because only then does the county list hold that
    // state's counties.
    select_zip_county();
}

bool FrmImportRR::eventFilter(QObject *watched, QEvent *event)
{
    // The click passes on to the base filter, so the label handles it as usual.
    if (watched == m_zip_city && event->type() == QEvent::MouseButtonPress && m_zip_found)
        select_zip_county();
    return QMainWindow::eventFilter(watched, event);
}

void FrmImportRR::select_zip_county()
{
    // at > 0 skips both a county name that is not found (-1) and the prompt at index 0.
    const int at = CboCounty->findText(webdb::county_name_by_id(m_client->tables, m_client->tables.zip_info.ctid));
    if (at > 0) {
        CboCounty->setCurrentIndex(at);
        county_click();
    }
}

void FrmImportRR::open_view_page(bool system)
{
    const webdb::StateInfo &si = m_client->tables.state_info;
    const webdb::CountyInfo &ci = m_client->tables.county_info;
    const bool county = m_county_pick > 0 && CboCounty->currentIndex() > 0;
    QString path;
    // County entries are 1-based, so i = 3 reads counties.at(2). System entries below are 0-based.
    if (!system) {
        const int i = chosen_data(CboCounty);
        if (i > 0 && i <= si.counties.size())
            path = QStringLiteral("/modules.php?name=RR&ctid=%1").arg(si.counties.at(i - 1).ctid);
    } else {
        const int i = chosen_data(CboSystem);
        // Conventional views leave the combo empty, so chosen_data returns -1 and no page is
        // opened.
        if (i >= 0 && m_data_kind == 0) {
            const QList<webdb::TrsEntry> &trs = county ? ci.trs : si.trs;
            if (i < trs.size())
                path = QStringLiteral("/modules.php?name=TRSDB&sid=%1").arg(trs.at(i).sid);
        } else if (i >= 0) {
            const QList<webdb::AgencyEntry> &ag = county ? ci.agencies : si.agencies;
            if (i < ag.size())
                path = QStringLiteral("/modules.php?name=RR&aid=%1").arg(ag.at(i).aid);
        }
    }
    // Nothing opens when no valid entry is chosen.
    if (!path.isEmpty())
        shell::open_url(QUrl(kSite + path));
}

// ---- import frame -----------------------------------------------------------------

void FrmImportRR::Command3_Click()
{
    sync_listviews();
    // Each line of the text is tab-separated. The header line ends every header with a tab, and
    // every line ends with CR LF.
    auto copy = [](const webdb::SelectionList &l) {
        QString text;
        for (const QString &h : l.headers)
            text += h + QLatin1Char('\t');
        text += QStringLiteral("\r\n");
        for (const webdb::ListRow &r : l.rows)
            text += r.cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        QGuiApplication::clipboard()->setText(text);
    };
    if (m_data_kind == 0) {
        copy(m_view.lv2);
        copy(m_view.lv1);
    } else if (m_data_kind > 0) {
        copy(m_view.lv3);
    }
}

void FrmImportRR::Command2_Click()
{
    sync_listviews();
    // The request is built only for the three known data kinds.
    if (m_data_kind < 0 || m_data_kind > 2)
        return;
    webdb::ImportRequest req;
    req.data_kind = webdb::DataKind(m_data_kind);
    req.system_text = CboSystem->currentText();
    req.county_text = CboCounty->currentText();
    // When neither the first nor the third option is checked, the agency or county name is used.
    req.name_option = m_name_option[0]->isChecked()   ? webdb::NameOption::DontChange
                      : m_name_option[2]->isChecked() ? webdb::NameOption::Custom
                                                : webdb::NameOption::AgencyCounty;
    req.text1 = m_agency_name->text();
    req.text10 = m_custom_name->text();
    m_view.fill_request(req);
    // The option boxes are read back first, so the import follows what they show now rather than
    // what was loaded.
    read_option_boxes();
    webdb::ImportOptions &o = req.options;
    o.upper_case = m_opts.upper_case;
    o.display_tags = m_opts.display_tags;
    o.keep_short = m_opts.keep_short_tags;
    o.remove_spaces = m_opts.remove_spaces;
    o.cc_primary = m_opts.cc_primary;
    o.cc_alternate = m_opts.cc_alternate;
    o.cc_all = m_opts.cc_all;
    // The QuickKey list index is passed as it is: "None" gives 0, and QuickKey 5, at list index 6,
    // gives 6.
    o.quickkey_position = qMax(0, m_quickkey->currentIndex());

    webdb::ImportHost host;
    // Without a host callback for the free system index, 0 is used.
    host.free_system_index = m_host.free_system_index ? m_host.free_system_index : [] { return 0; };
    host.warn = [this](const webdb::ImportMessage &m) {
        ui::msgbox(m.text, ui::Buttons::Ok, ui::Icon::Exclamation, m.title, this);
    };
    const webdb::ImportResult r = webdb::import_selection(m_st, req, host);
    // The import may change the name texts, and they are written back to the two boxes.
    m_agency_name->setText(r.text1);
    m_custom_name->setText(r.text10);
    // The new tree nodes are passed on only when the host set an add_node callback.
    if (m_host.add_node)
        for (const webdb::TreeNode &n : r.nodes)
            m_host.add_node(n);
    // The new system may hold a System QuickKey.
    if (r.ok() && m_host.xml_target.quickkeys_changed)
        m_host.xml_target.quickkeys_changed();
    // Messages are shown after the import with no icon for a success and with a warning icon
    // otherwise. A message without a title uses the window title.
    for (const webdb::ImportMessage &m : r.messages)
        ui::msgbox(m.text, ui::Buttons::Ok, r.ok() ? ui::Icon::None : ui::Icon::Exclamation,
                   m.title.isEmpty() ? windowTitle() : m.title, this);
}

// ---- menus and debug aids -----------------------------------------------------------

void FrmImportRR::database_address()
{
    // The dialog is modal and lives on the stack. Saving a new location clears the browse lists
    // and sets up the service again.
    FrmDBaseLoc dlg(*m_client, this);
    connect(&dlg, &FrmDBaseLoc::location_saved, this, [this] {
        ResetControls();
        Reload_DBase();
        LogInBtn->setEnabled(true);
    });
    dlg.exec();
}

void FrmImportRR::load_xml_file()
{
    const QString path = ui::open_file(QStringLiteral("Load XML File"), m_client->soap_folder,
                                       QStringLiteral("XML (*.xml)|*.xml|WSDL (*.wsdl)|*.wsdl|Text (*.txt)|*.txt"),
                                       this);
    if (path.isEmpty())
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msgbox(QStringLiteral("Load XML: ") + f.errorString(), ui::Buttons::Ok, ui::Icon::Critical,
                   windowTitle(), this);
        return;
    }
    // The file is decoded in the local 8-bit encoding and all line breaks are removed. The text is
    // then handed to the client as UTF-8 and kept for save_xml_file.
    QString text = QString::fromLocal8Bit(f.readAll());
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    m_client->set_fetched_text(text.toUtf8());
    m_loaded_xml_text = text;
}

void FrmImportRR::save_xml_file()
{
    const QString path = ui::save_file(QStringLiteral("Save XML File"), m_client->soap_folder + QStringLiteral("/Text.xml"),
                                       QStringLiteral("XML (*.xml)|*.xml|Text (*.txt)|*.txt"), this);
    if (path.isEmpty())
        return;
    QFile f(path);
    QString text = m_loaded_xml_text;
    // Save writes the text of the last loaded file with a CR LF added at the end. If no file was
    // loaded in this window, only that line end is written.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A failure either to open or to write shows the file's error text.
    if (!f.open(QIODevice::WriteOnly) || f.write((text + QStringLiteral("\r\n")).toLocal8Bit()) < 0)
        ui::msgbox(QStringLiteral("Save XML: ") + f.errorString(), ui::Buttons::Ok, ui::Icon::Critical,
                   windowTitle(), this);
}

void FrmImportRR::debug_toggled(bool on)
{
    // Turning debug off also deletes the client's log and reports it.
    m_client->debug = on;
    if (!on) {
        m_client->delete_soap_log();
        ui::msgbox(QStringLiteral("Log file deleted."), ui::Buttons::Ok, ui::Icon::None, windowTitle(), this);
    }
}

void FrmImportRR::delete_wsdl_cache()
{
    const QString path = m_client->description_cache_path();
    ui::msgbox(QStringLiteral("deleting wsdl: ") + QDir::toNativeSeparators(path), ui::Buttons::Ok, ui::Icon::None,
               windowTitle(), this);
    // Any failure of remove is reported as "file not found", whatever its cause.
    if (!QFile::remove(path))
        ui::msgbox(QStringLiteral("file not found"), ui::Buttons::Ok, ui::Icon::None, windowTitle(), this);
}
