// A fixture with the shipped UI description, the compressor's parameters and a recording connector;
// open() opens the controller on the offscreen platform as the editor does.
#pragma once

#include "guitest_support.h"
#include "offscreentimers.h"

#include <gtest/gtest.h>

namespace VSTGUI::Test
{

class ShippedEditor : public ::testing::Test
{
protected:
    bool open()
    {
        return gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector);
    }
    void TearDown() override { gui.closeEditor(); }

    CFrame* frame() const { return gui.getFrame(); }
    // Lets the controller's 50 ms timer fire `count` times.
    static void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            Offscreen::advanceTimers(50);
    }

    ParameterList parameters = compressorParameters();
    FakeConnector connector{parameters};
    FakeWindowFrame windowFrame;
    CountingGUI gui{"PluginGUI.uidesc"};
};

} // namespace VSTGUI::Test
