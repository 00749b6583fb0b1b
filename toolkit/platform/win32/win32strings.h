// The toolkit's UTF-8 text and Windows' UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace VSTGUI::Win32
{

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

} // namespace VSTGUI::Win32
