#pragma once
// Builds a graphic's mesh: vertices and triangle indices.
#include <vector>

#include "engine/ui/UIVertex.h"

namespace engine::render {
class Mesh;
}

namespace engine::ui {

class VertexHelper {
public:
    static constexpr int kMaxVertices = 65000;

    VertexHelper() = default;
    explicit VertexHelper(const UIMesh& mesh) : m_Vertices(mesh.vertices), m_Indices(mesh.indices) {}

    void Clear() {
        m_Vertices.clear();
        m_Indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(m_Vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_Indices.size()); }

    // Out-of-range indices leave the vertex untouched and return false.
    bool PopulateUIVertex(UIVertex& vertex, int i) const;
    bool SetUIVertex(const UIVertex& vertex, int i);

    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                 const Vector4& uv2, const Vector4& uv3, const Vector3& normal, const Vector4& tangent);
    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0, const Vector4& uv1,
                 const Vector3& normal, const Vector4& tangent);
    // Inline: the quad generators call these four times per graphic. Built in place: a vertex
    // built aside and copied in stalls on its own half-written copy.
    void AddVert(const Vector3& position, const Color32& color, const Vector4& uv0) {
        UIVertex& v = m_Vertices.emplace_back();  // default normal and tangent
        v.position = position;
        v.color = color;
        v.uv0 = uv0;
    }
    void AddVert(const UIVertex& v) { m_Vertices.push_back(v); }
    void AddTriangle(int idx0, int idx1, int idx2) {
        m_Indices.push_back(idx0);
        m_Indices.push_back(idx1);
        m_Indices.push_back(idx2);
    }
    // The rect quad of the canvas graphics: corners (x, y), (x, w), (z, w), (z, y) of `pos`
    // with the same corners of `uv` as uv0, then the triangles (0, 1, 2) and (2, 3, 0) after
    // the current vertices; what four AddVert and two AddTriangle calls give, in one step.
    // Each field is stored straight into place: corner arrays or a vertex built aside and
    // copied in stall on reading back their own half-written stores.
    void AddRectQuad(const Vector4& pos, const Color32& color, const Vector4& uv) {
        const int start = currentVertCount();
        auto corner = [&](float x, float y, float u, float v) {
            UIVertex& out = m_Vertices.emplace_back();  // default normal and tangent
            out.position.x = x;
            out.position.y = y;
            out.color = color;
            out.uv0.x = u;
            out.uv0.y = v;
        };
        corner(pos.x, pos.y, uv.x, uv.y);
        corner(pos.x, pos.w, uv.x, uv.w);
        corner(pos.z, pos.w, uv.z, uv.w);
        corner(pos.z, pos.y, uv.z, uv.y);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    // Four vertices and the two triangles (0, 1, 2) and (2, 3, 0) after the current ones.
    void AddUIVertexQuad(const UIVertex (&verts)[4]);
    void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
    // Replaces the content by a triangle list (three vertices per triangle).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);
    // The triangle list: one vertex per index.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // When the builder already holds a triangle list (index i names vertex i), recolours it
    // in place, which is what taking the list, recolouring it and putting it back gives;
    // false, and nothing changed, otherwise.
    bool RecolorTriangleStream(const Color32& color);

    // Fails (false, logged) when the builder holds more vertices than a mesh can take.
    bool FillMesh(UIMesh& mesh) const;
    // FillMesh, trading buffers instead of copying where the builder's fit the mesh: the
    // builder may be left holding the mesh's old content (clear it before its next use).
    bool SwapIntoMesh(UIMesh& mesh);
    // Writes positions, normals, tangents, colours, uv0 to uv3 and the triangles as one
    // sub-mesh; the same vertex limit holds (the mesh is left empty).
    bool FillMesh(render::Mesh& mesh) const;

    const std::vector<UIVertex>& vertices() const { return m_Vertices; }
    const std::vector<int>& indices() const { return m_Indices; }

private:
    std::vector<UIVertex> m_Vertices;
    std::vector<int> m_Indices;
};

}  // namespace engine::ui
