/*
 * Builds transform tweens from getter and setter lambdas that hold the transform by ObjRef, so a
 * late call does nothing to a destroyed one. The transform is also set as the target, which ends
 * the tween with it.
 */
#include "engine/anim/Tweens.h"

#include "engine/core/Debug.h"

namespace engine::anim {

namespace {
// A tween that does nothing, for a call without a transform.
std::shared_ptr<Tween> Refused(const char* what) {
    Debug::LogError(std::string(what) + ": the transform is null");
    auto tween = Tweens::To([] { return 0.0f; }, [](float) {}, 0.0f, 0.0f);
    // Killed before its first step, so the manager drops it on its next pass, while the caller
    // still gets a tween to chain settings on.
    tween->Kill();
    return tween;
}
}  // namespace

std::shared_ptr<Tween> Tweens::MoveTo(Transform* transform, const Vector3& position, float duration) {
    if (!transform) return Refused("MoveTo");
    ObjRef<Transform> ref(transform);
    // If the transform is gone, the start value equals the end.
    auto get = [ref, position] { return ref ? ref->position() : position; };
    auto set = [ref](const Vector3& v) {
        if (Transform* t = ref.Get()) t->set_position(v);
    };
    return To(get, set, position, duration)
        ->SetTarget(transform);
}

std::shared_ptr<Tween> Tweens::LocalMoveTo(Transform* transform, const Vector3& localPosition, float duration) {
    if (!transform) return Refused("LocalMoveTo");
    ObjRef<Transform> ref(transform);
    auto get = [ref, localPosition] { return ref ? ref->localPosition() : localPosition; };
    auto set = [ref](const Vector3& v) {
        if (Transform* t = ref.Get()) t->set_localPosition(v);
    };
    return To(get, set, localPosition, duration)
        ->SetTarget(transform);
}

std::shared_ptr<Tween> Tweens::RotateTo(Transform* transform, const Vector3& eulerAngles, float duration) {
    if (!transform) return Refused("RotateTo");
    ObjRef<Transform> ref(transform);
    auto get = [ref] { return ref ? ref->rotation() : Quaternion::identity; };
    auto set = [ref](const Quaternion& q) {
        if (Transform* t = ref.Get()) t->set_rotation(q);
    };
    // Make takes the Euler angles as given, without a trip through a quaternion. From 350 to 10
    // degrees the end becomes 370, a turn of 20.
    return Make<Quaternion>(get, set, eulerAngles, duration)
        ->SetTarget(transform);
}

}  // namespace engine::anim
