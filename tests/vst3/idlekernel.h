// A kernel that does nothing: tests derive from it to record the one kind of call they watch.
#pragma once

#include "pluginbase.h"

class IdleKernel : public PluginBase
{
public:
    bool processFrame(FrameInfo&) override { return true; }
    bool updateParameter(uint32_t, double, UpdateInfo&) override { return true; }
    bool updateParameterNormalized(uint32_t, double, UpdateInfo&) override { return true; }
    bool postUpdateParameter(uint32_t, double, UpdateInfo&) override { return true; }
    bool preProcessBlock(BlockInfo&) override { return true; }
    bool postProcessBlock(BlockInfo&) override { return true; }
};
