/*
 * Registers the shipped and demonstration UI descriptions and their images as resources, builds
 * the compressor's parameter list, and drives PluginGUI offscreen against a FakeConnector to write
 * PNGs. renderEditorPage and renderDemo follow the same order: register once through cached
 * statics, seed the connector with the defaults and the meter value at id 15, open the "Editor"
 * template, advance the manual timers twenty times by 50 ms, render, write and close. DialogAnswer
 * swaps in a platform factory with hand-driven timers and scripted file dialogs, and puts the
 * earlier factory back on destruction. Pages are changed by simulated clicks on the page switch,
 * given in design coordinates.
 */
#include "guitest_support.h"

#include "cairoplatformfactory.h"
#include "offscreenframe.h"
#include "offscreenplatform.h"
#include "offscreentimers.h"
#include "plugincore.h"
#include "waveview.h"

#include <cairo.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>

namespace VSTGUI::Test
{
namespace
{

// The segment button that switches pages: its place in the "Editor" template and its segment count.
const CRect kPageSwitch(210, 680, 460, 700);

// Registered bytes must outlive every lookup: they stay here for the rest of the program.
std::deque<std::string>& registeredTexts()
{
    // A deque keeps the address of each stored string when more are appended, so the spans given
    // to registerResource stay valid for the rest of the program.
    static std::deque<std::string> texts;
    return texts;
}

std::span<const std::uint8_t> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// An unopenable file gives an empty string, and callers treat empty as failure, so an empty file
// also counts as unreadable.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return file ? bytes : std::string();
}

// The offscreen platform's services, with file dialogs answered by the test.
class AnsweringPlatform final : public CairoPlatformFactory
{
public:
    // The request list is shared with DialogAnswer, so what the dialogs asked can still be read
    // through requests().
    AnsweringPlatform(std::optional<std::string> chosenPath,
                      std::shared_ptr<std::vector<FileSelectorRequest>> requests)
        : answer(std::move(chosenPath)), asked(std::move(requests))
    {
    }
    // Timers made under this factory fire only when Offscreen::advanceTimers is called, which lets
    // renders settle deterministically.
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) const override
    {
        return Offscreen::createManualTimer(callback);
    }
    // Each dialog is recorded first, then given the same answer; an empty optional acts as a
    // cancel.
    std::optional<std::string> runFileSelector(const FileSelectorRequest& request) const override
    {
        asked->push_back(request);
        return answer;
    }

private:
    std::optional<std::string> answer;
    std::shared_ptr<std::vector<FileSelectorRequest>> asked;
};

// Traces the four corner arcs clockwise from the top right; cairo joins each arc to the previous
// one with a line, which draws the straight edges. A radius of half the height, such as 3 for the
// 6-pixel groove, makes fully round ends.
void roundedRect(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// A slider's groove with ticks, lengthwise along the longer side.
std::string drawSliderTrack(int width, int height)
{
    return drawPng(width, height,
                   [=](cairo_t* cr)
                   {
                       const bool horizontal = width >= height;
                       const double length = horizontal ? width : height;
                       const double across = horizontal ? height : width;
                       // A vertical track is drawn as a horizontal one rotated a quarter turn
                       // about the top right, so a 24x130 image gets length 130 and across 24.
                       if (!horizontal)
                       {
                           cairo_translate(cr, width, 0);
                           cairo_rotate(cr, std::numbers::pi / 2);
                       }
                       cairo_set_source_rgb(cr, 0.62, 0.58, 0.5);
                       for (int tick = 0; tick <= 10; ++tick)
                       {
                           // Eleven ticks spread between 12 and length - 12; for length 200, tick
                           // 5 lands at 12 + 176 * 0.5 = 100. Ticks 0, 5 and 10 are 6 pixels long
                           // and the rest 4.
                           const double x = 12 + (length - 24) * tick / 10.;
                           cairo_rectangle(cr, std::floor(x), 1, 1, tick % 5 == 0 ? 6 : 4);
                       }
                       cairo_fill(cr);
                       // The groove is inset 6 pixels at each end and centred on the cross axis.
                       roundedRect(cr, 6, across / 2 - 3, length - 12, 6, 3);
                       cairo_set_source_rgb(cr, 0.07, 0.07, 0.08);
                       cairo_fill_preserve(cr);
                       cairo_set_source_rgb(cr, 0.45, 0.42, 0.36);
                       cairo_set_line_width(cr, 1);
                       cairo_stroke(cr);
                   });
}

std::string drawSliderHandle(int size)
{
    return drawPng(size, size,
                   [=](cairo_t* cr)
                   {
                       const double centre = size / 2.;
                       // The highlight sits up and left of centre, at (8.4, 7.2) for size 24, and
                       // fades to grey at the rim.
                       cairo_pattern_t* chrome =
                           cairo_pattern_create_radial(centre * 0.7, centre * 0.6, 1, centre, centre, centre);
                       cairo_pattern_add_color_stop_rgb(chrome, 0, 0.97, 0.97, 0.98);
                       cairo_pattern_add_color_stop_rgb(chrome, 1, 0.45, 0.47, 0.5);
                       cairo_arc(cr, centre, centre, centre - 1, 0, 2 * std::numbers::pi);
                       cairo_set_source(cr, chrome);
                       cairo_fill_preserve(cr);
                       // cairo_set_source keeps its own reference, so the pattern can be released
                       // straight after the fill.
                       cairo_pattern_destroy(chrome);
                       cairo_set_source_rgb(cr, 0.13, 0.13, 0.15);
                       cairo_set_line_width(cr, 1.5);
                       cairo_stroke(cr);
                       cairo_arc(cr, centre, centre, 3, 0, 2 * std::numbers::pi);
                       cairo_set_source_rgb(cr, 0.64, 0.15, 0.17);
                       cairo_fill(cr);
                   });
}

} // namespace

// Seeds both maps from each parameter keyed by controlID; a repeated id keeps the later
// parameter's values.
FakeConnector::FakeConnector(const ParameterList& parameters)
{
    for (const auto& parameter : parameters)
    {
        const auto id = static_cast<uint32_t>(parameter->controlID);
        normalized[id] = parameter->getControlValueNormalized();
        actual[id] = parameter->getControlValue();
    }
}

// asked is declared before previous, so it already exists when the answering factory is built with
// it.
DialogAnswer::DialogAnswer(std::optional<std::string> chosenPath)
    : asked(std::make_shared<std::vector<FileSelectorRequest>>()),
      previous(setPlatformFactory(std::make_unique<AnsweringPlatform>(std::move(chosenPath), asked)))
{
}

DialogAnswer::~DialogAnswer()
{
    setPlatformFactory(std::move(previous));
}

ParameterList compressorParameters()
{
    const PluginCore core;
    // As the editor has them: the kernel's and the presets' list.
    ParameterList parameters = core.copyParameters(true);
    parameters.push_back(core.makePresetList());
    return parameters;
}

void registerDescriptionText(const std::string& name, std::string xml)
{
    // The text is stored before the span is taken from back(), so the span points at the kept copy
    // and not at the moved-from argument.
    registeredTexts().push_back(std::move(xml));
    registerResource(name, bytesOf(registeredTexts().back()));
}

namespace
{

// Registers the images the build drew (every PNG in VORNIK_ART_DIR) under their file names, as the editor
// registers the module's copies; false when there are none. Repeated calls are harmless.
bool registerShippedImages()
{
    // The lambda runs only once, so the first result, failure included, is returned on every later
    // call. An unreadable PNG stops the scan, but images registered before it stay registered.
    static const bool registered = []
    {
        int images = 0;
        for (const auto& file : std::filesystem::directory_iterator(VORNIK_ART_DIR))
        {
            if (file.path().extension() != ".png")
                continue;
            std::string png = readFile(file.path().string());
            if (png.empty())
                return false;
            registerDescriptionText(file.path().filename().string(), std::move(png));
            ++images;
        }
        return images > 0;
    }();
    return registered;
}

} // namespace

bool registerShippedDescription()
{
    static const bool registered = []
    {
        std::string xml = readFile(VORNIK_UIDESC_FILE);
        // The images are registered before the description; when any image fails, the description
        // is never registered.
        if (xml.empty() || !registerShippedImages())
            return false;
        registerDescriptionText("PluginGUI.uidesc", std::move(xml));
        return true;
    }();
    return registered;
}

bool registerDemoDescription()
{
    static const bool registered = []
    {
        if (!registerShippedImages())
            return false;
        // The slider images are drawn and registered before the demo XML is read, so they stay
        // registered even when that file is missing.
        registerDescriptionText("demosliderh.png", drawSliderTrack(200, 24));
        registerDescriptionText("demosliderv.png", drawSliderTrack(24, 130));
        registerDescriptionText("demohandle.png", drawSliderHandle(24));
        std::string xml = readFile(VORNIK_DEMO_UIDESC_FILE);
        if (xml.empty())
            return false;
        registerDescriptionText("Demo.uidesc", std::move(xml));
        return true;
    }();
    return registered;
}

bool renderDemo(const std::string& pngPath, float meter)
{
    if (!registerDemoDescription())
        return false;
    const ParameterList parameters = compressorParameters();
    FakeConnector connector(parameters);
    connector.normalized[15] = meter;
    PluginGUI gui("Demo.uidesc");
    if (!gui.openEditor("Editor", nullptr, &parameters, PlatformType::kOffscreen, &connector))
        return false;
    // Two plucked notes, four levels a refresh, as a kernel pushes one level per block.
    for (const auto& attached : connector.attachedViews)
    {
        // Attached views that are not WaveViews fail the cast, and the loop condition then skips
        // them.
        auto* wave = dynamic_cast<WaveView*>(attached.second);
        for (int refresh = 0; wave && refresh < 240; ++refresh)
        {
            // The envelope restarts every 120 refreshes, giving two plucks; at refresh 30 it is
            // e^-1, about 0.37. The sine phase moves 0.7 radians per pushed value.
            const double envelope = std::exp(-(refresh % 120) / 30.);
            for (int block = 0; block < 4; ++block)
                wave->pushValue(envelope * std::sin(0.7 * (refresh * 4 + block)));
            wave->refreshView();
        }
    }
    // Twenty 50 ms ticks make one second of timer time, enough for the meters to settle.
    for (int tick = 0; tick < 20; ++tick)
        Offscreen::advanceTimers(50);
    Offscreen::renderFrame(gui.getFrame());
    const bool written = Offscreen::getOffscreenFrame(gui.getFrame())->writePNG(pngPath);
    gui.closeEditor();
    return written;
}

std::vector<CControl*> controlsWithTag(const CFrame* frame, int32_t tag)
{
    std::vector<CControl*> found;
    // A null frame gives an empty list rather than a failure.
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
    // The frame transform carries the zoom, so a design point maps to the window pixels the
    // platform would report; a press and a release make one click.
    const CPoint window = frame->getTransform().transform(designPoint);
    frame->platformOnMouseDown(window, kLButton);
    frame->platformOnMouseUp(window, kLButton);
}

void showPage(CFrame* frame, int32_t page)
{
    // Each segment is 250 / 4 = 62.5 wide; page 2 clicks at x = 210 + 62.5 * 2.5 = 366.25, y =
    // 690, the middle of its segment.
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
    // The page is picked by a click first, then the size and content scale are applied to the
    // frame showing it.
    showPage(frame, settings.page);
    gui.applyScale(settings.sizeIndex);
    gui.setContentScale(settings.contentScale);
    // A second of ticks: the needle's attack and release both settle well within it.
    for (int tick = 0; tick < 20; ++tick)
        Offscreen::advanceTimers(50);
    Offscreen::renderFrame(frame);
    // A failed write makes the result false, but the editor is closed either way.
    const bool written = Offscreen::getOffscreenFrame(frame)->writePNG(pngPath);
    gui.closeEditor();
    return written;
}

} // namespace VSTGUI::Test
