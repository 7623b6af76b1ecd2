// content/settings.json: the catalog locations and the instance provider.
#include <string>

#include "engine/content/RuntimeSettings.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    engine::content::RuntimeSettings settings;
    std::string error;
    if (engine::content::RuntimeSettings::Parse(fuzz::Text(data, size), settings, error)) settings.CatalogLocations();
    return 0;
}
