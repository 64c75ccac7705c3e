#pragma once
#include "webdb_client/service_description.h"
#include "webdb_client/webdb_tables.h"
#include "webdb_client/xml_tree.h"

#include <QObject>
#include <QString>

class SettingsStore;

namespace http {
struct Reply;
struct Request;
} // namespace http

// The client of the web database's SOAP service: it fetches the service
// description, builds SOAP 1.1 requests for the operations, reads the answers
// into the result tables and keeps the fault and debug logs. Plain code: it
// shows nothing; a call answers true or false and leaves in message() the
// text the window shows (empty when there is nothing to say).
//
// Each call waits for its answer in a local event loop, so the window keeps
// running; while a call waits the client is busy and refuses another one.
namespace webdb {

// Where the client talks to: 0 the web service, 1 a local server with the
// same interface. The address is the service's base address, ending in "/".
struct Location
{
    int index = 0;
    QString address;
};

// The web service's SOAP endpoint and the local default (loopback, port 9000).
QString web_service_endpoint();
QString local_default_address();
// Site name shown for the web service.
QString web_service_site_name();

// True when the text is an http or https address with a host. *normalised
// gets it with a closing "/" added when it lacks one.
bool valid_location_address(const QString &text, QString *normalised = nullptr);

// The last log-in, written by the import window; the client does not read it.
struct LoginRecord
{
    QString reserved, username, password, zipcode;
};

// One parameter of an operation, before authInfo.
struct Param
{
    enum Kind { Int, Double, Text } kind = Int;
    QString name;
    QString value;
    static Param i32(const QString &n, qint64 v) { return {Int, n, QString::number(v)}; }
    static Param dbl(const QString &n, double v) { return {Double, n, QString::number(v, 'g', 15)}; }
    static Param text(const QString &n, const QString &v) { return {Text, n, v}; }
};

class Client : public QObject
{
    Q_OBJECT
public:
    // `settings` holds the application key (value "appkey" of the web
    // database settings); it may be null only for tests of the offline parts.
    explicit Client(SettingsStore *settings, QObject *parent = nullptr);
    ~Client() override;

    // Client state, set by the import window and the location dialog.
    Location location{0, web_service_endpoint()};
    QString username;
    QString password;
    QString zipcode;
    LoginRecord login;
    QString soap_folder;      // the cache files and faultlog.txt
    QString documents_folder; // soaplog.txt
    bool debug = false;       // write soaplog.txt
    int application_number = 330;
    QString interface_version = QStringLiteral("4");
    int timeout_ms = 30000;   // one call, before scaling by the timing layer
    qint64 max_reply_bytes = xmltree::kMaxBytes;

    // The web service and an empty account, ZIP code "90271".
    void set_login_defaults();

    // Fetches and parses the service description of the current location
    // and writes its cache file. False when no description could be had
    // (the model is then empty and the cache file untouched).
    bool init_soap();
    QString description_cache_path() const;
    // A plain GET of the location's address (its answer dropped): true when
    // the server answered at all. How a local server is checked at log-in.
    bool probe_location();
    const ServiceDescription &description() const { return m_desc; }
    const CurrentOperation &current_operation() const { return m_current; }
    QByteArray fetched_text() const { return m_fetched; }
    void set_fetched_text(const QByteArray &t) { m_fetched = t; }

    // Text for the window after the last call; empty when all went well.
    QString message() const { return m_message; }
    bool busy() const { return m_busy; }
    // The last init_soap found no application key in the settings.
    bool app_key_missing() const { return m_key_missing; }

    // The result tables.
    Tables tables;

    // Operations at log-in.
    bool ws_getUserData();
    bool ws_getTrsType(qint32 id);
    bool ws_getTrsFlavor(qint32 id);
    bool ws_getTrsVoice(qint32 id);
    bool ws_getMode(qint32 mode);
    bool ws_getTag(qint32 id);
    // Geography, agencies and frequencies.
    bool ws_getCountryInfo(qint32 coid);
    bool ws_getStateInfo(qint32 stid);
    bool ws_getCountyInfo(qint32 ctid);
    bool ws_getAgencyInfo(qint32 aid);
    bool ws_getSubcatFreqs(qint32 scid);
    bool ws_getZipcodeInfo(qint32 zip);
    // Trunk systems.
    bool ws_getTrsDetails(qint32 sid);
    bool ws_getTrsSites(qint32 sid);
    bool ws_getTrsTalkgroupCats(qint32 sid);
    bool ws_getTrsTalkgroups(int category, qint32 sid, qint32 tgCid, qint32 tgTag, qint32 tgDec);

    // Debug log: appends " " and the text (secrets masked) while debug is on.
    void soap_log(const QString &text);
    // Deletes soaplog.txt; the window then says "Log file deleted.".
    void delete_soap_log();
    QString soap_log_path() const;
    QString fault_log_path() const;
    // The text with the password and the application key blotted out.
    QString mask(const QString &text) const;

signals:
    void busyChanged(bool busy);

private:
    struct Answer
    {
        bool ok = false;
        XmlNode response; // the body's first element
        XmlNode result;   // its first child
        bool nil = true;
    };
    Answer call(int index, const QList<Param> &params, bool namespace_slash = false);
    // A list operation: empties the table, calls, reads every item of the result.
    template <typename T, typename Read>
    bool list_operation(int index, const QList<Param> &params, QList<T> &table, Read read);
    http::Reply wait_for(const http::Request &req);
    void set_busy(bool b);
    QByteArray envelope(const QList<Param> &params, bool namespace_slash, bool masked) const;
    void write_fault_log(const QByteArray &masked_envelope);
    QString app_key() const;
    QString no_key_text() const;

    SettingsStore *m_settings;
    ServiceDescription m_desc;
    CurrentOperation m_current;
    QByteArray m_fetched;
    QString m_message;
    QString m_key;
    bool m_busy = false;
    bool m_key_missing = false;
};

} // namespace webdb
