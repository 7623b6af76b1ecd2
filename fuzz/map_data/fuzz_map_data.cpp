// A world map's data asset, read the way the map controller's load reads it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "worldmap/landmap/AOIDataManager.h"
#include "worldmap/landmap/MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CV::LandMap::MapData map;
    std::string error;
    if (!CV::LandMap::ReadMapData(std::string_view(reinterpret_cast<const char*>(data), size), map, error)) return 0;
    // An accepted map must also index and answer without faults.
    CV::LandMap::AOIDataManager::ResetIndex();
    CV::LandMap::AOIDataManager manager;
    manager.Init(map);
    CV::LandMap::AOIGridData grid;
    CV::LandMap::AOIDataManager::FillGridData(0, grid);
    CV::LandMap::AOIDataManager::GetTileType({0, 0});
    return 0;
}
