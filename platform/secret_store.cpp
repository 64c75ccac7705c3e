#include "secret_store.h"
#include "timing.h"

#include <QEventLoop>
#include <QHash>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>

namespace secrets {
namespace {

// The desktop's store answers over D-Bus; one that hangs must not hang us.
// Scaled with the other time-outs, but never below a second.
int store_timeout_ms()
{
    return qMax(1000, timing::ms(5000));
}

bool g_memory = false;
QHash<QString, QString> &memory()
{
    static QHash<QString, QString> entries;
    return entries;
}
QString g_error;

// Runs one keychain job to its end. Returns false (with g_error set) when the
// store reports an error or does not answer in time.
bool run(QKeychain::Job &job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(store_timeout_ms(), &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec();
    if (!finished) {
        g_error = QStringLiteral("The desktop's password store did not answer.");
        return false;
    }
    if (job.error() != QKeychain::NoError) {
        g_error = job.errorString();
        if (g_error.isEmpty())
            g_error = QStringLiteral("The desktop's password store is not available.");
        return false;
    }
    g_error.clear();
    return true;
}

template <class Job>
std::unique_ptr<Job> make_job(const QString &key)
{
    auto job = std::make_unique<Job>(QString::fromLatin1(kService));
    job->setAutoDelete(false);
    // Never fall back to a plain-text file: that is what the store is for.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

}  // namespace

std::optional<QString> read(const QString &key)
{
    if (g_memory) {
        g_error.clear();
        auto it = memory().constFind(key);
        if (it == memory().constEnd())
            return std::nullopt;
        return *it;
    }
    auto job = make_job<QKeychain::ReadPasswordJob>(key);
    if (!run(*job)) {
        // Nothing stored under the key is not a failure of the store.
        if (job->error() == QKeychain::EntryNotFound)
            g_error.clear();
        return std::nullopt;
    }
    return job->textData();
}

bool write(const QString &key, const QString &value)
{
    if (g_memory) {
        g_error.clear();
        memory().insert(key, value);
        return true;
    }
    auto job = make_job<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    return run(*job);
}

bool remove(const QString &key)
{
    if (g_memory) {
        g_error.clear();
        memory().remove(key);
        return true;
    }
    auto job = make_job<QKeychain::DeletePasswordJob>(key);
    if (run(*job))
        return true;
    if (job->error() == QKeychain::EntryNotFound) {
        g_error.clear();
        return true;
    }
    return false;
}

QString last_error()
{
    return g_error;
}

void use_memory_store()
{
    g_memory = true;
    memory().clear();
    g_error.clear();
}

}  // namespace secrets
