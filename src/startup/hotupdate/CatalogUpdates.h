#pragma once
// The catalog check and the catalog update of a content hot update, polled once per frame.
// The check compares every catalog's remote hash (addressed through the id transform, so the
// content version being installed when one is set) with the hash of its cached copy; the
// update loads the named catalogs again through their own locations and replaces their
// locators. Neither touches the running content version or the preferences: the switch to the
// new version happens only once every bundle has arrived.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"
#include "engine/content/ResourceManager.h"

namespace CV {

class CatalogUpdateCheck {
public:
    CatalogUpdateCheck() = default;
    ~CatalogUpdateCheck() { Release(); }
    CatalogUpdateCheck(const CatalogUpdateCheck&) = delete;
    CatalogUpdateCheck& operator=(const CatalogUpdateCheck&) = delete;
    // Starts the hash loads of every catalog of the runtime settings that has a remote hash.
    // From then on catalog loads may take the remote catalog (AllowRemoteCatalogs).
    void Start();
    bool IsDone() const;
    bool Succeeded() const;
    engine::content::AsyncOperationStatus Status() const;
    // Ids (catalog keys) whose remote hash differs from the cached one; valid once done.
    std::vector<std::string> Result() const;
    std::exception_ptr OperationException() const;
    void Release();

private:
    struct Entry {
        std::string id;
        engine::content::AsyncOperationHandle<> remote;
        engine::content::AsyncOperationHandle<> cached;
    };
    std::vector<Entry> m_Entries;
    bool m_Started = false;
};

class CatalogUpdate {
public:
    CatalogUpdate() = default;
    ~CatalogUpdate() { Release(); }
    CatalogUpdate(const CatalogUpdate&) = delete;
    CatalogUpdate& operator=(const CatalogUpdate&) = delete;
    // Unknown ids fail the update (logged); the others still load.
    void Start(const std::vector<std::string>& ids);
    bool IsDone() const;
    bool Succeeded() const;
    engine::content::AsyncOperationStatus Status() const;
    std::exception_ptr OperationException() const;
    void Release();

private:
    std::vector<engine::content::AsyncOperationHandle<>> m_Loads;
    std::exception_ptr m_Error;
    bool m_Started = false;
};

// Clears "disable catalog update on start" on the versioned catalog provider (its exact
// class): it holds the start to the cached catalog, and an update must reach the remote one.
void AllowRemoteCatalogs(engine::content::ResourceManager& rm);

// The catalog location of the runtime settings under `id`; null when there is none.
engine::content::ResourceLocationPtr FindCatalogLocation(const std::string& id);

}  // namespace CV
