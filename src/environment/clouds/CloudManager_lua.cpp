// The scripts' face of the cloud cover.
#include "engine/core/GameObject.h"
#include "engine/lua/Env.h"
#include "engine/render/Renderer.h"
#include "engine/render/UpdatableRenderTexture.h"
#include "engine/ui/AnimationCurve.h"
#include "environment/clouds/CloudManager.h"

namespace CV {

namespace {
// The faces of what the cloud cover hands to scripts; another area may have bound them first.
void BindHandedTypes(engine::lua::Env& env) {
    using engine::render::RenderTexture;
    using engine::render::UpdatableRenderTexture;
    // Of asks whether the curve type already has a face in this Env, and an earlier one is kept as
    // it stands. AddKey takes plain time and value and builds the Keyframe itself, so scripts need
    // no Keyframe type. EaseInOut and Linear take no curve argument: they make new curves, while
    // AddKey changes the one it is called on.
    if (!env.Types().Of<engine::AnimationCurve>())
        env.Value<engine::AnimationCurve>("engine.AnimationCurve")
            .Constructor([] { return engine::AnimationCurve(); })
            .Property("length", [](const engine::AnimationCurve& c) { return c.length(); })
            .Method("Evaluate", [](const engine::AnimationCurve& c, float time) { return c.Evaluate(time); })
            .Method("AddKey", [](engine::AnimationCurve& c, float time, float value) { return c.AddKey(engine::Keyframe(time, value)); })
            .Function("EaseInOut", [](float t0, float v0, float t1, float v1) { return engine::AnimationCurve::EaseInOut(t0, v0, t1, v1); })
            .Function("Linear", [](float t0, float v0, float t1, float v1) { return engine::AnimationCurve::Linear(t0, v0, t1, v1); });
    // Has to come before UpdatableRenderTexture, which names this type as its base. The three
    // properties have getters only, so scripts can read a texture's name and size but not set them
    // here.
    if (!env.Types().Of<RenderTexture>())
        env.Class<RenderTexture>("engine.render.RenderTexture")
            .Property("name", [](const RenderTexture& t) { return t.name(); })
            .Property("width", [](const RenderTexture& t) { return t.width(); })
            .Property("height", [](const RenderTexture& t) { return t.height(); });
    // The second buffer goes out as an ObjRef to the base type, so scripts see it with the
    // RenderTexture face bound above.
    if (!env.Types().Of<UpdatableRenderTexture>())
        env.Class<UpdatableRenderTexture>("engine.render.UpdatableRenderTexture")
            .Base<RenderTexture>()
            .Method("Initialize", [](UpdatableRenderTexture& t) { t.Initialize(); })
            .Method("EnsureDoubleBufferConsistency", [](UpdatableRenderTexture& t) { t.EnsureDoubleBufferConsistency(); })
            .Method("GetDoubleBufferRenderTexture", [](UpdatableRenderTexture& t) { return engine::ObjRef<RenderTexture>(t.GetDoubleBufferRenderTexture()); })
            .Method("ClearUpdateZones", [](UpdatableRenderTexture& t) { t.ClearUpdateZones(); })
            .Method("Update", [](UpdatableRenderTexture& t, int count) { t.Update(count); })
            .Property("updateCount", [](const UpdatableRenderTexture& t) { return t.updateCount(); })
            .Property("initializeCount", [](const UpdatableRenderTexture& t) { return t.initializeCount(); });
    // The guard covers the whole block, bounds included. Bounds must therefore be bound before
    // this runs: if it arrives later, a second call finds Fog already there and does not add the
    // property.
    if (!env.Types().Of<CloudManager::Fog>()) {
        // Kept in a variable, unlike the chains above, so that bounds can be added conditionally
        // after the rest.
        auto fog = env.Value<CloudManager::Fog>("CV.CloudManager.Fog");
        fog.Constructor([] { return CloudManager::Fog(); })
            .Property("id", [](const CloudManager::Fog& f) { return f.id; }, [](CloudManager::Fog& f, int id) { f.id = id; })
            .Property("sprite", [](const CloudManager::Fog& f) { return f.sprite; },
                      [](CloudManager::Fog& f, engine::ObjRef<engine::render::Sprite> s) { f.sprite = s; });
        // The box needs its own face; without one the scripts see id and sprite.
        if (env.Types().Of<engine::Bounds>())
            fog.Property("bounds", [](const CloudManager::Fog& f) { return f.bounds; }, [](CloudManager::Fog& f, engine::Bounds b) { f.bounds = b; });
    }
}
}  // namespace

void BindCloudManagerLua(engine::lua::Env& env) {
    // Goes first so that the curve, texture and fog types are bound before the manager's
    // properties that pass them.
    BindHandedTypes(env);
    // Unlock is bound twice under one name, for a single id and for a list; the lambdas pick the
    // C++ overload, which a bare member pointer would leave ambiguous. The fogs getter returns its
    // list by value, so a script that edits a fog must assign the list back to fogs for the
    // manager to see it. Instance and meshRenderer have no setter.
    auto clouds = env.Class<CloudManager>("CV.CloudManager");
    // Behaviour's own members reach scripts through this base only if that type was bound earlier;
    // otherwise they get just the members listed below.
    if (env.Types().Of<engine::Behaviour>()) clouds.Base<engine::Behaviour>();
    // A component needs an object to live on: the constructor makes one that carries it.
    clouds.Constructor([] {
              // Each construction makes a new object with its own manager and does not look at
              // Instance first.
              auto* go = engine::GameObject::Create("CloudManager");
              return engine::ObjRef<CloudManager>(go->AddComponent<CloudManager>());
          })
        .StaticProperty("Instance", [] { return engine::ObjRef<CloudManager>(CloudManager::Instance()); })
        .Method("Initialize", &CloudManager::Initialize)
        .Method("Unlock", [](CloudManager& c, int id, bool immediately) { c.Unlock(id, immediately); })
        .Method("Unlock", [](CloudManager& c, std::vector<int> ids, bool immediately) { c.Unlock(ids, immediately); })
        .Method("Lock", &CloudManager::Lock)
        .Method("SetVisible", &CloudManager::SetVisible)
        .Method("IsUnlocked", &CloudManager::IsUnlocked)
        .Property("initializeIds", [](CloudManager& c) { return c.initializeIds(); },
                  [](CloudManager& c, std::vector<int> ids) { c.set_initializeIds(std::move(ids)); })
        .Property("fogs", [](CloudManager& c) { return c.fogs(); }, [](CloudManager& c, std::vector<CloudManager::Fog> fogs) { c.set_fogs(std::move(fogs)); })
        .Property("animCurve", [](CloudManager& c) { return c.m_AnimCurve; }, [](CloudManager& c, engine::AnimationCurve curve) { c.m_AnimCurve = std::move(curve); })
        .Property("renderTexture", [](CloudManager& c) { return engine::ObjRef<engine::render::UpdatableRenderTexture>(c.renderTexture()); },
                  [](CloudManager& c, engine::ObjRef<engine::render::UpdatableRenderTexture> t) { c.set_renderTexture(t.Get()); })
        .Property("meshRenderer", [](CloudManager& c) { return engine::ObjRef<engine::render::Renderer>(c.meshRenderer()); });
}

}  // namespace CV
