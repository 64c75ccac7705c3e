// A stand-in for the web database's SOAP service, for tests and trials.
//
//   webdb_stub [--port N] [--record FILE] [--data DIR] [switches]
//
// It answers on the loopback: "GET <any path>?wsdl..." gives the service
// description written for the tests, "POST <path>index.php" a canned answer
// for the operation named by the request's method element. Once it listens it
// prints "LISTENING <port>" on its standard output. Every request is appended
// to the record file as one JSON line {method, path, soapaction, auth, body}.
//
// The XML page interface: "GET <path>?<key>=<value>" (key sl, cl, ctid, sid,
// scid, stid or aid) answers DIR/xml/<key>_<value>.xml of --data as stored; a
// page not there gives 404. --auth guards these pages as well.
//
// Switches (OP is an operation name or "all"):
//   --fault OP           answer with a SOAP fault (HTTP 500)
//   --html OP            answer with an HTML error page (HTTP 500)
//   --nil OP             answer with a nil result
//   --unexpected OP      answer with the response element of another operation
//   --utf16 OP           answer in UTF-16 (little-endian, behind a byte-order mark)
//   --slow MS            wait MS milliseconds before every answer
//   --closed             listen nowhere: print a free port that nothing answers on
//   --wsdl-status N      answer the description request with status N and an HTML page
//   --wsdl-html          answer the description request with an HTML page (status 200)
//   --wsdl-doctype       serve the description with a DOCTYPE and an entity
//   --drop OP            leave the operation out of the description
//   --auth USER:PASS     ask for HTTP credentials on the description request
//   --data DIR           DIR/<operation>.xml replaces the operation's canned result;
//                        DIR/<operation>-<value>.xml, where value is the request's first
//                        parameter (getTrsSites-100.xml), goes before it
#include "canned.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamReader>

#include <cctype>
#include <cstdio>

namespace {

struct Options
{
    QString record, data, fault, html, nil, unexpected, drop, auth, utf16;
    int slow = 0;
    int wsdl_status = 200;
    bool wsdl_html = false;
    bool wsdl_doctype = false;
};
Options g_opt;

bool applies(const QString &sw, const QString &op) { return !sw.isEmpty() && (sw == QLatin1String("all") || sw == op); }

QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:ns1=\"" + QByteArray(stub::kNamespace) + "\"><SOAP-ENV:Body>" + body +
           "</SOAP-ENV:Body></SOAP-ENV:Envelope>\n";
}

QByteArray http_reply(int status, const QByteArray &type, const QByteArray &body, const QByteArray &extra = {})
{
    const QByteArray reason = status == 200 ? "OK" : status == 401 ? "Unauthorized" : status == 404 ? "Not Found"
                                                                                                     : "Error";
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nConnection: close\r\n" + extra + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
           body;
}

QByteArray html_page(int status)
{
    return "<html><head><title>" + QByteArray::number(status) +
           "</title></head><body><h1>Internal Server Error<br></h1><p>The server broke.</body></html>";
}

// Method element of a request and the texts of its authInfo.
struct SoapRequest
{
    QString method, ns;
    QJsonObject auth;
    QString first_value; // text of the method's first parameter
};

SoapRequest read_request(const QByteArray &body)
{
    SoapRequest out;
    QXmlStreamReader r(body);
    int depth = 0;
    bool in_body = false, in_auth = false, in_first = false, first_done = false;
    QString field;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            if (r.name() == QLatin1String("Body"))
                in_body = true;
            else if (in_body && out.method.isEmpty()) {
                out.method = r.name().toString();
                out.ns = r.namespaceUri().toString();
            } else if (r.name() == QLatin1String("authInfo")) {
                in_auth = true;
                first_done = true;
            } else if (in_auth)
                field = r.name().toString();
            else if (in_body && !first_done)
                in_first = true;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (in_first) {
                in_first = false;
                first_done = true;
            }
            if (r.name() == QLatin1String("authInfo"))
                in_auth = false;
            field.clear();
        } else if (t == QXmlStreamReader::Characters && in_first) {
            out.first_value += r.text().toString();
        } else if (t == QXmlStreamReader::Characters && in_auth && !field.isEmpty()) {
            out.auth.insert(field, out.auth.value(field).toString() + r.text().toString());
        }
    }
    return out;
}

void record(const QJsonObject &o)
{
    if (g_opt.record.isEmpty())
        return;
    QFile f(g_opt.record);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
}

QByteArray result_of(const QString &op, const QString &first_value)
{
    if (!g_opt.data.isEmpty()) {
        QFile by_value(QDir(g_opt.data).filePath(op + QLatin1Char('-') + first_value + QStringLiteral(".xml")));
        if (!first_value.isEmpty() && by_value.open(QIODevice::ReadOnly))
            return by_value.readAll();
        QFile f(QDir(g_opt.data).filePath(op + QStringLiteral(".xml")));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    return stub::canned_result(op);
}

QByteArray answer_soap(const QByteArray &body, const QByteArray &action)
{
    const SoapRequest req = read_request(body);
    record(QJsonObject{{"method", "POST"}, {"soapaction", QString::fromUtf8(action)}, {"operation", req.method},
                       {"namespace", req.ns}, {"auth", req.auth}, {"body", QString::fromUtf8(body)}});
    const QString op = req.method;
    if (applies(g_opt.html, op))
        return http_reply(500, "text/html", html_page(500));
    bool known = false;
    for (const stub::OperationDef &d : stub::operations())
        known = known || op == QLatin1String(d.name);
    if (applies(g_opt.fault, op) || !known) {
        const QByteArray fault =
            "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Client</faultcode><faultactor>stub</faultactor>"
            "<faultstring>" + QByteArray(known ? "Invalid user or password" : "Unknown method") +
            "</faultstring><detail>operation " + op.toUtf8() + "</detail></SOAP-ENV:Fault>";
        return http_reply(500, "text/xml; charset=utf-8", envelope(fault));
    }
    QByteArray name = op.toUtf8() + "Response";
    if (applies(g_opt.unexpected, op))
        name = op == QLatin1String("getMode") ? "getTagResponse" : "getModeResponse";
    const QByteArray result = applies(g_opt.nil, op) ? QByteArray("<return xsi:nil=\"true\"/>")
                                                     : "<return>" + result_of(op, req.first_value.trimmed()) + "</return>";
    const QByteArray answer = envelope("<ns1:" + name + ">" + result + "</ns1:" + name + ">");
    if (applies(g_opt.utf16, op)) {
        QString text = QString::fromUtf8(answer);
        text.replace(QLatin1String("encoding=\"UTF-8\""), QLatin1String("encoding=\"UTF-16\""));
        QStringEncoder to_utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return http_reply(200, "text/xml; charset=utf-16", to_utf16(text));
    }
    return http_reply(200, "text/xml; charset=utf-8", answer);
}

QByteArray answer_get(const QByteArray &target, const QByteArray &authorization)
{
    record(QJsonObject{{"method", "GET"}, {"path", QString::fromUtf8(target)},
                       {"authorized", !authorization.isEmpty()}});
    if (!g_opt.auth.isEmpty()) {
        const QByteArray expect = "Basic " + g_opt.auth.toUtf8().toBase64();
        if (authorization != expect)
            return http_reply(401, "text/html", html_page(401), "WWW-Authenticate: Basic realm=\"stub\"\r\n");
    }
    if (g_opt.wsdl_status != 200)
        return http_reply(g_opt.wsdl_status, "text/html", html_page(g_opt.wsdl_status));
    if (g_opt.wsdl_html)
        return http_reply(200, "text/html", html_page(200));
    QByteArray wsdl = stub::service_description(g_opt.drop);
    if (g_opt.wsdl_doctype)
        wsdl.replace("<definitions ", "<!DOCTYPE definitions [<!ENTITY big \"xxxxxxxxxxxxxxxx\">]>\n<definitions ");
    return http_reply(200, "text/xml; charset=utf-8", wsdl);
}

// An XML page: "?sl=1" answers DIR/xml/sl_1.xml as it is stored.
bool is_page_request(const QByteArray &target)
{
    static const QList<QByteArray> keys = {"sl", "cl", "ctid", "sid", "scid", "stid", "aid"};
    const int q = target.indexOf('?');
    if (q < 0)
        return false;
    const QByteArray key = target.mid(q + 1).split('=').value(0);
    return keys.contains(key) && !target.contains("wsdl");
}

QByteArray answer_page(const QByteArray &target, const QByteArray &authorization)
{
    record(QJsonObject{{"method", "GET"}, {"path", QString::fromUtf8(target)},
                       {"authorized", !authorization.isEmpty()}});
    if (!g_opt.auth.isEmpty() && authorization != "Basic " + g_opt.auth.toUtf8().toBase64())
        return http_reply(401, "text/html",
                          "<html><head><title>401 Authorization Required</title></head><body>"
                          "<h1>Authorization Required</h1></body></html>",
                          "WWW-Authenticate: Basic realm=\"stub\"\r\n");
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    QByteArray name = query;
    name.replace('=', '_');
    // Only plain names: the query never reaches outside the data folder.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return http_reply(404, "text/html", html_page(404));
    QFile f(QDir(QDir(g_opt.data).filePath(QStringLiteral("xml"))).filePath(QString::fromLatin1(name) + ".xml"));
    if (g_opt.data.isEmpty() || !f.open(QIODevice::ReadOnly))
        return http_reply(404, "text/html", html_page(404));
    return http_reply(200, "text/xml; charset=utf-8", f.readAll());
}

void serve(QTcpSocket *sock)
{
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(sock, &QTcpSocket::readyRead, sock, [sock, buffer, answered] {
        buffer->append(sock->readAll());
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0 || *answered)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        QByteArray action, authorization;
        qsizetype length = 0;
        for (const QByteArray &l : lines.mid(1)) {
            const int colon = l.indexOf(':');
            const QByteArray key = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (key == "content-length")
                length = value.toLongLong();
            else if (key == "soapaction")
                action = value;
            else if (key == "authorization")
                authorization = value;
        }
        if (buffer->size() < end + 4 + length)
            return;
        *answered = true;
        const QByteArray method = first.value(0);
        const QByteArray target = first.value(1);
        const QByteArray body = buffer->mid(end + 4, length);
        QByteArray reply;
        if (method == "POST")
            reply = answer_soap(body, action);
        else if (is_page_request(target))
            reply = answer_page(target, authorization);
        else if (target.contains("?wsdl"))
            reply = answer_get(target, authorization);
        else {
            record(QJsonObject{{"method", QString::fromUtf8(method)}, {"path", QString::fromUtf8(target)}});
            reply = http_reply(200, "text/html", "<html><body>stand-in</body></html>");
        }
        QTimer::singleShot(g_opt.slow, sock, [sock, reply] {
            sock->write(reply);
            sock->disconnectFromHost();
        });
    });
    QObject::connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    const QStringList valued = {"port", "record", "data", "fault", "html", "nil", "unexpected", "slow",
                                "wsdl-status", "drop", "auth", "utf16"};
    for (const QString &v : valued)
        p.addOption(QCommandLineOption(v, v, QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("closed"), QStringLiteral("closed port")));
    p.addOption(QCommandLineOption(QStringLiteral("wsdl-html"), QStringLiteral("description as HTML")));
    p.addOption(QCommandLineOption(QStringLiteral("wsdl-doctype"), QStringLiteral("description with a DOCTYPE")));
    p.process(app);
    g_opt.record = p.value("record");
    g_opt.data = p.value("data");
    g_opt.fault = p.value("fault");
    g_opt.html = p.value("html");
    g_opt.nil = p.value("nil");
    g_opt.unexpected = p.value("unexpected");
    g_opt.drop = p.value("drop");
    g_opt.auth = p.value("auth");
    g_opt.utf16 = p.value("utf16");
    g_opt.slow = p.value("slow").toInt();
    g_opt.wsdl_status = p.isSet("wsdl-status") ? p.value("wsdl-status").toInt() : 200;
    g_opt.wsdl_html = p.isSet("wsdl-html");
    g_opt.wsdl_doctype = p.isSet("wsdl-doctype");

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(p.value("port").toUInt()))) {
        std::fprintf(stderr, "webdb_stub: can't listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    const quint16 port = server.serverPort();
    if (p.isSet("closed"))
        server.close(); // the port is free again and nothing answers on it
    std::printf("LISTENING %u\n", unsigned(port));
    std::fflush(stdout);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket *s = server.nextPendingConnection())
            serve(s);
    });
    return app.exec();
}
