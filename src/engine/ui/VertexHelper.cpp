/*
 * Collects UI vertices and triangle indices in two vectors and delivers them to a mesh by copying,
 * by swapping buffers or by refilling a render mesh in place. Indices count from the builder's
 * first vertex and are stored unchecked. The ways out to a mesh share one vertex limit; at the
 * limit they log an error and leave the target mesh empty.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"

namespace engine::ui {

bool VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
    if (i < 0 || i >= currentVertCount()) return false;
    vertex = m_Vertices[static_cast<std::size_t>(i)];
    return true;
}

bool VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i < 0 || i >= currentVertCount()) return false;
    m_Vertices[static_cast<std::size_t>(i)] = vertex;
    return true;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                           const Vector4& uv2, const Vector4& uv3, const Vector3& normal, const Vector4& tangent) {
    UIVertex& v = m_Vertices.emplace_back();
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    v.uv2 = uv2;
    v.uv3 = uv3;
    v.normal = normal;
    v.tangent = tangent;
}

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                           const Vector3& normal, const Vector4& tangent) {
    AddVert(position, color, uv0, uv1, Vector4(), Vector4(), normal, tangent);
}


void VertexHelper::AddUIVertexQuad(const UIVertex (&verts)[4]) {
    // Taken before the vertices go in, so the triangles name the new quad: with 8 vertices held
    // they are (8, 9, 10) and (10, 11, 8).
    const int start = currentVertCount();
    for (const UIVertex& v : verts) m_Vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
    // The indices are appended without an offset, so the caller must number them for the whole
    // builder: with 4 vertices held, a triangle on the first three new ones is 4, 5, 6.
    m_Vertices.insert(m_Vertices.end(), verts.begin(), verts.end());
    m_Indices.insert(m_Indices.end(), indices.begin(), indices.end());
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
    m_Vertices = verts;
    // Index i names vertex i, the layout that RecolorTriangleStream looks for.
    m_Indices.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) m_Indices[i] = static_cast<int>(i);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(m_Indices.size());
    for (int i : m_Indices)
        if (i >= 0 && i < currentVertCount()) stream.push_back(m_Vertices[static_cast<std::size_t>(i)]);
}

bool VertexHelper::RecolorTriangleStream(const Color32& color) {
    // Both tests finish before the first write, so a refusal leaves the colours alone. A
    // shared-corner quad fails at once, with 6 indices against 4 vertices.
    if (m_Indices.size() != m_Vertices.size()) return false;
    for (std::size_t i = 0; i < m_Indices.size(); ++i)
        if (m_Indices[i] != static_cast<int>(i)) return false;
    for (UIVertex& v : m_Vertices) v.color = color;
    return true;
}

bool VertexHelper::FillMesh(UIMesh& mesh) const {
    mesh.Clear();
    // A count of exactly kMaxVertices is refused too; 64999 is the most that passes.
    if (currentVertCount() >= kMaxVertices) {
        Debug::LogError("Mesh can not have more than 65000 vertices");
        return false;
    }
    mesh.vertices = m_Vertices;
    mesh.indices = m_Indices;
    return true;
}

bool VertexHelper::SwapIntoMesh(UIMesh& mesh) {
    // A buffer grown for a bigger mesh is copied from, not handed over: each mesh keeps
    // storage near its own size.
    auto fits = [](const auto& v) { return v.capacity() <= 2 * v.size() + 16; };
    // With 100 elements a capacity of up to 216 still counts as fitting. Both vectors must pass,
    // otherwise everything is copied.
    if (currentVertCount() >= kMaxVertices || !fits(m_Vertices) || !fits(m_Indices))
        return FillMesh(mesh);  // over the limit it clears the mesh and logs
    mesh.vertices.swap(m_Vertices);
    mesh.indices.swap(m_Indices);
    return true;
}

bool VertexHelper::FillMesh(render::Mesh& mesh) const {
    if (currentVertCount() >= kMaxVertices) {
        mesh.Clear(false);
        Debug::LogError("Mesh can not have more than 65000 vertices");
        return false;
    }
    // Into the mesh's own buffers: a mesh refilled every frame reuses them.
    mesh.RefillVertexStreams(m_Vertices.size(), [this](std::size_t i, Vector3& position, Vector3& normal, Vector4& tangent,
                                                       Color32& color, Vector4& uv0, Vector4& uv1, Vector4& uv2, Vector4& uv3) {
        const UIVertex& v = m_Vertices[i];
        position = v.position;
        normal = v.normal;
        tangent = v.tangent;
        color = v.color;
        uv0 = v.uv0, uv1 = v.uv1, uv2 = v.uv2, uv3 = v.uv3;
    });
    // The sub-mesh must exist before triangles are assigned to index 0. The result is that of
    // AssignTriangles, so a false from there comes without this method's log line.
    mesh.set_subMeshCount(1);
    return mesh.AssignTriangles(m_Indices, 0);
}

}  // namespace engine::ui
