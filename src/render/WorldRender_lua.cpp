// The scripts' face of the renderer sorting components and the pooled effects.
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/Effect.h"
#include "render/RendererOrder.h"
#include "render/WorldRenderTypes.h"

namespace CV {

namespace {

// Binds all classes into one environment. The strings are the names scripts look up, so renaming a
// C++ member leaves scripts alone as long as its string stays.
void Bind(engine::lua::Env& env) {
    auto order = env.Class<RendererOrder>("CV.RendererOrder");
    // Seen as a behaviour when the scene types are bound first.
    if (env.Types().Of<engine::Behaviour>()) order.Base<engine::Behaviour>();
    // Renderer has a getter and no setter, so scripts can read but not assign it. It is handed
    // over as the engine's Component base type.
    order.Property("Renderer", [](RendererOrder& o) -> engine::Component* { return o.Renderer(); })
        .Property("SortingLayerID", &RendererOrder::SortingLayerID, &RendererOrder::set_SortingLayerID)
        .Property("SortingOrder", &RendererOrder::SortingOrder, &RendererOrder::set_SortingOrder)
        .Property("SortingAddOrder", &RendererOrder::SortingAddOrder, &RendererOrder::set_SortingAddOrder)
        .Method("SetRendererOrder", &RendererOrder::SetRendererOrder);

    auto group = env.Class<RendererOrderGroup>("CV.RendererOrderGroup");
    // Without a bound Behaviour type the group is still registered, just with no base class.
    if (env.Types().Of<engine::Behaviour>()) group.Base<engine::Behaviour>();
    group.Property("SortingOrder", &RendererOrderGroup::SortingOrder, &RendererOrderGroup::set_SortingOrder)
        .Property("SortingLayerID", &RendererOrderGroup::SortingLayerID, &RendererOrderGroup::set_SortingLayerID);

    using engine::Transform;
    using Complete = std::function<void(engine::GameObject*)>;
    using Destroyed = std::function<void()>;
    // Where a lambda stands in for a member, it fixes the argument list that scripts call. The two
    // callbacks of Show arrive by value and are moved on, which saves copying the function
    // objects.
    env.Class<Effect>("CV.Effect")
        .Constructor<>()
        .Method("Show", [](Effect& e, const std::string& address, float duration, Transform* parent, Complete onComplete,
                           Destroyed onDestroy) { e.Show(address, duration, parent, std::move(onComplete), std::move(onDestroy)); })
        .Method("OnShow", &Effect::OnShow)
        .Method("SetActive", &Effect::SetActive)
        .Method("SetParent", [](Effect& e, Transform* parent) { e.SetParent(parent); })
        .Method("SetPosition", [](Effect& e, const engine::Vector3& v) { e.SetPosition(v); })
        .Method("SetPositionWithFloat", &Effect::SetPositionWithFloat)
        .Method("SetRotation", [](Effect& e, const engine::Vector3& v) { e.SetRotation(v); })
        .Method("SetScale", [](Effect& e, const engine::Vector3& v) { e.SetScale(v); })
        .Method("SetScaleWithFloat", &Effect::SetScaleWithFloat)
        .Method("SetSortOrder", &Effect::SetSortOrder)
        .Method("Destroy", &Effect::Destroy)
        .Method("OnEffectObjDestroyed", &Effect::OnEffectObjDestroyed)
        .Method("IsDestroyed", &Effect::IsDestroyed)
        .Method("GetDuartion", &Effect::GetDuartion);

    // ShowEffect is registered twice: once with all five arguments, once with name and duration
    // only, which passes null for the parent and both callbacks. DestroyEffect takes the shared
    // pointer itself, so the effect stays alive during the call.
    env.Class<EffectManager>("CV.EffectManager")
        .Constructor<>()
        .Function("ShowEffect",
                  [](const std::string& name, float duration, Transform* parent, Complete onComplete, Destroyed onDestroy) {
                      // The manager's result is returned to the script, which can later pass the
                      // effect to DestroyEffect.
                      return EffectManager::ShowEffect(name, duration, parent, std::move(onComplete), std::move(onDestroy));
                  })
        .Function("ShowEffect",
                  [](const std::string& name, float duration) { return EffectManager::ShowEffect(name, duration, nullptr, nullptr, nullptr); })
        .Function("DestroyEffect", [](const std::shared_ptr<Effect>& effect) { EffectManager::DestroyEffect(effect); });
}

}  // namespace

// Only hands Bind to the engine's list of binders; no class is bound by this call itself, so it
// needs no environment yet.
void RegisterWorldRenderLua() { engine::lua::Binders::Add(&Bind); }

}  // namespace CV
