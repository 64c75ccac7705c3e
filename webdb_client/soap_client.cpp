/*
 * Talks to the web database over SOAP. init_soap reads the application key, downloads the service
 * description from the configured address, parses it and caches the raw text on disk. call selects
 * one operation from that description, posts an envelope of the caller's parameters plus authInfo,
 * and checks the reply. Every exchange goes through wait_for, and the busy flag makes an
 * overlapping probe, init or call refuse with a message. m_message holds the latest error or note,
 * and the logs record traffic with the password and key masked. call needs m_desc and m_key, which
 * only init_soap sets.
 */
#include "webdb_client/soap_client.h"

#include "platform/http.h"
#include "platform/timing.h"
#include "webdb_client/webdb_settings.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QXmlStreamWriter>

#include <algorithm>

namespace webdb {

namespace {
// The envelope declares these namespaces under fixed prefixes. The xsi:type values are plain text
// such as "xsd:int", so the xsd prefix has to stay declared under exactly that name.
const QString kEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kMask = QStringLiteral("********");
const QString kFirewall = QStringLiteral("Error, can't load WSDL site, check firewall settings");

// With an empty folder the bare file name is returned, which resolves against the working
// directory.
QString join_path(const QString &dir, const QString &name)
{
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

// Every text under the node, for a fault's detail.
QString all_text(const XmlNode &n)
{
    // Depth first: the node's own text comes first, then each child's. Every level trims its
    // result, so text "a" with a child text " b " gives "ab".
    QString s = n.text;
    for (const XmlNode &c : n.children)
        s += all_text(c);
    return s.trimmed();
}

QString fault_text(const XmlNode &fault)
{
    // Gives four labelled lines separated by CRLF; the detail line flattens the whole detail
    // subtree.
    return QStringLiteral("FaultCode:   ") + fault.child_text(QStringLiteral("faultcode")) + QStringLiteral("\r\n") +
           QStringLiteral("FaultActor:  ") + fault.child_text(QStringLiteral("faultactor")) + QStringLiteral("\r\n") +
           QStringLiteral("FaultString: ") + fault.child_text(QStringLiteral("faultstring")) + QStringLiteral("\r\n") +
           QStringLiteral("FaultDetail: ") + all_text(fault.child(QStringLiteral("detail")));
}

bool append_lines(const QString &path, const QStringList &lines)
{
    // Opening with WriteOnly | Append creates the file if needed. All lines go in one write, and
    // the result is false on a failed open or a short write.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray out;
    for (const QString &l : lines)
        out += l.toUtf8() + "\r\n";
    return f.write(out) == out.size();
}
} // namespace

QString web_service_endpoint() { return QStringLiteral("https://api.radioreference.com/soap2/"); }
QString local_default_address() { return QStringLiteral("http://127.0.0.1:9000/soap2/"); }
QString web_service_site_name() { return QStringLiteral("RadioReference.com"); }

bool valid_location_address(const QString &text, QString *normalised)
{
    // Accepts only http or https with a host, no user info, no query and no fragment. The
    // normalised form always ends in '/', so callers can append "index.php" or "?wsdl..."
    // directly.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const bool ok = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() &&
                    (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                    !url.hasQuery() && !url.hasFragment();
    if (ok && normalised) {
        QString s = url.toString();
        if (!s.endsWith(QLatin1Char('/')))
            s += QLatin1Char('/');
        *normalised = s;
    }
    return ok;
}

Client::Client(SettingsStore *settings, QObject *parent) : QObject(parent), m_settings(settings) {}

Client::~Client() = default;

void Client::set_login_defaults()
{
    // Location index 0 is the public endpoint. description_cache_path treats only index 1 as the
    // local one.
    login = LoginRecord{QString(), QString(), QString(), QStringLiteral("90271")};
    location = Location{0, web_service_endpoint()};
}

QString Client::app_key() const { return m_key; }

QString Client::no_key_text() const
{
    return m_settings ? no_app_key_text(*m_settings) : QStringLiteral("No application key for the web database.");
}

QString Client::description_cache_path() const
{
    // Each kind of location has its own cache file, so switching location never overwrites the
    // other's cached copy.
    return join_path(soap_folder, location.index == 1 ? QStringLiteral("Local.wsdl") : QStringLiteral("RR_Soap.wsdl"));
}

QString Client::soap_log_path() const { return join_path(documents_folder, QStringLiteral("soaplog.txt")); }
QString Client::fault_log_path() const { return join_path(soap_folder, QStringLiteral("faultlog.txt")); }

QString Client::mask(const QString &text) const
{
    QString s = text;
    // An empty secret is skipped, because replacing an empty string would insert the mask at every
    // position.
    for (const QString &secret : {password, m_key}) {
        if (secret.isEmpty())
            continue;
        s.replace(secret, kMask);
        // XML output writes characters such as & and < as entities, so the escaped form is masked
        // as well. toHtmlEscaped leaves apostrophes alone, which is why &apos; is added here.
        QString escaped = secret.toHtmlEscaped();
        escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
        if (escaped != secret)
            s.replace(escaped, kMask);
    }
    return s;
}

void Client::soap_log(const QString &text)
{
    if (!debug || documents_folder.isEmpty())
        return;
    // Each entry is preceded by a line holding a single space.
    append_lines(soap_log_path(), {QStringLiteral(" "), mask(text)});
}

void Client::delete_soap_log() { QFile::remove(soap_log_path()); }

void Client::set_busy(bool b)
{
    // busyChanged is emitted only when the state actually changes.
    if (m_busy == b)
        return;
    m_busy = b;
    emit busyChanged(b);
}

http::Reply Client::wait_for(const http::Request &req)
{
    http::Reply out;
    // The reply callback and the guard timer both end the nested loop, and whichever comes first
    // decides the result.
    bool done = false;
    QEventLoop loop;
    {
        QObject context; // its end aborts an exchange still running
        http::send(req, &context, [&](const http::Reply &r) {
            out = r;
            done = true;
            loop.quit();
        });
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The timer never runs shorter than http::kMinTimeoutMs, whatever the request asks for.
        guard.start(std::max(req.timeout_ms, http::kMinTimeoutMs));
        // A callback that ran during send has already called quit, and a quit before exec would
        // not end a later exec, so the loop is skipped.
        if (!done)
            loop.exec();
    }
    // Only the guard ended the loop, so a timed-out reply is built in place of whatever was
    // received.
    if (!done) {
        out = http::Reply();
        out.timed_out = true;
        out.error = QStringLiteral("no answer in time");
    }
    return out;
}

// Reports only whether anything answered at the address, whatever the HTTP status. cut_large lets
// an oversized reply still count as an answer. An invalid address returns false without setting
// m_message.
bool Client::probe_location()
{
    m_message.clear();
    if (m_busy) {
        m_message = QStringLiteral("The web database is still answering the previous request.");
        return false;
    }
    QString base;
    if (!valid_location_address(location.address, &base))
        return false;
    http::Request req;
    req.url = QUrl(base);
    req.timeout_ms = timing::reply_ms(timeout_ms);
    req.max_bytes = max_reply_bytes;
    req.cut_large = true;
    set_busy(true);
    const http::Reply r = wait_for(req);
    set_busy(false);
    return r.answered;
}

bool Client::init_soap()
{
    m_message.clear();
    m_key_missing = false;
    if (m_busy) {
        m_message = QStringLiteral("The web database is still answering the previous request.");
        return false;
    }
    // Cleared before any check, so after a failed init call fails in select_operation instead of
    // using an older description.
    m_desc = ServiceDescription();
    m_current = CurrentOperation();
    if (m_settings)
        m_settings->sync(); // a key just written into the file by hand counts
    // An empty key stops init here, before any address check or network traffic.
    m_key = m_settings ? read_app_key(*m_settings) : QString();
    m_key_missing = m_key.isEmpty();
    soap_log(QStringLiteral("INITSOAP"));
    if (m_key_missing) {
        m_message = no_key_text();
        return false;
    }
    QString base;
    if (!valid_location_address(location.address, &base)) {
        m_message = QStringLiteral("The database address is not an http or https address: %1").arg(location.address);
        return false;
    }
    const QString cache = description_cache_path();
    soap_log((location.index == 1 ? QStringLiteral("INITSOAP2 ") : QStringLiteral("INITSOAP1 ")) + cache);
    // With a normalised base B and interface version V, this requests B followed by "?wsdl&v=" and
    // V.
    const QString address = base + QStringLiteral("?wsdl&v=") + interface_version;
    soap_log(QStringLiteral("INITSOAP6 FILE DOES NOT EXIST") + address);
    soap_log(QStringLiteral("INITSOAP CALL GETSOURCE"));

    http::Request req;
    req.url = QUrl(address);
    req.user = username;
    req.password = password;
    req.timeout_ms = timing::reply_ms(timeout_ms);
    req.max_bytes = max_reply_bytes;
    set_busy(true);
    const http::Reply r = wait_for(req);
    set_busy(false);
    if (!r.ok) {
        soap_log(QStringLiteral("ERROR: GET WSDL SOURCE FALSE! ") + r.error);
        // "Can not connect" is used only when nothing answered at all; timeouts and oversized
        // replies report the reply's own error text.
        const QString why = !r.answered && !r.timed_out && !r.too_large
                                ? QStringLiteral("Error, Can not connect to server.")
                                : QStringLiteral("HTTP connect error: ") + r.error;
        m_message = why + QLatin1Char('\n') + kFirewall;
        return false;
    }
    // The raw text is kept even if it then fails to parse.
    m_fetched = r.body;
    soap_log(QStringLiteral("INITSOAP GET WSDL SOURCE:") + QString::fromUtf8(r.body));
    DescriptionParse parsed = parse_description(r.body);
    if (!parsed.ok) {
        soap_log(QStringLiteral("PARSEWSDL ERRORS: ") + parsed.error);
        m_message = QStringLiteral("Error, the service description can't be read: ") + parsed.error +
                    QLatin1Char('\n') + kFirewall;
        return false;
    }
    // Only a description that parsed replaces the cached copy, and in one step.
    QDir().mkpath(soap_folder);
    QSaveFile f(cache);
    // A failed save is only logged: init still succeeds with the description it parsed.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body + "\r\n") < 0 || !f.commit())
        soap_log(QStringLiteral("INITSOAP6 ERROR SAVING: ") + f.errorString());
    m_desc = parsed.model;
    // Gaps do not fail init: it returns true with m_message set, so callers should read m_message
    // even on success.
    if (!parsed.missing.isEmpty()) {
        m_message = QStringLiteral("ParseWSDL: the service description lacks\n") + parsed.missing.join(QLatin1Char('\n'));
        soap_log(QStringLiteral("PARSEWSDL ERRORS: ") + parsed.missing.join(QStringLiteral("; ")));
    }
    soap_log(QStringLiteral("PARSEWSDL EXIT"));
    return true;
}

QByteArray Client::envelope(const QList<Param> &params, bool namespace_slash, bool masked) const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(kEncNs, QStringLiteral("SOAP-ENC"));
    w.writeNamespace(kXsiNs, QStringLiteral("xsi"));
    w.writeNamespace(kXsdNs, QStringLiteral("xsd"));
    w.writeStartElement(kEnvNs, QStringLiteral("Envelope"));
    // The binding's input encodingStyle is used when present; otherwise the standard SOAP encoding
    // namespace is.
    const QString style = m_current.binding.input.encoding_style.isEmpty() ? kEncNs
                                                                            : m_current.binding.input.encoding_style;
    w.writeAttribute(kEnvNs, QStringLiteral("encodingStyle"), style);
    w.writeStartElement(kEnvNs, QStringLiteral("Body"));
    // namespace_slash appends '/' to the target namespace, so the caller decides which form the
    // method element is qualified with.
    const QString ns = m_desc.target_namespace + (namespace_slash ? QStringLiteral("/") : QString());
    w.writeNamespace(ns, QStringLiteral("ns1"));
    // The method element is named after the local part of the input message, and it alone carries
    // the ns1 namespace. The parameters and authInfo below it are unqualified.
    w.writeStartElement(ns, m_current.method_name());
    auto simple = [&](const QString &name, const QString &type, const QString &value) {
        w.writeStartElement(name);
        w.writeAttribute(kXsiNs, QStringLiteral("type"), type);
        w.writeCharacters(value);
        w.writeEndElement();
    };
    for (const Param &p : params)
        simple(p.name,
               p.kind == Param::Int      ? QStringLiteral("xsd:int")
               : p.kind == Param::Double ? QStringLiteral("xsd:double")
                                         : QStringLiteral("xsd:string"),
               p.value);
    // authInfo always follows the caller's parameters, with four fields. With masked set, the
    // password and key become kMask, which gives the copy used for logging.
    w.writeStartElement(QStringLiteral("authInfo"));
    simple(QStringLiteral("username"), QStringLiteral("xsd:string"), username);
    simple(QStringLiteral("password"), QStringLiteral("xsd:string"), masked ? kMask : password);
    simple(QStringLiteral("appKey"), QStringLiteral("xsd:string"), masked ? kMask : m_key);
    simple(QStringLiteral("version"), QStringLiteral("xsd:string"), interface_version);
    w.writeEndElement(); // authInfo
    w.writeEndElement(); // method
    w.writeEndElement(); // Body
    w.writeEndElement(); // Envelope
    w.writeEndDocument();
    return out;
}

void Client::write_fault_log(const QByteArray &masked_envelope)
{
    // Nothing is written without a soap folder. The envelope passes through mask again, which also
    // catches any secret that appears in the caller's parameters.
    if (soap_folder.isEmpty())
        return;
    const QDateTime t = timing::now();
    append_lines(fault_log_path(),
                 {t.toString(QStringLiteral("MM-dd-yyyy/HH:mm:ss")),
                  QStringLiteral("Application: ") + QString::number(application_number),
                  QStringLiteral("Key:") + kMask,
                  QStringLiteral("USer:") + username,
                  QStringLiteral("PW:") + kMask,
                  QStringLiteral("Version:") + interface_version,
                  mask(QString::fromUtf8(masked_envelope))});
}

Client::Answer Client::call(int index, const QList<Param> &params, bool namespace_slash)
{
    Answer a;
    m_message.clear();
    if (m_busy) {
        m_message = QStringLiteral("The web database is still answering the previous request.");
        return a;
    }
    // select_operation fills m_current.name even when it fails. The name is empty only for an
    // index outside the table, so the number is shown instead.
    if (!select_operation(m_desc, index, m_current)) {
        m_message = QStringLiteral("The service description has no operation \"%1\"; nothing was sent.")
                        .arg(m_current.name.isEmpty() ? QString::number(index) : m_current.name);
        return a;
    }
    QString base;
    if (!valid_location_address(location.address, &base)) {
        m_message = QStringLiteral("The database address is not an http or https address: %1").arg(location.address);
        return a;
    }
    if (m_key.isEmpty()) {
        m_message = no_key_text();
        return a;
    }
    // Two envelopes are built: the masked one goes to the logs, the real one goes to the network.
    const QByteArray logged = envelope(params, namespace_slash, true);
    http::Request req;
    // base already ends with '/', so the script name is appended directly.
    req.url = QUrl(base + QStringLiteral("index.php"));
    req.post = true;
    req.body = envelope(params, namespace_slash, false);
    req.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                   {"SOAPAction", '"' + m_current.binding.soap_action.toUtf8() + '"'}};
    req.timeout_ms = timing::reply_ms(timeout_ms);
    req.max_bytes = max_reply_bytes;
    soap_log(QStringLiteral("SET_HTTP"));
    soap_log(QStringLiteral("SET_HTTP1 ") + m_current.binding.soap_action);
    soap_log(QStringLiteral("SET_HTTP2 ") + req.url.toString());
    soap_log(QStringLiteral("SET_HTTP REQUEST:") + QString::fromUtf8(logged));
    set_busy(true);
    const http::Reply r = wait_for(req);
    set_busy(false);
    soap_log(QStringLiteral("SET_HTTP1 ") + QString::number(r.status));

    if (r.timed_out) {
        soap_log(QStringLiteral("SET_HTTP ERROR ") + r.error);
        // Integer division: a timeout_ms of 2500 is shown as 2 s.
        m_message = QStringLiteral("Error, the web service did not answer within %1 s.").arg(timeout_ms / 1000);
        return a;
    }
    if (!r.answered || r.too_large) {
        soap_log(QStringLiteral("SET_HTTP ERROR ") + r.error);
        m_message = QStringLiteral("Error, Can not connect to server. (%1)").arg(r.error);
        return a;
    }
    soap_log(QStringLiteral("SET_HTTP RESPONSE:") + QString::fromUtf8(r.body));
    // Parsing is capped at max_reply_bytes, the same limit as the download.
    const XmlParse xml = xmltree::parse(r.body, max_reply_bytes);
    const XmlNode *body = xml.ok && xml.root.name == QLatin1String("Envelope") ? &xml.root.child(QStringLiteral("Body"))
                                                                              : nullptr;
    if (!body || body->is_null() || body->children.isEmpty()) {
        soap_log(QStringLiteral("SET_HTTP ERROR ") + (xml.ok ? QStringLiteral("no SOAP body") : xml.error));
        m_message = QStringLiteral("Error, the web service sent no SOAP answer (HTTP status %1).").arg(r.status);
        return a;
    }
    const XmlNode &first = body->children.first();
    // Checked before the HTTP status, so a fault sent with an error status is reported with its
    // fault text rather than a bare status code.
    if (first.name == QLatin1String("Fault")) {
        m_message = mask(fault_text(first));
        soap_log(QStringLiteral("SET_HTTP ERROR Data:") + QString::fromUtf8(logged));
        write_fault_log(logged);
        return a;
    }
    if (!r.ok) {
        m_message = QStringLiteral("Error, the web service sent no SOAP answer (HTTP status %1).").arg(r.status);
        return a;
    }
    // The first body element has to match the local part of the output message named in the port
    // type.
    if (first.name != m_current.response_name()) {
        m_message = QStringLiteral("Unexpected Return:") + first.name + QStringLiteral(" - ") + m_current.name;
        return a;
    }
    a.ok = true;
    a.response = first;
    // An empty response element still counts as ok, with a default result.
    if (!first.children.isEmpty()) {
        a.result = first.children.first();
        a.nil = a.result.nil;
    }
    return a;
}

} // namespace webdb
