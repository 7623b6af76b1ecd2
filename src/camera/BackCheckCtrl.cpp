/*
 * Init fixes five sample points; IsPointInFrustum then counts those outside the main camera's
 * frustum and answers true while at least one is not. The count stays readable until the next
 * call.
 */
#include "camera/BackCheckCtrl.h"

#include "engine/render/Camera.h"

namespace BackCheck {

using engine::Vector3;

void BackCheckCtrl::Init(const Vector3& originPoint, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    m_ItemPos = {originPoint, originPoint + Vector3(-w, 0, h), originPoint + Vector3(w, 0, h), originPoint + Vector3(-w, 0, -h),
                 originPoint + Vector3(w, 0, -h)};
}

bool BackCheckCtrl::GetFrustumPlanes(engine::Plane (&planes)[6]) const {
    engine::render::Camera* camera = engine::render::Camera::main();
    if (!camera) return false;
    camera->CalculateFrustumPlanes(planes);
    return true;
}

bool BackCheckCtrl::IsPointInFrustum() {
    engine::Plane planes[6];
    if (!GetFrustumPlanes(planes)) {
        m_Count = static_cast<int>(m_ItemPos.size());
        return false;
    }
    m_Count = 0;
    for (const Vector3& p : m_ItemPos) {
        for (const engine::Plane& plane : planes) {
            // A negative distance to one plane is enough to put the point outside; the break keeps
            // a point behind two planes from counting twice.
            if (plane.GetDistanceToPoint(p) < 0) {
                ++m_Count;
                break;
            }
        }
    }
    return m_Count != static_cast<int>(m_ItemPos.size());
}

}  // namespace BackCheck
