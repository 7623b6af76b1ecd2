#pragma once
// The rig's value types: a lens and the state a virtual camera computes each update, which
// the brain blends and puts on its output camera.
#include <cstdint>

#include "engine/core/math/Math.h"

namespace engine::render {
class Camera;
}

namespace engine::rig {

struct LensSettings {
    // The engine camera's own defaults.
    float FieldOfView = 60;  // vertical, degrees
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    float Dutch = 0;  // roll about the forward axis, degrees
    bool Orthographic = false;

    static LensSettings Default() { return {}; }
    static LensSettings FromCamera(const render::Camera* camera);
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
    // Settings from scene data made usable: a field of view of 1 to 179 degrees, a positive
    // orthographic size, a perspective near plane of at least 0.01 and the far plane beyond it.
    void Validate();
    void ApplyTo(render::Camera& camera) const;
};

struct CameraState {
    enum BlendHintValue : std::uint32_t {
        Nothing = 0,
        NoPosition = 1,
        NoOrientation = 2,
        NoLens = 4,
        SphericalPositionBlend = 8,
        CylindricalPositionBlend = 16,
        IgnoreLookAtTarget = 32,
    };

    LensSettings Lens;
    Vector3 ReferenceUp = Vector3::up;
    Vector3 ReferenceLookAt;
    bool HasLookAt = false;
    Vector3 RawPosition;
    Quaternion RawOrientation = Quaternion::identity;
    Vector3 PositionCorrection;
    Quaternion OrientationCorrection = Quaternion::identity;
    std::uint32_t BlendHint = Nothing;

    static CameraState Default() { return {}; }
    Vector3 FinalPosition() const { return RawPosition + PositionCorrection; }
    Quaternion FinalOrientation() const;
    void SetLookAt(const Vector3& point) {
        ReferenceLookAt = point;
        HasLookAt = true;
    }
    void ClearLookAt() { HasLookAt = false; }

    // t = 0 gives a, 1 gives b. Positions blend around the look-at point when either state asks
    // for a spherical blend and both look at something.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine::rig
