#pragma once

#include <stdexcept>
#include <string>

namespace vst3host
{

// Everything the host library cannot do (a bundle that does not load, a class that is missing, a file that
// cannot be read) is reported with this exception. Nothing on the processing path throws.
class HostError : public std::runtime_error
{
public:
    explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace vst3host
