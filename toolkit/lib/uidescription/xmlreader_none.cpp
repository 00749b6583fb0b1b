// The toolkit built without an XML library: the platform installs a reader (xmlreader.h).
#include "xmlreader.h"

namespace VSTGUI
{

XmlDocumentReader builtInXmlDocumentReader() noexcept
{
    return nullptr;
}

} // namespace VSTGUI
