// What the GUI controller's tests share: a connector and a window frame that record what the
// controller asks of them, a controller that counts its editor hooks, the compressor's parameters as
// the editor copies them, the shipped UI description registered under "PluginGUI.uidesc", and a
// renderer of one editor page to PNG (also used by the gui-render tool), and the toolkit tests' images
// (testimages.h). The program installs the offscreen platform before the first test (guitest_support.cpp).
#pragma once

#include "platform/iplatformfactory.h"
#include "plugingui.h"
#include "testimages.h"
#include "vstgui.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VSTGUI::Test
{

class FakeConnector : public IGUIPluginConnector
{
public:
    struct Report
    {
        uint32_t id;
        double actual;
        double normalized;
    };

    // Starts with the normalised and actual values of `parameters`, as the host's parameters mirror the
    // kernel's.
    explicit FakeConnector(const ParameterList& parameters);

    bool attachCustomView(std::string name, ICustomView* view) override
    {
        attachedViews.emplace_back(std::move(name), view);
        return true;
    }
    bool detachCustomView(ICustomView* view) override
    {
        detachedViews.push_back(view);
        return true;
    }
    bool notifyGuiOpened() override { return ++opened > 0; }
    bool notifyGuiClosing() override { return ++closing > 0; }
    bool notifyGuiTimer() override { return ++timerTicks > 0; }
    bool attachSubController(std::string, ICustomView*) override { return false; }
    bool detachSubController(ICustomView*) override { return false; }
    void beginParameterEdit(uint32_t controlID) override { record('b', controlID); }
    void endParameterEdit(uint32_t controlID) override { record('e', controlID); }
    // As the shell does, the host parameter takes the value.
    void reportParameterChange(uint32_t controlID, double actualValue, double normalizedValue) override
    {
        record('p', controlID);
        reports.push_back({controlID, actualValue, normalizedValue});
        normalized[controlID] = normalizedValue;
        actual[controlID] = actualValue;
    }
    double getParameterNormalized(uint32_t controlID) override
    {
        const auto it = normalized.find(controlID);
        return it == normalized.end() ? 0.0 : it->second;
    }
    double getParameterActual(uint32_t controlID) override
    {
        const auto it = actual.find(controlID);
        return it == actual.end() ? 0.0 : it->second;
    }
    bool isPresetEdited() override { return presetEdited; }

    std::map<uint32_t, double> normalized;
    std::map<uint32_t, double> actual;
    std::vector<std::pair<std::string, ICustomView*>> attachedViews;
    std::vector<Report> reports;
    // Begins, reports and ends in order, as "b1", "p1", "e1" for id 1.
    std::vector<std::string> calls;
    std::vector<ICustomView*> detachedViews;
    bool presetEdited{false};
    int opened{0};
    int closing{0};
    int timerTicks{0};

private:
    void record(char kind, uint32_t controlID)
    {
        std::string call(1, kind);
        call += std::to_string(controlID);
        calls.push_back(std::move(call));
    }
};

class FakeWindowFrame : public IGUIWindowFrame
{
public:
    bool resizeFrame(double, double, double right, double bottom) override
    {
        sizes.emplace_back(right, bottom);
        return accepts;
    }
    bool getFrameSize(double& left, double& top, double& width, double& height) override
    {
        left = top = 0;
        width = sizes.empty() ? 0 : sizes.back().x;
        height = sizes.empty() ? 0 : sizes.back().y;
        return true;
    }
    void setDesignerMode(bool) override {}

    std::vector<CPoint> sizes;
    // A host that refuses resizeView.
    bool accepts{true};
};

// Counts the hooks an editor uses to hook and unhook its update handlers.
class CountingGUI : public PluginGUI
{
public:
    using PluginGUI::PluginGUI;

    int added{0};
    int released{0};

protected:
    void bindingAdded(ControlBinding&) override { ++added; }
    void bindingsReleased() override { ++released; }
};

// The compressor's parameters, copied as the editor copies them for the controller.
ParameterList compressorParameters();

// Registers the composed UI description of the build (VORNIK_UIDESC_FILE) under "PluginGUI.uidesc" and its
// images, as the editor registers the module's copies; false when a file cannot be read. Repeated calls are
// harmless.
bool registerShippedDescription();
// Registers a description given as text under `name`, for the rest of the program.
void registerDescriptionText(const std::string& name, std::string xml);

// Installs, for its lifetime, a platform factory that answers file dialogs with `chosenPath` (nothing:
// cancelled) and records what they ask; otherwise it is the offscreen platform's (cairo images,
// hand-driven timers). The one installed before comes back afterwards.
class DialogAnswer
{
public:
    explicit DialogAnswer(std::optional<std::string> chosenPath);
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;
    ~DialogAnswer();

    const std::vector<FileSelectorRequest>& requests() const noexcept { return *asked; }

private:
    std::shared_ptr<std::vector<FileSelectorRequest>> asked;
    std::unique_ptr<IPlatformFactory> previous;
};

// The demonstration description (tests/gui/data/demo.uidesc) under "Demo.uidesc", with the images it
// names: the shipped art by file name and the slider images drawn here. Repeated calls are harmless.
bool registerDemoDescription();

// Opens the demonstration description offscreen with the compressor's defaults, feeds its wave views a
// decaying wave, settles its meters on `meter` and writes what the frame shows.
bool renderDemo(const std::string& pngPath, float meter = 0.6f);

// The shipped editor's pages, in the order of the page switch.
enum Page : int32_t
{
    kMainPage = 0,
    kFilterPage = 1,
    kOptionsPage = 2,
    kAboutPage = 3,
};
inline constexpr int32_t kPageCount = 4;
inline constexpr const char* kPageNames[kPageCount] = {"Main", "Filter", "Options", "About"};

// The normalised value that makes a list parameter of `count` entries pick `index`.
inline double listNormalized(int32_t index, int32_t count)
{
    return static_cast<double>(index) / static_cast<double>(count - 1);
}

// Every control of the open frame with this tag, in drawing order.
std::vector<CControl*> controlsWithTag(const CFrame* frame, int32_t tag);
// The first control of the open frame with this tag and of type T, or null.
template <class T>
T* findControl(const CFrame* frame, int32_t tag)
{
    for (auto* control : controlsWithTag(frame, tag))
    {
        if (auto* typed = dynamic_cast<T*>(control))
            return typed;
    }
    return nullptr;
}

// A click at a point of the editor's design (before zoom), sent in window pixels as the platform does.
void clickAt(CFrame* frame, CPoint designPoint);
// Shows a page of the shipped editor by clicking its segment of the page switch.
void showPage(CFrame* frame, int32_t page);

struct RenderSettings
{
    int32_t page{kMainPage};
    int32_t sizeIndex{3};
    float meter{0.6f};
    // A host's content scale (2 for a 2x display), multiplying the size.
    double contentScale{1.0};
};
// Opens the shipped editor offscreen with the compressor's defaults, shows the page at the size and content
// scale with the meter settled on its value (timer ticks as in the editor), and writes what the frame shows.
bool renderEditorPage(const RenderSettings& settings, const std::string& pngPath);

} // namespace VSTGUI::Test
