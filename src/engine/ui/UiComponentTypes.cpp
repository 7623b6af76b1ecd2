/*
 * Fills UI components from an object template's JSON and copies live ones for cloning. Each
 * component type has a reader, built from small helpers that look up one field and pass it to the
 * component's own setter, so an absent field keeps what the component already has. Types that need
 * cloning also have a copier, which moves state from one live component to another and sends
 * object references through a clone map. RegisterUiComponentTypes ties both to the type name that
 * templates use. Within a reader or copier the order of calls matters: references, limits and
 * lists go in first, then the current value, then the event listeners.
 */
#include "engine/ui/UiComponentTypes.h"

#include <string>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/content/ComponentTypes.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshInputField.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UIParticle.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

namespace {

using content::CloneMap;
using content::ComponentTypes;
using content::TemplateResolver;
using Json = nlohmann::json;
using serialized::Read;

// Reads a field and hands it to a setter; a missing or mistyped field changes nothing.
template <typename V, typename T, typename S>
void Set(const Json& data, const char* field, T& target, S setter) {
    // V has to be named by the caller, because it is the type the JSON is read as and cannot be
    // worked out from the arguments. S is deduced apart from T, so a setter inherited from a base
    // of T works too. The setter must not be overloaded, or its address is ambiguous and the call
    // does not compile.
    V value{};
    if (Read(data, field, value)) (target.*setter)(value);
}

// Enums by number (the engine's enums carry no names).
template <typename E, typename T, typename S>
void SetEnum(const Json& data, const char* field, T& target, S setter) {
    // The number is cast as it stands, so the numeric values of these enums are part of the
    // template format: renumbering an enum changes what existing templates mean.
    int value = 0;
    if (Read(data, field, value)) (target.*setter)(static_cast<E>(value));
}

// Reads a reference to another object or component through the resolver and hands the setter a
// plain pointer. When the resolver reports nothing read, the setter is not called and the old
// reference stays.
template <typename C, typename T, typename S>
void SetRef(const Json& data, const char* field, const TemplateResolver& resolver, T& target, S setter) {
    // The handle lives only for this call. Its pointer goes to the setter without a null test in
    // between.
    ObjRef<C> ref;
    if (resolver.Read(data, field, ref)) (target.*setter)(ref.Get());
}

// Merges the given sides into the current offset and returns the result, leaving the argument
// untouched. With a current left of 2 and right of 10, data holding only m_Left 4 gives left 4 and
// right 10.
RectOffset ReadOffset(const Json& data, const RectOffset& current) {
    RectOffset out = current;
    Read(data, "m_Left", out.left);
    Read(data, "m_Right", out.right);
    Read(data, "m_Top", out.top);
    Read(data, "m_Bottom", out.bottom);
    return out;
}

// Shared pose fields of a transform. The Euler angles are applied after the quaternion, so when a
// template gives both, the angles decide the rotation.
void ReadTransformPose(Transform& t, const Json& data) {
    Set<Vector3>(data, "m_LocalPosition", t, &Transform::set_localPosition);
    Set<Quaternion>(data, "m_LocalRotation", t, &Transform::set_localRotation);
    Set<Vector3>(data, "m_LocalEulerAngles", t, &Transform::set_localEulerAngles);
    Set<Vector3>(data, "m_LocalScale", t, &Transform::set_localScale);
}

// The pose goes first and the layout second. The resolver is unnamed because a rect holds no
// references here; the parameter stays so that the function fits the reader signature that Add
// takes.
void ReadRectTransform(RectTransform& r, const Json& data, const TemplateResolver&) {
    ReadTransformPose(r, data);
    // The current layout is fetched after the pose was applied, so anything the pose setters
    // changed in it is carried into SetLayout and not overwritten with an older value.
    Vector2 anchorMin = r.anchorMin(), anchorMax = r.anchorMax(), position = r.anchoredPosition(), size = r.sizeDelta(),
            pivot = r.pivot();
    bool any = Read(data, "m_AnchorMin", anchorMin);
    // The |= form evaluates its right side each time. Writing any = any || Read(...) would stop
    // reading after the first field found and lose the rest.
    any |= Read(data, "m_AnchorMax", anchorMax);
    any |= Read(data, "m_AnchoredPosition", position);
    any |= Read(data, "m_SizeDelta", size);
    any |= Read(data, "m_Pivot", pivot);
    // All five values go in with one call, so no half-changed layout is seen between them. If the
    // template gives only m_Pivot, the anchors, position and size passed here are the current ones
    // and just the pivot changes. With none of the fields present the layout is not touched.
    if (any) r.SetLayout(anchorMin, anchorMax, position, size, pivot);
}

// Fields common to all graphics. It is not registered itself; ReadMaskable calls it, and the
// readers of concrete graphics call that.
void ReadGraphic(Graphic& g, const Json& data) {
    Set<Color>(data, "m_Color", g, &Graphic::set_color);
    Set<bool>(data, "m_RaycastTarget", g, &Graphic::set_raycastTarget);
    Set<Vector4>(data, "m_RaycastPadding", g, &Graphic::set_raycastPadding);
}

// First step of the readers for images, raw images, particles and both kinds of text. A field
// added here or in ReadGraphic becomes available to all of them.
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

// The fields are applied whatever scale mode is chosen, so values that belong to another mode are
// stored as well and are there if the mode changes later.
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
    // The sprite is replaced only when the resolver reports that it read the asset; otherwise the
    // image keeps the one it has.
    if (resolver.ReadAsset(data, "m_Sprite", sprite)) i.set_sprite(sprite);
    SetEnum<Image::Type>(data, "m_Type", i, &Image::set_type);
    Set<bool>(data, "m_PreserveAspect", i, &Image::set_preserveAspect);
    Set<bool>(data, "m_UseSpriteMesh", i, &Image::set_useSpriteMesh);
    Set<bool>(data, "m_FillCenter", i, &Image::set_fillCenter);
    SetEnum<Image::FillMethod>(data, "m_FillMethod", i, &Image::set_fillMethod);
    Set<float>(data, "m_FillAmount", i, &Image::set_fillAmount);
    Set<bool>(data, "m_FillClockwise", i, &Image::set_fillClockwise);
    // The origin is a plain number, not an enum, and follows the fill method. A method setter that
    // touches the origin therefore cannot undo the template's value. CopyImage keeps the same
    // order.
    Set<int>(data, "m_FillOrigin", i, &Image::set_fillOrigin);
    Set<float>(data, "m_PixelsPerUnitMultiplier", i, &Image::set_pixelsPerUnitMultiplier);
}

void ReadRawImage(RawImage& i, const Json& data, const TemplateResolver& resolver) {
    ReadMaskable(i, data);
    render::Texture2D* texture = nullptr;
    // Same rule as for an image's sprite: no asset read, no change to the texture.
    if (resolver.ReadAsset(data, "m_Texture", texture)) i.set_texture(texture);
    Set<Rect>(data, "m_UVRect", i, &RawImage::set_uvRect);
}

void ReadUIParticle(UIParticle& p, const Json& data, const TemplateResolver& resolver) {
    ReadMaskable(p, data);
    // Works on a copy of the current list, because particles() gives only a const view. If
    // ReadRefs leaves the list alone, set_particles puts the same entries back.
    std::vector<ObjRef<render::ParticleSystem>> list = p.particles();
    content::ReadRefs(data, "m_Particles", resolver, list);
    p.set_particles(std::move(list));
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
    // The font is passed on as a name and looked up by the text itself, unlike ReadTextMeshUI,
    // which turns the name into a font here.
    Set<std::string>(data, "m_Font", t, &Text::set_font);
}

void ReadButton(Button& b, const Json& data, const TemplateResolver& resolver) {
    Set<bool>(data, "m_Interactable", b, &Button::set_interactable);
    // The event reads its own field, and gets the resolver because listeners can refer to objects
    // of the template.
    b.onClick().Read(data, "m_OnClick", resolver);
}

// The order carries meaning here: rects and direction, then the range and the whole-number flag,
// then the value, then the listeners.
void ReadSlider(Slider& s, const Json& data, const TemplateResolver& resolver) {
    SetRef<RectTransform>(data, "m_FillRect", resolver, s, &Slider::set_fillRect);
    SetRef<RectTransform>(data, "m_HandleRect", resolver, s, &Slider::set_handleRect);
    SetEnum<Slider::Direction>(data, "m_Direction", s, &Slider::set_direction);
    Set<float>(data, "m_MinValue", s, &Slider::set_minValue);
    Set<float>(data, "m_MaxValue", s, &Slider::set_maxValue);
    Set<bool>(data, "m_WholeNumbers", s, &Slider::set_wholeNumbers);
    Set<bool>(data, "m_Interactable", s, &Slider::set_interactable);
    // The value follows the limits and the whole-number flag, so whatever the slider derives from
    // them already uses the template's settings. Read earlier, a value of 50 in a template with a
    // maximum of 100 would meet the slider's previous maximum.
    Set<float>(data, "m_Value", s, &Slider::SetValueWithoutNotify);
    s.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

void ReadToggle(Toggle& t, const Json& data, const TemplateResolver& resolver) {
    // This key and toggleTransition carry no m_ prefix, unlike the others. The strings are the
    // serialized names, so making them uniform would stop existing templates from being read.
    SetRef<Graphic>(data, "graphic", resolver, t, &Toggle::set_graphic);
    SetRef<ToggleGroup>(data, "m_Group", resolver, t, &Toggle::set_group);
    SetEnum<Toggle::ToggleTransition>(data, "toggleTransition", t, &Toggle::set_toggleTransition);
    Set<bool>(data, "m_Interactable", t, &Toggle::set_interactable);
    // The state is set once graphic and group are known and before the listeners are read, so the
    // listeners in this template are not yet attached when it changes.
    Set<bool>(data, "m_IsOn", t, &Toggle::SetIsOnWithoutNotify);
    t.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

void ReadToggleGroup(ToggleGroup& g, const Json& data, const TemplateResolver&) {
    Set<bool>(data, "m_AllowSwitchOff", g, &ToggleGroup::set_allowSwitchOff);
}

// Content and viewport are references into the template, so they need the resolver; the rest are
// plain settings. The scroll position is not among the fields read.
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

// Plain numbers, each optional: a template that gives only m_MinWidth leaves the other sizes and
// the priority as the element has them.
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

// Shared by the linear and grid groups. The padding is a nested object that is merged side by side
// with the group's present padding; a value that is not an object is ignored.
void ReadLayoutGroup(LayoutGroup& g, const Json& data) {
    if (auto it = data.find("m_Padding"); it != data.end() && it->is_object()) g.set_padding(ReadOffset(*it, g.padding()));
    SetEnum<TextAnchor>(data, "m_ChildAlignment", g, &LayoutGroup::set_childAlignment);
}

// Serves both the horizontal and the vertical group through their common base, so a field added
// here reaches both.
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

// Spacing is a Vector2 here, while the linear groups read a single float from the same key
// m_Spacing, so the two forms cannot be swapped in a template.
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

// The padding is one Vector4 value, not the object with m_Left, m_Right and so on that layout
// groups take.
void ReadRectMask(RectMask2D& m, const Json& data, const TemplateResolver&) {
    Set<Vector4>(data, "m_Padding", m, &RectMask2D::set_padding);
}

// The component must already sit on a game object, since the font warning asks that object for its
// name.
void ReadTextMeshUI(text::TextMeshUI& t, const Json& data, const TemplateResolver&) {
    using T = text::TextMeshUI;
    ReadMaskable(t, data);
    Set<std::string>(data, "m_Text", t, &T::set_text);
    std::string fontName;
    // A font name that GetBuiltin does not know leaves the current font in place and logs a
    // warning naming the object. The remaining fields are still read.
    if (Read(data, "m_Font", fontName)) {
        if (text::Font* f = text::Font::GetBuiltin(fontName)) {
            t.set_font(f);
        } else {
            Debug::LogWarning("Text-mesh text '" + t.gameObject()->name() + "': no font named '" + fontName + "'");
        }
    }
    Set<float>(data, "m_FontSize", t, &T::set_fontSize);
    SetEnum<text::FontStyle>(data, "m_FontStyle", t, &T::set_fontStyle);
    Set<bool>(data, "m_RichText", t, &T::set_richText);
    SetEnum<TextAnchor>(data, "m_Alignment", t, &T::set_alignment);
    Set<bool>(data, "m_EnableWordWrapping", t, &T::set_enableWordWrapping);
    Set<float>(data, "m_LineSpacing", t, &T::set_lineSpacing);
    Set<bool>(data, "m_UseVertexGradient", t, &T::set_useVertexGradient);
    if (auto it = data.find("m_VertexGradient"); it != data.end() && it->is_object()) {
        // Starts from the current gradient, so a template may give single corners: with only
        // topLeft present the other three keep their colours.
        text::VertexGradient g = t.vertexGradient();
        Read(*it, "topLeft", g.topLeft);
        Read(*it, "topRight", g.topRight);
        Read(*it, "bottomLeft", g.bottomLeft);
        Read(*it, "bottomRight", g.bottomRight);
        t.set_vertexGradient(g);
    }
}

// The dropdown core's fields; the option list is
// {"m_Options": {"m_Options": [{"m_Text": ..., "m_Image": {"$asset": "icons[sword]"}}]}}.
template <typename D>
void ReadDropdown(D& d, const Json& data, const TemplateResolver& resolver) {
    using TextT = std::remove_pointer_t<decltype(d.captionText())>;
    // TextT is the type that captionText() points to, which lets one template serve dropdowns with
    // different text components. The reference is then resolved as exactly that type.
    SetRef<RectTransform>(data, "m_Template", resolver, d, &D::set_dropdownTemplate);
    SetRef<TextT>(data, "m_CaptionText", resolver, d, &D::set_captionText);
    SetRef<Image>(data, "m_CaptionImage", resolver, d, &D::set_captionImage);
    SetRef<TextT>(data, "m_ItemText", resolver, d, &D::set_itemText);
    SetRef<Image>(data, "m_ItemImage", resolver, d, &D::set_itemImage);
    Set<bool>(data, "m_Interactable", d, &D::set_interactable);
    // A missing list, or one of the wrong shape, keeps the present options. An empty array does
    // replace them, with an empty list.
    if (auto list = data.find("m_Options"); list != data.end() && list->is_object()) {
        if (auto items = list->find("m_Options"); items != list->end() && items->is_array()) {
            std::vector<typename D::OptionData> options;
            for (const Json& item : *items) {
                // Entries that are not objects are dropped, which moves later ones up: from
                // {"m_Text": "a"}, 5, {"m_Text": "b"} come two options, and "b" has index 1, not
                // 2.
                if (!item.is_object()) continue;
                typename D::OptionData o;
                Read(item, "m_Text", o.text);
                Sprite* image = nullptr;
                if (resolver.ReadAsset(item, "m_Image", image)) o.image = ObjRef<Sprite>(image);
                // Compiled only for option types that have a color member, so the same loop works
                // for those without one.
                if constexpr (requires { o.color; }) Read(item, "m_Color", o.color);
                options.push_back(std::move(o));
            }
            d.set_options(std::move(options));
        }
    }
    // The value is an index into the options, so it has to follow set_options; set before, it
    // would refer to the old list. Listeners are read last, after the value is in place.
    Set<int>(data, "m_Value", d, &D::SetValueWithoutNotify);
    d.onValueChanged().Read(data, "m_OnValueChanged", resolver);
}

template <typename F>
void ReadInputField(F& f, const Json& data, const TemplateResolver& resolver) {
    using TextT = std::remove_pointer_t<decltype(f.textComponent())>;
    // As in ReadDropdown, the text type comes from the component itself, so one function covers
    // both input fields.
    SetRef<TextT>(data, "m_TextComponent", resolver, f, &F::set_textComponent);
    Set<int>(data, "m_CharacterLimit", f, &F::set_characterLimit);
    Set<bool>(data, "m_Interactable", f, &F::set_interactable);
    // The character limit is set before the text, so the field already knows it when the text
    // arrives.
    Set<std::string>(data, "m_Text", f, &F::SetTextWithoutNotify);
    f.onValueChanged().Read(data, "m_OnValueChanged", resolver);
    f.onEndEdit().Read(data, "m_OnEndEdit", resolver);
    // The select and deselect events are read only for the text-mesh field. With if constexpr the
    // branch is dropped for the other type, which need not have these members.
    if constexpr (std::is_same_v<F, text::TextMeshInputField>) {
        f.onSelect().Read(data, "m_OnSelect", resolver);
        f.onDeselect().Read(data, "m_OnDeselect", resolver);
    }
}

// Copiers, so a live tree of these components can be cloned (a dropdown's list and items).
void CopyRectTransform(const RectTransform& from, RectTransform& to, const CloneMap&) {
    // The local position is not copied on its own; the place of the clone comes from the layout
    // values below.
    to.set_localRotation(from.localRotation());
    to.set_localScale(from.localScale());
    to.SetLayout(from.anchorMin(), from.anchorMax(), from.anchoredPosition(), from.sizeDelta(), from.pivot());
    // SetLayout takes a two-dimensional position, so the depth is carried over here. It comes last
    // because the same x and y are written again, now against the anchors and pivot already set.
    to.set_anchoredPosition3D(from.anchoredPosition3D());
}

// Common part of the copiers for images and texts, the counterpart of ReadMaskable.
void CopyMaskable(const MaskableGraphic& from, MaskableGraphic& to) {
    to.CopyGraphicSettings(from);
    to.set_maskable(from.maskable());
}

// Also copies the override sprite and the alpha threshold for hit tests, which ReadImage has no
// field for, so state set at run time reaches the clone.
void CopyImage(const Image& from, Image& to, const CloneMap&) {
    CopyMaskable(from, to);
    to.set_sprite(from.sprite());
    to.set_overrideSprite(from.overrideSprite());
    to.set_type(from.type());
    to.set_preserveAspect(from.preserveAspect());
    to.set_fillCenter(from.fillCenter());
    to.set_fillMethod(from.fillMethod());
    to.set_fillAmount(from.fillAmount());
    to.set_fillClockwise(from.fillClockwise());
    to.set_fillOrigin(from.fillOrigin());
    to.set_alphaHitTestMinimumThreshold(from.alphaHitTestMinimumThreshold());
    to.set_pixelsPerUnitMultiplier(from.pixelsPerUnitMultiplier());
}

void CopyText(const Text& from, Text& to, const CloneMap&) {
    CopyMaskable(from, to);
    to.set_text(from.text());
    to.set_fontSize(from.fontSize());
    to.set_lineSpacing(from.lineSpacing());
    to.set_alignment(from.alignment());
    to.set_horizontalOverflow(from.horizontalOverflow());
    to.set_verticalOverflow(from.verticalOverflow());
    to.set_supportRichText(from.supportRichText());
    to.set_font(from.font());
}

void CopyTextMeshUI(const text::TextMeshUI& from, text::TextMeshUI& to, const CloneMap&) {
    CopyMaskable(from, to);
    // The text's own settings are copied by the component itself, so a new setting has to be
    // covered in CopyTextSettings, not here.
    to.CopyTextSettings(from);
}

// The widgets hand out their events only mutably; copying reads them.
void CopyButton(const Button& from, Button& to, const CloneMap& map) {
    to.set_interactable(from.interactable());
    // Only the persistent listeners are asked for, and the clone map goes along for the objects
    // they refer to.
    to.onClick().CopyPersistentFrom(const_cast<Button&>(from).onClick(), map);
}

void CopyToggle(const Toggle& from, Toggle& to, const CloneMap& map) {
    to.set_interactable(from.interactable());
    to.set_toggleTransition(from.toggleTransition());
    // Graphic and group go through the clone map. Copying the pointers directly would leave the
    // clone switching the source's graphic.
    to.set_graphic(map.Map(ObjRef<Graphic>(from.graphic())).Get());
    to.set_group(map.Map(ObjRef<ToggleGroup>(from.group())).Get());
    // As in ReadToggle, the state comes after graphic and group and before the listeners.
    to.SetIsOnWithoutNotify(from.isOn());
    to.onValueChanged().CopyPersistentFrom(const_cast<Toggle&>(from).onValueChanged(), map);
}

void CopyToggleGroup(const ToggleGroup& from, ToggleGroup& to, const CloneMap&) { to.set_allowSwitchOff(from.allowSwitchOff()); }

void CopyScrollRect(const ScrollRect& from, ScrollRect& to, const CloneMap& map) {
    // Without the map the cloned view would scroll the content of the original. The handles are
    // wrapped only because Map takes and returns ObjRef.
    to.set_content(map.Map(ObjRef<RectTransform>(from.content())).Get());
    to.set_viewport(map.Map(ObjRef<RectTransform>(from.viewport())).Get());
    to.set_horizontal(from.horizontal());
    to.set_vertical(from.vertical());
    to.set_movementType(from.movementType());
    to.set_elasticity(from.elasticity());
    to.set_inertia(from.inertia());
    to.set_decelerationRate(from.decelerationRate());
    to.set_scrollSensitivity(from.scrollSensitivity());
    to.onValueChanged().CopyPersistentFrom(const_cast<ScrollRect&>(from).onValueChanged(), map);
}

void CopyCanvas(const Canvas& from, Canvas& to, const CloneMap&) {
    to.set_renderMode(from.renderMode());
    // The override flag goes in before the order, so the order is set on a canvas that already has
    // its final override state.
    to.set_overrideSorting(from.overrideSorting());
    to.set_sortingOrder(from.cachedSortingOrder());
    to.set_pixelPerfect(from.pixelPerfect());
    to.set_planeDistance(from.planeDistance());
}

void CopyCanvasGroup(const CanvasGroup& from, CanvasGroup& to, const CloneMap&) {
    to.set_alpha(from.alpha());
    to.set_interactable(from.interactable());
    to.set_blocksRaycasts(from.blocksRaycasts());
    to.set_ignoreParentGroups(from.ignoreParentGroups());
    // The enabled flag is no field of ReadCanvasGroup but is part of a live component's state: a
    // group switched off at run time is off in its clone too.
    to.set_enabled(from.enabled());
}

void CopyRaycaster(const GraphicRaycaster& from, GraphicRaycaster& to, const CloneMap&) {
    to.set_ignoreReversedGraphics(from.ignoreReversedGraphics());
}

void CopyLayoutElement(const LayoutElement& from, LayoutElement& to, const CloneMap&) {
    to.set_ignoreLayout(from.ignoreLayout());
    to.set_minWidth(from.minWidth());
    to.set_minHeight(from.minHeight());
    to.set_preferredWidth(from.preferredWidth());
    to.set_preferredHeight(from.preferredHeight());
    to.set_flexibleWidth(from.flexibleWidth());
    to.set_flexibleHeight(from.flexibleHeight());
    to.set_layoutPriority(from.layoutPriority());
    // Copied for the same reason as in CopyCanvasGroup; a disabled element would otherwise take
    // part in the clone's layout.
    to.set_enabled(from.enabled());
}

void CopyMask(const Mask& from, Mask& to, const CloneMap&) { to.set_showMaskGraphic(from.showMaskGraphic()); }
void CopyRectMask(const RectMask2D& from, RectMask2D& to, const CloneMap&) { to.set_padding(from.padding()); }

// Components whose reader is enough (their state is all in the serialized fields).
template <typename T>
void Add(const char* name, void (*read)(T&, const Json&, const TemplateResolver&)) {
    ComponentTypes::Register<T>(name, read);
}
// Overload for types that also supply a copier. Reader and copier are plain function pointers for
// exactly T, so a lambda passed here must not capture anything.
template <typename T>
void Add(const char* name, void (*read)(T&, const Json&, const TemplateResolver&), void (*copy)(const T&, T&, const CloneMap&)) {
    ComponentTypes::Register<T>(name, read, copy);
}

}  // namespace

// The strings are what templates contain, so a renamed class must keep its old string. UIParticle
// passes its kTypeName constant, the one GetTypeName returns, so the two cannot drift apart. A
// type needs a copier here when its live state has to be carried into a clone.
void RegisterUiComponentTypes() {
    Add<RectTransform>("engine.ui.RectTransform", &ReadRectTransform, &CopyRectTransform);
    Add<Canvas>("engine.ui.Canvas", &ReadCanvas, &CopyCanvas);
    Add<CanvasScaler>("engine.ui.CanvasScaler", &ReadCanvasScaler);
    Add<CanvasGroup>("engine.ui.CanvasGroup", &ReadCanvasGroup, &CopyCanvasGroup);
    Add<GraphicRaycaster>("engine.ui.GraphicRaycaster", &ReadRaycaster, &CopyRaycaster);
    Add<Image>("engine.ui.Image", &ReadImage, &CopyImage);
    Add<RawImage>("engine.ui.RawImage", &ReadRawImage);
    Add<UIParticle>(UIParticle::kTypeName, &ReadUIParticle);
    Add<Text>("engine.ui.Text", &ReadText, &CopyText);
    Add<Button>("engine.ui.Button", &ReadButton, &CopyButton);
    Add<Slider>("engine.ui.Slider", &ReadSlider);
    Add<Toggle>("engine.ui.Toggle", &ReadToggle, &CopyToggle);
    Add<ToggleGroup>("engine.ui.ToggleGroup", &ReadToggleGroup, &CopyToggleGroup);
    Add<ScrollRect>("engine.ui.ScrollRect", &ReadScrollRect, &CopyScrollRect);
    Add<LayoutElement>("engine.ui.LayoutElement", &ReadLayoutElement, &CopyLayoutElement);
    // The lambda is needed because a pointer to a function taking the base class by reference does
    // not convert to one taking the derived class. The unary plus turns the lambda into a function
    // pointer.
    Add<HorizontalLayoutGroup>("engine.ui.HorizontalLayoutGroup",
                               +[](HorizontalLayoutGroup& g, const Json& d, const TemplateResolver& r) { ReadLinearGroup(g, d, r); });
    Add<VerticalLayoutGroup>("engine.ui.VerticalLayoutGroup",
                             +[](VerticalLayoutGroup& g, const Json& d, const TemplateResolver& r) { ReadLinearGroup(g, d, r); });
    Add<GridLayoutGroup>("engine.ui.GridLayoutGroup", &ReadGridGroup);
    Add<ContentSizeFitter>("engine.ui.ContentSizeFitter", &ReadContentSizeFitter);
    Add<AspectRatioFitter>("engine.ui.AspectRatioFitter", &ReadAspectRatioFitter);
    Add<Mask>("engine.ui.Mask", &ReadMask, &CopyMask);
    Add<RectMask2D>("engine.ui.RectMask2D", &ReadRectMask, &CopyRectMask);
    Add<text::TextMeshUI>("engine.text.TextMeshUI", &ReadTextMeshUI, &CopyTextMeshUI);
    // Each dropdown and input field type gets its own instance of the shared reader template, so a
    // change in the template affects both of its types.
    Add<Dropdown>("engine.ui.Dropdown", &ReadDropdown<Dropdown>);
    Add<text::TextMeshDropdown>("engine.text.TextMeshDropdown", &ReadDropdown<text::TextMeshDropdown>);
    Add<InputField>("engine.ui.InputField", &ReadInputField<InputField>);
    Add<text::TextMeshInputField>("engine.text.TextMeshInputField", &ReadInputField<text::TextMeshInputField>);
}

}  // namespace engine::ui
