#include "live/lcd396.h"
#include "platform/twips.h"
#include "live/hit_log_pages.h"
#include "live/qkey_screen.h"
#include "live/recorder_panel.h"

#include "core/appstate.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "scanner_link/link_session.h"
#include "scanner_link/live_qkeys.h"
#include "platform/window_registry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kDesignWidth = 10890;  // twips
constexpr int kDesignHeight = 8955;
constexpr int kMinSize = 500;
constexpr int kTraceLines = 200;

// "&H000080FF&" (the default), "&H80000012&" or a decimal number; false when
// the text is neither.
bool colour_number(const QString &text, qint64 *value)
{
    QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        *value = t.toLongLong(&ok, 16);
    } else {
        *value = t.toLongLong(&ok);
    }
    return ok && *value >= 0 && *value <= 0xFFFFFFFFLL;
}

// A stored colour: blue, green, red from the low byte up; with the top bit set
// a system colour (only the button text, 0x12, is used here).
QColor colour_of(qint64 value, const QPalette &palette)
{
    if (value & 0x80000000LL)
        return (value & 0xFF) == 0x12 ? palette.color(QPalette::ButtonText) : palette.color(QPalette::WindowText);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 number_of(const QColor &c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }

QColor segment_colour(live::Segment s)
{
    switch (s) {
    case live::Segment::Green: return QColor(0, 192, 0);
    case live::Segment::Red: return QColor(255, 0, 0);
    case live::Segment::Off: break;
    }
    return QColor(0xC0, 0xC0, 0xC0);
}

void paint(QWidget *w, const QColor &c)
{
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

QLabel *make_label(const QString &name, const QString &text, const QString &accessible, QWidget *parent)
{
    auto *l = widgets::label(name, text, parent, accessible);
    QSizePolicy sp = l->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    l->setSizePolicy(sp);
    return l;
}

// The Tab stops of a layout as they stand on the screen: a grid row by row
// (or column by column), a box in its order, nested layouts in their place.
void tab_stops(QLayout *layout, QList<QWidget *> *out, bool by_columns = false)
{
    auto take = [&](QLayoutItem *item) {
        if (!item)
            return;
        if (QWidget *w = item->widget()) {
            if (w->focusPolicy() & Qt::TabFocus)
                out->append(w);
            else if (w->layout())
                tab_stops(w->layout(), out); // a panel of its own
        } else if (item->layout()) {
            tab_stops(item->layout(), out);
        }
    };
    auto *grid = qobject_cast<QGridLayout *>(layout);
    if (!grid) {
        for (int i = 0; i < layout->count(); ++i)
            take(layout->itemAt(i));
        return;
    }
    QList<QLayoutItem *> seen;
    const int outer = by_columns ? grid->columnCount() : grid->rowCount();
    const int inner = by_columns ? grid->rowCount() : grid->columnCount();
    for (int a = 0; a < outer; ++a)
        for (int b = 0; b < inner; ++b) {
            QLayoutItem *item = by_columns ? grid->itemAtPosition(b, a) : grid->itemAtPosition(a, b);
            if (item && !seen.contains(item)) {
                seen.append(item);
                take(item);
            }
        }
}

// The link's state under the display block, in the height the pages leave:
// the status line on top, whole whenever it shows (the pages give way to it
// if they must), and under it the diagnostics, shown only where they fit
// whole. Nothing scrolls here.
class LinkInfo : public QWidget
{
public:
    LinkInfo(QLabel *status, QWidget *diagnostics, QWidget *parent)
        : QWidget(parent), m_status(status), m_diagnostics(diagnostics)
    {
        status->setParent(this);
        diagnostics->setParent(this);
        QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return status_height(w); }
    QSize sizeHint() const override { return QSize(0, status_height(width())); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *e) override
    {
        // The status line's text, shown or hidden, or the diagnostics' own size changed.
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    static constexpr int kGap = 2;
    int status_height(int w) const { return m_status->isHidden() ? 0 : m_status->heightForWidth(w); }
    void place()
    {
        const int top = status_height(width());
        m_status->setGeometry(0, 0, width(), top);
        const int y = top ? top + kGap : 0;
        const int need = m_diagnostics->sizeHint().height();
        const bool fits = y + need <= height();
        if (fits)
            m_diagnostics->setGeometry(0, y, width(), need);
        m_diagnostics->setVisible(fits);
    }

    QLabel *m_status;
    QWidget *m_diagnostics;
};

} // namespace

Lcd396::Lcd396(AppState &state, QWidget *parent) : QMainWindow(parent), m_st(state)
{
    setObjectName(QStringLiteral("lcd396"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_session = new LinkSession(m_st, LinkSession::Use::Live, this);
    m_link = new LivePoll(m_session->port(), this);
    m_keys = new LiveKeys(*m_link, this);
    m_keys->set_model_family(state.edition.model_family);

    // 2. A load while the program closes ends it; a stray load after closing closes again.
    if (m_st.program_closing == 1 || m_st.vc_closing == 1) {
        m_released = true;
        if (m_st.program_closing == 1)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    forms::register_form(this);

    // 3.
    m_compact_state = 1;
    m_link->set_levels(3, 5);
    const Edition &ed = m_st.edition;
    m_link->set_model(ed.is330 == 1 ? QStringLiteral("BR330") : QStringLiteral("BCD396"), ed.scanner_model());

    // 4.
    const QString family = ed.is330 == 1 ? QStringLiteral("ZEK330") : QStringLiteral("ZEK396");
    setWindowTitle(family + QStringLiteral(" - Virtual Control ") + (ed.is_pro == 1 ? QStringLiteral("PRO") : QStringLiteral("BASIC")));
    setAccessibleName(windowTitle());

    build();
    set_tab_order();
    restore_settings();
    apply_page_layout();

    // 8. The port: a port that does not open is told on the status line, and
    // the watchdog goes on trying it; one held by another window is not polled.
    const bool port_ours = init_comms();
    connect(m_link, &LivePoll::display_changed, this, &Lcd396::show_display);
    connect(m_link, &LivePoll::hit_changed, this, &Lcd396::show_hit);
    connect(m_link, &LivePoll::frequency_changed, this, [this](const QString &f) { m_lines[6]->setText(f); });
    connect(m_link, &LivePoll::volume_changed, this, &Lcd396::set_vol);
    connect(m_link, &LivePoll::squelch_changed, this, &Lcd396::set_qvol);
    connect(m_link, &LivePoll::gid_received, this, [this](const QString &line) { m_last_reply->setText(line); });
    connect(m_link, &LivePoll::gave_up, this, &Lcd396::on_gave_up);
    // The hit logger, history and emergency lists hear the same replies.
    connect(m_link, &LivePoll::display_changed, m_hitlog, &HitLogPages::display_changed);
    connect(m_link, &LivePoll::hit_changed, m_hitlog, &HitLogPages::hit_changed);
    connect(m_link, &LivePoll::frequency_changed, m_hitlog, &HitLogPages::frequency_changed);
    connect(m_link, &LivePoll::hit_ended, m_hitlog, &HitLogPages::hit_ended);
    connect(m_link, &LivePoll::gid_received, m_hitlog, &HitLogPages::reply_traced);
    connect(m_link, &LivePoll::glg_received, m_hitlog, &HitLogPages::reply_traced);
    connect(m_hitlog, &HitLogPages::key, this, &Lcd396::dokey1);
    connect(m_hitlog, &HitLogPages::hit_busy_hidden, m_hit_busy, &QWidget::hide);
    m_hitlog->load();
    connect(m_link, &LivePoll::command_sent, this, [this](const QString &) {
        m_poll_info->setText(QStringLiteral("%1/%2").arg(m_link->poll_count()).arg(m_link->awaited_reply()));
    });
    connect(m_link, &LivePoll::trace, this, [this](const QString &t) {
        m_trace->addItem(t);
        while (m_trace->count() > kTraceLines)
            delete m_trace->takeItem(0);
    });

    connect(m_keys, &LiveKeys::volume_set, this, &Lcd396::set_vol);
    connect(m_keys, &LiveKeys::squelch_set, this, &Lcd396::set_qvol);
    connect(m_keys, &LiveKeys::mute_changed, this, [this](bool red) { paint_toggle(m_keyb[live::kMute], red); });
    connect(m_keys, &LiveKeys::monitor_changed, this, [this](bool red) { paint_toggle(m_keyb[live::kMoni], red); });
    // The PC keyboard map sees every key of the window first; the wheel turns the dial.
    qApp->installEventFilter(this);
    hook_wheel(this, [this](int delta) {
        switch (live_wheel_action(delta)) {
        case WheelAction::ScrollDown: scrolldown(); break;
        case WheelAction::ScrollUp: ScrollUp(); break;
        case WheelAction::None: break;
        }
    });

    // 13. Polling, and the keyboard focus a moment after the window shows.
    if (port_ours)
        m_link->start();
    QPointer<Lcd396> self(this);
    QTimer::singleShot(timing::ms(1000), this, [self] {
        if (self && self->m_st.vc_closing == 0) {
            self->activateWindow();
            self->setFocus();
        }
    });
    m_loading = false;
}

Lcd396::~Lcd396() { release(); }

// ---------------------------------------------------------------- layout

void Lcd396::build()
{
    auto *body = new QWidget(this);
    setCentralWidget(body);
    auto *root = new QVBoxLayout(body);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    // The display with its keys under it on the left; the level panel, the
    // logger and the history's buttons on the right. The block keeps its
    // whole height above the pages, which give way to it and to the status
    // line under it; only a window made smaller than them scrolls it.
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("upper"));
    auto *columns = new QHBoxLayout(upper);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(4);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    left->addWidget(build_display());
    QWidget *levels = build_levels();
    left->addWidget(build_keys());
    left->addStretch();
    right->addWidget(levels);
    right->addWidget(build_logger());
    m_history_row = new QHBoxLayout;
    m_history_row->setSpacing(4);
    right->addLayout(m_history_row);
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right, 1);
    m_upper_scroll = scrolling(upper);
    m_upper_scroll->setObjectName(QStringLiteral("upper_scroll"));
    root->addWidget(m_upper_scroll);

    // The link's state and its diagnostics take what the pages leave.
    m_status = make_label(QStringLiteral("link_status"), QString(), QStringLiteral("Link status"), this);
    m_status->setWordWrap(true);
    m_status->hide();
    m_link_info = new LinkInfo(m_status, build_diagnostics(), this);
    m_link_info->setObjectName(QStringLiteral("link_info"));
    root->addWidget(m_link_info, 1);
    // The wheel turns the dial here; it does not scroll the block.
    m_upper_viewport = m_upper_scroll->viewport();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->setAccessibleName(QStringLiteral("Virtual control pages"));
    for (const char *caption : {"History Logging:", "Recording:", "Log Settings:", "Emergency:", "System Quickkey Status:"}) {
        auto *page = new QWidget(m_tabs);
        page->setAccessibleName(QString::fromLatin1(caption));
        m_tabs->addTab(page, QString::fromLatin1(caption));
    }
    // Command10 of the history page: the window half translucent.
    auto *history = new QVBoxLayout(m_tabs->widget(0));
    history->setContentsMargins(2, 2, 2, 2);
    history->setSpacing(2);
    auto *translucent = widgets::button(QStringLiteral("Command10"), QStringLiteral("&Translucent"), m_tabs->widget(0));
    translucent->setAccessibleName(QStringLiteral("Translucent"));
    connect(translucent, &QPushButton::clicked, this, [this] { set_opacity(this, 50); });
    // The recorder's controls on the "Recording:" page; it hears every hit.
    auto *recording = new QVBoxLayout(m_tabs->widget(1));
    recording->setContentsMargins(0, 0, 0, 0);
    m_recorder = new RecorderPanel(m_st);
    m_recorder->load_settings();
    QScrollArea *scroll = scrolling(m_recorder);
    scroll->setObjectName(QStringLiteral("recording_scroll"));
    recording->addWidget(scroll);
    m_hitlog = new HitLogPages(m_st, *m_link, m_tabs->widget(0), m_tabs->widget(2), m_tabs->widget(3), this);
    m_hitlog->set_recorder(&m_recorder->engine());
    // The history grid fills its page; its buttons stand under the logger.
    m_history_row->addWidget(m_hitlog->history_buttons());
    m_history_row->addWidget(translucent);
    m_history_row->addStretch();
    // The system QuickKey status page, read and sent over the live link.
    auto *qkeys = new QVBoxLayout(m_tabs->widget(4));
    qkeys->setContentsMargins(0, 0, 0, 0);
    m_qkeys = new LiveQkeys(*m_link, *m_keys, this);
    qkeys->addWidget(scrolling(new QkeyScreen(m_st, *m_qkeys, [this] { return m_keys->context().hold_shown; })));
    root->addWidget(m_tabs, 0, Qt::AlignHCenter);

    build_menu();
    setMinimumSize(480, 400);
}

// Tab goes as the eye does: the keys under the display, area by area from
// the left, then the level panel, the logger, the history's buttons, the
// pages' tabs and the page shown.
void Lcd396::set_tab_order()
{
    QList<QWidget *> order;
    for (const char *area : {"Picture9", "Picture15", "Picture10"})
        if (auto *f = findChild<QFrame *>(QString::fromLatin1(area)))
            tab_stops(f->layout(), &order);
    tab_stops(m_level_grid, &order);
    tab_stops(m_ldat[0]->parentWidget()->layout(), &order, true);
    tab_stops(m_history_row, &order);
    order.append(m_tabs);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QWidget *Lcd396::build_display()
{
    m_display = widgets::frame(QStringLiteral("Picture1"), this, QStringLiteral("Scanner display"));
    m_display->setFrameShape(QFrame::Box);
    m_display->setAutoFillBackground(true);
    auto *g = new QGridLayout(m_display);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(2);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int i = 0; i < 8; ++i) {
        // A screen reader reads a display line and the frequency line as they
        // show; their place is the description.
        m_lines[i] = make_label(QStringLiteral("disline1(%1)").arg(i), QString(), QString(), m_display);
        if (i < 6)
            m_lines[i]->setAccessibleDescription(QStringLiteral("Display line %1").arg(i + 1));
        else
            m_lines[i]->setAccessibleDescription(i == 6 ? QStringLiteral("Frequency line") : QStringLiteral("Line 1 end"));
        m_lines[i]->setFont(mono);
        m_lines[i]->setAutoFillBackground(true);
    }
    m_lines[6]->setText(QStringLiteral("000.0000"));
    m_busy = make_label(QStringLiteral("busyind"), QStringLiteral("BUSY"), QStringLiteral("Busy"), m_display);
    m_busy->hide();
    m_fkey = make_label(QStringLiteral("Label1"), QStringLiteral("F"), QStringLiteral("Function"), m_display);
    m_fkey->hide();

    // Icons of the display font: the pictures are ours.
    const char *glyphs[live::kIcons] = {"\u25C6", "\u25B2", "\u25BC", "\u25C7"};
    auto *icons = new QHBoxLayout;
    for (int i = 0; i < live::kIcons; ++i) {
        m_icons[i] = make_label(QStringLiteral("Image%1").arg(i + 1), QString::fromUtf8(glyphs[i]),
                                QStringLiteral("Display icon %1").arg(i + 1), m_display);
        m_icons[i]->hide();
        icons->addWidget(m_icons[i]);
    }
    icons->addStretch();

    m_smeter = widgets::frame(QStringLiteral("Picture3"), m_display, QStringLiteral("S-meter"));
    auto *bars = new QHBoxLayout(m_smeter);
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(2);
    for (int i = 0; i < live::kSmeterBars; ++i) {
        m_bars[i] = widgets::frame(QStringLiteral("Line2(%1)").arg(i), m_smeter);
        m_bars[i]->setFixedSize(4, 4 + 2 * i);
        QSizePolicy sp = m_bars[i]->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        m_bars[i]->setSizePolicy(sp);
        m_bars[i]->hide();
        bars->addWidget(m_bars[i], 0, Qt::AlignBottom);
    }

    m_opt1 = make_label(QStringLiteral("opt1"), QStringLiteral("B.cast Screen On"), QStringLiteral("B.cast Screen On"), m_display);
    m_opt2 = make_label(QStringLiteral("opt2"), QStringLiteral("Rep.Find On"), QStringLiteral("Rep.Find On"), m_display);
    m_opt1->hide();
    m_opt2->hide();

    g->addWidget(m_lines[0], 0, 0, 1, 2);
    g->addWidget(m_lines[7], 0, 2);
    g->addWidget(m_smeter, 0, 3);
    g->addWidget(m_fkey, 0, 4);
    for (int k = 1; k < live::kLines; ++k)
        g->addWidget(m_lines[k], k, 0, 1, 5);
    g->addWidget(m_lines[6], 6, 0);
    g->addLayout(icons, 6, 1, 1, 2);
    g->addWidget(m_busy, 6, 3, 1, 2);
    g->addWidget(m_opt1, 7, 0, 1, 2);
    g->addWidget(m_opt2, 7, 2, 1, 3);
    m_lines[0]->setFixedWidth(1980 / kTwipsPerPixel);
    return m_display;
}

QWidget *Lcd396::build_levels()
{
    auto *panel = widgets::frame(QStringLiteral("Picture4"), this, QStringLiteral("Volume and squelch"));
    paint(panel, QColor(0xE0, 0xE0, 0xE0));
    m_level_grid = new QGridLayout(panel);
    m_level_grid->setContentsMargins(4, 4, 4, 4);
    m_level_grid->setHorizontalSpacing(4);
    m_level_grid->setVerticalSpacing(2);
    // A row a bar: its caption, its 15 segments, then its two keys (build_keys).
    auto bar = [&](int row, const QString &caption, const QString &prefix, auto &segs, QLabel *&label) {
        label = make_label(prefix + QStringLiteral("_level"), caption, caption, panel);
        m_level_grid->addWidget(label, row, 0);
        auto *h = new QHBoxLayout;
        h->setSpacing(1);
        for (int i = 0; i < live::kLevelSegments; ++i) {
            segs[i] = widgets::frame(QStringLiteral("%1(%2)").arg(prefix).arg(i), panel);
            segs[i]->setFixedSize(3, 14);
            h->addWidget(segs[i]);
        }
        m_level_grid->addLayout(h, row, 1);
    };
    bar(0, QStringLiteral("Volume"), QStringLiteral("Line3"), m_vol_segs, m_vol_label);
    bar(1, QStringLiteral("Squelch"), QStringLiteral("Line4"), m_sql_segs, m_sql_label);
    m_level_grid->setColumnStretch(4, 1);
    set_vol(m_link->volume());
    set_qvol(m_link->squelch());
    return panel;
}

QWidget *Lcd396::build_logger()
{
    auto *box = widgets::group(QStringLiteral("logger"), QStringLiteral("logger:"), this);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(6, 2, 6, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    const char *captions[7] = {"ID:", "Freq:", "System", "Group", "name:", "subtone:", "mode:"};
    // Short values on the left (ID, frequency, subtone, mode), names on the right.
    const QPoint place[7] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 3}};
    for (int i = 0; i < 7; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), box);
        m_ldat[i] = widgets::edit(QStringLiteral("ldat(%1)").arg(i), box);
        m_ldat[i]->setReadOnly(true);
        m_ldat[i]->setAccessibleName(QString::fromLatin1(captions[i]).remove(QLatin1Char(':')));
        label->setBuddy(m_ldat[i]);
        g->addWidget(label, place[i].y(), place[i].x());
        g->addWidget(m_ldat[i], place[i].y(), place[i].x() + 1);
    }
    fit_hit_fields();
    g->setColumnStretch(3, 1);
    m_hit_busy = make_label(QStringLiteral("hit_busy"), QStringLiteral("BUSY"), QStringLiteral("Hit busy"), box);
    m_hit_busy->hide();
    g->addWidget(m_hit_busy, 3, 3);
    return box;
}

// A hit field is wide enough for its whole value: a frequency (0000.0000) or
// an ID, subtone or mode of as many characters; a name's first twelve
// characters, capitals included.
void Lcd396::fit_hit_fields()
{
    for (int i = 0; i < 7; ++i) {
        QLineEdit *e = m_ldat[i];
        const bool name = i >= 2 && i <= 4;
        const QString widest = name ? QString(12, QLatin1Char('M')) : QStringLiteral("0000.0000");
        // What QLineEdit needs round a text: its frame, the two pixels it
        // keeps clear each side and room for the cursor.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = QRect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        opt.features = QStyleOptionFrame::None;
        const QMargins m = e->textMargins();
        const QSize text(e->fontMetrics().horizontalAdvance(widest) + 2 * 2 + 2 + m.left() + m.right(),
                         e->fontMetrics().height() + m.top() + m.bottom());
        const int width = e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, e).width();
        if (name)
            e->setMinimumWidth(width); // names take what room is left
        else
            e->setFixedWidth(width);
    }
}

QWidget *Lcd396::build_diagnostics()
{
    // "communication frame"
    auto *box = widgets::group(QStringLiteral("diagnostics"), QStringLiteral("communicatie frame:"), this);
    auto *h = new QHBoxLayout(box);
    m_poll_info = make_label(QStringLiteral("poll_info"), QStringLiteral("0/0"), QStringLiteral("Poll count"), box);
    m_last_reply = widgets::edit(QStringLiteral("gid_reply"), box);
    m_last_reply->setReadOnly(true);
    m_last_reply->setAccessibleName(QStringLiteral("Last GID reply"));
    m_trace = widgets::list(QStringLiteral("link_trace"), box, QStringLiteral("Link trace"));
    // A few lines, and never too low for its scroll bar to be worked, also
    // with the sideways one that a long line brings under it.
    const int need = m_trace->verticalScrollBar()->sizeHint().height() +
                     m_trace->horizontalScrollBar()->sizeHint().height() + 2 * m_trace->frameWidth();
    m_trace->setMinimumHeight(need);
    m_trace->setMaximumHeight(std::max(48, need));
    // The echoes are read, not worked: no Tab stops.
    m_last_reply->setFocusPolicy(Qt::ClickFocus);
    m_trace->setFocusPolicy(Qt::ClickFocus);
    h->addWidget(m_poll_info);
    h->addWidget(m_last_reply, 1);
    h->addWidget(m_trace, 2);
    return box;
}

void Lcd396::build_menu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("tb_menu"));
    m_menu->addAction(QStringLiteral("Set Display BackColor"), this, [this] {
        const QColor c = ui::choose_colour(m_back, this);
        if (c.isValid()) {
            m_back_value = number_of(c);
            set_kleur(c, m_text);
        }
    });
    m_menu->addAction(QStringLiteral("Set Display TextColor"), this, [this] {
        const QColor c = ui::choose_colour(m_text, this);
        if (c.isValid()) {
            m_text_value = number_of(c);
            set_kleur(m_back, c);
        }
    });
    m_bold = m_menu->addAction(QStringLiteral("Font Bold"), this, [this](bool on) {
        set_font_bold(on);
        // Bold keys are wider: the window grows to keep them whole.
        if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) && fitting_width(width()) != width()) {
            resize(fitting_width(width()), height());
            place_window(this, frameGeometry().topLeft());
        }
    });
    m_bold->setCheckable(true);
    m_on_top = m_menu->addAction(QStringLiteral("Window On Top"), this,
                                 [this](bool on) { set_topmost(this, on ? -1 : 0); });
    m_on_top->setCheckable(true);
}

void Lcd396::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------- settings

// The screen's room for windows; a 1024x768 one before the window has a screen.
QRect Lcd396::screen_area() const
{
    return screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
}

void Lcd396::restore_settings()
{
    SettingsStore &reg = *m_st.settings;
    const QRect screen = screen_area();
    auto number = [&](const char *key, const char *def) {
        return reg.get_setting(QString::fromLatin1(key), QString::fromLatin1(def) + QLatin1Char('x')).trimmed().toInt();
    };
    // 10. The font before the size: the keys are as wide as their captions.
    m_on_top->setChecked(reg.get_setting(QStringLiteral("vc_ontop"), QStringLiteral("0x")) == QLatin1String("1"));
    const bool bold = reg.get_setting(QStringLiteral("vc_bold"), QStringLiteral("0x")) == QLatin1String("1");
    m_bold->setChecked(bold);
    set_font_bold(bold);

    // 5. Position only when it lies on the screen; size at least 500 twips.
    const int left = number("vc396left", "100");
    const int top = number("vc396top", "100");
    resize(fitting_width(kDesignWidth / kTwipsPerPixel), fitting_height(kDesignHeight / kTwipsPerPixel));
    if (left > 0 && left < screen.width() * kTwipsPerPixel && top > 0 && top < screen.height() * kTwipsPerPixel)
        move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    m_compact_state = number("vc_wstat", "0");
    if (m_st.edition.is_pro == 1) {
        const int h = std::max(kMinSize, number("vc_height", "8955"));
        const int w = std::max(kMinSize, number("vc_width", "10890"));
        // Never larger than the screen.
        resize(fitting_width(w / kTwipsPerPixel), fitting_height(h / kTwipsPerPixel));
        if (number("vc_state", "0") == 2)
            setWindowState(Qt::WindowMaximized);
    }
    // The whole frame on the screen, at the size the window opens with.
    if (testAttribute(Qt::WA_Moved))
        place_window(this, pos());

    // 9. Colours.
    qint64 back = 0, text = 0;
    if (!colour_number(reg.get_setting(QStringLiteral("vc_color"), QStringLiteral("&H000080FF&x")), &back))
        colour_number(QStringLiteral("&H000080FF&"), &back);
    if (!colour_number(reg.get_setting(QStringLiteral("vc_colortxt"), QStringLiteral("&H80000012&x")), &text))
        colour_number(QStringLiteral("&H80000012&"), &text);
    m_back_value = back;
    m_text_value = text;
    set_kleur(colour_of(back, palette()), colour_of(text, palette()));
}

// A width of `px` or more: never narrower than the display, keys, level panel
// and logger need in this font, so that they show whole; never wider than the
// screen.
int Lcd396::fitting_width(int px) const
{
    const QMargins m = centralWidget()->layout()->contentsMargins();
    const int need = upper_size().width() + m.left() + m.right();
    const QRect screen = screen_area();
    return std::min(std::max(px, need), screen.width());
}

// A height of `px` or more: the pages give way to the display block above
// them, but never below their tabs, the history grid's header and a few rows
// of it; never higher than the screen.
int Lcd396::fitting_height(int px) const
{
    if (m_st.edition.is_pro != 1)
        return px;
    const int pages = m_tabs->tabBar()->sizeHint().height() + twips_px_round(500) + 4 * fontMetrics().lineSpacing();
    const QRect screen = screen_area();
    return std::min(std::max(px, room_above_pages(upper_size().height()) + pages), screen.height());
}

QSize Lcd396::upper_size() const
{
    // A font changed before the window shows leaves the sizes the layouts
    // keep of their widgets as they were.
    QWidget *upper = m_upper_scroll->widget();
    for (QWidget *w : upper->findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : upper->findChildren<QLayout *>())
        l->invalidate();
    return upper->sizeHint();
}

// Above the pages: the display block whole (`upper` high), the status line
// under it whole when it shows, and the window's margins and spacing round them.
int Lcd396::room_above_pages(int upper) const
{
    const QLayout *root = centralWidget()->layout();
    const QMargins m = root->contentsMargins();
    return m.top() + upper + 2 * root->spacing() + m_link_info->heightForWidth(std::max(1, width() - m.left() - m.right()))
           + m.bottom();
}

void Lcd396::store_settings()
{
    SettingsStore &reg = *m_st.settings;
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    reg.save_setting(QStringLiteral("vc_color"), QString::number(m_back_value));
    reg.save_setting(QStringLiteral("vc_colortxt"), QString::number(m_text_value));
    reg.save_setting(QStringLiteral("vc_wstat"), QString::number(m_compact_state));
    reg.save_setting(QStringLiteral("vc_ontop"), m_on_top->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    reg.save_setting(QStringLiteral("vc_bold"), m_bold->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (normal && isVisible()) {
        reg.save_setting(QStringLiteral("vc396left"), QString::number(x() * kTwipsPerPixel));
        reg.save_setting(QStringLiteral("vc396top"), QString::number(y() * kTwipsPerPixel));
    }
    if (m_st.edition.is_pro == 1) {
        if (normal) {
            reg.save_setting(QStringLiteral("vc_height"), QString::number(height() * kTwipsPerPixel));
            reg.save_setting(QStringLiteral("vc_width"), QString::number(width() * kTwipsPerPixel));
        }
        const int state = windowState() & Qt::WindowMinimized ? 1 : windowState() & Qt::WindowMaximized ? 2 : 0;
        reg.save_setting(QStringLiteral("vc_state"), QString::number(state));
    }
}

void Lcd396::apply_page_layout()
{
    if (m_st.edition.is_pro != 1)
        return;
    const live::PageLayout l =
        live::page_layout(width() * kTwipsPerPixel, height() * kTwipsPerPixel,
                          room_above_pages(m_upper_scroll->widget()->sizeHint().height()) * kTwipsPerPixel);
    m_tabs->setFixedWidth(twips_px_round(l.tab_width));
    if (l.heights)
        m_tabs->setFixedHeight(twips_px_round(l.tab_height));
    if (auto *grid = m_tabs->findChild<QWidget *>(QStringLiteral("loggrid"))) {
        grid->setFixedWidth(twips_px_round(l.grid_width));
        if (l.heights)
            grid->setFixedHeight(twips_px_round(l.grid_height));
    }
    for (int i = 1; i < m_tabs->count(); ++i) {
        auto *panel = m_tabs->widget(i)->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        if (!panel)
            continue;
        panel->setFixedWidth(twips_px_round(l.panel_width));
        if (l.heights)
            panel->setFixedHeight(twips_px_round(l.panel_height));
    }
}

void Lcd396::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_released || (windowState() & Qt::WindowMinimized))
        return;
    apply_page_layout();
    if (m_loading || m_st.edition.is_pro != 1)
        return;
    m_st.settings->save_setting(QStringLiteral("vc_height"), QString::number(height() * kTwipsPerPixel));
    m_st.settings->save_setting(QStringLiteral("vc_width"), QString::number(width() * kTwipsPerPixel));
}

// ---------------------------------------------------------------- port and closing

bool Lcd396::init_comms()
{
    const int err = m_session->open_port();
    if (err != serial::kNoError)
        tell_port_error(LinkSession::open_error_text(err));
    return m_session->holds_port();
}

// The status line shows why the link leads nowhere; the pages give way to it.
void Lcd396::show_link_status(const QString &message)
{
    m_status->setText(message);
    m_status->show();
    apply_page_layout();
}

void Lcd396::tell_port_error(const QString &message)
{
    show_link_status(message);
    m_trace->addItem(message);
}

void Lcd396::release()
{
    if (m_released)
        return;
    m_released = true;
    qApp->removeEventFilter(this);
    if (m_mini)
        m_mini->close();
    m_st.vc_closing = 1;
    m_link->stop();
    if (m_qkeys)
        m_qkeys->leave_program_mode(m_session->port());
    m_session->release_port();
}

void Lcd396::closeEvent(QCloseEvent *event)
{
    if (!m_released) {
        m_st.vc_closing = 1;
        m_link->stop();
        if (m_recorder) {
            m_recorder->live_closing();
            m_recorder->save_settings();
        }
        m_hitlog->closing();
        store_settings();
        release();
    }
    event->accept();
}

void Lcd396::on_gave_up(const QString &message)
{
    show_link_status(message);
    // The box comes after the timer event that gave up, outside the link's steps.
    QPointer<Lcd396> self(this);
    QTimer::singleShot(0, this, [self, message] {
        if (self && self->m_st.vc_closing == 0)
            ui::msgbox(message, ui::Buttons::Ok, ui::Icon::None, QString(), self);
    });
}

QString Lcd396::status_text() const { return m_status ? m_status->text() : QString(); }

// ---------------------------------------------------------------- drawing

void Lcd396::set_kleur(const QColor &back, const QColor &text)
{
    m_back = back;
    m_text = text;
    QPalette p = m_display->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    m_display->setPalette(p);
    for (int k = 0; k < live::kLines; ++k)
        style_line(k, m_inverse[k], m_underline[k]);
    const QString normal = QStringLiteral("color: %1; background-color: %2;").arg(text.name(), back.name());
    for (QLabel *l : {m_lines[6], m_lines[7], m_busy, m_opt1, m_opt2})
        l->setStyleSheet(normal);
    for (QLabel *l : m_icons)
        l->setStyleSheet(normal);
    m_fkey->setStyleSheet(QStringLiteral("color: %1; background-color: %2;").arg(back.name(), text.name()));
    for (QFrame *b : m_bars)
        paint(b, text);
}

void Lcd396::style_line(int k, bool inverse, bool underline)
{
    m_inverse[k] = inverse;
    m_underline[k] = underline;
    const QColor fg = inverse ? m_back : m_text;
    const QColor bg = inverse ? m_text : m_back;
    m_lines[k]->setStyleSheet(QStringLiteral("color: %1; background-color: %2;%3")
                                  .arg(fg.name(), bg.name(),
                                       underline ? QStringLiteral(" text-decoration: underline;") : QString()));
}

void Lcd396::set_font_bold(bool bold)
{
    for (QLabel *l : m_lines) {
        QFont f = l->font();
        f.setBold(bold);
        l->setFont(f);
    }
    for (auto *keys : {m_kbutton.data(), m_keyb.data()}) {
        const int n = keys == m_kbutton.data() ? live::kFunctionKeys : live::kPadKeys;
        for (int i = 0; i < n; ++i) {
            if (!keys[i])
                continue;
            QFont f = keys[i]->font();
            f.setBold(bold);
            keys[i]->setFont(f);
        }
    }
}

void Lcd396::smeter(int n)
{
    for (int i = 0; i < live::kSmeterBars; ++i)
        m_bars[i]->setVisible(n != 99 && i <= n);
}

void Lcd396::show_display(const live::DisplayModel &d)
{
    m_last_display = d;
    if (m_mini)
        m_mini->set_display(d);
    m_lines[0]->setFixedWidth((d.four_line ? 3420 : 1980) / kTwipsPerPixel);
    for (QWidget *w : {static_cast<QWidget *>(m_lines[7]), static_cast<QWidget *>(m_smeter),
                       static_cast<QWidget *>(m_lines[6])})
        w->setVisible(!d.four_line);
    m_busy->setVisible(d.busy);
    smeter(d.smeter);
    m_fkey->setVisible(d.f_key);
    for (int i = 0; i < live::kIcons; ++i)
        m_icons[i]->setVisible(d.icons[i]);
    for (int k = 0; k < live::kLines; ++k) {
        m_lines[k]->setVisible(d.visible[k]);
        style_line(k, d.inverse[k], d.underline[k]);
        m_lines[k]->setText(d.text[k]);
    }
    m_lines[7]->setText(d.tail);
    if (windowState() & Qt::WindowMinimized)
        setWindowTitle(d.text[1].trimmed() + QLatin1Char('/') + d.text[2].trimmed());
    else
        setWindowTitle(accessibleName());
    m_opt1->setVisible(d.bcast_screen);
    m_opt2->setVisible(d.rep_find);
}

void Lcd396::show_hit(const live::HitFields &hit)
{
    const QString values[7] = {hit.id, hit.freq, hit.system, hit.group, hit.name, hit.subtone, hit.mode};
    for (int i = 0; i < 7; ++i) {
        m_ldat[i]->setText(values[i]);
        m_ldat[i]->setCursorPosition(0); // a long name shows its start
    }
    m_hit_busy->setVisible(hit.busy);
    if (m_recorder) {
        m_recorder->hit_changed(recorder::Hit{hit.id, hit.freq, hit.system, hit.group, hit.name, hit.subtone});
        m_recorder->squelch_changed(hit.busy);
    }
}

namespace {
template <typename Segs>
void draw_bar(Segs &segs, QLabel *label, const QString &caption, int level, bool volume)
{
    const auto colours = live::level_segments(level, volume);
    for (int i = 0; i < live::kLevelSegments; ++i)
        paint(segs[i], segment_colour(colours[i]));
    label->setAccessibleDescription(QStringLiteral("%1 %2").arg(caption).arg(level));
}
} // namespace

void Lcd396::set_vol(int level) { draw_bar(m_vol_segs, m_vol_label, QStringLiteral("Volume"), level, true); }

void Lcd396::set_qvol(int level) { draw_bar(m_sql_segs, m_sql_label, QStringLiteral("Squelch"), level, false); }

// ---------------------------------------------------------------- keys

namespace {

// Runs its action when the mouse button goes down, as the scanner's keys do;
// the right button has an action of its own on some keys.
class KeyButton : public QPushButton
{
public:
    KeyButton(const QString &name, const QString &caption, const QString &tip, int height, QWidget *parent)
        : QPushButton(caption, parent), m_height(height)
    {
        setObjectName(name);
        setAccessibleName(tip.isEmpty() ? caption : tip);
        if (!tip.isEmpty())
            setToolTip(tip);
        setFocusPolicy(Qt::TabFocus);
        // The right button is a key of its own: the window's pop-up menu
        // belongs to the display and the background, never to a key.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }
    std::function<void()> right;
    std::function<void()> released_;

    // As wide as the caption needs, as high as the key's face or, in a
    // taller font, as its caption with the frame round it.
    QSize sizeHint() const override
    {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        return QSize(std::max(fontMetrics().horizontalAdvance(text()) + 14, 30),
                     std::max(m_height, fontMetrics().height() + 2 * frame + 2));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::RightButton) {
            if (right) {
                setDown(true);
                right();
            }
            e->accept();
            return;
        }
        QPushButton::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        setDown(false);
        if (e->button() == Qt::RightButton)
            e->accept();
        else
            QPushButton::mouseReleaseEvent(e);
        if (released_)
            released_();
    }

private:
    int m_height;
};

constexpr int kFunctionKeyHeight = 375 / kTwipsPerPixel;
constexpr int kPadKeyHeight = 20;

struct KeyFace
{
    const char *caption;
    const char *tip;
};

const KeyFace kFunctionFaces[live::kFunctionKeys] = {
    {"MENU", ""}, {"F", "Use right mouse click to toggle on/off"}, {"Hold/Res", ""}, {"SCAN", ""}, {"L/O", ""},
    {"Light", ""}, {"\u25B2", "Dial up"}, {"\u25BC", "Dial down"}, {"Push", ""}, {"C-Call", "C-Call On/Off"},
    {"CAR", ""}, {"CC-Bands", "Set Close Call Bands"}, {"Cust.Src", ""}, {"CC-only", "Close Call Only Mode"},
    {"T.Out", ""}, {"Serv.Src", ""}, {"Settings", ""}, {"FCC", ""},
};

const KeyFace kPadFaces[live::kPadKeys] = {
    {"0", ""}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}, {"8", ""}, {"9", ""},
    {".", ""}, {"ENTER", ""}, {"\u25B2", "Volume up"}, {"\u25BC", "Volume down"}, {"\u25B2", "Squelch up"},
    {"\u25BC", "Squelch down"}, {"MUTE", ""}, {"MONI", "Monitor (Conventional System Only)"}, {"ATT", ""},
};

const QColor kNavy(0x00, 0x00, 0x80);

} // namespace

QWidget *Lcd396::build_keys()
{
    auto *panel = new QWidget(this);
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    auto area = [&](const char *name, const QString &accessible) {
        auto *f = widgets::frame(QString::fromLatin1(name), panel, accessible);
        auto *g = new QGridLayout(f);
        g->setContentsMargins(2, 2, 2, 2);
        g->setSpacing(2);
        h->addWidget(f);
        return g;
    };
    QGridLayout *fkeys1 = area("Picture9", QStringLiteral("Function keys"));
    QGridLayout *fkeys2 = area("Picture15", QStringLiteral("Menu keys"));
    QGridLayout *pad = area("Picture10", QStringLiteral("Key pad"));

    for (int i = 0; i < live::kFunctionKeys; ++i) {
        const KeyFace &face = kFunctionFaces[i];
        auto *k = new KeyButton(QStringLiteral("kbutton(%1)").arg(i), QString::fromUtf8(face.caption),
                                QString::fromUtf8(face.tip), kFunctionKeyHeight, panel);
        m_kbutton[i] = k;
        connect(k, &QPushButton::pressed, this, [this, i] { dokey1(i); });
        k->right = [this, i] { dokey1h(i); };
        if (i == 10)
            k->released_ = [k] { k->setStyleSheet(QStringLiteral("color: red;")); };
        if (i == 6 || i == 7 || i == 8)
            pad->addWidget(k, i - 6, 3); // the dial beside the key pad
        else if (i < 9)
            fkeys1->addWidget(k, i / 2, i % 2);
        else
            fkeys2->addWidget(k, (i - 9) / 3, (i - 9) % 3);
    }
    // The volume, squelch, MUTE, MONI and ATT keys sit on the level panel.
    auto *levels = m_vol_label->parentWidget();
    auto *toggles = new QHBoxLayout;
    toggles->setSpacing(2);
    m_level_grid->addLayout(toggles, 2, 0, 1, 4, Qt::AlignLeft);
    for (int i = 0; i < live::kPadKeys; ++i) {
        const KeyFace &face = kPadFaces[i];
        auto *k = new KeyButton(QStringLiteral("keyb(%1)").arg(i), QString::fromUtf8(face.caption),
                                QString::fromUtf8(face.tip), kPadKeyHeight, i < live::kVolUp ? panel : levels);
        m_keyb[i] = k;
        connect(k, &QPushButton::pressed, this, [this, i] { dokey2(i); });
        if (i == 11)
            k->right = [this, i] { dokey2h(i); };
        if (i >= 1 && i <= 9)
            pad->addWidget(k, (i - 1) / 3, (i - 1) % 3);
        else if (i == 0 || i == 10 || i == 11)
            pad->addWidget(k, 3, i == 10 ? 0 : i == 0 ? 1 : 2);
        else if (i < live::kMute)
            m_level_grid->addWidget(k, (i - live::kVolUp) / 2, 2 + (i - live::kVolUp) % 2);
        else
            toggles->addWidget(k);
    }
    paint_toggle(m_keyb[live::kMute], false);
    paint_toggle(m_keyb[live::kMoni], false);
    return panel;
}

void Lcd396::paint_toggle(QPushButton *key, bool red)
{
    key->setStyleSheet(QStringLiteral("color: %1;").arg(red ? QColor(Qt::red).name() : kNavy.name()));
}

void Lcd396::dokey1(int index) { m_keys->dokey1(index); }
void Lcd396::dokey1h(int index) { m_keys->dokey1h(index); }
void Lcd396::scrolldown() { m_keys->scrolldown(); }
void Lcd396::ScrollUp() { m_keys->ScrollUp(); }
void Lcd396::dokey2h(int index) { m_keys->dokey2h(index); }

void Lcd396::dokey2(int index)
{
    // ENTER also brings back a link that gave up.
    if (index == 11 && m_link->given_up())
        m_link->restart();
    m_keys->dokey2(index);
}

bool Lcd396::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched == m_upper_viewport)
        return true;
    if (event->type() != QEvent::KeyPress || m_released)
        return QMainWindow::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !(w == this || isAncestorOf(w)))
        return false;
    // The emergency lists' text boxes are typed in.
    if (m_tabs->currentIndex() == 3)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    // A focused key, box or button of a page takes its own Space.
    if (ke->key() == Qt::Key_Space && !(ke->modifiers() & ~Qt::KeypadModifier) && qobject_cast<QAbstractButton *>(w))
        return false;
    return m_keys->pc_key(ke->key(), ke->modifiers());
}

// ---------------------------------------------------------------- mini panel

void Lcd396::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_released)
        return;
    if (windowState() & Qt::WindowMinimized) {
        if (m_mini || m_st.vc_closing == 1)
            return;
        m_mini = new MiniPanel(m_st, this);
        m_mini->set_display(m_last_display);
        connect(m_mini, &MiniPanel::key, this, [this](int index) {
            dokey1(index);
            setWindowState(windowState() & ~Qt::WindowMinimized);
        });
        connect(m_mini, &MiniPanel::restore_requested, this,
                [this] { setWindowState(windowState() & ~Qt::WindowMinimized); });
        m_mini->show();
    } else if (m_mini) {
        m_mini->close();
    }
}
