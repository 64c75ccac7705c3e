#pragma once
#include "scanner_link/live_display.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QMainWindow>
#include <array>

struct AppState;
class QAction;
class QFrame;
class QLabel;
class QMenu;

// The mini panel window `Form1`: stands in for the minimised virtual control
// with its display lines, busy state and the Hold/Res, Scan and LockOut keys,
// or as a one-line strip. Closes itself once the virtual control is no longer
// minimised.
class MiniPanel : public QMainWindow
{
    Q_OBJECT
public:
    // `control`: the virtual control whose window state the panel watches.
    explicit MiniPanel(AppState &state, QWidget *control = nullptr);
    ~MiniPanel() override;

    // A stored coordinate (twips, text) against the screen's extent (twips):
    // used when above 0 and more than 250 twips inside the screen, else 100.
    static int position(const QString &stored, int screen_extent);
    // "1" or "2"; anything else is "1".
    static QString mode_of(const QString &stored);

    QString mini_mode() const { return m_mode; }
    void changemode(const QString &mode);
    void showie();
    void set_display(const live::DisplayModel &d);
    bool auto_hide() const;
    void set_auto_hide(bool on);

signals:
    // A key for the virtual control (function key index), which is restored.
    void key(int index);
    void restore_requested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void watch();
    void store();
    void toggle_mode();

    AppState &m_st;
    QPointer<QWidget> m_control;
    QString m_mode = QStringLiteral("1");
    QFrame *m_screen = nullptr;
    QFrame *m_strip = nullptr;
    std::array<QLabel *, 8> m_lines{}; // Label1(0..7)
    QLabel *m_busy = nullptr;          // Label2
    QLabel *m_close = nullptr;         // Label3
    QWidget *m_buttons = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_auto_hide = nullptr;
    QAction *m_auto_top = nullptr;
    QTimer m_timer1; // hides the button row
    QTimer m_timer2; // watch
    bool m_dragging = false;
    QPoint m_press;
    bool m_stored = false;
};
