/*
 * Formats a rectangle's stored origin and size as text, with two decimals per number.
 */
#include "engine/core/math/Rect.h"

#include <cstdio>

namespace engine {

std::string Rect::ToString() const {
    char buffer[192];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", m_XMin, m_YMin, m_Width,
                  m_Height);
    return buffer;
}

}  // namespace engine
