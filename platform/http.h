#pragma once
#include <QString>
#include <QUrl>
#include <functional>

class QObject;

// Text pages fetched over HTTP without blocking the window: the answer comes
// back through the callback on the user-interface thread. A failed or timed
// out fetch gives ok false and an empty text.
namespace http {

struct Reply
{
    bool ok = false;
    int status = 0;
    QString text;
};

// `context` ends the request when it is destroyed (the callback is then not called).
// At most `max_bytes` of the page are kept.
void get(const QUrl &url, int timeout_ms, QObject *context, std::function<void(const Reply &)> done,
         qint64 max_bytes = 256 * 1024);

} // namespace http

// Opens a web page or document in the user's browser or viewer. Tests put a
// recorder in place of the desktop. Part of the widgets half (desktop.cpp).
namespace shell {
void open_url(const QUrl &url);
void set_opener(std::function<void(const QUrl &)> opener); // empty: the desktop
} // namespace shell
