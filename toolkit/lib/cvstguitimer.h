// A periodic timer on the GUI thread. Each tick calls the target's notify(timer, kMsgTimer) (or
// the callback). Served by the current run loop, or by the platform factory's timer when none
// (platform/iplatformtimer.h); with neither, start() fails.
#pragma once

#include "platform/iplatformtimer.h"
#include "vstguibase.h"

#include <functional>
#include <memory>

namespace VSTGUI
{

class CVSTGUITimer : public CBaseObject, private IPlatformTimerCallback
{
public:
    static constexpr IdStringPtr kMsgTimer = "timer fired";
    using Callback = std::function<void(CVSTGUITimer*)>;

    CVSTGUITimer(CBaseObject* timerObject, uint32_t fireTimeMs = 100, bool doStart = false);
    CVSTGUITimer(Callback callback, uint32_t fireTimeMs = 100, bool doStart = true);
    ~CVSTGUITimer() noexcept override;

    bool start();
    bool stop();
    bool isRunning() const noexcept { return running; }
    // Changes the period; a running timer restarts with it.
    bool setFireTime(uint32_t newFireTimeMs);
    uint32_t getFireTime() const noexcept { return fireTimeMs; }

private:
    void fire() override;

    CBaseObject* target{nullptr};
    Callback callback;
    std::unique_ptr<IPlatformTimer> platformTimer;
    uint32_t fireTimeMs;
    bool running{false};
};

} // namespace VSTGUI
