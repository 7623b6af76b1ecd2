#pragma once
// Plain copies of the engine's integer rectangle and vector for scripts.
#include "engine/core/math/RectInt.h"
#include "engine/core/math/Vector2Int.h"

namespace CV::Lua {

struct LuaVector2Int {
    int x = 0;
    int y = 0;

    LuaVector2Int() = default;
    LuaVector2Int(int x_, int y_) : x(x_), y(y_) {}
    LuaVector2Int(const engine::Vector2Int& v) : x(v.x), y(v.y) {}
    operator engine::Vector2Int() const { return {x, y}; }
};

// Every field filled from the rectangle's own value of the same name.
struct LuaRectInt {
    int x = 0;
    int y = 0;
    LuaVector2Int size;
    LuaVector2Int position;
    int yMax = 0;
    int xMax = 0;
    int yMin = 0;
    int xMin = 0;
    int height = 0;
    int width = 0;
    LuaVector2Int max;
    LuaVector2Int min;

    LuaRectInt() = default;
    LuaRectInt(const engine::RectInt& r)
        : x(r.x()), y(r.y()), size(r.size()), position(r.position()), yMax(r.yMax()), xMax(r.xMax()), yMin(r.yMin()),
          xMin(r.xMin()), height(r.height()), width(r.width()), max(r.max()), min(r.min()) {}
};

}  // namespace CV::Lua
