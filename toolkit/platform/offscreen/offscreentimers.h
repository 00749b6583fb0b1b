// Hand-driven time: the offscreen platform factory's timers, which toolkit timers use while no run
// loop is current (tests, tools). GUI thread only.
#pragma once

#include "platform/iplatformtimer.h"

#include <memory>

#include <cstddef>
#include <cstdint>

namespace VSTGUI::Offscreen
{

// Moves the clock on by `elapsedMs` and fires every running timer once for each period that elapsed.
void advanceTimers(std::uint32_t elapsedMs);
// Number of running hand-driven timers.
std::size_t runningTimerCount() noexcept;

// A timer on the hand-driven clock.
std::unique_ptr<IPlatformTimer> createManualTimer(IPlatformTimerCallback* callback);

} // namespace VSTGUI::Offscreen
