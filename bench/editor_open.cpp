// editor_open BUNDLE [--opens N] [--content-scale F]
//
// Opens the plug-in's editor N times (default 1) in one process, as a host opens and closes it, each time in
// a window on the X display named by DISPLAY until its first paint is served, and prints the process's
// resident memory while each one is open. bench/editor-callgrind.sh counts one open and two under callgrind:
// the difference is what opening the editor again costs.
#include "vst3host/editorwindow.h"
#include "vst3host/error.h"
#include "vst3host/module.h"
#include "vst3host/plugin.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace
{

// The resident set of this process in MiB, from /proc/self/statm (its second field, in pages).
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024. * 1024.);
}

int usage()
{
    std::fprintf(stderr, "usage: editor_open BUNDLE [--opens N] [--content-scale F]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    int opens = 1;
    std::optional<double> contentScale;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--opens")
            opens = std::atoi(argv[i + 1]);
        else if (option == "--content-scale")
            contentScale = std::atof(argv[i + 1]);
        else
            return usage();
    }
    if (argc % 2 != 0 || opens < 1)
        return usage();
    try
    {
        vst3host::Module module(argv[1]);
        vst3host::Plugin plugin(module);
        std::printf("loaded: resident %.1f MiB\n", residentMiB());
        for (int open = 1; open <= opens; ++open)
        {
            vst3host::EditorWindow window(plugin, "editor_open",
                                          vst3host::EditorWindow::FrameOrder::kFrameFirst, contentScale);
            // The slice the tool's editor command serves at least once: the window's first paint comes in it.
            window.run(std::chrono::milliseconds(20));
            std::printf("open %d: resident %.1f MiB\n", open, residentMiB());
        }
        std::printf("closed: resident %.1f MiB\n", residentMiB());
        return 0;
    }
    catch (const vst3host::HostError& error)
    {
        std::fprintf(stderr, "editor_open: %s\n", error.what());
        return 1;
    }
}
