/*
 * Shows effects through reusable handles whose instances load asynchronously. A handle stores its
 * placement at once and applies it to the instance if there is one; what was set during loading is
 * applied when the instance arrives. A request number tells a current load from a superseded one.
 * The component on the instance holds the handle weakly and ends it after its duration. Destroying
 * a handle releases the instance, resets the placement and runs the destroy callback, and puts the
 * handle in the pool when the caller passes true.
 */
#include "render/Effect.h"

#include <algorithm>
#include <climits>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Routine.h"
#include "engine/render/Renderer.h"

namespace CV {

using namespace engine;

// Instances are created at this position and stay there until InitEntity applies the stored one.
const Vector3 Effect::s_InitLocalPosition{1000, 1000, 1000};

namespace {

std::vector<std::shared_ptr<Effect>>& Pool() {
    static std::vector<std::shared_ptr<Effect>> s_EffectPool;
    return s_EffectPool;
}

void Release(GameObject* instance) {
    // The content system gets the first chance to take the instance back; it is destroyed directly
    // when ReleaseInstance returns false.
    if (instance && !content::Content::ReleaseInstance(instance)) Object::Destroy(instance);
}

// Walks the hierarchy depth first and skips inactive children with their whole subtree. The root
// itself is taken whether active or not.
void CollectRenderers(GameObject* go, std::vector<render::Renderer*>& out) {
    for (render::Renderer* r : go->GetComponents<render::Renderer>()) out.push_back(r);
    for (Transform* child : go->transform()->children())
        if (GameObject* c = child->gameObject(); c && c->activeSelf()) CollectRenderers(c, out);
}

Routine CountDown(ObjRef<EffectEntity> self, double seconds) {
    co_await WaitForSeconds(seconds);
    // The instance can disappear during the wait, so the coroutine holds an object reference and
    // looks it up again here.
    if (EffectEntity* e = self.Get())
        if (auto effect = e->effect()) effect->Destroy(false);
}

}  // namespace

// ---- handle

void Effect::Show(const std::string& addressName, float duration, Transform* parent, CompleteAction onComplete,
                  DestroyAction onDestroy) {
    m_duration = duration;
    m_Parent = ObjRef<Transform>(parent);
    m_OnCompleteAction = std::move(onComplete);
    m_OnDestroyAction = std::move(onDestroy);
    m_AddressName = addressName;
    OnShow();
}

void Effect::OnShow() {
    m_IsDestroyed = false;
    if (GameObject* old = m_Entity.Get()) {
        // An instance that is still active is kept and no new load is started.
        if (old->activeInHierarchy()) return;
        // An inactive instance would otherwise be dropped without being released.
        m_Entity = {};
        Release(old);
    }
    // If a second load starts while the first is pending, the number goes from 1 to 2. The first
    // result still carries 1 and is released on arrival.
    const std::uint64_t request = ++m_Request;
    auto handle = content::Content::InstantiateAsync(
        m_AddressName, content::InstantiationParameters(s_InitLocalPosition, Quaternion::identity, nullptr));
    // A weak reference keeps a pending load from prolonging the handle's life. The address is
    // copied as well, because the error message may be needed after the handle is gone.
    std::weak_ptr<Effect> weak = weak_from_this();
    const std::string address = m_AddressName;
    handle.Completed([weak, request, address](content::AsyncOperationHandle<ObjRef<GameObject>> h) {
        GameObject* instance = h.Result().Get();
        if (h.Status() != content::AsyncOperationStatus::Succeeded || !instance) {
            Debug::LogFormat(LogType::Error, "Effect: could not instantiate '{0}': {1}", address, h.ErrorMessage());
            return;
        }
        auto effect = weak.lock();
        // A superseded request, or a handle that is gone: nobody will place or release it.
        if (!effect || effect->m_Request != request) {
            Release(instance);
            return;
        }
        effect->OnLoaded(instance);
    });
}

void Effect::OnLoaded(GameObject* instance) {
    m_Entity = ObjRef<GameObject>(instance);
    // Destroy does not change the request number, so a handle destroyed during loading still gets
    // its instance here. It is released straight away and the complete callback is not run.
    if (m_IsDestroyed) {
        DestroyEntity();
        return;
    }
    InitEntity();
    if (m_OnCompleteAction) m_OnCompleteAction(instance);
}

void Effect::InitEntity() {
    GameObject* go = m_Entity.Get();
    if (!go) return;
    EffectEntity* entity = go->GetComponent<EffectEntity>();
    if (!entity) entity = go->AddComponent<EffectEntity>();
    // The link must be set before the count-down starts, because StartCountDown reads the duration
    // through it. A duration of zero or less starts no count-down.
    entity->set_Effect(shared_from_this());
    if (m_duration > 0) entity->StartCountDown();
    SetParent(m_Parent.Get());
    SetPosition(m_Position);
    SetRotation(m_EulerAngles);
    SetScale(m_Scale);
    SetSortOrder(m_BaseOrder);
}

void Effect::SetParent(Transform* parent) {
    m_Parent = ObjRef<Transform>(parent);
    if (GameObject* go = m_Entity.Get()) go->transform()->SetParent(parent, false);
}

void Effect::SetPosition(const Vector3& position) {
    m_Position = position;
    if (GameObject* go = m_Entity.Get()) go->transform()->set_localPosition(position);
}

void Effect::SetRotation(const Vector3& eulerAngles) {
    m_EulerAngles = eulerAngles;
    if (GameObject* go = m_Entity.Get()) go->transform()->set_localRotation(Quaternion::Euler(eulerAngles));
}

void Effect::SetScale(const Vector3& scale) {
    m_Scale = scale;
    if (GameObject* go = m_Entity.Get()) go->transform()->set_localScale(scale);
}

// Shifts the renderers so that the lowest order becomes baseOrder and their distances stay the
// same: orders 3 and 5 with base 10 become 10 and 12. Repeating the call changes nothing, since
// the lowest is then already 10. Zero leaves the orders as they are.
void Effect::SetSortOrder(int baseOrder) {
    m_BaseOrder = baseOrder;
    GameObject* go = m_Entity.Get();
    if (baseOrder == 0 || !go) return;
    std::vector<render::Renderer*> renderers;
    CollectRenderers(go, renderers);
    if (renderers.empty()) return;
    int m = INT_MAX;
    for (render::Renderer* r : renderers) m = std::min(m, r->sortingOrder());
    // The sum is formed in 64 bits so that the intermediate result cannot overflow an int.
    for (render::Renderer* r : renderers)
        r->set_sortingOrder(static_cast<int>(static_cast<long long>(baseOrder) + r->sortingOrder() - m));
}

void Effect::SetActive(bool active) {
    if (GameObject* go = m_Entity.Get()) go->SetActive(active);
}

void Effect::DestroyEntity() {
    m_IsDestroyed = true;
    if (GameObject* go = m_Entity.Get()) {
        // The reference is emptied before the release, so code run by the release finds no
        // instance on this handle.
        m_Entity = {};
        Release(go);
    }
    m_Entity = {};
}

void Effect::Destroy(bool isOnDestroyed) {
    if (m_IsDestroyed) return;
    auto keep = shared_from_this();  // the callback may drop the last outside reference
    if (isOnDestroyed) EffectManager::PushToPool(keep);
    // The callback is moved out and run last. It then sees a handle that is already reset, and if
    // it shows the handle again, nothing below overwrites the new settings.
    DestroyAction onDestroy = std::move(m_OnDestroyAction);
    DestroyEntity();
    m_Parent = {};
    m_BaseOrder = 0;
    m_Position = {0, 0, 0};
    m_EulerAngles = {0, 0, 0};
    m_Scale = {1, 1, 1};
    m_OnDestroyAction = nullptr;
    if (onDestroy) onDestroy();
}

// ---- entity

void EffectEntity::StartCountDown() {
    auto effect = m_Effect.lock();
    if (!effect) return;
    StartCoroutine(CountDown(ObjRef<EffectEntity>(this), effect->GetDuartion()));
}

// ---- manager

std::shared_ptr<Effect> EffectManager::ShowEffect(const std::string& effectName, float duration, Transform* parent,
                                                  Effect::CompleteAction onComplete, Effect::DestroyAction onDestroy) {
    auto& pool = Pool();
    std::shared_ptr<Effect> effect;
    if (!pool.empty()) {
        // A reused handle keeps its request counter, so a load left from its earlier use still
        // cannot match a new request.
        effect = std::move(pool.back());
        pool.pop_back();
    } else {
        effect = std::make_shared<Effect>();
    }
    effect->Show(effectName, duration, parent, std::move(onComplete), std::move(onDestroy));
    return effect;
}

void EffectManager::DestroyEffect(const std::shared_ptr<Effect>& effect) {
    if (effect) effect->Destroy(false);
}

void EffectManager::PushToPool(const std::shared_ptr<Effect>& effect) {
    auto& pool = Pool();
    if (!pool.empty() && pool.back() == effect) {
        Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
        return;
    }
    pool.push_back(effect);
}

std::size_t EffectManager::poolCount() { return Pool().size(); }

void EffectManager::ClearPool() { Pool().clear(); }

}  // namespace CV
