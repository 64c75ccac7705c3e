#pragma once
// The link window against the scanner simulator: a private world, the
// simulator on a pseudo-terminal behind port 9, and the window on top.
#include "core/appstate.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/census.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/read_engine.h"
#include "scanner_link/sim_process.h"
#include "link_windows/com396.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

struct LinkRig
{
    static constexpr int kPort = 9;
    static constexpr double kScale = 0.2;

    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st;
    std::unique_ptr<SimProcess> sim;
    ReadBuffers buffers;
    ReadOutcome outcome;
    std::unique_ptr<Com396> win;
    LinkPeriods periods;

    LinkRig()
    {
        // Pauses of 0.3 s take 60 ms; the waits for a reply get the slack of the
        // test environment on top (timing::reply_ms), so a busy machine is no fault.
        timing::set_scale(kScale);
        st = env.make_state();
        // Steps that only pace the window: shorter still.
        periods.read_step = 50;
        periods.close = 200;
        periods.auto_connect = 100;
        st->comport = kPort;
        st->baudrate = 115200;
    }
    ~LinkRig()
    {
        // The port goes before the simulator (see SimProcess).
        win.reset();
        sim.reset();
    }

    // The simulator with `memory` (lines of its memory file) loaded.
    bool start_sim(const QStringList &memory, QStringList args = {})
    {
        sim = SimProcess::start_for(*st->settings, kPort, env.root(), memory, args);
        return sim != nullptr;
    }

    Com396 &open(const QStringList &tree_keys = {})
    {
        win = std::make_unique<Com396>(*st, buffers, outcome);
        win->set_periods(periods);
        win->set_tree_keys(tree_keys);
        win->show();
        return *win;
    }

    // Runs the event loop until `done` or the ceiling (support/wait_until.h).
    static bool wait_until(const std::function<bool()> &done, int timeout_ms)
    {
        return ::wait_until(done, timeout_ms);
    }

    // The delay (for --late-ms) of a reply that comes after one run of a dispatcher
    // watchdog of `watchdog_ms` but well before its second: the answer to the
    // request written again queues behind the late one.
    static QString late_ms(int watchdog_ms)
    {
        return QString::number(static_cast<int>((TestEnv::kReplySlackMs + watchdog_ms * kScale) * 3 / 2));
    }

    // Until the census has ended, connected or with a message.
    bool census(int timeout_ms = 60000)
    {
        return wait_until([&] { return win->connected() || !boxes.shown.isEmpty() || !win->isVisible(); },
                          timeout_ms);
    }

    template <typename T = QWidget>
    T *child(const QString &name) const
    {
        return win->findChild<T *>(name);
    }
    QString label(const QString &name) const { return child<QLabel>(name)->text(); }
    void click(const QString &name) const { child<QAbstractButton>(name)->click(); }

    // Ticks the rows (1-based) of the scanner list.
    void tick(const QList<int> &rows) const
    {
        auto *list = child<QTreeWidget>(QStringLiteral("ListView1"));
        for (int r : rows)
            list->topLevelItem(r - 1)->setCheckState(0, Qt::Checked);
    }

    // A read with "Read All Systems" (option 0) or "Read Selected System"
    // (option 1, rows ticked first), then until the window has closed itself.
    bool read(int option, bool add = false, const QList<int> &rows = {}, int timeout_ms = 60000)
    {
        if (add)
            click(QStringLiteral("Check2"));
        click(QStringLiteral("option1(%1)").arg(option));
        tick(rows);
        click(QStringLiteral("Command5"));
        return wait_until([&] { return !win->isVisible(); }, timeout_ms);
    }

    QStringList traffic() const { return sim->received(); }
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &l : traffic())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }
    QStringList list_rows() const
    {
        QStringList out;
        auto *list = child<QTreeWidget>(QStringLiteral("ListView1"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            out << it->text(0) + QLatin1Char('|') + it->text(1) + QLatin1Char('|') + it->text(2);
        }
        return out;
    }
};
