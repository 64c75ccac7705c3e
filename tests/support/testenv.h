#pragma once
#include "core/appstate.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private world for one test: temporary documents, application-data and
// program folders, a settings store in a temporary file, timers scaled down.
// Time-outs that a real answer has to beat (timing::reply_ms) get seconds of
// real time on top, so a busy machine never loses the race.
class TestEnv
{
public:
    static constexpr int kReplySlackMs = 5000;

    TestEnv();
    ~TestEnv();

    QString root() const { return m_dir.path(); }
    QString documents() const;
    QString appdata() const;
    QString program() const;
    QString settings_file() const;

    // A state whose folders follow the per-user layout under root() and whose
    // settings store is settings_file(); the folders are created.
    std::unique_ptr<AppState> make_state() const;

private:
    QTemporaryDir m_dir;
};
