#pragma once
// A square grid of int cells on the horizontal plane. Cells may be read by the path
// finder's worker while the main thread writes them: every access is one whole relaxed
// atomic value.
#include <atomic>
#include <vector>

#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"

namespace CV::Grid {

class GridManagerBase {
public:
    GridManagerBase(int squareSize, float oneGridSize, const engine::Vector3& gridOffset);
    virtual ~GridManagerBase() = default;

    virtual void InitGrid();

    int SquareSize() const { return m_SquareSize; }
    float OneGridSize() const { return m_OneGridSize; }
    const engine::Vector3& GridOffset() const { return m_GridOffset; }

    bool IsInArea(long long x, long long y) const { return x >= 0 && y >= 0 && x < m_SquareSize && y < m_SquareSize; }
    // Local position; the caller keeps it inside the grid.
    int GetGridValue(int x, int y) const {
        return std::atomic_ref<int>(const_cast<int&>(m_Grid[Index(x, y)])).load(std::memory_order_relaxed);
    }
    void SetGridValue(int x, int y, int value) {
        std::atomic_ref<int>(m_Grid[Index(x, y)]).store(value, std::memory_order_relaxed);
    }

    engine::Vector3 GetPositionByGrid(int x, int y, int width, int length) const;
    engine::Vector2Int GetGridByPosition(float x, float y) const;
    engine::Vector2Int GetGridByPosition(const engine::Vector3& position) const { return GetGridByPosition(position.x, position.z); }

protected:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x) * m_SquareSize + static_cast<std::size_t>(y); }

    int m_GridDefaultValue = 0;
    int m_SquareSize = 0;
    float m_OneGridSize = 0;
    engine::Vector3 m_GridOffset;
    std::vector<int> m_Grid;
};

}  // namespace CV::Grid
