#include "worldmap/landmap/AOIDataManager.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "worldmap/landmap/MapHelper.h"

namespace CV::LandMap {

namespace {

using engine::Vector2Int;

int Wrap(long long v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }
int Add(int a, int b) { return Wrap(static_cast<long long>(a) + b); }
int Sub(int a, int b) { return Wrap(static_cast<long long>(a) - b); }
int Mul(int a, int b) { return Wrap(static_cast<long long>(a) * b); }

std::size_t Capacity(std::size_t count) { return static_cast<std::size_t>(std::ceil(1.2 * static_cast<double>(count))); }

}  // namespace

void AOIDataManager::Init(const MapData& map) {
    if (map.m_MapId == m_MapId) return;
    m_MapId = map.m_MapId;
    m_DefauleTileType = map.m_DefaultTileType;
    m_AOIGridSize = map.m_AOIGridSize;
    m_LBOffset = map.m_LBOffset;
    m_EdgeSize = map.m_EdgeSize;
    m_CenterOffset = {-(map.m_MapSize.x / 2), -(map.m_MapSize.y / 2)};
    m_TileMapOffset = {Sub(Sub(m_LBOffset.x, m_CenterOffset.x), m_EdgeSize.x), Sub(Sub(m_LBOffset.y, m_CenterOffset.y), m_EdgeSize.y)};
    m_TerrainOffset = {Mul(map.m_TerrainAOIOffset.x, m_AOIGridSize.x), Mul(map.m_TerrainAOIOffset.y, m_AOIGridSize.y)};
    m_MapAOIIdOffset = MapHelper::BuildAOIGridId(map.m_TerrainAOIOffset);
    const Vector2Int origin = GridPosition2TilePosition(map.m_TerrainAOIOffset);
    m_MapTileIdOffset = MapHelper::BuildTileId(Sub(origin.x, 1), Sub(origin.y, 1));
    m_OverlayTileTypes.clear();

    std::unordered_map<int, InstanceData> instances(Capacity(map.m_InstanceDatas.size()));
    for (const auto& d : map.m_InstanceDatas) instances.insert_or_assign(d.InstanceId, d);
    m_InstanceDatas = std::move(instances);
    std::unordered_map<int, MapTileData> tiles(Capacity(map.m_TileDatas.size()));
    for (const auto& t : map.m_TileDatas) tiles.insert_or_assign(t.Id, t);
    m_TileDatas = std::move(tiles);
}

void AOIDataManager::ResetIndex() {
    m_MapId = INT_MIN;
    m_CenterOffset = m_AOIGridSize = m_LBOffset = m_EdgeSize = m_TerrainOffset = m_TileMapOffset = {};
    m_MapAOIIdOffset = m_MapTileIdOffset = m_DefauleTileType = 0;
    m_TileDatas.clear();
    m_InstanceDatas.clear();
}

Vector2Int AOIDataManager::MapTilePosition2TilePosition(const Vector2Int& p) {
    return {Add(p.x, m_TileMapOffset.x), Add(p.y, m_TileMapOffset.y)};
}
Vector2Int AOIDataManager::TilePosition2MapTilePosition(const Vector2Int& p) {
    return {Sub(p.x, m_TileMapOffset.x), Sub(p.y, m_TileMapOffset.y)};
}
Vector2Int AOIDataManager::TilePosition2GridPosition(const Vector2Int& p) {
    if (m_AOIGridSize.x <= 0 || m_AOIGridSize.y <= 0) return {};
    return {p.x / m_AOIGridSize.x, p.y / m_AOIGridSize.y};
}
Vector2Int AOIDataManager::TilePosition2GridPosition(const engine::Vector3Int& c) { return TilePosition2GridPosition(Vector2Int(c.x, c.z)); }
Vector2Int AOIDataManager::GridPosition2TilePosition(const Vector2Int& g) {
    return {Add(Mul(g.x, m_AOIGridSize.x), m_LBOffset.x), Add(Mul(g.y, m_AOIGridSize.y), m_LBOffset.y)};
}
Vector2Int AOIDataManager::GridPosition2MapTilePosition(const Vector2Int& g) {
    return TilePosition2MapTilePosition(GridPosition2TilePosition(g));
}
int AOIDataManager::TilePosition2GridId(const Vector2Int& p) { return MapHelper::BuildAOIGridId(TilePosition2GridPosition(p)); }
int AOIDataManager::MapTilePosition2GridId(const engine::Vector3Int& c) {
    return TilePosition2GridId(MapTilePosition2TilePosition(Vector2Int(c.x, c.z)));
}
Vector2Int AOIDataManager::GridId2TilePosition(int gridId) { return GridPosition2TilePosition(MapHelper::ExplainAOIGridId(gridId)); }
Vector2Int AOIDataManager::GridId2MapTilePosition(int gridId) { return TilePosition2MapTilePosition(GridId2TilePosition(gridId)); }

int AOIDataManager::GetTileType(const Vector2Int& p) {
    const int id = MapHelper::BuildTileId(Add(p.x, m_TerrainOffset.x), Add(p.y, m_TerrainOffset.y));
    auto it = m_TileDatas.find(id);
    return it == m_TileDatas.end() ? m_DefauleTileType : it->second.Type;
}

std::int64_t AOIDataManager::GetAOIGridHash(int gridId) {
    if (auto it = m_GridId2Hashs.find(gridId); it != m_GridId2Hashs.end()) return it->second;
    const Vector2Int g = MapHelper::ExplainAOIGridId(gridId);
    // gy as unsigned 32 bits: a negative gy must not fill the half that holds gx.
    const std::uint64_t bits = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(g.x)) << 32) | static_cast<std::uint32_t>(g.y);
    const auto hash = static_cast<std::int64_t>(bits);
    m_GridId2Hashs.emplace(gridId, hash);
    m_Hash2GridIds.emplace(hash, gridId);
    return hash;
}

int AOIDataManager::GetAOIGridIdByHash(std::int64_t hash) {
    if (auto it = m_Hash2GridIds.find(hash); it != m_Hash2GridIds.end()) return it->second;
    engine::Debug::LogWarning("not found grid id by hash " + std::to_string(hash));
    return INT_MIN;
}

void AOIDataManager::FillGridData(int mapAOIGridId, AOIGridData& grid) {
    const Vector2Int origin = GridPosition2TilePosition(MapHelper::ExplainAOIGridId(mapAOIGridId));
    const int base = MapHelper::BuildTileId(origin);
    if (m_TileDatas.empty()) return;
    for (int i = 0; i < m_AOIGridSize.x; ++i)
        for (int j = 0; j < m_AOIGridSize.y; ++j) {
            const int id = Add(base, Add(Mul(i, 10000), j));
            if (auto it = m_TileDatas.find(id); it != m_TileDatas.end()) grid.m_Tiles.insert_or_assign(id, it->second);
        }
}

MapTileData AOIGridData::GetTileData(int tileId) const {
    auto it = m_Tiles.find(tileId);
    return it == m_Tiles.end() ? MapTileData{} : it->second;
}

}  // namespace CV::LandMap
