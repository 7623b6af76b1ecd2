/*
 * Packs a grid position into one int and unpacks it again, with one scale constant for AOI cells
 * and one for tiles. The Build methods all end in Combine, and the Explain methods undo it by
 * division and remainder. The round trip holds for non-negative x and y with y below the scale, as
 * long as the id fits an int: with a scale of 1000, (3, 4) gives 3004 and comes back as (3, 4).
 */
#include "worldmap/landmap/MapHelper.h"

#include "engine/core/math/Mathf.h"
#include "worldmap/landmap/AOIConsts.h"

namespace CV::LandMap {

int MapHelper::Combine(int x, int scale, int y) {
    const std::uint32_t v = static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(scale) + static_cast<std::uint32_t>(y);
    return static_cast<int>(v);
}

int MapHelper::BuildAOIGridId(const engine::Vector2Int& p) { return Combine(p.x, AOIConsts::AOI_X_EXPRESSION, p.y); }
int MapHelper::BuildAOIGridId(const engine::Vector3Int& p) { return Combine(p.x, AOIConsts::AOI_X_EXPRESSION, p.z); }
engine::Vector2Int MapHelper::ExplainAOIGridId(int id) {
    return {id / AOIConsts::AOI_X_EXPRESSION, id % AOIConsts::AOI_X_EXPRESSION};
}
int MapHelper::BuildTileId(const engine::Vector2Int& p) { return BuildTileId(p.x, p.y); }
int MapHelper::BuildTileId(int x, int y) { return Combine(x, AOIConsts::TILE_X_EXPRESSION, y); }
engine::Vector2Int MapHelper::ExplainTileId(int id) {
    return {id / AOIConsts::TILE_X_EXPRESSION, id % AOIConsts::TILE_X_EXPRESSION};
}
void MapHelper::ExplainTileId2Int(int id, int& x, int& y) {
    x = id / AOIConsts::TILE_X_EXPRESSION;
    y = id % AOIConsts::TILE_X_EXPRESSION;
}
engine::Vector3 MapHelper::GetTilePosition(int id) { return GetTilePosition(ExplainTileId(id)); }
engine::Vector3 MapHelper::GetTilePosition(const engine::Vector2Int& p) {
    return {static_cast<float>(p.x) + 0.5f, 0.0f, static_cast<float>(p.y) + 0.5f};
}
// Floors rather than truncates, so -0.5 falls in cell -1. The centre (3.5, 0, 4.5) of tile (3, 4)
// maps back to that tile.
int MapHelper::GetTileId(const engine::Vector3& position) {
    return BuildTileId(engine::Mathf::FloorToInt(position.x), engine::Mathf::FloorToInt(position.z));
}
bool MapHelper::IsEdgeTile(int x, int y, const engine::Vector2Int& mapSize, const engine::Vector2Int& edgeSize) {
    // In 64 bits: a size near the int limits from a script must not overflow.
    const long long mx = mapSize.x, my = mapSize.y, ex = edgeSize.x, ey = edgeSize.y;
    // With a map 100 wide and an edge of 5, x below 5 and x from 95 up are edge, so positions
    // outside the map count as edge too.
    return x >= mx - ex || x < ex || y < ey || y >= my - ey;
}

}  // namespace CV::LandMap
