#pragma once
// The components an object template may name in "$type", each with a reader for its fields
// and optionally a copier so a live object tree can be cloned. Data never chooses a class
// outside this registry.
#include <functional>
#include <typeinfo>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Serialized.h"
#include "engine/content/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::content {

// Resolves {"$ref": ID} values to the objects and components of the same instantiation
// that carry "$id": ID.
class TemplateResolver {
public:
    virtual ~TemplateResolver() = default;
    // Null for a value that is not a reference or names no marked object.
    virtual Object* Resolve(const nlohmann::json& value) const = 0;
    // The template being instantiated, for messages; empty when unknown.
    virtual std::string TemplateName() const { return {}; }

    template <typename T>
    ObjRef<T> Get(const nlohmann::json& value) const {
        return ObjRef<T>(dynamic_cast<T*>(Resolve(value)));
    }
    // Reads data[field] as a reference; a missing field leaves out unchanged.
    template <typename T>
    bool Read(const nlohmann::json& data, const char* field, ObjRef<T>& out) const {
        auto it = data.find(field);
        if (it == data.end()) return false;
        out = Get<T>(*it);
        return true;
    }

    // {"$asset": "icons"} or {"$asset": "icons[sword]"}: the asset is loaded now through the
    // content system and held by the instance until its root is destroyed. A key that fails
    // logs an error naming template and field and gives null. Null as well for a value of
    // another form.
    virtual Object* LoadAsset(const nlohmann::json& /*value*/, const ResourceType& /*type*/, std::string_view /*field*/) const {
        return nullptr;
    }
    static bool IsAssetValue(const nlohmann::json& value) {
        return value.is_object() && value.size() == 1 && value.contains("$asset") && value["$asset"].is_string();
    }
    // Reads data[field] as an asset of class T ({"$asset": ...}) or a reference ({"$ref":
    // ...}); false (out unchanged) when the field is missing.
    template <typename T>
    bool ReadAsset(const nlohmann::json& data, const char* field, T*& out) const {
        auto it = data.find(field);
        if (it == data.end()) return false;
        if (IsAssetValue(*it))
            out = dynamic_cast<T*>(LoadAsset(*it, ObjectResourceType<T>(), field));
        else
            out = dynamic_cast<T*>(Resolve(*it));
        return true;
    }
};

// Maps objects of a cloned tree to their copies, so references inside the tree follow it.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy of original when it lies in the cloned tree, else original itself.
    virtual Object* Map(Object* original) const = 0;
    template <typename T>
    ObjRef<T> Map(const ObjRef<T>& original) const {
        return ObjRef<T>(dynamic_cast<T*>(Map(static_cast<Object*>(original.Get()))));
    }
};

class ComponentTypes {
public:
    using AddFn = std::function<Component*(GameObject&)>;
    using ReadFn = std::function<void(Component&, const nlohmann::json&, const TemplateResolver&)>;
    using CopyFn = std::function<void(const Component& source, Component& target, const CloneMap&)>;

    struct Info {
        std::string name;
        // A transform type: adding it replaces the object's transform, so an object takes one.
        bool transform = false;
        AddFn add;
        // Whether a component is exactly of this type (a companion added with another one).
        std::function<bool(const Component&)> is;
        ReadFn read;
        CopyFn copy;
    };

    // T may offer Deserialize(json, resolver) and CopyFrom(const T&, const CloneMap&); the
    // hooks given here win over them.
    template <typename T>
    static void Register(std::string name,
                         std::function<void(T&, const nlohmann::json&, const TemplateResolver&)> read = nullptr,
                         std::function<void(const T&, T&, const CloneMap&)> copy = nullptr) {
        Info info;
        info.name = name;
        info.transform = std::is_base_of_v<Transform, T>;
        info.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        info.is = [](const Component& c) { return typeid(c) == typeid(T); };
        if (read) {
            info.read = [read](Component& c, const nlohmann::json& j, const TemplateResolver& r) { read(static_cast<T&>(c), j, r); };
        } else if constexpr (requires(T& t, const nlohmann::json& j, const TemplateResolver& r) { t.Deserialize(j, r); }) {
            info.read = [](Component& c, const nlohmann::json& j, const TemplateResolver& r) { static_cast<T&>(c).Deserialize(j, r); };
        }
        if (copy) {
            info.copy = [copy](const Component& s, Component& t, const CloneMap& m) { copy(static_cast<const T&>(s), static_cast<T&>(t), m); };
        } else if constexpr (requires(T& t, const T& s, const CloneMap& m) { t.CopyFrom(s, m); }) {
            info.copy = [](const Component& s, Component& t, const CloneMap& m) { static_cast<T&>(t).CopyFrom(static_cast<const T&>(s), m); };
        }
        Add(std::move(info));
    }

    static const Info* Find(std::string_view name);
    static bool IsKnown(std::string_view name) { return Find(name) != nullptr; }
    static void Unregister(std::string_view name);

private:
    static void Add(Info info);
};

// The field readers every component's template reader shares.
inline void ReadEnabled(Behaviour& b, const nlohmann::json& data) {
    bool enabled = b.enabled();
    if (serialized::Read(data, "m_Enabled", enabled)) b.set_enabled(enabled);
}

// A list of references; anything but an array is refused whole and logged, a missing or null
// field leaves the list unchanged.
template <typename T>
void ReadRefs(const nlohmann::json& data, const char* field, const TemplateResolver& resolver, std::vector<ObjRef<T>>& out) {
    auto it = data.find(field);
    if (it == data.end() || it->is_null()) return;
    if (!it->is_array()) {
        serialized::ReportMismatch(field, *it);
        return;
    }
    out.clear();
    for (const nlohmann::json& e : *it) out.push_back(resolver.Get<T>(e));
}

// A list of references as it stands in a clone: entries inside the cloned tree map to their copies.
template <typename T>
std::vector<ObjRef<T>> MapRefs(const std::vector<ObjRef<T>>& refs, const CloneMap& map) {
    std::vector<ObjRef<T>> out;
    out.reserve(refs.size());
    for (const auto& ref : refs) out.push_back(map.Map(ref));
    return out;
}

}  // namespace engine::content
