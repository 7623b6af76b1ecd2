#pragma once
// The engine's math value types for scripts: engine.Vector2/3/4, engine.Quaternion,
// engine.Color, engine.Rect, engine.Vector2Int, engine.RectInt, engine.Ray, engine.Plane and engine.Bounds, with their fields, operators and static helpers.
#include "engine/lua/Env.h"

namespace engine::lua {

void BindMath(Env& env);

}  // namespace engine::lua
