// A UI description: the document read into its model (uidescriptionparser.h) and the views built
// from its templates (uiviewbuilder.h) by the view creators of the default factory (uiviewfactory.h).
// A document that is not well-formed or has another root is refused by parse().
//
// A bitmap entry named NAME#<scale>x (NAME#2x) is the picture of the bitmap NAME with that many pixels a
// unit: getBitmap(NAME) answers a bitmap with it as a representation (cbitmap.h), which a draw context draws
// from where its drawing scale calls for it.
#pragma once

#include "../cbitmap.h"
#include "../cfont.h"
#include "../cgradient.h"
#include "../cview.h"
#include "icontroller.h"
#include "uiattributes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

class IUIDescription
{
public:
    virtual ~IUIDescription() noexcept = default;
    virtual CBitmap* getBitmap(UTF8StringPtr name) const = 0;
    virtual CFontDesc* getFont(UTF8StringPtr name) const = 0;
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    virtual CGradient* getGradient(UTF8StringPtr name) const = 0;
    virtual int32_t getTagForName(UTF8StringPtr name) const = 0;
    virtual IControlListener* getControlListener(UTF8StringPtr name) const = 0;
    virtual IController* getController() const = 0;
    virtual const UIAttributes* getViewAttributes(UTF8StringPtr name) const = 0;
    virtual const UIAttributes* getCustomAttributes(UTF8StringPtr name) const = 0;
    // Builds the template `name`; the caller owns the new view (count 1). Null when it cannot be built.
    virtual CView* createView(UTF8StringPtr name, IController* controller) const = 0;
};

class UIDescription : public CBaseObject, public IUIDescription
{
public:
    // Reads the XML from the embedded resource of that name when parse() runs.
    explicit UIDescription(const CResourceDescription& xmlFile);
    ~UIDescription() noexcept override;

    bool parse();
    // Reads the XML from text instead of the resource.
    bool parseText(const std::string& xml);
    // Reads the XML from a file.
    bool parseFile(const std::string& path);

    CBitmap* getBitmap(UTF8StringPtr name) const override;
    CFontDesc* getFont(UTF8StringPtr name) const override;
    bool getColor(UTF8StringPtr name, CColor& color) const override;
    CGradient* getGradient(UTF8StringPtr name) const override;
    int32_t getTagForName(UTF8StringPtr name) const override;
    IControlListener* getControlListener(UTF8StringPtr name) const override;
    IController* getController() const override;
    const UIAttributes* getViewAttributes(UTF8StringPtr name) const override;
    const UIAttributes* getCustomAttributes(UTF8StringPtr name) const override;
    // Creates an empty node when `create` is set and none has that name.
    UIAttributes* getCustomAttributes(UTF8StringPtr name, bool create);
    CView* createView(UTF8StringPtr name, IController* controller) const override;

    std::vector<std::string> getTemplateNames() const;
    // Names of the control tags and their values, in document order.
    const std::vector<std::pair<std::string, int32_t>>& getControlTags() const noexcept;

    // Reads a colour: "#rrggbb", "#rrggbbaa", a stock colour ("~ BlackCColor") or a named colour.
    bool parseColor(const std::string& text, CColor& color) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace VSTGUI
