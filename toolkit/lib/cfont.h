// A font description: family, size in pixels and style.
//
// The stock fonts are Arial, the family the editor's descriptions were laid out in: a description places its
// texts for that family's widths. A system without Arial draws them in a face with the same metrics
// (Liberation Sans, which fontconfig and the Direct2D back end stand in for it), so the texts keep the widths
// they were laid out for.
#pragma once

#include "vstguibase.h"

#include <string>

namespace VSTGUI
{

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText
};

// The family of the stock fonts and of a font description that names none.
inline constexpr const char* kStockFontFamily = "Arial";

class CFontDesc : public CBaseObject
{
public:
    CFontDesc(std::string fontName = kStockFontFamily, CCoord fontSize = 12., int32_t fontStyle = kNormalFace)
        : name(std::move(fontName)), size(fontSize), style(fontStyle)
    {
    }
    // Copies describe the same font; the reference count is not copied.
    CFontDesc(const CFontDesc& other) : CBaseObject(), name(other.name), size(other.size), style(other.style)
    {
    }
    CFontDesc& operator=(const CFontDesc& other)
    {
        name = other.name;
        size = other.size;
        style = other.style;
        return *this;
    }

    const std::string& getName() const noexcept { return name; }
    CCoord getSize() const noexcept { return size; }
    int32_t getStyle() const noexcept { return style; }
    void setName(std::string n) { name = std::move(n); }
    void setSize(CCoord s) noexcept { size = s; }
    void setStyle(int32_t s) noexcept { style = s; }

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

// Stock fonts shared by the whole process, released when the toolkit's module is unloaded or the process
// ends; callers that keep one beyond a call take a reference.
CFontRef kSystemFont();
CFontRef kNormalFontVeryBig();
CFontRef kNormalFontBig();
CFontRef kNormalFont();
CFontRef kNormalFontSmall();
CFontRef kNormalFontSmaller();
CFontRef kNormalFontVerySmall();
CFontRef kSymbolFont();

} // namespace VSTGUI
