#pragma once
// Everything a provider hands out (assets, bundle resources, catalogs) is a ContentObject,
// so one operation type can carry any of them and a typed handle can check its cast.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
}

namespace engine::content {

class ContentObject {
public:
    virtual ~ContentObject() = default;
    // The class's full name, used in type errors ("engine.content.TextAsset").
    virtual const char* TypeName() const { return "engine.content.ContentObject"; }
};

using ContentObjectPtr = std::shared_ptr<ContentObject>;

// Several objects in one result (all assets of a bundle, an asset with its sub-assets).
class ContentObjectList final : public ContentObject {
public:
    const char* TypeName() const override { return "engine.content.ContentObjectList"; }
    std::vector<ContentObjectPtr> items;
};

// What a caller asks a provider for: a class (checked on the result), a single object or a
// list of them, and for JSON providers how to build the object from parsed text.
struct ResourceType {
    std::string name;        // empty: any content object
    std::string assetKind;   // bundle asset type the class reads ("text"); empty: any
    std::function<bool(const ContentObject&)> accepts;
    // For classes of runtime objects: whether an object is one.
    std::function<bool(const Object*)> acceptsObject;
    std::function<ContentObjectPtr(const nlohmann::json&)> fromJson;
    bool isList = false;

    bool Accepts(const ContentObject& object) const { return !accepts || accepts(object); }
    bool IsAny() const { return name.empty(); }

    static ResourceType Any() { return {}; }

    template <typename T>
    static ResourceType Of() {
        ResourceType type;
        if constexpr (!std::is_same_v<T, ContentObject>) {
            type.name = T::kTypeName;
            type.accepts = [](const ContentObject& o) { return dynamic_cast<const T*>(&o) != nullptr; };
        }
        if constexpr (requires { T::kAssetKind; }) type.assetKind = T::kAssetKind;
        if constexpr (requires(const nlohmann::json& j) { T::FromJson(j); })
            type.fromJson = [](const nlohmann::json& j) -> ContentObjectPtr { return T::FromJson(j); };
        return type;
    }
    // A list of T: every loaded object of that class.
    template <typename T>
    static ResourceType ListOf() {
        ResourceType type = Of<T>();
        type.isList = true;
        return type;
    }
};

}  // namespace engine::content
