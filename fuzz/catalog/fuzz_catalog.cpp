// A catalog.json as the catalog provider reads it, in both the plain and the versioned form,
// and written back as the cache keeps it.
#include <exception>
#include <string>

#include "engine/content/ContentCatalogData.h"
#include "engine/core/JsonText.h"
#include "startup/content/VersionedContentCatalogData.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    std::string error;
    if (auto catalog = engine::content::ContentCatalogData::Parse(fuzz::Text(data, size), error)) catalog->ToJson().dump();
    auto json = engine::ParseJson(fuzz::Text(data, size), error);
    if (json.is_discarded()) return 0;
    try {
        if (auto versioned = Corvane::Addressable::VersionedContentCatalogData::FromJson(json)) versioned->ToJson().dump();
    } catch (const std::exception&) {
        // Refusals are exceptions here; the provider logs them.
    }
    return 0;
}
