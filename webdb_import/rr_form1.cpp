/*
 * Drives a cascading browse of states, counties and trunked systems through the XmlPageWindow
 * request and page_arrived cycle, then lists the chosen system's sites and groups as checkable
 * items and passes the ticked ones to create_trs_systems. Choosing a combo entry stores the id
 * read from that entry's piece, clears every list below it and requests the next page.
 * page_arrived fills the next combo, or for a system page calls show_system_page, which also
 * writes a scratch copy and a CSV listing. Each combo holds a prompt row at index 0, so combo
 * entry i matches list element i-1. Closing the window deletes the scratch files and drops the
 * parsed page.
 */
#include "webdb_import/rr_form1.h"

#include "core/appstate.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "webdb_client/soap_client.h"
#include "webdb_import/xml_page_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace xmlpage;

namespace {

// Wraps widgets::check so each option box also gets its initial state in one call; the text comes
// before the name here, the reverse of the widgets::check order.
QCheckBox *box(QWidget *parent, const QString &text, const QString &name, bool on)
{
    auto *c = widgets::check(name, text, parent);
    c->setChecked(on);
    return c;
}
} // namespace

// The combos start disabled and are enabled only when page_arrived fills them; the three view
// buttons start disabled and are enabled only when an entry past the prompt is chosen.
RrForm1::RrForm1(AppState &state, const SystemTarget &target, QWidget *parent)
    : XmlPageWindow(state, target, QStringLiteral("rrForm1"),
                    webdb::web_service_site_name() + QStringLiteral(" - WebService Trunk Systems"), parent)
{
    m_states = widgets::combo(QStringLiteral("states"), this, QStringLiteral("State:"));
    m_counties = widgets::combo(QStringLiteral("counties"), this, QStringLiteral("County:"));
    m_systems = widgets::combo(QStringLiteral("systems"), this, QStringLiteral("System:"));
    // A minimum contents length of 20 sizes each combo by that length, so a long state, county or
    // system name does not widen the window.
    for (QComboBox *c : {m_states, m_counties, m_systems}) {
        c->setEnabled(false);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(20);
    }
    m_view_state = widgets::dialog_button(QStringLiteral("view_state"), QStringLiteral("View State Information"), this);
    m_view_county =
        widgets::dialog_button(QStringLiteral("view_county"), QStringLiteral("View All Systems in this county"), this);
    m_view_system = widgets::dialog_button(QStringLiteral("view_system"), QStringLiteral("View System"), this);
    m_view_map =
        widgets::dialog_button(QStringLiteral("view_map"), QStringLiteral("View Map of Site (callsign req.)"), this);
    // m_view_map is left enabled; its handler skips every ticked site that has no callsign.
    for (QPushButton *b : {m_view_state, m_view_county, m_view_system})
        b->setEnabled(false);

    m_sites = widgets::list(QStringLiteral("sites"), this, QStringLiteral("Sites"));
    m_groups = widgets::list(QStringLiteral("groups"), this, QStringLiteral("Groups"));
    m_selected = widgets::label(QStringLiteral("selected_groups"), QStringLiteral("Selected Groups: 0"), this);
    m_control_only = box(this, QStringLiteral("Control Channel Only"), QStringLiteral("control_only"), true);
    m_per_site = box(this, QStringLiteral("Create System Per Site"), QStringLiteral("per_site"), true);
    m_site_names = box(this, QStringLiteral("Use Site Names"), QStringLiteral("site_names"), false);
    m_rebanded = box(this, QStringLiteral("Rebanded MOT 800 System"), QStringLiteral("rebanded"), false);
    m_create = widgets::dialog_button(QStringLiteral("create"), QStringLiteral("Create System"), this);

    auto *browse = new QGridLayout;
    auto label = [this](const QString &t, QWidget *buddy) {
        auto *l = new QLabel(t, this);
        l->setBuddy(buddy);
        return l;
    };
    browse->addWidget(label(QStringLiteral("State:"), m_states), 0, 0);
    browse->addWidget(m_states, 0, 1);
    browse->addWidget(m_view_state, 0, 2);
    browse->addWidget(label(QStringLiteral("County:"), m_counties), 1, 0);
    browse->addWidget(m_counties, 1, 1);
    browse->addWidget(m_view_county, 1, 2);
    browse->addWidget(label(QStringLiteral("System:"), m_systems), 2, 0);
    browse->addWidget(m_systems, 2, 1);
    browse->addWidget(m_view_system, 2, 2);

    auto *site_col = new QVBoxLayout;
    site_col->addWidget(new QLabel(QStringLiteral("Sites:"), this));
    site_col->addWidget(m_sites, 1);
    auto *site_buttons = new QHBoxLayout;
    QPushButton *all_sites =
        widgets::dialog_button(QStringLiteral("select_all_sites"), QStringLiteral("Select All"), this);
    QPushButton *no_sites =
        widgets::dialog_button(QStringLiteral("unselect_all_sites"), QStringLiteral("UnSelect All"), this);
    site_buttons->addWidget(all_sites);
    site_buttons->addWidget(no_sites);
    site_col->addLayout(site_buttons);
    site_col->addWidget(m_view_map);
    auto *group_col = new QVBoxLayout;
    group_col->addWidget(new QLabel(QStringLiteral("Groups:"), this));
    group_col->addWidget(m_groups, 1);
    auto *group_buttons = new QHBoxLayout;
    QPushButton *all_groups =
        widgets::dialog_button(QStringLiteral("select_all_groups"), QStringLiteral("Select All"), this);
    QPushButton *no_groups =
        widgets::dialog_button(QStringLiteral("unselect_all_groups"), QStringLiteral("UnSelect All"), this);
    group_buttons->addWidget(all_groups);
    group_buttons->addWidget(no_groups);
    group_col->addLayout(group_buttons);
    group_col->addWidget(m_selected);
    auto *lists = new QHBoxLayout;
    lists->addLayout(site_col, 1);
    lists->addLayout(group_col, 1);

    auto *options = new QGridLayout;
    options->addWidget(m_control_only, 0, 0);
    options->addWidget(m_per_site, 0, 1);
    options->addWidget(m_site_names, 1, 0);
    options->addWidget(m_rebanded, 1, 1);
    // m_qkey, m_account and m_status are not created here; they are laid out as members inherited
    // from XmlPageWindow.
    options->addWidget(label(QStringLiteral("System QuickKey:"), m_qkey), 2, 0);
    auto *create_row = new QHBoxLayout;
    create_row->addWidget(m_qkey);
    create_row->addStretch();
    create_row->addWidget(m_create);
    options->addLayout(create_row, 2, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 24, 10, 4);
    main->addLayout(m_account);
    main->addLayout(browse);
    main->addLayout(lists, 1);
    main->addLayout(options);
    main->addWidget(m_status);
    resize(620, 640);

    // activated fires only on a user pick, so page_arrived's setCurrentIndex(0) never calls
    // state_chosen.
    connect(m_states, qOverload<int>(&QComboBox::activated), this, &RrForm1::state_chosen);
    connect(m_counties, qOverload<int>(&QComboBox::activated), this, &RrForm1::county_chosen);
    connect(m_systems, qOverload<int>(&QComboBox::activated), this, &RrForm1::system_chosen);
    connect(m_view_state, &QPushButton::clicked, this,
            [this] { open_site_page(QStringLiteral("name=RR&stid=") + m_stid); });
    connect(m_view_county, &QPushButton::clicked, this,
            [this] { open_site_page(QStringLiteral("name=RR&ctid=") + m_ctid); });
    // Does nothing until system_chosen or show_system_page has set m_sid.
    connect(m_view_system, &QPushButton::clicked, this, [this] {
        if (!m_sid.isEmpty())
            open_site_page(QStringLiteral("name=TRSDB&sid=") + m_sid);
    });
    // Opens one page for each ticked site that has a callsign, percent-encoding the callsign for
    // the query; the size check skips any list row with no matching entry in m_page.sites.
    connect(m_view_map, &QPushButton::clicked, this, [this] {
        for (int i : ticked(m_sites))
            if (i < m_page.sites.size() && !m_page.sites[i].callsign.isEmpty())
                open_site_page(QStringLiteral("name=RR&action=fcc&cs=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(m_page.sites[i].callsign)));
    });
    connect(all_sites, &QPushButton::clicked, this, [this] { tick_all(m_sites, true); });
    connect(no_sites, &QPushButton::clicked, this, [this] { tick_all(m_sites, false); });
    connect(all_groups, &QPushButton::clicked, this, [this] { tick_all(m_groups, true); });
    connect(no_groups, &QPushButton::clicked, this, [this] { tick_all(m_groups, false); });
    // itemChanged fires once per toggled item, so Select All on 30 groups recounts 30 times;
    // show_system_page blocks these signals while it adds rows.
    connect(m_groups, &QListWidget::itemChanged, this, [this] { count_groups(); });
    connect(m_create, &QPushButton::clicked, this, &RrForm1::create_Click);
}

// The button stays disabled until page_arrived re-enables it, whatever kind of page arrives.
void RrForm1::connect_Click()
{
    m_connect->setEnabled(false);
    XmlPageWindow::connect_Click();
}

// A combo with no entries stays disabled even when the base class asks to enable the lists.
void RrForm1::set_lists_enabled(bool on)
{
    m_states->setEnabled(on && m_states->count() > 0);
    m_counties->setEnabled(on && m_counties->count() > 0);
    m_systems->setEnabled(on && m_systems->count() > 0);
}

// Re-enables m_sites because show_system_page disables it for a single-site system.
void RrForm1::clear_site_group_lists()
{
    m_sites->clear();
    m_sites->setEnabled(true);
    m_groups->clear();
    count_groups();
}

void RrForm1::count_groups()
{
    m_selected->setText(QStringLiteral("Selected Groups: %1").arg(ticked(m_groups).size()));
}

void RrForm1::tick_all(QListWidget *list, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Returns row numbers; these index m_page.sites and m_page.groups because show_system_page adds
// rows in that order.
QList<int> RrForm1::ticked(QListWidget *list) const
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << i;
    return out;
}

// Index 0 is the "Select State" prompt, so picking index 3 reads m_state_list[2]; a prompt or
// out-of-range pick returns before any list is cleared. m_state_code is kept for naming the CSV
// listing.
void RrForm1::state_chosen(int index)
{
    m_view_state->setEnabled(index > 0);
    if (index <= 0 || index > m_state_list.size())
        return;
    const QString piece = m_state_list[index - 1].piece;
    m_stid = read_id(piece, QStringLiteral("stid="));
    m_state_code = xml_attr(piece, QStringLiteral("state_code"));
    m_counties->clear();
    m_systems->clear();
    m_county_list.clear();
    m_system_list.clear();
    clear_site_group_lists();
    request(Kind::Counties, m_stid);
}

// The status is set before the index check, so even a pick of the prompt shows it.
void RrForm1::county_chosen(int index)
{
    set_status(QStringLiteral("Waiting for County selection"));
    m_view_county->setEnabled(index > 0);
    if (index <= 0 || index > m_county_list.size())
        return;
    m_ctid = read_id(m_county_list[index - 1].piece, QStringLiteral("ctid="));
    m_systems->clear();
    m_system_list.clear();
    clear_site_group_lists();
    request(Kind::CountySystems, m_ctid);
}

// Resetting m_page empties its sid, so create_Click does nothing until the new system page has
// arrived and been parsed.
void RrForm1::system_chosen(int index)
{
    set_status(QStringLiteral("Waiting for System selection"));
    m_view_system->setEnabled(index > 0);
    if (index <= 0 || index > m_system_list.size())
        return;
    m_sid = read_id(m_system_list[index - 1].piece, QStringLiteral("sid="));
    clear_site_group_lists();
    m_page = TrsPage();
    request(Kind::TrsSystem, m_sid);
}

// Each kind fills one combo, prompt first; the connect button is re-enabled after any kind,
// including kinds this window ignores.
void RrForm1::page_arrived(Kind kind, const QString &raw)
{
    switch (kind) {
    case Kind::States:
        set_status(QStringLiteral("Fill States"));
        m_state_list = parse_states(raw);
        m_states->clear();
        m_states->addItem(QStringLiteral("Select State"));
        for (const ListEntry &e : m_state_list)
            m_states->addItem(e.text);
        // Selecting the prompt does not emit activated, so no county request starts here.
        m_states->setCurrentIndex(0);
        m_states->setEnabled(true);
        set_status(QStringLiteral("Done"));
        break;
    case Kind::Counties:
        m_county_list = parse_counties(raw);
        m_counties->clear();
        m_counties->addItem(QStringLiteral("Select County"));
        for (const ListEntry &e : m_county_list)
            m_counties->addItem(e.text);
        m_counties->setEnabled(true);
        break;
    case Kind::CountySystems:
        m_system_list = parse_systems(raw);
        m_systems->clear();
        // The leading spaces are part of the prompt text shown in the combo.
        m_systems->addItem(QStringLiteral("    Select System"));
        for (const ListEntry &e : m_system_list)
            m_systems->addItem(e.text);
        m_systems->setEnabled(true);
        break;
    case Kind::TrsSystem:
        show_system_page(raw);
        break;
    default:
        break;
    }
    m_connect->setEnabled(true);
}

void RrForm1::show_system_page(const QString &raw)
{
    // The cleaned text is written to the scratch file in cp1252 and then parsed; m_sid is then
    // replaced by the sid the page itself reports.
    const QString cleaned = clean_page(raw);
    write_scratch_bytes(temppage_path(), to_cp1252(cleaned));
    clear_site_group_lists();
    m_page = parse_system_page(cleaned);
    m_sid = m_page.sid;

    // The listing is named after the chosen combo text, or after the page's own name when no
    // system entry past the prompt is selected.
    const QString entry = m_systems->currentIndex() > 0 ? m_systems->currentText() : m_page.name;
    m_listing = system_csv_path(m_st.dirs.work_dir, m_state_code, entry, m_page.sid);
    // If the listing cannot be written, m_listing is cleared so listing_path reports that none
    // exists.
    if (!m_listing.isEmpty() && !write_text_lines(m_listing, system_csv(m_page)))
        m_listing.clear();

    // Blocks m_groups signals until the function returns, so adding and ticking rows does not
    // recount each time; count_groups is called once at the end.
    QSignalBlocker block(m_groups);
    for (const Site &s : m_page.sites) {
        auto *item = new QListWidgetItem(s.entry(), m_sites);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (const TrsGroup &g : m_page.groups) {
        auto *item = new QListWidgetItem(g.name, m_groups);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // A single site is ticked and the list disabled so it cannot be unticked; a single group is
    // ticked but stays editable.
    if (m_sites->count() == 1) {
        m_sites->item(0)->setCheckState(Qt::Checked);
        m_sites->setEnabled(false);
    }
    if (m_groups->count() == 1)
        m_groups->item(0)->setCheckState(Qt::Checked);
    count_groups();
    QApplication::beep();
    set_status(QStringLiteral("Done, data was saved"));
}

// Needs a parsed system page; its sid is empty until show_system_page runs.
void RrForm1::create_Click()
{
    if (m_page.sid.isEmpty())
        return;
    TrsOptions opt;
    opt.control_only = m_control_only->isChecked();
    opt.per_site = m_per_site->isChecked();
    opt.site_names = m_site_names->isChecked();
    opt.rebanded = m_rebanded->isChecked();
    opt.qkey_index = m_qkey->currentIndex();
    // The ticked indices are row numbers into m_page.sites and m_page.groups.
    const Outcome out = create_trs_systems(m_st, m_page, ticked(m_sites), ticked(m_groups), opt, m_target);
    // Control Channel Only and Rebanded are read back from opt after the call, so the boxes show
    // the values opt holds once create_trs_systems returns.
    m_control_only->setChecked(opt.control_only);
    m_rebanded->setChecked(opt.rebanded);
    // Each notice is shown in its own modal box, in order, before the quick-key list is rebuilt.
    for (const QString &n : out.notices)
        ui::msgbox(n, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    rebuild_qkeys();
}

// Shows a wait cursor while both scratch page files are removed and the parsed page is dropped,
// then lets the base class close the window.
void RrForm1::closeEvent(QCloseEvent *event)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFile::remove(temppage_path());
    QFile::remove(QDir(m_st.dirs.program).filePath(QStringLiteral("temppage.txt")));
    m_page = TrsPage();
    XmlPageWindow::closeEvent(event);
    QApplication::restoreOverrideCursor();
}

// Reuses the window registered as "rrForm1" when find_form returns one, otherwise creates it; show
// and raise bring it to the front either way.
QWidget *open_rr_xml_import(AppState &state, const SystemTarget &target, QWidget *parent)
{
    QWidget *w = forms::find_form(QStringLiteral("rrForm1"));
    if (!w)
        w = new RrForm1(state, target, parent);
    w->show();
    w->raise();
    return w;
}
