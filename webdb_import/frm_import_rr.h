#pragma once
#include "webdb_client/import_settings.h"
#include "webdb_client/import_view.h"
#include "webdb_client/xml_convert.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
struct AppState;

namespace webdb {
class Client;
}

// The web database import window `FrmImportRR`: log-in with the account's
// subscription, browsing countries, states, counties, agencies and trunked
// systems, ticking what to import, and the import options. What it shows is
// kept in a webdb::ImportView; the window draws it and passes the ticks on.
class FrmImportRR : public QMainWindow
{
    Q_OBJECT
public:
    // `service_endpoint`: the web service's address (empty: the real one).
    explicit FrmImportRR(AppState &state, QWidget *parent = nullptr, const QString &service_endpoint = QString());
    ~FrmImportRR() override;

    // What Import needs of the main window: its first free system slot and
    // a way to add the new system's nodes to the system tree.
    struct Host
    {
        std::function<int()> free_system_index;
        std::function<void(const webdb::TreeNode &)> add_node;
        // The system tree as the XML page import windows see it; its
        // quickkeys_changed is told after every import of this window too.
        xmlpage::SystemTarget xml_target;
    };
    void set_host(Host host) { m_host = std::move(host); }

    webdb::Client &client() { return *m_client; }
    const webdb::ImportView &view() const { return m_view; }
    bool logged_in() const { return m_logged_in; }
    bool IsLoaded() const { return m_is_loaded; }
    int data_kind() const { return m_data_kind; }
    int watchdog_count() const { return m_watchdog_count; }
    // How many log-ins ran to their end since the window opened.
    int login_runs() const { return m_login_runs; }

    // Log In (the Click of "Connect"); nothing while a log-in is running.
    void LogInBtn_Click();
    void ResetControls();
    void Reload_DBase();
    // Copies the tree ticks onto the selection lists.
    void sync_listviews();
    // The clipboard copy of "Copy To Clipboard".
    void Command3_Click();
    // The Import command.
    void Command2_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_ui();
    void load();
    void set_status(const QString &text);
    // The visible option boxes into m_opts (the hidden ones keep their stored values).
    void read_option_boxes();
    void report_client();
    void auto_connect();
    void watchdog();
    void recount();

    void country_click();
    void state_click();
    void county_click();
    void kind_click(int n);
    void system_click();
    void zip_enter();
    void select_zip_county();
    void open_view_page(bool system);

    // The choice read by the calls before into the trees; `whole` false when
    // one of those calls failed (the view is then marked partly loaded).
    void show_conv(bool agency, bool whole = true);
    void show_trs(bool whole);
    void render_tree(QTreeWidget *w, const webdb::CheckTree &t);
    void refresh_checks(QTreeWidget *w, const webdb::CheckTree &t);
    void tree_item_changed(QTreeWidget *w, QTreeWidgetItem *item);
    void set_kind_available(int n, bool on);
    void clear_kinds();
    void clear_views();
    void database_address();
    void load_xml_file();
    void save_xml_file();
    void debug_toggled(bool on);
    void delete_wsdl_cache();

    AppState &m_st;
    Host m_host;
    std::unique_ptr<webdb::Client> m_client;
    QString m_endpoint;
    webdb::ImportView m_view;
    webdb::WindowOptions m_opts;

    bool m_logged_in = false;
    bool m_window_loading = false;
    bool m_is_loaded = false;
    bool m_login_running = false;
    bool m_rendering = false;
    bool m_conv_loaded = false;
    bool m_zip_found = false;
    int m_watchdog_count = 0;
    int m_login_runs = 0;
    int m_data_kind = -1;
    int m_state_pick = 0, m_county_pick = 0, m_system_pick = 0, m_browse_level = 0;
    bool m_kind_available[3] = {false, false, false};
    QString m_loaded_xml_text;

    QMenuBar *m_menu = nullptr;
    QLineEdit *UNameTxt = nullptr;
    QLineEdit *UPassTxt = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *LogInBtn = nullptr;
    QLabel *m_expiry = nullptr;
    QComboBox *cmb_country = nullptr;
    QComboBox *CboState = nullptr;
    QComboBox *CboCounty = nullptr;
    QComboBox *CboSystem = nullptr;
    QLabel *m_system_caption = nullptr;
    QPushButton *m_view_county = nullptr;
    QPushButton *m_view_system = nullptr;
    QLineEdit *ZipCodeTxt = nullptr;
    QLabel *m_zip_lat = nullptr;
    QLabel *m_zip_lon = nullptr;
    QLabel *m_zip_city = nullptr;
    QRadioButton *TypeOpt[3] = {nullptr, nullptr, nullptr};
    QButtonGroup *m_type_group = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QTreeWidget *TV1 = nullptr;
    QTreeWidget *tv2 = nullptr;
    QPushButton *m_select_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel *m_selected_count = nullptr;
    QCheckBox *m_remove_spaces = nullptr, *m_display_tags = nullptr;
    QCheckBox *m_keep_short_tags = nullptr, *m_upper_case = nullptr;
    QCheckBox *m_control_channels[4] = {nullptr, nullptr, nullptr, nullptr}; // 0 primary, 1 alternate, 3 all
    QCheckBox *m_debug = nullptr;
    QComboBox *m_quickkey = nullptr;
    QRadioButton *m_name_option[3] = {nullptr, nullptr, nullptr};
    QLineEdit *m_agency_name = nullptr, *m_custom_name = nullptr;
    QPushButton *m_import_button = nullptr, *m_copy_button = nullptr;
    QPushButton *m_xml_trunk = nullptr;
    QPushButton *m_xml_conv = nullptr;
    QLabel *lbl_status = nullptr;
    QLabel *Shape1 = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer4 = nullptr;
    QTimer *Timer5 = nullptr;
};
