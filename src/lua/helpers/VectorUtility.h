#pragma once
// Moves numbers between scripts and transforms without building vector objects. Every
// operation that takes an object does nothing on a missing or destroyed one; getters then
// answer zeros. Out values come back to Lua as extra results.
#include <tuple>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class BoxCollider;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace CV::Utility {

class VectorUtility {
public:
    using TransformRef = engine::ObjRef<engine::Transform>;
    using RectRef = engine::ObjRef<engine::ui::RectTransform>;
    using Float3 = std::tuple<float, float, float>;
    using Float2 = std::tuple<float, float>;

    static void SetTLocalPosition(const TransformRef& t, float x, float y, float z);
    static void SetGLocalPosition(const engine::ObjRef<engine::GameObject>& g, float x, float y, float z);
    static Float3 GetTLocalPosition(const TransformRef& t);
    static Float3 GetGLocalPosition(const engine::ObjRef<engine::GameObject>& g);
    static Float3 GetTPosition(const TransformRef& t);
    static void SetTPosition(const TransformRef& t, float x, float y, float z);
    static void SetTPositionXZ(const TransformRef& t, float x, float z);
    static void SetTLocalPositionX(const TransformRef& t, float value);
    static void SetTLocalPositionY(const TransformRef& t, float value);
    static void SetTLocalPositionZ(const TransformRef& t, float value);
    static void SetTEulerZ(const TransformRef& t, float z);
    static void SetTLocalEulerZ(const TransformRef& t, float z);
    static Float3 GetTLocalEuler(const TransformRef& t);
    static void SetTLocalScaleRate(const TransformRef& t, float rate);
    static void SetTLocalScale(const TransformRef& t, float x, float y, float z);
    static void SetTLookAt(const TransformRef& t, float x, float y, float z);
    static void SetTLookAtXZ(const TransformRef& t, float x, float z);
    static void SetTRotation(const TransformRef& t, float x, float y, float z);
    static void SetTLocalRotation(const TransformRef& t, float x, float y, float z);
    static void SetTLocalRotationWithUp(const TransformRef& t, float y);
    static void SetBoxColliderSize(const engine::ObjRef<engine::BoxCollider>& collider, float x, float y, float z);
    static void SetRTPosition(const RectRef& rt, float x, float y);
    static Float2 GetRTPosition(const RectRef& rt);
    static void SetRTSizeDelta(const RectRef& rt, float x, float y);
    static void SetRTSizeDeltaX(const RectRef& rt, float value);
    static void SetRTSizeDeltaY(const RectRef& rt, float value);
    static Float2 GetRTSizeDelta(const RectRef& rt);

    // The unit vector from the end point to the start point in the XZ plane; (0, 0) when
    // the points (nearly) coincide.
    static Float2 GetVector3XZNormalized(float sx, float sz, float ex, float ez);
    // Signed degrees from the direction (-1, -1) to (to - from).
    static float GetSpriteAnimationAngle(float fromX, float fromY, float toX, float toY);
    static float GetXY2ZeroDistance(float x, float y);
    // Layouts are not saved from the client.
    static void SaveLayoutLuaFile(const std::string& name, const std::string& text);
};

}  // namespace CV::Utility
