// The editor's meter: the toolkit's VU meter with its own ballistics (MeterDetector), advanced one step
// per advance() (the controller's timer tick) and drawn at the level of the last step, so that a meter
// whose picture does not change is not drawn again. In needle (analog) mode the on bitmap is a film strip of
// needle positions, frame 0 at rest, and the level picks the frame; an inverted needle rests on the zero
// frame and falls toward frame 0 as the level rises. In LED mode the level lights the on bitmap over the off
// bitmap in `nbLed` steps, as the toolkit's meter does; a meter of exactly two LEDs is a plain on/off lamp at
// half scale.
#pragma once

#include "meterdetector.h"
#include "vstgui.h"

#include <limits>

namespace VSTGUI
{

class CVuMeterEx : public CVuMeter
{
public:
    CVuMeterEx(const CRect& size, CBitmap* onBitmap, CBitmap* off, int32_t ledCount, bool inverted,
               bool analog, int32_t style = kVertical);

    // Sets the detector up and restarts its envelope at 0.
    void setupBallistics(float rate, float attackMs, float releaseMs, bool analogTimeConstant, int32_t mode,
                         bool logOutput) noexcept;

    void setFrameHeight(double height) noexcept { frameHeight = height; }
    double getFrameHeight() const noexcept { return frameHeight; }
    void setFrameCount(double count) noexcept { frameCount = count; }
    double getFrameCount() const noexcept { return frameCount; }
    void setZeroFrame(double frame) noexcept { zeroFrame = frame; }
    double getZeroFrame() const noexcept { return zeroFrame; }
    bool isInverted() const noexcept { return inverted; }
    bool isAnalog() const noexcept { return analog; }
    const MeterDetector& getDetector() const noexcept { return detector; }

    // The vertical offset into the needle strip for `level`: the top of frame
    // floor((frames - 1) · level) (of the inverted position for an inverted meter); 0 while the value is
    // negative or there is no frame height.
    CCoord needleOffset(float level) const noexcept;

    // One step of the ballistics toward the value. Answers whether the picture differs from the one drawn
    // last (the needle's frame or the lit extent moved), that is whether the meter needs drawing.
    bool advance() noexcept;

    void draw(CDrawContext* context) override;

private:
    void drawNeedle(CDrawContext* context);
    void drawLeds(CDrawContext* context, CBitmap* onBitmap);
    // The decayed value (at most one decrease step below the last shown) through the detector.
    float nextLevel() noexcept;
    // The unlit pixels of an LED meter at `level`, counted from where it is lit last.
    double unlitPixels(float level, const CBitmap& onBitmap) const noexcept;
    // Where the picture of `level` stands: the needle's offset into its strip or the unlit extent.
    double pictureAt(float level) const noexcept;

    bool inverted;
    bool analog;
    double zeroFrame{52.0};
    double frameHeight{65.0};
    double frameCount{80.0};
    MeterDetector detector;
    // The level of the last step, and pictureAt() of what was drawn last (none yet: not a number).
    float steppedLevel{0.f};
    double drawnPicture{std::numeric_limits<double>::quiet_NaN()};
};

} // namespace VSTGUI
