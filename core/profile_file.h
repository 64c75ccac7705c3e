#pragma once
#include "platform/prompts.h"

#include <QString>
#include <QStringList>
#include <optional>

struct AppState;

// Profiles (.pfl): the system files the user works with together, in load
// order, with the data folder and the system quick-key status.

inline const QString kProfileHeader = QStringLiteral("ZEK396 PRF V1.01");

// Writes a profile. `tree_files` are the system file paths of the tree's
// system nodes in tree order (used unless the setting saveprofmethod is 1,
// which lists slots 1..max_systems). False when it could not be written.
bool save_profile(const AppState &st, const QString &path, const QStringList &tree_files);

struct ProfileContent
{
    bool readable = false;
    std::optional<QString> datadir;  // only an existing folder
    std::optional<QString> sysqkeys; // only 100 characters of 0, 1 and 2
    QStringList systems;             // regular .mem files, in file order, at most max_systems
    QStringList missing;             // .mem lines that name no regular file
    QString error;                   // not readable: what to tell (empty: not found)
};

// Reads a profile the way the profile opener takes it.
ProfileContent read_profile(const AppState &st, const QString &path);

// The profile choosers: empty when cancelled; ".pfl" appended unless present.
QString ask_profile_open(const AppState &st, ui::Prompts &prompts);
QString ask_profile_save(const AppState &st, ui::Prompts &prompts);
