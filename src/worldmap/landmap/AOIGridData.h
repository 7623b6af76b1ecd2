#pragma once
#include <unordered_map>

#include "worldmap/landmap/MapData.h"

namespace CV::LandMap {

// The tile records of one AOI grid.
class AOIGridData {
public:
    static constexpr int DictionaryCapacity = 60;
    AOIGridData() { m_Tiles.reserve(DictionaryCapacity); }

    int GridId() const { return m_Id; }
    void SetGridId(int id) { m_Id = id; }
    std::unordered_map<int, MapTileData>& Tiles() { return m_Tiles; }
    const std::unordered_map<int, MapTileData>& Tiles() const { return m_Tiles; }
    // The grid's record of tileId, or an empty record.
    MapTileData GetTileData(int tileId) const;

    int m_Id = 0;
    std::unordered_map<int, MapTileData> m_Tiles;
};

}  // namespace CV::LandMap
