#pragma once
// The world map's static description: every tile with a record and every decoration
// instance. Read from a "json" asset ("$type": "CV.LandMap.MapData") by ReadMapData, which
// checks every field because the file comes from outside the client.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector4.h"

namespace CV::LandMap {

struct InstanceData {
    int InstanceId = 0;
    int Type = 0;
    std::string Guid;
    engine::Vector4 MatrixR0;
    engine::Vector4 MatrixR1;
    engine::Vector4 MatrixR2;
};

struct MapTileData {
    int Id = 0;
    int Type = 0;
    std::optional<std::vector<int>> InstanceIds;
};

class MapData : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapData")
    // Most records one list may hold; a larger file is refused before it fills memory.
    static constexpr std::size_t kMaxRecords = 4000000;

    // A map asset in a bundle is read from its text (one parse); a tree, as the built-in
    // folder gives, is written out and read the same way.
    void Deserialize(const nlohmann::json& data) override;
    bool ReadText(std::string_view text, std::string& error) override;

    std::vector<InstanceData> m_InstanceDatas;
    std::vector<MapTileData> m_TileDatas;
    engine::Vector2Int m_MapSize;
    engine::Vector2Int m_AOIGridSize;
    engine::Vector2Int m_EdgeSize;
    engine::Vector2Int m_LBOffset;
    engine::Vector2Int m_TerrainAOIOffset;
    int m_EdgeTileType = 0;
    int m_DefaultTileType = 0;
    int m_MapId = 0;

    std::vector<InstanceData>& InstanceDatas() { return m_InstanceDatas; }
    std::vector<MapTileData>& TileDatas() { return m_TileDatas; }
    engine::Vector2Int& MapSize() { return m_MapSize; }
    engine::Vector2Int& AOIGridSize() { return m_AOIGridSize; }
    engine::Vector2Int& EdgeSize() { return m_EdgeSize; }
    engine::Vector2Int& LBOffset() { return m_LBOffset; }
    engine::Vector2Int& TerrainAOIOffset() { return m_TerrainAOIOffset; }
    int& EdgeTileType() { return m_EdgeTileType; }
    int& DefaultTileType() { return m_DefaultTileType; }
    int& MapId() { return m_MapId; }
};

// Reads a map asset's JSON bytes into out; false with an error naming the offending field
// (out is then unspecified).
bool ReadMapData(std::string_view bytes, MapData& out, std::string& error);

// Registers MapData as an asset class.
void RegisterMapDataType();

}  // namespace CV::LandMap
