/*
 * Runs a minimal HTTP server on the loopback for tests. Each connection buffers bytes until the
 * headers end and takes the path from the request line. It records that path, answers 200 with the
 * body stored for it or 404 otherwise, and then closes the connection.
 */
#include "support/http_stub.h"

#include <QTcpSocket>

HttpStub::HttpStub(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port; url() reads the real one back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpStub::serve);
}

QString HttpStub::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void HttpStub::serve()
{
    while (QTcpSocket *sock = m_server.nextPendingConnection()) {
        // One buffer per socket, kept alive by the lambda for as long as the connection lasts.
        auto buffer = std::make_shared<QByteArray>();
        connect(sock, &QTcpSocket::readyRead, sock, [this, sock, buffer] {
            buffer->append(sock->readAll());
            // Waits for the blank line ending the headers; any request body is ignored.
            if (!buffer->contains("\r\n\r\n"))
                return;
            // "GET /a HTTP/1.1" splits into three words, giving the path /a; a request line with
            // no space gives an empty path.
            const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QString path = first.size() > 1 ? QString::fromLatin1(first.at(1)) : QString();
            requests << path;
            QByteArray reply;
            if (pages.contains(path)) {
                const QByteArray body = pages.value(path);
                reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body;
            } else {
                reply = "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
            }
            sock->write(reply);
            // Matches the Connection: close header; the socket deletes itself once disconnected.
            sock->disconnectFromHost();
        });
        connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
    }
}
