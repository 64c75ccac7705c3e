#pragma once
#include "core/appstate.h"

#include <QObject>
#include <QPointer>
#include <memory>

#include "mainwindow/mainform.h"

// The main program: owns the state (image, settings, folders) and the windows.
class Application : public QObject
{
    Q_OBJECT
public:
    // settings_file empty: the user's own settings store.
    explicit Application(const QString &settings_file = QString(), QObject *parent = nullptr);
    ~Application() override;

    AppState &state() { return m_state; }
    MainForm *mainform() const { return m_main; }

    // Timer periods of the main window (tests shorten them); before or after start().
    void set_timer_periods(const MainTimerPeriods &periods);

    // Builds the main window and runs the start-up sequence.
    void start();

private:
    AppState m_state;
    std::unique_ptr<EditorHooks> m_hooks;
    MainTimerPeriods m_periods;
    QPointer<MainForm> m_main;
};
