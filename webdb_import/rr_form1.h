#pragma once
#include "webdb_import/xml_page_window.h"

class QCheckBox;
class QListWidget;

// The XML page import window `rrForm1`: state, county and trunked system by
// page requests; the system's sites and talkgroup groups, its CSV listing,
// and "Create System" for the ticked sites and groups.
class RrForm1 : public XmlPageWindow
{
    Q_OBJECT
public:
    RrForm1(AppState &state, const xmlpage::SystemTarget &target, QWidget *parent = nullptr);

    void connect_Click() override;
    void state_chosen(int index);
    void county_chosen(int index);
    void system_chosen(int index);
    void create_Click();
    const xmlpage::TrsPage &page() const { return m_page; }
    // The listing written for the last system page; empty when none was.
    QString listing_path() const { return m_listing; }

protected:
    void page_arrived(xmlpage::Kind kind, const QString &raw) override;
    void set_lists_enabled(bool on) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void show_system_page(const QString &raw);
    void clear_site_group_lists();
    void count_groups();
    void tick_all(QListWidget *list, bool on);
    QList<int> ticked(QListWidget *list) const;

    QComboBox *m_states = nullptr;
    QComboBox *m_counties = nullptr;
    QComboBox *m_systems = nullptr;
    QPushButton *m_view_state = nullptr;
    QPushButton *m_view_county = nullptr;
    QPushButton *m_view_system = nullptr;
    QPushButton *m_view_map = nullptr;
    QListWidget *m_sites = nullptr;
    QListWidget *m_groups = nullptr;
    QLabel *m_selected = nullptr;
    QCheckBox *m_control_only = nullptr;
    QCheckBox *m_per_site = nullptr;
    QCheckBox *m_site_names = nullptr;
    QCheckBox *m_rebanded = nullptr;
    QPushButton *m_create = nullptr;

    QList<xmlpage::ListEntry> m_state_list, m_county_list, m_system_list;
    QString m_stid, m_state_code, m_ctid, m_sid, m_listing;
    xmlpage::TrsPage m_page;
};
