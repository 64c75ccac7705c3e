/*
 * Logs the import window's account into the web database client and reports the result as a
 * LoginOutcome. It checks the entered user and password, puts the account into the client and
 * initialises the service. It then reads the account's user data or probes the location, and once
 * logged in loads the lookup tables. Client messages met on the way are gathered into the outcome
 * for the window to show.
 */
#include "webdb_client/import_login.h"

#include "webdb_client/soap_client.h"

namespace webdb {

namespace {
// Appends the client's current message, if it has one; called after each client call whose message
// the window should see.
void keep_message(const Client &c, LoginOutcome &o)
{
    if (!c.message().isEmpty())
        o.messages << c.message();
}
} // namespace

LoginOutcome log_in(Client &c, const QString &user, const QString &password, const QString &zip,
                    const QString &edition_name)
{
    LoginOutcome o;
    // An empty user or password returns before the client is touched, and status stays empty so
    // the window keeps its line.
    if (user.isEmpty()) {
        o.result = LoginOutcome::MissingUser;
        return o;
    }
    if (password.isEmpty()) {
        o.result = LoginOutcome::MissingPassword;
        return o;
    }
    c.username = user;
    c.password = password;
    c.zipcode = zip;
    // The reserved part of the earlier login record is carried over; only the account fields are
    // replaced.
    c.login = LoginRecord{c.login.reserved, user, password, zip};

    c.soap_log(QStringLiteral("Login ") + user);
    c.soap_log(QStringLiteral("INIT") + c.soap_folder);
    c.soap_log(QStringLiteral("INIT") + edition_name);
    c.soap_log(QStringLiteral("INIT1False"));
    const bool ready = c.init_soap();
    keep_message(c, o);
    c.soap_log(QStringLiteral("INIT2") + (ready ? QStringLiteral("True") : QStringLiteral("False")));
    // A missing application key is checked before the generic failure, so the user gets the more
    // specific status.
    if (!ready && c.app_key_missing()) {
        o.result = LoginOutcome::NoAppKey;
        o.status = QStringLiteral("INIT not ok, no application key for the web database.");
        c.soap_log(QStringLiteral("INIT not ok, no application key"));
        return o;
    }
    if (!ready) {
        o.result = LoginOutcome::InitFailed;
        o.status = QStringLiteral("INIT not ok, check firewall settings.");
        c.soap_log(QStringLiteral("INIT not ok, check firewall settings"));
        return o;
    }
    c.soap_log(QStringLiteral("INIT DBaseIndex:%1").arg(c.location.index));

    bool logged_in = false;
    // At index 0 the user data decide: logged in exactly when they hold a non-empty expiry date.
    // Any other index is checked by probe_location and gets no known expiry.
    if (c.location.index == 0) {
        if (!c.ws_getUserData()) {
            keep_message(c, o);
            c.soap_log(QStringLiteral("INIT3, exit sub"));
            o.result = LoginOutcome::UserDataFailed;
            o.status = QStringLiteral("INIT not ok, can't read user data.");
            return o;
        }
        const QString date = c.tables.user.sub_expire_date;
        c.soap_log(QStringLiteral("INIT ") + date);
        logged_in = !date.isEmpty();
        o.expiry = date;
        o.status = QStringLiteral("Subscription expires on: ") + date;
    } else {
        logged_in = c.probe_location();
        if (logged_in)
            o.expiry = QStringLiteral("UnKnown");
    }
    c.soap_log(QStringLiteral("INIT Loggedin:") + (logged_in ? QStringLiteral("True") : QStringLiteral("False")));
    if (!logged_in) {
        o.result = LoginOutcome::NoResponse;
        return o;
    }
    // The result is set before the lookup tables are read, so a failing table call still leaves
    // the user logged in; only its message joins the list.
    o.result = LoginOutcome::LoggedIn;
    c.ws_getTrsFlavor(0);
    keep_message(c, o);
    c.ws_getTrsType(0);
    keep_message(c, o);
    c.ws_getTrsVoice(0);
    keep_message(c, o);
    c.ws_getMode(0);
    keep_message(c, o);
    c.ws_getTag(0);
    keep_message(c, o);
    // Several calls can leave the same message; removeDuplicates keeps the first occurrence of
    // each, in order.
    o.messages.removeDuplicates();
    return o;
}

} // namespace webdb
