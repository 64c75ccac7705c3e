/*
 * Runs HTTP and HTTPS exchanges on one shared QNetworkAccessManager that is created on first use
 * and never deleted. send checks the address and builds the request. It gathers the body as data
 * arrives, with an optional size limit, and answers a login request at most once. When the reply
 * finishes it hands a Reply to the caller's function. get wraps send for a simple download with
 * the body decoded as UTF-8 text. done runs on the context's thread, and never after the context
 * is gone.
 */
#include "platform/http.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace http {

namespace {
QNetworkAccessManager &manager()
{
    static QNetworkAccessManager *m = new QNetworkAccessManager;
    return *m;
}
} // namespace

void get(const QUrl &url, int timeout_ms, QObject *context, std::function<void(const Reply &)> done, qint64 max_bytes)
{
    Request req;
    req.url = url;
    req.timeout_ms = timeout_ms;
    req.max_bytes = max_bytes;
    // A get never fails for size: a longer answer is cut to max_bytes and still counts as ok.
    req.cut_large = true;
    send(req, context, [done](const Reply &r) {
        Reply out = r;
        // Text is decoded only for a successful answer; otherwise it stays empty.
        if (out.ok)
            out.text = QString::fromUtf8(out.body);
        done(out);
    });
}

void send(const Request &request, QObject *context, std::function<void(const Reply &)> done)
{
    const QUrl &url = request.url;
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, context, [done] {
            Reply r;
            r.error = QStringLiteral("not an http or https address");
            done(r);
        });
        return;
    }
    QNetworkRequest req(url);
    // Redirects are followed unless they lead from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A positive timeout is raised to at least kMinTimeoutMs; 0 or less means 30 seconds.
    req.setTransferTimeout(request.timeout_ms > 0 ? std::max(request.timeout_ms, kMinTimeoutMs) : 30000);
    for (const auto &h : request.headers)
        req.setRawHeader(h.first, h.second);
    // A request with a body is posted even when post is not set.
    QNetworkReply *reply = (request.post || !request.body.isEmpty()) ? manager().post(req, request.body)
                                                                     : manager().get(req);
    // The running body and the login flag are shared between this reply's handlers.
    auto state = std::make_shared<Reply>();
    auto asked = std::make_shared<bool>(false);
    const QString user = request.user;
    const QString password = request.password;
    const qint64 max_bytes = request.max_bytes;
    const bool cut = request.cut_large;
    // The signal comes from the shared manager for every reply, so other replies are filtered out.
    // Credentials are offered only once, so a wrong password ends in a refusal instead of being
    // asked again and again.
    QObject::connect(&manager(), &QNetworkAccessManager::authenticationRequired, reply,
                     [reply, asked, user, password](QNetworkReply *r, QAuthenticator *auth) {
                         if (r != reply || *asked || user.isEmpty())
                             return; // no answer: the exchange ends with the server's refusal
                         *asked = true;
                         auth->setUser(user);
                         auth->setPassword(password);
                     });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, max_bytes, cut] {
        // Once the limit refused the answer, later data is ignored.
        if (state->too_large)
            return;
        state->body.append(reply->readAll());
        if (max_bytes > 0 && state->body.size() > max_bytes) {
            // Without cut_large the transfer is aborted at the first byte over the limit; with it,
            // the body is trimmed back to max_bytes and reading goes on.
            if (!cut) {
                state->too_large = true;
                reply->abort();
            } else {
                state->body.truncate(max_bytes);
            }
        }
    });
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done, guard, state, max_bytes, cut] {
        reply->deleteLater();
        // A context that is already gone gets no answer.
        if (!guard)
            return;
        Reply r = *state;
        if (!r.too_large && reply->isOpen())
            r.body.append(reply->readAll());
        // Data read only at the end goes through the same limit check.
        if (max_bytes > 0 && r.body.size() > max_bytes) {
            r.too_large = !cut;
            r.body.truncate(max_bytes);
        }
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        r.status = code.toInt();
        // answered is true whenever the server sent a status line, even an error status.
        r.answered = code.isValid();
        const auto err = reply->error();
        // Errors rank in this order: too large, then cancelled or timed out, then a transport
        // error without an answer, then a status outside 200-299. An abort for size therefore
        // reports size rather than cancellation. A 404 gives "HTTP status 404".
        if (r.too_large) {
            r.error = QStringLiteral("the answer is larger than %1 bytes").arg(max_bytes);
            r.body.clear();
        } else if (err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError) {
            r.timed_out = true;
            r.error = QStringLiteral("no answer in time");
        } else if (!r.answered && err != QNetworkReply::NoError) {
            r.error = reply->errorString();
        } else if (r.answered && (r.status < 200 || r.status >= 300)) {
            r.error = QStringLiteral("HTTP status %1").arg(r.status);
        }
        // ok needs both no message and no error from Qt; any error left without a message takes
        // the reply's own text.
        r.ok = r.error.isEmpty() && err == QNetworkReply::NoError;
        if (!r.ok && r.error.isEmpty())
            r.error = reply->errorString();
        done(r);
    });
    // Destroying the context aborts the transfer still running.
    QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

// Clears the manager's cached logins and open connections, so the next exchange starts afresh.
void forget_credentials() { manager().clearAccessCache(); }

} // namespace http
