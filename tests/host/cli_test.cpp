// The command line as users and scripts call it, against the fake bundle (a plain gain).
#include "vst3host/audiofile.h"
#include "vst3host/streams.h"

#include "tempfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace
{

// Concatenation by appending: GCC 12 misreads `"literal" + std::string` chains as overlapping copies.
template <class... Pieces>
std::string join(const Pieces&... pieces)
{
    // The comma fold appends every piece left to right, so each piece must be a type
    // std::string::append takes, such as std::string or a C string. With no pieces the result is
    // empty.
    std::string text;
    (text.append(pieces), ...);
    return text;
}

struct Run
{
    // -1 is kept when popen fails or the child does not exit normally. A real exit status is 0 to
    // 255, so -1 cannot be mistaken for the codes 0, 1 and 2 the tests expect.
    int exitCode = -1;
    std::string out;
};

// Runs the tool with `arguments` (already quoted for the shell), capturing stdout; stderr is dropped.
Run runTool(const std::string& arguments)
{
    // Only the tool path is quoted here, so a space in it survives the shell. The arguments are
    // pasted as given, which is why callers wrap paths with quoted(). Redirecting stderr means
    // `out` holds stdout alone.
    const std::string command = join("'", VST3HOST_TOOL, "' ", arguments, " 2>/dev/null");
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    // fread returns 0 at end of stream. The buffer has no terminator, so exactly `got` bytes are
    // appended each time.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, got);
    // pclose waits for the child and returns its wait status, which the macros below decode into
    // an exit code.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Wrapping the path in single quotes makes the shell pass it as one word, spaces included.
std::string quoted(const std::filesystem::path& path)
{
    return join("'", path.string(), "'");
}

} // namespace

TEST(Cli, RenderAppliesEveryOptionAndWritesItsFiles)
{
    const auto in = tempPath("cli_in.wav");
    const auto out = tempPath("cli_out.wav");
    const auto state = tempPath("cli_state.bin");
    const auto plot = tempPath("cli_plot.png");
    // 4800 frames at 48 kHz is 0.1 s. Each channel is constant, so any sample shows the gain that
    // was applied.
    vst3host::AudioData input{48000.0, {std::vector<float>(4800, 0.5f), std::vector<float>(4800, -0.25f)}};
    vst3host::writeAudioFile(in, input);

    // Two --set options: both must apply, in order (the later Gain wins).
    const auto run =
        runTool(join("render ", quoted(FAKE_BUNDLE), " --in ", quoted(in), " --out ", quoted(out),
                     " --set 'Gain=+6' --set 'Mode=Warm Tone' --set Gain=-6 --block 100 --state-out ",
                     quoted(state), " --plot ", quoted(plot)));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Output  peak"), std::string::npos) << run.out;

    const auto output = vst3host::readAudioFile(out);
    ASSERT_EQ(output.channels.size(), 2u);
    ASSERT_EQ(output.frames(), 4800);
    // The last --set is Gain=-6, so the expected factor is 10^(-6/20), about 0.501.
    const float gain = float(std::pow(10.0, -6.0 / 20.0));
    EXPECT_NEAR(output.channels[0][4799], 0.5f * gain, 1e-6f);
    EXPECT_NEAR(output.channels[1][0], -0.25f * gain, 1e-6f);

    const auto saved = vst3host::readFileBytes(state);
    // The fake processor's state is a single double holding its normalised gain.
    ASSERT_EQ(saved.size(), sizeof(double));
    double normalized = 0.0;
    std::memcpy(&normalized, saved.data(), sizeof normalized);
    // -6 dB maps back to normalised (-6 + 24) / 48 = 18/48 = 0.375.
    EXPECT_DOUBLE_EQ(normalized, 18.0 / 48.0);
    EXPECT_GT(std::filesystem::file_size(plot), 1000u);

    // The saved state alone reproduces the setting.
    const auto again = runTool(join("render ", quoted(FAKE_BUNDLE), " --in ", quoted(in), " --out ",
                                    quoted(out), " --state-in ", quoted(state)));
    ASSERT_EQ(again.exitCode, 0);
    // This run has no --set, so a first sample already at -6 dB shows the state is applied before
    // any audio is processed.
    EXPECT_NEAR(vst3host::readAudioFile(out).channels[0][0], 0.5f * gain, 1e-6f);

    for (const auto& f : {in, out, state, plot})
        std::filesystem::remove(f);
}

TEST(Cli, RenderAutomatesAParameter)
{
    const auto in = tempPath("cli_automate_in.wav");
    const auto out = tempPath("cli_automate_out.wav");
    vst3host::writeAudioFile(in, vst3host::AudioData{48000.0, {std::vector<float>(4800, 0.5f)}});

    // -24 dB rising to +24 dB over the first 50 ms (0 dB half way), then held.
    const auto run = runTool(join("render ", quoted(FAKE_BUNDLE), " --in ", quoted(in), " --out ",
                                  quoted(out), " --automate 'Gain=-24@0, 24@0.05' --block 100"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto output = vst3host::readAudioFile(out);
    ASSERT_EQ(output.frames(), 4800);
    const double quiet = std::pow(10.0, -24.0 / 20.0);
    // At frame 0 the gain is -24 dB: 0.5 × 10^(-24/20) ≈ 0.0315.
    EXPECT_NEAR(output.channels[0][0], 0.5 * quiet, 1e-6);
    // Frame 1200 is 25 ms, half way along the ramp. The line runs in normalised value, which is
    // linear in dB, so this is 0 dB and the output equals the input of 0.5.
    EXPECT_NEAR(output.channels[0][1200], 0.5, 1e-6);
    // From 2400 frames on, +24 dB is held: 0.5 / quiet ≈ 7.92. The tolerance is wider because the
    // value is larger.
    EXPECT_NEAR(output.channels[0][4799], 0.5 / quiet, 1e-5);

    for (const auto& f : {in, out})
        std::filesystem::remove(f);
}

TEST(Cli, InfoListsTheModuleAndBadCallsFail)
{
    const auto info = runTool(join("info ", quoted(FAKE_BUNDLE)));
    ASSERT_EQ(info.exitCode, 0);
    for (const char* expected :
         {"vendor \"Fake Vendor\"", "\"Fake Gain\"", "Separate processor and controller",
          "Audio input  0  \"Main In\"  main  channels 2  arrangement Stereo", "Parameters (3)",
          "id 0  \"Gain\"  units \"dB\"  default 0.5 (0.0000)",
          "flags automate  range \"-24.0000\" .. \"24.0000\"\n", "id 2  \"Mode\"",
          "flags automate,list  values \"Clean\", \"Warm Tone\"\n"})
        EXPECT_NE(info.out.find(expected), std::string::npos) << expected << "\n" << info.out;

    const auto in = tempPath("cli_bad_in.wav");
    vst3host::writeAudioFile(in, vst3host::AudioData{48000.0, {std::vector<float>(100, 0.1f)}});
    const std::string render = join("render ", quoted(FAKE_BUNDLE), " --in ", quoted(in), " --out ",
                                    quoted(tempPath("cli_bad_out.wav")));
    struct Case
    {
        std::string arguments;
        int exitCode;
    };
    // An empty command and an unknown command exit with 2. Every fault inside a known command
    // exits with 1: a missing bundle, an unknown parameter, a --set without a value, a non-numeric
    // block size, --program, a missing state file, automation without a time, with an unknown name
    // or with times running backwards, and a render without --out.
    for (const auto& c :
         {Case{"", 2}, Case{join("play ", quoted(FAKE_BUNDLE)), 2}, Case{"info", 1},
          Case{"info /nonexistent.vst3", 1}, Case{join(render, " --set Drive=1"), 1},
          Case{join(render, " --set Gain"), 1}, Case{join(render, " --block x"), 1},
          Case{join(render, " --program 0"), 1}, Case{join(render, " --state-in /nonexistent"), 1},
          Case{join(render, " --set"), 1}, Case{join(render, " --automate Gain=6"), 1},
          Case{join(render, " --automate Drive=1@0"), 1}, Case{join(render, " --automate Gain=6@1,0@0.5"), 1},
          Case{join("render ", quoted(FAKE_BUNDLE), " --in ", quoted(in)), 1}})
        EXPECT_EQ(runTool(c.arguments).exitCode, c.exitCode) << c.arguments;
    // Failing cases need not create the output file; removing a path that does not exist just
    // returns false.
    std::filesystem::remove(in);
    std::filesystem::remove(tempPath("cli_bad_out.wav"));
}

TEST(Cli, BenchRunsTheChosenInputWithExtraSettings)
{
    // The fake gain has none of the compressor's parameters: the configuration is skipped, --set applies.
    const auto run =
        runTool(join("bench ", quoted(FAKE_BUNDLE), " --seconds 0.05 --input denormal --set Gain=-6"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The bench's preset assignments name the compressor's parameters, which the fake module
    // lacks. They are reported as not set instead of failing the run.
    EXPECT_NE(run.out.find("Not set (no such parameter): CompOFFON=SWITCH ON"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Input            denormal"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Time per frame"), std::string::npos) << run.out;

    // Each argument alone must make bench exit with 1: an unknown input kind, an unknown
    // parameter, or non-numeric seconds.
    for (const char* bad : {" --input loud", " --set Drive=1", " --seconds x"})
        EXPECT_EQ(runTool(join("bench ", quoted(FAKE_BUNDLE), bad)).exitCode, 1) << bad;
}
