#pragma once
#include <QString>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>

class QObject;

// Text pages fetched over HTTP without blocking the window: the answer comes
// back through the callback on the user-interface thread. A failed or timed
// out fetch gives ok false and an empty text.
namespace http {

// No exchange is given up sooner than this, however far the timing layer
// scales a time-out down: a busy machine can't answer a loopback request in less.
inline constexpr int kMinTimeoutMs = 1000;

struct Reply
{
    bool ok = false;
    int status = 0;
    QString text;
    // Filled by send() only: the raw body (also of an error status), whether
    // any HTTP answer came, and why the exchange failed.
    QByteArray body;
    bool answered = false;
    bool timed_out = false;
    bool too_large = false;
    QString error;
};

// One request for send(): GET without a body, POST with one.
struct Request
{
    QUrl url;
    QByteArray body;                               // non-empty or post: a POST
    bool post = false;
    QList<QPair<QByteArray, QByteArray>> headers;  // raw header name and value
    QString user;                                  // credentials answered once to a server challenge
    QString password;
    int timeout_ms = 30000;
    qint64 max_bytes = 256 * 1024;
    bool cut_large = false;                        // keep the first max_bytes instead of failing
};

// The time-out of a fetch, in real milliseconds: it waits on the network, so it
// is never scaled by timing::ms (a test clock running a thousand times faster
// would give a real server 15 ms).
constexpr int kTimeoutMs = 15000;

// `context` ends the request when it is destroyed (the callback is then not called).
// At most `max_bytes` of the page are kept.
void get(const QUrl &url, int timeout_ms, QObject *context, std::function<void(const Reply &)> done,
         qint64 max_bytes = 256 * 1024);

// A GET or POST with headers and optional credentials. Only http and https
// addresses are fetched; certificates are always verified. `ok` is true for a
// 2xx answer; `body` holds what the server sent, error statuses included, so
// that callers can read an error document. A body beyond `max_bytes` aborts
// the exchange (too_large). The credentials are given only when the server
// asks for them, and only once.
void send(const Request &request, QObject *context, std::function<void(const Reply &)> done);

// Drops the credentials remembered from earlier exchanges (they would be sent
// again unasked to the same server), for a change of account or password.
void forget_credentials();

} // namespace http

// Opens a web page or document in the user's browser or viewer. Tests put a
// recorder in place of the desktop. Part of the widgets half (desktop.cpp).
namespace shell {
void open_url(const QUrl &url);
void set_opener(std::function<void(const QUrl &)> opener); // empty: the desktop
} // namespace shell
