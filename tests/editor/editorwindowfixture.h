// The fixture of the tests that open the built bundle's editor in a host's window on a private Xvfb server
// (one per test suite), drive it with xdotool and read the window back.
#pragma once

#include "vst3host/editorwindow.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include "subprocess.h"
#include "xvfbserver.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <unistd.h>

namespace editortest
{

inline constexpr Steinberg::Vst::ParamID kThreshold = 1;
inline constexpr Steinberg::Vst::ParamID kCompOnOff = 9;
inline constexpr Steinberg::Vst::ParamID kView = 39;
inline constexpr auto kSettle = std::chrono::milliseconds(300);

// Where things are in the editor window at 100 %.
inline constexpr int kLampX = 354;
inline constexpr int kLampY = 76;
inline constexpr int kFootSwitchX = 365;
inline constexpr int kFootSwitchY = 565;
inline constexpr int kThresholdKnobX = 363;
inline constexpr int kThresholdKnobY = 158;

class EditorWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new std::optional<VSTGUI::X11::Test::XvfbServer>(VSTGUI::X11::Test::XvfbServer::start());
        if (*server)
            setenv("DISPLAY", (*server)->displayName().c_str(), 1);
        module = new vst3host::Module(VORNIK_BUNDLE_PATH);
    }
    static void TearDownTestSuite()
    {
        delete module;
        delete server;
    }
    void SetUp() override
    {
        if (!*server)
            GTEST_SKIP() << "Xvfb is not installed";
        plugin = std::make_unique<vst3host::Plugin>(*module);
    }

    void setParameter(Steinberg::Vst::ParamID id, double normalized)
    {
        plugin->controller().setParamNormalized(id, normalized);
    }

    // The red channel of a pixel of what the window shows now.
    static int redAt(const vst3host::EditorWindow& window, int x, int y)
    {
        const auto path =
            std::filesystem::temp_directory_path() / ("vornik-editor-" + std::to_string(::getpid()) + ".png");
        window.screenshot(path);
        cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
        std::filesystem::remove(path);
        int red = -1;
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS)
        {
            const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            red = static_cast<int>((reinterpret_cast<const std::uint32_t*>(row)[x] >> 16) & 0xFF);
        }
        cairo_surface_destroy(image);
        return red;
    }

    // An xdotool command line against the window, through the X server.
    static ::testing::AssertionResult xdotool(std::vector<std::string> arguments)
    {
        const auto program = VSTGUI::X11::findOnPath("xdotool");
        if (!program)
            return ::testing::AssertionFailure() << "xdotool is not installed";
        arguments.insert(arguments.begin(), *program);
        if (!VSTGUI::X11::runCapturingOutput(arguments))
            return ::testing::AssertionFailure() << "xdotool failed";
        return ::testing::AssertionSuccess();
    }
    static std::vector<std::string> moveTo(const vst3host::EditorWindow& window, int x, int y)
    {
        return {"mousemove", "--window", std::to_string(window.windowId()), std::to_string(x),
                std::to_string(y)};
    }
    // A click of `button` (1 left, 3 right) at (x, y) of the window.
    static ::testing::AssertionResult clickAt(const vst3host::EditorWindow& window, int x, int y,
                                              int button = 1)
    {
        auto arguments = moveTo(window, x, y);
        arguments.insert(arguments.end(), {"click", std::to_string(button)});
        return xdotool(arguments);
    }

    // The host's record of the plug-in's edits, with each run of performs of one id folded into one.
    std::vector<std::string> gestures() const
    {
        std::vector<std::string> shape;
        for (const auto& edit : plugin->handler().edits())
        {
            const char* kind = edit.kind == vst3host::RecordedEdit::Kind::Begin     ? "begin "
                               : edit.kind == vst3host::RecordedEdit::Kind::Perform ? "perform "
                                                                                    : "end ";
            const std::string call = kind + std::to_string(edit.id);
            if (shape.empty() || shape.back() != call || edit.kind != vst3host::RecordedEdit::Kind::Perform)
                shape.push_back(call);
        }
        return shape;
    }

    // Serves the window until `condition` holds, for five seconds at most; answers whether it held.
    static bool runUntil(vst3host::EditorWindow& window, const std::function<bool()>& condition)
    {
        window.run(std::chrono::seconds(5), condition);
        return condition();
    }

    // Asks the window to close, as a window manager does for its close button.
    static void askToClose(const vst3host::EditorWindow& window)
    {
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window.windowId();
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window.windowId(), False, NoEventMask, &event);
        XCloseDisplay(display);
    }

    static bool lampLit(vst3host::EditorWindow& window)
    {
        window.run(kSettle);
        return redAt(window, kLampX, kLampY) > 200;
    }

    bool performed(Steinberg::Vst::ParamID id, double value) const
    {
        for (const auto& edit : plugin->handler().performedEdits())
            if (edit.id == id && std::abs(edit.value - value) < 1e-6)
                return true;
        return false;
    }

    inline static std::optional<VSTGUI::X11::Test::XvfbServer>* server = nullptr;
    inline static vst3host::Module* module = nullptr;
    std::unique_ptr<vst3host::Plugin> plugin;
};

} // namespace editortest
