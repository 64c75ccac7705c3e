#pragma once
#include "webdb_client/xml_pages.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

// Fetches one page of the XML page interface at a time, with the account name
// and password given as HTTP credentials when the server asks for them (never
// in the address). Every fetch ends: with the page when it arrived whole (its
// end marker there), else with the message the window shows.
namespace xmlpage {

struct PageReply
{
    Kind kind = Kind::None;
    bool ok = false;
    QString raw;     // the page as received
    QString title;   // of the message box; empty for a plain message
    QString message; // why the page can't be read; empty when ok
    bool refused = false; // the server refused the account: Connect again
};

// Time-out of a page fetch before timing::reply_ms scaling (30 s).
constexpr int kPageTimeoutMs = 30000;
// A page larger than this is refused (the largest systems give a few hundred kilobytes).
constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

// Judges a finished transfer: the message for a refusal, an error or a page
// without its end marker.
PageReply judge_reply(Kind kind, bool transfer_ok, int status, bool timed_out, const QString &error,
                      const QString &body);

class PageFetcher : public QObject
{
    Q_OBJECT
public:
    explicit PageFetcher(QObject *parent = nullptr);
    ~PageFetcher() override;

    // Starts a fetch; a fetch still running is given up first (its answer is dropped).
    void fetch(Kind kind, const QUrl &url, const QString &user, const QString &password,
               std::function<void(const PageReply &)> done);
    void cancel();
    bool busy() const { return m_running != nullptr; }
    QUrl last_url() const { return m_last; }

private:
    std::unique_ptr<QObject> m_running;
    QUrl m_last;
    QString m_account; // user and password of the last fetch
};

} // namespace xmlpage
