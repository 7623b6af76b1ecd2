/*
 * Registers the widget components under their type names for templates, together with handler
 * methods that can be looked up by name. The widgets of this area are listed directly, and the
 * colour, effect, mesh and scroll groups are pulled in at the end through their own functions. A
 * new widget needs a line here, and a second one if a method of it is to be found by name.
 */
#include "widgets/WidgetTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/core/PersistentMethods.h"
#include "widgets/ColorAndHitTypes.h"
#include "widgets/misc/LinkHandler.h"
#include "widgets/camera/CameraViewportUIController.h"
#include "widgets/misc/SmallWidgets.h"
#include "widgets/scroll/ScrollTypes.h"
#include "widgets/sprite/SpriteWidgets.h"
#include "widgets/toggles/Toggles.h"
#include "widgets/layout/LayoutElements.h"
#include "widgets/layout/RadialLayouts.h"
#include "widgets/layout/SizeControllers.h"
#include "widgets/effects/EffectTypes.h"
#include "widgets/mesh/MeshTypes.h"

namespace CV::Widgets {

namespace {
// T must carry a static kTypeName. That string is what the component is registered under, so
// changing it also changes the name templates have to use.
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}
}  // namespace

void RegisterWidgetTypes() {
    Component<CameraViewportUIController>();
    Component<ContentSizeConstraint>();
    Component<UIContentSizeFitter>();
    Component<RectSizeLimiter>();
    Component<Corvane::UI::ContentMinMaxSizeLayout>();
    Component<LayoutElementReference>();
    Component<LayoutElementListener>();
    Component<RadialCenterLayout>();
    Component<RadialLayout>();

    using engine::PersistentMethods;
    Component<CanvasGroupToggle>();
    // The name alone is not unique: several toggles here use OnValueChanged, and the class in the
    // member pointer is what tells them apart.
    PersistentMethods::Register("OnValueChanged", &CanvasGroupToggle::OnValueChanged);
    Component<ImageAtlasLoaderToggle>();
    PersistentMethods::Register("OnValueChanged", &ImageAtlasLoaderToggle::OnValueChanged);
    Component<ImageColorToggle>();
    // Spelled OnValueChange, without the final d, as for GLXColorAndMatToggle. The name is a plain
    // string, so the compiler will not catch a mismatch with the method.
    PersistentMethods::Register("OnValueChange", &ImageColorToggle::OnValueChange);
    Component<ImageSpriteToggle>();
    PersistentMethods::Register("OnValueChanged", &ImageSpriteToggle::OnValueChanged);
    Component<RendererVisibleToggle>();
    PersistentMethods::Register("OnValueChanged", &RendererVisibleToggle::OnValueChanged);
    Component<GLXColorAndMatToggle>();
    PersistentMethods::Register("OnValueChange", &GLXColorAndMatToggle::OnValueChange);

    Component<BackGroundLoop>();
    PersistentMethods::Register("SetSpeed", &BackGroundLoop::SetSpeed);
    Component<BtnAnimation>();
    Component<BtnGreyModify>();
    PersistentMethods::Register("SetGrey", &BtnGreyModify::SetGrey);
    Component<MeshRendererLayerSetter>();
    Component<AndroidEscapeHandler>();
    PersistentMethods::Register("OnEscape", &AndroidEscapeHandler::OnEscape);
    Component<TipsBuiltinLink>();
    Component<GLX_LinkHandler>();
    Component<SetChildrenAlphaValue>();
    Component<TextMeshFontToggle>();
    PersistentMethods::Register("OnValueChanged", &TextMeshFontToggle::OnValueChanged);
    Component<engine::text::Text3D>();

    Component<UIExtension::SpriteSlider>();
    Component<UIExtension::SpriteRendererSizeModify>();
    PersistentMethods::Register("OnSizeModify", &UIExtension::SpriteRendererSizeModify::OnSizeModify);
    Component<UIExtension::PointerDownEffect>();
    Component<SpriteRendererAutoWidthByText>();
    Component<AnimEventFunc>();
    Component<Corvane::AnimatorKeepStateOnDisable>();
    // Called from here so that one call to RegisterWidgetTypes covers these groups too;
    // RegisterWidgetLua does the same for their Lua side.
    RegisterColorAndHitTypes();
    RegisterEffectTypes();
    RegisterMeshTypes();
    RegisterScrollTypes();
}

}  // namespace CV::Widgets
