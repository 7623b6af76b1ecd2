#pragma once
// A scene delivered as content: a bundle entry of type "scene" holding UTF-8 JSON
//   {"name": "City", "roots": [ <object template>, <object template>, ... ]}
// Each root is an object tree in the object-template form; "$ref" values may point to any
// "$id" of the whole scene, across roots. "name" defaults to the entry's name. The catalog
// lists the scene as an asset of type "scene" with the provider "engine.content.SceneProvider";
// the loaded scene's path is the asset's location id (its address in the catalog).
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentObject.h"
#include "engine/content/GameObjectTemplate.h"

namespace engine::content {

class SceneAsset final : public ContentObject {
public:
    static constexpr const char* kTypeName = "engine.content.SceneAsset";
    static constexpr const char* kAssetKind = "scene";
    const char* TypeName() const override { return kTypeName; }

    // Null with error (naming source) for text that is not a scene of the form above.
    static std::shared_ptr<SceneAsset> Parse(std::string_view json, const std::string& source, std::string& error);

    const std::string& name() const { return m_Name; }
    // One template whose children are the scene's roots.
    const GameObjectTemplate& roots() const { return *m_Roots; }

private:
    std::string m_Name;
    std::shared_ptr<GameObjectTemplate> m_Roots;
};

}  // namespace engine::content
