#pragma once
// The virtual control window on the scanner simulator, shared by the live window tests.
#include "core/appstate.h"
#include "live/lcd396.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

// One notch of the mouse wheel with the pointer over the middle of `over`, as
// the mouse gives it: to the widget under the pointer, which Qt passes on to
// its parents while they let it pass.
inline void wheel_turn(QWidget *over, int delta)
{
    QWidget *window = over->window();
    const QPoint global = over->mapToGlobal(over->rect().center());
    QWidget *target = window->childAt(window->mapFromGlobal(global));
    if (!target)
        target = window;
    QWheelEvent ev(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    qApp->notify(target, &ev);
}

// A right click over the middle of `over`, through the window the way the
// mouse gives it (so the window system's context-menu request comes too).
inline void right_click(QWidget *over)
{
    QWidget *window = over->window();
    const QPoint p = over->mapTo(window, over->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::RightButton, Qt::NoModifier, p);
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, Qt::NoModifier, p);
}

struct LiveWindowRig
{
    static constexpr int kLivePort = 9;

    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st = env.make_state();
    std::unique_ptr<SimProcess> sim;
    QPointer<Lcd396> win;

    ~LiveWindowRig()
    {
        delete win.data(); // the port goes before the simulator
        sim.reset();
    }

    // The simulator with `args`, the port pointed at it, the window opened.
    bool start(const QStringList &args)
    {
        sim = std::make_unique<SimProcess>(args);
        if (!sim->start())
            return false;
        st->comport = kLivePort;
        st->baudrate = 57600;
        st->settings->save_setting(QStringLiteral("comdevice%1").arg(kLivePort), sim->path());
        open();
        return true;
    }
    void open()
    {
        win = new Lcd396(*st);
        win->show();
    }

    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        return win->findChild<T *>(name);
    }
};
