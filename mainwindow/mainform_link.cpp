/*
 * Builds the callbacks through which the Read Data and Send Data commands reach the main window's
 * tree, editors and refresh timer, then runs those commands with them. Each callback checks a
 * guarded pointer first, so it does nothing, or returns an empty list, once the window is gone.
 */
#include "mainwindow/mainform_link.h"

#include "channel_editor/form_freq.h"
#include "mainwindow/mainform.h"
#include "mainwindow/system_tree_view.h"
#include "system_editor/form_general.h"

#include <QPointer>
#include <QTimer>

ReadDataHost read_data_host(MainForm &main)
{
    ReadDataHost h;
    // A guarded pointer rather than the reference: a callback run after the window is destroyed
    // sees null instead of a dangling reference.
    QPointer<MainForm> m(&main);
    h.check_memtab = [m] {
        if (m && m->form_freq())
            m->form_freq()->check_memtab();
    };
    h.bewaar_fdata = [m](int slot) {
        if (m)
            m->bewaar_fdata(slot);
    };
    h.bewaar_global = [m](int slot) {
        if (m)
            m->bewaar_global(slot);
    };
    h.tree_keys = [m] { return m ? m->TreeView1()->keys() : QStringList(); };
    h.top_level_keys = [m] { return m ? m->TreeView1()->top_level_keys() : QStringList(); };
    h.clear_node = [m] {
        if (m)
            m->clear_node();
    };
    h.add_config_node = [m] {
        if (m)
            m->add_config_node();
    };
    h.vulnode1 = [m](int slot) {
        if (m)
            m->vulnode1(slot);
    };
    h.open_system = [m](int slot) {
        if (m)
            m->open_system(slot);
    };
    // Restarts the timer named "Timer2", the main window's refresh timer, and refreshes the
    // quickkey picker when the system parameters window exists.
    h.refresh = [m] {
        if (!m)
            return;
        if (QTimer *t = m->timer(QStringLiteral("Timer2")))
            t->start();
        if (m->form_general())
            m->form_general()->refresh_quickkey_picker();
    };
    h.add_autocomplete = [m](const QString &name) {
        if (m && m->form_freq())
            m->form_freq()->List5().add_autocomplete(name);
    };
    return h;
}

void run_read_data(MainForm &main) { read_data(main.state(), read_data_host(main), &main); }

void run_send_data(MainForm &main) { send_data(main.state(), read_data_host(main), &main); }
