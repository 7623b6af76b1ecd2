#pragma once
// An object template: a tree of named objects with layer, active flag and components given
// as settings-like JSON objects ("$type" plus fields). Instantiate builds the tree; values
// {"$ref": ID} resolve to the new objects and components that carry "$id": ID.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentObject.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::content {

class GameObjectTemplate final : public ContentObject {
public:
    static constexpr const char* kTypeName = "engine.content.GameObjectTemplate";
    static constexpr const char* kAssetKind = "template";
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 100000;
    const char* TypeName() const override { return kTypeName; }

    struct Node {
        std::string name;
        int layer = 0;
        bool active = true;
        std::string tag = "Untagged";
        nlohmann::json id;  // null when the object carries no "$id"
        std::vector<nlohmann::json> components;
        std::vector<Node> children;
    };

    // Null with error (naming source) for text that is not a well-formed template.
    static std::shared_ptr<GameObjectTemplate> Parse(std::string_view json, std::string source, std::string& error);
    static std::shared_ptr<GameObjectTemplate> FromJson(const nlohmann::json& json, std::string source, std::string& error);

    const std::string& name() const { return m_Name; }
    const Node& root() const { return m_Root; }

    // The layer numbers a template may name ("Default" 0, "UI" 5 and those added here).
    static void SetLayerName(std::string name, int layer);
    static int LayerFromName(std::string_view name);  // -1 when unknown

private:
    std::string m_Name;
    Node m_Root;
};

// Builds the template's object tree under parent (at the scene root without one). Unknown
// component types are logged and skipped. Null only for a null template.
GameObject* Instantiate(const GameObjectTemplate& source, Transform* parent = nullptr, bool worldPositionStays = false);
// Clones a live object tree: names, layers, tags, active flags, local poses and the
// components whose registered type can copy itself (others are logged and skipped);
// references between objects of the tree point to the copies.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace engine::content
