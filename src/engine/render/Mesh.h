#pragma once
// A mesh as the vertex record holds it: positions, normals, tangents, colours, four uv
// channels of four floats, sub-meshes of triangle lists, bone weights and bind poses.
// Nothing is uploaded; UploadMeshData is recorded.
#include <cstdint>
#include <string>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"

namespace engine::render {

struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
};

class Mesh : public Object {
public:
    static constexpr int kUVChannels = 4;

    Mesh() = default;
    explicit Mesh(std::string name) { set_name(std::move(name)); }

    int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    void set_vertices(std::vector<Vector3> v) { m_Vertices = std::move(v); }
    const std::vector<Vector3>& normals() const { return m_Normals; }
    void set_normals(std::vector<Vector3> v) { m_Normals = std::move(v); }
    const std::vector<Vector4>& tangents() const { return m_Tangents; }
    void set_tangents(std::vector<Vector4> v) { m_Tangents = std::move(v); }
    // One colour store: setting either form replaces the other.
    std::vector<Color> colors() const;
    std::vector<Color32> colors32() const;
    void set_colors(std::vector<Color> v) { m_Colors = std::move(v), m_Colors32.clear(); }
    void set_colors32(std::vector<Color32> v) { m_Colors32 = std::move(v), m_Colors.clear(); }
    bool hasColors() const { return !m_Colors.empty() || !m_Colors32.empty(); }

    // Channels 0 to 3; another channel is refused (false, logged).
    bool SetUVs(int channel, std::vector<Vector4> uvs);
    bool SetUVs(int channel, const std::vector<Vector2>& uvs);
    const std::vector<Vector4>& GetUVs(int channel) const;
    std::vector<Vector2> uv() const;

    int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void set_subMeshCount(int count);
    // Triangle list of a sub-mesh. Refused (false, logged naming the mesh) when the sub-mesh
    // does not exist, the count is not a multiple of three or an index names no vertex.
    bool SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds = true);
    // The same, copied into the sub-mesh's own buffer, which keeps its capacity.
    bool AssignTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true);
    // Empty for a sub-mesh out of range.
    const std::vector<int>& GetTriangles(int subMesh) const;
    int GetIndexCount(int subMesh) const { return static_cast<int>(GetTriangles(subMesh).size()); }
    int indexCount() const;
    // Every sub-mesh in order.
    std::vector<int> triangles() const;
    // Replaces every sub-mesh by one.
    bool set_triangles(std::vector<int> triangles);

    const std::vector<BoneWeight>& boneWeights() const { return m_BoneWeights; }
    void set_boneWeights(std::vector<BoneWeight> v) { m_BoneWeights = std::move(v); }
    const std::vector<Matrix4x4>& bindposes() const { return m_Bindposes; }
    void set_bindposes(std::vector<Matrix4x4> v) { m_Bindposes = std::move(v); }

    const Bounds& bounds() const { return m_Bounds; }
    void set_bounds(const Bounds& b) { m_Bounds = b; }
    void RecalculateBounds();
    void RecalculateNormals();

    void Clear(bool keepVertexLayout = true);

    // Rewrites the position, normal, tangent, 8-bit colour and four uv streams with n vertices,
    // fill(i, position, normal, tangent, colour, uv0, uv1, uv2, uv3) writing vertex i, and
    // drops the float colours and bone weights. The buffers keep their capacity, so a mesh
    // rebuilt every frame at the same size allocates nothing.
    template <typename Fill>
    void RefillVertexStreams(std::size_t n, Fill&& fill) {
        m_Vertices.resize(n);
        m_Normals.resize(n);
        m_Tangents.resize(n);
        m_Colors.clear();
        m_Colors32.resize(n);
        for (auto& uv : m_UVs) uv.resize(n);
        m_BoneWeights.clear();
        for (std::size_t i = 0; i < n; ++i)
            fill(i, m_Vertices[i], m_Normals[i], m_Tangents[i], m_Colors32[i], m_UVs[0][i], m_UVs[1][i], m_UVs[2][i], m_UVs[3][i]);
    }
    // Hands the data over; markNoLongerReadable drops the readable copy's flag.
    void UploadMeshData(bool markNoLongerReadable);
    bool isReadable() const { return m_Readable; }
    int uploadCount() const { return m_UploadCount; }
    void MarkDynamic() { m_Dynamic = true; }
    bool isDynamic() const { return m_Dynamic; }

    const char* GetTypeName() const override { return "engine.render.Mesh"; }

private:
    bool CheckTriangles(std::span<const int> triangles, int subMesh) const;

    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector4> m_Tangents;
    std::vector<Color> m_Colors;
    std::vector<Color32> m_Colors32;
    std::vector<Vector4> m_UVs[kUVChannels];
    std::vector<std::vector<int>> m_SubMeshes{1};
    std::vector<BoneWeight> m_BoneWeights;
    std::vector<Matrix4x4> m_Bindposes;
    Bounds m_Bounds;
    bool m_Readable = true;
    bool m_Dynamic = false;
    int m_UploadCount = 0;
};

}  // namespace engine::render
