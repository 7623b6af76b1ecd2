/*
 * Front door of the content system: keys go in, and handles to loaded assets, instances or
 * catalogs come out. Initialisation loads the settings' catalogs, each of which adds a locator;
 * Locate asks these for the locations of a key, and the resource manager loads them through its
 * providers. Results that need a further step are wrapped in a MapOperation, which owns the handle
 * it waits for and releases it when destroyed. All calls share one static state, created on demand
 * and reset by Shutdown.
 */
#include "engine/content/Content.h"

#include <set>
#include <unordered_map>

#include "engine/content/AssetBundleResource.h"
#include "engine/content/Assets.h"
#include "engine/content/BundleCache.h"
#include "engine/content/BundleFormat.h"
#include "engine/content/BundledAssetProvider.h"
#include "engine/content/ContentCatalogProvider.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/TextDataProvider.h"
#include "engine/content/WebRequestQueue.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::content {

namespace {

// The handles in instances are keyed by the object's instance ID, which is how ReleaseInstance
// gets from a bare object back to its operation.
struct State {
    std::unique_ptr<ResourceManager> manager;
    std::vector<std::shared_ptr<IResourceLocator>> locators;
    std::shared_ptr<IInstanceProvider> instanceProvider;
    std::unordered_map<std::int64_t, AsyncOperationHandle<>> instances;
    Content::Hooks hooks;
    RuntimeSettings settings;
    bool providersRegistered = false;
};

State& S() {
    static State s_State;
    return s_State;
}

void RegisterBuiltinProviders(ResourceManager& rm) {
    rm.AddProvider(std::make_shared<TextDataProvider>());
    rm.AddProvider(std::make_shared<JsonAssetProvider>());
    rm.AddProvider(std::make_shared<ContentCatalogProvider>());
    rm.AddProvider(std::make_shared<AssetBundleProvider>());
    rm.AddProvider(std::make_shared<BundledAssetProvider>());
}

// An operation that waits for another one and completes with a value made from it.
class MapOperation final : public AsyncOperationBase {
public:
    using Map = std::function<void(MapOperation&, const AsyncOperationHandle<>&)>;
    MapOperation(AsyncOperationHandle<> source, Map map, std::string name)
        : m_Source(std::move(source)), m_Map(std::move(map)), m_Name(std::move(name)) {}
    std::string DebugName() const override { return m_Name; }
    float PercentComplete() const override { return IsDone() ? 1.0f : m_Source.PercentComplete(); }
    // Byte counts come from the source, but done means this operation is done: the source can
    // finish before the mapping has completed this one.
    DownloadStatus GetDownloadStatus() const override {
        auto s = m_Source.GetDownloadStatus();
        s.IsDone = IsDone();
        return s;
    }
    const AsyncOperationHandle<>& source() const { return m_Source; }

protected:
    void Execute() override {
        // The callback holds a strong reference, so this operation lives until its source
        // completes even if nobody else keeps it.
        auto self = std::static_pointer_cast<MapOperation>(shared_from_this());
        m_Source.InternalOp()->OnCompletedInternal([self](AsyncOperationBase&) {
            try {
                self->m_Map(*self, self->m_Source);
            } catch (...) {
                // An exception thrown while mapping becomes a failed result; without this the
                // operation would never complete and its waiters would hang.
                self->Complete(std::any{}, false, std::current_exception());
            }
        });
    }
    bool InvokeWaitForCompletion() override {
        // Only the source is stepped. Its completion callback runs the mapping, which in turn
        // completes this operation, so the return value may turn true within this call.
        if (m_Source.IsValid() && !m_Source.IsDone()) StepOperation(*m_Source.InternalOp());
        return IsDone();
    }
    // Gives back the reference taken over at construction. Releasing the outer handle thus also
    // lets go of the load beneath it.
    void Destroy() override { m_Source.Release(); }

private:
    AsyncOperationHandle<> m_Source;
    Map m_Map;
    std::string m_Name;
};

// Gives an operation that has already failed, so callers handle a bad key or bad settings the same
// way as a failed load.
AsyncOperationHandle<> Failed(const std::string& message) {
    return Content::GetResourceManager().CreateCompletedOperation(std::any{}, false, MakeOperationException(message));
}

// Gives up the caller's reference once the operation completes. Whoever asks for auto-release must
// not release that handle as well.
void AutoRelease(const AsyncOperationHandle<>& handle) {
    handle.InternalOp()->OnCompletedInternal([handle](AsyncOperationBase&) {
        // After the handlers of this completion ran.
        Content::GetResourceManager().Defer([handle] { handle.Release(); });
    });
}

// Collects the bundles behind a key: the located entries that are bundles themselves and the
// direct dependencies of each entry. Duplicates are dropped by cache key, so two assets in the
// same bundle yield it once and its size is not counted twice. Dependencies of dependencies are
// not followed.
std::vector<ResourceLocationPtr> BundleDependencies(const std::string& key) {
    std::vector<ResourceLocationPtr> found;
    Content::Locate(key, {}, found);
    std::vector<ResourceLocationPtr> bundles;
    std::set<std::string> seen;
    auto add = [&](const ResourceLocationPtr& l) {
        if (l->ResourceType() == "bundle" && seen.insert(l->CacheKey()).second) bundles.push_back(l);
    };
    for (const auto& l : found) {
        add(l);
        for (const auto& d : l->Dependencies()) add(d);
    }
    return bundles;
}

}  // namespace

void Content::SetHooks(Hooks hooks) { S().hooks = std::move(hooks); }

ResourceManager& Content::GetResourceManager() {
    auto& s = S();
    if (!s.manager) s.manager = std::make_unique<ResourceManager>();
    if (!s.providersRegistered) {
        // Set before registering, so a nested call from a provider's setup would not register them
        // all again.
        s.providersRegistered = true;
        RegisterBuiltinProviders(*s.manager);
    }
    return *s.manager;
}

const RuntimeSettings& Content::Settings() { return S().settings; }

// Reads the settings from the content folder first. If that fails, the error is logged and
// returned as a failed handle, and the overload below, with its catalog loads, is never reached.
AsyncOperationHandle<> Content::InitializeAsync(bool autoReleaseHandle) {
    RuntimeSettings settings;
    std::string error;
    if (!RuntimeSettings::Load(Application::contentPath() / RuntimeSettings::kFileName, settings, error)) {
        Debug::LogError(error);
        auto h = Failed(error);
        if (autoReleaseHandle) AutoRelease(h);
        return h;
    }
    return InitializeAsync(settings, autoReleaseHandle);
}

AsyncOperationHandle<> Content::InitializeAsync(const RuntimeSettings& settings, bool autoReleaseHandle) {
    auto& s = S();
    ResourceManager& rm = GetResourceManager();
    s.settings = settings;
    BundleCache::SweepStalePartialFiles();
    if (auto* catalogs = rm.FindProvider(ContentCatalogProvider::kProviderId)) {
        // The exact type check leaves a derived catalog provider alone, so its own flags are not
        // overwritten by the settings.
        if (auto* plain = dynamic_cast<ContentCatalogProvider*>(catalogs); plain && typeid(*plain) == typeid(ContentCatalogProvider)) {
            plain->DisableCatalogUpdateOnStart = settings.disableCatalogUpdateOnStart;
            plain->IsLocalCatalogInBundle = settings.isLocalCatalogInBundle;
        }
    }
    // Runs after the built-in providers are in place and before any catalog load starts, so
    // providers added here can already serve the catalogs.
    if (s.hooks.registerProviders) s.hooks.registerProviders(rm, settings);

    // A provider set earlier through SetInstanceProvider is kept. An unknown type name is logged
    // and replaced by the plain provider, so initialisation still goes on.
    if (!s.instanceProvider) {
        std::string type = settings.instanceProviderType.empty() ? InstanceProvider::kTypeName : settings.instanceProviderType;
        s.instanceProvider = InstanceProviderTypes::Create(type);
        if (!s.instanceProvider) {
            Debug::LogFormat(LogType::Error, "Unknown instance provider {0}; the plain one is used.", type);
            s.instanceProvider = std::make_shared<InstanceProvider>();
        }
    }
    // One step for the instance provider and one per catalog, so two catalogs make a group of
    // three. The steps are started in this order, but the group waits for them together.
    HandleList steps;
    steps.push_back(s.instanceProvider->InitializeAsync(rm, settings.instanceProviderType, settings.instanceProviderData));
    for (const auto& location : settings.CatalogLocations()) steps.push_back(LoadContentCatalogAsync(location));
    auto group = rm.CreateGroupOperation(std::move(steps), false);
    auto init = rm.StartOperation(std::make_shared<MapOperation>(
        group,
        [](MapOperation& op, const AsyncOperationHandle<>& done) {
            // Set even when a step failed: it means initialisation has run, not that it succeeded.
            // The operation's status tells success from failure.
            s_Initialized = true;
            bool ok = done.Status() == AsyncOperationStatus::Succeeded;
            op.Complete(std::any{}, ok, done.OperationException());
        },
        "InitializationOperation"));
    if (autoReleaseHandle) AutoRelease(init);
    return init;
}

AsyncOperationHandle<> Content::LoadContentCatalogAsync(const std::string& catalogPath, bool autoReleaseHandle) {
    RuntimeSettings::Catalog catalog{catalogPath, catalogPath, ContentCatalogProvider::kProviderId, {}};
    return LoadContentCatalogAsync(RuntimeSettings::MakeCatalogLocation(catalog), autoReleaseHandle);
}

// Loads the location's dependencies, then the catalog itself, and finally turns its data into a
// registered locator. Keys from the catalog can be found only after this last step.
AsyncOperationHandle<> Content::LoadContentCatalogAsync(const ResourceLocationPtr& location, bool autoReleaseHandle) {
    auto& s = S();
    ResourceManager& rm = GetResourceManager();
    // A hook's catalog type is used only if it can be built from JSON; otherwise the standard
    // catalog data type applies.
    ResourceType type = s.hooks.catalogType.fromJson ? s.hooks.catalogType : ResourceType::Of<ContentCatalogData>();
    IResourceProvider* provider = s.hooks.catalogProvider ? s.hooks.catalogProvider(rm) : nullptr;
    AsyncOperationHandle<> deps;
    if (location->HasDependencies()) deps = rm.ProvideResourceGroup(location->Dependencies(), ResourceType::Of<TextAsset>(), true);
    auto load = rm.ProvideResourceAfter(provider, location, type, deps, true);
    auto op = rm.StartOperation(std::make_shared<MapOperation>(
        load,
        [](MapOperation& self, const AsyncOperationHandle<>& done) {
            // Success is judged by the data and not by the status. The load's own exception is
            // kept as the inner one, so the cause is not lost.
            auto data = done.Convert<std::shared_ptr<ContentCatalogData>>().Result();
            if (!data) {
                self.Complete(std::any{}, false, MakeOperationException("Failed to load content catalog.", done.OperationException()));
                return;
            }
            // The hook sees the data before the locator is made from it, and both happen before
            // the operation completes, so completion handlers can already locate the new keys.
            if (S().hooks.onCatalogDataLoaded) S().hooks.onCatalogDataLoaded(*data);
            auto locator = data->CreateLocator();
            AddResourceLocator(locator);
            self.Complete(std::any(ContentObjectPtr(data)), true, nullptr);
        },
        "LoadContentCatalog"));
    if (autoReleaseHandle) AutoRelease(op);
    return op;
}

const std::vector<std::shared_ptr<IResourceLocator>>& Content::ResourceLocators() { return S().locators; }

// Null is ignored. A replacement goes to the end of the list, so a reloaded catalog is searched
// after the others. Locators with an empty ID never replace one another.
void Content::AddResourceLocator(std::shared_ptr<IResourceLocator> locator) {
    if (!locator) return;
    auto& list = S().locators;
    // A catalog loaded again replaces its earlier locator.
    std::erase_if(list, [&](const auto& l) { return !locator->LocatorId().empty() && l->LocatorId() == locator->LocatorId(); });
    list.push_back(std::move(locator));
}

void Content::RemoveResourceLocator(const IResourceLocator* locator) {
    std::erase_if(S().locators, [&](const auto& l) { return l.get() == locator; });
}

void Content::ClearResourceLocators() { S().locators.clear(); }

std::shared_ptr<IResourceLocator> Content::GetLocator(const std::string& locatorId) {
    for (const auto& l : S().locators)
        if (l->LocatorId() == locatorId) return l;
    return nullptr;
}

// Appends to out without clearing it. Keys are tried as written in every locator first; only if
// that finds nothing is "name[sub]" taken apart and built from its parent.
bool Content::Locate(const std::string& key, const std::string& type, std::vector<ResourceLocationPtr>& out) {
    bool found = false;
    // The call stands left of the || so that every locator is asked. With the operands swapped,
    // the first hit would stop the later locators from adding theirs.
    for (const auto& l : S().locators) found = l->Locate(key, type, out) || found;
    if (found) return true;
    BundleAssetKey parsed = ParseBundleAssetKey(key);
    if (!parsed.HasSubName()) return false;
    std::vector<ResourceLocationPtr> parents;
    // The parent is looked up without a type, since a sub-asset is often of another type than the
    // asset that holds it.
    for (const auto& l : S().locators) l->Locate(std::string(parsed.name), {}, parents);
    for (const auto& p : parents) {
        if (p->ResourceType() == "bundle") continue;
        // For "icons[sword]" with a parent whose internal ID is "ui/icons", the new location gets
        // "ui/icons[sword]". Provider, dependencies and data are the parent's, so the same bundle
        // is loaded first.
        out.push_back(std::make_shared<ResourceLocationBase>(key, p->InternalId() + "[" + std::string(parsed.subName) + "]",
                                                             p->ProviderId(), type.empty() ? p->ResourceType() : type,
                                                             p->Dependencies(), p->Data()));
        found = true;
    }
    return found;
}

AsyncOperationHandle<> Content::LoadAsset(const std::string& key, const ResourceType& type) {
    std::vector<ResourceLocationPtr> found;
    // A location of the wrong kind still loads, so the provider reports the type.
    if (!Locate(key, type.assetKind, found) && !Locate(key, {}, found))
        return Failed(Format("No location found for key '{0}' of type {1}.", key, type.IsAny() ? "any" : type.name));
    // Several matches are not an error: the first one wins, which comes from the earliest locator
    // that has the key.
    return GetResourceManager().ProvideResource(found.front(), type);
}

// Unlike LoadAsset, this does not retry without the type, so a key that exists only under other
// types fails at once.
AsyncOperationHandle<> Content::LoadAssets(const std::string& key, const ResourceType& type) {
    std::vector<ResourceLocationPtr> found;
    if (!Locate(key, type.assetKind, found))
        return Failed(Format("No location found for key '{0}' of type {1}.", key, type.IsAny() ? "any" : type.name));
    ResourceManager& rm = GetResourceManager();
    auto group = rm.ProvideResourceGroup(found, type, false);
    return rm.StartOperation(std::make_shared<MapOperation>(
        group,
        [](MapOperation& op, const AsyncOperationHandle<>& done) {
            std::vector<ContentObjectPtr> items;
            // Items follow the order of the located entries. They are passed on even when the
            // group failed, so check the status before relying on the list.
            if (const auto* members = std::any_cast<HandleList>(&done.InternalOp()->Result()))
                for (const auto& m : *members) items.push_back(m.Convert<ContentObjectPtr>().Result());
            op.Complete(std::any(std::move(items)), done.Status() == AsyncOperationStatus::Succeeded, done.OperationException());
        },
        "LoadAssets"));
}

// A key that matches nothing is no failure here: the operation succeeds with an empty list.
AsyncOperationHandle<std::vector<ResourceLocationPtr>> Content::LoadResourceLocationsAsync(const std::string& key, const std::string& type) {
    std::vector<ResourceLocationPtr> found;
    Locate(key, type, found);
    return GetResourceManager().CreateCompletedOperation(std::any(std::move(found)), true).Convert<std::vector<ResourceLocationPtr>>();
}

// Sums the sizes the request options report for each distinct bundle: 300 and 200 bytes give 500.
// Bundles without such options add nothing, and a key without bundles gives 0.
AsyncOperationHandle<std::int64_t> Content::GetDownloadSizeAsync(const std::string& key) {
    ResourceManager& rm = GetResourceManager();
    std::int64_t size = 0;
    for (const auto& l : BundleDependencies(key))
        if (auto options = l->DataAs<AssetBundleRequestOptions>()) size += options->ComputeSize(*l, &rm);
    return rm.CreateCompletedOperation(std::any(size), true).Convert<std::int64_t>();
}

// Loads the bundles themselves but none of their assets. Without auto-release, the caller's handle
// is what holds them.
AsyncOperationHandle<> Content::DownloadDependenciesAsync(const std::string& key, bool autoReleaseHandle) {
    auto bundles = BundleDependencies(key);
    auto h = GetResourceManager().ProvideResourceGroup(bundles, ResourceType::Any(), false);
    if (autoReleaseHandle) AutoRelease(h);
    return h;
}

AsyncOperationHandle<ObjRef<GameObject>> Content::InstantiateAsync(const std::string& key, Transform* parent, bool worldSpace) {
    return InstantiateAsync(key, InstantiationParameters(parent, worldSpace));
}

AsyncOperationHandle<ObjRef<GameObject>> Content::InstantiateAsync(const std::string& key, const InstantiationParameters& parameters) {
    ResourceManager& rm = GetResourceManager();
    auto load = LoadAsset(key, ResourceType::Of<GameObjectTemplate>());
    // The parent may be destroyed while the template loads, so it is kept as an ObjRef instead of
    // relying on the raw pointer.
    ObjRef<Transform> parent(parameters.parent);
    auto op = rm.StartOperation(std::make_shared<MapOperation>(
        load,
        [parameters, parent](MapOperation& self, const AsyncOperationHandle<>& done) {
            if (done.Status() != AsyncOperationStatus::Succeeded) {
                // Failures also carry an empty ObjRef, so the stored result has the type that the
                // returned handle is converted to.
                self.Complete(std::any(ObjRef<GameObject>()), false, done.OperationException());
                return;
            }
            InstantiationParameters p = parameters;
            // The old raw pointer only tells whether a parent was asked for and is not
            // dereferenced; the parent itself comes from the ObjRef.
            p.parent = parameters.parent ? parent.Get() : nullptr;
            // The provider owns a reference of its own; this operation keeps its own until released.
            done.Acquire();
            GameObject* go = GetInstanceProvider().ProvideInstance(GetResourceManager(), done.Convert<std::shared_ptr<GameObjectTemplate>>(), p);
            if (!go) {
                // Without an instance, no ReleaseInstance call will ever return the provider's
                // reference, so it is given back here.
                done.Release();
                self.Complete(std::any(ObjRef<GameObject>()), false, "Instance provider gave no instance");
                return;
            }
            AsyncOperationHandle<> mine(self.shared_from_this());
            // Recorded before completing, so a completion handler can already release the instance
            // it receives.
            S().instances[go->GetInstanceID()] = mine;
            self.Complete(std::any(ObjRef<GameObject>(go)), true, nullptr);
        },
        "InstantiateAsync"));
    return op.Convert<ObjRef<GameObject>>();
}

// False for null, for an object that was not made by InstantiateAsync, and for one already
// released.
bool Content::ReleaseInstance(GameObject* instance) {
    if (!instance) return false;
    auto& s = S();
    auto it = s.instances.find(instance->GetInstanceID());
    if (it == s.instances.end()) return false;
    // The handle is copied out and its entry erased before the provider runs, so a nested release
    // of the same object finds nothing and returns false. The handle goes last, as releasing it
    // can free the template's load.
    auto handle = it->second;
    s.instances.erase(it);
    GetInstanceProvider().ReleaseInstance(GetResourceManager(), instance);
    handle.Release();
    return true;
}

// Falls back to the plain provider, so instantiating works before initialisation, and again after
// SetInstanceProvider was given null.
IInstanceProvider& Content::GetInstanceProvider() {
    auto& s = S();
    if (!s.instanceProvider) s.instanceProvider = std::make_shared<InstanceProvider>();
    return *s.instanceProvider;
}

void Content::SetInstanceProvider(std::shared_ptr<IInstanceProvider> provider) { S().instanceProvider = std::move(provider); }

// Handles, locators and the instance provider are dropped before the resource manager they came
// from or work with. Clearing providersRegistered makes the next use register the built-in
// providers with the new manager, so the system can be initialised again.
void Content::Shutdown() {
    auto& s = S();
    s.instances.clear();
    s.locators.clear();
    s.instanceProvider.reset();
    s.hooks = Hooks{};
    s.settings = RuntimeSettings{};
    s.manager.reset();
    s.providersRegistered = false;
    s_Initialized = false;
    ++s_Epoch;
    WebRequestQueue::Reset();
}

}  // namespace engine::content
