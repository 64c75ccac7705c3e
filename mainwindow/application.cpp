/*
 * Owns the program state and the main window. It gives the state a hooks object that forwards
 * editor requests to the main window's editors only while they exist. The main window is built
 * only in start().
 */
#include "mainwindow/application.h"

#include "channel_editor/form_freq.h"
#include "mainwindow/mainform.h"
#include "platform/settings_store.h"
#include "system_editor/form_general.h"

namespace {

// What the plain code asks of the editor windows, forwarded to them while they exist.
class WindowHooks : public EditorHooks
{
public:
    explicit WindowHooks(const QPointer<MainForm> &main) : m_main(main) {}
    void refresh_grids() override
    {
        if (m_main && m_main->form_freq())
            m_main->form_freq()->refresh_grids();
    }
    void clear_general_fields() override
    {
        if (m_main && m_main->form_general())
            m_main->form_general()->clear_general_fields();
    }

private:
    // A reference to Application's own QPointer, so the hooks see the window once start() sets it
    // and see null once it is deleted.
    const QPointer<MainForm> &m_main;
};

} // namespace

Application::Application(const QString &settings_file, QObject *parent)
    : QObject(parent)
{
    if (!settings_file.isEmpty())
        m_state.settings = std::make_unique<SettingsStore>(settings_file);
    m_hooks = std::make_unique<WindowHooks>(m_main);
    m_state.set_hooks(m_hooks.get());
}

Application::~Application()
{
    // Unhooks the state before the window and the hooks object go, so no call reaches a destroyed
    // hooks object.
    m_state.set_hooks(nullptr);
    delete m_main;
}

void Application::set_timer_periods(const MainTimerPeriods &periods)
{
    m_periods = periods;
    if (m_main)
        m_main->set_timer_periods(periods);
}

void Application::start()
{
    m_main = new MainForm(m_state);
    m_main->set_timer_periods(m_periods);
    m_main->startup();
}
