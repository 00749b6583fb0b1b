#include "win32platform.h"

#include "win32platformfactory.h"
#include "xmllitereader.h"

namespace VSTGUI::Win32
{

void install(void* resourceModule)
{
    setXmlDocumentReader(&readXmlWithXmlLite);
    if (!getPlatformFactory())
        setPlatformFactory(std::make_unique<Win32PlatformFactory>(static_cast<HINSTANCE>(resourceModule)));
}

} // namespace VSTGUI::Win32
