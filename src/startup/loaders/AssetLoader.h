#pragma once
// The typed asset loaders' base: a component that loads one asset by key through the
// content system when it is enabled or given a new key, hands it to a subclass, and
// releases it when it is disabled, gets another key or dies. One load runs at a time; a key
// asked for during a load starts when that load completes. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/content/AssetReference.h"
#include "engine/content/Assets.h"
#include "engine/content/AsyncOperation.h"
#include "engine/core/Behaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace Corvane::Addressable {

// A loader key: an address text or an asset reference; keys compare by value.
using AssetKey = std::variant<std::string, engine::content::AssetReference>;

// Valid: a non-empty text, or a reference with a non-empty runtime key.
bool IsUsableKey(const AssetKey& key);
// The content address of a key ("icons" or "icons[sword]").
std::string KeyAddress(const AssetKey& key);

class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;
    virtual void LoadAsync(const AssetKey& key) = 0;
};

// What AssetLoader<T> does that does not depend on T.
class AssetLoaderBase : public engine::Behaviour, public IAssetLoader {
public:
    using Handle = engine::content::AsyncOperationHandle<>;

    // Slots in order: LoadAsync, Reference (get), Reference (set), the enable hook,
    // OnComplete (AssetLoader<T>), OnLoadBegin, OnFailed, OnUnloaded, the disable hook.
    void LoadAsync(const AssetKey& key) override;
    virtual const engine::content::AssetReference& Reference() const { return m_Reference; }
    virtual void set_Reference(const engine::content::AssetReference& value) { m_Reference = value; }

    // Clear the shown asset when a load begins (read by the raw image loader).
    bool isNeedReset = false;

    bool isDone() const { return m_IsDone; }
    const std::optional<AssetKey>& cacheKey() const { return m_CacheKey; }
    const std::optional<AssetKey>& currentKey() const { return m_CurrentKey; }
    // The handle of the asset shown (invalid when none).
    const Handle& handle() const { return m_Handle; }

    // Reads "m_Reference" (a reference object or an address text) and "isNeedReset".
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyLoaderFrom(const AssetLoaderBase& source);

protected:
    void OnEnable() override;
    virtual void OnLoadBegin() {}
    virtual void OnFailed() {}
    virtual void OnUnloaded() {}
    void OnDisable() override;
    void OnDestroy() override;

    // Active, enabled and given a usable key.
    bool IsValid() const;
    void Unload();
    // The loaded object of the stored handle (null when none), untyped.
    engine::Object* LoadedObject() const;

    // AssetLoader<T> bridges these to its type.
    virtual engine::content::ResourceType AssetType() const = 0;
    virtual void CompleteWith(engine::Object* asset) = 0;

private:
    void OnLoadCompleted(const Handle& done, std::uint64_t epoch);
    bool Alive() const { return !IsDestroying(); }

    engine::content::AssetReference m_Reference;
    std::optional<AssetKey> m_CacheKey;
    std::optional<AssetKey> m_CurrentKey;
    Handle m_Handle;
    std::uint64_t m_HandleEpoch = 0;
    bool m_IsDone = true;
};

// Releases a handle of the content system unless that system shut down since it was taken.
void ReleaseContentHandle(const engine::content::AsyncOperationHandle<>& handle, std::uint64_t epoch);

template <typename T>
class AssetLoader : public AssetLoaderBase {
public:
    // The asset shown, or null.
    T* asset() const { return dynamic_cast<T*>(LoadedObject()); }

protected:
    // Null shows nothing (subclasses call it so on unload and failure).
    virtual void OnComplete(T* asset) = 0;

private:
    engine::content::ResourceType AssetType() const final { return engine::content::ObjectResourceType<T>(); }
    void CompleteWith(engine::Object* object) final { OnComplete(dynamic_cast<T*>(object)); }
};

}  // namespace Corvane::Addressable
