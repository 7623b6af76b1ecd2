/*
 * Keeps a grid of locked and unlocked cells and draws a textured quad over the locked ones for
 * each game camera. Awake builds the region lookup, the grid and the quad, then unlocks the
 * starting regions without a fade. A later Unlock only changes cell states and collects dirty
 * cells; EndOfFrame turns those into new sprite indices and starts the fade, and
 * BeginCameraRendering draws what lies in view. Each cell keeps its previous index beside the
 * current one, so that the material can be given both. Refreshing and drawing wait for m_Created,
 * which Awake sets last.
 */
#include "environment/fogofwar/FogManager.h"

#include "environment/Serialized.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace CV {

namespace {
using Handler = engine::Delegate<void(engine::render::ScriptableRenderContext&, engine::render::Camera*)>;
}

engine::render::Sprite* FogManager::SpriteSet::GetSprite() const {
    if (m_Sprites.empty()) return nullptr;
    if (m_Sprites.size() < 2) return m_Sprites[0].Get();
    return m_Sprites[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Sprites.size())))].Get();
}

void FogManager::Awake() {
    for (const Fog& fog : m_Fogs) {
        if (!m_FogCells.emplace(fog.id, fog.cells).second)
            engine::Debug::LogFormat(engine::LogType::Warning, "FogManager on {0}: region {1} is listed more than once; the first is used.",
                                     gameObject()->name(), fog.id);
    }
    // A negative size counts as 0, since it would turn into a huge number when converted to
    // size_t.
    const int w = std::max(0, m_Rect.width());
    const int h = std::max(0, m_Rect.height());
    m_Cells.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Cell{});

    const float cw = m_CellSize.x, ch = m_CellSize.y;
    auto* mesh = engine::Object::Create<engine::render::Mesh>("FogCellMesh");
    // The quad lies flat and centred on its origin, so an instance needs only a translation to its
    // cell's centre. The cell size is baked in here.
    mesh->set_vertices({{-cw / 2, 0, -ch / 2}, {-cw / 2, 0, ch / 2}, {cw / 2, 0, ch / 2}, {cw / 2, 0, -ch / 2}});
    mesh->SetUVs(0, std::vector<engine::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->UploadMeshData(true);
    m_Mesh = mesh;

    for (int id : m_InitializeIds) Unlock(id);
    // Flushing makes the previous index equal the current one, so nothing is left to fade. Cells
    // that weren't touched keep index 0, the value for a locked cell without clear neighbours.
    RefreshDirtyCells(true);
    m_Created = true;
}

void FogManager::OnEnable() {
    // The view corners are tested against the height the object has at this moment.
    m_Plane = engine::Plane(engine::Vector3::up, transform()->position());
    if (!m_Subscribed) {
        engine::render::RenderPipeline::beginCameraRendering().Add(Handler::Bind(this, &FogManager::BeginCameraRendering));
        m_Subscribed = true;
    }
    if (engine::Player* player = engine::Player::Current(); player && !player->HasStep(m_Step))
        m_Step = player->AddStep(engine::PlayerPhase::EndOfFrame, "FogManager", [ref = engine::ObjRef<FogManager>(this)] {
            // The step holds a reference and not a bare this, so a call after the object is gone
            // finds null.
            if (FogManager* self = ref.Get()) self->EndOfFrame();
        });
}

void FogManager::OnDisable() {
    if (m_Subscribed) {
        // Bound to the same object and method as in OnEnable, so that it matches the handler added
        // there.
        engine::render::RenderPipeline::beginCameraRendering().Remove(Handler::Bind(this, &FogManager::BeginCameraRendering));
        m_Subscribed = false;
    }
    if (engine::Player* player = engine::Player::Current()) player->RemoveStep(m_Step);
    m_Step = 0;
}

// The quad was created by Awake and is destroyed here; the material is a loaded asset and is left
// alone.
void FogManager::OnDestroy() {
    if (m_Mesh) engine::Object::Destroy(m_Mesh.Get());
    m_Mesh = {};
}

FogManager::Cell* FogManager::At(int x, int y) {
    if (!Inside(x, y)) return nullptr;
    const auto col = static_cast<std::size_t>(x - m_Rect.x());
    const auto row = static_cast<std::size_t>(y - m_Rect.y());
    // Rows are stored one after another, counted from the rectangle's corner. With the default
    // rectangle, cell (0, 0) has column 200 and row 200, so its index is 200 * 400 + 200 = 80200.
    return &m_Cells[row * static_cast<std::size_t>(m_Rect.width()) + col];
}

// The cast is sound because At changes no member; it only works out an address.
const FogManager::Cell* FogManager::CellAt(int x, int y) const { return const_cast<FogManager*>(this)->At(x, y); }

// Neighbours outside the grid count as locked.
bool FogManager::Clear(int x, int y) const {
    const Cell* c = CellAt(x, y);
    return c && c->state;
}

void FogManager::MarkDirty(int x, int y) {
    // Neighbours beyond the edge are dropped here, and the set merges cells marked more than once.
    if (Inside(x, y)) m_DirtyCells.emplace(x, y);
}

void FogManager::Unlock(int id) {
    if (m_UnlockIds.count(id)) return;
    // The id is recorded before the lookup, so one without a region is skipped from then on too.
    // Awake therefore has to fill m_FogCells before the first call.
    m_UnlockIds.insert(id);
    auto it = m_FogCells.find(id);
    if (it == m_FogCells.end()) return;
    for (const engine::Vector2Int& p : it->second) {
        Cell* cell = At(p.x, p.y);
        if (!cell) continue;
        cell->state = true;
        // A locked cell picks its sprite from its eight neighbours, so one unlocked cell can
        // change the whole 3 by 3 block around it.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) MarkDirty(p.x + dx, p.y + dy);
    }
}

void FogManager::Unlock1() {
    Unlock(1);
    // Forces a refresh and a fade even when region 1 was already unlocked and no cell is dirty.
    m_Dirty = true;
}

void FogManager::RefreshDirtyCells(bool flush) {
    for (const auto& [x, y] : m_DirtyCells) {
        Cell* cell = At(x, y);
        if (!cell) continue;
        // Unlocked cells take 1, which IndexFromNeighbours never returns, so a cell unlocked while
        // at index 0 goes from 0 to 1 and counts as changed. A locked cell with only its upper
        // neighbour clear gets 2.
        const int index = cell->state ? 1 : IndexFromNeighbours(x, y, [this](int cx, int cy) { return Clear(cx, cy); });
        cell->set_index(index);
        if (flush) cell->lastIndex = index;
    }
    m_DirtyCells.clear();
}

void FogManager::StartFade() {
    const auto& keys = m_AnimCurve.keys();
    // The last key's time is the length of the fade, 2 seconds by default. Without a positive
    // length no fade starts and the new sprites show at once.
    if (keys.empty() || !(keys.back().time > 0)) return;
    m_IsInAnim = true;
    m_AnimEndTime = engine::Time::time() + keys.back().time;
    if (m_Material) m_Material->EnableKeyword("_FOG_ANIMATION");
}

void FogManager::EndFade() {
    m_IsInAnim = false;
    if (m_Material) m_Material->DisableKeyword("_FOG_ANIMATION");
}

void FogManager::EndOfFrame() {
    // However many regions are unlocked during a frame, they share one refresh and one fade.
    if (!m_Created || (m_DirtyCells.empty() && !m_Dirty)) return;
    m_Dirty = false;
    RefreshDirtyCells(false);
    StartFade();
}

engine::Vector4 FogManager::SpriteRect(int index) {
    const engine::render::Sprite* sprite = index >= 0 && index < static_cast<int>(m_Sprites.size())
                                               ? m_Sprites[static_cast<std::size_t>(index)].GetSprite()
                                               : nullptr;
    const engine::render::Texture2D* texture = sprite ? sprite->texture() : nullptr;
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        // One flag serves all sprite sets, so only the first failure is logged; this runs for each
        // drawn cell and would flood the log.
        if (!m_SpriteLogged)
            engine::Debug::LogFormat(engine::LogType::Warning, "FogManager on {0}: sprite set {1} gives no sprite with a texture; its cells use an empty rectangle.",
                                     gameObject()->name(), index);
        m_SpriteLogged = true;
        return engine::Vector4(0, 0, 0, 0);
    }
    const engine::Rect r = sprite->rect();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // Offset first, then size, as fractions of the texture: a sprite at x 256 and 128 wide in a
    // 1024 wide texture gives 0.25 and 0.125.
    return engine::Vector4(r.xMin() / tw, r.yMin() / th, r.width() / tw, r.height() / th);
}

void FogManager::BeginCameraRendering(engine::render::ScriptableRenderContext&, engine::render::Camera* camera) {
    if (!camera || camera->cameraType() != engine::render::CameraType::Game || !m_Created) return;
    m_MatrixQueue.clear();
    m_RectQueue.clear();
    m_LastRectQueue.clear();
    const float cw = m_CellSize.x, ch = m_CellSize.y;
    // The bounds below divide by both sizes. Written as a negated test, this also catches NaN.
    if (!(cw > 0) || !(ch > 0)) {
        if (!m_CellSizeLogged)
            engine::Debug::LogFormat(engine::LogType::Warning, "FogManager on {0}: the cell size is not above 0; no fog is drawn.", gameObject()->name());
        m_CellSizeLogged = true;
        return;
    }

    // The view's corners on the fog plane, measured from the object where the cells are drawn.
    const engine::Vector3 origin = transform()->position();
    float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
    const engine::Vector3 corners[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    for (const engine::Vector3& c : corners) {
        const engine::Ray ray = camera->ViewportPointToRay(c);
        float enter = 0;
        const engine::Vector3 hit = m_Plane.Raycast(ray, enter) ? ray.GetPoint(enter) : engine::Vector3::zero;
        minX = std::min(minX, hit.x - origin.x);
        maxX = std::max(maxX, hit.x - origin.x);
        minZ = std::min(minZ, hit.z - origin.z);
        maxZ = std::max(maxZ, hit.z - origin.z);
    }
    // Clamped to the grid in floating point first: a ray near the horizon lands far away.
    auto clampTo = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))); };
    // Rounding outwards keeps cells that are partly in view, and the upper bound is exclusive.
    // With a width of 1, a view from -3.2 to 4.1 gives -4 and 5, so columns -4 to 4 are visited.
    const int x0 = clampTo(std::floor(static_cast<double>(minX) / cw), m_Rect.xMin(), m_Rect.xMax());
    const int y0 = clampTo(std::floor(static_cast<double>(minZ) / ch), m_Rect.yMin(), m_Rect.yMax());
    const int x1 = clampTo(std::ceil(static_cast<double>(maxX) / cw), m_Rect.xMin(), m_Rect.xMax());
    const int y1 = clampTo(std::ceil(static_cast<double>(maxZ) / ch), m_Rect.yMin(), m_Rect.yMax());

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Cell* cell = CellAt(x, y);
            if (!cell) continue;
            // A clear cell needs no quad, except during a fade when its index differs from the
            // previous one, so that its fog can fade out.
            if (cell->state && !(m_IsInAnim && cell->index() != cell->lastIndex)) continue;
            // The half step leads to the cell's centre: with the origin at x 10 and a width of 2,
            // cell 3 lies at 10 + 3.5 * 2 = 17 and covers 16 to 18.
            m_MatrixQueue.push_back(engine::Matrix4x4::Translate(
                engine::Vector3(origin.x + (static_cast<float>(x) + 0.5f) * cw, origin.y, origin.z + (static_cast<float>(y) + 0.5f) * ch)));
            // The three queues grow together, so one position describes the same cell in each of
            // them.
            m_RectQueue.push_back(SpriteRect(cell->index()));
            m_LastRectQueue.push_back(SpriteRect(cell->lastIndex));
        }
    }
    if (m_MatrixQueue.empty()) return;

    if (m_IsInAnim) {
        // Time left, not time passed, so the curve is read backwards: the default one goes from 1
        // at the start of the fade to -1 at its end. On overrun the fade ends here, and the cells
        // queued above are still drawn this once.
        float r = m_AnimEndTime - engine::Time::time();
        if (r < 0) {
            EndFade();
            r = 0;
        }
        m_Block.SetFloat("_AnimDuration", m_AnimCurve.Evaluate(r));
    }
    const std::size_t total = m_MatrixQueue.size();
    // m_Batch has room for kMaxInstances matrices, so longer queues are split: 2500 cells go out
    // as 1023, 1023 and 454.
    for (std::size_t start = 0; start < total; start += kMaxInstances) {
        const std::size_t n = std::min<std::size_t>(kMaxInstances, total - start);
        std::copy_n(m_MatrixQueue.begin() + static_cast<std::ptrdiff_t>(start), n, m_Batch.begin());
        m_BatchRects.assign(m_RectQueue.begin() + static_cast<std::ptrdiff_t>(start), m_RectQueue.begin() + static_cast<std::ptrdiff_t>(start + n));
        m_BatchLastRects.assign(m_LastRectQueue.begin() + static_cast<std::ptrdiff_t>(start),
                                m_LastRectQueue.begin() + static_cast<std::ptrdiff_t>(start + n));
        m_Block.SetVectorArray("_UVRects", m_BatchRects);
        m_Block.SetVectorArray("_LastUVRects", m_BatchLastRects);
        engine::render::Graphics::DrawMeshInstanced(m_Mesh.Get(), 0, m_Material.Get(), m_Batch, static_cast<int>(n), &m_Block,
                                                    engine::render::ShadowCastingMode::Off, false, gameObject()->layer(), nullptr);
    }
}

void FogManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    namespace ser = engine::serialized;
    engine::content::ReadEnabled(*this, data);
    std::vector<int> rect;
    if (ser::Read(data, "m_Rect", rect)) {
        // The length is tested before any element is read, and the product is formed in long long
        // because 70000 by 70000 would overflow an int. A grid of 4096 by 4096 is just within the
        // limit.
        if (rect.size() != 4 || rect[2] < 0 || rect[3] < 0 || static_cast<long long>(rect[2]) * rect[3] > kMaxCells)
            engine::Debug::LogFormat(engine::LogType::Error,
                                     "FogManager.m_Rect: [x, y, width, height] with at most {0} cells was expected; the default is kept.", kMaxCells);
        else
            m_Rect = engine::RectInt(rect[0], rect[1], rect[2], rect[3]);
    }
    ser::Read(data, "m_CellSize", m_CellSize);
    engine::render::Material* material = nullptr;
    if (resolver.ReadAsset(data, "m_Material", material)) m_Material = material;
    VorelRP::serialized::ReadCurveKeys(data, "m_AnimCurve", m_AnimCurve);
    VorelRP::serialized::ReadList(data, "m_Sprites", m_Sprites, [&](const nlohmann::json& e, SpriteSet& set) {
        // An entry may be an object holding the list or the bare list itself.
        const nlohmann::json* list = e.is_object() && e.contains("m_Sprites") ? &e["m_Sprites"] : &e;
        if (!list->is_array()) return ser::ReportMismatch("m_Sprites", e);
        for (const nlohmann::json& s : *list) set.m_Sprites.emplace_back(VorelRP::serialized::ObjectValue<engine::render::Sprite>(resolver, s, "m_Sprites"));
    });
    ser::Read(data, "m_InitializeIds", m_InitializeIds);
    VorelRP::serialized::ReadList(data, "m_Fogs", m_Fogs, [](const nlohmann::json& e, Fog& fog) {
        ser::Read(e, "id", fog.id);
        std::vector<std::vector<int>> cells;
        if (!ser::Read(e, "cells", cells)) return;
        for (const auto& c : cells) {
            if (c.size() != 2) {
                ser::ReportMismatch("cells", e["cells"]);
                // One malformed pair empties the whole region, so that it isn't unlocked in part;
                // its id remains.
                fog.cells.clear();
                return;
            }
            fog.cells.emplace_back(c[0], c[1]);
        }
    });
}

}  // namespace CV
