// The scripts' face of the UI event records (shared records: a script may keep one past
// the call), the dropdowns, the input fields, the soft keyboard and the text-mesh text.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "engine/ui/Image.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SoftKeyboard.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshInputField.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UiLua.h"

namespace engine::ui {

namespace {

using lua::Env;

// A GameObject handle member as a read-write property.
template <typename T>
auto ObjectGetter(ObjRef<GameObject> T::*member) {
    // The member pointer is captured by value, so the returned lambda can outlive this call.
    // Scripts receive a plain pointer, which is null when the handle no longer leads to an object.
    return [member](const T& self) { return (self.*member).Get(); };
}
template <typename T>
auto ObjectSetter(ObjRef<GameObject> T::*member) {
    // Wraps the pointer in a fresh handle, so the record keeps an ObjRef and not a raw pointer.
    // Assigning nothing from a script clears the member.
    return [member](T& self, GameObject* go) { self.*member = ObjRef<GameObject>(go); };
}

// Binds the records from the base down: BaseEventData comes before the axis and pointer records
// that name it as their base. RaycastResult is bound as a value with a constructor, so scripts can
// build one, while the event classes get no constructor here.
void BindEventRecords(Env& env) {
    env.Value<RaycastResult>("engine.ui.RaycastResult")
        .Constructor([] { return RaycastResult{}; })
        .Property("gameObject", ObjectGetter(&RaycastResult::gameObject), ObjectSetter(&RaycastResult::gameObject))
        .Field("distance", &RaycastResult::distance)
        .Field("index", &RaycastResult::index)
        .Field("depth", &RaycastResult::depth)
        .Field("sortingLayer", &RaycastResult::sortingLayer)
        .Field("sortingOrder", &RaycastResult::sortingOrder)
        .Field("worldPosition", &RaycastResult::worldPosition)
        .Field("worldNormal", &RaycastResult::worldNormal)
        .Field("screenPosition", &RaycastResult::screenPosition)
        .Field("displayIndex", &RaycastResult::displayIndex)
        .Property("isValid", [](const RaycastResult& r) { return r.isValid(); })
        .Method("Clear", &RaycastResult::Clear);

    // The used flag has no setter, so scripts go through Use and Reset. The lambda on
    // selectedObject gives the binder a setter that takes a plain GameObject pointer.
    env.Class<BaseEventData>("engine.ui.BaseEventData")
        .Property("used", &BaseEventData::used)
        .Method("Use", &BaseEventData::Use)
        .Method("Reset", &BaseEventData::Reset)
        .Property("selectedObject", &BaseEventData::selectedObject,
                  [](BaseEventData& e, GameObject* go) { e.set_selectedObject(go); });

    env.Enum<MoveDirection>("engine.ui.MoveDirection")
        .Value("Left", MoveDirection::Left)
        .Value("Up", MoveDirection::Up)
        .Value("Right", MoveDirection::Right)
        .Value("Down", MoveDirection::Down)
        .Value("None", MoveDirection::None);
    env.Class<AxisEventData>("engine.ui.AxisEventData")
        .Base<BaseEventData>()
        .Field("moveVector", &AxisEventData::moveVector)
        .Field("moveDir", &AxisEventData::moveDir);

    using P = PointerEventData;
    env.Enum<P::InputButton>("engine.ui.PointerEventData.InputButton")
        .Value("Left", P::InputButton::Left)
        .Value("Right", P::InputButton::Right)
        .Value("Middle", P::InputButton::Middle);
    // The pointerPress property is written through its setter, while the four handles after it are
    // written directly, so anything set_pointerPress keeps in step holds for scripts as well. The
    // lastPress property is read-only.
    env.Class<P>("engine.ui.PointerEventData")
        .Base<BaseEventData>()
        .Property("pointerPress", &P::pointerPress, [](P& e, GameObject* go) { e.set_pointerPress(go); })
        .Property("lastPress", &P::lastPress)
        .Property("pointerEnter", ObjectGetter(&P::pointerEnter), ObjectSetter(&P::pointerEnter))
        .Property("rawPointerPress", ObjectGetter(&P::rawPointerPress), ObjectSetter(&P::rawPointerPress))
        .Property("pointerDrag", ObjectGetter(&P::pointerDrag), ObjectSetter(&P::pointerDrag))
        .Property("pointerClick", ObjectGetter(&P::pointerClick), ObjectSetter(&P::pointerClick))
        .Field("pointerCurrentRaycast", &P::pointerCurrentRaycast)
        .Field("pointerPressRaycast", &P::pointerPressRaycast)
        .Property("hovered",
                  [](const P& e) {
                      // Builds a new list on each read and leaves out handles that lead nowhere:
                      // of three entries whose second object is gone, the script gets the first
                      // and the third, in order. Changing that list does not change the event.
                      std::vector<GameObject*> out;
                      for (const auto& h : e.hovered)
                          if (GameObject* go = h.Get()) out.push_back(go);
                      return out;
                  })
        .Field("eligibleForClick", &P::eligibleForClick)
        .Field("pointerId", &P::pointerId)
        .Field("position", &P::position)
        .Field("delta", &P::delta)
        .Field("pressPosition", &P::pressPosition)
        .Field("clickTime", &P::clickTime)
        .Field("clickCount", &P::clickCount)
        .Field("scrollDelta", &P::scrollDelta)
        .Field("useDragThreshold", &P::useDragThreshold)
        .Field("dragging", &P::dragging)
        .Field("button", &P::button)
        .Method("IsPointerMoving", &P::IsPointerMoving)
        .Method("IsScrolling", &P::IsScrolling)
        .Method("IsHovering", [](const P& e, GameObject* go) { return e.IsHovering(go); });
}

void BindTextMeshUI(Env& env) {
    using text::VertexGradient;
    // A gradient can be made with no colour, with one for all corners, or with four. The four are
    // positional: top left, top right, bottom left, bottom right, the same order as the fields.
    env.Value<VertexGradient>("engine.text.VertexGradient")
        .Constructor([] { return VertexGradient(); })
        .Constructor([](const Color& all) { return VertexGradient(all); })
        .Constructor([](const Color& tl, const Color& tr, const Color& bl, const Color& br) {
            return VertexGradient(tl, tr, bl, br);
        })
        .Field("topLeft", &VertexGradient::topLeft)
        .Field("topRight", &VertexGradient::topRight)
        .Field("bottomLeft", &VertexGradient::bottomLeft)
        .Field("bottomRight", &VertexGradient::bottomRight);
    env.Enum<text::FontStyle>("engine.text.FontStyle")
        .Value("Normal", text::FontStyle::Normal)
        .Value("Bold", text::FontStyle::Bold)
        .Value("Italic", text::FontStyle::Italic)
        .Value("BoldAndItalic", text::FontStyle::BoldAndItalic);

    using T = text::TextMeshUI;
    // The lambda for vertexGradient returns a copy, so a script that changes a corner of what it
    // read must assign the gradient back to see it on the text. Preferred and rendered sizes are
    // results and have no setter.
    env.Class<T>("engine.text.TextMeshUI")
        .Base<MaskableGraphic>()
        .Property("text", [](const T& t) { return t.text(); }, [](T& t, const std::string& v) { t.set_text(v); })
        .Property("fontSize", &T::fontSize, &T::set_fontSize)
        .Property("fontStyle", &T::fontStyle, &T::set_fontStyle)
        .Property("richText", &T::richText, &T::set_richText)
        .Property("enableWordWrapping", &T::enableWordWrapping, &T::set_enableWordWrapping)
        .Property("lineSpacing", &T::lineSpacing, &T::set_lineSpacing)
        .Property("useVertexGradient", &T::useVertexGradient, &T::set_useVertexGradient)
        .Property("vertexGradient", [](const T& t) { return t.vertexGradient(); }, &T::set_vertexGradient)
        .Property("preferredWidth", [](const T& t) { return t.preferredWidth(); })
        .Property("preferredHeight", [](const T& t) { return t.preferredHeight(); })
        .Property("renderedWidth", &T::renderedWidth)
        .Property("renderedHeight", &T::renderedHeight);
}

// The members every dropdown has, over its own option type.
template <typename D>
void BindDropdown(Env& env, const std::string& name) {
    using O = typename D::OptionData;
    // The option type is named after its dropdown, for example engine.ui.Dropdown.OptionData, so
    // the option types of the two dropdowns do not collide.
    auto option = env.Value<O>(name + ".OptionData");
    option.Constructor([] { return O{}; })
        .Constructor([](const std::string& text) {
            // Only the text is filled in; the image and any other member keep their defaults.
            O o;
            o.text = text;
            return o;
        })
        .Field("text", &O::text)
        .Property("image", [](const O& o) { return o.image.Get(); }, [](O& o, Sprite* s) { o.image = ObjRef<Sprite>(s); });
    // The color field is bound only for option types that have one; for the others the line is not
    // compiled.
    if constexpr (requires(O o) { o.color; }) option.Field("color", &O::color);

    using TextT = std::remove_pointer_t<decltype(std::declval<D&>().captionText())>;
    // The getter for options returns a copy of the list, so edits to it take effect only when it
    // is assigned back. AddOptions is bound twice, for lists of options and for lists of strings.
    // IsExpanded is a property in spite of its capital, so scripts read it without calling it.
    env.Class<D>(name)
        .template Base<UIBehaviour>()
        .Property("value", &D::value, &D::set_value)
        .Method("SetValueWithoutNotify", &D::SetValueWithoutNotify)
        .Method("RefreshShownValue", &D::RefreshShownValue)
        .Property("options", [](const D& d) { return d.options(); }, [](D& d, std::vector<O> o) { d.set_options(std::move(o)); })
        .Method("AddOptions", [](D& d, const std::vector<O>& o) { d.AddOptions(o); })
        .Method("AddOptions", [](D& d, const std::vector<std::string>& texts) { d.AddOptions(texts); })
        .Method("ClearOptions", &D::ClearOptions)
        .Method("Show", &D::Show)
        .Method("Hide", &D::Hide)
        .Property("IsExpanded", &D::IsExpanded)
        .Property("interactable", &D::interactable, &D::set_interactable)
        .Property("captionText", &D::captionText, [](D& d, TextT* t) { d.set_captionText(t); })
        .Property("itemText", &D::itemText, [](D& d, TextT* t) { d.set_itemText(t); })
        .Event("onValueChanged", &D::onValueChanged);
}

// Binds what both input fields share and returns the builder, so the caller can chain on members
// that only one type has, as Bind does with onSelect and onDeselect.
template <typename F>
auto BindInputField(Env& env, const std::string& name) {
    using TextT = std::remove_pointer_t<decltype(std::declval<F&>().textComponent())>;
    // The word template before Base is required because the builder's type depends on F.
    auto b = env.Class<F>(name);
    b.template Base<UIBehaviour>()
        .Property("text", [](const F& f) { return f.text(); }, [](F& f, const std::string& v) { f.set_text(v); })
        .Method("SetTextWithoutNotify", [](F& f, const std::string& v) { f.SetTextWithoutNotify(v); })
        .Property("characterLimit", &F::characterLimit, &F::set_characterLimit)
        .Property("isFocused", &F::isFocused)
        .Property("interactable", &F::interactable, &F::set_interactable)
        .Property("textComponent", &F::textComponent, [](F& f, TextT* t) { f.set_textComponent(t); })
        .Method("ActivateInputField", &F::ActivateInputField)
        .Method("DeactivateInputField", &F::DeactivateInputField)
        .Event("onValueChanged", &F::onValueChanged)
        .Event("onEndEdit", &F::onEndEdit);
    return b;
}

// No constructor is bound: a script gets its keyboard from Open or from the static current
// property. Open is wrapped so that it takes just the initial text.
void BindKeyboard(Env& env) {
    using K = SoftKeyboard;
    env.Enum<K::Status>("engine.ui.SoftKeyboard.Status")
        .Value("Visible", K::Status::Visible)
        .Value("Done", K::Status::Done)
        .Value("Canceled", K::Status::Canceled)
        .Value("LostFocus", K::Status::LostFocus);
    env.Class<K>("engine.ui.SoftKeyboard")
        .Function("Open", [](const std::string& text) { return K::Open(text); })
        .StaticProperty("current", [] { return K::current(); })
        .StaticProperty("visible", [] { return K::visible(); })
        .Property("text", [](const K& k) { return k.text(); }, [](K& k, const std::string& t) { k.set_text(t); })
        .Property("status", &K::status, &K::set_status)
        .Property("active", &K::active, &K::set_active);
}

// Runs for one environment. The graphic bases are bound before the texts, dropdowns and input
// fields, which name MaskableGraphic or UIBehaviour as their base.
void Bind(Env& env) {
    BindEventRecords(env);
    BindGraphicBases(env);
    // These two members are added only when no other binder has bound Text in this environment; an
    // earlier binding keeps its own.
    if (!env.Types().Of<Text>())
        env.Class<Text>("engine.ui.Text")
            .Property("text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.set_text(v); })
            .Property("fontSize", &Text::fontSize, &Text::set_fontSize);
    // Outside the condition on purpose: a Text bound earlier still needs its base set, or scripts
    // would miss the inherited members such as color.
    env.Class<Text>("engine.ui.Text").Base<MaskableGraphic>();
    BindTextMeshUI(env);
    BindDropdown<Dropdown>(env, "engine.ui.Dropdown");
    BindDropdown<text::TextMeshDropdown>(env, "engine.text.TextMeshDropdown");
    BindKeyboard(env);
    BindInputField<InputField>(env, "engine.ui.InputField");
    BindInputField<text::TextMeshInputField>(env, "engine.text.TextMeshInputField")
        .Event("onSelect", &text::TextMeshInputField::onSelect)
        .Event("onDeselect", &text::TextMeshInputField::onDeselect);
}

}  // namespace

// Goes down the hierarchy one level at a time, scene types first, because UIBehaviour names
// Behaviour as its base. Calling it again in the same environment sets the same bases and skips
// the members already found.
void BindGraphicBases(Env& env) {
    lua::BindScene(env);
    // Bases every time, members when missing: another area may have bound a type first.
    auto behaviour = env.Class<UIBehaviour>("engine.ui.UIBehaviour").Base<Behaviour>();
    // Looks for one member as the sign that the type's members are bound.
    if (!behaviour.Type().FindMember("IsActive"))
        behaviour.Method("IsActive", [](const UIBehaviour& u) { return u.IsActive(); });
    auto graphic = env.Class<Graphic>("engine.ui.Graphic").Base<UIBehaviour>();
    // Finding color skips all four members below, so another binder that binds color on Graphic
    // has to supply the other three itself.
    if (!graphic.Type().FindMember("color"))
        graphic.Property("color", &Graphic::color, [](Graphic& g, const Color& c) { g.set_color(c); })
            .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::set_raycastTarget)
            .Method("SetAllDirty", [](Graphic& g) { g.SetAllDirty(); })
            .Method("SetVerticesDirty", [](Graphic& g) { g.SetVerticesDirty(); });
    auto maskable = env.Class<MaskableGraphic>("engine.ui.MaskableGraphic").Base<Graphic>();
    if (!maskable.Type().FindMember("maskable"))
        maskable.Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::set_maskable);
    // For the two image types only the base is set here, no members, so this does not compete with
    // whichever binder supplies them.
    env.Class<Image>("engine.ui.Image").Base<MaskableGraphic>();
    env.Class<RawImage>("engine.ui.RawImage").Base<MaskableGraphic>();
}

// Only adds Bind to the list of binders; the binding itself happens when an environment is
// created.
void RegisterUiLua() { lua::Binders::Add(&Bind); }

}  // namespace engine::ui
