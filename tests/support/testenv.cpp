/*
 * Builds the per-test world. The constructor makes the three folders under the temporary directory
 * and redirects the folder lookups there, then scales timers down and adds the reply slack. The
 * destructor puts each of these process-wide settings back, so a second TestEnv that overlaps this
 * one would reset them when it ends. make_state ties a fresh AppState to the temporary settings
 * file.
 */
#include "support/testenv.h"

#include "core/folder_layout.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/timing.h"

#include <QDir>

TestEnv::TestEnv()
{
    QDir().mkpath(documents());
    QDir().mkpath(appdata());
    QDir().mkpath(program());
    folders::set_override(folders::Special::Documents, documents());
    folders::set_override(folders::Special::AppData, appdata());
    folders::set_override(folders::Special::Program, program());
    timing::set_scale(0.001);
    timing::set_reply_slack(kReplySlackMs);
}

TestEnv::~TestEnv()
{
    folders::clear_overrides();
    timing::set_scale(1.0);
    timing::set_reply_slack(0);
    timing::set_clock({});
}

QString TestEnv::documents() const { return m_dir.path() + QStringLiteral("/Documents"); }
QString TestEnv::appdata() const { return m_dir.path() + QStringLiteral("/AppData"); }
QString TestEnv::program() const { return m_dir.path() + QStringLiteral("/Program"); }
QString TestEnv::settings_file() const { return m_dir.path() + QStringLiteral("/registry.ini"); }

std::unique_ptr<AppState> TestEnv::make_state() const
{
    auto st = std::make_unique<AppState>();
    // The store is in place before make_user_layout runs, since that call is given the whole
    // state.
    st->settings = std::make_unique<SettingsStore>(settings_file());
    make_user_layout(*st);
    return st;
}
