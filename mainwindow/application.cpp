#include "mainwindow/application.h"

#include "mainwindow/mainform.h"
#include "platform/settings_store.h"

Application::Application(const QString &settings_file, QObject *parent)
    : QObject(parent)
{
    if (!settings_file.isEmpty())
        m_state.settings = std::make_unique<SettingsStore>(settings_file);
}

Application::~Application()
{
    delete m_main;
}

void Application::start()
{
    m_main = new MainForm(m_state);
    m_main->startup();
}
