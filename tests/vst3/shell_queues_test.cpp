// The queues the kernel reads during a block: sample-accurate parameter points and MIDI events.
#include "speakerformats.h"
#include "vst3queues.h"

#include "vst3host/eventlist.h"
#include "vst3host/parameterchanges.h"

#include "idlekernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Tessel;

// A kernel that records the MIDI messages handed to it.
class RecordingKernel final : public IdleKernel
{
public:
    // Each event is copied, so the recorded fields survive after the queue moves on.
    bool handleMidiEvent(MidiEventInfo& event) override
    {
        events.push_back(event);
        return true;
    }

    std::vector<MidiEventInfo> events;
};

// Every value the queue hands out over one block, by sample offset.
std::vector<std::pair<int32_t, double>> drain(VSTParamUpdateQueue& queue, int32_t blockSize)
{
    std::vector<std::pair<int32_t, double>> delivered;
    // Polls `nextValue` once for each sample offset and keeps only the offsets where a value was
    // handed out.
    for (int32_t offset = 0; offset < blockSize; ++offset)
    {
        double value = 0.0;
        if (queue.nextValue(value))
            delivered.emplace_back(offset, value);
    }
    return delivered;
}

TEST(ParamUpdateQueue, InterpolatesARampAtEverySampleOfAStrideOfOne)
{
    uint32_t stride = 1;
    // The stride is passed by address, as the variable `stride`.
    VSTParamUpdateQueue queue(7, &stride);
    vst3host::ParamValueQueue host(8);
    host.reset(7);
    int32 index = 0;
    host.addPoint(0, 0.0, index);
    host.addPoint(8, 0.5, index);
    queue.startBlock(&host, 9);
    EXPECT_EQ(queue.parameterId(), 7u);

    const auto delivered = drain(queue, 9);
    // Offset 0 repeats the value last handed out (0), so the ramp starts at offset 1.
    ASSERT_EQ(delivered.size(), 8u);
    for (std::size_t i = 0; i < delivered.size(); ++i)
    {
        EXPECT_EQ(delivered[i].first, int32_t(i + 1));
        // The ramp rises by 0.5 / 8 = 0.0625 per sample, so offset k gets 0.0625 * k, up to 0.5 at
        // offset 8.
        EXPECT_NEAR(delivered[i].second, 0.0625 * double(i + 1), 1e-12);
    }
}

TEST(ParamUpdateQueue, StrideLimitsDeliveriesAndAFlatQueueDeliversNothing)
{
    uint32_t stride = 4;
    VSTParamUpdateQueue queue(1, &stride);
    vst3host::ParamValueQueue host(8);
    host.reset(1);
    int32 index = 0;
    host.addPoint(0, 0.0, index);
    host.addPoint(10, 1.0, index);
    queue.startBlock(&host, 16);
    std::vector<int32_t> offsets;
    for (const auto& [offset, value] : drain(queue, 16))
        offsets.push_back(offset);
    // With stride 4, the 0→1 ramp over 10 samples is handed out at offsets 4 and 8, plus 10, where
    // its last point falls.
    EXPECT_EQ(offsets, (std::vector<int32_t>{4, 8, 10}));

    // A ramp into a flat stretch ends on its last point and then holds.
    vst3host::ParamValueQueue rampThenFlat(8);
    rampThenFlat.reset(1);
    rampThenFlat.addPoint(0, 0.0, index);
    rampThenFlat.addPoint(4, 1.0, index);
    rampThenFlat.addPoint(8, 1.0, index);
    stride = 1;
    VSTParamUpdateQueue holding(1, &stride);
    holding.startBlock(&rampThenFlat, 12);
    // The ramp from 0 to 4 gives 0.25 per sample; the flat stretch from 4 to 8 adds nothing.
    EXPECT_EQ(drain(holding, 12),
              (std::vector<std::pair<int32_t, double>>{{1, 0.25}, {2, 0.5}, {3, 0.75}, {4, 1.0}}));

    vst3host::ParamValueQueue flat(8);
    flat.reset(2);
    flat.addPoint(0, 0.3, index);
    VSTParamUpdateQueue flatQueue(2, &stride);
    flatQueue.startBlock(&flat, 16);
    // A queue holding a single point hands out nothing over 16 samples.
    EXPECT_TRUE(drain(flatQueue, 16).empty());
}

TEST(MidiEventQueue, HandsOverEveryEventAtItsOffsetAndSkipsOtherTypes)
{
    RecordingKernel kernel;
    VSTMIDIEventQueue queue(&kernel);
    // Before any block starts, the queue holds no events and dispatches nothing.
    EXPECT_FALSE(queue.dispatchEventsAt(0));
    EXPECT_EQ(queue.eventCount(), 0);

    vst3host::EventList list(8);
    list.addNoteOn(5, 3, 60, 0.999f);
    list.addNoteOff(5, 3, 60, 0.5f);
    Event pressure{};
    pressure.type = Event::kPolyPressureEvent;
    pressure.sampleOffset = 10;
    pressure.polyPressure = {1, 64, 0.25f, 0};
    list.addEvent(pressure);
    Event unsupported{};
    unsupported.type = Event::kDataEvent;
    unsupported.sampleOffset = 12;
    list.addEvent(unsupported);
    queue.startBlock(&list);
    // The count includes the data event, even though the kernel never receives it.
    EXPECT_EQ(queue.eventCount(), 4);

    std::vector<uint32_t> dispatchedAt;
    for (uint32_t offset = 0; offset <= 12; ++offset)
        if (queue.dispatchEventsAt(offset))
            dispatchedAt.push_back(offset);
    // Dispatch returns true at offset 12 for the data event, yet only three events reach the
    // kernel.
    EXPECT_EQ(dispatchedAt, (std::vector<uint32_t>{5, 10, 12}));

    ASSERT_EQ(kernel.events.size(), 3u);
    const auto expect = [](const MidiEventInfo& e, uint32_t status, uint32_t channel, uint32_t data1,
                           uint32_t data2, uint32_t offset)
    {
        EXPECT_EQ(e.status, status);
        EXPECT_EQ(e.channel, channel);
        EXPECT_EQ(e.data1, data1);
        EXPECT_EQ(e.data2, data2);
        EXPECT_EQ(e.sampleOffset, offset);
    };
    expect(kernel.events[0], 0x90, 3, 60, 126, 5); // 0.999 * 127 truncates to 126
    // 0.5 * 127 = 63.5 truncates to 63, and for pressure 0.25 * 127 = 31.75 truncates to 31; 0x90,
    // 0x80 and 0xA0 are the MIDI note-on, note-off and poly-pressure status bytes.
    expect(kernel.events[1], 0x80, 3, 60, 63, 5);
    expect(kernel.events[2], 0xA0, 1, 64, 31, 10);
}

TEST(SpeakerFormats, MapArrangementsAndSideChainCounts)
{
    using namespace SpeakerArr;
    // Arrangements outside the table (empty, k40Cine, first-order ambisonics) map to 0.
    const std::pair<SpeakerArrangement, int32_t> arrangements[] = {
        {kMono, 1},     {kStereo, 2},       {k30Cine, 3},  {k31Cine, 4},  {k40Music, 5},        {k50, 6},
        {k51, 7},       {k60Music, 8},      {k61Music, 9}, {k70Cine, 10}, {k70Music, 11},       {k71Cine, 12},
        {k71Music, 13}, {k71Proximity, 14}, {kEmpty, 0},   {k40Cine, 0},  {kAmbi1stOrderACN, 0}};
    for (const auto& [arrangement, format] : arrangements)
        EXPECT_EQ(channelFormatOf(arrangement), format) << arrangement;

    // Channel counts without an entry, here 15 and 25, map to 0.
    const std::pair<uint32_t, int32_t> counts[] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},  {4, 5},   {5, 6},
                                                   {6, 7},   {7, 9},   {8, 13},  {9, 15}, {10, 17}, {11, 19},
                                                   {12, 22}, {13, 24}, {14, 25}, {15, 0}, {24, 26}, {25, 0}};
    for (const auto& [channels, format] : counts)
        EXPECT_EQ(auxChannelFormatOf(channels), format) << channels;
}

} // namespace
