#pragma once
#include "live/form1.h"
#include "scanner_link/live_display.h"
#include "scanner_link/live_keys.h"
#include "scanner_link/live_poll.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QMainWindow>
#include <array>

struct AppState;
class QAction;
class QFrame;
class QHBoxLayout;
class LinkSession;
class LiveQkeys;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QGridLayout;
class QScrollArea;
class QTabWidget;
class HitLogPages;
class RecorderPanel;

// The virtual control window `lcd396`: holds the serial port while it is open
// (its LinkSession), polls the scanner (LivePoll) and draws its display,
// S-meter, icons, level bars and the current channel. `live_open` is 1 while
// its session holds the port; closing releases the port and stores the settings.
class Lcd396 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Lcd396(AppState &state, QWidget *parent = nullptr);
    ~Lcd396() override;

    LivePoll &link() { return *m_link; }
    LiveKeys &keys() { return *m_keys; }
    // The mini panel while the window is minimised, else null.
    MiniPanel *mini() const { return m_mini; }

    // The keys (also called by the mini panel and the hit logger).
    void dokey1(int index);
    void dokey1h(int index);
    void dokey2(int index);
    void dokey2h(int index);
    void scrolldown();
    void ScrollUp();
    LinkSession &session() { return *m_session; }

    // Draws a decoded display, a hit, the frequency line and the level bars.
    void show_display(const live::DisplayModel &d);
    void show_hit(const live::HitFields &hit);
    void set_vol(int level);
    void set_qvol(int level);
    // Shows bars 0..n of the S-meter (-1 or 99: none lit).
    void smeter(int n);

    // Applies the display colours (`set_kleur`).
    void set_kleur(const QColor &back, const QColor &text);
    void set_font_bold(bool bold);

    // The status line under the display: the link's last word to the user.
    QString status_text() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    QWidget *build_display();
    QWidget *build_levels();
    QWidget *build_logger();
    void fit_hit_fields();
    void set_tab_order();
    QWidget *build_diagnostics();
    QWidget *build_keys();
    void paint_toggle(QPushButton *key, bool red);
    void build_menu();
    void restore_settings();
    void store_settings();
    QRect screen_area() const;
    int fitting_width(int px) const;
    int fitting_height(int px) const;
    QSize upper_size() const;
    int room_above_pages(int upper) const;
    // The tab control, the history grid and the pages' panels sized to the window.
    void apply_page_layout();
    // Opens the port through the session; true when the session holds it.
    bool init_comms();
    void show_link_status(const QString &message);
    void tell_port_error(const QString &message);
    void style_line(int k, bool inverse, bool underline);
    void on_gave_up(const QString &message);
    void release();

    AppState &m_st;
    LinkSession *m_session = nullptr;
    LivePoll *m_link = nullptr;
    LiveKeys *m_keys = nullptr;
    LiveQkeys *m_qkeys = nullptr;
    QPointer<MiniPanel> m_mini;
    live::DisplayModel m_last_display;
    std::array<QPushButton *, live::kFunctionKeys> m_kbutton{}; // kbutton(0..17)
    std::array<QPushButton *, live::kPadKeys> m_keyb{};         // keyb(0..18)
    bool m_loading = true;
    bool m_released = false;
    int m_compact_state = 1;

    QColor m_back;
    QColor m_text;
    qint64 m_back_value = 0;  // as stored (a system colour stays a system colour)
    qint64 m_text_value = 0;

    QFrame *m_display = nullptr;
    std::array<QLabel *, 8> m_lines{};   // disline1(0..7)
    std::array<bool, live::kLines> m_inverse{};
    std::array<bool, live::kLines> m_underline{};
    QLabel *m_busy = nullptr;            // busyind
    QLabel *m_fkey = nullptr;            // Label1
    std::array<QLabel *, live::kIcons> m_icons{};
    QFrame *m_smeter = nullptr;
    std::array<QFrame *, live::kSmeterBars> m_bars{};
    QLabel *m_opt1 = nullptr;
    QLabel *m_opt2 = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_link_info = nullptr; // the status line over the diagnostics
    std::array<QFrame *, live::kLevelSegments> m_vol_segs{};
    std::array<QFrame *, live::kLevelSegments> m_sql_segs{};
    QLabel *m_vol_label = nullptr;
    QLabel *m_sql_label = nullptr;
    QGridLayout *m_level_grid = nullptr; // Picture4: a bar and its two keys a row, then MUTE, MONI, ATT
    std::array<QLineEdit *, 7> m_ldat{};
    QLabel *m_hit_busy = nullptr;
    QTabWidget *m_tabs = nullptr;
    QHBoxLayout *m_history_row = nullptr; // the history's buttons, under the logger
    QScrollArea *m_upper_scroll = nullptr; // the display, keys, level panel and logger
    QWidget *m_upper_viewport = nullptr; // its wheel turns the dial, not the area
    RecorderPanel *m_recorder = nullptr;
    HitLogPages *m_hitlog = nullptr; // history, log settings and emergency pages
    QLabel *m_poll_info = nullptr;
    QLineEdit *m_last_reply = nullptr;
    QListWidget *m_trace = nullptr;

    QMenu *m_menu = nullptr;
    QAction *m_bold = nullptr;
    QAction *m_on_top = nullptr;
};
