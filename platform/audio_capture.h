#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// Sound input for the recorder: a capture device that records mono PCM in a
// chosen format and hands out what it has recorded so far. The real one runs
// on the machine's default sound input; tests put a scripted one in place.
namespace audio {

struct Format
{
    int rate = 11025;
    int bits = 16; // 8 (unsigned) or 16 (signed, little-endian)
    int channels = 1;
    int bytes_per_sec() const { return rate * bits / 8 * channels; }
    int block_align() const { return bits / 8 * channels; }
};

// 6000 and 8000 Hz record 8 bits, the higher rates 16 bits; always mono.
Format format_for_rate(int rate);

class CaptureDevice
{
public:
    virtual ~CaptureDevice() = default;
    // Starts recording; false with a reason when there is no input or it
    // refuses the format.
    virtual bool start(const Format &format, QString *error) = 0;
    // The samples recorded since the last call.
    virtual QByteArray take() = 0;
    virtual void stop() = 0;
};

// The default sound input of this machine (Qt Multimedia).
std::unique_ptr<CaptureDevice> make_system_capture();

} // namespace audio
