/*
 * Maps port numbers to devices and parses line settings, then wraps QSerialPort in SerialPort.
 * Open resolves the number to a device only at that moment and applies the stored speed with 8
 * data bits, no parity, one stop bit and no flow control. It turns QSerialPort's errors into
 * serial's numbers. Text goes out and comes in through cp1252. Data arriving is either signalled
 * through received() once the threshold is met, or polled with wait_for_input. m_blocking_wait
 * keeps the signal quiet during a blocking wait.
 */
#include "platform/serial_port.h"

#include "platform/settings_store.h"
#include "platform/textfile.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace {

// The machine's serial devices, listed at most every two seconds: an
// autodetect asks for 99 numbers in a row.
QStringList machine_ports()
{
    static QStringList cached;
    static QElapsedTimer age;
    // An invalid timer means the first call; after that the list is rebuilt only once it is older
    // than 2000 ms. Sorting by path keeps number n on the same device while the machine's devices
    // stay the same.
    if (!age.isValid() || age.elapsed() > 2000) {
        cached.clear();
        const auto infos = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &info : infos)
            cached << info.systemLocation();
        std::sort(cached.begin(), cached.end());
        age.start();
    }
    return cached;
}

} // namespace

namespace serial {

QString open_error_text(int error)
{
    if (error == kNoSuchPort || error == kPortInUse)
        return QStringLiteral("Serial port is not available or used by other software.");
    // Numbers from 8001 up other than the two above come back as their digits; anything below,
    // kNoError included, gives empty text.
    if (error >= 8001)
        return QString::number(error);
    return QString();
}

QString device_for_port(int n, const SettingsStore *store)
{
    if (n < 1 || n > 99)
        return QString();
    if (store) {
        // The default "x" loses its last character in read_text, as every stored value does. A
        // missing setting therefore reads as empty and falls through to the platform rule.
        const QString mapped = store->get_setting(QStringLiteral("comdevice%1").arg(n), QStringLiteral("x")).trimmed();
        if (!mapped.isEmpty())
            return mapped;
    }
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    const QStringList ports = machine_ports();
    // Port 1 is the first path in sorted order; a number past the end of the list has no device.
    return n <= ports.size() ? ports.at(n - 1) : QString();
#endif
}

QString line_settings(int baud)
{
    return QString::number(baud) + QStringLiteral(",n,8,1");
}

int parse_line_settings(const QString &settings)
{
    // For example, " 57600, N ,8,1" gives 57600, because each part is trimmed and the parity
    // letter ignores case; "57600,n,8" has three parts and gives 0.
    const QStringList parts = settings.trimmed().split(QLatin1Char(','));
    if (parts.size() != 4)
        return 0;
    if (parts.at(1).trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0
        || parts.at(2).trimmed() != QLatin1String("8") || parts.at(3).trimmed() != QLatin1String("1"))
        return 0;
    bool ok = false;
    const int baud = parts.at(0).trimmed().toInt(&ok);
    return ok && baud >= 300 && baud <= 921600 ? baud : 0;
}

} // namespace serial

SerialPort::SerialPort(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialPort::on_ready_read);
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::set_settings(const QString &settings)
{
    const int baud = serial::parse_line_settings(settings);
    if (baud == 0)
        return false;
    // A closed port keeps the speed for its next open; an open one takes it at once.
    m_baud = baud;
    if (m_port->isOpen())
        m_port->setBaudRate(baud);
    return true;
}

QString SerialPort::device() const
{
    // While open, the device actually opened is reported, even if the store's mapping or the
    // device list has changed since.
    return m_port->isOpen() ? m_device : serial::device_for_port(m_port_number, m_store);
}

int SerialPort::open()
{
    // Opening an already open port reports kPortInUse, the same number as a port held by another
    // program.
    if (m_port->isOpen())
        return serial::kPortInUse;
    const QString dev = serial::device_for_port(m_port_number, m_store);
    if (dev.isEmpty())
        return serial::kNoSuchPort;
#ifndef Q_OS_WIN
    // A mapped or listed path that no longer exists is reported as missing before any open is
    // tried.
    if (!QFileInfo::exists(dev))
        return serial::kNoSuchPort;
#endif
    m_port->setPortName(dev);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const auto err = m_port->error();
        // The error is read first, then cleared, so the next open does not start from a stale
        // error.
        m_port->clearError();
        switch (err) {
        case QSerialPort::DeviceNotFoundError:
            return serial::kNoSuchPort;
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return serial::kPortInUse;
        default:
            return serial::kDeviceFailed;
        }
    }
    if (!m_port->setBaudRate(m_baud) || !m_port->setDataBits(QSerialPort::Data8)
        || !m_port->setParity(QSerialPort::NoParity) || !m_port->setStopBits(QSerialPort::OneStop)
        || !m_port->setFlowControl(QSerialPort::NoFlowControl)) {
        // A device that refuses any one of the line settings is closed again, so a failed open
        // never leaves the port open.
        m_port->close();
        m_port->clearError();
        return serial::kBadSettings;
    }
    m_device = dev;
    return serial::kNoError;
}

void SerialPort::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
    m_device.clear();
}

bool SerialPort::is_open() const { return m_port->isOpen(); }

bool SerialPort::output(const QString &text)
{
    if (!m_port->isOpen())
        return false;
    const QByteArray bytes = to_cp1252(text);
    // Only a write of every encoded byte counts as success; the comparison is against the cp1252
    // bytes, not the text's length.
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Push it out now: callers may wait without running events.
    m_port->flush();
    return true;
}

QString SerialPort::input()
{
    if (!m_port->isOpen())
        return QString();
    return from_cp1252(m_port->readAll());
}

int SerialPort::in_buffer_count() const
{
    return m_port->isOpen() ? static_cast<int>(m_port->bytesAvailable()) : 0;
}

bool SerialPort::wait_for_input(int msecs, bool run_events)
{
    if (!m_port->isOpen())
        return false;
    // Data already waiting answers true at once, even when msecs is 0.
    if (m_port->bytesAvailable() > 0)
        return true;
    if (msecs <= 0)
        return false;
    if (!run_events) {
        // waitForReadyRead emits readyRead itself; a receive event from inside
        // the gathering loop would start a second dispatch of the same reply.
        const bool outer = !m_blocking_wait;
        m_blocking_wait = true;
        // The bytesAvailable check also catches data that arrived even though waitForReadyRead
        // returned false.
        const bool got = m_port->waitForReadyRead(msecs) || m_port->bytesAvailable() > 0;
        if (outer)
            m_blocking_wait = false;
        return got;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The timer or any readyRead ends the loop. on_ready_read is connected first, so received()
    // handlers may already have read the data; the answer is therefore taken from what is still
    // waiting.
    connect(m_port, &QSerialPort::readyRead, &loop, &QEventLoop::quit);
    timer.start(msecs);
    loop.exec();
    return m_port->bytesAvailable() > 0;
}

void SerialPort::on_ready_read()
{
    // With a threshold of 5, a readyRead leaving 3 bytes waiting emits nothing, and a later one
    // bringing the count to 5 or more emits. A threshold of 0 never emits.
    if (m_threshold > 0 && !m_blocking_wait && m_port->bytesAvailable() >= m_threshold)
        emit received();
}
