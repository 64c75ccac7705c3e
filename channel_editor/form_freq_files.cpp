// The channel editor's File menu commands that move systems between the
// image and files: open, save, quick save and the automatic backup, close,
// profiles and the batch imports.
#include "channel_editor/form_freq.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/numtext.h"
#include "core/profile_file.h"
#include "core/quick_save.h"
#include "core/system_file.h"
#include "core/system_tree.h"
#include "core/validators.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QApplication>
#include <QDir>

namespace {

// Dialog filters written as caption|pattern pairs, all joined with |.
const QString kMemOpenFilter = QStringLiteral("ZEK396/330/246 Data Files|*.mem|UASD Data Files|*.usd|All Files|*.*");
const QString kUasdFilter = QStringLiteral("UASD Data Files|*.usd|All Files|*.*");
const QString kQuickSaveFirst = QStringLiteral("Quick Save System Files First?");

using widgets::BusyPointer;

// Only the all-upper and all-lower spellings count, found anywhere in the path. A mixed-case
// extension matches neither.
bool is_mem_name(const QString &path)
{
    return path.contains(QLatin1String(".MEM")) || path.contains(QLatin1String(".mem"));
}

bool is_usd_name(const QString &path)
{
    return path.contains(QLatin1String(".usd")) || path.contains(QLatin1String(".USD"));
}

// A type code the tree has no pictures for becomes conventional (0).
void repair_type(AppState &st, int slot)
{
    QString &type = st.image.sysdata[slot][sysf::type];
    const int t = num::ival(type);
    // Becomes "0" when the text is blank, when num::val differs from num::ival, or when the value
    // is outside 0 to 14.
    if (type.trimmed().isEmpty() || num::val(type) != t || t < 0 || t > 14)
        type = QStringLiteral("0");
}

// The message for a file that could not be read or written, if there is one.
void show_file_failure(const FileResult &r, QWidget *parent)
{
    // An empty message_text means the result has nothing to report, and no box is shown.
    const QString text = message_text(r);
    if (!text.isEmpty())
        ui::msgbox(text, ui::Buttons::Ok, ui::Icon::None, QString(), parent);
}

QString caption_without_profile(const AppState &st)
{
    return st.edition.edition_name + QStringLiteral(" for Duvuvo ") + st.edition.scanner_model();
}

} // namespace

// ---------------------------------------------------------------- helpers

bool FormFreq::live_system(int slot) const
{
    // The slot must be a system slot. When the host can say so, it must also have a tree node.
    if (!tree::is_system_slot(m_st, slot))
        return false;
    return !m_host.has_system_node || m_host.has_system_node(slot);
}

int FormFreq::free_slot() const
{
    // Any index from the host outside 1 to max_systems, or a missing callback, gives 0, meaning no
    // free slot.
    const int s = m_host.free_system_index ? m_host.free_system_index() : 0;
    return s >= 1 && s <= m_st.max_systems() ? s : 0;
}

// Returns whether the current system's grids were stored.
bool FormFreq::commit_current()
{
    // A closed system's slot keeps no grids: nothing to store then.
    if (!live_system(m_st.cur_syst))
        return false;
    bewaar_fdata(m_st.cur_syst);
    return true;
}

bool FormFreq::unsaved_work() const
{
    // With no open system there is no unsaved work, even when data_changed is set.
    const QList<int> open_slots = m_host.system_slots ? m_host.system_slots(false) : QList<int>{};
    if (open_slots.isEmpty())
        return false;
    if (m_st.data_changed == 1)
        return true;
    for (int s : open_slots)
        if (Image::valid_slot(s) && m_st.image.sys_modified[s] != 0)
            return true;
    return false;
}

// Adds the system node at the root (empty parent key), then one node under it for each group
// record 1 to kTabCount that is in use.
void FormFreq::add_system_nodes(int slot)
{
    if (!m_host.add_tree_node)
        return;
    const auto &sd = m_st.image.sysdata[slot];
    const auto pics = tree::system_pictures(sd[sysf::type]);
    m_host.add_tree_node(QString(), tree::system_key(slot), sd[sysf::name], pics.first, pics.second);
    for (int g = 1; g <= kTabCount; ++g) {
        const auto &gd = m_st.image.groupdata[slot][g];
        if (group_in_use(gd))
            m_host.add_tree_node(tree::system_key(slot), tree::group_key(slot, g), gd[grpf::name], tree::kGroupPicture,
                                 tree::kGroupSelectedPicture);
    }
}

void FormFreq::open_first_system(bool with_params)
{
    // Slot 1 is preferred when live, otherwise the host's first index. Without a live slot nothing
    // is opened.
    int slot = live_system(1) ? 1 : (m_host.first_system_index ? m_host.first_system_index() : 0);
    if (!live_system(slot))
        return;
    if (with_params) {
        if (m_host.open_system_params)
            m_host.open_system_params(slot);
    } else if (m_host.open_system)
        m_host.open_system(slot);
}

void FormFreq::show_profile(const QString &path)
{
    if (m_host.set_profiel)
        m_host.set_profiel(path);
    if (m_host.set_main_caption)
        m_host.set_main_caption(path.isEmpty() ? caption_without_profile(m_st) : m_st.edition.profile_caption(path));
}

bool FormFreq::import_uasd(const QString &path, int slot)
{
    return m_host.import_uasd ? m_host.import_uasd(path, slot) : false;
}

// ---------------------------------------------------------------- open

FormFreq::SlotOpen FormFreq::open_into_free_slot(const QString &path, bool uasd)
{
    const int slot = free_slot();
    if (slot == 0)
        return SlotOpen::NoSlot;
    const int was_cur = m_st.cur_syst;
    const int was_prev = m_st.prev_syst;
    m_st.prev_syst = slot;
    m_st.cur_syst = slot;
    if (m_host.set_browser_system)
        m_host.set_browser_system(QString::number(slot));

    bool ok = false;
    if (uasd) {
        ok = import_uasd(path, slot);
    } else if (const FileResult loaded = load_memfile(m_st, path, slot); !loaded) {
        show_file_failure(loaded, this);
    } else {
        ok = true;
        // The file's path is kept in the slot, so a plain save later writes back to it.
        m_st.image.memfiles[slot][0] = path;
        repair_type(m_st, slot);
        // Only the system node is added here. open_system_params then runs on the new slot.
        if (m_host.add_tree_node) {
            const auto pics = tree::system_pictures(m_st.image.sysdata[slot][sysf::type]);
            m_host.add_tree_node(QString(), tree::system_key(slot), m_st.image.sysdata[slot][sysf::name], pics.first,
                                 pics.second);
        }
    }
    if (!ok) {
        // The editors still hold the system that was current: it stays current,
        // so that the next store of the grids goes back to its own slot.
        m_st.cur_syst = was_cur;
        m_st.prev_syst = was_prev;
        if (m_host.set_browser_system)
            m_host.set_browser_system(QString::number(was_cur));
        return SlotOpen::Failed;
    }
    if (m_host.open_system_params)
        m_host.open_system_params(slot);
    return SlotOpen::Opened;
}

// The current system's grids are stored first. The extension picks the loader, and a path with
// neither extension opens nothing, though the refresh timer still starts.
void FormFreq::tabopen_Click()
{
    commit_current();
    CommonDialog1.filter = kMemOpenFilter;
    CommonDialog1.file_name.clear();
    const QString path = ui::open_file(QString(), CommonDialog1.init_dir, kMemOpenFilter, this);
    if (path.isEmpty())
        return;
    if (is_mem_name(path))
        open_into_free_slot(path, false);
    else if (is_usd_name(path))
        open_into_free_slot(path, true);
    run(m_host.start_refresh_timer);
}

// Both overloads end in system_added, one after loading from a path, the other after storing
// content already read.
bool FormFreq::addsystem_imp(const QString &path, int slot) { return system_added(load_memfile(m_st, path, slot), slot); }

bool FormFreq::addsystem_imp(MemFileContent &&content, int slot)
{
    return system_added(store_memfile(m_st, std::move(content), slot), slot);
}

bool FormFreq::system_added(const FileResult &loaded, int slot)
{
    if (!loaded) {
        show_file_failure(loaded, this);
        // A file that is too large gets only its own message. Any other failure also gets "Not
        // found:".
        if (loaded.status != FileResult::Status::TooLarge)
            ui::msgbox(QStringLiteral("Not found: ") + loaded.path, ui::Buttons::Ok, ui::Icon::None, QString(), this);
        return false;
    }
    m_st.image.memfiles[slot][0] = loaded.path;
    // Without a node the slot would count as free and be overwritten later.
    repair_type(m_st, slot);
    add_system_nodes(slot);
    return true;
}

// ---------------------------------------------------------------- save

bool FormFreq::save_current_system(bool ask_path)
{
    const int cur = m_st.cur_syst;
    if (!live_system(cur))
        return false;
    check_memtab(m_st.cur_group);
    bewaar_fdata(cur);
    run(m_host.apply_general);

    QString path;
    if (ask_path) {
        path = ask_mem_save(m_st, ui::dialog_prompts());
    } else {
        path = m_st.image.memfiles[cur][0];
        if (path.isEmpty()) {
            // The name becomes a file name of the data folder, never a path of its own.
            const QString name = safe_filename(m_st.image.sysdata[cur][sysf::name] + QStringLiteral(".mem"));
            // When nothing but ".mem" remains, the user is asked for a path instead.
            if (name == QLatin1String(".mem")) {
                path = ask_mem_save(m_st, ui::dialog_prompts());
            } else {
                folders::make_dir(m_st.dirs.datadir);
                path = folders::join(m_st.dirs.datadir, name);
            }
        }
    }
    // An empty path, such as a cancelled dialog, saves nothing.
    if (path.isEmpty())
        return false;
    // After a failed write the system keeps the file it had.
    if (const FileResult saved = save_memfile(m_st, path, cur); !saved) {
        show_file_failure(saved, this);
        return false;
    }
    // Recorded only after a good write, so later saves go to this path.
    m_st.image.memfiles[cur][0] = path;
    if (m_host.show_file_name)
        m_host.show_file_name(path);
    return true;
}

void FormFreq::savenu_Click() { save_current_system(false); }

void FormFreq::tabsaveas_Click() { save_current_system(true); }

// The current system is stored first, and its global data only when that store succeeded. Then
// every open slot is written. Returns true only when no system failed.
bool FormFreq::run_quick_save()
{
    const int cur = m_st.cur_syst;
    if (commit_current() && m_host.bewaar_global)
        m_host.bewaar_global(cur);
    BusyPointer busy;
    const QList<int> open_slots = m_host.system_slots ? m_host.system_slots(false) : QList<int>{};
    const QuickSaveResult res = quick_save_systems(m_st, open_slots);
    for (const QString &text : res.messages)
        ui::msgbox(text, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    // During an automatic backup the shown file name is left as it is.
    if (m_st.autobackup != 1 && live_system(cur) && m_host.show_file_name)
        m_host.show_file_name(m_st.image.memfiles[cur][0]);
    return res.failed.isEmpty();
}

void FormFreq::quick_save() { run_quick_save(); }

void FormFreq::automatic_backup()
{
    // autobackup is 1 only for this call and is restored afterwards.
    CommandBusyScope busy(m_st);
    const int was = m_st.autobackup;
    m_st.autobackup = 1;
    run_quick_save();
    m_st.autobackup = was;
}

// ---------------------------------------------------------------- close

bool FormFreq::confirm_discard(bool always_ask)
{
    // Without always_ask and without unsaved work, nothing is asked. Otherwise a backup always
    // runs before the question. No discards without saving.
    if (!always_ask && !unsaved_work())
        return true;
    automatic_backup();
    const ui::Answer a = ui::msgbox(kQuickSaveFirst, ui::Buttons::YesNoCancel, ui::Icon::Critical,
                                    QStringLiteral("Warning"), this);
    if (a == ui::Answer::Cancel)
        return false;
    // A system that could not be written stays open (the writer said why).
    if (a == ui::Answer::Yes && !run_quick_save())
        return false;
    return true;
}

void FormFreq::discard_all()
{
    BusyPointer busy;
    // The tree is cleared before the data, and the grids are refreshed from the emptied state.
    run(m_host.clear_tree1);
    clear_alldata(m_st);
    refresh_grids();
    hide();
    run(m_host.hide_general);
}

void FormFreq::cls_sys_Click()
{
    const int cur = m_st.cur_syst;
    // Slot 0 means no system is current.
    if (cur == 0 || !live_system(cur))
        return;
    automatic_backup();
    const ui::Answer a = ui::msgbox(QStringLiteral("Save data?"), ui::Buttons::YesNoCancel, ui::Icon::Critical,
                                    QStringLiteral("Warning"), this);
    if (a == ui::Answer::Cancel)
        return;
    // A cancelled or failed save keeps the system open.
    if (a == ui::Answer::Yes && !save_current_system(false))
        return;
    clear_system(m_st, cur);
    if (m_host.remove_system_node)
        m_host.remove_system_node(cur);
    hide();
    // After the close the first remaining system is opened. With none left, the general view is
    // hidden and the browser is set to 0.
    const int first = m_host.first_system_index ? m_host.first_system_index() : 0;
    if (!live_system(first)) {
        run(m_host.hide_general);
        if (m_host.set_browser_system)
            m_host.set_browser_system(QStringLiteral("0"));
        m_st.prev_syst = 0;
        refresh_grids();
    } else if (m_host.open_system_params) {
        m_host.open_system_params(first);
    }
}

void FormFreq::cs_syst_Click()
{
    if (!confirm_discard(true))
        return;
    discard_all();
    run(m_host.clear_system_name);
    if (m_host.set_profiel)
        m_host.set_profiel(QString());
    const QString def = folders::join(m_st.dirs.program, QStringLiteral("data"));
    // The data folder is read back from the settings, and the open dialog starts there.
    m_st.dirs.datadir = m_st.settings->get_setting(QStringLiteral("datadir"), def + QLatin1Char('x'));
    CommonDialog1.init_dir = m_st.dirs.datadir;
    if (m_host.show_datadir)
        m_host.show_datadir(m_st.dirs.datadir);
}

// ---------------------------------------------------------------- profiles

void FormFreq::open_prof_Click()
{
    const QString path = ask_profile_open(m_st, ui::dialog_prompts());
    if (!path.isEmpty())
        open_profie2(path);
}

void FormFreq::open_profie2(const QString &path) { open_profile_file(path, true); }

void FormFreq::startup_profile()
{
    m_timer1.stop();
    if (m_host.set_main_caption)
        m_host.set_main_caption(QStringLiteral("Wait... Loading Profile"));
    m_profile_slot = 0;
    const QString path = m_host.profiel ? m_host.profiel() : QString();
    if (!path.isEmpty() && !open_profile_file(path, false)) {
        // Nothing of it is open: Save Profile must not write over it.
        if (m_host.set_profiel)
            m_host.set_profiel(QString());
        if (m_host.set_main_caption)
            m_host.set_main_caption(m_st.edition.main_caption());
    }
}

bool FormFreq::open_profile_file(const QString &path, bool ask_first)
{
    if (path.isEmpty())
        return false;
    // Read before anything is discarded: a profile that can't be read leaves
    // the open systems and the open profile as they are.
    const ProfileContent pc = read_profile(m_st, path);
    if (!pc.readable) {
        ui::msgbox(pc.error.isEmpty() ? QStringLiteral("Not found: ") + path : pc.error, ui::Buttons::Ok, ui::Icon::None,
                   QString(), this);
        return false;
    }
    // The user is asked only after the profile has been read. A cancel leaves everything open.
    if (ask_first && !confirm_discard(false))
        return false;

    m_profile_slot = 0;
    run(m_host.clear_tree1);
    run(m_host.add_config_node);
    {
        BusyPointer busy;
        clear_alldata(m_st);
        refresh_grids();
        // A path containing tempprof.pfl is loaded but not shown as the open profile.
        if (!path.contains(QLatin1String("tempprof.pfl")))
            show_profile(path);
        if (pc.datadir) {
            m_st.dirs.datadir = *pc.datadir;
            CommonDialog1.init_dir = m_st.dirs.datadir;
            if (m_host.show_datadir)
                m_host.show_datadir(m_st.dirs.datadir);
        }
        // The profile's system quick keys replace the image's only when the profile holds them.
        if (pc.sysqkeys)
            m_st.image.sysqkeys = *pc.sysqkeys;
        // The files are read several at a time, a batch ahead of storing
        // them in slot order.
        constexpr qsizetype kBatch = 128;
        // Files past max_systems are ignored.
        const QStringList files = pc.systems.mid(0, m_st.max_systems());
        // With 300 files the batches are 0 to 127, 128 to 255 and 256 to 299. Each content is
        // stored in the next slot, counting from 1. A file that fails still uses up its slot
        // number.
        for (qsizetype from = 0; from < files.size(); from += kBatch)
            for (MemFileContent &content : read_memfiles(m_st, files.mid(from, kBatch), m_profile_slot + 1))
                addsystem_imp(std::move(content), ++m_profile_slot);
    }
    // Missing files are reported after the busy pointer is gone.
    for (const QString &file : pc.missing)
        ui::msgbox(QStringLiteral("Not found: ") + file, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    run(m_host.autosort_tree);
    open_first_system(false);
    run(m_host.start_refresh_timer);
    return true;
}

// A quick save runs first, and then the profile lists the file of each slot the host returns.
void FormFreq::write_profile(const QString &path)
{
    if (path.isEmpty())
        return;
    run_quick_save();
    QStringList files;
    const QList<int> open_slots = m_host.system_slots ? m_host.system_slots(true) : QList<int>{};
    for (int s : open_slots)
        files << m_st.image.memfiles[s][0];
    // On a failed write the profile shown stays as it was.
    if (!save_profile(m_st, path, files)) {
        ui::msgbox(path + QStringLiteral(" NOT SAVED! The profile could not be written."), ui::Buttons::Ok,
                   ui::Icon::None, QString(), this);
        return;
    }
    show_profile(path);
}

void FormFreq::save_prof_Click()
{
    // Saves over the open profile, or asks for a path when none is open.
    const QString open = m_host.profiel ? m_host.profiel() : QString();
    write_profile(open.isEmpty() ? ask_profile_save(m_st, ui::dialog_prompts()) : open);
}

void FormFreq::save_prof_ass_Click() { write_profile(ask_profile_save(m_st, ui::dialog_prompts())); }

void FormFreq::close_prof_Click()
{
    // Does nothing without an open profile.
    if (!m_host.profiel || m_host.profiel().isEmpty())
        return;
    // Unlike confirm_discard, the backup runs only with unsaved work, but the question is always
    // asked.
    if (unsaved_work())
        automatic_backup();
    const ui::Answer a = ui::msgbox(kQuickSaveFirst, ui::Buttons::YesNoCancel, ui::Icon::Critical,
                                    QStringLiteral("Warning"), this);
    if (a == ui::Answer::Cancel)
        return;
    if (a == ui::Answer::Yes && !run_quick_save())
        return;
    discard_all();
    show_profile(QString());
    m_st.dirs.datadir = m_st.settings->get_setting(QStringLiteral("datadir"), m_st.dirs.datadir + QLatin1Char('x'));
    CommonDialog1.init_dir = m_st.dirs.datadir;
    if (m_host.show_datadir)
        m_host.show_datadir(m_st.dirs.datadir);
}

// ---------------------------------------------------------------- batch imports

void FormFreq::imp_btm_Click()
{
    const QString dir = ui::browse_folder(QStringLiteral("Choose a folder:"), QString(), this);
    if (dir.isEmpty())
        return;
    // Names are listed sorted without regard to case.
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    commit_current();
    {
        BusyPointer busy;
        for (const QString &name : names) {
            const QString path = folders::join(dir, name);
            // The lower-case check skips names that don't hold ".mem" as written.
            if (!path.contains(QLatin1String(".mem")))
                continue;
            const int slot = free_slot();
            // The import stops at the first file with no free slot left.
            if (slot == 0)
                break;
            addsystem_imp(path, slot);
        }
    }
    // After the batch the first system is opened with its parameters.
    open_first_system(true);
    run(m_host.start_refresh_timer);
}

void FormFreq::imp_usad_Click()
{
    commit_current();
    // The dialog starts in the UASD folder, and the previous start folder is restored afterwards.
    const QString saved = CommonDialog1.init_dir;
    CommonDialog1.init_dir = m_st.dirs.uasddir;
    CommonDialog1.file_name.clear();
    CommonDialog1.filter = kUasdFilter;
    const QString path = ui::open_file(QString(), CommonDialog1.init_dir, kUasdFilter, this);
    if (!path.isEmpty()) {
        // A path without the .usd extension opens nothing.
        if (is_usd_name(path))
            open_into_free_slot(path, true);
        run(m_host.start_refresh_timer);
    }
    CommonDialog1.init_dir = saved;
}

void FormFreq::imp_uasdbatch_Click()
{
    const QString dir = m_st.dirs.uasddir;
    const QString text = QStringLiteral("This will import all UASD files stored in folder: ") + dir + QStringLiteral(".") +
                         QLatin1Char('\r') +
                         QStringLiteral("To change UASD folder select SETUP _ SOFTWARE OPTIONS _ FOLDERS tab.") +
                         QStringLiteral("\r\r") + QStringLiteral("Continue?");
    if (ui::msgbox(text, ui::Buttons::YesNo, ui::Icon::Critical, QStringLiteral("Import UASD?"), this) != ui::Answer::Yes)
        return;
    // An empty folder setting gives no names rather than listing the working directory.
    const QStringList names = dir.isEmpty() ? QStringList()
                                            : QDir(dir).entryList({QStringLiteral("*.usd")}, QDir::Files,
                                                                  QDir::Name | QDir::IgnoreCase);
    commit_current();
    CommandBusyScope busy(m_st);
    for (const QString &name : names) {
        // The batch stops only when no free slot is left. A file that fails to import is skipped,
        // and processEvents keeps the window responsive between files.
        if (open_into_free_slot(folders::join(dir, name), true) == SlotOpen::NoSlot)
            break;
        QApplication::processEvents();
    }
    run(m_host.start_refresh_timer);
}
