#pragma once
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The web database stand-in (tools/webdb_stub) as a child process on a free
// loopback port, with its record of requests.
class WebdbStubProcess
{
public:
    WebdbStubProcess() = default;
    ~WebdbStubProcess();

    // Starts it with the switches; false when it did not come up.
    bool start(const QStringList &switches = {});
    void stop();

    quint16 port() const { return m_port; }
    // The base address the client is given: ends in "/soap2/".
    QString base_address() const;
    // The requests the stand-in got so far, oldest first.
    QList<QJsonObject> requests() const;
    // Only the SOAP requests (POST), oldest first.
    QList<QJsonObject> soap_requests() const;

private:
    QProcess m_proc;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
};
