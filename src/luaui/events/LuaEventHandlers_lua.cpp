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

void Bind(Env& env) {
    BindWidgets(env);
    Lua::BindLuaEvent<engine::Vector2>(env, "CV.Lua.LuaEvent_Vector2");
    Lua::BindLuaEvent<engine::ObjRef<engine::GameObject>>(env, "CV.Lua.LuaEvent_GameObject");
    Lua::BindLuaEvent<engine::ObjRef<engine::ui::Image>>(env, "CV.Lua.LuaEvent_Image");
    Lua::BindLuaEvent<engine::ObjRef<engine::render::SpriteRenderer>>(env, "CV.Lua.LuaEvent_SpriteRenderer");

    {
        auto c = Adapter<LuaButtonEventHandler>(env, "Button", &LuaButtonEventHandler::Button);
        EventProperty(c, "OnClick", &LuaButtonEventHandler::OnClick, &LuaButtonEventHandler::set_OnClick);
        c.Method("OnButtonClick", &LuaButtonEventHandler::OnButtonClick);
    }
    {
        auto c = Adapter<LuaPanelMaskEventHandler>(env, "Panel", &LuaPanelMaskEventHandler::Panel);
        EventProperty(c, "OnClick", &LuaPanelMaskEventHandler::OnClick, &LuaPanelMaskEventHandler::set_OnClick);
    }
    {
        auto c = Adapter<LuaVisibleChangedEventHandler>(env, "View", &LuaVisibleChangedEventHandler::View);
        EventProperty(c, "VisibleChanged", &LuaVisibleChangedEventHandler::VisibleChanged,
                      &LuaVisibleChangedEventHandler::set_VisibleChanged);
    }
    {
        auto c = Adapter<LuaAspectStateEventHandler>(env, "Fitter", &LuaAspectStateEventHandler::Fitter);
        EventProperty(c, "StateChangeEvent", &LuaAspectStateEventHandler::StateChangeEvent,
                      &LuaAspectStateEventHandler::set_StateChangeEvent);
    }
    {
        auto c = Adapter<LuaAssetInstantiatorEventHandler>(env, "AssetInstantiator", &LuaAssetInstantiatorEventHandler::AssetInstantiator);
        EventProperty(c, "OnCompleteEvent", &LuaAssetInstantiatorEventHandler::OnCompleteEvent,
                      &LuaAssetInstantiatorEventHandler::set_OnCompleteEvent);
    }
    {
        auto c = Adapter<LuaImageLoaderEventHandler>(env, "ImageLoader", &LuaImageLoaderEventHandler::ImageLoader);
        EventProperty(c, "OnCompleteEvent", &LuaImageLoaderEventHandler::OnCompleteEvent, &LuaImageLoaderEventHandler::set_OnCompleteEvent);
    }
    {
        auto c = Adapter<LuaSpriteRendererLoaderEventHandler>(env, "AtlasLoader", &LuaSpriteRendererLoaderEventHandler::AtlasLoader);
        EventProperty(c, "OnCompleteEvent", &LuaSpriteRendererLoaderEventHandler::OnCompleteEvent,
                      &LuaSpriteRendererLoaderEventHandler::set_OnCompleteEvent);
    }
    {
        auto c = Adapter<LuaDropdownEventHandler>(env, "Dropdown", &LuaDropdownEventHandler::Dropdown);
        EventProperty(c, "OnValueChanged", &LuaDropdownEventHandler::OnValueChanged, &LuaDropdownEventHandler::set_OnValueChanged);
    }
    {
        auto c = Adapter<LuaSliderEventHandler>(env, "Slider", &LuaSliderEventHandler::Slider);
        EventProperty(c, "OnValueChanged", &LuaSliderEventHandler::OnValueChanged, &LuaSliderEventHandler::set_OnValueChanged);
    }
    {
        auto c = env.Class<LuaScrollRectEventHandler>(LuaScrollRectEventHandler::kTypeName);
        c.Base<engine::ui::UIBehaviour>();
        c.Property("ScrollRect", [](LuaScrollRectEventHandler& h) { return h.ScrollRect(); },
                   [](LuaScrollRectEventHandler& h, engine::ui::ScrollRect* view) { h.set_ScrollRect(view); });
        EventProperty(c, "OnValueChanged", &LuaScrollRectEventHandler::OnValueChanged, &LuaScrollRectEventHandler::set_OnValueChanged);
    }
    {
        auto c = Adapter<LuaToggleEventHandler>(env, "Toggle", &LuaToggleEventHandler::Toggle);
        EventProperty(c, "OnValueChanged", &LuaToggleEventHandler::OnValueChanged, &LuaToggleEventHandler::set_OnValueChanged);
    }
    {
        using H = LuaToggleEventHandlerWithIndex;
        auto c = Adapter<H>(env, "Toggle", &H::Toggle);
        c.Property("Index", &H::Index, &H::set_Index);
        EventProperty(c, "OnValueChanged", &H::OnValueChanged, &H::set_OnValueChanged);
        c.Function("New", [](engine::GameObject* go) { return go ? go->AddComponent<H>() : nullptr; });
    }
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

}  // namespace

void RegisterUILuaEventLua() {
    engine::ui::RegisterUiLua();
    engine::lua::Binders::Add(&Bind);
}

}  // namespace CV::UILuaEvents
