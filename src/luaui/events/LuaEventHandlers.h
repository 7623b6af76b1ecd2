/*
 * Passes widget events on to Lua events through a few shared templates. SourcedHandler finds the
 * widget, OneEventHandler ties one of its events to one Lua event, and InputFieldHandlerBase does
 * the same for a pair of text events. Enabling subscribes a weak handler to the concrete class's
 * forwarding method; when the widget fires, that method hands the value to Raise, which invokes
 * the held Lua event. Disabling drops the subscription but keeps the Lua event and its listeners.
 * LuaStringEventHandler and LuaDispatchEventHandler have no source and are driven through Execute
 * instead.
 */
#pragma once
// Small components that forward one event of a widget or client component on their own
// object into stored Lua events, while they are enabled. Each subscription is a record of the
// source it was made on, and its handler reaches the adapter through a weak handle.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/PersistentEvent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextMeshInputField.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/Widgets.h"
#include "luabind/events/LuaEvent.h"
#include "luabind/events/LuaEventStoredForm.h"
#include "luabind/events/LuaEventTypeName.h"
#include "luaui/events/SourceSubscription.h"
#include "startup/loaders/AtlasLoaders.h"
#include "startup/pool/AssetInstantiator.h"
#include "ui/adapt/AspectFullFitter.h"
#include "ui/view/UIPanel.h"
#include "ui/view/UIView.h"

namespace CV::Lua {
// These names must be declared before anything uses LuaEventTypeName with the types, or the
// primary template would be instantiated for them first. The ObjRef events below reach them too,
// as a reference takes the name of its object type.
template <> struct LuaEventTypeName<engine::GameObject> { static std::string Get() { return "engine.GameObject"; } };
template <> struct LuaEventTypeName<engine::ui::Image> { static std::string Get() { return "engine.ui.Image"; } };
template <> struct LuaEventTypeName<engine::render::SpriteRenderer> {
    static std::string Get() { return "engine.render.SpriteRenderer"; }
};
}  // namespace CV::Lua

namespace CV::UILuaEvents {

using Lua::LuaEvent;

// Reads or copies one stored event field; a missing field keeps a new empty event.
template <typename E>
void ReadEventField(const nlohmann::json& data, const char* field, const engine::content::TemplateResolver& resolver,
                    std::shared_ptr<E>& event) {
    // An event already present is filled in place, so whoever shares the pointer sees the newly
    // read calls. After this line the field is not null, even if the data lacks it.
    if (!event) event = std::make_shared<E>();
    Lua::ReadLuaEvent(data, field, resolver, *event);
}
// Carries over the stored calls only; listeners added to the source at run time do not come along.
template <typename E>
void CopyEventField(const std::shared_ptr<E>& source, std::shared_ptr<E>& target, const engine::content::CloneMap& map) {
    // A cleared source field stays cleared in the copy, where Raise then does nothing.
    if (!source) {
        target.reset();
        return;
    }
    // A new event is made so that the two components do not share one. With a shared pointer, a
    // listener added to the clone would also hear the original.
    target = std::make_shared<E>();
    Lua::CopyLuaEvent(*source, *target, map);
}
// Held for the call: a listener may replace or clear the field.
template <typename E, typename... V>
void Raise(const std::shared_ptr<E>& field, const V&... values) {
    // Works on its own reference, so the event outlives the call even if a listener resets the
    // field that was passed in. Values go by const reference and the field may be null.
    std::shared_ptr<E> event = field;
    if (event) event->Invoke(values...);
}

// The source component on the same object, fetched again when missing or destroyed.
template <typename Base, typename Source>
class SourcedHandler : public Base {
public:
    using RequiredComponents = engine::RequireComponent<Source>;
    using BaseType = Base;

protected:
    // Returns null when the object has no such component; nothing is remembered then, so the next
    // call searches again. A live reference is returned without a search.
    Source* CachedSource() {
        // The this-> and template words are needed because GetComponent comes from a base that
        // depends on a template parameter.
        if (!m_Source) m_Source = engine::ObjRef<Source>(this->template GetComponent<Source>());
        return m_Source.Get();
    }
    // Usually filled by CachedSource, but a derived class may set it itself, as set_ScrollRect
    // does; a live value set that way wins over the search.
    engine::ObjRef<Source> m_Source;
};

using BoolEvent = LuaEvent<bool>;
using IntEvent = LuaEvent<std::int32_t>;
using FloatEvent = LuaEvent<float>;
using StringEvent = LuaEvent<std::string>;
using Vector2Event = LuaEvent<engine::Vector2>;
using GameObjectEvent = LuaEvent<engine::ObjRef<engine::GameObject>>;
using ImageEvent = LuaEvent<engine::ObjRef<engine::ui::Image>>;
using SpriteRendererEvent = LuaEvent<engine::ObjRef<engine::render::SpriteRenderer>>;

// Declares a getter and a setter for an event field. The setter swaps the whole event and accepts
// null. It leaves the widget subscription alone, because the forwarding methods read the field
// when they raise: after a swap the next widget event reaches the new Lua event. The macro is
// undefined at the end of the namespace.
#define CV_LUA_EVENT_PROPERTY(Type, Name, field)                                  \
    const std::shared_ptr<Type>& Name() const { return field; }                   \
    void set_##Name(std::shared_ptr<Type> value) { field = std::move(value); }

// One Lua event raised from one event of the source while enabled. Derived names the stored
// field (kEventField) and the method that raises it (kForward), and hands over where the
// source's event is.
template <typename Derived, typename Base, typename Source, typename SourceEvent, typename E, bool ClearOnDestroy = true>
class OneEventHandler : public SourcedHandler<Base, Source> {
public:
    // The field name comes from Derived at compile time, so each adapter reads its own key without
    // a virtual call.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        ReadEventField(data, Derived::kEventField, resolver, m_Event);
    }
    // Copies the event and neither the source nor the subscription; the clone finds a source on
    // its own object when it is enabled.
    void CopyFrom(const Derived& source, const engine::content::CloneMap& map) {
        CopyEventField(static_cast<const OneEventHandler&>(source).m_Event, m_Event, map);
    }

protected:
    using Subscription = SourceSubscription<Source, SourceEvent>;
    // The accessor tells the subscription how to get from a source to its event. It is kept for
    // later, since no source is known during construction.
    explicit OneEventHandler(typename Subscription::Accessor event) : m_Subscription(event) {}

    // The source is looked up at enabling time, so a widget added after construction is still
    // found. The cast gives WeakHandler the concrete class, to which the kForward method pointer
    // belongs.
    void OnEnable() override { m_Subscription.Subscribe(this->CachedSource(), WeakHandler(static_cast<Derived*>(this), Derived::kForward)); }
    // m_Event is untouched, so listeners added by scripts are still there after the adapter is
    // enabled again.
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override {
        // Decided per class at compile time. When true, the adapter lets go of its event, and a
        // later Raise finds null and does nothing; another holder of the shared pointer keeps the
        // event alive. When false, the event stays and the base's OnDestroy runs.
        if constexpr (ClearOnDestroy)
            m_Event.reset();
        else
            Base::OnDestroy();
    }

    // Starts as an empty event rather than null, so a listener can be added even if no template
    // data was read.
    std::shared_ptr<E> m_Event = std::make_shared<E>();
    // Must stay reachable from both OnEnable and OnDisable, as dropping the subscription needs the
    // same record that made it.
    Subscription m_Subscription;
};

// The simplest adapter and a pattern for the others: a type name, a stored field name, an accessor
// to the widget's event, and a forwarding method.
class LuaButtonEventHandler final
    : public OneEventHandler<LuaButtonEventHandler, engine::ui::UIBehaviour, engine::ui::Button, engine::PersistentEvent<>, LuaEvent<>> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaButtonEventHandler";
    // The key in template data. Renaming it would make stored calls under the old key go unread,
    // leaving an empty event without a message.
    static constexpr const char* kEventField = "m_OnClick";
    // The auto& return type matters: with plain auto the lambda would return a copy, and the
    // subscription would not be on the button's own event.
    LuaButtonEventHandler() : OneEventHandler([](engine::ui::Button& b) -> auto& { return b.onClick(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Button* Button() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(LuaEvent<>, OnClick, m_Event)
    // Public so a neighbour can raise the same click.
    void OnButtonClick() { Raise(m_Event); }
    // Must come after the method it points to, since the initializer of a static member sees only
    // what the class has declared so far.
    static constexpr auto kForward = &LuaButtonEventHandler::OnButtonClick;
};

// Like the button adapter, but the source is a panel and its event is a plain Event rather than a
// PersistentEvent. It shares the stored key m_OnClick with the button.
class LuaPanelMaskEventHandler final
    : public OneEventHandler<LuaPanelMaskEventHandler, engine::ui::UIBehaviour, UISystem::UIPanel, engine::Event<>, LuaEvent<>> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaPanelMaskEventHandler";
    static constexpr const char* kEventField = "m_OnClick";
    LuaPanelMaskEventHandler() : OneEventHandler([](UISystem::UIPanel& p) -> auto& { return p.OnMaskClick(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::UIPanel* Panel() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(LuaEvent<>, OnClick, m_Event)
    void OnMaskClick() { Raise(m_Event); }
    // OnMaskClick is public as well, so other code can raise the Lua event without a click on the
    // mask.
    static constexpr auto kForward = &LuaPanelMaskEventHandler::OnMaskClick;
};

// Passes on both showing and hiding; the bool received from the view tells listeners which one it
// was.
class LuaVisibleChangedEventHandler final
    : public OneEventHandler<LuaVisibleChangedEventHandler, engine::ui::UIBehaviour, UISystem::UIView, engine::Event<bool>, BoolEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaVisibleChangedEventHandler";
    static constexpr const char* kEventField = "m_VisibleChanged";
    LuaVisibleChangedEventHandler() : OneEventHandler([](UISystem::UIView& v) -> auto& { return v.OnVisibleChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::UIView* View() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, VisibleChanged, m_Event)
    void OnVisibleChanged(bool visible) { Raise(m_Event, visible); }
    static constexpr auto kForward = &LuaVisibleChangedEventHandler::OnVisibleChanged;
};

// The source event has a type of its own, FullStateChangeEvent, while the Lua side is an ordinary
// bool event; OnStateChange takes the bool between them.
class LuaAspectStateEventHandler final
    : public OneEventHandler<LuaAspectStateEventHandler, engine::ui::UIBehaviour, UISystem::AspectFullFitter,
                             UISystem::FullStateChangeEvent, BoolEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaAspectStateEventHandler";
    static constexpr const char* kEventField = "m_StateChangeEvent";
    LuaAspectStateEventHandler() : OneEventHandler([](UISystem::AspectFullFitter& f) -> auto& { return f.StateChangeEvent(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::AspectFullFitter* Fitter() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, StateChangeEvent, m_Event)
    void OnStateChange(bool full) { Raise(m_Event, full); }
    static constexpr auto kForward = &LuaAspectStateEventHandler::OnStateChange;
};

// The source reports a raw GameObject pointer. OnComplete wraps it in an ObjRef, the value type of
// GameObjectEvent, before raising, and passes a null pointer on as an empty reference instead of
// filtering it out.
class LuaAssetInstantiatorEventHandler final
    : public OneEventHandler<LuaAssetInstantiatorEventHandler, engine::ui::UIBehaviour, AssetInstantiator,
                             engine::Event<engine::GameObject*>, GameObjectEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaAssetInstantiatorEventHandler";
    static constexpr const char* kEventField = "m_OnCompleteEvent";
    LuaAssetInstantiatorEventHandler()
        : OneEventHandler([](CV::AssetInstantiator& a) -> engine::Event<engine::GameObject*>& { return a.CompleteCallbck(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    // The CV:: is required: inside this class the plain name AssetInstantiator means this method
    // and hides the type.
    CV::AssetInstantiator* AssetInstantiator() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(GameObjectEvent, OnCompleteEvent, m_Event)
    void OnComplete(engine::GameObject* instance) { Raise(m_Event, engine::ObjRef<engine::GameObject>(instance)); }
    static constexpr auto kForward = &LuaAssetInstantiatorEventHandler::OnComplete;
};

// The two loader adapters are plain behaviours and keep their events when destroyed.
class LuaImageLoaderEventHandler final
    : public OneEventHandler<LuaImageLoaderEventHandler, engine::Behaviour, ImageLoaderWithCallback,
                             engine::PersistentEvent<engine::ui::Image*>, ImageEvent, false> {
public:
    // The last base argument is false for this class, so OnDestroy leaves m_Event in place and
    // calls the engine::Behaviour version.
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaImageLoaderEventHandler";
    static constexpr const char* kEventField = "m_OnCompleteEvent";
    LuaImageLoaderEventHandler()
        : OneEventHandler([](ImageLoaderWithCallback& l) -> engine::PersistentEvent<engine::ui::Image*>& { return l.ImageCompletedEvent(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    ImageLoaderWithCallback* ImageLoader() { return CachedSource(); }
    // Shares the property name OnCompleteEvent and the stored key with the instantiator adapter,
    // but the value here is an image reference.
    CV_LUA_EVENT_PROPERTY(ImageEvent, OnCompleteEvent, m_Event)
    void OnComplete(engine::ui::Image* image) { Raise(m_Event, engine::ObjRef<engine::ui::Image>(image)); }
    // OnComplete turns the raw image pointer into an ObjRef, because that is what ImageEvent
    // carries.
    static constexpr auto kForward = &LuaImageLoaderEventHandler::OnComplete;
};

// The sprite counterpart of the image loader adapter, with the same choice to keep its event after
// destruction.
class LuaSpriteRendererLoaderEventHandler final
    : public OneEventHandler<LuaSpriteRendererLoaderEventHandler, engine::Behaviour, SpriteRendererAtlasLoader,
                             engine::PersistentEvent<engine::render::SpriteRenderer*>, SpriteRendererEvent, false> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaSpriteRendererLoaderEventHandler";
    static constexpr const char* kEventField = "m_OnCompleteEvent";
    LuaSpriteRendererLoaderEventHandler()
        : OneEventHandler([](SpriteRendererAtlasLoader& l) -> engine::PersistentEvent<engine::render::SpriteRenderer*>& {
              // The return type is spelled out as a reference, so a loader whose event type
              // changed would fail to compile here rather than subscribe to something else.
              return l.SpriteCompletedEvent();
          }) {}
    const char* GetTypeName() const override { return kTypeName; }
    SpriteRendererAtlasLoader* AtlasLoader() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(SpriteRendererEvent, OnCompleteEvent, m_Event)
    void OnComplete(engine::render::SpriteRenderer* renderer) { Raise(m_Event, engine::ObjRef<engine::render::SpriteRenderer>(renderer)); }
    static constexpr auto kForward = &LuaSpriteRendererLoaderEventHandler::OnComplete;
};

// Listeners get the index exactly as the dropdown reports it, with no shift to Lua's counting from
// 1.
class LuaDropdownEventHandler final
    : public OneEventHandler<LuaDropdownEventHandler, engine::ui::UIBehaviour, engine::ui::Dropdown, engine::PersistentEvent<int>, IntEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaDropdownEventHandler";
    static constexpr const char* kEventField = "m_OnValueChanged";
    LuaDropdownEventHandler() : OneEventHandler([](engine::ui::Dropdown& d) -> engine::PersistentEvent<int>& { return d.onValueChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Dropdown* Dropdown() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(IntEvent, OnValueChanged, m_Event)
    void OnDropdownValueChanged(int index) { Raise(m_Event, static_cast<std::int32_t>(index)); }
    // The method casts the widget's int to std::int32_t, the value type of IntEvent.
    static constexpr auto kForward = &LuaDropdownEventHandler::OnDropdownValueChanged;
};

// The value is passed on as the slider reports it, without scaling or rounding.
class LuaSliderEventHandler final
    : public OneEventHandler<LuaSliderEventHandler, engine::ui::UIBehaviour, engine::ui::Slider, engine::PersistentEvent<float>, FloatEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaSliderEventHandler";
    static constexpr const char* kEventField = "m_OnValueChanged";
    LuaSliderEventHandler() : OneEventHandler([](engine::ui::Slider& s) -> auto& { return s.onValueChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Slider* Slider() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(FloatEvent, OnValueChanged, m_Event)
    void OnSliderValueChanged(float value) { Raise(m_Event, value); }
    static constexpr auto kForward = &LuaSliderEventHandler::OnSliderValueChanged;
};

// Differs from the other single-event adapters in that its source can be replaced, so the view
// need not be on the adapter's own object.
class LuaScrollRectEventHandler final
    : public OneEventHandler<LuaScrollRectEventHandler, engine::ui::UIBehaviour, engine::ui::ScrollRect,
                             engine::PersistentEvent<engine::Vector2>, Vector2Event> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaScrollRectEventHandler";
    static constexpr const char* kEventField = "m_OnValueChanged";
    LuaScrollRectEventHandler() : OneEventHandler([](engine::ui::ScrollRect& s) -> auto& { return s.onValueChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    // Gives the view set through set_ScrollRect while it lives, and otherwise one found on this
    // object. Calling it may therefore fill the cached source.
    engine::ui::ScrollRect* ScrollRect() { return CachedSource(); }
    // While enabled the subscription moves to the new view.
    void set_ScrollRect(engine::ui::ScrollRect* view);
    CV_LUA_EVENT_PROPERTY(Vector2Event, OnValueChanged, m_Event)
    void OnScrollRectValueChanged(engine::Vector2 position) { Raise(m_Event, position); }
    // The position is passed by value from the view's event and goes to listeners unchanged.
    static constexpr auto kForward = &LuaScrollRectEventHandler::OnScrollRectValueChanged;
};

// Switching off is forwarded like switching on; a listener interested in one of them must test the
// bool.
class LuaToggleEventHandler final
    : public OneEventHandler<LuaToggleEventHandler, engine::ui::UIBehaviour, engine::ui::Toggle, engine::PersistentEvent<bool>, BoolEvent> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaToggleEventHandler";
    static constexpr const char* kEventField = "m_OnValueChanged";
    LuaToggleEventHandler() : OneEventHandler([](engine::ui::Toggle& t) -> auto& { return t.onValueChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Toggle* Toggle() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, OnValueChanged, m_Event)
    void OnToggleValueChanged(bool on) { Raise(m_Event, on); }
    static constexpr auto kForward = &LuaToggleEventHandler::OnToggleValueChanged;
};

// Adds a fixed number to the toggle's state, so one listener can serve several toggles. With
// m_index at 3, switching on invokes the event with true and 3, and switching off with false and
// 3.
class LuaToggleEventHandlerWithIndex final
    : public OneEventHandler<LuaToggleEventHandlerWithIndex, engine::ui::UIBehaviour, engine::ui::Toggle, engine::PersistentEvent<bool>,
                             LuaEvent<bool, std::int32_t>> {
public:
    using IndexEvent = LuaEvent<bool, std::int32_t>;
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaToggleEventHandlerWithIndex";
    static constexpr const char* kEventField = "m_OnValueChanged";
    LuaToggleEventHandlerWithIndex() : OneEventHandler([](engine::ui::Toggle& t) -> auto& { return t.onValueChanged(); }) {}
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Toggle* Toggle() { return CachedSource(); }
    std::int32_t Index() const { return m_index; }
    // Raises nothing by itself; the index is read when the toggle fires, so a new value counts
    // from the next change on.
    void set_Index(std::int32_t value) { m_index = value; }
    // The alias IndexEvent is needed here: the comma in LuaEvent<bool, std::int32_t> would split
    // it into two macro arguments.
    CV_LUA_EVENT_PROPERTY(IndexEvent, OnValueChanged, m_Event)
    void OnToggleValueChanged(bool on) { Raise(m_Event, on, m_index); }
    static constexpr auto kForward = &LuaToggleEventHandlerWithIndex::OnToggleValueChanged;
    // Hides the base version and calls it first; without that call the stored event would not be
    // read. CopyFrom does the same.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaToggleEventHandlerWithIndex& source, const engine::content::CloneMap& map);

private:
    // The default of 1 also stands when the template has no m_index or holds one that is refused.
    std::int32_t m_index = 1;
};

// The text change and end-of-edit pair of both input fields.
template <typename Field>
class InputFieldHandlerBase : public SourcedHandler<engine::ui::UIBehaviour, Field> {
public:
    // Field is a template parameter, so the lookup finds the input field kind that the concrete
    // adapter names.
    Field* InputField() { return this->CachedSource(); }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnValueChanged, m_OnValueChanged)
    CV_LUA_EVENT_PROPERTY(StringEvent, OnEndEdit, m_OnEndEdit)
    void OnInputFieldValueChanged(std::string text) { Raise(m_OnValueChanged, text); }
    // Each of the two methods raises its own Lua event, so a script can listen to the finished
    // text without hearing every change.
    void OnInputFieldEndEdit(std::string text) { Raise(m_OnEndEdit, text); }

protected:
    using TextEvent = engine::PersistentEvent<std::string>;
    // Releases the pair so that later text events find null fields. An override in a derived class
    // has to call this one, or the pair stays held.
    void OnDestroy() override {
        m_OnValueChanged.reset();
        m_OnEndEdit.reset();
    }
    // The concrete adapters call this from their Deserialize, which lets one of them read further
    // fields after it.
    void ReadFields(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        ReadEventField(data, "m_OnValueChanged", resolver, m_OnValueChanged);
        ReadEventField(data, "m_OnEndEdit", resolver, m_OnEndEdit);
    }
    // Each event is copied into a new one; subscriptions are not copied and are made when the
    // clone is enabled.
    void CopyFields(const InputFieldHandlerBase& source, const engine::content::CloneMap& map) {
        CopyEventField(source.m_OnValueChanged, m_OnValueChanged, map);
        CopyEventField(source.m_OnEndEdit, m_OnEndEdit, map);
    }

    // Both events exist from construction, so scripts can add listeners before any template data
    // is read.
    std::shared_ptr<StringEvent> m_OnValueChanged = std::make_shared<StringEvent>();
    std::shared_ptr<StringEvent> m_OnEndEdit = std::make_shared<StringEvent>();
    // A subscription record belongs to one event of the source, so the pair needs two records even
    // though both are made on the same field.
    SourceSubscription<Field, TextEvent> m_ValueChanged{[](Field& f) -> TextEvent& { return f.onValueChanged(); }};
    SourceSubscription<Field, TextEvent> m_EndEdit{[](Field& f) -> TextEvent& { return f.onEndEdit(); }};
};

// Adds nothing to the pair but the enabling code, which has to name the concrete class for
// WeakHandler.
class LuaInputFieldEventHandler final : public InputFieldHandlerBase<engine::ui::InputField> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaInputFieldEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) { ReadFields(data, resolver); }
    void CopyFrom(const LuaInputFieldEventHandler& source, const engine::content::CloneMap& map) { CopyFields(source, map); }

protected:
    // Subscribes both records to the field; OnDisable drops both.
    void OnEnable() override;
    void OnDisable() override;
};

// Works on the TextMesh input field and carries four text events: the shared pair, plus selection
// and deselection.
class LuaGLXInputFieldEventHandler final : public InputFieldHandlerBase<engine::text::TextMeshInputField> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaGLXInputFieldEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnSelect, m_OnSelect)
    CV_LUA_EVENT_PROPERTY(StringEvent, OnDeselect, m_OnDeselect)
    void OnInputFieldSelect(std::string text) { Raise(m_OnSelect, text); }
    // Receives the text the field sends along when it loses selection, which is a separate event
    // from the end of editing.
    void OnInputFieldDeselect(std::string text) { Raise(m_OnDeselect, text); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    // Copies the shared pair through the base and then its own two events, so a new event field
    // must be added there as well as in Deserialize.
    void CopyFrom(const LuaGLXInputFieldEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Extends the base version, which knows only the first two events, by releasing the other two.
    void OnDestroy() override;

private:
    std::shared_ptr<StringEvent> m_OnSelect = std::make_shared<StringEvent>();
    std::shared_ptr<StringEvent> m_OnDeselect = std::make_shared<StringEvent>();
    // Bound to the selection event at construction, but connected to a field only in OnEnable,
    // like the two records in the base.
    SourceSubscription<engine::text::TextMeshInputField, TextEvent> m_Select{
        [](engine::text::TextMeshInputField& f) -> TextEvent& { return f.onSelect(); }};
    SourceSubscription<engine::text::TextMeshInputField, TextEvent> m_Deselect{
        [](engine::text::TextMeshInputField& f) -> TextEvent& { return f.onDeselect(); }};
};

// Forwards a string given by name from another stored event.
class LuaStringEventHandler final : public engine::ui::UIBehaviour {
public:
    // Has no source component and no subscription: Execute is the way in, and nothing in this
    // class tests whether the component is enabled.
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaStringEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnCallback, m_OnCallback)
    void Execute(std::string msg) { Raise(m_OnCallback, msg); }
    // Reads the one event this class holds. A stored call that leads here supplies the string, and
    // listeners of m_OnCallback receive it.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        ReadEventField(data, "m_OnCallback", resolver, m_OnCallback);
    }
    // The clone gets its own event, with stored targets translated by the map.
    void CopyFrom(const LuaStringEventHandler& source, const engine::content::CloneMap& map) {
        CopyEventField(source.m_OnCallback, m_OnCallback, map);
    }

private:
    // Kept until it is replaced or the component object goes away, as this class does not reset it
    // in an OnDestroy.
    std::shared_ptr<StringEvent> m_OnCallback = std::make_shared<StringEvent>();
};

// Sends a message without values to the scripts' event dispatch.
class LuaDispatchEventHandler final : public engine::ui::UIBehaviour {
public:
    // Holds no event and no stored fields, so it has nothing of its own to read or copy.
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaDispatchEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    // The name usually arrives as the stored string of another event's call. It is handed to the
    // dispatch as given, with no check for an empty one.
    void Execute(std::string eventName);
};

#undef CV_LUA_EVENT_PROPERTY

// The adapters for object templates, with the two by-name operations for stored calls.
void RegisterUILuaEventTypes();
// Their faces to the scripts; after the binding layer's types.
void RegisterUILuaEventLua();

}  // namespace CV::UILuaEvents
