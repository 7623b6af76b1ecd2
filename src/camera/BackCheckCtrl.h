#pragma once
// Whether a rectangular ground area can be seen by the main camera, tested on its centre
// and four corners.
#include <array>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Vector3.h"

namespace BackCheck {

class BackCheckCtrl : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("BackCheck.BackCheckCtrl")
    // The centre, then the corners (-w, +h), (+w, +h), (-w, -h), (+w, -h) in x and z.
    void Init(const engine::Vector3& originPoint, int width, int height);
    // False when all five points lie outside the view (or there is no main camera).
    bool IsPointInFrustum();
    bool GetFrustumPlanes(engine::Plane (&planes)[6]) const;
    bool IsPosOutOfView() const { return true; }
    const std::array<engine::Vector3, 5>& points() const { return m_ItemPos; }
    int count() const { return m_Count; }

private:
    std::array<engine::Vector3, 5> m_ItemPos{};
    int m_Count = 0;
};

}  // namespace BackCheck
