/*
 * Indexes one map's tiles and instances by id and keeps the nine grids around a centre ready to
 * show. The index is static and so shared by all AOIDataManager objects, while the window, the
 * grid cache and the overlay counts belong to each object. Init must precede the conversions,
 * which use the sizes and offsets it derives. UpdateCurrentAOIGrid only records ids;
 * GetCurrentAOIGridDatas builds the grids when asked. OverlayTile changes counts, and
 * ClearOverlayTrash later removes the spent ones.
 */
#include "worldmap/landmap/AOIDataManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "worldmap/landmap/AOIConsts.h"
#include "worldmap/landmap/MapHelper.h"

namespace CV::LandMap {

namespace {

using engine::Vector2Int;

// Keeps the low 32 bits, so the helpers below wrap instead of running into signed overflow, which
// is undefined: Add(INT_MAX, 1) gives INT_MIN. The 64-bit intermediate holds even the product of
// two ints exactly.
int Wrap(long long v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }
int Add(int a, int b) { return Wrap(static_cast<long long>(a) + b); }
int Sub(int a, int b) { return Wrap(static_cast<long long>(a) - b); }
int Mul(int a, int b) { return Wrap(static_cast<long long>(a) * b); }

// Bucket count with a fifth to spare, 7 records giving 9, so filling the table needs no rehash at
// the default load factor.
std::size_t Capacity(std::size_t count) { return static_cast<std::size_t>(std::ceil(1.2 * static_cast<double>(count))); }

}  // namespace

void AOIDataManager::Init(const MapData& map) {
    // Data that changes under the same MapId is not picked up. INT_MIN marks an empty index, so a
    // map cannot use it as its id.
    if (map.m_MapId == m_MapId) return;
    m_MapId = map.m_MapId;
    m_DefauleTileType = map.m_DefaultTileType;
    m_AOIGridSize = map.m_AOIGridSize;
    m_LBOffset = map.m_LBOffset;
    m_EdgeSize = map.m_EdgeSize;
    m_MapSize = map.m_MapSize;
    m_CenterOffset = {-(map.m_MapSize.x / 2), -(map.m_MapSize.y / 2)};
    // Takes the map's lowest map tile position to LBOffset - EdgeSize. With MapSize 100, LBOffset
    // 1 and EdgeSize 5 the offset is 1 + 50 - 5 = 46, so map tile -50 becomes tile -4.
    m_TileMapOffset = {Sub(Sub(m_LBOffset.x, m_CenterOffset.x), m_EdgeSize.x), Sub(Sub(m_LBOffset.y, m_CenterOffset.y), m_EdgeSize.y)};
    m_TerrainOffset = {Mul(map.m_TerrainAOIOffset.x, m_AOIGridSize.x), Mul(map.m_TerrainAOIOffset.y, m_AOIGridSize.y)};
    m_MapAOIIdOffset = MapHelper::BuildAOIGridId(map.m_TerrainAOIOffset);
    // Reads m_AOIGridSize and m_LBOffset, so both must be set by now. With a terrain offset of (2,
    // 3), grids of 10 x 10 and LBOffset (1, 1), origin is (21, 31) and the tile id offset is built
    // from (20, 30).
    const Vector2Int origin = GridPosition2TilePosition(map.m_TerrainAOIOffset);
    m_MapTileIdOffset = MapHelper::BuildTileId(Sub(origin.x, 1), Sub(origin.y, 1));
    m_OverlayTypes.clear();

    std::unordered_map<int, InstanceData> instances(Capacity(map.m_InstanceDatas.size()));
    // A repeated id keeps its last record; the same holds for the tiles below.
    for (const auto& d : map.m_InstanceDatas) instances.insert_or_assign(d.InstanceId, d);
    m_InstanceDatas = std::move(instances);
    std::unordered_map<int, MapTileData> tiles(Capacity(map.m_TileDatas.size()));
    for (const auto& t : map.m_TileDatas) tiles.insert_or_assign(t.Id, t);
    m_TileDatas = std::move(tiles);
}

void AOIDataManager::ResetIndex() {
    // INT_MIN makes the next Init rebuild even for the same map. The hash tables and each object's
    // window and counts are left alone.
    m_MapId = INT_MIN;
    m_CenterOffset = m_MapSize = m_AOIGridSize = m_LBOffset = m_EdgeSize = m_TerrainOffset = m_TileMapOffset = {};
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
// Goes from cell to tile to grid to id. With a tile map offset of 46 and grids of 10, map tile x =
// -20 is tile 26, in grid column 2.
int AOIDataManager::MapTilePosition2GridId(const engine::Vector3Int& c) {
    return TilePosition2GridId(MapTilePosition2TilePosition(Vector2Int(c.x, c.z)));
}
Vector2Int AOIDataManager::GridId2TilePosition(int gridId) { return GridPosition2TilePosition(MapHelper::ExplainAOIGridId(gridId)); }
Vector2Int AOIDataManager::GridId2MapTilePosition(int gridId) { return TilePosition2MapTilePosition(GridId2TilePosition(gridId)); }

int AOIDataManager::GetTileType(const Vector2Int& p) {
    // Tile records are keyed by terrain position, hence the shift before the id is built.
    const int id = MapHelper::BuildTileId(Add(p.x, m_TerrainOffset.x), Add(p.y, m_TerrainOffset.y));
    auto it = m_TileDatas.find(id);
    return it == m_TileDatas.end() ? m_DefauleTileType : it->second.Type;
}

std::int64_t AOIDataManager::GetAOIGridHash(int gridId) {
    // An id is worked out once and entered in both tables, which is what lets GetAOIGridIdByHash
    // go back. Grid (2, 3) gives 2 * 2^32 + 3 = 8589934595.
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
            // Ids step by 10000 per column and 1 per row, so column 2, row 3 of the grid is base +
            // 20003. Ids without a record are skipped, so a grid may hold fewer tiles than its
            // area.
            const int id = Add(base, Add(Mul(i, 10000), j));
            if (auto it = m_TileDatas.find(id); it != m_TileDatas.end()) grid.m_Tiles.insert_or_assign(id, it->second);
        }
}

bool AOIDataManager::UpdateCurrentAOIGrid(int center) {
    if (center == m_CurrentCenterAOIGridId) return false;
    m_IsCurrentAOIDirty = true;
    m_CurrentCenterAOIGridId = center;
    m_CurrentAOIGridIds.clear();
    m_CurrentMapAOIGridIds.clear();
    m_CurrentAOIGridIds.push_back(center);
    // The centre stays first, followed by its ring. From centre 5003 the offset -999 gives 4004,
    // which is gx - 1 and gy + 1.
    for (int offset : AOIConsts::GRID_CENTER_OFFSET) m_CurrentAOIGridIds.push_back(Add(center, offset));
    // Shifts the window into the map's own grid ids, the keys of the grid cache. Plain addition is
    // enough because ids are linear in gx and gy: 5003 with an offset of 2003 becomes 7006.
    for (int id : m_CurrentAOIGridIds) m_CurrentMapAOIGridIds.push_back(Add(id, m_MapAOIIdOffset));
    return true;
}

const std::unordered_map<int, AOIGridData*>& AOIDataManager::GetCurrentAOIGridDatas() {
    if (!m_IsCurrentAOIDirty && !m_CurrentAOIGridDatas.empty()) return m_CurrentAOIGridDatas;
    // The window's nine nodes are recycled from one move to the next.
    while (!m_CurrentAOIGridDatas.empty() && m_SpareGridNodes.size() < m_SpareGridNodes.capacity())
        m_SpareGridNodes.push_back(m_CurrentAOIGridDatas.extract(m_CurrentAOIGridDatas.begin()));
    // The loop above stops at the spare list's capacity so that it never reallocates; nodes left
    // over are freed here.
    m_CurrentAOIGridDatas.clear();
    for (int k : m_CurrentMapAOIGridIds) {
        // An unordered_map keeps its elements in place when it rehashes, so the pointers taken
        // below survive later insertions. Erasing a grid from m_AOIGridDatas would leave them
        // dangling. A grid is filled only the first time its id turns up.
        auto [it, added] = m_AOIGridDatas.try_emplace(k);
        if (added) {
            it->second.m_Id = k;
            FillGridData(k, it->second);
        }
        if (auto current = m_CurrentAOIGridDatas.find(k); current != m_CurrentAOIGridDatas.end()) {
            current->second = &it->second;
        } else if (!m_SpareGridNodes.empty()) {
            auto node = std::move(m_SpareGridNodes.back());
            m_SpareGridNodes.pop_back();
            // A key may be changed only while its node is outside the map, so this has to come
            // before the insert.
            node.key() = k;
            node.mapped() = &it->second;
            m_CurrentAOIGridDatas.insert(std::move(node));
        } else {
            m_CurrentAOIGridDatas.emplace(k, &it->second);
        }
    }
    m_IsCurrentAOIDirty = false;
    return m_CurrentAOIGridDatas;
}

void AOIDataManager::OverlayTile(bool isOverlay, int lbTileX, int lbTileY, int size) {
    if (size <= 0 || m_OverlayTypes.empty()) return;
    // Tile positions of the map run from LBOffset - EdgeSize over MapSize tiles; the block is
    // clipped to them, so a huge size costs at most the map's area and aliases nothing.
    const long long minX = static_cast<long long>(m_LBOffset.x) - m_EdgeSize.x, minY = static_cast<long long>(m_LBOffset.y) - m_EdgeSize.y;
    const long long x0 = std::max<long long>(lbTileX, minX), y0 = std::max<long long>(lbTileY, minY);
    // Ends are exclusive and summed in 64 bits, so lbTileX + size cannot overflow. With LBOffset
    // 1, EdgeSize 5 and MapSize 100, x may run from -4 to 95, and a block of 10 starting at 90
    // covers only 90 to 95.
    const long long x1 = std::min<long long>(static_cast<long long>(lbTileX) + size, minX + m_MapSize.x);
    const long long y1 = std::min<long long>(static_cast<long long>(lbTileY) + size, minY + m_MapSize.y);
    for (long long x = x0; x < x1; ++x)
        for (long long y = y0; y < y1; ++y) {
            const int id = Add(MapHelper::BuildTileId(static_cast<int>(x), static_cast<int>(y)), m_MapTileIdOffset);
            auto tile = m_TileDatas.find(id);
            if (tile == m_TileDatas.end() || !m_OverlayTypes.contains(tile->second.Type) || !tile->second.InstanceIds) continue;
            // An instance listed by several tiles is counted once for each, so it takes as many
            // uncounts to bring it back to 0. Uncounting an instance with no entry does nothing,
            // and spent entries stay until ClearOverlayTrash.
            for (int instance : *tile->second.InstanceIds) {
                auto count = m_OverlayInstanceCounts.find(instance);
                if (count != m_OverlayInstanceCounts.end())
                    count->second += isOverlay ? 1 : -1;
                else if (isOverlay)
                    m_OverlayInstanceCounts.emplace(instance, 1);
            }
        }
}

void AOIDataManager::ClearOverlayTrash() {
    // Ids are gathered first because erasing inside the loop would invalidate its iterator. The
    // set stays readable through RemoveInstances until the next sweep.
    m_RemoveInstances.clear();
    for (const auto& [instance, count] : m_OverlayInstanceCounts)
        if (count < 1) m_RemoveInstances.insert(instance);
    for (int instance : m_RemoveInstances) m_OverlayInstanceCounts.erase(instance);
}

MapTileData AOIGridData::GetTileData(int tileId) const {
    // Uses find because operator[] would add an entry for an unknown id and is not available on a
    // const map.
    auto it = m_Tiles.find(tileId);
    return it == m_Tiles.end() ? MapTileData{} : it->second;
}

}  // namespace CV::LandMap
