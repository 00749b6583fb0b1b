// The XML under a UI description: a document read into a tree of elements, which the description parser
// (uidescriptionparser.h) turns into its model. Reading the XML is the one step that needs an XML library,
// so it sits behind a function pointer: the toolkit brings a reader where it is built with pugixml (Linux),
// and a platform without pugixml installs its own (the Win32 platform: XmlLite) with its install call.
// Every reader gives the same tree for the same document.
//
// Threads: GUI thread only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VSTGUI
{

// Elements nest at most this deep (the root counts as 1); a deeper document is refused. Views nest at most
// kMaxViewDepth deep inside a template, so a description needs far fewer.
inline constexpr int kMaxXmlDepth = 256;

struct XmlElement
{
    // Names as written, with any prefix ("a:b").
    std::string name;
    // In document order, entities and character references replaced.
    std::vector<std::pair<std::string, std::string>> attributes;
    // The element's own character data, its text and CDATA sections joined in order; text between
    // elements that is only blanks is left out, as is any text of its children.
    std::string text;
    std::vector<XmlElement> children;
};

// Reads a whole document (UTF-8 unless its declaration or byte order mark says otherwise) into the tree
// of its root element. False, with `root` in no defined state, for a document it cannot read. Every reader
// refuses a document without a root element or with more than one, with text outside the root, with tags
// that do not match, with a document type declaration, or nesting deeper than kMaxXmlDepth; how strictly
// it checks the rest of XML's rules (unknown entities, a "<" inside an attribute) is its own.
using XmlDocumentReader = bool (*)(std::string_view xml, XmlElement& root);

// Installs the reader descriptions are read with; null goes back to the built-in one.
void setXmlDocumentReader(XmlDocumentReader reader) noexcept;
// The installed reader, else the built-in one; null when the toolkit was built without one and no
// platform installed one (then no description can be read).
XmlDocumentReader getXmlDocumentReader() noexcept;
// The reader the toolkit was built with, or null.
XmlDocumentReader builtInXmlDocumentReader() noexcept;

} // namespace VSTGUI
