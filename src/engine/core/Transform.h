#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Math.h"

namespace engine {

// Position, rotation and scale in a hierarchy. World values are derived from the local
// ones and cached until the transform or a parent changes.
class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return m_Parent; }
    // worldPositionStays keeps the world pose by recomputing the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    const std::vector<Transform*>& children() const { return m_Children; }
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    // Path of child names separated by '/'.
    Transform* Find(const std::string& path) const;

    Vector3 localPosition() const { return m_LocalPosition; }
    void set_localPosition(const Vector3& value);
    Quaternion localRotation() const { return m_LocalRotation; }
    void set_localRotation(const Quaternion& value);
    Vector3 localScale() const { return m_LocalScale; }
    void set_localScale(const Vector3& value);
    Vector3 localEulerAngles() const { return m_LocalRotation.eulerAngles(); }
    void set_localEulerAngles(const Vector3& value) { set_localRotation(Quaternion::Euler(value)); }

    Vector3 position() const;
    void set_position(const Vector3& value);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& value) { set_rotation(Quaternion::Euler(value)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    const Matrix4x4& localToWorldMatrix() const;
    // Kept with the forward matrix, so conversions into local space invert once per change.
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

    // Set whenever the pose changes; users clear it.
    bool hasChanged = true;
    // Moves on whenever this pose or a parent's changes, so a cache of derived values knows when
    // to redo them; never cleared.
    std::uint64_t poseVersion() const { return m_PoseVersion; }

    const char* GetTypeName() const override { return "engine.Transform"; }

protected:
    // Pose of this transform or of a parent changed.
    virtual void OnTransformChanged() {}
    // This transform's parent changed (after the hierarchy was updated).
    virtual void OnParentChanged() {}
    // About to change parent (before the hierarchy is touched); rect transforms need the flag.
    virtual void OnBeforeParentChange(Transform* /*newParent*/, bool /*worldPositionStays*/) {}
    // Copies pose and hierarchy when a derived transform replaces this one.
    virtual void CopyFrom(Transform& other);
    void DestroyInternal() override;

private:
    friend class GameObject;
    void MarkDirty();
    static void NotifyParentChanged(Transform* t);
    static void NotifyChildrenChanged(Transform* t);
    void RemoveChild(Transform* child);

    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vector3 m_LocalPosition = Vector3::zero;
    Quaternion m_LocalRotation = Quaternion::identity;
    Vector3 m_LocalScale = Vector3::one;
    mutable Matrix4x4 m_LocalToWorld = Matrix4x4::identity;
    mutable bool m_WorldDirty = true;
    mutable Matrix4x4 m_WorldToLocal = Matrix4x4::identity;
    mutable bool m_InverseDirty = true;
    std::uint64_t m_PoseVersion = 0;
};

}  // namespace engine
