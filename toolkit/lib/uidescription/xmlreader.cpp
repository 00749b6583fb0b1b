/*
 * Holds the installed XML reader in a function-local static. getXmlDocumentReader falls back to
 * the built-in reader until one is installed.
 */
#include "xmlreader.h"

namespace VSTGUI
{
namespace
{

XmlDocumentReader& installedReader() noexcept
{
    static XmlDocumentReader reader = nullptr;
    return reader;
}

} // namespace

void setXmlDocumentReader(XmlDocumentReader reader) noexcept
{
    installedReader() = reader;
}

XmlDocumentReader getXmlDocumentReader() noexcept
{
    const auto reader = installedReader();
    return reader ? reader : builtInXmlDocumentReader();
}

} // namespace VSTGUI
