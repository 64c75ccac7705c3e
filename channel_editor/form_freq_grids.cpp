// The channel editor's grids: layouts, widths, working file, tabs, timers,
// name history, alert tones and the window-level commands of its menus.
#include "channel_editor/form_freq.h"

#include "core/appstate.h"
#include "core/group_ops.h"
#include "core/image.h"
#include "core/image_fields.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/grid_view.h"
#include "platform/settings_store.h"
#include "platform/sound.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_services.h"
#include "platform/window_registry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QTabBar>
#include <QUrl>

namespace {

constexpr int kHistoryLimit = 3500;

// Keeps the hourglass up for the lifetime of the object.
using widgets::BusyPointer;

} // namespace

// ---------------------------------------------------------------- layouts

std::vector<Grid *> FormFreq::grid_list(int count)
{
    // Returns non-owning pointers to the first count grids, capped at kGridCount; the unique
    // pointers in m_grids keep ownership. A count of zero or less gives an empty list, and
    // grid_list(kTabCount) gives only the grids that sit behind tabs.
    std::vector<Grid *> out;
    for (int i = 0; i < count && i < kGridCount; ++i)
        out.push_back(m_grids[i].get());
    return out;
}

// Maps system class 0, 1 or 2 to the conventional, trunk or race layout. Any other value leaves
// the current layout and columns as they are.
void FormFreq::set_layout(int syst_class)
{
    switch (syst_class) {
    case 0:
        switch_conv();
        break;
    case 1:
        switch_trunk();
        break;
    case 2:
        switch_race();
        break;
    default:
        break;
    }
}

// The range is inclusive at both ends and is cut off at kGridCount, so a last index past the end
// is not an error.
void FormFreq::apply_layout_to(int first, int last, int syst_class)
{
    for (int i = first; i <= last && i < kGridCount; ++i)
        layouts::init_grid(*m_grids[i], syst_class, m_widths);
}

void FormFreq::switch_conv()
{
    // The class is stored first because the column, width and option helpers called below are all
    // handed the same class.
    m_st.syst_class = 0;
    m_car_panel->hide();
    m_tabs->show();
    m_alert_bar->hide();
    m_line_last_col = layouts::line_last_col(0);
    // Only the tab grids get conventional columns; the grids beyond kTabCount are used by the race
    // layout alone.
    for (int i = 0; i < kTabCount; ++i)
        m_grids[i]->set_cols(layouts::grid_columns(0));
    init_colmanagement();
    init_grids();
    layouts::fill_column_options(m_column_options, 0);
}

void FormFreq::switch_trunk()
{
    m_st.syst_class = 1;
    m_car_panel->hide();
    m_tabs->show();
    m_alert_bar->hide();
    m_line_last_col = layouts::line_last_col(1);
    for (int i = 0; i < kTabCount; ++i)
        m_grids[i]->set_cols(layouts::grid_columns(1));
    init_colmanagementt();
    init_gridst();
    layouts::fill_column_options(m_column_options, 1);
}

// Race systems swap the tab strip for the car panel and configure every grid, including the one
// past the last tab.
void FormFreq::switch_race()
{
    m_st.syst_class = 2;
    m_car_panel->show();
    m_tabs->hide();
    m_group_bar->hide();
    m_alert_bar->hide();
    m_line_last_col = layouts::line_last_col(2);
    for (int i = 0; i < kGridCount; ++i)
        m_grids[i]->set_cols(layouts::grid_columns(2));
    init_colmanagementr();
    init_gridsr();
    layouts::fill_column_options(m_column_options, 2);
}

// The plain, t and r variants serve classes 0, 1 and 2. Only the race variant covers all
// kGridCount grids.
void FormFreq::init_grids() { apply_layout_to(0, kTabCount - 1, 0); }
void FormFreq::init_gridst() { apply_layout_to(0, kTabCount - 1, 1); }
void FormFreq::init_gridsr() { apply_layout_to(0, kGridCount - 1, 2); }
void FormFreq::init_colmanagement() { m_column_names = layouts::column_names(0); }
void FormFreq::init_colmanagementt() { m_column_names = layouts::column_names(1); }
void FormFreq::init_colmanagementr() { m_column_names = layouts::column_names(2); }

// Returns 999 when no valid group is current, so callers get a column number that matches no real
// column.
int FormFreq::getcol() const
{
    const int g = m_st.cur_group;
    if (g < 0 || g >= kGridCount)
        return 999;
    return layouts::getcol(*m_grids[g], m_column_names);
}

// Each combo is cleared before it is filled, so calling this again does not duplicate entries. The
// tone list fills both the CTCSS combo and its edit box.
void FormFreq::init_combos()
{
    m_lists = layouts::option_lists();
    auto fill = [](QComboBox *c, const QStringList &items) {
        c->clear();
        c->addItems(items);
    };
    fill(m_step_combo, m_lists.step_box);
    fill(m_step_edit, m_lists.step_edit);
    fill(m_ctc_combo, m_lists.tones);
    fill(m_ctcss_edit, m_lists.tones);
    fill(m_combo3, m_lists.alert_level);
    fill(m_alert, m_lists.alert);
    fill(m_group_qkey, m_lists.group_qkey);
}

// With a valid index, that grid's widths are taken into m_widths under the current class. The save
// runs in every case, so an invalid index stores the widths unchanged.
void FormFreq::wijd_opslaan(int index)
{
    if (index >= 0 && index < kGridCount)
        layouts::take_widths(m_widths, m_st.syst_class, *m_grids[index]);
    layouts::save_widths(*m_st.settings, m_widths);
}

void FormFreq::reset_table()
{
    const int cls = m_st.syst_class;
    layouts::reset_widths(m_widths, cls);
    // Race resets all kGridCount grids; the other classes reset only the tab grids.
    const int last = cls == 2 ? kGridCount - 1 : kTabCount - 1;
    for (int i = 0; i <= last; ++i)
        layouts::apply_widths(*m_grids[i], cls, m_widths);
}

void FormFreq::show_grid(int index)
{
    // An out-of-range index is ignored. m_shown_grid lets SSTab1_Click skip a switch to the grid
    // already on screen.
    if (index < 0 || index >= kGridCount)
        return;
    m_shown_grid = index;
    m_view->set_grid(m_grids[index].get());
    m_view->show();
}

void FormFreq::hide_grids() { m_view->hide(); }

// ---------------------------------------------------------------- working file

void FormFreq::bewaar_fdata(int slot)
{
    // An invalid slot returns before the hourglass is shown or anything is written.
    if (!Image::valid_slot(slot))
        return;
    BusyPointer busy;
    WorkfileSource src;
    src.syst_class = m_st.syst_class;
    for (const auto &g : m_grids)
        src.grids.push_back(g.get());
    for (int t = 0; t < kTabCount; ++t)
        src.in_use.push_back(m_tabs->isTabVisible(t));
    // The 21st grid has no tab: its car counts as in use when its record says so.
    src.in_use.push_back(group_in_use(m_st.image.groupdata[slot][kGridCount]));
    src.max_rows = m_st.max_rows;
    // Carried groups are attached only when they were loaded for this same slot, so data read for
    // one slot is never written into another slot's file.
    if (m_carried.slot == slot)
        src.carried = &m_carried;
    write_channel_workfile(channel_workfile(m_st, slot), src);
}

void FormFreq::show_fdata(int slot)
{
    BusyPointer busy;
    const int cls = m_st.syst_class;
    WorkfileLoad load = read_channel_workfile(channel_workfile(m_st, slot), cls, grid_list(kGridCount));
    // A missing file clears the tab grids and the carried data. A file of the wrong kind returns
    // and leaves the grids as they were.
    if (load.result == WorkfileLoad::Missing) {
        refresh_grids();
        return;
    }
    if (load.result == WorkfileLoad::WrongKind)
        return;

    const int sys = m_st.cur_syst;
    const bool valid = Image::valid_slot(sys);
    // Quiet mode stops SSTab1_Click from reacting while tabs are renamed and hidden below.
    m_tabs_quiet = true;
    // Group numbers start at 1, so group g reads load.lines[g - 1] and tab g - 1. The tab text is
    // cleared first so a hidden or unnamed tab keeps no old name, and the in_use flag is written
    // only below Image::kGroups.
    for (int g = 1; g <= workfile::group_count(cls); ++g) {
        const bool used = load.lines[g - 1] > 0;
        if (g <= kTabCount) {
            m_tabs->setTabText(g - 1, QString());
            if (used && valid)
                m_tabs->setTabText(g - 1, m_st.image.groupdata[sys][g][grpf::name]);
            m_tabs->setTabVisible(g - 1, used);
        }
        if (valid && g < Image::kGroups)
            m_st.image.groupdata[sys][g][grpf::in_use] = flag_text(used);
    }
    m_tabs_quiet = false;
    // Hiding the current tab moved the strip to another one: follow it at once.
    tab_watchdog();
    // Counts the tab groups whose record says in use; the count sets how many tabs go on one row.
    int count = 0;
    if (valid)
        for (int g = 1; g <= kTabCount; ++g)
            if (group_in_use(m_st.image.groupdata[sys][g]))
                ++count;
    groupie(count);
    m_carried = std::move(load.carried);
    // The slot marks where the carried groups came from. Empty carried data gets 0, which
    // bewaar_fdata compares against its own slot.
    m_carried.slot = m_carried.groups.empty() ? 0 : slot;
}

void FormFreq::refresh_grids()
{
    ::refresh_grids(grid_list(kTabCount));
    m_carried.clear();
}

bool FormFreq::check_memtab()
{
    // A race system's cars use every grid there is.
    const int last = m_st.syst_class == 2 ? kGridCount - 1 : kTabCount - 1;
    // Always returns true; each grid gets the per-grid overload.
    for (int g = 0; g <= last; ++g)
        check_memtab(g);
    return true;
}

// ---------------------------------------------------------------- tabs

bool FormFreq::tab_visible(int index) const { return m_tabs->isTabVisible(index); }

// Quiet mode keeps SSTab1_Click from running when hiding a tab moves the current index.
// tab_watchdog brings cur_group up to date afterwards.
void FormFreq::set_tab_visible(int index, bool visible)
{
    if (index < 0 || index >= kTabCount)
        return;
    m_tabs_quiet = true;
    m_tabs->setTabVisible(index, visible);
    m_tabs_quiet = false;
}

void FormFreq::groupie(int group_count) { m_tabs_per_row = groups::tabs_per_row(group_count, m_st.softoptions[17] != 0); }

// ---------------------------------------------------------------- timers

void FormFreq::build_timers()
{
    // Each entry gives a timer its name, period in milliseconds, start state and tick handler.
    // Timer1 and Timer3 start stopped. Timer3 stops itself on its first tick, so starting it hides
    // the highlight once, after 3 seconds.
    struct Entry
    {
        QTimer *timer;
        const char *name;
        int period;
        bool on;
        std::function<void()> tick;
    };
    const Entry entries[] = {
        {&m_timer1, "Timer1", 750, false, [this] { startup_profile(); }},
        {&m_timer2, "Timer2", 1000, true, [this] { count_channels(); }},
        {&m_timer3, "Timer3", 3000, false,
         [this] {
             hide_highlight();
             m_timer3.stop();
         }},
        {&m_timer4, "Timer4", 2000, true, [this] { tab_watchdog(); }},
        {&m_timer5, "Timer5", 250, true, [this] { group_opslaan(); }},
    };
    for (const Entry &s : entries) {
        s.timer->setObjectName(QString::fromLatin1(s.name));
        s.timer->setInterval(timing::ms(s.period));
        connect(s.timer, &QTimer::timeout, this, s.tick);
        if (s.on)
            s.timer->start();
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { SSTab1_Click(index); });
}

void FormFreq::SSTab1_Click(int index)
{
    // Ticks during loading or quiet tab changes are ignored, as are indices outside the tab range.
    if (m_loading || m_tabs_quiet || index < 0 || index >= kTabCount)
        return;
    const int prev = m_st.cur_group;
    // Clicking the group that is already current and shown does nothing.
    if (index == prev && m_shown_grid == index)
        return;
    // Any pending cell edit is committed before the old group is stored, so the edit stays with
    // the group it was typed into.
    commit_edit();
    // Leaving a group: store its bar, normalise it, carry its widths to the others.
    m_st.data_changed = 1;
    group_opslaan();
    // The leaving grid's widths become the shared widths and are applied to every other grid of
    // the class, so all groups show the same column widths.
    if (prev >= 0 && prev < kGridCount) {
        check_memtab(prev);
        layouts::take_widths(m_widths, m_st.syst_class, *m_grids[prev]);
        const int last = m_st.syst_class == 2 ? kGridCount - 1 : kTabCount - 1;
        for (int i = 0; i <= last; ++i)
            if (i != prev)
                layouts::apply_widths(*m_grids[i], m_st.syst_class, m_widths);
    }
    show_grid(index);
    m_st.cur_group = index;
    showgroup();
    const Grid &g = *m_grids[index];
    // Status fields 4, 5 and 6 get the new grid's row count minus one, its current row and its
    // selection row.
    set_status_text(4, QString::number(g.rows() - 1));
    set_status_text(5, QString::number(g.row()));
    set_status_text(6, QString::number(g.row_sel()));
}

// n runs from 1 to 5; any other value gives nullptr.
QTimer *FormFreq::timer(int n)
{
    switch (n) {
    case 1: return &m_timer1;
    case 2: return &m_timer2;
    case 3: return &m_timer3;
    case 4: return &m_timer4;
    case 5: return &m_timer5;
    default: return nullptr;
    }
}

// Runs every second through Timer2. The status text is blank when cur_syst lies outside 1 to
// max_systems.
void FormFreq::count_channels()
{
    std::vector<const Grid *> grids;
    std::vector<bool> visible;
    for (int k = 0; k < kTabCount; ++k) {
        grids.push_back(m_grids[k].get());
        visible.push_back(m_tabs->isTabVisible(k));
    }
    const int sys = m_st.cur_syst;
    const QString text = sys >= 1 && sys <= m_st.max_systems() ? groups::count_channels(m_st.image, sys, grids, visible, m_st.syst_class)
                                                : QString();
    set_status_text(3, text);
}

// Runs every 2 seconds and right after show_fdata. It catches tab changes made while quiet mode
// blocked SSTab1_Click. A strip with no current tab (-1) is left alone.
void FormFreq::tab_watchdog()
{
    const int current = m_tabs->currentIndex();
    if (current < 0 || current == m_st.cur_group)
        return;
    m_st.cur_group = current;
    hide_grids();
    show_grid(current);
    showgroup();
}

// ---------------------------------------------------------------- name history

QString FormFreq::history_path() const { return folders::join(m_st.dirs.settings_dir, QStringLiteral("history.txt")); }

void FormFreq::laad_combo4()
{
    // A missing or unreadable history file leaves the name list as it was.
    const QString path = history_path();
    if (!QFile::exists(path))
        return;
    bool ok = false;
    QStringList lines = read_text_lines(path, &ok);
    if (!ok)
        return;
    // A line is read before the end is tested: an empty file gives one empty entry.
    if (lines.isEmpty())
        lines << QString();
    // Reads at most kHistoryLimit lines; a 4000-line file adds only its first 3500 names.
    for (int i = 0; i < lines.size() && i < kHistoryLimit; ++i)
        m_names.add_item(lines.at(i));
}

void FormFreq::save_history()
{
    // Only what the next start reads back is written.
    write_text_lines(history_path(), m_names.names().mid(0, kHistoryLimit));
}

void FormFreq::add_autocomplete(const QString &name) { m_names.add_autocomplete(name); }

// ---------------------------------------------------------------- sound and wheel

void FormFreq::playme(int n)
{
    // Only 1 to 9 are played, as alert1.wav to alert9.wav in the program folder.
    if (n < 1 || n >= 10)
        return;
    sound::play_wave_sync(folders::join(m_st.dirs.program, QStringLiteral("alert%1.wav").arg(n)));
}

void FormFreq::ScrollUp()
{
    // The wheel row never goes below 1: at 2 it moves to 1, and at 1 it stays. The row changes
    // even when no valid group is current.
    if (m_wheel_row < 2)
        return;
    --m_wheel_row;
    if (m_st.cur_group >= 0 && m_st.cur_group < kGridCount)
        m_grids[m_st.cur_group]->set_top_row(m_wheel_row);
}

void FormFreq::scrolldown()
{
    if (m_st.cur_group < 0 || m_st.cur_group >= kGridCount)
        return;
    Grid &g = *m_grids[m_st.cur_group];
    // Stops at the grid's last row: with 50 rows the top row goes no further than 49.
    if (m_wheel_row >= g.rows() - 1)
        return;
    ++m_wheel_row;
    g.set_top_row(m_wheel_row);
}

// ---------------------------------------------------------------- window

void FormFreq::form_activate()
{
    // The layout is applied again on every activation, which also refreshes columns and option
    // lists.
    set_layout(m_st.syst_class);
    m_list_pick = true;
    if (m_band)
        m_band->update();
}

void FormFreq::changeEvent(QEvent *event)
{
    // Reacts only when the change leaves the window visible and active, not when it loses focus.
    // The base handler runs in every case.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
        form_activate();
    QWidget::changeEvent(event);
}

void FormFreq::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the form is loading, showing it does not trigger activation.
    if (!m_loading)
        form_activate();
}

void FormFreq::form_unload()
{
    // The flag makes widths and history save only once, however many times close or unload runs.
    if (m_unloaded)
        return;
    m_unloaded = true;
    wijd_opslaan(m_st.cur_group);
    save_history();
}

void FormFreq::closeEvent(QCloseEvent *event)
{
    form_unload();
    event->accept();
}

void FormFreq::open_dialog(const QString &name, bool even_when_live)
{
    // While a live connection is open, dialogs open only when even_when_live is set. Nothing opens
    // if the host gives no show_window callback.
    if (m_st.live_open && !even_when_live)
        return;
    if (m_host.show_window)
        m_host.show_window(name);
}

void FormFreq::comset_Click()
{
    // The mini panel's name is "Form1"; the names compare with their case.
    for (const char *name : {"com396", "lcd396", "Form1", "comsetup"})
        unload_form_by_name(QString::fromLatin1(name));
    // The four windows close in every case, but setup reopens only when no live connection is
    // open.
    if (!m_st.live_open && m_host.show_window)
        m_host.show_window(QStringLiteral("comsetup"));
    const QString title = m_st.edition.usbc_model == 1 ? QStringLiteral("UBCD396T") : QStringLiteral("BCD396T");
    set_scanner_title(title);
    if (m_host.set_scanner_titles)
        m_host.set_scanner_titles(title);
}

void FormFreq::keyboard_shortcuts()
{
    const QStringList lines{
        QStringLiteral("You can use these keyboard shortcuts,"),
        QStringLiteral("depending on which column is active:"),
        QStringLiteral("A = AM "),
        QStringLiteral("F = FM "),
        QStringLiteral("M = FM "),
        QStringLiteral("U = Auto "),
        QStringLiteral("N = NFM "),
        QString(),
        QStringLiteral("CTRL + D = shift channel down "),
        QStringLiteral("CTRL + U = shift channel up "),
        QString(),
        QStringLiteral("0 = Off "),
        QStringLiteral("F = Off "),
        QStringLiteral("1 = On "),
        QStringLiteral("N = On "),
        QString(),
        QStringLiteral("Space = toggle data"),
        QString(),
        QStringLiteral("Space = scroll list up"),
        QStringLiteral("Shift-Space = scroll list down"),
        QString(),
        QStringLiteral(" "),
        QStringLiteral("F2 = Edit mode (frequency/trunk id/tag/subtone)"),
        QStringLiteral("F3 = FCC search"),
    };
    // Lines are joined with CRLF and one more CRLF is added at the end.
    ui::msgbox(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), ui::Buttons::Ok, ui::Icon::None,
               QString(), this);
}

void FormFreq::open_manual()
{
    open_document(folders::join(m_st.dirs.program, QStringLiteral("zek396.pdf")), QStringLiteral("software manual"),
                  this);
}

void FormFreq::print_dispatch(int which)
{
    // begin_print and end_print bracket every case, including an unknown which that prints
    // nothing. Case 0 normalises the current group first, case 1 prints each visible tab and case
    // 2 prints the system sheet.
    begin_print();
    switch (which) {
    case 0:
        check_memtab(m_st.cur_group);
        print_list(m_st.cur_group);
        break;
    case 1:
        for (int t = 0; t < kTabCount; ++t)
            if (m_tabs->isTabVisible(t))
                print_list(t);
        break;
    case 2:
        print_system_sheet(m_st.cur_group);
        break;
    default:
        break;
    }
    end_print();
}

void FormFreq::catcher_dispatch()
{
    // Trunk systems open "trawlix" even during a live connection; other classes open "csvfile",
    // which a live connection blocks.
    if (m_st.syst_class == 1)
        open_dialog(QStringLiteral("trawlix"), true);
    else
        open_dialog(QStringLiteral("csvfile"));
}

void FormFreq::browser_toggle()
{
    // Passes the checkbox state to the host; nothing happens without a browser_toggled callback.
    if (m_host.browser_toggled)
        m_host.browser_toggled(m_browser_check->isChecked());
}
