#pragma once
// The road distance field of a city grid: for every cell the steps to the nearest road
// connected to a fixed road, and the road walks that plan new roads from it.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/math/Vector2Int.h"

namespace CV::Grid {

class CityGridManager;

class GridField {
public:
    static constexpr int MAX_FIELD_VALUE = 1000;
    static constexpr int MAX_CHECK_COUNT = 1000;
    static constexpr int BOARD_EDGE_SIZE = 30;

    GridField(int squareSize, std::weak_ptr<CityGridManager> manager);

    void UpdateBounds(long long gridX, long long gridY, long long width, long long length);
    void ResetField();
    // Outside the grid a cell counts as blocked.
    int GetFieldValue(int i, int j) const;
    // Local positions. Null: the area already touches a connected road. The list is reused.
    const std::vector<engine::Vector2Int>* GetRoadGrids(long long gridX, long long gridY, long long width, long long length);
    void Build();
    void ShowDebugGrid();
    // An answer past the int range is clamped to it.
    engine::Vector2Int GetJumpRoadGrid(engine::Vector2Int target) const;
    // The same from a cell that may lie far outside the grid.
    std::array<long long, 2> JumpRoadGrid(long long x, long long y) const;

    int minRows() const { return m_MinRows; }
    int maxRows() const { return m_MaxRows; }
    int minCols() const { return m_MinCols; }
    int maxCols() const { return m_MaxCols; }

private:
    bool Inside(long long i, long long j) const { return i >= 0 && j >= 0 && i < m_Rows && j < m_Cols; }
    int& At(int i, int j) { return m_Field[static_cast<std::size_t>(i) * m_Cols + j]; }
    int At(int i, int j) const { return m_Field[static_cast<std::size_t>(i) * m_Cols + j]; }
    void Mark(const CityGridManager& grid, int r, int c, int d, std::vector<engine::Vector2Int>& queue);

    int m_SquareSize;
    int m_Rows;
    int m_Cols;
    std::vector<int> m_Field;
    int m_MinRows = 0;
    int m_MaxRows = 0;
    int m_MinCols = 0;
    int m_MaxCols = 0;
    std::weak_ptr<CityGridManager> m_Manager;
    std::map<int, std::vector<engine::Vector2Int>> m_SideDic;
    std::vector<engine::Vector2Int> m_Roads;
    static constexpr std::array<engine::Vector2Int, 4> m_Dirs{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
};

}  // namespace CV::Grid
