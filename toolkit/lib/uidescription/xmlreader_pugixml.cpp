// The toolkit's built-in XML reader, on pugixml.
#include "xmlreader.h"

#include <pugixml.hpp>

namespace VSTGUI
{
namespace
{

// The document type declaration is read only to refuse it; read as a fragment, the document keeps what
// pugixml would otherwise drop unseen (text beside the root, further roots), which is refused too.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;

bool convert(const pugi::xml_node& node, int depth, XmlElement& element)
{
    if (depth > kMaxXmlDepth)
        return false;
    element.name = node.name();
    for (const auto& attribute : node.attributes())
        element.attributes.emplace_back(attribute.name(), attribute.value());
    for (const auto& child : node.children())
    {
        switch (child.type())
        {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            element.text += child.value();
            break;
        case pugi::node_element:
            element.children.emplace_back();
            if (!convert(child, depth + 1, element.children.back()))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

bool readWithPugixml(std::string_view xml, XmlElement& root)
{
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size(), kParseOptions))
        return false;
    pugi::xml_node rootNode;
    for (const auto& node : document.children())
    {
        if (node.type() == pugi::node_doctype)
            return false;
        if (node.type() == pugi::node_element)
        {
            if (rootNode)
                return false;
            rootNode = node;
        }
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return false;
    }
    if (!rootNode)
        return false;
    root = {};
    return convert(rootNode, 1, root);
}

} // namespace

XmlDocumentReader builtInXmlDocumentReader() noexcept
{
    return &readWithPugixml;
}

} // namespace VSTGUI
