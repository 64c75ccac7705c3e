#include "platform/audio_capture.h"

namespace audio {

Format format_for_rate(int rate)
{
    Format f;
    f.rate = rate;
    f.bits = rate <= 8000 ? 8 : 16;
    f.channels = 1;
    return f;
}

} // namespace audio
