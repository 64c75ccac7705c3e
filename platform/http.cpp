#include "platform/http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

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
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        QTimer::singleShot(0, context, [done] { done(Reply{}); });
        return;
    }
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(timeout_ms);
    QNetworkReply *reply = manager().get(req);
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done, max_bytes, guard] {
        reply->deleteLater();
        if (!guard)
            return;
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && (r.status == 0 || (r.status >= 200 && r.status < 300))) {
            r.ok = true;
            r.text = QString::fromUtf8(reply->read(max_bytes));
        }
        done(r);
    });
    QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
}

} // namespace http
