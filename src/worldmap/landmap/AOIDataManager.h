#pragma once
// The map index: the process-wide half of AOIDataManager. It turns a MapData into
// dictionaries, holds the derived offsets and converts between the coordinate spaces.
// Before the first map it answers as an empty index: offsets 0, default type 0, and
// grid conversions (0, 0) rather than dividing by a zero grid size.
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3Int.h"
#include "worldmap/landmap/AOIGridData.h"
#include "worldmap/landmap/MapData.h"

namespace CV::LandMap {

class AOIDataManager {
public:
    // Builds the index from mapData unless its MapId is the one indexed already.
    void Init(const MapData& mapData);

    static engine::Vector2Int MapTilePosition2TilePosition(const engine::Vector2Int& mapTilePosition);
    static engine::Vector2Int TilePosition2MapTilePosition(const engine::Vector2Int& tilePosition);
    static engine::Vector2Int TilePosition2GridPosition(const engine::Vector2Int& tilePosition);
    static engine::Vector2Int TilePosition2GridPosition(const engine::Vector3Int& cell);
    static engine::Vector2Int GridPosition2TilePosition(const engine::Vector2Int& gridPosition);
    static engine::Vector2Int GridPosition2MapTilePosition(const engine::Vector2Int& gridPosition);
    static int TilePosition2GridId(const engine::Vector2Int& tilePosition);
    static int MapTilePosition2GridId(const engine::Vector3Int& cell);
    static engine::Vector2Int GridId2TilePosition(int gridId);
    static engine::Vector2Int GridId2MapTilePosition(int gridId);
    static int GetTileType(const engine::Vector2Int& tilePosition);
    static std::int64_t GetAOIGridHash(int gridId);
    static int GetAOIGridIdByHash(std::int64_t hash);
    // Fills grid with the records of the tiles of map AOI grid id mapAOIGridId.
    static void FillGridData(int mapAOIGridId, AOIGridData& grid);

    static engine::Vector2Int MapCenterOffset() { return m_CenterOffset; }
    static int AOIGridWidth() { return m_AOIGridSize.x; }
    static int AOIGridHeight() { return m_AOIGridSize.y; }
    static const std::unordered_map<int, InstanceData>& InstanceDatas() { return m_InstanceDatas; }

    // The window: true when centerGridId became the new centre.
    bool UpdateCurrentAOIGrid(int centerGridId);
    // The window's grids by map AOI grid id, built on first use and kept.
    const std::unordered_map<int, AOIGridData*>& GetCurrentAOIGridDatas();
    void SetOverlayType(int tileType) { m_OverlayTypes.insert(tileType); }
    // Counts (isOverlay) or uncounts the decorations of overlay-typed tiles in the size x
    // size block from the tile position (lbTileX, lbTileY); only the part inside the map.
    void OverlayTile(bool isOverlay, int lbTileX, int lbTileY, int size);
    void ClearOverlayTrash();
    void ClearOverlayCounts() { m_OverlayInstanceCounts.clear(); }

    const std::unordered_map<int, AOIGridData>& AOIGridDatas() const { return m_AOIGridDatas; }
    const std::vector<int>& CurrentAOIGridIds() const { return m_CurrentAOIGridIds; }
    const std::vector<int>& CurrentMapAOIGridIds() const { return m_CurrentMapAOIGridIds; }
    int CurrentCenterAOIGridId() const { return m_CurrentCenterAOIGridId; }
    const std::unordered_map<int, int>& OverlayInstance() const { return m_OverlayInstanceCounts; }
    const std::unordered_set<int>& RemoveInstances() const { return m_RemoveInstances; }
    const std::unordered_set<int>& OverlayTypes() const { return m_OverlayTypes; }

    static inline engine::Vector2Int m_CenterOffset;
    static inline int m_MapId = INT_MIN;
    static inline std::unordered_map<int, MapTileData> m_TileDatas;
    static inline std::unordered_map<int, InstanceData> m_InstanceDatas;
    static inline std::unordered_map<int, std::int64_t> m_GridId2Hashs;
    static inline std::unordered_map<std::int64_t, int> m_Hash2GridIds;
    static inline int m_MapAOIIdOffset = 0;
    static inline int m_MapTileIdOffset = 0;
    static inline int m_DefauleTileType = 0;
    static inline engine::Vector2Int m_AOIGridSize;
    static inline engine::Vector2Int m_LBOffset;
    static inline engine::Vector2Int m_EdgeSize;
    static inline engine::Vector2Int m_TerrainOffset;
    static inline engine::Vector2Int m_TileMapOffset;
    // The map's size, to keep overlay blocks inside it.
    static inline engine::Vector2Int m_MapSize;

    // Forgets the indexed map (tests).
    static void ResetIndex();

private:
    std::unordered_map<int, AOIGridData> m_AOIGridDatas = std::unordered_map<int, AOIGridData>(9);
    std::unordered_map<int, AOIGridData*> m_CurrentAOIGridDatas = std::unordered_map<int, AOIGridData*>(9);
    std::vector<std::unordered_map<int, AOIGridData*>::node_type> m_SpareGridNodes = [] {
        std::vector<std::unordered_map<int, AOIGridData*>::node_type> v;
        v.reserve(9);
        return v;
    }();
    std::vector<int> m_CurrentAOIGridIds = Reserved(9);
    std::vector<int> m_CurrentMapAOIGridIds = Reserved(9);
    int m_CurrentCenterAOIGridId = INT_MIN;
    bool m_IsCurrentAOIDirty = true;
    std::unordered_map<int, int> m_OverlayInstanceCounts;
    std::unordered_set<int> m_RemoveInstances;
    std::unordered_set<int> m_OverlayTypes;

    static std::vector<int> Reserved(std::size_t n) {
        std::vector<int> v;
        v.reserve(n);
        return v;
    }
};

}  // namespace CV::LandMap
