#pragma once
#include <QObject>
#include <functional>

class QPoint;
class QScrollArea;
class QString;
class QWidget;

// Window services shared by several windows: always-on-top, translucency and
// the delivery of mouse-wheel turns to windows whose controls don't scroll.

// A frameless scroll area around `content`, for a page or dialog that may not
// fit a small screen: nothing of it is ever out of reach. The area itself is
// no Tab stop; the controls inside it are.
QScrollArea *scrolling(QWidget *content);

// Puts a top-level window at a stored or default place: `frame_pos` is where
// the window's frame goes, title bar included (a window's Left and Top). The
// place moves as little as needed for the whole frame to lie on the available
// area of the screen under it, and a window larger than that area shrinks to
// it as far as its minimum size allows. Call it after the window has its size.
void place_window(QWidget *window, const QPoint &frame_pos);

// Opens a document (the user manual) with the desktop's viewer. When the file
// is missing or nothing could show it, the user is told which, with the path.
// True when the viewer was started.
bool open_document(const QString &path, const QString &what, QWidget *parent);
// The message open_document shows when the file is missing / no viewer took it.
QString document_missing_text(const QString &path, const QString &what);
QString no_viewer_text(const QString &path, const QString &what);

// flag -1 puts the window into the always-on-top layer, any other value takes it out.
void set_topmost(QWidget *window, int flag);

// percent of transparency 0..100. Result 0 done, -1 nothing changed, 2 error.
int set_opacity(QWidget *window, int percent);
// The alpha set_opacity uses: nearest whole number to (100 - percent) / 100 * 255.
int opacity_alpha(int percent);

enum class WheelAction { None, ScrollUp, ScrollDown };

// The channel editor: a grid being the active control scrolls one step either
// way, whatever the size of the turn; the wheel is never passed on.
WheelAction freq_wheel_action(int delta, bool active_is_grid);
// The virtual control: exactly one notch away (+120) scrolls down, exactly one
// notch towards the user (-120) scrolls up; anything else does nothing.
WheelAction live_wheel_action(int delta);

// Catches the wheel turns that reach a window or any control inside it.
class WheelHook : public QObject
{
    Q_OBJECT
public:
    // swallow: the turn is not passed on to the control under the mouse.
    WheelHook(QWidget *window, bool swallow, std::function<void(int delta)> handler);
    ~WheelHook() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_swallow;
    std::function<void(int)> m_handler;
};

// The virtual control's hook: installs once (a second call keeps the single
// hook and returns true); the hook goes when the window is destroyed.
bool hook_wheel(QWidget *window, std::function<void(int delta)> handler);
void unhook_wheel(QWidget *window);
bool is_wheel_hooked(QWidget *window);
