#pragma once

#include "paramvalue.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <cstdint>
#include <span>
#include <vector>

namespace vst3host
{

// A parameter's automation over the samples of a render: linear between its points in the normalised domain,
// held at the first point's value before it and at the last point's value after it. A point's time is
// rounded to the nearest sample. Two points on the same sample are a jump there, which the curve takes as
// the VST 3 parameter-change interface transmits it: the old value on the sample before, the new value on
// that sample. Points that still land on one sample merge, the later one winning.
class AutomationCurve
{
public:
    struct Knot
    {
        std::int64_t sample = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        bool operator==(const Knot&) const = default;
    };

    // `points` in time order, at least one.
    AutomationCurve(std::span<const AutomationPoint> points, double sampleRateHz);

    Steinberg::Vst::ParamValue valueAt(std::int64_t sample) const noexcept;
    // The corners of the curve, in strictly increasing samples (a jump at sample 0 puts one at -1).
    const std::vector<Knot>& knots() const noexcept { return knots_; }

private:
    std::vector<Knot> knots_;
};

struct QueuePoint
{
    Steinberg::int32 offset = 0;
    Steinberg::Vst::ParamValue value = 0.0;
    bool operator==(const QueuePoint&) const = default;
};

// The points a host puts into the parameter's queue for the block of `blockFrames` samples from `blockStart`,
// in strictly increasing offsets: one on every corner of the curve inside the block and one on the block's
// last sample, or none when the curve holds the value it had on the sample before the block throughout it.
// A plug-in that interpolates from the previous block's last point (at offset -1) to each point, as
// ivstparameterchanges.h describes, follows the curve sample for sample, whatever the block sizes; before
// the first block the parameter is expected at the curve's value at sample 0.
std::vector<QueuePoint> automationPointsForBlock(const AutomationCurve& curve, std::int64_t blockStart,
                                                 Steinberg::int32 blockFrames);

} // namespace vst3host
