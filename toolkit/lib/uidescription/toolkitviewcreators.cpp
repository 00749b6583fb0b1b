// The toolkit's view classes: each has its creator in a file of its own, declared and registered here.
#include "uiviewfactory.h"

namespace VSTGUI
{
namespace UIViewCreator
{

// Each accessor is defined in its creator's file. The ones shown return a function-local static
// made on the first call, so repeated calls share one creator.
const IViewCreator& viewCreator() noexcept;
const IViewCreator& viewContainerCreator() noexcept;
const IViewCreator& controlCreator() noexcept;
const IViewCreator& paramDisplayCreator() noexcept;
const IViewCreator& textLabelCreator() noexcept;
const IViewCreator& textEditCreator() noexcept;
const IViewCreator& optionMenuCreator() noexcept;
const IViewCreator& animKnobCreator() noexcept;
const IViewCreator& onOffButtonCreator() noexcept;
const IViewCreator& kickButtonCreator() noexcept;
const IViewCreator& textLookCreator() noexcept;
const IViewCreator& textButtonCreator() noexcept;
const IViewCreator& segmentButtonCreator() noexcept;
const IViewCreator& vuMeterCreator() noexcept;
const IViewCreator& xyPadCreator() noexcept;
const IViewCreator& sliderCreator() noexcept;
const IViewCreator& horizontalSliderCreator() noexcept;
const IViewCreator& verticalSliderCreator() noexcept;
const IViewCreator& viewSwitchContainerCreator() noexcept;

} // namespace UIViewCreator

// Hands each toolkit creator to the factory, one call each. Among the creators shown, each comes
// after the creator its base view name refers to: view, then container, then control, then param
// display, label, edit, and the text look before the buttons. Whether registerViewCreator relies
// on this order is decided inside the factory.
void registerToolkitViewCreators(UIViewFactory& factory)
{
    using namespace UIViewCreator;
    factory.registerViewCreator(viewCreator());
    factory.registerViewCreator(viewContainerCreator());
    factory.registerViewCreator(controlCreator());
    factory.registerViewCreator(paramDisplayCreator());
    factory.registerViewCreator(textLabelCreator());
    factory.registerViewCreator(textEditCreator());
    factory.registerViewCreator(optionMenuCreator());
    factory.registerViewCreator(animKnobCreator());
    factory.registerViewCreator(onOffButtonCreator());
    factory.registerViewCreator(kickButtonCreator());
    factory.registerViewCreator(textLookCreator());
    factory.registerViewCreator(textButtonCreator());
    factory.registerViewCreator(segmentButtonCreator());
    factory.registerViewCreator(vuMeterCreator());
    factory.registerViewCreator(xyPadCreator());
    factory.registerViewCreator(sliderCreator());
    factory.registerViewCreator(horizontalSliderCreator());
    factory.registerViewCreator(verticalSliderCreator());
    factory.registerViewCreator(viewSwitchContainerCreator());
}

} // namespace VSTGUI
