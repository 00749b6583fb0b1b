#include "xmllitereader.h"

#include "comptr.h"
#include "win32strings.h"

#include <windows.h>

#include <shlwapi.h>
#include <xmllite.h>

#include <climits>
#include <string_view>

namespace VSTGUI::Win32
{
namespace
{

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// XmlLite comes with every Windows since XP SP3, but MinGW-w64 has no import library for it: the library is
// loaded from the system folder for the length of one read.
class XmlLiteLibrary
{
public:
    XmlLiteLibrary() noexcept : module(LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    {
    }
    ~XmlLiteLibrary() noexcept
    {
        if (module)
            FreeLibrary(module);
    }
    XmlLiteLibrary(const XmlLiteLibrary&) = delete;
    XmlLiteLibrary& operator=(const XmlLiteLibrary&) = delete;

    ComPtr<IXmlReader> createReader() const noexcept
    {
        ComPtr<IXmlReader> reader;
        if (!module)
            return reader;
        const auto create = reinterpret_cast<CreateXmlReaderFunction>(
            reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")));
        if (create)
            create(__uuidof(IXmlReader), reinterpret_cast<void**>(reader.put()), nullptr);
        return reader;
    }

private:
    HMODULE module;
};

std::string nameOf(IXmlReader& reader)
{
    const wchar_t* name = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetQualifiedName(&name, &length)) || !name)
        return {};
    return toUtf8(std::wstring_view(name, length));
}

std::string valueOf(IXmlReader& reader)
{
    const wchar_t* value = nullptr;
    UINT length = 0;
    if (FAILED(reader.GetValue(&value, &length)) || !value)
        return {};
    return toUtf8(std::wstring_view(value, length));
}

// Reads the element the reader stands on (its name and attributes) into `element`.
bool readStartTag(IXmlReader& reader, XmlElement& element)
{
    element.name = nameOf(reader);
    HRESULT moved = reader.MoveToFirstAttribute();
    while (moved == S_OK)
    {
        element.attributes.emplace_back(nameOf(reader), valueOf(reader));
        moved = reader.MoveToNextAttribute();
    }
    return SUCCEEDED(moved) && SUCCEEDED(reader.MoveToElement());
}

} // namespace

bool readXmlWithXmlLite(std::string_view xml, XmlElement& root)
{
    if (xml.size() > UINT_MAX)
        return false;
    const XmlLiteLibrary library;
    auto reader = library.createReader();
    ComPtr<IStream> stream;
    *stream.put() = SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), UINT(xml.size()));
    if (!reader || !stream ||
        FAILED(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
        // XmlLite's own limit counts one level differently; the loop below applies kMaxXmlDepth.
        FAILED(reader->SetProperty(XmlReaderProperty_MaxElementDepth, kMaxXmlDepth + 1)) ||
        FAILED(reader->SetInput(stream.get())))
        return false;

    root = {};
    bool rootSeen = false;
    // The open elements, outermost first. Only the innermost one gains children, so the pointers to the
    // others stay valid.
    std::vector<XmlElement*> open;
    XmlNodeType type = XmlNodeType_None;
    HRESULT result = S_OK;
    while ((result = reader->Read(&type)) == S_OK)
    {
        switch (type)
        {
        case XmlNodeType_Element:
        {
            if (open.empty() && rootSeen)
                return false;
            if (int(open.size()) >= kMaxXmlDepth)
                return false;
            // Asked before the attributes are visited: it describes the element the reader stands on.
            const bool empty = reader->IsEmptyElement();
            XmlElement* element = &root;
            if (!open.empty())
                element = &open.back()->children.emplace_back();
            rootSeen = true;
            if (!readStartTag(*reader.get(), *element))
                return false;
            if (!empty)
                open.push_back(element);
            break;
        }
        case XmlNodeType_EndElement:
            if (open.empty())
                return false;
            open.pop_back();
            break;
        case XmlNodeType_Text:
        case XmlNodeType_CDATA:
            if (open.empty())
                return false;
            open.back()->text += valueOf(*reader.get());
            break;
        case XmlNodeType_DocumentType:
            return false;
        default:
            break;
        }
    }
    return result == S_FALSE && rootSeen && open.empty();
}

} // namespace VSTGUI::Win32
