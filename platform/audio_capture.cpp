/*
 * Records mono PCM from the machine's default sound input through Qt Multimedia. format_for_rate
 * picks the sample layout for a rate. make_system_capture hands out a SystemCapture, which opens a
 * QAudioSource in pull mode and returns its recorded bytes on each take. take gives data only
 * after start succeeded; stop and the destructor release the source.
 */
#include "platform/audio_capture.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace audio {

Format format_for_rate(int rate)
{
    Format f;
    f.rate = rate;
    // Rates up to 8000 Hz get 8 bits, higher ones 16: 8000 Hz records 8000 bytes a second, 11025
    // Hz records 22050.
    f.bits = rate <= 8000 ? 8 : 16;
    f.channels = 1;
    return f;
}

namespace {

class SystemCapture : public CaptureDevice
{
public:
    bool start(const Format &format, QString *error) override
    {
        // A second start drops the source opened by the first one before opening a new one.
        stop();
        const QAudioDevice dev = QMediaDevices::defaultAudioInput();
        if (dev.isNull()) {
            *error = QStringLiteral("no sound input on this machine");
            return false;
        }
        QAudioFormat f;
        f.setSampleRate(format.rate);
        f.setChannelCount(format.channels);
        // Eight bits map to unsigned samples and anything else to signed 16-bit, matching the two
        // layouts Format allows.
        f.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!dev.isFormatSupported(f)) {
            *error = QStringLiteral("the sound input does not record %1 Hz, %2 bits mono").arg(format.rate).arg(format.bits);
            return false;
        }
        m_source = std::make_unique<QAudioSource>(dev, f);
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            *error = QStringLiteral("the sound input could not be started");
            m_source.reset();
            m_io = nullptr;
            return false;
        }
        return true;
    }
    // Without a started source this returns an empty array rather than failing.
    QByteArray take() override { return m_io ? m_io->readAll() : QByteArray(); }
    void stop() override
    {
        if (m_source)
            m_source->stop();
        m_source.reset();
        // The device handed out by start belongs to the source, so it is cleared together with it
        // and take stops reading.
        m_io = nullptr;
    }
    ~SystemCapture() override { stop(); }

private:
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_io = nullptr;
};

} // namespace

std::unique_ptr<CaptureDevice> make_system_capture() { return std::make_unique<SystemCapture>(); }

} // namespace audio
