#pragma once

#include <optional>
#include <string>
#include <vector>

namespace VSTGUI::X11
{

// Finds an executable file named program in the directories of PATH; empty when there is none.
std::optional<std::string> findOnPath(const std::string& program);

// Runs argv[0] with the arguments argv[1...] directly (no shell, so nothing in them is interpreted), waits
// for it to end and answers what it wrote to its standard output; empty when it cannot be started or does not
// exit with status 0. Its standard error is discarded. Blocks the calling thread until the program ends.
std::optional<std::string> runCapturingOutput(const std::vector<std::string>& argv);

} // namespace VSTGUI::X11
