#pragma once
#include <QHash>
#include <QObject>
#include <QTcpServer>

// A small HTTP server on the loopback for tests: serves fixed bodies by path
// and counts the requests.
class HttpStub : public QObject
{
    Q_OBJECT
public:
    explicit HttpStub(QObject *parent = nullptr);
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;

    QHash<QString, QByteArray> pages; // path -> body; other paths answer 404
    QStringList requests;             // paths asked for, in order

private:
    void serve();
    QTcpServer m_server;
};
