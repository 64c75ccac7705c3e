/*
 * Builds the Location tab from two groups, one holding the latitude, longitude and hidden zoom
 * boxes with Show Map, the other a street-address lookup. fill and store_text pass system field 18
 * through location::parse and location::compose, and the window's store is what moves the position
 * into the system. find_address sends an asynchronous HTTP GET to the configured geocoding site.
 * It disables the Find button and sets m_busy until the reply arrives, then apply_reply fills
 * whichever boxes the reply yields and emits lookup_finished. The state combo's index is written
 * to the gpsstate setting at every change.
 */
#include "system_editor/location_tab.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "core/system_location.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "platform/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QString setting(const AppState &st, const char *key, const char *def)
{
    return st.settings->get_setting(QString::fromLatin1(key), QString::fromLatin1(def) + QLatin1Char('x'));
}

} // namespace

LocationTab::LocationTab(AppState &state, QWidget *parent) : QWidget(parent), m_st(state)
{
    setObjectName(QStringLiteral("location_tab"));
    auto *root = new QVBoxLayout(this);

    auto *pos = new QGroupBox(QStringLiteral("System Location Data:"), this);
    auto *pf = new QFormLayout(pos);
    m_lat = widgets::edit(QStringLiteral("Text7"), pos, 0, QStringLiteral("Latitude:"));
    m_lon = widgets::edit(QStringLiteral("Text8"), pos, 0, QStringLiteral("Longitude:"));
    // Digits, point and minus only, typed or pasted.
    for (QLineEdit *e : {m_lat, m_lon}) {
        // The pattern allows these characters in any order, so text such as "1.2.3" still gets
        // through and is left to the parsing code. The validator is parented to its edit and goes
        // with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.0-9]*")), e));
        connect(e, &QLineEdit::returnPressed, this, &LocationTab::show_map);
    }
    pf->addRow(QStringLiteral("Latitude:"), m_lat);
    pf->addRow(QStringLiteral("Longitude:"), m_lon);
    m_zoom = widgets::combo(QStringLiteral("Combo16"), pos, QStringLiteral("Zoom"));
    // Items "1" to "19", so index 10 is zoom 11; store_text keeps the index, not the item text.
    for (int i = 1; i <= 19; ++i)
        m_zoom->addItem(QString::number(i));
    m_zoom->setCurrentIndex(10);
    m_zoom->setVisible(false);
    auto *map = widgets::button(QStringLiteral("Command18"), QStringLiteral("Show Map"), pos);
    map->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));
    connect(map, &QPushButton::clicked, this, &LocationTab::show_map);
    pf->addRow(QString(), map);
    root->addWidget(pos);

    auto *addr = new QGroupBox(QStringLiteral("Find Latitude/Longitude for USA street address:"), this);
    auto *af = new QFormLayout(addr);
    m_street = widgets::edit(QStringLiteral("Text1s"), addr, 0, QStringLiteral("Street:"));
    m_city = widgets::edit(QStringLiteral("Text2s"), addr, 0, QStringLiteral("City:"));
    m_zip = widgets::edit(QStringLiteral("Text3s"), addr, 0, QStringLiteral("Zipcode:"));
    m_state = widgets::combo(QStringLiteral("Combo1s"), addr, QStringLiteral("State:"));
    af->addRow(QStringLiteral("Street:"), m_street);
    af->addRow(QStringLiteral("City:"), m_city);
    af->addRow(QStringLiteral("Zipcode:"), m_zip);
    af->addRow(QStringLiteral("State:"), m_state);
    m_find = widgets::button(QStringLiteral("Command3s"), QStringLiteral("Find.."), addr);
    connect(m_find, &QPushButton::clicked, this, &LocationTab::find_address);
    af->addRow(QString(), m_find);
    root->addWidget(addr);
    root->addStretch();

    // Filling runs before the connect below so that clearing and setting the combo does not write
    // gpsstate.
    fill_combostate();
    // The state choice is kept as soon as it is made (the window may go with the program).
    connect(m_state, &QComboBox::currentIndexChanged, this, [this] { save_state(); });
}

LocationTab::~LocationTab() = default;

void LocationTab::fill_combostate()
{
    m_state->clear();
    m_state->addItems(location::state_codes());
    const int p = num::ival(m_st.settings->get_setting(QStringLiteral("gpsstate"), QStringLiteral("1x")));
    // A stored index that is negative or past the last state falls back to index 1.
    m_state->setCurrentIndex(p >= 0 && p < m_state->count() ? p : 1);
}

void LocationTab::save_state() const
{
    // The index is stored, not the state code, so it only stays meaningful while the list order
    // from state_codes stays the same.
    m_st.settings->save_setting(QStringLiteral("gpsstate"), QString::number(m_state->currentIndex()));
}

void LocationTab::fill(const QString &field)
{
    m_lat->clear();
    m_lon->clear();
    // When parsing fails the zoom keeps its current index.
    if (const auto p = location::parse(field)) {
        m_lat->setText(p->latitude);
        m_lon->setText(p->longitude);
        m_zoom->setCurrentIndex(p->zoom);
    }
}

QString LocationTab::store_text() const
{
    return location::compose(m_lat->text(), m_lon->text(), m_zoom->currentIndex());
}

void LocationTab::show_map()
{
    shell::open_url(location::map_url(setting(m_st, "url_map", "https://maps.google.com/maps"), m_lat->text(),
                                      m_lon->text()));
}

void LocationTab::find_address()
{
    if (m_busy)
        return;
    const QString site = setting(m_st, "url_geocode", "");
    // With no site set up no request is sent and lookup_finished is not emitted.
    if (site.trimmed().isEmpty()) {
        ui::msgbox(QStringLiteral("No address lookup service is set up (setting url_geocode)."), ui::Buttons::Ok,
                   ui::Icon::Information, QString(), this);
        return;
    }
    const QUrl url = location::geocode_url(site, setting(m_st, "geocode_appid", ""), m_street->text(), m_city->text(),
                                           m_zip->text(), m_state->currentText());
    // Cleared again in the reply callback before apply_reply, so looking_up() is false while the
    // boxes are being filled.
    m_busy = true;
    m_find->setEnabled(false);
    http::get(url, http::kTimeoutMs, this, [this](const http::Reply &r) {
        m_busy = false;
        m_find->setEnabled(true);
        // A failed request passes an empty text, so nothing is filled and lookup_finished reports
        // false.
        apply_reply(r.ok ? r.text : QString());
    });
}

void LocationTab::apply_reply(const QString &text)
{
    // A failed fetch, or a page without the elements, fills nothing.
    const location::Found f = location::parse_reply(location::clean_reply(text));
    if (f.zip)
        m_zip->setText(*f.zip);
    if (f.address)
        m_street->setText(*f.address);
    if (f.latitude)
        m_lat->setText(*f.latitude);
    if (f.longitude)
        m_lon->setText(*f.longitude);
    // Found only when both latitude and longitude came back; a zip or address alone counts as not
    // found.
    emit lookup_finished(f.latitude.has_value() && f.longitude.has_value());
}
