/*
 * Turns timed automation points into knots at sample positions, reads them back with linear
 * interpolation, and cuts the curve into the points a processor's parameter queue gets for one
 * block. The binary searches in valueAt and automationPointsForBlock need the knots in ascending
 * sample order, which holds when the points arrive in ascending time.
 */
#include "vst3host/automation.h"

#include <algorithm>
#include <cmath>

namespace vst3host
{

using namespace Steinberg;

AutomationCurve::AutomationCurve(std::span<const AutomationPoint> points, double sampleRateHz)
{
    for (const auto& point : points)
    {
        const auto sample = std::int64_t(std::llround(point.seconds * sampleRateHz));
        // Two points on one sample become a step: at 48 kHz, two points at 0.5 s put the first
        // knot at 23999 and the second at 24000. A third point on the same sample erases the knot
        // already at 23999.
        if (!knots_.empty() && knots_.back().sample == sample)
        {
            --knots_.back().sample;
            if (knots_.size() > 1 && knots_[knots_.size() - 2].sample == sample - 1)
                knots_.erase(knots_.end() - 2);
        }
        knots_.push_back({sample, point.normalized});
    }
}

Vst::ParamValue AutomationCurve::valueAt(std::int64_t sample) const noexcept
{
    const auto next = std::upper_bound(knots_.begin(), knots_.end(), sample,
                                       [](std::int64_t s, const Knot& k) { return s < k.sample; });
    // Before the first knot the curve holds that knot's value, and after the last knot it holds
    // the last knot's value.
    if (next == knots_.begin())
        return next->value;
    const auto previous = next - 1;
    if (next == knots_.end() || previous->sample == sample)
        return previous->value;
    // Knots (0, 0.0) and (100, 1.0) give 0.25 at sample 25.
    return previous->value + (next->value - previous->value) * double(sample - previous->sample) /
                                 double(next->sample - previous->sample);
}

// Returns one point for each knot inside the block, offset from blockStart, and closes with the
// value at the last frame. With knots (100, 0.2) and (300, 0.8), the block starting at 256 with
// 256 frames gives {44, 0.8} and {255, 0.8}.
std::vector<QueuePoint> automationPointsForBlock(const AutomationCurve& curve, std::int64_t blockStart,
                                                 int32 blockFrames)
{
    const std::int64_t lastSample = blockStart + blockFrames - 1;
    const auto& knots = curve.knots();
    const auto bySample = [](const AutomationCurve::Knot& k, std::int64_t s) { return k.sample < s; };
    const auto first = std::lower_bound(knots.begin(), knots.end(), blockStart, bySample);
    const auto end = std::lower_bound(first, knots.end(), lastSample + 1, bySample);
    // What the plug-in holds when the block starts: the curve at sample 0 is set before the first block.
    const Vst::ParamValue before = curve.valueAt(std::max<std::int64_t>(blockStart - 1, 0));
    const Vst::ParamValue last = curve.valueAt(lastSample);
    // Linear between corners, so the curve is constant over the block when they and its ends agree.
    if (last == before && std::all_of(first, end, [&](const auto& k) { return k.value == before; }))
        return {};
    std::vector<QueuePoint> points;
    for (auto k = first; k != end; ++k)
        points.push_back({int32(k->sample - blockStart), k->value});
    // The last frame always gets a point, so the queue carries the curve to the end of the block
    // even when no knot falls there.
    if (points.empty() || points.back().offset != blockFrames - 1)
        points.push_back({blockFrames - 1, last});
    return points;
}

} // namespace vst3host
