// The adapters as the scripts see them, with the Lua event types they hold.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/ui/UiLua.h"
#include "luabind/events/LuaEvent_lua.h"
#include "luaui/events/LuaEventHandlers.h"

namespace CV::UILuaEvents {

namespace {

using engine::lua::Env;

// The event property `name` of H, read and written (nil clears it).
template <typename H, typename B, typename E>
void EventProperty(engine::lua::ClassBuilder<H>& c, const char* name, const std::shared_ptr<E>& (B::*get)() const,
                   void (B::*set)(std::shared_ptr<E>)) {
    c.Property(name, [get](const H& h) { return (h.*get)(); }, [set](H& h, std::shared_ptr<E> e) { (h.*set)(std::move(e)); });
}

template <typename H, typename B, typename S>
engine::lua::ClassBuilder<H> Adapter(Env& env, const char* source, S* (B::*getter)()) {
    auto c = env.Class<H>(H::kTypeName);
    c.template Base<typename H::BaseType>();
    c.Property(source, [getter](H& h) { return (h.*getter)(); });
    return c;
}
// An adapter whose one event is `event`.
template <typename H, typename S, typename E>
engine::lua::ClassBuilder<H> Adapter(Env& env, const char* source, S* (H::*getter)(), const char* event,
                                     const std::shared_ptr<E>& (H::*get)() const, void (H::*set)(std::shared_ptr<E>)) {
    auto c = Adapter<H>(env, source, getter);
    EventProperty(c, event, get, set);
    return c;
}

// The engine widgets the adapters hand out, where nothing bound them yet.
void BindWidgets(Env& env) {
    using namespace engine::ui;
    if (!env.Types().Of<Button>()) env.Class<Button>("engine.ui.Button").Base<UIBehaviour>();
    if (!env.Types().Of<Toggle>())
        env.Class<Toggle>("engine.ui.Toggle")
            .Base<UIBehaviour>()
            .Property("isOn", &Toggle::isOn, [](Toggle& t, bool on) { t.set_isOn(on); });
    if (!env.Types().Of<Slider>())
        env.Class<Slider>("engine.ui.Slider")
            .Base<UIBehaviour>()
            .Property("value", &Slider::value, [](Slider& s, float v) { s.set_value(v); });
    if (!env.Types().Of<ScrollRect>())
        env.Class<ScrollRect>("engine.ui.ScrollRect")
            .Base<UIBehaviour>()
            .Property("normalizedPosition", [](ScrollRect& s) { return s.normalizedPosition(); },
                      [](ScrollRect& s, const engine::Vector2& v) { s.set_normalizedPosition(v); });
}

// The adapter H as the scripts see it: its source and its one event, under their C++ names.
#define CV_ONE_EVENT_ADAPTER(H, source, event) Adapter(env, #source, &H::source, #event, &H::event, &H::set_##event)

void Bind(Env& env) {
    BindWidgets(env);
    Lua::BindLuaEvent<engine::Vector2>(env, "CV.Lua.LuaEvent_Vector2");
    Lua::BindLuaEvent<engine::ObjRef<engine::GameObject>>(env, "CV.Lua.LuaEvent_GameObject");
    Lua::BindLuaEvent<engine::ObjRef<engine::ui::Image>>(env, "CV.Lua.LuaEvent_Image");
    Lua::BindLuaEvent<engine::ObjRef<engine::render::SpriteRenderer>>(env, "CV.Lua.LuaEvent_SpriteRenderer");

    CV_ONE_EVENT_ADAPTER(LuaButtonEventHandler, Button, OnClick).Method("OnButtonClick", &LuaButtonEventHandler::OnButtonClick);
    CV_ONE_EVENT_ADAPTER(LuaPanelMaskEventHandler, Panel, OnClick);
    CV_ONE_EVENT_ADAPTER(LuaVisibleChangedEventHandler, View, VisibleChanged);
    CV_ONE_EVENT_ADAPTER(LuaAspectStateEventHandler, Fitter, StateChangeEvent);
    CV_ONE_EVENT_ADAPTER(LuaAssetInstantiatorEventHandler, AssetInstantiator, OnCompleteEvent);
    CV_ONE_EVENT_ADAPTER(LuaImageLoaderEventHandler, ImageLoader, OnCompleteEvent);
    CV_ONE_EVENT_ADAPTER(LuaSpriteRendererLoaderEventHandler, AtlasLoader, OnCompleteEvent);
    CV_ONE_EVENT_ADAPTER(LuaDropdownEventHandler, Dropdown, OnValueChanged);
    CV_ONE_EVENT_ADAPTER(LuaSliderEventHandler, Slider, OnValueChanged);
    {
        auto c = env.Class<LuaScrollRectEventHandler>(LuaScrollRectEventHandler::kTypeName);
        c.Base<engine::ui::UIBehaviour>();
        c.Property("ScrollRect", [](LuaScrollRectEventHandler& h) { return h.ScrollRect(); },
                   [](LuaScrollRectEventHandler& h, engine::ui::ScrollRect* view) { h.set_ScrollRect(view); });
        EventProperty(c, "OnValueChanged", &LuaScrollRectEventHandler::OnValueChanged, &LuaScrollRectEventHandler::set_OnValueChanged);
    }
    CV_ONE_EVENT_ADAPTER(LuaToggleEventHandler, Toggle, OnValueChanged);
    CV_ONE_EVENT_ADAPTER(LuaToggleEventHandlerWithIndex, Toggle, OnValueChanged)
        .Property("Index", &LuaToggleEventHandlerWithIndex::Index, &LuaToggleEventHandlerWithIndex::set_Index)
        .Function("New", [](engine::GameObject* go) { return go ? go->AddComponent<LuaToggleEventHandlerWithIndex>() : nullptr; });
    {
        using H = LuaInputFieldEventHandler;
        auto c = Adapter<H>(env, "InputField", &H::InputField);
        EventProperty(c, "OnValueChanged", &H::OnValueChanged, &H::set_OnValueChanged);
        EventProperty(c, "OnEndEdit", &H::OnEndEdit, &H::set_OnEndEdit);
    }
    {
        using H = LuaGLXInputFieldEventHandler;
        auto c = Adapter<H>(env, "InputField", &H::InputField);
        EventProperty(c, "OnValueChanged", &H::OnValueChanged, &H::set_OnValueChanged);
        EventProperty(c, "OnEndEdit", &H::OnEndEdit, &H::set_OnEndEdit);
        EventProperty(c, "OnSelect", &H::OnSelect, &H::set_OnSelect);
        EventProperty(c, "OnDeselect", &H::OnDeselect, &H::set_OnDeselect);
    }
    {
        auto c = env.Class<LuaStringEventHandler>(LuaStringEventHandler::kTypeName);
        c.Base<engine::ui::UIBehaviour>();
        EventProperty(c, "OnCallback", &LuaStringEventHandler::OnCallback, &LuaStringEventHandler::set_OnCallback);
        c.Method("Execute", &LuaStringEventHandler::Execute);
    }
    env.Class<LuaDispatchEventHandler>(LuaDispatchEventHandler::kTypeName)
        .Base<engine::ui::UIBehaviour>()
        .Method("Execute", &LuaDispatchEventHandler::Execute);
}

#undef CV_ONE_EVENT_ADAPTER

}  // namespace

void RegisterUILuaEventLua() {
    engine::ui::RegisterUiLua();
    engine::lua::Binders::Add(&Bind);
}

}  // namespace CV::UILuaEvents
