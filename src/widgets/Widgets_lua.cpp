// The widgets' face to the scripts.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Box.h"
#include "engine/lua/Env.h"
#include "engine/lua/Ref.h"
#include "engine/lua/SceneBindings.h"
#include "widgets/WidgetTypes.h"
#include "widgets/ColorAndHitTypes.h"
#include "widgets/effects/EffectTypes.h"
#include "widgets/mesh/MeshTypes.h"
#include "widgets/misc/LinkHandler.h"
#include "widgets/misc/SmallWidgets.h"
#include "widgets/scroll/ScrollTypes.h"
#include "widgets/sprite/SpriteWidgets.h"
#include "widgets/toggles/Toggles.h"

namespace CV::Widgets {

namespace {

using engine::lua::Env;

// Nil, and a bound object whose engine object is gone, are both null to the scripts.
bool IsNullValue(const engine::lua::Ref& value) {
    // Nil has no bound object to look into, so it is answered before the stack is touched.
    if (value.IsNil()) return true;
    lua_State* L = value.State();
    // ToBox reads from the Lua stack, so the value is pushed for the look and popped again below;
    // without the pop each call would leave the stack one slot higher.
    value.Push(L);
    engine::lua::Box* box = engine::lua::ToBox(L, -1);
    // A value that is no box, such as a number or a plain table, gives a null box and counts as
    // not null. Only a box that has lost its object is gone.
    const bool gone = box && box->Object() == nullptr;
    lua_pop(L, 1);
    return gone;
}

// Turns the stored references into the plain pointers the properties below pass on. Null entries
// are kept, so positions in the returned list match those in the component.
template <typename T>
std::vector<T*> Raw(const std::vector<engine::ObjRef<T>>& refs) {
    std::vector<T*> out;
    for (const auto& r : refs) out.push_back(r.Get());
    return out;
}

std::vector<engine::render::Renderer*> Renderers(const RendererVisibleToggle& t) {
    std::vector<engine::render::Renderer*> out;
    for (const auto& r : t.m_Renderers) out.push_back(r.Get());
    return out;
}

void BindWidgets(Env& env) {
    // Base types come before the classes that name them: the scene first, then Renderer, then the
    // two renderers built on it.
    engine::lua::BindScene(env);
    using engine::render::Renderer;
    // Another area may have bound the renderers first, without their members.
    auto renderer = env.Class<Renderer>("engine.render.Renderer").Base<engine::Behaviour>();
    // Looked up by member rather than by type: Renderer may already be bound with or without
    // isVisible, and it is added only in the second case.
    if (!renderer.Type().FindMember("isVisible")) renderer.Property("isVisible", &Renderer::isVisible);
    env.Class<engine::render::SpriteRenderer>("engine.render.SpriteRenderer").Base<Renderer>();
    env.Class<engine::render::MeshRenderer>("engine.render.MeshRenderer").Base<Renderer>();
    // auto is a C++ keyword, so the script property of that name maps to methods called Auto and
    // set_Auto. Reading m_Renderers gives a fresh list, and writing it replaces the whole stored
    // one, so a change to a list that was read must be assigned back.
    env.Class<RendererVisibleToggle>("RendererVisibleToggle")
        .Property("auto", &RendererVisibleToggle::Auto, &RendererVisibleToggle::set_Auto)
        .Property("isOn", &RendererVisibleToggle::isOn, &RendererVisibleToggle::set_isOn)
        .Property("m_Renderers", &Renderers,
                  [](RendererVisibleToggle& t, const std::vector<engine::render::Renderer*>& list) {
                      t.m_Renderers.assign(list.begin(), list.end());
                  })
        .Method("OnValueChanged", &RendererVisibleToggle::OnValueChanged);
    // Text3D and TextMesh get just a name and a base, enough for the properties below to hand them
    // out, and only if no other area has bound them.
    if (!env.Types().Of<engine::text::Text3D>())
        env.Class<engine::text::Text3D>("engine.text.Text3D").Base<engine::Behaviour>();
    if (!env.Types().Of<engine::text::TextMesh>())
        env.Class<engine::text::TextMesh>("engine.text.TextMesh").Base<engine::Behaviour>();
    env.Class<TextMeshFontToggle>("TextMeshFontToggle")
        .Property("isOn", &TextMeshFontToggle::isOn, &TextMeshFontToggle::set_isOn)
        .Property("textMesh", [](TextMeshFontToggle& t) { return t.textMesh(); })
        .Property("meshRenderer", [](TextMeshFontToggle& t) { return static_cast<engine::render::Renderer*>(t.meshRenderer()); })
        .Method("OnValueChanged", &TextMeshFontToggle::OnValueChanged);
    // Everything here is plain storage: assigning a list or alpha runs no repaint by itself.
    env.Class<SetChildrenAlphaValue>("SetChildrenAlphaValue")
        .Property("spriteRenderers", [](const SetChildrenAlphaValue& s) { return Raw(s.spriteRenderers); },
                  [](SetChildrenAlphaValue& s, const std::vector<engine::render::SpriteRenderer*>& v) {
                      s.spriteRenderers.assign(v.begin(), v.end());
                  })
        .Property("textMeshs", [](const SetChildrenAlphaValue& s) { return Raw(s.textMeshs); },
                  [](SetChildrenAlphaValue& s, const std::vector<engine::text::Text3D*>& v) { s.textMeshs.assign(v.begin(), v.end()); })
        .Property("glyxMeshs", [](const SetChildrenAlphaValue& s) { return Raw(s.glyxMeshs); },
                  [](SetChildrenAlphaValue& s, const std::vector<engine::text::TextMesh*>& v) { s.glyxMeshs.assign(v.begin(), v.end()); })
        .Field("alpha", &SetChildrenAlphaValue::alpha);
    env.Class<AndroidEscapeHandler>("AndroidEscapeHandler")
        .Property("OnClick", &AndroidEscapeHandler::OnClick, &AndroidEscapeHandler::set_OnClick)
        .Property("LuaButtonEventHandler", &AndroidEscapeHandler::LuaButtonEventHandler)
        .Method("OnEscape", &AndroidEscapeHandler::OnEscape);
    // The lambda's deduced return type is never a reference, so reading linkFileName gives a copy.
    // text has no setter, so scripts can only read it.
    env.Class<TipsBuiltinLink>("TipsBuiltinLink")
        .Property("linkFileName", [](const TipsBuiltinLink& t) { return t.linkFileName(); }, &TipsBuiltinLink::set_linkFileName)
        .Property("text", &TipsBuiltinLink::text);
    env.Class<GLX_LinkHandler>("GLX_LinkHandler")
        .Property("MessageEvent", [](const GLX_LinkHandler& h) { return h.MessageEvent(); }, &GLX_LinkHandler::set_MessageEvent)
        .Property("Propagation", &GLX_LinkHandler::Propagation, &GLX_LinkHandler::set_Propagation);
    // Bound as functions that need no object, so IsNull can be asked about nil, where a method
    // call would fail.
    env.Class<GameObjectUtility>("GameObjectUtility")
        .Function("SetGameObjectLayer", &GameObjectUtility::SetGameObjectLayer)
        .Function("IsNull", &IsNullValue)
        .Function("IsSpriteRenderVisible", &GameObjectUtility::IsSpriteRenderVisible);
    env.Class<UIExtension::SpriteSlider>("UIExtension.SpriteSlider")
        .Property("Fill", &UIExtension::SpriteSlider::Fill, &UIExtension::SpriteSlider::set_Fill)
        .Property("Size", &UIExtension::SpriteSlider::Size, &UIExtension::SpriteSlider::set_Size)
        .Property("Value", &UIExtension::SpriteSlider::Value, &UIExtension::SpriteSlider::set_Value)
        .Method("SetValue", &UIExtension::SpriteSlider::SetValue)
        .Method("OnEnable", &UIExtension::SpriteSlider::UpdateValue);
}

}  // namespace

// The binders are only queued at this point, as none of these calls receives an Env. BindWidgets
// goes in ahead of the other groups.
void RegisterWidgetLua() {
    engine::lua::Binders::Add(&BindWidgets);
    RegisterColorAndHitLua();
    RegisterEffectLua();
    RegisterMeshLua();
    RegisterScrollLua();
}

}  // namespace CV::Widgets
