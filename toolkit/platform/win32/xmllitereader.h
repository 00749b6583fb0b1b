// The Win32 platform's reader of UI description XML (xmlreader.h), on the system's XmlLite. Win32::install()
// installs it.
#pragma once

#include "uidescription/xmlreader.h"

namespace VSTGUI::Win32
{

// Reads the document the way the toolkit's built-in reader does: the same tree for the same document.
bool readXmlWithXmlLite(std::string_view xml, XmlElement& root);

} // namespace VSTGUI::Win32
