#include "platform/window_services.h"

#include "platform/ui_service.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

namespace {

// The frame around the window's client area: as the window system reports it
// once the window is on the screen; before that the style's idea of a title
// bar and border, which is near enough to keep the frame on the screen.
QMargins frame_margins(const QWidget *window)
{
    if (window->isVisible() && window->windowHandle())
        return window->windowHandle()->frameMargins();
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title + border, border, border};
}

QRect available_area(const QWidget *window, const QPoint &at)
{
    QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void place_window(QWidget *window, const QPoint &frame_pos)
{
    if (!window)
        return;
    const QRect area = available_area(window, frame_pos);
    const QMargins m = frame_margins(window);
    const int frame_w = m.left() + m.right(), frame_h = m.top() + m.bottom();
    // The size it shows with: its own once set, else what its layout asks
    // for; never less than the minimum its layout sets.
    if (QLayout *layout = window->layout())
        layout->activate();
    QSize size = (window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint())
                     .expandedTo(window->minimumSize());
    const QSize room(area.width() - frame_w, area.height() - frame_h);
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    const int x = std::max(area.left(), std::min(frame_pos.x(), area.right() + 1 - frame_w - size.width()));
    const int y = std::max(area.top(), std::min(frame_pos.y(), area.bottom() + 1 - frame_h - size.height()));
    // A top-level window's move places its frame (a geometry would place the
    // client area and leave the title bar above it).
    window->move(x, y);
}

QString document_missing_text(const QString &path, const QString &what)
{
    return QStringLiteral("The %1 was not found.\nIt should be the file %2").arg(what, path);
}

QString no_viewer_text(const QString &path, const QString &what)
{
    return QStringLiteral("No program to show the %1 could be started.\nInstall a PDF viewer, or open the file %2 "
                          "yourself.")
        .arg(what, path);
}

bool open_document(const QString &path, const QString &what, QWidget *parent)
{
    if (!QFileInfo(path).isFile()) {
        ui::msgbox(document_missing_text(path, what), ui::Buttons::Ok, ui::Icon::Exclamation, QString(), parent);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ui::msgbox(no_viewer_text(path, what), ui::Buttons::Ok, ui::Icon::Exclamation, QString(), parent);
        return false;
    }
    return true;
}

void set_topmost(QWidget *window, int flag)
{
    if (!window)
        return;
    const bool on = flag == -1;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = window->isVisible();
    const QRect geom = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        window->setGeometry(geom);
        window->show();
    }
}

int opacity_alpha(int percent)
{
    return static_cast<int>(std::nearbyint((100.0 - percent) / 100.0 * 255.0));
}

int set_opacity(QWidget *window, int percent)
{
    const int alpha = opacity_alpha(percent);
    if (alpha >= 256)
        return -1;
    if (!window || alpha < 0)
        return 2;
    window->setWindowOpacity(alpha / 255.0);
    return 0;
}

WheelAction freq_wheel_action(int delta, bool active_is_grid)
{
    if (!active_is_grid)
        return WheelAction::None;
    return delta < 0 ? WheelAction::ScrollDown : WheelAction::ScrollUp;
}

WheelAction live_wheel_action(int delta)
{
    if (delta == 120)
        return WheelAction::ScrollDown;
    if (delta == -120)
        return WheelAction::ScrollUp;
    return WheelAction::None;
}

WheelHook::WheelHook(QWidget *window, bool swallow, std::function<void(int)> handler)
    : QObject(window), m_window(window), m_swallow(swallow), m_handler(std::move(handler))
{
    if (qApp)
        qApp->installEventFilter(this);
}

WheelHook::~WheelHook()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

namespace {

// Qt offers one wheel turn to the widget under the pointer, then to each parent
// that lets it pass, and a scroll area hands it on to its scroll bar: an
// application filter sees the same turn several times. It counts once, where
// Qt delivered it first: at the widget under the pointer (the deepest one
// there), or, for a turn Qt keeps sending to the widget a touchpad scroll
// started on, at that widget even when the pointer has left it.
bool first_delivery(QWidget *w, const QWheelEvent *we)
{
    const QPoint p = w->mapFromGlobal(we->globalPosition()).toPoint();
    if (w->rect().contains(p))
        return w->childAt(p) == nullptr;
    return we->spontaneous();
}

} // namespace

bool WheelHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !(w == m_window || m_window->isAncestorOf(w)))
        return false;
    auto *we = static_cast<QWheelEvent *>(event);
    if (!first_delivery(w, we))
        return m_swallow;
    if (m_handler)
        m_handler(we->angleDelta().y());
    return m_swallow;
}

namespace {
const char *kHookProperty = "OldWndProc";
}

bool hook_wheel(QWidget *window, std::function<void(int)> handler)
{
    if (!window)
        return false;
    if (is_wheel_hooked(window))
        return true;
    auto *hook = new WheelHook(window, false, std::move(handler));
    hook->setObjectName(QString::fromLatin1(kHookProperty));
    window->setProperty(kHookProperty, QVariant::fromValue<QObject *>(hook));
    return true;
}

void unhook_wheel(QWidget *window)
{
    if (!window)
        return;
    auto *hook = window->property(kHookProperty).value<QObject *>();
    delete hook;
    window->setProperty(kHookProperty, QVariant());
}

bool is_wheel_hooked(QWidget *window)
{
    return window && window->property(kHookProperty).value<QObject *>() != nullptr;
}
