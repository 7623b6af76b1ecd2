// content/settings.json: the catalog locations and the instance provider with its settings.
#include <exception>
#include <string>

#include "engine/content/RuntimeSettings.h"
#include "startup/pool/PooledInstanceProviderSettings.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    engine::content::RuntimeSettings settings;
    std::string error;
    if (!engine::content::RuntimeSettings::Parse(fuzz::Text(data, size), settings, error)) return 0;
    settings.CatalogLocations();
    try {
        Corvane::Addressable::PooledInstanceProviderSettings::FromJson(settings.instanceProviderData);
    } catch (const std::exception&) {
        // Refused settings: the provider logs them and keeps its defaults.
    }
    return 0;
}
