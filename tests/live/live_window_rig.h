#pragma once
// The virtual control window on the scanner simulator, shared by the live window tests.
#include "core/appstate.h"
#include "live/lcd396.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QPointer>
#include <QStringList>
#include <memory>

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
