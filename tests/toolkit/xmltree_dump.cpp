// xmltree-dump FILE --out OUT: writes the tree the program's XML reader reads from FILE (xmlreader.h) as
// text, one line per element, attribute and text, so that the trees of two readers can be compared as
// files. The Windows build compares XmlLite's tree of the shipped descriptions with pugixml's from Linux.
#include "uidescription/xmlreader.h"

#ifdef _WIN32
#include "win32platform.h"

#include <windows.h>
#endif

#include <fstream>
#include <iterator>
#include <string>

namespace
{

using VSTGUI::XmlElement;

// Keeps every value on one line.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void write(std::ofstream& out, const XmlElement& element, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth), ' ');
    out << indent << '<' << element.name << '\n';
    for (const auto& [name, value] : element.attributes)
        out << indent << "  @" << name << '=' << escaped(value) << '\n';
    if (!element.text.empty())
        out << indent << "  #" << escaped(element.text) << '\n';
    for (const auto& child : element.children)
        write(out, child, depth + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[2]) != "--out")
        return 2;
#ifdef _WIN32
    VSTGUI::Win32::install(GetModuleHandleW(nullptr));
#endif
    std::ifstream file(argv[1], std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto reader = VSTGUI::getXmlDocumentReader();
    XmlElement root;
    if (!file || !reader || !reader(xml, root))
        return 1;
    std::ofstream out(argv[3], std::ios::binary);
    write(out, root, 0);
    return out ? 0 : 1;
}
