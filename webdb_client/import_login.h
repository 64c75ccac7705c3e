#pragma once
#include <QString>
#include <QStringList>

// The import window's log-in: the account into the client, the service
// description fetched anew, the account data read (or a local server checked)
// and, once logged in, the lookup tables loaded. The window shows the outcome.
namespace webdb {

class Client;

struct LoginOutcome
{
    enum Result { MissingUser, MissingPassword, NoAppKey, InitFailed, UserDataFailed, NoResponse, LoggedIn };
    Result result = NoResponse;
    QString status;        // the new status line; empty: leave it
    QString expiry;        // the date label when logged in
    QStringList messages;  // the client's messages, in order, for boxes
    bool logged_in() const { return result == LoggedIn; }
};

// `zip` goes into the client as the account's ZIP code. The password never
// reaches the debug log.
LoginOutcome log_in(Client &c, const QString &user, const QString &password, const QString &zip,
                    const QString &edition_name);

} // namespace webdb
