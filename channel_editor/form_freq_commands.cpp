// Commands of the channel editor's Edit, Options, Setup and Print menus and
// its group bar: thin wiring of the table operations, the sorts and the
// duplicate search, the group records and the printed lists.
#include "channel_editor/form_freq.h"

#include "channel_editor/print_job.h"
#include "core/image_fields.h"
#include "channel_editor/setup_groups.h"
#include "core/appstate.h"
#include "core/entry_rules.h"
#include "core/grid_sort.h"
#include "core/group_ops.h"
#include "core/numtext.h"
#include "core/print_pages.h"
#include "core/table_check.h"
#include "platform/printer.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPrinter>
#include <QTabBar>

namespace {

// The code print_error_message receives with each failed print job.
constexpr int kPrinterError = 482;

using widgets::clipboard_text;

void set_clipboard_text(const QString &text)
{
    // A selection of one empty cell leaves the clipboard as it is.
    if (text.isEmpty())
        return;
    // clipboard() can return null, and then nothing is copied.
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(text);
}

// Keys of the group bar's name box: Enter stores the bar, characters a name
// can't hold are dropped.
class GroupNameKeys : public QObject
{
public:
    // Owned by the name box it filters. Unlike CarKeys, the name check is always on.
    GroupNameKeys(QObject *parent, std::function<void()> on_enter)
        : QObject(parent), m_on_enter(std::move(on_enter))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_on_enter();
                return true;
            }
            // Any key that name_key rejects is swallowed, so the name box never holds it.
            if (!groups::name_key(entry::key_code(k->key(), k->modifiers(), k->text())))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_on_enter;
};

} // namespace

// One session spans a whole print command, however many documents it prints. depth counts nested
// begin_print calls. chosen and cancelled hold the printer choice so it is asked once. jobs and
// base_file serve the PDF renaming.
struct FormFreq::PrintSession
{
    // Created by print_document on the first job of a session and reused by every later job.
    std::unique_ptr<QPrinter> printer;
    bool chosen = false;
    bool cancelled = false;
    int depth = 0;
    int jobs = 0;
    QString base_file;
};

// ---------------------------------------------------------------- set-up

void FormFreq::wire_commands()
{
    // Both widgets are looked up by object name and may be missing, so each use below is guarded.
    auto *name = m_group_bar->findChild<QLineEdit *>(QStringLiteral("group_name"));
    auto *lockout = m_group_bar->findChild<QCheckBox *>(QStringLiteral("group_lockout"));
    if (name) {
        name->installEventFilter(new GroupNameKeys(name, [this] { group_opslaan(); }));
        connect(name, &QLineEdit::textEdited, this, [this] { m_group_edited = true; });
    }
    // Only what the user does counts as an edit; filling the bar does not.
    connect(m_group_qkey, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_group_edited = true;
        m_st.data_changed = 1;
        // Only entries 1 to 10 tick the host's quick key, as index 0 to 9. Entry 0 still marks the
        // bar edited.
        if (index >= 1 && index <= 10 && m_host.tick_group_qkey)
            m_host.tick_group_qkey(index - 1);
    });
    if (lockout)
        connect(lockout, &QCheckBox::toggled, this, [this] {
            // showgroup sets the box under m_group_filling, and that fill must not count as an
            // edit or as changed data.
            if (m_group_filling)
                return;
            m_group_edited = true;
            m_st.data_changed = 1;
        });
    // A press on the tab strip brings up the group bar in the edit bar's place.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this] {
        // Class 2 is the class for which showgroup also fills the car panel, so the group bar is
        // not brought up there.
        if (m_st.syst_class == 2)
            return;
        m_text_frame->hide();
        m_tone_panel->hide();
        m_group_bar->show();
        m_group_bar->raise();
    });
}

// The host's shown type wins when it is 0 or more. Otherwise the current system's type is read
// from the image, and 0 is used when the slot is invalid.
int FormFreq::type_code() const
{
    const int shown = m_host.shown_type ? m_host.shown_type() : -1;
    if (shown >= 0)
        return shown;
    const int sys = m_st.cur_syst;
    return Image::valid_slot(sys) ? sys_type(m_st.image.sysdata[sys]) : 0;
}

void FormFreq::mark_modified()
{
    // A closed or unknown system gets no modified mark.
    if (live_system(m_st.cur_syst))
        m_st.image.sys_modified[m_st.cur_syst] = 1;
}

// ---------------------------------------------------------------- table check

void FormFreq::check_memtab(int group)
{
    // Group indices outside the grids are ignored. The global check_memtab does the work on that
    // grid.
    if (group < 0 || group >= kGridCount)
        return;
    ::check_memtab(*m_grids[group], m_st.syst_class, type_code());
}

// ---------------------------------------------------------------- table commands

void FormFreq::staged_dialog(const QString &window, int mode)
{
    // Not run while a live window is open.
    if (m_st.live_open)
        return;
    // Clamped to a tab, so a cur_group outside the tabs still names a real grid for the column
    // count and row count.
    const int cur = qBound(0, m_st.cur_group, kTabCount - 1);
    const int sys = m_st.cur_syst;
    std::vector<const Grid *> grids;
    for (int t = 0; t < kTabCount; ++t)
        grids.push_back(m_grids[t].get());
    // The copy holds every tab's grid. It is put back into the grids after the window, and mode 1
    // also releases it.
    m_gridcopy.take(grids, m_grids[cur]->cols(), m_st.max_rows);
    // One less than the current grid's row count is kept in m_group_rows.
    m_group_rows = m_grids[cur]->rows() - 1;
    // The mode is set only for the time the window is shown and is reset to 0 afterwards.
    m_editmenu_mode = mode;
    if (m_host.show_window)
        m_host.show_window(window);
    // Group names may have moved with their groups.
    if (mode == 2 && Image::valid_slot(sys))
        for (int t = 0; t < kTabCount; ++t)
            m_tabs->setTabText(t, m_st.image.groupdata[sys][t + 1][grpf::name]);
    m_gridcopy.put(grid_list(kTabCount), m_st.syst_class);
    if (mode == 1)
        m_gridcopy.release();
    m_editmenu_mode = 0;
    mark_modified();
}

void FormFreq::table_command(const QString &name)
{
    // commit_edit runs before any command reads or changes the current grid.
    commit_edit();
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    Grid &g = *m_grids[cur];
    const int cls = m_st.syst_class;
    const int mr = m_st.max_rows;
    ui::Prompts &prompts = ui::dialog_prompts();
    // Runs over the tab grids only, not every grid up to kGridCount.
    auto all_groups = [this](const std::function<void(Grid &)> &f) {
        for (int t = 0; t < kTabCount; ++t)
            f(*m_grids[t]);
    };

    // Commands that change nothing in the tables.
    if (name == QLatin1String("copy")) {
        set_clipboard_text(tableops::copy_text(g));
        return;
    }
    if (name == QLatin1String("copy_lines")) {
        // The selection is widened to whole lines before the same copy as "copy".
        tableops::select_lines(g, cls);
        set_clipboard_text(tableops::copy_text(g));
        return;
    }
    if (name == QLatin1String("select_all")) {
        tableops::select_all(g, cls);
        return;
    }
    if (name == QLatin1String("find") || name == QLatin1String("replace")) {
        open_dialog(name, true); // not modal, open also beside the live windows
        return;
    }
    if (name == QLatin1String("find_duplicate") || name == QLatin1String("find_duplicate_all")) {
        // The current table is checked before the snapshot, so the search sees checked data.
        check_memtab(cur);
        std::vector<const Grid *> grids;
        for (int t = 0; t < kTabCount; ++t)
            grids.push_back(m_grids[t].get());
        const gridsort::DuplSnapshot snap(grids, mr);
        if (name == QLatin1String("find_duplicate")) {
            gridsort::find_duplicate(snap, cur, gridsort::dupl_path(m_st), prompts);
        } else {
            // One name per tab, taken from group records 1 to kTabCount. Empty names stand in for
            // every tab when the system slot is invalid, so the list always matches the grids.
            QStringList names;
            const int sys = m_st.cur_syst;
            for (int q = 1; q <= kTabCount; ++q)
                names << (Image::valid_slot(sys) ? m_st.image.groupdata[sys][q][grpf::name] : QString());
            gridsort::find_duplicate_all(snap, names, gridsort::dupl_path(m_st), prompts);
        }
        return;
    }

    // Every command from here on changes a table. Those that don't return early fall through to
    // mark_modified and the row count in status field 4.
    if (name == QLatin1String("cut")) {
        set_clipboard_text(tableops::cut(g));
    } else if (name == QLatin1String("cut_lines")) {
        tableops::select_lines(g, cls);
        set_clipboard_text(tableops::cut(g));
    } else if (name == QLatin1String("paste")) {
        tableops::paste(g, clipboard_text(), prompts, mr);
    } else if (name == QLatin1String("paste_lines")) {
        tableops::select_lines(g, cls);
        tableops::paste(g, clipboard_text(), prompts, mr);
    } else if (name == QLatin1String("paste_frequencies")) {
        tableops::paste_frequencies(g, clipboard_text(), cls, prompts, mr);
    } else if (name == QLatin1String("delete")) {
        tableops::delete_cells(g);
    } else if (name == QLatin1String("shift_up")) {
        tableops::shift_up(g, cls);
    } else if (name == QLatin1String("shift_down")) {
        tableops::shift_down(g, cls, mr);
    } else if (name == QLatin1String("clear_group")) {
        // A clear the user declines marks nothing modified.
        if (!tableops::clear_current_group(g, cls, prompts))
            return;
    } else if (name == QLatin1String("clear_selected_lines")) {
        tableops::clear_selected_lines(g);
    } else if (name == QLatin1String("insert_line")) {
        tableops::insert_line(g, prompts, mr);
    } else if (name == QLatin1String("remove_selected_lines")) {
        tableops::remove_selected_lines(g);
    } else if (name == QLatin1String("remove_empty_current")) {
        // Empty lines are removed first, then cleangrid runs on what remains.
        tableops::remove_empty_lines(g, cls);
        tableops::cleangrid(g);
    } else if (name == QLatin1String("remove_empty_all")) {
        all_groups([cls](Grid &x) {
            tableops::remove_empty_lines(x, cls);
            tableops::cleangrid(x);
        });
    } else if (name == QLatin1String("cleanup_grids")) {
        all_groups([](Grid &x) { tableops::cleangrid(x); });
    } else if (name == QLatin1String("clear_lockouts")) {
        tableops::clear_lockouts(g);
    } else if (name == QLatin1String("fill_down")) {
        tableops::fill_down(g);
    } else if (name == QLatin1String("fill_series")) {
        tableops::fill_series(g);
    } else if (name == QLatin1String("justify_center")) {
        tableops::center_names(g);
    } else if (name == QLatin1String("justify_left")) {
        tableops::justify_left(g);
    } else if (name == QLatin1String("remove_duplicate")) {
        check_memtab(cur);
        gridsort::remove_duplicate(g);
    } else if (name == QLatin1String("remove_duplicate_all")) {
        check_memtab(cur);
        std::vector<const Grid *> grids;
        std::vector<bool> in_use;
        // A tab counts as in use when it is visible.
        for (int t = 0; t < kTabCount; ++t) {
            grids.push_back(m_grids[t].get());
            in_use.push_back(m_tabs->isTabVisible(t));
        }
        const gridsort::DuplSnapshot snap(grids, mr);
        gridsort::remove_duplicate_all(snap, grid_list(kTabCount), in_use);
    } else if (name == QLatin1String("check_bandplan")) {
        check_table_bandplan(g, cls, m_st.soft_bandplan);
    } else if (name == QLatin1String("check_bandplan_all")) {
        all_groups([this, cls](Grid &x) { check_table_bandplan(x, cls, m_st.soft_bandplan); });
    } else if (name == QLatin1String("easy_fill")) {
        // Easy fill is not offered for class 1. The staged dialogs return at once because
        // staged_dialog marks the system modified itself.
        if (cls == 1)
            return;
        staged_dialog(QStringLiteral("easy2"), 0);
        return;
    } else if (name == QLatin1String("cms_channels")) {
        staged_dialog(QStringLiteral("editmenu"), 1);
        return;
    } else if (name == QLatin1String("cms_groups")) {
        staged_dialog(QStringLiteral("editmenu"), 2);
        return;
    } else {
        // An unknown command name changes nothing and marks nothing.
        return;
    }
    mark_modified();
    // Status field 4 shows the current grid's row count less one.
    set_status_text(4, QString::number(g.rows() - 1));
}

// ---------------------------------------------------------------- sorting

void FormFreq::sort_nu_a()
{
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    // Ascending sort of the current grid by the state's sort codes. m_sort_up is handed on for the
    // sort to use.
    gridsort::sort_nu_a(*m_grids[cur], gridsort::sort_codes(m_st), m_st.syst_class, type_code(), m_sort_up);
    mark_modified();
}

void FormFreq::sort_nu_d()
{
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    gridsort::sort_nu_d(*m_grids[cur], gridsort::sort_codes(m_st), m_st.syst_class, type_code(), m_sort_up);
    mark_modified();
}

void FormFreq::sort_column(int column, int code)
{
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    // Sorts one column of the current grid with the given code.
    gridsort::sort_column(*m_grids[cur], column, code, m_st.syst_class);
    mark_modified();
}

// ---------------------------------------------------------------- groups

void FormFreq::showgroup()
{
    // Timer5 is stopped while the bar is filled. Afterwards it is always running, whether or not
    // it ran before.
    const bool running = m_timer5.isActive();
    m_timer5.stop();
    const int sys = m_st.cur_syst;
    // Group records are numbered from 1, hence cur_group + 1.
    const groups::GroupBar bar = groups::showgroup(m_st.image, sys, m_st.cur_group + 1);
    auto *name = m_group_bar->findChild<QLineEdit *>(QStringLiteral("group_name"));
    auto *lockout = m_group_bar->findChild<QCheckBox *>(QStringLiteral("group_lockout"));
    if (lockout) {
        m_group_filling = true;
        lockout->setChecked(bar.lockout);
        m_group_filling = false;
    }
    if (name)
        name->setText(bar.name);
    // A stored quick key outside the combo's range shows entry 0.
    m_group_qkey->setCurrentIndex(bar.qkey >= 0 && bar.qkey < m_group_qkey->count() ? bar.qkey : 0);
    m_group_edited = false;
    if (running || !m_timer5.isActive())
        m_timer5.start();
    // The car panel is refilled only when it exists and the system is class 2.
    if (m_st.syst_class == 2 && m_car_text)
        showcar();
}

// Stores the bar only after a user edit. The flag is cleared before the checks, so an edit that
// can't be stored is dropped. Class 2 never stores the group bar here.
void FormFreq::group_opslaan()
{
    if (!m_group_edited)
        return;
    m_group_edited = false;
    const int sys = m_st.cur_syst;
    const int tab = m_st.cur_group;
    if (!live_system(sys) || tab < 0 || tab >= kTabCount || m_st.syst_class == 2)
        return;
    groups::GroupBar bar;
    if (auto *name = m_group_bar->findChild<QLineEdit *>(QStringLiteral("group_name")))
        bar.name = name->text();
    if (auto *lockout = m_group_bar->findChild<QCheckBox *>(QStringLiteral("group_lockout")))
        bar.lockout = lockout->isChecked();
    bar.qkey = qMax(0, m_group_qkey->currentIndex());
    // The name returned by the store is the one shown, both on the tab and on the host's tree
    // node.
    const QString stored = groups::group_opslaan(m_st.image, sys, tab + 1, bar);
    m_tabs->setTabText(tab, stored);
    if (m_host.group_node_text)
        m_host.group_node_text(sys, tab + 1, stored);
}

void FormFreq::add_channel()
{
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    // A negative count means nothing was added, and then the status is left as it is.
    const int n = groups::add_channel(*m_grids[cur], m_st.max_rows);
    if (n >= 0)
        set_status_text(4, QString::number(n));
}

void FormFreq::rem_channel()
{
    const int cur = m_st.cur_group;
    if (cur < 0 || cur >= kGridCount)
        return;
    const int n = groups::rem_channel(*m_grids[cur]);
    if (n >= 0) {
        set_status_text(4, QString::number(n));
        mark_modified();
    }
}

void FormFreq::del_groupie()
{
    // Deletion runs only while the host's browser shows a group.
    if (!m_host.browser_kind || m_host.browser_kind() != QLatin1String("GROUP"))
        return;
    const int sys = m_st.cur_syst;
    const int tab = m_st.cur_group;
    if (!live_system(sys) || tab < 0 || tab >= kTabCount)
        return;
    if (!groups::confirm_delete_group(ui::dialog_prompts()))
        return;
    // Hidden quietly: the tab strip moves on without a tab switch; the
    // watchdog brings cur_group in line.
    set_tab_visible(tab, false);
    // Deletes the record and empties that tab's grid.
    groups::delete_group(m_st.image, sys, tab + 1, *m_grids[tab], m_st.syst_class);
    if (m_host.build_group_nodes)
        m_host.build_group_nodes(sys);
    m_group_edited = false;
    mark_modified();
    // Refills the bar, and the car panel for class 2, from the current record.
    showgroup();
}

// Pending edits are stored before the sort: the car panel for class 2, otherwise the group bar and
// the grid data. The sort then reorders the records and all tab grids. Afterwards captions,
// visibility and tab 0 are set quietly, cur_group is set by hand, and grid and bar are refilled.
void FormFreq::sorteercar(int column)
{
    const int sys = m_st.cur_syst;
    if (!live_system(sys))
        return;
    if (m_st.syst_class == 2) {
        race_opslaan2(0);
    } else {
        group_opslaan();
        bewaar_fdata(sys);
    }
    groups::sorteercar(m_st.image, sys, grid_list(kTabCount), column);
    if (m_host.build_group_nodes)
        m_host.build_group_nodes(sys);
    const std::vector<groups::TabState> tabs = groups::tab_states(m_st.image, sys, kTabCount);
    m_tabs_quiet = true;
    for (int t = 0; t < kTabCount; ++t) {
        m_tabs->setTabText(t, tabs[static_cast<size_t>(t)].caption);
        m_tabs->setTabVisible(t, tabs[static_cast<size_t>(t)].visible);
    }
    m_tabs->setCurrentIndex(0);
    m_tabs_quiet = false;
    // setCurrentIndex ran quietly, so cur_group is set here instead of by a tab switch handler.
    m_st.cur_group = 0;
    show_grid(0);
    showgroup();
    mark_modified();
    if (m_host.select_system_node)
        m_host.select_system_node(sys);
    if (m_host.laatzien)
        m_host.laatzien(3);
}

void FormFreq::setup_groups()
{
    SetupGroupsHost h;
    // Each callback checks the tab index. Out of range gives an empty caption, false, or no
    // change.
    h.tab_caption = [this](int t) { return t >= 0 && t < kTabCount ? m_tabs->tabText(t) : QString(); };
    h.tab_visible = [this](int t) { return t >= 0 && t < kTabCount && m_tabs->isTabVisible(t); };
    h.set_tab = [this](int t, const QString &caption, bool visible) {
        if (t < 0 || t >= kTabCount)
            return;
        m_tabs->setTabText(t, caption);
        set_tab_visible(t, visible);
    };
    h.groupie = [this](int n) { groupie(n); };
    h.build_group_nodes = [this] {
        if (m_host.build_group_nodes)
            m_host.build_group_nodes(m_st.cur_syst);
    };
    h.start_refresh_timer = [this] { run(m_host.start_refresh_timer); };
    // The system is marked modified only when the dialog returns true.
    if (SetupGroupsDialog::run(m_st, h, this))
        mark_modified();
}

// ---------------------------------------------------------------- printing

void FormFreq::begin_print()
{
    // The first call of a command creates the session. Nested calls share it.
    if (!m_print)
        m_print = std::make_shared<PrintSession>();
    ++m_print->depth;
}

void FormFreq::end_print()
{
    // The last matching end drops the session, so the next command asks for a printer again.
    if (m_print && --m_print->depth <= 0)
        m_print.reset();
}

// The printer is chosen at most once per session. After a cancel, or with no default printer,
// every later job of the same command prints nothing and shows no further message.
void FormFreq::print_document(const PrintDocument &doc, int group)
{
    begin_print();
    PrintSession &s = *m_print;
    if (!s.chosen && !s.cancelled) {
        bool ok = false;
        if (choose_printer) {
            s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            ok = choose_printer(*s.printer);
        } else {
            // The default printer, without a dialog; said once per command when there is none.
            QString missing;
            s.printer = printing::default_printer(&missing);
            ok = s.printer != nullptr;
            if (!ok)
                ui::msgbox(missing, ui::Buttons::Ok, ui::Icon::Exclamation, QString(), this);
        }
        s.chosen = ok;
        s.cancelled = !ok;
    }
    if (s.chosen) {
        // Each job of a command to a PDF file would replace the one before:
        // the later jobs go to files named after their group.
        if (s.printer->outputFormat() == QPrinter::PdfFormat) {
            if (s.jobs == 0) {
                s.base_file = s.printer->outputFileName();
            } else if (!s.base_file.isEmpty()) {
                const QFileInfo fi(s.base_file);
                s.printer->setOutputFileName(fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_%1.").arg(group + 1) +
                                                               (fi.suffix().isEmpty() ? QStringLiteral("pdf") : fi.suffix())));
            }
        }
        // Counted whether the job succeeds or not, so only the session's first job keeps the base
        // name.
        ++s.jobs;
        QString error;
        if (!paint_document(doc, *s.printer, &error))
            ui::msgbox(print_error_message(group, kPrinterError, error), ui::Buttons::Ok, ui::Icon::None, QString(),
                       this);
    }
    end_print();
}

void FormFreq::print_list(int group)
{
    if (group < 0 || group >= kGridCount)
        return;
    // The current date in the system locale's short format goes on every page.
    const QString date = QLocale::system().toString(timing::now().date(), QLocale::ShortFormat);
    // Class 1 prints the trunk list layout, every other class the channel list.
    const PrintDocument doc = m_st.syst_class == 1 ? trunk_list_pages(m_st, *m_grids[group], group, date)
                                                   : channel_list_pages(m_st, *m_grids[group], group, date);
    print_document(doc, group);
}

void FormFreq::print_system_sheet(int group)
{
    // Only a live class 1 system has a system sheet. group is used for the PDF file name and error
    // text.
    if (m_st.syst_class != 1 || !live_system(m_st.cur_syst))
        return;
    const QString date = QLocale::system().toString(timing::now().date(), QLocale::ShortFormat);
    print_document(system_sheet_pages(m_st, date), group);
}
