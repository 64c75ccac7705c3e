#pragma once
#include "live/scope_render.h"
#include "scanner_link/scope_graph.h"
#include "scanner_link/scope_setup.h"
#include "scanner_link/scope_sweep.h"

#include <QImage>
#include <QMainWindow>
#include <memory>

struct AppState;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class LinkSession;
class ScopePicture;
class WaterfallView;

// The band scope window `frm_bandscope`: the settings of a sweep, the
// scanner port (its LinkSession holds it while the window is open), the
// spectrum graph and the waterfall.
class FrmBandscope : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmBandscope(AppState &state, QWidget *parent = nullptr);
    ~FrmBandscope() override;

    // "Start/Update" and "Stop".
    void start_update();
    void stop();
    // One tick of the sweep timer (the timer calls it; tests too).
    void sweep_tick();

    const scope::Sweep &sweep() const { return m_sweep; }
    const scope::Range &range() const { return m_range; }
    const scope::ScopeLink &link() const { return *m_link; }
    const QImage &graph_image() const { return m_graph; }
    const scope_render::Waterfall &waterfall() const { return m_wf; }
    const scope::Scale &scale() const { return m_scale; }
    bool sweeping() const;
    int sweep_period_ms() const { return m_period; }
    // Writes the statistics report under the user's data folder; its path.
    QString save_report();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void build();
    void load_settings();
    void save_settings();
    void compute(bool with_checks);
    void redraw_graph();
    void update_scale_labels();
    void update_resolution();
    void marker_at(int x, bool waterfall);
    void release();
    QString waterfall_path(const QString &folder) const;

    AppState &m_st;
    std::unique_ptr<LinkSession> m_session;
    std::unique_ptr<scope::ScopeLink> m_link;
    scope::Sweep m_sweep;
    scope::Range m_range;
    scope::Scale m_scale;
    scope::GraphOptions m_opt;
    int m_itemcount = 800;
    int m_drawn = 800;
    int m_marker = -1;
    int m_period = 500;
    int m_width = 0; // the width the window keeps; 0 until it is placed
    bool m_range_changed = false;
    bool m_closed = false;
    QString m_prev_freq;
    QImage m_graph;
    scope_render::Waterfall m_wf;

    QTabWidget *m_tabs = nullptr;
    QRadioButton *m_opt_startstop = nullptr, *m_opt_center = nullptr;
    QLineEdit *m_start = nullptr, *m_stop = nullptr, *m_center = nullptr, *m_span = nullptr;
    QLabel *m_lbl_start = nullptr, *m_lbl_stop = nullptr, *m_lbl_center = nullptr, *m_lbl_span = nullptr;
    QComboBox *m_mode = nullptr, *m_step = nullptr, *m_range_list = nullptr;
    QCheckBox *m_att = nullptr, *m_save_wf = nullptr, *m_ignore_bg = nullptr, *m_minlevel = nullptr;
    QLabel *m_resolution = nullptr, *m_att_label = nullptr, *m_freq_label = nullptr, *m_marker_label = nullptr;
    QLabel *m_scale_top = nullptr, *m_scale_mid = nullptr, *m_scale_bottom = nullptr, *m_gain_label = nullptr;
    QLabel *m_range_start = nullptr, *m_range_mid = nullptr, *m_range_stop = nullptr;
    ScopePicture *m_graph_view = nullptr, *m_legend_view = nullptr;
    WaterfallView *m_wf_view = nullptr;
    QTimer *m_timer = nullptr;
};
