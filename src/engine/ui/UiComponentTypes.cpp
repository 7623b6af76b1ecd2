#include "engine/ui/UiComponentTypes.h"

#include <string>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/ui/Animation.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

using content::ComponentTypes;
using content::TemplateResolver;
using Json = nlohmann::json;
using serialized::Read;

// Reads a field and hands it to a setter; a missing or mistyped field changes nothing.
template <typename V, typename T, typename S>
void Set(const Json& data, const char* field, T& target, S setter) {
    V value{};
    if (Read(data, field, value)) (target.*setter)(value);
}

// Enums by number (the engine's enums carry no names).
template <typename E, typename T, typename S>
void SetEnum(const Json& data, const char* field, T& target, S setter) {
    int value = 0;
    if (Read(data, field, value)) (target.*setter)(static_cast<E>(value));
}

template <typename C, typename T, typename S>
void SetRef(const Json& data, const char* field, const TemplateResolver& resolver, T& target, S setter) {
    ObjRef<C> ref;
    if (resolver.Read(data, field, ref)) (target.*setter)(ref.Get());
}

RectOffset ReadOffset(const Json& data, const RectOffset& current) {
    RectOffset out = current;
    Read(data, "m_Left", out.left);
    Read(data, "m_Right", out.right);
    Read(data, "m_Top", out.top);
    Read(data, "m_Bottom", out.bottom);
    return out;
}

void ReadTransformPose(Transform& t, const Json& data) {
    Set<Vector3>(data, "m_LocalPosition", t, &Transform::set_localPosition);
    Set<Quaternion>(data, "m_LocalRotation", t, &Transform::set_localRotation);
    Set<Vector3>(data, "m_LocalEulerAngles", t, &Transform::set_localEulerAngles);
    Set<Vector3>(data, "m_LocalScale", t, &Transform::set_localScale);
}

void ReadRectTransform(RectTransform& r, const Json& data, const TemplateResolver&) {
    ReadTransformPose(r, data);
    Vector2 anchorMin = r.anchorMin(), anchorMax = r.anchorMax(), position = r.anchoredPosition(), size = r.sizeDelta(),
            pivot = r.pivot();
    bool any = Read(data, "m_AnchorMin", anchorMin);
    any |= Read(data, "m_AnchorMax", anchorMax);
    any |= Read(data, "m_AnchoredPosition", position);
    any |= Read(data, "m_SizeDelta", size);
    any |= Read(data, "m_Pivot", pivot);
    if (any) r.SetLayout(anchorMin, anchorMax, position, size, pivot);
}

void ReadGraphic(Graphic& g, const Json& data) {
    Set<Color>(data, "m_Color", g, &Graphic::set_color);
    Set<bool>(data, "m_RaycastTarget", g, &Graphic::set_raycastTarget);
    Set<Vector4>(data, "m_RaycastPadding", g, &Graphic::set_raycastPadding);
}

void ReadMaskable(MaskableGraphic& g, const Json& data) {
    ReadGraphic(g, data);
    Set<bool>(data, "m_Maskable", g, &MaskableGraphic::set_maskable);
}

void ReadCanvas(Canvas& c, const Json& data, const TemplateResolver&) {
    SetEnum<RenderMode>(data, "m_RenderMode", c, &Canvas::set_renderMode);
    Set<int>(data, "m_SortingOrder", c, &Canvas::set_sortingOrder);
    Set<int>(data, "m_SortingLayerID", c, &Canvas::set_sortingLayerID);
    Set<bool>(data, "m_OverrideSorting", c, &Canvas::set_overrideSorting);
    Set<bool>(data, "m_PixelPerfect", c, &Canvas::set_pixelPerfect);
    Set<float>(data, "m_PlaneDistance", c, &Canvas::set_planeDistance);
}

void ReadCanvasScaler(CanvasScaler& s, const Json& data, const TemplateResolver&) {
    SetEnum<CanvasScaler::ScaleMode>(data, "m_UiScaleMode", s, &CanvasScaler::set_uiScaleMode);
    Set<float>(data, "m_ReferencePixelsPerUnit", s, &CanvasScaler::set_referencePixelsPerUnit);
    Set<float>(data, "m_ScaleFactor", s, &CanvasScaler::set_scaleFactor);
    Set<Vector2>(data, "m_ReferenceResolution", s, &CanvasScaler::set_referenceResolution);
    SetEnum<CanvasScaler::ScreenMatchMode>(data, "m_ScreenMatchMode", s, &CanvasScaler::set_screenMatchMode);
    Set<float>(data, "m_MatchWidthOrHeight", s, &CanvasScaler::set_matchWidthOrHeight);
    SetEnum<CanvasScaler::Unit>(data, "m_PhysicalUnit", s, &CanvasScaler::set_physicalUnit);
    Set<float>(data, "m_FallbackScreenDPI", s, &CanvasScaler::set_fallbackScreenDPI);
    Set<float>(data, "m_DefaultSpriteDPI", s, &CanvasScaler::set_defaultSpriteDPI);
    Set<float>(data, "m_DynamicPixelsPerUnit", s, &CanvasScaler::set_dynamicPixelsPerUnit);
}

void ReadCanvasGroup(CanvasGroup& g, const Json& data, const TemplateResolver&) {
    Set<float>(data, "m_Alpha", g, &CanvasGroup::set_alpha);
    Set<bool>(data, "m_Interactable", g, &CanvasGroup::set_interactable);
    Set<bool>(data, "m_BlocksRaycasts", g, &CanvasGroup::set_blocksRaycasts);
    Set<bool>(data, "m_IgnoreParentGroups", g, &CanvasGroup::set_ignoreParentGroups);
}

void ReadRaycaster(GraphicRaycaster& r, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_IgnoreReversedGraphics", r, &GraphicRaycaster::set_ignoreReversedGraphics);
}

void ReadImage(Image& i, const Json& data, const TemplateResolver& resolver) {
    ReadMaskable(i, data);
    Sprite* sprite = nullptr;
    if (resolver.ReadAsset(data, "m_Sprite", sprite)) i.set_sprite(sprite);
    SetEnum<Image::Type>(data, "m_Type", i, &Image::set_type);
    Set<bool>(data, "m_PreserveAspect", i, &Image::set_preserveAspect);
    Set<bool>(data, "m_FillCenter", i, &Image::set_fillCenter);
    SetEnum<Image::FillMethod>(data, "m_FillMethod", i, &Image::set_fillMethod);
    Set<float>(data, "m_FillAmount", i, &Image::set_fillAmount);
    Set<bool>(data, "m_FillClockwise", i, &Image::set_fillClockwise);
    Set<int>(data, "m_FillOrigin", i, &Image::set_fillOrigin);
    Set<float>(data, "m_PixelsPerUnitMultiplier", i, &Image::set_pixelsPerUnitMultiplier);
}

void ReadRawImage(RawImage& i, const Json& data, const TemplateResolver& resolver) {
    ReadMaskable(i, data);
    render::Texture2D* texture = nullptr;
    if (resolver.ReadAsset(data, "m_Texture", texture)) i.set_texture(texture);
    Set<Rect>(data, "m_UVRect", i, &RawImage::set_uvRect);
}

void ReadText(Text& t, const Json& data, const TemplateResolver&) {
    ReadMaskable(t, data);
    Set<std::string>(data, "m_Text", t, &Text::set_text);
    Set<int>(data, "m_FontSize", t, &Text::set_fontSize);
    Set<float>(data, "m_LineSpacing", t, &Text::set_lineSpacing);
    SetEnum<TextAnchor>(data, "m_Alignment", t, &Text::set_alignment);
    SetEnum<HorizontalWrapMode>(data, "m_HorizontalOverflow", t, &Text::set_horizontalOverflow);
    SetEnum<VerticalWrapMode>(data, "m_VerticalOverflow", t, &Text::set_verticalOverflow);
    Set<bool>(data, "m_RichText", t, &Text::set_supportRichText);
    Set<std::string>(data, "m_Font", t, &Text::set_font);
}

void ReadButton(Button& b, const Json& data, const TemplateResolver& resolver) {
    Set<bool>(data, "m_Interactable", b, &Button::set_interactable);
    b.onClick().Read(data, "m_OnClick", resolver);
}

void ReadSlider(Slider& s, const Json& data, const TemplateResolver& resolver) {
    SetRef<RectTransform>(data, "m_FillRect", resolver, s, &Slider::set_fillRect);
    SetRef<RectTransform>(data, "m_HandleRect", resolver, s, &Slider::set_handleRect);
    SetEnum<Slider::Direction>(data, "m_Direction", s, &Slider::set_direction);
    Set<float>(data, "m_MinValue", s, &Slider::set_minValue);
    Set<float>(data, "m_MaxValue", s, &Slider::set_maxValue);
    Set<bool>(data, "m_WholeNumbers", s, &Slider::set_wholeNumbers);
    Set<bool>(data, "m_Interactable", s, &Slider::set_interactable);
    Set<float>(data, "m_Value", s, &Slider::SetValueWithoutNotify);
    s.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

void ReadToggle(Toggle& t, const Json& data, const TemplateResolver& resolver) {
    SetRef<Graphic>(data, "graphic", resolver, t, &Toggle::set_graphic);
    SetRef<ToggleGroup>(data, "m_Group", resolver, t, &Toggle::set_group);
    SetEnum<Toggle::ToggleTransition>(data, "toggleTransition", t, &Toggle::set_toggleTransition);
    Set<bool>(data, "m_Interactable", t, &Toggle::set_interactable);
    Set<bool>(data, "m_IsOn", t, &Toggle::SetIsOnWithoutNotify);
    t.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

void ReadToggleGroup(ToggleGroup& g, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_AllowSwitchOff", g, &ToggleGroup::set_allowSwitchOff);
}

void ReadScrollRect(ScrollRect& s, const Json& data, const TemplateResolver& resolver) {
    SetRef<RectTransform>(data, "m_Content", resolver, s, &ScrollRect::set_content);
    SetRef<RectTransform>(data, "m_Viewport", resolver, s, &ScrollRect::set_viewport);
    Set<bool>(data, "m_Horizontal", s, &ScrollRect::set_horizontal);
    Set<bool>(data, "m_Vertical", s, &ScrollRect::set_vertical);
    SetEnum<ScrollRect::MovementType>(data, "m_MovementType", s, &ScrollRect::set_movementType);
    Set<float>(data, "m_Elasticity", s, &ScrollRect::set_elasticity);
    Set<bool>(data, "m_Inertia", s, &ScrollRect::set_inertia);
    Set<float>(data, "m_DecelerationRate", s, &ScrollRect::set_decelerationRate);
    Set<float>(data, "m_ScrollSensitivity", s, &ScrollRect::set_scrollSensitivity);
    s.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

void ReadLayoutElement(LayoutElement& e, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_IgnoreLayout", e, &LayoutElement::set_ignoreLayout);
    Set<float>(data, "m_MinWidth", e, &LayoutElement::set_minWidth);
    Set<float>(data, "m_MinHeight", e, &LayoutElement::set_minHeight);
    Set<float>(data, "m_PreferredWidth", e, &LayoutElement::set_preferredWidth);
    Set<float>(data, "m_PreferredHeight", e, &LayoutElement::set_preferredHeight);
    Set<float>(data, "m_FlexibleWidth", e, &LayoutElement::set_flexibleWidth);
    Set<float>(data, "m_FlexibleHeight", e, &LayoutElement::set_flexibleHeight);
    Set<int>(data, "m_LayoutPriority", e, &LayoutElement::set_layoutPriority);
}

void ReadLayoutGroup(LayoutGroup& g, const Json& data) {
    if (auto it = data.find("m_Padding"); it != data.end() && it->is_object()) g.set_padding(ReadOffset(*it, g.padding()));
    SetEnum<TextAnchor>(data, "m_ChildAlignment", g, &LayoutGroup::set_childAlignment);
}

void ReadLinearGroup(HorizontalOrVerticalLayoutGroup& g, const Json& data, const TemplateResolver&) {
    using G = HorizontalOrVerticalLayoutGroup;
    ReadLayoutGroup(g, data);
    Set<float>(data, "m_Spacing", g, &G::set_spacing);
    Set<bool>(data, "m_ChildForceExpandWidth", g, &G::set_childForceExpandWidth);
    Set<bool>(data, "m_ChildForceExpandHeight", g, &G::set_childForceExpandHeight);
    Set<bool>(data, "m_ChildControlWidth", g, &G::set_childControlWidth);
    Set<bool>(data, "m_ChildControlHeight", g, &G::set_childControlHeight);
    Set<bool>(data, "m_ChildScaleWidth", g, &G::set_childScaleWidth);
    Set<bool>(data, "m_ChildScaleHeight", g, &G::set_childScaleHeight);
    Set<bool>(data, "m_ReverseArrangement", g, &G::set_reverseArrangement);
}

void ReadGridGroup(GridLayoutGroup& g, const Json& data, const TemplateResolver&) {
    ReadLayoutGroup(g, data);
    SetEnum<GridLayoutGroup::Corner>(data, "m_StartCorner", g, &GridLayoutGroup::set_startCorner);
    SetEnum<GridLayoutGroup::Axis>(data, "m_StartAxis", g, &GridLayoutGroup::set_startAxis);
    Set<Vector2>(data, "m_CellSize", g, &GridLayoutGroup::set_cellSize);
    Set<Vector2>(data, "m_Spacing", g, &GridLayoutGroup::set_spacing);
    SetEnum<GridLayoutGroup::Constraint>(data, "m_Constraint", g, &GridLayoutGroup::set_constraint);
    Set<int>(data, "m_ConstraintCount", g, &GridLayoutGroup::set_constraintCount);
}

void ReadContentSizeFitter(ContentSizeFitter& f, const Json& data, const TemplateResolver&) {
    SetEnum<ContentSizeFitter::FitMode>(data, "m_HorizontalFit", f, &ContentSizeFitter::set_horizontalFit);
    SetEnum<ContentSizeFitter::FitMode>(data, "m_VerticalFit", f, &ContentSizeFitter::set_verticalFit);
}

void ReadAspectRatioFitter(AspectRatioFitter& f, const Json& data, const TemplateResolver&) {
    SetEnum<AspectRatioFitter::AspectMode>(data, "m_AspectMode", f, &AspectRatioFitter::set_aspectMode);
    Set<float>(data, "m_AspectRatio", f, &AspectRatioFitter::set_aspectRatio);
}

void ReadMask(Mask& m, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_ShowMaskGraphic", m, &Mask::set_showMaskGraphic);
}

void ReadRectMask(RectMask2D& m, const Json& data, const TemplateResolver&) {
    Set<Vector4>(data, "m_Padding", m, &RectMask2D::set_padding);
}

void ReadAnimation(Animation& a, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_PlayAutomatically", a, &Animation::set_playAutomatically);
    SetEnum<WrapMode>(data, "m_WrapMode", a, &Animation::set_wrapMode);
}

// Live objects cloned (list items made from an item object of the screen) keep their
// rectangle, group switches and layout sizes.
void CopyRectTransform(const RectTransform& s, RectTransform& t, const content::CloneMap&) {
    t.set_localRotation(s.localRotation());
    t.set_localScale(s.localScale());
    t.SetLayout(s.anchorMin(), s.anchorMax(), s.anchoredPosition(), s.sizeDelta(), s.pivot());
    t.set_anchoredPosition3D(s.anchoredPosition3D());
}

void CopyCanvasGroup(const CanvasGroup& s, CanvasGroup& t, const content::CloneMap&) {
    t.set_alpha(s.alpha());
    t.set_interactable(s.interactable());
    t.set_blocksRaycasts(s.blocksRaycasts());
    t.set_ignoreParentGroups(s.ignoreParentGroups());
    t.set_enabled(s.enabled());
}

void CopyLayoutElement(const LayoutElement& s, LayoutElement& t, const content::CloneMap&) {
    t.set_ignoreLayout(s.ignoreLayout());
    t.set_minWidth(s.minWidth());
    t.set_minHeight(s.minHeight());
    t.set_preferredWidth(s.preferredWidth());
    t.set_preferredHeight(s.preferredHeight());
    t.set_flexibleWidth(s.flexibleWidth());
    t.set_flexibleHeight(s.flexibleHeight());
    t.set_layoutPriority(s.layoutPriority());
    t.set_enabled(s.enabled());
}

// Components whose reader is enough (their state is all in the serialized fields).
template <typename T>
void Add(const char* name, void (*read)(T&, const Json&, const TemplateResolver&)) {
    ComponentTypes::Register<T>(name, read);
}

}  // namespace

void RegisterUiComponentTypes() {
    ComponentTypes::Register<RectTransform>("engine.ui.RectTransform", &ReadRectTransform, &CopyRectTransform);
    Add<Canvas>("engine.ui.Canvas", &ReadCanvas);
    Add<CanvasScaler>("engine.ui.CanvasScaler", &ReadCanvasScaler);
    ComponentTypes::Register<CanvasGroup>("engine.ui.CanvasGroup", &ReadCanvasGroup, &CopyCanvasGroup);
    Add<GraphicRaycaster>("engine.ui.GraphicRaycaster", &ReadRaycaster);
    Add<Image>("engine.ui.Image", &ReadImage);
    Add<RawImage>("engine.ui.RawImage", &ReadRawImage);
    Add<Text>("engine.ui.Text", &ReadText);
    Add<Button>("engine.ui.Button", &ReadButton);
    Add<Slider>("engine.ui.Slider", &ReadSlider);
    Add<Toggle>("engine.ui.Toggle", &ReadToggle);
    Add<ToggleGroup>("engine.ui.ToggleGroup", &ReadToggleGroup);
    Add<ScrollRect>("engine.ui.ScrollRect", &ReadScrollRect);
    ComponentTypes::Register<LayoutElement>("engine.ui.LayoutElement", &ReadLayoutElement, &CopyLayoutElement);
    Add<HorizontalLayoutGroup>("engine.ui.HorizontalLayoutGroup",
                               +[](HorizontalLayoutGroup& g, const Json& d, const TemplateResolver& r) { ReadLinearGroup(g, d, r); });
    Add<VerticalLayoutGroup>("engine.ui.VerticalLayoutGroup",
                             +[](VerticalLayoutGroup& g, const Json& d, const TemplateResolver& r) { ReadLinearGroup(g, d, r); });
    Add<GridLayoutGroup>("engine.ui.GridLayoutGroup", &ReadGridGroup);
    Add<ContentSizeFitter>("engine.ui.ContentSizeFitter", &ReadContentSizeFitter);
    Add<AspectRatioFitter>("engine.ui.AspectRatioFitter", &ReadAspectRatioFitter);
    Add<Mask>("engine.ui.Mask", &ReadMask);
    Add<RectMask2D>("engine.ui.RectMask2D", &ReadRectMask);
    Add<Animation>("engine.Animation", &ReadAnimation);
}

}  // namespace engine::ui
