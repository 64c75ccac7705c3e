/*
 * Editor window for the scanner's close call, custom search, weather, general, search, tone-out,
 * broadcast-screen and service-search settings, laid out as tabbed pages of named widgets. The
 * build_* methods create every widget once. model() copies all of them into one ScannerSettings
 * value and set_model() copies such a value back, so opening, saving, checking, reading from and
 * sending to the scanner all work on that value and not on widgets. Line edits carry dynamic
 * properties naming a key filter and a focus-out clamp. A single eventFilter applies those, runs
 * double-click actions on column heads and opens the firmware page when a firmware label is
 * pressed. Transfers make one LinkSession per click and report through hooks that drive the
 * cursor, progress bar and message boxes.
 */
#include "settings_editor/form_closecall.h"

#include "platform/widgets.h"
#include "scanner_link/link_session.h"

#include "core/appstate.h"
#include "core/settings_file.h"
#include "core/system_file.h"
#include "platform/ui_service.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/window_services.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Dynamic property names that eventFilter reads back: edit() stores the line edit's Filter value
// under this one and its Clamp value under the next.
const char *const kFilterProperty = "zek_filter";
const char *const kClampProperty = "zek_clamp";

// The maker's firmware page for the scanner; kept in the settings store so
// that it can be pointed elsewhere.
const QString kFirmwarePage = QStringLiteral("http://www.duvuvo.com/firmware/bcd396t");

// Builds the indexed widget names used throughout; for example, indexed("Frame", 3) gives
// "Frame(3)".
QString indexed(const char *name, int i) { return QString::fromLatin1(name) + QStringLiteral("(%1)").arg(i); }

// Maps a check box to its stored value: ticked gives 1, partially ticked gives 2, and unticked
// gives 0.
int tick_of(const QCheckBox *b)
{
    switch (b->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Inverse of tick_of. Tristate is switched on only for 2, so a box loaded as 0 or 1 only toggles
// between ticked and unticked on click. A loaded 2 shows as partial. Any other value shows as
// unticked.
void set_tick(QCheckBox *b, int v)
{
    b->setTristate(v == 2);
    b->setCheckState(v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked);
}

// Applies a stored combo index only when it is -1 (no selection) or an existing entry. For
// example, 7 in a five-entry list leaves the current choice as it was.
void set_pos(QComboBox *c, int pos)
{
    if (pos >= -1 && pos < c->count())
        c->setCurrentIndex(pos);
}

} // namespace

FormCloseCall::FormCloseCall(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_closecall"));
    setWindowTitle(QStringLiteral("Close Call Settings:"));
    setAccessibleName(windowTitle());

    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setAccessibleName(QStringLiteral("Settings tabs"));
    outer->addWidget(m_tabs, 1);

    static const char *const captions[] = {"Close Call", "Custom Search", "Weather/Fips", "General Settings",
                                           "Search/CloseCall Settings", "Software Settings", "Tone Out",
                                           "Broadcast Screen", "System Qkeys", "Service Search Settngs"};
    // One raw page per caption. Each is wrapped by scrolling() for the tab, and the raw page is
    // kept here so the build_* calls can give it a layout.
    std::array<QWidget *, 10> pages{};
    for (int t = 0; t < 10; ++t) {
        pages[t] = new QWidget;
        pages[t]->setObjectName(indexed("Frame", t));
        // A page wider or taller than the editor's place scrolls.
        m_tabs->addTab(scrolling(pages[t]), QString::fromLatin1(captions[t]));
    }
    // Every page except pages[5] gets a builder; the Software Settings tab for pages[5] is hidden
    // further down.
    build_close_call(pages[0]);
    build_custom_search(pages[1]);
    build_weather(pages[2]);
    build_general(pages[3]);
    build_search(pages[4]);
    build_tone_out(pages[6]);
    build_broadcast(pages[7]);
    build_qkeys(pages[8]);
    build_service(pages[9]);
    // Remembered so the service page can be made visible only while its tab is current.
    m_service_frame = pages[9];

    auto *buttons = new QHBoxLayout;
    // Each button gets the window as parent and is appended to the bottom row in call order. This
    // gives Read, Send, Open, Save, connect from left to right, followed by the progress bar.
    auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = widgets::button(name, caption, this);
        buttons->addWidget(b);
        return b;
    };
    m_read_button = button(QStringLiteral("Command7"), QStringLiteral("Read From Scanner"));
    m_send_button = button(QStringLiteral("Command3"), QStringLiteral("Send To Scanner"));
    m_open_button = button(QStringLiteral("Command2"), QStringLiteral("Open"));
    m_save_button = button(QStringLiteral("Command9"), QStringLiteral("Save"));
    m_connect_button = button(QStringLiteral("Command8"), QStringLiteral("connect"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setAccessibleName(QStringLiteral("Progress"));
    // The bar holds a percentage; exchange_hooks clamps reported values into this range.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // The connect button only carries the link state; the bar shows while a transfer runs.
    m_connect_button->hide();
    m_progress->hide();
    buttons->addWidget(m_progress, 1);
    outer->addLayout(buttons);

    connect(m_open_button, &QPushButton::clicked, this, &FormCloseCall::Command2_Click);
    connect(m_read_button, &QPushButton::clicked, this, &FormCloseCall::Command7_Click);
    connect(m_send_button, &QPushButton::clicked, this, &FormCloseCall::Command3_Click);
    connect(m_save_button, &QPushButton::clicked, this, &FormCloseCall::Command9_Click);

    // Load, in its order: tab layout, firmware notice, edition layout, the
    // hidden tabs, keyboard order, service search captions. The lists were
    // filled with their load entries as they were built.
    init_tab();
    firmware_notice();
    // An edition.is396 of exactly 1 shows the KeyBeep combo; any other value shows the Key Beep
    // tick box instead. model() and set_model() still read and write both.
    const bool is396 = m_st.edition.is396 == 1;
    m_check5->setVisible(!is396);
    m_combo7->setVisible(is396);
    // The Software Settings tab, whose page has no builder.
    m_tabs->setTabVisible(5, false);
    settab_search();
    settab_wx();
    // This runs only when the tab changes, so the service page's visibility is first adjusted on
    // the user's first switch of tab.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_service_frame->setVisible(index == 9); });

    forms::register_form(this);
}

FormCloseCall::~FormCloseCall() = default;

// ---------------------------------------------------------------- building

QComboBox *FormCloseCall::combo(const QString &name, const QStringList &list, const QString &label, int chosen)
{
    // Widgets start without a parent and are reparented when added to a page's layout. A `chosen`
    // of -1 leaves no entry selected.
    auto *c = widgets::combo(name, nullptr, label);
    c->addItems(list);
    c->setCurrentIndex(chosen);
    return c;
}

QCheckBox *FormCloseCall::tick(const QString &name, const QString &caption, bool ticked)
{
    auto *b = widgets::check(name, caption);
    b->setChecked(ticked);
    return b;
}

// Both properties are stored on every edit, but only an edit with a filter or a clamp gets the
// window as its event filter. A max_length of 0 or less keeps the widget's own limit.
QLineEdit *FormCloseCall::edit(const QString &name, const QString &label, Filter filter, int max_length, Clamp clamp)
{
    auto *e = widgets::edit(name, nullptr, 0, label);
    if (max_length > 0)
        e->setMaxLength(max_length);
    e->setProperty(kFilterProperty, static_cast<int>(filter));
    e->setProperty(kClampProperty, static_cast<int>(clamp));
    if (filter != NoFilter || clamp != NoClamp)
        e->installEventFilter(this);
    return e;
}

QLabel *FormCloseCall::label(const QString &text, const QString &name)
{
    return widgets::named(new QLabel(text), name, text);
}

// The label goes both onto the event filter and into m_firmware_labels, so pressing it opens the
// firmware download page. `index` only sets its name, "Label2(index)".
QLabel *FormCloseCall::firmware_label(int index, const QString &text)
{
    QLabel *l = label(text, indexed("Label2", index));
    l->installEventFilter(this);
    m_firmware_labels << l;
    return l;
}

// eventFilter runs `action` when `l` is double-clicked and then consumes that double-click.
void FormCloseCall::on_double_click(QLabel *l, std::function<void()> action)
{
    l->installEventFilter(this);
    m_double_clicks.insert(l, std::move(action));
}

void FormCloseCall::build_close_call(QWidget *page)
{
    auto *g = new QGridLayout(page);
    // Starting picks are CC mode index 2 and alert mode index 3. A -1 leaves pause, alert tone and
    // alert level unselected until set_model fills them.
    m_ccmode = combo(QStringLiteral("ccmode"), scanset::ccmode_list(), QStringLiteral("CC Mode:"), 2);
    m_check2 = tick(QStringLiteral("Check2"), QStringLiteral("Close Call Override"));
    m_combo15 = combo(QStringLiteral("Combo15"), scanset::pause_list(), QStringLiteral("Pause:"), -1);
    m_combo1[0] = combo(indexed("Combo1", 0), scanset::alert_list(), QStringLiteral("Alert Mode:"), 3);
    m_combo12 = combo(QStringLiteral("Combo12"), scanset::alert_tone_list(), QStringLiteral("Alert:"), -1);
    m_combo13 = combo(QStringLiteral("Combo13"), scanset::alert_level_list(), QStringLiteral("Alert LVL:"), -1);
    int row = 0;
    // Rows 0 to 4 hold label and combo pairs in columns 0 and 1. The override box then spans both
    // columns in row 5.
    for (auto [text, w] : {std::pair<const char *, QWidget *>{"CC Mode:", m_ccmode}, {"Pause:", m_combo15},
                           {"Alert Mode:", m_combo1[0]}, {"Alert:", m_combo12}, {"Alert LVL:", m_combo13}}) {
        g->addWidget(label(QString::fromLatin1(text)), row, 0);
        g->addWidget(w, row++, 1);
    }
    g->addWidget(m_check2, row++, 0, 1, 2);
    static const char *const bands[] = {"VHF Low 1 (25.0 - 54.0 MHz)", "Air Band (108.0 - 137.0 MHz)",
                                        "VHF High 1 (137.0 - 174.0 MHz)", "UHF (400.0 - 512.0 MHz)",
                                        "800/900 Band (806.0 - 956.0 MHz)", "VHF Low 2 (54.0 - 107.9 MHz)",
                                        "VHF High 2 (225.0 - 320.0 MHz)"};
    // The seven band boxes are created in index order, which is the order model() stores them in.
    for (int k = 0; k < 7; ++k)
        m_check3[k] = tick(indexed("Check3", k), QString::fromLatin1(bands[k]));
    int brow = 0;
    // Grid rows follow scanset::band_mask_order rather than the index, so the row a band appears
    // in need not equal its index in m_check3. "All On" takes the row after the last band.
    for (int k : scanset::band_mask_order)
        g->addWidget(m_check3[k], brow++, 2);
    auto *all_on = widgets::button(QStringLiteral("Command1"), QStringLiteral("All On"));
    connect(all_on, &QPushButton::clicked, this, &FormCloseCall::Command1_Click);
    g->addWidget(all_on, brow, 2);
    // The enable box and the check button stay hidden. The check button still runs check_settings
    // when it is clicked.
    m_check1 = tick(QStringLiteral("Check1"), QStringLiteral("Enable Close Call"));
    m_check1->hide();
    g->addWidget(m_check1, row++, 0);
    m_check_button = widgets::button(QStringLiteral("Command4"), QStringLiteral("check"));
    m_check_button->hide();
    connect(m_check_button, &QPushButton::clicked, this, &FormCloseCall::check_settings);
    g->addWidget(m_check_button, row, 0);
    // Stretching the row below the longer of the two columns keeps both columns packed at the top.
    g->setRowStretch(qMax(row, brow) + 1, 1);
    g->setColumnStretch(3, 1);
}

void FormCloseCall::build_custom_search(QWidget *page)
{
    auto *g = new QGridLayout(page);
    QStringList heads{QString(), QStringLiteral("Start:"), QStringLiteral("End:"), QStringLiteral("Alpha Tag (max. 16)"),
                      QStringLiteral("Mode:"), QStringLiteral("Step:"), QStringLiteral("Att"), QStringLiteral("Dskip"),
                      QStringLiteral("Delay"), QStringLiteral("C/C"), QStringLiteral("Apco"), QStringLiteral("Thresh."),
                      QStringLiteral("L/O"), QStringLiteral("Hold")};
    // Fourteen column heads; index 0 is blank and sits over the enable boxes.
    std::array<QLabel *, 14> head{};
    for (int c = 0; c < heads.size(); ++c) {
        head[c] = label(heads[c]);
        g->addWidget(head[c], 0, c);
    }
    head[7]->setToolTip(QStringLiteral("Dataskip"));
    head[9]->setToolTip(QStringLiteral("Control Channel Only Mode"));
    head[11]->setToolTip(QStringLiteral("0-20 (8=default)"));
    head[13]->setToolTip(QStringLiteral("0-255 Seconds"));
    // Search rows are numbered from 1, so this loop never sets index 0 of any row array. In
    // m_combo1, index 0 is the close call alert mode combo made by build_close_call.
    for (int r = 1; r <= scanset::kSearchRows; ++r) {
        const QString row = QStringLiteral(" %1").arg(r);
        // The caption is the row's last digit, so row 10 shows "0". Every range starts enabled.
        m_check15[r] = tick(indexed("Check15", r), QString::number(r % 10), true);
        m_check15[r]->setToolTip(QStringLiteral("Enable search range"));
        m_text1[r] = edit(indexed("Text1", r), QStringLiteral("Start:") + row, FreqFilter, 9);
        m_text2[r] = edit(indexed("Text2", r), QStringLiteral("End:") + row, FreqFilter, 9);
        m_text3[r] = edit(indexed("Text3", r), QStringLiteral("Alpha Tag (max. 16)") + row, TextFilter, 16);
        m_combo1[r] = combo(indexed("Combo1", r), scanset::mode_list(), QStringLiteral("Mode:") + row, -1);
        m_combo2[r] = combo(indexed("Combo2", r), scanset::step_list(), QStringLiteral("Step:") + row, 0);
        m_attcheck[r] = tick(indexed("attcheck", r), QString());
        m_attcheck[r]->setAccessibleName(QStringLiteral("Att") + row);
        m_dscheck[r] = tick(indexed("dscheck", r), QString());
        m_dscheck[r]->setAccessibleName(QStringLiteral("Dskip") + row);
        m_dlcombo[r] = combo(indexed("dlcombo", r), scanset::delay_list(), QStringLiteral("Delay") + row, -1);
        m_cccheck[r] = tick(indexed("cccheck", r), QString());
        m_cccheck[r]->setAccessibleName(QStringLiteral("C/C") + row);
        m_apco[r] = combo(indexed("apco", r), scanset::apco_list(), QStringLiteral("Apco") + row, -1);
        // Takes up to three digits, starts at "8" and is clamped by ThresholdClamp when focus
        // leaves.
        m_athres[r] = edit(indexed("athres", r), QStringLiteral("Thresh.") + row, DigitFilter, 3, ThresholdClamp);
        m_athres[r]->setText(QStringLiteral("8"));
        m_athres[r]->setToolTip(QStringLiteral("0-20 (8=default)"));
        m_locheck[r] = tick(indexed("locheck", r), QString(), true);
        m_locheck[r]->setAccessibleName(QStringLiteral("L/O") + row);
        // Takes up to four digits, starts at "2" and is clamped by HoldClamp when focus leaves.
        m_holt[r] = edit(indexed("holt", r), QStringLiteral("Hold") + row, DigitFilter, 4, HoldClamp);
        m_holt[r]->setText(QStringLiteral("2"));
        m_holt[r]->setToolTip(QStringLiteral("0-255 Seconds"));
        // These cells use the same column order that settab_search follows for keyboard focus.
        const std::array<QWidget *, 14> cells{m_check15[r], m_text1[r], m_text2[r], m_text3[r], m_combo1[r],
                                              m_combo2[r], m_attcheck[r], m_dscheck[r], m_dlcombo[r],
                                              m_cccheck[r], m_apco[r], m_athres[r], m_locheck[r], m_holt[r]};
        for (int c = 0; c < 14; ++c)
            g->addWidget(cells[c], r, c);
    }
    // Makes an action that ticks one column in every search row. It holds a reference to the
    // member array, which lives as long as the window.
    auto column = [](std::array<QCheckBox *, 11> &boxes) {
        return [&boxes] {
            for (int r = 1; r <= scanset::kSearchRows; ++r)
                boxes[r]->setChecked(true);
        };
    };
    // Double-clicking the Att, Dskip, C/C or L/O head ticks that whole column.
    on_double_click(head[6], column(m_attcheck));
    on_double_click(head[7], column(m_dscheck));
    on_double_click(head[9], column(m_cccheck));
    on_double_click(head[12], column(m_locheck));
    g->setRowStretch(scanset::kSearchRows + 1, 1);
}

void FormCloseCall::build_weather(QWidget *page)
{
    auto *g = new QGridLayout(page);
    // Each SAME group takes two grid rows: first the name edit across eight columns, then its
    // eight FIPS edits. Group gr uses rows 2*(gr-1) and 2*(gr-1)+1, so group 2 fills rows 2 and 3.
    for (int gr = 1; gr <= scanset::kSameGroups; ++gr) {
        const QString family = QStringLiteral("samel%1").arg(gr);
        const QString name_label = QStringLiteral("SAME%1 name:").arg(gr);
        g->addWidget(label(name_label), (gr - 1) * 2, 0);
        // Index 0 of each group is the name and indices 1 to 8 are the six-digit codes, matching
        // samel[g][0..8] in the model.
        m_samel[gr - 1][0] = edit(family + QStringLiteral("(0)"), name_label, NoFilter);
        g->addWidget(m_samel[gr - 1][0], (gr - 1) * 2, 1, 1, 8);
        g->addWidget(label(QStringLiteral("FIPS code:")), (gr - 1) * 2 + 1, 0);
        for (int k = 1; k <= 8; ++k) {
            m_samel[gr - 1][k] = edit(family + QStringLiteral("(%1)").arg(k),
                                      QStringLiteral("SAME%1 FIPS code %2").arg(gr).arg(k), DigitFilter, 6);
            g->addWidget(m_samel[gr - 1][k], (gr - 1) * 2 + 1, k);
        }
    }
    // The weather options start on the row after the last group's code row.
    int row = scanset::kSameGroups * 2;
    m_wpcheck = tick(QStringLiteral("wpcheck"), QStringLiteral("Weather Priority ON"));
    m_wxatt = tick(QStringLiteral("wxatt"), QStringLiteral("ATT"));
    m_wxdelay = combo(QStringLiteral("wxdelay"), scanset::delay_list(), QStringLiteral("Delay:"), -1);
    g->addWidget(m_wpcheck, row, 0, 1, 2);
    g->addWidget(m_wxatt, row, 2);
    g->addWidget(label(QStringLiteral("Delay:")), row, 3);
    g->addWidget(m_wxdelay, row++, 4);
    for (const char *help : {"FIPS code format:", "nSSCCC", "n = subcounty designator", "SS = State code",
                             "CCC = county code"})
        g->addWidget(label(QString::fromLatin1(help)), row++, 0, 1, 4);
    g->setRowStretch(row, 1);
}

void FormCloseCall::build_general(QWidget *page)
{
    auto *g = new QGridLayout(page);
    auto *open_box = new QGroupBox(QStringLiteral("Opening Message:"));
    auto *ol = new QVBoxLayout(open_box);
    // Four opening-message lines, each limited to sixteen characters and filtered as text.
    for (int k = 0; k < 4; ++k) {
        m_opentext[k] = edit(indexed("opentext", k), QStringLiteral("Opening Message: line %1").arg(k + 1), TextFilter, 16);
        ol->addWidget(m_opentext[k]);
    }
    g->addWidget(open_box, 0, 0);

    auto *set_box = new QGroupBox(QStringLiteral("Settings:"));
    auto *sl = new QGridLayout(set_box);
    m_blcombo = combo(QStringLiteral("blcombo"), scanset::backlight_list(), QStringLiteral("BackLight:"), 0);
    // Backlight starts at index 0 and contrast at index 7; priority mode and the KeyBeep combo
    // start unselected.
    m_concombo = combo(QStringLiteral("concombo"), scanset::contrast_list(), QStringLiteral("Contrast:"), 7);
    m_pricombo = combo(QStringLiteral("pricombo"), scanset::priority_list(), QStringLiteral("Priority Mode:"), -1);
    m_combo7 = combo(QStringLiteral("Combo7"), scanset::keybeep_list(), QStringLiteral("KeyBeep:"), -1);
    m_check4 = tick(QStringLiteral("Check4"), QStringLiteral("Battery Saver On"));
    m_check5 = tick(QStringLiteral("Check5"), QStringLiteral("Key Beep On"));
    sl->addWidget(firmware_label(2, QStringLiteral("BackLight:")), 0, 0);
    sl->addWidget(m_blcombo, 0, 1);
    sl->addWidget(firmware_label(11, QStringLiteral("Contrast:")), 1, 0);
    sl->addWidget(m_concombo, 1, 1);
    sl->addWidget(firmware_label(1, QStringLiteral("Priority Mode:")), 2, 0);
    sl->addWidget(m_pricombo, 2, 1);
    sl->addWidget(label(QStringLiteral("KeyBeep:")), 3, 0);
    sl->addWidget(m_combo7, 3, 1);
    sl->addWidget(m_check5, 3, 2);
    sl->addWidget(m_check4, 4, 0, 1, 2);
    g->addWidget(set_box, 0, 1);

    auto *scan_box = new QGroupBox(QStringLiteral("Scanner:"));
    auto *cl = new QGridLayout(scan_box);
    // Model and firmware start as "-" and are filled by set_model. The firmware text goes through
    // set_label5.
    m_model = label(QStringLiteral("-"), QStringLiteral("Label4"));
    m_model->setAccessibleName(QStringLiteral("Model:"));
    m_firmware = label(QStringLiteral("-"), QStringLiteral("Label5"));
    m_firmware->setAccessibleName(QStringLiteral("Firmware:"));
    // The latest-version value also opens the download page when pressed. It is added to the list
    // by hand because it is not made by firmware_label.
    m_latest_firmware = label(QString(), QStringLiteral("Label14"));
    m_latest_firmware->setAccessibleName(QStringLiteral("Latest Firmware:"));
    m_latest_firmware->setToolTip(QStringLiteral("Click To Download Latest Firmware"));
    m_latest_firmware->installEventFilter(this);
    m_firmware_labels << m_latest_firmware;
    m_latest_firmware_caption = firmware_label(10, QStringLiteral("Latest Firmware:"));
    cl->addWidget(firmware_label(7, QStringLiteral("Model:")), 0, 0);
    cl->addWidget(m_model, 0, 1);
    cl->addWidget(firmware_label(8, QStringLiteral("Firmware:")), 1, 0);
    cl->addWidget(m_firmware, 1, 1);
    cl->addWidget(m_latest_firmware_caption, 2, 0);
    cl->addWidget(m_latest_firmware, 2, 1);
    // Both stay hidden until firmware_notice finds a stored latest version.
    m_latest_firmware->hide();
    m_latest_firmware_caption->hide();
    g->addWidget(scan_box, 1, 0);

    auto *agc_box = widgets::group(QStringLiteral("agcframe"), QStringLiteral("AGC Settings:"));
    auto *al = new QGridLayout(agc_box);
    m_check12[0] = tick(indexed("Check12", 0), QStringLiteral("AGC Analog ON"));
    m_check12[1] = tick(indexed("Check12", 1), QStringLiteral("AGC Digital ON"));
    al->addWidget(m_check12[0], 0, 0, 1, 2);
    al->addWidget(m_check12[1], 1, 0, 1, 2);
    static const char *const agc_labels[] = {"P25 Wait Time:", "Analog Resp. time:", "Analog Ref. gain:",
                                             "Analog Dyn. Range:", "Digital Resp. time:", "Digital Ref. gain:",
                                             "Digital Dyn. Range:"};
    // A default-constructed ScannerSettings supplies the starting AGC picks, so these combos open
    // on the model's defaults.
    const ScannerSettings load;
    for (int k = 0; k < 7; ++k) {
        const QString text = QString::fromLatin1(agc_labels[k]);
        m_combo16[k] = combo(indexed("Combo16", k), scanset::agc_list(k), text, load.Combo16[k]);
        // Label numbering: k 0 uses Label2(9), and k 1 to 6 use Label2(12) to Label2(17).
        al->addWidget(firmware_label(k == 0 ? 9 : 11 + k, text), 2 + k, 0);
        al->addWidget(m_combo16[k], 2 + k, 1);
    }
    g->addWidget(agc_box, 1, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(2, 1);
}

void FormCloseCall::build_search(QWidget *page)
{
    auto *g = new QGridLayout(page);
    m_check6 = tick(QStringLiteral("Check6"), QStringLiteral("ATT On"));
    m_check7 = tick(QStringLiteral("Check7"), QStringLiteral("Data Skip On"));
    m_check8 = tick(QStringLiteral("Check8"), QStringLiteral("Pager Screen Mode"));
    m_check9 = tick(QStringLiteral("Check9"), QStringLiteral("Repeater Find"));
    m_check10 = tick(QStringLiteral("Check10"), QStringLiteral("Sub Tone Search On"));
    // Hidden, but model() and set_model() still carry its value.
    m_check8->hide();
    int row = 0;
    for (QCheckBox *b : {m_check6, m_check7, m_check8, m_check9, m_check10})
        g->addWidget(b, row++, 0, 1, 2);
    m_combo14 = combo(QStringLiteral("Combo14"), scanset::apco_list(), QStringLiteral("Apco:"), 0);
    // Digits only, with no clamp. Text14_Change colours its background whenever the text changes.
    m_text14 = edit(QStringLiteral("Text14"), QStringLiteral("Apco threshold"), DigitFilter);
    m_combo4 = combo(QStringLiteral("Combo4"), scanset::delay_list(), QStringLiteral("Delay:"), 2);
    m_text4 = edit(QStringLiteral("Text4"), QStringLiteral("Max AS:"), DigitFilter);
    m_text4->setToolTip(QStringLiteral("1-256"));
    m_combo5 = combo(QStringLiteral("Combo5"), scanset::mode_list(), QStringLiteral("Mode:"), 0);
    m_combo6 = combo(QStringLiteral("Combo6"), scanset::step_list(), QStringLiteral("Step:"), 0);
    g->addWidget(firmware_label(0, QStringLiteral("Apco:")), row, 0);
    g->addWidget(m_combo14, row, 1);
    g->addWidget(m_text14, row++, 2);
    g->addWidget(firmware_label(3, QStringLiteral("Delay:")), row, 0);
    g->addWidget(m_combo4, row++, 1);
    g->addWidget(firmware_label(6, QStringLiteral("Max AS:")), row, 0);
    g->addWidget(m_text4, row++, 1);
    g->addWidget(firmware_label(4, QStringLiteral("Mode:")), row, 0);
    g->addWidget(m_combo5, row++, 1);
    g->addWidget(firmware_label(5, QStringLiteral("Step:")), row, 0);
    g->addWidget(m_combo6, row++, 1);
    g->setRowStretch(row, 1);
    g->setColumnStretch(3, 1);
    // Choosing "Default" puts the scanner's default threshold in.
    connect(m_combo14, &QComboBox::activated, this, [this](int index) {
        if (index == 2)
            m_text14->setText(QStringLiteral("8"));
    });
    connect(m_text14, &QLineEdit::textChanged, this, &FormCloseCall::Text14_Change);
    // Colours the threshold once for its starting text, since textChanged has not fired yet.
    Text14_Change();
}

void FormCloseCall::build_tone_out(QWidget *page)
{
    auto *g = new QGridLayout(page);
    // Twelve heads. The first is blank over the row numbers and the last is blank over the second
    // duration column.
    static const char *const heads[] = {"", "Name -------------------------", "Frequency:", "Mode:", "ATT", "Delay:",
                                        "Tone A (Hz)", "Tone B (Hz)", "Alert:", "Alert LVL:", "Duration (ms):", ""};
    std::array<QLabel *, 12> head{};
    for (int c = 0; c < 12; ++c) {
        head[c] = label(QString::fromLatin1(heads[c]));
        g->addWidget(head[c], 0, c);
    }
    // The duration head is hidden together with its edits.
    head[10]->setToolTip(QStringLiteral("Only required for older firmware!"));
    head[10]->hide();
    for (int i = 0; i < scanset::kToneRows; ++i) {
        const QString row = QStringLiteral(" %1").arg(i + 1);
        g->addWidget(label(QStringLiteral("%1:").arg(i + 1)), i + 1, 0);
        m_text8[i] = edit(indexed("Text8", i), QStringLiteral("Name") + row, TextFilter);
        m_text9[i] = edit(indexed("Text9", i), QStringLiteral("Frequency:") + row, FreqFilter);
        m_combo8[i] = combo(indexed("Combo8", i), scanset::tone_mode_list(), QStringLiteral("Mode:") + row, 0);
        m_check14[i] = tick(indexed("Check14", i), QString());
        m_check14[i]->setAccessibleName(QStringLiteral("ATT") + row);
        m_combo9[i] = combo(indexed("Combo9", i), scanset::tone_delay_list(), QStringLiteral("Delay:") + row, 0);
        m_text10[i] = edit(indexed("Text10", i), QStringLiteral("Tone A (Hz)") + row, FreqFilter);
        m_text11[i] = edit(indexed("Text11", i), QStringLiteral("Tone B (Hz)") + row, FreqFilter);
        m_combo10[i] = combo(indexed("Combo10", i), scanset::alert_tone_list(), QStringLiteral("Alert:") + row, 0);
        m_combo11[i] = combo(indexed("Combo11", i), scanset::alert_level_list(), QStringLiteral("Alert LVL:") + row, 0);
        // Both duration edits are hidden below, but model() still reads and set_model() still
        // writes them.
        m_text12[i] = edit(indexed("Text12", i), QStringLiteral("Duration (ms): tone A") + row, DigitFilter);
        m_text13[i] = edit(indexed("Text13", i), QStringLiteral("Duration (ms): tone B") + row, DigitFilter);
        for (QLineEdit *e : {m_text12[i], m_text13[i]}) {
            e->setToolTip(QStringLiteral("Only required for older firmware!"));
            e->hide();
        }
        // The eleven cells go into columns 1 to 11, after the row number in column 0.
        const std::array<QWidget *, 11> cells{m_text8[i], m_text9[i], m_combo8[i], m_check14[i], m_combo9[i],
                                              m_text10[i], m_text11[i], m_combo10[i], m_combo11[i], m_text12[i],
                                              m_text13[i]};
        for (int c = 0; c < 11; ++c)
            g->addWidget(cells[c], i + 1, c + 1);
    }
    QLabel *note = label(QStringLiteral("INFO: Duration settings is only required for older firmware 1.06!"));
    note->hide();
    g->addWidget(note, scanset::kToneRows + 1, 0, 1, 12);
    // Double-clicking the ATT head ticks every tone row's ATT box.
    on_double_click(head[4], [this] {
        for (QCheckBox *b : m_check14)
            b->setChecked(true);
    });
    g->setRowStretch(scanset::kToneRows + 2, 1);
}

void FormCloseCall::build_broadcast(QWidget *page)
{
    auto *g = new QGridLayout(page);
    static const char *const presets[] = {"Pager", "FM", "UHF TV", "VHF TV", "WX / NOAA", "AM"};
    // Indices 0 to 5 of m_check13 are the presets; custom bands use the indices from 6 on.
    for (int k = 0; k < 6; ++k) {
        m_check13[k] = tick(indexed("Check13", k), QString::fromLatin1(presets[k]));
        g->addWidget(m_check13[k], k, 0);
    }
    // The AM preset is hidden but still saved, and Select All still ticks it.
    m_check13[5]->hide();
    auto *select_all = widgets::button(QStringLiteral("Command11"), QStringLiteral("Select All"));
    connect(select_all, &QPushButton::clicked, this, &FormCloseCall::Command11_Click);
    g->addWidget(select_all, 6, 0);
    // Custom band k shares grid row k with preset k, using columns 1 to 5.
    for (int k = 0; k < scanset::kBsBands; ++k) {
        const QString band = QStringLiteral("Custom %1:").arg(k + 1);
        m_check13[6 + k] = tick(indexed("Check13", 6 + k), band);
        m_bs_low[k] = edit(indexed("bs_low", k), band + QStringLiteral(" Lower Limit:"), FreqFilter);
        m_bs_high[k] = edit(indexed("bs_high", k), band + QStringLiteral(" Upper Limit:"), FreqFilter);
        g->addWidget(m_check13[6 + k], k, 1);
        g->addWidget(label(QStringLiteral("Lower Limit:")), k, 2);
        g->addWidget(m_bs_low[k], k, 3);
        g->addWidget(label(QStringLiteral("Upper Limit:")), k, 4);
        g->addWidget(m_bs_high[k], k, 5);
    }
    QLabel *note = label(QStringLiteral("This setting determines whether the scanner automatically ignores "
                                        "transmissions found during Custom Search, Service Search and CloseCall."));
    note->setWordWrap(true);
    g->addWidget(note, scanset::kBsBands, 0, 1, 6);
    g->setRowStretch(scanset::kBsBands + 1, 1);
}

void FormCloseCall::build_qkeys(QWidget *page)
{
    // Kept for its layout only; nothing reads these boxes.
    auto *l = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("System Qkeys PreSet Status:"));
    auto *bl = new QHBoxLayout(box);
    QCheckBox *key = tick(QStringLiteral("sCheck1(0)"), QStringLiteral("1"));
    auto *on = widgets::button(QStringLiteral("sCommand1(0)"), QStringLiteral("On"));
    auto *off = widgets::button(QStringLiteral("sCommand2(0)"), QStringLiteral("Off"));
    // On and Off change only this one box.
    connect(on, &QPushButton::clicked, key, [key] { key->setChecked(true); });
    connect(off, &QPushButton::clicked, key, [key] { key->setChecked(false); });
    bl->addWidget(key);
    bl->addWidget(on);
    bl->addWidget(off);
    l->addWidget(box);
    l->addStretch(1);
}

void FormCloseCall::build_service(QWidget *page)
{
    auto *g = new QGridLayout(page);
    // The UBCD396T names its service searches differently.
    const QStringList captions = scanset::service_captions(m_st.edition.usbc_model == 1);
    // Two halves of six rows sit side by side. Services 0 to 5 use columns 0 to 4 and services 6
    // to 11 use columns 6 to 10, with column 5 left empty as a gap.
    for (int half = 0; half < 2; ++half) {
        const int col = half * 6;
        QLabel *att = label(QStringLiteral("Att"));
        QLabel *lo = label(QStringLiteral("L/O"));
        g->addWidget(label(QStringLiteral("Delay")), 0, col + 1);
        g->addWidget(att, 0, col + 2);
        g->addWidget(lo, 0, col + 3);
        g->addWidget(label(QStringLiteral("Hold")), 0, col + 4);
        for (int j = half * 6; j < half * 6 + 6; ++j) {
            // For example, j = 8 falls in half 1 and lands on row 3 at column 6.
            const int row = j - half * 6 + 1;
            const QString name = QStringLiteral(" ") + captions[j];
            m_sscaption[j] = label(captions[j]);
            m_ssdelay[j] = combo(indexed("ssdelay", j), scanset::delay_list(), QStringLiteral("Delay") + name, -1);
            m_ssatt[j] = tick(indexed("ssatt", j), QString());
            m_ssatt[j]->setAccessibleName(QStringLiteral("Att") + name);
            m_sslock[j] = tick(indexed("sslock", j), QString(), true);
            m_sslock[j]->setAccessibleName(QStringLiteral("L/O") + name);
            // A max length of 0 sets no limit. HoldClamp applies when focus leaves, and the field
            // starts at "2".
            m_ssholt[j] = edit(indexed("ssholt", j), QStringLiteral("Hold") + name, DigitFilter, 0, HoldClamp);
            m_ssholt[j]->setText(QStringLiteral("2"));
            g->addWidget(m_sscaption[j], row, col);
            g->addWidget(m_ssdelay[j], row, col + 1);
            g->addWidget(m_ssatt[j], row, col + 2);
            g->addWidget(m_sslock[j], row, col + 3);
            g->addWidget(m_ssholt[j], row, col + 4);
        }
        // Row 7 carries each half's footer caption.
        g->addWidget(label(QStringLiteral("Scan & Search")), 7, col, 1, 5);
        // `first` is captured by value, so each half's heads tick only their own six rows.
        const int first = half * 6;
        on_double_click(att, [this, first] {
            for (int j = first; j < first + 6; ++j)
                m_ssatt[j]->setChecked(true);
        });
        on_double_click(lo, [this, first] {
            for (int j = first; j < first + 6; ++j)
                m_sslock[j]->setChecked(true);
        });
    }
    g->setRowStretch(8, 1);
}

// Every tab's frame fills its page already; what is left is the tab bar.
void FormCloseCall::init_tab()
{
    // Arrows at the tab bar's end rather than a window wider than a small screen.
    m_tabs->setUsesScrollButtons(true);
    // Tab 8 is System Qkeys, whose boxes nothing reads.
    m_tabs->setTabVisible(8, false);
}

void FormCloseCall::settab_search()
{
    // Chains focus row by row in the grid's column order, so Tab crosses a row and then moves to
    // the start of the next one. Only the links between these widgets change.
    QWidget *prev = nullptr;
    for (int r = 1; r <= scanset::kSearchRows; ++r) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_check15[r], m_text1[r], m_text2[r], m_text3[r],
                                                           m_combo1[r], m_combo2[r], m_attcheck[r], m_dscheck[r],
                                                           m_dlcombo[r], m_cccheck[r], m_apco[r], m_athres[r],
                                                           m_locheck[r], m_holt[r]}) {
            if (prev)
                setTabOrder(prev, w);
            prev = w;
        }
    }
}

void FormCloseCall::settab_wx()
{
    // Same chaining for the weather page: each group's name and then its eight codes, one group
    // after another.
    QWidget *prev = nullptr;
    for (auto &group : m_samel)
        for (QLineEdit *e : group) {
            if (prev)
                setTabOrder(prev, e);
            prev = e;
        }
}

// ---------------------------------------------------------------- model

ScannerSettings FormCloseCall::model() const
{
    // A snapshot of every widget. Check boxes pass through tick_of, combos give currentIndex (-1
    // when nothing is chosen) and edits give their raw, unchecked text.
    ScannerSettings m;
    m.ccmode = m_ccmode->currentIndex();
    m.Check2 = tick_of(m_check2);
    m.Combo15 = m_combo15->currentIndex();
    m.Combo12 = m_combo12->currentIndex();
    m.Combo13 = m_combo13->currentIndex();
    m.Check1 = tick_of(m_check1);
    for (int k = 0; k < 7; ++k)
        m.Check3[k] = tick_of(m_check3[k]);
    m.Combo1[0] = m_combo1[0]->currentIndex();
    for (int r = 1; r <= scanset::kSearchRows; ++r) {
        m.Check15[r] = tick_of(m_check15[r]);
        m.Text1[r] = m_text1[r]->text();
        m.Text2[r] = m_text2[r]->text();
        m.Text3[r] = m_text3[r]->text();
        m.Combo1[r] = m_combo1[r]->currentIndex();
        m.Combo2[r] = m_combo2[r]->currentIndex();
        m.attcheck[r] = tick_of(m_attcheck[r]);
        m.dscheck[r] = tick_of(m_dscheck[r]);
        m.dlcombo[r] = m_dlcombo[r]->currentIndex();
        m.cccheck[r] = tick_of(m_cccheck[r]);
        m.apco[r] = m_apco[r]->currentIndex();
        m.athres[r] = m_athres[r]->text();
        m.locheck[r] = tick_of(m_locheck[r]);
        m.holt[r] = m_holt[r]->text();
    }
    for (int g = 0; g < scanset::kSameGroups; ++g)
        for (int k = 0; k <= 8; ++k)
            m.samel[g][k] = m_samel[g][k]->text();
    m.wpcheck = tick_of(m_wpcheck);
    m.wxatt = tick_of(m_wxatt);
    m.wxdelay = m_wxdelay->currentIndex();
    for (int k = 0; k < 4; ++k)
        m.opentext[k] = m_opentext[k]->text();
    m.blcombo = m_blcombo->currentIndex();
    m.concombo = m_concombo->currentIndex();
    m.pricombo = m_pricombo->currentIndex();
    m.Check4 = tick_of(m_check4);
    m.Combo7 = m_combo7->currentIndex();
    m.Check5 = tick_of(m_check5);
    // Model and firmware come from the labels, so whatever set_model last showed goes back into
    // the model.
    m.Label4 = m_model->text();
    m.Label5 = m_firmware->text();
    m.Check12 = {tick_of(m_check12[0]), tick_of(m_check12[1])};
    for (int k = 0; k < 7; ++k)
        m.Combo16[k] = m_combo16[k]->currentIndex();
    m.Check6 = tick_of(m_check6);
    m.Check7 = tick_of(m_check7);
    m.Check8 = tick_of(m_check8);
    m.Check9 = tick_of(m_check9);
    m.Check10 = tick_of(m_check10);
    m.Combo14 = m_combo14->currentIndex();
    m.Text14 = m_text14->text();
    m.Combo4 = m_combo4->currentIndex();
    m.Text4 = m_text4->text();
    m.Combo5 = m_combo5->currentIndex();
    m.Combo6 = m_combo6->currentIndex();
    for (int i = 0; i < scanset::kToneRows; ++i) {
        m.Text8[i] = m_text8[i]->text();
        m.Text9[i] = m_text9[i]->text();
        m.Combo8[i] = m_combo8[i]->currentIndex();
        m.Check14[i] = tick_of(m_check14[i]);
        m.Combo9[i] = m_combo9[i]->currentIndex();
        m.Text10[i] = m_text10[i]->text();
        m.Text11[i] = m_text11[i]->text();
        m.Combo10[i] = m_combo10[i]->currentIndex();
        m.Combo11[i] = m_combo11[i]->currentIndex();
        m.Text12[i] = m_text12[i]->text();
        m.Text13[i] = m_text13[i]->text();
    }
    for (int k = 0; k < 16; ++k)
        m.Check13[k] = tick_of(m_check13[k]);
    for (int k = 0; k < scanset::kBsBands; ++k) {
        m.bs_low[k] = m_bs_low[k]->text();
        m.bs_high[k] = m_bs_high[k]->text();
    }
    for (int j = 0; j < scanset::kServiceRows; ++j) {
        m.ssdelay[j] = m_ssdelay[j]->currentIndex();
        m.ssatt[j] = tick_of(m_ssatt[j]);
        m.sslock[j] = tick_of(m_sslock[j]);
        m.ssholt[j] = m_ssholt[j]->text();
    }
    // clc_command has no widget. It is the value kept from the last check or send.
    m.clc_command = m_clc_command;
    return m;
}

void FormCloseCall::set_model(const ScannerSettings &m)
{
    // Inverse of model() except for clc_command, which callers copy themselves. set_pos ignores
    // any combo index out of range.
    set_pos(m_ccmode, m.ccmode);
    set_tick(m_check2, m.Check2);
    set_pos(m_combo15, m.Combo15);
    set_pos(m_combo12, m.Combo12);
    set_pos(m_combo13, m.Combo13);
    set_tick(m_check1, m.Check1);
    for (int k = 0; k < 7; ++k)
        set_tick(m_check3[k], m.Check3[k]);
    set_pos(m_combo1[0], m.Combo1[0]);
    for (int r = 1; r <= scanset::kSearchRows; ++r) {
        set_tick(m_check15[r], m.Check15[r]);
        m_text1[r]->setText(m.Text1[r]);
        m_text2[r]->setText(m.Text2[r]);
        m_text3[r]->setText(m.Text3[r]);
        set_pos(m_combo1[r], m.Combo1[r]);
        set_pos(m_combo2[r], m.Combo2[r]);
        set_tick(m_attcheck[r], m.attcheck[r]);
        set_tick(m_dscheck[r], m.dscheck[r]);
        set_pos(m_dlcombo[r], m.dlcombo[r]);
        set_tick(m_cccheck[r], m.cccheck[r]);
        set_pos(m_apco[r], m.apco[r]);
        m_athres[r]->setText(m.athres[r]);
        set_tick(m_locheck[r], m.locheck[r]);
        m_holt[r]->setText(m.holt[r]);
    }
    for (int g = 0; g < scanset::kSameGroups; ++g)
        for (int k = 0; k <= 8; ++k)
            m_samel[g][k]->setText(m.samel[g][k]);
    set_tick(m_wpcheck, m.wpcheck);
    set_tick(m_wxatt, m.wxatt);
    set_pos(m_wxdelay, m.wxdelay);
    for (int k = 0; k < 4; ++k)
        m_opentext[k]->setText(m.opentext[k]);
    set_pos(m_blcombo, m.blcombo);
    set_pos(m_concombo, m.concombo);
    set_pos(m_pricombo, m.pricombo);
    set_tick(m_check4, m.Check4);
    set_pos(m_combo7, m.Combo7);
    set_tick(m_check5, m.Check5);
    m_model->setText(m.Label4);
    // Goes through set_label5 so that a new firmware version can hide the latest-version notice.
    set_label5(m.Label5);
    set_tick(m_check12[0], m.Check12[0]);
    set_tick(m_check12[1], m.Check12[1]);
    for (int k = 0; k < 7; ++k)
        set_pos(m_combo16[k], m.Combo16[k]);
    set_tick(m_check6, m.Check6);
    set_tick(m_check7, m.Check7);
    set_tick(m_check8, m.Check8);
    set_tick(m_check9, m.Check9);
    set_tick(m_check10, m.Check10);
    set_pos(m_combo14, m.Combo14);
    m_text14->setText(m.Text14);
    set_pos(m_combo4, m.Combo4);
    m_text4->setText(m.Text4);
    set_pos(m_combo5, m.Combo5);
    set_pos(m_combo6, m.Combo6);
    for (int i = 0; i < scanset::kToneRows; ++i) {
        m_text8[i]->setText(m.Text8[i]);
        m_text9[i]->setText(m.Text9[i]);
        set_pos(m_combo8[i], m.Combo8[i]);
        set_tick(m_check14[i], m.Check14[i]);
        set_pos(m_combo9[i], m.Combo9[i]);
        m_text10[i]->setText(m.Text10[i]);
        m_text11[i]->setText(m.Text11[i]);
        set_pos(m_combo10[i], m.Combo10[i]);
        set_pos(m_combo11[i], m.Combo11[i]);
        m_text12[i]->setText(m.Text12[i]);
        m_text13[i]->setText(m.Text13[i]);
    }
    for (int k = 0; k < 16; ++k)
        set_tick(m_check13[k], m.Check13[k]);
    for (int k = 0; k < scanset::kBsBands; ++k) {
        m_bs_low[k]->setText(m.bs_low[k]);
        m_bs_high[k]->setText(m.bs_high[k]);
    }
    for (int j = 0; j < scanset::kServiceRows; ++j) {
        set_pos(m_ssdelay[j], m.ssdelay[j]);
        set_tick(m_ssatt[j], m.ssatt[j]);
        set_tick(m_sslock[j], m.sslock[j]);
        m_ssholt[j]->setText(m.ssholt[j]);
    }
}

// ---------------------------------------------------------------- actions

void FormCloseCall::check_settings()
{
    // Runs the check on a snapshot and keeps the command it builds, then shows the normalised
    // fields. clc_command must be copied first, because set_model leaves it alone.
    ScannerSettings m = model();
    scanset::check_settings(m);
    m_clc_command = m.clc_command;
    set_model(m);
}

void FormCloseCall::Command9_Click()
{
    // An empty path means no file was chosen, and nothing is written.
    const QString path = ask_config_file(m_st, 2, ui::dialog_prompts());
    if (path.isEmpty())
        return;
    scanset::save_settings_file(path, model());
}

void FormCloseCall::Command2_Click()
{
    const QString path = ask_config_file(m_st, 1, ui::dialog_prompts());
    if (path.isEmpty())
        return;
    // The file is read over the window's current values, held in m. On an error, both the window
    // and m_config_file stay as they were.
    ScannerSettings m = model();
    const scanset::OpenResult opened = scanset::open_settings_file(path, m);
    if (!opened.error.isEmpty()) {
        ui::msgbox(opened.error, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        return;
    }
    // Remembered only after a successful open.
    m_config_file = path;
    set_model(m);
}

namespace {

// Owns at most one override cursor. set(true) twice pushes it once, set(false) pops only a cursor
// it pushed, and the destructor pops it however the click handler ends.
class BusyCursor
{
public:
    void set(bool on)
    {
        if (on && !m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (!on && m_on)
            QApplication::restoreOverrideCursor();
        m_on = on;
    }
    ~BusyCursor() { set(false); }

private:
    bool m_on = false;
};

} // namespace

// Every hook captures `this`, and `busy` usually captures a local BusyCursor. The hooks therefore
// must not outlive the click handler that made them.
settings_exchange::Hooks FormCloseCall::exchange_hooks(std::function<void(bool)> busy)
{
    settings_exchange::Hooks h;
    h.busy = std::move(busy);
    h.progress = [this](int v) {
        // A negative value hides the bar. Any other value shows it clamped to the range, so 150
        // shows as 100.
        m_progress->setVisible(v >= 0);
        m_progress->setValue(std::clamp(v, 0, 100));
    };
    // The caption goes onto the hidden connect button, which only carries the link state.
    h.connection = [this](const QString &caption) { m_connect_button->setText(caption); };
    h.message = [this](const QString &text) { ui::msgbox(text, ui::Buttons::Ok, ui::Icon::None, QString(), this); };
    return h;
}

void FormCloseCall::Command7_Click()
{
    // Declared before the hooks and the session, so it is destroyed after them and the cursor is
    // restored last.
    BusyCursor cursor;
    const settings_exchange::Hooks h = exchange_hooks([&cursor](bool on) { cursor.set(on); });
    // The read fills m, which starts from the window's values. The window is updated only when the
    // outcome reports a change, so a read that changes nothing leaves it untouched.
    ScannerSettings m = model();
    LinkSession link(m_st);
    const settings_exchange::Outcome o = link.read_settings(m, h);
    if (o.changed)
        set_model(m);
}

void FormCloseCall::Command3_Click()
{
    BusyCursor cursor;
    const settings_exchange::Hooks h = exchange_hooks([&cursor](bool on) { cursor.set(on); });
    ScannerSettings m = model();
    LinkSession link(m_st);
    // The outcome is not examined; the window takes m back whatever the write did.
    link.write_settings(m, h);
    // The check ran on the model: the window shows the normalised fields.
    m_clc_command = m.clc_command;
    set_model(m);
}

void FormCloseCall::Command1_Click()
{
    // Ticks all seven band boxes, whatever their grid rows.
    for (QCheckBox *b : m_check3)
        b->setChecked(true);
}

void FormCloseCall::Command11_Click()
{
    // Ticks only the six presets, including the hidden AM box at index 5. Custom band boxes from
    // index 6 are left as they are.
    for (int k = 0; k < 6; ++k)
        m_check13[k]->setChecked(true);
}

void FormCloseCall::firmware_notice()
{
    // A stored value of "-" leaves the notice as it is; any other value is shown. This method only
    // ever shows the notice, and set_label5 is what hides it.
    const QString latest = m_st.settings->get_setting(QStringLiteral("firmwarelatest"), QStringLiteral("-x"));
    if (latest == QLatin1String("-"))
        return;
    m_latest_firmware->setText(latest);
    m_latest_firmware->show();
    m_latest_firmware_caption->show();
}

void FormCloseCall::set_label5(const QString &text)
{
    // An unchanged firmware text skips the comparison, so setting the same version again never
    // re-hides the notice.
    if (m_firmware->text() == text)
        return;
    m_firmware->setText(text);
    // A true result hides both notice labels. The next showEvent can show them again through
    // firmware_notice.
    if (scanset::firmware_hides_notice(text, m_latest_firmware->text())) {
        m_latest_firmware->hide();
        m_latest_firmware_caption->hide();
    }
}

void FormCloseCall::Text14_Change()
{
    QPalette p = m_text14->palette();
    // A threshold flagged by scanset::threshold_warning gets a light red base. Otherwise the
    // window's own base colour is used, which also clears an earlier warning.
    p.setColor(QPalette::Base, scanset::threshold_warning(m_text14->text()) ? QColor(255, 192, 192)
                                                                             : palette().color(QPalette::Base));
    m_text14->setPalette(p);
}

void FormCloseCall::open_download_page()
{
    // The address comes from the "firmwarepage" setting, with a built-in fallback when the setting
    // is absent.
    shell::open_url(QUrl(m_st.settings->get_setting(QStringLiteral("firmwarepage"), kFirmwarePage + QLatin1Char('x'))));
}

void FormCloseCall::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rechecked on every show, so a latest version stored while the window was hidden appears the
    // next time it is shown.
    firmware_notice();
}

bool FormCloseCall::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only keys producing exactly one character are filtered. Keys with no text or with
        // several characters pass through unchanged.
        const int filter = watched->property(kFilterProperty).toInt();
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (filter == NoFilter || text.size() != 1)
            break;
        const char16_t code = text.at(0).unicode();
        // Any filter value other than DigitFilter or FreqFilter is treated as the text filter.
        const bool ok = filter == DigitFilter  ? scanset::digit_filter(code)
                        : filter == FreqFilter ? scanset::freq_filter(code)
                                               : scanset::text_filter(code);
        // Returning true drops the key, so it never reaches the edit.
        if (!ok)
            return true;
        break;
    }
    case QEvent::FocusOut: {
        const int clamp = watched->property(kClampProperty).toInt();
        // The clamp runs when focus leaves. The text is replaced only when clamping changed it, so
        // textChanged does not fire for no reason.
        if (auto *e = qobject_cast<QLineEdit *>(watched); e && clamp != NoClamp) {
            const QString t = clamp == ThresholdClamp ? scanset::clamp_threshold(e->text()) : scanset::clamp_hold(e->text());
            if (t != e->text())
                e->setText(t);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A registered head runs its action, and the double-click stops here.
        if (auto it = m_double_clicks.find(watched); it != m_double_clicks.end()) {
            it.value()();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A press on any firmware label, including the latest-version value, opens the download
        // page and is consumed.
        if (m_firmware_labels.contains(watched)) {
            open_download_page();
            return true;
        }
        break;
    default:
        break;
    }
    // Anything not consumed above goes on to the base class filter.
    return QWidget::eventFilter(watched, event);
}
