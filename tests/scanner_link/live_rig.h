#pragma once
// The live poll on the scanner simulator, shared by the live link tests.
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "scanner_link/live_poll.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"

#include <QStringList>
#include <memory>

constexpr int kLivePort = 9;

// The simulator, a port on it and the poll, torn down port first.
struct LiveRig
{
    TestEnv env;
    std::unique_ptr<AppState> st = env.make_state();
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<SerialPort> port;
    std::unique_ptr<LivePoll> poll;
    QStringList sent;
    QStringList gave_up;

    ~LiveRig()
    {
        poll.reset();
        port.reset();
        sim.reset();
    }

    bool start(const QStringList &args, const LivePeriods &periods)
    {
        sim = std::make_unique<SimProcess>(args);
        if (!sim->start())
            return false;
        st->settings->save_setting(QStringLiteral("comdevice%1").arg(kLivePort), sim->path());
        port = std::make_unique<SerialPort>();
        port->set_store(st->settings.get());
        port->set_comm_port(kLivePort);
        port->set_settings(QStringLiteral("115200,n,8,1"));
        if (port->open() != serial::kNoError)
            return false;
        poll = std::make_unique<LivePoll>(*port);
        poll->set_periods(periods);
        QObject::connect(poll.get(), &LivePoll::command_sent, [this](const QString &l) { sent << l; });
        QObject::connect(poll.get(), &LivePoll::gave_up, [this](const QString &m) { gave_up << m; });
        poll->start();
        return true;
    }
};

// A watchdog long enough that a busy machine never trips it.
inline LivePeriods patient()
{
    LivePeriods p;
    p.watchdog = 200000;
    return p;
}
