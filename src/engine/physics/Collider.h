#pragma once
// Base of the 3D colliders that ray casts meet. A collider takes part while it is enabled and
// its object is active; it lies on its object's layer.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"

namespace engine {

class Collider : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.Collider")
    ~Collider() override;

    // Stored for trigger contacts; ray casts meet triggers as well.
    bool isTrigger() const { return m_IsTrigger; }
    void set_isTrigger(bool value) { m_IsTrigger = value; }

    // Whether ray casts consider this collider now.
    bool IsQueryable() const;

    // Distance along a unit-direction ray to where it enters the shape, with the outward
    // normal there. A ray starting inside the shape does not meet it.
    virtual bool Intersect(const Ray& ray, float& distance, Vector3& normal) const = 0;

    // Every collider alive, in creation order (main thread).
    static const std::vector<Collider*>& All();

protected:
    Collider();
    void OnEnable() override { JoinTriggerStep(); }
    // A collider that stops taking part ends its trigger contacts at once.
    void OnDisable() override { EndTriggerContacts(); }

private:
    void JoinTriggerStep();
    void EndTriggerContacts();
    bool m_IsTrigger = false;
};

}  // namespace engine
