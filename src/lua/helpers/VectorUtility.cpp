/*
 * Applies plain numbers to transforms, rectangles and box colliders and reads them back as tuples,
 * next to a few calculations that touch no object. Each operation on an object resolves its
 * reference with Get() and uses the pointer only within that call, so nothing is kept between
 * calls. Position and rotation functions with Local in their names use the transform's local
 * values, the other T functions its world values. Setters for a single component read the current
 * value first and write it back whole.
 */
#include "lua/helpers/VectorUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"

namespace CV::Utility {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void VectorUtility::SetTLocalPosition(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->set_localPosition({x, y, z});
}

void VectorUtility::SetGLocalPosition(const engine::ObjRef<engine::GameObject>& g, float x, float y, float z) {
    if (auto* go = g.Get()) go->transform()->set_localPosition({x, y, z});
}

VectorUtility::Float3 VectorUtility::GetTLocalPosition(const TransformRef& t) {
    auto* transform = t.Get();
    if (!transform) return {0.0f, 0.0f, 0.0f};
    Vector3 p = transform->localPosition();
    return {p.x, p.y, p.z};
}

VectorUtility::Float3 VectorUtility::GetGLocalPosition(const engine::ObjRef<engine::GameObject>& g) {
    auto* go = g.Get();
    // The transform is wrapped in a TransformRef again here, so GetTLocalPosition repeats the
    // check for a missing object.
    return go ? GetTLocalPosition(go->transform()) : Float3{0.0f, 0.0f, 0.0f};
}

VectorUtility::Float3 VectorUtility::GetTPosition(const TransformRef& t) {
    auto* transform = t.Get();
    if (!transform) return {0.0f, 0.0f, 0.0f};
    Vector3 p = transform->position();
    return {p.x, p.y, p.z};
}

void VectorUtility::SetTPosition(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->set_position({x, y, z});
}

void VectorUtility::SetTPositionXZ(const TransformRef& t, float x, float z) {
    // The current world height is read back, so only the ground position changes: from (1, 5, 2),
    // x 3 and z 4 give (3, 5, 4).
    if (auto* transform = t.Get()) transform->set_position({x, transform->position().y, z});
}

void VectorUtility::SetTLocalPositionX(const TransformRef& t, float value) {
    if (auto* transform = t.Get()) {
        // The setter takes a whole vector, so the other two components are copied from the current
        // position; zeros there would move the transform on those axes too.
        Vector3 p = transform->localPosition();
        transform->set_localPosition({value, p.y, p.z});
    }
}

void VectorUtility::SetTLocalPositionY(const TransformRef& t, float value) {
    if (auto* transform = t.Get()) {
        Vector3 p = transform->localPosition();
        transform->set_localPosition({p.x, value, p.z});
    }
}

void VectorUtility::SetTLocalPositionZ(const TransformRef& t, float value) {
    if (auto* transform = t.Get()) {
        Vector3 p = transform->localPosition();
        transform->set_localPosition({p.x, p.y, value});
    }
}

void VectorUtility::SetTEulerZ(const TransformRef& t, float z) {
    if (auto* transform = t.Get()) {
        // x and y come from the current angles, so the new z is combined with the tilt the
        // transform already has.
        Vector3 e = transform->eulerAngles();
        transform->set_eulerAngles({e.x, e.y, z});
    }
}

void VectorUtility::SetTLocalEulerZ(const TransformRef& t, float z) {
    if (auto* transform = t.Get()) {
        Vector3 e = transform->localEulerAngles();
        transform->set_localEulerAngles({e.x, e.y, z});
    }
}

VectorUtility::Float3 VectorUtility::GetTLocalEuler(const TransformRef& t) {
    auto* transform = t.Get();
    if (!transform) return {0.0f, 0.0f, 0.0f};
    Vector3 e = transform->localEulerAngles();
    return {e.x, e.y, e.z};
}

void VectorUtility::SetTLocalScaleRate(const TransformRef& t, float rate) {
    if (auto* transform = t.Get()) transform->set_localScale({rate, rate, rate});
}

void VectorUtility::SetTLocalScale(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->set_localScale({x, y, z});
}

void VectorUtility::SetTLookAt(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->LookAt({x, y, z});
}

void VectorUtility::SetTLookAtXZ(const TransformRef& t, float x, float z) {
    // The target is put at the transform's own world height, so the look direction has no vertical
    // part.
    if (auto* transform = t.Get()) transform->LookAt({x, transform->position().y, z});
}

void VectorUtility::SetTRotation(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->set_rotation(Quaternion::Euler(x, y, z));
}

void VectorUtility::SetTLocalRotation(const TransformRef& t, float x, float y, float z) {
    if (auto* transform = t.Get()) transform->set_localRotation(Quaternion::Euler(x, y, z));
}

void VectorUtility::SetTLocalRotationWithUp(const TransformRef& t, float y) {
    // Replaces the whole local rotation with a turn around the up axis: an earlier tilt around x
    // or z is lost, while SetTLocalEulerZ carries the other angles over.
    if (auto* transform = t.Get()) transform->set_localRotation(Quaternion::AngleAxis(y, Vector3::up));
}

void VectorUtility::SetBoxColliderSize(const engine::ObjRef<engine::BoxCollider>& collider, float x, float y, float z) {
    if (auto* box = collider.Get()) box->set_size({x, y, z});
}

void VectorUtility::SetRTPosition(const RectRef& rt, float x, float y) {
    if (auto* rect = rt.Get()) rect->set_anchoredPosition({x, y});
}

VectorUtility::Float2 VectorUtility::GetRTPosition(const RectRef& rt) {
    auto* rect = rt.Get();
    if (!rect) return {0.0f, 0.0f};
    Vector2 p = rect->anchoredPosition();
    return {p.x, p.y};
}

void VectorUtility::SetRTSizeDelta(const RectRef& rt, float x, float y) {
    if (auto* rect = rt.Get()) rect->set_sizeDelta({x, y});
}

void VectorUtility::SetRTSizeDeltaX(const RectRef& rt, float value) {
    // The height is read before the write, so only the width changes.
    if (auto* rect = rt.Get()) rect->set_sizeDelta({value, rect->sizeDelta().y});
}

void VectorUtility::SetRTSizeDeltaY(const RectRef& rt, float value) {
    if (auto* rect = rt.Get()) rect->set_sizeDelta({rect->sizeDelta().x, value});
}

VectorUtility::Float2 VectorUtility::GetRTSizeDelta(const RectRef& rt) {
    auto* rect = rt.Get();
    if (!rect) return {0.0f, 0.0f};
    Vector2 s = rect->sizeDelta();
    return {s.x, s.y};
}

VectorUtility::Float2 VectorUtility::GetVector3XZNormalized(float sx, float sz, float ex, float ez) {
    // Start minus end, so the result points back to the start: from (3, 4) to (0, 0) the length is
    // 5 and the result (0.6, 0.8).
    const float dx = sx - ex, dz = sz - ez;
    const float length = std::sqrt(dx * dx + dz * dz);
    // The threshold also keeps the division away from zero.
    if (length > 0.00001f) return {dx / length, dz / length};
    return {0.0f, 0.0f};
}

// The dot product with (-1, -1) gives the cosine, acos an angle from 0 to 180, and the cross
// product its sign. A step of (1, 0) has cosine -0.707 and gives 135; (0, 1) has the same cosine
// but gives -135.
float VectorUtility::GetSpriteAnimationAngle(float fromX, float fromY, float toX, float toY) {
    const float dx = toX - fromX, dy = toY - fromY;
    // The angle to (-1, -1): |(-1, -1)| * |d| = sqrt(2 * |d|^2).
    const float length = std::sqrt(2.0f * (dx * dx + dy * dy));
    // Coinciding points have no direction; returning here avoids dividing by zero.
    if (length < 1e-15f) return 0.0f;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    const float c = std::clamp((-dx - dy) / length, -1.0f, 1.0f);
    const float angle = std::acos(c) * 57.29578f;
    // dx - dy is the z of the cross product of (-1, -1) and the step. It is 0 for a step of (1,
    // 1), which therefore gives 180 and not -180.
    return dx - dy < 0.0f ? -angle : angle;
}

float VectorUtility::GetXY2ZeroDistance(float x, float y) { return std::sqrt(x * x + y * y); }

// Both arguments are ignored and no file is written.
void VectorUtility::SaveLayoutLuaFile(const std::string&, const std::string&) {}

}  // namespace CV::Utility
