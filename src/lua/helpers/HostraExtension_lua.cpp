// The scripts' face of HostraExtension: statics of CV.HostraExtension, and methods that join
// the Lua classes of the engine types they extend (whoever bound those first). Out values
// are extra results: ok, hit = CV.HostraExtension.PhysicsRaycast(ray, distance).
#include "lua/helpers/HostraExtension_lua.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/SceneBindings.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshDropdown.h"
#include "engine/ui/TextMeshUI.h"
#include "engine/ui/UiLua.h"
#include "lua/helpers/HostraExtension.h"

namespace CV::Lua {

namespace {

using engine::GameObject;
using engine::lua::Env;
using engine::lua::Ref;
using engine::lua::TypeInfo;
using H = HostraExtension;
using Pointer = engine::ui::PointerEventData;

// The type's own class when it is bound already; otherwise bound here under defaultName, on
// Base when that is bound.
template <typename T, typename Base>
engine::lua::ClassBuilder<T> Extend(Env& env, std::string_view defaultName) {
    const TypeInfo* known = env.Types().Of<T>();
    auto b = env.Class<T>(known ? std::string_view(known->name) : defaultName);
    if (env.Types().Of<Base>()) b.template Base<Base>();
    return b;
}

// GetClickReceiver's type: a bound class (its class table) or its full name.
const TypeInfo* TypeOfArgument(const Ref& type) {
    lua_State* L = type.State();
    if (!L || type.IsNil()) return nullptr;
    const engine::lua::TypeRegistry& types = engine::lua::EnvCore::From(L)->types;
    if (type.Type() == LUA_TSTRING) {
        const std::string name = type.As<std::string>();
        const TypeInfo* found = types.Find(name);
        if (!found) throw std::runtime_error("GetClickReceiver: no bound type " + name);
        return found;
    }
    if (type.Type() != LUA_TTABLE) throw std::runtime_error("GetClickReceiver: a class or a type name is expected");
    for (const TypeInfo* info : types.All()) {
        if (info->classTable < 0) continue;
        type.Push(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, info->classTable);
        const bool same = lua_rawequal(L, -1, -2);
        lua_pop(L, 2);
        if (same) return info;
    }
    throw std::runtime_error("GetClickReceiver: the table is not a bound class");
}

GameObject* ClickReceiver(Pointer& e, int index, const Ref& type) {
    const TypeInfo* target = TypeOfArgument(type);
    if (!target) return H::GetClickReceiver(e, index, {});
    const engine::lua::TypeRegistry& types = engine::lua::EnvCore::From(type.State())->types;
    return H::GetClickReceiver(e, index, [&](engine::Component& c) {
        const TypeInfo* own = types.Find(typeid(c));
        return own ? own->IsA(target) : target->name == c.GetTypeName();
    });
}

void BindRaycastHit(Env& env) {
    if (!env.Types().Of<engine::Collider>()) Extend<engine::Collider, engine::Behaviour>(env, engine::Collider::kTypeName);
    env.Value<engine::RaycastHit>("engine.RaycastHit")
        .Constructor([] { return engine::RaycastHit{}; })
        .Field("point", &engine::RaycastHit::point)
        .Field("normal", &engine::RaycastHit::normal)
        .Field("distance", &engine::RaycastHit::distance)
        .Property("collider", [](const engine::RaycastHit& h) { return h.collider.Get(); })
        .Property("transform", [](const engine::RaycastHit& h) { return h.transform(); });
}

void BindStatics(Env& env) {
    using Callback = std::function<void()>;
    env.Class<H>("CV.HostraExtension")
        .Function("ExecuteSecondRaycast", [](Pointer& e, int index) { return H::ExecuteSecondRaycast(e, index); })
        .Function("ExecuteSecondRaycast",
                  [](Pointer& e, int index, const std::string& kind) { return H::ExecuteSecondRaycast(e, index, kind); })
        .Function("RaycastTarget", [](Pointer& e, int kind, GameObject* target) { H::RaycastTarget(e, kind, target); })
        .Function("GetSecondRaycast", [](Pointer& e) { return H::GetSecondRaycast(e); })
        .Function("GetClickReceiver", [](Pointer& e, int index) { return H::GetClickReceiver(e, index, {}); })
        .Function("GetClickReceiver", [](Pointer& e, int index, Ref type) { return ClickReceiver(e, index, type); })
        .Function("CompareClickReceiver", &H::CompareClickReceiver)
        .Function("ExecuteClickHandler", [](Pointer& e, int index) { H::ExecuteClickHandler(e, index, {}); })
        .Function("ExecuteClickHandler", [](Pointer& e, int index, Callback cb) { H::ExecuteClickHandler(e, index, std::move(cb)); })
        .Function("ExecutePointerDownHandler", [](Pointer& e, int index) { H::ExecutePointerDownHandler(e, index, {}); })
        .Function("ExecutePointerDownHandler",
                  [](Pointer& e, int index, Callback cb) { H::ExecutePointerDownHandler(e, index, std::move(cb)); })
        .Function("ExecuteDragHandler", &H::ExecuteDragHandler)
        .Function("PhysicsRaycast", [](const engine::Ray& ray, float maxDistance) {
            engine::RaycastHit hit;
            const bool ok = H::PhysicsRaycast(ray, hit, maxDistance);
            return std::make_tuple(ok, hit);
        })
        // The out slot a script may pass is ignored.
        .Function("PhysicsRaycast", [](const engine::Ray& ray, Ref, float maxDistance) {
            engine::RaycastHit hit;
            const bool ok = H::PhysicsRaycast(ray, hit, maxDistance);
            return std::make_tuple(ok, hit);
        })
        .Function("CalcTextPreferredWidth", &H::CalcTextPreferredWidth)
        .Function("CalcTextPreferredHeight", &H::CalcTextPreferredHeight)
        .Function("GetMd5Hash", [](std::string_view text) { return H::GetMd5Hash(text); })
        .Function("GetPhoneInfo", &H::GetPhoneInfo)
        .Function("GetBatteryTemperature", &H::GetBatteryTemperature)
        .Function("IsWifi", &H::IsWifi)
        .Function("GetUsedPssMemory", &H::GetUsedPssMemory)
        .Function("GetKeyboardHeight", &H::GetKeyboardHeight)
        .Function("IsGoogleValid", &H::IsGoogleValid);
}

void BindWidgetMethods(Env& env) {
    using engine::lua::Table;
    Extend<engine::ui::Dropdown, engine::ui::UIBehaviour>(env, "engine.ui.Dropdown")
        .Method("SetOptions", [](engine::ui::Dropdown& d, const Table& t) { H::SetOptions(&d, t); });
    Extend<engine::text::TextMeshDropdown, engine::ui::UIBehaviour>(env, "engine.text.TextMeshDropdown")
        .Method("SetOptions", [](engine::text::TextMeshDropdown& d, const Table& t) { H::SetOptions(&d, t); });
    Extend<engine::ui::Image, engine::ui::MaskableGraphic>(env, "engine.ui.Image")
        .Method("SetAlpha", [](engine::ui::Image& i, float a) { H::SetAlpha(&i, a); });
    Extend<engine::text::TextMeshUI, engine::ui::MaskableGraphic>(env, "engine.text.TextMeshUI")
        .Method("SetAlpha", [](engine::text::TextMeshUI& t, float a) { H::SetAlpha(&t, a); })
        .Method("SetGLXGradientColor", [](engine::text::TextMeshUI& t, const engine::Color& c1, const engine::Color& c2,
                                          const engine::Color& c3, const engine::Color& c4) {
            H::SetGLXGradientColor(&t, c1, c2, c3, c4);
        });
    Extend<engine::ui::RectTransform, engine::Transform>(env, "engine.ui.RectTransform")
        .Method("SetWidth", [](engine::ui::RectTransform& r, float w) { H::SetWidth(&r, w); })
        .Method("SetHeight", [](engine::ui::RectTransform& r, float h) { H::SetHeight(&r, h); })
        .Method("SetSize", [](engine::ui::RectTransform& r, float w, float h) { H::SetSize(&r, w, h); });
    if (!env.Types().Of<engine::ui::Text>()) Extend<engine::ui::Text, engine::ui::MaskableGraphic>(env, "engine.ui.Text");
}

void BindSceneMethods(Env& env) {
    using engine::lua::Table;
    Extend<GameObject, engine::Object>(env, "engine.GameObject").Method("SetLayers", [](GameObject& g, int layer) {
        H::SetLayers(&g, layer);
    });

    if (env.Types().Of<engine::render::Renderer>())
        Extend<engine::render::LineRenderer, engine::render::Renderer>(env, engine::render::LineRenderer::kTypeName);
    else
        Extend<engine::render::LineRenderer, engine::Behaviour>(env, engine::render::LineRenderer::kTypeName);
    env.Class<engine::render::LineRenderer>(env.Types().Of<engine::render::LineRenderer>()->name)
        .Property("positionCount", &engine::render::LineRenderer::positionCount, &engine::render::LineRenderer::set_positionCount)
        .Method("GetPosition", &engine::render::LineRenderer::GetPosition)
        .Method("SetPositions", [](engine::render::LineRenderer& l, const Table& t) { H::SetPositions(&l, t); });

    Extend<engine::Animation, engine::Behaviour>(env, "engine.Animation")
        .Method("Stop", [](engine::Animation& a) { a.Stop(); })
        .Method("Play", [](engine::Animation& a) { return a.Play(); })
        .Method("Play", [](engine::Animation& a, const std::string& name) { return a.Play(name); })
        .Property("isPlaying", &engine::Animation::isPlaying)
        .Method("Replay", [](engine::Animation& a) { H::Replay(&a, std::nullopt); })
        .Method("Replay", [](engine::Animation& a, std::optional<std::string> name) { H::Replay(&a, name); });

    using engine::anim::PlayableDirector;
    Extend<PlayableDirector, engine::Behaviour>(env, PlayableDirector::kTypeName)
        .Method("SetDirectorGenericBinding", [](PlayableDirector& d, const std::string& stream, engine::Object* value) {
            H::SetDirectorGenericBinding(&d, stream, value);
        })
        .Method("SetDirectorReferenceValue",
                [](PlayableDirector& d, const std::string& track, engine::Object* value, bool takeDuration) {
                    H::SetDirectorReferenceValue(&d, track, value, takeDuration);
                })
        .Method("SetVirtualCamera", [](PlayableDirector& d, const std::string& track, const std::string& clip,
                                       engine::rig::VirtualCameraBase* camera) { H::SetVirtualCamera(&d, track, clip, camera); });

    auto vcamBase = Extend<engine::rig::VirtualCameraBase, engine::Behaviour>(env, "engine.rig.VirtualCameraBase");
    if (!vcamBase.Type().FindMember("Priority"))
        vcamBase.Property("Priority", &engine::rig::VirtualCameraBase::priority, &engine::rig::VirtualCameraBase::set_priority);
    Extend<engine::rig::VirtualCamera, engine::rig::VirtualCameraBase>(env, engine::rig::VirtualCamera::kTypeName);

    Extend<engine::render::Camera, engine::Behaviour>(env, engine::render::Camera::kTypeName)
        .Method("GetCameraPlaneBounds", [](engine::render::Camera& c, const engine::Plane& p) { return H::GetCameraPlaneBounds(&c, p); })
        .Method("ViewportPointToRay", [](const engine::render::Camera& c, const engine::Vector3& p) { return c.ViewportPointToRay(p); })
        .Method("ScreenPointToRay", [](const engine::render::Camera& c, const engine::Vector3& p) { return c.ScreenPointToRay(p); });
}

void Bind(Env& env) {
    engine::lua::BindScene(env);
    BindRaycastHit(env);
    BindStatics(env);
    BindWidgetMethods(env);
    BindSceneMethods(env);
}

}  // namespace

void RegisterHostraExtensionLua() {
    // The widgets' and the director's own faces come first, so these methods join them.
    engine::ui::RegisterUiLua();
    engine::anim::RegisterAnimLua();
    engine::lua::Binders::Add(&Bind);
}

}  // namespace CV::Lua
