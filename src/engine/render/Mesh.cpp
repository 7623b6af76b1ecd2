/*
 * Keeps a mesh's vertex streams and sub-mesh index lists in plain vectors and derives bounds,
 * normals and converted copies from them. SetTriangles, AssignTriangles and set_triangles all pass
 * through CheckTriangles, which compares each index with the current vertex count, so the vertices
 * have to be set before the triangles. That check happens only when a list is stored: a caller
 * that later shrinks the vertices must set the lists again before RecalculateNormals, which
 * indexes without checking.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Debug.h"

namespace engine::render {

// At most one of the two colour stores holds data, since filling one clears the other. The float
// store is returned as it is when it has data or when both are empty; otherwise the 8-bit store is
// converted into a new vector.
std::vector<Color> Mesh::colors() const {
    if (!m_Colors.empty() || m_Colors32.empty()) return m_Colors;
    std::vector<Color> out;
    out.reserve(m_Colors32.size());
    for (const Color32& c : m_Colors32) out.push_back(static_cast<Color>(c));
    return out;
}

std::vector<Color32> Mesh::colors32() const {
    if (!m_Colors32.empty() || m_Colors.empty()) return m_Colors32;
    std::vector<Color32> out;
    out.reserve(m_Colors.size());
    for (const Color& c : m_Colors) out.push_back(static_cast<Color32>(c));
    return out;
}

bool Mesh::SetUVs(int channel, std::vector<Vector4> uvs) {
    if (channel < 0 || channel >= kUVChannels) {
        Debug::LogFormat(LogType::Error, "Mesh.SetUVs: mesh '{0}' has no uv channel {1}", name(), channel);
        return false;
    }
    m_UVs[channel] = std::move(uvs);
    return true;
}

// Pads each pair with zeros, so (0.5, 1) is stored as (0.5, 1, 0, 0), and leaves the channel check
// to the four-float overload.
bool Mesh::SetUVs(int channel, const std::vector<Vector2>& uvs) {
    std::vector<Vector4> wide;
    wide.reserve(uvs.size());
    for (const Vector2& v : uvs) wide.emplace_back(v.x, v.y, 0.0f, 0.0f);
    return SetUVs(channel, std::move(wide));
}

const std::vector<Vector4>& Mesh::GetUVs(int channel) const {
    // A static empty vector gives the returned reference something that outlives the call when the
    // channel is out of range.
    static const std::vector<Vector4> s_None;
    return channel >= 0 && channel < kUVChannels ? m_UVs[channel] : s_None;
}

std::vector<Vector2> Mesh::uv() const {
    std::vector<Vector2> out;
    out.reserve(m_UVs[0].size());
    for (const Vector4& v : m_UVs[0]) out.emplace_back(v.x, v.y);
    return out;
}

// A negative count acts as zero. With zero sub-meshes SetTriangles refuses every index until the
// count is raised again.
void Mesh::set_subMeshCount(int count) { m_SubMeshes.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

// Runs before anything is stored, so a refused list leaves the sub-mesh as it was. An empty list
// passes, because 0 % 3 is 0; seven indices are refused, because 7 % 3 is 1.
bool Mesh::CheckTriangles(std::span<const int> triangles, int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogFormat(LogType::Error, "Mesh.SetTriangles: mesh '{0}' has no sub-mesh {1} (it has {2})", name(), subMesh, subMeshCount());
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogFormat(LogType::Error, "Mesh.SetTriangles: mesh '{0}': {1} indices are not whole triangles", name(), triangles.size());
        return false;
    }
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogFormat(LogType::Error, "Mesh.SetTriangles: mesh '{0}': index {1} names no vertex (it has {2})", name(), i,
                             vertexCount());
            return false;
        }
    return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh, bool calculateBounds) {
    if (!CheckTriangles(triangles, subMesh)) return false;
    m_SubMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    if (calculateBounds) RecalculateBounds();
    return true;
}

bool Mesh::AssignTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
    if (!CheckTriangles(triangles, subMesh)) return false;
    // The span must not view this same sub-mesh's buffer, because assign may not read from the
    // vector it is writing.
    m_SubMeshes[static_cast<std::size_t>(subMesh)].assign(triangles.begin(), triangles.end());
    if (calculateBounds) RecalculateBounds();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> s_None;
    return subMesh >= 0 && subMesh < subMeshCount() ? m_SubMeshes[static_cast<std::size_t>(subMesh)] : s_None;
}

int Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : m_SubMeshes) n += s.size();
    return static_cast<int>(n);
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& s : m_SubMeshes) out.insert(out.end(), s.begin(), s.end());
    return out;
}

// Moves the old lists aside and moves them back if the new list is refused, so a failed call
// changes nothing.
bool Mesh::set_triangles(std::vector<int> triangles) {
    const int previous = subMeshCount();
    std::vector<std::vector<int>> kept = std::move(m_SubMeshes);
    // CheckTriangles refuses sub-mesh 0 unless it exists, so one empty sub-mesh is made first.
    m_SubMeshes.assign(1, {});
    if (SetTriangles(std::move(triangles), 0)) return true;
    m_SubMeshes = std::move(kept);
    (void)previous;
    return false;
}

void Mesh::RecalculateBounds() {
    if (m_Vertices.empty()) {
        m_Bounds = Bounds();
        return;
    }
    // Starting from the first vertex rather than the origin keeps the box tight: x values 2 and 5
    // give 2 to 5, not 0 to 5.
    Vector3 lo = m_Vertices[0], hi = m_Vertices[0];
    for (const Vector3& v : m_Vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
    m_Bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(m_Vertices.size());
    for (const auto& tris : m_SubMeshes)
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3& a = m_Vertices[static_cast<std::size_t>(tris[i])];
            const Vector3& b = m_Vertices[static_cast<std::size_t>(tris[i + 1])];
            const Vector3& c = m_Vertices[static_cast<std::size_t>(tris[i + 2])];
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger triangles weigh more in the sum. Swapping two corners flips its sign.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            for (std::size_t k = 0; k < 3; ++k) normals[static_cast<std::size_t>(tris[i + k])] += n;
        }
    for (Vector3& n : normals) n = n.normalized();
    m_Normals = std::move(normals);
}

// Bind poses, the readable and dynamic flags and the upload count survive. With keepVertexLayout
// the number of sub-meshes survives too, each one emptied; without it a single empty sub-mesh is
// left.
void Mesh::Clear(bool keepVertexLayout) {
    m_Vertices.clear();
    m_Normals.clear();
    m_Tangents.clear();
    m_Colors.clear();
    m_Colors32.clear();
    for (auto& uv : m_UVs) uv.clear();
    if (keepVertexLayout)
        for (auto& s : m_SubMeshes) s.clear();
    else
        m_SubMeshes.assign(1, {});
    m_BoneWeights.clear();
    m_Bounds = Bounds();
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    ++m_UploadCount;
    if (markNoLongerReadable) m_Readable = false;
}

}  // namespace engine::render
