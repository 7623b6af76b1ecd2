#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Companion components a class needs on its object: declared in the class as
//   using RequiredComponents = engine::RequireComponent<LayoutElement>;
// AddComponent adds each missing one first; an abstract companion is only looked up.
template <typename... T>
struct RequireComponent {};

class GameObject final : public Object {
public:
    // A new object at the root of the active scene (or of `scene`), with a Transform of type T.
    template <typename TTransform = Transform>
    static GameObject* Create(std::string name, Scene* scene = nullptr) {
        auto* go = new GameObject(std::move(name));
        go->InitTransform(new TTransform());
        go->AttachToScene(scene);
        return go;
    }

    Transform* transform() const { return m_Transform; }
    Scene* scene() const;

    int layer() const { return m_Layer; }
    void set_layer(int layer) { m_Layer = layer; }
    const std::string& tag() const { return m_Tag; }
    void set_tag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool value);

    // Adds a component; a Transform type replaces the current transform, keeping hierarchy and pose.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (requires { typename T::RequiredComponents; }) AddCompanions(typename T::RequiredComponents{});
        T* component = new T(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<Transform, T>) {
            ReplaceTransform(component);
        } else {
            Attach(component);
        }
        return component;
    }
    // Adds an already constructed component (factories of the asset registry).
    Component* AddComponentInstance(Component* component);

    template <typename T>
    T* GetComponent() const {
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a list the caller keeps (cleared first), so a per-frame scan allocates nothing.
    template <typename T>
    void GetComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
        out.clear();
        AppendComponentsInChildren(includeInactive, out);
    }

    const std::vector<Component*>& components() const { return m_Components; }
    // Changes whenever a component is added, removed or the transform replaced: what a
    // component derives from its neighbours stays valid while this holds.
    std::uint32_t componentsVersion() const { return m_ComponentsVersion; }

    // Calls the components that declare a handler of that name (in component order) with the
    // argument; a name nobody handles is logged.
    bool SendMessage(std::string_view name, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) {
        return engine::SendMessage(*this, name, argument, options);
    }

    const char* GetTypeName() const override { return "engine.GameObject"; }

    // Root objects only: moves the object to the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);
    // First active object of that name in loaded scenes, or null.
    static GameObject* Find(const std::string& name);

protected:
    void DestroyInternal() override;

private:
    template <typename T>
    void AppendComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->IsDestroying()) out.push_back(t);
        for (Transform* child : m_Transform->children()) child->gameObject()->AppendComponentsInChildren(includeInactive, out);
    }
    template <typename... R>
    void AddCompanions(RequireComponent<R...>) {
        (AddCompanion<R>(), ...);
    }
    template <typename R>
    void AddCompanion() {
        static_assert(std::is_base_of_v<Component, R>);
        if constexpr (!std::is_abstract_v<R>) {
            if (!GetComponent<R>()) AddComponent<R>();
        }
    }

    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    explicit GameObject(std::string name);
    ~GameObject() override;

    void InitTransform(Transform* transform);
    void ReplaceTransform(Transform* transform);
    void AttachToScene(Scene* scene);
    void Attach(Component* component);
    void Detach(Component* component);
    void UpdateActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);

    Transform* m_Transform = nullptr;
    std::vector<Component*> m_Components;
    std::uint32_t m_ComponentsVersion = 1;
    Scene* m_Scene = nullptr;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroying = false;
};

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = m_Transform; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : m_Transform->children())
        if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_ActiveInHierarchy) return out;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : m_Transform->children())
        for (T* c : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

}  // namespace engine
