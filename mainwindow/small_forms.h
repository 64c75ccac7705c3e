#pragma once
#include <QDialog>
#include <QTimer>
#include <QWidget>

struct AppState;

// The splash window `pastel`: borderless, translucent, closes itself after one
// second (or earlier, when start-up hides the child windows).
class Pastel : public QDialog
{
    Q_OBJECT
public:
    explicit Pastel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

// The welcome page `Form_index`: nine hints on a white page with a colour band.
class FormIndex : public QWidget
{
    Q_OBJECT
public:
    explicit FormIndex(QWidget *parent = nullptr);
    static QStringList texts();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The hidden update window `Form_inet`. Its load schedules the firmware check
// 15 seconds after start-up when software option 18 is on.
class FormInet : public QWidget
{
    Q_OBJECT
public:
    explicit FormInet(AppState &state, QWidget *parent = nullptr);
    bool check_scheduled() const { return m_check.isActive(); }
    // Runs the firmware check now (the 15-second timer does it in the program).
    void firmware_check();

signals:
    // The main window's notice label shows the text.
    void notice(const QString &text);
    // The main window starts its 60-second notice clear timer.
    void notice_clear_start();

private:

    AppState &m_st;
    QTimer m_check;
};

// The hidden group clipboard window `form_clip`.
class FormClip : public QWidget
{
    Q_OBJECT
public:
    explicit FormClip(QWidget *parent = nullptr);
};
