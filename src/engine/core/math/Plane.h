#pragma once
#include <string>

#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"

namespace engine {

// Points p with Dot(normal, p) + distance == 0; the normal is a unit vector.
class Plane {
public:
    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
    Plane(const Vector3& inNormal, float d) : m_Normal(inNormal.normalized()), m_Distance(d) {}
    // Through three points; the normal is Cross(b - a, c - a), normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    const Vector3& normal() const { return m_Normal; }
    void set_normal(const Vector3& value) { m_Normal = value.normalized(); }
    float distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    Plane flipped() const { return Plane(-m_Normal, -m_Distance); }
    void Flip() { m_Normal = -m_Normal, m_Distance = -m_Distance; }

    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
        m_Normal = inNormal.normalized();
        m_Distance = -Vector3::Dot(m_Normal, inPoint);
    }
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
        m_Normal = Vector3::Cross(b - a, c - a).normalized();
        m_Distance = -Vector3::Dot(m_Normal, a);
    }

    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(m_Normal, point) + m_Distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const {
        const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - m_Normal * GetDistanceToPoint(point); }

    // True when the ray meets the plane ahead of its origin; enter is the distance along the
    // ray (negative when the plane lies behind, 0 when the ray runs parallel).
    bool Raycast(const Ray& ray, float& enter) const;

    std::string ToString() const;

private:
    Vector3 m_Normal;
    float m_Distance = 0.0f;
};

}  // namespace engine
