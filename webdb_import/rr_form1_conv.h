#pragma once
#include "webdb_import/xml_page_window.h"

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The XML page conventional import window `rrForm1_conv`: state, then a
// county or a statewide agency (and an agency of the county), its
// subcategories; "Preview Frequencies" reads the frequencies of the ticked
// subcategories and "Create System" makes one conventional system of the
// ticked frequencies, one group per subcategory.
class RrForm1Conv : public XmlPageWindow
{
    Q_OBJECT
public:
    RrForm1Conv(AppState &state, const xmlpage::SystemTarget &target, QWidget *parent = nullptr);

    void state_chosen(int index);
    void agency_chosen(int index);
    void county_chosen(int index);
    void county_agency_chosen(int index);
    void preview_Click();
    void create_Click();
    // "", "OK" (ready for the next page), "intimer" (waiting for one), "KLAAR" (done).
    QString status_word() const { return m_word; }

protected:
    void page_arrived(xmlpage::Kind kind, const QString &raw) override;
    void page_failed(xmlpage::Kind kind) override;
    void set_lists_enabled(bool on) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void clear_subcats();
    void start_agency(const QList<xmlpage::ListEntry> &list, int index);
    void start_source(xmlpage::Kind kind, const QString &id, const QString &name, const QString &address);
    void fill_subcats(const xmlpage::CountyPage &page);
    void next_subcat();
    void preview_done();
    void convert();
    void name_edited(const QString &text);

    QComboBox *m_states = nullptr;
    QComboBox *m_agencies = nullptr;
    QComboBox *m_counties = nullptr;
    QComboBox *m_county_agencies = nullptr;
    QLabel *m_county_agencies_label = nullptr;
    QWidget *m_panel = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_subcats = nullptr;
    QTreeWidget *m_freqs = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_view_agency = nullptr;
    QPushButton *m_view_county = nullptr;
    QPushButton *m_view_map = nullptr;

    QList<xmlpage::ListEntry> m_state_list, m_agency_list, m_county_list, m_county_agency_list;
    QList<xmlpage::Subcat> m_subcat_list;
    QString m_stid, m_ctid, m_aid, m_address, m_callsign;
    QString m_word;
    // The preview: the next subcategory row to look at, the labels of the
    // groups fetched so far and their frequency counts.
    int m_next_row = 0;
    QStringList m_labels;
    QList<int> m_counts;
    QList<xmlpage::ConvRow> m_rows;
    bool m_create_pending = false;
};
