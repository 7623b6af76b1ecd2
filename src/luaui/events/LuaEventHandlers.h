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
    if (!event) event = std::make_shared<E>();
    Lua::ReadLuaEvent(data, field, resolver, *event);
}
template <typename E>
void CopyEventField(const std::shared_ptr<E>& source, std::shared_ptr<E>& target, const engine::content::CloneMap& map) {
    if (!source) {
        target.reset();
        return;
    }
    target = std::make_shared<E>();
    Lua::CopyLuaEvent(*source, *target, map);
}
// Held for the call: a listener may replace or clear the field.
template <typename E, typename... V>
void Raise(const std::shared_ptr<E>& field, const V&... values) {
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
    Source* CachedSource() {
        if (!m_Source) m_Source = engine::ObjRef<Source>(this->template GetComponent<Source>());
        return m_Source.Get();
    }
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

#define CV_LUA_EVENT_PROPERTY(Type, Name, field)                                  \
    const std::shared_ptr<Type>& Name() const { return field; }                   \
    void set_##Name(std::shared_ptr<Type> value) { field = std::move(value); }

class LuaButtonEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::Button> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaButtonEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Button* Button() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(LuaEvent<>, OnClick, m_OnClick)
    // Public so a neighbour can raise the same click.
    void OnButtonClick() { Raise(m_OnClick); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaButtonEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnClick.reset(); }

private:
    std::shared_ptr<LuaEvent<>> m_OnClick = std::make_shared<LuaEvent<>>();
    SourceSubscription<engine::ui::Button, engine::PersistentEvent<>> m_Subscription{[](engine::ui::Button& b) -> auto& { return b.onClick(); }};
};

class LuaPanelMaskEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, UISystem::UIPanel> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaPanelMaskEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::UIPanel* Panel() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(LuaEvent<>, OnClick, m_OnClick)
    void OnMaskClick() { Raise(m_OnClick); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaPanelMaskEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnClick.reset(); }

private:
    std::shared_ptr<LuaEvent<>> m_OnClick = std::make_shared<LuaEvent<>>();
    SourceSubscription<UISystem::UIPanel, engine::Event<>> m_Subscription{[](UISystem::UIPanel& p) -> auto& { return p.OnMaskClick(); }};
};

class LuaVisibleChangedEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, UISystem::UIView> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaVisibleChangedEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::UIView* View() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, VisibleChanged, m_VisibleChanged)
    void OnVisibleChanged(bool visible) { Raise(m_VisibleChanged, visible); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaVisibleChangedEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_VisibleChanged.reset(); }

private:
    std::shared_ptr<BoolEvent> m_VisibleChanged = std::make_shared<BoolEvent>();
    SourceSubscription<UISystem::UIView, engine::Event<bool>> m_Subscription{[](UISystem::UIView& v) -> auto& { return v.OnVisibleChanged(); }};
};

class LuaAspectStateEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, UISystem::AspectFullFitter> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaAspectStateEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    UISystem::AspectFullFitter* Fitter() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, StateChangeEvent, m_StateChangeEvent)
    void OnStateChange(bool full) { Raise(m_StateChangeEvent, full); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaAspectStateEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_StateChangeEvent.reset(); }

private:
    std::shared_ptr<BoolEvent> m_StateChangeEvent = std::make_shared<BoolEvent>();
    SourceSubscription<UISystem::AspectFullFitter, UISystem::FullStateChangeEvent> m_Subscription{
        [](UISystem::AspectFullFitter& f) -> auto& { return f.StateChangeEvent(); }};
};

class LuaAssetInstantiatorEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, AssetInstantiator> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaAssetInstantiatorEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    CV::AssetInstantiator* AssetInstantiator() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(GameObjectEvent, OnCompleteEvent, m_OnCompleteEvent)
    void OnComplete(engine::GameObject* instance) { Raise(m_OnCompleteEvent, engine::ObjRef<engine::GameObject>(instance)); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaAssetInstantiatorEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnCompleteEvent.reset(); }

private:
    std::shared_ptr<GameObjectEvent> m_OnCompleteEvent = std::make_shared<GameObjectEvent>();
    SourceSubscription<CV::AssetInstantiator, engine::Event<engine::GameObject*>> m_Subscription{
        [](CV::AssetInstantiator& a) -> engine::Event<engine::GameObject*>& { return a.CompleteCallbck(); }};
};

// The two loader adapters are plain behaviours and keep their events when destroyed.
class LuaImageLoaderEventHandler final : public SourcedHandler<engine::Behaviour, ImageLoaderWithCallback> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaImageLoaderEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    ImageLoaderWithCallback* ImageLoader() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(ImageEvent, OnCompleteEvent, m_OnCompleteEvent)
    void OnComplete(engine::ui::Image* image) { Raise(m_OnCompleteEvent, engine::ObjRef<engine::ui::Image>(image)); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaImageLoaderEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }

private:
    std::shared_ptr<ImageEvent> m_OnCompleteEvent = std::make_shared<ImageEvent>();
    SourceSubscription<ImageLoaderWithCallback, engine::PersistentEvent<engine::ui::Image*>> m_Subscription{
        [](ImageLoaderWithCallback& l) -> engine::PersistentEvent<engine::ui::Image*>& { return l.ImageCompletedEvent(); }};
};

class LuaSpriteRendererLoaderEventHandler final : public SourcedHandler<engine::Behaviour, SpriteRendererAtlasLoader> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaSpriteRendererLoaderEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    SpriteRendererAtlasLoader* AtlasLoader() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(SpriteRendererEvent, OnCompleteEvent, m_OnCompleteEvent)
    void OnComplete(engine::render::SpriteRenderer* renderer) {
        Raise(m_OnCompleteEvent, engine::ObjRef<engine::render::SpriteRenderer>(renderer));
    }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaSpriteRendererLoaderEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }

private:
    std::shared_ptr<SpriteRendererEvent> m_OnCompleteEvent = std::make_shared<SpriteRendererEvent>();
    SourceSubscription<SpriteRendererAtlasLoader, engine::PersistentEvent<engine::render::SpriteRenderer*>> m_Subscription{
        [](SpriteRendererAtlasLoader& l) -> engine::PersistentEvent<engine::render::SpriteRenderer*>& {
            return l.SpriteCompletedEvent();
        }};
};

class LuaDropdownEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::Dropdown> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaDropdownEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Dropdown* Dropdown() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(IntEvent, OnValueChanged, m_OnValueChanged)
    void OnDropdownValueChanged(int index) { Raise(m_OnValueChanged, static_cast<std::int32_t>(index)); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaDropdownEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnValueChanged.reset(); }

private:
    std::shared_ptr<IntEvent> m_OnValueChanged = std::make_shared<IntEvent>();
    SourceSubscription<engine::ui::Dropdown, engine::PersistentEvent<int>> m_Subscription{
        [](engine::ui::Dropdown& d) -> engine::PersistentEvent<int>& { return d.onValueChanged(); }};
};

class LuaSliderEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::Slider> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaSliderEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Slider* Slider() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(FloatEvent, OnValueChanged, m_OnValueChanged)
    void OnSliderValueChanged(float value) { Raise(m_OnValueChanged, value); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaSliderEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnValueChanged.reset(); }

private:
    std::shared_ptr<FloatEvent> m_OnValueChanged = std::make_shared<FloatEvent>();
    SourceSubscription<engine::ui::Slider, engine::PersistentEvent<float>> m_Subscription{
        [](engine::ui::Slider& s) -> auto& { return s.onValueChanged(); }};
};

class LuaScrollRectEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::ScrollRect> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaScrollRectEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::ScrollRect* ScrollRect() { return CachedSource(); }
    // While enabled the subscription moves to the new view.
    void set_ScrollRect(engine::ui::ScrollRect* view);
    CV_LUA_EVENT_PROPERTY(Vector2Event, OnValueChanged, m_OnValueChanged)
    void OnScrollRectValueChanged(engine::Vector2 position) { Raise(m_OnValueChanged, position); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaScrollRectEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnValueChanged.reset(); }

private:
    std::shared_ptr<Vector2Event> m_OnValueChanged = std::make_shared<Vector2Event>();
    SourceSubscription<engine::ui::ScrollRect, engine::PersistentEvent<engine::Vector2>> m_Subscription{
        [](engine::ui::ScrollRect& s) -> auto& { return s.onValueChanged(); }};
};

class LuaToggleEventHandler final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::Toggle> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaToggleEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Toggle* Toggle() { return CachedSource(); }
    CV_LUA_EVENT_PROPERTY(BoolEvent, OnValueChanged, m_OnValueChanged)
    void OnToggleValueChanged(bool on) { Raise(m_OnValueChanged, on); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaToggleEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnValueChanged.reset(); }

private:
    std::shared_ptr<BoolEvent> m_OnValueChanged = std::make_shared<BoolEvent>();
    SourceSubscription<engine::ui::Toggle, engine::PersistentEvent<bool>> m_Subscription{
        [](engine::ui::Toggle& t) -> auto& { return t.onValueChanged(); }};
};

class LuaToggleEventHandlerWithIndex final : public SourcedHandler<engine::ui::UIBehaviour, engine::ui::Toggle> {
public:
    using IndexEvent = LuaEvent<bool, std::int32_t>;
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaToggleEventHandlerWithIndex";
    const char* GetTypeName() const override { return kTypeName; }
    engine::ui::Toggle* Toggle() { return CachedSource(); }
    std::int32_t Index() const { return m_index; }
    void set_Index(std::int32_t value) { m_index = value; }
    CV_LUA_EVENT_PROPERTY(IndexEvent, OnValueChanged, m_OnValueChanged)
    void OnToggleValueChanged(bool on) { Raise(m_OnValueChanged, on, m_index); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaToggleEventHandlerWithIndex& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override { m_Subscription.Unsubscribe(); }
    void OnDestroy() override { m_OnValueChanged.reset(); }

private:
    std::shared_ptr<IndexEvent> m_OnValueChanged = std::make_shared<IndexEvent>();
    std::int32_t m_index = 1;
    SourceSubscription<engine::ui::Toggle, engine::PersistentEvent<bool>> m_Subscription{
        [](engine::ui::Toggle& t) -> auto& { return t.onValueChanged(); }};
};

// The text change and end-of-edit pair of both input fields.
template <typename Field>
class InputFieldHandlerBase : public SourcedHandler<engine::ui::UIBehaviour, Field> {
public:
    Field* InputField() { return this->CachedSource(); }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnValueChanged, m_OnValueChanged)
    CV_LUA_EVENT_PROPERTY(StringEvent, OnEndEdit, m_OnEndEdit)
    void OnInputFieldValueChanged(std::string text) { Raise(m_OnValueChanged, text); }
    void OnInputFieldEndEdit(std::string text) { Raise(m_OnEndEdit, text); }

protected:
    using TextEvent = engine::PersistentEvent<std::string>;
    void OnDestroy() override {
        m_OnValueChanged.reset();
        m_OnEndEdit.reset();
    }
    void ReadFields(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        ReadEventField(data, "m_OnValueChanged", resolver, m_OnValueChanged);
        ReadEventField(data, "m_OnEndEdit", resolver, m_OnEndEdit);
    }
    void CopyFields(const InputFieldHandlerBase& source, const engine::content::CloneMap& map) {
        CopyEventField(source.m_OnValueChanged, m_OnValueChanged, map);
        CopyEventField(source.m_OnEndEdit, m_OnEndEdit, map);
    }

    std::shared_ptr<StringEvent> m_OnValueChanged = std::make_shared<StringEvent>();
    std::shared_ptr<StringEvent> m_OnEndEdit = std::make_shared<StringEvent>();
    SourceSubscription<Field, TextEvent> m_ValueChanged{[](Field& f) -> TextEvent& { return f.onValueChanged(); }};
    SourceSubscription<Field, TextEvent> m_EndEdit{[](Field& f) -> TextEvent& { return f.onEndEdit(); }};
};

class LuaInputFieldEventHandler final : public InputFieldHandlerBase<engine::ui::InputField> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaInputFieldEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) { ReadFields(data, resolver); }
    void CopyFrom(const LuaInputFieldEventHandler& source, const engine::content::CloneMap& map) { CopyFields(source, map); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class LuaGLXInputFieldEventHandler final : public InputFieldHandlerBase<engine::text::TextMeshInputField> {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaGLXInputFieldEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnSelect, m_OnSelect)
    CV_LUA_EVENT_PROPERTY(StringEvent, OnDeselect, m_OnDeselect)
    void OnInputFieldSelect(std::string text) { Raise(m_OnSelect, text); }
    void OnInputFieldDeselect(std::string text) { Raise(m_OnDeselect, text); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaGLXInputFieldEventHandler& source, const engine::content::CloneMap& map);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<StringEvent> m_OnSelect = std::make_shared<StringEvent>();
    std::shared_ptr<StringEvent> m_OnDeselect = std::make_shared<StringEvent>();
    SourceSubscription<engine::text::TextMeshInputField, TextEvent> m_Select{
        [](engine::text::TextMeshInputField& f) -> TextEvent& { return f.onSelect(); }};
    SourceSubscription<engine::text::TextMeshInputField, TextEvent> m_Deselect{
        [](engine::text::TextMeshInputField& f) -> TextEvent& { return f.onDeselect(); }};
};

// Forwards a string given by name from another stored event.
class LuaStringEventHandler final : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaStringEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    CV_LUA_EVENT_PROPERTY(StringEvent, OnCallback, m_OnCallback)
    void Execute(std::string msg) { Raise(m_OnCallback, msg); }
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
        ReadEventField(data, "m_OnCallback", resolver, m_OnCallback);
    }
    void CopyFrom(const LuaStringEventHandler& source, const engine::content::CloneMap& map) {
        CopyEventField(source.m_OnCallback, m_OnCallback, map);
    }

private:
    std::shared_ptr<StringEvent> m_OnCallback = std::make_shared<StringEvent>();
};

// Sends a message without values to the scripts' event dispatch.
class LuaDispatchEventHandler final : public engine::ui::UIBehaviour {
public:
    static constexpr const char* kTypeName = "CV.UILuaEvents.LuaDispatchEventHandler";
    const char* GetTypeName() const override { return kTypeName; }
    void Execute(std::string eventName);
};

#undef CV_LUA_EVENT_PROPERTY

// The adapters for object templates, with the two by-name operations for stored calls.
void RegisterUILuaEventTypes();
// Their faces to the scripts; after the binding layer's types.
void RegisterUILuaEventLua();

}  // namespace CV::UILuaEvents
