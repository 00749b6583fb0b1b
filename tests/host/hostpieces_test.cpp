/*
 * Unit tests for the host-side pieces a plug-in talks to: parameter change lists and their
 * per-parameter queues, the event list, the component handler that records callbacks, and the byte
 * streams and file helpers used for state. Each test builds one piece directly, drives it through
 * the SDK interface a plug-in would call, and then checks what the host-side accessors report. The
 * pointsOf helper turns a queue back into plain offset/value pairs, so sorting and replacement can
 * be compared element by element.
 */
#include "vst3host/componenthandler.h"
#include "vst3host/eventlist.h"
#include "vst3host/parameterchanges.h"
#include "vst3host/streams.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace Steinberg;
using vst3host::ParameterChanges;

namespace
{

// Plain copy of one queue point, so a queue's contents can be compared after it has been read out.
struct Point
{
    int32 offset;
    double value;
};

// Reads every point through getPoint in index order. A failed read is recorded as a test failure,
// but the zero-initialised point is still appended, so the result's size always equals
// getPointCount.
std::vector<Point> pointsOf(Vst::IParamValueQueue& queue)
{
    std::vector<Point> points;
    for (int32 i = 0; i < queue.getPointCount(); ++i)
    {
        Point p{};
        EXPECT_EQ(queue.getPoint(i, p.offset, p.value), kResultOk);
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST(ParameterChanges, KeepsSeveralPointsPerQueueSortedAndReplacesSameOffset)
{
    // The next test uses (2, 2) and hits both limits, so the first argument caps the number of
    // queues and the second the number of points in each queue.
    ParameterChanges changes(4, 8);
    ASSERT_TRUE(changes.addChange(7, 100, 0.9));
    // The offsets arrive as 100, 10, 50, and the queue is expected to hold them sorted: 10, 50,
    // 100.
    ASSERT_TRUE(changes.addChange(7, 10, 0.1));
    ASSERT_TRUE(changes.addChange(7, 50, 0.5));
    // Offset 50 again: 0.6 replaces 0.5 instead of adding a fourth point.
    ASSERT_TRUE(changes.addChange(7, 50, 0.6));
    ASSERT_TRUE(changes.addChange(3, 0, 0.3));

    // Two ids were used, 7 and 3, so there are two queues. Queue 0 is id 7 because it was added
    // first, not because of the id's value.
    ASSERT_EQ(changes.getParameterCount(), 2);
    auto* queue = changes.getParameterData(0);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getParameterId(), 7u);
    const auto points = pointsOf(*queue);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].offset, 10);
    EXPECT_EQ(points[1].offset, 50);
    EXPECT_DOUBLE_EQ(points[1].value, 0.6);
    EXPECT_EQ(points[2].offset, 100);
    // lastValue follows the highest offset (100 gives 0.9), not the most recent call (offset 50,
    // 0.6). An id with no queue gives nullopt.
    EXPECT_EQ(changes.lastValue(7), 0.9);
    EXPECT_EQ(changes.lastValue(3), 0.3);
    EXPECT_EQ(changes.lastValue(99), std::nullopt);

    int32 sampleOffset = 0;
    double value = 0.0;
    // Index 3 is one past the three points and -1 is negative; both must be refused.
    EXPECT_NE(queue->getPoint(3, sampleOffset, value), kResultOk);
    EXPECT_NE(queue->getPoint(-1, sampleOffset, value), kResultOk);
    EXPECT_EQ(changes.getParameterData(2), nullptr);
}

TEST(ParameterChanges, PluginSideAddFindsExistingQueueAndRefusesBeyondCapacity)
{
    ParameterChanges changes(2, 2);
    int32 index = -1;
    auto* first = changes.addParameterData(5, index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    // Asking again for id 5 returns the same queue and index rather than a second queue.
    EXPECT_EQ(changes.addParameterData(5, index), first);
    EXPECT_EQ(index, 0);
    ASSERT_NE(changes.addParameterData(6, index), nullptr);
    EXPECT_EQ(index, 1);
    // A third distinct id exceeds the two-queue capacity, so null comes back.
    EXPECT_EQ(changes.addParameterData(8, index), nullptr);

    EXPECT_EQ(first->addPoint(0, 0.1, index), kResultOk);
    EXPECT_EQ(first->addPoint(1, 0.2, index), kResultOk);
    // Offsets 0 and 1 fill both point slots, so a new offset 2 is refused.
    EXPECT_NE(first->addPoint(2, 0.3, index), kResultOk);
    EXPECT_EQ(first->addPoint(1, 0.25, index), kResultOk) << "replacing a point needs no room";
    // index reports where the replaced point sits, position 1.
    EXPECT_EQ(index, 1);

    // After clear, the next addParameterData gets a queue back with the new id and none of the old
    // points.
    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
    auto* reused = changes.addParameterData(9, index);
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->getParameterId(), 9u);
    EXPECT_EQ(reused->getPointCount(), 0) << "a reused queue starts empty";
}

TEST(EventList, KeepsEventsInOrderUpToItsCapacity)
{
    vst3host::EventList events(2);
    EXPECT_TRUE(events.addNoteOn(5, 0, 60, 1.0f));
    EXPECT_TRUE(events.addNoteOff(10, 1, 60, 0.5f));
    // The list holds two events, so the third is refused and the false result tells the caller it
    // was dropped.
    EXPECT_FALSE(events.addNoteOn(12, 0, 62, 1.0f));
    ASSERT_EQ(events.getEventCount(), 2);

    Vst::Event e{};
    ASSERT_EQ(events.getEvent(0, e), kResultOk);
    EXPECT_EQ(e.type, Vst::Event::kNoteOnEvent);
    EXPECT_EQ(e.sampleOffset, 5);
    EXPECT_EQ(e.noteOn.pitch, 60);
    ASSERT_EQ(events.getEvent(1, e), kResultOk);
    EXPECT_EQ(e.type, Vst::Event::kNoteOffEvent);
    EXPECT_EQ(e.noteOff.channel, 1);
    EXPECT_FLOAT_EQ(e.noteOff.velocity, 0.5f);
    // An index equal to the count is out of range.
    EXPECT_NE(events.getEvent(2, e), kResultOk);

    events.clear();
    EXPECT_EQ(events.getEventCount(), 0);
}

TEST(ComponentHandler, RecordsEditsInOrderAndAnswersItsInterfaces)
{
    auto handler = owned(new vst3host::ComponentHandler());
    // Calls go through the IComponentHandler interface, as a plug-in's controller would make them.
    Vst::IComponentHandler& asHost = *handler;
    asHost.beginEdit(3);
    asHost.performEdit(3, 0.25);
    asHost.performEdit(3, 0.5);
    asHost.endEdit(3);
    asHost.restartComponent(Vst::kParamValuesChanged);

    // edits keeps begin, perform and end in call order, four entries here. restartComponent is not
    // among them; it is kept in restartRequests.
    const auto edits = handler->edits();
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits.front().kind, vst3host::RecordedEdit::Kind::Begin);
    EXPECT_EQ(edits.back().kind, vst3host::RecordedEdit::Kind::End);
    // performedEdits keeps only the two performEdit calls, in order.
    const auto performed = handler->performedEdits();
    ASSERT_EQ(performed.size(), 2u);
    EXPECT_EQ(performed[1].id, 3u);
    EXPECT_DOUBLE_EQ(performed[1].value, 0.5);
    EXPECT_EQ(handler->restartRequests(), std::vector<int32>{Vst::kParamValuesChanged});

    // The cast picks the IComponentHandler base to query through. A null result would mean the
    // handler does not answer IUnitHandler.
    FUnknownPtr<Vst::IUnitHandler> unitHandler(static_cast<Vst::IComponentHandler*>(handler));
    ASSERT_TRUE(unitHandler);
    unitHandler->notifyProgramListChange(0x70727374, Vst::kAllProgramInvalid);
    ASSERT_EQ(handler->programListChanges().size(), 1u);
    EXPECT_EQ(handler->programListChanges()[0].listId, 0x70727374);

    // clear empties both the edit record and the program-list record.
    handler->clear();
    EXPECT_TRUE(handler->edits().empty());
    EXPECT_TRUE(handler->programListChanges().empty());
}

TEST(StateBytes, StreamAndFileRoundTripEveryByte)
{
    // The 154 bytes are filled with varied values, so a dropped or shifted byte shows in the
    // comparison.
    std::vector<std::uint8_t> bytes(154);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 37 + 1);
    bytes[3] = 0; // an embedded zero must not end anything

    const auto stream = vst3host::makeStream(bytes);
    std::vector<std::uint8_t> readBack(bytes.size());
    int32 got = 0;
    // Asks for exactly the stream's length, and got must report all of it.
    ASSERT_EQ(stream->read(readBack.data(), int32(readBack.size()), &got), kResultOk);
    EXPECT_EQ(got, int32(bytes.size()));
    EXPECT_EQ(readBack, bytes);
    // streamBytes must still give the full contents after the read above.
    EXPECT_EQ(vst3host::streamBytes(*stream), bytes);
    EXPECT_TRUE(vst3host::streamBytes(*vst3host::makeStream({})).empty());

    const auto path = tempPath("state.bin");
    vst3host::writeFileBytes(path, bytes);
    EXPECT_EQ(vst3host::readFileBytes(path), bytes);
    std::filesystem::remove(path);
    // Once the file is gone, reading must throw rather than return an empty vector.
    EXPECT_ANY_THROW(vst3host::readFileBytes(path));
}
