/*
 * Builds the channel editor's main window: a menu bar, a two-row toolbar laid out in twips on a
 * painted band, an edit band holding overlapping bars, the group tabs, one GridView over the shown
 * group's grid, and a six-panel status bar. Menu-bar and tab-menu commands go through add_action,
 * which commits the cell being edited before calling a table command by name, a member handler, or
 * a host callback through run. Toolbar buttons carry a "K" key that toolbar_clicked maps to the
 * same commands. The constructor's order matters: grids come first, then widgets, menus and
 * toolbar, and m_loading stays true while combos, grid and timers are set up. The event filter
 * draws a hover frame around toolbar buttons and keeps the edit band's bars as wide as the window.
 */
#include "channel_editor/form_freq.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/numtext.h"
#include "core/talkgroup_id.h"
#include "platform/grid_view.h"
#include "platform/timing.h"
#include "platform/widgets.h"
#include "platform/window_services.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The status bar's hint panel: the column hints wrap onto further lines where
// the window is too narrow for them, and the panel keeps the height the
// tallest of them needs at its width, so the grid above doesn't move as the
// cursor goes from column to column.
class HintPanel : public QLabel
{
public:
    // Collects every non-empty column hint for system kinds 0 and 1, across each ColKind from None
    // through Comments, so that heightForWidth can reserve room for whichever hint is shown later.
    explicit HintPanel(QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        for (int syst_class : {0, 1})
            for (int k = static_cast<int>(ColKind::None); k <= static_cast<int>(ColKind::Comments); ++k)
                if (const QString hint = column_help_text(static_cast<ColKind>(k), syst_class); !hint.isEmpty())
                    m_hints << hint;
    }

    int heightForWidth(int w) const override
    {
        // Starts from the height the current text needs, then raises it to the tallest stored hint
        // at this width.
        int h = QLabel::heightForWidth(w);
        // The text is surrounded by both the contents margins and the label's own margin, so both
        // are counted.
        const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
        // Kept at least 1, so a width smaller than the margins still gives a rectangle to wrap
        // into.
        const int room = qMax(1, w - m.left() - m.right());
        for (const QString &hint : m_hints)
            h = qMax(h, fontMetrics().boundingRect(QRect(0, 0, room, 100000), Qt::AlignLeft | Qt::TextWordWrap, hint).height()
                            + m.top() + m.bottom());
        return h;
    }

private:
    // Every hint for both system kinds, filled once in the constructor.
    QStringList m_hints;
};

// The toolbar's image list: key "K" + n and tooltip of image n (1..46).
// Images without a key carry none; image 21 has no tooltip.
struct ToolImage
{
    // Tooltip text; an empty string leaves the button without a tooltip or accessible name.
    const char *tip;
    // SP_CustomBase means the style supplies no picture, so addtoolbar draws the glyph instead.
    QStyle::StandardPixmap pixmap;
    const char *glyph; // drawn when the style has no fitting picture
};

// Indexed by image number. Entry 0 is a filler so that the indices match the numbers 1..46.
const ToolImage kImages[47] = {
    {"", QStyle::SP_CustomBase, ""},
    {"Move Channel Up", QStyle::SP_ArrowUp, ""},                      // 1
    {"Check Data", QStyle::SP_DialogApplyButton, ""},                 // 2
    {"Copy", QStyle::SP_CustomBase, "C"},                             // 3
    {"Copy Line", QStyle::SP_CustomBase, "CL"},                       // 4
    {"Cut", QStyle::SP_CustomBase, "X"},                              // 5
    {"Cut Line", QStyle::SP_CustomBase, "XL"},                        // 6
    {"Delete", QStyle::SP_DialogDiscardButton, ""},                   // 7
    {"Move Channel Down", QStyle::SP_ArrowDown, ""},                  // 8
    {"Find Duplicate", QStyle::SP_FileDialogContentsView, ""},        // 9
    {"", QStyle::SP_CustomBase, ""},                                  // 10
    {"Fill Down", QStyle::SP_CustomBase, "FD"},                       // 11
    {"Fill Line with default data", QStyle::SP_CustomBase, "DD"},     // 12
    {"Fill Series", QStyle::SP_CustomBase, "FS"},                     // 13
    {"", QStyle::SP_CustomBase, ""},                                  // 14
    {"Remove Empty Lines", QStyle::SP_CustomBase, "RE"},              // 15
    {"Remove Selected Lines", QStyle::SP_CustomBase, "RS"},           // 16
    {"", QStyle::SP_CustomBase, ""},                                  // 17
    {"", QStyle::SP_CustomBase, ""},                                  // 18
    {"Insert Empty Line", QStyle::SP_CustomBase, "IL"},               // 19
    {"", QStyle::SP_CustomBase, ""},                                  // 20
    {"", QStyle::SP_CustomBase, ""},                                  // 21
    {"SystemBrowser On/Off", QStyle::SP_DirOpenIcon, ""},             // 22
    {"Get Help", QStyle::SP_CustomBase, "?"},                             // 23
    {"", QStyle::SP_CustomBase, ""},                                  // 24
    {"", QStyle::SP_CustomBase, ""},                                  // 25
    {"Decrease number of channels", QStyle::SP_CustomBase, "-"},      // 26
    {"", QStyle::SP_CustomBase, ""},                                  // 27
    {"Paste", QStyle::SP_CustomBase, "P"},                            // 28
    {"Paste Lines", QStyle::SP_CustomBase, "PL"},                     // 29
    {"", QStyle::SP_CustomBase, ""},                                  // 30
    {"Increase number of channels", QStyle::SP_CustomBase, "+"},      // 31
    {"", QStyle::SP_CustomBase, ""},                                  // 32
    {"Print", QStyle::SP_CustomBase, "Pr"},                           // 33
    {"Setup QuickKeys", QStyle::SP_CustomBase, "QK"},                 // 34
    {"Read data from scanner", QStyle::SP_ArrowLeft, ""},             // 35
    {"Remove Duplicates", QStyle::SP_TrashIcon, ""},                  // 36
    {"Save", QStyle::SP_DialogSaveButton, ""},                        // 37
    {"Send data to scanner", QStyle::SP_ArrowRight, ""},              // 38
    {"Sort Freq/TGID Ascending", QStyle::SP_CustomBase, "A"},         // 39
    {"Sort Freq/TGID Descending", QStyle::SP_CustomBase, "D"},        // 40
    {"", QStyle::SP_CustomBase, ""},                                  // 41
    {"", QStyle::SP_CustomBase, ""},                                  // 42
    {"Name Justify Center", QStyle::SP_CustomBase, "NC"},             // 43
    {"Open System File", QStyle::SP_DialogOpenButton, ""},            // 44
    {"Clear Selected Lines", QStyle::SP_DialogResetButton, ""},       // 45
    {"Virtual Control", QStyle::SP_ComputerIcon, ""},                 // 46
};

// Images 17, 18, 25, 27, 30 and 32 get no "K" key. Their buttons are named tb_image plus the
// number and are not stored in m_toolbar_buttons.
bool image_has_key(int n) { return n != 17 && n != 18 && n != 25 && n != 27 && n != 30 && n != 32; }

// Draws the glyph bold and centred in a transparent 20x20 pixmap. The font is 9 px for two or more
// characters and 13 px for one, so labels like "XL" still fit.
QIcon glyph_icon(const QString &glyph)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(glyph.size() > 1 ? 9 : 13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 64, 128));
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// The toolbar band: white, with a light cyan fade from three quarters of
// its height up to the top.
class ToolbarBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int h = height();
        // Returns before 27.0 / h is computed, so a band of zero height is never divided by.
        if (h <= 0)
            return;
        // The fade runs from three quarters down to the top, and red drops by 27/h per line. For h
        // = 100 it starts at y = 75 with red 255 and reaches about 234 at y = 0.
        const int start = h * 3 / 4;
        const double step = 27.0 / h;
        double red = 255;
        for (int y = start; y >= 0; --y) {
            // qBound keeps the red component within 0..255 for any height.
            p.setPen(QColor(qBound(0, int(red), 255), 255, 255));
            p.drawLine(0, y, width(), y);
            red -= step;
        }
        p.setPen(QColor(192, 192, 192));
        // Grey rules are drawn at 480, 960 and 1440 twips down, converted to pixels at paint time.
        for (int y : {480, 960, 1440})
            p.drawLine(0, twips_px(y), width(), twips_px(y));
    }
};

} // namespace

FormFreq::FormFreq(AppState &state, QWidget *parent)
    : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("form_freq"));
    setAccessibleName(QStringLiteral("Channel editor"));
    // Each group gets one Grid, created once. The view is later pointed at whichever grid is
    // shown.
    for (int i = 0; i < kGridCount; ++i) {
        auto g = std::make_unique<Grid>(21, 13, 1, 1);
        // The row limit is one more than AppState's max_rows as it stands on entry to the
        // constructor.
        g->set_max_rows(m_st.max_rows + 1);
        m_grids.push_back(std::move(g));
    }
    m_tab_visible.fill(true);
    // build_window must come first because build_menus adds to m_menubar and build_toolbar places
    // buttons on m_band, both made there.
    build_window();
    build_menus();

    // Window load.
    m_sort_list->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"),
                                  QStringLiteral("Type"), QStringLiteral("Type")});
    // m_new_race is set only by build_menus. The Race System entry stays hidden.
    if (m_new_race)
        m_new_race->setVisible(false);
    // The wheel hook passes each turn to freq_wheel_action, along with whether focus is on the
    // grid view or inside it. The result scrolls the grid up or down, or does nothing.
    m_wheel = new WheelHook(this, true, [this](int delta) {
        QWidget *focus = QApplication::focusWidget();
        const bool on_grid = focus && (focus == m_view || m_view->isAncestorOf(focus));
        switch (freq_wheel_action(delta, on_grid)) {
        case WheelAction::ScrollUp:
            ScrollUp();
            break;
        case WheelAction::ScrollDown:
            scrolldown();
            break;
        case WheelAction::None:
            break;
        }
    });
    m_wheel_row = 1;
    m_st.max_rows = 200;
    // m_loading stays true until the last constructor step, covering the combo, grid and timer
    // set-up in between.
    m_loading = true;
    set_scanner_title(m_st.edition.scanner_model());
    // Tabs from index 10 onward are captioned Group11 and up, the same text build_window gave
    // them.
    for (int t = 10; t < kTabCount; ++t)
        m_tabs->setTabText(t, QStringLiteral("Group%1").arg(t + 1));
    // The toolbar is built after build_window because its buttons sit on m_band and the hover
    // frame must already exist to be raised above them.
    build_toolbar();
    CommonDialog1.flags = 4102;
    // The file dialog starts in the data directory held in AppState.
    CommonDialog1.init_dir = m_st.dirs.datadir;
    // The editor starts on system kind 0 before switch_conv and the combos are set up for it.
    m_st.syst_class = 0;
    // Column widths are read from the settings into m_widths before the first grid is shown.
    layouts::load_widths(*m_st.settings, m_widths);
    switch_conv();
    init_combos();
    laad_combo4();
    // Group 0 is shown first and is also made the current group in AppState.
    show_grid(0);
    m_st.cur_group = 0;
    build_timers();
    // Command wiring and input hooks come last, once the grid and current group exist. The
    // destructor calls end_input first.
    wire_commands();
    init_input();
    m_loading = false;
}

FormFreq::~FormFreq()
{
    end_input();
    // Detaches the view from its grid first. The view is a child widget, and the QWidget base
    // deletes its children only after the members, m_grids included, have been freed.
    m_view->set_grid(nullptr);
}

QAction *FormFreq::add_action(QMenu *menu, const QString &caption, std::function<void()> slot, const QKeySequence &key,
                              const QString &name)
{
    QAction *a = menu->addAction(caption);
    // An empty key sequence leaves the action without a shortcut.
    if (!key.isEmpty())
        a->setShortcut(key);
    // Only named actions get an object name; the others keep Qt's default.
    if (!name.isEmpty())
        a->setObjectName(name);
    // A menu command leaves the cell being edited: its editor commits first.
    connect(a, &QAction::triggered, this, [this, slot] {
        // commit_edit also runs when slot is empty, as for the Race System entry, so that entry
        // still ends any cell edit.
        commit_edit();
        if (slot)
            slot();
    });
    // The first action with a given caption wins. Captions used in several submenus, such as
    // "Current Group", "All Groups" or "in Current Group", resolve to the first one added.
    if (!m_actions.contains(caption))
        m_actions.insert(caption, a);
    return a;
}

void FormFreq::build_window()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_menubar = new QMenuBar(this);
    // setMenuBar places the menu bar above every item in the layout, outside its item list.
    outer->setMenuBar(m_menubar);

    // Toolbar band with the edit band inside its lower part.
    m_band = new ToolbarBand(this);
    m_band->setObjectName(QStringLiteral("Picture1"));
    // The band's height is fixed, and both toolbar rows and the edit band are placed inside it by
    // absolute positions.
    m_band->setFixedHeight(twips_px(1515));
    m_band->setMouseTracking(true);
    m_band->installEventFilter(this);
    outer->addWidget(m_band);

    // Hover frame around a toolbar button. It passes mouse events through, so it never takes
    // clicks or hovering from the buttons beneath it.
    m_highlight = new QFrame(m_band);
    m_highlight->setFrameShape(QFrame::Box);
    m_highlight->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #4080c0; background: transparent; }"));
    m_highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_highlight->hide();

    m_edit_band = widgets::frame(QStringLiteral("Picture2"), m_band);
    // The edit band sits 1020 twips down inside the toolbar band. Its starting width of 2000
    // pixels is replaced in eventFilter whenever the band is resized.
    m_edit_band->setGeometry(0, twips_px(1020), 2000, twips_px(375));
    m_edit_band->setMouseTracking(true);
    m_edit_band->installEventFilter(this);

    m_text_frame = widgets::frame(QStringLiteral("tekstframe"), m_edit_band);
    m_text_frame->installEventFilter(this);
    auto *tl = new QHBoxLayout(m_text_frame);
    tl->setContentsMargins(4, 0, 4, 0);
    // Boxes made through this lambda join the text frame's row in creation order.
    auto add_text = [&](const QString &name, const QString &access) {
        auto *e = widgets::edit(name, m_text_frame, 0, access);
        tl->addWidget(e);
        return e;
    };
    auto add_combo = [&](QWidget *parent, const QString &name, const QString &access, bool editable) {
        auto *c = widgets::combo(name, parent, access);
        c->setEditable(editable);
        return c;
    };
    // These two boxes are not kept in members and are found later by object name.
    add_text(QStringLiteral("freqText"), QStringLiteral("Frequency"));
    add_text(QStringLiteral("nametext"), QStringLiteral("Name"));
    m_ctc_combo = add_combo(m_text_frame, QStringLiteral("ctc_combo"), QStringLiteral("CTCSS/DCS"), true);
    m_step_combo = add_combo(m_text_frame, QStringLiteral("step_combo"), QStringLiteral("Step"), false);
    m_combo3 = add_combo(m_text_frame, QStringLiteral("Combo3"), QStringLiteral("Alert Level"), false);
    m_alert = add_combo(m_text_frame, QStringLiteral("alert"), QStringLiteral("Alert"), false);
    for (QWidget *w : {static_cast<QWidget *>(m_ctc_combo), static_cast<QWidget *>(m_step_combo),
                       static_cast<QWidget *>(m_combo3), static_cast<QWidget *>(m_alert)})
        tl->addWidget(w);
    auto *label4 = widgets::label(QStringLiteral("Label4"), QString(), m_text_frame);
    label4->setToolTip(QStringLiteral("Number of Characters (Max. 16)"));
    label4->setAccessibleName(QStringLiteral("Number of Characters (Max. 16)"));
    auto *label5 = widgets::label(QStringLiteral("Label5"), QString(), m_text_frame, QStringLiteral("ID format"));
    tl->addWidget(label4);
    tl->addWidget(label5);
    tl->addStretch();
    // Every child widget starts hidden. The frame's layout is also a child but not a widget, so
    // the cast skips it.
    for (QObject *o : m_text_frame->children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->hide();

    m_option_frame = widgets::frame(QStringLiteral("optionframe"), m_edit_band);
    auto *ol = new QHBoxLayout(m_option_frame);
    ol->setContentsMargins(4, 0, 4, 0);
    // Five radio options, all hidden and without captions for now.
    for (int i = 0; i < 5; ++i) {
        m_options[i] = widgets::radio(QStringLiteral("Option1_%1").arg(i), QString(), m_option_frame);
        m_options[i]->hide();
        ol->addWidget(m_options[i]);
    }
    ol->addStretch();
    m_option_frame->hide();

    // Group bar (shown after a press on the tabs) and alert play bar.
    m_group_bar = widgets::frame(QStringLiteral("Picture6"), m_edit_band);
    auto *gl = new QHBoxLayout(m_group_bar);
    gl->setContentsMargins(4, 0, 4, 0);
    auto *gname_label = new QLabel(QStringLiteral("GroupName:"), m_group_bar);
    auto *gname = widgets::edit(QStringLiteral("group_name"), m_group_bar, 0, QStringLiteral("GroupName:"));
    gname_label->setBuddy(gname);
    auto *qk_label = new QLabel(QStringLiteral("Qkey:"), m_group_bar);
    m_group_qkey = add_combo(m_group_bar, QStringLiteral("group_qkey"), QStringLiteral("Qkey:"), false);
    qk_label->setBuddy(m_group_qkey);
    auto *glock = widgets::check(QStringLiteral("group_lockout"), QStringLiteral("LockOut Group"), m_group_bar);
    auto *gadd = new QToolButton(m_group_bar);
    gadd->setObjectName(QStringLiteral("group_add"));
    gadd->setToolTip(QStringLiteral("Add Group"));
    gadd->setAccessibleName(QStringLiteral("Add Group"));
    gadd->setIcon(glyph_icon(QStringLiteral("+")));
    // Adds a group through the host, the same as File > New > Group and the tab menu's "Add
    // group".
    connect(gadd, &QToolButton::clicked, this, [this] { run(m_host.ad_gr_Click); });
    for (QWidget *w : {static_cast<QWidget *>(gname_label), static_cast<QWidget *>(gname),
                       static_cast<QWidget *>(qk_label), static_cast<QWidget *>(m_group_qkey),
                       static_cast<QWidget *>(glock), static_cast<QWidget *>(gadd)})
        gl->addWidget(w);
    gl->addStretch();
    m_group_bar->hide();

    m_alert_bar = widgets::frame(QStringLiteral("Picture7"), m_edit_band);
    auto *al = new QHBoxLayout(m_alert_bar);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(new QLabel(QStringLiteral("Play:"), m_alert_bar));
    // Buttons are numbered 1 to 9, and each one passes its own number to playme.
    for (int n = 1; n <= 9; ++n) {
        auto *b =
            widgets::button(QStringLiteral("alert_button%1").arg(n), QStringLiteral("Alert %1").arg(n), m_alert_bar);
        b->setAccessibleName(b->text());
        // The style's usual button width where there is room; in a narrow
        // window no narrower than the caption.
        const int pad = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                             + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + pad);
        // With Preferred, the button can shrink down to its caption-based minimum in a narrow bar.
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());
        connect(b, &QPushButton::clicked, this, [this, n] { playme(n); });
        al->addWidget(b);
    }
    // The alert bar sits 1200 twips from the left of the edit band and is sized to its buttons.
    m_alert_bar->move(twips_px(1200), 0);
    m_alert_bar->adjustSize();
    m_alert_bar->hide();

    // The three bars share the same top-left corner of the edit band. Which one is seen depends on
    // which one is shown.
    m_text_frame->setGeometry(0, 0, 1800, twips_px(375));
    m_option_frame->setGeometry(0, 0, 1800, twips_px(375));
    m_group_bar->setGeometry(0, 0, 1200, twips_px(375));

    // Tone suggestion panel with its eight labels.
    m_tone_panel = widgets::frame(QStringLiteral("Picture5"), this);
    m_tone_panel->setStyleSheet(QStringLiteral("QFrame#Picture5 { background: rgb(128,128,128); }"));
    auto *tpl = new QVBoxLayout(m_tone_panel);
    for (int i = 0; i < 8; ++i) {
        auto *l = widgets::label(QStringLiteral("Label10_%1").arg(i), QString(), m_tone_panel);
        // Labels 0 to 4 use cyan text and labels 5 to 7 use light red.
        l->setStyleSheet(i < 5 ? QStringLiteral("color: rgb(0,255,255);") : QStringLiteral("color: rgb(255,128,128);"));
        if (i == 1)
            l->setToolTip(QStringLiteral("Suggested CTCSS subtone"));
        tpl->addWidget(l);
    }
    m_tone_panel->hide();

    // Group tabs, or the race car panel in their place.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setAccessibleName(QStringLiteral("Groups"));
    // With scroll buttons on, all tabs stay on one row in a narrow window instead of being
    // squeezed.
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    for (int t = 0; t < kTabCount; ++t)
        m_tabs->addTab(QStringLiteral("Group%1").arg(t + 1));
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(m_tabs);

    m_car_panel = widgets::frame(QStringLiteral("car_panel"), this);
    m_car_panel->setMinimumHeight(twips_px(900));
    m_car_panel->hide();
    outer->addWidget(m_car_panel);
    // build_car_panel fills m_car_panel, which starts hidden in place of the tabs.
    build_car_panel();

    // Grid area: one view over the shown group grid, with the in-place editors.
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("memtabel"));
    m_view->setAccessibleName(QStringLiteral("Channels"));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(m_view, 1);

    // These editors live in the view's viewport, so their positions are in cell coordinates and
    // they scroll with the grid.
    auto *freq_edit = widgets::edit(QStringLiteral("freq_edit"), m_view->viewport(), 18);
    auto *name_edit = widgets::edit(QStringLiteral("name_edit"), m_view->viewport(), 17);
    m_ctcss_edit = add_combo(m_view->viewport(), QStringLiteral("ctcss_edit"), QStringLiteral("CTCSS/DCS"), true);
    m_step_edit = add_combo(m_view->viewport(), QStringLiteral("step_edit"), QStringLiteral("Step"), false);
    for (QWidget *w : {static_cast<QWidget *>(freq_edit), static_cast<QWidget *>(name_edit),
                       static_cast<QWidget *>(m_ctcss_edit), static_cast<QWidget *>(m_step_edit)}) {
        w->setStyleSheet(QStringLiteral("background: rgb(224,255,255);"));
        w->hide();
    }
    freq_edit->setFrame(false);
    name_edit->setFrame(false);
    freq_edit->setAccessibleName(QStringLiteral("Frequency"));
    name_edit->setAccessibleName(QStringLiteral("Name"));

    m_list1 = widgets::list(QStringLiteral("List1"), this);
    m_list1->hide();
    m_list4 = widgets::list(QStringLiteral("List4"), this);
    m_list4->setSortingEnabled(true);
    m_list4->hide();
    // A pick from the suggestions under the name box goes into the box.
    auto *nametext = m_text_frame->findChild<QLineEdit *>(QStringLiteral("nametext"));
    connect(m_list4, &QListWidget::itemPressed, this, [this, nametext](QListWidgetItem *item) {
        if (item && nametext)
            nametext->setText(item->text());
        m_list4->hide();
    });
    m_sort_list = new QTreeWidget(this);
    m_sort_list->setObjectName(QStringLiteral("ListView1"));
    m_sort_list->hide();

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int p = 1; p <= 6; ++p) {
        const QString name = QStringLiteral("Panel%1").arg(p);
        // Panels are stored at indices 1 to 6, leaving m_panels[0] unused. Panel 1 is the wrapping
        // HintPanel and is the one that takes the stretch.
        m_panels[p] = p == 1 ? new HintPanel(m_status) : widgets::label(name, QString(), m_status);
        m_panels[p]->setObjectName(name);
        // The help text takes what the counters leave (on as many lines as it
        // needs); they need a few digits.
        m_panels[p]->setMinimumWidth(p == 1 ? 300 : m_panels[p]->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        m_status->addWidget(m_panels[p], p == 1 ? 1 : 0);
    }
    outer->addWidget(m_status);

    // m_tab_menu and m_grid_popup are created later, in build_menus. These lambdas run only on a
    // right-click after construction.
    connect(m_tabs, &QTabBar::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_tab_menu->popup(m_tabs->mapToGlobal(pos)); });
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // "Play" is re-evaluated each time the pop-up opens: it appears only when syst_class isn't
        // 1 and the current column is 7.
        m_play->setVisible(m_st.syst_class != 1 && getcol() == 7);
        m_grid_popup->popup(m_view->viewport()->mapToGlobal(pos));
    });
}

void FormFreq::build_menus()
{
    // File.
    QMenu *file = m_menubar->addMenu(QStringLiteral("&File"));
    QMenu *fnew = file->addMenu(QStringLiteral("&New"));
    add_action(fnew, QStringLiteral("Conv. System"), [this] { run(m_host.add_newsys); });
    add_action(fnew, QStringLiteral("Trunk System"), [this] { run(m_host.add_newtrunk); });
    // Has no handler, so triggering it only commits the cell being edited. The constructor hides
    // it.
    m_new_race = add_action(fnew, QStringLiteral("Race System"), nullptr);
    add_action(fnew, QStringLiteral("Group"), [this] { run(m_host.ad_gr_Click); });
    add_action(file, QStringLiteral("Quick Save All Open Systems"), [this] { quick_save(); });
    file->addSeparator();
    add_action(file, QStringLiteral("&Open System"), [this] { tabopen_Click(); }, {}, QStringLiteral("tabopen"));
    // Ctrl+S is the only File shortcut. The other File entries are reached by their mnemonics or
    // object names.
    add_action(file, QStringLiteral("&Save System"), [this] { savenu_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S),
               QStringLiteral("savenu"));
    add_action(file, QStringLiteral("Save System &As"), [this] { tabsaveas_Click(); }, {}, QStringLiteral("tabsaveas"));
    add_action(file, QStringLiteral("Close System"), [this] { cls_sys_Click(); }, {}, QStringLiteral("cls_sys"));
    file->addSeparator();
    add_action(file, QStringLiteral("Open Profile"), [this] { open_prof_Click(); }, {}, QStringLiteral("open_prof"));
    add_action(file, QStringLiteral("Save Profile"), [this] { save_prof_Click(); }, {}, QStringLiteral("save_prof"));
    add_action(file, QStringLiteral("Save Profile As"), [this] { save_prof_ass_Click(); }, {},
               QStringLiteral("save_prof_ass"));
    add_action(file, QStringLiteral("Close Profile"), [this] { close_prof_Click(); }, {}, QStringLiteral("close_prof"));
    add_action(file, QStringLiteral("Close All Systems"), [this] { cs_syst_Click(); }, {}, QStringLiteral("cs_syst"));
    add_action(file, QStringLiteral("Profile Creator"), [this] { open_dialog(QStringLiteral("profcreator")); });
    file->addSeparator();
    QMenu *imp = file->addMenu(QStringLiteral("&Import"));
    add_action(imp, QStringLiteral("CSV File"), [this] { open_dialog(QStringLiteral("csvimport"), true); });
    add_action(imp, QStringLiteral("MEM batch import"), [this] { imp_btm_Click(); }, {}, QStringLiteral("imp_btm"));
    add_action(imp, QStringLiteral("UASD File"), [this] { imp_usad_Click(); }, {}, QStringLiteral("imp_usad"));
    add_action(imp, QStringLiteral("UASD Batch Import"), [this] { imp_uasdbatch_Click(); }, {},
               QStringLiteral("imp_uasdbatch"));
    add_action(file, QStringLiteral("&Export CSV Data"), [this] { open_dialog(QStringLiteral("exportcsv")); });
    QMenu *print = file->addMenu(QStringLiteral("&Print"));
    add_action(print, QStringLiteral("Current Group"), [this] { print_dispatch(0); }, {}, QStringLiteral("print_group"));
    add_action(print, QStringLiteral("All Groups"), [this] { print_dispatch(1); }, {}, QStringLiteral("print_all"));
    m_print_trunk = add_action(print, QStringLiteral("Trunk System settings"), [this] { print_dispatch(2); }, {},
                               QStringLiteral("print_trunk"));
    // Printing trunk settings starts hidden. Nothing in this file shows it.
    m_print_trunk->setVisible(false);
    add_action(file, QStringLiteral("Web/Trunk &Catcher"), [this] { catcher_dispatch(); });
    file->addSeparator();
    add_action(file, QStringLiteral("E&xit"), [this] { run(m_host.mnu_exit_Click); });

    // Edit.
    QMenu *edit = m_menubar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnu_edit"));
    // table("x") builds a handler that passes the name to table_command. Menu, pop-up and toolbar
    // therefore share one command path keyed by name.
    auto table = [this](const char *name) { return [this, name] { table_command(QString::fromLatin1(name)); }; };
    add_action(edit, QStringLiteral("Cu&t"), table("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    add_action(edit, QStringLiteral("&Copy"), table("copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    add_action(edit, QStringLiteral("&Paste"), table("paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    add_action(edit, QStringLiteral("Paste &Frequencies"), table("paste_frequencies"), QKeySequence(Qt::Key_F7));
    // The caption itself carries "Del" as padded text; no shortcut is attached to this action.
    add_action(edit, QStringLiteral("&Delete                              Del"), table("delete"));
    edit->addSeparator();
    add_action(edit, QStringLiteral("Cut Line(s)"), table("cut_lines"));
    add_action(edit, QStringLiteral("Copy Line(s)"), table("copy_lines"));
    add_action(edit, QStringLiteral("Paste Line(s)"), table("paste_lines"));
    add_action(edit, QStringLiteral("Shift Channel Up"), table("shift_up"));
    add_action(edit, QStringLiteral("Shift Channel Down"), table("shift_down"));
    edit->addSeparator();
    add_action(edit, QStringLiteral("Select &All"), table("select_all"), QKeySequence(Qt::CTRL | Qt::Key_A));
    add_action(edit, QStringLiteral("C&lear Current Group"), table("clear_group"));
    edit->addSeparator();
    add_action(edit, QStringLiteral("Copy/Move/Swap Memory &Channels"), table("cms_channels"));
    add_action(edit, QStringLiteral("Copy/Move/Swap Groups"), table("cms_groups"));
    edit->addSeparator();
    add_action(edit, QStringLiteral("&Find..."), table("find"), QKeySequence(Qt::CTRL | Qt::Key_F));
    add_action(edit, QStringLiteral("Replace"), table("replace"), QKeySequence(Qt::CTRL | Qt::Key_R));

    // View.
    QMenu *view = m_menubar->addMenu(QStringLiteral("&View"));
    m_browser_check = add_action(view, QStringLiteral("System Browser"), [this] { browser_toggle(); });
    m_browser_check->setCheckable(true);
    // The browser entry starts checked. The toolbar's button 22 flips it by hand before calling
    // browser_toggle.
    m_browser_check->setChecked(true);
    add_action(view, QStringLiteral("Configuration Editor"), [this] { run(m_host.vw_cfed_Click); });
    add_action(view, QStringLiteral("Reset Table Width"), [this] { reset_table(); });

    // Options.
    QMenu *opt = m_menubar->addMenu(QStringLiteral("&Options"));
    add_action(opt, QStringLiteral("&Clear Selected Lines          Shift Del"), table("clear_selected_lines"));
    add_action(opt, QStringLiteral("&Insert Empty Line"), table("insert_line"));
    QMenu *rem = opt->addMenu(QStringLiteral("Remove &All Empty Lines"));
    add_action(rem, QStringLiteral("Current Group"), table("remove_empty_current"));
    add_action(rem, QStringLiteral("All Groups"), table("remove_empty_all"));
    add_action(opt, QStringLiteral("&Remove Selected Lines  "), table("remove_selected_lines"));
    add_action(opt, QStringLiteral("CleanUp Grid's"), table("cleanup_grids"));
    add_action(opt, QStringLiteral("Clear All &Lockout Channels"), table("clear_lockouts"));
    opt->addSeparator();
    add_action(opt, QStringLiteral("&Fill Down"), table("fill_down"), QKeySequence(Qt::CTRL | Qt::Key_D));
    add_action(opt, QStringLiteral("Fill Series"), table("fill_series"), QKeySequence(Qt::CTRL | Qt::Key_T));
    QMenu *just = opt->addMenu(QStringLiteral("Justify Name Tags"));
    add_action(just, QStringLiteral("Center"), table("justify_center"));
    add_action(just, QStringLiteral("Left"), table("justify_left"));
    opt->addSeparator();
    QMenu *fdup = opt->addMenu(QStringLiteral("Find &Duplicate Channels"));
    add_action(fdup, QStringLiteral("in Current Group"), table("find_duplicate"));
    add_action(fdup, QStringLiteral("in All Groups"), table("find_duplicate_all"));
    QMenu *rdup = opt->addMenu(QStringLiteral("Remove D&uplicate Channels"));
    add_action(rdup, QStringLiteral("in Current Group"), table("remove_duplicate"));
    add_action(rdup, QStringLiteral("in All Groups"), table("remove_duplicate_all"));
    QMenu *sort = opt->addMenu(QStringLiteral("&Sort"));
    QMenu *sfreq = sort->addMenu(QStringLiteral("Frequency/Trunk ID"));
    add_action(sfreq, QStringLiteral("Ascending"), [this] { sort_nu_a(); });
    add_action(sfreq, QStringLiteral("Descending"), [this] { sort_nu_d(); });
    QMenu *sname = sort->addMenu(QStringLiteral("Name"));
    // Name sorting calls sort_column with column 2 and code 5 for ascending or 6 for descending.
    add_action(sname, QStringLiteral("&Ascending"), [this] { sort_column(2, 5); });
    add_action(sname, QStringLiteral("&Descending"), [this] { sort_column(2, 6); });
    opt->addSeparator();
    add_action(opt, QStringLiteral("&Easy Fill"), table("easy_fill"));
    add_action(opt, QStringLiteral("Check &Data In Table"), [this] { check_memtab(m_st.cur_group); });
    QMenu *cbp = opt->addMenu(QStringLiteral("Check Table using &Bandplan"));
    add_action(cbp, QStringLiteral("Current Group"), table("check_bandplan"));
    add_action(cbp, QStringLiteral("All Groups"), table("check_bandplan_all"));

    // Scanner.
    m_scanner_menu = m_menubar->addMenu(m_st.edition.scanner_model());
    m_scanner_menu->setObjectName(QStringLiteral("mnu_bc"));
    add_action(m_scanner_menu, QStringLiteral("&Read Data"), [this] { run(m_host.mnu_read_Click); },
               QKeySequence(Qt::Key_F5));
    // Sending first checks the current group's data and then hands over to the host, just as
    // toolbar button 38 does.
    add_action(m_scanner_menu, QStringLiteral("&Send Data"),
               [this] {
                   check_memtab(m_st.cur_group);
                   run(m_host.mnu_send_Click);
               },
               QKeySequence(Qt::Key_F6));
    add_action(m_scanner_menu, QStringLiteral("BandScope"), [this] { run(m_host.mnu_bands_Click); });
    add_action(m_scanner_menu, QStringLiteral("&Virtual Control"), [this] { run(m_host.vc_1_Click); },
               QKeySequence(Qt::Key_F12));
    add_action(m_scanner_menu, QStringLiteral("RS232 &Communication Setup"), [this] { comset_Click(); }, {},
               QStringLiteral("comset"));

    // Setup.
    QMenu *setup = m_menubar->addMenu(QStringLiteral("&Setup"));
    add_action(setup, QStringLiteral("BandPlan"), [this] { bplan_Click(); });
    add_action(setup, QStringLiteral("Default Path for Files"), [this] { open_dialog(QStringLiteral("setup_datadir")); });
    add_action(setup, QStringLiteral("&Groups"), [this] {
        // The Groups setup dialog opens only when syst_class isn't 2; otherwise the entry does
        // nothing.
        if (m_st.syst_class != 2)
            open_dialog(QStringLiteral("banknamen"));
    });
    add_action(setup, QStringLiteral("Increase Channels"), [this] { add_channel(); });
    add_action(setup, QStringLiteral("Decrease Channels"), [this] { rem_channel(); });
    add_action(setup, QStringLiteral("Setup &Default Data"), [this] { open_dialog(QStringLiteral("defdata")); });
    add_action(setup, QStringLiteral("Search L/O Frequencies"), [this] { run(m_host.set_slof_Click); });
    add_action(setup, QStringLiteral("&Software Options"), [this] { open_dialog(QStringLiteral("softset")); });
    QMenu *qk = setup->addMenu(QStringLiteral("QuickKeys"));
    // The single overview opens only when live_open is false, but the refresh timer starts either
    // way. Toolbar button 34 does the same.
    add_action(qk, QStringLiteral("Overview"), [this] {
        if (!m_st.live_open)
            run(m_host.qview_single);
        run(m_host.start_refresh_timer);
    });
    add_action(qk, QStringLiteral("Overview per QuickKey"), [this] { open_dialog(QStringLiteral("qviews")); });
    add_action(qk, QStringLiteral("System Quickkey Status"), [this] { open_dialog(QStringLiteral("form_sysqkeys")); });
    add_action(qk, QStringLiteral("Clear System Quickkeys"), [this] { run(m_host.mnu_cls_allkeys_Click); });

    // Internet.
    QMenu *inet = m_menubar->addMenu(QStringLiteral("Internet"));
    add_action(inet, QStringLiteral("RadioReference"), [this] { open_dialog(QStringLiteral("FrmImportRR")); });
    add_action(inet, QStringLiteral("FCC lookup"), [this] { open_dialog(QStringLiteral("fcclook")); });

    // Help.
    QMenu *help = m_menubar->addMenu(QStringLiteral("&Help"));
    add_action(help, QStringLiteral("Check for Updates"), [this] { run(m_host.check_upd_Click); });
    add_action(help, QStringLiteral("Read User Manual"), [this] { open_manual(); });
    add_action(help, QStringLiteral("&Keyboard Shortcuts"), [this] { keyboard_shortcuts(); });
    add_action(help, QStringLiteral("&About"), [this] { run(m_host.mn_about_Click); });

    // Taboptions: not on the menu bar; the tabs' pop-up menu.
    m_tab_menu = new QMenu(QStringLiteral("Taboptions"), this);
    add_action(m_tab_menu, QStringLiteral("Add group"), [this] { run(m_host.ad_gr_Click); });
    add_action(m_tab_menu, QStringLiteral("Delete Group"), [this] { del_groupie(); });
    add_action(m_tab_menu, QStringLiteral("Sort Groups"), [this] { sorteercar(1); });

    // Pop-up menu of the grids.
    m_grid_popup = new QMenu(this);
    m_grid_popup->setObjectName(QStringLiteral("grid_popup"));
    m_play = m_grid_popup->addAction(QStringLiteral("Play"));
    m_play->setObjectName(QStringLiteral("wavplay"));
    // The Play action bypasses add_action, so it does not commit the cell being edited before
    // reading it.
    connect(m_play, &QAction::triggered, this,
            [this] {
                // cur_group is clamped into the grid range before indexing. The current cell's
                // text is then read as a number and rounded to the nearest integer to choose the
                // alert.
                const Grid &g = memtabel(qBound(0, m_st.cur_group, kGridCount - 1));
                playme(static_cast<int>(num::nearest(num::val(g.text(g.row(), g.col())))));
            });
    // Pop-up entries connect directly to table_command. Unlike add_action, they don't commit the
    // cell being edited first and aren't stored in m_actions.
    auto popup = [&](const QString &caption, const char *name) {
        QAction *a = m_grid_popup->addAction(caption);
        connect(a, &QAction::triggered, this, table(name));
    };
    popup(QStringLiteral("Cut "), "cut");
    popup(QStringLiteral("Copy"), "copy");
    popup(QStringLiteral("Paste"), "paste");
    popup(QStringLiteral("Paste Frequencies"), "paste_frequencies");
    popup(QStringLiteral("Delete"), "delete");
    m_grid_popup->addSeparator();
    popup(QStringLiteral("Cut Line"), "cut_lines");
    popup(QStringLiteral("Copy Line"), "copy_lines");
    popup(QStringLiteral("Paste Line"), "paste_lines");
    m_grid_popup->addSeparator();
    popup(QStringLiteral("Clear Selected Lines"), "clear_selected_lines");
    popup(QStringLiteral("Insert Line"), "insert_line");
    popup(QStringLiteral("Remove Selected Lines"), "remove_selected_lines");
    popup(QStringLiteral("Shift Channel Up"), "shift_up");
    popup(QStringLiteral("Shift Channel Down"), "shift_down");
    popup(QStringLiteral("Fill Down"), "fill_down");
    popup(QStringLiteral("Easy Fill"), "easy_fill");
}

void FormFreq::addtoolbar(int row, int image, int left)
{
    // Only rows 1 and 2 exist; any other row adds nothing and leaves the positions unchanged.
    if (row < 1 || row > 2)
        return;
    // The row's next place: 450 on after an icon (or at the row's start), 180 after a separator.
    m_toolbar_left[row] += m_toolbar_after_icon[row] ? 450 : 180;
    // A non-zero left places this item there, but the row's running position still advances as
    // usual. For example, an icon at 1000 followed by a separator puts the separator at 1450 and
    // the next icon at 1630.
    const int x = left != 0 ? left : m_toolbar_left[row];
    // Row 1 sits 100 twips down the band and row 2 sits at 580.
    const int y = row == 1 ? 100 : 580;
    // Image 0 is a separator. It is recorded as "|" among the row's tooltips and makes the next
    // step 180.
    if (image == 0) {
        auto *sep = new QFrame(m_band);
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        sep->setGeometry(twips_px(x), twips_px(y), 3, twips_px(360));
        m_toolbar_after_icon[row] = false;
        m_toolbar_tips[row] << QStringLiteral("|");
        return;
    }
    m_toolbar_after_icon[row] = true;
    // The image number is clamped to 1..46 only for the table lookup. The key, name and tooltip
    // rule use the number as given.
    const ToolImage &img = kImages[qBound(1, image, 46)];
    const QString key = image_has_key(image) ? QStringLiteral("K%1").arg(image) : QString();
    const QString tip = image == 21 ? QString() : QString::fromLatin1(img.tip);
    auto *b = new QToolButton(m_band);
    // Buttons without a key are named tb_image plus the number and can't be reached through
    // toolbar_button.
    b->setObjectName(key.isEmpty() ? QStringLiteral("tb_image%1").arg(image) : key);
    b->setProperty("tag", key);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    // Only the size the button shows is kept: a style's icon holds every size
    // it ships, several times what the bar needs.
    const QSize icon_size(20, 20);
    b->setIcon(img.pixmap != QStyle::SP_CustomBase
                   ? QIcon(style()->standardIcon(img.pixmap).pixmap(icon_size, devicePixelRatioF()))
                   : glyph_icon(QString::fromLatin1(img.glyph)));
    b->setIconSize(icon_size);
    // Each button is a 360-twip square at the computed position. Nothing lays them out after this.
    b->setGeometry(twips_px(x), twips_px(y), twips_px(360), twips_px(360));
    // The filter lets eventFilter move the hover frame to this button on enter and press.
    b->installEventFilter(this);
    // key is captured by value. A button with an empty key reaches toolbar_clicked with number 0,
    // which falls through to default and does nothing.
    connect(b, &QToolButton::clicked, this, [this, key] {
        toolbar_clicked(key);
        hide_highlight();
    });
    m_toolbar_tips[row] << tip;
    if (!key.isEmpty())
        m_toolbar_buttons.insert(key, b);
}

void FormFreq::build_toolbar()
{
    // Each 0 is a separator. The order is the left-to-right order of the row and also the order
    // toolbar_row reports.
    const int row1[] = {44, 37, 0, 5, 3, 28, 0, 45, 19, 0, 15, 16, 0, 11, 13, 12, 0, 35, 38, 0, 46, 0, 23};
    const int row2[] = {33, 22, 34, 0, 6, 4, 29, 0, 26, 31, 0, 8, 1, 0, 7, 0, 43, 39, 40, 9, 36};
    for (int i : row1)
        addtoolbar(1, i);
    for (int i : row2)
        addtoolbar(2, i);
    // The frame was created before the buttons, so without this they would stack above it.
    m_highlight->raise();
}

void FormFreq::toolbar_clicked(const QString &key)
{
    // The number after "K" picks the command. For example, "K37" gives 37, which saves the system.
    const int n = key.mid(1).toInt();
    switch (n) {
    case 44: tabopen_Click(); break;
    case 37: savenu_Click(); break;
    case 5: table_command(QStringLiteral("cut")); break;
    case 3: table_command(QStringLiteral("copy")); break;
    case 28: table_command(QStringLiteral("paste")); break;
    case 45: table_command(QStringLiteral("clear_selected_lines")); break;
    case 19: table_command(QStringLiteral("insert_line")); break;
    case 15: table_command(QStringLiteral("remove_empty_current")); break;
    case 16: table_command(QStringLiteral("remove_selected_lines")); break;
    case 11: table_command(QStringLiteral("fill_down")); break;
    case 13: table_command(QStringLiteral("fill_series")); break;
    case 12: check_memtab(m_st.cur_group); break; // the same as "Check Data In Table"
    case 35: run(m_host.mnu_read_Click); break;
    case 38:
        check_memtab(m_st.cur_group);
        run(m_host.mnu_send_Click);
        break;
    case 46: run(m_host.vc_1_Click); break;
    case 23: open_manual(); break;
    case 33: print_dispatch(0); break;
    case 22:
        // A checkable action flips its own check when triggered, so the toolbar flips it here
        // before calling browser_toggle.
        m_browser_check->setChecked(!m_browser_check->isChecked());
        browser_toggle();
        break;
    case 34:
        if (!m_st.live_open)
            run(m_host.qview_single);
        run(m_host.start_refresh_timer);
        break;
    case 6: table_command(QStringLiteral("cut_lines")); break;
    case 4: table_command(QStringLiteral("copy_lines")); break;
    case 29: table_command(QStringLiteral("paste_lines")); break;
    case 26: rem_channel(); break;
    case 31: add_channel(); break;
    case 8: table_command(QStringLiteral("shift_down")); break;
    case 1: table_command(QStringLiteral("shift_up")); break;
    case 7: table_command(QStringLiteral("delete")); break;
    case 43: table_command(QStringLiteral("justify_center")); break;
    case 39: sort_nu_a(); break;
    case 40: sort_nu_d(); break;
    case 9: table_command(QStringLiteral("find_duplicate_all")); break;
    case 36: table_command(QStringLiteral("remove_duplicate_all")); break;
    default: break;
    }
}

void FormFreq::show_highlight(QToolButton *b, bool pressed)
{
    // A frame 60 twips outside the icon; a press moves it 15 right and down.
    const int off = pressed ? 1 : 0;
    // The frame extends 60 twips beyond each side of the button, 120 in total per dimension, and
    // is offset by one pixel while pressed.
    m_highlight->setGeometry(b->x() - twips_px(60) + off, b->y() - twips_px(60) + off, b->width() + twips_px(120), b->height() + twips_px(120));
    m_highlight->show();
    m_highlight->raise();
    // m_timer3 restarts on every hover or press over a toolbar button.
    m_timer3.start();
}

void FormFreq::hide_highlight() { m_highlight->hide(); }

bool FormFreq::eventFilter(QObject *watched, QEvent *event)
{
    // Only the toolbar's own buttons, those whose parent is m_band, get the hover frame.
    if (auto *b = qobject_cast<QToolButton *>(watched); b && b->parent() == m_band) {
        if (event->type() == QEvent::Enter)
            show_highlight(b, false);
        else if (event->type() == QEvent::MouseButtonPress)
            show_highlight(b, true);
    } else if (watched == m_band || watched == m_edit_band || watched == m_text_frame) {
        // The edit bar is as wide as the window's band, never wider: its
        // boxes stay whole in a narrow window.
        if (watched == m_band && event->type() == QEvent::Resize) {
            const int w = m_band->width();
            m_edit_band->resize(w, m_edit_band->height());
            m_text_frame->resize(w, m_text_frame->height());
            m_option_frame->resize(w, m_option_frame->height());
            // The group bar is capped at 1200 pixels, its starting width.
            m_group_bar->resize(qMin(1200, w), m_group_bar->height());
            // The alert bar keeps its preferred width but is cut short so that it ends at the
            // band's right edge.
            m_alert_bar->resize(qMin(m_alert_bar->sizeHint().width(), w - m_alert_bar->x()), m_alert_bar->height());
        }
        // Moving the mouse over the band or its bars, off a button, removes the frame.
        if (event->type() == QEvent::MouseMove)
            hide_highlight();
        // A press on the edit bar's frame hides the tone suggestions.
        if (watched == m_text_frame && event->type() == QEvent::MouseButtonPress)
            m_tone_panel->hide();
    }
    // No event is consumed here; each one still reaches the watched widget.
    return QWidget::eventFilter(watched, event);
}

// Returns nullptr for an unknown caption. A caption shared by several actions gives the first one
// added.
QAction *FormFreq::menu_action(const QString &caption) const { return m_actions.value(caption); }

QMenu *FormFreq::menu(const QString &title) const
{
    // The tab menu is checked first because it isn't on the menu bar. Titles match exactly,
    // ampersand included, as in "&File".
    if (title == m_tab_menu->title())
        return m_tab_menu;
    for (QAction *a : m_menubar->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    return nullptr;
}

QToolButton *FormFreq::toolbar_button(const QString &key) const { return m_toolbar_buttons.value(key); }

// Gives the row's tooltips in order, with "|" for each separator. Rows other than 1 and 2 give an
// empty list.
QStringList FormFreq::toolbar_row(int row) const { return row >= 1 && row <= 2 ? m_toolbar_tips[row] : QStringList(); }

QString FormFreq::status_text(int panel) const
{
    // Panels are numbered 1 to 6. Any other number gives an empty string, and the setter below
    // ignores it.
    return panel >= 1 && panel <= 6 ? m_panels[panel]->text() : QString();
}

void FormFreq::set_status_text(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 6)
        m_panels[panel]->setText(text);
}

void FormFreq::set_scanner_title(const QString &title)
{
    // A null scanner menu is skipped and the title is not stored anywhere else.
    if (m_scanner_menu)
        m_scanner_menu->setTitle(title);
}
