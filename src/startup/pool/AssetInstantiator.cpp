/*
 * Keeps at most one placed instance in step with the key last asked for. LoadAsync notes the
 * wanted key in m_CacheKey and starts a request unless one is running; m_CurrentKey names the key
 * last requested. When it completes, OnLoadComplete gives back the old instance, takes the new one
 * and calls LoadAsync again to catch up with a key that changed meanwhile.
 */
#include "startup/pool/AssetInstantiator.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace CV {

using engine::GameObject;
using engine::content::Content;

namespace {

// The content system drops the instantiation's reference with the instance. After it shut
// down, handles are left alone: their resource manager is gone.
void GiveBack(const AssetInstantiator::InstanceHandle& handle) {
    if (!Content::IsInitialized()) return;
    if (GameObject* go = handle.Result().Get())
        Content::ReleaseInstance(go);
    else
        handle.Release();
}

}  // namespace

void AssetInstantiator::Awake() {
    if (m_LoadOnAwake) LoadAsync(StartKey());
}

void AssetInstantiator::OnEnable() { LoadAsync(StartKey()); }

void AssetInstantiator::OnDisable() { Unload(); }

bool AssetInstantiator::IsValid() const { return isActiveAndEnabled() && m_CacheKey && !m_CacheKey->empty(); }

GameObject* AssetInstantiator::instance() const { return m_Handle.IsDone() ? m_Handle.Result().Get() : nullptr; }

void AssetInstantiator::LoadAsync(const std::string& key) {
    m_CacheKey = key;
    if (!IsValid()) {
        OnUnloaded();
        return;
    }
    // If B and then C are asked for while A is being made, both calls return here; once A is done,
    // C alone is requested.
    if (!m_IsDone || m_CacheKey == m_CurrentKey) return;
    // Both are set before the request, so OnLoadComplete finds them right even if Completed calls
    // back at once.
    m_IsDone = false;
    m_CurrentKey = key;
    auto handle = Content::InstantiateAsync(key, nullptr, false);
    engine::ObjRef<AssetInstantiator> self(this);
    handle.Completed([self](InstanceHandle done) {
        if (AssetInstantiator* me = self.Get()) {
            me->OnLoadComplete(done);
            return;
        }
        // Nobody is left to show it.
        GiveBack(done);
    });
}

void AssetInstantiator::OnLoadComplete(const InstanceHandle& handle) {
    m_IsDone = true;
    Unload();
    if (handle.Status() == engine::content::AsyncOperationStatus::Succeeded && handle.Result().Get()) {
        m_Handle = handle;
        // Disabled while loading: the new instance goes straight back, and Unload clears
        // m_CurrentKey so that enabling can load again.
        if (isActiveAndEnabled())
            OnComplete(handle.Result().Get());
        else
            Unload();
    } else {
        engine::Debug::LogWarning(gameObject()->name() + " 上资源加载失败，请检查key或者prefab的设置");
        GiveBack(handle);
        OnFailed();
    }
    // After a failure m_CurrentKey still holds the failed key, so this call returns early instead
    // of retrying forever.
    if (!IsDestroying() && isActiveAndEnabled() && m_CacheKey) LoadAsync(*m_CacheKey);
}

void AssetInstantiator::OnComplete(GameObject* instance) {
    instance->transform()->SetParent(transform(), false);
    m_CompleteCallback.Invoke(instance);
}

void AssetInstantiator::Unload() {
    if (!m_Handle.IsValid() || !m_Handle.IsDone()) return;
    InstanceHandle handle = m_Handle;
    // Cleared before giving back, so a nested Unload finds no handle to release twice.
    m_Handle = {};
    GiveBack(handle);
    if (IsDestroying()) return;
    if (!isActiveAndEnabled()) m_CurrentKey.reset();
    OnUnloaded();
}

void AssetInstantiator::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    if (auto it = data.find("m_Reference"); it != data.end() && it->is_string()) m_Reference = it->get<std::string>();
    if (auto it = data.find("m_LoadOnAwake"); it != data.end() && it->is_boolean()) m_LoadOnAwake = it->get<bool>();
}

void AssetInstantiator::CopyFrom(const AssetInstantiator& source, const engine::content::CloneMap&) {
    m_Reference = source.m_Reference;
    m_LoadOnAwake = source.m_LoadOnAwake;
}

}  // namespace CV
