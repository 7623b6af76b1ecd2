#pragma once
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part of a game object. Components are created through GameObject::AddComponent and
// destroyed with it or through Object::Destroy.
class Component : public Object {
public:
    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    const char* GetTypeName() const override { return "engine.Component"; }

protected:
    Component() = default;
    void DestroyInternal() override;

    // Engine callbacks; Behaviour adds the per-frame ones.
    virtual void OnAttached() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    // Active-in-hierarchy changed for this component's object.
    virtual void OnHierarchyActiveChanged(bool /*active*/) {}
    virtual void OnComponentDestroy() {}

private:
    friend class GameObject;
    friend class Transform;
    GameObject* m_GameObject = nullptr;
};

}  // namespace engine
