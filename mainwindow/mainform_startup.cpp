// Start-up and shutdown of the main window.
#include "mainwindow/mainform.h"
#include "platform/twips.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/folder_layout.h"
#include "core/image_ops.h"
#include "core/soft_bandplan.h"
#include "core/softoptions.h"
#include "core/startup_rules.h"
#include "core/values.h"
#include "core/workfile_paths.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/system_tree_view.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/wait.h"
#include "platform/window_services.h"
#include "settings_editor/form_closecall.h"
#include "system_editor/form_general.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {
} // namespace

void MainForm::startup()
{
    SettingsStore &reg = *m_st.settings;

    // 1-2. Web-import constants (edition), the special folders and "Vurel".
    m_st.dirs.documents = folders::special_folder(folders::Special::Documents);
    m_st.dirs.appdata = folders::special_folder(folders::Special::AppData);
    m_st.dirs.program = folders::special_folder(folders::Special::Program);
    if (!m_st.dirs.appdata.isEmpty())
        folders::make_dir(folders::join(m_st.dirs.appdata, QStringLiteral("Vurel")));

    // 3.
    m_browser_showset = reg.get_setting(QStringLiteral("browser_showset"), QStringLiteral("0x")) == QLatin1String("1") ? 1 : 0;

    // 4.
    m_st.quickkey_labels = 1;
    m_show_hide->setText(QStringLiteral("Hide"));
    init_sysqkeys(m_st);
    m_st.autobackup = 0;

    // 5. Edition constants and empty image tables.
    m_st.edition = Edition();
    m_st.edition.usbc_model = reg.get_setting(QStringLiteral("usbc"), QStringLiteral("0x")) == QLatin1String("1") ? 1 : 0;
    m_st.image.reset();

    // 6. BandScope stays visible in the PRO edition.
    if (QAction *a = action(QStringLiteral("mnu_bands")))
        a->setVisible(m_st.edition.is_pro == 1);

    // 7. Folder layout.
    make_user_layout(m_st);
    m_user_backup_dir = m_st.dirs.backup_dir;

    // 8-9. Software options and the one-time move of an older installation.
    softopt::get_softopt(m_st);
    startup::move_old_installation(m_st);

    // Software option 19 off: the program folder holds the files. Settled here,
    // before any settings file is read, so that start-up reads from the same
    // folders that shutdown writes to.
    const bool program_layout = m_st.softoptions[19] == 0;
    if (program_layout)
        make_program_layout(m_st);

    // 10. Captions.
    setWindowTitle(m_st.edition.main_caption());
    m_scanner_menu->setTitle(m_st.edition.scanner_model());

    // 11. The hidden update window.
    m_inet = new FormInet(m_st, this);
    m_inet->setWindowFlags(Qt::Widget);
    m_inet->hide();
    connect(m_inet, &FormInet::notice, this, &MainForm::set_notice_text);
    connect(m_inet, &FormInet::notice_clear_start, this, [this] { m_timer5.start(); });

    // 12. The software band plan file.
    load_bplan(m_st);

    // 13. The splash window.
    m_pastel = new Pastel;
    m_pastel->show();
    m_pastel->repaint();

    // 14. The "Tree" menu is the browser's pop-up, never on the menu bar; the
    // splitter takes the pane's height with the layout.

    // 16. Value tables and the default channel data.
    load_defdata(m_st);

    // 17.
    m_autosort->setChecked(startup::autosort_from(reg.get_setting(QStringLiteral("autosort"), QStringLiteral("Truex"))));

    // 18. datadir (the channel editor loads here, hidden) and uasddir.
    if (!program_layout)
        m_st.dirs.datadir = reg.get_setting(QStringLiteral("datadir"), m_st.dirs.userdata_dir + QLatin1Char('x'));
    m_freq = new FormFreq(m_st, m_client);
    m_freq->set_host(freq_host());
    forms::register_form(m_freq);
    add_editor(m_freq);
    const QString uasd = reg.get_setting(QStringLiteral("uasddir"), QStringLiteral("x"));
    if (!uasd.isEmpty())
        m_st.dirs.uasddir = uasd;

    // 19. Sort codes, repaired and written back.
    startup::read_sort_codes(m_st);

    // 20. The other editor windows, hidden.
    m_general = new FormGeneral(m_st, m_client);
    m_general->set_links(general_links());
    forms::register_form(m_general);
    add_editor(m_general);
    set_view_checks(true);
    // The scanner settings window is built the first time it is shown.
    m_clip = new FormClip(m_client);
    m_clip->hide();
    m_index = new FormIndex(m_client);
    forms::register_form(m_index);
    add_editor(m_index);

    // 21.
    hide_child_windows();

    // 22. Browser pane.
    m_panewidth = startup::panewidth_from(reg.get_setting(QStringLiteral("panewidth"), QStringLiteral("3000x")));
    apply_panewidth();
    m_pane->show();

    // 23.
    m_st.defgroupie = startup::defgroupie_from(reg.get_setting(QStringLiteral("defgroupie"), QStringLiteral("10x")));

    // 24. Welcome page.
    if (!m_st.live_open)
        m_index->show();

    // 25. Serial settings.
    startup::read_serial_settings(m_st);

    // 26. One second without handling events, then no splash.
    sleep_secs(1.0);
    if (m_pastel)
        m_pastel->close();

    // 27-28. Working files of an earlier run; backup pruning.
    kill_tempfiles(m_st);
    startup::prune_backups(m_st.dirs, m_user_backup_dir);

    // 30. Entries this edition does not offer.
    if (QAction *a = action(QStringLiteral("mnu_newrace")))
        a->setVisible(false);
    if (QMenu *m = m_tree_menu->findChild<QMenu *>(QStringLiteral("tree_sort_car")))
        m->menuAction()->setVisible(false);
    m_add_site->hide();

    // 31. Only the first defgroupie group tabs.
    if (m_freq)
        for (int i = 0; i < FormFreq::kTabCount; ++i)
            m_freq->set_tab_visible(i, i < m_st.defgroupie);

    // 32-33. System 1.
    m_st.prev_syst = 1;
    m_st.cur_syst = 1;
    m_st.syst_class = 0;
    prepare_startup_system(m_st);
    if (m_general)
        m_general->vulmetdata(1);
    vulstartnode();

    // 34. The window at its stored place and size.
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    const int state = startup::winstate_from(reg.get_setting(QStringLiteral("winstate"), QStringLiteral("2x")));
    const int left = startup::winpos_from(reg.get_setting(QStringLiteral("winleft"), QStringLiteral("100x")), screen.width() * kTwipsPerPixel);
    const int top = startup::winpos_from(reg.get_setting(QStringLiteral("wintop"), QStringLiteral("100x")), screen.height() * kTwipsPerPixel);
    const int w = startup::winsize_from(reg.get_setting(QStringLiteral("winwidth"), QStringLiteral("11640x")), 11640);
    const int h = startup::winsize_from(reg.get_setting(QStringLiteral("winheight"), QStringLiteral("8100x")), 8100);
    resize(twips_px_round(w), twips_px_round(h));
    place_window(this, QPoint(twips_px_round(left), twips_px_round(top)));
    if (state == 2)
        showMaximized();
    else
        showNormal();

    // 35. The last profile opens a moment after start-up (the channel editor's profile timer).
    const QString last = startup::profile_to_load(reg.get_setting(QStringLiteral("loadlast"), QStringLiteral("0x")),
                                                  reg.get_setting(QStringLiteral("lastprofile"), QStringLiteral("x")));
    if (!last.isEmpty()) {
        set_profiel(last);
        if (m_freq)
            m_freq->timer(1)->start();
    }

    // Timers running from start-up.
    m_autosave_ticks = 0;
    m_timer2.start();
    m_timer6.start();
    m_timer7.start();
    m_timer_diag.start();
    reg.sync();
}

void MainForm::shutdown()
{
    if (m_shutdown_done)
        return;
    m_shutdown_done = true;
    SettingsStore &reg = *m_st.settings;

    // 1-2. No more timed backups; one now.
    m_timer6.stop();
    automatic_backup();

    // 3-5.
    kill_tempfiles(m_st);
    save_defdata(m_st);
    softopt::save_softopt(m_st);

    // 6-10.
    if (m_profiel.isEmpty())
        reg.save_setting(QStringLiteral("datadir"), m_st.dirs.datadir);
    reg.save_setting(QStringLiteral("uasddir"), m_st.dirs.uasddir);
    reg.save_setting(QStringLiteral("panewidth"), QString::number(m_panewidth));
    // The frame's place, where start-up puts it back, and the client size.
    const QRect g(pos(), size());
    reg.save_setting(QStringLiteral("winleft"), QString::number(g.x() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("wintop"), QString::number(g.y() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("winwidth"), QString::number(g.width() * kTwipsPerPixel));
    reg.save_setting(QStringLiteral("winheight"), QString::number(g.height() * kTwipsPerPixel));
    const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    reg.save_setting(QStringLiteral("winstate"), QString::number(state));
    reg.save_setting(QStringLiteral("autosort"), autosort_checked() ? QStringLiteral("True") : QStringLiteral("False"));
    reg.save_setting(QStringLiteral("defgroupie"), QString::number(m_st.defgroupie));

    // 12.
    if (!m_profiel.isEmpty())
        reg.save_setting(QStringLiteral("lastprofile"), m_profiel);
    reg.sync();

    // 13-15.
    m_st.program_closing = 1;
    for (const char *name : {"lcd396", "com396", "Form1", "frm_bandscope", "FrmImportRR"})
        unload_form_by_name(QString::fromLatin1(name));
    unload_all();

    for (QTimer *t : {&m_timer2, &m_timer7, &m_timer5, &m_timer8, &m_timer_diag})
        t->stop();
}

void MainForm::unload_all()
{
    for (;;) {
        QList<QWidget *> loaded = forms::loaded_forms();
        loaded.removeAll(this);
        if (loaded.isEmpty())
            return;
        const qsizetype before = loaded.size();
        forms::unload_form(loaded.last());
        QList<QWidget *> after = forms::loaded_forms();
        after.removeAll(this);
        if (after.size() >= before)
            return;
    }
}

void MainForm::closeEvent(QCloseEvent *event)
{
    shutdown();
    event->accept();
}
