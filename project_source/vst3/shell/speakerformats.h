// The kernel's channel-format numbers for the host's speaker arrangements and channel counts.
#pragma once

#include "pluginstructures.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdint>
#include <iterator>

namespace Steinberg::Vst::Tessel
{

// The format of a main-bus speaker arrangement; 0 for an arrangement the kernel has no number for.
constexpr int32_t channelFormatOf(SpeakerArrangement arrangement) noexcept
{
    using namespace SpeakerArr;
    // Formats 3 to 14, in order.
    constexpr SpeakerArrangement fromThree[] = {k30Cine,  k31Cine, k40Music, k50,     k51,      k60Music,
                                                k61Music, k70Cine, k70Music, k71Cine, k71Music, k71Proximity};
    if (arrangement == kMono)
        return kChannelFormatMono;
    if (arrangement == kStereo)
        return kChannelFormatStereo;
    for (int32_t index = 0; index < static_cast<int32_t>(std::size(fromThree)); ++index)
        if (fromThree[index] == arrangement)
            return index + 3;
    return kChannelFormatNone;
}

// The format of a side chain with this many channels; 0 for a count without one.
constexpr int32_t auxChannelFormatOf(uint32_t channels) noexcept
{
    constexpr int32_t byCount[] = {0, 1, 2, 3, 5, 6, 7, 9, 13, 15, 17, 19, 22, 24, 25};
    if (channels < std::size(byCount))
        return byCount[channels];
    return channels == 24 ? 26 : 0;
}

} // namespace Steinberg::Vst::Tessel
