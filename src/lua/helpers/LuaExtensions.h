#pragma once
// Number-based operations that scripts call as methods of transforms. Unlike
// VectorUtility they take the object itself: a missing one is the caller's error.
#include <tuple>

#include "engine/core/Transform.h"

namespace engine::ui {
class RectTransform;
}

namespace CV::Lua {

class LuaExtensions {
public:
    static void SetAnchoredPosition(engine::ui::RectTransform& rt, float x, float y);
    static void SetUniformScale(engine::Transform& t, float scale);
    // The x component of the local scale.
    static float GetUniformScale(const engine::Transform& t);
    static void SetScale(engine::Transform& t, float x, float y, float z);
    static std::tuple<float, float, float> GetScale(const engine::Transform& t);
};

}  // namespace CV::Lua
