// The level plot is drawn with cairo, which the Windows build does not have.
#include "vst3host/error.h"
#include "vst3host/render.h"

namespace vst3host
{

void writeLevelPlot(const std::filesystem::path& path, const RenderReport& /*report*/,
                    const std::string& /*title*/)
{
    throw HostError("cannot write " + path.string() + ": level plots are drawn by the Linux build only");
}

} // namespace vst3host
