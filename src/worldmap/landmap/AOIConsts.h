#pragma once
#include <array>

namespace CV::LandMap {

struct AOIConsts {
    static constexpr int AOI_X_EXPRESSION = 1000;
    static constexpr int AOI_Y_EXPRESSION = 1;
    static constexpr int TILE_X_EXPRESSION = 10000;
    static constexpr int TILE_Y_EXPRESSION = 1;
    // Neighbours of a centre grid id: row gy + 1 left to right, the two sides, row gy - 1.
    static constexpr std::array<int, 8> GRID_CENTER_OFFSET = {-999, 1, 1001, -1000, 1000, -1001, -1, 999};
};

}  // namespace CV::LandMap
