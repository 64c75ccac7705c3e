/*
 * The band scope window: a settings tab of range, mode and view choices, a graph tab with the live
 * graph, its scale keys and a scrolling waterfall, and a hidden statistics tab. start_update()
 * turns the entered text into a range through scope::compute_range, restarts m_sweep, prepares the
 * waterfall, connects the scanner, sends the search and starts the timer. Each sweep_tick() then
 * feeds received data to m_sweep and redraws graph and waterfall, while m_sweep's end-of-sweep
 * callbacks add a waterfall row. release() runs once, from closeEvent or the destructor: it stops
 * the sweep, saves the settings and gives the port back. ScopePicture and WaterfallView only paint
 * images the window owns and pass mouse x to marker_at().
 */
#include "live/frm_bandscope.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "live/live_controls.h"
#include "core/validators.h"
#include "scanner_link/link_session.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "scanner_link/scope_report.h"
#include "platform/window_registry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

// A picture of the band scope shown at its top left, with the graph's marker
// and threshold lines over it; reports the mouse.
class ScopePicture : public QWidget
{
public:
    // Keeps a pointer to an image it does not own, so the image must outlive the widget. Mouse
    // tracking lets moves without a pressed button reach on_move.
    ScopePicture(const QImage *img, QWidget *parent) : QWidget(parent), m_img(img) { setMouseTracking(true); }
    std::function<void(int x)> on_move;
    // -1 means no marker line; thres_y is drawn only while it lies inside the widget's height.
    int marker_x = -1;
    int thres_y = -1;
    void refresh() { update(); }
    QSize sizeHint() const override { return m_img->size(); }

protected:
    // Paints the image at the origin, then the dotted white marker over the full height and the
    // cyan threshold line across the full width.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, *m_img);
        if (marker_x >= 0) {
            p.setPen(QPen(Qt::white, 0, Qt::DotLine));
            p.drawLine(marker_x, 0, marker_x, height());
        }
        if (thres_y >= 0 && thres_y < height()) {
            p.setPen(QPen(Qt::cyan, 0));
            p.drawLine(0, thres_y, width(), thres_y);
        }
    }
    // Reports x in widget pixels, truncated to an int; the graph and waterfall share one 800-pixel
    // column, so the same x means the same step in both.
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (on_move)
            on_move(static_cast<int>(e->position().x()));
    }
private:
    const QImage *m_img;
};

// The waterfall under the graph, one picture column per screen column; as
// high as the picture (the panel around it scrolls).
class WaterfallView : public QWidget
{
public:
    // WA_OpaquePaintEvent tells Qt this widget paints its whole area itself, so Qt skips clearing
    // it; paintEvent fills the exposed rectangle first for that reason.
    WaterfallView(const scope_render::Waterfall *wf, QWidget *parent) : QWidget(parent), m_wf(wf)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void(int x)> on_move;
    // The height follows the waterfall picture so the surrounding scroll area can reach the whole
    // history.
    void refresh()
    {
        setFixedHeight(m_wf->image().height());
        update();
    }

protected:
    // Copies only the exposed rectangle from the same rectangle of the picture; any part beyond
    // the picture keeps the window colour filled just before.
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), palette().window());
        p.drawImage(e->rect().topLeft(), m_wf->image(), e->rect());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (on_move)
            on_move(static_cast<int>(e->position().x()));
    }

private:
    const scope_render::Waterfall *m_wf;
};

namespace {
// The tip repeats the text because the value labels may be narrowed to 1 pixel and cut their text
// short.
void show_value(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setToolTip(text);
}

// Pixel size of the graph image and its view; redraw_graph() maps the threshold's 0..1024 scale
// onto this height.
constexpr int kGraphW = 800;
constexpr int kGraphH = 280;
// The width the window keeps in its normal state.
constexpr int kWidthTwips = 13320;

} // namespace

// Members are built in order: a live-use session, the scope link over it, then the 800x280 graph
// image. build() must come before load_settings(), which fills the widgets it creates.
FrmBandscope::FrmBandscope(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_st(state), m_session(std::make_unique<LinkSession>(state, LinkSession::Use::Live)),
      m_link(std::make_unique<scope::ScopeLink>(*m_session)), m_graph(kGraphW, kGraphH, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("frm_bandscope"));
    setWindowTitle(QStringLiteral("ZEK BandScope"));
    setAccessibleName(windowTitle());
    // The port is the window's while it is open (a port another window holds
    // is refused at "Start/Update").
    m_session->hold_port();
    build();
    load_settings();
    forms::register_form(this);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &FrmBandscope::sweep_tick);
    // At the end of a sweep the finished graph is drawn into the waterfall first; only then is the
    // waterfall shifted by one with the current time and the sweep count refreshed in the
    // resolution label.
    m_sweep.on_sweep_end_before = [this] { m_wf.draw(m_sweep.graph, m_scale); };
    m_sweep.on_sweep_end_after = [this] {
        m_wf.shift(1, timing::now().time());
        update_resolution();
    };
}

// Goes through release(), whose guard makes a close followed by destruction do the work once.
FrmBandscope::~FrmBandscope() { release(); }

// m_closed is set before the work so a second call returns at once. stop() comes before
// save_settings() and the port is released last.
void FrmBandscope::release()
{
    if (m_closed)
        return;
    m_closed = true;
    stop();
    save_settings();
    m_session->release_port();
}

// Tab order matters: index 1 is the graph tab that start_update() switches to and index 2 is the
// statistics tab hidden at the end.
void FrmBandscope::build()
{
    auto *body = new QWidget(this);
    setCentralWidget(body);
    auto *top = new QVBoxLayout(body);
    top->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    top->addWidget(m_tabs);

    // Settings tab.
    auto *set = new QWidget(m_tabs);
    auto *g = new QGridLayout(set);
    m_opt_startstop = widgets::radio(QStringLiteral("opt_startstop"), QStringLiteral("Start/Stop"), set);
    m_opt_center = widgets::radio(QStringLiteral("opt_centerspan"), QStringLiteral("Center/Span"), set);
    g->addWidget(m_opt_startstop, 0, 0);
    g->addWidget(m_opt_center, 0, 1);
    // Allows only digits, dots and minus signs; the length limit is set per box with
    // kRangeTextMax.
    auto *numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), this);
    // Start/Stop and Center/Span share the grid cells (1,0) and (2,0); show_range_boxes keeps only
    // one pair visible. textEdited fires only for user edits, so the setText calls in
    // load_settings() and start_update() do not mark the range changed.
    auto box = [&](const QString &label, const QString &name, QLabel **lbl, int row, int col) {
        *lbl = new QLabel(label, set);
        auto *e = widgets::edit(name, set, 0, label);
        e->setValidator(numbers);
        e->setMaxLength(scope::kRangeTextMax);
        (*lbl)->setBuddy(e);
        g->addWidget(*lbl, row, col);
        g->addWidget(e, row, col + 1);
        connect(e, &QLineEdit::textEdited, this, [this] { m_range_changed = true; });
        return e;
    };
    m_start = box(QStringLiteral("Start:"), QStringLiteral("txt_start"), &m_lbl_start, 1, 0);
    m_stop = box(QStringLiteral("Stop:"), QStringLiteral("txt_stop"), &m_lbl_stop, 2, 0);
    m_center = box(QStringLiteral("Center:"), QStringLiteral("txt_center"), &m_lbl_center, 1, 0);
    m_span = box(QStringLiteral("Span:"), QStringLiteral("txt_span"), &m_lbl_span, 2, 0);
    auto show_range_boxes = [this] {
        const bool cs = m_opt_center->isChecked();
        for (QWidget *w : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_stop),
                           static_cast<QWidget *>(m_lbl_start), static_cast<QWidget *>(m_lbl_stop)})
            w->setVisible(!cs);
        for (QWidget *w : {static_cast<QWidget *>(m_center), static_cast<QWidget *>(m_span),
                           static_cast<QWidget *>(m_lbl_center), static_cast<QWidget *>(m_lbl_span)})
            w->setVisible(cs);
    };
    // clicked comes only from the user, so only these mark the range changed; the toggled
    // connection below also runs on programmatic setChecked and on the explicit emit in
    // load_settings().
    connect(m_opt_startstop, &QRadioButton::clicked, this, [this, show_range_boxes] {
        m_range_changed = true;
        show_range_boxes();
    });
    connect(m_opt_center, &QRadioButton::clicked, this, [this, show_range_boxes] {
        m_range_changed = true;
        show_range_boxes();
    });
    connect(m_opt_center, &QRadioButton::toggled, this, show_range_boxes);

    auto list = [&](const QString &label, const QString &name, const QStringList &items, int row) {
        return live_controls::labelled_list(label, name, items, g, row, 2, set);
    };
    m_mode = list(QStringLiteral("Mode:"), QStringLiteral("cmb_mode"), scope::mode_words(), 0);
    QStringList steps;
    for (const auto &s : scope::step_table())
        steps << s.text;
    m_step = list(QStringLiteral("Step:"), QStringLiteral("cmb_step"), steps, 1);
    QStringList ranges;
    // Items "1" to "10"; start_update() sends the index plus one, so the first item is range 1.
    for (int i = 1; i <= 10; ++i)
        ranges << QString::number(i);
    m_range_list = list(QStringLiteral("Use Custom Search:"), QStringLiteral("cmb_range"), ranges, 2);
    m_att = widgets::check(QStringLiteral("chk_att"), QStringLiteral("Att On"), set);
    m_save_wf = widgets::check(QStringLiteral("chk_savewf"), QStringLiteral("Save WaterFall"), set);
    m_save_wf->setToolTip(QStringLiteral("On Exit"));
    m_ignore_bg = widgets::check(QStringLiteral("chk_view1"), QStringLiteral("Ignore Signal Below SQ threshold"), set);
    m_minlevel = widgets::check(QStringLiteral("chk_view2"), QStringLiteral("Minimum Signal Level"), set);
    g->addWidget(m_att, 3, 0);
    g->addWidget(m_save_wf, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("View:"), set), 4, 0);
    g->addWidget(m_ignore_bg, 4, 1);
    g->addWidget(m_minlevel, 4, 2);
    auto *start_btn = widgets::button(QStringLiteral("cmd_start"), QStringLiteral("Start/Update"), set);
    auto *stop_btn = widgets::button(QStringLiteral("cmd_stop"), QStringLiteral("Stop"), set);
    g->addWidget(start_btn, 5, 0);
    g->addWidget(stop_btn, 5, 1);
    g->setRowStretch(6, 1);
    connect(start_btn, &QPushButton::clicked, this, &FrmBandscope::start_update);
    connect(stop_btn, &QPushButton::clicked, this, &FrmBandscope::stop);
    m_tabs->addTab(set, QStringLiteral("BandScope Settings"));

    // Graph tab.
    auto *scopetab = new QWidget(m_tabs);
    auto *v = new QVBoxLayout(scopetab);
    auto *bar = new QHBoxLayout;
    auto *start2 = widgets::button(QStringLiteral("cmd_start2"), QStringLiteral("Start"), scopetab);
    auto *stop2 = widgets::button(QStringLiteral("cmd_stop2"), QStringLiteral("Stop"), scopetab);
    connect(start2, &QPushButton::clicked, this, &FrmBandscope::start_update);
    connect(stop2, &QPushButton::clicked, this, &FrmBandscope::stop);
    m_resolution = widgets::label(QStringLiteral("lbl_resolution"), QString(), scopetab);
    m_att_label = widgets::label(QStringLiteral("lbl_att"), QString(), scopetab);
    m_freq_label = widgets::label(QStringLiteral("lbl_freq"), QString(), scopetab);
    m_marker_label = widgets::label(QStringLiteral("lbl_marker"), QStringLiteral("Marker="), scopetab);
    for (QWidget *w : {static_cast<QWidget *>(start2), static_cast<QWidget *>(stop2),
                       static_cast<QWidget *>(m_resolution), static_cast<QWidget *>(m_att_label),
                       static_cast<QWidget *>(m_freq_label), static_cast<QWidget *>(m_marker_label)})
        bar->addWidget(w);
    bar->addStretch();
    // The values over the graph never widen the window: a long one gives way
    // and shows whole as the label's tip.
    for (QLabel *l : {m_resolution, m_att_label, m_freq_label, m_marker_label})
        l->setMinimumWidth(1);
    v->addLayout(bar);

    // The scale beside the graph: its labels need four digits, its keys one
    // character, so the column stays narrow and the graph keeps its 800
    // pixels inside the window's width.
    auto *scalecol = new QVBoxLayout;
    scalecol->setSpacing(2);
    m_scale_top = widgets::label(QStringLiteral("lbl_scale_top"), QString(), scopetab);
    m_scale_mid = widgets::label(QStringLiteral("lbl_scale_mid"), QString(), scopetab);
    m_scale_bottom = widgets::label(QStringLiteral("lbl_scale_bottom"), QString(), scopetab);
    m_gain_label = widgets::label(QStringLiteral("lbl_gain"), QString(), scopetab);
    auto *plus = widgets::button(QStringLiteral("cmd_gain_up"), QStringLiteral("+"), scopetab);
    auto *zero = widgets::button(QStringLiteral("cmd_gain_reset"), QStringLiteral("0"), scopetab);
    auto *minus = widgets::button(QStringLiteral("cmd_gain_down"), QStringLiteral("-"), scopetab);
    auto *up = widgets::button(QStringLiteral("cmd_shift_up"), QStringLiteral("\u2191"), scopetab);
    auto *down = widgets::button(QStringLiteral("cmd_shift_down"), QStringLiteral("\u2193"), scopetab);
    for (QPushButton *b : {plus, zero, minus})
        b->setToolTip(QStringLiteral("Vertical Gain"));
    for (QPushButton *b : {up, down})
        b->setToolTip(QStringLiteral("Baseline Shift"));
    plus->setAccessibleName(QStringLiteral("Gain up"));
    zero->setAccessibleName(QStringLiteral("Gain 1"));
    minus->setAccessibleName(QStringLiteral("Gain down"));
    up->setAccessibleName(QStringLiteral("Shift up"));
    down->setAccessibleName(QStringLiteral("Shift down"));
    // These keys change only m_scale and the scale labels; the graph and waterfall take the new
    // scale at their next redraw.
    connect(plus, &QPushButton::clicked, this, [this] { m_scale.gain_up(); update_scale_labels(); });
    connect(zero, &QPushButton::clicked, this, [this] { m_scale.gain = 1; update_scale_labels(); });
    connect(minus, &QPushButton::clicked, this, [this] { m_scale.gain_down(); update_scale_labels(); });
    connect(up, &QPushButton::clicked, this, [this] { m_scale.shift_up(); update_scale_labels(); });
    connect(down, &QPushButton::clicked, this, [this] { m_scale.shift_down(); update_scale_labels(); });
    {
        // As wide as the widest of "2248", "-200" and "9.5 X", the keys too.
        const QFontMetrics fm(m_gain_label->font());
        // w starts as the widest sample text, then grows to any wider key (text plus 10 pixels),
        // so all four labels end as wide as the widest key.
        int w = 0;
        for (const char *t : {"0000", "-000", "0.0 X"})
            w = std::max(w, fm.horizontalAdvance(QLatin1String(t)));
        for (QPushButton *b : {plus, zero, minus, up, down}) {
            b->setFixedWidth(std::max(w, b->fontMetrics().horizontalAdvance(b->text()) + 10));
            w = std::max(w, b->width());
        }
        for (QLabel *l : {m_scale_top, m_scale_mid, m_scale_bottom, m_gain_label}) {
            l->setFixedWidth(w);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    scalecol->addWidget(m_scale_top);
    scalecol->addWidget(plus);
    scalecol->addWidget(zero);
    scalecol->addWidget(minus);
    scalecol->addWidget(m_gain_label);
    scalecol->addStretch();
    scalecol->addWidget(m_scale_mid);
    scalecol->addStretch();
    scalecol->addWidget(up);
    scalecol->addWidget(down);
    scalecol->addWidget(m_scale_bottom);
    // The graph's field and the waterfall share one column of 800 pixels: the
    // waterfall's picture stands under the graph one column for one.
    auto *field = new QGridLayout;
    field->setHorizontalSpacing(2);
    field->setVerticalSpacing(2);
    field->addLayout(scalecol, 0, 0);
    // Moves over the graph show the marker frequency with the signal, peak and minimum levels at
    // that step.
    m_graph_view = new ScopePicture(&m_graph, scopetab);
    m_graph_view->setObjectName(QStringLiteral("pic_graph"));
    m_graph_view->setFixedSize(kGraphW, kGraphH);
    m_graph_view->on_move = [this](int x) { marker_at(x, false); };
    field->addWidget(m_graph_view, 0, 1);
    // Static because ScopePicture holds only a pointer, so the legend image must outlive every
    // view using it; each build() renders it again into the same object.
    static QImage legend_img;
    legend_img = scope_render::legend(20, kGraphH);
    m_legend_view = new ScopePicture(&legend_img, scopetab);
    m_legend_view->setObjectName(QStringLiteral("pic_legend"));
    m_legend_view->setFixedSize(legend_img.size());
    field->addWidget(m_legend_view, 0, 2);

    auto *labels = new QHBoxLayout;
    m_range_start = widgets::label(QStringLiteral("lbl_range_start"), QString(), scopetab);
    m_range_mid = widgets::label(QStringLiteral("lbl_range_mid"), QString(), scopetab);
    m_range_stop = widgets::label(QStringLiteral("lbl_range_stop"), QString(), scopetab);
    labels->addWidget(m_range_start);
    labels->addStretch();
    labels->addWidget(m_range_mid);
    labels->addStretch();
    labels->addWidget(m_range_stop);
    field->addLayout(labels, 1, 1);

    // Moves over the waterfall show the marker frequency without levels.
    m_wf_view = new WaterfallView(&m_wf, scopetab);
    m_wf_view->setObjectName(QStringLiteral("pic_waterfall"));
    m_wf_view->setFixedWidth(scope_render::Waterfall::kWidth);
    m_wf_view->on_move = [this](int x) { marker_at(x, true); };
    QScrollArea *panel = scrolling(m_wf_view);
    panel->setParent(scopetab);
    panel->setObjectName(QStringLiteral("wf_panel"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFixedWidth(scope_render::Waterfall::kWidth);
    panel->setMinimumHeight(140);
    // The panel's own scroll bar would take from the waterfall's width: the
    // one beside it, under the colour legend, moves it.
    panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *wf_bar = new QScrollBar(Qt::Vertical, scopetab);
    wf_bar->setObjectName(QStringLiteral("wf_scroll"));
    wf_bar->setAccessibleName(QStringLiteral("Waterfall history"));
    QScrollBar *inner = panel->verticalScrollBar();
    // The outer bar mirrors the inner one's range and steps; values are linked both ways, and
    // setValue with an unchanged value emits nothing, so the pair does not loop.
    connect(inner, &QScrollBar::rangeChanged, wf_bar, [wf_bar, inner](int lo, int hi) {
        wf_bar->setRange(lo, hi);
        wf_bar->setPageStep(inner->pageStep());
        wf_bar->setSingleStep(inner->singleStep());
    });
    connect(inner, &QScrollBar::valueChanged, wf_bar, &QScrollBar::setValue);
    connect(wf_bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // Copies the range once in case it was set before the connection existed.
    wf_bar->setRange(inner->minimum(), inner->maximum());
    field->addWidget(panel, 2, 1);
    field->addWidget(wf_bar, 2, 2);
    field->setRowStretch(2, 1);
    // The empty fourth column takes all spare width, so the fixed-width columns to its left keep
    // their sizes.
    field->setColumnStretch(3, 1);
    v->addLayout(field, 1);
    m_tabs->addTab(scopetab, QStringLiteral("BandScope"));

    // The statistics are counted with every sample; their tab stays hidden in
    // this edition (the report is written by save_report()).
    auto *stats = new QWidget(m_tabs);
    m_tabs->addTab(stats, QStringLiteral("Statistics"));
    // Hides index 2, the statistics tab added just above.
    m_tabs->setTabVisible(2, false);
}

void FrmBandscope::load_settings()
{
    SettingsStore &s = *m_st.settings;
    auto get = [&](const char *key, const char *def) {
        return s.get_setting(QString::fromLatin1(key), QString::fromLatin1(def) + QLatin1Char('x'));
    };
    m_start->setText(get("bc_fr1", "144.0000"));
    m_stop->setText(get("bc_fr2", "148.0000"));
    m_center->setText(get("bc_fr3", "146.0000"));
    m_span->setText(get("bc_fr4", "4.0"));
    // Center/Span is chosen only when bc_chk2 reads "True" and bc_chk1 does not; every other pair
    // falls back to Start/Stop.
    const bool cs = get("bc_chk2", "False") == QLatin1String("True") && get("bc_chk1", "True") != QLatin1String("True");
    (cs ? m_opt_center : m_opt_startstop)->setChecked(true);
    // setChecked emits toggled only on a change, and checking Start/Stop does not toggle the
    // center button, so this emit makes show_range_boxes run for either choice.
    emit m_opt_center->toggled(cs);
    m_att->setChecked(get("bc_att", "0") == QLatin1String("1"));
    m_save_wf->setChecked(get("bc_sw", "1") == QLatin1String("1"));
    m_ignore_bg->setChecked(get("bc_view1", "0") == QLatin1String("1"));
    m_minlevel->setChecked(get("bc_view2", "0") == QLatin1String("1"));
    const auto index = live_controls::set_index;
    index(m_mode, get("bc_mode", "0"), 0);
    index(m_step, get("bc_step", "7"), 7);
    index(m_range_list, get("bc_range", "9"), 9);
    // Stored twips become pixels by integer division by kTwipsPerPixel; the position is applied
    // only when both values are above 0 and inside the screen's size.
    const int left = get("bc_left", "100").toInt() / kTwipsPerPixel, topy = get("bc_top", "100").toInt() / kTwipsPerPixel;
    // Without a primary screen, a 1024x768 screen is assumed.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    resize(twips_px(kWidthTwips), twips_px(10000)); // the stored height is not used
    if (left > 0 && left < screen.width() && topy > 0 && topy < screen.height())
        place_window(this, QPoint(left, topy));
    // resizeEvent() holds the window to this width from here on; before this point m_width is 0
    // and resizes pass.
    m_width = width(); // as placed: less on a screen narrower than the window
    m_scale.gain = get("bs_gain", "1").toDouble();
    m_scale.shift = get("bs_shift", "0").toInt();
    // Gain and shift read from settings are brought back into range before the labels show them.
    m_scale.clamp();
    update_scale_labels();

    // compute(false) shows the range labels and starts m_sweep without checks so the marker works
    // before the first start. m_range_changed is cleared so the first start keeps the waterfall
    // loaded below instead of resetting it.
    compute(false);
    m_range_changed = false;
    // The waterfall is loaded from the work folder only, though stop() saves it to both folders.
    if (m_save_wf->isChecked())
        m_wf.load(waterfall_path(m_st.dirs.work_dir));
    m_wf_view->refresh();
    redraw_graph();
}

// Position and height are written in twips; bc_height is written though load_settings() does not
// read it back.
void FrmBandscope::save_settings()
{
    SettingsStore &s = *m_st.settings;
    auto put = [&](const char *key, const QString &v) { s.save_setting(QString::fromLatin1(key), v); };
    auto tf = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    put("bc_fr1", m_start->text());
    put("bc_fr2", m_stop->text());
    put("bc_fr3", m_center->text());
    put("bc_fr4", m_span->text());
    put("bc_chk1", tf(m_opt_startstop->isChecked()));
    put("bc_chk2", tf(m_opt_center->isChecked()));
    put("bc_att", m_att->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("bc_sw", m_save_wf->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("bc_view1", m_ignore_bg->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("bc_view2", m_minlevel->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    put("bc_mode", QString::number(m_mode->currentIndex()));
    put("bc_step", QString::number(m_step->currentIndex()));
    put("bc_range", QString::number(m_range_list->currentIndex()));
    put("bc_left", QString::number(x() * kTwipsPerPixel));
    put("bc_top", QString::number(y() * kTwipsPerPixel));
    put("bc_height", QString::number(height() * kTwipsPerPixel));
    put("bs_gain", QString::number(m_scale.gain));
    put("bs_shift", QString::number(m_scale.shift));
}

// With with_checks set, the range labels change only when the bounds are valid. Without checks the
// step count is clamped to 0..kMaxSteps before starting m_sweep, since unchecked input may give a
// count outside that range.
void FrmBandscope::compute(bool with_checks)
{
    scope::RangeInput in;
    in.center_span = m_opt_center->isChecked();
    in.start = m_start->text();
    in.stop = m_stop->text();
    in.center = m_center->text();
    in.span = m_span->text();
    in.step_index = m_step->currentIndex();
    m_range = scope::compute_range(in);
    if (!with_checks || m_range.bounds_ok) {
        m_range_start->setText(scope::display(m_range.start_freq));
        m_range_stop->setText(scope::display(m_range.stop_freq));
        m_range_mid->setText(scope::display(std::llround((m_range.start_freq + m_range.stop_freq) / 2.0)));
    }
    if (!with_checks) // at load: the marker works before the first start
        m_sweep.start(m_range.start_freq, m_range.step_size, std::clamp(m_range.step_count, 0, scope::kMaxSteps));
}

// The timer stops first so no tick runs while the sweep and waterfall are set up again. The span
// box is not passed through check_freq. On any failure below, a message is shown and the timer
// stays stopped.
void FrmBandscope::start_update()
{
    m_timer->stop();
    for (QLineEdit *e : {m_start, m_stop, m_center})
        e->setText(check_freq(e->text()));
    m_opt.showbackground = !m_ignore_bg->isChecked();
    m_opt.showminlevel = m_minlevel->isChecked();
    compute(true);
    if (!m_range.ok()) {
        ui::msgbox(m_range.error, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    // Here the count is not clamped: it has passed m_range.ok() above.
    m_sweep.start(m_range.start_freq, m_range.step_size, m_range.step_count);
    update_resolution();
    show_value(m_att_label, m_att->isChecked() ? QStringLiteral("ATT ON") : QString());
    m_period = scope::sweep_period(m_range.step_count);
    m_itemcount = m_range.step_count;
    m_marker = -1;
    redraw_graph();
    m_wf.steps = m_range.step_count;
    // The waterfall history is cleared only when the range was edited since the last start or
    // load.
    if (m_range_changed)
        m_wf.reset();
    m_wf.draw(m_sweep.graph, m_scale);
    m_wf_view->refresh();
    m_range_changed = false;

    m_tabs->setCurrentIndex(1);
    // A failed connection may carry an empty message; then nothing is shown.
    const scope::LinkResult c = m_link->connect_scanner();
    if (!c.ok) {
        if (!c.message.isEmpty())
            ui::msgbox(c.message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    scope::SearchSetup s;
    s.range_item = m_range_list->currentIndex() + 1;
    s.start_freq = m_range.start_freq;
    s.stop_freq = m_range.stop_freq;
    s.step_code = m_range.step_code;
    s.mode = m_mode->currentText();
    s.att = m_att->isChecked();
    const scope::LinkResult r = m_link->send_search(s);
    if (!r.ok) {
        ui::msgbox(r.message, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return;
    }
    // The timer period comes from sweep_period() for this step count.
    m_timer->start(timing::ms(m_period));
}

// The window counts as sweeping exactly while the timer runs.
bool FrmBandscope::sweeping() const { return m_timer->isActive(); }

// Also reached from release(), so closing saves the waterfall when its box is checked; empty
// folder paths are skipped.
void FrmBandscope::stop()
{
    m_timer->stop();
    m_link->stop();
    if (m_save_wf->isChecked()) {
        for (const QString &dir : {m_st.dirs.work_dir, m_st.dirs.userdata_dir})
            if (!dir.isEmpty())
                m_wf.save(waterfall_path(dir)); // a failed save is not reported
    }
}

// A virtual control that is closing (vc_closing == 1) or a closed port ends the sweep. A marker
// from the tick replaces the shown one only when it is above 0, otherwise the previous one stays.
void FrmBandscope::sweep_tick()
{
    if (m_st.vc_closing == 1 || !m_link->port_open()) {
        m_timer->stop();
        return;
    }
    const scope::Sweep::TickInfo info = m_sweep.tick(m_link->received(), timing::now());
    if (!info.first_freq.isNull()) {
        show_value(m_freq_label, info.first_freq);
        m_prev_freq = info.first_freq;
    }
    if (info.marker > 0)
        m_marker = info.marker;
    redraw_graph();
    m_wf.draw(m_sweep.graph, m_scale);
    m_wf_view->refresh();
}

// The inner resize raises a second event where the width already matches, so the check ends there.
// Minimised, maximised and full-screen states are left alone.
void FrmBandscope::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // In the normal window state the window keeps its width; the height is free.
    if (m_width > 0 && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        width() != m_width)
        resize(m_width, height());
}

// draw_graph returns how many steps it drew. The marker step maps to pixels by integer arithmetic:
// marker 50 of 400 drawn gives 50*800/400 = 100. The threshold, on a 0..1024 scale, maps from the
// bottom: 512 gives 280 - 512*280/1024 = 140.
void FrmBandscope::redraw_graph()
{
    m_drawn = scope_render::draw_graph(m_graph, m_sweep.graph, m_itemcount, m_scale, m_opt);
    if (m_graph_view) {
        m_graph_view->marker_x = m_marker > 0 && m_drawn > 0 ? m_marker * m_graph.width() / m_drawn : -1;
        m_graph_view->thres_y = m_graph.height() - m_sweep.stats.threshold * m_graph.height() / 1024;
        m_graph_view->refresh();
    }
}

void FrmBandscope::update_scale_labels()
{
    m_scale_top->setText(QString::number(m_scale.top()));
    m_scale_mid->setText(QString::number(m_scale.middle()));
    m_scale_bottom->setText(QString::number(m_scale.bottom()));
    m_gain_label->setText(m_scale.gain_text());
}

// Called at each start and after each completed sweep, so the sweep count stays current.
void FrmBandscope::update_resolution()
{
    show_value(m_resolution, QStringLiteral("Resolution: %1 kHz Steps: %2 Sweepcount: %3")
                                 .arg(m_range.step_text)
                                 .arg(m_range.step_count)
                                 .arg(m_sweep.sweep_count));
}

// per is pixels per step and n the 1-based step under the mouse: x = 100 with 400 steps gives per
// 2 and n = 51. The frequency is start_freq*10 plus n times the step code, formatted by display2.
void FrmBandscope::marker_at(int x, bool waterfall)
{
    const int count = m_sweep.step_count;
    if (count <= 0)
        return;
    double per = double(m_graph.width()) / count;
    if (per <= 0) {
        if (!waterfall)
            return;
        per = 1;
    }
    const int n = 1 + static_cast<int>(x / per);
    QString text = QStringLiteral("Marker=") +
                   scope::display2(m_sweep.start_freq * 10 + static_cast<long long>(m_range.step_code) * n);
    if (!waterfall)
        text += QStringLiteral(" sig:%1 max:%2 min:%3")
                    .arg(m_sweep.graph.at(scope::kSignal, n))
                    .arg(m_sweep.graph.at(scope::kPeak, n))
                    .arg(m_sweep.graph.at(scope::kMinimum, n));
    show_value(m_marker_label, text);
}

// Both loading and saving use this name inside the given folder.
QString FrmBandscope::waterfall_path(const QString &folder) const
{
    return QDir(folder).filePath(QStringLiteral("waterfall.bmp"));
}

// Returns an empty string when the sweep has no steps. Otherwise it creates the user data folder,
// names the report from the current time, writes the statistics lines, tells the user the path and
// returns it.
QString FrmBandscope::save_report()
{
    if (m_sweep.step_count <= 0)
        return QString();
    const QDateTime now = timing::now();
    QDir().mkpath(m_st.dirs.userdata_dir);
    const QString path = scope::report_path(m_st.dirs.userdata_dir, now.time());
    const QStringList lines = scope::report_lines(m_sweep.stats, m_sweep.start_freq, m_sweep.step_size,
                                                  m_sweep.sweep_count, now);
    write_text_lines(path, lines);
    ui::msgbox(QStringLiteral("The statistical results of this search are saved in ") + path, ui::Buttons::Ok,
               ui::Icon::None, QString(), this);
    return path;
}

// release() runs before the base handler, so settings and waterfall are saved and the port is
// freed on close.
void FrmBandscope::closeEvent(QCloseEvent *e)
{
    release();
    QMainWindow::closeEvent(e);
}
