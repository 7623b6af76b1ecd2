/*
 * Holds the process-wide table from type names to the hooks that add, read and copy a component.
 * The table starts with the built-in transform, and the templated Register in the header fills in
 * the rest through Add. Every access takes the registry's mutex.
 */
#include "engine/content/ComponentTypes.h"

#include <map>
#include <mutex>

#include "engine/assets/Serialized.h"
#include "engine/core/Transform.h"

namespace engine::content {

namespace {

// Fields missing from the data keep their current value. Euler angles are applied after the
// quaternion, so they decide the rotation when both are given.
void ReadTransform(Transform& t, const nlohmann::json& data, const TemplateResolver&) {
    using serialized::Read;
    Vector3 position = t.localPosition(), scale = t.localScale();
    Quaternion rotation = t.localRotation();
    Vector3 euler;
    if (Read(data, "m_LocalPosition", position)) t.set_localPosition(position);
    if (Read(data, "m_LocalRotation", rotation)) t.set_localRotation(rotation);
    if (Read(data, "m_LocalEulerAngles", euler)) t.set_localEulerAngles(euler);
    if (Read(data, "m_LocalScale", scale)) t.set_localScale(scale);
}

void CopyTransform(const Transform& source, Transform& target, const CloneMap&) {
    target.set_localPosition(source.localPosition());
    target.set_localRotation(source.localRotation());
    target.set_localScale(source.localScale());
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, ComponentTypes::Info, std::less<>> types;
    Registry() {
        ComponentTypes::Info transform;
        transform.name = "engine.Transform";
        transform.transform = true;
        // Every object already has a transform, so this hook returns the existing one instead of
        // adding another. The is hook stays empty for this type.
        transform.add = [](GameObject& go) -> Component* { return go.transform(); };
        transform.read = [](Component& c, const nlohmann::json& j, const TemplateResolver& r) {
            ReadTransform(static_cast<Transform&>(c), j, r);
        };
        transform.copy = [](const Component& s, Component& t, const CloneMap& m) {
            CopyTransform(static_cast<const Transform&>(s), static_cast<Transform&>(t), m);
        };
        types.emplace(transform.name, std::move(transform));
    }
};

Registry& Types() {
    // Built on first use, so types may be registered from static initialisers in any order.
    static Registry s_Registry;
    return s_Registry;
}

}  // namespace

// The pointer is used after the lock is gone. Map nodes do not move when other types are added,
// but unregistering this name ends its validity.
const ComponentTypes::Info* ComponentTypes::Find(std::string_view name) {
    auto& r = Types();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : &it->second;
}

void ComponentTypes::Unregister(std::string_view name) {
    auto& r = Types();
    std::lock_guard lock(r.mutex);
    if (auto it = r.types.find(name); it != r.types.end()) r.types.erase(it);
}

void ComponentTypes::Add(Info info) {
    auto& r = Types();
    std::lock_guard lock(r.mutex);
    // The name is needed twice, as key and inside info, hence the copy. Registering a name again
    // replaces its hooks.
    std::string name = info.name;
    r.types.insert_or_assign(std::move(name), std::move(info));
}

}  // namespace engine::content
