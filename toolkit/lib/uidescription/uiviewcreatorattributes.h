// The names a UI description gives the toolkit's view classes, the attributes their creators read,
// and the attribute values with a fixed meaning.
#pragma once

namespace VSTGUI::UIViewCreator
{

// View classes (a node's "class").
inline constexpr const char* kCView = "CView";
// A node's class is compared with these names. The builder adds child nodes only to views that
// cast to CViewContainer and whose class the factory lets build child nodes.
inline constexpr const char* kCViewContainer = "CViewContainer";
// The control-tag attribute takes effect only on views that cast to CControl.
inline constexpr const char* kCControl = "CControl";
inline constexpr const char* kCParamDisplay = "CParamDisplay";
inline constexpr const char* kCTextLabel = "CTextLabel";
inline constexpr const char* kCTextEdit = "CTextEdit";
inline constexpr const char* kCOptionMenu = "COptionMenu";
inline constexpr const char* kCAnimKnob = "CAnimKnob";
inline constexpr const char* kCOnOffButton = "COnOffButton";
inline constexpr const char* kCKickButton = "CKickButton";
inline constexpr const char* kCTextLookControl = "CTextLookControl";
inline constexpr const char* kCTextButton = "CTextButton";
inline constexpr const char* kCSegmentButton = "CSegmentButton";
inline constexpr const char* kCVuMeter = "CVuMeter";
inline constexpr const char* kCXYPad = "CXYPad";
inline constexpr const char* kCSlider = "CSlider";
inline constexpr const char* kCHorizontalSlider = "CHorizontalSlider";
inline constexpr const char* kCVerticalSlider = "CVerticalSlider";
// The class name of the container that switches between templates named in template-names.
inline constexpr const char* kUIViewSwitchContainer = "UIViewSwitchContainer";

// What the builder reads from every node.
inline constexpr const char* kAttrClass = "class";
// On any node but a template's root, a non-empty value replaces the node with that template's
// view. The node's own attributes then apply with the template root's class.
inline constexpr const char* kAttrTemplate = "template";
// Used only when a controller is in scope. The view built for the node owns the sub-controller,
// and the sub-controller is the controller for the node's subtree.
inline constexpr const char* kAttrSubController = "sub-controller";
// Applied after all class attributes. The description resolves the text to both the listener and
// the tag.
inline constexpr const char* kAttrControlTag = "control-tag";

// CView
inline constexpr const char* kAttrOrigin = "origin";
// Sizes and origins go through the coordinate readers, which refuse magnitudes above
// kMaxCoordinate.
inline constexpr const char* kAttrSize = "size";
inline constexpr const char* kAttrTransparent = "transparent";
inline constexpr const char* kAttrMouseEnabled = "mouse-enabled";
inline constexpr const char* kAttrVisible = "visible";
inline constexpr const char* kAttrWantsFocus = "wants-focus";
inline constexpr const char* kAttrOpacity = "opacity";
inline constexpr const char* kAttrBitmap = "bitmap";
inline constexpr const char* kAttrTooltip = "tooltip";

// CViewContainer
inline constexpr const char* kAttrBackgroundColor = "background-color";

// CControl
inline constexpr const char* kAttrMinValue = "min-value";
inline constexpr const char* kAttrMaxValue = "max-value";
inline constexpr const char* kAttrDefaultValue = "default-value";
inline constexpr const char* kAttrWheelIncValue = "wheel-inc-value";

// Film-strip controls (knob, on/off and kick buttons)
inline constexpr const char* kAttrHeightOfOneImage = "height-of-one-image";
// Read as an integer for the film-strip controls. The height of one image is read alongside it as
// a coordinate.
inline constexpr const char* kAttrSubPixmaps = "sub-pixmaps";

// CParamDisplay
inline constexpr const char* kAttrFont = "font";
// Colour attributes hold text that readColor resolves through the description: hex, a stock name
// or a document colour.
inline constexpr const char* kAttrFontColor = "font-color";
inline constexpr const char* kAttrBackColor = "back-color";
inline constexpr const char* kAttrFrameColor = "frame-color";
inline constexpr const char* kAttrShadowColor = "shadow-color";
inline constexpr const char* kAttrFrameWidth = "frame-width";
inline constexpr const char* kAttrRoundRectRadius = "round-rect-radius";
// The header caps the digits a display shows at kMaxValuePrecision.
inline constexpr const char* kAttrValuePrecision = "value-precision";
// readAlignment reads this attribute with the values kValueLeft, kValueCenter and kValueRight.
inline constexpr const char* kAttrTextAlignment = "text-alignment";
inline constexpr const char* kAttrTextInset = "text-inset";
inline constexpr const char* kAttrAntialias = "antialias";
// Style attributes are booleans that readStyleFlag turns into set or cleared bits.
inline constexpr const char* kAttrStyleNoFrame = "style-no-frame";
inline constexpr const char* kAttrStyleRoundRect = "style-round-rect";
inline constexpr const char* kAttrStyleShadowText = "style-shadow-text";
inline constexpr const char* kAttrStyleNoText = "style-no-text";
inline constexpr const char* kAttrStyleNoDraw = "style-no-draw";

// CTextLabel, CTextButton
inline constexpr const char* kAttrTitle = "title";

// CTextEdit
inline constexpr const char* kAttrImmediateTextChange = "immediate-text-change";
inline constexpr const char* kAttrPlaceholderTitle = "placeholder-title";

// COptionMenu
inline constexpr const char* kAttrMenuPopupStyle = "menu-popup-style";
inline constexpr const char* kAttrMenuCheckStyle = "menu-check-style";

// CAnimKnob (and zoom-factor for CSlider)
inline constexpr const char* kAttrAngleStart = "angle-start";
inline constexpr const char* kAttrAngleRange = "angle-range";
inline constexpr const char* kAttrZoomFactor = "zoom-factor";
inline constexpr const char* kAttrInverseBitmap = "inverse-bitmap";
inline constexpr const char* kAttrBackgroundOffset = "background-offset";

// The text look of CTextButton and CSegmentButton
inline constexpr const char* kAttrTextColor = "text-color";
inline constexpr const char* kAttrTextColorHighlighted = "text-color-highlighted";
// Names a gradient of the description, resolved by readGradient. An unknown name gives null.
inline constexpr const char* kAttrGradient = "gradient";
inline constexpr const char* kAttrGradientHighlighted = "gradient-highlighted";
inline constexpr const char* kAttrRoundRadius = "round-radius";
inline constexpr const char* kAttrIconTextMargin = "icon-text-margin";

// CTextButton
inline constexpr const char* kAttrFrameColorHighlighted = "frame-color-highlighted";
inline constexpr const char* kAttrIcon = "icon";
inline constexpr const char* kAttrIconHighlighted = "icon-highlighted";
inline constexpr const char* kAttrKickStyle = "kick-style";

// CSegmentButton
inline constexpr const char* kAttrStyle = "style";
inline constexpr const char* kAttrSegmentNames = "segment-names";

// CVuMeter (and orientation for CSlider)
inline constexpr const char* kAttrOffBitmap = "off-bitmap";
inline constexpr const char* kAttrNumLed = "num-led";
inline constexpr const char* kAttrOrientation = "orientation";
inline constexpr const char* kAttrDecreaseStepValue = "decrease-step-value";

// CSlider
inline constexpr const char* kAttrHandleBitmap = "handle-bitmap";
inline constexpr const char* kAttrHandleOffset = "handle-offset";
inline constexpr const char* kAttrBitmapOffset = "bitmap-offset";
inline constexpr const char* kAttrReverseOrientation = "reverse-orientation";

// UIViewSwitchContainer
inline constexpr const char* kAttrTemplateNames = "template-names";
inline constexpr const char* kAttrTemplateSwitchControl = "template-switch-control";
inline constexpr const char* kAttrAnimationTime = "animation-time";

// Values
inline constexpr const char* kValueHorizontal = "horizontal";
inline constexpr const char* kValueVertical = "vertical";
// readAlignment compares these texts exactly. Any other text, including other capitalisations,
// reads as the caller's fallback.
inline constexpr const char* kValueLeft = "left";
inline constexpr const char* kValueCenter = "center";
inline constexpr const char* kValueRight = "right";

} // namespace VSTGUI::UIViewCreator
