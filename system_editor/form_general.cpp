/*
 * Edits one system record of the shared AppState image across four tabs: general settings,
 * location, trunk settings and a trunk-frequency grid. vulmetdata fills the controls from a slot
 * through the sysparams fill rules and the type switch. check_data, check_data_trunk and
 * check_f_data read the controls back, pass them through the sysparams cleaning rules and write
 * the cleaned values back into the boxes. The hidden type list (m_combo8) holds the type code, and
 * view_of_type decides which panels, tabs and grid rows that code shows. m_quiet marks
 * programmatic quick-key changes so the Quick Key combo's handler doesn't store them, while timers
 * debounce the quick-key counts, the EasyPick system list and the group-key warnings.
 */
#include "system_editor/form_general.h"
#include "system_editor/location_tab.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "core/system_params.h"
#include "platform/grid_view.h"
#include "platform/timing.h"
#include "platform/widgets.h"
#include "system_editor/easypick_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace sysparams;

namespace {

using widgets::edit;
using widgets::check;
using widgets::button;

// RGB values for paint: light red marks a value the rules reject, and white is the plain state of
// a group-key box.
constexpr int kLightRed = 0xFFC0C0;
constexpr int kWhite = 0xFFFFFF;
// Tab indices follow the addTab order in the constructor (General 0, Location 1, Trunk 2,
// Frequencies 3); reordering the tabs must keep these in step.
constexpr int kTabTrunk = 2;
constexpr int kTabFreqs = 3;

// Background of a box or check box; rgb -1 is the window's own colour.
void paint(QWidget *w, int rgb)
{
    // Both Base and Window are set so that line edits (Base) and auto-filled check boxes (Window)
    // take the colour.
    QPalette p = w->palette();
    // For -1 the colour comes from the application palette for this widget, which undoes an
    // earlier red.
    const QColor c = rgb < 0 ? QApplication::palette(w).color(QPalette::Base) : QColor::fromRgb(static_cast<QRgb>(rgb));
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// The buddy gives the caption's mnemonic a focus target, and the buddy borrows the caption text as
// its accessible name. A null buddy gives a plain label.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    if (buddy) {
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
    }
    return l;
}

// Puts the first entry before the numbers, so numbered("None", 0, 99) gives 101 items and key k
// sits at index k + 1, while numbered("Off", 1, 9) puts each number at its own index.
QStringList numbered(const QString &first, int from, int to)
{
    QStringList l{first};
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

void set_list(QComboBox *c, int position)
{
    // A stored position outside the list, such as 7 in the six-item delay list, becomes -1, so the
    // box shows no selection instead of an unrelated entry.
    c->setCurrentIndex(position >= 0 && position < c->count() ? position : -1);
}

} // namespace

FormGeneral::FormGeneral(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state), m_tgrid(201, 5, 1, 1)
{
    setObjectName(QStringLiteral("form_general"));
    setAccessibleName(QStringLiteral("System Parameters"));
    // Mouse tracking delivers MouseMove without a pressed button. The form also filters its own
    // events, so a move over it hides the EasyPick picker.
    setMouseTracking(true);
    installEventFilter(this);

    auto *top = new QVBoxLayout(this);
    build_menus();
    top->setMenuBar(m_menubar);

    auto *path_row = new QHBoxLayout;
    m_label7 = widgets::label(QStringLiteral("Label7"), m_st.dirs.datadir, this);
    m_label7->setToolTip(m_st.dirs.datadir);
    // A deep folder doesn't widen the window; the tip shows it whole.
    m_label7->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label7->setMinimumWidth(150);
    path_row->addWidget(caption(QStringLiteral("Default path for files:"), m_label7, this));
    path_row->addWidget(m_label7, 1);
    path_row->addWidget(button(QStringLiteral("datadir_button"), QStringLiteral("..."), this));
    top->addLayout(path_row);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // The tab builders create every control that init_combos, show_type_view and the value readers
    // use later, so they must run before those calls.
    m_general_tab = build_general_tab();
    m_location = new LocationTab(m_st);
    m_location_tab = m_location;
    m_trunk_tab = build_trunk_tab();
    m_freq_tab = build_freq_tab();
    // The order of these four calls fixes the tab indices that kTabTrunk and kTabFreqs rely on.
    m_tabs->addTab(m_general_tab, QStringLiteral("General"));
    m_tabs->addTab(m_location_tab, QStringLiteral("Location"));
    m_tabs->addTab(m_trunk_tab, QStringLiteral("Trunk System Parameters"));
    m_tabs->addTab(m_freq_tab, QStringLiteral("Trunk Frequencies"));
    top->addWidget(m_tabs, 1);
    // Looks up each button by object name among the form's children. A name that matches no button
    // connects nothing, and no error is reported.
    auto on_click = [this](const char *name, auto slot) {
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, slot);
    };
    on_click("datadir_button", [this] { choose_datadir(); });
    on_click("open_website", [this] { open_website(); });
    on_click("qkey_overview", [this] { run_command(QStringLiteral("Command2_Click")); });
    on_click("qkey_status", [this] { run_command(QStringLiteral("sysqkeys_Click")); });

    // The picker is a child of the form and starts hidden. Hovering over the EasyPick caption or
    // arrow shows it.
    m_picker = new EasyPickPanel(this);
    m_picker->hide();
    connect(m_picker, &EasyPickPanel::mouse_over, this, [this] { show_easypick(true); });
    // A press sets the key but starts Timer5 only when it is idle, so a list refresh that is
    // already pending is not pushed back.
    connect(m_picker, &EasyPickPanel::cell_pressed, this, [this](int key) {
        m_key_under_mouse = key;
        if (!m_timer5.isActive())
            m_timer5.start();
    });
    // Timer5 restarts only when the hovered key changes, so the system list follows 500 ms after
    // the mouse rests on a new cell, not on every move.
    connect(m_picker, &EasyPickPanel::cell_hovered, this, [this](int key) {
        if (key != m_key_last_over) {
            m_key_under_mouse = m_key_last_over = key;
            m_timer5.start();
        }
    });
    connect(m_picker, &EasyPickPanel::cell_double_clicked, this, &FormGeneral::select_quickkey_cell);

    // init_combos also writes default trunk values. The grid is filled from image slot 0, and
    // show_type_view(0) sets the layout for type code 0 until a system is loaded.
    init_combos();
    build_timers();
    fill_trunk_grid(m_tgrid, m_st.image, 0, 0);
    show_type_view(0);
    build_trunk_input();
}

FormGeneral::~FormGeneral()
{
    // The view outlives the grid member; it must not reach back into it.
    m_memtabel->set_grid(nullptr);
}

// ---- building ------------------------------------------------------------------

QWidget *FormGeneral::build_general_tab()
{
    // Mouse tracking and the filter on the page and on the frame let a move across them hide the
    // EasyPick picker (see eventFilter).
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("general_tab"));
    page->setMouseTracking(true);
    page->installEventFilter(this);
    auto *v = new QVBoxLayout(page);

    // Label2, Label4 and Label8 head the three tabs and mirror the system name (name_changed).
    m_label2 = widgets::label(QStringLiteral("Label2"), QString(), page);
    v->addWidget(m_label2);

    m_frame_general = widgets::group(QStringLiteral("Frame1"), QStringLiteral("General System Parameters:"), page);
    m_frame_general->setMouseTracking(true);
    m_frame_general->installEventFilter(this);
    v->addWidget(m_frame_general);
    auto *g = new QGridLayout(m_frame_general);
    // Captions made here are marked caption_group, and eventFilter turns a double-click on any
    // such label into prefix_quickkey.
    auto add_caption = [this, g](const QString &text, QWidget *buddy, int row) {
        QLabel *l = caption(text, buddy, m_frame_general);
        l->installEventFilter(this); // double-click: quick-key prefix
        l->setProperty("caption_group", true);
        g->addWidget(l, row, 0);
    };

    m_systext = edit(QStringLiteral("systext"), m_frame_general, kNameLength);
    m_systext->installEventFilter(this);
    // Shows the length of the system name, updated by name_changed.
    m_label3 = widgets::label(QStringLiteral("Label3"), QStringLiteral("0"), m_frame_general);
    auto *justify = button(QStringLiteral("Command4"), QStringLiteral("Justify"), m_frame_general);
    justify->setToolTip(QStringLiteral("Center/Left Justify System Name"));
    add_caption(QStringLiteral("System Name:"), m_systext, 0);
    g->addWidget(m_systext, 0, 1);
    g->addWidget(m_label3, 0, 2);
    g->addWidget(justify, 0, 3);

    m_combo2 = widgets::combo(QStringLiteral("Combo2"), m_frame_general);
    // The quick-key caption is kept in a member so that show_type_view can hide it. It joins the
    // same double-click group as the other captions.
    m_qk_caption = caption(QStringLiteral("Quick Key:"), m_combo2, m_frame_general);
    m_qk_caption->installEventFilter(this);
    m_qk_caption->setProperty("caption_group", true);
    // The caption and arrow inside this box open the picker on hover. show_easypick refuses to
    // open it while the box is hidden.
    m_easypick_box = new QWidget(m_frame_general);
    m_easypick_box->setObjectName(QStringLiteral("easypick_box"));
    auto *eb = new QHBoxLayout(m_easypick_box);
    eb->setContentsMargins(0, 0, 0, 0);
    m_easypick_caption =
        widgets::label(QStringLiteral("easypick_caption"), QStringLiteral("EasyPick QuickKey"), m_easypick_box);
    m_easypick_arrow = widgets::label(QStringLiteral("easypick_arrow"), QString(QChar(0x25BC)), m_easypick_box);
    for (QLabel *l : {m_easypick_caption, m_easypick_arrow}) {
        l->setMouseTracking(true);
        l->installEventFilter(this);
        eb->addWidget(l);
    }
    g->addWidget(m_qk_caption, 1, 0);
    g->addWidget(m_combo2, 1, 1);
    g->addWidget(m_easypick_box, 1, 2);
    auto *qk_buttons = new QHBoxLayout;
    qk_buttons->addWidget(button(QStringLiteral("qkey_overview"), QStringLiteral("QKey OverView"), m_frame_general));
    qk_buttons->addWidget(button(QStringLiteral("qkey_status"), QStringLiteral("Status"), m_frame_general));
    g->addLayout(qk_buttons, 1, 3);

    m_combo14 = widgets::combo(QStringLiteral("Combo14"), m_frame_general);
    // The placeholder appears whenever the visible type list has no current index, for example
    // when show_type_view sets it to -1.
    m_combo14->setPlaceholderText(type_entries().at(kRaceType));
    // The hidden list holds every type with index equal to the type code (type_code reads it). The
    // visible Combo14 holds only the listed types and maps back through type_of_listed_position.
    m_combo8 = widgets::combo(QStringLiteral("Combo8"), m_frame_general, QStringLiteral("System Type:"));
    m_combo8->hide();
    m_reband = button(QStringLiteral("reband"), QStringLiteral("Reband"), m_frame_general);
    add_caption(QStringLiteral("System Type:"), m_combo14, 2);
    g->addWidget(m_combo14, 2, 1);
    g->addWidget(m_reband, 2, 2);

    m_webtekst = edit(QStringLiteral("webtekst"), m_frame_general);
    m_webtekst->installEventFilter(this);
    add_caption(QStringLiteral("System Website:"), m_webtekst, 3);
    g->addWidget(m_webtekst, 3, 1, 1, 2);
    g->addWidget(button(QStringLiteral("open_website"), QStringLiteral("Open WebSite"), m_frame_general), 3, 3);

    // Display only: the path is written by write_general and read back by read_general, but the
    // user cannot edit it.
    m_filetext = edit(QStringLiteral("filetext"), m_frame_general);
    m_filetext->setReadOnly(true);
    m_filetext->setEnabled(false);
    add_caption(QStringLiteral("Path + Filename:"), m_filetext, 4);
    g->addWidget(m_filetext, 4, 1, 1, 3);

    auto *options = widgets::group(QStringLiteral("Frame2"), QStringLiteral("System Options:"), m_frame_general);
    g->addWidget(options, 5, 0, 1, 4);
    auto *o = new QGridLayout(options);

    m_combo1 = widgets::combo(QStringLiteral("Combo1"), options);
    m_seconds = widgets::label(QStringLiteral("delay_seconds"), QStringLiteral("Seconds"), options);
    o->addWidget(caption(QStringLiteral("Channel Delay Time:"), m_combo1, options), 0, 0);
    o->addWidget(m_combo1, 0, 1);
    o->addWidget(m_seconds, 0, 2);

    // The hold time has two controls: the box and a 0..255 scroll bar. hold_changed and
    // hold_scrolled keep them in step.
    m_text6 = edit(QStringLiteral("Text6"), options, 4);
    m_text6->setToolTip(QStringLiteral("1-255 Seconds"));
    m_text6->installEventFilter(this);
    m_hscroll1 = new QScrollBar(Qt::Horizontal, options);
    m_hscroll1->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll1->setRange(0, 255);
    m_hscroll1->setAccessibleName(QStringLiteral("System Hold Time:"));
    o->addWidget(caption(QStringLiteral("System Hold Time:"), m_text6, options), 1, 0);
    o->addWidget(m_text6, 1, 1);
    o->addWidget(m_hscroll1, 1, 2);
    o->addWidget(new QLabel(QStringLiteral("Seconds"), options), 1, 3);

    // Indices 0, 2 and 3 are built here and index 1 (Attenuator) is built in build_trunk_tab. Both
    // tabs must exist before read_general or write_general loops over all four.
    m_check2[0] = check(QStringLiteral("Check2(0)"), QStringLiteral("Lockout System"), options);
    m_check2[2] = check(QStringLiteral("Check2(2)"), QStringLiteral("Data Skip"), options);
    m_check2[3] = check(QStringLiteral("Check2(3)"), QStringLiteral("Alert"), options);
    m_check2[3]->hide(); // loaded and stored, not offered by this scanner
    o->addWidget(m_check2[0], 2, 0);
    o->addWidget(m_check2[2], 2, 1);
    o->addWidget(m_check2[3], 2, 2);

    // The caption above its boxes, so the page fits the main window on a small screen.
    o->addWidget(new QLabel(QStringLiteral("Group QKey's that are enabled:"), options), 3, 0, 1, 4);
    auto *qk_row = new QHBoxLayout;
    for (int i = 0; i < 10; ++i) {
        // The labels run 1..9 and then 0: for i = 9, (i + 1) % 10 gives "0".
        m_check3[i] = check(QStringLiteral("Check3(%1)").arg(i), QString::number((i + 1) % 10), options);
        // Auto-fill lets the Window colour set by mark_unenabled_group_keys show behind the box.
        m_check3[i]->setAutoFillBackground(true);
        qk_row->addWidget(m_check3[i]);
    }
    auto *all_on_button = button(QStringLiteral("all_on"), QStringLiteral("All On"), options);
    auto *all_off_button = button(QStringLiteral("all_off"), QStringLiteral("All Off"), options);
    qk_row->addWidget(all_on_button);
    qk_row->addWidget(all_off_button);
    qk_row->addStretch(1);
    o->addLayout(qk_row, 4, 0, 1, 4);

    m_apco_panel = new QWidget(options);
    m_apco_panel->setObjectName(QStringLiteral("apco_panel"));
    auto *ap = new QHBoxLayout(m_apco_panel);
    ap->setContentsMargins(0, 0, 0, 0);
    m_combo13 = widgets::combo(QStringLiteral("Combo13"), m_apco_panel);
    m_text9 = edit(QStringLiteral("Text9"), m_apco_panel, 3);
    m_text9->setToolTip(QStringLiteral("0-20 (8=default)"));
    m_text9->installEventFilter(this);
    ap->addWidget(caption(QStringLiteral("Apco25 Mode:"), m_combo13, m_apco_panel));
    ap->addWidget(m_combo13);
    ap->addWidget(caption(QStringLiteral("Apco25 Threshold:"), m_text9, m_apco_panel));
    ap->addWidget(m_text9);
    o->addWidget(m_apco_panel, 5, 0, 1, 4);

    m_apply = button(QStringLiteral("Command7"), QStringLiteral("Apply"), page);
    m_apply->hide();
    v->addStretch(1);

    connect(m_systext, &QLineEdit::textChanged, this, &FormGeneral::name_changed);
    connect(justify, &QPushButton::clicked, this, &FormGeneral::justify_system_name);
    // Only changes made by the user or by unguarded code store the key; code that sets the index
    // inside ++m_quiet / --m_quiet is skipped here.
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            store_quickkey();
    });
    connect(m_combo14, &QComboBox::activated, this, &FormGeneral::select_listed_type);
    connect(m_reband, &QPushButton::clicked, this, &FormGeneral::reband_Click);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, &FormGeneral::delay_changed);
    connect(m_text6, &QLineEdit::textChanged, this, &FormGeneral::hold_changed);
    connect(m_hscroll1, &QScrollBar::valueChanged, this, &FormGeneral::hold_scrolled);
    connect(m_text9, &QLineEdit::textChanged, this, &FormGeneral::threshold_changed);
    // "Default" (position 2) puts the threshold back to 8, the default named in Text9's tooltip.
    // activated fires only for user choices, so write_general's set_list does not trigger it.
    connect(m_combo13, &QComboBox::activated, this, [this](int position) {
        if (position == 2)
            m_text9->setText(QStringLiteral("8"));
    });
    connect(all_on_button, &QPushButton::clicked, this, &FormGeneral::all_on);
    connect(all_off_button, &QPushButton::clicked, this, &FormGeneral::all_off);
    connect(m_apply, &QPushButton::clicked, this, &FormGeneral::Command7_Click);
    return page;
}

QWidget *FormGeneral::build_trunk_tab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("trunk_tab"));
    auto *v = new QVBoxLayout(page);
    m_label4 = widgets::label(QStringLiteral("Label4"), QString(), page);
    v->addWidget(m_label4);

    auto *frame = widgets::group(QStringLiteral("trunk_frame"), QStringLiteral("Trunk Settings:"), page);
    v->addWidget(frame);
    auto *f = new QVBoxLayout(frame);

    auto *row1 = new QHBoxLayout;
    m_combo7 = widgets::combo(QStringLiteral("Combo7"), frame);
    // The Icall caption and list are kept in members so that show_type_view can hide them
    // together.
    m_combo5 = widgets::combo(QStringLiteral("combo5"), frame);
    m_icall_label = caption(QStringLiteral("Icall:"), m_combo5, frame);
    m_check2[1] = check(QStringLiteral("Check2(1)"), QStringLiteral("Attenuator"), frame);
    row1->addWidget(caption(QStringLiteral("ID Scan/Search"), m_combo7, frame));
    row1->addWidget(m_combo7);
    row1->addWidget(m_icall_label);
    row1->addWidget(m_combo5);
    row1->addWidget(m_check2[1]);
    row1->addStretch(1);
    f->addLayout(row1);

    m_alert_panel = new QWidget(frame);
    m_alert_panel->setObjectName(QStringLiteral("alert_panel"));
    auto *al = new QHBoxLayout(m_alert_panel);
    al->setContentsMargins(0, 0, 0, 0);
    m_combo12 = widgets::combo(QStringLiteral("Combo12"), m_alert_panel);
    m_mode_label = caption(QStringLiteral("Mode (Trunk):"), m_combo12, m_alert_panel);
    m_combo9 = widgets::combo(QStringLiteral("Combo9"), m_alert_panel);
    m_tone_label = caption(QStringLiteral("Alert Tone:"), m_combo9, m_alert_panel);
    m_play = button(QStringLiteral("Command9"), QString(QChar(0x25B6)), m_alert_panel);
    m_play->setToolTip(QStringLiteral("Play Alert Tone"));
    m_play->setAccessibleName(QStringLiteral("Play Alert Tone"));
    m_combo10 = widgets::combo(QStringLiteral("Combo10"), m_alert_panel);
    m_level_label = caption(QStringLiteral("Alert Level:"), m_combo10, m_alert_panel);
    // Mode, tone and level sit in one row, but show_type_view toggles the mode pair and the alert
    // group separately.
    for (QWidget *w : std::initializer_list<QWidget *>{m_mode_label, m_combo12, m_tone_label, m_combo9, m_play,
                                                        m_level_label, m_combo10})
        al->addWidget(w);
    al->addStretch(1);
    f->addWidget(m_alert_panel);

    m_motorola_panel = new QWidget(frame);
    m_motorola_panel->setObjectName(QStringLiteral("motorola_panel"));
    auto *mo = new QHBoxLayout(m_motorola_panel);
    mo->setContentsMargins(0, 0, 0, 0);
    m_combo3 = widgets::combo(QStringLiteral("combo3"), m_motorola_panel);
    m_sbitcheck = check(QStringLiteral("sbitcheck"), QStringLiteral("Status Bit ON"), m_motorola_panel);
    m_cccheck = check(QStringLiteral("cccheck"), QStringLiteral("Control Channel Only"), m_motorola_panel);
    m_combo17 = widgets::combo(QStringLiteral("Combo17"), m_motorola_panel);
    m_bandplan = button(QStringLiteral("Command24"), QStringLiteral("Edit Bandplan"), m_motorola_panel);
    mo->addWidget(caption(QStringLiteral("End Code:"), m_combo3, m_motorola_panel));
    mo->addWidget(m_combo3);
    mo->addWidget(m_sbitcheck);
    mo->addWidget(m_cccheck);
    mo->addWidget(caption(QStringLiteral("Mot Digital End Tone:"), m_combo17, m_motorola_panel));
    mo->addWidget(m_combo17);
    mo->addWidget(m_bandplan);
    mo->addStretch(1);
    f->addWidget(m_motorola_panel);

    m_afs_panel = new QWidget(frame);
    m_afs_panel->setObjectName(QStringLiteral("afs_panel"));
    auto *af = new QHBoxLayout(m_afs_panel);
    af->setContentsMargins(0, 0, 0, 0);
    m_combo4 = widgets::combo(QStringLiteral("Combo4"), m_afs_panel);
    af->addWidget(caption(QStringLiteral("AFS/Decimal:"), m_combo4, m_afs_panel));
    af->addWidget(m_combo4);
    af->addStretch(1);
    f->addWidget(m_afs_panel);

    m_fleet_panel = new QWidget(frame);
    m_fleet_panel->setObjectName(QStringLiteral("fleetmap_panel"));
    auto *fl = new QGridLayout(m_fleet_panel);
    fl->setContentsMargins(0, 0, 0, 0);
    m_combo6 = widgets::combo(QStringLiteral("Combo6"), m_fleet_panel);
    fl->addWidget(caption(QStringLiteral("Fleetmap:"), m_combo6, m_fleet_panel), 0, 0);
    fl->addWidget(m_combo6, 0, 1, 1, 3);
    m_custom_label = widgets::label(QStringLiteral("custom_label"), QStringLiteral("Custom:"), m_fleet_panel);
    fl->addWidget(m_custom_label, 2, 0);
    // Eight fleetmap block boxes, numbered 0..7 by the labels above them. apply_fleet_preset fills
    // them from the Fleetmap list.
    for (int i = 0; i < 8; ++i) {
        m_block_labels[i] = new QLabel(QString::number(i), m_fleet_panel);
        m_block_labels[i]->setAlignment(Qt::AlignCenter);
        m_text4[i] = edit(QStringLiteral("Text4(%1)").arg(i), m_fleet_panel, 2);
        m_text4[i]->setAccessibleName(QStringLiteral("Block ") + QString::number(i));
        m_text4[i]->setMaximumWidth(40);
        fl->addWidget(m_block_labels[i], 1, i + 1);
        fl->addWidget(m_text4[i], 2, i + 1);
    }
    // The clear button and the Custom caption are shown only for no preset or the custom preset
    // (write_trunk, apply_fleet_preset).
    m_clr = button(QStringLiteral("clr"), QStringLiteral("clr"), m_fleet_panel);
    fl->addWidget(m_clr, 2, 9);
    f->addWidget(m_fleet_panel);

    m_base_panel = new QWidget(frame);
    m_base_panel->setObjectName(QStringLiteral("baseconfig_panel"));
    auto *bp = new QGridLayout(m_base_panel);
    bp->setContentsMargins(0, 0, 0, 0);
    bp->addWidget(new QLabel(QStringLiteral("Frequency:"), m_base_panel), 0, 1);
    bp->addWidget(new QLabel(QStringLiteral("Step:"), m_base_panel), 0, 2);
    bp->addWidget(new QLabel(QStringLiteral("Offset CH."), m_base_panel), 0, 3);
    for (int k = 0; k < 3; ++k) {
        const QString row = QStringLiteral("Base Config %1:").arg(k + 1);
        bp->addWidget(new QLabel(row, m_base_panel), k + 1, 0);
        m_text1[k] = edit(QStringLiteral("Text1(%1)").arg(k), m_base_panel);
        m_text2[k] = edit(QStringLiteral("Text2(%1)").arg(k), m_base_panel);
        m_text3[k] = edit(QStringLiteral("Text3(%1)").arg(k), m_base_panel);
        m_text1[k]->setAccessibleName(row + QStringLiteral(" Frequency"));
        m_text2[k]->setAccessibleName(row + QStringLiteral(" Step"));
        m_text3[k]->setAccessibleName(row + QStringLiteral(" Offset CH."));
        // Filtered so that eventFilter can limit keystrokes (BaseStep or Offset) and run Apply on
        // Enter.
        for (QLineEdit *e : {m_text1[k], m_text2[k], m_text3[k]})
            e->installEventFilter(this);
        bp->addWidget(m_text1[k], k + 1, 1);
        bp->addWidget(m_text2[k], k + 1, 2);
        bp->addWidget(m_text3[k], k + 1, 3);
    }
    f->addWidget(m_base_panel);
    v->addStretch(1);

    connect(m_combo6, &QComboBox::activated, this, &FormGeneral::apply_fleet_preset);
    connect(m_clr, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : m_text4)
            e->clear();
    });
    // Index 0 is "Off" and -1 is no choice, so neither plays. The callback in m_links is optional
    // and is skipped when empty.
    connect(m_play, &QPushButton::clicked, this, [this] {
        const int n = m_combo9->currentIndex();
        if (n > 0 && m_links.play_tone)
            m_links.play_tone(n);
    });
    connect(m_bandplan, &QPushButton::clicked, this, [this] {
        if (m_links.edit_bandplan)
            m_links.edit_bandplan();
    });
    return page;
}

QWidget *FormGeneral::build_freq_tab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("freq_tab"));
    auto *v = new QVBoxLayout(page);
    m_label8 = widgets::label(QStringLiteral("Label8"), QString(), page);
    v->addWidget(m_label8);
    m_memtabel = new GridView(page);
    m_memtabel->setObjectName(QStringLiteral("memtabel(0)"));
    m_memtabel->setAccessibleName(QStringLiteral("Trunk Frequencies"));
    // The view holds a pointer to the member grid, and the destructor clears it before the member
    // is destroyed.
    m_memtabel->set_grid(&m_tgrid);
    // Typing goes through the window's own editors and rules.
    m_memtabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tekstframe = widgets::frame(QStringLiteral("tekstframe"), page);
    m_tekstframe->setFrameShape(QFrame::NoFrame);
    v->addWidget(m_tekstframe);
    v->addWidget(m_memtabel, 1);
    return page;
}

void FormGeneral::init_combos()
{
    m_combo1->addItems({QStringLiteral("Off"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4"), QStringLiteral("5")});
    // Index 2 is the "2" entry, the initial delay.
    m_combo1->setCurrentIndex(2);
    m_combo2->addItems(numbered(QStringLiteral("None"), 0, 99));
    m_combo2->setCurrentIndex(0);
    m_combo13->addItems({QStringLiteral("Auto"), QStringLiteral("Manual"), QStringLiteral("Default")});
    m_combo13->setCurrentIndex(0);
    m_combo12->addItems({QStringLiteral("Auto"), QStringLiteral("FM"), QStringLiteral("NFM")});
    m_combo12->setCurrentIndex(0);
    m_combo10->addItems(numbered(QStringLiteral("Auto"), 1, 15));
    // Alert level and alert tone start with no selection; write_general sets them from the record.
    m_combo10->setCurrentIndex(-1);
    m_combo9->addItems(numbered(QStringLiteral("Off"), 1, 9));
    m_combo9->setCurrentIndex(-1);
    m_combo8->addItems(type_entries());
    m_combo8->setCurrentIndex(0);
    m_combo14->addItems(listed_type_entries());
    m_combo14->setCurrentIndex(0);
    m_combo7->addItems({QStringLiteral("ID Scan Mode"), QStringLiteral("ID Search Mode")});
    m_combo5->addItems({QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Only")});
    m_combo3->addItems({QStringLiteral("Ignore"), QStringLiteral("Yes/detect")});
    m_combo17->addItems({QStringLiteral("Ignore"), QStringLiteral("Yes/detect")});
    m_combo4->addItems({QStringLiteral("Decimal"), QStringLiteral("AFS")});
    m_combo6->addItems(fleetmap_entries());
    // Writing default trunk values also sets whether the Custom caption and clr button are visible
    // before any system is loaded.
    write_trunk(TrunkValues{});
}

void FormGeneral::build_timers()
{
    // Timer3 repeats every second to recheck group keys. Timer4 (100 ms) and Timer5 (500 ms) are
    // single-shot, so each start restarts the countdown and a burst of changes gives one refresh.
    m_timer3.setObjectName(QStringLiteral("Timer3"));
    m_timer3.setInterval(timing::ms(1000));
    connect(&m_timer3, &QTimer::timeout, this, &FormGeneral::mark_unenabled_group_keys);
    m_timer3.start();
    m_timer4.setObjectName(QStringLiteral("Timer4"));
    m_timer4.setInterval(timing::ms(100));
    m_timer4.setSingleShot(true);
    connect(&m_timer4, &QTimer::timeout, this, &FormGeneral::refresh_quickkey_picker);
    m_timer5.setObjectName(QStringLiteral("Timer5"));
    m_timer5.setInterval(timing::ms(500));
    m_timer5.setSingleShot(true);
    connect(&m_timer5, &QTimer::timeout, this, &FormGeneral::list_quickkey_systems);
}

// Finds a member timer by object name and returns nullptr when none carries that name.
QTimer *FormGeneral::timer(const QString &name)
{
    for (QTimer *t : {&m_timer1, &m_timer2, &m_timer3, &m_timer4, &m_timer5})
        if (t->objectName() == name)
            return t;
    return nullptr;
}

// ---- values between controls and the rules -----------------------------------------

sysparams::GeneralValues FormGeneral::read_general() const
{
    GeneralValues v;
    v.systext = m_systext->text();
    v.webtekst = m_webtekst->text();
    v.filetext = m_filetext->text();
    v.combo2 = m_combo2->currentIndex();
    v.text6 = m_text6->text();
    v.combo1 = m_combo1->currentIndex();
    for (int i = 0; i < 4; ++i)
        v.check2[i] = m_check2[i]->isChecked();
    // Stores the type code from the hidden list, not the position in the visible list.
    v.combo8 = type_code();
    for (int i = 0; i < 10; ++i)
        v.check3[i] = m_check3[i]->isChecked();
    v.combo12 = m_combo12->currentIndex();
    v.combo13 = m_combo13->currentIndex();
    v.text9 = m_text9->text();
    const auto &s = m_st.image.sysdata;
    // m_shown is the slot that vulmetdata last filled. For slot 0 or a slot outside sysdata the
    // call sign keeps its default.
    v.location = m_location->store_text();
    // The call sign has no visible control: it stays as the system holds it.
    if (m_shown > 0 && m_shown < static_cast<int>(s.size()))
        v.callsign = s[m_shown][sysf::callsign];
    v.combo9 = m_combo9->currentIndex();
    v.combo10 = m_combo10->currentIndex();
    return v;
}

void FormGeneral::write_general(const sysparams::GeneralValues &v)
{
    // The quick key and the type are not set here: vulmetdata sets them under m_quiet before
    // calling this.
    m_location->fill(v.location);
    m_systext->setText(v.systext);
    m_webtekst->setText(v.webtekst);
    m_filetext->setText(v.filetext);
    m_text6->setText(v.text6);
    set_list(m_combo1, v.combo1);
    for (int i = 0; i < 4; ++i)
        m_check2[i]->setChecked(v.check2[i]);
    for (int i = 0; i < 10; ++i)
        m_check3[i]->setChecked(v.check3[i]);
    set_list(m_combo12, v.combo12);
    set_list(m_combo13, v.combo13);
    m_text9->setText(v.text9);
    set_list(m_combo9, v.combo9);
    set_list(m_combo10, v.combo10);
}

sysparams::TrunkValues FormGeneral::read_trunk() const
{
    TrunkValues v;
    v.combo7 = m_combo7->currentIndex();
    v.combo3 = m_combo3->currentIndex();
    v.combo4 = m_combo4->currentIndex();
    v.combo5 = m_combo5->currentIndex();
    v.combo17 = m_combo17->currentIndex();
    v.combo6 = m_combo6->currentIndex();
    v.sbitcheck = m_sbitcheck->isChecked();
    v.cccheck = m_cccheck->isChecked();
    for (int i = 0; i < 8; ++i)
        v.text4[i] = m_text4[i]->text();
    for (int k = 0; k < 3; ++k)
        v.base[k] = {m_text1[k]->text(), m_text2[k]->text(), m_text3[k]->text()};
    return v;
}

void FormGeneral::write_trunk(const sysparams::TrunkValues &v)
{
    set_list(m_combo7, v.combo7);
    set_list(m_combo3, v.combo3);
    set_list(m_combo4, v.combo4);
    set_list(m_combo5, v.combo5);
    set_list(m_combo17, v.combo17);
    set_list(m_combo6, v.combo6);
    m_sbitcheck->setChecked(v.sbitcheck);
    m_cccheck->setChecked(v.cccheck);
    for (int i = 0; i < 8; ++i)
        m_text4[i]->setText(v.text4[i]);
    for (int k = 0; k < 3; ++k) {
        m_text1[k]->setText(v.base[k].base);
        m_text2[k]->setText(v.base[k].step);
        m_text3[k]->setText(v.base[k].offset);
    }
    // A negative index (no preset) counts as custom, the same rule used in apply_fleet_preset.
    const bool custom = v.combo6 < 0 || v.combo6 == kCustomFleetmap;
    m_custom_label->setVisible(custom);
    m_clr->setVisible(custom);
}

// -1 when the hidden list has no selection; switch_system_type clamps this to 0.
int FormGeneral::type_code() const { return m_combo8->currentIndex(); }

// ---- fill and store ------------------------------------------------------------------

void FormGeneral::vulmetdata(int slot)
{
    Image &img = m_st.image;
    // Slot 0 and slots past the end of sysdata are ignored, and m_shown stays unchanged.
    if (slot < 1 || slot >= static_cast<int>(img.sysdata.size()))
        return;
    m_shown = slot;
    // Everything starts from the built window, so no value of the previously
    // shown system reaches this one.
    GeneralValues v = fill_general(img, slot);
    const TrunkValues t = fill_trunk(img, slot);

    // The type is set quietly and then applied once. switch_system_type writes class and type into
    // the record at m_st.cur_syst and sets the layout.
    ++m_quiet;
    m_combo8->setCurrentIndex(v.combo8);
    --m_quiet;
    switch_system_type();

    if (!view_of_type(v.combo8).quickkey)
        v.combo2 = 0; // the switch put a race system on "None"
    // Setting the key quietly and then calling store_quickkey makes exactly one store and one
    // Timer4 refresh.
    ++m_quiet;
    m_combo2->setCurrentIndex(v.combo2);
    --m_quiet;
    store_quickkey();

    // The values are written after the type switch because show_type_view may reset the threshold
    // to 8; this order keeps the system's own threshold.
    write_general(v);
    write_trunk(t);
    vul_f_data(slot);
}

void FormGeneral::check_data(int slot)
{
    Image &img = m_st.image;
    if (slot < 1 || slot >= static_cast<int>(img.sysdata.size()))
        return;
    GeneralValues v = read_general();
    // The trunk grid is checked before it is stored into the same slot.
    sysparams::check_data(v, img, slot);
    // The boxes take the cleaned values as the record does.
    m_systext->setText(v.systext);
    m_webtekst->setText(v.webtekst);
    m_text6->setText(v.text6);
    m_text9->setText(v.text9);
    set_list(m_combo1, v.combo1);
    set_list(m_combo12, v.combo12);
    set_list(m_combo13, v.combo13);
    set_list(m_combo9, v.combo9);
    set_list(m_combo10, v.combo10);
    check_grid();
    store_trunk_grid(m_tgrid, img, slot);
}

void FormGeneral::check_data_trunk(int slot)
{
    Image &img = m_st.image;
    // Unlike check_data, the range is checked against trsdata, and the type code is passed so the
    // rules can depend on it.
    if (slot < 1 || slot >= static_cast<int>(img.trsdata.size()))
        return;
    TrunkValues v = read_trunk();
    sysparams::check_data_trunk(v, img, slot, type_code());
    for (int i = 0; i < 8; ++i)
        m_text4[i]->setText(v.text4[i]);
    for (int k = 0; k < 3; ++k) {
        m_text1[k]->setText(v.base[k].base);
        m_text2[k]->setText(v.base[k].step);
        m_text3[k]->setText(v.base[k].offset);
    }
}

// Stores the system last filled by vulmetdata.
void FormGeneral::bewaar_global() { bewaar_global(m_shown); }

void FormGeneral::bewaar_global(int slot)
{
    // Slot 0 or a negative slot stores nothing and leaves the icons unchanged. Otherwise general,
    // trunk and frequency data are stored in that order.
    if (slot < 1)
        return;
    check_data(slot);
    check_data_trunk(slot);
    check_f_data(slot);
    if (m_links.set_system_icons)
        m_links.set_system_icons();
}

void FormGeneral::Command7_Click()
{
    // Works on the current system (m_st.cur_syst), not on m_shown. An invalid slot is skipped
    // inside each check.
    const int n = m_st.cur_syst;
    check_data(n);
    check_data_trunk(n);
    check_f_data(n);
    // Field 1 keeps the cleaned name cut to 16 characters, as the store wrote it.
    if (m_links.relabel)
        m_links.relabel(n);
}

void FormGeneral::clear_general_fields()
{
    // Quiet, so resetting the key to "None" does not store it into the current record.
    ++m_quiet;
    m_systext->clear();
    m_filetext->clear();
    m_combo2->setCurrentIndex(0);
    --m_quiet;
}

// ---- type switch -------------------------------------------------------------------

void FormGeneral::select_listed_type(int position)
{
    // A negative code means the listed position maps to no type, and nothing changes.
    const int code = type_of_listed_position(position);
    if (code < 0)
        return;
    ++m_quiet;
    m_combo8->setCurrentIndex(code);
    --m_quiet;
    switch_system_type();
}

void FormGeneral::reband_Click()
{
    // Moves the visible list to the listed position of type code 14 and applies it as if the user
    // had chosen that entry.
    m_combo14->setCurrentIndex(listed_position_of_type(14));
    select_listed_type(m_combo14->currentIndex());
}

void FormGeneral::switch_system_type()
{
    // The code is clamped so that an empty hidden list behaves as type code 0.
    const int p = std::max(0, type_code());
    Image &img = m_st.image;
    const int n = m_st.cur_syst;
    const bool has_slot = n >= 1 && n < static_cast<int>(img.sysdata.size());
    if (p == kRaceType) {
        // A race system from a race file carries class "3" with its own type
        // code; only a system that becomes race here gets the code 12.
        if (has_slot && !is_race(img.sysdata[n]))
            img.sysdata[n][sysf::type] = QString::number(kRaceType);
        // A race system takes no quick key: the key is set to "None" quietly and stored once.
        ++m_quiet;
        m_combo2->setCurrentIndex(0);
        --m_quiet;
        store_quickkey();
    }
    // The class field follows the type, but only when the current system is a valid slot. The
    // layout class and the callback are updated in either case.
    if (has_slot)
        img.sysdata[n][sysf::cls] = class_of_type(p);
    m_st.syst_class = syst_class_of_type(p);
    if (m_links.layout_change)
        m_links.layout_change(m_st.syst_class);
    // The trunk family is derived from the type and the current family.
    m_st.trunk_family = trunk_family_of_type(p, m_st.trunk_family);
    show_type_view(p);
}

void FormGeneral::show_type_view(int p)
{
    const TypeView view = view_of_type(p);
    ++m_quiet;
    // Quiet: only the display of the visible list changes, and the type is not applied again.
    m_combo14->setCurrentIndex(listed_position_of_type(p));
    --m_quiet;

    for (QWidget *w : std::initializer_list<QWidget *>{m_qk_caption, m_combo2, m_easypick_box})
        w->setVisible(view.quickkey);
    // Without a quick key the picker is hidden at once; show_easypick will not reopen it while its
    // box is hidden.
    if (!view.quickkey)
        m_picker->hide();
    m_tabs->setTabVisible(kTabTrunk, view.trunk_tabs);
    m_tabs->setTabVisible(kTabFreqs, view.trunk_tabs);
    m_mode_label->setVisible(view.mode_trunk);
    m_combo12->setVisible(view.mode_trunk);
    m_apco_panel->setVisible(view.apco);
    for (QWidget *w : std::initializer_list<QWidget *>{m_tone_label, m_combo9, m_play, m_level_label, m_combo10})
        w->setVisible(view.alert);
    m_check2[1]->setVisible(view.attenuator);
    // Types that want the default threshold get "8" here; vulmetdata writes the stored value
    // afterwards.
    if (view.threshold_default)
        m_text9->setText(QStringLiteral("8"));
    m_icall_label->setVisible(view.icall);
    m_combo5->setVisible(view.icall);

    m_motorola_panel->setVisible(view.motorola);
    m_fleet_panel->setVisible(view.fleetmap);
    m_base_panel->setVisible(view.base_configs);
    m_afs_panel->setVisible(view.afs);
    m_reband->setVisible(view.reband);
    m_bandplan->setVisible(view.edit_bandplan);

    // Rows and LCN column width come from the view. Rows are numbered for every type code except
    // 11, and the view then reapplies the widths.
    m_tgrid.set_rows(view.grid_rows);
    m_tgrid.set_col_width(3, view.lcn_width);
    if (p != 11)
        m_tgrid.number_rows();
    m_memtabel->apply_widths();
}

void FormGeneral::apply_fleet_preset()
{
    TrunkValues v = read_trunk();
    // The preset rule fills or changes the eight block strings for the chosen fleetmap, and the
    // boxes take the result.
    sysparams::apply_fleet_preset(v.combo6, v.text4);
    for (int i = 0; i < 8; ++i)
        m_text4[i]->setText(v.text4[i]);
    const bool custom = v.combo6 < 0 || v.combo6 == kCustomFleetmap;
    m_custom_label->setVisible(custom);
    m_clr->setVisible(custom);
}

// ---- quick keys ----------------------------------------------------------------------

void FormGeneral::store_quickkey()
{
    Image &img = m_st.image;
    const int n = m_st.cur_syst;
    // Sets data_changed even when the current slot is invalid and nothing is written.
    m_st.data_changed = 1;
    if (n >= 1 && n < static_cast<int>(img.sysdata.size()))
        img.sysdata[n][sysf::qkey] = QString::number(std::max(0, m_combo2->currentIndex()));
    m_timer4.start();
}

void FormGeneral::refresh_quickkey_picker()
{
    // Stops the timer because this also runs when it was started by other paths.
    m_timer4.stop();
    const auto counts = quickkey_counts(m_st.image, m_st.max_systems());
    const int current = m_combo2->currentIndex();
    // Item key + 1 carries key's label with its system count. A current index of 5 highlights
    // picker cell 4, and index 0 ("None") highlights none.
    for (int key = 0; key < kQuickKeys; ++key) {
        m_combo2->setItemText(key + 1, quickkey_entry(key, counts[key]));
        m_picker->set_cell(key, quickkey_colour(counts[key]), current > 0 && current - 1 == key);
    }
}

void FormGeneral::list_quickkey_systems()
{
    m_timer5.stop();
    QListWidget *list = m_picker->List2();
    list->clear();
    // Lists the systems on the key last pressed or hovered in the picker.
    list->addItems(systems_of_key(m_st.image, m_st.max_systems(), m_key_under_mouse));
}

void FormGeneral::select_quickkey_cell(int key)
{
    if (key < 0 || key >= kQuickKeys)
        return;
    // The new index comes from the current index and the clicked key. If it differs, the combo's
    // handler stores it; the explicit start also refreshes when the index did not change.
    m_combo2->setCurrentIndex(double_click_position(m_combo2->currentIndex(), key));
    m_timer4.start();
}

void FormGeneral::mark_unenabled_group_keys()
{
    // Once a second the ticked group keys are checked against the current system. Flagged boxes
    // turn light red with the warning tip, and the others go back to white with no tip.
    std::array<bool, 10> ticked{};
    for (int i = 0; i < 10; ++i)
        ticked[i] = m_check3[i]->isChecked();
    const auto marks = unenabled_group_keys(m_st.image, m_st.cur_syst, ticked);
    for (int i = 0; i < 10; ++i) {
        paint(m_check3[i], marks[i] ? kLightRed : kWhite);
        m_check3[i]->setToolTip(marks[i] ? QString::fromLatin1(kGroupKeyWarning) : QString());
    }
}

void FormGeneral::all_on()
{
    for (QCheckBox *c : m_check3)
        c->setChecked(true);
}

void FormGeneral::all_off()
{
    for (QCheckBox *c : m_check3)
        c->setChecked(false);
}

void FormGeneral::place_easypick()
{
    const QPoint corner = m_easypick_box->mapTo(this, QPoint(0, 0));
    // The offsets are in twips, and integer division by kTwipsPerPixel turns them into pixels
    // below the box's corner in form coordinates. raise keeps the picker above sibling widgets.
    m_picker->move(corner + QPoint(380 / kTwipsPerPixel, 880 / kTwipsPerPixel));
    m_picker->raise();
}

void FormGeneral::show_easypick(bool on)
{
    // Returns early when the picker is already in the requested state, so repeated hover events do
    // not move it again.
    if (on == m_picker->isVisible())
        return;
    if (on) {
        // A hidden quick-key box (a type without quick keys) blocks showing the picker.
        if (!m_easypick_box->isVisible())
            return;
        place_easypick();
    }
    m_picker->setVisible(on);
}

// ---- name box ------------------------------------------------------------------------

void FormGeneral::name_changed(const QString &text)
{
    // The count is of QString characters and is shown next to the name. The tree node is renamed
    // only for a current slot of 1 or more.
    m_label3->setText(QString::number(text.size()));
    if (m_links.node_text && m_st.cur_syst >= 1)
        m_links.node_text(m_st.cur_syst, text);
    for (QLabel *l : {m_label2, m_label4, m_label8})
        l->setText(text);
}

void FormGeneral::justify_system_name() { m_systext->setText(sysparams::justify_system_name(m_systext->text())); }

void FormGeneral::prefix_quickkey()
{
    // No quick key ("None" or no selection) leaves the name unchanged. Otherwise the current
    // entry's text, such as "7", is passed to the prefix rule.
    if (m_combo2->currentIndex() <= 0)
        return;
    m_systext->setText(sysparams::prefix_quickkey(m_systext->text(), m_combo2->currentText()));
}

// ---- hold time, threshold, delay ------------------------------------------------------

void FormGeneral::hold_changed(const QString &text)
{
    // The colour is reset first so that a correction clears an earlier red mark.
    paint(m_text6, -1);
    const double v = num::val(text);
    if (v < 0 || v > 255) {
        paint(m_text6, kLightRed);
        return;
    }
    // Rounds to the nearest whole second. For "7.6" the bar goes to 8, and hold_scrolled then
    // writes "8" into the box.
    m_hscroll1->setValue(static_cast<int>(num::nearest(v)));
    // Called directly because setValue does not emit valueChanged when the value stays the same.
    // The resulting setText ends the round trip once box and bar agree.
    hold_scrolled(m_hscroll1->value());
}

void FormGeneral::hold_scrolled(int value)
{
    // The bar's echo: only a box that doesn't read as the bar's value takes it,
    // so an emptied box stays empty while the user types.
    if (num::val(m_text6->text()) != value)
        m_text6->setText(QString::number(value));
}

void FormGeneral::threshold_changed(const QString &text)
{
    // A threshold that reads as zero is marked red; any other reading gets the normal colour.
    paint(m_text9, num::val(text) == 0 ? kLightRed : -1);
}

void FormGeneral::delay_changed(int position)
{
    // "Off" (index 0) hides the unit, and index 1 uses the singular.
    m_seconds->setVisible(position != 0);
    m_seconds->setText(position == 1 ? QStringLiteral("Second") : QStringLiteral("Seconds"));
}

// ---- events --------------------------------------------------------------------------

bool FormGeneral::eventFilter(QObject *watched, QEvent *event)
{
    // The trunk filter is asked first; when it returns true the event is consumed here.
    if (trunk_filter(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Enter maps to 13, other keys to the code of their first character, and keys without text
        // to -1.
        const int code = enter ? 13 : (ke->text().isEmpty() ? -1 : ke->text().at(0).unicode());
        KeyFilter filter = KeyFilter::Web;
        bool applies = false;
        if (watched == m_systext) {
            filter = KeyFilter::Name;
            applies = true;
        } else if (watched == m_webtekst) {
            filter = KeyFilter::Web;
            applies = true;
        } else if (watched == m_text6 || watched == m_text9) {
            filter = KeyFilter::Digits;
        } else if (std::find(m_text1.begin(), m_text1.end(), watched) != m_text1.end()
                   || std::find(m_text2.begin(), m_text2.end(), watched) != m_text2.end()) {
            filter = KeyFilter::BaseStep;
            applies = true;
        } else if (std::find(m_text3.begin(), m_text3.end(), watched) != m_text3.end()) {
            filter = KeyFilter::Offset;
            applies = true;
        } else {
            return QWidget::eventFilter(watched, event);
        }
        if (code < 0)
            return false; // keys without a character (arrows, Delete) edit as usual
        // A rejected character is swallowed before the line edit sees it.
        if (!key_accepted(filter, code))
            return true;
        // Enter in an applying box stores the current system. In the name box it also pushes the
        // cleaned name to the tree node and refreshes the icons.
        if (enter && applies) {
            Command7_Click();
            if (watched == m_systext) {
                if (m_links.node_text)
                    m_links.node_text(m_st.cur_syst, m_systext->text());
                if (m_links.set_system_icons)
                    m_links.set_system_icons();
            }
            return true;
        }
        return false;
    }

    if (type == QEvent::MouseButtonDblClick && watched->property("caption_group").toBool()) {
        prefix_quickkey();
        return true;
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        if (watched == m_easypick_caption || watched == m_easypick_arrow) {
            show_easypick(true);
            // A MouseMove over the caption is consumed, while an Enter event passes on to normal
            // handling after showing the picker.
            return type == QEvent::MouseMove;
        }
        // A move over the surrounding frame, tab or form closes the picker.
        if (type == QEvent::MouseMove && (watched == m_frame_general || watched == m_general_tab || watched == this))
            show_easypick(false);
    }
    return QWidget::eventFilter(watched, event);
}

bool FormGeneral::event(QEvent *event)
{
    // When the window becomes active, the quick-key counts and colours refresh 100 ms later.
    if (event->type() == QEvent::WindowActivate)
        m_timer4.start();
    return QWidget::event(event);
}

void FormGeneral::showEvent(QShowEvent *event)
{
    m_timer4.start();
    QWidget::showEvent(event);
}

void FormGeneral::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picker is placed in form coordinates, so after the layout resizes it is moved to follow
    // its box.
    if (m_picker->isVisible())
        place_easypick();
}
