// The Windows module computes what the Linux module computes: the same generated phrase, rendered with the
// same settings by both (the Linux renders are made by the test's fixture), agrees sample for sample.
#include "vst3host/audiofile.h"
#include "vst3host/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Reads named cases from a text file, with one "name: assignment; assignment" per line. It renders
// the reference input through the bundle's module with each case's assignments and compares the
// result against the Linux render stored as name.wav. A case passes when the channel and frame
// counts match, no sample differs by more than 1e-6, and the reference holds an energy above 1.
struct RenderCase
{
    std::string name;
    std::vector<std::string> assignments;
};

// Strips spaces, tabs and carriage returns from both ends; an all-blank string gives an empty
// string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Skips empty lines, lines starting with '#' and lines without a colon. For example, "gate: a=1;
// ;b=2" gives the name "gate" and the assignments "a=1" and "b=2"; the empty piece between the
// semicolons is dropped.
std::vector<RenderCase> readCases(const std::filesystem::path& path)
{
    std::vector<RenderCase> cases;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        const auto colon = line.find(':');
        if (line.empty() || line.front() == '#' || colon == std::string::npos)
            continue;
        RenderCase c{trimmed(line.substr(0, colon)), {}};
        std::string rest = line.substr(colon + 1);
        for (std::size_t start = 0; start < rest.size();)
        {
            // When no ';' is left, find returns npos and min clamps it to the end, so the last
            // piece is still taken.
            const auto end = std::min(rest.find(';', start), rest.size());
            if (const auto assignment = trimmed(rest.substr(start, end - start)); !assignment.empty())
                c.assignments.push_back(assignment);
            start = end + 1;
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(CrossPlatformRender, EveryCaseMatchesTheLinuxModuleWithinAMillionth)
{
    const std::filesystem::path work(VORNIK_REFERENCE_DIR);
    const auto cases = readCases(VORNIK_RENDER_CASES);
    ASSERT_EQ(cases.size(), 4u);
    const vst3host::AudioData input = vst3host::readAudioFile(work / "input.wav");
    // The input must be longer than 48000 frames.
    ASSERT_GT(input.frames(), 48000);

    vst3host::Module module(VORNIK_BUNDLE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        vst3host::RenderSettings settings;
        settings.assignments = c.assignments;
        vst3host::RenderReport report;
        const vst3host::AudioData windows = vst3host::render(module, input, settings, report);
        const vst3host::AudioData reference = vst3host::readAudioFile(work / (c.name + ".wav"));
        ASSERT_EQ(windows.channels.size(), reference.channels.size());
        ASSERT_EQ(windows.frames(), reference.frames());
        double largest = 0.0;
        double energy = 0.0;
        for (std::size_t ch = 0; ch < reference.channels.size(); ++ch)
        {
            for (std::size_t i = 0; i < reference.channels[ch].size(); ++i)
            {
                largest =
                    std::max(largest, std::abs(double(windows.channels[ch][i]) - reference.channels[ch][i]));
                // Sum of squares of every reference sample across all channels.
                energy += double(reference.channels[ch][i]) * reference.channels[ch][i];
            }
        }
        EXPECT_LE(largest, 1e-6);
        // The effect did something audible, so agreeing means something.
        EXPECT_GT(energy, 1.0);
    }
}

} // namespace
