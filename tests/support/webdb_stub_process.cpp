/*
 * Runs the stub binary whose path is fixed at build time and learns its port from a first stdout
 * line "LISTENING <port>". It reads back the JSON-lines request log the stub writes into a private
 * temporary directory. start stops any earlier run first, and each call to requests or
 * soap_requests re-reads the whole log.
 */
#include "support/webdb_stub_process.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

WebdbStubProcess::~WebdbStubProcess() { stop(); }

bool WebdbStubProcess::start(const QStringList &switches)
{
    stop();
    const QString path = QStringLiteral(ZEK_WEBDB_STUB_PATH);
    // An empty build-time path means the stub was not built, and start reports false.
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QStringList args = switches;
    args << QStringLiteral("--record") << QDir(m_dir.path()).filePath(QStringLiteral("requests.jsonl"));
    m_proc.start(path, args);
    if (!m_proc.waitForStarted(20000))
        return false;
    QByteArray line;
    // The line may arrive in pieces, so reading goes on until a newline; 20 s without output ends
    // the wait.
    while (!line.contains('\n') && m_proc.waitForReadyRead(20000))
        line += m_proc.readAllStandardOutput();
    if (!line.startsWith("LISTENING "))
        return false;
    // "LISTENING " is 10 characters, so "LISTENING 45123\n" gives "45123\n", trimmed to 45123;
    // text that is not a number gives 0 and start fails.
    m_port = quint16(line.mid(10).trimmed().toUInt());
    return m_port != 0;
}

void WebdbStubProcess::stop()
{
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        m_proc.waitForFinished(20000);
    }
    // A port of 0 marks the stub as not running.
    m_port = 0;
}

QString WebdbStubProcess::base_address() const
{
    return QStringLiteral("http://127.0.0.1:%1/soap2/").arg(m_port);
}

QList<QJsonObject> WebdbStubProcess::requests() const
{
    QList<QJsonObject> out;
    QFile f(QDir(m_dir.path()).filePath(QStringLiteral("requests.jsonl")));
    // With no log yet, the list is empty.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QList<QJsonObject> WebdbStubProcess::soap_requests() const
{
    QList<QJsonObject> out;
    for (const QJsonObject &o : requests())
        if (o.value(QStringLiteral("method")).toString() == QLatin1String("POST"))
            out << o;
    return out;
}
