// setState and setComponentState with any bytes, through a stream that may fail, stop short or fail at
// random. Either call answers kResultOk with every value finite and within its parameter's range, or it
// answers a failure and changes nothing.
//
// Input: one byte choosing how the stream misbehaves, two bytes of position (or seed), then the stream.
#include "vst3host/module.h"
#include "vst3host/plugin.h"
#include "vst3host/streams.h"

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace
{

using namespace Steinberg;

// The first input byte picks a mode modulo Count, so Count must stay last: it only sizes that
// range and is never chosen itself.
enum class Fault : std::uint8_t
{
    None,
    FailFrom,  // every read that reaches the position fails
    ShortFrom, // reads stop at the position but answer success
    Random,    // each read fails or stops short at random
    Count
};

// The SDK's interfaces have no virtual destructors: this stream lives on the stack of one input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class FaultyStream final : public IBStream
{
public:
    // The same two position bytes set both the fault limit and the random seed. Or-ing with 1
    // makes the seed odd.
    FaultyStream(std::span<const std::uint8_t> bytes, Fault fault, std::uint32_t position)
        : bytes_(bytes), fault_(fault), limit_(position), random_(position | 1u)
    {
    }

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // The count is cleared first, so every early return, including a refusal, reports zero
        // bytes read.
        if (numBytesRead)
            *numBytesRead = 0;
        if (!buffer || numBytes < 0)
            return kInvalidArgument;
        // Clamped to the bytes left. With 10 bytes at position 8, a 4-byte request gives 2. Seek
        // and read keep position_ at or below the size, so the subtraction cannot wrap.
        std::size_t wanted = std::min<std::size_t>(std::size_t(numBytes), bytes_.size() - position_);
        switch (fault_)
        {
        case Fault::FailFrom:
            // Fails on the requested end, not on the bytes actually left. With a limit of 6 at
            // position 4, a 4-byte read fails and a 2-byte read passes.
            if (position_ + std::size_t(numBytes) > limit_)
                return kResultFalse;
            break;
        case Fault::ShortFrom:
            // Cuts the read at the limit but still answers kResultOk. Once position_ reaches the
            // limit, each read delivers zero bytes as a success.
            wanted = std::min(wanted, limit_ > position_ ? limit_ - position_ : 0);
            break;
        case Fault::Random:
            // One generator step per read. A top nibble of 0 refuses the read and 1 halves it,
            // each about one time in sixteen. The other fourteen values pass the read whole.
            random_ = random_ * 1664525u + 1013904223u;
            if ((random_ >> 28) == 0)
                return kResultFalse;
            if ((random_ >> 28) == 1)
                wanted /= 2;
            break;
        default:
            break;
        }
        // wanted may be zero here. That still copies nothing and answers success.
        std::memcpy(buffer, bytes_.data() + position_, wanted);
        position_ += wanted;
        if (numBytesRead)
            *numBytesRead = int32(wanted);
        return kResultOk;
    }
    // The stream is read-only: every write is refused with nothing written.
    tresult PLUGIN_API write(void*, int32, int32* numBytesWritten) override
    {
        if (numBytesWritten)
            *numBytesWritten = 0;
        return kResultFalse;
    }
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override
    {
        // Any mode other than set or current counts from the end of the bytes.
        const int64 base = mode == kIBSeekSet   ? 0
                           : mode == kIBSeekCur ? int64(position_)
                                                : int64(bytes_.size());
        const int64 target = base + pos;
        // A target outside 0..size is refused and leaves position_ as it was. This keeps the bound
        // that read's subtraction relies on.
        if (target < 0 || target > int64(bytes_.size()))
            return kResultFalse;
        position_ = std::size_t(target);
        if (result)
            *result = target;
        return kResultOk;
    }
    tresult PLUGIN_API tell(int64* pos) override
    {
        if (!pos)
            return kInvalidArgument;
        *pos = int64(position_);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IBStream::iid))
        {
            *obj = static_cast<IBStream*>(this);
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // Counting does nothing. The stream is a local of one input and must not be used after the
    // call it was handed to returns.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::span<const std::uint8_t> bytes_;
    Fault fault_;
    // limit_ is the byte offset where FailFrom and ShortFrom act, 0 to 65535.
    std::size_t limit_;
    std::uint32_t random_;
    std::size_t position_ = 0;
};
#pragma GCC diagnostic pop

// Aborting makes the fuzzer record the current input as a crash, with the message on stderr.
void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz_state: %s\n", what);
    std::abort();
}

// Reads the index-th double after an 8-byte lead, in host byte order. Index 2 reads bytes 24 to
// 31.
double stateValue(const std::vector<std::uint8_t>& state, std::size_t index)
{
    double value = 0.0;
    std::memcpy(&value, state.data() + 8 + 8 * index, sizeof value);
    return value;
}

struct Fixture
{
    std::unique_ptr<vst3host::Module> module;
    std::unique_ptr<vst3host::Plugin> plugin;
    // Restored before each input, so one input's state never carries into the next.
    std::vector<std::uint8_t> baseline;
    // The state's values with every parameter at its lowest and at its highest.
    std::vector<std::uint8_t> lowest;
    std::vector<std::uint8_t> highest;
    std::vector<Vst::ParamID> ids;

    // Values in ids order, so two snapshots compare element by element.
    std::vector<Vst::ParamValue> controllerValues() const
    {
        std::vector<Vst::ParamValue> values;
        for (const Vst::ParamID id : ids)
            values.push_back(plugin->controller().getParamNormalized(id));
        return values;
    }

    // Program-change parameters are left alone. Every other parameter goes to the given normalised
    // value.
    void setAll(Vst::ParamValue value) const
    {
        for (const auto& p : plugin->parameters())
            if ((p.flags & Vst::ParameterInfo::kIsProgramChange) == 0)
                plugin->controller().setParamNormalized(p.id, value);
    }
};

Fixture& fixture()
{
    // One fixture, built on first use and shared by initialisation and every input.
    static Fixture f;
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fixture& f = fixture();
    f.module = std::make_unique<vst3host::Module>(VORNIK_BUNDLE_PATH);
    f.plugin = std::make_unique<vst3host::Plugin>(*f.module);
    for (const auto& p : f.plugin->parameters())
        f.ids.push_back(p.id);
    // Taken before setAll moves any parameter, so it holds the plugin's opening state.
    f.baseline = f.plugin->getState();
    f.setAll(0.0);
    // lowest and highest bound the value at the same index of every later state.
    f.lowest = f.plugin->getState();
    f.setAll(1.0);
    f.highest = f.plugin->getState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Shorter inputs lack the mode byte and the two position bytes.
    if (size < 3)
        return 0;
    Fixture& f = fixture();
    const auto fault = Fault(data[0] % std::uint8_t(Fault::Count));
    // Low byte first. data[1] = 0x10 and data[2] = 0x02 give 0x0210, which is 528.
    const std::uint32_t position = std::uint32_t(data[1]) | std::uint32_t(data[2]) << 8;
    const std::span<const std::uint8_t> bytes(data + 3, size - 3);
    f.plugin->setState(f.baseline);

    const auto before = f.plugin->getState();
    // Each call gets a fresh stream from offset 0 with the same mode and seed. Both calls
    // therefore see the same bytes and the same random sequence.
    FaultyStream componentStream(bytes, fault, position);
    const tresult component = f.plugin->component().setState(&componentStream);
    const auto after = f.plugin->getState();
    // A refused component state must leave the reported state unchanged byte for byte.
    if (component != kResultOk)
        require(after == before, "a refused state changed the kernel");
    // The number of doubles checked. A 162-byte state gives (162 − 10) / 8 = 19 values.
    const std::size_t count = (after.size() - 10) / 8;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double value = stateValue(after, i);
        require(std::isfinite(value), "a kernel value is not finite");
        require(value >= stateValue(f.lowest, i) && value <= stateValue(f.highest, i),
                "a kernel value is outside its range");
    }

    const auto controllerBefore = f.controllerValues();
    FaultyStream controllerStream(bytes, fault, position);
    const tresult controller = f.plugin->controller().setComponentState(&controllerStream);
    const auto controllerAfter = f.controllerValues();
    // A refusal must leave every controller value as it was. Whatever the answer, each value must
    // lie within 0..1.
    if (controller != kResultOk)
        require(controllerAfter == controllerBefore, "a refused state changed the controller");
    for (const Vst::ParamValue value : controllerAfter)
        require(std::isfinite(value) && value >= 0.0 && value <= 1.0, "a host value is outside 0..1");
    return 0;
}
