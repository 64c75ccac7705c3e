/*
 * Fetches one page of the web database over HTTP and turns the finished transfer into a PageReply.
 * judge_reply checks, in order, for a refused account, a time-out, a failed transfer and a missing
 * end marker, and marks a page ok only when it passes all of these. PageFetcher keeps at most one
 * transfer, whose context object lives in m_running. Starting a fetch, or calling cancel, drops
 * that transfer, and the callback ignores any answer that does not belong to the current context.
 */
#include "webdb_client/xml_page_fetch.h"

#include "platform/http.h"
#include "platform/timing.h"

namespace xmlpage {

PageReply judge_reply(Kind kind, bool transfer_ok, int status, bool timed_out, const QString &error,
                      const QString &body)
{
    PageReply r;
    r.kind = kind;
    r.raw = body;
    // Refusals are checked first, so a 401 that comes with a whole page still reports the account
    // problem; the body tests catch refusal pages that are sent with some other status.
    if (status == 401 || status == 407 || body.contains(QLatin1String("Authorization Required"))) {
        r.refused = true;
        r.message = QStringLiteral("Radioreference server refused connection, check username/password.");
    } else if (body.contains(QLatin1String("Access Denied"))) {
        r.refused = true;
        r.message = QStringLiteral("Access denied, this account is not a contributing member.");
    } else if (timed_out) {
        r.title = QStringLiteral("WebService error");
        r.message = QStringLiteral("The web database did not answer in time.\r\n"
                                   "No connection, check firewall/username/password settings");
    } else if (!transfer_ok) {
        r.title = QStringLiteral("WebService error");
        r.message = QString::number(status) + QStringLiteral(": ") + error +
                    QStringLiteral("\r\nNo connection, check firewall/username/password settings");
    } else if (!body.contains(end_marker(kind))) {
        r.message = QStringLiteral("The page of the web database came incomplete; nothing was changed. Try again.");
    } else {
        r.ok = true;
    }
    return r;
}

PageFetcher::PageFetcher(QObject *parent) : QObject(parent) {}
PageFetcher::~PageFetcher() = default;

void PageFetcher::cancel() { m_running.reset(); }

void PageFetcher::fetch(Kind kind, const QUrl &url, const QString &user, const QString &password,
                        std::function<void(const PageReply &)> done)
{
    cancel();
    m_last = url;
    // An invalid address, such as the empty QUrl that request_url returns for a bad id, is
    // answered at once, inside this call, while busy() is false.
    if (!url.isValid() || url.isEmpty()) {
        PageReply r;
        r.kind = kind;
        r.message = QStringLiteral("no URL");
        done(r);
        return;
    }
    // Another account or password: nothing remembered from the last one is sent.
    const QString account = user.trimmed() + QLatin1Char('\n') + password;
    if (account != m_account)
        http::forget_credentials();
    m_account = account;
    m_running = std::make_unique<QObject>();
    QObject *ctx = m_running.get();
    http::Request req;
    req.url = url;
    req.user = user.trimmed();
    req.password = password;
    req.timeout_ms = timing::reply_ms(kPageTimeoutMs);
    req.max_bytes = kMaxPageBytes;
    http::send(req, ctx, [this, ctx, kind, done](const http::Reply &reply) {
        // After cancel or a newer fetch, m_running no longer holds this ctx, so a late answer is
        // dropped without calling done.
        if (m_running.get() != ctx)
            return;
        const QString body = QString::fromUtf8(reply.body);
        const PageReply r = judge_reply(kind, reply.ok, reply.status, reply.timed_out, reply.error, body);
        // The transfer's objects go once this callback has returned.
        m_running.release()->deleteLater();
        done(r);
    });
}

} // namespace xmlpage
