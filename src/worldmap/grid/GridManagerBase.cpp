/*
 * Fills a square grid with its default value and converts between cells and world positions by the
 * cell size.
 */
#include "worldmap/grid/GridManagerBase.h"

#include <algorithm>

namespace CV::Grid {

GridManagerBase::GridManagerBase(int squareSize, float oneGridSize, const engine::Vector3& gridOffset)
    : m_SquareSize(std::max(0, squareSize)), m_OneGridSize(oneGridSize), m_GridOffset(gridOffset) {
    m_Grid.assign(static_cast<std::size_t>(m_SquareSize) * m_SquareSize, m_GridDefaultValue);
}

void GridManagerBase::InitGrid() {
    // Stored cell by cell, so a reader during the reset may see old and new cells mixed.
    for (int& cell : m_Grid) std::atomic_ref<int>(cell).store(m_GridDefaultValue, std::memory_order_relaxed);
}

engine::Vector3 GridManagerBase::GetPositionByGrid(int x, int y, int width, int length) const {
    // Halving drops the remainder: at x 10 with cell size 4, widths 2 and 3 both give 4 * 11 = 44.
    return {m_OneGridSize * static_cast<float>(x + width / 2), 0.0f, m_OneGridSize * static_cast<float>(y + length / 2)};
}

engine::Vector2Int GridManagerBase::GetGridByPosition(float x, float y) const {
    if (m_OneGridSize == 0) return {};
    return {static_cast<int>(x / m_OneGridSize), static_cast<int>(y / m_OneGridSize)};
}

}  // namespace CV::Grid
