/*
 * Browses a state's counties and statewide agencies, loads the subcategories of a chosen county or
 * agency, and previews frequencies by fetching each ticked subcategory one request at a time.
 * Picking a state requests counties, and their arrival chains a statewide agency request. m_word
 * tracks the preview: "OK" lets next_subcat issue the next request, "intimer" marks one in flight,
 * and "KLAAR" marks that the preview has finished. Create System converts at once after a finished
 * preview; otherwise it starts a preview and sets m_create_pending so preview_done converts when
 * the preview ends. m_labels and m_counts gain one entry per fetched subcategory, and m_rows gains
 * one entry per frequency row.
 */
#include "webdb_import/rr_form1_conv.h"

#include "core/appstate.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"
#include "platform/window_registry.h"
#include "webdb_client/soap_client.h"
#include "webdb_import/xml_page_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace xmlpage;

namespace {
// Caps how many subcategory labels convert passes to create_conv_system.
constexpr int kImportGroups = 20;


// Every combo in this window is sized by a minimum contents length of 18 so long names do not
// widen it.
QComboBox *combo(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = widgets::combo(name, parent, caption);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(18);
    return c;
}

// A flat multi-column tree used as a checkable list; its accessible name is the first column
// header.
QTreeWidget *check_list(QWidget *parent, const QString &name, const QStringList &columns)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setAccessibleName(columns.value(0));
    t->setRootIsDecorated(false);
    t->setHeaderLabels(columns);
    t->header()->setStretchLastSection(true);
    return t;
}

// Only column 0 carries the check box; every new row starts unticked.
QTreeWidgetItem *check_row(QTreeWidget *list, const QStringList &cells)
{
    auto *item = new QTreeWidgetItem(list, cells);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Blocks the combo's signals while it is rebuilt; the prompt sits at index 0, so combo entry i
// matches entries[i-1].
void fill(QComboBox *c, const QString &first, const QList<ListEntry> &entries)
{
    QSignalBlocker block(c);
    c->clear();
    c->addItem(first);
    for (const ListEntry &e : entries)
        c->addItem(e.text);
    c->setEnabled(true);
}
} // namespace

// The agency and county panel stays hidden until a state is chosen, and the county-agency row
// until a county page lists agencies.
RrForm1Conv::RrForm1Conv(AppState &state, const SystemTarget &target, QWidget *parent)
    : XmlPageWindow(state, target, QStringLiteral("rrForm1_conv"),
                    webdb::web_service_site_name() + QStringLiteral(" - WebService - Conventional Systems"), parent)
{
    m_states = combo(this, QStringLiteral("states"), QStringLiteral("State:"));
    m_panel = new QWidget(this);
    m_agencies = combo(m_panel, QStringLiteral("agencies"), QStringLiteral("Statewide Agency:"));
    m_counties = combo(m_panel, QStringLiteral("counties"), QStringLiteral("County:"));
    m_county_agencies = combo(m_panel, QStringLiteral("county_agencies"), QStringLiteral("Agencies in County:"));
    m_county_agencies_label = new QLabel(QStringLiteral("Agencies in County:"), m_panel);
    m_county_agencies_label->setBuddy(m_county_agencies);
    m_view_agency = widgets::dialog_button(QStringLiteral("view_agency"), QStringLiteral("View Agency"), m_panel);
    m_view_county = widgets::dialog_button(QStringLiteral("view_county"), QStringLiteral("View County"), m_panel);
    m_view_map =
        widgets::dialog_button(QStringLiteral("view_map"), QStringLiteral("View Map (CallSign required)"), this);
    // Stays disabled until a frequency row with a callsign is clicked.
    m_view_map->setEnabled(false);

    auto *panel = new QGridLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto *agency_label = new QLabel(QStringLiteral("Statewide Agency:"), m_panel);
    agency_label->setBuddy(m_agencies);
    auto *county_label = new QLabel(QStringLiteral("County:"), m_panel);
    county_label->setBuddy(m_counties);
    panel->addWidget(agency_label, 0, 0);
    panel->addWidget(m_agencies, 0, 1);
    panel->addWidget(m_view_agency, 0, 2);
    panel->addWidget(county_label, 1, 0);
    panel->addWidget(m_counties, 1, 1);
    panel->addWidget(m_view_county, 1, 2);
    panel->addWidget(m_county_agencies_label, 2, 0);
    panel->addWidget(m_county_agencies, 2, 1);
    m_panel->hide();
    m_county_agencies->hide();
    m_county_agencies_label->hide();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_subcats = check_list(this, QStringLiteral("subcats"), {QStringLiteral("Sub Category:"), QStringLiteral("Category:")});
    m_freqs = check_list(this, QStringLiteral("freqs"),
                         {QStringLiteral("Frequencies:"), QStringLiteral("Description:"),
                          QStringLiteral("SubCategory/Category:"), QStringLiteral("Subtone:"), QStringLiteral("Callsign:")});
    auto *sub_page = new QWidget(this);
    auto *sub_lay = new QVBoxLayout(sub_page);
    sub_lay->addWidget(m_subcats);
    QPushButton *preview1 =
        widgets::dialog_button(QStringLiteral("preview"), QStringLiteral("Preview Frequencies"), sub_page);
    sub_lay->addWidget(preview1, 0, Qt::AlignRight);
    auto *freq_page = new QWidget(this);
    auto *freq_lay = new QVBoxLayout(freq_page);
    freq_lay->addWidget(m_freqs);
    auto *freq_buttons = new QHBoxLayout;
    freq_buttons->addWidget(m_view_map);
    freq_buttons->addStretch();
    QPushButton *preview2 =
        widgets::dialog_button(QStringLiteral("preview2"), QStringLiteral("Preview Frequencies"), freq_page);
    freq_buttons->addWidget(preview2);
    freq_lay->addLayout(freq_buttons);
    m_tabs->addTab(sub_page, QStringLiteral("Sub Categories"));
    m_tabs->addTab(freq_page, QStringLiteral("Frequencies"));

    m_name = widgets::edit(QStringLiteral("systemname"), this, 0, QStringLiteral("Systemname:"));
    m_create = widgets::dialog_button(QStringLiteral("create"), QStringLiteral("Create System"), this);
    auto *bottom = new QHBoxLayout;
    auto *name_label = new QLabel(QStringLiteral("Systemname:"), this);
    name_label->setBuddy(m_name);
    bottom->addWidget(name_label);
    bottom->addWidget(m_name);
    auto *qkey_label = new QLabel(QStringLiteral("System QuickKey:"), this);
    qkey_label->setBuddy(m_qkey);
    bottom->addWidget(qkey_label);
    bottom->addWidget(m_qkey);
    bottom->addStretch();
    bottom->addWidget(m_create);

    auto *state_row = new QHBoxLayout;
    auto *state_label = new QLabel(QStringLiteral("State:"), this);
    state_label->setBuddy(m_states);
    state_row->addWidget(state_label);
    state_row->addWidget(m_states, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(10, 24, 10, 4);
    main->addLayout(m_account);
    main->addLayout(state_row);
    main->addWidget(m_panel);
    main->addWidget(m_tabs, 1);
    main->addLayout(bottom);
    main->addWidget(m_status);
    resize(688, 660);

    connect(m_states, qOverload<int>(&QComboBox::activated), this, &RrForm1Conv::state_chosen);
    connect(m_agencies, qOverload<int>(&QComboBox::activated), this, &RrForm1Conv::agency_chosen);
    connect(m_counties, qOverload<int>(&QComboBox::activated), this, &RrForm1Conv::county_chosen);
    connect(m_county_agencies, qOverload<int>(&QComboBox::activated), this, &RrForm1Conv::county_agency_chosen);
    connect(preview1, &QPushButton::clicked, this, &RrForm1Conv::preview_Click);
    connect(preview2, &QPushButton::clicked, this, &RrForm1Conv::preview_Click);
    connect(m_create, &QPushButton::clicked, this, &RrForm1Conv::create_Click);
    // textEdited fires only on user edits, so the setText in name_edited does not call it again.
    connect(m_name, &QLineEdit::textEdited, this, &RrForm1Conv::name_edited);
    connect(m_view_agency, &QPushButton::clicked, this,
            [this] { open_site_page(QStringLiteral("name=RR&aid=") + m_aid); });
    connect(m_view_county, &QPushButton::clicked, this,
            [this] { open_site_page(QStringLiteral("name=RR&ctid=") + m_ctid); });
    connect(m_view_map, &QPushButton::clicked, this, [this] {
        if (!m_callsign.isEmpty())
            open_site_page(QStringLiteral("name=RR&action=fcc&cs=") +
                           QString::fromLatin1(QUrl::toPercentEncoding(m_callsign)));
    });
    // Column 4 is the Callsign column; clicking a row without one disables the map button again.
    connect(m_freqs, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_callsign = item->text(4).trimmed();
        m_view_map->setEnabled(!m_callsign.isEmpty());
    });
}

void RrForm1Conv::set_lists_enabled(bool on)
{
    for (QComboBox *c : {m_states, m_counties, m_agencies})
        c->setEnabled(on && c->count() > 0);
}

// Drops spaces, turns commas into semicolons and keeps 16 characters: "North County, Fire" becomes
// "NorthCounty;Fire". The text is replaced only when the result differs.
void RrForm1Conv::name_edited(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    t = t.left(16);
    if (t != text)
        m_name->setText(t);
}

// Clears the preview state and both trees; m_labels and m_counts are left for preview_Click to
// clear.
void RrForm1Conv::clear_subcats()
{
    m_word.clear();
    m_create_pending = false;
    m_subcats->clear();
    m_freqs->clear();
    m_subcat_list.clear();
    m_rows.clear();
}

// Cancels any fetch in progress and re-enables Create, which preview_Click disables. A prompt or
// out-of-range pick hides the panel and returns after the subcategories are cleared.
void RrForm1Conv::state_chosen(int index)
{
    m_fetch.cancel();
    clear_subcats();
    m_create->setEnabled(true);
    m_qkey->setCurrentIndex(0);
    m_panel->setVisible(index > 0);
    if (index <= 0 || index > m_state_list.size())
        return;
    m_stid = read_id(m_state_list[index - 1].piece, QStringLiteral("stid="));
    m_agencies->clear();
    m_counties->clear();
    m_county_agencies->clear();
    m_county_agencies->hide();
    m_county_agencies_label->hide();
    request(Kind::Counties, m_stid);
}

// Shared by county and agency picks. name_edited is called directly because setText does not emit
// textEdited; the address is kept for convert as the page address.
void RrForm1Conv::start_source(Kind kind, const QString &id, const QString &name, const QString &address)
{
    clear_subcats();
    m_name->setText(name);
    name_edited(name);
    m_address = address;
    set_status(QStringLiteral("Waiting for County selection"));
    m_tabs->setCurrentIndex(0);
    request(kind, id);
}

// Resets the county combo to its prompt and hides the county agencies, so only the agency counts
// as the current source.
void RrForm1Conv::agency_chosen(int index)
{
    m_counties->setCurrentIndex(0);
    m_county_agencies->hide();
    m_county_agencies_label->hide();
    start_agency(m_agency_list, index);
}

// Index 0 is the prompt, so picking index 2 reads list[1].
void RrForm1Conv::start_agency(const QList<ListEntry> &list, int index)
{
    if (index <= 0 || index > list.size())
        return;
    const ListEntry &e = list[index - 1];
    m_aid = read_id(e.piece, QStringLiteral("aid="));
    start_source(Kind::AgencyCats, m_aid, e.text, site_page(QStringLiteral("name=RR&aid=") + m_aid).toString());
}

// The county's own agency list is cleared and hidden until its CountySystems page reports
// agencies.
void RrForm1Conv::county_chosen(int index)
{
    m_agencies->setCurrentIndex(0);
    if (index <= 0 || index > m_county_list.size())
        return;
    const ListEntry &e = m_county_list[index - 1];
    m_ctid = read_id(e.piece, QStringLiteral("ctid="));
    m_county_agencies->clear();
    m_county_agencies->hide();
    m_county_agencies_label->hide();
    start_source(Kind::CountySystems, m_ctid, e.text,
                 site_page(QStringLiteral("name=RR&ctid=") + m_ctid).toString());
}

void RrForm1Conv::county_agency_chosen(int index) { start_agency(m_county_agency_list, index); }

// Rows are added in m_subcat_list order, so row i of m_subcats matches m_subcat_list[i], which
// next_subcat relies on.
void RrForm1Conv::fill_subcats(const CountyPage &page)
{
    m_subcat_list = page.subcats;
    m_subcats->clear();
    for (const Subcat &s : m_subcat_list)
        check_row(m_subcats, {s.name, s.category});
    // Select All: the first 20 ticked.
    for (int i = 0; i < m_subcats->topLevelItemCount() && i < kMaxGroups; ++i)
        m_subcats->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void RrForm1Conv::page_arrived(Kind kind, const QString &raw)
{
    // Every page kind is cleaned with clean_page_conv before it is parsed.
    const QString page = clean_page_conv(raw);
    switch (kind) {
    case Kind::States:
        m_state_list = parse_states(page);
        fill(m_states, QStringLiteral("Select State"), m_state_list);
        set_status(QStringLiteral("Done"));
        break;
    case Kind::Counties:
        m_county_list = parse_counties(page);
        fill(m_counties, QStringLiteral("   Select County"), m_county_list);
        m_agency_list.clear();
        m_agencies->clear();
        // Requests the statewide agencies for the same state, so the agency combo fills after the
        // counties.
        request(Kind::StateAgencies, m_stid);
        break;
    case Kind::StateAgencies:
        m_agency_list = parse_agencies(page);
        fill(m_agencies, QStringLiteral("   Select Agency"), m_agency_list);
        set_status(QStringLiteral("Done"));
        break;
    case Kind::CountySystems:
    case Kind::AgencyCats: {
        const CountyPage p = parse_category_page(page);
        fill_subcats(p);
        // Only a county page can add the county-agency combo; an agency page leaves it as it is.
        if (kind == Kind::CountySystems && !p.agencies.isEmpty()) {
            m_county_agency_list = p.agencies;
            fill(m_county_agencies, QStringLiteral("   Select Agency"), m_county_agency_list);
            m_county_agencies->show();
            m_county_agencies_label->show();
        }
        set_status(QStringLiteral("Done"));
        break;
    }
    case Kind::SubcatFreqs: {
        // The page is parsed with the label appended by next_subcat, and its count fills that
        // label's slot in m_counts.
        const FreqPage fp = parse_freq_page(page, m_labels.last());
        m_counts.last() = fp.count;
        for (const ConvFreq &f : fp.rows) {
            // Each row is tagged with m_labels.size(), the 1-based number of its subcategory
            // label: rows from the third fetched subcategory carry 3.
            m_rows << ConvRow{f, int(m_labels.size()), true};
            check_row(m_freqs, {f.freq, f.desc, f.label, f.tone, f.callsign});
        }
        set_status(QStringLiteral("Done"));
        // Setting "OK" lets next_subcat issue the next request.
        m_word = QStringLiteral("OK");
        next_subcat();
        break;
    }
    default:
        break;
    }
}

void RrForm1Conv::page_failed(Kind kind)
{
    // A preview ends where its page failed; Create System waits for a new one.
    if (kind == Kind::SubcatFreqs) {
        m_word.clear();
        m_create_pending = false;
        m_create->setEnabled(true);
    }
}

// Starts a fresh preview: clears the accumulated rows, labels and counts, switches to the
// Frequencies tab, and keeps Create disabled until preview_done.
void RrForm1Conv::preview_Click()
{
    m_create->setEnabled(false);
    m_fetch.cancel();
    m_freqs->clear();
    m_rows.clear();
    m_labels.clear();
    m_counts.clear();
    m_tabs->setCurrentIndex(1);
    m_word = QStringLiteral("OK");
    m_next_row = 0;
    next_subcat();
}

void RrForm1Conv::next_subcat()
{
    // Returns unless the state is "OK", so this chain issues only one SubcatFreqs request at a
    // time.
    if (m_word != QLatin1String("OK"))
        return;
    // Skips unticked rows. With rows 0 and 2 of 3 ticked, the first call fetches row 0 and leaves
    // m_next_row at 1, the next skips row 1 and fetches row 2, and the third calls preview_done.
    while (m_next_row < m_subcats->topLevelItemCount() &&
           m_subcats->topLevelItem(m_next_row)->checkState(0) != Qt::Checked)
        ++m_next_row;
    if (m_next_row >= m_subcats->topLevelItemCount() || m_next_row >= m_subcat_list.size()) {
        preview_done();
        return;
    }
    const Subcat &s = m_subcat_list[m_next_row++];
    m_word = QStringLiteral("intimer");
    // The label is appended before the request, so page_arrived can find it with m_labels.last().
    m_labels << s.name + QLatin1Char('/') + s.category;
    m_counts << 0;
    request(Kind::SubcatFreqs, s.scid());
}

// Sums the counts each page reported and beeps when the total differs from the rows shown, then
// ticks every frequency row.
void RrForm1Conv::preview_done()
{
    m_word = QStringLiteral("KLAAR");
    int total = 0;
    for (int c : m_counts)
        total += c;
    if (total != m_freqs->topLevelItemCount())
        QApplication::beep();
    for (int i = 0; i < m_freqs->topLevelItemCount(); ++i)
        m_freqs->topLevelItem(i)->setCheckState(0, Qt::Checked);
    m_create->setEnabled(true);
    // Runs a conversion that create_Click deferred until the preview finished.
    if (m_create_pending) {
        m_create_pending = false;
        convert();
    }
}

void RrForm1Conv::create_Click()
{
    // Needs a state past the prompt.
    if (m_states->currentIndex() <= 0)
        return;
    // Without a finished preview, a preview is started and the conversion runs from preview_done.
    if (m_word != QLatin1String("KLAAR")) {
        m_create_pending = true;
        preview_Click();
        return;
    }
    convert();
}

void RrForm1Conv::convert()
{
    ConvInput in;
    in.name = m_name->text();
    in.qkey_index = m_qkey->currentIndex();
    in.page_address = m_address;
    // At most kImportGroups labels are passed on; mid returns fewer when there are fewer.
    in.labels = m_labels.mid(0, kImportGroups);
    // Rows pair with tree rows by index, taking each tick state from the tree; the loop stops at
    // the shorter of the two.
    for (int i = 0; i < m_rows.size() && i < m_freqs->topLevelItemCount(); ++i) {
        ConvRow r = m_rows[i];
        r.ticked = m_freqs->topLevelItem(i)->checkState(0) == Qt::Checked;
        in.rows << r;
    }
    const Outcome out = create_conv_system(m_st, in, m_target);
    for (const QString &n : out.notices)
        ui::msgbox(n, ui::Buttons::Ok, ui::Icon::None, QString(), this);
    rebuild_qkeys();
}

void RrForm1Conv::closeEvent(QCloseEvent *event)
{
    // Clearing the flag keeps preview_done from converting once the window has closed.
    m_create_pending = false;
    XmlPageWindow::closeEvent(event);
}

QWidget *open_rr_xml_conventional(AppState &state, const SystemTarget &target, QWidget *parent)
{
    // Reuses the window registered as "rrForm1_conv" when find_form returns one, otherwise creates
    // it; show and raise bring it to the front either way.
    QWidget *w = forms::find_form(QStringLiteral("rrForm1_conv"));
    if (!w)
        w = new RrForm1Conv(state, target, parent);
    w->show();
    w->raise();
    return w;
}
