/*
 * Runs the Read Data and Send Data commands around a modal Com396 window. Both close any open link
 * window, refuse while virtual control is open, return silently while the program is closing, and
 * let the host commit the current system before the window opens. read_data then turns what the
 * window delivered into systems through apply_read and rebuilds the host's tree. send_data only
 * hands the window the systems in tree order. Each host callback goes through call, so an empty
 * one is skipped.
 */
#include "link_windows/read_data_command.h"

#include "core/appstate.h"
#include "core/system_tree.h"
#include "link_windows/com396.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "scanner_link/read_buffers.h"
#include "scanner_link/read_engine.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QPointer>

namespace {

using widgets::BusyPointer;

// Invokes f only when it holds a target, since any ReadDataHost member may be empty.
template <typename F, typename... A>
void call(const F &f, A &&...args)
{
    if (f)
        f(std::forward<A>(args)...);
}

} // namespace

QList<int> read_data(AppState &st, const ReadDataHost &host, QWidget *parent)
{
    unload_form_by_name(QStringLiteral("com396"));
    if (st.live_open) {
        ui::msgbox(QStringLiteral("Close Virtual Control before uploading data to scanner"), ui::Buttons::Ok,
                   ui::Icon::None, QString(), parent);
        return {};
    }
    if (st.program_closing)
        return {};
    unload_form_by_name(QStringLiteral("lcd396"));
    BusyPointer wait;

    call(host.check_memtab);
    call(host.bewaar_fdata, st.cur_syst);
    call(host.bewaar_global, st.cur_syst);

    ReadBuffers buffers;
    ReadOutcome outcome;
    // read_mode starts at 0, so a window closed before any read leaves a mode outside 1..4 and
    // nothing is applied.
    buffers.read_mode = 0;
    {
        // The busy scope covers only the window's life; it ends before the read is applied.
        CommandBusyScope busy(st);
        // QPointer becomes null if the window is deleted while exec runs, so the delete below is
        // then a no-op rather than a second delete.
        QPointer<Com396> dlg = new Com396(st, buffers, outcome, parent);
        dlg->set_caption(QStringLiteral("Read Data"));
        if (host.tree_keys)
            dlg->set_tree_keys(host.tree_keys());
        if (host.add_autocomplete)
            dlg->set_name_sink(host.add_autocomplete);
        call(host.window_opened, *dlg);
        wait.release();
        dlg->exec();
        delete dlg.data();
    }

    const int mode = buffers.read_mode;
    // Nothing is applied unless the mode is 1..4 and at least one system was delivered;
    // discard_read handles every other case.
    if (mode < 1 || mode > 4 || outcome.delivered.isEmpty()) {
        discard_read(outcome);
        return {};
    }
    // Modes 1 and 3 replace the browser's systems; modes 2 and 4 add to them.
    const bool replace = mode == 1 || mode == 3;
    // With 5 systems chosen and 3 delivered, the question reads "3 of 5". Any answer but Yes
    // discards the read.
    if (replace && !outcome.complete) {
        // The systems in the browser go only when the user gives them up for a partial read.
        const ui::Answer a = ui::msgbox(
            QStringLiteral("The read did not bring every chosen system: %1 of %2 were read completely.\n\n"
                           "Replace the systems in the browser with the %1 systems read?\n"
                           "(No keeps the browser as it was.)")
                .arg(outcome.delivered.size())
                .arg(outcome.chosen),
            ui::Buttons::YesNo, ui::Icon::Question, QString(), parent);
        if (a != ui::Answer::Yes) {
            discard_read(outcome);
            return {};
        }
    }

    const QList<int> converted = apply_read(st, buffers, outcome);
    // An empty result leaves the tree untouched even in replace mode, because clear_node runs only
    // after this check.
    if (converted.isEmpty())
        return converted;
    if (replace)
        call(host.clear_node);
    call(host.add_config_node);
    for (int s : converted)
        call(host.vulnode1, s);
    call(host.open_system, 1);
    call(host.refresh);
    return converted;
}

void send_data(AppState &st, const ReadDataHost &host, QWidget *parent)
{
    BusyPointer wait;
    unload_form_by_name(QStringLiteral("com396"));
    unload_form_by_name(QStringLiteral("lcd396"));
    if (st.live_open) {
        wait.release();
        ui::msgbox(QStringLiteral("Close Virtual Control before uploading data to scanner"), ui::Buttons::Ok,
                   ui::Icon::None, QString(), parent);
        return;
    }
    if (st.program_closing)
        return;
    // The order is taken from the tree's top nodes before the commit callbacks run. Without
    // top_level_keys it comes from an empty list.
    const QList<int> order = tree::system_order(host.top_level_keys ? host.top_level_keys() : QStringList());
    call(host.check_memtab);
    call(host.bewaar_fdata, st.cur_syst);
    call(host.bewaar_global, st.cur_syst);

    CommandBusyScope busy(st);
    // The window is built without caller buffers, so it reads into its own and nothing comes back
    // to the caller.
    QPointer<Com396> dlg = new Com396(st, parent);
    dlg->set_caption(QStringLiteral("Send Data"));
    if (host.tree_keys)
        dlg->set_tree_keys(host.tree_keys());
    dlg->set_upload_slots(order);
    call(host.window_opened, *dlg);
    wait.release();
    dlg->exec();
    delete dlg.data();
}

