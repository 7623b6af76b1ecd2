// The bindings' face to the scripts.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLua.h"
#include "luabind/BindingTypes.h"
#include "luabind/binding/LuaBehaviour.h"
#include "luabind/binding/LuaBinding.h"
#include "luabind/binding/LuaBindingExtensions.h"
#include "luabind/binding/LuaInjection_lua.h"
#include "luabind/events/LuaEvent_lua.h"

namespace CV::Lua {

namespace {

using engine::lua::Env;
using engine::lua::Ref;
using Ext = LuaBindingExtensions;

// The scene types handed to the scripts (instance tables hold the object and its
// transform). Left alone when another area bound them first.
void BindSceneTypes(Env& env) {
    engine::ui::BindGraphicBases(env);
    if (!env.Types().Of<engine::skeleton::SkeletonGraphic>())
        env.Class<engine::skeleton::SkeletonGraphic>("engine.skeleton.SkeletonGraphic")
            .Base<engine::ui::MaskableGraphic>()
            .Property("IsValid", &engine::skeleton::SkeletonGraphic::IsValid);
}

void BindBinding(Env& env) {
    env.Class<LuaBinding>("CV.Lua.LuaBinding")
        .Base<engine::Behaviour>()
        .Function("Create", [](const Ref& controller, engine::Transform* parent) { LuaBinding::Create(controller, parent); })
        .Method("Init", [](LuaBinding& b, const LuaTable& controller, const Ref& address) { b.Init(controller, address); })
        .Method("Init", [](LuaBinding& b) { b.Init(); })
        .Method("Release", &LuaBinding::Release)
        .Method("OnActive", [](LuaBinding& b) { b.OnActive(); })
        .Method("OnInactive", [](LuaBinding& b) { b.OnInactive(); })
        .Property("Table", [](LuaBinding& b) -> const LuaTable& { return b.Table(); })
        .Property("Controller", [](const LuaBinding& b) -> const LuaTable& { return b.Controller(); })
        .Property("LuaScriptPath", [](const LuaBinding& b) { return b.LuaScriptPath(); },
                  [](LuaBinding& b, const std::string& path) { b.set_LuaScriptPath(path); })
        .Property("Injections", [](const LuaBinding& b) { return InjectionsToLua(b.Injections()); },
                  [](LuaBinding& b, const LuaTable& sets) { b.set_Injections(InjectionsFromLua(sets)); })
        .Property("priority", [](const LuaBinding& b) { return b.priority(); })
        // An asset a script loaded for a component: it is destroyed with the binding, or
        // when another one (or nil) is recorded for that component.
        .Method("AddDependenices", [](LuaBinding& b, engine::Component* component, engine::Object* asset) {
            b.AddDependenices(component, LuaBindingDependency{{}, engine::ObjRef<engine::Object>(asset)});
        })
        .Method("LoadAssetAsync", [](LuaBinding& b, engine::ui::RawImage* w, const std::string& address, bool native, bool reset,
                                     Ext::LoadCallback cb) { Ext::LoadAssetAsync(&b, w, address, native, reset, std::move(cb)); })
        .Method("LoadAsset", [](LuaBinding& b, engine::ui::RawImage* w, const std::string& address, bool native) {
            return Ext::LoadAsset(&b, w, address, native);
        })
        .Method("LoadSkelAsync", [](LuaBinding& b, engine::skeleton::SkeletonGraphic* g, const std::string& address, bool reset,
                                    Ext::LoadCallback cb) { Ext::LoadSkelAsync(&b, g, address, reset, std::move(cb)); })
        .Method("SetSkelAnimation", [](LuaBinding& b, engine::skeleton::SkeletonGraphic* g, const std::string& name, int track, bool loop,
                                       Ext::CompleteCallback cb) { Ext::SetSkelAnimation(&b, g, name, track, loop, std::move(cb)); });

    env.Class<LuaBindingExtensions>("CV.Lua.LuaBindingExtensions")
        .Function("LoadAssetAsync", [](LuaBinding* b, engine::ui::RawImage* w, const std::string& address, bool native, bool reset,
                                       Ext::LoadCallback cb) { Ext::LoadAssetAsync(b, w, address, native, reset, std::move(cb)); })
        .Function("LoadAsset", [](LuaBinding* b, engine::ui::RawImage* w, const std::string& address, bool native) {
            return Ext::LoadAsset(b, w, address, native);
        })
        .Function("LoadSkelAsync", [](LuaBinding* b, engine::skeleton::SkeletonGraphic* g, const std::string& address, bool reset,
                                      Ext::LoadCallback cb) { Ext::LoadSkelAsync(b, g, address, reset, std::move(cb)); })
        .Function("SetSkelAnimation", [](LuaBinding* b, engine::skeleton::SkeletonGraphic* g, const std::string& name, int track, bool loop,
                                         Ext::CompleteCallback cb) { Ext::SetSkelAnimation(b, g, name, track, loop, std::move(cb)); });

    env.Class<LuaBehaviour>("CV.Lua.LuaBehaviour")
        .Base<engine::Behaviour>()
        .Property("table", [](const LuaBehaviour& b) -> const LuaTable& { return b.table(); });
}

void BindEvents(Env& env) {
    BindLuaEvent<>(env, "CV.Lua.LuaEvent");
    BindLuaEvent<bool>(env, "CV.Lua.LuaEvent_Boolean");
    BindLuaEvent<std::int32_t>(env, "CV.Lua.LuaEvent_Int32");
    BindLuaEvent<float>(env, "CV.Lua.LuaEvent_Single");
    BindLuaEvent<std::string>(env, "CV.Lua.LuaEvent_String");
    BindLuaEvent<LuaTable>(env, "CV.Lua.LuaEvent_LuaTable");
    BindLuaEvent<bool, std::int32_t>(env, "CV.Lua.LuaEvent_Boolean_Int32");
}

void Bind(Env& env) {
    BindSceneTypes(env);
    BindBinding(env);
    BindEvents(env);
}

}  // namespace

void RegisterBindingLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV::Lua
