/*
 * Turns plain numbers into engine vectors for a transform's setters and unpacks the scale into a
 * tuple. The scale methods use the local scale, so a parent's scale is not included.
 */
#include "lua/helpers/LuaExtensions.h"

#include "engine/ui/RectTransform.h"

namespace CV::Lua {

void LuaExtensions::SetAnchoredPosition(engine::ui::RectTransform& rt, float x, float y) { rt.set_anchoredPosition({x, y}); }

void LuaExtensions::SetUniformScale(engine::Transform& t, float scale) { t.set_localScale({scale, scale, scale}); }

// Describes the whole scale only when all axes are equal: (2, 3, 4) gives 2.
float LuaExtensions::GetUniformScale(const engine::Transform& t) { return t.localScale().x; }

void LuaExtensions::SetScale(engine::Transform& t, float x, float y, float z) { t.set_localScale({x, y, z}); }

std::tuple<float, float, float> LuaExtensions::GetScale(const engine::Transform& t) {
    engine::Vector3 s = t.localScale();
    return {s.x, s.y, s.z};
}

}  // namespace CV::Lua
