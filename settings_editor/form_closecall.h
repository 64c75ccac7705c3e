#pragma once
#include "core/scanner_settings.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <functional>

struct AppState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The scanner settings editor `form_closecall`: a child window of the main
// window. Its controls hold the scanner's global settings; model() and
// set_model() move them to and from the plain ScannerSettings, on which the
// check and the settings file work.
namespace settings_exchange {
struct Hooks;
}

class FormCloseCall : public QWidget
{
    Q_OBJECT
public:
    explicit FormCloseCall(AppState &state, QWidget *parent = nullptr);
    ~FormCloseCall() override;

    // The controls as a model, and back. set_model runs no action of the
    // window (no clamps, no check); it sets Label4/Label5 and so the firmware
    // notice rule, and keeps clc_command.
    ScannerSettings model() const;
    void set_model(const ScannerSettings &m);

    // Validates and normalises every field in place and composes clc_command.
    void check_settings();
    QString clc_command() const { return m_clc_command; }

    // "Read From Scanner" and "Send To Scanner": the exchange over a port of the window's own.
    void Command7_Click();
    void Command3_Click();

    // Buttons: "Save", "Open", "All On", "Select All".
    void Command9_Click();
    void Command2_Click();
    void Command1_Click();
    void Command11_Click();

    // The file chosen by the last Open (the key reads come from it).
    QString config_file() const { return m_config_file; }

    // Step 2 of loading, repeated at every showing: the latest-firmware notice.
    void firmware_notice();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    settings_exchange::Hooks exchange_hooks(std::function<void(bool)> busy);
    enum Filter { NoFilter, DigitFilter, FreqFilter, TextFilter };
    enum Clamp { NoClamp, ThresholdClamp, HoldClamp };

    void build_close_call(QWidget *page);
    void build_custom_search(QWidget *page);
    void build_weather(QWidget *page);
    void build_general(QWidget *page);
    void build_search(QWidget *page);
    void build_tone_out(QWidget *page);
    void build_broadcast(QWidget *page);
    void build_qkeys(QWidget *page);
    void build_service(QWidget *page);
    void init_tab();
    void settab_search();
    void settab_wx();

    QComboBox *combo(const QString &name, const QStringList &list, const QString &label, int chosen);
    QCheckBox *tick(const QString &name, const QString &caption, bool ticked = false);
    QLineEdit *edit(const QString &name, const QString &label, Filter filter, int max_length = 0, Clamp clamp = NoClamp);
    QLabel *label(const QString &text, const QString &name = QString());
    QLabel *firmware_label(int index, const QString &text);
    void on_double_click(QLabel *l, std::function<void()> action);
    void set_label5(const QString &text);
    void Text14_Change();
    void open_download_page();

    AppState &m_st;
    QString m_clc_command;
    QString m_config_file;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_service_frame = nullptr;
    QPushButton *m_read_button = nullptr, *m_send_button = nullptr, *m_open_button = nullptr, *m_save_button = nullptr;
    QPushButton *m_connect_button = nullptr, *m_check_button = nullptr;
    QProgressBar *m_progress = nullptr;

    // Close Call
    QComboBox *m_ccmode = nullptr, *m_combo15 = nullptr, *m_combo12 = nullptr, *m_combo13 = nullptr;
    QCheckBox *m_check2 = nullptr, *m_check1 = nullptr;
    std::array<QCheckBox *, 7> m_check3{};
    // Custom Search (index 0 of Combo1 is the Close Call alert mode)
    std::array<QComboBox *, 11> m_combo1{}, m_combo2{}, m_dlcombo{}, m_apco{};
    std::array<QCheckBox *, 11> m_check15{}, m_attcheck{}, m_dscheck{}, m_cccheck{}, m_locheck{};
    std::array<QLineEdit *, 11> m_text1{}, m_text2{}, m_text3{}, m_athres{}, m_holt{};
    // Weather
    std::array<std::array<QLineEdit *, 9>, 5> m_samel{};
    QCheckBox *m_wpcheck = nullptr, *m_wxatt = nullptr;
    QComboBox *m_wxdelay = nullptr;
    // General
    std::array<QLineEdit *, 4> m_opentext{};
    QComboBox *m_blcombo = nullptr, *m_concombo = nullptr, *m_pricombo = nullptr, *m_combo7 = nullptr;
    QCheckBox *m_check4 = nullptr, *m_check5 = nullptr;
    QLabel *m_model = nullptr, *m_firmware = nullptr;
    QLabel *m_latest_firmware = nullptr, *m_latest_firmware_caption = nullptr;
    std::array<QCheckBox *, 2> m_check12{};
    std::array<QComboBox *, 7> m_combo16{};
    // Search
    QCheckBox *m_check6 = nullptr, *m_check7 = nullptr, *m_check8 = nullptr, *m_check9 = nullptr, *m_check10 = nullptr;
    QComboBox *m_combo14 = nullptr, *m_combo4 = nullptr, *m_combo5 = nullptr, *m_combo6 = nullptr;
    QLineEdit *m_text14 = nullptr, *m_text4 = nullptr;
    // Tone Out
    std::array<QLineEdit *, 10> m_text8{}, m_text9{}, m_text10{}, m_text11{}, m_text12{}, m_text13{};
    std::array<QComboBox *, 10> m_combo8{}, m_combo9{}, m_combo10{}, m_combo11{};
    std::array<QCheckBox *, 10> m_check14{};
    // Broadcast Screen
    std::array<QCheckBox *, 16> m_check13{};
    std::array<QLineEdit *, 10> m_bs_low{}, m_bs_high{};
    // Service Search
    std::array<QComboBox *, 12> m_ssdelay{};
    std::array<QCheckBox *, 12> m_ssatt{}, m_sslock{};
    std::array<QLineEdit *, 12> m_ssholt{};
    std::array<QLabel *, 12> m_sscaption{};

    QHash<QObject *, std::function<void()>> m_double_clicks;
    QList<QObject *> m_firmware_labels;
};
