#include "moduleentry.h"

#include <atomic>

namespace Steinberg
{
namespace
{

std::atomic<int> moduleCounter{0};
std::atomic<void*> platformHandle{nullptr};

// The module keeps no process-wide resources of its own; the hooks mark where they would start and end.
bool initModule() noexcept
{
    return true;
}

bool deinitModule() noexcept
{
    return true;
}

} // namespace

void* moduleHandle() noexcept
{
    return platformHandle.load();
}

void setModuleHandle(void* handle) noexcept
{
    platformHandle.store(handle);
}

bool enterModule() noexcept
{
    if (++moduleCounter == 1)
        return initModule();
    return true;
}

bool exitModule() noexcept
{
    const int remaining = --moduleCounter;
    if (remaining == 0)
        return deinitModule();
    return remaining > 0;
}

} // namespace Steinberg
