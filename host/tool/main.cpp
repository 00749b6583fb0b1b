// vst3host: loads a VST 3 bundle the way a host does and inspects, renders or benchmarks it.
#include "vst3host/audiofile.h"
#include "vst3host/editorwindow.h"
#include "vst3host/error.h"
#include "vst3host/liveaudio.h"
#include "vst3host/module.h"
#include "vst3host/moduleinfo.h"
#include "vst3host/paramvalue.h"
#include "vst3host/plugin.h"
#include "vst3host/render.h"
#include "vst3host/soak.h"

#include "toolplatform.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace vst3host;
using namespace Steinberg;

// Printed for a missing or unknown command, and thrown as the error text when a command gets the
// wrong number of positional arguments.
constexpr const char* kUsage =
    "usage:\n"
    "  vst3host info BUNDLE\n"
    "  vst3host moduleinfo BUNDLE [--out FILE]\n"
    "  vst3host render BUNDLE --in IN --out OUT [--sidechain SC] [--set NAME=VALUE]... [--program N]\n"
    "                  [--automate NAME=VALUE@SECONDS,VALUE@SECONDS,...]... [--block N] [--state-in F]\n"
    "                  [--state-out F] [--plot PNG]\n"
    "  vst3host bench BUNDLE [--seconds S] [--input noise|denormal|silence] [--set NAME=VALUE]...\n"
    "                 [--automate NAME=VALUE@SECONDS,...]...\n"
    "  vst3host synth OUT [--rate HZ]\n"
    "  vst3host editor BUNDLE [--screenshot PNG] [--seconds S] [--set NAME=VALUE]... [--in IN]\n"
    "                  [--content-scale F] [--attach-first 1]\n"
    "  vst3host soak BUNDLE [--minutes M | --seconds S] [--rate HZ] [--max-block N] [--seed N] [--unpaced "
    "1]\n"
    "\n"
    "--set takes a parameter id or title and a plain value (Threshold=-24), a list entry (Processor=LIMIT) "
    "or a\n"
    "normalised value with the prefix norm: (Threshold=norm:0.6). Output files are 32-bit float WAV.\n"
    "--automate takes the same names and values, each at a time in seconds (Threshold=-10@0,-30@2,-20@2):\n"
    "linear between the points, held before the first and after the last, two at one time a jump; it is\n"
    "sent block by block with points at their sample offsets, as hosts send automation.\n"
    "editor opens the plug-in's editor in a window (on Linux on the X display named by DISPLAY) until it is\n"
    "closed, or for S seconds; with --in the file loops through the plug-in meanwhile; --screenshot writes\n"
    "what the window shows after S seconds (default 1) and closes it; --content-scale tells the editor the\n"
    "host's content scale (on Windows the monitor's DPI scale by default). The window is made at the size\n"
    "the editor answers before it is attached; --attach-first 1 attaches it to a 1 x 1 window first.\n";

// Options of the form --name value (repeatable ones collect every value) after the positional arguments.
struct Arguments
{
    // Words not starting with "--", kept in order wherever they appear among the options.
    std::vector<std::string> positional;
    // Keyed by the name without "--"; each occurrence appends, so repeatable options such as --set
    // keep every value in order.
    std::map<std::string, std::vector<std::string>> options;

    // For single-valued options the last one given wins: "--seconds 5 --seconds 9" gives "9".
    std::optional<std::string> get(const std::string& name) const
    {
        const auto it = options.find(name);
        if (it == options.end())
            return std::nullopt;
        return it->second.back();
    }
};

Arguments parseArguments(int argc, char** argv, int first)
{
    Arguments args;
    for (int i = first; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word.starts_with("--"))
        {
            // A trailing option with no value is refused.
            if (i + 1 >= argc)
                throw HostError("option " + word + " needs a value");
            // The next word is always taken as the value, even when it starts with "--": "--out
            // --plot" stores "--plot" as out.
            args.options[word.substr(2)].push_back(argv[++i]);
        }
        else
        {
            args.positional.push_back(word);
        }
    }
    return args;
}

// The whole text must be the number: "48000" passes, while "48k", "", " 48" and "+48" are refused
// by from_chars. For the unsigned seed, "-1" is refused too.
template <class Number>
Number parseNumberOption(const std::string& name, const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw HostError("--" + name + " takes a number, got \"" + text + "\"");
    return value;
}

// The class id as FUID::toString writes it: the same text on every platform, whatever byte order the
// platform keeps ids in.
std::string uidText(const TUID cid)
{
    // 16 id bytes as 32 hex digits plus the terminator; zero-filled so the text always ends.
    char8 text[33]{};
    FUID::fromTUID(cid).toString(text);
    return text;
}

// Names follow the table's order and bits not in the table are left out: automate plus list gives
// "automate,list", none of them gives "-".
std::string flagsText(int32 flags)
{
    static const std::pair<int32, const char*> kNames[] = {
        {Vst::ParameterInfo::kCanAutomate, "automate"},
        {Vst::ParameterInfo::kIsReadOnly, "read-only"},
        {Vst::ParameterInfo::kIsWrapAround, "wrap"},
        {Vst::ParameterInfo::kIsList, "list"},
        {Vst::ParameterInfo::kIsHidden, "hidden"},
        {Vst::ParameterInfo::kIsProgramChange, "program-change"},
        {Vst::ParameterInfo::kIsBypass, "bypass"},
    };
    std::string text;
    for (const auto& [bit, name] : kNames)
    {
        if ((flags & bit) == 0)
            continue;
        if (!text.empty())
            text.push_back(',');
        text.append(name);
    }
    return text.empty() ? "-" : text;
}

// Loads the module and prints its factory and classes. It then creates the plug-in to list buses,
// parameters, units and program lists, and any failure arrives as an exception.
int info(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    Module module(args.positional[0]);
    const auto factory = module.factoryInfo();
    std::cout << "Module   " << module.library().string() << "\n"
              << "Factory  vendor \"" << factory.vendor << "\", url \"" << factory.url << "\", email \""
              << factory.email << "\", flags " << factory.flags << "\n";
    for (const auto& c : module.classes())
    {
        std::cout << "Class " << c.index << "  \"" << c.name << "\"  category \"" << c.category
                  << "\"  sub \"" << c.subCategories << "\"  version " << c.version << "  sdk "
                  << c.sdkVersion << "  cid " << uidText(c.cid) << "  cardinality " << c.cardinality
                  << "  flags " << c.classFlags << "\n";
    }

    Plugin plugin(module);
    std::cout << (plugin.isSingleComponent() ? "Single component (processor and controller in one)\n"
                                             : "Separate processor and controller\n");
    // Four lists in turn: audio inputs, audio outputs, event inputs, event outputs.
    for (const auto type : {Vst::kAudio, Vst::kEvent})
    {
        for (const auto direction : {Vst::kInput, Vst::kOutput})
        {
            for (const auto& bus : plugin.buses(type, direction))
            {
                std::cout << (type == Vst::kAudio ? "Audio " : "Event ")
                          << (direction == Vst::kInput ? "input  " : "output ") << bus.index << "  \""
                          << bus.name << "\"  " << (bus.busType == Vst::kMain ? "main" : "aux")
                          << "  channels " << bus.channelCount;
                if (type == Vst::kAudio)
                    std::cout << "  arrangement " << arrangementName(bus.arrangement) << " (0x" << std::hex
                              << bus.arrangement << std::dec << ")";
                std::cout << "  flags " << bus.flags << "\n";
            }
        }
    }
    const auto parameters = plugin.parameters();
    std::cout << "Parameters (" << parameters.size() << ")\n";
    for (const auto& p : parameters)
    {
        std::cout << "  id " << p.id << "  \"" << p.title << "\"  units \"" << p.units << "\"  default "
                  << p.defaultNormalized << " (" << plugin.parameterText(p.id, p.defaultNormalized)
                  << ")  steps " << p.stepCount << "  unit " << p.unitId << "  flags " << flagsText(p.flags);
        // The range as the plug-in writes its ends; a list's every entry.
        if ((p.flags & Vst::ParameterInfo::kIsList) != 0 && p.stepCount > 0)
        {
            std::cout << "  values";
            // Inclusive of both ends: stepCount 2 prints the texts at 0, 0.5 and 1.
            for (int32 step = 0; step <= p.stepCount; ++step)
                std::cout << (step == 0 ? " \"" : ", \"")
                          << plugin.parameterText(p.id, static_cast<double>(step) / p.stepCount) << "\"";
        }
        else
        {
            std::cout << "  range \"" << plugin.parameterText(p.id, 0.0) << "\" .. \""
                      << plugin.parameterText(p.id, 1.0) << "\"";
        }
        std::cout << "\n";
    }
    for (const auto& u : plugin.units())
    {
        std::cout << "Unit " << u.id << "  \"" << u.name << "\"  parent " << u.parentId << "  program list "
                  << u.programListId << "\n";
    }
    for (const auto& list : plugin.programLists())
    {
        std::cout << "Program list " << list.id << "  \"" << list.name << "\"\n";
        for (std::size_t i = 0; i < list.programNames.size(); ++i)
            std::cout << "  " << i << "  \"" << list.programNames[i] << "\"\n";
    }
    return 0;
}

// The bundle's moduleinfo.json, from the module's own factory: to a file (bytes as written, the same on every
// platform) or to standard output.
int moduleInfo(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    std::filesystem::path bundle(args.positional[0]);
    // A bundle given as "Foo.vst3/" has an empty filename; parent_path drops the trailing
    // separator and keeps "Foo.vst3".
    if (bundle.filename().empty())
        bundle = bundle.parent_path();
    const Module module(bundle);
    const std::string json = moduleInfoJson(module, bundle);
    const auto out = args.get("out");
    if (!out)
    {
        std::cout << json;
        return 0;
    }
    // Binary mode writes the bytes exactly as generated, with no newline translation.
    std::ofstream file(*out, std::ios::binary | std::ios::trunc);
    // The flush is checked as well, so a failure when the buffer is written out is also reported.
    if (!(file << json) || !file.flush())
        throw HostError("cannot write " + *out);
    return 0;
}

// A one-line bar on the terminal, redrawn when it moves by a percent.
class ProgressBar
{
public:
    // fraction runs from 0 to 1 and is truncated: 0.257 gives 25 percent and 10 of 40 cells. A
    // repeated percent draws nothing, and \r redraws over the same line.
    void operator()(double fraction)
    {
        const int percent = int(fraction * 100.0);
        if (percent == shown_)
            return;
        shown_ = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::cerr << "\r[" << std::string(std::size_t(filled), '#')
                  << std::string(std::size_t(kWidth - filled), ' ') << "] " << percent << "%" << std::flush;
        // The newline at 100 percent lets later output start on its own line.
        if (percent >= 100)
            std::cerr << "\n";
    }

private:
    // -1 is never a real percent, so the first call always draws, even at 0 percent.
    int shown_ = -1;
};

int render(const Arguments& args)
{
    const auto in = args.get("in");
    const auto out = args.get("out");
    if (args.positional.size() != 1 || !in || !out)
        throw HostError(kUsage);
    // The bar is shown only for inputs longer than this, and only when standard error is a
    // terminal.
    constexpr double kProgressAfterSeconds = 5.0;

    RenderSettings settings;
    if (const auto sc = args.get("sidechain"))
        settings.sidechainPath = *sc;
    if (const auto it = args.options.find("set"); it != args.options.end())
        settings.assignments = it->second;
    if (const auto it = args.options.find("automate"); it != args.options.end())
        settings.automations = it->second;
    if (const auto program = args.get("program"))
        settings.program = parseNumberOption<int>("program", *program);
    if (const auto block = args.get("block"))
        settings.blockFrames = parseNumberOption<int>("block", *block);
    if (const auto f = args.get("state-in"))
        settings.stateIn = *f;
    if (const auto f = args.get("state-out"))
        settings.stateOut = *f;

    const AudioData input = readAudioFile(*in);
    ProgressBar bar;
    if (tool::errorIsTerminal() && double(input.frames()) / input.sampleRateHz > kProgressAfterSeconds)
        settings.progress = std::ref(bar);

    Module module(args.positional[0]);
    RenderReport report;
    // report is filled during the render and used by the plot and the summary below.
    const AudioData output = vst3host::render(module, input, settings, report);
    writeAudioFile(*out, output);
    if (const auto plot = args.get("plot"))
        writeLevelPlot(*plot, report,
                       std::filesystem::path(*in).filename().string() + " through " +
                           std::filesystem::path(args.positional[0]).filename().string());

    std::printf("Rendered %.2f s at %.0f Hz (%zu -> %zu channels)\n",
                double(report.frames) / report.sampleRateHz, report.sampleRateHz, input.channels.size(),
                output.channels.size());
    std::printf("Input   peak %7.2f dBFS   RMS %7.2f dBFS\n", report.inputPeakDb, report.inputRmsDb);
    std::printf("Output  peak %7.2f dBFS   RMS %7.2f dBFS\n", report.outputPeakDb, report.outputRmsDb);
    // The summary names which reference the reduction was measured against.
    if (report.reference == ReductionReference::NeutralRender)
        std::printf("Largest gain reduction %.2f dB (10 ms RMS, below the same render with the dynamics "
                    "neutralised, gain %+.2f dB)\n",
                    report.maxGainReductionDb, report.restingGainDb);
    else
        std::printf(
            "Largest gain reduction %.2f dB (10 ms RMS, below the resting gain of %+.2f dB, estimated "
            "from the window with the largest gain)\n",
            report.maxGainReductionDb, report.restingGainDb);
    return 0;
}

int bench(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    // Accepted --input names; "noise" is used when the option is absent.
    static const std::pair<const char*, BenchInput> kInputs[] = {
        {"noise", BenchInput::Noise}, {"denormal", BenchInput::Denormal}, {"silence", BenchInput::Silence}};
    BenchSettings settings;
    if (const auto seconds = args.get("seconds"))
        settings.seconds = parseNumberOption<double>("seconds", *seconds);
    const std::string inputName = args.get("input").value_or("noise");
    const auto input = std::find_if(std::begin(kInputs), std::end(kInputs),
                                    [&](const auto& entry) { return inputName == entry.first; });
    if (input == std::end(kInputs))
        throw HostError("--input takes noise, denormal or silence, got \"" + inputName + "\"");
    settings.input = input->second;
    if (const auto it = args.options.find("set"); it != args.options.end())
        settings.assignments = it->second;
    if (const auto it = args.options.find("automate"); it != args.options.end())
        settings.automations = it->second;

    Module module(args.positional[0]);
    const BenchResult result = vst3host::bench(module, settings);
    // Settings naming no parameter are reported, not treated as errors.
    for (const auto& skipped : result.skippedSettings)
        std::printf("Not set (no such parameter): %s\n", skipped.c_str());
    std::printf("Input            %s\n", input->first);
    std::printf("Sample rate      %.0f Hz (512-frame blocks, %lld frames)\n", result.sampleRateHz,
                static_cast<long long>(result.frames));
    std::printf("Time per frame   %.2f ns\n", result.nanosecondsPerFrame);
    std::printf("Real-time factor %.1f x\n", result.realTimeFactor);
    return 0;
}

// Exit status 1 when an output sample was not finite, a meter left 0..1, a state failed to load or resident
// memory grew by more than a mebibyte after the first minute.
int soak(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    // One mebibyte of allowed growth after the settled baseline.
    constexpr long kAllowedGrowthKiB = 1024;
    SoakSettings settings;
    if (const auto minutes = args.get("minutes"))
        settings.seconds = 60.0 * parseNumberOption<double>("minutes", *minutes);
    // --seconds is read after --minutes, so it wins when both are given, whatever their order on
    // the line.
    if (const auto seconds = args.get("seconds"))
        settings.seconds = parseNumberOption<double>("seconds", *seconds);
    if (const auto rate = args.get("rate"))
        settings.sampleRateHz = parseNumberOption<double>("rate", *rate);
    if (const auto block = args.get("max-block"))
        settings.maxBlockFrames = parseNumberOption<int>("max-block", *block);
    if (const auto seed = args.get("seed"))
        settings.seed = parseNumberOption<std::uint32_t>("seed", *seed);
    // Any nonzero value turns pacing off; 0 keeps it on.
    if (const auto unpaced = args.get("unpaced"))
        settings.paced = parseNumberOption<int>("unpaced", *unpaced) == 0;
    // A tenth of the run, kept within 1 to 60 s: 600 s gives 60, 30 s gives 3, 5 s gives 1.
    settings.reportIntervalSeconds = std::min(60.0, std::max(1.0, settings.seconds / 10.0));

    const auto print = [](const SoakSample& s)
    {
        std::printf("%8.1f s  audio %9.1f s  RSS %7ld KiB  blocks %9lld  non-finite %lld  meter %.4f..%.4f"
                    "  state loads %lld (failed %lld)  program changes %lld\n",
                    s.wallSeconds, s.audioSeconds, s.residentKiB, static_cast<long long>(s.blocks),
                    static_cast<long long>(s.nonFiniteSamples), s.meterMin, s.meterMax,
                    static_cast<long long>(s.stateLoads), static_cast<long long>(s.failedStateLoads),
                    static_cast<long long>(s.programChanges));
        // Flushed after each line so progress appears even when standard output is a pipe or a
        // file.
        std::fflush(stdout);
    };
    Module module(args.positional[0]);
    const SoakReport report = vst3host::soak(module, settings, print);
    // soak always ends with a final sample, so back() has an element.
    const SoakSample& end = report.samples.back();
    // Measured from the baseline taken after the first minute, or from the first sample in shorter
    // runs; shrinking memory gives a negative growth, which passes.
    const long growthKiB = end.residentKiB - report.settledResidentKiB;
    std::printf("Resident memory %ld KiB after the first minute, %ld KiB at the end (%+ld KiB)\n",
                report.settledResidentKiB, end.residentKiB, growthKiB);
    std::printf("Non-finite output samples %lld; meter range %.4f..%.4f, %lld values outside 0..1\n",
                static_cast<long long>(end.nonFiniteSamples), end.meterMin, end.meterMax,
                static_cast<long long>(end.metersOutOfRange));
    // Every one of the four conditions must hold for exit status 0.
    const bool passed = end.nonFiniteSamples == 0 && end.metersOutOfRange == 0 && end.failedStateLoads == 0 &&
                        growthKiB <= kAllowedGrowthKiB;
    std::printf("%s\n", passed ? "Soak passed" : "Soak FAILED");
    return passed ? 0 : 1;
}

int synth(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    // 48000 Hz unless --rate is given.
    const double rate = args.get("rate") ? parseNumberOption<double>("rate", *args.get("rate")) : 48000.0;
    writeAudioFile(args.positional[0], synthesizeGuitarPhrase(rate));
    return 0;
}

int editor(const Arguments& args)
{
    if (args.positional.size() != 1)
        throw HostError(kUsage);
    constexpr int32 kBlockFrames = 512;
    const auto screenshot = args.get("screenshot");
    const auto seconds = args.get("seconds");
    // --seconds if given; otherwise 1 s when a screenshot is asked for, else 0, which means until
    // the window is closed.
    const double runSeconds =
        seconds ? parseNumberOption<double>("seconds", *seconds) : (screenshot ? 1.0 : 0.0);

    Module module(args.positional[0]);
    Plugin plugin(module);
    // Each assignment is resolved against the plug-in's parameters and sent straight to the
    // controller before the window opens.
    if (const auto it = args.options.find("set"); it != args.options.end())
        for (const auto& text : it->second)
        {
            const ResolvedAssignment change = resolveAssignment(plugin, parseAssignment(text));
            plugin.controller().setParamNormalized(change.id, change.normalized);
        }

    std::unique_ptr<LiveAudio> audio;
    if (const auto in = args.get("in"))
    {
        AudioData input = readAudioFile(*in);
        // The plug-in is prepared at the file's rate before LiveAudio is made; without --in it is
        // not prepared here at all.
        plugin.prepare(input.sampleRateHz, kBlockFrames);
        audio = std::make_unique<LiveAudio>(plugin, std::move(input), kBlockFrames, true);
    }

    std::optional<double> contentScale;
    if (const auto scale = args.get("content-scale"))
        contentScale = parseNumberOption<double>("content-scale", *scale);
    const auto attachFirst = args.get("attach-first");
    const auto sizeOrder = attachFirst && parseNumberOption<int>("attach-first", *attachFirst) != 0
                               ? EditorWindow::SizeOrder::kAttachFirst
                               : EditorWindow::SizeOrder::kSizeFirst;
    EditorWindow window(plugin, "vst3host - " + std::filesystem::path(args.positional[0]).filename().string(),
                        EditorWindow::FrameOrder::kFrameFirst, contentScale, sizeOrder);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(runSeconds);
    // With audio the meter values go to the controller every slice; without, the window's loop sleeps until
    // its next event or timer.
    const std::chrono::milliseconds slice = audio ? std::chrono::milliseconds(20) : std::chrono::hours(1);
    // Until the user closes the window, or the time asked for has passed.
    for (;;)
    {
        // Each pass waits at most one slice or the time left, rounded up: a 20 ms slice with 7.3
        // ms left gives 8 ms.
        auto limit = slice;
        if (runSeconds > 0.0)
        {
            const auto left = end - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                break;
            limit = std::min(limit, std::chrono::ceil<std::chrono::milliseconds>(left));
        }
        // The loop ends as soon as run reports false.
        if (!window.run(limit))
            break;
        if (audio)
            audio->forwardOutputChanges();
    }
    // A window the user closed early gives no screenshot, and the command still returns 0.
    if (screenshot && !window.isClosed())
    {
        window.screenshot(*screenshot);
        std::printf("Wrote %s (%d x %d)\n", screenshot->c_str(), window.windowSize().right,
                    window.windowSize().bottom);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Lives until main returns, on every path out, the error and usage returns included.
    const tool::ProcessScope processScope;
    if (argc < 2)
    {
        // No command given: the usage goes to standard error with status 2, the same as an unknown
        // command.
        std::cerr << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    try
    {
        // Options and positional arguments are read from after the command word.
        const Arguments args = parseArguments(argc, argv, 2);
        if (command == "info")
            return info(args);
        if (command == "moduleinfo")
            return moduleInfo(args);
        if (command == "render")
            return render(args);
        if (command == "bench")
            return bench(args);
        if (command == "synth")
            return synth(args);
        if (command == "editor")
            return editor(args);
        if (command == "soak")
            return soak(args);
        std::cerr << kUsage;
        return 2;
    }
    catch (const std::exception& e)
    {
        // The message carries the command's name; status 1 sets these failures apart from the
        // usage status 2.
        std::cerr << "vst3host " << command << ": " << e.what() << "\n";
        return 1;
    }
}
