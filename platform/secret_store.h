#pragma once
#include <QString>
#include <optional>

// Passwords the user asked the program to remember live in the desktop's
// secret store (the Secret Service / KWallet through qtkeychain), never in a
// settings file. Every call waits for the store's answer, at most a few
// seconds; a desktop without a secret store simply answers "not stored" /
// false, and the caller tells the user.
namespace secrets {

// The service name every entry is filed under in the desktop's store.
inline constexpr const char *kService = "ZEK396P";

std::optional<QString> read(const QString &key);
bool write(const QString &key, const QString &value);
bool remove(const QString &key);

// Why the last call failed (empty after a success): for the window's message.
QString last_error();

// Tests: keep entries in memory for the rest of the process instead of the
// desktop's store, starting empty.
void use_memory_store();

}  // namespace secrets
