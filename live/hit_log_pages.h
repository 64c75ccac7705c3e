#pragma once
#include "scanner_link/hit_history.h"
#include "scanner_link/hit_logger.h"
#include "scanner_link/live_display.h"

#include <QObject>

#include <array>

struct AppState;
class LivePoll;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;
class QWidget;
namespace recorder {
class Recorder;
}

// The virtual control's hit logger pages: the history grid ("History
// Logging:"), the logger options ("Log Settings:") and the emergency lists
// ("Emergency:"). The virtual control hands over its three tab pages and
// feeds the decoded display and hits; the pages press keys through key().
class HitLogPages : public QObject
{
    Q_OBJECT
public:
    HitLogPages(AppState &state, LivePoll &link, QWidget *history_page, QWidget *settings_page,
                QWidget *emergency_page, QObject *parent = nullptr);
    ~HitLogPages() override;

    void set_recorder(recorder::Recorder *r) { m_logger->set_recorder(r); }

    // At load: the history from loggrid.ini, the emergency lists, the options.
    void load();
    // At close: the options stored, logging off, the lists and the history written.
    void closing();

    HitLogger &logger() { return *m_logger; }
    // "Clear History" and "Save History", for the window to place: the grid
    // takes its page's whole height.
    QWidget *history_buttons() const { return m_history_buttons; }
    const hitlog::HitHistory &history() const { return m_history; }

    // Fed by the virtual control.
    void display_changed(const live::DisplayModel &d);
    void hit_changed(const live::HitFields &hit);
    void frequency_changed(const QString &line);
    void hit_ended();
    void reply_traced(const QString &line);

    // `history_show`: the rows into the grid.
    void history_show();

signals:
    void key(int index);
    void hit_busy_hidden();

private:
    void build_history(QWidget *page);
    void build_settings(QWidget *page);
    void build_emergency(QWidget *page);
    void log_to_file_clicked(bool on);
    void apply_options();
    void stripe();

    AppState &m_st;
    LivePoll &m_link;
    QWidget *m_parent_window = nullptr;
    hitlog::HitHistory m_history;
    HitLogger *m_logger = nullptr;
    emergency::Watch m_watch;
    QString m_hit_id;
    QString m_log_path;

    QTableWidget *m_grid = nullptr;  // loggrid
    // Column widths as stored (twips) and as first shown (pixels): a column
    // the user did not resize keeps its stored width.
    std::array<int, hitlog::kCols> m_stored_twips{};
    std::array<int, hitlog::kCols> m_shown_px{};
    QWidget *m_history_buttons = nullptr;
    QCheckBox *m_every = nullptr, *m_to_file = nullptr, *m_subtones = nullptr, *m_lockout = nullptr,
              *m_resume = nullptr, *m_delay = nullptr, *m_special = nullptr;
    QComboBox *m_resume_after = nullptr;
    QLabel *m_filename = nullptr, *m_counter = nullptr;
    QListWidget *m_tg_list = nullptr, *m_freq_list = nullptr;
    QLineEdit *m_tg_text = nullptr, *m_freq_text = nullptr;
    QRadioButton *m_set_to = nullptr, *m_increase = nullptr;
    QComboBox *m_level = nullptr, *m_amount = nullptr;
};
