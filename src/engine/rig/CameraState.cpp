/*
 * Holds the arithmetic behind camera blends: capturing, limiting and applying a lens, and mixing
 * two full states into one. The state blend builds on the lens blend and on an arc helper that
 * swings the position around the look-at point. Raw pose and corrections are blended separately
 * and come together only in the Final getters.
 */
#include "engine/rig/CameraState.h"

#include "engine/render/Camera.h"

namespace engine::rig {

// Dutch is not read from the camera and stays 0; ApplyTo does not write it either, since
// FinalOrientation turns it into a roll. A null camera gives the default lens.
LensSettings LensSettings::FromCamera(const render::Camera* camera) {
    LensSettings lens;
    if (!camera) return lens;
    lens.FieldOfView = camera->fieldOfView();
    lens.OrthographicSize = camera->orthographicSize();
    lens.NearClipPlane = camera->nearClipPlane();
    lens.FarClipPlane = camera->farClipPlane();
    lens.Orthographic = camera->orthographic();
    return lens;
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    t = Mathf::Clamp01(t);
    LensSettings lens;
    lens.FieldOfView = Mathf::Lerp(a.FieldOfView, b.FieldOfView, t);
    lens.OrthographicSize = Mathf::Lerp(a.OrthographicSize, b.OrthographicSize, t);
    lens.NearClipPlane = Mathf::Lerp(a.NearClipPlane, b.NearClipPlane, t);
    lens.FarClipPlane = Mathf::Lerp(a.FarClipPlane, b.FarClipPlane, t);
    lens.Dutch = Mathf::Lerp(a.Dutch, b.Dutch, t);
    // A projection mode has no halfway value, so it switches to b's at t = 0.5.
    lens.Orthographic = t < 0.5f ? a.Orthographic : b.Orthographic;
    return lens;
}

void LensSettings::Validate() {
    FieldOfView = Mathf::Clamp(FieldOfView, 1.0f, 179.0f);
    OrthographicSize = Mathf::Max(0.0001f, OrthographicSize);
    // An orthographic near plane may be zero or negative, so only a perspective one is raised.
    // This has to come before the far plane, which is measured from it: near 0.3 and far 0.1 give
    // a far plane of 0.31.
    if (!Orthographic) NearClipPlane = Mathf::Max(0.01f, NearClipPlane);
    FarClipPlane = Mathf::Max(NearClipPlane + 0.01f, FarClipPlane);
}

void LensSettings::ApplyTo(render::Camera& camera) const {
    camera.set_fieldOfView(FieldOfView);
    camera.set_orthographicSize(OrthographicSize);
    camera.set_nearClipPlane(NearClipPlane);
    camera.set_farClipPlane(FarClipPlane);
    camera.set_orthographic(Orthographic);
}

Quaternion CameraState::FinalOrientation() const {
    // The correction multiplies on the right, so it turns about the camera's own axes; the roll
    // comes last and therefore leaves the viewing direction unchanged.
    Quaternion q = RawOrientation * OrientationCorrection;
    if (Lens.Dutch != 0) q = q * Quaternion::AngleAxis(Lens.Dutch, Vector3::forward);
    return q;
}

namespace {
// Turns the direction from the pivot and blends the radius separately. With the pivot at the
// origin, a = (2,0,0), b = (0,0,4) and t = 0.5, the result lies at 45 degrees with radius 3, where
// a straight blend would cut in to about 2.24. The up vector must have unit length for the heights
// below to be right.
Vector3 SphericalLerp(const Vector3& a, const Vector3& b, const Vector3& pivot, const Vector3& up, float t, bool cylindrical) {
    Vector3 da = a - pivot, db = b - pivot;
    if (cylindrical) {
        da = Vector3::ProjectOnPlane(da, up);
        db = Vector3::ProjectOnPlane(db, up);
    }
    const float la = da.magnitude(), lb = db.magnitude();
    // A point on the pivot has no direction to turn from, and la is a divisor below.
    if (la < 0.0001f || lb < 0.0001f) return Vector3::Lerp(a, b, t);
    const Quaternion turn = Quaternion::FromToRotation(da, db);
    const Vector3 dir = Quaternion::Slerp(Quaternion::identity, turn, t) * (da / la);
    Vector3 p = pivot + dir * Mathf::Lerp(la, lb, t);
    if (cylindrical) {
        // The projection removed the height, so it is blended linearly and added back.
        const float ha = Vector3::Dot(a - pivot, up), hb = Vector3::Dot(b - pivot, up);
        p = p + up * Mathf::Lerp(ha, hb, t);
    }
    return p;
}
}  // namespace

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    t = Mathf::Clamp01(t);
    CameraState s;
    // The merged state carries its own position, orientation and lens, so the flags that say one
    // is absent are dropped.
    s.BlendHint = (a.BlendHint | b.BlendHint) & ~static_cast<std::uint32_t>(NoPosition | NoOrientation | NoLens);
    s.Lens = LensSettings::Lerp(a.Lens, b.Lens, t);
    s.ReferenceUp = Vector3::Normalize(Vector3::Lerp(a.ReferenceUp, b.ReferenceUp, t));
    // Opposite up vectors cancel out halfway and leave no direction to normalize.
    if (s.ReferenceUp.sqrMagnitude() < 0.0001f) s.ReferenceUp = b.ReferenceUp;
    // Set before the position, because the arc below pivots on this blended point.
    if (a.HasLookAt && b.HasLookAt) s.SetLookAt(Vector3::Lerp(a.ReferenceLookAt, b.ReferenceLookAt, t));
    else if (b.HasLookAt) s.SetLookAt(b.ReferenceLookAt);
    const std::uint32_t hints = a.BlendHint | b.BlendHint;
    const bool around = (hints & (SphericalPositionBlend | CylindricalPositionBlend)) != 0 && a.HasLookAt && b.HasLookAt;
    s.RawPosition = around ? SphericalLerp(a.RawPosition, b.RawPosition, s.ReferenceLookAt, s.ReferenceUp, t,
                                           (hints & CylindricalPositionBlend) != 0)
                           : Vector3::Lerp(a.RawPosition, b.RawPosition, t);
    s.PositionCorrection = Vector3::Lerp(a.PositionCorrection, b.PositionCorrection, t);
    s.RawOrientation = Quaternion::Slerp(a.RawOrientation, b.RawOrientation, t);
    s.OrientationCorrection = Quaternion::Slerp(a.OrientationCorrection, b.OrientationCorrection, t);
    return s;
}

}  // namespace engine::rig
