/*
 * Builds and runs the main window. A left browser pane holds the system tree, QuickKeys and Add
 * controls, a draggable splitter bar and a hidden diagnostics panel. Editor windows are stacked in
 * one grid cell of a scrolling client area, with only one shown, and a bottom strip carries a red
 * firmware notice. Most file and tree commands are forwarded to the channel editor and do nothing
 * while it is absent. An editor's own menu bar is hidden, and its actions are swapped into this
 * window's bar while that editor is visible. Six QTimers drive label refresh, automatic backup,
 * notice blinking and clearing, the update check and the diagnostics field.
 */
#include "mainwindow/mainform.h"
#include "platform/twips.h"

#include "channel_editor/form_freq.h"
#include "channel_editor/lockout_dialog.h"
#include "link_windows/comsetup.h"
#include "core/appstate.h"
#include "core/image_ops.h"
#include "core/startup_rules.h"
#include "import_export/csvimport.h"
#include "import_export/export_csv_dialog.h"
#include "import_export/netrawl_window.h"
#include "import_export/trawlex_window.h"
#include "core/system_tree.h"
#include "live/frm_bandscope.h"
#include "live/lcd396.h"
#include "mainwindow/autobackup.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/softset.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "settings_editor/form_closecall.h"
#include "system_editor/form_general.h"
#include "system_editor/easysys.h"
#include "system_editor/form_sysqkeys.h"
#include "system_editor/profcreator.h"
#include "system_editor/qview.h"
#include "system_editor/qviews.h"
#include "webdb_import/frm_import_rr.h"
#include "platform/window_registry.h"

#include <QHash>
#include <QApplication>
#include <QCloseEvent>

#include "core/update_check.h"
#include "mainwindow/mainform_link.h"
#include "mainwindow/about_window.h"
#include "platform/http.h"
#include "webdb_import/fcclook.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {
} // namespace

// The splitter bar of the browser pane: a thin band the user drags sideways.
class Sizer : public QWidget
{
public:
    explicit Sizer(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sizer"));
        setAccessibleName(QStringLiteral("Browser pane splitter"));
        setCursor(Qt::SizeHorCursor);
    }
    // Called on each move with the left button held, with the cursor's distance from the press
    // point in twips; the owner adds it to the pane width. Because the bar moves with that width,
    // the distance falls back to about zero after each move, so the grabbed spot follows the
    // cursor. Example: press at x 3, move 10 pixels right, and dx is 10 pixels in twips; the bar
    // moves 10 pixels, and the next event at the same cursor gives 0.
    std::function<void(int dx_twips)> on_drag;
    // Called on left-button release, without a position.
    std::function<void()> on_release;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // From white less one step at the bottom to about RGB(128, 255, 255) at the top.
        QPainter p(this);
        QLinearGradient g(0, height(), 0, 0);
        g.setColorAt(0, QColor(254, 255, 255));
        g.setColorAt(1, QColor(128, 255, 255));
        p.fillRect(rect(), g);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // Only the left button sets the grab point; m_x keeps it until the next left press.
        if (e->button() == Qt::LeftButton)
            m_x = e->position().toPoint().x();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton) || !on_drag)
            return;
        on_drag((e->position().toPoint().x() - m_x) * kTwipsPerPixel);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && on_release)
            on_release();
    }

private:
    int m_x = 0;
};

MainForm::MainForm(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_st(state)
{
    setObjectName(QStringLiteral("mainform"));
    // Closing only hides the window; Application's destructor deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAccessibleName(QStringLiteral("ZEK396Pro"));
    // quick_save_all_backup looks for this window among forms::loaded_forms().
    forms::register_form(this);
    // The default backup; automatic_backup calls whatever this holds.
    m_backup_action = [this] { quick_save_all_backup(m_st); };
    build_layout();
    build_menus();
    wire_tree_commands();
    build_timers();
}

MainForm::~MainForm() = default;

FormFreq *MainForm::form_freq() const { return m_freq; }
FormGeneral *MainForm::form_general() const { return m_general; }
FormCloseCall *MainForm::form_closecall()
{
    // Created on first request, then reparented into the client area and hidden by add_editor;
    // later calls return the same window.
    if (!m_closecall) {
        m_closecall = new FormCloseCall(m_st, m_client);
        add_editor(m_closecall);
    }
    return m_closecall;
}
FormIndex *MainForm::form_index() const { return m_index; }
FormClip *MainForm::form_clip() const { return m_clip; }
FormInet *MainForm::form_inet() const { return m_inet; }
QWidget *MainForm::pastel() const { return m_pastel; }

// ---------------------------------------------------------------- layout

void MainForm::build_layout()
{
    auto *central = new QWidget;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);

    // Starts hidden, and vw_sysed_Click shows it. The event filter relays its resizes to
    // layout_container.
    m_pane = new QWidget;
    m_pane->setObjectName(QStringLiteral("Picture2"));
    m_pane->setAccessibleName(QStringLiteral("System Browser pane"));
    m_pane->hide();
    m_pane->installEventFilter(this);
    row->addWidget(m_pane);

    // The container has no layout: layout_container places every control in it by hand, in twips
    // converted to pixels.
    m_container = new QWidget(m_pane);
    m_container->setObjectName(QStringLiteral("container1"));
    m_container->setAutoFillBackground(true);
    QPalette pal = m_container->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_container->setPalette(pal);
    m_container->installEventFilter(this);

    m_qk_label = widgets::label(QStringLiteral("Label2"), QStringLiteral("QuickKeys:"), m_container);
    m_qk_label->installEventFilter(this);
    m_show_hide = widgets::button(QStringLiteral("Command1"), QStringLiteral("Hide"), m_container);
    // The caption turns between Hide and Show: a screen reader reads it as it stands.
    m_show_hide->setAccessibleName(QString());
    m_show_hide->setAccessibleName(QStringLiteral("Show or hide QuickKeys"));
    m_overview = widgets::button(QStringLiteral("Command2"), QStringLiteral("Overview"), m_container);
    m_line_top = new QFrame(m_container);
    m_line_top->setFrameShape(QFrame::HLine);
    m_tree = new SystemTreeView(m_container);
    m_line_bottom = new QFrame(m_container);
    m_line_bottom->setFrameShape(QFrame::HLine);
    m_add_label = widgets::label(QStringLiteral("Label3"), QStringLiteral("Add:"), m_container);
    m_add_label->installEventFilter(this);
    m_add_system = widgets::button(QStringLiteral("Command3"), QStringLiteral("System"), m_container);
    m_add_system->setAccessibleName(QStringLiteral("Add System"));
    m_add_group = widgets::button(QStringLiteral("Command4"), QStringLiteral("Group"), m_container);
    m_add_group->setAccessibleName(QStringLiteral("Add Group"));
    m_add_site = widgets::button(QStringLiteral("Command5"), QStringLiteral("Site"), m_container);
    m_add_site->setAccessibleName(QStringLiteral("Add Site"));
    m_add_site->hide();

    // A child of the pane placed right of the container; dragging changes m_panewidth through
    // drag_sizer_to, which may refuse the width.
    m_sizer = new Sizer(m_pane);
    m_sizer->on_drag = [this](int dx) { drag_sizer_to(m_panewidth + dx); };
    m_sizer->on_release = [this] { sizer_released(); };

    // Diagnostics panel, shown by a double click on "QuickKeys:" or "Add:".
    m_diag = new QWidget(m_pane);
    m_diag->setObjectName(QStringLiteral("diagnostics"));
    m_diag->setAutoFillBackground(true);
    QPalette grey = m_diag->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    m_diag->setPalette(grey);
    auto *dl = new QGridLayout(m_diag);
    // Adds a caption and an empty value label in row r and returns the value label, named after
    // the caption for screen readers; the site row's value label is not kept.
    auto add_diag = [&](int r, const QString &caption) {
        dl->addWidget(new QLabel(caption), r, 0);
        auto *v = new QLabel;
        v->setAccessibleName(caption);
        dl->addWidget(v, r, 1);
        return v;
    };
    m_diag_kind = add_diag(0, QStringLiteral("what?"));
    m_diag_group = add_diag(1, QStringLiteral("group:"));
    add_diag(2, QStringLiteral("site:"));
    m_diag_system = add_diag(3, QStringLiteral("SYSTEM:"));
    QFont big = m_diag_system->font();
    big.setPointSize(12);
    big.setBold(true);
    m_diag_system->setFont(big);
    m_diag_system->setStyleSheet(QStringLiteral("color: green;"));
    m_diag_prev = add_diag(4, QStringLiteral("vorigsysteem:"));
    m_diag_active = add_diag(5, QStringLiteral("activesysteem (T1)"));
    m_diag_focus = add_diag(6, QStringLiteral("setfocusgroup:"));
    auto *sync = new QPushButton(QStringLiteral("sync tabs"));
    sync->setAccessibleName(sync->text());
    dl->addWidget(sync, 7, 0, 1, 2);
    // Reads m_st.cur_syst at the click, not when the button is made.
    connect(sync, &QPushButton::clicked, this, [this] { sync_group_tabs(m_st.cur_syst); });
    m_diag->hide();

    // Hidden working controls.
    m_tree2 = new QTreeWidget(central);
    m_tree2->setObjectName(QStringLiteral("TreeView2"));
    m_tree2->hide();
    m_list2 = widgets::list(QStringLiteral("List2"), central);
    m_list2->hide();
    m_list3 = widgets::list(QStringLiteral("List3"), central);
    m_list3->hide();

    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("client"));
    // add_editor puts every editor into cell (0, 0) of this grid, so they overlap and the shown
    // one fills the area.
    m_client_layout = new QGridLayout(m_client);
    m_client_layout->setContentsMargins(0, 0, 0, 0);
    // An editor wider or taller than the space beside the browser pane
    // scrolls there instead of pushing the window past a small screen.
    QScrollArea *client_scroll = scrolling(m_client);
    client_scroll->setObjectName(QStringLiteral("client_scroll"));
    row->addWidget(client_scroll, 1);

    m_bottom = new QWidget;
    m_bottom->setObjectName(QStringLiteral("Picture1"));
    m_bottom->setFixedHeight(twips_px_round(210));
    // The filter on the strip and on the notice turns a press on either into opening the support
    // page.
    m_bottom->installEventFilter(this);
    auto *bl = new QHBoxLayout(m_bottom);
    bl->setContentsMargins(4, 0, 4, 0);
    m_notice = widgets::label(QStringLiteral("Label1"), QString(), m_bottom);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setStyleSheet(QStringLiteral("color: red;"));
    m_notice->setToolTip(QStringLiteral("Click for new Firmware Information"));
    m_notice->setAccessibleName(QStringLiteral("Firmware notice"));
    m_notice->installEventFilter(this);
    bl->addWidget(m_notice);
    bl->addStretch(1);
    outer->addWidget(m_bottom);

    setCentralWidget(central);

    connect(m_tree, &SystemTreeView::node_clicked, this, &MainForm::node_click);
    // The menu exists only after build_menus, which runs after this layout, hence the check.
    connect(m_tree, &SystemTreeView::tree_menu_requested, this, [this](const QPoint &pos) {
        if (m_tree_menu)
            m_tree_menu->popup(pos);
    });
    // The pane's controls in reading order for Tab: QuickKeys, tree, Add.
    setTabOrder(m_show_hide, m_overview);
    setTabOrder(m_overview, m_tree);
    setTabOrder(m_tree, m_add_system);
    setTabOrder(m_add_system, m_add_group);
    setTabOrder(m_add_group, m_add_site);
    connect(m_show_hide, &QPushButton::clicked, this, &MainForm::Command1_Click);
    connect(m_overview, &QPushButton::clicked, this, &MainForm::Command2_Click);
    connect(m_add_system, &QPushButton::clicked, this, &MainForm::add_newsys);
    connect(m_add_group, &QPushButton::clicked, this, &MainForm::ad_gr_Click);
    // Sizes the pane and sizer from the initial m_panewidth before any resize event arrives.
    apply_panewidth();
}

void MainForm::apply_panewidth()
{
    // The pane is the browser width plus a 135-twip splitter, so the sizer sits just right of the
    // container.
    const int sizer_w = twips_px_round(135);
    const int left = twips_px_round(m_panewidth);
    m_pane->setFixedWidth(left + sizer_w);
    m_sizer->setGeometry(left, 0, sizer_w, m_pane->height());
    layout_container();
}

namespace {
// The width a button needs for its caption: the style's minimum width of
// push buttons would push "Overview" past the edge of a narrow pane.
int caption_width(const QPushButton *b)
{
    // Text advance plus a fixed 16 pixels; layout_container takes the larger of this and the
    // button's twip width.
    return b->fontMetrics().horizontalAdvance(b->text()) + 16;
}
} // namespace

void MainForm::layout_container()
{
    // Does nothing until the pane and the container exist.
    if (!m_pane || !m_container)
        return;
    // While the diagnostics panel shows, its preferred height is taken from the bottom of the
    // pane, and the container shrinks by that much.
    const int diag_h = m_diag->isVisible() ? m_diag->sizeHint().height() : 0;
    // The container leaves 50 twips at the bottom; a pane no taller than that keeps the
    // container's current height instead of going negative.
    const int h = m_pane->height() > twips_px_round(50) ? m_pane->height() - twips_px_round(50) - diag_h : m_container->height();
    m_container->setGeometry(0, 0, qMax(1, twips_px_round(m_panewidth)), qMax(1, h));
    // Re-placed on every relayout so the sizer's height follows the pane.
    m_sizer->setGeometry(twips_px_round(m_panewidth), 0, twips_px_round(135), m_pane->height());
    if (diag_h)
        m_diag->setGeometry(0, m_pane->height() - diag_h, twips_px_round(m_panewidth), diag_h);

    const int cw = m_container->width(), ch = m_container->height();
    const int bh = qMax(twips_px_round(255), m_show_hide->sizeHint().height());
    m_qk_label->setGeometry(twips_px_round(60), twips_px_round(60), qMax(twips_px_round(1000), m_qk_label->sizeHint().width()), m_qk_label->sizeHint().height());
    // Each control gets its twip position or, if the font makes its neighbour wider, a few pixels
    // past that neighbour. With a 1000-twip label whose text needs more room, Hide moves to the
    // end of that text plus 4 pixels.
    const int show_x = qMax(twips_px_round(1140), m_qk_label->x() + m_qk_label->sizeHint().width() + 4);
    const int show_w = qMax(twips_px_round(615), caption_width(m_show_hide));
    m_show_hide->setGeometry(show_x, twips_px_round(30), show_w, bh);
    m_overview->setGeometry(qMax(twips_px_round(1800), show_x + show_w + 4), twips_px_round(30), qMax(twips_px_round(915), caption_width(m_overview)), bh);
    const int top_line = qMax(twips_px_round(300), twips_px_round(30) + bh + 2);
    m_line_top->setGeometry(0, top_line, qMax(1, cw - twips_px_round(100)), 2);
    const int tree_top = qMax(twips_px_round(360), top_line + 4);
    // Under the tree: the Add row, as high as its buttons are in this font.
    const int below = qMax(twips_px_round(800) - twips_px_round(360), twips_px_round(100) + bh);
    const int tree_h = qMax(1, ch - tree_top - below);
    m_tree->setGeometry(twips_px_round(60), tree_top, qMax(1, cw - twips_px_round(100)), tree_h);
    const int add_y = m_tree->geometry().bottom() + 1 + twips_px_round(100);
    m_line_bottom->setGeometry(0, add_y - twips_px_round(60), qMax(1, cw - twips_px_round(100)), 2);
    m_add_label->setGeometry(twips_px_round(60), add_y, m_add_label->sizeHint().width(), bh);
    // All three Add buttons share one width, the largest of 795 twips and the System and Group
    // captions; Site keeps its third slot even while hidden.
    const int bw = qMax(twips_px_round(795), qMax(caption_width(m_add_system), caption_width(m_add_group)));
    const int bx = m_add_label->x() + m_add_label->width() + 6;
    m_add_system->setGeometry(bx, add_y, bw, bh);
    m_add_group->setGeometry(bx + bw + 4, add_y, bw, bh);
    m_add_site->setGeometry(bx + 2 * (bw + 4), add_y, bw, bh);
}

bool MainForm::drag_sizer_to(int left_twips)
{
    // Limits in twips: the pane stays at least 1000 wide and at least 1000 short of the window's
    // width. With a 12000-twip window, 1000..10999 is taken; anything else returns false with
    // nothing changed.
    const int window_tw = width() * kTwipsPerPixel;
    if (left_twips < 1000 || left_twips >= window_tw - 1000)
        return false;
    m_panewidth = left_twips;
    apply_panewidth();
    return true;
}

void MainForm::sizer_released()
{
    // The labels are padded to the new width at the next refresh.
    m_st.data_changed = 1;
    // The refresh timer then redraws the group and, while QuickKeys are shown, relabels the tree
    // and clears data_changed.
    m_timer2.start();
}

void MainForm::add_editor(QWidget *w)
{
    if (!w)
        return;
    // Qt::Widget turns a top-level editor window into an embedded child of the client area.
    w->setParent(m_client);
    w->setWindowFlags(Qt::Widget);
    m_client_layout->addWidget(w, 0, 0);
    // Added hidden; laatzien and the View commands decide which editor shows.
    w->hide();
    // The editor's own bar stays hidden; its menus show in this window's bar.
    if (auto *bar = w->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->hide();
        // The filters on the bar and the editor report show, hide and action changes to
        // eventFilter, which rebuilds this window's bar.
        bar->installEventFilter(this);
        m_editor_bars.push_back({w, bar});
        w->installEventFilter(this);
    }
}

void MainForm::update_menu_bar()
{
    QMenuBar *own = m_own_bar;
    if (!own)
        return;
    // The first registered editor visible with this window supplies the menus; with none, this
    // window's own list recorded by build_menus is used.
    QList<QAction *> want = m_main_menus;
    for (const EditorBar &e : m_editor_bars)
        if (e.editor && e.bar && e.editor->isVisibleTo(this)) {
            want = e.bar->actions();
            break;
        }
    // When the same list is already there, the bar is left alone, which keeps the filter's
    // frequent calls cheap.
    if (own->actions() == want)
        return;
    // The same QAction objects are shared between the bars, so triggering one here runs the
    // editor's own handler.
    for (QAction *a : own->actions())
        own->removeAction(a);
    own->addActions(want);
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Menu-related events from a tracked editor or its bar resync this window's bar; the event is
    // still passed on.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        for (const EditorBar &e : m_editor_bars)
            if (watched == e.editor || watched == e.bar) {
                update_menu_bar();
                break;
            }
        break;
    default:
        break;
    }
    if ((watched == m_pane || watched == m_container) && event->type() == QEvent::Resize)
        layout_container();
    // A double click on QuickKeys: or Add: opens the per-QuickKey overview, then shows the
    // diagnostics panel and relayouts to make room; the click is consumed. The panel shows even
    // when the overview refuses because a live window is open.
    if ((watched == m_qk_label || watched == m_add_label) && event->type() == QEvent::MouseButtonDblClick) {
        qview_per_quickkey_Click();
        m_diag->show();
        layout_container();
        return true;
    }
    // A press anywhere on the bottom strip or the notice opens the support page and is consumed.
    if ((watched == m_bottom || watched == m_notice) && event->type() == QEvent::MouseButtonPress) {
        open_support_page();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // If the window's top has gone more than 200 twips above the screen, it is moved back down to
    // 100 twips.
    if (y() * kTwipsPerPixel < -200)
        move(x(), twips_px_round(100));
    layout_container();
}

// ---------------------------------------------------------------- menus

QAction *MainForm::action(const QString &name) const
{
    // Recursive search by object name over this window's children, including the tree menu
    // parented here; it returns the first match, or null.
    return findChild<QAction *>(name);
}

void MainForm::build_menus()
{
    // Makes an action named for lookup by action(), with an optional shortcut; a null slot leaves
    // it unconnected here, for freq_command or a lambda to wire.
    auto add = [this](QMenu *menu, const QString &name, const QString &caption, void (MainForm::*slot)(),
                      const QKeySequence &key = QKeySequence()) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_file"));
    QMenu *newm = file->addMenu(QStringLiteral("New"));
    newm->setObjectName(QStringLiteral("mnu_new"));
    add(newm, QStringLiteral("mnu_newconv"), QStringLiteral("Conv. System"), &MainForm::add_newsys);
    add(newm, QStringLiteral("mnu_newtrunk"), QStringLiteral("Trunk System"), &MainForm::add_newtrunk);
    QAction *race = add(newm, QStringLiteral("mnu_newrace"), QStringLiteral("Race System"), nullptr);
    race->setVisible(false);
    add(newm, QStringLiteral("mnu_newgroup"), QStringLiteral("Group"), &MainForm::ad_gr_Click);
    file->addSeparator();
    // The system file and profile commands are the channel editor's.
    freq_command(add(file, QStringLiteral("mnu_quicksave"), QStringLiteral("Quick Save All Systems"), nullptr), &FormFreq::quick_save);
    file->addSeparator();
    freq_command(add(file, QStringLiteral("mnu_open_sys"), QStringLiteral("Open System"), nullptr), &FormFreq::tabopen_Click);
    freq_command(add(file, QStringLiteral("mnu_save_sys"), QStringLiteral("Save System"), nullptr), &FormFreq::savenu_Click);
    freq_command(add(file, QStringLiteral("mnu_saveas_sys"), QStringLiteral("Save System As"), nullptr), &FormFreq::tabsaveas_Click);
    freq_command(add(file, QStringLiteral("mnu_close_sys"), QStringLiteral("Close System"), nullptr), &FormFreq::cls_sys_Click);
    file->addSeparator();
    freq_command(add(file, QStringLiteral("open_prof"), QStringLiteral("Open Profile"), nullptr), &FormFreq::open_prof_Click);
    freq_command(add(file, QStringLiteral("save_prof"), QStringLiteral("Save Profile"), nullptr), &FormFreq::save_prof_Click);
    freq_command(add(file, QStringLiteral("save_prof_as"), QStringLiteral("Save Profile As"), nullptr), &FormFreq::save_prof_ass_Click);
    freq_command(add(file, QStringLiteral("cls_prof"), QStringLiteral("Close profile"), nullptr), &FormFreq::close_prof_Click);
    file->addSeparator();
    freq_command(add(file, QStringLiteral("cs_syst"), QStringLiteral("Close All Systems"), nullptr), &FormFreq::cs_syst_Click);
    QMenu *imp = file->addMenu(QStringLiteral("Import"));
    imp->setObjectName(QStringLiteral("mnu_import"));
    add(imp, QStringLiteral("imp_csv"), QStringLiteral("CSV Files"), &MainForm::csv_import_Click);
    freq_command(add(imp, QStringLiteral("imp_btm"), QStringLiteral("MEM batch import"), nullptr), &FormFreq::imp_btm_Click);
    QAction *uasd = add(imp, QStringLiteral("imp_usad"), QStringLiteral("UASD Files"), nullptr);
    QAction *uasd_batch = add(imp, QStringLiteral("imp_uasdbatch"), QStringLiteral("UASD Files Batch "), nullptr);
    // Both UASD imports first show the browser pane and the channel editor, hiding the other
    // editors, then run the command if the editor exists.
    const std::pair<QAction *, void (FormFreq::*)()> uasd_imports[] = {{uasd, &FormFreq::imp_usad_Click},
                                                                         {uasd_batch, &FormFreq::imp_uasdbatch_Click}};
    for (const auto &[a, command] : uasd_imports)
        connect(a, &QAction::triggered, this, [this, command = command] {
            m_pane->show();
            hide_child_windows();
            show_channel_editor();
            if (m_freq)
                (m_freq->*command)();
        });
    file->addSeparator();
    add(file, QStringLiteral("mnu_profcreator"), QStringLiteral("Profile Creator"), &MainForm::profcreator_Click);
    add(file, QStringLiteral("mnu_clear_backup"), QStringLiteral("Clear All Backup Files"), &MainForm::clear_backups_Click);
    add(file, QStringLiteral("mnu_newsys"), QStringLiteral("Create System(s)"), &MainForm::create_systems_Click);
    file->addSeparator();
    add(file, QStringLiteral("mnu_exit"), QStringLiteral("Exit"), &MainForm::mnu_exit_Click);

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnu_view"));
    // The two View marks work as a pair: set_view_checks keeps one of them checked, System Editor
    // first.
    m_vw_sysed = add(view, QStringLiteral("vw_sysed"), QStringLiteral("System Editor"), &MainForm::vw_sysed_Click);
    m_vw_cfed = add(view, QStringLiteral("vw_cfed"), QStringLiteral("Configuration Editor"), &MainForm::vw_cfed_Click);
    m_vw_sysed->setCheckable(true);
    m_vw_cfed->setCheckable(true);
    m_vw_sysed->setChecked(true);

    // Titled with the scanner model; FreqHost::set_scanner_titles can retitle it later.
    m_scanner_menu = bar->addMenu(m_st.edition.scanner_model());
    m_scanner_menu->setObjectName(QStringLiteral("mnu_bc"));
    add(m_scanner_menu, QStringLiteral("mnu_read"), QStringLiteral("Read Data"), &MainForm::mnu_read_Click, Qt::Key_F5);
    add(m_scanner_menu, QStringLiteral("mnu_send"), QStringLiteral("Send Data"), &MainForm::mnu_send_Click, Qt::Key_F6);
    m_scanner_menu->addSeparator();
    add(m_scanner_menu, QStringLiteral("mnu_bands"), QStringLiteral("BandScope"), &MainForm::mnu_bands_Click);
    add(m_scanner_menu, QStringLiteral("vc_1"), QStringLiteral("Virtual Control"), &MainForm::vc_1_Click, Qt::Key_F12);
    m_scanner_menu->addSeparator();
    add(m_scanner_menu, QStringLiteral("comset"), QStringLiteral("RS232 &Communication Setup"), &MainForm::comset_Click);

    QMenu *setup = bar->addMenu(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("mnu_setup"));
    add(setup, QStringLiteral("set_slof"), QStringLiteral("Search L/O Frequencies"), &MainForm::set_slof_Click);
    add(setup, QStringLiteral("mnu_softset"), QStringLiteral("Software Options"), &MainForm::softset_Click);
    QMenu *qk = setup->addMenu(QStringLiteral("QuickKeys"));
    qk->setObjectName(QStringLiteral("mnu_quickkeys"));
    add(qk, QStringLiteral("mnu_qview"), QStringLiteral("Overview Per System"), &MainForm::Command2_Click);
    add(qk, QStringLiteral("mnu_qviews"), QStringLiteral("Overview Per QuickKey"), &MainForm::qview_per_quickkey_Click);
    add(qk, QStringLiteral("mnu_sysqkeys"), QStringLiteral("System Quickkey Status"), &MainForm::sysqkeys_Click);
    add(qk, QStringLiteral("mnu_cls_allkeys"), QStringLiteral("Clear All System Quickkeys"), &MainForm::mnu_cls_allkeys_Click);

    QMenu *inet = bar->addMenu(QStringLiteral("&Internet"));
    inet->setObjectName(QStringLiteral("mnu_internet"));
    add(inet, QStringLiteral("mnu_rr"), QStringLiteral("RadioReference"), &MainForm::radioreference_Click);
    add(inet, QStringLiteral("mnu_fcc"), QStringLiteral("FCC lookup"), &MainForm::fcclook_Click);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_help"));
    add(help, QStringLiteral("check_upd"), QStringLiteral("Check for Updates"), &MainForm::check_upd_Click);
    add(help, QStringLiteral("mnu_manual"), QStringLiteral("Open Software Manual"), &MainForm::open_manual);
    add(help, QStringLiteral("mn_about"), QStringLiteral("About"), &MainForm::mn_about_Click);

    // "Tree": not on the menu bar; the system browser's pop-up menu.
    m_tree_menu = new QMenu(QStringLiteral("Tree"), this);
    m_tree_menu->setObjectName(QStringLiteral("mnu_tree"));
    QMenu *t = m_tree_menu;
    add(t, QStringLiteral("tree_rename_group"), QStringLiteral("Rename Group"), nullptr);
    QAction *edit_groups = add(t, QStringLiteral("tree_edit_groups"), QStringLiteral("Edit Groups"), nullptr);
    connect(edit_groups, &QAction::triggered, this, [this] {
        // The Setup/Enable Groups dialog: not for a race system, not while a live window holds the port.
        if (m_st.syst_class == 2 || m_st.live_open)
            return;
        if (m_freq)
            m_freq->setup_groups();
    });
    add(t, QStringLiteral("tree_add_group"), QStringLiteral("Add Group"), &MainForm::ad_gr_Click);
    freq_command(add(t, QStringLiteral("tree_delete_group"), QStringLiteral("Delete Group"), nullptr), &FormFreq::del_groupie);
    t->addSeparator();
    add(t, QStringLiteral("tree_copy_group"), QStringLiteral("Copy Group"), nullptr);
    add(t, QStringLiteral("tree_paste_group"), QStringLiteral("Paste group"), nullptr);
    for (const char *hidden : {"Copy Multi Groups", "Paste Multi Groups"}) {
        QAction *a = add(t, QString(), QString::fromLatin1(hidden), nullptr);
        a->setVisible(false);
    }
    add(t, QStringLiteral("tree_copy_system"), QStringLiteral("Copy System"), nullptr);
    add(t, QStringLiteral("tree_paste_system"), QStringLiteral("Paste System"), nullptr);
    t->addSeparator();
    QAction *newgroup = add(t, QStringLiteral("tree_new_group"), QStringLiteral("New Group"), nullptr);
    newgroup->setVisible(false);
    add(t, QStringLiteral("tree_new_system"), QStringLiteral("Add/New System"), nullptr);
    freq_command(add(t, QStringLiteral("tree_delete_system"), QStringLiteral("Delete System"), nullptr), &FormFreq::cls_sys_Click);
    t->addSeparator();
    add(t, QStringLiteral("tree_sort_name"), QStringLiteral("Sort Systems By Name"), nullptr);
    QMenu *sortby = t->addMenu(QStringLiteral("Sort Systems By"));
    sortby->setObjectName(QStringLiteral("tree_sort_by"));
    add(sortby, QStringLiteral("tree_sort_qk"), QStringLiteral("QuickKey"), nullptr);
    add(sortby, QStringLiteral("tree_sort_qk_scanner"), QStringLiteral("QuickKey (Duvuvo)"), nullptr);
    QMenu *sortcar = t->addMenu(QStringLiteral("Sort Car by"));
    sortcar->setObjectName(QStringLiteral("tree_sort_car"));
    sortcar->menuAction()->setVisible(false);
    m_autosort = add(t, QStringLiteral("tree_autosort"), QStringLiteral("AutoSort By Name"), nullptr);
    m_autosort->setCheckable(true);
    m_autosort->setChecked(true);
    QAction *autosort_qk = add(t, QStringLiteral("tree_autosort_qk"), QStringLiteral("AutoSort By QuickKey"), nullptr);
    autosort_qk->setVisible(false);
    add(t, QStringLiteral("tree_qkey_name"), QStringLiteral("Copy Qkey in SystemName"), nullptr);
    t->addSeparator();
    add(t, QStringLiteral("tree_collapse"), QStringLiteral("Collapse All"), &MainForm::collapse_all);
    add(t, QStringLiteral("tree_expand"), QStringLiteral("Expand All"), &MainForm::expand_all);

    // Each action already under this window that has a caption gets the caption as its tooltip;
    // actions created later do not.
    for (QAction *a : findChildren<QAction *>())
        if (!a->text().isEmpty())
            a->setToolTip(a->text());
    // Recorded last, after every menu exists: update_menu_bar restores this list when no editor is
    // showing, and it returns early while m_own_bar is still null.
    m_own_bar = bar;
    m_main_menus = bar->actions();
}

void MainForm::freq_command(QAction *a, void (FormFreq::*command)())
{
    // The channel editor is looked up at trigger time, so actions made before it exists work once
    // it does and do nothing without it.
    connect(a, &QAction::triggered, this, [this, command] {
        if (m_freq)
            (m_freq->*command)();
    });
}

void MainForm::set_tree_menu_for(const QString &kind)
{
    // Kind "GROUP" enables the group commands and disables New and Delete System; any other kind
    // does the reverse. Edit Groups is only ever enabled here.
    const bool group = kind == QLatin1String("GROUP");
    for (const char *name : {"tree_rename_group", "tree_copy_group"})
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setEnabled(group);
    if (group)
        if (QAction *a = action(QStringLiteral("tree_edit_groups")))
            a->setEnabled(true);
    for (const char *name : {"tree_new_system", "tree_delete_system"})
        if (QAction *a = action(QString::fromLatin1(name)))
            a->setEnabled(!group);
}

// False until build_menus has made the action.
bool MainForm::autosort_checked() const { return m_autosort && m_autosort->isChecked(); }

void MainForm::set_profiel(const QString &path)
{
    // Setting the same path does nothing; any other path, empty included, sets the title from the
    // edition's profile caption.
    if (path == m_profiel)
        return;
    m_profiel = path;
    setWindowTitle(m_st.edition.profile_caption(path));
}

QString MainForm::notice_text() const { return m_notice->text(); }

void MainForm::set_notice_text(const QString &text) { m_notice->setText(text); }

// ---------------------------------------------------------------- views

void MainForm::hide_child_windows()
{
    // The pastel window is closed and the editors only hidden; null ones are skipped.
    if (m_pastel)
        m_pastel->close();
    for (QWidget *w : std::initializer_list<QWidget *>{m_general, m_freq, m_index, m_closecall, m_clip, m_inet})
        if (w)
            w->hide();
}

void MainForm::laatzien(int view)
{
    hide_child_windows();
    QWidget *w = nullptr;
    // View 3 shows FormGeneral, 2 and 12 show FormCloseCall (created on first use), and 7 shows
    // the channel editor; any other value leaves all hidden.
    if (view == 3)
        w = m_general;
    else if (view == 2 || view == 12)
        w = form_closecall();
    else if (view == 7)
        w = m_freq;
    if (w)
        w->show();
}

void MainForm::show_channel_editor()
{
    // Unlike laatzien, only FormGeneral is hidden; other editors keep their state.
    if (m_general)
        m_general->hide();
    if (m_freq)
        m_freq->show();
}

void MainForm::set_view_checks(bool system_editor)
{
    // The system parameters window carries the same marks in its View menu.
    m_vw_sysed->setChecked(system_editor);
    m_vw_cfed->setChecked(!system_editor);
    if (m_general) {
        if (QAction *a = m_general->findChild<QAction *>(QStringLiteral("mn_sedt")))
            a->setChecked(system_editor);
        if (QAction *a = m_general->findChild<QAction *>(QStringLiteral("mn_cfg")))
            a->setChecked(!system_editor);
    }
}

void MainForm::vw_sysed_Click()
{
    m_pane->show();
    // A checkable QAction toggles itself before triggered fires, so a click on the already checked
    // mark unchecks it. The else branch puts the check back, and only the switch from unchecked to
    // checked changes the view.
    if (m_vw_cfed->isChecked()) {
        set_view_checks(true);
        m_container->show();
    } else {
        m_vw_sysed->setChecked(true);
    }
}

void MainForm::vw_cfed_Click()
{
    m_pane->hide();
    if (m_vw_sysed->isChecked()) {
        set_view_checks(false);
        // Switching shows view 12, the FormCloseCall window, alone.
        laatzien(12);
    } else {
        m_vw_cfed->setChecked(true);
    }
}

// ---------------------------------------------------------------- commands

void MainForm::mnu_exit_Click()
{
    // The com396 window is unloaded before the main window closes, and closing only hides the main
    // window.
    if (forms::is_loaded(QStringLiteral("com396")))
        unload_form_by_name(QStringLiteral("com396"));
    close();
}

void MainForm::mnu_read_Click() { run_read_data(*this); }

void MainForm::mnu_send_Click() { run_send_data(*this); }

void MainForm::mnu_bands_Click()
{
    // Any open window of these names is unloaded first, and vc_closing is reset before the new
    // window is made.
    for (const char *name : {"com396", "lcd396", "frm_bandscope"})
        unload_form_by_name(QString::fromLatin1(name));
    m_st.vc_closing = 0;
    auto *w = new FrmBandscope(m_st, this);
    // Qt::Window makes it a separate top-level window, still owned by the main window and deleted
    // with it.
    w->setWindowFlag(Qt::Window);
    w->show();
}

void MainForm::vc_1_Click()
{
    for (const char *name : {"com396", "lcd396", "Form1"})
        unload_form_by_name(QString::fromLatin1(name));
    m_st.vc_closing = 0;
    auto *w = new Lcd396(m_st, this);
    w->setWindowFlag(Qt::Window);
    w->show();
}

void MainForm::comset_Click()
{
    if (m_freq)
        m_freq->comset_Click();
}

void MainForm::set_slof_Click()
{
    // Refused while a live window is open; the same guard stands before most dialogs below.
    if (m_st.live_open)
        return;
    // Runs modal and is destroyed when exec returns.
    LoEditor(m_st, this).exec();
}

void MainForm::softset_Click()
{
    if (m_st.live_open)
        return;
    SoftSet dlg(m_st, this);
    // The dialog reports the data folder it shows, and show_datadir writes it into FormGeneral's
    // Label7.
    dlg.on_datadir_shown = [this](const QString &p) { show_datadir(p); };
    dlg.exec();
}

void MainForm::mnu_cls_allkeys_Click()
{
    const ui::Answer a = ui::msgbox(QStringLiteral("This will clear all assigned system quickkeys.") + QStringLiteral("Are you sure?"),
                                    ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral(" "), this);
    if (a != ui::Answer::Yes)
        return;
    clear_sysqkeys(m_st);
    // The tree labels show QuickKeys only while quickkey_labels is 1, so only then are they
    // redrawn.
    if (m_st.quickkey_labels == 1)
        refresh_tree_labels();
    // The system parameters window's quick-key list goes to "None" with that window.
}

void MainForm::clear_backups_Click()
{
    const ui::Answer a = ui::msgbox(QStringLiteral("All automatic backup files in: ") + m_st.dirs.backup_dir
                                        + QStringLiteral(" will be deleted and lost. Are you sure?"),
                                    ui::Buttons::YesNo, ui::Icon::Critical, QString(), this);
    if (a != ui::Answer::Yes)
        return;
    startup::clear_backup_folders(m_st.dirs);
}

// Timer8 is single-shot: the update check runs once, one update_fetch period after the click.
void MainForm::check_upd_Click() { m_timer8.start(); }

void MainForm::mn_about_Click()
{
    if (m_st.live_open)
        return;
    AboutWindow about(m_st, this);
    about.exec();
}

// Dereferences the settings store, so m_st.settings must be set.
void MainForm::open_support_page() { shell::open_url(QUrl(update::support_url(*m_st.settings))); }

void MainForm::open_manual()
{
    open_document(folders::join(m_st.dirs.program, QStringLiteral("zek396.pdf")), QStringLiteral("software manual"),
                  this);
}

void MainForm::radioreference_Click()
{
    if (m_st.live_open)
        return;
    // A window found by object name is reused and brought to the front instead of a second one
    // being built.
    QWidget *w = forms::find_form(QStringLiteral("FrmImportRR"));
    if (!w) {
        auto *rr = new FrmImportRR(m_st, this);
        xmlpage::SystemTarget xml;
        xml.tree_keys = [this] { return m_tree->keys(); };
        xml.add_node = [this](const QString &parent, const QString &key, const QString &text, int picture,
                              int selected) { m_tree->add_node(parent, key, text, picture, selected); };
        // A system made with a System QuickKey: the system parameters window counts it.
        xml.quickkeys_changed = [this] {
            if (m_general)
                m_general->refresh_quickkey_picker();
        };
        // The host gets a free system slot, a tree node adder and the XML target. The lambdas
        // capture this; as a child of this window, the import window is deleted with it.
        rr->set_host({[this] { return free_system_index(); },
                      [this](const webdb::TreeNode &n) {
                          m_tree->add_node(n.parent_key, n.key, n.text, n.picture, n.selected_picture);
                      },
                      std::move(xml)});
        w = rr;
        w->setWindowFlag(Qt::Window);
    }
    w->show();
    w->raise();
}

void MainForm::fcclook_Click() { open_fcclook(m_st, this); }

void MainForm::csv_import_Click()
{
    if (m_st.live_open)
        return;
    run_csv_mapper(m_st, this);
}

void MainForm::profcreator_Click()
{
    if (m_st.live_open)
        return;
    run_profile_creator(m_st, this);
}

void MainForm::create_systems_Click() { run_system_creator(); }

void MainForm::qview_per_quickkey_Click()
{
    if (m_st.live_open)
        return;
    run_qviews(m_st, this);
}

void MainForm::sysqkeys_Click()
{
    if (m_st.live_open)
        return;
    run_sysqkeys_dialog(m_st, this);
}

void MainForm::Command1_Click()
{
    // quickkey_labels 0 means plain labels and the caption Show; 1 means QuickKey labels and the
    // caption Hide. refresh_tick reads the caption, not the flag.
    if (m_st.quickkey_labels == 0) {
        m_st.quickkey_labels = 1;
        refresh_tree_labels();
        m_show_hide->setText(QStringLiteral("Hide"));
    } else {
        m_st.quickkey_labels = 0;
        plain_tree_labels();
        m_show_hide->setText(QStringLiteral("Show"));
    }
}

void MainForm::Command2_Click()
{
    // bewaar_fdata and bewaar_global run on cur_syst first when it is a system slot, so the
    // overview works on what they store.
    if (tree::is_system_slot(m_st, m_st.cur_syst)) {
        bewaar_fdata(m_st.cur_syst);
        bewaar_global(m_st.cur_syst);
    }
    m_qview_single = 0;
    run_qview(m_st, this, m_qview_single);
    open_system_params(1);
    refresh_tree_labels();
    // After the overview the QuickKey labels are forced on, whatever the button said before.
    m_st.quickkey_labels = 1;
    m_show_hide->setText(QStringLiteral("Hide"));
}

void MainForm::show_datadir(const QString &path)
{
    if (m_general && m_general->Label7())
        m_general->Label7()->setText(path);
}

void MainForm::show_window(const QString &name)
{
    // show_editor_dialog gets the first chance; a true return means it handled the name.
    if (show_editor_dialog(name))
        return;
    // Names not listed below are ignored.
    if (name == QLatin1String("softset")) {
        softset_Click();
    } else if (name == QLatin1String("setup_datadir")) {
        if (m_st.live_open)
            return;
        SetupDatadir dlg(m_st, this);
        dlg.on_datadir_shown = [this](const QString &p) { show_datadir(p); };
        dlg.exec();
    } else if (name == QLatin1String("FrmImportRR")) {
        radioreference_Click();
    } else if (name == QLatin1String("fcclook")) {
        fcclook_Click();
    } else if (name == QLatin1String("csvimport")) {
        run_csv_mapper(m_st, this); // the channel editor's command opens it even while live
    } else if (name == QLatin1String("exportcsv")) {
        if (m_freq) {
            ExportGroups groups;
            // The export sees every tab's grid and whether that tab is shown, plus the current
            // group as the active one.
            for (int i = 0; i < FormFreq::kTabCount; ++i) {
                groups.grids.push_back(m_freq->group_grid(i));
                groups.shown.push_back(m_freq->tab_visible(i));
            }
            groups.active = m_st.cur_group;
            run_exportcsv(m_st, std::move(groups), this);
        }
    } else if (name == QLatin1String("trawlix")) {
        show_trawlex(this);
    } else if (name == QLatin1String("csvfile")) {
        if (m_freq)
            run_netrawl(m_st, m_freq->group_grid(m_st.cur_group), this);
    } else if (name == QLatin1String("profcreator")) {
        profcreator_Click();
    } else if (name == QLatin1String("qviews")) {
        qview_per_quickkey_Click();
    } else if (name == QLatin1String("form_sysqkeys")) {
        sysqkeys_Click();
    } else if (name == QLatin1String("lo_editor")) {
        set_slof_Click();
    } else if (name == QLatin1String("banknamen")) {
        if (m_freq)
            m_freq->setup_groups();
    } else if (name == QLatin1String("comsetup")) {
        if (!m_st.live_open)
            Comsetup(m_st, this).exec();
    }
    // The other dialogs come with the parts that own them.
}

void MainForm::browser_toggled(bool on)
{
    // Off parks the width once and shrinks the pane to 10 twips, below drag_sizer_to's 1000-twip
    // floor, since apply_panewidth sets no limit; on restores the parked width. With width 3000,
    // the sequence off, off, on leaves 3000 and nothing parked, because the second off finds 3000
    // already parked.
    if (!on) {
        if (m_parked_panewidth == 0)
            m_parked_panewidth = m_panewidth;
        m_panewidth = 10;
        apply_panewidth();
    } else if (m_parked_panewidth > 0) {
        m_panewidth = m_parked_panewidth;
        m_parked_panewidth = 0;
        apply_panewidth();
    }
}

FreqHost MainForm::freq_host()
{
    // A bundle of callbacks the channel editor calls instead of reaching into this window; each
    // captures this, and fill_file_host adds more.
    FreqHost h;
    h.add_newsys = [this] { add_newsys(); };
    h.add_newtrunk = [this] { add_newtrunk(); };
    h.ad_gr_Click = [this] { ad_gr_Click(); };
    h.mnu_exit_Click = [this] { mnu_exit_Click(); };
    h.mnu_read_Click = [this] { mnu_read_Click(); };
    h.mnu_send_Click = [this] { mnu_send_Click(); };
    h.mnu_bands_Click = [this] { mnu_bands_Click(); };
    h.vc_1_Click = [this] { vc_1_Click(); };
    h.vw_cfed_Click = [this] { vw_cfed_Click(); };
    h.set_slof_Click = [this] { set_slof_Click(); };
    h.mnu_cls_allkeys_Click = [this] { mnu_cls_allkeys_Click(); };
    h.check_upd_Click = [this] { check_upd_Click(); };
    h.mn_about_Click = [this] { mn_about_Click(); };
    h.start_refresh_timer = [this] { m_timer2.start(); };
    h.qview_single = [this] { run_qview(m_st, this, 1); };
    h.browser_toggled = [this](bool on) { browser_toggled(on); };
    h.set_main_caption = [this](const QString &c) { setWindowTitle(c); };
    h.profiel = [this] { return m_profiel; };
    h.set_scanner_titles = [this](const QString &t) { m_scanner_menu->setTitle(t); };
    h.show_window = [this](const QString &name) { show_window(name); };
    fill_file_host(h);
    return h;
}

FormGeneralLinks MainForm::general_links()
{
    // Callbacks for FormGeneral; each one that needs the channel editor checks for it at call
    // time.
    FormGeneralLinks l;
    l.relabel = [this](int slot) { relabel_system_node(slot); };
    l.edit_bandplan = [this] {
        if (m_freq)
            m_freq->edit_bandplan();
    };
    // Renames column 0 of the system's tree node when that node is found; a missing node is
    // ignored.
    l.node_text = [this](int slot, const QString &text) {
        if (QTreeWidgetItem *item = m_tree->find(tree::system_key(slot)))
            item->setText(0, text);
    };
    l.set_system_icons = [this] { set_system_icons(); };
    l.layout_change = [this](int cls) {
        if (m_freq)
            m_freq->set_layout(cls);
    };
    l.play_tone = [this](int n) {
        if (m_freq)
            m_freq->playme(n);
    };
    l.command = [this](const QString &name) { general_command(name); };
    return l;
}

void MainForm::general_command(const QString &name)
{
    using Own = void (MainForm::*)();
    // Built once, on the first call. A name is matched exactly against this window's commands
    // first, then the channel editor's (run only while it exists), then easysys; an unknown name
    // does nothing.
    static const QHash<QString, Own> own = {
        {QStringLiteral("add_newsys"), &MainForm::add_newsys},
        {QStringLiteral("add_newtrunk"), &MainForm::add_newtrunk},
        {QStringLiteral("ad_gr_Click"), &MainForm::ad_gr_Click},
        {QStringLiteral("profcreator_Click"), &MainForm::profcreator_Click},
        {QStringLiteral("mnu_exit_Click"), &MainForm::mnu_exit_Click},
        {QStringLiteral("vw_sysed_Click"), &MainForm::vw_sysed_Click},
        {QStringLiteral("vw_cfed_Click"), &MainForm::vw_cfed_Click},
        {QStringLiteral("mnu_read_Click"), &MainForm::mnu_read_Click},
        {QStringLiteral("mnu_send_Click"), &MainForm::mnu_send_Click},
        {QStringLiteral("mnu_bands_Click"), &MainForm::mnu_bands_Click},
        {QStringLiteral("vc_1_Click"), &MainForm::vc_1_Click},
        {QStringLiteral("comset_Click"), &MainForm::comset_Click},
        {QStringLiteral("set_slof_Click"), &MainForm::set_slof_Click},
        {QStringLiteral("softset_Click"), &MainForm::softset_Click},
        {QStringLiteral("Command2_Click"), &MainForm::Command2_Click},
        {QStringLiteral("qview_per_quickkey_Click"), &MainForm::qview_per_quickkey_Click},
        {QStringLiteral("sysqkeys_Click"), &MainForm::sysqkeys_Click},
        {QStringLiteral("mnu_cls_allkeys_Click"), &MainForm::mnu_cls_allkeys_Click},
        {QStringLiteral("radioreference_Click"), &MainForm::radioreference_Click},
        {QStringLiteral("fcclook_Click"), &MainForm::fcclook_Click},
        {QStringLiteral("check_upd_Click"), &MainForm::check_upd_Click},
        {QStringLiteral("open_manual"), &MainForm::open_manual},
        {QStringLiteral("mn_about_Click"), &MainForm::mn_about_Click},
    };
    using Freq = void (FormFreq::*)();
    static const QHash<QString, Freq> freq = {
        {QStringLiteral("quick_save"), &FormFreq::quick_save},
        {QStringLiteral("tabopen_Click"), &FormFreq::tabopen_Click},
        {QStringLiteral("savenu_Click"), &FormFreq::savenu_Click},
        {QStringLiteral("tabsaveas_Click"), &FormFreq::tabsaveas_Click},
        {QStringLiteral("cls_sys_Click"), &FormFreq::cls_sys_Click},
        {QStringLiteral("open_prof_Click"), &FormFreq::open_prof_Click},
        {QStringLiteral("save_prof_Click"), &FormFreq::save_prof_Click},
        {QStringLiteral("save_prof_ass_Click"), &FormFreq::save_prof_ass_Click},
        {QStringLiteral("close_prof_Click"), &FormFreq::close_prof_Click},
        {QStringLiteral("cs_syst_Click"), &FormFreq::cs_syst_Click},
    };
    if (const auto it = own.constFind(name); it != own.constEnd()) {
        (this->*(*it))();
    } else if (const auto f = freq.constFind(name); f != freq.constEnd()) {
        if (m_freq)
            (m_freq->*(*f))();
    } else if (name == QLatin1String("easysys")) {
        // Refused while live; m_general is captured by value when the command runs, so the
        // callback reports into that FormGeneral.
        if (!m_st.live_open)
            run_change_all(m_st, this, [gen = m_general](const change_all::Applied &a) { show_in_general(gen, a); });
    }
}

void MainForm::collapse_all()
{
    // Covers every node in the order added, not just the top-level ones.
    for (QTreeWidgetItem *item : m_tree->nodes_in_added_order())
        item->setExpanded(false);
}

void MainForm::expand_all()
{
    for (QTreeWidgetItem *item : m_tree->nodes_in_added_order())
        item->setExpanded(true);
}

// ---------------------------------------------------------------- timers

void MainForm::build_timers()
{
    // The object names let timer(name) find each one.
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer6.setObjectName(QStringLiteral("Timer6"));
    m_timer7.setObjectName(QStringLiteral("Timer7"));
    m_timer5.setObjectName(QStringLiteral("Timer5"));
    m_timer8.setObjectName(QStringLiteral("Timer8"));
    m_timer_diag.setObjectName(QStringLiteral("Timer_diag"));
    // Timer5 and Timer8 fire once per start, and the rest repeat; none is started here.
    m_timer5.setSingleShot(true);
    m_timer8.setSingleShot(true);
    connect(&m_timer2, &QTimer::timeout, this, &MainForm::refresh_tick);
    connect(&m_timer6, &QTimer::timeout, this, &MainForm::autobackup_tick);
    connect(&m_timer7, &QTimer::timeout, this, &MainForm::blink_tick);
    connect(&m_timer5, &QTimer::timeout, this, &MainForm::notice_clear_tick);
    connect(&m_timer8, &QTimer::timeout, this, &MainForm::update_fetch_tick);
    connect(&m_timer_diag, &QTimer::timeout, this, &MainForm::diagnostics_tick);
    // Applies the periods held so far; Application::start passes its own afterwards.
    set_timer_periods(m_periods);
}

void MainForm::set_timer_periods(const MainTimerPeriods &p)
{
    m_periods = p;
    m_timer2.setInterval(timing::ms(p.refresh));
    m_timer6.setInterval(timing::ms(p.autobackup));
    m_timer7.setInterval(timing::ms(p.notice_blink));
    m_timer5.setInterval(timing::ms(p.notice_clear));
    m_timer8.setInterval(timing::ms(p.update_fetch));
    m_timer_diag.setInterval(timing::ms(p.diagnostics));
}

QTimer *MainForm::timer(const QString &name) const
{
    // A linear search over the six timers by object name; const_cast is needed because the method
    // is const and the timers are members.
    for (const QTimer *t : {&m_timer2, &m_timer6, &m_timer7, &m_timer5, &m_timer8, &m_timer_diag})
        if (t->objectName() == name)
            return const_cast<QTimer *>(t);
    return nullptr;
}

void MainForm::refresh_tick()
{
    // Works only after something sets data_changed to 1. The group is redrawn on each such tick of
    // Timer2, but the flag is cleared only while the button reads Hide. With QuickKeys hidden,
    // showgroup therefore repeats every tick until they are shown.
    if (m_st.data_changed != 1)
        return;
    if (m_freq)
        m_freq->showgroup();
    if (m_show_hide->text() == QLatin1String("Hide")) {
        refresh_tree_labels();
        m_st.data_changed = 0;
    }
}

bool MainForm::backup_blocked() const
{
    // Never while the link or a serial dialog works on the image: the backup would
    // store the stale grids over what was just read.
    if (m_st.command_busy > 0 || QApplication::activeModalWidget())
        return true;
    for (const char *name : {"com396", "comsetup", "lo_editor", "form_sysqkeys"})
        if (forms::is_loaded(QString::fromLatin1(name)))
            return true;
    return false;
}

void MainForm::autobackup_tick()
{
    ++m_autosave_ticks;
    // The count is reset only after a backup, so the backup runs on the 31st tick after the last
    // one, or on the first unblocked tick after that.
    if (m_autosave_ticks <= 30 || backup_blocked())
        return; // a blocked backup runs at the first free tick
    automatic_backup();
    m_autosave_ticks = 0;
}

void MainForm::automatic_backup()
{
    // The busy scope covers the whole backup; autobackup is set to 1 during it and to 0
    // afterwards, not back to its earlier value.
    CommandBusyScope busy(m_st);
    m_st.autobackup = 1;
    if (m_backup_action)
        m_backup_action();
    m_st.autobackup = 0;
}

// Each tick flips the notice's visibility, so it blinks with a full cycle of two timer periods.
void MainForm::blink_tick() { m_notice->setVisible(!m_notice->isVisible()); }

void MainForm::notice_clear_tick()
{
    m_timer5.stop();
    m_notice->clear();
    m_timer7.stop();
}

void MainForm::update_fetch_tick()
{
    m_timer8.stop();
    const QUrl url(update::status_url(*m_st.settings));
    http::get(url, http::kTimeoutMs, this, [this](const http::Reply &r) {
        // status_message compares the fetched text with this edition's version; an empty result
        // shows nothing.
        const QString text = update::status_message(r.text, m_st.edition.version_text);
        if (!text.isEmpty())
            ui::msgbox(text, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    });
}

// Refreshes only the active-system field; the other fields change through update_diag.
void MainForm::diagnostics_tick() { m_diag_active->setText(QString::number(m_st.cur_syst)); }

void MainForm::update_diag()
{
    // Copies m_browser_kind, m_browser_group, m_browser_system and m_clicked_position into the
    // panel; the vorigsysteem field is not touched here.
    m_diag_kind->setText(m_browser_kind);
    m_diag_group->setText(m_browser_group);
    m_diag_system->setText(m_browser_system);
    m_diag_focus->setText(QString::number(m_clicked_position));
}
