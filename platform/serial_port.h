#pragma once
#include <QObject>
#include <QString>

class QSerialPort;
class SettingsStore;

// The serial line every serial window talks through: a port number 1..99, line
// settings such as "57600,n,8,1", a receive threshold and text in and out.
//
// Port numbers and devices. A number is turned into a device when the port
// opens, in this order:
//   1. the setting "comdevice<n>" of the settings store given with set_store()
//      (for example comdevice3 = "/dev/ttyUSB0", or a pseudo-terminal in tests);
//   2. on Windows "COM<n>";
//   3. elsewhere the n-th serial device of this machine, the devices taken in
//      the order of their paths (QSerialPortInfo). A number beyond the list has
//      no device and opens with serial::kNoSuchPort.
//
// Receiving. input() returns and removes everything received so far. With a
// receive threshold above 0 the port emits received() whenever new data has
// come and at least that many characters wait; with 0 it emits nothing, and the
// caller polls with wait_for_input() and input().
namespace serial {

// Error numbers of a failed open, as the windows report them.
constexpr int kNoError = 0;
constexpr int kNoSuchPort = 8002;   // no device for the number, or it does not exist
constexpr int kPortInUse = 8005;    // already open here, or held by another program
constexpr int kDeviceFailed = 8010; // the device exists but can't be used
constexpr int kBadSettings = 8015;  // line settings the device refuses

// "Serial port is not available or used by other software." for kNoSuchPort and
// kPortInUse; the bare number for any other error from 8001 on; empty for 0.
QString open_error_text(int error);

// The device port `n` stands for (rules above); empty when it has none.
QString device_for_port(int n, const SettingsStore *store);

// "57600,n,8,1" for 57600.
QString line_settings(int baud);
// The speed of a line settings text; 0 unless it reads "<speed>,n,8,1" with a
// speed of 300..921600.
int parse_line_settings(const QString &settings);

} // namespace serial

class SerialPort : public QObject
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // Where "comdevice<n>" is looked up; nullptr for the defaults only.
    void set_store(const SettingsStore *store) { m_store = store; }

    void set_comm_port(int n) { m_port_number = n; }
    int comm_port() const { return m_port_number; }
    // False (and nothing changed) for a text parse_line_settings refuses.
    bool set_settings(const QString &settings);
    QString settings() const { return serial::line_settings(m_baud); }
    int baud() const { return m_baud; }
    void set_rthreshold(int n) { m_threshold = n < 0 ? 0 : n; }
    int rthreshold() const { return m_threshold; }

    // Opens the current port number with the current settings; an error number
    // of the serial namespace, kNoError when the port is open.
    int open();
    void close();
    bool is_open() const;
    // Device of the port while it is open, else the one it would open.
    QString device() const;

    // Writes the text (8-bit); false when the port is closed or refuses it.
    bool output(const QString &text);
    // Everything received so far, removed from the port.
    QString input();
    int in_buffer_count() const;
    void discard_input() { (void)input(); }

    // Waits up to `msecs` for new data. With run_events the program's events run
    // meanwhile; without, nothing else runs and received() is not emitted (the
    // caller is the one gathering). True when data is waiting.
    bool wait_for_input(int msecs, bool run_events);

signals:
    // New data has arrived and the receive threshold is reached.
    void received();

private:
    void on_ready_read();

    QSerialPort *m_port;
    const SettingsStore *m_store = nullptr;
    int m_port_number = 1;
    int m_baud = 9600;
    int m_threshold = 0;
    bool m_blocking_wait = false;
    QString m_device;
};
