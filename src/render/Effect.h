#pragma once
// Pooled visual effects shown by asset address: a handle asks the content system for an
// instance, places it when it arrives, may destroy it after a duration, and releases it
// through the content system when the effect is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Math.h"

namespace CV {

class Effect : public std::enable_shared_from_this<Effect> {
public:
    using CompleteAction = std::function<void(engine::GameObject*)>;
    using DestroyAction = std::function<void()>;
    static const engine::Vector3 s_InitLocalPosition;

    void Show(const std::string& addressName, float duration, engine::Transform* parent, CompleteAction onComplete,
              DestroyAction onDestroy);
    void OnShow();
    void SetParent(engine::Transform* parent);
    void SetPosition(const engine::Vector3& position);
    void SetPositionWithFloat(float x, float y, float z) { SetPosition({x, y, z}); }
    void SetRotation(const engine::Vector3& eulerAngles);
    void SetScale(const engine::Vector3& scale);
    void SetScaleWithFloat(float x, float y, float z) { SetScale({x, y, z}); }
    void SetSortOrder(int baseOrder);
    void SetActive(bool active);
    float GetDuartion() const { return m_duration; }
    engine::GameObject* GetEntityObj() const { return m_Entity.Get(); }
    bool IsDestroyed() const { return m_IsDestroyed; }
    void OnEffectObjDestroyed() { m_Entity = {}; }
    void Destroy(bool isOnDestroyed);
    // The number of the last instance request.
    std::uint64_t requestNumber() const { return m_Request; }

private:
    void OnLoaded(engine::GameObject* instance);
    void InitEntity();
    void DestroyEntity();

    engine::ObjRef<engine::Transform> m_Parent;
    CompleteAction m_OnCompleteAction;
    DestroyAction m_OnDestroyAction;
    bool m_IsDestroyed = false;
    engine::ObjRef<engine::GameObject> m_Entity;
    engine::Vector3 m_Position{0, 0, 0};
    engine::Vector3 m_EulerAngles{0, 0, 0};
    engine::Vector3 m_Scale{1, 1, 1};
    std::string m_AddressName;
    int m_BaseOrder = 0;
    float m_duration = 0;
    std::uint64_t m_Request = 0;
};

// On each instance: runs the count-down of its effect.
class EffectEntity : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.EffectEntity")
    void set_Effect(const std::shared_ptr<Effect>& effect) { m_Effect = effect; }
    std::shared_ptr<Effect> effect() const { return m_Effect.lock(); }
    void StartCountDown();

private:
    std::weak_ptr<Effect> m_Effect;
};

class EffectManager {
public:
    static std::shared_ptr<Effect> ShowEffect(const std::string& effectName, float duration, engine::Transform* parent,
                                              Effect::CompleteAction onComplete, Effect::DestroyAction onDestroy);
    static void DestroyEffect(const std::shared_ptr<Effect>& effect);
    static void PushToPool(const std::shared_ptr<Effect>& effect);
    static std::size_t poolCount();
    // Drops the pooled handles (tests start clean).
    static void ClearPool();
};

}  // namespace CV
