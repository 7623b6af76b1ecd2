/*
 * Runs the load cycle of one component: enabling it or giving it a key leads to LoadAsync, which
 * starts a content load, and OnLoadCompleted swaps the old handle for the new one and hands the
 * object to the subclass. m_CacheKey is the key last asked for, m_CurrentKey the one last started
 * until it is cleared, and m_IsDone keeps loads from overlapping. A handle travels with the epoch
 * it was taken in, which ReleaseContentHandle compares before releasing.
 */
#include "startup/loaders/AssetLoader.h"

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Corvane::Addressable {

using engine::content::AssetReference;
using engine::content::AsyncOperationStatus;
using engine::content::Content;

bool IsUsableKey(const AssetKey& key) {
    if (const auto* text = std::get_if<std::string>(&key)) return !text->empty();
    return std::get<AssetReference>(key).RuntimeKeyIsValid();
}

std::string KeyAddress(const AssetKey& key) {
    if (const auto* text = std::get_if<std::string>(&key)) return *text;
    return std::get<AssetReference>(key).LoadKey();
}

void ReleaseContentHandle(const engine::content::AsyncOperationHandle<>& handle, std::uint64_t epoch) {
    if (epoch == Content::Epoch()) handle.Release();
}

void AssetLoaderBase::OnEnable() {
    // The key last asked for wins over the serialized reference, so a loader switched off and on
    // again returns to the same asset.
    if (m_CacheKey)
        LoadAsync(*m_CacheKey);
    else
        LoadAsync(AssetKey(Reference()));
}

void AssetLoaderBase::OnDisable() { Unload(); }

void AssetLoaderBase::OnDestroy() {
    if (m_Handle.IsValid()) ReleaseContentHandle(m_Handle, m_HandleEpoch);
    m_Handle = {};
}

bool AssetLoaderBase::IsValid() const { return isActiveAndEnabled() && m_CacheKey && IsUsableKey(*m_CacheKey); }

void AssetLoaderBase::LoadAsync(const AssetKey& key) {
    // Stored before the check, so a key given to a disabled loader waits here until OnEnable.
    m_CacheKey = key;
    if (!IsValid()) {
        // Unloads: what was shown is released too, and the same key later loads again.
        if (m_IsDone) m_CurrentKey.reset();
        Unload();
        return;
    }
    // Asking for B and then C while A loads just changes m_CacheKey; when A completes, C is
    // started and B is skipped.
    if (!m_IsDone || m_CacheKey == m_CurrentKey) return;
    m_IsDone = false;
    m_CurrentKey = key;
    OnLoadBegin();
    Handle handle = Content::LoadAsset(KeyAddress(key), AssetType());
    const std::uint64_t epoch = Content::Epoch();
    // The load may outlast the component, so the callback holds an ObjRef and not a bare this.
    engine::ObjRef<AssetLoaderBase> self(this);
    handle.Completed([self, epoch](Handle done) {
        AssetLoaderBase* me = self.Get();
        if (!me || me->IsDestroying()) {
            // Nobody is left to show it.
            ReleaseContentHandle(done, epoch);
            return;
        }
        me->OnLoadCompleted(done, epoch);
    });
}

void AssetLoaderBase::OnLoadCompleted(const Handle& done, std::uint64_t epoch) {
    m_IsDone = true;
    // The old asset goes first, while m_HandleEpoch still belongs to it. The subclass therefore
    // sees OnUnloaded before OnComplete or OnFailed.
    Unload();
    if (done.Status() == AsyncOperationStatus::Succeeded && engine::content::AssetObjectOf(done.Convert<engine::content::ContentObjectPtr>().Result().get())) {
        m_Handle = done;
        m_HandleEpoch = epoch;
        if (isActiveAndEnabled())
            CompleteWith(LoadedObject());
        else
            Unload();
    } else {
        engine::Debug::LogWarning(gameObject()->name() + " 上资源加载失败，请检查key或者prefab的设置");
        ReleaseContentHandle(done, epoch);
        OnFailed();
    }
    // The subclass hooks may have destroyed or disabled the loader, hence the new check. A key
    // that still equals m_CurrentKey returns at once, so a failed load is not repeated from here.
    if (Alive() && isActiveAndEnabled() && m_CacheKey) LoadAsync(*m_CacheKey);
}

engine::Object* AssetLoaderBase::LoadedObject() const {
    if (!m_Handle.IsDone()) return nullptr;
    return engine::content::AssetObjectOf(m_Handle.Convert<engine::content::ContentObjectPtr>().Result().get());
}

void AssetLoaderBase::Unload() {
    if (m_Handle.IsValid() && m_Handle.IsDone()) {
        Handle handle = m_Handle;
        m_Handle = {};
        ReleaseContentHandle(handle, m_HandleEpoch);
    }
    if (!Alive()) return;
    // Forgetting the key lets the next enable load it again, since LoadAsync skips a key equal to
    // m_CurrentKey.
    if (!isActiveAndEnabled()) m_CurrentKey.reset();
    OnUnloaded();
}

void AssetLoaderBase::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    if (auto it = data.find("m_Reference"); it != data.end()) {
        AssetReference reference;
        if (it->is_string())
            set_Reference(AssetReference(it->get<std::string>()));
        else if (AssetReference::Read(*it, reference))
            set_Reference(reference);
    }
    if (auto it = data.find("isNeedReset"); it != data.end() && it->is_boolean()) isNeedReset = it->get<bool>();
}

// Copies settings only. Keys and the handle stay with the source, which releases that handle
// itself.
void AssetLoaderBase::CopyLoaderFrom(const AssetLoaderBase& source) {
    set_Reference(source.Reference());
    isNeedReset = source.isNeedReset;
}

}  // namespace Corvane::Addressable
