// An offscreen frame with helpers to send synthetic mouse and key events and read pixels back. The test
// program installs the offscreen platform before the first test (toolkit_test_support.cpp).
#pragma once

#include "offscreenframe.h"
#include "toolkit_test_doubles.h"
#include "vstgui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VSTGUI::Test
{

class TestEditor : public VSTGUIEditorInterface
{
public:
    int32_t getKnobMode() const override { return knobMode; }
    int32_t knobMode{kCircularMode};
};

// A new option menu (tag 7) of the four processor entries, showing the first.
inline COptionMenu* makeProcessorMenu(IControlListener* listener)
{
    auto* menu = new COptionMenu(CRect(10, 10, 70, 30), listener, 7);
    for (const char* entry : {"COMP", "LIMIT", "EXPAND", "GATE"})
        menu->addEntry(entry);
    menu->setValue(0.f);
    return menu;
}

class OffscreenFrameTest : public ::testing::Test
{
protected:
    void openFrame(CCoord width, CCoord height)
    {
        frame = makeOwned<CFrame>(CRect(0, 0, width, height), &editor);
        ASSERT_TRUE(frame->open(nullptr, PlatformType::kOffscreen));
    }
    void SetUp() override { openFrame(200, 200); }
    // The frame closes while the fixture's listeners still live: a control removed mid-drag ends its edit.
    void TearDown() override { frame = nullptr; }

    // Adds a view (taking over the reference of a new view) and answers it.
    template <class V>
    V* add(V* view)
    {
        frame->addView(view);
        return view;
    }

    // Window pixels in, like the platform.
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseDown(CPoint(x, y), buttons);
    }
    CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(CPoint(x, y), buttons);
    }
    CMouseEventResult up(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        down(x, y, buttons);
        up(x, y, buttons);
    }
    bool key(unsigned char virt, int32_t character = 0, unsigned char modifier = 0)
    {
        return frame->platformOnKeyDown(VstKeyCode{character, virt, modifier});
    }
    bool type(const std::string& text)
    {
        bool used = true;
        for (const char c : text)
            used = key(0, c) && used;
        return used;
    }
    void render() { Offscreen::renderFrame(frame); }
    CColor pixel(int x, int y) const { return Offscreen::getOffscreenFrame(frame)->getPixel(x, y); }

    TestEditor editor;
    SharedPointer<CFrame> frame;
};

} // namespace VSTGUI::Test
