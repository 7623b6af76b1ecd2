/*
 * Keeps spawned decorations in step with the tiles that use them. UpdateRenderer and Release only
 * record signed changes per instance; Show later folds these into the applied counts, starts loads
 * and destroys copies within a per-call budget. A finished load comes back through
 * AssetInstanceCompleted, which checks that the instance is still wanted before spawning it.
 * Overlay hides instances independently of loading, and its table is consulted again at spawn
 * time. All of this state is static, so every tile works on the same tables.
 */
#include "worldmap/landmap/TileRenderer.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/math/Matrix4x4.h"

namespace CV::LandMap {

namespace {

using engine::GameObject;

// Finding no entry is normal here, since the instance may be removed before its load has finished.
// The entry is dropped even when the object itself is already gone.
void DestroySpawned(int instanceId) {
    auto it = TileRenderer::s_InstanceId2Objects.find(instanceId);
    if (it == TileRenderer::s_InstanceId2Objects.end()) return;
    if (GameObject* object = it->second.Get()) engine::Object::Destroy(object);
    TileRenderer::s_InstanceId2Objects.erase(it);
}

void SetSpawnedActive(int instanceId, bool active) {
    auto it = TileRenderer::s_InstanceId2Objects.find(instanceId);
    if (it == TileRenderer::s_InstanceId2Objects.end()) return;
    if (GameObject* object = it->second.Get()) object->SetActive(active);
}

// Entries of the per-instance tables come and go every frame the window moves; their nodes
// are kept (up to the tables' capacity) and reused, so steady streaming does not allocate.
template <typename Map>
class NodeSpares {
public:
    NodeSpares() { m_Nodes.reserve(TileRenderer::DictionaryCapacity); }
    typename Map::mapped_type& Put(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
        // An existing key is overwritten in place; taking a spare for it would lose that node, as
        // insert refuses duplicates.
        if (auto it = map.find(key); it != map.end()) return it->second = value;
        if (m_Nodes.empty()) return map.emplace(key, value).first->second;
        auto node = std::move(m_Nodes.back());
        m_Nodes.pop_back();
        // A key can be changed only while its node is outside a map, which is why nodes are
        // extracted rather than erased.
        node.key() = key;
        node.mapped() = value;
        return map.insert(std::move(node)).position->second;
    }
    bool Erase(Map& map, const typename Map::key_type& key) {
        auto node = map.extract(key);
        if (!node) return false;
        // The pool never grows past its reserved capacity; a surplus node is freed when this
        // function returns.
        if (m_Nodes.size() < m_Nodes.capacity()) m_Nodes.push_back(std::move(node));
        return true;
    }

private:
    std::vector<typename Map::node_type> m_Nodes;
};

// Each table has its own pool, built on first use, so a burst of removals in one table cannot fill
// the spares of another.
NodeSpares<std::unordered_map<int, int>>& UpdateSpares() {
    static NodeSpares<std::unordered_map<int, int>> spares;
    return spares;
}
NodeSpares<std::unordered_map<int, int>>& CountSpares() {
    static NodeSpares<std::unordered_map<int, int>> spares;
    return spares;
}
NodeSpares<std::unordered_map<int, bool>>& LoadedSpares() {
    static NodeSpares<std::unordered_map<int, bool>> spares;
    return spares;
}

}  // namespace

// Adds one reference for each listed instance but does not take back those of the previous tile,
// so a reused renderer needs Release first. Null InstanceIds mean a tile without decorations.
void TileRenderer::UpdateRenderer(const MapTileData& tileData) {
    // Pooled renderers keep their list's capacity, so steady streaming copies without allocating.
    m_TileData.Id = tileData.Id;
    m_TileData.Type = tileData.Type;
    if (!tileData.InstanceIds) {
        if (m_TileData.InstanceIds) m_TileData.InstanceIds->clear();
    } else if (m_TileData.InstanceIds) {
        m_TileData.InstanceIds->assign(tileData.InstanceIds->begin(), tileData.InstanceIds->end());
    } else {
        m_TileData.InstanceIds = tileData.InstanceIds;
    }
    if (m_TileData.InstanceIds)
        for (int id : *m_TileData.InstanceIds) ProcessTileInstanceData(id, 1);
}

// Leaves the stored list as it is, so a second call would subtract the same references again; call
// it once per UpdateRenderer.
void TileRenderer::Release() {
    if (m_TileData.InstanceIds)
        for (int id : *m_TileData.InstanceIds) ProcessTileInstanceData(id, -1);
}

// Sums changes until the next Show. If one tile drops instance 7 and another adds it in between,
// -1 and +1 leave a delta of 0, and the copy stays without a reload.
void TileRenderer::ProcessTileInstanceData(int instanceId, int factor) {
    if (auto it = s_InstanceUpdateCount.find(instanceId); it != s_InstanceUpdateCount.end()) {
        it->second += factor;
        return;
    }
    UpdateSpares().Put(s_InstanceUpdateCount, instanceId, factor);
}

void TileRenderer::Show(const std::unordered_map<int, InstanceData>& instanceDatas, engine::Transform* parent) {
    if (s_InstanceUpdateCount.empty()) return;
    s_FrameRemoveKeys.clear();
    int loads = 0, unloads = 0;
    // Loads may finish long after this call, so the callback holds a reference that can report a
    // destroyed parent instead of a raw pointer.
    const engine::ObjRef<engine::Transform> parentRef(parent);
    for (const auto& [instanceId, delta] : s_InstanceUpdateCount) {
        auto applied = s_InstanceReferenceCounts.find(instanceId);
        const int count = (applied == s_InstanceReferenceCounts.end() ? 0 : applied->second) + delta;
        if (delta > 0) {
            // Skipped entries stay in the pending table and get their turn in a later Show.
            if (loads >= PER_FRAME_LOAD_COUNT) continue;
            CountSpares().Put(s_InstanceReferenceCounts, instanceId, count);
            // The flag means that a load was started, not that it has finished. A further
            // reference to such an instance raises the count only and uses no load budget.
            if (!s_InstanceLoadedFlags.contains(instanceId)) {
                ++loads;
                if (auto data = instanceDatas.find(instanceId); data != instanceDatas.end()) {
                    const InstanceData& record = data->second;
                    auto ref = s_Guid2References.find(record.Guid);
                    if (ref != s_Guid2References.end()) {
                        ++ref->second.ReferenceCount;
                    } else {
                        auto handle = engine::content::Content::LoadAssetAsync<engine::content::GameObjectTemplate>(record.Guid);
                        ref = s_Guid2References.emplace(record.Guid, InstanceReference{handle, 1}).first;
                    }
                    ref->second.Handle.Completed([record, parentRef](const TemplateHandle& h) {
                        AssetInstanceCompleted(h, record, parentRef.Get());
                    });
                }
                // Set even when instanceDatas has no record for the id, so an unknown instance is
                // not looked up again with each new reference.
                LoadedSpares().Put(s_InstanceLoadedFlags, instanceId, true);
            }
            s_FrameRemoveKeys.push_back(instanceId);
        } else {
            // Zero deltas come this way too and use up unload budget, though an applied count of 2
            // simply remains 2.
            if (unloads >= PER_FRAME_UNLOAD_COUNT) continue;
            CountSpares().Put(s_InstanceReferenceCounts, instanceId, count);
            if (count <= 0) {
                // The copy goes before its share of the template is given back, so the template
                // handle is not released while this copy still exists.
                DestroySpawned(instanceId);
                const bool wasLoaded = LoadedSpares().Erase(s_InstanceLoadedFlags, instanceId);
                if (wasLoaded)
                    if (auto data = instanceDatas.find(instanceId); data != instanceDatas.end())
                        ReduceGuidReferenceCount(data->second.Guid);
                CountSpares().Erase(s_InstanceReferenceCounts, instanceId);
            }
            ++unloads;
            s_FrameRemoveKeys.push_back(instanceId);
        }
        if (loads >= PER_FRAME_LOAD_COUNT && unloads >= PER_FRAME_UNLOAD_COUNT) break;
    }
    // Done after the loop because extracting the current entry would invalidate the iterator of
    // the running loop.
    for (int key : s_FrameRemoveKeys) UpdateSpares().Erase(s_InstanceUpdateCount, key);
}

void TileRenderer::ReduceGuidReferenceCount(const std::string& guid) {
    auto it = s_Guid2References.find(guid);
    if (it == s_Guid2References.end()) return;
    // Several instances may share one template: with a count of 3, two calls only lower it to 1
    // and the third releases the handle.
    if (it->second.ReferenceCount >= 2) {
        --it->second.ReferenceCount;
        return;
    }
    // A release while the load runs makes the handle stale: its completions are not delivered.
    engine::content::Content::Release(it->second.Handle);
    s_Guid2References.erase(it);
}

void TileRenderer::AssetInstanceCompleted(const TemplateHandle& handle, const InstanceData& instanceData, engine::Transform* parent) {
    const int id = instanceData.InstanceId;
    auto source = handle.Status() == engine::content::AsyncOperationStatus::Succeeded ? handle.Result() : nullptr;
    if (!source) {
        engine::Debug::LogError("Load Asset Failed");
        // Clearing the flag lets a later added reference try the load again. The template share is
        // returned only if the flag was still there, so it is not given back twice.
        if (LoadedSpares().Erase(s_InstanceLoadedFlags, id)) ReduceGuidReferenceCount(instanceData.Guid);
        return;
    }
    auto applied = s_InstanceReferenceCounts.find(id);
    // The instance may have lost its last reference while the load was running.
    if (applied == s_InstanceReferenceCounts.end() || applied->second <= 0) return;
    // A completion from an earlier load of the same instance must not spawn a second copy.
    if (auto spawned = s_InstanceId2Objects.find(id); spawned != s_InstanceId2Objects.end() && spawned->second.Get()) return;

    // The record holds three rows and the constant fourth completes an affine matrix. Transforming
    // the origin yields the last column: row ends of 10, 0 and 20 give (10, 0, 20), and the lift
    // makes it (10, 0.15, 20).
    engine::Matrix4x4 m;
    m.SetRow(0, instanceData.MatrixR0);
    m.SetRow(1, instanceData.MatrixR1);
    m.SetRow(2, instanceData.MatrixR2);
    m.SetRow(3, TileMatrixR3);
    GameObject* copy = engine::content::Instantiate(*source, parent);
    if (!copy) return;
    copy->transform()->set_position(m.MultiplyPoint3x4(engine::Vector3(0.0f, 0.0f, 0.0f)) + engine::Vector3(0.0f, 0.15f, 0.0f));
    copy->transform()->set_rotation(m.rotation());
    copy->transform()->set_localScale(m.lossyScale());
    s_InstanceId2Objects[id] = copy;
    // An overlay may have hidden the instance before its copy existed.
    if (auto visible = s_InstanceVisible.find(id); visible != s_InstanceVisible.end()) copy->SetActive(visible->second);
}

void TileRenderer::Overlay(const std::unordered_map<int, int>& overlayInstances) {
    bool changed = false;
    for (const auto& [id, count] : overlayInstances) {
        // A positive count covers the instance and hides it. Ids absent from overlayInstances keep
        // their present state.
        const bool visible = count <= 0;
        auto it = s_InstanceVisible.find(id);
        if (it != s_InstanceVisible.end()) {
            if (it->second == visible) continue;
            it->second = visible;
        } else {
            // No entry already means visible, so only hidden instances need to be stored.
            if (visible) continue;
            s_InstanceVisible.emplace(id, false);
        }
        SetSpawnedActive(id, visible);
        changed = true;
    }
    if (!changed) return;
    // Entries that turned visible are collected first, because erasing them inside the loop over
    // the same map would break the iteration.
    s_RemoveInstances.clear();
    for (const auto& [id, visible] : s_InstanceVisible)
        if (visible) s_RemoveInstances.insert(id);
    for (int id : s_RemoveInstances) s_InstanceVisible.erase(id);
}

void TileRenderer::ClearOverlay() {
    for (const auto& [id, visible] : s_InstanceVisible) SetSpawnedActive(id, true);
    s_InstanceVisible.clear();
}

// Copies and handles have to go before Init, which empties the tables holding the only record of
// them here.
void TileRenderer::ReleaseRenderer() {
    for (auto& [id, object] : s_InstanceId2Objects)
        if (GameObject* o = object.Get()) engine::Object::Destroy(o);
    for (auto& [guid, ref] : s_Guid2References)
        if (ref.Handle.IsValid()) engine::content::Content::Release(ref.Handle);
    Init();
}

void TileRenderer::Init() {
    s_Guid2References.clear();
    s_InstanceId2Objects.clear();
    s_InstanceLoadedFlags.clear();
    s_InstanceReferenceCounts.clear();
    s_InstanceUpdateCount.clear();
    s_InstanceVisible.clear();
}

}  // namespace CV::LandMap
