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

    // The bodies live here so that every caller compiles them; `Owner` only defers the lookup
    // until GameObject is complete (include GameObject.h where these are used).
    template <typename T, typename Owner = GameObject>
    T* GetComponent() const {
        const Owner* owner = m_GameObject;
        return owner ? owner->template GetComponent<T>() : nullptr;
    }
    template <typename T, typename Owner = GameObject>
    T* GetComponentInParent(bool includeInactive = false) const {
        const Owner* owner = m_GameObject;
        return owner ? owner->template GetComponentInParent<T>(includeInactive) : nullptr;
    }
    template <typename T, typename Owner = GameObject>
    T* GetComponentInChildren(bool includeInactive = false) const {
        const Owner* owner = m_GameObject;
        return owner ? owner->template GetComponentInChildren<T>(includeInactive) : nullptr;
    }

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
