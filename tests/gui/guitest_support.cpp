#include "guitest_support.h"

#include "offscreenframe.h"
#include "offscreenplatform.h"
#include "offscreentimers.h"
#include "plugincore.h"

#include <cairo.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>

namespace VSTGUI::Test
{
namespace
{

// The segment button that switches pages: its place in the "Editor" template and its segment count.
const CRect kPageSwitch(210, 680, 460, 700);

// Registered bytes must outlive every lookup: they stay here for the rest of the program.
std::deque<std::string>& registeredTexts()
{
    static std::deque<std::string> texts;
    return texts;
}

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

FakeConnector::FakeConnector(const ParameterList& parameters)
{
    for (const auto& parameter : parameters)
        normalized[static_cast<uint32_t>(parameter->controlID)] = parameter->getControlValueNormalized();
}

SharedPointer<CBitmap> makeStrip(int width, int frameHeight, const std::vector<CColor>& frames)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * static_cast<int>(frames.size()));
    cairo_t* cr = cairo_create(surface);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const CColor& c = frames[i];
        cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(), c.normAlpha());
        cairo_rectangle(cr, 0, static_cast<double>(i) * frameHeight, width, frameHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<std::uint8_t> bytes;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length)
        {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(surface);
    return CBitmap::fromPNG(bytes.data(), bytes.size());
}

ParameterList compressorParameters()
{
    const PluginCore core;
    return core.copyParameters(true);
}

void registerDescriptionText(const std::string& name, std::string xml)
{
    registeredTexts().push_back(std::move(xml));
    registerResource(name, bytesOf(registeredTexts().back()));
}

bool registerShippedDescription()
{
    static const bool registered = []
    {
        std::ifstream file(VORNIK_UIDESC_FILE, std::ios::binary);
        std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (!file || xml.empty())
            return false;
        registerDescriptionText("PluginGUI.uidesc", std::move(xml));
        return true;
    }();
    return registered;
}

std::vector<CControl*> controlsWithTag(const CFrame* frame, int32_t tag)
{
    std::vector<CControl*> found;
    if (!frame)
        return found;
    frame->forEachDescendant(
        [&](CView* view)
        {
            if (auto* control = dynamic_cast<CControl*>(view); control && control->getTag() == tag)
                found.push_back(control);
        });
    return found;
}

void clickAt(CFrame* frame, CPoint designPoint)
{
    const CPoint window = frame->getTransform().transform(designPoint);
    frame->platformOnMouseDown(window, kLButton);
    frame->platformOnMouseUp(window, kLButton);
}

void showPage(CFrame* frame, int32_t page)
{
    const CCoord segmentWidth = kPageSwitch.getWidth() / kPageCount;
    clickAt(frame, CPoint(kPageSwitch.left + segmentWidth * (page + 0.5), kPageSwitch.getCenter().y));
}

bool renderEditorPage(const RenderSettings& settings, const std::string& pngPath)
{
    if (!registerShippedDescription())
        return false;
    const ParameterList parameters = compressorParameters();
    FakeConnector connector(parameters);
    connector.normalized[15] = settings.meter;
    PluginGUI gui("PluginGUI.uidesc");
    if (!gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector))
        return false;
    CFrame* frame = gui.getFrame();
    showPage(frame, settings.page);
    gui.applyScale(settings.sizeIndex);
    // A second of ticks: the needle's attack and release both settle well within it.
    for (int tick = 0; tick < 20; ++tick)
        Offscreen::advanceTimers(50);
    Offscreen::renderFrame(frame);
    const bool written = Offscreen::getOffscreenFrame(frame)->writePNG(pngPath);
    gui.closeEditor();
    return written;
}

} // namespace VSTGUI::Test
