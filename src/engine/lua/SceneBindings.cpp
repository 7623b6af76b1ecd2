/*
 * Registers the scene types from the root down, so that each base is in the registry before a type
 * names it. A lookup guards each registration, which lets several areas call the function on one
 * Env in any order.
 */
#include "engine/lua/SceneBindings.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::lua {

namespace {

// A component is named after its object.
std::string NameOf(const Object& o) {
    // A component without a game object falls back to its own name.
    if (auto* c = dynamic_cast<const Component*>(&o); c && c->gameObject()) return c->gameObject()->name();
    return o.name();
}

}  // namespace

void BindScene(Env& env) {
    if (!env.Types().Of<Object>())
        env.Class<Object>("engine.Object")
            .Property("name", &NameOf, [](Object& o, const std::string& n) { o.set_name(n); })
            .Method("GetInstanceID", [](const Object& o) { return static_cast<lua_Integer>(o.GetInstanceID()); });
    // The layer has a getter and a setter; transform and the two active flags are given a getter
    // alone, and SetActive is the method for changing the state.
    if (!env.Types().Of<GameObject>())
        env.Class<GameObject>("engine.GameObject")
            .Base<Object>()
            .Property("transform", [](const GameObject& g) { return g.transform(); })
            .Property("activeSelf", &GameObject::activeSelf)
            .Property("activeInHierarchy", &GameObject::activeInHierarchy)
            .Property("layer", &GameObject::layer, [](GameObject& g, int layer) { g.set_layer(layer); })
            .Method("SetActive", &GameObject::SetActive);
    if (!env.Types().Of<Component>())
        env.Class<Component>("engine.Component")
            .Base<Object>()
            .Property("gameObject", [](const Component& c) { return c.gameObject(); })
            .Property("transform", [](const Component& c) { return c.transform(); });
    if (!env.Types().Of<Transform>())
        env.Class<Transform>("engine.Transform")
            .Base<Component>()
            .Property("parent", [](const Transform& t) { return t.parent(); })
            .Property("childCount", &Transform::childCount);
    // The setter is a lambda over set_enabled, so a script's assignment runs the engine's own
    // setter.
    if (!env.Types().Of<Behaviour>())
        env.Class<Behaviour>("engine.Behaviour")
            .Base<Component>()
            .Property("enabled", &Behaviour::enabled, [](Behaviour& b, bool v) { b.set_enabled(v); });
}

}  // namespace engine::lua
