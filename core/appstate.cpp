/*
 * Gives AppState its own settings store and never-null do-nothing hooks.
 */
#include "core/appstate.h"

#include "platform/settings_store.h"

AppState::AppState()
    : settings(std::make_unique<SettingsStore>()), hooks(&m_no_hooks)
{
}

AppState::~AppState() = default;

void AppState::set_hooks(EditorHooks *h) { hooks = h ? h : &m_no_hooks; }
