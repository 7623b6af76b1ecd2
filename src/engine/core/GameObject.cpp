/*
 * Implements the game object's component list, its active state, its place in a scene and its
 * teardown, along with component destruction and object searches. A change of active state runs
 * down the transform tree and tells each affected object's components, which is how behaviours
 * learn to enable or disable. Root objects are listed in their scene's m_Roots, while others are
 * reached through their parent transform, so moving or destroying an object has to keep the
 * matching list in step. Objects and components delete themselves at the end of DestroyInternal.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) { set_name(std::move(name)); }

GameObject::~GameObject() = default;

Scene* GameObject::scene() const { return m_Scene; }

void GameObject::InitTransform(Transform* transform) {
    transform->m_GameObject = this;
    transform->set_name(name());
    m_Transform = transform;
    // The transform takes the first slot; ReplaceTransform later swaps the pointer in place, so
    // the slot is kept.
    m_Components.insert(m_Components.begin(), transform);
    ++m_ComponentsVersion;
}

void GameObject::ReplaceTransform(Transform* transform) {
    Transform* old = m_Transform;
    transform->m_GameObject = this;
    transform->CopyFrom(*old);
    std::replace(m_Components.begin(), m_Components.end(), static_cast<Component*>(old), static_cast<Component*>(transform));
    ++m_ComponentsVersion;
    m_Transform = transform;
    // The slot, m_Transform and the copied state already belong to the new transform, so the old
    // one can go; OnAttached runs last, when the object is consistent again.
    old->m_GameObject = nullptr;
    delete old;
    transform->OnAttached();
}

void GameObject::AttachToScene(Scene* scene) {
    // A null scene means the active one.
    m_Scene = scene ? scene : SceneManager::GetActiveScene();
    m_Scene->m_Roots.push_back(this);
}

Component* GameObject::AddComponentInstance(Component* component) {
    if (!component) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(component)) {
        ReplaceTransform(t);
    } else {
        Attach(component);
    }
    return component;
}

void GameObject::Attach(Component* component) {
    component->m_GameObject = this;
    m_Components.push_back(component);
    ++m_ComponentsVersion;
    component->OnAttached();
}

void GameObject::Detach(Component* component) {
    std::erase(m_Components, component);
    ++m_ComponentsVersion;
    component->m_GameObject = nullptr;
}

void GameObject::SetActive(bool value) {
    if (m_ActiveSelf == value) return;
    m_ActiveSelf = value;
    UpdateActiveInHierarchy();
}

// An object is active only if its own flag and its parent's state both are. With an inactive
// parent, SetActive(true) on the child changes m_ActiveSelf alone and returns early; activating
// the parent later reaches the child through the recursion.
void GameObject::UpdateActiveInHierarchy() {
    Transform* parent = m_Transform->parent();
    bool now = m_ActiveSelf && (!parent || parent->gameObject()->activeInHierarchy());
    if (now == m_ActiveInHierarchy) return;
    // Stored before the callbacks, because Behaviour::RefreshEnabledState reads activeInHierarchy
    // to decide what to do.
    m_ActiveInHierarchy = now;
    // A callback may add components and so reallocate m_Components; the copy keeps the iteration
    // valid.
    for (Component* c : std::vector<Component*>(m_Components)) {
        if (c->m_GameObject != this || c->IsDestroying()) continue;
        c->OnHierarchyActiveChanged(now);
    }
    for (Transform* child : std::vector<Transform*>(m_Transform->children()))
        if (child->parent() == m_Transform) child->gameObject()->UpdateActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_Scene = scene;
    for (Transform* child : m_Transform->children()) child->gameObject()->SetSceneRecursive(scene);
}

// Destroys the subtree bottom-up. Each child removes itself from this transform's child list as it
// goes, so the loop over children needs a copy.
void GameObject::DestroyInternal() {
    if (m_Destroying) return;
    m_Destroying = true;
    MarkDestroying();
    // Children first: a parent's components (a UI root, a pool) still serve their children's teardown.
    for (Transform* child : std::vector<Transform*>(m_Transform->children())) child->gameObject()->DestroyInternal();
    // All components get their callback before any is deleted, so one can still reach its siblings
    // during teardown.
    for (Component* c : std::vector<Component*>(m_Components)) {
        if (c->m_GameObject != this) continue;
        c->MarkDestroying();
        c->OnComponentDestroy();
    }
    // Unlinking uses m_Transform, which is itself in m_Components, so it must come before the
    // deletes below.
    if (Transform* parent = m_Transform->parent()) {
        parent->RemoveChild(m_Transform);
        m_Transform->m_Parent = nullptr;
    } else if (m_Scene) {
        std::erase(m_Scene->m_Roots, this);
    }
    for (Component* c : m_Components) {
        c->m_GameObject = nullptr;
        delete c;
    }
    m_Components.clear();
    delete this;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->m_Transform->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    Scene* survivor = SceneManager::DontDestroyOnLoadScene();
    // A repeated call stops here; otherwise the object would be listed twice among the roots.
    if (object->m_Scene == survivor) return;
    if (object->m_Scene) std::erase(object->m_Scene->m_Roots, object);
    survivor->m_Roots.push_back(object);
    object->SetSceneRecursive(survivor);
}

namespace {
GameObject* FindIn(Transform* t, const std::string& name) {
    GameObject* go = t->gameObject();
    // Below an inactive object nothing is active in the hierarchy, so the whole branch is skipped.
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* child : t->children())
        if (GameObject* found = FindIn(child, name)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    std::vector<Scene*> scenes = SceneManager::GetLoadedScenes();
    // Surviving objects are searched last, so a match in a loaded scene wins over one of the same
    // name there.
    scenes.push_back(SceneManager::DontDestroyOnLoadScene());
    for (Scene* scene : scenes)
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject* found = FindIn(root->transform(), name)) return found;
    return nullptr;
}

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }

void Component::DestroyInternal() {
    // The object's code uses m_Transform without null checks, so the transform may only go with
    // its object or through ReplaceTransform.
    if (dynamic_cast<Transform*>(this)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
        return;
    }
    MarkDestroying();
    // Runs before Detach, so OnDisable and OnDestroy still see gameObject().
    OnComponentDestroy();
    if (m_GameObject) m_GameObject->Detach(this);
    delete this;
}

}  // namespace engine

namespace engine {

namespace {
Object* FindIn(GameObject* go, bool (*matches)(const Object*), bool includeInactive) {
    // With includeInactive the search also enters inactive branches, but objects being destroyed
    // are skipped with their children either way.
    if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) return nullptr;
    for (Component* c : go->components())
        if (c && !c->IsDestroying() && matches(c)) return c;
    Transform* t = go->transform();
    for (int i = 0; t && i < t->childCount(); ++i)
        if (Object* found = FindIn(t->GetChild(i)->gameObject(), matches, includeInactive)) return found;
    return nullptr;
}
}  // namespace

Object* Object::FindObject(bool (*matches)(const Object*), bool includeInactive) {
    for (Scene* scene : SceneManager::GetLoadedScenes()) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects())
            if (Object* found = FindIn(root, matches, includeInactive)) return found;
    }
    return nullptr;
}

}  // namespace engine
