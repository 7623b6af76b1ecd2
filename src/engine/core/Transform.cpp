/*
 * Maintains the transform tree and derives world poses from local ones. Local position, rotation
 * and scale are the stored truth; world setters convert into the parent's space and go through the
 * local setters. Each change runs MarkDirty down the subtree, and the matrices are rebuilt on the
 * next read. A game object is listed either among its parent's children or among its scene's
 * roots, and SetParent moves it between the two before it notifies components.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Walks copies of both lists, so a handler that adds a component or a child cannot invalidate the
// loops.
void Transform::NotifyParentChanged(Transform* t) {
    for (Component* c : std::vector<Component*>(t->gameObject()->components()))
        if (c->gameObject() == t->gameObject()) c->OnTransformParentChanged();
    for (Transform* child : std::vector<Transform*>(t->children())) NotifyParentChanged(child);
}

void Transform::NotifyChildrenChanged(Transform* t) {
    if (!t) return;
    for (Component* c : std::vector<Component*>(t->gameObject()->components())) c->OnTransformChildrenChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    // A cycle would make the walks up the parents and down the children endless.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("A transform cannot become a child of itself or of its own children.");
        return;
    }
    OnBeforeParentChange(parent, worldPositionStays);
    GameObject* go = gameObject();
    // The world pose must be read while the old parent is still linked.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    Transform* old = m_Parent;
    if (old) {
        old->RemoveChild(this);
    } else if (go->m_Scene) {
        std::erase(go->m_Scene->m_Roots, go);
    }
    m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(this);
        go->SetSceneRecursive(parent->gameObject()->scene());
    } else {
        // An unparented object stays in its own scene; one without a scene joins the active one.
        Scene* scene = go->m_Scene ? go->m_Scene : SceneManager::GetActiveScene();
        scene->m_Roots.push_back(go);
        go->SetSceneRecursive(scene);
    }

    if (worldPositionStays) {
        if (parent) {
            // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local (14 - 10)
            // / 2 = 2.
            m_LocalPosition = parent->InverseTransformPoint(worldPos);
            m_LocalRotation = Quaternion::Inverse(parent->rotation()) * worldRot;
            Vector3 ps = parent->lossyScale();
            // A parent scale of zero on an axis has no inverse, so the local scale becomes 0 there
            // instead of infinity or NaN.
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            m_LocalScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    // Comes before the callbacks, so they read the new pose and not stale matrices.
    MarkDirty();
    OnParentChanged();
    go->UpdateActiveInHierarchy();
    NotifyParentChanged(this);
    NotifyChildrenChanged(old);
    NotifyChildrenChanged(parent);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_Children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (m_Parent) {
        auto& list = m_Parent->m_Children;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    GameObject* go = gameObject();
    if (!go || !go->scene()) return 0;
    auto& roots = go->scene()->GetRootGameObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), go) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts in the list without the item: moving A to 2 in A B C D leaves B C D,
        // then gives B C A D. Larger values put it last, negative ones first.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (m_Parent) {
        move(m_Parent->m_Children, this);
        NotifyChildrenChanged(m_Parent);
    } else if (GameObject* go = gameObject(); go && go->m_Scene) {
        move(go->m_Scene->m_Roots, go);
    }
}

void Transform::SetAsLastSibling() {
    int count = m_Parent ? m_Parent->childCount() : (gameObject() && gameObject()->scene() ? gameObject()->scene()->rootCount() : 1);
    SetSiblingIndex(count - 1);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* parent) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == parent) return true;
    return false;
}

// Descends one level per path part, taking the first child with that name. "Arm/Hand" looks up
// "Arm" from offset 0, then "Hand" from offset 4. An empty path, or one ending in a slash, looks
// for a child with an empty name; any missing part gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->m_Children)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

void Transform::set_localPosition(const Vector3& value) {
    m_LocalPosition = value;
    MarkDirty();
}
void Transform::set_localRotation(const Quaternion& value) {
    m_LocalRotation = value;
    MarkDirty();
}
void Transform::set_localScale(const Vector3& value) {
    m_LocalScale = value;
    MarkDirty();
}

// Uses the parent's matrix only, so reading a position does not rebuild this transform's own.
Vector3 Transform::position() const {
    return m_Parent ? m_Parent->localToWorldMatrix().MultiplyPoint3x4(m_LocalPosition) : m_LocalPosition;
}
void Transform::set_position(const Vector3& value) {
    set_localPosition(m_Parent ? m_Parent->InverseTransformPoint(value) : value);
}
Quaternion Transform::rotation() const { return m_Parent ? m_Parent->rotation() * m_LocalRotation : m_LocalRotation; }
void Transform::set_rotation(const Quaternion& value) {
    set_localRotation(m_Parent ? Quaternion::Inverse(m_Parent->rotation()) * value : value);
}
// Multiplies axis by axis and ignores rotation, so it is only approximate under rotated parents
// with uneven scale.
Vector3 Transform::lossyScale() const {
    if (!m_Parent) return m_LocalScale;
    return Vector3::Scale(m_Parent->lossyScale(), m_LocalScale);
}
// Marks the subtree dirty twice, once per setter; the local variant below does so once.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    set_position(position);
    set_rotation(rotation);
}
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    m_LocalPosition = position;
    m_LocalRotation = rotation;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (m_WorldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        // The recursive call refreshes stale ancestors first. This relies on MarkDirty having
        // flagged every descendant of a changed transform.
        m_LocalToWorld = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
        m_WorldDirty = false;
        m_InverseDirty = true;
    }
    return m_LocalToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Must come before the flag test, because rebuilding the forward matrix is what marks the
    // inverse stale.
    const Matrix4x4& forward = localToWorldMatrix();
    if (m_InverseDirty) {
        m_WorldToLocal = forward.inverse();
        m_InverseDirty = false;
    }
    return m_WorldToLocal;
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    set_position(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeToSelf) {
        // Multiplying on the right turns about the transform's own axes; on the left, below, about
        // the world's.
        set_localRotation(m_LocalRotation * q);
    } else {
        set_rotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // A squared length under 1e-10 means a target closer than 1e-5 units, too near to give a
    // direction.
    if (dir.sqrMagnitude() < 1e-10f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

// Visits the whole subtree even where it is already dirty, because hasChanged and the pose version
// must register each change. Parents are notified before their children.
void Transform::MarkDirty() {
    m_WorldDirty = true;
    hasChanged = true;
    ++m_PoseVersion;
    OnTransformChanged();
    for (Transform* child : m_Children) child->MarkDirty();
}

// Drops the list entry only; the caller must update the child's m_Parent.
void Transform::RemoveChild(Transform* child) { std::erase(m_Children, child); }

void Transform::CopyFrom(Transform& other) {
    m_Parent = other.m_Parent;
    // Replacing the pointer in place keeps the sibling index.
    if (m_Parent) std::replace(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), &other, this);
    m_Children = std::move(other.m_Children);
    for (Transform* child : m_Children) child->m_Parent = this;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalRotation = other.m_LocalRotation;
    m_LocalScale = other.m_LocalScale;
    set_name(other.name());
    // Unlinks the replaced transform, so it no longer refers to a hierarchy that now belongs to
    // this one.
    other.m_Parent = nullptr;
    other.m_Children.clear();
    m_WorldDirty = true;
    // A cache keyed on the replaced transform must not take this one for it.
    m_PoseVersion = other.m_PoseVersion + 1;
}

void Transform::DestroyInternal() { Component::DestroyInternal(); }

}  // namespace engine
