#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    ENGINE_TYPE_NAME("engine.SphereCollider")

    Vector3 center() const { return m_Center; }
    void set_center(const Vector3& value) { m_Center = value; }
    float radius() const { return m_Radius; }
    void set_radius(float value) { m_Radius = value; }

    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;

private:
    Vector3 m_Center = Vector3::zero;
    float m_Radius = 0.5f;
};

}  // namespace engine
