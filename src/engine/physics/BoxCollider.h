#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box in its object's local space: centre and full size, turned and scaled with the object.
class BoxCollider : public Collider {
public:
    ENGINE_TYPE_NAME("engine.BoxCollider")

    Vector3 center() const { return m_Center; }
    void set_center(const Vector3& value) { m_Center = value; }
    Vector3 size() const { return m_Size; }
    void set_size(const Vector3& value) { m_Size = value; }

    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;

private:
    Vector3 m_Center = Vector3::zero;
    Vector3 m_Size = Vector3::one;
};

}  // namespace engine
