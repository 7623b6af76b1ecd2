/*
 * Drives two polled operations over content handles: a comparison of hash texts and a reload of
 * the catalogs whose hashes differ. The usual path is CatalogUpdateCheck::Start, polling IsDone,
 * then Result, whose ids go to CatalogUpdate::Start. Both classes work out their state from the
 * held handles on each call, so nothing has to notify them when a load ends. Release, which Start
 * and the destructors also run, gives those handles back, so results must be read before it.
 */
#include "startup/hotupdate/CatalogUpdates.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "startup/content/VersionedContentCatalogData.h"
#include "startup/content/VersionedContentCatalogProvider.h"

namespace CV {

namespace {

using namespace engine::content;

// A load that has not succeeded and a null asset both give the empty text. A missing cached hash
// therefore differs from a valid 32-digit remote hash, and the catalog counts as changed.
std::string TextOf(const AsyncOperationHandle<>& handle) {
    if (handle.Status() != AsyncOperationStatus::Succeeded) return {};
    auto text = handle.Convert<std::shared_ptr<TextAsset>>().Result();
    return text ? text->text() : std::string();
}

// What the hash files hold: 32 lower-case hex digits.
bool IsHashText(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// While `done` is false the outcome is not looked at: pending is None, never Failed.
AsyncOperationStatus StatusOf(bool done, bool ok) {
    if (!done) return AsyncOperationStatus::None;
    return ok ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
}

// Loads a catalog like the start does, but without the loaded-catalog hook: the running
// content version stays until the reload switches it.
AsyncOperationHandle<> LoadCatalog(const ResourceLocationPtr& location) {
    ResourceManager& rm = Content::GetResourceManager();
    // Stays a default handle when the location has no dependencies, and is passed on like that.
    AsyncOperationHandle<> deps;
    if (location->HasDependencies()) deps = rm.ProvideResourceGroup(location->Dependencies(), ResourceType::Of<TextAsset>(), true);
    IResourceProvider* provider = rm.FindProvider<Corvane::Addressable::VersionedContentCatalogProvider>();
    auto load = rm.ProvideResourceAfter(provider, location, ResourceType::Of<Corvane::Addressable::VersionedContentCatalogData>(), deps, true);
    // The locator is added when the load completes, and only for a non-null catalog. A failed load
    // leaves the registered locators as they were.
    load.Completed([](AsyncOperationHandle<> done) {
        if (done.Status() != AsyncOperationStatus::Succeeded) return;
        if (auto data = done.Convert<std::shared_ptr<ContentCatalogData>>().Result()) Content::AddResourceLocator(data->CreateLocator());
    });
    return load;
}

// A load can succeed and still carry no catalog; that counts as not loaded, matching the null test
// in LoadCatalog's callback.
bool Loaded(const AsyncOperationHandle<>& load) {
    return load.Status() == AsyncOperationStatus::Succeeded && load.Convert<std::shared_ptr<ContentCatalogData>>().Result() != nullptr;
}

}  // namespace

void AllowRemoteCatalogs(ResourceManager& rm) {
    using Corvane::Addressable::VersionedContentCatalogProvider;
    for (const auto& provider : rm.ResourceProviders()) {
        auto* versioned = dynamic_cast<VersionedContentCatalogProvider*>(provider.get());
        // dynamic_cast also accepts derived providers; the typeid test narrows the match to the
        // exact class, so a subclass keeps its own setting.
        if (versioned && typeid(*versioned) == typeid(VersionedContentCatalogProvider)) versioned->DisableCatalogUpdateOnStart = false;
    }
}

ResourceLocationPtr FindCatalogLocation(const std::string& id) {
    for (const auto& location : Content::Settings().CatalogLocations())
        if (location->PrimaryKey() == id) return location;
    return nullptr;
}

void CatalogUpdateCheck::Start() {
    // Starting again drops the handles of an earlier check first, so entries of two runs never
    // mix.
    Release();
    m_Started = true;
    ResourceManager& rm = Content::GetResourceManager();
    AllowRemoteCatalogs(rm);
    for (const auto& location : Content::Settings().CatalogLocations()) {
        // Without the remote and cache hash there is nothing to compare: such a catalog never updates.
        if (location->Dependencies().size() != 2) continue;
        // The order of the dependencies matters: index 0 is the remote hash, index 1 the cached
        // one.
        Entry entry{location->PrimaryKey(), rm.ProvideResource(location->Dependencies()[0], ResourceType::Of<TextAsset>()),
                    rm.ProvideResource(location->Dependencies()[1], ResourceType::Of<TextAsset>())};
        m_Entries.push_back(std::move(entry));
    }
}

// Not started means not done. Once started, a check without entries is done at once, succeeds and
// has an empty Result.
bool CatalogUpdateCheck::IsDone() const {
    if (!m_Started) return false;
    for (const auto& e : m_Entries)
        if (!e.remote.IsDone() || !e.cached.IsDone()) return false;
    return true;
}

// Only the remote hash has to load and be well formed. A failed cached load is accepted, since a
// device without a cached copy needs the update.
bool CatalogUpdateCheck::Succeeded() const {
    if (!IsDone()) return false;
    for (const auto& e : m_Entries)
        if (e.remote.Status() != AsyncOperationStatus::Succeeded || !IsHashText(TextOf(e.remote))) return false;
    return true;
}

AsyncOperationStatus CatalogUpdateCheck::Status() const { return StatusOf(IsDone(), Succeeded()); }

// An empty list means either no change or no success yet, so callers have to test Succeeded too.
// With remote hashes A and B and cached hashes A and C, only the second id is returned.
std::vector<std::string> CatalogUpdateCheck::Result() const {
    std::vector<std::string> ids;
    if (!Succeeded()) return ids;
    for (const auto& e : m_Entries)
        if (TextOf(e.remote) != TextOf(e.cached)) ids.push_back(e.id);
    return ids;
}

// Reports the first bad remote hash in entry order and skips loads still running, so it may give
// an error before IsDone is true.
std::exception_ptr CatalogUpdateCheck::OperationException() const {
    for (const auto& e : m_Entries) {
        if (!e.remote.IsDone()) continue;
        if (e.remote.Status() != AsyncOperationStatus::Succeeded) return e.remote.OperationException();
        if (!IsHashText(TextOf(e.remote)))
            return std::make_exception_ptr(
                engine::content::OperationException("Remote hash of catalog " + e.id + " is not a 32-digit hex hash."));
    }
    return nullptr;
}

void CatalogUpdateCheck::Release() {
    for (auto& e : m_Entries) {
        e.remote.Release();
        e.cached.Release();
    }
    m_Entries.clear();
    m_Started = false;
}

void CatalogUpdate::Start(const std::vector<std::string>& ids) {
    Release();
    m_Started = true;
    for (const auto& id : ids) {
        auto location = FindCatalogLocation(id);
        if (!location) {
            engine::Debug::LogError("catalog update: no catalog named " + id);
            // Keeps the first unknown id as the error; later ones are just logged.
            if (!m_Error) m_Error = std::make_exception_ptr(engine::content::OperationException("No catalog named " + id + "."));
            continue;
        }
        m_Loads.push_back(LoadCatalog(location));
    }
}

// If all ids were unknown there are no loads: the update is done at once, and m_Error makes it
// fail.
bool CatalogUpdate::IsDone() const {
    if (!m_Started) return false;
    for (const auto& load : m_Loads)
        if (!load.IsDone()) return false;
    return true;
}

bool CatalogUpdate::Succeeded() const {
    if (!IsDone() || m_Error) return false;
    for (const auto& load : m_Loads)
        if (!Loaded(load)) return false;
    return true;
}

AsyncOperationStatus CatalogUpdate::Status() const { return StatusOf(IsDone(), Succeeded()); }

std::exception_ptr CatalogUpdate::OperationException() const {
    if (m_Error) return m_Error;
    for (const auto& load : m_Loads)
        if (load.IsDone() && !Loaded(load)) {
            auto inner = load.OperationException();
            // A load that succeeded with a null catalog may bring no exception of its own, so a
            // general one stands in.
            return inner ? inner : MakeOperationException("Failed to update content catalog.");
        }
    return nullptr;
}

// Clearing m_Error as well lets the same object start afresh without failing on an old unknown id.
void CatalogUpdate::Release() {
    for (auto& load : m_Loads) load.Release();
    m_Loads.clear();
    m_Error = nullptr;
    m_Started = false;
}

}  // namespace CV
