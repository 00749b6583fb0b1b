#include "toolplatform.h"

#include <io.h>
#include <objbase.h>

#include <cstdio>

namespace vst3host::tool
{

bool errorIsTerminal() noexcept
{
    return _isatty(_fileno(stderr)) != 0;
}

ProcessScope::ProcessScope()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

ProcessScope::~ProcessScope()
{
    CoUninitialize();
}

} // namespace vst3host::tool
