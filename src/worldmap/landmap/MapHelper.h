#pragma once
// Id helpers the scripts call. Ids are built in unsigned 32-bit arithmetic, so a position
// too large for its digit field wraps (and aliases) instead of overflowing; decoding
// truncates toward zero.
#include <cstdint>

#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector3Int.h"

namespace CV::LandMap {

class MapHelper {
public:
    static int BuildAOIGridId(const engine::Vector2Int& gridPosition);
    static int BuildAOIGridId(const engine::Vector3Int& gridPosition);
    static engine::Vector2Int ExplainAOIGridId(int gridId);
    static int BuildTileId(const engine::Vector2Int& tilePosition);
    static int BuildTileId(int x, int y);
    static engine::Vector2Int ExplainTileId(int tileId);
    static void ExplainTileId2Int(int tileId, int& x, int& y);
    static engine::Vector3 GetTilePosition(int tileId);
    static engine::Vector3 GetTilePosition(const engine::Vector2Int& tilePosition);
    static int GetTileId(const engine::Vector3& position);
    static bool IsEdgeTile(int x, int y, const engine::Vector2Int& mapSize, const engine::Vector2Int& edgeSize);

    // x * scale + y, wrapping in 32 bits.
    static int Combine(int x, int scale, int y);
};

}  // namespace CV::LandMap
