/*
 * Gives renderer components what a draw needs: a mesh, a matrix, materials and world bounds. While
 * enabled, a renderer sits in one process-wide list, in order of enabling. Mesh renderers borrow
 * the mesh of a MeshFilter on the same object; sprites and lines generate a mesh they own, and
 * rebuild it on request once a setter has marked it dirty. Bounds come from that mesh and
 * drawMatrix, so asking for them can trigger a rebuild. Particle systems simulate nothing here:
 * they record the calls made on them and a play state.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

ENGINE_ENUM_NAMES(engine::render::ShadowCastingMode, {"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3});
ENGINE_ENUM_NAMES(engine::render::SpriteDrawMode, {"Simple", 0}, {"Sliced", 1}, {"Tiled", 2});

namespace engine::render {

namespace {
// Holds raw pointers, so a renderer must leave through OnDisable before it dies. Each entry's
// m_RegistryIndex equals its position in this list.
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> s_Renderers;
    return s_Renderers;
}

// One material shared by the sprite renderers that start without any. Should it be destroyed, the
// reference reads null and the next call makes a new one.
Material* DefaultSpriteMaterial() {
    static ObjRef<Material> s_Material;
    static Material* s_Keep = nullptr;  // lives for the run
    if (Material* m = s_Material.Get()) return m;
    s_Keep = Object::Create<Material>(std::string(Shader::kDefaultSprite));
    s_Keep->set_name("Sprites-Default");
    s_Material = s_Keep;
    return s_Keep;
}

// The caller owns the mesh and destroys it in its destructor. The name is used only when a mesh is
// created, so Rebuild sets it again for a changed sprite.
Mesh* EnsureMesh(ObjRef<Mesh>& ref, const std::string& name) {
    if (Mesh* m = ref.Get()) return m;
    auto* m = Object::Create<Mesh>(name);
    m->set_hideFlags(HideFlags::HideAndDontSave);
    ref = m;
    return m;
}

using content::ReadEnabled;
}  // namespace

// Destroys only the copies made by material() and materials(); shared materials belong to others
// and are left alone.
Renderer::~Renderer() {
    for (auto& m : m_OwnMaterials)
        if (Material* own = m.Get()) Object::DestroyImmediate(own);
}

// A destroyed material comes out as null instead of being skipped, so positions still match the
// slots.
std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(m_Materials.size());
    for (const auto& m : m_Materials) out.push_back(m.Get());
    return out;
}

// Copies made earlier stay in m_OwnMaterials even when no slot uses them any more; they live until
// the renderer is destroyed.
void Renderer::set_sharedMaterials(const std::vector<Material*>& materials) {
    m_Materials.clear();
    for (Material* m : materials) m_Materials.emplace_back(m);
    SyncFirstMaterial();
}

Material* Renderer::sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials.front().Get(); }

// Replaces slot 0 only, creating it if there is none; further slots keep their materials.
void Renderer::set_sharedMaterial(Material* material) {
    if (m_Materials.empty())
        m_Materials.emplace_back(material);
    else
        m_Materials.front() = material;
    SyncFirstMaterial();
}

Material* Renderer::materialAt(int index) const {
    return index >= 0 && index < materialCount() ? m_Materials[static_cast<std::size_t>(index)].Get() : nullptr;
}

// Gives this renderer a private copy of slot 0 on the first call, so that changing it leaves other
// users of the shared material alone. With "Rock" in the slot, the first call stores "Rock
// (Instance)"; the next finds that copy in m_OwnMaterials and returns it.
Material* Renderer::material() {
    if (m_Materials.empty()) return nullptr;
    Material* shared = m_Materials.front().Get();
    if (!shared) return nullptr;
    for (const auto& own : m_OwnMaterials)
        if (own == m_Materials.front()) return shared;
    auto* copy = Object::Create<Material>(*shared);
    copy->set_name(shared->name() + " (Instance)");
    m_OwnMaterials.emplace_back(copy);
    m_Materials.front() = copy;
    SyncFirstMaterial();
    return copy;
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // The slot is taken by reference because the copy replaces it. Two slots with the same shared
    // material end up with two separate copies, and an empty slot adds null so that the indices
    // still match.
    for (auto& slot : m_Materials) {
        Material* shared = slot.Get();
        const bool own = std::find(m_OwnMaterials.begin(), m_OwnMaterials.end(), slot) != m_OwnMaterials.end();
        if (shared && !own) {
            auto* copy = Object::Create<Material>(*shared);
            copy->set_name(shared->name() + " (Instance)");
            m_OwnMaterials.emplace_back(copy);
            slot = copy;
            shared = copy;
        }
        out.push_back(shared);
    }
    SyncFirstMaterial();
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { m_PropertyBlock = Snapshot(block); }

// Clears first, so a renderer without a block hands back an empty one and not the caller's old
// values.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    block.Clear();
    if (m_PropertyBlock) block.values() = *m_PropertyBlock;
}

Matrix4x4 Renderer::drawMatrix() const { return transform()->localToWorldMatrix(); }

// Not const, because drawMesh may have to build the mesh first. Without a mesh the result is a box
// of zero size at the matrix position.
Bounds Renderer::bounds() {
    const Matrix4x4 m = drawMatrix();
    Mesh* mesh = drawMesh();
    if (!mesh) return Bounds(m.GetPosition(), Vector3::zero);
    const Bounds& local = mesh->bounds();
    // The box of the transformed box: centre moves, extents grow by the absolute axes.
    const Vector3 c = m.MultiplyPoint3x4(local.center());
    const Vector3 e = local.extents();
    Vector3 ext;
    // Absolute values keep negative matrix entries from shrinking the box. Turned 90 degrees about
    // z, extents (2, 1, 0) become (1, 2, 0).
    for (int r = 0; r < 3; ++r)
        ext[r] = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
    Bounds b;
    b.set_center(c);
    b.set_extents(ext);
    return b;
}

SortingGroup* Renderer::sortingGroup() const {
    // The cached answer holds until the generation changes or the cached group is destroyed. A
    // non-zero slot with a null reference means a destroyed group, whereas a zero slot means none
    // was found; that result is cached too, which spares ungrouped renderers the walk.
    if (m_GroupGeneration != SortingGroup::generation() || (m_Group.handle().slot != 0 && !m_Group)) {
        SortingGroup* found = nullptr;
        // Starts at the renderer's own object and goes up, so the nearest group wins; an inactive
        // or disabled one is passed over and the search goes on above it.
        for (Transform* t = transform(); t && !found; t = t->parent())
            if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g && g->isActiveAndEnabled()) found = g;
        m_Group = found;
        m_GroupGeneration = SortingGroup::generation();
    }
    return m_Group.Get();
}

// This is the live list, not a copy: enabling or disabling a renderer while looping over it
// changes it underneath the loop.
const std::vector<Renderer*>& Renderer::enabledRenderers() { return Registry(); }

void Renderer::OnEnable() {
    // An index of 0 or more means already listed; a second entry would break the match between
    // index and position.
    if (m_RegistryIndex >= 0) return;
    m_RegistryIndex = static_cast<int>(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    if (m_RegistryIndex < 0) return;
    auto& r = Registry();
    // Erasing keeps the order of enabling but shifts the later entries, so they are renumbered.
    // Taking B out of A, B, C moves C from index 2 to 1.
    r.erase(r.begin() + m_RegistryIndex);
    for (std::size_t i = static_cast<std::size_t>(m_RegistryIndex); i < r.size(); ++i) r[i]->m_RegistryIndex = static_cast<int>(i);
    m_RegistryIndex = -1;
    m_IsVisible = false;
}

void Renderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver&) {
    ReadEnabled(*this, data);
    std::string layerName;
    int layerId = m_SortingLayerID;
    if (serialized::Read(data, "m_SortingLayerName", layerName)) set_sortingLayerName(layerName);
    // Read after the name, so the id wins when the data holds both.
    if (serialized::Read(data, "m_SortingLayerID", layerId)) set_sortingLayerID(layerId);
    serialized::Read(data, "m_SortingOrder", m_SortingOrder);
    serialized::Read(data, "m_CastShadows", m_ShadowCasting);
    serialized::Read(data, "m_ReceiveShadows", m_ReceiveShadows);
}

// Mesh renderers on the same object cache the filter and its mesh; dropping both makes their next
// drawMesh look for a filter again.
MeshFilter::~MeshFilter() {
    if (!gameObject()) return;
    for (MeshRenderer* r : gameObject()->GetComponents<MeshRenderer>())
        if (r->m_Filter.Get() == this) r->m_Filter.Reset(), r->m_Mesh.Reset();
}

void MeshFilter::set_sharedMesh(Mesh* mesh) {
    m_Mesh = mesh;
    if (!gameObject()) return;
    // Updates only renderers that have already bound this filter. Others pick the mesh up when
    // their first drawMesh finds the filter.
    for (MeshRenderer* r : gameObject()->GetComponents<MeshRenderer>())
        if (r->m_Filter.Get() == this) r->m_Mesh = mesh;
}

// Tries the cached mesh, then the cached filter, then a component search. The cache stays right
// because set_sharedMesh and the filter's destructor update it. With no filter nothing is cached,
// so the search is repeated on each call.
Mesh* MeshRenderer::drawMesh() {
    if (Mesh* mesh = m_Mesh.Get()) return mesh;
    MeshFilter* filter = m_Filter.Get();
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        m_Filter = filter;
    }
    m_Mesh = filter ? filter->sharedMesh() : nullptr;
    return m_Mesh.Get();
}

// ---- skinned meshes

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    for (const auto& b : m_Bones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::set_bones(const std::vector<Transform*>& bones) {
    m_Bones.clear();
    for (Transform* b : bones) m_Bones.emplace_back(b);
}

// Writes the posed mesh into out: vertices are skinned into world space, then brought back into
// the space of this transform. Each refusal comes before out is touched. out has to be a different
// mesh from m_Mesh, whose tangents, uvs and triangles are read after out is cleared.
bool SkinnedMeshRenderer::BakeMesh(Mesh& out, bool useScale) const {
    const std::string owner = gameObject() ? gameObject()->name() : name();
    auto refuse = [&](const std::string& why) {
        Debug::LogFormat(LogType::Error, "SkinnedMeshRenderer.BakeMesh on '{0}': {1}", owner, why);
        return false;
    };
    const Mesh* mesh = m_Mesh.Get();
    if (!mesh) return refuse("no mesh");
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& weights = mesh->boneWeights();
    const auto& bindposes = mesh->bindposes();
    // Weights are either absent, which means a rigid mesh, or one entry per vertex, since the loop
    // below indexes both lists alike.
    if (!weights.empty() && weights.size() != vertices.size()) return refuse("bone weights do not match the vertices");

    // Skinning matrices: bone to world after the bind pose.
    std::vector<Matrix4x4> skin;
    if (!weights.empty()) {
        // A bone counts only together with a bind pose: 4 bones and 3 bind poses give 3 matrices,
        // and a weight on bone 3 is refused below.
        const std::size_t bones = std::min(m_Bones.size(), bindposes.size());
        skin.resize(bones);
        for (std::size_t i = 0; i < bones; ++i) {
            Transform* bone = m_Bones[i].Get();
            if (!bone) return refuse("bone " + std::to_string(i) + " is gone");
            // The right-hand matrix applies first: the bind pose takes a vertex into the bone's
            // space, then the bone's matrix takes it to the world.
            skin[i] = bone->localToWorldMatrix() * bindposes[i];
        }
        // Checks the indices once, ahead of skinning, which then uses them unchecked. A zero
        // weight may carry any index, as the skinning loop skips it too.
        for (const BoneWeight& w : weights) {
            const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k)
                if (wt[k] != 0.0f && (idx[k] < 0 || static_cast<std::size_t>(idx[k]) >= skin.size()))
                    return refuse("bone index " + std::to_string(idx[k]) + " has no bone and bind pose");
        }
    }

    const Transform* t = transform();
    const Matrix4x4 own = Matrix4x4::TRS(t->position(), t->rotation(), useScale ? Vector3::one : t->lossyScale());
    const Matrix4x4 toLocal = own.inverse();
    const Matrix4x4 rigid = t->localToWorldMatrix();
    std::vector<Vector3> outVertices(vertices.size());
    // Normals are baked only when there is one per vertex; otherwise the result has none.
    std::vector<Vector3> outNormals(normals.size() == vertices.size() ? vertices.size() : 0);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        Vector3 p, n;
        const bool hasNormal = !outNormals.empty();
        if (weights.empty()) {
            p = rigid.MultiplyPoint3x4(vertices[v]);
            if (hasNormal) n = rigid.MultiplyVector(normals[v]);
        } else {
            const BoneWeight& w = weights[v];
            const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                if (wt[k] == 0.0f) continue;
                const Matrix4x4& m = skin[static_cast<std::size_t>(idx[k])];
                // Weights are used as given, without scaling their sum to 1. If two bones place
                // the vertex at x = 0 and x = 4 with weights 0.75 and 0.25, it lands at x = 1.
                p += m.MultiplyPoint3x4(vertices[v]) * wt[k];
                if (hasNormal) n += m.MultiplyVector(normals[v]) * wt[k];
            }
        }
        outVertices[v] = toLocal.MultiplyPoint3x4(p);
        // Blending and matrix scale change a normal's length, so it is made unit length last.
        if (hasNormal) outNormals[v] = toLocal.MultiplyVector(n).normalized();
    }
    out.Clear(false);
    out.set_vertices(std::move(outVertices));
    out.set_normals(std::move(outNormals));
    out.set_tangents(mesh->tangents());
    if (mesh->hasColors()) out.set_colors32(mesh->colors32());
    for (int c = 0; c < Mesh::kUVChannels; ++c) out.SetUVs(c, mesh->GetUVs(c));
    // The count is set first so that each sub-mesh exists before its triangles are stored.
    out.set_subMeshCount(mesh->subMeshCount());
    for (int s = 0; s < mesh->subMeshCount(); ++s) out.SetTriangles(mesh->GetTriangles(s), s, false);
    out.RecalculateBounds();
    return true;
}

// ---- sprites

SpriteRenderer::~SpriteRenderer() {
    if (Mesh* m = m_Mesh.Get()) Object::DestroyImmediate(m);
}

// Fills in the default only when there are no slots at all; a slot explicitly holding null is left
// as it is.
void SpriteRenderer::Awake() {
    if (materialCount() == 0) set_sharedMaterial(DefaultSpriteMaterial());
}

void SpriteRenderer::set_sprite(Sprite* sprite) {
    m_Sprite = sprite;
    // In Simple mode the size follows the sprite; sliced and tiled sprites keep the size they were
    // given.
    if (sprite && m_DrawMode == SpriteDrawMode::Simple) m_Size = sprite->size();
    m_Dirty = true;
}
// Like the setters below, this only marks the mesh dirty, so several changes in a row cost one
// rebuild at the next drawMesh.
void SpriteRenderer::set_color(const Color& c) { m_Color = c, m_Dirty = true; }
void SpriteRenderer::set_flipX(bool v) { m_FlipX = v, m_Dirty = true; }
void SpriteRenderer::set_flipY(bool v) { m_FlipY = v, m_Dirty = true; }
void SpriteRenderer::set_drawMode(SpriteDrawMode mode) { m_DrawMode = mode, m_Dirty = true; }
void SpriteRenderer::set_size(const Vector2& size) { m_Size = size, m_Dirty = true; }

// The sprite test has to come first, because Rebuild reads from the sprite without checking it.
Mesh* SpriteRenderer::drawMesh() {
    if (!m_Sprite.Get()) return nullptr;
    if (m_Dirty || !m_Mesh.Get()) Rebuild();
    return m_Mesh.Get();
}

namespace {
// One axis of a sliced or tiled sprite: (from, to) in units and the matching uvs.
struct Span {
    float p0, p1, u0, u1;
};

// Borders at both ends, the inside stretched (sliced) or repeated (tiled) over the rest.
std::vector<Span> AxisSpans(float size, float border0, float border1, float inner, float uvMin, float uvIn0, float uvIn1,
                            float uvMax, bool tiled) {
    std::vector<Span> spans;
    const float total = border0 + border1;
    float b0 = border0, b1 = border1;
    // Both shrink in proportion: borders 2 and 4 on a size of 3 become 1 and 2, leaving no middle.
    // Their uvs stay whole, so the border image is squashed, not cut.
    if (total > size && total > 0) b0 = size * border0 / total, b1 = size * border1 / total;  // borders shrink to fit
    const float start = -size * 0.5f;
    if (b0 > 0) spans.push_back({start, start + b0, uvMin, uvIn0});
    const float mid0 = start + b0, mid1 = start + size - b1;
    if (mid1 > mid0) {
        // An inner length of 0 or less cannot advance the tiling loop, so it gets a single
        // stretched span.
        if (!tiled || inner <= 0) {
            spans.push_back({mid0, mid1, uvIn0, uvIn1});
        } else {
            for (float p = mid0; p < mid1 - 1e-6f;) {
                const float end = std::min(p + inner, mid1);
                // The last tile is cut along with its uvs: a middle of 5 with tiles of 2 gives
                // lengths 2, 2 and 1, the last using half of the uv range. The small tolerance in
                // the loop avoids a sliver left by rounding.
                spans.push_back({p, end, uvIn0, uvIn0 + (uvIn1 - uvIn0) * (end - p) / inner});
                p = end;
                if (spans.size() > 4096) break;  // a tiny tile on a huge size stays bounded
            }
        }
    }
    if (b1 > 0) spans.push_back({start + size - b1, start + size, uvIn1, uvMax});
    return spans;
}
}  // namespace

void SpriteRenderer::Rebuild() {
    m_Dirty = false;
    Sprite* sprite = m_Sprite.Get();
    Mesh* mesh = EnsureMesh(m_Mesh, sprite ? sprite->name() : std::string("Sprite"));
    mesh->set_name(sprite ? sprite->name() : std::string("Sprite"));
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    const float fx = m_FlipX ? -1.0f : 1.0f, fy = m_FlipY ? -1.0f : 1.0f;
    if (m_DrawMode == SpriteDrawMode::Simple) {
        for (const Vector2& v : sprite->vertices()) vertices.emplace_back(v.x * fx, v.y * fy, 0.0f);
        uvs = sprite->uv();
        for (std::uint16_t i : sprite->triangles()) triangles.push_back(i);
    } else {
        const float ppu = sprite->pixelsPerUnit();
        const Vector4 border = sprite->border() / ppu;
        const Vector4 outer = sprite->outerUV(), inner = sprite->innerUV();
        // Natural size of the middle part in units: 32 pixels at 16 per unit with borders of 4
        // pixels give 2 - 0.25 - 0.25 = 1.5.
        const Vector2 innerSize((sprite->rect().width() / ppu) - border.x - border.z, (sprite->rect().height() / ppu) - border.y - border.w);
        const bool tiled = m_DrawMode == SpriteDrawMode::Tiled;
        const auto xs = AxisSpans(m_Size.x, border.x, border.z, innerSize.x, outer.x, inner.x, inner.z, outer.z, tiled);
        const auto ys = AxisSpans(m_Size.y, border.y, border.w, innerSize.y, outer.y, inner.y, inner.w, outer.w, tiled);
        // One quad per pair of spans, so a sliced sprite with four borders and room between them
        // has 9 quads and 36 vertices. Quads share no vertices, since neighbouring tiles need
        // different uvs at the same point.
        for (const Span& y : ys)
            for (const Span& x : xs) {
                const int base = static_cast<int>(vertices.size());
                vertices.emplace_back(x.p0 * fx, y.p0 * fy, 0.0f);
                vertices.emplace_back(x.p0 * fx, y.p1 * fy, 0.0f);
                vertices.emplace_back(x.p1 * fx, y.p1 * fy, 0.0f);
                vertices.emplace_back(x.p1 * fx, y.p0 * fy, 0.0f);
                uvs.emplace_back(x.u0, y.u0);
                uvs.emplace_back(x.u0, y.u1);
                uvs.emplace_back(x.u1, y.u1);
                uvs.emplace_back(x.u1, y.u0);
                for (int i : {0, 1, 2, 2, 3, 0}) triangles.push_back(base + i);
            }
    }
    // Taken before the list is moved away, because the colour list needs one entry per vertex.
    const std::size_t n = vertices.size();
    mesh->Clear(false);
    mesh->set_vertices(std::move(vertices));
    mesh->SetUVs(0, uvs);
    mesh->set_colors(std::vector<Color>(n, m_Color));
    mesh->SetTriangles(std::move(triangles), 0);
}

void SpriteRenderer::Deserialize(const nlohmann::json& data, const content::TemplateResolver& resolver) {
    Renderer::Deserialize(data, resolver);
    serialized::Read(data, "m_Color", m_Color);
    serialized::Read(data, "m_DrawMode", m_DrawMode);
    serialized::Read(data, "m_Size", m_Size);
    serialized::Read(data, "m_FlipX", m_FlipX);
    serialized::Read(data, "m_FlipY", m_FlipY);
    // The fields were filled without their setters, so the mesh has to be marked by hand.
    m_Dirty = true;
}

// ---- lines

LineRenderer::~LineRenderer() {
    if (Mesh* m = m_Mesh.Get()) Object::DestroyImmediate(m);
}

// A negative count becomes 0. Shrinking drops points from the end, and earlier points are kept.
void LineRenderer::set_positionCount(int count) {
    m_Positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    m_Dirty = true;
}

// Does not grow the line; the count has to be set first.
bool LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogFormat(LogType::Error, "LineRenderer.SetPosition on '{0}': index {1} out of range (count {2})",
                         gameObject() ? gameObject()->name() : name(), index, positionCount());
        return false;
    }
    m_Positions[static_cast<std::size_t>(index)] = position;
    m_Dirty = true;
    return true;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? m_Positions[static_cast<std::size_t>(index)] : Vector3::zero;
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    m_Positions = std::move(positions);
    m_Dirty = true;
}

// World-space points already are final positions, so the transform must not be applied again when
// drawing or computing bounds.
Matrix4x4 LineRenderer::drawMatrix() const { return m_UseWorldSpace ? Matrix4x4::identity : transform()->localToWorldMatrix(); }

// Builds a ribbon with two vertices per point, one on each side of the line, and keeps it until a
// change marks it dirty. Fewer than two points give no mesh.
Mesh* LineRenderer::drawMesh() {
    if (m_Positions.size() < 2) return nullptr;
    if (!m_Dirty && m_Mesh.Get()) return m_Mesh.Get();
    m_Dirty = false;
    Mesh* mesh = EnsureMesh(m_Mesh, "Line");
    std::vector<Vector3> points = m_Positions;
    // Closes the loop by repeating the first point: 3 points become 4, hence 3 segments and 6
    // triangles.
    if (m_Loop) points.push_back(points.front());
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).magnitude();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> triangles;
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += (points[i] - points[i - 1]).magnitude();
        // Share of the length covered so far, driving width and colour. If the points all coincide
        // the length is 0, and t stays 0 instead of dividing by it.
        const float t = length > 0 ? along / length : 0.0f;
        // The last point has no next one and takes the direction of the segment that leads to it.
        const Vector3 dir = (i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1]);
        Vector3 side = Vector3::Cross(dir, Vector3::forward).normalized();
        // The cross product vanishes for a segment along z or between equal points; a fixed side
        // keeps the ribbon from collapsing there.
        if (side == Vector3::zero) side = Vector3::right;
        // With widths 1 to 3 and a multiplier of 2, the middle of the line (t = 0.5) has a half
        // width of 2.
        const float half = 0.5f * m_WidthMultiplier * (m_StartWidth + (m_EndWidth - m_StartWidth) * t);
        vertices.push_back(points[i] - side * half);
        vertices.push_back(points[i] + side * half);
        const float u = m_TextureMode == LineTextureMode::Stretch ? t
                        : m_TextureMode == LineTextureMode::Tile ? along
                                                                 : static_cast<float>(i);
        uvs.emplace_back(u, 0.0f);
        uvs.emplace_back(u, 1.0f);
        const Color c = Color::Lerp(m_StartColor, m_EndColor, t);
        colors.push_back(c);
        colors.push_back(c);
        if (i > 0) {
            // First vertex of the previous point: for i = 2 it is 2, giving triangles 2, 3, 5 and
            // 5, 4, 2.
            const int b = static_cast<int>(2 * (i - 1));
            for (int k : {0, 1, 3, 3, 2, 0}) triangles.push_back(b + k);
        }
    }
    mesh->Clear(false);
    mesh->set_vertices(std::move(vertices));
    mesh->SetUVs(0, uvs);
    mesh->set_colors(std::move(colors));
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
}

// ---- particle systems

void ParticleSystem::Apply(Call call, bool withChildren) {
    m_Calls.push_back({call, withChildren});
    switch (call) {
        case Call::Play: m_State = State::Playing; break;
        case Call::Stop: m_State = State::Stopped; break;
        case Call::Pause: m_State = State::Paused; break;
        // Simulate leaves the system paused, not playing.
        case Call::Simulate: m_State = State::Paused; break;
        case Call::Clear: break;
    }
    if (!withChildren || !gameObject()) return;
    // The search covers deeper descendants and this system itself, hence the test for this.
    // Children are recorded directly with the flag off, not through Apply, so a nested one gets a
    // single entry.
    for (ParticleSystem* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) {
            child->m_Calls.push_back({call, false});
            child->m_State = m_State;
        }
}

void ParticleSystem::Play(bool withChildren) { Apply(Call::Play, withChildren); }
void ParticleSystem::Stop(bool withChildren) { Apply(Call::Stop, withChildren); }
void ParticleSystem::Pause(bool withChildren) { Apply(Call::Pause, withChildren); }
void ParticleSystem::Clear(bool withChildren) { Apply(Call::Clear, withChildren); }
// The time argument is ignored; only the call is recorded.
void ParticleSystem::Simulate(float, bool withChildren) { Apply(Call::Simulate, withChildren); }

void ParticleSystem::OnEnable() {
    // Leaves the children out, as each has its own OnEnable and setting. A system that is already
    // playing records no second Play.
    if (m_PlayOnAwake && !isPlaying()) Apply(Call::Play, false);
}

void ParticleSystem::Deserialize(const nlohmann::json& data, const content::TemplateResolver&) {
    ReadEnabled(*this, data);
    serialized::Read(data, "m_PlayOnAwake", m_PlayOnAwake);
}

}  // namespace engine::render
