/*
 * A small frameless tool window that mirrors the scanner display while the control window is
 * minimized, and passes key presses on through the key signal. It has two layouts: mode "1" shows
 * six display lines over a row of three keys, and mode "2" shows a single strip with two lines and
 * a close glyph. Double-clicking switches between them. Position, mode and the on-top flag are
 * read from settings, in twips, at construction and written back once by store on close. One timer
 * hides the keys two seconds after the mouse last moved over the lines; the other runs watch each
 * second to close, show or hide the panel.
 */
#include "live/form1.h"
#include "platform/twips.h"

#include "core/appstate.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "platform/window_registry.h"

#include <algorithm>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Height of one display line, given in twips and converted to pixels like every size here.
constexpr int kLineHeight = 195 / kTwipsPerPixel;

} // namespace

// Accepts a stored offset only when it parses as an integer above 0 and below the screen extent
// minus 250. For example, "5000" on an extent of 19200 stays 5000, while "0", "20000" or text that
// is not a number gives 100.
int MiniPanel::position(const QString &stored, int screen_extent)
{
    bool ok = false;
    const int v = stored.trimmed().toInt(&ok);
    return ok && v > 0 && v < screen_extent - 250 ? v : 100;
}

// Only the exact text "2" selects the strip; any other text, an empty one included, gives mode
// "1".
QString MiniPanel::mode_of(const QString &stored)
{
    return stored == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
}

MiniPanel::MiniPanel(AppState &state, QWidget *control)
    : QMainWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_st(state), m_control(control)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Mini Panel"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    // When the virtual control is closing, nothing is built and the panel closes on the next turn
    // of the event loop. m_stored keeps store from saving this unbuilt state.
    if (m_st.vc_closing == 1) {
        m_stored = true; // nothing of this opening is kept
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    forms::register_form(this);

    auto *body = new QWidget(this);
    setCentralWidget(body);
    auto *root = new QVBoxLayout(body);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    QFont font(QStringLiteral("Lucida Console"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    const QString cyan = QStringLiteral("color: cyan; background-color: black;");

    m_screen = widgets::frame(QStringLiteral("Picture1"), this);
    m_screen->setStyleSheet(QStringLiteral("background-color: black;"));
    m_screen->setFixedSize(2235 / kTwipsPerPixel, 1335 / kTwipsPerPixel);
    auto *lines = new QVBoxLayout(m_screen);
    lines->setContentsMargins(2, 0, 2, 0);
    lines->setSpacing(0);
    // Eight labels are made: 0..5 are the screen lines, while 6 and 7 get no parent here and are
    // moved into the strip below. Each one sends its mouse events to eventFilter, so dragging
    // works over the text.
    for (int i = 0; i < 8; ++i) {
        m_lines[i] = widgets::label(QStringLiteral("Label1(%1)").arg(i), QString(), i < 6 ? m_screen : nullptr);
        m_lines[i]->setFont(font);
        m_lines[i]->setStyleSheet(cyan);
        m_lines[i]->setFixedSize(2115 / kTwipsPerPixel, kLineHeight);
        m_lines[i]->setMouseTracking(true);
        m_lines[i]->installEventFilter(this);
        if (i < 6)
            lines->addWidget(m_lines[i]);
    }
    m_busy = widgets::label(QStringLiteral("Label2"), QStringLiteral("busy"), m_screen);
    m_busy->setStyleSheet(QStringLiteral("color: red; background-color: black;"));
    m_busy->hide();
    lines->addWidget(m_busy, 0, Qt::AlignRight);
    // The frame and the strip are filtered too, so a press anywhere on them starts a drag.
    m_screen->installEventFilter(this);
    root->addWidget(m_screen);

    // The strip: line 2 at the left, line 3 at the right, a close glyph.
    m_strip = widgets::frame(QStringLiteral("Picture2"), this);
    m_strip->setStyleSheet(QStringLiteral("background-color: black;"));
    m_strip->setFixedSize(4515 / kTwipsPerPixel, 255 / kTwipsPerPixel);
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(0, 0, 0, 0);
    m_lines[7]->setParent(m_strip);
    m_lines[6]->setParent(m_strip);
    strip->addWidget(m_lines[7]);
    strip->addWidget(m_lines[6]);
    m_close = widgets::label(QStringLiteral("Label3"), QStringLiteral("\u2715"), m_strip);
    m_close->setStyleSheet(cyan);
    m_close->setAccessibleName(QStringLiteral("Close"));
    m_close->installEventFilter(this);
    strip->addWidget(m_close);
    m_strip->installEventFilter(this);
    root->addWidget(m_strip);

    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const struct { const char *caption; int index; int width; } keys[] = {
        {"Hold/Res", 2, 915}, {"Scan", 3, 555}, {"LockOut", 4, 795}};
    for (const auto &k : keys) {
        auto *b = widgets::button(QString::fromLatin1(k.caption), QString::fromLatin1(k.caption), m_buttons);
        // The laid-out width, or the caption's whole width where the font is larger.
        b->setFixedSize(std::max(k.width / kTwipsPerPixel, b->fontMetrics().horizontalAdvance(b->text()) + 12), 255 / kTwipsPerPixel);
        // The index is copied into the lambda, so each button emits its own value: 2, 3 or 4.
        const int index = k.index;
        connect(b, &QPushButton::clicked, this, [this, index] { emit key(index); });
        row->addWidget(b);
    }
    row->addStretch();
    root->addWidget(m_buttons);

    m_menu = new QMenu(this);
    m_auto_hide = m_menu->addAction(QStringLiteral("AutoHide"));
    m_auto_hide->setCheckable(true);
    m_auto_top = m_menu->addAction(QStringLiteral("Auto On Top"));
    m_auto_top->setCheckable(true);
    // Close unticks AutoHide, asks for the control window back and closes the panel; closeEvent
    // then saves the state.
    m_menu->addAction(QStringLiteral("Close"), this, [this] {
        m_auto_hide->setChecked(false);
        emit restore_requested();
        close();
    });

    // 1..5.
    set_topmost(this, -1);
    SettingsStore &reg = *m_st.settings;
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    const int sw = screen.width() * kTwipsPerPixel, sh = screen.height() * kTwipsPerPixel;
    // Nothing stored: the bottom right corner, clear of the task bar, by the
    // panel's own size (its keys may want more than the laid-out 2250 twips).
    changemode(QStringLiteral("1"));
    // Mode 1 is applied first, so pw and ph are measured in mode 1 whatever mode was stored.
    const int pw = width() * kTwipsPerPixel, ph = height() * kTwipsPerPixel;
    const int left = position(reg.get_setting(QStringLiteral("vc396minileft"), QString::number(sw - pw) + QLatin1Char('x')), sw);
    const int top = position(reg.get_setting(QStringLiteral("vc396minitop"), QString::number(sh - ph - 600) + QLatin1Char('x')), sh);
    move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    // The fallback "1x" is not "2", so with nothing stored the panel starts in mode 1.
    m_mode = mode_of(reg.get_setting(QStringLiteral("vc396minimode"), QStringLiteral("1x")));
    // Only the exact text "True" ticks Auto On Top; the fallback "Falsex" leaves it off.
    m_auto_top->setChecked(reg.get_setting(QStringLiteral("vc396toppie"), QStringLiteral("Falsex")) == QLatin1String("True"));
    // The stored mode is applied after the move, so mode 2 resizes the panel around the same
    // top-left corner.
    changemode(m_mode);

    m_timer1.setSingleShot(true);
    // Fires once, two seconds after the keys were last shown. In mode 1 it hides them and shrinks
    // the panel to the screen's height; in mode 2 it does nothing.
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        if (m_mode == QLatin1String("1")) {
            m_buttons->hide();
            setFixedHeight(1335 / kTwipsPerPixel);
        }
    });
    connect(&m_timer2, &QTimer::timeout, this, &MiniPanel::watch);
    m_timer1.start(timing::ms(2000));
    m_timer2.start(timing::ms(1000));
}

MiniPanel::~MiniPanel() = default;

// Only "1" and "2" are acted on; any other text leaves both the layout and m_mode unchanged. Mode
// 1 is at least 2250 twips wide, but widens to the keys' size hint when their captions need more
// room.
void MiniPanel::changemode(const QString &mode)
{
    if (mode == QLatin1String("1")) {
        m_mode = mode;
        m_strip->hide();
        m_screen->show();
        m_buttons->show();
        setFixedSize(std::max(2250 / kTwipsPerPixel, m_buttons->sizeHint().width()), 1620 / kTwipsPerPixel);
    } else if (mode == QLatin1String("2")) {
        m_mode = mode;
        m_screen->hide();
        m_buttons->hide();
        m_strip->show();
        setFixedSize(4500 / kTwipsPerPixel, std::max(195, 255) / kTwipsPerPixel);
    }
}

void MiniPanel::showie()
{
    // The six screen lines are shown again because watch hides them along with the panel.
    show();
    for (int i = 0; i < 6; ++i)
        m_lines[i]->show();
}

bool MiniPanel::auto_hide() const { return m_auto_hide->isChecked(); }
void MiniPanel::set_auto_hide(bool on) { m_auto_hide->setChecked(on); }

void MiniPanel::set_display(const live::DisplayModel &d)
{
    for (int i = 0; i < 6; ++i)
        m_lines[i]->setText(d.text[i]);
    m_lines[7]->setText(d.text[1]);
    m_lines[6]->setText(d.text[2]);
    m_busy->setVisible(d.busy);
}

// The checks run each second in this order. A closing virtual control stops the timer. A missing
// or no longer minimized control window closes the panel. With AutoHide off, the panel simply
// stays shown; with it on, the panel shows only while the busy label is set.
void MiniPanel::watch()
{
    if (m_st.vc_closing == 1) {
        m_timer2.stop();
        return;
    }
    if (!m_control || !(m_control->windowState() & Qt::WindowMinimized)) {
        close();
        return;
    }
    if (!m_auto_hide->isChecked()) {
        showie();
        return;
    }
    // isVisibleTo reads the busy label's own flag, which set_display sets even while the panel is
    // hidden.
    if (m_busy->isVisibleTo(this)) {
        if (m_auto_top->isChecked())
            set_topmost(this, -1);
        showie();
    } else {
        hide();
        for (int i = 0; i < 6; ++i)
            m_lines[i]->hide();
    }
}

void MiniPanel::toggle_mode() { changemode(m_mode == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1")); }

bool MiniPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Events from the labels, frames and close glyph are passed to the window's own mouse
    // handlers, so the whole panel drags as one. The cast is used only in the mouse cases.
    auto *me = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // A double-click on the close glyph restores the control window; anywhere else it switches
        // mode. Either way the event stops here.
        if (watched == m_close) {
            emit restore_requested();
            close();
        } else {
            toggle_mode();
        }
        return true;
    case QEvent::MouseButtonPress:
        mousePressEvent(me);
        // A left press is consumed so the child does not handle it. Other buttons pass on, so a
        // right click can still reach the context menu.
        return me->button() == Qt::LeftButton;
    case QEvent::MouseMove:
        if (m_mode == QLatin1String("1") && watched != m_screen && watched != m_close) {
            // The buttons show while the mouse moves over the lines.
            m_buttons->show();
            setFixedHeight(1620 / kTwipsPerPixel);
            m_timer1.start(timing::ms(2000));
        }
        mouseMoveEvent(me);
        // While dragging, the position is saved in twips on every move, so the settings follow the
        // panel as it moves.
        if (m_dragging && (me->buttons() & Qt::LeftButton)) {
            m_st.settings->save_setting(QStringLiteral("vc396minileft"), QString::number(x() * kTwipsPerPixel));
            m_st.settings->save_setting(QStringLiteral("vc396minitop"), QString::number(y() * kTwipsPerPixel));
        }
        return false;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(me);
        return false;
    default:
        return false;
    }
}

void MiniPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The offset from the window's corner to the press point is kept, so the window moves without
    // jumping to the pointer.
    m_press = event->globalPosition().toPoint() - pos();
}

void MiniPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_press);
}

void MiniPanel::mouseReleaseEvent(QMouseEvent *) { m_dragging = false; }

void MiniPanel::mouseDoubleClickEvent(QMouseEvent *) { toggle_mode(); }

void MiniPanel::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
    event->accept();
}

void MiniPanel::store()
{
    // store runs at most once: m_stored blocks a second call, and also an opening that closed
    // before it was built.
    if (m_stored)
        return;
    m_stored = true;
    m_timer1.stop();
    m_timer2.stop();
    SettingsStore &reg = *m_st.settings;
    reg.save_setting(QStringLiteral("vc396minimode"), m_mode);
    // Positions are saved in twips, the unit position() reads back at the next opening.
    reg.save_setting(QStringLiteral("vc396minileft"), QString::number(x() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("vc396minitop"), QString::number(y() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("vc396toppie"), m_auto_top->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void MiniPanel::closeEvent(QCloseEvent *event)
{
    // Each close saves the state before accepting; WA_DeleteOnClose then deletes the panel.
    store();
    event->accept();
}
