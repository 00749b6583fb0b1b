/*
 * Installs the Win32 platform with one call: the XmlLite reader, the "HWND" frame factory bound to
 * the resource module, and a platform factory.
 */
#include "win32platform.h"

#include "win32frame.h"
#include "win32platformfactory.h"
#include "xmllitereader.h"

namespace VSTGUI::Win32
{

void install(void* resourceModule)
{
    setXmlDocumentReader(&readXmlWithXmlLite);
    const auto module = static_cast<HINSTANCE>(resourceModule);
    registerPlatformFrameFactory(
        kPlatformTypeNameHWND,
        [module](IPlatformFrameCallback* callback, const CRect& size, void* parent, IPlatformFrameConfig*)
        { return createFrame(callback, size, static_cast<HWND>(parent), module); });
    // A factory installed earlier is kept, so repeated calls do not replace it.
    if (!getPlatformFactory())
        setPlatformFactory(std::make_unique<Win32PlatformFactory>(module));
}

} // namespace VSTGUI::Win32
