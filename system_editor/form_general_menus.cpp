// The menu bar of the system parameters window and its own small commands.
// Most entries forward to the main window or the channel editor through
// FormGeneralLinks::command.
#include "system_editor/form_general.h"

#include "core/appstate.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "platform/http.h"
#include "platform/ui_service.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

// The link is read each time an entry fires, not when the menu is built, so a command link set
// after build_menus still reaches every forwarding entry; with no link set the entry does nothing.
void FormGeneral::run_command(const QString &name)
{
    if (m_links.command)
        m_links.command(name);
}

// Each action's object name is its command or own name, kept apart from its caption. The Edit menu
// is only created here; its entries come from build_edit_menu.
void FormGeneral::build_menus()
{
    // The Edit menu belongs to the trunk frequency grid and starts disabled.
    m_menubar = new QMenuBar(this);
    m_menubar->setObjectName(QStringLiteral("menubar"));
    auto menu = [this](const QString &name, const QString &title) {
        QMenu *m = m_menubar->addMenu(title);
        m->setObjectName(name);
        return m;
    };
    // An entry that forwards to the command of the same name elsewhere.
    auto fwd = [this](QMenu *m, const QString &caption, const QString &command,
                      const QKeySequence &key = QKeySequence()) {
        QAction *a = m->addAction(caption);
        a->setObjectName(command);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, command] { run_command(command); });
        return a;
    };
    // Unlike fwd, these entries call a member of this window directly and never go through the
    // command link.
    auto own = [this](QMenu *m, const QString &caption, const QString &name, void (FormGeneral::*slot)()) {
        QAction *a = m->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu *file = menu(QStringLiteral("mnu_file"), QStringLiteral("&File"));
    QMenu *newm = file->addMenu(QStringLiteral("New"));
    fwd(newm, QStringLiteral("Conv. System"), QStringLiteral("add_newsys"));
    // The entry exists but is hidden, so its command can only come from elsewhere.
    fwd(newm, QStringLiteral("Race System"), QStringLiteral("add_newrace"))->setVisible(false);
    fwd(newm, QStringLiteral("Trunk System"), QStringLiteral("add_newtrunk"));
    fwd(newm, QStringLiteral("Group"), QStringLiteral("ad_gr_Click"));
    file->addSeparator();
    fwd(file, QStringLiteral("Quick Save All Systems"), QStringLiteral("quick_save"));
    file->addSeparator();
    fwd(file, QStringLiteral("Open System"), QStringLiteral("tabopen_Click"));
    fwd(file, QStringLiteral("Save System"), QStringLiteral("savenu_Click"), QKeySequence(Qt::CTRL | Qt::Key_S));
    fwd(file, QStringLiteral("Save System As"), QStringLiteral("tabsaveas_Click"));
    fwd(file, QStringLiteral("Close System"), QStringLiteral("cls_sys_Click"));
    file->addSeparator();
    fwd(file, QStringLiteral("Open Profile"), QStringLiteral("open_prof_Click"));
    fwd(file, QStringLiteral("Save Profile"), QStringLiteral("save_prof_Click"));
    fwd(file, QStringLiteral("Save Profile As"), QStringLiteral("save_prof_ass_Click"));
    fwd(file, QStringLiteral("Close Profile"), QStringLiteral("close_prof_Click"));
    file->addSeparator();
    fwd(file, QStringLiteral("Close All Systems"), QStringLiteral("cs_syst_Click"));
    file->addSeparator();
    fwd(file, QStringLiteral("Profile Creator"), QStringLiteral("profcreator_Click"));
    own(file, QStringLiteral("Clear Filenames of All Systems"), QStringLiteral("mnu_clear_filenames"),
        &FormGeneral::clear_filenames);
    file->addSeparator();
    fwd(file, QStringLiteral("Exit"), QStringLiteral("mnu_exit_Click"));

    // m_tabpop must be assigned before build_edit_menu runs, because that method fills whatever
    // menu m_tabpop points to.
    m_tabpop = menu(QStringLiteral("tabpop"), QStringLiteral("Edit"));
    build_edit_menu();

    QMenu *view = menu(QStringLiteral("mnu_view"), QStringLiteral("&View"));
    QAction *sedt = fwd(view, QStringLiteral("System Editor"), QStringLiteral("vw_sysed_Click"));
    // Only the object name changes: the triggered connection made inside fwd still forwards
    // "vw_sysed_Click", because that lambda holds its own copy of the command.
    sedt->setObjectName(QStringLiteral("mn_sedt"));
    sedt->setCheckable(true);
    QAction *cfg = fwd(view, QStringLiteral("Configuration Editor"), QStringLiteral("vw_cfed_Click"));
    cfg->setObjectName(QStringLiteral("mn_cfg"));
    cfg->setCheckable(true);

    // The menu's title is the scanner model of the running edition, not a fixed caption.
    QMenu *scanner = menu(QStringLiteral("mnu_bc"), m_st.edition.scanner_model());
    fwd(scanner, QStringLiteral("Read Data"), QStringLiteral("mnu_read_Click"), QKeySequence(Qt::Key_F5));
    fwd(scanner, QStringLiteral("Send Data"), QStringLiteral("mnu_send_Click"), QKeySequence(Qt::Key_F6));
    scanner->addSeparator();
    // BandScope is shown only when the edition's is_pro flag is non-zero.
    fwd(scanner, QStringLiteral("BandScope"), QStringLiteral("mnu_bands_Click"))->setVisible(m_st.edition.is_pro != 0);
    fwd(scanner, QStringLiteral("Virtual Control"), QStringLiteral("vc_1_Click"), QKeySequence(Qt::Key_F12));
    scanner->addSeparator();
    fwd(scanner, QStringLiteral("RS232 Communication Setup"), QStringLiteral("comset_Click"));

    QMenu *setup = menu(QStringLiteral("mnu_setup"), QStringLiteral("&Setup"));
    own(setup, QStringLiteral("Enable Group Qkeys for all Systems"), QStringLiteral("mnu_enable_gkeys"),
        &FormGeneral::enable_all_group_keys);
    fwd(setup, QStringLiteral("Set Parameters for All Systems"), QStringLiteral("easysys"));
    fwd(setup, QStringLiteral("Search L/O Frequencies"), QStringLiteral("set_slof_Click"));
    fwd(setup, QStringLiteral("Software Options"), QStringLiteral("softset_Click"));
    QMenu *qk = setup->addMenu(QStringLiteral("QuickKeys"));
    fwd(qk, QStringLiteral("Overview per System"), QStringLiteral("Command2_Click"));
    fwd(qk, QStringLiteral("Overview per QuickKey"), QStringLiteral("qview_per_quickkey_Click"));
    fwd(qk, QStringLiteral("System Quickkey Status"), QStringLiteral("sysqkeys_Click"));
    fwd(qk, QStringLiteral("Clear System Quickkeys"), QStringLiteral("mnu_cls_allkeys_Click"));

    QMenu *inet = menu(QStringLiteral("mnu_internet"), QStringLiteral("&Internet"));
    fwd(inet, QStringLiteral("RadioReference"), QStringLiteral("radioreference_Click"));
    fwd(inet, QStringLiteral("FCC lookup"), QStringLiteral("fcclook_Click"), QKeySequence(Qt::Key_F3));

    QMenu *help = menu(QStringLiteral("mnu_help"), QStringLiteral("&Help"));
    fwd(help, QStringLiteral("Check for Updates"), QStringLiteral("check_upd_Click"));
    fwd(help, QStringLiteral("Read Software Manual"), QStringLiteral("open_manual"));
    fwd(help, QStringLiteral("About"), QStringLiteral("mn_about_Click"));
}

// Any answer but Yes leaves every filename untouched.
void FormGeneral::clear_filenames()
{
    const ui::Answer a = ui::msgbox(QStringLiteral("All filenames of all systems will be cleared. Are you sure?"),
                                    ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Delete Filenames?"), this);
    if (a != ui::Answer::Yes)
        return;
    auto &files = m_st.image.memfiles;
    // Systems run from 1 up to max_systems; index 0 is skipped. The size test stops early when
    // memfiles holds fewer rows than max_systems. Field 0 of each row is the one cleared.
    for (int n = 1; n <= m_st.max_systems() && n < static_cast<int>(files.size()); ++n)
        files[n][0].clear();
    // Also empties the shown system's file box, so the window agrees with the cleared image.
    m_filetext->clear();
}

// Runs with no confirmation and overwrites every system's group key string, whatever it held.
void FormGeneral::enable_all_group_keys()
{
    auto &sd = m_st.image.sysdata;
    for (int n = 1; n <= m_st.max_systems() && n < static_cast<int>(sd.size()); ++n)
        sd[n][sysf::group_qkeys] = QStringLiteral("1111111111");
    // "All On": the shown system keeps it at its next store.
    for (QCheckBox *b : m_check3)
        b->setChecked(true);
}

void FormGeneral::choose_datadir()
{
    // An empty result means the folder dialog was cancelled, so the data folder stays as it was.
    const QString dir = ui::browse_folder(QStringLiteral("Choose a folder:"), m_st.dirs.datadir, this);
    if (dir.isEmpty())
        return;
    // The label and its tooltip both show the full path, so a path the label cuts short can still
    // be read.
    m_label7->setText(dir);
    m_label7->setToolTip(dir);
    m_st.dirs.datadir = dir;
}

void FormGeneral::open_website()
{
    // Surrounding spaces are dropped, and an empty box opens nothing.
    const QString address = m_webtekst->text().trimmed();
    if (address.isEmpty())
        return;
    // fromUserInput turns a bare host name into a full URL by adding a scheme before it is handed
    // to the shell.
    shell::open_url(QUrl::fromUserInput(address));
}
