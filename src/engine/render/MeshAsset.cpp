/*
 * Builds a Mesh from serialized JSON and owns it: the first Deserialize creates the mesh, later
 * ones refill the same object, and the destructor destroys it.
 */
#include "engine/render/MeshAsset.h"

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Null until Deserialize has run.
Mesh* MeshAsset::mesh() const {
    Mesh* mesh = m_Mesh.Get();
    // The asset is named after it was read.
    if (mesh && mesh->name().empty()) mesh->set_name(name());
    return mesh;
}

void MeshAsset::Deserialize(const nlohmann::json& data) {
    Mesh* mesh = m_Mesh.Get();
    if (!mesh) {
        mesh = Object::Create<Mesh>();
        m_Mesh = mesh;
    }
    std::vector<Vector3> vertices;
    serialized::Read(data, "m_Vertices", vertices);
    mesh->set_vertices(std::move(vertices));
    std::vector<std::vector<int>> subMeshes;
    serialized::Read(data, "m_SubMeshes", subMeshes);
    // Vertices and sub-mesh count are both set before the lists, because SetTriangles refuses
    // indices without a vertex and sub-meshes that do not exist.
    mesh->set_subMeshCount(static_cast<int>(subMeshes.size()));
    for (std::size_t i = 0; i < subMeshes.size(); ++i) mesh->SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
}

MeshAsset::~MeshAsset() {
    if (Mesh* mesh = m_Mesh.Get()) Object::DestroyImmediate(mesh);
}

}  // namespace engine::render
