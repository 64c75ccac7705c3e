#include "platform/window_services.h"

#include <QApplication>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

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

bool WheelHook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !(w == m_window || m_window->isAncestorOf(w)))
        return false;
    auto *we = static_cast<QWheelEvent *>(event);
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
