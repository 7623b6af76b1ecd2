/*
 * Serves string tables from a cache keyed by address, and on a miss loads the table through the
 * content system while the caller waits. The outcome of a load is stored whether or not it gave a
 * table, and stays until a locale change or a reset removes it. Tables go out as shared pointers,
 * so dropping one from the cache does not end its use elsewhere.
 */
#include "engine/localization/StringDatabase.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"

namespace engine::localization {

using engine::content::Content;
using engine::content::DataAsset;

std::shared_ptr<const StringTable> StringDatabase::GetTable(const std::string& collection, const Locale& locale) {
    if (collection.empty() || locale.IsEmpty()) return nullptr;
    const std::string& code = locale.Identifier().Code();
    std::string address = TableAddress(collection, code);
    auto it = m_Tables.find(address);
    if (it != m_Tables.end()) return it->second.second;
    auto table = Load(collection, code);
    // Null is stored too, so a table that is missing or failed to load is logged once and not
    // tried again at the next lookup.
    m_Tables[address] = {code, table};
    return table;
}

std::shared_ptr<const StringTable> StringDatabase::Load(const std::string& collection, const std::string& code) {
    std::string address = TableAddress(collection, code);
    std::vector<content::ResourceLocationPtr> found;
    if (!Content::Locate(address, DataAsset::kAssetKind, found)) {
        Debug::LogFormat(LogType::Warning, "Localization: no string table {0} for locale {1} (address {2}).", collection, code, address);
        return nullptr;
    }
    auto handle = Content::LoadAssetAsync<DataAsset>(address);
    std::shared_ptr<const StringTable> table;
    if (handle.WaitForCompletion(kLoadTimeoutSeconds) && handle.Status() == content::AsyncOperationStatus::Succeeded) {
        if (auto asset = handle.Result()) {
            std::string error;
            table = StringTable::FromJson(asset->data(), collection, code, error);
            if (!table) Debug::LogError("Localization: " + error);
        }
    } else {
        Debug::LogFormat(LogType::Error, "Localization: string table {0} did not load: {1}", address, handle.ErrorMessage());
    }
    // The entries are copied; the asset is not kept.
    handle.Release();
    return table;
}

void StringDatabase::OnLocaleChanged(const Locale& locale) {
    // Compares the code stored beside the table, since an address cannot be split reliably: a
    // collection name may itself contain an underscore.
    std::erase_if(m_Tables, [&](const auto& entry) { return entry.second.first != locale.Identifier().Code(); });
}

}  // namespace engine::localization
