#pragma once
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Object.h"

namespace engine::render {

class Mesh;

// A mesh as a settings asset, for content that has no other form for one:
// {"$type": "engine.render.MeshAsset", "m_Vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]],
//  "m_SubMeshes": [[0, 1, 2]]}
// A sub-mesh that does not fit the vertices is refused (logged) and stays empty.
class MeshAsset : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.render.MeshAsset")
    Mesh* mesh() const;
    void Deserialize(const nlohmann::json& data) override;
    // The mesh goes with the asset.
    ~MeshAsset() override;

private:
    ObjRef<Mesh> m_Mesh;
};

}  // namespace engine::render
