/*
 * Separates what a tile owns from what all tiles share: an object of this class holds just its
 * copy of the tile data, while counts, flags, handles and spawned copies sit in static tables. The
 * tables are plain maps without locking, so calls must not overlap across threads.
 */
#pragma once
// Decoration streaming. Tiles add and remove references to decoration instances; once a
// frame Show applies the pending changes, starting at most PER_FRAME_LOAD_COUNT template
// loads and processing at most PER_FRAME_UNLOAD_COUNT removals. Templates share one load
// handle per address, counted by the instances that started loading it.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Vector4.h"
#include "worldmap/landmap/MapData.h"

namespace CV::LandMap {

using TemplateHandle = engine::content::AsyncOperationHandle<std::shared_ptr<engine::content::GameObjectTemplate>>;

// One entry per template address. The count is set to 1 together with the first load, and the
// handle is released when the last share is returned.
struct InstanceReference {
    TemplateHandle Handle;
    int ReferenceCount = 0;
};

class TileRenderer {
public:
    // Both budgets are variables rather than constants, so they can be changed at run time.
    static inline int PER_FRAME_LOAD_COUNT = 5;
    static inline int PER_FRAME_UNLOAD_COUNT = 5;
    static constexpr engine::Vector4 TileMatrixR3{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr int DictionaryCapacity = 400;

    // An entry marks a started load; its absence, not a false value, means not loaded.
    static inline std::unordered_map<int, bool> s_InstanceLoadedFlags = std::unordered_map<int, bool>(DictionaryCapacity);
    static inline std::unordered_map<int, engine::ObjRef<engine::GameObject>> s_InstanceId2Objects =
        std::unordered_map<int, engine::ObjRef<engine::GameObject>>(DictionaryCapacity);
    // Between Overlay calls this lists hidden instances only; a missing id is visible.
    static inline std::unordered_map<int, bool> s_InstanceVisible;
    static inline std::unordered_set<int> s_RemoveInstances;
    // References already applied by Show. The true demand is this plus the pending delta in
    // s_InstanceUpdateCount: 2 applied and -1 pending make 1.
    static inline std::unordered_map<int, int> s_InstanceReferenceCounts = std::unordered_map<int, int>(DictionaryCapacity);
    static inline std::unordered_map<std::string, InstanceReference> s_Guid2References =
        std::unordered_map<std::string, InstanceReference>(200);
    static inline std::unordered_map<int, int> s_InstanceUpdateCount = std::unordered_map<int, int>(DictionaryCapacity);
    static inline std::vector<int> s_FrameRemoveKeys = [] {
        std::vector<int> v;
        // Room for five loads and five unloads; the list can still grow, as extra references to
        // loaded instances are not budgeted.
        v.reserve(10);
        return v;
    }();

    void UpdateRenderer(const MapTileData& tileData);
    void Release();
    const MapTileData& TileData() const { return m_TileData; }

    static void ProcessTileInstanceData(int instanceId, int factor);
    static void Show(const std::unordered_map<int, InstanceData>& instanceDatas, engine::Transform* parent);
    static void Overlay(const std::unordered_map<int, int>& overlayInstances);
    static void ClearOverlay();
    static void ReleaseRenderer();
    // Empties the tables without destroying copies or releasing handles; ReleaseRenderer does that
    // first.
    static void Init();
    static void ReduceGuidReferenceCount(const std::string& guid);
    static void AssetInstanceCompleted(const TemplateHandle& handle, const InstanceData& instanceData, engine::Transform* parent);

private:
    MapTileData m_TileData;
};

}  // namespace CV::LandMap
